"""The flights: one row per level (index 0 to 9) and everything that follows from it: who sits
where, who calls, what they order and how the level is briefed."""
import random

# The item catalogue's starting items (content/data/ItemCatalogue.json: available and bought on a
# fresh install). The other items need a higher crew level and coins on the inventory screen, so
# no flight orders them until that screen can sell them.
WATER, TEA, COFFEE, SANDWICH, COOKIES, JUICE = 0, 1, 2, 3, 4, 5
ITEM_NAMES = {WATER: "Water", TEA: "Tea", COFFEE: "Coffee", SANDWICH: "Sandwich", COOKIES: "Cookies",
              JUICE: "Orange Juice"}
ITEM_COUNT = 14  # catalogue entries; tray records and tray models exist for every one

# What passengers say in their speech bubble: one short line each, so it fits the bubble.
DIALOGUE = {
    WATER: ["Some water, please?", "Just a glass of water.", "Water, please!"],
    TEA: ["A cup of tea, please.", "Tea with milk?", "Could I have tea?"],
    COFFEE: ["Coffee, black, please!", "I need a coffee.", "A coffee, please."],
    SANDWICH: ["I'm starving. Sandwich?", "A sandwich, please.", "One sandwich, please."],
    COOKIES: ["Any cookies on board?", "Cookies for the kids?", "Some cookies, please."],
    JUICE: ["Orange juice, please.", "Some juice, no ice.", "Juice, please!"],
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


LEVELS = [
    Level("Morning hop", 3, 10.0, 80, 150, 4, [WATER, TEA], 5),
    Level("Coastal shuttle", 4, 8.0, 70, 165, 5, [WATER, TEA, COFFEE], 9),
    Level("Business run", 6, 6.0, 60, 180, 6, [WATER, TEA, COFFEE, COOKIES], 15),
    Level("Holiday charter", 8, 4.5, 50, 195, 6, [WATER, TEA, COFFEE, COOKIES, JUICE], 24),
    Level("Lunch service", 10, 3.0, 40, 210, 7, [WATER, TEA, COFFEE, COOKIES, JUICE, SANDWICH], 45),
    Level("Family flight", 14, 1.9, 31, 225, 7, [WATER, TEA, COFFEE, COOKIES, JUICE, SANDWICH], 95),
    Level("Red-eye", 18, 1.5, 26, 240, 7, [WATER, TEA, COFFEE, COOKIES, JUICE, SANDWICH], 135),
    Level("Full house", 24, 1.25, 24, 255, 9, [WATER, TEA, COFFEE, COOKIES, JUICE, SANDWICH], 170),
    Level("Holiday rush", 32, 1.2, 25, 270, 11, [WATER, TEA, COFFEE, COOKIES, JUICE, SANDWICH], 185),
    Level("Peak season", 40, 1.18, 25, 300, 12, [WATER, TEA, COFFEE, COOKIES, JUICE, SANDWICH], 195),
]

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
    new_items = [ITEM_NAMES[i] for i in level.items if i not in before.items]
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
