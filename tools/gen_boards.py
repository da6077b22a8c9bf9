#!/usr/bin/env python3
"""Writes the sample boards (isometric TMX maps) and the map-object atlas description under assets/maps/.

Each board is a rectangular ring of path cells on the "baseground" layer, optionally with a bridge
across the middle that makes two forks. Cells along the ring are given a kind by a pattern string:
  F  a fortress (one "prop_fortress_<id>" layer each, ids taken in order from the board's id list)
  1..8  a shop cell of that shop id (one "prop_shop_<id>" layer per kind)
  P  a plain path cell
The start cell closes the ring. Run from the repository root: python3 tools/gen_boards.py
The output is committed, so the build does not need Python.
"""

import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "maps")

TILE_W, TILE_H = 128, 64
GID_PATH = 1
GID_NEUTRAL = 8
GID_DIRECTION = {"east": 17, "west": 18, "south": 19, "north": 20}
GID_MARK = 21

# The first tutorial's fortresses in ring order (see board_tutorial below).
TUTORIAL_IDS = [2004, 1064, 2001, 2016, 2017, 2009, 2018, 2019, 1063, 2020, 2021, 2022, 2023]

BOARDS = [
    {
        # 28 cells; a run of three, runs of two and four, the start between two runs.
        "name": "board_01",
        "size": (14, 14),
        "rect": (2, 2, 9, 9),
        "start_offset": 3,
        "pattern": "FFF5FF6FFFF3PFF1PP2PFFP4FPF",
        "fortress_ids": list(range(1001, 1016)),
        "pre_owned": {},
        "bridge": None,
    },
    {
        # 36 ring cells and an 8-cell bridge: two forks; every shop kind.
        "name": "board_02",
        "size": (14, 14),
        "rect": (1, 1, 10, 10),
        "start_offset": 2,
        "pattern": "FF" "5FF6F1FF2" "FFF3FFP4F" "FFPFF7PFF" "P8FFFF",
        "fortress_ids": list(range(1016, 1033)) + [2002, 2003, 2005, 2006, 2007, 2008],
        "pre_owned": {},
        "bridge": {"x": 6, "pattern": "PP7PP8PP"},
    },
    {
        # 40 cells; every shop kind; two touching pre-owned blue fortresses.
        "name": "board_03",
        "size": (16, 16),
        "rect": (1, 2, 12, 11),
        "start_offset": 4,
        "pattern": "FFF5FFFF1FF2FFFP3FFF4FF6FFF7FFFF8FFFPFF",
        "fortress_ids": list(range(1033, 1062)),
        "pre_owned": {1036: (1, 0), 1037: (1, 1)},
        "bridge": None,
    },
    {
        # 20 cells for the tutorial, holding the fortresses its scripted turns name where its scripted
        # dice walk: in the first tutorial the local player buys on cells 7, 16 and 1, the computer buys
        # cell 6 and pays tolls on cells 12 (1063, given to the local player) and 16, and the local
        # player's guided throw lands on cell 6 for the siege.
        "name": "board_tutorial",
        "size": (12, 12),
        "rect": (3, 3, 8, 8),
        "start_offset": 2,
        "pattern": "FF5FFFF3F6FFFF1F2F4",
        "fortress_ids": TUTORIAL_IDS,
        "pre_owned": {},
        "bridge": None,
    },
]


def tutorial_board(name, swaps):
    """Another tutorial's board: the first tutorial's ring with some of its fortresses changing places,
    so that the fortresses that tutorial's script names stand where its scripted dice walk."""
    ids = list(TUTORIAL_IDS)
    for a, b in swaps:
        i, j = ids.index(a), ids.index(b)
        ids[i], ids[j] = ids[j], ids[i]
    board = dict(next(b for b in BOARDS if b["name"] == "board_tutorial"))
    board["name"] = name
    board["fortress_ids"] = ids
    return board


# The second tutorial: the local player's siege in round 4 lands on cell 11 (blue's buy of round 2), which
# holds the important 2017 there, so that holding it with 1063 wins the tutorial at its last step.
BOARDS.append(tutorial_board("board_tutorial_2", [(2017, 2019)]))

# The third tutorial walks the first tutorial's ring with its own cells. Everybody leaves the one start; the
# scripted throws land the local player on 7 (buy), 11 (buy), 13 (the siege of the fourth seat's new
# fortress, strengthened to the largest size), 16 (buy of 2016) and 18 (the upgrade cell, raising 2016).
# The fourth seat's first throw ends on the warp cell (5): its warp goes to the first free fortress of
# size 2 ahead (11, 2024), where it declines the first fortress of its script, so that its second throw
# buys 13 (2013, also standing at size 2) before the local player's siege; won at size 2, the local player
# raises it to the largest size at once. The second seat's second throw takes the same warp on to the
# next one (12, 2014), the third seat besieges the local player's 7 and lands on 13 for the duel. The
# fortresses the lesson opens with at the largest size stand where nobody but their owner stops, and so
# does the recruiting centre (19).
BOARDS.append({
    "name": "board_tutorial_3",
    "size": (12, 12),
    "rect": (3, 3, 8, 8),
    "start_offset": 2,
    "pattern": "FFFF5FFFFFFFFFFFF63",
    "fortress_ids": [2018, 2004, 2001, 2017, 2015, 2009, 2003, 2022, 1063, 2024, 2014, 2013, 2021, 2005, 2016,
                     2023],
    "pre_owned": {},
    "bridge": None,
})

# The fourth tutorial walks a ring of 24: the local player's scripted throws land on cell 4 (his buy of
# 2001), 13 (the siege of the second seat's 2012), 21 (the first artifice lesson's card), 9 (the second)
# and 21 again (the third, swapping 2001 for 2009, the second seat's buy on cell 7). The recruiting centre
# (12) stands where no scripted throw ends: the script's recruiting choice (2009) is the second seat's.
BOARDS.append({
    "name": "board_tutorial_4",
    "size": (13, 13),
    "rect": (3, 3, 9, 9),
    "start_offset": 2,
    "pattern": "FFFFPFFP45F3FFF6FFPF4FP",
    "fortress_ids": [2004, 2017, 2016, 2001, 2018, 2009, 2019, 2012, 2020, 2021, 2022, 2023, 1063, 1064],
    "pre_owned": {},
    "bridge": None,
})


def ring_cells(rect, start_offset):
    """The ring in walking order from the start cell's first step (towards its left neighbour, the
    first listed one), ending on the start cell."""
    x0, y0, x1, y1 = rect
    start = (x0 + start_offset, y0)
    cells = []
    x, y = start
    for cx in range(x - 1, x0 - 1, -1):  # left along the top edge
        cells.append((cx, y0))
    for cy in range(y0 + 1, y1 + 1):  # down the left edge
        cells.append((x0, cy))
    for cx in range(x0 + 1, x1 + 1):  # right along the bottom edge
        cells.append((cx, y1))
    for cy in range(y1 - 1, y0 - 1, -1):  # up the right edge
        cells.append((x1, cy))
    for cx in range(x1 - 1, start[0] - 1, -1):  # left along the top edge to the start
        cells.append((cx, y0))
    assert cells[-1] == start, cells[-1]
    assert len(cells) == len(set(cells))
    return start, cells


def direction_of(cell, rect):
    x0, y0, x1, y1 = rect
    x, y = cell
    if y in (y0, y1):
        return "west"
    return "north"


def csv(width, height, gids):
    rows = []
    for y in range(height):
        rows.append(",".join(str(gids.get((x, y), 0)) for x in range(width)))
    return ",\n".join(rows)


def layer(name, width, height, gids, props=None, visible=True):
    out = ['  <layer name="%s" width="%d" height="%d"%s>' % (name, width, height, "" if visible else ' visible="0"')]
    if props:
        out.append("   <properties>")
        for key, value in props:
            out.append('    <property name="%s" value="%s"/>' % (key, value))
        out.append("   </properties>")
    out.append('   <data encoding="csv">')
    out.append(csv(width, height, gids))
    out.append("   </data>")
    out.append("  </layer>")
    return "\n".join(out)


def tileset():
    out = [
        ' <tileset firstgid="1" name="board_tiles" tilewidth="%d" tileheight="%d" tilecount="24" columns="8">'
        % (TILE_W, TILE_H),
        '  <image source="board_tiles.png" width="%d" height="%d"/>' % (8 * TILE_W, 3 * TILE_H),
    ]
    for word, gid in sorted(GID_DIRECTION.items(), key=lambda item: item[1]):
        out.append('  <tile id="%d"><properties><property name="direction" value="%s"/></properties></tile>'
                   % (gid - 1, word))
    out.append(" </tileset>")
    return "\n".join(out)


def build(board):
    width, height = board["size"]
    rect = board["rect"]
    start, ring = ring_cells(rect, board["start_offset"])
    pattern = board["pattern"]
    if len(pattern) != len(ring) - 1:
        sys.exit("%s: pattern has %d cells, the ring %d" % (board["name"], len(pattern), len(ring) - 1))
    kinds = dict(zip(ring[:-1], pattern))
    kinds[start] = "S"
    directions = {cell: direction_of(cell, rect) for cell in ring}
    bridge = board["bridge"]
    if bridge:
        bx = bridge["x"]
        cells = [(bx, y) for y in range(rect[1] + 1, rect[3])]
        if len(cells) != len(bridge["pattern"]):
            sys.exit("%s: bridge pattern has %d cells, the bridge %d" % (board["name"], len(bridge["pattern"]), len(cells)))
        for cell, kind in zip(cells, bridge["pattern"]):
            kinds[cell] = kind
            directions[cell] = "south"

    ground = {}
    fortresses = []  # (id, cell)
    shops = {}  # shop id -> cells
    # Every listed id lands on the board: a pattern with fewer fortress cells than ids is a mistake.
    fortress_cells = sum(1 for c in kinds.values() if c == "F")
    if fortress_cells != len(board["fortress_ids"]):
        sys.exit("%s: %d fortress cells for %d fortress ids" % (board["name"], fortress_cells, len(board["fortress_ids"])))
    ids = iter(board["fortress_ids"])
    # Fortress ids follow the ring order (then the bridge), so the report reads in order.
    ordered = ring[:-1] + ([c for c in kinds if c not in ring] if bridge else [])
    for cell in ordered:
        kind = kinds[cell]
        if kind == "F":
            fortresses.append((next(ids), cell))
            ground[cell] = GID_NEUTRAL
        else:
            ground[cell] = GID_PATH
            if kind.isdigit():
                shops.setdefault(int(kind), []).append(cell)
    ground[start] = GID_PATH

    x0, y0, x1, y1 = rect
    inside = ((x0 + x1) // 2 - 1, (y0 + y1) // 2 + 1) if bridge else ((x0 + x1) // 2, (y0 + y1) // 2)
    npc = (inside[0], inside[1] - 1)
    counter = (inside[0] + 1, inside[1])
    prev = (start[0] + 1, start[1])

    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<map version="1.2" orientation="isometric" renderorder="right-down" width="%d" height="%d" '
        'tilewidth="%d" tileheight="%d">' % (width, height, TILE_W, TILE_H),
        tileset(),
        layer("baseground", width, height, ground),
        layer("direction", width, height, {c: GID_DIRECTION[d] for c, d in directions.items()}),
        layer("startposition", width, height, {start: GID_MARK}, [
            ("offsetx", 0), ("offsety", 24), ("fortressoffsetx", 0), ("fortressoffsety", -8),
            ("nameboardoffsetx", 0), ("nameboardoffsety", -40), ("groundoffsetx", 0), ("groundoffsety", -32),
            ("touchoffsetx", 0), ("touchoffsety", 0), ("soldiercountindexx", counter[0]),
            ("soldiercountindexy", counter[1]), ("tilecenteroffsety", -32)]),
        layer("dice", width, height, {inside: GID_MARK}, [("offsetx", 0), ("offsety", 0), ("diceoffsety", 16)]),
        layer("npcposition", width, height, {npc: GID_MARK}),
    ]
    for seat in range(1, 5):
        parts.append(layer("player%dpos" % seat, width, height, {start: GID_MARK}))
    for seat in range(1, 5):
        parts.append(layer("player%dprev" % seat, width, height, {prev: GID_MARK}))
    for fortress_id, cell in fortresses:
        props = [("fortressid", fortress_id)]
        if fortress_id in board["pre_owned"]:
            colour, size = board["pre_owned"][fortress_id]
            props += [("color", colour), ("size", size)]
        parts.append(layer("prop_fortress_%d" % fortress_id, width, height, {cell: GID_MARK}, props))
    for shop_id in sorted(shops):
        parts.append(layer("prop_shop_%d" % shop_id, width, height, {c: GID_MARK for c in shops[shop_id]},
                           [("shopid", shop_id)]))
    parts.append("</map>")
    return "\n".join(parts) + "\n"


ATLAS_FRAMES = (
    ["map_cas_%02d%s.png" % (n, suffix) for n in range(1, 5) for suffix in ("", "_a", "_b", "_c", "_d")]
    + ["map_cas_%02d_effect.png" % n for n in range(1, 5)]
    + ["map_cas_%02d_effect_line.png" % n for n in range(1, 5)]
    + ["map_cas_effect_%s_64_24.png" % c for c in "abcd"]
    + ["map_cas_up%s.png" % s for s in ("", "_a", "_b", "_c", "_d")]
    + ["map_r_important.png", "map_u_01.png", "map_u_02.png", "map_u_03.png", "map_u_04.png", "map_u_05.png",
       "map_u_06.png", "map_u_07_1.png"]
    + ["map_volcano_%02d.png" % n for n in range(1, 5)] + ["map_volcano_fire_%02d.png" % n for n in (3, 4)]
    + ["map_garden.png", "map_book.png", "map_book_int.png", "map_book_str.png", "map_book_plus.png",
       "map_box.png", "map_dice_count.png", "map_arrow.png", "map_arrow_bottom.png", "map_close.png",
       "map_danki.png", "map_danki_click.png"]
    + ["UI_game_num_%d.png" % n for n in range(0, 10)]
    + ["map_volcano_gage.png", "map_volcano_boom.png"]
)


def atlas():
    cell = 128
    columns = 16
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>", "    <key>frames</key>", "    <dict>"]
    for i, name in enumerate(ATLAS_FRAMES):
        x, y = (i % columns) * cell, (i // columns) * cell
        out += ["        <key>%s</key>" % name, "        <dict>",
                "            <key>frame</key><string>{{%d,%d},{%d,%d}}</string>" % (x, y, cell, cell),
                "            <key>offset</key><string>{0,0}</string>",
                "            <key>rotated</key><false/>",
                "            <key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>" % (cell, cell),
                "            <key>sourceSize</key><string>{%d,%d}</string>" % (cell, cell),
                "        </dict>"]
    rows = (len(ATLAS_FRAMES) + columns - 1) // columns
    out += ["    </dict>", "    <key>metadata</key>", "    <dict>",
            "        <key>format</key><integer>2</integer>",
            "        <key>realTextureFileName</key><string>map_set.png</string>",
            "        <key>size</key><string>{%d,%d}</string>" % (columns * cell, rows * cell),
            "        <key>textureFileName</key><string>map_set.png</string>",
            "    </dict>", "</dict>", "</plist>"]
    return "\n".join(out) + "\n"


CCBI_OUT = os.path.join(ROOT, "assets", "ccbi", "MapObjects")


def sprite(member, frame, **extra):
    node = {"type": "Sprite", "frame": frame, "anchor": [0.5, 0]}
    if member:
        node["member"] = member
    node.update(extra)
    return node


def scale_in(length):
    return {"scale": [{"time": 0, "value": 0.2, "easing": "backOut"}, {"time": length, "value": 1}]}


def scale_out(length):
    return {"scale": [{"time": 0, "value": 1}, {"time": length, "value": 0.2}],
            "opacity": [{"time": 0, "value": 255}, {"time": length, "value": 0}]}


def pulse(length):
    return {"scale": [{"time": 0, "value": 1}, {"time": length / 2, "value": 1.1}, {"time": length, "value": 1}]}


def layout(cls, children, sequences, auto=None, custom=None, animations=None):
    # Whole-object animations go on a plain node under the root: the root itself is never animated.
    if animations:
        children = [{"type": "Node", "animations": animations, "children": children}]
    root = {"type": "Layer", "class": cls, "children": children}
    if custom:
        root["custom"] = custom
    doc = {"format": "morvel-layout", "version": 1, "root": root, "sequences": sequences}
    if auto:
        doc["autoPlay"] = auto
    return doc


def seq(name, length, loop=False, sounds=None):
    out = {"name": name, "length": length}
    if loop:
        out["next"] = name
    if sounds:
        out["sounds"] = [{"time": 0, "file": f} for f in sounds]
    return out


def plain_marker(cls, frame):
    return layout(cls, [sprite("", frame, animations={"MapCastleDefault": pulse(0.8)})],
                  [seq("MapCastleDefault", 0.8, loop=True)])


def layouts():
    castle = layout("MapCastle", [
        {"type": "Node", "member": "_sCastleNode",
         "children": [{"type": "Sprite", "frame": "map_close.png", "anchor": [0.5, 0]}],
         "visible": False},
        sprite("_sCastle", "map_cas_01.png", animations={
            "MapCastle1Out": scale_out(0.3), "MapCastle1In": scale_in(0.4), "MapCastle4In": scale_in(0.6),
            "MapCastle1_NoSound": scale_in(0.4), "MapCastleEffect": pulse(0.6)}),
        sprite("_effect", "map_cas_01_effect.png"),
        sprite("_effectLine", "map_cas_01_effect_line.png"),
    ], [
        seq("MapCastleDefault", 1.0, loop=True),
        seq("MapCastle1In", 0.4, sounds=["common/sound/effect/24_fortress_color.ogg"]),
        seq("MapCastle1Out", 0.3),
        seq("MapCastleEffect", 0.6, loop=True),
        seq("MapCastle4In", 0.6, sounds=["common/sound/effect/22_effect_22.ogg"]),
        seq("MapCastle1_NoSound", 0.4),
    ])
    volcano = layout("MapVolcano", [
        sprite("_sVolcanoLevel1", "map_volcano_01.png"),
        sprite("_sVolcanoLevel2", "map_volcano_02.png"),
        sprite("_sVolcanoLevel3", "map_volcano_03.png"),
        sprite("_sVolcanoLevel4", "map_volcano_04.png", animations={"level3": pulse(1.0)}),
        sprite("_sFireLevel3", "map_volcano_fire_03.png", animations={"level2": pulse(1.0)}),
        sprite("_sFireLevel4", "map_volcano_fire_04.png", animations={"level3": pulse(1.0)}),
    ], [seq("Default", 1.0, loop=True), seq("level2", 1.0, loop=True), seq("level3", 1.0)],
        custom={"VocalnoExplode": 1.5})
    # The gauge's bar is a layer filled from below by its y scale; the boom shows while "level3" plays.
    gage = layout("MapVolcanoGage", [
        {"type": "Layer", "member": "_gageLayer", "visible": False,
         "children": [{"type": "Sprite", "frame": "map_volcano_gage.png", "anchor": [0.5, 0]}]},
        sprite("_sBoom", "map_volcano_boom.png", visible=False, animations={
            "level3": {"visible": [{"time": 0, "value": True}, {"time": 1.0, "value": False}],
                       "scale": [{"time": 0, "value": 0.2, "easing": "backOut"}, {"time": 0.5, "value": 1}]}}),
    ], [seq("Default", 1.0, loop=True), seq("level2", 1.0, loop=True), seq("level3", 1.0)])
    recruiting = layout("MapRecruiting", [
        sprite("_sRecruiting", "map_cas_up.png",
               animations={"MapCastleSolIn": scale_in(0.4), "MapCastleSolOut": scale_out(0.3)}),
    ], [seq("MapCastleSolIn", 0.4), seq("MapCastleSolOut", 0.3)])
    garden = layout("MapGarden", [
        {"type": "Sprite", "frame": "map_garden.png", "anchor": [0.5, 0],
         "animations": {"contaminate": {"color": [{"time": 0, "value": [255, 255, 255]},
                                                  {"time": 0.5, "value": [150, 60, 200]}]},
                        "poison": {"color": [{"time": 0, "value": [150, 60, 200]}]},
                        "clean": {"color": [{"time": 0, "value": [150, 60, 200]},
                                            {"time": 0.5, "value": [255, 255, 255]}]}}},
    ], [seq("idle", 1.0, loop=True), seq("contaminate", 0.5), seq("poison", 1.0, loop=True), seq("clean", 0.5)])
    chest = layout("MapTreasureChestIcon", [
        sprite("_sChestIcon", "map_box.png", animations={"get": scale_out(0.5)}),
    ], [seq("get", 0.5)])
    dice = layout("MapDiceCount", [
        sprite("", "map_dice_count.png"),
        {"type": "Label", "member": "_vCount", "text": "", "font": "common/Font/Helvetica-Bold.ttf",
         "fontSize": 24, "hAlign": "center", "position": [0, 24]},
    ], [seq("MapDiceCount", 0.5)], animations={"MapDiceCount": scale_in(0.5)})
    book = layout("MapBookIcon", [
        sprite("", "map_book.png"),
        sprite("_nInt1", "map_book_int.png", position=[-24, 40]),
        sprite("_nStr1", "map_book_str.png", position=[-24, 40]),
        sprite("_sPlus1", "map_book_plus.png", position=[0, 40]),
        sprite("_sCount1", "UI_game_num_0.png", position=[20, 40]),
        {"type": "Node", "member": "_nSecond", "position": [0, 70], "children": [
            sprite("_nInt2", "map_book_int.png", position=[-24, 0]),
            sprite("_nStr2", "map_book_str.png", position=[-24, 0]),
        ]},
        {"type": "Node", "member": "_nSecondValue", "position": [0, 70], "children": [
            sprite("_sPlus2", "map_book_plus.png", position=[0, 0]),
            sprite("_sCount2", "UI_game_num_0.png", position=[20, 0]),
        ]},
    ], [seq("MapBookDefault", 1.0, loop=True), seq("MapBookDefaultSelect", 0.5),
        seq("MapBookDefaultSelectDouble", 0.5), seq("MapBookDefaultSelectIn", 0.3)],
        animations={"MapBookDefaultSelect": scale_out(0.5), "MapBookDefaultSelectDouble": scale_out(0.5),
                    "MapBookDefaultSelectIn": scale_in(0.3)})
    return {
        "Z_MapCastle": castle,
        "MapVolcano": volcano,
        "MapVolcanoGage": gage,
        "Z_MapRecruiting": recruiting,
        "MapGarden": garden,
        "InGameBox": chest,
        "MapDiceCount": dice,
        "MapBookIcon": book,
        "Z_MapArrowEffect": plain_marker("MapArrowEffect", "map_arrow.png"),
        "MapArrowBottomEffect": plain_marker("MapArrowBottomEffect", "map_arrow_bottom.png"),
        "Z_MapCloseEffect": plain_marker("MapCloseEffect", "map_close.png"),
        "Z_MapDankiEffect": plain_marker("MapDankiEffect", "map_danki.png"),
        "Z_MapDankiClick": plain_marker("MapDankiClickEffect", "map_danki_click.png"),
    }


def main():
    os.makedirs(CCBI_OUT, exist_ok=True)
    for name, doc in layouts().items():
        with open(os.path.join(CCBI_OUT, name + ".ccbi"), "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
    os.makedirs(OUT, exist_ok=True)
    for board in BOARDS:
        with open(os.path.join(OUT, board["name"] + ".tmx"), "w", encoding="utf-8") as f:
            f.write(build(board))
    with open(os.path.join(OUT, "map_set.plist"), "w", encoding="utf-8") as f:
        f.write(atlas())


if __name__ == "__main__":
    main()
