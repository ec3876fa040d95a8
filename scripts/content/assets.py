"""Pictures and sounds the scenes use, drawn and synthesised here so the content folder needs no
outside files. Every picture is a small RGBA PNG; every sound a 16-bit mono WAV at 22050 Hz."""
import math
import os
import random
import struct
import wave
import zlib


# ---- pictures --------------------------------------------------------------------------------

def write_png(path, w, h, pixel):
    """pixel(x, y) -> (r, g, b, a), y counted from the top row."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def _coverage(inside, x, y, samples=3):
    """Anti-aliased coverage of a shape given as inside(px, py) over pixel (x, y)."""
    hits = 0
    for i in range(samples):
        for j in range(samples):
            if inside(x + (i + 0.5) / samples, y + (j + 0.5) / samples):
                hits += 1
    return hits / (samples * samples)


def shape_png(path, size, layers):
    """layers: list of (inside(u, v) with u, v in 0..1 from the top-left, rgba), painted in order."""
    def pixel(x, y):
        out = (0, 0, 0, 0)
        for inside, colour in layers:
            c = _coverage(lambda px, py: inside(px / size, py / size), x, y)
            if c > 0:
                a = colour[3] * c / 255.0
                out = (int(colour[0] * a + out[0] * (1 - a)), int(colour[1] * a + out[1] * (1 - a)),
                       int(colour[2] * a + out[2] * (1 - a)), min(255, int(255 * a + out[3] * (1 - a))))
        return out
    write_png(path, size, size, pixel)


def circle(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def round_rect(x0, y0, x1, y1, r):
    def inside(u, v):
        if not (x0 <= u <= x1 and y0 <= v <= y1):
            return False
        cx = min(max(u, x0 + r), x1 - r)
        cy = min(max(v, y0 + r), y1 - r)
        return (u - cx) ** 2 + (v - cy) ** 2 <= r * r
    return inside


def star(cx, cy, r_out, r_in):
    pts = []
    for k in range(10):
        ang = -math.pi / 2 + k * math.pi / 5
        r = r_out if k % 2 == 0 else r_in
        pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))

    def inside(u, v):
        c = False  # even-odd rule over the star's outline
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > v) != (yj > v) and u < (xj - xi) * (v - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c
    return inside


def union(*shapes):
    return lambda u, v: any(s(u, v) for s in shapes)


def minus(a, b):
    return lambda u, v: a(u, v) and not b(u, v)


def thick_line(x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(u, v):
        t = max(0.0, min(1.0, ((u - x0) * dx + (v - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (u - px) ** 2 + (v - py) ** 2 <= w * w
    return inside


WHITE = (255, 255, 255, 255)
INK = (40, 44, 60, 255)


def mask_png(path, w, h, layers, samples=3):
    """Like shape_png for a w x h picture; shapes get pixel coordinates (x right, y down)."""
    def pixel(x, y):
        out = (0, 0, 0, 0)
        for inside, colour in layers:
            c = _coverage(inside, x, y, samples)
            if c > 0:
                a = colour[3] * c / 255.0
                out = (int(colour[0] * a + out[0] * (1 - a)), int(colour[1] * a + out[1] * (1 - a)),
                       int(colour[2] * a + out[2] * (1 - a)), min(255, int(255 * a + out[3] * (1 - a))))
        return out
    write_png(path, w, h, pixel)


def triangle(ax, ay, bx, by, cx, cy):
    def side(px, py, x0, y0, x1, y1):
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)

    def inside(u, v):
        d1, d2, d3 = side(u, v, ax, ay, bx, by), side(u, v, bx, by, cx, cy), side(u, v, cx, cy, ax, ay)
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))
    return inside


def speech_bubble(w, h, tail, radius, border):
    """A rounded speech bubble w x h pixels whose bottom `tail` pixels are its pointer, centred: a
    dark outline `border` wide around a white body (the image's colour tints it)."""
    body = h - tail
    cx = w / 2

    def shape(inset):
        box = round_rect(inset, inset, w - inset, body - inset, max(1.0, radius - inset))
        point = triangle(cx - tail * 1.1 + inset, body - 1 - inset * 2, cx + tail * 1.1 - inset,
                         body - 1 - inset * 2, cx, h - inset * 2.2)
        return union(box, point)
    return [(shape(0), (60, 66, 88, 255)), (shape(border), WHITE)]


def make_pictures(content):
    sprites = os.path.join(content, "Sprites")
    # Passenger state pictures, 64 x 64: the status image takes its picture's own size.
    states = os.path.join(sprites, "States")
    disc = circle(0.5, 0.5, 0.46)
    shape_png(os.path.join(states, "Idle.png"), 64, [])
    bell = union(lambda u, v: 0.3 <= v <= 0.66 and abs(u - 0.5) <= 0.12 + 0.12 * (v - 0.3) / 0.36,
                 circle(0.5, 0.33, 0.12), rect(0.24, 0.62, 0.76, 0.68), circle(0.5, 0.74, 0.06))
    shape_png(os.path.join(states, "Calling.png"), 64, [(disc, (250, 190, 40, 255)), (bell, WHITE)])
    pad = round_rect(0.3, 0.24, 0.7, 0.78, 0.04)
    lines = union(rect(0.37, 0.38, 0.63, 0.42), rect(0.37, 0.5, 0.63, 0.54), rect(0.37, 0.62, 0.56, 0.66))
    shape_png(os.path.join(states, "Ordered.png"), 64,
              [(disc, (70, 140, 230, 255)), (pad, WHITE), (lines, (70, 140, 230, 255))])
    check = union(thick_line(0.28, 0.52, 0.44, 0.68, 0.06), thick_line(0.44, 0.68, 0.74, 0.34, 0.06))
    shape_png(os.path.join(states, "Served.png"), 64, [(disc, (60, 180, 90, 255)), (check, WHITE)])
    frown = union(circle(0.36, 0.4, 0.06), circle(0.64, 0.4, 0.06),
                  thick_line(0.32, 0.72, 0.5, 0.62, 0.045), thick_line(0.5, 0.62, 0.68, 0.72, 0.045))
    shape_png(os.path.join(states, "Expired.png"), 64, [(disc, (220, 60, 50, 255)), (frown, WHITE)])

    ui = os.path.join(sprites, "UI")
    shape_png(os.path.join(ui, "StarEmpty.png"), 64, [(star(0.5, 0.53, 0.47, 0.2), (95, 100, 120, 255)),
                                                      (star(0.5, 0.53, 0.36, 0.15), (140, 146, 170, 255))])
    shape_png(os.path.join(ui, "Coin.png"), 32, [(circle(0.5, 0.5, 0.46), (214, 160, 30, 255)),
                                                 (circle(0.5, 0.5, 0.36), (250, 204, 60, 255)),
                                                 (rect(0.44, 0.28, 0.56, 0.72), (214, 160, 30, 255))])
    shackle = minus(round_rect(0.28, 0.08, 0.72, 0.62, 0.2), round_rect(0.38, 0.18, 0.62, 0.64, 0.12))
    shape_png(os.path.join(ui, "Lock.png"), 32, [(shackle, (230, 230, 240, 255)),
                                                 (round_rect(0.18, 0.45, 0.82, 0.92, 0.08), (230, 230, 240, 255)),
                                                 (circle(0.5, 0.66, 0.07), INK)])
    shape_png(os.path.join(ui, "Clock.png"), 32, [(circle(0.5, 0.5, 0.46), WHITE), (circle(0.5, 0.5, 0.38), INK),
                                                  (rect(0.47, 0.22, 0.53, 0.52), WHITE),
                                                  (rect(0.47, 0.47, 0.72, 0.53), WHITE)])
    shape_png(os.path.join(ui, "Bell.png"), 32, [(bell, (250, 190, 40, 255))])
    shape_png(os.path.join(ui, "Pad.png"), 32, [(pad, (120, 180, 250, 255)), (lines, INK)])
    # The passengers' speech bubble and the pill of the calling clock, at twice the size they
    # have in the bubble's canvas (the world-space canvas draws them at their rectangle's aspect).
    mask_png(os.path.join(ui, "Bubble.png"), 400, 168, speech_bubble(400, 168, 24, 28, 5))
    mask_png(os.path.join(ui, "ClockPill.png"), 208, 60, [(round_rect(0, 0, 208, 60, 29.5), WHITE)])
    make_liveries(content)


# ---- liveries -------------------------------------------------------------------------------

# One livery per airline, by index: "Textures/" + index is the airline's texture, which the flight
# puts on the cabin's branded parts (the front bulkhead's panels and the seats' headrest covers).
# Colours: primary field, accent stripe, lower field, the mark's colour.
LIVERIES = [
    ((24, 44, 100), (242, 190, 52), (214, 228, 246), (255, 255, 255)),   # 0: navy and gold
    ((176, 28, 44), (255, 255, 255), (238, 232, 232), (255, 224, 120)),  # 1: crimson and white
    ((18, 128, 128), (246, 140, 40), (236, 226, 204), (255, 255, 255)),  # 2: teal and orange
    ((96, 46, 140), (200, 206, 220), (230, 222, 242), (255, 255, 255)),  # 3: purple and silver
]


def livery_pixel(colours, w, h):
    """Bands that read at any stretch (the texture covers faces of every shape): the primary field
    with the airline's mark, a swept accent stripe, a thin white line and the lower field."""
    primary, accent, lower, mark = colours

    def wing(u, v):  # the mark: a swept wing over a disc outline, centred in the upper field
        du, dv = (u - 0.5) / 0.16, (v - 0.24) / 0.16
        ring = 0.72 <= du * du + dv * dv <= 1.0
        sweep = abs(dv + 0.55 * du - 0.05) < 0.16 and abs(du) < 0.86
        return ring or sweep

    def pixel(x, y):
        u, v = (x + 0.5) / w, (y + 0.5) / h
        edge = 0.5 + 0.06 * math.sin(u * math.pi * 2)  # the stripe rises and falls across the face
        if v < edge - 0.06:
            c = mark if wing(u, v) else primary
        elif v < edge:
            c = accent
        elif v < edge + 0.025:
            c = (255, 255, 255)
        else:
            c = lower
        # A faint weave so large faces are not flat.
        k = 0.96 + 0.04 * ((x // 2 + y // 2) % 2)
        return (int(c[0] * k), int(c[1] * k), int(c[2] * k), 255)
    return pixel


def make_liveries(content):
    textures = os.path.join(content, "Textures")
    for index, colours in enumerate(LIVERIES):
        write_png(os.path.join(textures, "%d.png" % index), 256, 256, livery_pixel(colours, 256, 256))


# ---- sounds ----------------------------------------------------------------------------------

RATE = 22050


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


CHIME = ((1, 1.0), (2, 0.25), (3, 0.08))


def tone(freq, seconds, volume=0.5, attack=0.005, decay=None, harmonics=((1, 1.0),)):
    n = int(seconds * RATE)
    decay = seconds if decay is None else decay
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-3.0 * t / decay)
        out.append(volume * env * sum(a * math.sin(2 * math.pi * freq * h * t) for h, a in harmonics))
    return out


def overlay(base, other, offset_s):
    start = int(offset_s * RATE)
    out = list(base) + [0.0] * max(0, start + len(other) - len(base))
    for i, s in enumerate(other):
        out[start + i] += s
    return out


def make_sounds(content):
    sounds = os.path.join(content, "Sounds")
    # The cabin call chime: a high and a low note, as a passenger's call button sounds.
    buzzer = overlay(tone(1318.5, 0.45, 0.45, decay=0.35, harmonics=CHIME),
                     tone(1046.5, 0.6, 0.45, decay=0.45, harmonics=CHIME), 0.28)
    write_wav(os.path.join(sounds, "Buzzer.wav"), buzzer)
    # A short dry click.
    rnd = random.Random(7)
    click = [(rnd.uniform(-1, 1) * 0.5 + 0.5 * math.sin(2 * math.pi * 1800 * i / RATE)) *
             math.exp(-i / (RATE * 0.006)) * 0.6 for i in range(int(0.04 * RATE))]
    write_wav(os.path.join(sounds, "ButtonClick.wav"), click)
    # A rising two-note pop: an item put in the preparation queue.
    add = tone(660, 0.07, 0.4, decay=0.06, harmonics=CHIME) + tone(990, 0.12, 0.4, decay=0.1, harmonics=CHIME)
    write_wav(os.path.join(sounds, "AddToCart.wav"), add)
    # A warm chime at the seat when an order is served.
    thanks = overlay(tone(784, 0.5, 0.3, decay=0.4, harmonics=CHIME),
                     tone(1175, 0.5, 0.25, decay=0.4, harmonics=CHIME), 0.09)
    write_wav(os.path.join(sounds, "Thanks.wav"), thanks)
    # One typed letter of a conversation.
    write_wav(os.path.join(sounds, "Typing.wav"), tone(2400, 0.025, 0.25, decay=0.01))
    # The cabin's engine hum, looped under the flight: brown noise and a low drone, faded at both
    # ends of the loop so it has no seam.
    n = RATE * 4
    rnd = random.Random(11)
    brown, acc = [], 0.0
    for _ in range(n):
        acc = acc * 0.995 + rnd.uniform(-1, 1) * 0.05
        brown.append(acc)
    peak = max(abs(s) for s in brown) or 1.0
    hum = []
    for i in range(n):
        t = i / RATE
        fade = min(1.0, i / 2000, (n - i) / 2000)
        drone = 0.12 * math.sin(2 * math.pi * 55 * t) + 0.06 * math.sin(2 * math.pi * 110 * t)
        hum.append((0.35 * brown[i] / peak + drone) * fade)
    write_wav(os.path.join(sounds, "CabinHum.wav"), hum)
