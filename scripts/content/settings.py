"""The settings panel, the same in the main menu and over the flight's pause: music and sound volume
with their mutes, the text size, colour-free cues, reduced motion and a key for every action. The
SettingsMenu component (on an object of its own, always active, so it hears the keys while a key
button waits) keeps its labels; Escape and Back close it."""
from scene import (CREAM, DIM, GOLD, MUTED, NAVY_SOLID, SLATE, WHITE, button, call, comp, label, obj, ref, stretch,
                   ui)

# In KeyBindings::kAll order.
ACTIONS = ["Walk forward", "Walk back", "Walk left", "Walk right", "Pause"]
# Short enough that at the largest text size the card stays clear of the banner ad at the top.
ROW = 36
TOP = -56


def _row_caption(name, caption, y):
    return label(name + "Caption", caption, (0.5, 1), pos=(-135, y), size=(270, 30), size_pt=18, color=CREAM,
                 align="MiddleLeft", pivot=(0.5, 1))


def _button(name, caption, x, y, width, on_click, color=SLATE):
    return button(name, caption, (0.5, 1), pos=(x, y), size=(width, 30), color=color, caption_size=16,
                  pivot=(0.5, 1), on_click=on_click)


def panel(path, menu):
    """The panel at `path` (its parent's path + "/Settings"); `menu` is the SettingsMenu's object."""
    def do(method, arg=None):
        return [call(menu, method, "SettingsMenu", arg)]

    rows = []
    y = TOP
    for channel in ("Music", "Sound"):
        rows += [
            _row_caption(channel, channel + " volume", y),
            _button(channel + "Down", "-", 40, y, 40, do(channel + "Down")),
            label(channel + "Value", "100%", (0.5, 1), pos=(100, y), size=(70, 30), size_pt=17, color=CREAM,
                  bold=True, pivot=(0.5, 1)),
            _button(channel + "Up", "+", 160, y, 40, do(channel + "Up")),
            _button(channel + "Mute", "Mute", 230, y, 90, do("Toggle" + channel + "Mute")),
        ]
        y -= ROW
    for name, caption, method in (("TextSize", "Text size", "NextTextSize"),
                                  ("ColourFree", "Colour-free cues", "ToggleColourFreeCues"),
                                  ("ReducedMotion", "Reduced motion", "ToggleReducedMotion")):
        rows += [_row_caption(name, caption, y), _button(name, "", 175, y, 190, do(method))]
        rows[-1]["children"] = [stretch("Caption", 0, [comp("Text", text="", fontSize=16, color=WHITE,
                                                            alignment="MiddleCenter", raycastTarget=False,
                                                            fontStyle="Bold")])]
        y -= ROW
    for i, caption in enumerate(ACTIONS):
        rows += [_row_caption("Key%d" % i, caption, y), _button("Key%d" % i, "", 175, y, 190, do("Rebind", i))]
        rows[-1]["children"] = [stretch("Caption", 0, [comp("Text", text="", fontSize=16, color=WHITE,
                                                            alignment="MiddleCenter", raycastTarget=False,
                                                            fontStyle="Bold")])]
        y -= ROW
    card = ui("Card", size=(600, 510), components=[comp("Image", color=NAVY_SOLID)], children=[
        label("Title", "Settings", (0.5, 1), pos=(0, -10), size=(520, 40), size_pt=28, color=GOLD, bold=True,
              pivot=(0.5, 1)),
        *rows,
        label("Status", "", (0.5, 1), pos=(0, y), size=(560, 36), size_pt=15, color=MUTED, pivot=(0.5, 1)),
        button("Back", "Back", (0.5, 0), pos=(0, 12), size=(200, 42), pivot=(0.5, 0), on_click=do("Back")),
    ])
    return stretch(path.split("/")[-1], 0, [
        comp("Image", color=DIM),
        comp("NavigationGroup", onCancel=do("Back"), firstSelected=ref(path + "/Card/MusicDown", "Button"),
             holdsKeys=True)], [card], active=False)


def menu_object(path, name="Settings"):
    """The SettingsMenu for the panel at `path`."""
    c = path + "/Card"
    return obj(name, [comp("SettingsMenu", Panel=path,
                           MusicValue=ref(c + "/MusicValue", "Text"), MusicMute=ref(c + "/MusicMute/Caption", "Text"),
                           SoundValue=ref(c + "/SoundValue", "Text"), SoundMute=ref(c + "/SoundMute/Caption", "Text"),
                           TextSizeValue=ref(c + "/TextSize/Caption", "Text"),
                           ColourFreeValue=ref(c + "/ColourFree/Caption", "Text"),
                           ReducedMotionValue=ref(c + "/ReducedMotion/Caption", "Text"),
                           KeyValues=[ref(c + "/Key%d/Caption" % i, "Text") for i in range(len(ACTIONS))],
                           Status=ref(c + "/Status", "Text"))])
