"""The objects of the first scene that live for the whole run; the flight scene carries copies of
the game's managers among them, so that it also runs as the first scene. The screens of the first
scene and of the menus are in menus.py."""
from scene import comp, obj

# A spare unit of each basic item, in catalogue order so that the lists show the items in that
# order; the sandwich twice, since two recipes take it (Hot Chocolate: water and coffee; Chicken
# Meal: sandwich and orange juice; Meal Box: sandwich and cookies).
STARTING_SPARES = [(0, "Water"), (1, "Tea"), (2, "Coffee"), (3, "Sandwich"), (3, "Sandwich"), (4, "Cookies"),
                   (5, "Orange Juice")]

SOUNDS = ["Buzzer", "ButtonClick", "AddToCart", "Thanks"]


def persistent_objects(game_managers_only=False):
    """Everything other scenes reach through static instances without testing them. The flight
    carries its own copies of the game's managers too, so it also runs when it is the first scene
    (tests, `--scene GamePlay`); a copy that finds the first scene's manager removes itself."""
    managers = [
        # The player's settings (volumes, text size, keys) at work from the scene's first tick.
        obj("PlayerSettings", [comp("PlayerSettings")]),
        obj("AudioManager", [comp("AudioManager", sounds=[
            {"Name": s, "clip": "Sounds/" + s, "volume": 0.8 if s != "ButtonClick" else 0.6} for s in SOUNDS])]),
        # A new game's galley stock: the whole catalogue is added to it once (every item has its
        # slot), and these spare units of the basic items are what the first crafts use.
        obj("InventoryManager", [
            comp("Inventory", inventoryItems=[{"ID": i, "Name": n} for i, n in STARTING_SPARES]),
            comp("InventoryManager", inventory="InventoryManager", itemsList="ItemCatalogue", iconsList="ItemIcons")]),
        obj("CraftingSystem", [comp("CraftingSystem", itemsList="ItemCatalogue", iconsList="ItemIcons")]),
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
