"""The game around the flights: the consent screen ("Boot", build index 0), which holds the objects
that live for the whole run, and "SelectionScene" (build index 1) with the main menu, the mode
selection (airlines and flights), the inventory screen, the exit and privacy panels, the loading
panel and the fade.

Every screen is a panel with a NavigationGroup: the keyboard stays among the newest open panel's
buttons and Escape runs its onCancel. A new screen is one more panel() with a button that opens
it (see open_panel)."""
from scene import (CLEAR, CREAM, DIM, GOLD, GREEN, INK, MUTED, NAVY, NAVY_SOLID, ORANGE, SLATE, TEAL, WHITE,
                   button, call, comp, fill_image, image, label, obj, ref, stretch, text, ui)
import crafting
import settings
import levels as lv
from boot import persistent_objects

MENU = "Menu"
MANAGERS = "Managers"

# The airlines of the mode selection, by index: "Textures/" + index is each one's livery. The
# names are also the saved keys of their unlocked flags, so they are unique. The first is free.
AIRLINES = ["Cabinora Air", "Crimson Wings", "Lagoon Jet", "Violet Sky"]
FREE_AIRLINES = 1

LOCKED_TINT = [0.03, 0.04, 0.08, 0.78]
CARD_FRAME = [0.22, 0.28, 0.42, 1.0]


def canvas(sorting=0):
    return comp("Canvas", renderMode="ScreenSpaceOverlay", sortingOrder=sorting, scaleMode="ScaleWithScreenSize",
                referenceResolution=[1280, 720], matchWidthOrHeight=0.5)


# ---- building blocks ---------------------------------------------------------------------------

def panel(name, children, cancel=(), first=None, active=False, backdrop=None, components=()):
    """A full-screen panel that takes the keyboard while it is the newest one open."""
    group = comp("NavigationGroup", onCancel=list(cancel), firstSelected=ref(first, "Button") if first else None)
    comps = ([image(backdrop)] if backdrop else []) + [group] + list(components)
    return stretch(name, 0, comps, children, active=active)


def card(name, size, children, pos=(0, 0), color=NAVY_SOLID, amin=(0.5, 0.5), pivot=None, active=True):
    return ui(name, amin, pos=pos, size=size, pivot=pivot, active=active, components=[image(color)], children=children)


def title(s, y, size=34, color=GOLD, width=640):
    return label("Title", s, (0.5, 1), pos=(0, y), size=(width, size + 12), size_pt=size, color=color, bold=True,
                 pivot=(0.5, 1))


def open_panel(path):
    return call(path, "SetActive", arg=True)


def close_panel(path):
    return call(path, "SetActive", arg=False)


def open_with_click(path):
    """Opens a panel with the button-click sound (the list builder's panel opener)."""
    return call("Shop", "DisplayFeaturesPanel", "InventoryUIListGenerator", path)


def terms_panel(path, consent_manager, closable):
    """The consent question: what the ads do with the player's data, a link to the privacy
    policy, and the two answers. Outside the consent screen Escape closes it unanswered."""
    body = ("We show ads to keep Cabinora free. With your consent our ad partners may use data from "
            "this device to choose ads that suit you; without it you see ads all the same, only less "
            "personal ones. You can change your answer at any time from the main menu (Privacy).\n\n"
            "Read our <link=\"privacy\"><color=#F9C738>privacy policy</color></link>.")
    children = [
        title("Before you board", -28, 32),
        ui("Text", (0.5, 1), pos=(0, -90), size=(600, 190), pivot=(0.5, 1), components=[
            comp("Text", text=body, fontSize=19, color=CREAM, alignment="UpperLeft", raycastTarget=True,
                 richText=True),
            comp("HrefManager", hyperLinkDetails=[{"hyperlinkName": "privacy", "hyperlinkURL": "privacy_policy"}])]),
        button("Accept", "I agree", (0.5, 0), pos=(-130, 34), size=(230, 62), pivot=(0.5, 0),
               on_click=[call(consent_manager, "OnClickYes", "UserConsentManager")]),
        button("Decline", "No, thanks", (0.5, 0), pos=(130, 34), size=(230, 62), color=SLATE, pivot=(0.5, 0),
               on_click=[call(consent_manager, "OnClickNo", "UserConsentManager")]),
    ]
    return panel(path.split("/")[-1], [card("Card", (680, 420), children)],
                 cancel=[close_panel(path)] if closable else [], first=path + "/Card/Accept", backdrop=DIM)


# ---- the consent screen ----------------------------------------------------------------------------

def menu_ambience():
    """The cabin's hum, softly, from the consent screen through the menus; it goes when a flight
    (which has its own) loads. The selection scene carries a copy for the way back from a flight,
    which removes itself while the first one still plays."""
    return obj("MenuAmbience", [
        comp("AudioSource", clip="Sounds/CabinHum", loop=True, playOnAwake=True, volume=0.12, channel="Music"),
        comp("DontDestroyScript", DestroyInScenes=["GamePlay", "TutorialMode"])])


def consent_scene():
    root = "Consent"
    # The wait's bar, and under it three stages that light up as it fills (CheckStatus): check-in,
    # boarding once it is half full, take-off at the end.
    def stage(name, caption, x):
        return ui(name, (0.5, 0), pos=(x, -30), size=(120, 24), pivot=(0.5, 0), components=[
            image([0.16, 0.21, 0.32, 1.0], raycast=False), comp("Button", interactable=False, navigable=False),
            comp("Animator")],
            children=[stretch("Text", 0, [text(caption, 14, CREAM, "MiddleCenter", True)])])

    wait = ui("Wait", (0.5, 0), pos=(0, 70), size=(420, 40), pivot=(0.5, 0), children=[
        label("Caption", "Preparing your cabin...", (0.5, 1), pos=(0, 0), size=(420, 22), size_pt=16, color=MUTED,
              pivot=(0.5, 1)),
        ui("Bar", (0.5, 0), pos=(0, 0), size=(420, 12), pivot=(0.5, 0), components=[image(SLATE, raycast=False)],
           children=[stretch("Fill", 2, [fill_image(GOLD, 0.0),
                                         comp("CheckStatus", img_1=ref(root + "/Card/Wait/Boarding", "Button"),
                                              img_2=ref(root + "/Card/Wait/TakeOff", "Button"),
                                              defaultimg=ref(root + "/Card/Wait/CheckIn", "Button"))])]),
        stage("CheckIn", "Check-in", -150),
        stage("Boarding", "Boarding", 0),
        stage("TakeOff", "Take-off", 150),
    ])
    screen = obj(root, [comp("RectTransform"), canvas()], [
        stretch("Background", 0, [image(NAVY_SOLID)]),
        ui("Card", size=(720, 400), components=[image(NAVY), comp("NavigationGroup")], children=[
            label("Title", "Cabinora", (0.5, 1), pos=(0, -50), size=(640, 90), size_pt=72, color=GOLD, bold=True,
                  pivot=(0.5, 1)),
            label("Heading", "Cabin crew, to your stations.", (0.5, 1), pos=(0, -150), size=(640, 40), size_pt=28,
                  color=CREAM, pivot=(0.5, 1)),
            label("Line", "Passengers ring for you during the flight: take their orders, prepare them in the "
                          "galley and serve them before their clocks run out.", (0.5, 1), pos=(0, -200),
                  size=(600, 70), size_pt=20, color=MUTED, pivot=(0.5, 1)),
            wait,
        ]),
        terms_panel(root + "/Terms", "ConsentManager", closable=False),
    ])
    consent = obj("ConsentManager", [comp("UserConsentManager", TermsPanel=root + "/Terms", Background=root + "/Background",
                                          WaitBar=ref(root + "/Card/Wait/Bar/Fill", "Image"))])
    return {"name": "Boot", "objects": persistent_objects() + [
        menu_ambience(),
        obj("EventSystem", [comp("EventSystem")]),
        consent,
        screen,
    ]}


# ---- the selection scene -------------------------------------------------------------------------

def wallet():
    """The coins and the crew level, at the top right of every menu screen (the inventory
    screen's header, kept up to date by InventoryShopManager)."""
    return ui("Wallet", (1, 1), pos=(-12, -12), size=(300, 40), components=[image(NAVY, raycast=False)], children=[
        ui("CoinIcon", (0, 0.5), pos=(12, 0), size=(24, 24), components=[image(WHITE, "Sprites/UI/Coin", raycast=False)]),
        label("Coins", "0", (0, 0.5), pos=(42, 0), size=(80, 30), size_pt=20, color=GOLD, align="MiddleLeft", bold=True),
        label("LevelCaption", "Crew", (0, 0.5), pos=(124, 0), size=(40, 24), size_pt=14, color=MUTED, align="MiddleLeft"),
        label("Level", "1", (0, 0.5), pos=(162, 0), size=(28, 24), size_pt=17, color=CREAM, align="MiddleLeft", bold=True),
        label("XPCaption", "XP", (0, 0.5), pos=(192, 0), size=(24, 24), size_pt=14, color=MUTED, align="MiddleLeft"),
        label("XP", "0", (0, 0.5), pos=(216, 0), size=(34, 24), size_pt=15, color=CREAM, align="MiddleRight"),
        label("XPSlash", "/", (0, 0.5), pos=(250, 0), size=(10, 24), size_pt=15, color=MUTED),
        label("XPNeeded", "0", (0, 0.5), pos=(260, 0), size=(36, 24), size_pt=15, color=MUTED, align="MiddleLeft"),
    ])


def main_menu_panel():
    p = MENU + "/MainMenu"
    flow = MANAGERS

    def entry(name, caption, y, on_click, color=SLATE, active=True, size=(320, 56), caption_size=22):
        return button(name, caption, pos=(0, y), size=size, color=color, caption_size=caption_size, active=active,
                      on_click=on_click)

    return panel("MainMenu", [
        label("Title", "Cabinora", (0.5, 1), pos=(0, -86), size=(700, 96), size_pt=80, color=GOLD, bold=True,
              pivot=(0.5, 1)),
        label("Heading", "Cabin crew, to your stations.", (0.5, 1), pos=(0, -186), size=(700, 36), size_pt=24,
              color=CREAM, pivot=(0.5, 1)),
        entry("Play", "Play", 40, [call(flow, "Play", "MainMenu")], color=ORANGE, size=(340, 76), caption_size=32),
        entry("Inventory", "Galley stock", -40, [open_with_click(MENU + "/Inventory")]),
        entry("MoreApps", "More games", -104, [call(flow, "MoreApps", "MainMenu")]),
        # Shown by the privacy manager outside the consent screen.
        entry("Privacy", "Privacy", -168, [open_with_click(MENU + "/Terms")], active=False),
        entry("Exit", "Leave", -232, [call(flow, "Exit_Btn", "MainMenu")]),
        # In the corner, clear of the column of entries at every text size.
        button("Settings", "Settings", (0, 1), pos=(12, -12), size=(150, 44), color=SLATE, caption_size=18,
               on_click=[call("Settings", "Open", "SettingsMenu")]),
    ], cancel=[call(flow, "Exit_Btn", "MainMenu")], first=p + "/Play", active=True)


def airline_card(index, name):
    p = "%s/ModeSelection/Airlines/Airline%d" % (MENU, index)
    x = 40 + (index % 2) * 250
    y = -178 - (index // 2) * 182
    # The lock covers the card; its button offers the video that unlocks this airline.
    lock = stretch("Lock", 0, [image(LOCKED_TINT)], [
        ui("Icon", (0.5, 1), pos=(0, -18), size=(30, 30), pivot=(0.5, 1),
           components=[image(WHITE, "Sprites/UI/Lock", raycast=False)]),
        button("Unlock", "Watch a video", (0.5, 0), pos=(0, 14), size=(190, 40), color=TEAL, caption_size=16,
               pivot=(0.5, 0), on_click=[call(MANAGERS, "WatchVideo", "AirLineManager", index),
                                         call(MANAGERS, "SetValue", "VideoHandler", 2),
                                         call(MANAGERS, "WatchVideo", "VideoHandler")]),
    ], active=index >= FREE_AIRLINES)
    chosen = ui("Chosen", (1, 1), pos=(-6, -6), size=(86, 24), components=[image(GOLD, raycast=False)], active=False,
                children=[stretch("Text", 0, [text("Chosen", 14, INK, "MiddleCenter", True)])])
    return ui("Airline%d" % index, (0, 1), pos=(x, y), size=(230, 166), components=[
        image(CARD_FRAME),
        comp("Button", onClick=[call(MANAGERS, "SelectAirLine", "AirLineManager", index)]),
        comp("SavedValueMark", key="SelectedAirline", value=index, mark=p + "/Chosen"),
    ], children=[
        ui("Livery", (0.5, 1), pos=(0, -6), size=(218, 112), pivot=(0.5, 1),
           components=[image(WHITE, "Textures/%d" % index, raycast=False)]),
        label("Name", name, (0.5, 0), pos=(0, 10), size=(218, 28), size_pt=19, color=CREAM, bold=True, pivot=(0.5, 0)),
        chosen,
        lock,
    ])


def level_slot(index, x, y):
    """A level: its holder carries the button (child 0) and the lock over it (child 1)."""
    level = lv.LEVELS[index]
    b = "%s/ModeSelection/Flights/Level%d/Button" % (MENU, index)
    stars = ui("Stars", (0.5, 0), pos=(0, 8), size=(96, 26), pivot=(0.5, 0), children=[
        ui("Star%d" % (k + 1), pos=(-32 + 32 * k, 0), size=(26, 26),
           components=[image(WHITE, "Sprites/UI/StarEmpty", raycast=False)]) for k in range(3)])
    btn = ui("Button", (0, 0), (1, 1), size=(0, 0), components=[
        image(CARD_FRAME),
        comp("Button", interactable=False, onClick=[call(MANAGERS, "LevelButtonClick", "LevelSelection", index),
                                                    call(MANAGERS, "SelectLevel", "LevelSelection")]),
        comp("CheckStars", AllStars=[ref("%s/Stars/Star%d" % (b, k + 1), "Image") for k in range(3)], LevelID=index),
    ], children=[
        label("Number", str(index + 1), (0.5, 1), pos=(0, -6), size=(100, 44), size_pt=36, color=CREAM, bold=True,
              pivot=(0.5, 1)),
        label("Name", level.title, (0.5, 1), pos=(0, -52), size=(112, 36), size_pt=13, color=MUTED, pivot=(0.5, 1)),
        stars,
    ])
    lock = stretch("Lock", 0, [image(LOCKED_TINT, raycast=False)], [
        ui("Icon", pos=(0, 8), size=(30, 30), components=[image(WHITE, "Sprites/UI/Lock", raycast=False)])])
    return ui("Level%d" % index, (0, 1), pos=(x, y), size=(116, 124), children=[btn, lock])


def flight_type(name, caption, facts, value, y, badge, offer_caption, offer):
    """A flight-type card: its header is one of LevelSelection's Mode buttons (a caption, not pressed;
    the first child of its first child is its badge), with an offer button that Flight_Type shows
    or hides."""
    p = "%s/ModeSelection/Flights/%s" % (MENU, name)
    return ui(name, (0, 1), pos=(0, y), size=(650, 44), components=[image(NAVY, raycast=False)], children=[
        stretch("Header", 0, [comp("Button", interactable=False), comp("Flight_Type", Btn=p + "/Offer", value=value)],
                [stretch("Badges", 0, children=[badge])]),
        label("Caption", caption, (0, 0.5), pos=(14, 0), size=(180, 30), size_pt=22, color=GOLD, align="MiddleLeft",
              bold=True),
        label("Facts", facts, (0, 0.5), pos=(190, 0), size=(220, 24), size_pt=15, color=MUTED, align="MiddleLeft"),
        button("Offer", offer_caption, (1, 0.5), pos=(-8, 0), size=(230, 34), color=TEAL, caption_size=15,
               pivot=(1, 0.5), active=False, on_click=offer),
    ])


def mode_selection_panel():
    flights_x = 580
    short_badge = ui("AllOpen", (1, 0.5), pos=(-8, 0), size=(160, 30), pivot=(1, 0.5),
                     components=[image(GREEN, raycast=False)],
                     children=[stretch("Text", 0, [text("All flights open", 14, WHITE, "MiddleCenter", True)])])
    long_badge = ui("Locked", (1, 0.5), pos=(-8, 0), size=(230, 30), pivot=(1, 0.5),
                    components=[image([0.55, 0.2, 0.22, 0.95], raycast=False)],
                    children=[stretch("Text", 0, [text("Needs 15 stars on flights 1-5", 14, WHITE, "MiddleCenter",
                                                       True)])])
    flights = [
        flight_type("ShortHops", "Short hops", "Flights 1 to 5", 4, 0, short_badge, "Next flight: watch a video",
                    [call(MANAGERS, "SetValue", "VideoHandler", 1), call(MANAGERS, "WatchVideo", "VideoHandler")]),
        flight_type("LongHaul", "Long haul", "Flights 6 to 10", 9, -196, long_badge, "All flights: watch a video",
                    [call(MANAGERS, "WatchVideo", "LevelSelection")]),
    ]
    for i in range(len(lv.LEVELS)):
        row, col = divmod(i, 5)
        flights.append(level_slot(i, col * 133, -56 - row * 196))
    return panel("ModeSelection", [
        button("Back", "< Menu", (0, 1), pos=(12, -12), size=(130, 44), color=SLATE, caption_size=19,
               on_click=[call(MANAGERS, "BackToMainMenu", "LevelSelection")]),
        title("Choose your flight", -70, 34),
        label("AirlineHeading", "Airline", (0, 1), pos=(40, -132), size=(300, 34), size_pt=24, color=CREAM,
              align="MiddleLeft", bold=True),
        ui("Airlines", (0, 0), (1, 1), size=(0, 0), children=[airline_card(i, n) for i, n in enumerate(AIRLINES)]),
        label("FlightHeading", "Flights", (0, 1), pos=(flights_x, -132), size=(300, 34), size_pt=24, color=CREAM,
              align="MiddleLeft", bold=True),
        ui("Flights", (0, 1), pos=(flights_x, -172), size=(650, 440), children=flights),
        label("Hint", "Pick an airline, then a flight to board it.", (0.5, 0), pos=(0, 18), size=(800, 28), size_pt=18,
              color=MUTED, pivot=(0.5, 0)),
    ], cancel=[call(MANAGERS, "BackToMainMenu", "LevelSelection")],
        first="%s/ModeSelection/Flights/Level0/Button" % MENU)


def inventory_panel():
    p = MENU + "/Inventory"
    return panel("Inventory", [
        card("Card", (1080, 560), [
            title("Galley stock", -20, 32),
            label("Line", "Items open with your crew level. Buy them with coins to serve them in flight.", (0.5, 1),
                  pos=(0, -62), size=(900, 28), size_pt=17, color=MUTED, pivot=(0.5, 1)),
            button("Close", "Close", (1, 1), pos=(-16, -16), size=(120, 44), color=SLATE, caption_size=19,
                   on_click=[close_panel(p)]),
            crafting.open_button(),
            ui("List", (0.5, 1), pos=(0, -110), size=(1000, 420), pivot=(0.5, 1), components=[
                comp("GridLayoutGroup", cellSize=[108, 126], spacing=[34, 44], constraint="FixedColumnCount",
                     constraintCount=7, padding={"left": 20, "right": 20, "top": 24, "bottom": 10})]),
        ]),
        # The item panels built from the template open here, over the list.
        stretch("Info", 0),
    ], cancel=[close_panel(p)], backdrop=DIM)


def templates():
    t = MENU + "/Templates"
    slot = ui("ItemSlot", size=(112, 130), components=[
        image(CARD_FRAME), comp("Button", interactable=False),
        comp("InventorySlot", icon=t + "/ItemSlot/Icon", itemCount=t + "/ItemSlot/Needs/Level",
             LockImage=t + "/ItemSlot/Lock", AllItems="ItemCatalogue")], children=[
        ui("Icon", (0.5, 1), pos=(0, -8), size=(76, 76), pivot=(0.5, 1), components=[image(WHITE, raycast=False)]),
        ui("Needs", (0.5, 0), pos=(0, 8), size=(100, 24), pivot=(0.5, 0), children=[
            label("Caption", "Crew", (0, 0.5), pos=(10, 0), size=(44, 22), size_pt=14, color=MUTED, align="MiddleLeft"),
            label("Level", "1", (0, 0.5), pos=(54, 0), size=(36, 22), size_pt=16, color=CREAM, align="MiddleLeft",
                  bold=True)]),
        ui("Lock", (1, 1), pos=(-4, -4), size=(26, 26), components=[image(WHITE, "Sprites/UI/Lock", raycast=False)]),
        # The last child: over every item that cannot be served yet (not open or not bought).
        stretch("Overlay", 0, [image([0.02, 0.03, 0.06, 0.5], raycast=False)]),
    ])

    def fact(name, caption, icon, y):
        return ui(name, (0, 1), pos=(300, y), size=(320, 34), children=[
            ui("Icon", (0, 0.5), pos=(0, 0), size=(26, 26), components=[image(WHITE, icon, raycast=False)]),
            label("Caption", caption, (0, 0.5), pos=(36, 0), size=(170, 30), size_pt=18, color=MUTED, align="MiddleLeft"),
            label("Value", "0", (0, 0.5), pos=(206, 0), size=(110, 30), size_pt=20, color=CREAM, align="MiddleLeft",
                  bold=True)])

    i = t + "/ItemInfo"
    info = panel("ItemInfo", [card("Card", (700, 470), [
        ui("Picture", (0, 1), pos=(24, -40), size=(250, 390), components=[image(WHITE, raycast=False,
                                                                             preserveAspect=True)]),
        label("Name", "", (0, 1), pos=(300, -40), size=(380, 44), size_pt=32, color=GOLD, align="MiddleLeft",
              bold=True),
        label("Category", "", (0, 1), pos=(300, -86), size=(380, 28), size_pt=18, color=MUTED, align="MiddleLeft"),
        fact("Prepare", "Prepares in (s)", "Sprites/UI/Clock", -130),
        fact("Happiness", "Happiness x", "Sprites/UI/StarEmpty", -172),
        fact("Price", "Price", "Sprites/UI/Coin", -214),
        button("Buy", "Buy", (0, 0), pos=(300, 96), size=(180, 58), pivot=(0, 0)),
        button("Close", "Close", (0, 0), pos=(496, 96), size=(160, 58), color=SLATE, pivot=(0, 0),
               on_click=[close_panel(i)]),
        ui("NotEnoughCoins", (0, 0), pos=(300, 24), size=(356, 56), pivot=(0, 0), active=False,
           components=[image([0.55, 0.2, 0.22, 0.95])], children=[
            label("Text", "Not enough coins yet.", (0, 0.5), pos=(12, 0), size=(230, 40), size_pt=17, color=WHITE,
                  align="MiddleLeft"),
            button("Ok", "OK", (1, 0.5), pos=(-8, 0), size=(80, 40), color=SLATE, caption_size=17, pivot=(1, 0.5),
                   on_click=[close_panel(i + "/Card/NotEnoughCoins")])]),
    ])], cancel=[close_panel(i)], first=i + "/Card/Buy", backdrop=DIM, components=[
        comp("ItemInfoUIManager", ItemImage=ref(i + "/Card/Picture", "Image"), Name=ref(i + "/Card/Name", "Text"),
             FoodType=ref(i + "/Card/Category", "Text"), Clock=ref(i + "/Card/Prepare/Icon", "Image"),
             PrepareTime=ref(i + "/Card/Prepare/Value", "Text"),
             HappinessMultiImg=ref(i + "/Card/Happiness/Icon", "Image"),
             HappinessMulti=ref(i + "/Card/Happiness/Value", "Text"),
             UnlockCost=ref(i + "/Card/Price/Value", "Text"), UnlockImage=ref(i + "/Card/Price/Icon", "Image"),
             PurchaseButton=ref(i + "/Card/Buy", "Button"), NotEnoughCoinsPanel=i + "/Card/NotEnoughCoins")],
        active=True)
    return obj("Templates", [comp("RectTransform")], [slot, info, crafting.slot_template()], active=False)


def exit_panel():
    p = MENU + "/ExitPanel"
    return panel("ExitPanel", [card("Card", (500, 250), [
        title("Leave Cabinora?", -30, 32),
        label("Line", "Your progress is saved.", (0.5, 1), pos=(0, -84), size=(440, 30), size_pt=19, color=MUTED,
              pivot=(0.5, 1)),
        button("Yes", "Leave", (0.5, 0), pos=(-115, 32), size=(200, 60), color=SLATE, pivot=(0.5, 0),
               on_click=[call(MANAGERS, "ExitYes", "MainMenu")]),
        button("No", "Stay", (0.5, 0), pos=(115, 32), size=(200, 60), pivot=(0.5, 0),
               on_click=[call(MANAGERS, "ExitNo", "MainMenu")]),
    ])], cancel=[call(MANAGERS, "ExitNo", "MainMenu")], first=p + "/Card/No", backdrop=DIM)


def loading_panel():
    p = MENU + "/Loading"
    return panel("Loading", [
        label("Title", "Boarding...", pos=(0, 70), size=(600, 60), size_pt=44, color=GOLD, bold=True),
        ui("Plane", pos=(0, 6), size=(40, 40), components=[image(WHITE, "Sprites/UI/Bell", raycast=False)]),
        ui("Bar", pos=(0, -50), size=(520, 18), components=[image(SLATE, raycast=False)],
           children=[stretch("Fill", 3, [fill_image(GOLD, 0.0)])]),
        label("Line", "Passengers are finding their seats.", pos=(0, -90), size=(600, 30), size_pt=18, color=MUTED),
    ], backdrop=NAVY_SOLID, components=[
        comp("Loading", loadFillImage=ref(p + "/Bar/Fill", "Image"), loadingCircle=ref(p + "/Plane", "Transform"))])


def selection_scene():
    managers = obj(MANAGERS, [
        comp("Controller", Loading=MENU + "/Loading", Scenes=[MENU + "/MainMenu", MENU + "/ModeSelection"]),
        comp("MainMenu", ExitPanel=MENU + "/ExitPanel", Loading=MENU + "/Loading"),
        comp("LevelSelection",
             LevelButtons=[ref("%s/ModeSelection/Flights/Level%d/Button" % (MENU, i), "Button")
                           for i in range(len(lv.LEVELS))],
             Level=MENU + "/ModeSelection/Flights",
             Mode=[ref(MENU + "/ModeSelection/Flights/ShortHops/Header", "Button"),
                   ref(MENU + "/ModeSelection/Flights/LongHaul/Header", "Button")]),
        comp("AirLineManager", All_Airlines=[
            {"Name": n, "Object": "%s/ModeSelection/Airlines/Airline%d" % (MENU, i), "IsPurchased": i < FREE_AIRLINES,
             "Lock": "%s/ModeSelection/Airlines/Airline%d/Lock" % (MENU, i)} for i, n in enumerate(AIRLINES)]),
        comp("VideoHandler"),
        comp("TestScript"),
        comp("FadeManager", fadeImage=ref(MENU + "/Fade", "Image")),
        comp("StartEvent", onStart=[call(MANAGERS, "FadeOut", "FadeManager")]),
    ])
    shop = obj("Shop", [
        comp("InventoryShopManager", ScrollList=MENU + "/Inventory/Card/List", SlotTemplate=MENU + "/Templates/ItemSlot",
             itemsList="ItemCatalogue", iconsList="ItemIcons",
             inventoryUIListGenerator=ref("Shop", "InventoryUIListGenerator"),
             ExpAmount=MENU + "/Wallet/XP", ExpLevel=MENU + "/Wallet/Level", MaxLevelCap=MENU + "/Wallet/XPNeeded",
             coins=MENU + "/Wallet/Coins"),
        comp("InventoryUIListGenerator"),
        comp("ItemInfoManager", infoTemplate=MENU + "/Templates/ItemInfo", infoParent=MENU + "/Inventory/Info"),
    ])
    privacy = obj("Privacy", [comp("UserConsentManager", TermsPanel=MENU + "/Terms",
                                   PrivacyButton=MENU + "/MainMenu/Privacy")])
    scene_manager = obj("SceneManager", [comp("GameSceneManager")], tag="Manager")
    screen = obj(MENU, [comp("RectTransform"), canvas()], [
        stretch("Background", 0, [image(NAVY_SOLID)]),
        main_menu_panel(),
        mode_selection_panel(),
        wallet(),
        inventory_panel(),
        crafting.panel(lambda name, children, cancel, backdrop: panel(name, children, cancel=cancel,
                                                                       backdrop=backdrop)),
        terms_panel(MENU + "/Terms", "Privacy", closable=True),
        exit_panel(),
        settings.panel(MENU + "/Settings", "Settings"),
        loading_panel(),
        templates(),
        # Over everything, clear to the pointer: the scene opens from black.
        stretch("Fade", 0, [image([0, 0, 0, 1], raycast=False)]),
    ])
    return {"name": "SelectionScene", "objects": [
        menu_ambience(),
        obj("EventSystem", [comp("EventSystem")]),
        managers, shop, crafting.screen_object(), privacy, scene_manager, settings.menu_object(MENU + "/Settings"),
        screen]}


BUILD = {"scenes": [
    {"index": 0, "name": "Boot"},
    {"index": 1, "name": "SelectionScene"},
    {"index": 2, "name": "TutorialMode"},
    {"index": 4, "name": "GamePlay"},
]}
