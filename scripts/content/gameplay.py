"""The flight scene, "GamePlay": the cabin, the attendant, the galley, the HUD, the result panels and
the ten levels' passengers, plus the passenger prefab each seat instances."""
from scene import (CLEAR, CREAM, DIM, GOLD, GREEN, INK, MUTED, NAVY, NAVY_SOLID, ORANGE, RED, SLATE, TEAL, WHITE,
                   button, call, comp, fill_image, image, label, obj, ref, stretch, text, ui)
import boot
import levels as lv

FLOW = "Managers/Flow"
ORDERS = "Managers/Orders"
SERVE_BUTTON = "HUD/ServeButton"
TRAY_SIZE = 4
STATES = ["Idle", "Calling", "Ordered", "Served", "Expired"]

# What the attendant's tray shows for each catalogue item (by ID): a generated model, or a
# tinted primitive for the accessories.
TRAY_MODELS = [
    ("Water", "builtin:Item/Water", None, None),
    ("Tea", "builtin:Item/Tea", None, None),
    ("Coffee", "builtin:Item/Coffee", None, None),
    ("Sandwich", "builtin:Item/Sandwich", None, None),
    ("Cookies", "builtin:Item/Cake", None, None),
    ("OrangeJuice", "builtin:Item/Juice", None, None),
    ("Blanket", "builtin:box", [0.16, 0.04, 0.11], [0.78, 0.22, 0.28, 1]),
    ("Headphones", "builtin:cylinder", [0.09, 0.03, 0.09], [0.22, 0.22, 0.26, 1]),
    ("Pasta", "builtin:Item/Noodles", None, None),
    ("Pillow", "builtin:box", [0.15, 0.05, 0.1], [0.92, 0.94, 0.98, 1]),
    ("HotChocolate", "builtin:Item/Coffee", None, [0.85, 0.62, 0.5, 1]),
    ("ChickenMeal", "builtin:Item/Meal", None, None),
    ("EyeMask", "builtin:box", [0.1, 0.02, 0.04], [0.16, 0.18, 0.42, 1]),
    ("MealBox", "builtin:Item/Burger", None, None),
]
assert len(TRAY_MODELS) == lv.ITEM_COUNT


def renderer(mesh, color=None):
    fields = {"mesh": mesh}
    if color:
        fields["material"] = {"color": color}
    return comp("MeshRenderer", **fields)


# ---- the passenger prefab ----------------------------------------------------------------------

def passenger_prefab():
    """One seat's passenger with its two trigger volumes. The root stands in the aisle at the row;
    an instance moves the passenger to its seat and its serve trigger to its side of the aisle.
    The passenger is the first child: the triggers find it there."""
    status = ui("Status", size=(180, 210), pos=(0, 0), active=False, components=[
        comp("Canvas", renderMode="WorldSpace")], children=[
        ui("StateIcon", (0.5, 0), pos=(0, 0), size=(64, 64), pivot=(0.5, 0), components=[
            image(WHITE, "Sprites/States/Idle", raycast=False)]),
        ui("OldClock", (0.5, 0), pos=(0, 70), size=(120, 36), pivot=(0.5, 0), components=[
            image([0.07, 0.10, 0.18, 0.88], raycast=False)], children=[
            stretch("Time", 0, [text("00 : 00", 24, CREAM, "MiddleCenter", True)])]),
        ui("Bubble", (0.5, 0), pos=(0, 70), size=(180, 136), pivot=(0.5, 0), active=False, components=[
            image(WHITE, raycast=False)], children=[
            ui("Dialogue", (0, 1), (1, 1), pos=(0, -6), size=(-16, 64), pivot=(0.5, 1), components=[
                text("", 15, INK, "UpperCenter")]),
            ui("ItemIcon", (0, 0), pos=(10, 8), size=(56, 56), pivot=(0, 0), components=[
                image(WHITE, raycast=False)]),
            ui("Clock", (1, 0), pos=(-10, 8), size=(96, 40), pivot=(1, 0), components=[
                text("00 : 00", 22, RED, "MiddleRight", True)]),
        ]),
    ])
    status["transform"] = {"localPosition": [0, 1.62, 0], "localScale": [0.0027, 0.0027, 0.0027]}
    passenger = obj("Passenger", [
        renderer("builtin:Character/Passenger0"),
        comp("Animator"),
        comp("CivilianAnim", Index=0),
        comp("CustomerBehavior",
             TimeToActiveOrderReceivedTrigger=1.0,
             CustomerIndex=0,
             _orderType="Food",
             _CustomerOrderManager=ORDERS,
             MyCanvas=ref("./Passenger/Status", "Canvas"),
             PlaceHolder="./Passenger/Status/StateIcon",
             foodToOrder=[],
             BubblePopUp="./Passenger/Status/Bubble",
             OrderDisplayPlaceHolder="./Passenger/Status/Bubble/Dialogue",
             OrderExpiryTime=60,
             TimeDisplaytextImage="./Passenger/Status/OldClock/Time",
             OrderGeneratedTrigger="./OrderTrigger",
             OrderReceivedTrigger="./ServeTrigger",
             Old_Clock="./Passenger/Status/OldClock",
             New_Clock="./Passenger/Status/Bubble/Clock"),
    ], [status])
    order_trigger = obj("OrderTrigger", [
        comp("BoxCollider", isTrigger=True, size=[0.72, 2.0, 0.6]),
        comp("ActionTrigger", Index=2, triggerType="OrderPlace"),
    ], pos=(0, 1, 0), active=False)
    serve_trigger = obj("ServeTrigger", [
        comp("BoxCollider", isTrigger=True, size=[0.24, 2.0, 0.6]),
        comp("ActionTrigger", triggerType="OrderReceived", OnExit=[call(SERVE_BUTTON, "SetActive", arg=False)]),
        comp("AudioSource", clip="Sounds/Thanks", playOnAwake=False, volume=0.8),
    ], pos=(0.24, 1, 0), active=False)
    return obj("Seat", children=[passenger, order_trigger, serve_trigger])


# ---- the levels ----------------------------------------------------------------------------------

def variant_name(side, column):
    return "Passenger%s%s" % ("Right" if side > 0 else "Left", ["Aisle", "Middle", "Window"][column])


def passenger_variants():
    """One prefab variant per seat position in a row: the passenger at its seat, the serve trigger
    on its own half of the aisle (so the serve button binds to the side the attendant turns to)."""
    variants = {}
    for side in (1, -1):
        for column in range(3):
            variants[variant_name(side, column)] = {"prefab": "Passenger", "overrides": {"children": {
                "Passenger": {"transform": {"localPosition": [lv.seat_x(side, column), 0, 0]}},
                "ServeTrigger": {"transform": {"localPosition": [round(0.24 * side, 3), 1, 0]}}}}}
    return variants


def traveller_prefab():
    """A seated traveller who never calls."""
    return obj("Traveller", [renderer("builtin:Character/Passenger0"), comp("Animator"), comp("CivilianAnim", Index=0)])


def passenger_entry(index, caller, customer_index):
    row, side, column = caller["seat"]
    return {
        "prefab": variant_name(side, column),
        "name": lv.seat_name(row, side, column),
        "transform": {"localPosition": [0, 0, lv.row_z(row)]},
        "overrides": {"children": {"Passenger": {"components": {
            "MeshRenderer": {"fields": {"mesh": "builtin:Character/Passenger%d" % caller["model"]}},
            "CustomerBehavior": {"fields": {
                "CustomerIndex": customer_index,
                "OrderExpiryTime": lv.LEVELS[index].expiry,
                "foodToOrder": caller["orders"]}}}}}},
    }


def traveller(t):
    row, side, column = t["seat"]
    return {"prefab": "Traveller", "transform": {"localPosition": [lv.seat_x(side, column), 0, lv.row_z(row)]},
            "overrides": {"components": {
                "MeshRenderer": {"fields": {"mesh": "builtin:Character/Passenger%d" % t["model"]}},
                "CivilianAnim": {"fields": {"Index": t["pose"]}}}}}


def brief(index):
    """The level's objectives, shown at the top right for the whole flight (a root overlay canvas
    of the level's own props, so each level brings its own)."""
    level = lv.LEVELS[index]
    tasks = lv.sub_tasks(index)
    lines = [label("Title", "Flight %d: %s" % (index + 1, level.title), (0, 1), pos=(14, -10), size=(292, 30),
                   size_pt=22, color=GOLD, align="MiddleLeft", bold=True),
             label("Facts", "%d passengers calling, %s" % (level.passengers, lv.minutes(level.flight)), (0, 1),
                   pos=(14, -40), size=(292, 24), size_pt=16, color=MUTED, align="MiddleLeft")]
    for k, task in enumerate(tasks):
        lines.append(label("Task%d" % (k + 1), "- " + task, (0, 1), pos=(14, -70 - 26 * k), size=(292, 24),
                           size_pt=17, color=CREAM, align="MiddleLeft"))
    card = ui("Card", (1, 1), pos=(-16, -124), size=(320, 80 + 26 * len(tasks)), components=[image(NAVY)],
              children=lines)
    return ui("Brief", (0, 0), (1, 1), size=(0, 0), components=[
        comp("Canvas", sortingOrder=5, referenceResolution=[1280, 720])], children=[card])


def level_props(index):
    callers, travellers = lv.plan_level(index)
    base = sum(lv.LEVELS[i].passengers for i in range(index))  # unique CustomerIndex over the scene
    passengers = [passenger_entry(index, c, base + k) for k, c in enumerate(callers)]
    props = []
    if index >= 2:
        props.append(obj("Trolley", [renderer("builtin:Cabin/Trolley")], pos=(-0.85, 0, -2.2), rot=(0, 90, 0)))
    if index >= 6:
        props.append(obj("Trolley", [renderer("builtin:Cabin/Trolley")], pos=(0.85, 0, -2.2), rot=(0, 90, 0)))
    level = obj("Level%d" % index, children=[
        obj("Passengers", children=passengers),
        obj("Travellers", children=[traveller(t) for t in travellers]),
        obj("Props", children=props),
        brief(index),
    ], active=False)
    return level, callers


def customer_paths(index, callers):
    return ["Levels/Level%d/Passengers/%s/Passenger" % (index, lv.seat_name(*c["seat"])) for c in callers]


# ---- the cabin, the attendant and the camera ----------------------------------------------------------------

def cabin():
    parts = [obj("Section", [renderer("builtin:Cabin/Section")], pos=(0, 0, -2.5 + i)) for i in range(15)]
    parts.append(obj("Galley", [renderer("builtin:Cabin/Galley")], pos=(0, 0, -2.72)))
    parts.append(obj("RearBulkhead", [renderer("builtin:Cabin/Bulkhead")], pos=(0, 0, -1.2)))
    parts.append(obj("FrontBulkhead", [renderer("builtin:Cabin/Bulkhead")], pos=(0, 0, 11.2), rot=(0, 180, 0)))
    for row in range(lv.ROWS):
        for side in (-1, 1):
            parts.append(obj("SeatRow%02d%s" % (row + 1, "R" if side > 0 else "L"), [renderer("builtin:Cabin/SeatRow")],
                             pos=(1.06 * side, 0, lv.row_z(row))))
    return obj("Cabin", children=parts)


def lights():
    return obj("Lights", children=[
        obj("Sun", [comp("Light", type="Directional", intensity=0.55, color=[1.0, 0.97, 0.9, 1])], rot=(50, -30, 0)),
        obj("Fill", [comp("Light", type="Directional", intensity=0.25, color=[0.8, 0.88, 1.0, 1])], rot=(25, 150, 0)),
    ])


def attendant():
    models = []
    for k, (name, mesh, scale, color) in enumerate(TRAY_MODELS):
        x = -0.16 + 0.08 * (k % 5)
        z = -0.08 + 0.08 * (k // 5)
        models.append(obj(name, [renderer(mesh, color)], pos=(round(x, 3), 0.02, round(z, 3)), scale=scale))
    tray = obj("Tray", [renderer("builtin:Props/Tray")], [obj("Items", children=models)],
               pos=(0, 1.02, 0.34), active=False)
    return obj("Attendant", [
        renderer("builtin:Character/Attendant"),
        comp("Animator", parameters=[{"name": "PickTray", "type": "Trigger"}]),
        comp("Rigidbody"),
        comp("BoxCollider", center=[0, 0.8, 0], size=[0.2, 1.6, 0.2]),
        comp("PlayerOrderManagement", foodProduct=[{} for _ in range(lv.ITEM_COUNT)],
             orderTakingPanelParent="HUD/OrderPad/Rows", itemTemplate="HUD/Templates/OrderRow", Tray="Attendant/Tray"),
        comp("AttendantMover", speed=2.4, minBounds=[-0.3, 0, -2.1], maxBounds=[0.3, 0, lv.row_z(lv.ROWS - 1) + 0.25]),
    ], [
        obj("CamTarget", pos=(0.25, 1.0, 2.5)),
        obj("HeadTarget", pos=(0, 1.62, 0.6)),
        tray,
    ], pos=(0, 0, -1.9), tag="Player")


def camera_rig():
    return obj("CameraRig", [
        comp("Camera", fieldOfView=60, nearClipPlane=0.05, farClipPlane=60, backgroundColor=[0.1, 0.12, 0.16, 1]),
        comp("SmoothFollow", target="Attendant/CamTarget", distance=3.6, height=1.0, heightDamping=4.0,
             rotationDamping=3.0),
    ], pos=(0.25, 2.0, -3.0), tag="MainCamera")


# ---- managers -----------------------------------------------------------------------------------

def level_objectives():
    records = []
    for i, level in enumerate(lv.LEVELS):
        tasks = lv.sub_tasks(i)
        records.append({
            "CompleteTaskDescription": "Flight %d: %s. %s." % (i + 1, level.title, "; ".join(tasks)),
            "SubTaskCount": tasks,
            "SubTaskObjects": ["Levels/Level%d/Brief/Card/Task%d" % (i, k + 1) for k in range(len(tasks))],
            "ConversationText": lv.CONVERSATIONS.get(i, []),
            "OrderServeCount": level.serve,
        })
    return records


def managers(customers):
    flow = obj("Flow", [
        comp("LevelManager",
             Player="Attendant",
             Levels=["Levels/Level%d" % i for i in range(len(lv.LEVELS))],
             PausePanel="Overlay/PanelParent/PausePanel",
             LevelCompletePanel="Overlay/PanelParent/LevelCompletePanel",
             LevelFailPanel="Overlay/PanelParent/LevelFailPanel",
             RateUsPanel="Overlay/PanelParent/RateUsPanel",
             PanelParent="Overlay/PanelParent",
             ObjectsToDisable=["HUD/Controls", "HUD/CameraButton", SERVE_BUTTON],
             HUD="HUD",
             GamePlay=ref("Music", "AudioSource"),
             FreeLookCam="CameraRig",
             Target_1="Attendant/CamTarget",
             Target_2="Attendant/HeadTarget"),
        comp("ObjectiveManager",
             letterPause=0.04,
             LetterTypingSound=ref("Managers/Flow/Typing", "AudioSource"),
             ConversationPlaceHolderParent="HUD/Conversation",
             ConversationPlaceHolder="HUD/Conversation/Line",
             ObjectivePanel="Overlay/ObjectivePanel",
             ObjectiveTextPlaceHolder="Overlay/ObjectivePanel/Card/Objective",
             SubObjectivePlaceHolder="Overlay/ObjectivePanel/Card/SubObjectives",
             _levelObjectives=level_objectives(),
             orderManager=ref(ORDERS, "CustomerOrderManager"),
             instbar_1="HUD/OrderPad",
             instbar_2="HUD/Meter"),
    ], [obj("Typing", [comp("AudioSource", clip="Sounds/Typing", playOnAwake=False, volume=0.35)])])
    orders = obj("Orders", [comp("CustomerOrderManager", enabled=False,
                                 StartDelayToGenerateOrder=3.0,
                                 customerStates=[{"StateName": s, "stateID": k, "stateImage": "Sprites/States/" + s}
                                                 for k, s in enumerate(STATES)],
                                 _customers=[{"Customers": customers[i], "DelayBetweenOrders": lv.LEVELS[i].delay}
                                             for i in range(len(lv.LEVELS))])])
    meter = obj("Meter", [comp("PSMeterManagement",
                               SatisfactionImage=ref("HUD/Meter/SatisfactionBar/Fill", "Image"),
                               PanicImage=ref("HUD/Meter/PanicBar/Fill", "Image"))])
    clock = obj("FlightClock", [comp("FlightTimeManager",
                                     FlightTimerSceneItem="HUD/Clock/Time",
                                     flightTimeArray=[float(l.flight) for l in lv.LEVELS],
                                     VideoPanel="Overlay/VideoPanel")])
    rewards = obj("Rewards", [comp("Game_Reward",
                                   ExpAmount="HUD/TopLeft/XP", ExpLevel="HUD/TopLeft/Level",
                                   MaxLevelCap="HUD/TopLeft/XPNeeded",
                                   GOExpAmount="Overlay/PanelParent/LevelCompletePanel/Card/XP",
                                   GOExpLevel="Overlay/PanelParent/LevelCompletePanel/Card/Level",
                                   GOMaxLevelCap="Overlay/PanelParent/LevelCompletePanel/Card/XPNeeded",
                                   InGameRewardCount="HUD/TopLeft/Coins",
                                   GameOverRewardCount="Overlay/PanelParent/LevelCompletePanel/Card/Coins",
                                   RewardMaxAmount=20, RewardMinAmount=10)])
    service_ui = obj("ServiceUI", [
        comp("UI_Manager_Test", Serve=ref(SERVE_BUTTON, "Button"),
             newOrderText="HUD/Calls/Count", PendingOrderText="HUD/Waiting/Count",
             MovementControls="HUD/Controls", SkipBtn="HUD/ControlsButton", OpenStore="HUD/CameraButton"),
        comp("UiReference", orderText="HUD/Templates/OrderChip", orderTextParent="HUD/Galley/OrderStrip"),
    ])
    galley = obj("Galley", [
        comp("ItemPrepareManager", itemsList="ItemCatalogue", iconsList="ItemIcons",
             itemsToActive=["Attendant/Tray/Items/" + m[0] for m in TRAY_MODELS], UI=ref("Managers/Galley", "GeneratePrepareListUI")),
        comp("GeneratePrepareListUI", PrepareQueue="HUD/Galley/Queue", SlotTemplate="HUD/Templates/QueueSlot"),
        comp("Inventory_Icons", Passengers_Icon="ItemIcons", ItemBar="HUD/Galley/Queue"),
        comp("TrayManager", TotalSlotsInTray=TRAY_SIZE, UsedSlotsInTray=0, UI=ref("Managers/Galley", "TraySlotUI")),
        comp("TraySlotUI", TotalNumeberofSlotsInTray="HUD/Galley/Tray/Total", NumberofUsedSlot="HUD/Galley/Tray/Used"),
        comp("InventoryUIListGenerator", ScrollList="HUD/Galley/Items/Content", SlotTemplate="HUD/Templates/ItemSlot"),
        comp("InventoryReferences", ScrollList="HUD/Galley/Items/Content", SlotTemplate="HUD/Templates/ItemSlot",
             PrepareQueue="HUD/Galley/Queue", SlotQueueTemplate="HUD/Templates/QueueSlot",
             itemsList="ItemCatalogue", iconsList="ItemIcons",
             _inventoryUIListGenerator=ref("Managers/Galley", "InventoryUIListGenerator")),
        comp("ingametest"),
    ])
    return obj("Managers", children=[flow, orders, meter, clock, rewards, service_ui, galley])


# ---- the HUD --------------------------------------------------------------------------------------

def canvas(sorting):
    return comp("Canvas", renderMode="ScreenSpaceOverlay", sortingOrder=sorting, scaleMode="ScaleWithScreenSize",
                referenceResolution=[1280, 720], matchWidthOrHeight=0.5)


def bar(name, caption, colour, y):
    return [label(name + "Label", caption, (0, 1), pos=(14, y), size=(130, 26), size_pt=18, color=MUTED,
                  align="MiddleLeft"),
            ui(name + "Bar", (0, 1), pos=(150, y), size=(274, 24), components=[image(SLATE, raycast=False)], children=[
                stretch("Fill", 3, [fill_image(colour, 0.0)])])]


def templates():
    item_slot = ui("ItemSlot", size=(66, 76), components=[
        image([0.22, 0.28, 0.42, 1]), comp("Button", interactable=False),
        comp("InventorySlot", icon="HUD/Templates/ItemSlot/Icon", itemCount="HUD/Templates/ItemSlot/Level",
             LockImage="HUD/Templates/ItemSlot/Lock", AllItems="ItemCatalogue")], children=[
        ui("Icon", (0.5, 1), pos=(0, -3), size=(54, 54), pivot=(0.5, 1), components=[image(WHITE, raycast=False)]),
        ui("Level", (0.5, 0), pos=(0, 1), size=(62, 18), pivot=(0.5, 0), components=[text("1", 13, MUTED)]),
        ui("Lock", (1, 1), pos=(-2, -2), size=(22, 22), components=[image(WHITE, "Sprites/UI/Lock", raycast=False)]),
        stretch("Overlay", 0, [image([0.02, 0.03, 0.06, 0.55], raycast=False)]),
    ])
    queue_slot = ui("QueueSlot", size=(150, 56), components=[
        image([0.22, 0.28, 0.42, 1], raycast=False),
        comp("InventorySlot", icon="HUD/Templates/QueueSlot/Icon", itemCount="HUD/Templates/QueueSlot/Counts",
             DeleteButton=ref("HUD/Templates/QueueSlot/Delete", "Button"),
             CurrentPreparingitemsinPrepareList=0,
             TotalIItemsinPrepareListxt="HUD/Templates/QueueSlot/Counts/Total",
             CurrentPreparingitemsinPrepareListxt="HUD/Templates/QueueSlot/Counts/Done")], children=[
        ui("Icon", (0, 0.5), pos=(4, 0), size=(46, 46), components=[image(WHITE, raycast=False)]),
        ui("Counts", (0, 1), pos=(54, -4), size=(60, 26), components=[text("", 14, MUTED)], children=[
            ui("Done", (0, 0.5), pos=(0, 0), size=(28, 26), components=[text("0", 20, CREAM, "MiddleRight", True)]),
            ui("Total", (0, 0.5), pos=(28, 0), size=(32, 26), components=[text("/0", 20, MUTED, "MiddleLeft")]),
        ]),
        ui("BarHolder", (0, 0), pos=(54, 6), size=(64, 12), components=[image(SLATE, raycast=False)], children=[
            stretch("Bar", 2, [fill_image(GREEN, 0.0),
                               comp("BarFiller", SelectedImageToFill=ref("HUD/Templates/QueueSlot/BarHolder/Bar", "Image"),
                                    fillspeed=0.001, barRefillCount=0)])]),
        button("Delete", "x", (1, 0.5), pos=(-4, 0), size=(26, 26), color=[0.55, 0.2, 0.22, 1], caption_size=16,
               pivot=(1, 0.5)),
    ])
    order_row = ui("OrderRow", size=(268, 30), components=[
        image([0.2, 0.26, 0.4, 1], raycast=False), comp("ItemToOrder"), comp("My_Order")], children=[
        stretch("Label", 6, [text("", 18, CREAM, "MiddleLeft")])])
    order_chip = ui("OrderChip", size=(110, 28), components=[image(TEAL, raycast=False), comp("ItemId")], children=[
        stretch("Label", 2, [text("", 15, WHITE, "MiddleCenter", True)])])
    return obj("Templates", [comp("RectTransform")], [item_slot, queue_slot, order_row, order_chip], active=False)


def badge(name, icon, caption, x):
    return ui(name, (0.5, 1), pos=(x, -116), size=(200, 34), pivot=(0.5, 1), components=[image(NAVY, raycast=False)],
              children=[
                  ui("Icon", (0, 0.5), pos=(8, 0), size=(24, 24), components=[image(WHITE, icon, raycast=False)]),
                  label("Caption", caption, (0, 0.5), pos=(38, 0), size=(110, 30), size_pt=17, color=MUTED,
                        align="MiddleLeft"),
                  label("Count", "0", (1, 0.5), pos=(-10, 0), size=(44, 30), size_pt=20, color=CREAM,
                        align="MiddleRight", bold=True)])


def hud():
    top_left = ui("TopLeft", (0, 1), pos=(16, -16), size=(300, 92), components=[image(NAVY, raycast=False)], children=[
        ui("CoinIcon", (0, 1), pos=(14, -12), size=(30, 30), components=[image(WHITE, "Sprites/UI/Coin", raycast=False)]),
        label("Coins", "0", (0, 1), pos=(52, -10), size=(200, 34), size_pt=28, color=GOLD, align="MiddleLeft", bold=True),
        label("LevelCaption", "Crew level", (0, 1), pos=(14, -54), size=(100, 26), size_pt=17, color=MUTED,
              align="MiddleLeft"),
        label("Level", "1", (0, 1), pos=(112, -54), size=(36, 26), size_pt=20, color=CREAM, align="MiddleLeft", bold=True),
        label("XPCaption", "XP", (0, 1), pos=(150, -54), size=(30, 26), size_pt=17, color=MUTED, align="MiddleLeft"),
        label("XP", "0", (0, 1), pos=(180, -54), size=(44, 26), size_pt=20, color=CREAM, align="MiddleRight"),
        label("XPSlash", "/", (0, 1), pos=(226, -54), size=(12, 26), size_pt=20, color=MUTED),
        label("XPNeeded", "0", (0, 1), pos=(240, -54), size=(50, 26), size_pt=20, color=MUTED, align="MiddleLeft"),
    ])
    meter = ui("Meter", (0.5, 1), pos=(0, -16), size=(440, 92), pivot=(0.5, 1), active=False,
               components=[image(NAVY, raycast=False)],
               children=bar("Satisfaction", "Satisfaction", GREEN, -14) + bar("Panic", "Panic", RED, -54))
    clock = ui("Clock", (1, 1), pos=(-16, -16), size=(200, 92), components=[image(NAVY, raycast=False)], children=[
        ui("Icon", (0, 1), pos=(12, -12), size=(22, 22), components=[image(WHITE, "Sprites/UI/Clock", raycast=False)]),
        label("Caption", "Flight time", (0, 1), pos=(40, -10), size=(150, 26), size_pt=17, color=MUTED, align="MiddleLeft"),
        label("Time", "00 : 00", (0, 1), pos=(12, -42), size=(176, 42), size_pt=34, color=CREAM, bold=True),
    ])
    order_pad = ui("OrderPad", (0, 1), pos=(16, -124), size=(300, 210), active=False,
                   components=[image(NAVY, raycast=False)], children=[
        ui("Icon", (0, 1), pos=(12, -10), size=(24, 24), components=[image(WHITE, "Sprites/UI/Pad", raycast=False)]),
        label("Title", "Order pad", (0, 1), pos=(42, -8), size=(240, 28), size_pt=20, color=CREAM, align="MiddleLeft",
              bold=True),
        ui("Rows", (0, 1), (1, 1), pos=(0, -42), size=(-24, 160), pivot=(0.5, 1), components=[
            comp("VerticalLayoutGroup", spacing=4, childControlWidth=True)]),
    ])
    galley = ui("Galley", (0.5, 0), pos=(0, 10), size=(820, 204), pivot=(0.5, 0), components=[image(NAVY, raycast=False)],
                children=[
        label("Title", "Galley", (0, 1), pos=(16, -8), size=(100, 30), size_pt=22, color=GOLD, align="MiddleLeft",
              bold=True),
        label("WantedCaption", "Wanted", (0, 1), pos=(120, -8), size=(80, 30), size_pt=17, color=MUTED, align="MiddleLeft"),
        ui("OrderStrip", (0, 1), pos=(200, -9), size=(460, 28), components=[comp("HorizontalLayoutGroup", spacing=6)]),
        ui("Tray", (1, 1), pos=(-16, -8), size=(130, 30), children=[
            label("Caption", "Tray", (0, 0.5), pos=(0, 0), size=(50, 30), size_pt=18, color=MUTED, align="MiddleLeft"),
            label("Used", "0", (0, 0.5), pos=(50, 0), size=(36, 30), size_pt=22, color=CREAM, align="MiddleRight", bold=True),
            label("Total", "/%d" % TRAY_SIZE, (0, 0.5), pos=(86, 0), size=(44, 30), size_pt=22, color=MUTED,
                  align="MiddleLeft"),
        ]),
        label("QueueCaption", "Preparing", (0, 1), pos=(16, -50), size=(100, 28), size_pt=17, color=MUTED, align="MiddleLeft"),
        ui("Queue", (0, 1), pos=(120, -44), size=(684, 56), components=[comp("HorizontalLayoutGroup", spacing=8)]),
        ui("Items", (0, 0), pos=(16, 8), size=(788, 94), components=[
            image([0.05, 0.07, 0.12, 0.6]),
            comp("ScrollRect", content=ref("HUD/Galley/Items/Content", "RectTransform"), horizontal=True, vertical=False)],
           children=[
            ui("Content", (0, 0), (0, 1), pos=(0, 0), size=(14 * 86 + 28, 0), pivot=(0, 0.5), components=[
                comp("HorizontalLayoutGroup", spacing=20, padding={"left": 14, "right": 14, "top": 9, "bottom": 9})]),
        ]),
    ])
    serve = button("ServeButton", "SERVE", (1, 0), pos=(-24, 230), size=(230, 84), active=False, caption_size=34,
                   on_click=[call(SERVE_BUTTON, "SetActive", arg=False)])
    controls = ui("Controls", (0, 0), pos=(16, 230), size=(330, 64), active=False,
                  components=[image(NAVY, raycast=False)], children=[
        stretch("Hint", 8, [text("Walk: WASD or arrow keys,\nor drag on the left of the screen", 17, CREAM, "MiddleLeft")])])
    controls_button = button("ControlsButton", "Show controls", (0, 0), pos=(16, 230), size=(190, 44), color=SLATE,
                             caption_size=18, on_click=[call("Managers/ServiceUI", "On_Control", "UI_Manager_Test")])
    pause = button("PauseButton", "II", (1, 1), pos=(-228, -16), size=(64, 64), color=SLATE, caption_size=26,
                   on_click=[call(FLOW, "Pause", "LevelManager")])
    camera = button("CameraButton", "View", (1, 1), pos=(-228, -88), size=(64, 40), color=SLATE, caption_size=16,
                    active=False, on_click=[call(FLOW, "Camera", "LevelManager")])
    conversation = ui("Conversation", (0.5, 0), pos=(0, 230), size=(660, 72), pivot=(0.5, 0), active=False,
                      components=[image(NAVY_SOLID, raycast=False)], children=[
        stretch("Line", 12, [text("", 20, CREAM, "MiddleLeft")])])
    return obj("HUD", [comp("RectTransform"), canvas(0)], [
        top_left, meter, badge("Calls", "Sprites/UI/Bell", "Calling", -110), badge("Waiting", "Sprites/UI/Pad", "To serve", 110),
        clock, pause, camera, order_pad, galley, serve, controls, controls_button, conversation, templates()])


# ---- overlay panels --------------------------------------------------------------------------------

def card(name, size, children, pos=(0, 0), active=True, components=()):
    return ui(name, pos=pos, size=size, active=active, components=[image(NAVY_SOLID)] + list(components),
              children=children)


def title(s, y, color=GOLD, size=34):
    return label("Title", s, (0.5, 1), pos=(0, y), size=(520, 44), size_pt=size, color=color, bold=True, pivot=(0.5, 1))


def reward_rows(y):
    return [
        ui("CoinIcon", (0.5, 1), pos=(-120, y - 3), size=(30, 30), pivot=(0.5, 1),
           components=[image(WHITE, "Sprites/UI/Coin", raycast=False)]),
        label("Coins", "0", (0.5, 1), pos=(-10, y), size=(180, 36), size_pt=28, color=GOLD, align="MiddleLeft",
              bold=True, pivot=(0.5, 1)),
        label("LevelCaption", "Crew level", (0.5, 1), pos=(-140, y - 42), size=(120, 28), size_pt=18, color=MUTED,
              align="MiddleLeft", pivot=(0.5, 1)),
        label("Level", "1", (0.5, 1), pos=(-60, y - 42), size=(40, 28), size_pt=22, color=CREAM, bold=True, pivot=(0.5, 1)),
        label("XPCaption", "XP", (0.5, 1), pos=(0, y - 42), size=(40, 28), size_pt=18, color=MUTED, pivot=(0.5, 1)),
        label("XP", "0", (0.5, 1), pos=(50, y - 42), size=(50, 28), size_pt=22, color=CREAM, align="MiddleRight",
              pivot=(0.5, 1)),
        label("XPSlash", "/", (0.5, 1), pos=(84, y - 42), size=(14, 28), size_pt=22, color=MUTED, pivot=(0.5, 1)),
        label("XPNeeded", "0", (0.5, 1), pos=(120, y - 42), size=(56, 28), size_pt=22, color=MUTED, align="MiddleLeft",
              pivot=(0.5, 1)),
    ]


def overlay():
    objective = stretch("ObjectivePanel", 0, [image(DIM)], [
        card("Card", (620, 320), pos=(-130, 10), children=[
            title("Flight briefing", -22),
            ui("Objective", (0.5, 1), pos=(0, -80), size=(560, 110), pivot=(0.5, 1), components=[
                text("Passengers ring for service during the flight. Take each order at the seat, "
                     "prepare it in the galley and serve it before the passenger's clock runs out.", 20, CREAM,
                     "UpperLeft")]),
            ui("SubObjectives", (0.5, 1), pos=(0, -196), size=(560, 50), pivot=(0.5, 1), components=[
                text("This flight's objectives are on the right.", 18, MUTED, "UpperLeft")]),
            label("TapHint", "Tap anywhere to start the service", (0.5, 0), pos=(0, 22), size=(560, 36), size_pt=24,
                  color=GOLD, bold=True, pivot=(0.5, 0)),
        ])])
    video = stretch("VideoPanel", 0, [image(DIM)], active=False, children=[
        card("Card", (560, 240), children=[
            ui("Offer", (0.5, 1), pos=(0, -30), size=(500, 90), pivot=(0.5, 1), components=[
                text("", 24, CREAM, "MiddleCenter", True)]),
            button("NoThanks", "No thanks", (0.5, 0), pos=(0, 28), size=(220, 56), color=SLATE, pivot=(0.5, 0),
                   on_click=[call("Managers/FlightClock", "Cancel", "FlightTimeManager"),
                             call("Overlay/VideoPanel", "SetActive", arg=False)]),
        ])])
    pause = card("PausePanel", (440, 360), active=False, children=[
        title("Paused", -24),
        button("Resume", "Resume", pos=(0, 40), size=(280, 60), on_click=[call(FLOW, "Resume", "LevelManager")]),
        button("Restart", "Restart flight", pos=(0, -32), size=(280, 56), color=SLATE,
               on_click=[call(FLOW, "Restart", "LevelManager")]),
        button("MainMenu", "Leave the cabin", pos=(0, -100), size=(280, 56), color=SLATE,
               on_click=[call(FLOW, "MainMenu", "LevelManager", "SelectionScene")]),
    ])
    stars = ui("Stars", (0.5, 1), pos=(0, -80), size=(300, 90), pivot=(0.5, 1), children=[
        ui("Star%d" % (k + 1), pos=(-96 + 96 * k, 0), size=(84, 84), components=[image(WHITE, "Sprites/UI/StarEmpty")])
        for k in range(3)])
    complete = stretch("LevelCompletePanel", 0, active=False, components=[
        comp("StarsAnimation",
             stars=["Overlay/PanelParent/LevelCompletePanel/Card/Stars/Star%d" % (k + 1) for k in range(3)],
             Star_VideoPanel="Overlay/PanelParent/LevelCompletePanel/StarOffer")], children=[
        card("Card", (560, 430), pos=(0, 20), children=[
            title("Flight complete!", -20),
            stars,
            *reward_rows(-190),
            button("Next", "Next flight", (0.5, 0), pos=(0, 86), size=(300, 60), pivot=(0.5, 0),
                   on_click=[call(FLOW, "NextButton", "LevelManager")]),
            button("Replay", "Fly again", (0.5, 0), pos=(-80, 20), size=(150, 52), color=SLATE, pivot=(0.5, 0),
                   caption_size=20, on_click=[call(FLOW, "Restart", "LevelManager")]),
            button("Menu", "Menu", (0.5, 0), pos=(80, 20), size=(150, 52), color=SLATE, pivot=(0.5, 0),
                   caption_size=20, on_click=[call(FLOW, "MainMenu", "LevelManager", "SelectionScene")]),
        ]),
        # Child 1: shown instead of an unlock when the next flight needs more stars.
        ui("MoreStarsNotice", (0.5, 0), pos=(0, 20), size=(560, 44), pivot=(0.5, 0), active=False,
           components=[image([0.55, 0.2, 0.22, 0.95])], children=[
            stretch("Text", 6, [text("Earn 15 stars over flights 1 to 5 to unlock the next flight.", 18, WHITE)])]),
        ui("StarOffer", (0.5, 0), pos=(0, 20), size=(560, 44), pivot=(0.5, 0), active=False,
           components=[image([0.12, 0.36, 0.4, 0.95])], children=[
            label("Text", "A video can earn you all three stars.", (0, 0.5), pos=(14, 0), size=(380, 40), size_pt=18,
                  color=WHITE, align="MiddleLeft"),
            button("NotNow", "Not now", (1, 0.5), pos=(-8, 0), size=(120, 34), color=SLATE, caption_size=16,
                   on_click=[call("Overlay/PanelParent/LevelCompletePanel/StarOffer", "SetActive", arg=False)]),
        ]),
    ])
    fail = card("LevelFailPanel", (500, 330), active=False, children=[
        title("Flight failed", -24, color=RED),
        ui("Why", (0.5, 1), pos=(0, -84), size=(440, 60), pivot=(0.5, 1), components=[
            text("The cabin panicked. Serve the calls before their clocks run out.", 20, CREAM)]),
        button("Retry", "Try again", (0.5, 0), pos=(0, 96), size=(280, 60), pivot=(0.5, 0),
               on_click=[call(FLOW, "Restart", "LevelManager")]),
        button("Menu", "Menu", (0.5, 0), pos=(0, 28), size=(280, 52), color=SLATE, pivot=(0.5, 0),
               on_click=[call(FLOW, "MainMenu", "LevelManager", "SelectionScene")]),
    ])
    rate = card("RateUsPanel", (460, 250), pos=(0, -10), active=False, children=[
        title("Enjoying Cabinora?", -24, size=30),
        label("Ask", "A rating in the store helps a lot.", (0.5, 1), pos=(0, -80), size=(420, 30), size_pt=20,
              color=CREAM, pivot=(0.5, 1)),
        button("Yes", "Rate now", (0.5, 0), pos=(-95, 30), size=(170, 56), pivot=(0.5, 0),
               on_click=[call(FLOW, "RateUsYes", "LevelManager")]),
        button("Later", "Later", (0.5, 0), pos=(95, 30), size=(170, 56), color=SLATE, pivot=(0.5, 0),
               on_click=[call(FLOW, "RateUsClose", "LevelManager")]),
    ])
    parent = stretch("PanelParent", 0, [image(DIM)], [pause, complete, fail, rate], active=False)
    return obj("Overlay", [comp("RectTransform"), canvas(10)], [objective, video, parent])


def conversation_trigger():
    return obj("ConversationTrigger", [
        comp("BoxCollider", isTrigger=True, size=[1.0, 2.0, 0.3]),
        comp("ActionTrigger", triggerType="JustTrigger",
             Event=[call(FLOW, "Conversation", "ObjectiveManager"), call("ConversationTrigger", "SetActive", arg=False)]),
    ], pos=(0, 1, -0.9))


def gameplay_scene():
    level_objects, customers = [], []
    for i in range(len(lv.LEVELS)):
        level, callers = level_props(i)
        level_objects.append(level)
        customers.append(customer_paths(i, callers))
    return {"name": "GamePlay", "objects": boot.persistent_objects(game_managers_only=True) + [
        managers(customers),
        lights(),
        cabin(),
        attendant(),
        camera_rig(),
        obj("Levels", children=level_objects),
        conversation_trigger(),
        obj("Music", [comp("AudioSource", clip="Sounds/CabinHum", loop=True, playOnAwake=False, volume=0.3)]),
        hud(),
        overlay(),
    ]}
