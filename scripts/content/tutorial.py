"""The tutorial flight, "TutorialMode": the same cabin as the flight with one passenger, the opening
cut scene (played once per installation), the purser's briefing and the tutorial's steps. Also the
pictures the guidance uses (portraits, the pointer) and the dialogue panel, which the flight's
briefings share."""
import os

from scene import (CREAM, GOLD, MUTED, NAVY, NAVY_SOLID, SLATE, WHITE, INK, button, call, comp, fill_image, image, label, obj,
                   ref, stretch, text, ui)
import assets
from dialogue import ATTENDANT, PURSER, dialogue
import boot
import gameplay
import levels as lv

TUT = "Managers/Tutorial"
PASSENGER_ROW = 3
PASSENGER_SEAT = (PASSENGER_ROW, 1, 0)  # row 4, right-hand aisle seat
PASSENGER = "Passengers/%s/Passenger" % lv.seat_name(*PASSENGER_SEAT)
WATER = 0
# The galley lists the bought items left to right from Water (ID 0): the first slot's centre on
# the 1280 x 720 screen (the galley is centred at the bottom, 760 wide; its list starts 14 in).
FIRST_SLOT = (640 - 380 + 8 + 6 + 27, 8 + 6 + 33)


def find(tree, path):
    """The object at `path` ("A/B") below `tree`, in a scene builder's dicts."""
    node = tree
    for name in path.split("/"):
        node = next(c for c in node.get("children", []) if c.get("name") == name)
    return node


def component(o, type_):
    return next(c for c in o["components"] if c["type"] == type_)


# ---- pictures -------------------------------------------------------------------------------

def make_pictures(content):
    ui_dir = os.path.join(content, "Sprites", "UI")
    skin = (238, 196, 160, 255)
    # Portraits, 128 x 128: head and shoulders in uniform.
    for name, hair, uniform, accent in (("Purser", (70, 48, 36, 255), (24, 44, 100, 255), (242, 190, 52, 255)),
                                        ("Attendant", (180, 120, 50, 255), (24, 44, 100, 255), (40, 160, 168, 255))):
        shoulders = assets.round_rect(0.14, 0.72, 0.86, 1.2, 0.2)
        collar = assets.triangle(0.38, 0.72, 0.62, 0.72, 0.5, 0.9)
        head = assets.circle(0.5, 0.44, 0.22)
        hair_top = assets.union(assets.circle(0.5, 0.36, 0.23), assets.rect(0.27, 0.36, 0.33, 0.56)
                                if name == "Attendant" else assets.rect(0.3, 0.3, 0.7, 0.36))
        eyes = assets.union(assets.circle(0.42, 0.46, 0.025), assets.circle(0.58, 0.46, 0.025))
        smile = assets.union(assets.thick_line(0.43, 0.55, 0.5, 0.58, 0.015), assets.thick_line(0.5, 0.58, 0.57, 0.55, 0.015))
        assets.shape_png(os.path.join(ui_dir, name + ".png"), 128, [
            (assets.circle(0.5, 0.5, 0.5), (214, 228, 246, 255)),
            (shoulders, uniform), (collar, accent), (hair_top, hair), (head, skin),
            (assets.rect(0.28, 0.3, 0.72, 0.36) if name == "Purser" else assets.rect(0.28, 0.26, 0.72, 0.33), hair),
            (eyes, INK_RGBA), (smile, INK_RGBA)])
    # The pointer hint: a gold arrow pointing down.
    arrow = assets.union(assets.rect(0.38, 0.06, 0.62, 0.5), assets.triangle(0.14, 0.46, 0.86, 0.46, 0.5, 0.94))
    assets.shape_png(os.path.join(ui_dir, "Pointer.png"), 64, [(arrow, (250, 200, 60, 255))])


INK_RGBA = (34, 38, 56, 255)


BRIEFING = [
    "Welcome aboard! Before we take real passengers, let's walk through one service together.",
    "Thank you. Where do I start?",
    "Right here in the aisle. I'll show you each step; follow the glowing spots.",
    "Got it. Let's go!",
]


# ---- the cut scene ----------------------------------------------------------------------------------

def cut_scene():
    rigs = [
        # name, position, look at, blend
        # Beside the aisle, so that those who come in at the door walk past it into the shot.
        ("Door", (0.5, 2.0, 10.7), (-0.1, 1.0, 2.0), 0.0),
        ("Cabin", (0.75, 1.7, -3.2), (-0.35, 0.95, 6.0), 1.5),
        ("Attendant", (0.6, 1.6, 0.2), (0.0, 1.25, -1.9), 1.5),
    ]
    rig_objects = []
    for name, pos, look, blend in rigs:
        rig_objects.append(obj(name, [comp("VirtualCamera", fieldOfView=55 if name != "Attendant" else 45,
                                           blendTime=blend, lookAt="CutScene/Rigs/%sLook" % name)],
                               pos=pos, active=False))
        rig_objects.append(obj(name + "Look", pos=look))

    def caption(s, before=0.4, show=1.6):
        return {"TimeToShow": show, "TimeBeforeShow": before, "sText": s}

    # Boarding: a few passengers walk in at the door and down the aisle to their seats while the
    # rows fill in two waves (the second state has no captions of its own: the first one's caption
    # runs on over it).
    states = [
        {"StateTime": 2.5, "DoSomeThingAfter": 1.0, "vCam": "CutScene/Rigs/Door",
         "OnStart": [call(WALKERS, "SetActive", arg=True)],
         "texts": [caption("Flight CB 101 is boarding.")], "DoSomeThing": [call(BOARDING[0], "SetActive", arg=True)]},
        {"StateTime": 2.0, "DoSomeThingAfter": 0.8, "vCam": "CutScene/Rigs/Door",
         "DoSomeThing": [call(BOARDING[1], "SetActive", arg=True)]},
        {"StateTime": 4.5, "DoSomeThingAfter": 100, "vCam": "CutScene/Rigs/Cabin",
         "texts": [caption("Every seat will want something before we land.")]},
        {"StateTime": 4.5, "DoSomeThingAfter": 100, "vCam": "CutScene/Rigs/Attendant",
         "texts": [caption("And you are the one they will ring for.")]},
    ]
    manager = obj("CutScene", [
        comp("CutSceneManager", PlayOnStart=True, PlayOnlyOnce=True, PlayerControlls="HUD", CutSceneUI="CutSceneUI",
             CutSceneCamera="CutSceneCamera", CutSceneText=ref("CutSceneUI/Caption/Text", "Text"), SceneStates=states,
             # Over or skipped: everyone has boarded.
             CutSceneOverEvent=[call(BOARDING[0], "SetActive", arg=True), call(BOARDING[1], "SetActive", arg=True),
                                call(WALKERS, "SetActive", arg=False)] + [
                 call(arrival(k), "SetActive", arg=True) for k in range(len(WALKING))] + [
                 call("Dialogue", "StartTalk", "ConversationScript", 0)]),
        comp("AudioSource", clip="Sounds/Typing", loop=True, playOnAwake=False, volume=0.35),
    ], [obj("Rigs", children=rig_objects)])
    # Tagged as the main camera and before the flight's camera rig: while it is active it is the one drawn.
    camera = obj("CutSceneCamera", [
        comp("Camera", fieldOfView=55, nearClipPlane=0.05, farClipPlane=60, backgroundColor=[0.1, 0.12, 0.16, 1]),
        comp("CameraBrain", defaultBlend=1.5)], pos=(0, 1.9, 10.6), tag="MainCamera", active=False)
    overlay = obj("CutSceneUI", [comp("RectTransform"), gameplay.canvas(11), comp(
        "NavigationGroup", firstSelected=ref("CutSceneUI/Skip", "Button"),
        onCancel=[call("CutScene", "Skip", "CutSceneManager")])], [
        ui("TopBar", (0, 1), (1, 1), pos=(0, 0), size=(0, 70), pivot=(0.5, 1), components=[image([0, 0, 0, 1], raycast=False)]),
        ui("BottomBar", (0, 0), (1, 0), pos=(0, 0), size=(0, 110), pivot=(0.5, 0), components=[image([0, 0, 0, 1], raycast=False)]),
        ui("Caption", (0.5, 0), pos=(0, 22), size=(900, 64), pivot=(0.5, 0), children=[
            stretch("Text", 0, [text("", 28, CREAM, "MiddleCenter", True)])]),
        button("Skip", "Skip", (1, 1), pos=(-20, -14), size=(120, 42), color=SLATE, caption_size=18,
               on_click=[call("CutScene", "Skip", "CutSceneManager")]),
    ], active=False)
    return [camera, manager, overlay]


# ---- the steps ----------------------------------------------------------------------------------

def marker(name, pos, volume, active=True, volume_size=(0.5, 2.0, 0.5)):
    """A glowing spot on the floor, with its trigger volume (a component list) as a child."""
    children = [obj("Volume", [comp("BoxCollider", isTrigger=True, size=list(volume_size))] + volume, pos=(0, 1, 0),
                    scale=(1 / 0.5, 1 / 0.02, 1 / 0.5))] if volume else []
    return obj(name, [gameplay.renderer("builtin:cylinder", [0.98, 0.78, 0.22, 1])], children, pos=pos,
               scale=(0.5, 0.02, 0.5), active=active)


def markers():
    row_z = lv.row_z(PASSENGER_ROW)
    serve_x = round(gameplay.SERVE_X, 3)
    return obj("Markers", children=[
        # Shown by the first step: a volume reached before the sequence runs would give leave to nothing.
        marker("Aisle", (0.22, 0.01, 0.4), [comp("TUTTrigger")], active=False),
        marker("OrderSpot", (0.0, 0.01, row_z), [comp("ActionTrigger", triggerType="JustTrigger", Event=[
            call(TUT, "CompleteAction", "TUTManager", "Markers/OrderSpot")])], active=False,
               # A little larger than the seat's order-taking volume: whoever takes the order is in it.
               volume_size=(0.76, 2.0, 0.64)),
        # Curosr: shown by the galley when the water is ready; it goes with the serve.
        marker("ServeSpot", (serve_x, 0.01, row_z), [], active=False),
    ])


def step(element, message, wait_start=0.6, wait_msg=0.4, pause=False, auto=True, on_start=(), on_complete=(),
         next_tip=True):
    tip = [call(TUT, "IncrementValue", "BeforeGamePlay")] if next_tip else []
    return {"UIElement": element, "MSGText": message, "waitAtStart": wait_start, "waitForMSG": wait_msg,
            "Pause": pause, "AutoContinue": auto, "OnStart": list(on_start), "OnComplete": list(on_complete) + tip}


STEPS = [
    step("TutorialUI/Hints/Walk",
         "Walk to the glowing spot in the aisle: hold W and D together (or the arrow keys), "
         "or drag on the left half of the screen.", auto=False,
         on_start=[call("Markers/Aisle", "SetActive", arg=True)],
         on_complete=[call("TutorialUI/Hints/Walk", "SetActive", arg=False)]),
    step("TutorialUI/Hints/Look", "Look around the cabin: drag on the right half of the screen.",
         on_complete=[call("TutorialUI/Hints/Look", "SetActive", arg=False)]),
    step("Markers/OrderSpot", "A passenger is ringing! Walk to the glowing spot beside the seat to take the order.",
         on_start=[call(PASSENGER, "OrderGeneratedFunc", "CustomerBehavior", 1),
                   call("HUD/OrderPad", "SetActive", arg=True)]),
    step("TutorialUI/GalleyPointer", "The passenger wants water. Tap the water in the galley to prepare it.",
         pause=True, wait_start=0.8,
         on_start=[call(PASSENGER, "ActiveOrderReceivedTrigger", "CustomerBehavior")]),
    step("TutorialUI/Hints/Serve",
         "The bar fills while it is prepared; then the water is on your tray. "
         "Carry it to the glowing spot at the seat and press SERVE.",
         on_complete=[call("TutorialUI/Hints/Serve", "SetActive", arg=False),
                      call("Markers/ServeSpot", "SetActive", arg=False)]),
    step("HUD/Meter",
         "Served orders fill the satisfaction bar; orders whose clocks run out fill the panic bar. "
         "A full panic bar ends the flight.", pause=True, wait_start=1.2,
         on_start=[call("TutorialUI/MSG/OK", "SetActive", arg=True)],
         on_complete=[call("TutorialUI/MSG/OK", "SetActive", arg=False)], next_tip=False),
]


def tutorial_ui():
    hint = lambda name, anchor, pos, s: ui(name, anchor, pos=pos, size=(250, 56), active=False,
                                           components=[image([0.98, 0.78, 0.22, 0.95], raycast=False)],
                                           children=[stretch("Text", 8, [text(s, 17, INK, "MiddleCenter", True)])])
    ok = button("OK", "Got it", (1, 0), pos=(-12, -52), size=(130, 44), caption_size=20, active=False,
                on_click=[call(TUT, "CompleteAction", "TUTManager", "TutorialUI/MSG/OK")])
    ok["components"].append(comp("NavigationGroup", firstSelected=ref("TutorialUI/MSG/OK", "Button")))
    msg = ui("MSG", (0.5, 1), pos=(0, -120), size=(640, 112), pivot=(0.5, 1), active=False,
             components=[image(NAVY_SOLID, raycast=False)], children=[
        ui("Accent", (0, 0), (0, 1), pos=(0, 0), size=(8, 0), pivot=(0, 0.5), components=[image(GOLD, raycast=False)]),
        ui("Text", (0, 0), (1, 1), pos=(6, 0), size=(-52, -24), components=[text("", 20, CREAM, "MiddleLeft")]),
        ok,
    ])
    loading = comp("Loading", loadFillImage=ref("TutorialUI/Done/Card/Bar/Fill", "Image"))
    done = stretch("Done", 0, [image([0.02, 0.03, 0.06, 0.72]), loading], active=False, children=[
        ui("Card", size=(620, 240), components=[image(NAVY_SOLID)], children=[
            label("Title", "Well done!", (0.5, 1), pos=(0, -26), size=(560, 48), size_pt=36, color=GOLD, bold=True,
                  pivot=(0.5, 1)),
            label("Line", "You are ready for your first real flight. Preparing the cabin...", (0.5, 1), pos=(0, -92),
                  size=(560, 60), size_pt=20, color=CREAM, pivot=(0.5, 1)),
            ui("Bar", (0.5, 0), pos=(0, 40), size=(460, 18), pivot=(0.5, 0), components=[image(SLATE, raycast=False)],
               children=[stretch("Fill", 3, [fill_image(GOLD, 0.0)])]),
        ])])
    pointer = ui("GalleyPointer", (0, 0), pos=(FIRST_SLOT[0], FIRST_SLOT[1] + 60), size=(48, 48), pivot=(0.5, 0.5),
                 active=False,
                 components=[image(WHITE, "Sprites/UI/Pointer", raycast=False)])
    return obj("TutorialUI", [comp("RectTransform"), gameplay.canvas(8)], [
        stretch("Hints", 0, children=[
            hint("Walk", (0, 0), (40, 200), "Walk: W + D, arrows, or drag here"),
            hint("Look", (1, 0), (-290, 200), "Look around: drag here"),
            hint("Serve", (1, 0), (-16, 184), "SERVE appears here at the seat"),
        ]),
        pointer, msg, done])


# The hint label under the steps: one tip per step, each step's end moves on to the next; once the
# last has been shown ("TUT") the label stays away.
TIPS = [
    "Tip: the order pad at the top left lists the orders you have taken.",
    "Tip: the bell counter shows how many passengers are ringing.",
    "Tip: a passenger's clock runs from the call: serve before it runs out.",
    "Tip: your tray holds four items; every tap in the galley takes a slot.",
    "Tip: the x on a galley card takes a unit back off your tray.",
    "Tip: happy passengers pay more coins. Enjoy your first flight!",
]


def tutorial_manager():
    return obj("Tutorial", [comp("BeforeGamePlay", TutorialText=ref("HUD/Tip/Text", "Text"), values=TIPS),
                            comp("TUTManager",
        UIElements=STEPS, AutoStart=False, TouchInputTime=0.2, JoyStickTime=0.5,
        MSG="TutorialUI/MSG", MSG_Txt=ref("TutorialUI/MSG/Text", "Text"),
        # The hand-over: "TD", then the flight through the loading panel (TutorialUI/Done).
        TUTCompletionEvent=[call(TUT, "LoadGamePlay", "TUTManager")],
        hideUI=[], Curosr="Markers/ServeSpot", Curosr1="TutorialUI/GalleyPointer")])


# ---- the scene ----------------------------------------------------------------------------------

def tutorial_hud():
    hud = gameplay.hud()
    kept = {"TopLeft", "Meter", "Calls", "Waiting", "OrderPad", "Galley", "ServeButton", "Templates"}
    hud["children"] = [c for c in hud["children"] if c["name"] in kept]
    # Taps on the galley and the serve button report the tutorial's actions.
    slot_button = component(find(hud, "Templates/ItemSlot"), "Button")
    slot_button.setdefault("fields", {}).setdefault("onClick", []).append(
        call(TUT, "CompleteAction", "TUTManager", "HUD/Galley/Items"))
    # The tip comes once the purser's briefing is over: its corner is where her portrait stands.
    hud["children"].append(ui("Tip", (0, 0), pos=(12, 116), size=(300, 46), components=[image(NAVY, raycast=False)],
                              children=[stretch("Text", 8, [text("", 14, CREAM, "MiddleLeft")])], active=False))
    serve = component(find(hud, "ServeButton"), "Button")
    serve["fields"]["onClick"].append(call(TUT, "CompleteAction", "TUTManager", "HUD/ServeButton"))
    return hud


def tutorial_managers():
    full = gameplay.managers([[] for _ in lv.LEVELS])
    keep = {"Orders", "Meter", "Rewards", "ServiceUI", "Galley"}
    full["children"] = [c for c in full["children"] if c["name"] in keep]
    orders = component(find(full, "Orders"), "CustomerOrderManager")
    orders["fields"]["_customers"] = [{"Customers": [PASSENGER], "DelayBetweenOrders": 1000}]
    # One serve fills the satisfaction bar in the tutorial.
    component(find(full, "Meter"), "PSMeterManagement")["fields"]["TotalObjectiveCount"] = 1
    # The flight's result panels and offers (its Overlay) have no place in the tutorial.
    for manager in full["children"]:
        for c in manager.get("components", []):
            fields = c.get("fields", {})
            for field in [f for f, v in fields.items() if isinstance(v, str) and v.startswith("Overlay/")]:
                fields.pop(field)
    ui_manager = component(find(full, "ServiceUI"), "UI_Manager_Test")["fields"]
    ui_manager.pop("SkipBtn", None)
    ui_manager.pop("OpenStore", None)
    ui_manager.pop("MovementControls", None)
    # The tutorial's HUD has no view button and no controls hint.
    pad = component(find(full, "ServiceUI"), "PadControls")["fields"]
    pad.pop("View", None)
    pad.pop("ShowControls", None)
    full["children"].append(tutorial_manager())
    return full


BOARDING = ["Passengers/Boarding1", "Passengers/Boarding2"]
BOARDERS = [
    [((0, 1, 0), 2, 0), ((2, -1, 0), 5, 1), ((4, 1, 1), 1, 0), ((7, -1, 0), 3, 1), ((9, 1, 2), 4, 0), ((10, -1, 1), 0, 1)],
    [((1, 1, 2), 4, 1), ((3, -1, 2), 2, 0), ((5, 1, 0), 0, 1), ((6, -1, 1), 5, 0), ((8, 1, 1), 1, 1), ((11, -1, 0), 3, 0)],
]

# Those who walk in at the door (seat, model, pose, seconds into the door shot), one after another.
WALKERS = "Passengers/Walkers"
WALKING = [((9, -1, 0), 4, 0, 0.0), ((7, 1, 1), 2, 1, 1.1), ((4, -1, 1), 0, 0, 1.8)]
DOOR = (-0.1, 0.0, 11.0)
WALK_SPEED = 1.1


def arrival(k):
    return "Passengers/Arrivals/Seat%d" % (k + 1)


def walker(k, seat, model, delay):
    """Walks from the door down the aisle, into the row and, there, sits down: it goes, and the
    passenger it is shows in the seat."""
    row, side, column = seat
    legroom = round(lv.row_z(row) + 0.45, 3)  # in front of the seat, clear of the seat ahead
    path = [list(DOOR), [DOOR[0], 0.0, legroom], [lv.seat_x(side, column), 0.0, legroom]]
    name = "Walker%d" % (k + 1)
    return obj(name, [gameplay.renderer("builtin:Character/Standing%d" % model),
                      comp("PathWalker", waypoints=path, speed=WALK_SPEED, startDelay=delay, stepHeight=0.03,
                           stride=0.7, onArrived=[call("%s/%s" % (WALKERS, name), "SetActive", arg=False),
                                                  call(arrival(k), "SetActive", arg=True)])], pos=DOOR)


def passengers():
    row, side, column = PASSENGER_SEAT
    caller = {"seat": PASSENGER_SEAT, "model": 2, "orders": [
        {"Dialogue": "Some water, please?", "OrderItem": "Water", "FoodId": WATER}]}
    entry = gameplay.passenger_entry(0, caller, 0)
    behaviour = entry["overrides"]["children"]["Passenger"]["components"]["CustomerBehavior"]["fields"]
    behaviour["OrderExpiryTime"] = 600  # no hurry while learning
    travellers = [gameplay.traveller({"seat": s, "model": m, "pose": p}) for s, m, p in (
        ((1, -1, 0), 1, 0), ((2, 1, 1), 3, 1), ((5, -1, 1), 4, 0), ((6, 1, 0), 5, 1), ((8, -1, 2), 0, 0))]
    boarding = [obj(BOARDING[k].split("/")[1], children=[
        gameplay.traveller({"seat": seat, "model": m, "pose": p}) for seat, m, p in group], active=False)
        for k, group in enumerate(BOARDERS)]
    walkers = obj(WALKERS.split("/")[1], children=[walker(k, seat, m, delay)
                                                  for k, (seat, m, p, delay) in enumerate(WALKING)], active=False)
    arrivals = obj("Arrivals", children=[
        dict(gameplay.traveller({"seat": seat, "model": m, "pose": p}), name="Seat%d" % (k + 1), active=False)
        for k, (seat, m, p, delay) in enumerate(WALKING)])
    return obj("Passengers", children=[entry] + travellers + boarding + [walkers, arrivals])


def tutorial_scene():
    return {"name": "TutorialMode", "objects": boot.persistent_objects(game_managers_only=True) + [
        tutorial_managers(),
        gameplay.lights(),
        gameplay.cabin(),
        gameplay.attendant(),
        gameplay.camera_focus(),
    ] + cut_scene()[:1] + [
        gameplay.camera_rig(),
        passengers(),
        markers(),
        obj("Music", [comp("AudioSource", clip="Sounds/CabinHum", loop=True, playOnAwake=True, volume=0.3,
                           channel="Music")]),
        tutorial_hud(),
        tutorial_ui(),
    ] + cut_scene()[1:] + [
        dialogue("Dialogue", [(BRIEFING, PURSER, ATTENDANT, [call(TUT, "StartTUT", "TUTManager"),
                                                         call("HUD/Tip", "SetActive", arg=True)])]),
        # The keyboard for the guidance's panels (Return presses, Escape skips); the arrow keys walk.
        obj("EventSystem", [comp("EventSystem", groupsOnly=True)]),
    ]}
