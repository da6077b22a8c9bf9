#!/usr/bin/env python3
"""Writes the layouts of the scenario selection page under assets/ccbi/Scenario/: the page
(SelectScenarioUI: the list of rows on the left, the map with its fifty icon places on the right, the five
reward holders, the day's count and timer and the start button below the map), one list row
(SelectScenarioButton), one map icon (SelectScenarioIcon) and one reward (SelectScenarioUiItem), in the
project's JSON layout format (Engine/Layout/FORMAT.md), with every member and handler the screens bind.
The page lies under the lobby's top bar, inside the 800 x 430 points below it. Run from anywhere; the
output is committed:

    python3 tools/gen_scenario_layouts.py            # rewrite them
    python3 tools/gen_scenario_layouts.py --check    # fail when a committed file differs
    python3 tools/gen_scenario_layouts.py --frames   # print the sprite frames the layouts name
"""
import os
import sys

import layout_output

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "ccbi", "Scenario")
FONT = "Helvetica-Bold"
FULL = {"width": 100, "height": 100, "unit": "percent"}
FRAMES = set()
ROW = (300, 58)       # a list row
MAP = (338, 150, 452, 272)  # the map: left, bottom, width, height
SLOTS = (10, 5)       # icon places: columns x rows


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


def panel(frame, pos, size, **props):
    FRAMES.add(frame)
    return node("Scale9Sprite", None, pos, frame=frame, preferredSize=list(size), **props)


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
    return node("ControlButton", member, pos, handler=handler, title={"normal": ""}, titleFontSize=18,
                background={"normal": frame, "highlighted": pressed}, preferredSize=list(size), **props)


def colour_layer(pos, size, colour, opacity=255, member=None):
    return node("LayerColor", member, pos, color=list(colour), opacity=opacity, size=list(size))


def document(cls, children, size=FULL):
    return {"format": "morvel-layout", "version": 1,
            "root": {"type": "Layer", "class": cls, "size": size, "children": children}}


def shadowed(member, back, pos, size, align="left", anchor=(0, 0.5), colour=(255, 255, 255)):
    """A label over its dark copy one point down and right."""
    return [label(back, (pos[0] + 1, pos[1] - 1), size, align=align, anchor=anchor, colour=(20, 26, 34)),
            label(member, pos, size, align=align, anchor=anchor, colour=colour)]


# ---- the page -----------------------------------------------------------------------------------
def page():
    left, bottom, width, height = MAP
    places = []
    columns, rows = SLOTS
    for m in range(1, columns * rows + 1):
        c, r = (m - 1) % columns, (m - 1) // columns
        x = left + 26 + c * (width - 52) / (columns - 1)
        y = bottom + height - 70 - r * (height - 106) / (rows - 1)  # room above for the focus panel
        places.append(group("_nScenario_%d" % m, (round(x), round(y)), None))
    rewards = [group("_nReward_%d" % n, (372 + 66 * (n - 1), 96), None) for n in range(1, 6)]
    no_more = group("_nNoMore", (0, 0), [
        colour_layer((left, bottom), (width, height), (10, 14, 20), opacity=170),
        label("_tNoNore_s", (left + width / 2 + 1, bottom + height / 2 - 1), 22, colour=(20, 26, 34)),
        label("_tNoNore", (left + width / 2, bottom + height / 2), 22, colour=(255, 210, 120)),
    ], visible=False)
    children = [
        colour_layer((0, 0), (800, 430), (34, 50, 66)),
        colour_layer((10, 10), (318, 412), (24, 36, 48)),
        # Placed by its centre, as the list's scroll layer reads the view's position.
        node("ScrollView", "_scrollView", (14 + (ROW[0] + 10) / 2, 16 + 200), viewSize=[ROW[0] + 10, 400],
             direction="vertical", anchor=[0.5, 0.5], ignoreAnchor=False),
        colour_layer((14, 16), (310, 14), (24, 36, 48), opacity=160, member="_nGradation"),
        panel("frame_list_single_dis.png", (left + width / 2, bottom + height / 2), (width, height)),
        colour_layer((left + 6, bottom + 6), (width - 12, height - 12), (58, 92, 70)),
    ] + places + [
        no_more,
        label("_trewardrist", (344, 136), 14, align="left", anchor=(0, 0.5), colour=(170, 220, 255)),
    ] + rewards + [
        label("_tCount", (344, 40), 14, align="left", anchor=(0, 0.5), colour=(170, 220, 255)),
        label("_vCount", (470, 40), 15, align="left", anchor=(0, 0.5), colour=(255, 236, 150)),
        label("_tTimer", (344, 18), 14, align="left", anchor=(0, 0.5), colour=(170, 220, 255)),
        label("_vTimer", (470, 18), 15, align="left", anchor=(0, 0.5), colour=(255, 236, 150)),
        button("_btnStart", "onBtn_start", (700, 66), (160, 70), "button_start_multi.png",
               "button_start_multi_on.png"),
    ]
    return document("SelectScenarioUI", children)


# ---- a row --------------------------------------------------------------------------------------
def row():
    w, h = ROW
    children = [
        button("_btnScenario_Item", "onBtn_scenario_item", (w / 2, h / 2), (w, h - 4), "frame_list_single.png"),
    ] + shadowed("_tScenarioList_Title", "_tScenarioList_Title_back", (14, h / 2 + 10), 16) + [
        label("_tScenarioList_Description", (14, h / 2 - 12), 12, align="left", anchor=(0, 0.5),
              colour=(210, 224, 236)),
        group("_nLock", (0, 0), [sprite(None, "lobby_lock.png", (28, h / 2), scale=0.45)] +
              shadowed("_tLock", "_tLock_back", (52, h / 2), 14, colour=(255, 210, 120)), visible=False),
    ]
    return document("SelectScenarioButton", children, {"width": w, "height": h})


# ---- an icon ------------------------------------------------------------------------------------
def icon():
    info = group("_nScenarioInfo", (0, 52), [
        panel("UI_popup_alert_bg.png", (0, 0), (150, 52)),
        sprite("_sDiceImage", "lobby_shop_dice_dis.png", (-52, 0), scale=0.5),
        label("_tScenarioName", (12, 10), 12, dimensions=[100, 0]),
        label("_tDiceName", (12, -10), 11, colour=(255, 236, 150), dimensions=[100, 0]),
    ], visible=False)
    children = [
        group("_nFocus", (0, 6), [sprite(None, "frame_list_single_on.png", (0, 0), scale=[0.16, 0.5])],
              visible=False),
        sprite("_sScenario", "single_lobby_icon.png", (0, 0), scale=0.5),
        group("_nClear", (0, -14), [label("_tClear", (0, 0), 11, colour=(150, 255, 150))], visible=False),
        info,
    ]
    return document("SelectScenarioIcon", children, {"width": 0, "height": 0})


# ---- a reward -----------------------------------------------------------------------------------
def reward():
    lord = group("_nCardLord", (0, 0), [
        sprite("_sBack", "lobby_card_frame.png", (0, 0), scale=0.5),
        sprite("_sFace", "UI_char_2_aldric.png", (0, 2), scale=0.5),
        sprite("_sFrame", "lobby_card_frame.png", (0, 0), scale=0.5),
        label("_tName", (0, -22), 10),
        label("_tLevelBack", (19, 19), 10, colour=(20, 26, 34)),
        label("_tLevel", (18, 20), 10),
    ], visible=False)
    cube = group("_nCube", (0, 0), [sprite("_sCube", "icon_reward_cube_01.png", (0, 0), scale=0.6)],
                 visible=False)
    money = group("_nGameMoney", (0, 0), [
        sprite("_sGameMoney", "icon_reward_coin.png", (0, 4), scale=0.6),
        label("_vGameMoney", (0, -20), 12, colour=(255, 236, 150)),
    ], visible=False)
    general = group("_nCardGeneral", (0, 0), [
        sprite("_cardBgFrame", "lobby_card_frame.png", (0, 0), scale=0.5),
        sprite("_generalSprite", "UI_char_2_gen01.png", (0, 4), scale=0.5),
        sprite("_cardOutLineFrame", "lobby_card_frame.png", (0, 0), scale=0.5),
        label("_generalNameLabel", (0, -22), 10),
        label("_hpLabel", (-16, 16), 9),
        label("_strLabel", (0, 16), 9),
        label("_intLabel", (16, 16), 9),
        label("_tCardCount", (0, -32), 10, colour=(255, 236, 150)),
    ], visible=False)
    children = [panel("UI_popup_alert_bg.png", (0, 0), (60, 60)), lord, cube, money, general,
                label("_tItemCount", (0, -20), 12, visible=False)]
    return document("SelectScenarioReward", children, {"width": 0, "height": 0})


LAYOUTS = {
    "SelectScenarioUI": page,
    "SelectScenarioButton": row,
    "SelectScenarioIcon": icon,
    "SelectScenarioUiItem": reward,
}


def main():
    return layout_output.main(LAYOUTS, OUT, FRAMES, "gen_scenario_layouts.py")


if __name__ == "__main__":
    sys.exit(main())
