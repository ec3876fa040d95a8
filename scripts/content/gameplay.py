"""The flight scene, "GamePlay": the cabin, the attendant, the galley, the HUD, the result panels and
the ten levels' passengers, plus the passenger prefab each seat instances."""
from scene import (CLEAR, CREAM, DIM, GOLD, GREEN, INK, MUTED, NAVY, NAVY_SOLID, ORANGE, RED, SLATE, TEAL, WHITE,
                   button, call, comp, compact, fill_image, image, label, obj, panel_canvas, ref, stretch, text, ui)
import boot
import settings
import dialogue
import levels as lv

FLOW = "Managers/Flow"
SETTINGS_PANEL = "Overlay/PanelParent/Settings"
ORDERS = "Managers/Orders"
REWARDS = "Managers/Galley"  # the rewarded-video offers (Rewarded_Handler)
SERVE_BUTTON = "HUD/ServeButton"
TRAY_SIZE = 4
ITEM_SLOT = (64, 68)  # a galley item: its icon over its name
ITEM_SPACING = 8
# The serve trigger covers its own half of the aisle up to the middle and the whole row's depth: the
# attendant is offered the serve anywhere beside the row, also when she stops in the middle. While
# it is armed a halo over the passenger's seat marks whom she is to serve.
SERVE_X = 0.18
SERVE_WIDTH = 0.36
SERVE_DEPTH = 0.85
SERVE_MARK_Y = 1.36  # the mark's height: a halo round the waiting passenger's head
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
    # The status display: the state picture over the seat; while calling the order clock in a pill
    # above it, once the order is taken a speech bubble with what the passenger says, the item and
    # the clock. The bubble's children keep their order: the item icon is child 1.
    status = ui("Status", size=(200, 160), pos=(0, 0), pivot=(0.5, 0), active=False, components=[
        comp("Canvas", renderMode="WorldSpace"), comp("DistanceScale", nearDistance=2.6, maxScale=2.2, closeDistance=1.3, minScale=0.4)], children=[
        ui("StateIcon", (0.5, 0), pos=(0, 0), size=(64, 64), pivot=(0.5, 0), components=[
            image(WHITE, "Sprites/States/Idle", raycast=False), comp("PopBounce")]),
        ui("OldClock", (0.5, 0), pos=(0, 68), size=(104, 30), pivot=(0.5, 0), components=[
            image([0.07, 0.10, 0.18, 0.92], "Sprites/UI/ClockPill", raycast=False)], children=[
            stretch("Time", 0, [text("", 19, CREAM, "MiddleCenter", True)]),
            # With colour-free cues: what the clock counts, and a mark for its last seconds.
            ui("Cue", (0.5, 1), pos=(0, 2), size=(104, 18), pivot=(0.5, 0), components=[
                cue_text(14, CREAM),
                comp("ColourFreeCue", clock=ref("./Passenger/Status/OldClock/Time", "Text"), caption="Calling",
                     urgentSeconds=10)])]),
        ui("Bubble", (0.5, 0), pos=(0, 58), size=(200, 84), pivot=(0.5, 0), active=False, components=[
            image(WHITE, "Sprites/UI/Bubble", raycast=False), comp("PopBounce")], children=[
            ui("Dialogue", (0, 1), (1, 1), pos=(29, -8), size=(-78, 36), pivot=(0.5, 1), components=[
                text("", 14, INK, "UpperLeft")]),
            ui("ItemIcon", (0, 0), pos=(10, 18), size=(44, 44), pivot=(0, 0), components=[
                image(WHITE, raycast=False)]),
            ui("Clock", (1, 0), pos=(-12, 17), size=(96, 20), pivot=(1, 0), components=[
                text("", 16, RED, "MiddleRight", True)]),
            ui("ClockCue", (0, 0), pos=(58, 17), size=(52, 20), pivot=(0, 0), components=[
                cue_text(13, INK, "MiddleLeft"),
                comp("ColourFreeCue", clock=ref("./Passenger/Status/Bubble/Clock", "Text"), caption="Order",
                     urgentSeconds=10)]),
        ]),
    ])
    status["transform"] = {"localPosition": [0, 1.5, 0], "localScale": [0.0024, 0.0024, 0.0024]}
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
        comp("BoxCollider", isTrigger=True, size=[SERVE_WIDTH, 2.0, SERVE_DEPTH]),
        comp("ActionTrigger", triggerType="OrderReceived", OnExit=[call(SERVE_BUTTON, "SetActive", arg=False)]),
        comp("AudioSource", clip="Sounds/Thanks", playOnAwake=False, volume=0.8),
    ], [obj("ServeMark", [renderer("builtin:cylinder", [0.16, 0.85, 0.9, 0.5])], pos=(0, round(SERVE_MARK_Y - 1, 3), 0),
            scale=(0.5, 0.02, 0.5))], pos=(SERVE_X, 1, 0), active=False)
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
                "ServeTrigger": {"transform": {"localPosition": [round(SERVE_X * side, 3), 1, 0]},
                                 "children": {"ServeMark": {"transform": {"localPosition": [
                                     round(lv.seat_x(side, column) - SERVE_X * side, 3), round(SERVE_MARK_Y - 1, 3), 0]}}}}}}}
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
    of the level's own props, so each level brings its own). Each task has a box that its tick
    ("Done", shown by the objectives when the task is done) fills."""
    level = lv.LEVELS[index]
    tasks = lv.sub_tasks(index)
    lines = [label("Title", "Flight %d: %s" % (index + 1, level.title), (0, 1), pos=(10, -5), size=(236, 20),
                   size_pt=14, color=GOLD, align="MiddleLeft", bold=True),
             label("Facts", "%d passengers calling, %s" % (level.passengers, lv.minutes(level.flight)), (0, 1),
                   pos=(10, -25), size=(236, 16), size_pt=12, color=MUTED, align="MiddleLeft")]
    for k, task in enumerate(tasks):
        lines.append(ui("Task%d" % (k + 1), (0, 1), pos=(10, -43 - 18 * k), size=(236, 17), children=[
            label("Box", "\u2610", (0, 0.5), pos=(0, 0), size=(16, 17), size_pt=14, color=MUTED),
            label("Done", "\u2713", (0, 0.5), pos=(0, 1), size=(16, 17), size_pt=14, color=GREEN, bold=True,
                  active=False),
            label("Text", task, (0, 0.5), pos=(20, 0), size=(216, 17), size_pt=12, color=CREAM, align="MiddleLeft"),
        ]))
    # The landing note takes two lines.
    lines.append(label("Landing", lv.landing_note(index), (0, 1), pos=(10, -45 - 18 * len(tasks)), size=(236, 30),
                       size_pt=12, color=MUTED, align="UpperLeft"))
    card = ui("Card", (1, 1), pos=(-12, -58), size=(252, 80 + 18 * len(tasks)), components=[image(NAVY)],
              children=lines)
    return ui("Brief", (0, 0), (1, 1), size=(0, 0), components=[hud_canvas(5)], children=[card])


def level_props(index, briefing=None):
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
    ] + ([briefing] if briefing else []), active=False)
    return level, callers


def customer_paths(index, callers):
    return ["Levels/Level%d/Passengers/%s/Passenger" % (index, lv.seat_name(*c["seat"])) for c in callers]


# ---- the cabin, the attendant and the camera ----------------------------------------------------------------

def cabin():
    parts = [obj("Section", [renderer("builtin:Cabin/Section")], pos=(0, 0, -4.5 + i)) for i in range(17)]
    parts.append(obj("Galley", [renderer("builtin:Cabin/Galley")], pos=(0, 0, -3.72)))
    # The galley is open to the aisle (a partition between them would stand in the camera's way);
    # a plain wall closes the cabin behind it.
    parts.append(obj("RearWall", [renderer("builtin:box", [0.86, 0.87, 0.86, 1])], pos=(0, 0, -4.1),
                     scale=(3.9, 4.6, 0.08)))
    # The airline's livery (ChangeTexture) is on the front bulkhead's panels and on every row's
    # headrest covers, the parts the camera looking along the aisle sees.
    parts.append(obj("FrontBulkhead", [renderer("builtin:Cabin/Bulkhead"),
                                       comp("ChangeTexture", Body="Cabin/FrontBulkhead")],
                     pos=(0, 0, 11.2), rot=(0, 180, 0)))
    for row in range(lv.ROWS):
        for side in (-1, 1):
            name = "SeatRow%02d%s" % (row + 1, "R" if side > 0 else "L")
            covers = obj("Covers", [renderer("builtin:Cabin/HeadrestCovers"),
                                    comp("ChangeTexture", Body="Cabin/%s/Covers" % name)])
            parts.append(obj(name, [renderer("builtin:Cabin/SeatRow")], [covers], pos=(1.06 * side, 0, lv.row_z(row))))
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
        comp("AttendantMover", speed=2.4, minBounds=[-0.3, 0, -2.0], maxBounds=[0.3, 0, lv.row_z(lv.ROWS - 1) + 0.25]),
    ], [
        tray,
    ], pos=ATTENDANT_START, tag="Player")


# The follow camera looks at a point ahead of the attendant and a little to her right that never
# turns with her, from CAMERA_BEHIND metres behind her: over her shoulder, along the aisle, inside
# the cabin wherever she walks (her rearmost place keeps it in front of the rear wall).
ATTENDANT_START = (0, 0, -1.9)
CAMERA_LOOK = (0.32, 1.15, 2.6)
CAMERA_BEHIND = 1.3
CAMERA_HEIGHT = 0.95


def camera_focus():
    return obj("CameraFocus", [comp("CameraAnchor", target="Attendant", offset=list(CAMERA_LOOK))],
               pos=tuple(round(a + b, 3) for a, b in zip(ATTENDANT_START, CAMERA_LOOK)))


# The camera button's close view follows this point 0.8 m behind it at its height: over the
# attendant's right shoulder, never turning with her (so "up" keeps walking away from the viewer).
SHOULDER_LOOK = (0.26, 1.78, 0.3)


def shoulder_focus():
    return obj("ShoulderFocus", [comp("CameraAnchor", target="Attendant", offset=list(SHOULDER_LOOK))],
               pos=tuple(round(a + b, 3) for a, b in zip(ATTENDANT_START, SHOULDER_LOOK)))


def camera_rig():
    distance = CAMERA_LOOK[2] + CAMERA_BEHIND
    start = (CAMERA_LOOK[0], CAMERA_LOOK[1] + CAMERA_HEIGHT, ATTENDANT_START[2] - CAMERA_BEHIND)
    return obj("CameraRig", [
        # First on the rig: its tick takes the last picture's shake off before the camera moves.
        comp("CameraShake", panicFill=ref("HUD/Meter/PanicBar/Fill", "Image")),
        comp("Camera", fieldOfView=60, nearClipPlane=0.05, farClipPlane=60, backgroundColor=[0.1, 0.12, 0.16, 1]),
        comp("SmoothFollow", target="CameraFocus", distance=distance, height=CAMERA_HEIGHT, heightDamping=4.0,
             rotationDamping=3.0),
        # The camera button's third view: the player turns it around the attendant with the camera pad,
        # kept between the bins, the floor and the cabin's end walls.
        comp("OrbitCamera", enabled=False, target="Attendant", distance=3.0, height=1.2, pitch=25,
             minBounds=[-1.3, 0.4, -3.9], maxBounds=[1.3, 2.0, 11.0]),
    ], pos=start, tag="MainCamera")


# ---- managers -----------------------------------------------------------------------------------

def level_objectives():
    records = []
    for i, level in enumerate(lv.LEVELS):
        tasks = lv.sub_tasks(i)
        records.append({
            "CompleteTaskDescription": lv.briefing(i),
            "SubTaskCount": tasks,
            "SubTaskObjects": ["Levels/Level%d/Brief/Card/Task%d" % (i, k + 1) for k in range(len(tasks))],
            "SubTaskDoneObjects": ["Levels/Level%d/Brief/Card/Task%d/Done" % (i, k + 1) for k in range(len(tasks))],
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
             Target_1="CameraFocus",
             Target_2="ShoulderFocus",
             CameraViewLabel="HUD/CameraButton/Caption",
             CameraViewNames=["View: Free", "View: Behind", "View: Shoulder"]),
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
             instbar_2="HUD/Meter",
             # The tasks tick off in order: the serve count, then the flight's last order.
             ServeCountReached=[call(FLOW, "UpdateTask", "ObjectiveManager")],
             EveryOrderServed=[call(FLOW, "UpdateTask", "ObjectiveManager")]),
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
                                   GOFlightCoins="Overlay/PanelParent/LevelCompletePanel/Card/FlightCoins",
                                   GOCoinsWhy="Overlay/PanelParent/LevelCompletePanel/Card/CoinsWhy",
                                   GOLevelUp="Overlay/PanelParent/LevelCompletePanel/Card/LevelUp",
                                   RewardMaxAmount=lv.FAST_SERVE_PAY, RewardMinAmount=lv.SLOW_SERVE_PAY)])
    service_ui = obj("ServiceUI", [
        comp("UI_Manager_Test", Serve=ref(SERVE_BUTTON, "Button"),
             newOrderText="HUD/Calls/Count", PendingOrderText="HUD/Waiting/Count",
             MovementControls="HUD/Controls", SkipBtn="HUD/ControlsButton", OpenStore="HUD/CameraButton"),
        comp("UiReference", orderText="HUD/Templates/OrderChip", orderTextParent="HUD/Galley/OrderStrip"),
        comp("PadControls", Serve=ref(SERVE_BUTTON, "Button"), View=ref("HUD/CameraButton", "Button"),
             ShowControls=ref("HUD/ControlsButton", "Button"), GalleyItems="HUD/Galley/Items/Content",
             GalleyScroll=ref("HUD/Galley/Items", "ScrollRect")),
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
        comp("Rewarded_Handler", Items="HUD/Galley/Items/Content", AllItems="ItemCatalogue",
             VideoPanel="Overlay/VideoPanel"),
    ])
    timeline = obj("Timeline", [comp("FlightTimeline")])
    return obj("Managers", children=[flow, orders, meter, clock, rewards, service_ui, galley, timeline])


# ---- the HUD --------------------------------------------------------------------------------------

def canvas(sorting):
    return comp("Canvas", renderMode="ScreenSpaceOverlay", sortingOrder=sorting, scaleMode="ScaleWithScreenSize",
                referenceResolution=[1280, 720], matchWidthOrHeight=0.5)




# The HUD's canvases never draw a unit smaller than a pixel, so that their smallest text (12 units)
# stays readable on small windows; the units the screen then lacks, the HUD's compact placements
# make up for (below HUD_COMPACT units wide). Expand keeps the whole reference layout on screen
# in both directions on wide and tall windows alike.
HUD_COMPACT = 1100


def hud_canvas(sorting):
    return comp("Canvas", renderMode="ScreenSpaceOverlay", sortingOrder=sorting, scaleMode="ScaleWithScreenSize",
                referenceResolution=[1280, 720], screenMatchMode="Expand", minScaleFactor=1)


def cue_text(size, color=WHITE, align="MiddleCenter"):
    """The Text of a colour-free cue: off until the player's setting turns it on (ColourFreeCue)."""
    return comp("Text", enabled=False, text="", fontSize=size, color=color, alignment=align, raycastTarget=False,
                fontStyle="Bold")


def bar(name, caption, colour, y):
    """A caption and a meter bar; the fill sits inside the bar's frame, 2 units in. With colour-free
    cues the bar says its fill in percent."""
    fill = "HUD/Meter/%sBar/Fill" % name
    return [label(name + "Label", caption, (0, 1), pos=(10, y), size=(84, 16), size_pt=13, color=MUTED,
                  align="MiddleLeft"),
            # From 96 units in to 14 from the meter's right edge, however wide the meter is.
            ui(name + "Bar", (0, 1), (1, 1), pos=(96, y - 1), size=(-110, 14), pivot=(0, 1),
               components=[image(SLATE, raycast=False)],
               children=[stretch("Fill", 2, [fill_image(colour, 0.0)]),
                         stretch("Cue", 0, [cue_text(11), comp("ColourFreeCue", fill=ref(fill, "Image"))])])]


def templates():
    item_slot = ui("ItemSlot", size=(ITEM_SLOT[0], ITEM_SLOT[1]), components=[
        image([0.22, 0.28, 0.42, 1]), comp("Button", interactable=False),
        comp("InventorySlot", icon="HUD/Templates/ItemSlot/Icon", itemName="HUD/Templates/ItemSlot/Name",
             LockImage="HUD/Templates/ItemSlot/Lock", AllItems="ItemCatalogue")], children=[
        ui("Icon", (0.5, 1), pos=(0, -2), size=(38, 38), pivot=(0.5, 1), components=[image(WHITE, raycast=False)]),
        # The item's name under its icon, so the galley reads without guessing from pictures; a long
        # name takes two lines.
        ui("Name", (0.5, 0), pos=(0, 0), size=(ITEM_SLOT[0] + 6, 28), pivot=(0.5, 0),
           components=[text("", 12, CREAM)]),
        ui("Lock", (1, 1), pos=(-2, -2), size=(18, 18), components=[image(WHITE, "Sprites/UI/Lock", raycast=False)]),
        # Last child: the overlay of a locked item, which is also its video-unlock button.
        stretch("Overlay", 0, [image([0.02, 0.03, 0.06, 0.55]), comp("Button"), comp("SetButton")], children=[
            # Over the foot of the icon, so that the name under it still says what a video unlocks.
            ui("Video", (0.5, 0), pos=(0, 29), size=(ITEM_SLOT[0] - 8, 17), pivot=(0.5, 0),
               components=[image([0.12, 0.36, 0.4, 0.95], raycast=False)],
               children=[stretch("Caption", 0, [text("Video", 12, WHITE, "MiddleCenter", True)])]),
        ]),
    ])
    queue_slot = ui("QueueSlot", size=(124, 40), components=[
        image([0.16, 0.21, 0.34, 0.96], raycast=False),
        comp("InventorySlot", icon="HUD/Templates/QueueSlot/Icon", itemCount="HUD/Templates/QueueSlot/Counts",
             DeleteButton=ref("HUD/Templates/QueueSlot/Delete", "Button"),
             CurrentPreparingitemsinPrepareList=0,
             TotalIItemsinPrepareListxt="HUD/Templates/QueueSlot/Counts/Total",
             CurrentPreparingitemsinPrepareListxt="HUD/Templates/QueueSlot/Counts/Done")], children=[
        ui("Icon", (0, 0.5), pos=(4, 0), size=(32, 32), components=[image(WHITE, raycast=False)]),
        ui("Counts", (0, 1), pos=(40, -3), size=(50, 18), components=[text("", 12, MUTED)], children=[
            ui("Done", (0, 0.5), pos=(0, 0), size=(22, 18), components=[text("0", 15, CREAM, "MiddleRight", True)]),
            ui("Total", (0, 0.5), pos=(22, 0), size=(28, 18), components=[text("/0", 15, MUTED, "MiddleLeft")]),
        ]),
        ui("BarHolder", (0, 0), pos=(40, 6), size=(56, 9), components=[image(SLATE, raycast=False)],
           children=[
            stretch("Bar", 1, [fill_image(GREEN, 0.0),
                               comp("BarFiller", SelectedImageToFill=ref("HUD/Templates/QueueSlot/BarHolder/Bar", "Image"),
                                    fillspeed=0.001, barRefillCount=0)]),
            # With colour-free cues: the bar's progress, and "Ready" once the bar is gone.
            ui("Cue", (0, 0), (1, 1), pos=(0, 0), size=(0, 6), components=[
                cue_text(9), comp("ColourFreeCue", fill=ref("HUD/Templates/QueueSlot/BarHolder/Bar", "Image"),
                                  readyText="Ready")])]),
        button("Delete", "x", (1, 0.5), pos=(-4, 0), size=(20, 20), color=[0.55, 0.2, 0.22, 1], caption_size=13,
               pivot=(1, 0.5)),
    ])
    order_row = ui("OrderRow", size=(200, 24), components=[
        image([0.12, 0.17, 0.29, 0.9], raycast=False), comp("ItemToOrder"), comp("My_Order")],
        children=[ui("Label", (0, 0), (1, 1), size=(-10, 0), components=[text("", 14, CREAM, "MiddleLeft")])])
    order_chip = ui("OrderChip", size=(84, 22), components=[image(TEAL, raycast=False), comp("ItemId")],
                    children=[stretch("Label", 2, [text("", 12, WHITE, "MiddleCenter", True)])])
    return obj("Templates", [comp("RectTransform")], [item_slot, queue_slot, order_row, order_chip], active=False)


def chip(name, icon, caption, x, compact_x):
    """A counter under the meter: an icon, a caption and a number."""
    return compact(ui(name, (0.5, 1), pos=(x, -58), size=(128, 24), pivot=(0.5, 1),
              components=[image(NAVY, raycast=False)], children=[
        ui("Icon", (0, 0.5), pos=(8, 0), size=(16, 16), components=[image(WHITE, icon, raycast=False)]),
        label("Caption", caption, (0, 0.5), pos=(28, 0), size=(70, 20), size_pt=13, color=MUTED, align="MiddleLeft"),
        label("Count", "0", (1, 0.5), pos=(-10, 0), size=(30, 20), size_pt=15, color=CREAM, align="MiddleRight",
              bold=True)]), (0, 1), pos=(compact_x, -106), size=(128, 24), below=HUD_COMPACT)


# The HUD keeps to the screen's edges: a slim strip of counters at the top, the order pad and the
# flight's objectives under it at the sides, the galley along the bottom. The middle stays free for
# the cabin and its passengers. On a narrow canvas the meter and its counters move under the coins
# at the left, above a shorter order pad, the galley spans the width, and the serve and controls
# buttons stack at the right above it.
KEYBOARD_WALK = "Walk: {keys} or arrow keys,\nor drag on the left of the screen"
# The pad's name comes first: the hint says which device it is about.
PAD_WALK = "{pad}: sticks walk and look,\nLB/RB pick, X prepares, A serves"


def hud():
    top_left = ui("TopLeft", (0, 1), pos=(12, -12), size=(262, 38), components=[image(NAVY,
                                                                                      raycast=False)], children=[
        ui("CoinIcon", (0, 0.5), pos=(10, 0), size=(22, 22), components=[image(WHITE, "Sprites/UI/Coin", raycast=False)]),
        label("Coins", "0", (0, 0.5), pos=(36, 0), size=(70, 28), size_pt=19, color=GOLD, align="MiddleLeft", bold=True),
        label("LevelCaption", "Crew", (0, 0.5), pos=(108, 0), size=(38, 24), size_pt=13, color=MUTED,
              align="MiddleLeft"),
        label("Level", "1", (0, 0.5), pos=(144, 0), size=(26, 24), size_pt=15, color=CREAM, align="MiddleLeft",
              bold=True),
        label("XPCaption", "XP", (0, 0.5), pos=(172, 0), size=(22, 24), size_pt=13, color=MUTED, align="MiddleLeft"),
        label("XP", "0", (0, 0.5), pos=(194, 0), size=(28, 24), size_pt=14, color=CREAM, align="MiddleRight"),
        label("XPSlash", "/", (0, 0.5), pos=(222, 0), size=(8, 24), size_pt=14, color=MUTED),
        label("XPNeeded", "0", (0, 0.5), pos=(230, 0), size=(30, 24), size_pt=14, color=MUTED, align="MiddleLeft"),
    ])
    meter = compact(ui("Meter", (0.5, 1), pos=(0, -12), size=(344, 42), pivot=(0.5, 1), active=False,
                       components=[image(NAVY, raycast=False)],
                       children=bar("Satisfaction", "Satisfaction", GREEN, -5) + bar("Panic", "Panic", RED, -22)),
                    (0, 1), pos=(12, -58), size=(262, 42), below=HUD_COMPACT)
    clock = ui("Clock", (1, 1), pos=(-12, -12), size=(122, 38), components=[image(NAVY,
                                                                                  raycast=False)], children=[
        ui("Icon", (0, 0.5), pos=(10, 0), size=(18, 18), components=[image(WHITE, "Sprites/UI/Clock", raycast=False)]),
        label("Time", "00 : 00", (0, 0.5), pos=(32, 0), size=(86, 30), size_pt=20, color=CREAM, bold=True),
    ])
    # The pad clips its rows: past the fifth they end at its edge instead of running down the screen.
    order_pad = compact(ui("OrderPad", (0, 1), pos=(12, -58), size=(210, 160), active=False, components=[
        comp("ScrollRect", content=ref("HUD/OrderPad/Rows", "RectTransform"), horizontal=False, vertical=True)],
                   children=[
        ui("Header", (0, 1), pos=(0, 0), size=(120, 24), components=[image(NAVY, raycast=False)],
           children=[
            ui("Icon", (0, 0.5), pos=(8, 0), size=(16, 16), components=[image(WHITE, "Sprites/UI/Pad", raycast=False)]),
            label("Title", "Order pad", (0, 0.5), pos=(28, 0), size=(90, 20), size_pt=14, color=CREAM,
                  align="MiddleLeft", bold=True)]),
        ui("Rows", (0, 1), (1, 1), pos=(0, -28), size=(0, 132), pivot=(0.5, 1), components=[
            comp("VerticalLayoutGroup", spacing=3, childControlWidth=True)]),
    ]), (0, 1), pos=(12, -138), size=(210, 110), below=HUD_COMPACT)
    galley = compact(ui("Galley", (0.5, 0), pos=(0, 8), size=(760, 110), pivot=(0.5, 0),
                        components=[image(NAVY, raycast=False)], children=[
        label("Title", "Galley", (0, 1), pos=(12, -4), size=(60, 24), size_pt=16, color=GOLD, align="MiddleLeft",
              bold=True),
        label("WantedCaption", "Wanted", (0, 1), pos=(78, -4), size=(52, 24), size_pt=12, color=MUTED,
              align="MiddleLeft"),
        ui("OrderStrip", (0, 1), (1, 1), pos=(130, -5), size=(-234, 22), pivot=(0, 1),
           components=[comp("HorizontalLayoutGroup", spacing=4)]),
        ui("Tray", (1, 1), pos=(-12, -4), size=(92, 24), children=[
            label("Caption", "Tray", (0, 0.5), pos=(0, 0), size=(36, 24), size_pt=13, color=MUTED, align="MiddleLeft"),
            label("Used", "0", (0, 0.5), pos=(36, 0), size=(26, 24), size_pt=16, color=CREAM, align="MiddleRight",
                  bold=True),
            label("Total", "/%d" % TRAY_SIZE, (0, 0.5), pos=(62, 0), size=(30, 24), size_pt=16, color=MUTED,
                  align="MiddleLeft"),
        ]),
        ui("Items", (0, 0), (1, 0), pos=(8, 6), size=(-16, ITEM_SLOT[1] + 4), pivot=(0, 0), components=[
            image([0.05, 0.07, 0.12, 0.5]),
            comp("ScrollRect", content=ref("HUD/Galley/Items/Content", "RectTransform"), horizontal=True, vertical=False)],
           children=[
            ui("Content", (0, 0), (0, 1), pos=(0, 0), size=(14 * ITEM_SLOT[0] + 13 * ITEM_SPACING + 12, 0),
               pivot=(0, 0.5), components=[
                comp("HorizontalLayoutGroup", spacing=ITEM_SPACING,
                     padding={"left": 6, "right": 6, "top": 2, "bottom": 2})]),
        ]),
        # What is being prepared stands on the galley's top edge, one card per item.
        ui("Queue", (0, 1), pos=(0, 46), size=(760, 40), components=[comp("HorizontalLayoutGroup", spacing=6)]),
    ]), (0, 0), (1, 0), pos=(0, 8), size=(-24, 110), pivot=(0.5, 0), below=HUD_COMPACT)
    serve = compact(button("ServeButton", "SERVE", (1, 0), pos=(-16, 124), size=(170, 58), active=False,
                           caption_size=26, on_click=[call(SERVE_BUTTON, "SetActive", arg=False)]),
                    (1, 0), pos=(-16, 172), size=(170, 58), below=HUD_COMPACT)
    controls = compact(ui("Controls", (0, 0), pos=(12, 116), size=(300, 44), active=False,
                  components=[image(NAVY, raycast=False)], children=[
        stretch("Hint", 6, [text(KEYBOARD_WALK.replace("{keys}", "WASD"), 13, CREAM, "MiddleLeft"),
                            comp("DeviceHint", keyboard=KEYBOARD_WALK, gamepad=PAD_WALK)])]),
                       (1, 0), pos=(-12, 238), size=(220, 44), below=HUD_COMPACT)
    controls_button = compact(button("ControlsButton", "Show controls", (0, 0), pos=(12, 116), size=(132, 30),
                                     color=SLATE, caption_size=13,
                                     on_click=[call("Managers/ServiceUI", "On_Control", "UI_Manager_Test")]),
                              (1, 0), pos=(-12, 238), size=(132, 30), below=HUD_COMPACT)
    pause = button("PauseButton", "II", (1, 1), pos=(-142, -12), size=(38, 38), color=SLATE, caption_size=17,
                   on_click=[call(FLOW, "Pause", "LevelManager")])
    camera = button("CameraButton", "View: Aisle", (1, 1), pos=(-186, -12), size=(120, 38), color=SLATE,
                    caption_size=13, active=False, on_click=[call(FLOW, "Camera", "LevelManager")])
    conversation = compact(ui("Conversation", (0, 0), pos=(12, 170), size=(420, 58), active=False,
                              components=[image(NAVY_SOLID, raycast=False)], children=[
        stretch("Line", 10, [text("", 15, CREAM, "MiddleLeft")])]),
                           (0, 0), pos=(12, 170), size=(400, 58), below=HUD_COMPACT)
    return obj("HUD", [comp("RectTransform"), hud_canvas(0)], [
        top_left, meter, chip("Calls", "Sprites/UI/Bell", "Calling", -68, 12),
        chip("Waiting", "Sprites/UI/Pad", "To serve", 68, 146),
        clock, pause, camera, order_pad, galley, serve, controls, controls_button, conversation, templates()])


# ---- overlay panels --------------------------------------------------------------------------------

def card(name, size, children, pos=(0, 0), active=True, components=()):
    return ui(name, pos=pos, size=size, active=active, components=[image(NAVY_SOLID)] + list(components),
              children=children)


def title(s, y, color=GOLD, size=34, inset=20):
    """A card's title across its top, `inset` units in from both sides (room for a corner button)."""
    return label("Title", s, (0, 1), (1, 1), pos=(0, y), size=(-2 * inset, 44), size_pt=size, color=color, bold=True,
                 pivot=(0.5, 1))


# The room a title leaves at each side for the corner's timeline button.
BESIDE_CORNER_BUTTON = 124


def reward_rows(y):
    """What the flight earned (coins, how they came, a crew level-up), then the crew's standing."""
    return [
        ui("CoinIcon", (0.5, 1), pos=(-182, y - 4), size=(30, 30), pivot=(0.5, 1),
           components=[image(WHITE, "Sprites/UI/Coin", raycast=False)]),
        label("FlightCoins", "+0 coins this flight", (0.5, 1), pos=(30, y), size=(350, 38), size_pt=28, color=GOLD,
              align="MiddleLeft", bold=True, pivot=(0.5, 1)),
        label("CoinsWhy", "", (0.5, 1), pos=(0, y - 40), size=(520, 22), size_pt=15, color=MUTED, pivot=(0.5, 1)),
        label("LevelUp", "", (0.5, 1), pos=(0, y - 64), size=(520, 26), size_pt=19, color=GREEN, bold=True,
              pivot=(0.5, 1), active=False),
        label("LevelCaption", "Crew level", (0.5, 1), pos=(-192, y - 96), size=(104, 28), size_pt=17, color=MUTED,
              align="MiddleLeft", pivot=(0.5, 1)),
        label("Level", "1", (0.5, 1), pos=(-118, y - 96), size=(36, 28), size_pt=21, color=CREAM, bold=True,
              pivot=(0.5, 1)),
        label("XPCaption", "XP", (0.5, 1), pos=(-72, y - 96), size=(36, 28), size_pt=17, color=MUTED, pivot=(0.5, 1)),
        label("XP", "0", (0.5, 1), pos=(-30, y - 96), size=(46, 28), size_pt=21, color=CREAM, align="MiddleRight",
              pivot=(0.5, 1)),
        label("XPSlash", "/", (0.5, 1), pos=(0, y - 96), size=(14, 28), size_pt=21, color=MUTED, pivot=(0.5, 1)),
        label("XPNeeded", "0", (0.5, 1), pos=(32, y - 96), size=(50, 28), size_pt=21, color=MUTED, align="MiddleLeft",
              pivot=(0.5, 1)),
        label("BalanceCaption", "Total", (0.5, 1), pos=(120, y - 96), size=(56, 28), size_pt=17, color=MUTED,
              align="MiddleRight", pivot=(0.5, 1)),
        label("Coins", "0", (0.5, 1), pos=(192, y - 96), size=(80, 28), size_pt=21, color=GOLD, align="MiddleLeft",
              bold=True, pivot=(0.5, 1)),
    ]


PANELS = "Overlay/PanelParent/"


def nav(first):
    """The panel takes the keyboard and the pad's d-pad while it is open, its focus starting on `first`."""
    return comp("NavigationGroup", firstSelected=ref(first, "Button"))


TIMELINE = PANELS + "TimelinePanel"


def timeline_button():
    """One tap from a result to the flight's timeline, which opens over it."""
    return button("Timeline", "Timeline", (1, 1), pos=(-12, -12), size=(104, 32), color=SLATE, caption_size=15,
                  on_click=[call(TIMELINE, "SetActive", arg=True)])


def timeline_panel():
    """The flight over time: the satisfaction meter, and each order from its call to its serve or expiry."""
    def swatch(name, caption, colour, x):
        return ui(name, (0, 0), pos=(x, 62), size=(130, 18), children=[
            ui("Box", (0, 0.5), pos=(0, 0), size=(14, 14), components=[image(colour, raycast=False)]),
            label("Caption", caption, (0, 0.5), pos=(20, 0), size=(110, 18), size_pt=13, color=MUTED,
                  align="MiddleLeft")])
    area = [0.03, 0.05, 0.09, 0.9]
    # A little larger than the result card, which it covers while it is open.
    return card("TimelinePanel", (680, 530), pos=(0, 10), active=False, components=[
        comp("TimelineView", Meter=TIMELINE + "/Meter", Orders=TIMELINE + "/Orders",
             EndTime=ref(TIMELINE + "/End", "Text"), Summary=ref(TIMELINE + "/Summary", "Text"),
             meterColor=GREEN[:3] + [0.9], servedColor=GREEN, expiredColor=RED,
             waitingColor=GOLD),
        nav(TIMELINE + "/Back")], children=[
        title("Your flight", -16, size=28),
        label("Summary", "", (0.5, 1), pos=(0, -54), size=(600, 22), size_pt=15, color=CREAM, pivot=(0.5, 1)),
        label("MeterCaption", "Satisfaction", (0, 1), pos=(40, -80), size=(300, 20), size_pt=14, color=MUTED,
              align="MiddleLeft"),
        ui("Meter", (0.5, 1), pos=(0, -102), size=(600, 84), pivot=(0.5, 1), components=[image(area, raycast=False)]),
        label("OrdersCaption", "Orders, from the call to the serve or the expiry", (0, 1), pos=(40, -194), size=(400, 20),
              size_pt=14, color=MUTED, align="MiddleLeft"),
        ui("Orders", (0.5, 1), pos=(0, -216), size=(600, 178), pivot=(0.5, 1), components=[image(area, raycast=False)]),
        label("Start", "0:00", (0, 1), pos=(40, -398), size=(60, 18), size_pt=13, color=MUTED, align="MiddleLeft"),
        label("End", "", (1, 1), pos=(-40, -398), size=(60, 18), size_pt=13, color=MUTED, align="MiddleRight"),
        swatch("Served", "served", GREEN, 40),
        swatch("Expired", "expired", RED, 160),
        swatch("Waiting", "still waiting", GOLD, 280),
        label("Shade", "dim: not taken yet", (0, 0), pos=(420, 62), size=(220, 18), size_pt=13, color=MUTED,
              align="MiddleLeft"),
        button("Back", "Back", (0.5, 0), pos=(0, 12), size=(200, 42), color=SLATE, pivot=(0.5, 0), caption_size=18,
               on_click=[call(TIMELINE, "SetActive", arg=False)]),
    ])


def overlay():
    # The briefing: short, in the middle, what this flight brings (the objectives write it), over a
    # dim that leaves the top strip clear, where the flight clock already runs. Any key, click or
    # tap starts the service; so does the button.
    objective = ui("ObjectivePanel", (0, 0), (1, 1), pos=(0, -31), size=(0, -62), components=[image(DIM)], children=[
        card("Card", (600, 300), pos=(0, 0), children=[
            title("Flight briefing", -20),
            ui("Objective", (0.5, 1), pos=(0, -72), size=(540, 110), pivot=(0.5, 1), components=[
                text("", 20, CREAM, "UpperLeft")]),
            ui("SubObjectives", (0.5, 1), pos=(0, -186), size=(540, 30), pivot=(0.5, 1), components=[
                text("Your tasks are on the right; the clock is already running.", 16, MUTED, "UpperLeft")]),
            button("Start", "Start the service", (0.5, 0), pos=(0, 22), size=(300, 56), pivot=(0.5, 0),
                   caption_size=22, on_click=[call(FLOW, "ObjectivePanelOKButton", "ObjectiveManager")]),
            ui("TapHint", (0.5, 0), pos=(0, 2), size=(420, 20), pivot=(0.5, 0), components=[
                text("or press any key", 14, MUTED),
                comp("DeviceHint", keyboard="or press any key", gamepad="or press any button on {pad}")]),
        ])])
    video = stretch("VideoPanel", 0, [image(DIM), nav("Overlay/VideoPanel/Card/Watch")], active=False, children=[
        card("Card", (560, 240), children=[
            ui("Offer", (0.5, 1), pos=(0, -30), size=(500, 90), pivot=(0.5, 1), components=[
                text("", 24, CREAM, "MiddleCenter", True)]),
            button("Watch", "Watch video", (0.5, 0), pos=(-120, 28), size=(220, 56), pivot=(0.5, 0),
                   on_click=[call(REWARDS, "WatchVideo", "Rewarded_Handler")]),
            button("NoThanks", "No thanks", (0.5, 0), pos=(120, 28), size=(220, 56), color=SLATE, pivot=(0.5, 0),
                   on_click=[call("Managers/FlightClock", "Cancel", "FlightTimeManager"),
                             call("Overlay/VideoPanel", "SetActive", arg=False)]),
        ])])
    pause = card("PausePanel", (440, 420), active=False, components=[nav(PANELS + "PausePanel/Resume")], children=[
        title("Paused", -24),
        button("Resume", "Resume", pos=(0, 70), size=(280, 60), on_click=[call(FLOW, "Resume", "LevelManager")]),
        button("Restart", "Restart flight", pos=(0, -2), size=(280, 56), color=SLATE,
               on_click=[call(FLOW, "Restart", "LevelManager")]),
        button("MainMenu", "Leave the cabin", pos=(0, -70), size=(280, 56), color=SLATE,
               on_click=[call(FLOW, "MainMenu", "LevelManager", "SelectionScene")]),
        button("Settings", "Settings", pos=(0, -138), size=(280, 56), color=SLATE,
               on_click=[call("Settings", "Open", "SettingsMenu")]),
    ])
    stars = ui("Stars", (0.5, 1), pos=(0, -80), size=(300, 90), pivot=(0.5, 1), children=[
        ui("Star%d" % (k + 1), pos=(-96 + 96 * k, 0), size=(84, 84), components=[image(WHITE, "Sprites/UI/StarEmpty")])
        for k in range(3)])
    complete = stretch("LevelCompletePanel", 0, active=False, components=[
        comp("StarsAnimation",
             stars=["Overlay/PanelParent/LevelCompletePanel/Card/Stars/Star%d" % (k + 1) for k in range(3)],
             Star_VideoPanel="Overlay/PanelParent/LevelCompletePanel/StarOffer"),
        nav(PANELS + "LevelCompletePanel/Card/Next")], children=[
        card("Card", (580, 470), pos=(0, 20), children=[
            title("Flight complete!", -20, inset=BESIDE_CORNER_BUTTON),
            stars,
            *reward_rows(-178),
            button("Next", "Next flight", (0.5, 0), pos=(0, 86), size=(300, 60), pivot=(0.5, 0),
                   on_click=[call(FLOW, "NextButton", "LevelManager")]),
            button("Replay", "Fly again", (0.5, 0), pos=(-80, 20), size=(150, 52), color=SLATE, pivot=(0.5, 0),
                   caption_size=20, on_click=[call(FLOW, "Restart", "LevelManager")]),
            button("Menu", "Menu", (0.5, 0), pos=(80, 20), size=(150, 52), color=SLATE, pivot=(0.5, 0),
                   caption_size=20, on_click=[call(FLOW, "MainMenu", "LevelManager", "SelectionScene")]),
            timeline_button(),
        ]),
        # Child 1: shown instead of an unlock when the next flight needs more stars.
        ui("MoreStarsNotice", (0.5, 0), pos=(0, 20), size=(560, 44), pivot=(0.5, 0), active=False,
           components=[image([0.55, 0.2, 0.22, 0.95])], children=[
            stretch("Text", 6, [text("Earn 15 stars over flights 1 to 5 to unlock the next flight.", 18, WHITE)])]),
        ui("StarOffer", (0.5, 0), pos=(0, 20), size=(560, 44), pivot=(0.5, 0), active=False,
           components=[image([0.12, 0.36, 0.4, 0.95])], children=[
            label("Text", "A video can earn you all three stars.", (0, 0.5), pos=(14, 0), size=(300, 40), size_pt=18,
                  color=WHITE, align="MiddleLeft"),
            button("Watch", "Watch", (1, 0.5), pos=(-136, 0), size=(110, 34), caption_size=16,
                   on_click=[call(REWARDS, "WatchVideo", "Rewarded_Handler")]),
            button("NotNow", "Not now", (1, 0.5), pos=(-8, 0), size=(120, 34), color=SLATE, caption_size=16,
                   on_click=[call("Overlay/PanelParent/LevelCompletePanel/StarOffer", "SetActive", arg=False)]),
        ]),
    ])
    fail = card("LevelFailPanel", (500, 330), active=False, components=[nav(PANELS + "LevelFailPanel/Retry")],
                children=[
        title("Flight failed", -24, color=RED, inset=BESIDE_CORNER_BUTTON),
        ui("Why", (0.5, 1), pos=(0, -84), size=(440, 60), pivot=(0.5, 1), components=[
            text("The cabin panicked. Serve the calls before their clocks run out.", 20, CREAM)]),
        button("Retry", "Try again", (0.5, 0), pos=(0, 96), size=(280, 60), pivot=(0.5, 0),
               on_click=[call(FLOW, "Restart", "LevelManager")]),
        button("Menu", "Menu", (0.5, 0), pos=(0, 28), size=(280, 52), color=SLATE, pivot=(0.5, 0),
               on_click=[call(FLOW, "MainMenu", "LevelManager", "SelectionScene")]),
        timeline_button(),
    ])
    rate = card("RateUsPanel", (460, 250), pos=(0, -10), active=False,
                components=[comp("mMailMessenger"), nav(PANELS + "RateUsPanel/Yes")], children=[
        title("Enjoying Cabinora?", -24, size=30),
        label("Ask", "A rating in the store helps a lot.", (0.5, 1), pos=(0, -80), size=(420, 30), size_pt=20,
              color=CREAM, pivot=(0.5, 1)),
        # The feedback mail instead of a rating: the player's mail program opens with a prepared mail.
        button("Feedback", "Or write to us", (0.5, 0), pos=(0, 96), size=(220, 34), color=SLATE, pivot=(0.5, 0),
               caption_size=16, on_click=[call("Overlay/PanelParent/RateUsPanel", "SendEmail", "mMailMessenger")]),
        button("Yes", "Rate now", (0.5, 0), pos=(-95, 30), size=(170, 56), pivot=(0.5, 0),
               on_click=[call(FLOW, "RateUsYes", "LevelManager")]),
        button("Later", "Later", (0.5, 0), pos=(95, 30), size=(170, 56), color=SLATE, pivot=(0.5, 0),
               on_click=[call(FLOW, "RateUsClose", "LevelManager")]),
    ])
    parent = stretch("PanelParent", 0, [image(DIM)], [pause, complete, fail, rate,
                                                       settings.panel(SETTINGS_PANEL, "Settings"), timeline_panel()],
                     active=False)
    return obj("Overlay", [comp("RectTransform"), panel_canvas(10)], [objective, video, parent])


def conversation_trigger():
    return obj("ConversationTrigger", [
        comp("BoxCollider", isTrigger=True, size=[1.0, 2.0, 0.3]),
        comp("ActionTrigger", triggerType="JustTrigger",
             Event=[call(FLOW, "Conversation", "ObjectiveManager"), call("ConversationTrigger", "SetActive", arg=False)]),
    ], pos=(0, 1, -0.9))


def gameplay_scene():
    level_objects, customers = [], []
    talks, briefings = dialogue.flight_briefings("Overlay/ObjectivePanel")
    for i in range(len(lv.LEVELS)):
        level, callers = level_props(i, briefings.get(i))
        level_objects.append(level)
        customers.append(customer_paths(i, callers))
    return {"name": "GamePlay", "objects": boot.persistent_objects(game_managers_only=True) + [
        managers(customers),
        lights(),
        cabin(),
        attendant(),
        camera_focus(),
        shoulder_focus(),
        camera_rig(),
        obj("Levels", children=level_objects),
        conversation_trigger(),
        obj("Music", [comp("AudioSource", clip="Sounds/CabinHum", loop=True, playOnAwake=False, volume=0.3,
                           channel="Music")]),
        settings.menu_object(SETTINGS_PANEL),
        hud(),
        overlay(),
    ] + talks}
