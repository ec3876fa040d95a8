"""The two-speaker dialogue panel (ConversationScript) the tutorial and the flight share: the speakers'
portraits at both sides, a bubble each, Next and Skip."""
from scene import CREAM, INK, SLATE, WHITE, button, comp, compact, image, label, obj, panel_canvas, ref, stretch, text, ui


# On a canvas too narrow for a bubble of 520 units beside its speaker (a small window or a large
# text size), the bubble takes the width from the speaker's portrait to the far edge.
BUBBLE_ROOM = 760
NARROW_BUBBLE_LEFT = ((0, 0), (1, 0), (90, 70), (-220, 120), (0.5, 0), BUBBLE_ROOM)
NARROW_BUBBLE_RIGHT = ((0, 0), (1, 0), (-90, 70), (-220, 120), (0.5, 0), BUBBLE_ROOM)


def dialogue(name, conversations, on_complete=()):
    """A ConversationScript on its own object with its panel: portraits at both sides, a bubble per
    speaker, Next and Skip. `conversations`: (lines, first portrait, second portrait, on complete)."""
    base = name + "/Panel"
    panel = stretch("Panel", 0, [image([0.02, 0.03, 0.06, 0.55]), comp(
        "NavigationGroup", firstSelected=ref(base + "/Next", "Button"),
        onCancel=[{"target": name, "component": "ConversationScript", "method": "Skip"}])], active=False, children=[
        ui("Portrait1", (0, 0), pos=(40, 30), size=(150, 150), components=[image(WHITE, "Sprites/UI/Purser", raycast=False)]),
        ui("Portrait2", (1, 0), pos=(-40, 30), size=(150, 150), components=[image(WHITE, "Sprites/UI/Attendant", raycast=False)]),
        compact(ui("Bubble1", (0, 0), pos=(200, 70), size=(520, 120), components=[image(CREAM, raycast=False)], children=[
            label("Name", "Purser", (0, 1), pos=(16, -6), size=(200, 24), size_pt=15, color=[0.75, 0.5, 0.05, 1],
                  align="MiddleLeft", bold=True),
            ui("Text", (0, 0), (1, 1), pos=(0, -12), size=(-32, -40), components=[text("", 20, INK, "UpperLeft")])]),
            *NARROW_BUBBLE_LEFT),
        compact(ui("Bubble2", (1, 0), pos=(-200, 70), size=(520, 120), components=[image([0.85, 0.95, 0.96, 1], raycast=False)],
           children=[
            label("Name", "You", (0, 1), pos=(16, -6), size=(200, 24), size_pt=15, color=[0.1, 0.45, 0.5, 1],
                  align="MiddleLeft", bold=True),
            ui("Text", (0, 0), (1, 1), pos=(0, -12), size=(-32, -40), components=[text("", 20, INK, "UpperLeft")])]),
            *NARROW_BUBBLE_RIGHT),
        button("Next", "Next", (0.5, 0), pos=(70, 200), size=(140, 46), caption_size=20, pivot=(0.5, 0)),
        button("Skip", "Skip", (0.5, 0), pos=(-70, 200), size=(110, 46), color=SLATE, caption_size=18, pivot=(0.5, 0)),
    ])
    talks = [{"People": [p1, p2], "Text": lines, "OnCompleteEvent": list(done)} for lines, p1, p2, done in conversations]
    return obj(name, [comp("RectTransform"), panel_canvas(12), comp("ConversationScript",
        ConversationUI=base,
        Player_1_Image=ref(base + "/Portrait1", "Image"), Player_2_Image=ref(base + "/Portrait2", "Image"),
        Player1_Text_Image=base + "/Bubble1", Player2_Text_Image=base + "/Bubble2",
        Player1_Text_Panel=ref(base + "/Bubble1/Text", "Text"), Player2_Text_Panel=ref(base + "/Bubble2/Text", "Text"),
        Next_Button=ref(base + "/Next", "Button"), Skip_Button=ref(base + "/Skip", "Button"),
        conversationText=talks, player=True, boss=True, OnCompleteEvent=list(on_complete))], [panel])


PURSER, ATTENDANT = "Sprites/UI/Purser", "Sprites/UI/Attendant"



# The purser's briefings before later flights: (level index, lines). They open over the flight
# before its objectives, which come back when the briefing ends.
FLIGHT_BRIEFINGS = [
    (2, ["Business class is full today: they will ask for coffee and sandwiches.",
         "Coffee takes longer to make. Should I start it early?",
         "Yes, start what you know they will want, and keep an eye on the clocks."]),
    (4, ["Lunch service! Meals and juice on this one.",
         "Then I carry two at a time when I can.",
         "Exactly. A full tray saves you a walk down the aisle."]),
]


def flight_briefings(objective_panel):
    """The flight's dialogue object and, per briefed level, the object (a child of the level's
    props) that opens its briefing when the level starts."""
    talks = [(lines, PURSER, ATTENDANT, [{"target": objective_panel, "method": "SetActive", "arg": True}])
             for _, lines in FLIGHT_BRIEFINGS]
    starters = {}
    for k, (level, _) in enumerate(FLIGHT_BRIEFINGS):
        starters[level] = obj("Briefing", [comp("StartEvent", onStart=[
            {"target": objective_panel, "method": "SetActive", "arg": False},
            {"target": "Dialogue", "component": "ConversationScript", "method": "StartTalk", "arg": k}])])
    return [dialogue("Dialogue", talks), obj("EventSystem", [comp("EventSystem", groupsOnly=True)])], starters
