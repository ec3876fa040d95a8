"""Small builders for the scene file format (src/platform/scene/SceneParser.h, SceneBuilder.h): objects,
components, UI rectangles and bound events, as plain dicts that are written out as JSON."""
import json
import os

# Palette of the game's UI, in linear 0..1 RGBA.
NAVY = [0.07, 0.10, 0.18, 0.92]
NAVY_SOLID = [0.09, 0.13, 0.22, 1.0]
SLATE = [0.16, 0.21, 0.32, 1.0]
CREAM = [0.98, 0.96, 0.90, 1.0]
MUTED = [0.70, 0.74, 0.84, 1.0]
ORANGE = [0.96, 0.55, 0.13, 1.0]
TEAL = [0.16, 0.62, 0.66, 1.0]
GREEN = [0.30, 0.78, 0.40, 1.0]
RED = [0.90, 0.26, 0.22, 1.0]
GOLD = [0.98, 0.78, 0.22, 1.0]
WHITE = [1, 1, 1, 1]
INK = [0.13, 0.15, 0.22, 1.0]
DIM = [0.02, 0.03, 0.06, 0.72]
CLEAR = [0, 0, 0, 0]


def comp(type_, enabled=True, **fields):
    c = {"type": type_}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def obj(name, components=(), children=(), pos=None, rot=None, scale=None, tag=None, active=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if pos is not None:
        t["localPosition"] = list(pos)
    if rot is not None:
        t["localRotation"] = list(rot)
    if scale is not None:
        t["localScale"] = list(scale) if isinstance(scale, (list, tuple)) else [scale, scale, scale]
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect_transform(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(amin), anchorMax=list(amax or amin), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


def ui(name, amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=None, components=(), children=(),
       active=True, scale=None):
    """A UI rectangle. Without a pivot it pivots on its anchor point (natural for corner anchors)."""
    if pivot is None:
        pivot = amin if amax is None else (0.5, 0.5)
    return obj(name, [rect_transform(amin, amax, pos, size, pivot)] + list(components), children,
               active=active, scale=scale)


def compact(node, amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=None, below=1100):
    """Gives a UI rectangle (from ui()) a second placement, taken while its canvas is less than `below`
    units wide: a small window or a large text size (CompactPlacement)."""
    if pivot is None:
        pivot = amin if amax is None else (0.5, 0.5)
    node.setdefault("components", []).append(comp(
        "CompactPlacement", belowWidth=below, anchorMin=list(amin), anchorMax=list(amax or amin), pivot=list(pivot),
        anchoredPosition=list(pos), sizeDelta=list(size)))
    return node


def stretch(name, inset=0, components=(), children=(), active=True):
    """A rectangle filling its parent, `inset` units in from every edge."""
    return ui(name, (0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset), (0.5, 0.5), components, children, active)


def image(color=WHITE, sprite=None, raycast=True, **extra):
    f = {"color": color}
    if sprite:
        f["sprite"] = sprite
    if not raycast:
        f["raycastTarget"] = False
    f.update(extra)
    return comp("Image", **f)


def fill_image(color, amount=0.0, method="Horizontal"):
    return comp("Image", color=color, type="Filled", fillMethod=method, fillOrigin=0, fillAmount=amount,
                raycastTarget=False)


def text(s, size=20, color=CREAM, align="MiddleCenter", bold=False):
    f = {"text": s, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if bold:
        f["fontStyle"] = "Bold"
    return comp("Text", **f)


def label(name, s, amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(200, 30), size_pt=20, color=CREAM,
          align="MiddleCenter", bold=False, pivot=None, active=True):
    return ui(name, amin, amax, pos, size, pivot, [text(s, size_pt, color, align, bold)], active=active)


def call(target, method, component=None, arg=None):
    c = {"target": target, "method": method}
    if component:
        c["component"] = component
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, caption, amin=(0.5, 0.5), pos=(0, 0), size=(200, 56), on_click=(), color=ORANGE,
           caption_size=24, caption_color=WHITE, active=True, interactable=True, pivot=None, children=()):
    fields = {"onClick": list(on_click)}
    if not interactable:
        fields["interactable"] = False
    kids = [stretch("Caption", 0, [text(caption, caption_size, caption_color, "MiddleCenter", True)])] if caption else []
    return ui(name, amin, None, pos, size, pivot, [image(color), comp("Button", **fields)], kids + list(children),
              active=active)


def ref(path, component=None):
    return {"path": path, "component": component} if component else path


def dumps(value, indent=0, width=120):
    """JSON with every value that fits in `width` columns on one line, the rest broken open."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = ['%s%s: %s' % (pad, json.dumps(k, ensure_ascii=False), dumps(v, indent + 2, width))
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write_json(path, data, header=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    body = dumps(data)
    with open(path, "w", encoding="utf-8") as f:
        if header:
            for line in header.strip().splitlines():
                f.write("// " + line + "\n")
        f.write(body + "\n")


# The panels over the flight (the briefing, the result, the rating, the pause, the failure, the
# purser's dialogue) grow with their text on small windows rather than shrink below it: their
# smallest text (14 units) never draws under 12 pixels, and every panel fits the canvas that
# floor leaves at 640 x 480 (747 x 560 units).
PANEL_MIN_SCALE = 12 / 14


def panel_canvas(sorting):
    return comp("Canvas", renderMode="ScreenSpaceOverlay", sortingOrder=sorting, scaleMode="ScaleWithScreenSize",
                referenceResolution=[1280, 720], matchWidthOrHeight=0.5, minScaleFactor=PANEL_MIN_SCALE)
