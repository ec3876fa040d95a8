"""The crafting screen of the selection scene, opened from the inventory screen: the items that can
be crafted, the requirements of the one tapped, and the craft button (CraftingSystemUIListGenerator;
the run's CraftingSystem lives with the other long-lived managers in boot.py)."""
from scene import (CREAM, DIM, GOLD, MUTED, NAVY_SOLID, SLATE, WHITE, button, call, comp, image, label, obj,
                   stretch, text, ui)

PANEL = "Menu/Crafting"
TEMPLATE = "Menu/Templates/CraftSlot"
SCREEN = "Crafting"  # the object of the screen's component

SLOT_FRAME = [0.22, 0.28, 0.42, 1.0]


def slot_template():
    return ui("CraftSlot", size=(108, 108), components=[
        image(SLOT_FRAME), comp("Button"),
        comp("InventorySlot", icon=TEMPLATE + "/Icon", itemCount=TEMPLATE + "/Count")], children=[
        ui("Icon", size=(92, 92), components=[image(WHITE, raycast=False)]),
        ui("Count", (0.5, 0), pos=(0, 4), size=(100, 18), pivot=(0.5, 0), components=[text("", 13, MUTED)]),
    ])


def row(name, y, height, slots):
    """A row of slots, centred for the number it usually holds."""
    left = (820 - slots * 108 - (slots - 1) * 24) // 2
    return ui(name, (0.5, 1), pos=(0, y), size=(820, height), pivot=(0.5, 1), components=[
        comp("HorizontalLayoutGroup", spacing=24, padding={"left": left, "top": 6})])


def open_button():
    """The inventory screen's button that opens crafting (and fills its list)."""
    return button("Crafting", "Crafting", (1, 1), pos=(-152, -16), size=(150, 44), caption_size=19,
                  on_click=[call(PANEL, "SetActive", arg=True),
                            call(SCREEN, "GenerateCraftingList", "CraftingSystemUIListGenerator")])


def panel(menu_panel):
    close = [call(PANEL, "SetActive", arg=False)]
    return menu_panel("Crafting", [
        ui("Card", size=(900, 540), components=[image(NAVY_SOLID)], children=[
            label("Title", "Galley kitchen", (0.5, 1), pos=(0, -20), size=(640, 44), size_pt=32, color=GOLD,
                  bold=True, pivot=(0.5, 1)),
            label("Line", "Spare stock makes new items. Tap one to see what it takes.", (0.5, 1), pos=(0, -64),
                  size=(820, 28), size_pt=17, color=MUTED, pivot=(0.5, 1)),
            button("Close", "Close", (1, 1), pos=(-16, -16), size=(120, 44), color=SLATE, caption_size=19,
                   on_click=close),
            label("CraftableCaption", "Can be crafted", (0.5, 1), pos=(0, -106), size=(820, 26), size_pt=18,
                  color=CREAM, pivot=(0.5, 1)),
            row("Craftable", -136, 120, 3),
            label("NeedsCaption", "It takes", (0.5, 1), pos=(0, -272), size=(820, 26), size_pt=18, color=CREAM,
                  pivot=(0.5, 1)),
            row("Needs", -302, 120, 2),
            label("Result", "", (0.5, 0), pos=(0, 92), size=(820, 26), size_pt=19, color=GOLD, bold=True,
                  pivot=(0.5, 0)),
            button("Craft", "Craft", (0.5, 0), pos=(0, 28), size=(240, 60), interactable=False, pivot=(0.5, 0),
                   on_click=[call(SCREEN, "CraftSelected", "CraftingSystemUIListGenerator")]),
        ]),
    ], close, DIM)


def screen_object():
    return obj(SCREEN, [comp("CraftingSystemUIListGenerator", ScrollList=PANEL + "/Card/Craftable",
                             RequirementsList=PANEL + "/Card/Needs", SlotTemplate=TEMPLATE,
                             CraftButton={"path": PANEL + "/Card/Craft", "component": "Button"},
                             ResultLabel={"path": PANEL + "/Card/Result", "component": "Text"})])
