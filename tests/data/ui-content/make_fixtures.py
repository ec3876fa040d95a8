"""Writes the small picture and sound files the engine's resource tests load (run from this folder)."""
import struct
import zlib


def png(width, height, path):
    rows = b"".join(
        b"\x00" + b"".join(bytes([255, (x * 40) % 256, (y * 80) % 256, 255]) for x in range(width))
        for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) +
                chunk(b"IEND", b""))


def wav(path, rate=8000, samples=4000):
    """Mono 8-bit PCM silence; an odd-sized LIST chunk before the data tests chunk padding."""
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"LIST" + struct.pack("<I", 3) + b"abc\x00" +
            b"data" + struct.pack("<I", samples) + bytes([128]) * samples)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


png(6, 4, "Sprites/filledstar.png")
wav("Sounds/beep.wav")  # 0.5 s
with open("Sprites/broken.png", "wb") as f:
    f.write(b"not a picture")
