#!/usr/bin/env python3
"""Writes the layouts of the lobby's item screens under assets/ccbi/Items/, in the project's JSON layout
format (Engine/Layout/FORMAT.md), with every member, handler and timeline the screens bind:

    ItemMenuUI    the item panel: the dice, cup and cube tabs and the cube badge over the cube tab

Everything lies inside the 800 x 480 screen: the panel below the hub's 50-point top bar, its tabs along
the panel's top edge, its pages under them. Run from anywhere; the output is committed:

    python3 tools/gen_item_layouts.py            # rewrite them
    python3 tools/gen_item_layouts.py --check    # fail when a committed file differs
    python3 tools/gen_item_layouts.py --frames   # print the sprite frames the layouts name
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "ccbi", "Items")
FONT = "Helvetica-Bold"
FULL = {"width": 100, "height": 100, "unit": "percent"}
FRAMES = set()


# ---- node builders ------------------------------------------------------------------------------
def node(kind, member=None, pos=None, children=None, **props):
    n = {"type": kind}
    if member:
        n["member"] = member
    if pos is not None:
        n["position"] = list(pos)
    n.update(props)
    if children:
        n["children"] = children
    return n


def group(member, pos, children, **props):
    return node("Node", member, pos, children, **props)


def sprite(member, frame, pos, **props):
    FRAMES.add(frame)
    return node("Sprite", member, pos, frame=frame, **props)


def label(member, pos, size=16, align="center", anchor=None, colour=None, **props):
    n = node("Label", member, pos, text="", font=FONT, fontSize=size, hAlign=align, **props)
    if anchor is not None:
        n["anchor"] = list(anchor)
    if colour is not None:
        n["color"] = list(colour)
    return n


def button(member, handler, pos, size, frame, pressed=None, **props):
    FRAMES.add(frame)
    pressed = pressed or frame
    FRAMES.add(pressed)
    return node("ControlButton", member, pos, handler=handler, title={"normal": ""}, titleFontSize=16,
                background={"normal": frame, "highlighted": pressed}, preferredSize=list(size), **props)


def colour_layer(pos, size, colour, opacity=255):
    return node("LayerColor", None, pos, color=list(colour), opacity=opacity, size=list(size))


def document(cls, children, sequences=()):
    doc = {"format": "morvel-layout", "version": 1,
           "root": {"type": "Layer", "class": cls, "size": FULL, "children": children}}
    if sequences:
        doc["sequences"] = [{"name": name, "length": length} for name, length in sequences]
    return doc


# ---- the item panel -----------------------------------------------------------------------------
TAB_Y = 404  # the tabs' middle line, on the panel's top edge (the panel is 430 high under the top bar)


def item_menu():
    kids = [colour_layer((0, 0), (800, 430), (34, 50, 66)), colour_layer((0, 0), (800, 380), (44, 62, 80))]
    for tab, member in enumerate(["_tabDice", "_tabCup", "_tabCube"]):
        tab_button = button(member, "onBtn_Tab", (110 + 190 * tab, TAB_Y), (180, 42), "lobby_tab.png",
                            "lobby_tab_on.png", tag=tab, zOrder=tab)
        tab_button["background"]["disabled"] = "lobby_tab_on.png"  # the tab shown is off and lit
        kids.append(tab_button)
    # The cube badge on the cube tab's right end, above every tab.
    kids.append(group("_nCubeOpen", (576, TAB_Y + 12), [
        sprite(None, "lobby_alarm.png", (0, 0), scale=0.8),
        label("_vCubeState", (0, 1), 14, colour=(255, 244, 200)),
    ], zOrder=10, visible=False))
    return document("ItemMenuUI", kids, [("Default", 0.0)])


LAYOUTS = {
    "ItemMenuUI": item_menu,
}


def render(doc):
    return json.dumps(doc, ensure_ascii=False, indent=1) + "\n"


def main():
    args = sys.argv[1:]
    outputs = {os.path.join(OUT, name + ".ccbi"): render(make()).encode("utf-8")
               for name, make in sorted(LAYOUTS.items())}
    if "--frames" in args:
        print("\n".join(sorted(FRAMES)))
        return 0
    if "--check" in args:
        stale = [path for path, data in outputs.items()
                 if not os.path.exists(path) or open(path, "rb").read() != data]
        if stale:
            sys.exit("out of date (run tools/gen_item_layouts.py): " + ", ".join(stale))
        return 0
    os.makedirs(OUT, exist_ok=True)
    for path, data in outputs.items():
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
