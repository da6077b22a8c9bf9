#!/usr/bin/env python3
"""Writes the pictures of the sample boards under assets/maps/: the tile set board_tiles.png that the TMX
boards name, and map_set.png, the texture of the map-object atlas map_set.plist (written by
tools/gen_boards.py). Like the atlases of tools/gen_atlases.py, each picture shows what it stands for:
every frame's cell in a colour of its own with its name, and every tile a diamond with its number.

    python3 tools/gen_board_images.py            # rewrite the two pictures
    python3 tools/gen_board_images.py --check    # fail when a committed picture differs
"""
import os
import re
import struct
import sys
import zlib

import gen_atlases

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
MAPS = os.path.join(ROOT, "assets", "maps")
TILE_W, TILE_H, TILE_COLUMNS, TILE_ROWS = 128, 64, 8, 3

# What the board tiles mean (by GID); the rest are spare ground tiles.
TILE_NAMES = {1: "path", 8: "fort", 9: "yellow", 10: "blue", 11: "red", 13: "green",
              17: "east", 18: "west", 19: "south", 20: "north", 21: "mark"}
# Ground tiles are solid diamonds; marker and direction tiles are only an outline and a word, since the
# boards lay them over the ground.
GROUND_COLOURS = {1: (196, 170, 120), 8: (150, 150, 150), 9: (230, 200, 60), 10: (80, 120, 230),
                  11: (220, 70, 60), 13: (80, 180, 90)}


def png_rgba(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def text(rows, x0, y0, line, colour):
    for k, ch in enumerate(line):
        glyph = gen_atlases.GLYPHS.get(ch, gen_atlases.GLYPHS["."])
        for gy in range(gen_atlases.GLYPH_H):
            for gx in range(gen_atlases.GLYPH_W):
                if glyph[gy][gx] == "#":
                    px = (x0 + k * gen_atlases.ADVANCE + gx) * 4
                    rows[y0 + gy][px:px + 4] = colour


def board_tiles():
    width, height = TILE_W * TILE_COLUMNS, TILE_H * TILE_ROWS
    rows = [bytearray(width * 4) for _ in range(height)]
    for index in range(TILE_COLUMNS * TILE_ROWS):
        gid = index + 1
        x0, y0 = (index % TILE_COLUMNS) * TILE_W, (index // TILE_COLUMNS) * TILE_H
        ground = GROUND_COLOURS.get(gid)
        for y in range(TILE_H):
            # The diamond's half width on this row.
            half = (TILE_W / 2) * (1 - abs(y + 0.5 - TILE_H / 2) / (TILE_H / 2))
            left, right = int(round(TILE_W / 2 - half)), int(round(TILE_W / 2 + half))
            row = rows[y0 + y]
            for x in range(left, right):
                edge = x in (left, right - 1)
                if ground:
                    colour = bytes(c * 3 // 5 for c in ground) if edge else bytes(ground)
                    row[(x0 + x) * 4:(x0 + x) * 4 + 4] = colour + b"\xff"
                elif edge:
                    row[(x0 + x) * 4:(x0 + x) * 4 + 4] = b"\xff\xff\xff\xa0"
        label = "%d %s" % (gid, TILE_NAMES.get(gid, "tile"))
        left = x0 + (TILE_W - len(label) * gen_atlases.ADVANCE) // 2
        text(rows, left, y0 + (TILE_H - gen_atlases.GLYPH_H) // 2, label,
             b"\x00\x00\x00\xff" if ground else b"\xff\xff\xff\xff")
    return png_rgba(width, height, rows)


def map_set():
    """The map-object texture, from the frames of map_set.plist (each 128 x 128, 16 to a row)."""
    with open(os.path.join(MAPS, "map_set.plist"), encoding="utf-8") as f:
        plist = f.read()
    names = re.findall(r"<key>([^<]+\.png)</key>", plist)
    size = re.search(r"<key>size</key><string>\{(\d+),(\d+)\}</string>", plist)
    width, height = int(size.group(1)), int(size.group(2))
    saved = gen_atlases.CELL, gen_atlases.COLUMNS
    gen_atlases.CELL, gen_atlases.COLUMNS = 128, width // 128
    try:
        data = gen_atlases.png(width, height, names)
    finally:
        gen_atlases.CELL, gen_atlases.COLUMNS = saved
    return data


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for name, data in (("board_tiles.png", board_tiles()), ("map_set.png", map_set())):
        path = os.path.join(MAPS, name)
        if check:
            with open(path, "rb") as f:
                if f.read() != data:
                    stale.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        sys.exit("out of date (run tools/gen_board_images.py): " + ", ".join(stale))
    return 0


if __name__ == "__main__":
    sys.exit(main())
