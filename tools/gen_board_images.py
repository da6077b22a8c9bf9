#!/usr/bin/env python3
"""Writes the pictures of the sample boards under assets/maps/: the tile set board_tiles.png that the TMX
boards name, and map_set.png, the texture of the map-object atlas map_set.plist (written by
tools/gen_boards.py). Like the atlases of tools/gen_atlases.py, each picture shows what it stands for
(tools/sample_art.py): fortresses, shops and marks on the board, and tiles of paved ground.

    python3 tools/gen_board_images.py            # rewrite the two pictures
    python3 tools/gen_board_images.py --check    # fail when a committed picture differs
"""
import os
import re
import sys

import gen_atlases
import sample_art
import sample_canvas

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
MAPS = os.path.join(ROOT, "assets", "maps")
TILE_W, TILE_H, TILE_COLUMNS, TILE_ROWS = 128, 64, 8, 3

# The board tiles by GID (tools/gen_boards.py): path 1, fortress ground 8, the zone colours 9-13, the
# directions 17-20 and the marker 21; the rest are spare ground tiles.
GID_MARK = 21
GROUND_COLOURS = {1: (196, 170, 120), 8: (150, 150, 150), 9: (230, 200, 60), 10: (80, 120, 230),
                  11: (220, 70, 60), 13: (80, 180, 90)}


def ground_tile(pen, colour):
    """A ground diamond: a lit top face, a darker rim and a faint inner line, like a paved cell."""
    top = pen.poly((32, 0.5), (63.5, 16), (32, 31.5), (0.5, 16))
    pen.fill(top, sample_canvas.shade(colour, 0.55))
    inner = pen.poly((32, 2), (60.5, 16), (32, 30), (3.5, 16))
    pen.fill(inner, pen.vgrad((2, sample_canvas.shade(colour, 1.15)), (30, sample_canvas.shade(colour, 0.85))))
    pen.fill(pen.outline(pen.poly((32, 5), (54.5, 16), (32, 27), (9.5, 16)), 0.6), sample_canvas.shade(colour, 1.3), 0.6)


# Screen directions of the board's axes: tile x grows down and to the right, tile y down and to the left.
ARROWS = {17: (1, 0.5), 18: (-1, -0.5), 19: (-1, 0.5), 20: (1, -0.5)}


def direction_tile(pen, gid):
    """A walking-direction mark laid over the ground: a pale chevron pointing the way."""
    dx, dy = ARROWS[gid]
    length = (dx * dx + dy * dy) ** 0.5
    ux, uy = dx / length, dy / length
    nx, ny = -uy, ux
    cx, cy = 32, 16
    tip = (cx + ux * 9, cy + uy * 9)
    back = (cx - ux * 3, cy - uy * 3)
    shape = sample_canvas.sd_union(
        pen.seg(tip[0], tip[1], back[0] + nx * 7, back[1] + ny * 7, 3),
        pen.seg(tip[0], tip[1], back[0] - nx * 7, back[1] - ny * 7, 3))
    pen.fill(pen.grow(shape, 0.8), (40, 30, 20), 0.35)
    pen.fill(shape, (255, 250, 230), 0.85)


def board_tiles():
    """The tile set: ground diamonds by colour, the walking-direction marks, and clear tiles for the
    marker layers (start cells, the dice, the shops' and fortresses' cells), which only the code reads."""
    width, height = TILE_W * TILE_COLUMNS, TILE_H * TILE_ROWS
    rows = [bytearray(width * 4) for _ in range(height)]
    for index in range(TILE_COLUMNS * TILE_ROWS):
        gid = index + 1
        canvas = sample_canvas.Canvas(TILE_W, TILE_H)
        pen = sample_art.Pen(canvas)
        if gid in GROUND_COLOURS:
            ground_tile(pen, GROUND_COLOURS[gid])
        elif gid in ARROWS:
            direction_tile(pen, gid)
        elif gid != GID_MARK:
            ground_tile(pen, (120, 150, 90))
        x0, y0 = (index % TILE_COLUMNS) * TILE_W, (index // TILE_COLUMNS) * TILE_H
        for y, line in enumerate(canvas.rgba()):
            rows[y0 + y][x0 * 4:(x0 + TILE_W) * 4] = line
    return gen_atlases.png_rgba(width, height, rows)


def map_set():
    """The map-object texture, from the frames of map_set.plist (each 128 x 128, 16 to a row)."""
    with open(os.path.join(MAPS, "map_set.plist"), encoding="utf-8") as f:
        plist = f.read()
    names = re.findall(r"<key>([^<]+\.png)</key>", plist)
    size = re.search(r"<key>size</key><string>\{(\d+),(\d+)\}</string>", plist)
    width, height = int(size.group(1)), int(size.group(2))
    data = gen_atlases.png(width, height, names, cell=128, columns=width // 128)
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
