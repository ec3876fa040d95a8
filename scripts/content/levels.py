"""The flights: one row per level (index 0 to 9) and everything that follows from it: who sits
where, who calls, what they order and how the level is briefed."""
import json
import os
import random

# The item catalogue (content/data/ItemCatalogue.json). The first six are the starting items,
# available and bought on a fresh install; the accessories and meals need a crew level and coins on
# the inventory screen ("Galley stock"), and three of the meals are crafted in the galley kitchen
# from spare stock. A flight orders an item only once a player who flew the flights before it can
# hold it (check_menus below); the simulator flies each flight holding what its menu and the
# earlier ones order.
WATER, TEA, COFFEE, SANDWICH, COOKIES, JUICE = 0, 1, 2, 3, 4, 5
BLANKET, HEADPHONES, PASTA, PILLOW, HOT_CHOCOLATE, CHICKEN_MEAL, EYE_MASK, MEAL_BOX = range(6, 14)
ITEM_NAMES = {WATER: "Water", TEA: "Tea", COFFEE: "Coffee", SANDWICH: "Sandwich", COOKIES: "Cookies",
              JUICE: "Orange Juice", BLANKET: "Blanket", HEADPHONES: "Headphones", PASTA: "Pasta",
              PILLOW: "Pillow", HOT_CHOCOLATE: "Hot Chocolate", CHICKEN_MEAL: "Chicken Meal",
              EYE_MASK: "Eye Mask", MEAL_BOX: "Meal Box"}
STARTING_ITEMS = [WATER, TEA, COFFEE, SANDWICH, COOKIES, JUICE]
CRAFTED_ITEMS = [HOT_CHOCOLATE, CHICKEN_MEAL, MEAL_BOX]
ITEM_COUNT = 14  # catalogue entries; tray records and tray models exist for every one

# What passengers say in their speech bubble: one short line each, so it fits the bubble.
DIALOGUE = {
    WATER: ["Some water, please?", "Just a glass of water.", "Water, please!"],
    TEA: ["A cup of tea, please.", "Tea with milk?", "Could I have tea?"],
    COFFEE: ["Coffee, black, please!", "I need a coffee.", "A coffee, please."],
    SANDWICH: ["I'm starving. Sandwich?", "A sandwich, please.", "One sandwich, please."],
    COOKIES: ["Any cookies on board?", "Cookies for the kids?", "Some cookies, please."],
    JUICE: ["Orange juice, please.", "Some juice, no ice.", "Juice, please!"],
    BLANKET: ["It's cold. A blanket?", "Could I get a blanket?", "A blanket, please."],
    HEADPHONES: ["Headphones for the film?", "Do you have headphones?", "Headphones, please."],
    PASTA: ["The pasta, please.", "I'll have the pasta.", "Pasta for me, please."],
    PILLOW: ["A pillow, please?", "Could I have a pillow?", "I need a pillow."],
    HOT_CHOCOLATE: ["A hot chocolate, please!", "Some hot chocolate?", "Hot chocolate?"],
    CHICKEN_MEAL: ["The chicken meal, please.", "Chicken for me.", "One chicken meal."],
    EYE_MASK: ["An eye mask, please?", "I want to sleep. Mask?", "Eye mask, please."],
    MEAL_BOX: ["A meal box, please.", "Meal box for my son?", "One meal box!"],
}

class Level:
    def __init__(self, title, passengers, delay, expiry, flight, serve, items, orders):
        self.title = title
        self.passengers = passengers  # seated passengers who call for service
        self.delay = delay            # DelayBetweenOrders, seconds between picks
        self.expiry = expiry          # OrderExpiryTime of each of its passengers
        self.flight = flight          # flight length, seconds
        self.serve = serve            # OrderServeCount: the meter's denominator
        self.items = items            # what its passengers order
        self.orders = orders          # orders over all its passengers


# What each flight's passengers order: the flight before's menu and what is new on this one.
MENU_NEWS = [
    [WATER, TEA],
    [COFFEE],
    [COOKIES],
    [JUICE, BLANKET],
    [SANDWICH, HOT_CHOCOLATE],
    [HEADPHONES, PASTA],
    [PILLOW, CHICKEN_MEAL],
    [EYE_MASK],
    [MEAL_BOX],
    [],
]


def menus():
    menu, out = [], []
    for news in MENU_NEWS:
        menu = menu + news
        out.append(menu)
    return out


MENUS = menus()

CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "data",
                         "ItemCatalogue.json")
# Crew levels as the EXPManager of boot.py counts them: one point per served order, the first level
# after 10 points, every later one after 15 more.
FIRST_LEVEL_UP, LATER_LEVEL_UP = 10, 15
# Coins for a serve (Game_Reward): the quick one, and the one with less than 25 s left.
FAST_SERVE_PAY, SLOW_SERVE_PAY = 20, 10


def crew_level(points):
    level, need = 1, FIRST_LEVEL_UP
    while points > need:
        points -= need
        need = LATER_LEVEL_UP
        level += 1
    return level

LEVELS = [
    Level("Morning hop", 3, 10.0, 80, 150, 4, MENUS[0], 5),
    Level("Coastal shuttle", 4, 8.0, 70, 165, 5, MENUS[1], 9),
    Level("Business run", 6, 6.0, 60, 180, 6, MENUS[2], 15),
    Level("Holiday charter", 8, 4.5, 50, 195, 6, MENUS[3], 24),
    Level("Lunch service", 10, 3.0, 40, 210, 7, MENUS[4], 45),
    Level("Family flight", 14, 1.9, 31, 225, 7, MENUS[5], 95),
    Level("Red-eye", 20, 1.35, 23, 240, 7, MENUS[6], 140),
    Level("Full house", 24, 1.2, 23, 255, 9, MENUS[7], 170),
    Level("Holiday rush", 32, 1.2, 24, 270, 11, MENUS[8], 185),
    Level("Peak season", 40, 1.15, 24, 300, 12, MENUS[9], 200),
]



def check_menus(catalogue_path=CATALOGUE):
    """Every item a flight orders can be the player's by then: a starting item, a crafted one (the
    starting stock holds what each recipe takes) or one whose crew level a player reaches by
    serving the orders of the flights before; and every catalogue item is on some menu."""
    with open(catalogue_path, encoding="utf-8") as f:
        items = {i["ID"]: i for i in json.load(f)["fields"]["itemList"]}
    served = 0
    for index, level in enumerate(LEVELS):
        crew = crew_level(served)
        bought = 0
        for item in level.items:
            record = items[item]
            if item in STARTING_ITEMS or item in CRAFTED_ITEMS:
                assert (item in CRAFTED_ITEMS) == bool(record["requiredItems"]), record["Name"]
                continue
            assert record["RequiredXP"] <= crew, "flight %d orders %s (crew level %d) at crew level %d" % (
                index + 1, record["Name"], record["RequiredXP"], crew)
            bought += record["UnlockCost"]
        assert bought <= served * SLOW_SERVE_PAY, "flight %d's menu costs %d coins, more than %d orders pay" % (
            index + 1, bought, served)
        served += level.orders
    assert sorted(set(MENUS[-1])) == sorted(items), "an item no flight orders"


CONVERSATIONS = {
    0: ["Purser: Welcome aboard! Passengers ring when they need you.",
        "Walk up to a ringing seat to take the order.",
        "Tap the item in the galley, wait for it, then serve it at the seat."],
    1: ["Captain: We expect a busy flight today, crew.",
        "Purser: Coffee is on the menu now. Keep the cabin calm!"],
}

# Cabin layout (metres): rows along +z from the galley, 3 + 3 seats with the aisle on x = 0.
ROWS = 12
ROW_PITCH = 0.85
FIRST_ROW_Z = 0.0
COLUMN_X = [0.59, 1.06, 1.53]  # aisle, middle, window seat, distance from the aisle's centre
COLUMN_TAG = ["A", "M", "W"]


def row_z(row):
    return round(FIRST_ROW_Z + row * ROW_PITCH, 3)


def seats_by_priority():
    """Every seat as (row, side, column): aisle seats first, front to back, then middle, then window.
    Early flights thus fill the rows nearest the galley."""
    order = []
    for column in range(3):
        for row in range(ROWS):
            for side in (1, -1):
                order.append((row, side, column))
    return order


def seat_x(side, column):
    return round(side * COLUMN_X[column], 3)


def seat_name(row, side, column):
    return "Row%02d%s_%s" % (row + 1, "R" if side > 0 else "L", COLUMN_TAG[column])


def orders_per_passenger(level):
    """Spreads the level's orders over its passengers, at least one each, front seats first."""
    counts = [1] * level.passengers
    extra = level.orders - level.passengers
    i = 0
    while extra > 0:
        counts[i % level.passengers] += 1
        extra -= 1
        i += 1
    return counts


def plan_level(index):
    """The level's callers (seat, orders) and the seated travellers who never call."""
    level = LEVELS[index]
    rnd = random.Random(1000 + index)
    seats = seats_by_priority()
    callers = []
    counts = orders_per_passenger(level)
    for k in range(level.passengers):
        row, side, column = seats[k]
        orders = []
        for _ in range(counts[k]):
            item = rnd.choice(level.items)
            orders.append({"Dialogue": rnd.choice(DIALOGUE[item]), "OrderItem": ITEM_NAMES[item], "FoodId": item})
        callers.append({"seat": (row, side, column), "orders": orders, "model": rnd.randrange(6)})
    free = seats[level.passengers:]
    rnd.shuffle(free)
    travellers = [{"seat": s, "model": rnd.randrange(6), "pose": rnd.randrange(3)}
                  for s in free[:min(len(free), 12 + 3 * index)]]
    return callers, travellers


def minutes(seconds):
    return "%d:%02d" % (seconds // 60, seconds % 60)


def sub_tasks(index):
    """The flight's tasks, ticked off in order: the serve count, then every order of the flight,
    which ends it early. A flight not done by then lands when its clock runs out."""
    level = LEVELS[index]
    return ["Serve %d orders" % level.serve,
            "Serve all %d orders of the flight" % level.orders]


def landing_note(index):
    return "Or land after %s with the panic bar under half" % minutes(LEVELS[index].flight)


def briefing(index):
    """What the briefing says of this flight: what is new since the one before."""
    level = LEVELS[index]
    if index == 0:
        return ("%d passengers will ring. Walk to a ringing seat to take the order, tap the item in "
                "the galley, then bring it back and press SERVE." % level.passengers)
    before = LEVELS[index - 1]
    news = []
    # Items a new game lacks say where they come from: the inventory screen sells or crafts them.
    fresh = [i for i in level.items if i not in before.items]
    groups = [([ITEM_NAMES[i] for i in fresh if i in STARTING_ITEMS], ""),
              ([ITEM_NAMES[i] for i in fresh if i not in STARTING_ITEMS + CRAFTED_ITEMS], " (Galley stock sells %s)"),
              ([ITEM_NAMES[i] for i in fresh if i in CRAFTED_ITEMS], " (craft %s on Galley stock)")]
    new_items = [", ".join(names) + (note % ("it" if len(names) == 1 else "them") if note else "")
                 for names, note in groups if names]
    if new_items:
        news.append("New on the menu: %s." % ", ".join(new_items))
    if level.passengers > before.passengers:
        news.append("%d passengers, %d more than last flight." % (level.passengers, level.passengers - before.passengers))
    if level.expiry < before.expiry:
        news.append("They wait less: %d s per order (was %d s)." % (level.expiry, before.expiry))
    if level.delay < before.delay:
        news.append("Calls come faster.")
    if level.flight != before.flight:
        news.append("Flight time %s." % minutes(level.flight))
    return " ".join(news)
