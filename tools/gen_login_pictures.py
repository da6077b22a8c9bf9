#!/usr/bin/env python3
"""Writes the start-up pictures: assets/pictures/U8SDKLogo.png (the logo shown first) and the start
pictures UI_game_start*.png, one per text language; and the loading pictures loading_01.png to
loading_05.png that the "loadingimage" table names (a match opens on one of them), with the board under
the loading tip, UI_loading_tip_board.png. Plain pictures made
for the sample assets: a framed block of colour each, so a screenshot shows which one is up.

    python3 tools/gen_login_pictures.py
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "pictures")


def png(path, width, height, fill, frame):
    rows = []
    for y in range(height):
        row = bytearray([0])  # no filter
        for x in range(width):
            edge = x < 8 or y < 8 or x >= width - 8 or y >= height - 8
            row += bytes(frame if edge else fill)
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "U8SDKLogo.png"), 256, 128, (250, 250, 250), (200, 40, 40))
    starts = {
        "UI_game_start.png": (60, 90, 160),
        "UI_game_start_ch.png": (170, 50, 50),
        "UI_game_start_twn.png": (60, 140, 90),
        "UI_game_start_en.png": (50, 70, 120),
        "UI_game_start_jp.png": (130, 60, 130),
    }
    for name, fill in starts.items():
        png(os.path.join(OUT, name), 800, 480, fill, (230, 200, 90))
    loading = [(40, 70, 50), (70, 50, 40), (40, 50, 80), (70, 60, 30), (60, 40, 70)]
    for n, fill in enumerate(loading, 1):
        png(os.path.join(OUT, "loading_%02d.png" % n), 800, 480, fill, (200, 200, 200))
    # The board under a loading tip, stretched to the tip's size (the loading page is up before any atlas).
    png(os.path.join(OUT, "UI_loading_tip_board.png"), 64, 64, (30, 30, 30), (200, 200, 200))


if __name__ == "__main__":
    main()
