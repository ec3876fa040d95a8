"""The first scene, "Boot" (build index 0): the objects that live for the whole run, and a boarding
screen that hands over to the flight. "SelectionScene" (build index 1) stands in for the menus
until they exist: the result panels' Next and Menu buttons come back to it."""
from scene import CREAM, GOLD, MUTED, NAVY, NAVY_SOLID, button, call, comp, image, label, obj, stretch, ui

SOUNDS = ["Buzzer", "ButtonClick", "AddToCart", "Thanks"]


def persistent_objects(game_managers_only=False):
    """Everything other scenes reach through static instances without testing them. The flight
    carries its own copies of the game's managers too, so it also runs when it is the first scene
    (tests, `--scene GamePlay`); a copy that finds the first scene's manager removes itself."""
    managers = [
        obj("AudioManager", [comp("AudioManager", sounds=[
            {"Name": s, "clip": "Sounds/" + s, "volume": 0.8 if s != "ButtonClick" else 0.6} for s in SOUNDS])]),
        obj("InventoryManager", [
            comp("Inventory", inventoryItems=[]),
            comp("InventoryManager", inventory="InventoryManager", itemsList="ItemCatalogue", iconsList="ItemIcons")]),
        # Crew levels: the first needs 11 served orders, every later one 16.
        obj("EXPManager", [comp("EXPManager", MaxLevelCap=100, CurrentLevel=1, CurrentXP=0, LevelUpXP=10, baseXP=15,
                                XPScaleFactor=0.25)], tag="Manager"),
    ]
    if game_managers_only:
        return managers
    return managers + [
        obj("DebugManager", [comp("DebugManager")], tag="Manager"),
        # The debug buttons stay hidden until the tester's swipe turns them on.
        obj("LogSettings", [comp("LogSettings", isActive=True, _cheatActivated=False)]),
        obj("RemoteValues", [comp("RemoteValues")]),
        obj("FbAnalytics", [comp("FbAnalytics")]),
        obj("AdsManagerWrapper", [comp("AdsManagerWrapper")]),
    ]


def canvas():
    return comp("Canvas", renderMode="ScreenSpaceOverlay", scaleMode="ScaleWithScreenSize",
                referenceResolution=[1280, 720], matchWidthOrHeight=0.5)


def boarding_screen(name, heading, line, caption, first_steps=()):
    """A full-screen card with one button that boards the flight of ConstantClass.LevelNumber.
    The flow controller that does the boarding sits disabled beside it: only its scene change is
    used here, none of its flight steps."""
    return [
        obj("Boarding", [comp("LevelManager", enabled=False)]),
        obj(name, [comp("RectTransform"), canvas()], [
            stretch("Background", 0, [image(NAVY_SOLID)]),
            ui("Card", size=(720, 420), components=[image(NAVY)], children=[
                label("Title", "Cabinora", (0.5, 1), pos=(0, -40), size=(640, 90), size_pt=72, color=GOLD, bold=True,
                      pivot=(0.5, 1)),
                label("Heading", heading, (0.5, 1), pos=(0, -140), size=(640, 40), size_pt=28, color=CREAM,
                      pivot=(0.5, 1)),
                label("Line", line, (0.5, 1), pos=(0, -190), size=(600, 70), size_pt=20, color=MUTED, pivot=(0.5, 1)),
                button("Board", caption, (0.5, 0), pos=(0, 50), size=(340, 76), caption_size=30, pivot=(0.5, 0),
                       on_click=list(first_steps) + [call("Boarding", "MainMenu", "LevelManager", "GamePlay")]),
            ]),
        ]),
    ]


def boot_scene():
    return {"name": "Boot", "objects": persistent_objects() + boarding_screen(
        "BootCanvas", "Cabin crew, to your stations.",
        "Passengers ring for you during the flight: take their orders, prepare them in the galley "
        "and serve them before their clocks run out.", "Board the flight",
        # Until the consent screen asks, the ad facade starts without consent to personalised ads.
        first_steps=[call("AdsManagerWrapper", "initialize", "AdsManagerWrapper", False)])}


def selection_scene():
    return {"name": "SelectionScene", "objects": boarding_screen(
        "SelectionCanvas", "Your next flight is ready.",
        "Flight selection, airlines and the inventory screen open here in a later version.", "Board")}


BUILD = {"scenes": [
    {"index": 0, "name": "Boot"},
    {"index": 1, "name": "SelectionScene"},
    {"index": 4, "name": "GamePlay"},
]}
