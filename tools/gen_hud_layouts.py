#!/usr/bin/env python3
"""Writes the layout files of the match HUD into assets/ccbi/Hud/: the HUD, the four seat panels, the dice
board, the count-down, the emoticon face, the badges, the indicator, the round counter, the turn glow and
the guide banner; and adds the HUD's speech-bubble nodes and timelines to the shared bubble file
assets/ccbi/Effects/Z_InGameTextBubble.ccbi (whose board-bubble part it leaves as it is).

Run from anywhere: python3 tools/gen_hud_layouts.py. The output is committed, so the build never needs
Python. Positions are in design points (800 x 480); the pictures are frames of the sample atlases
(tools/gen_atlases.py lists the HUD's own frames in the "InGameUI" atlas).
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "ccbi", "Hud")
BUBBLE = os.path.join(ROOT, "assets", "ccbi", "Effects", "Z_InGameTextBubble.ccbi")
BOLD = "Helvetica-Bold"
PLAIN = "Helvetica"
CELL = 64.0


def dump(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)
        f.write("\n")


def doc(root, sequences=(), auto=None):
    d = {"format": "morvel-layout", "version": 1, "root": root}
    if sequences:
        d["sequences"] = list(sequences)
    if auto:
        d["autoPlay"] = auto
    return d


def seq(name, length, nxt=None, callbacks=()):
    s = {"name": name, "length": length}
    if nxt:
        s["next"] = nxt
    if callbacks:
        s["callbacks"] = [{"time": t, "name": n} for t, n in callbacks]
    return s


def node(member=None, pos=(0, 0), children=(), name=None, **props):
    n = {"type": "Node", "position": list(pos)}
    if member:
        n["member"] = member
    if name:
        n["name"] = name
    n.update(props)
    if children:
        n["children"] = list(children)
    return n


def sprite(member=None, frame=None, pos=(0, 0), size=None, name=None, **props):
    """A sprite; size (w, h) scales the 64-point sample cell to that size."""
    n = {"type": "Sprite", "position": list(pos)}
    if member:
        n["member"] = member
    if name:
        n["name"] = name
    if frame:
        n["frame"] = frame
    if size:
        n["scale"] = [round(size[0] / CELL, 4), round(size[1] / CELL, 4)]
    n.update(props)
    return n


def label(member=None, text="", pos=(0, 0), size=14, font=BOLD, align="center", name=None, box=None, **props):
    """A text laid in a box (w, h): it wraps at the box's width and is centred in its height; a text that
    needs more room than the box is a layout fault the screen tests report."""
    n = {"type": "Label", "text": text, "font": font, "fontSize": size, "hAlign": align, "vAlign": "center",
         "position": list(pos)}
    if member:
        n["member"] = member
    if name:
        n["name"] = name
    if align == "left":
        n["anchor"] = [0, 0.5]
    elif align == "right":
        n["anchor"] = [1, 0.5]
    n["dimensions"] = list(box) if box else [0, 0]
    n.update(props)
    return n


def line(size, lines=1):
    """The height of a box for that many lines of a font size."""
    return int(size * 1.2 * lines + 3)


def panel9(frame, pos, size, member=None, name=None, **props):
    """A stretched frame (scale-9): its corners keep their size whatever the box."""
    n = {"type": "Scale9Sprite", "frame": frame, "preferredSize": list(size), "position": list(pos)}
    if member:
        n["member"] = member
    if name:
        n["name"] = name
    n.update(props)
    return n


def button(member=None, handler=None, frame=None, pos=(0, 0), size=(40, 40), title="", font_size=12, on=None,
           events=None, **props):
    n = {"type": "ControlButton", "position": list(pos), "preferredSize": list(size),
         "title": {"normal": title}, "titleFontSize": font_size}
    if member:
        n["member"] = member
    if handler:
        n["handler"] = handler
    if frame:
        n["background"] = {"normal": frame, "highlighted": on or frame}
    if events:
        n["events"] = events
    n.update(props)
    return n


def keys(prop, *pairs):
    return {prop: [{"time": t, "value": v} for t, v in pairs]}


def anim(node_desc, sequence, tracks):
    node_desc.setdefault("animations", {})[sequence] = tracks
    return node_desc


# ------------------------------------------------------------------------------------------------
# The seat panels. UI positions: 0 left top, 1 right top, 2 right bottom (the local player), 3 left bottom.
PANEL_W, PANEL_H = 200, 96
HOLDERS = [(6, 378), (594, 378), (594, 6), (6, 6)]  # lower-left corners of the panels by UI position


def panel(position):
    right = position in (1, 2)
    top = position in (0, 1)
    local = position == 2

    def x(v):  # mirror for the right-hand panels
        return PANEL_W - v if right else v

    portrait_x = x(40)
    text_x = x(80)
    text_align = "right" if right else "left"

    full = node(name="full", pos=(0, 0), children=[
        label("_vMilitary", "0", (text_x, 58), 18, align=text_align, box=(104, line(18))),
        label("_tTotalMilitary", "", (text_x, 41), 9, font=PLAIN, align=text_align, box=(104, line(9))),
        label("_vTotalMilitary", "0", (text_x, 29), 12, align=text_align, box=(104, line(12))),
        sprite("_sFrameColor", "in_frame_color.png", (x(100), 94), (200, 4)),
        sprite("_sFrameColorSmall", "in_frame_color.png", (x(100), 2), (200, 4)),
    ])
    compact = node(name="compact", pos=(0, 0), visible=False, children=[
        label("_vMilitaryA", "0", (text_x, 50), 18, align=text_align, box=(104, line(18))),
        label("_vRank_s", "", (x(186), 80), 12, box=(20, line(12))),
        sprite("_sFrameColor_a", "in_frame_color.png", (x(100), 94), (200, 4)),
        sprite("_sFrameColorSmall_a", "in_frame_color.png", (x(100), 2), (200, 4)),
    ])

    def views(sequence, full_visible):
        anim(full, sequence, keys("visible", (0, full_visible)))
        anim(compact, sequence, keys("visible", (0, not full_visible)))

    # Every timeline sets both views, so that none puts them back to the file's values.
    views("AtoB", True)
    views("BtoA", False)
    views("Defeat", False)
    views("GetSoldierB", True)
    views("LoseSoldierB", True)
    views("GetSoldierA", False)
    views("LoseSoldierA", False)
    anim(full, "AtoB", dict(keys("visible", (0, True)), **keys("opacity", (0, 0), (0.25, 255))))

    military = full["children"][0]
    anim(military, "GetSoldierB", keys("scale", (0, 1.0), (0.15, 1.2), (0.5, 1.0)))
    anim(military, "LoseSoldierB", keys("color", (0, [255, 80, 80]), (0.5, [255, 255, 255])))
    military_a = compact["children"][0]
    anim(military_a, "GetSoldierA", keys("scale", (0, 1.0), (0.15, 1.2), (0.5, 1.0)))
    anim(military_a, "LoseSoldierA", keys("color", (0, [255, 80, 80]), (0.5, [255, 255, 255])))

    # The lord's picture fills the left of the panel; the button over its lower edge opens the generals.
    portrait = sprite("_sGeneralImage", None, (portrait_x, 52), anchor=[0.5, 0.5])
    anim(portrait, "Defeat", keys("opacity", (0, 255), (0.4, 80)))
    children = [
        sprite("_nTurnB", "in_panel_turn.png", (100, 48), (PANEL_W + 8, PANEL_H + 8), visible=False),
        sprite("_nTurnA", "in_panel_turn.png", (100, 48), (PANEL_W + 8, PANEL_H + 8), visible=False),
        sprite("_sFrame", "in_panel_bg.png", (100, 48), (PANEL_W, PANEL_H)),
        {"type": "LayerColor", "member": "_layerFrame", "color": [255, 255, 255], "opacity": 160,
         "size": [PANEL_W - 16, 2], "position": [8, 1]},
        sprite("_sFrameLight", "in_panel_light.png", (100, 89), (PANEL_W - 16, 3), opacity=120),
        node("_nTurnLightFull", (100, 48), visible=False),
        node("_nTurnLightShort", (100, 48), visible=False),
        node("_nPlayer", (0, 0)),
        portrait,
        node("_nLord", (portrait_x, 52), children=[
            sprite("_sCharacterUpgradeHat", None, (0, 10), visible=False),
            sprite("_sCharacterUpgradeCloth", None, (0, -10), visible=False),
        ]),
        button("_btnCharacter", "onBtn_character", "in_toll_value_bg.png", (portrait_x, 27), (60, 16), "", 10),
        sprite("_sGrade", None, (x(12), 84), (18, 18)),
        sprite("_sEmblem", None, (x(186), 58), (20, 20)),
        sprite("_flagFrame", None, (x(186), 34), (22, 16), visible=False),
        sprite("_sFlagA", None, (x(186), 34), (20, 14)),
        sprite("_sFlagB", None, (x(186), 34), (20, 14)),
        label("_vPlayerName", "", (x(80), 80), 12, align=text_align, box=(96, line(12))),
        label("_vRank", "", (x(186), 80), 14, box=(20, line(14))),
        full,
        compact,
        node("_nDice", (x(150), 11), children=[sprite("_sDice", None, (0, 0), (16, 16))]),
        sprite("_sNoDice", "in_no_dice.png", (x(150), 11), (16, 16)),
        node("_nCup", (x(170), 11), children=[sprite("_sCup", None, (0, 0), (16, 16))]),
        sprite("_sNoCup", "in_no_cup.png", (x(170), 11), (16, 16)),
        node("_nItem1", (x(90), 11)),
        node("_nItem2", (x(110), 11)),
        node("_nItem3", (x(130), 11)),
        node("_nStrategy", (x(186), 34)),
        node("_nEmoticon", (portrait_x, 20)),
        # The information popup is laid out on the whole screen: its holder sits on the screen's corner.
        node("_nGeneralInfo", (-HOLDERS[position][0], -HOLDERS[position][1])),
        node("_nCountDown", (x(228), 48)),
        node("_nSpeech", (x(40), -38 if top else 136)),
        button("_btnToggle", "onBtn_Toggle", "in_button_01.png", (x(190), 11), (16, 16), ""),
    ]
    if local:
        emo = [("_btnSmile", "onBtn_smile", "smile"), ("_btnCry", "onBtn_cry", "cry"), ("_btnPlz", "onBtn_plz", "plz"),
               ("_btnAngry", "onBtn_angry", "angry"), ("_btnSurprise", "onBtn_suprise", "surprise")]
        bar = [button(m, h, "in_emo_%s.png" % f, (24 + 38 * i, 0), (34, 34), "") for i, (m, h, f) in enumerate(emo)]
        children += [
            node("_nEmoticonBtn", (0, 124), children=bar, visible=False),
            node("_nAutoPlay", (-44, 30), visible=False, children=[
                button("_btnAutoPlay", "onBtn_AutoPlay", "in_btn_autoplay.png", (0, 0), (64, 28), "AUTO", 11,
                       on="in_btn_autoplay_on.png"),
                sprite("_sCheckAuto", "in_check_auto.png", (24, 0), (14, 14), visible=False),
            ]),
            button("_btnJoin", "onBtn_Join", "in_button_03.png", (-64, 48), (106, 106), "", 14, visible=False),
            button("_btnExit", "onBtn_Join", "in_btn_exit.png", (-64, 48), (106, 40), "", 14, visible=False),
        ]
    root = {"type": "Layer", "class": "InGameUiItem", "size": [PANEL_W, PANEL_H], "children": children}
    sequences = [seq("AtoB", 0.25), seq("BtoA", 0.25), seq("Defeat", 0.4), seq("GetSoldierA", 0.5),
                 seq("GetSoldierB", 0.5), seq("LoseSoldierA", 0.5), seq("LoseSoldierB", 0.5)]
    return doc(root, sequences)


# ------------------------------------------------------------------------------------------------
# The HUD: panels at the corners, the toll show in the middle, the condition and end buttons.
TOLL_POINTS = [(150, 370), (650, 370), (650, 110), (150, 110)]
CENTRE = (400, 250)


def hud():
    lines = []
    n = 1
    for row in range(1, 6):
        soldiers = []
        for k in range(3):
            px, py = -30 + 30 * k, 0
            soldiers.append(sprite("_sSoldierTax%d" % n, None, (px, py), (26, 26)))
            soldiers.append(sprite("_sSoldierTaxMeng%d" % n, None, (px, py), (26, 26), visible=False))
            n += 1
        lines.append(node("_nTaxSoldierLine%d" % row, (0, 60 - 30 * (row - 1)), children=soldiers))
    tax = node("_nTaxSoldier", CENTRE, visible=False, children=lines + [
        node("_nTax", (0, -100), children=[
            panel9("in_toll_value_bg.png", (0, 0), (140, 34)),
            label("_tTaxValue", "0", (0, 0), 18, box=(128, line(18))),
        ]),
    ])
    # The payer's soldiers march from his panel to the middle, the owner's from the middle to his panel.
    give_names = {0: "Player1_Give", 1: "Player2_Give", 2: "Player4_Give", 3: "Player3_Give"}
    get_names = {0: "Player1_Get", 1: "Player2_Get", 2: "Player4_Get", 3: "Player3_Get"}
    for position in range(4):
        anim(tax, give_names[position], keys("position", (0, list(TOLL_POINTS[position])), (1.0, list(CENTRE))))
        anim(tax, get_names[position], keys("position", (0, list(CENTRE)), (1.0, list(TOLL_POINTS[position]))))
    sticks = [sprite("_stickSprite_%d" % i, "in_toll_stick.png", p, (12, 90)) for i, p in
              enumerate([(250, 250), (550, 250), (250, 250), (550, 250)])]
    boards = [sprite("_boardSprite_%d" % i, "in_toll_board.png", p, (70, 40)) for i, p in
              enumerate([(250, 300), (550, 300)])]
    toll_poles = node(name="tollPoles", pos=(0, 0), visible=False, children=sticks + boards)
    for name in list(give_names.values()) + list(get_names.values()):
        anim(toll_poles, name, keys("visible", (0, True)))

    losses = []
    for seat in range(1, 5):
        hx, hy = HOLDERS[seat - 1]
        marks = []
        n = 1
        for mark in range(1, 4):
            soldiers = []
            for k in range(5):
                soldiers.append(sprite("_sloseSoidier%d_%d" % (seat, n), None, (-40 + 20 * k, 0), (18, 18)))
                n += 1
            marks.append(node("_nloseSoldier%d_%d" % (seat, mark), (0, -20 * (mark - 1)), visible=False,
                              children=soldiers))
        losses.append(node(name="loss%d" % seat, pos=(hx + 100, hy + (-14 if seat in (1, 2) else 150)),
                           children=marks))

    flash = {"type": "LayerColor", "name": "volcanoFlash", "color": [255, 60, 0], "opacity": 0,
             "size": [800, 480], "visible": False}
    anim(flash, "InGameUI_Volcano", dict(keys("visible", (0, True), (1.0, False)),
                                         **keys("opacity", (0, 0), (0.3, 110), (1.0, 0))))
    condition = node("_nCondition", (400, 456), visible=False, children=[
        button("_btnCondition", "onBtn_condition", "in_condition_btn.png", (0, 0), (150, 34), "", 12),
        label("_tCondition", "", (0, 0), 13, box=(136, line(13))),
    ])
    anim(condition, "InGameUI_Default", keys("scale", (0, 0.6), (0.3, 1.0)))
    end = node("_endNode", (744, 240), visible=False, children=[
        button("_endButton", "onBtn_end", "in_end_btn.png", (0, 0), (100, 36), "", 12),
        label("_endLabel", "", (0, 0), 12, box=(90, line(12))),
    ])
    children = [flash]
    children += [node("_nPlayer%d" % (p + 1), HOLDERS[p]) for p in range(4)]
    children += [toll_poles, tax, condition, end,
                 node("_nAutoPlayingAlarm", (400, 140), children=[node("_nAutoPlay", (0, 0))])]
    children += losses
    root = {"type": "Layer", "class": "InGameUI", "size": {"width": 100, "height": 100, "unit": "percent"},
            "children": children}
    sequences = [seq("InGameUI_Default", 0.3), seq("InGameUI_Volcano", 1.0)]
    sequences += [seq(n, 1.0) for n in list(give_names.values()) + list(get_names.values())]
    return doc(root, sequences)


# ------------------------------------------------------------------------------------------------
# The dice board in the middle of the screen: the cup at the top, the skill gauge below it, the throw
# button at the bottom, the even/odd bet under the board.
def dice():
    cx, cy = 400, 250
    cup_top = sprite("_sCup_1", None, (0, 34), (84, 64))
    cup_mid = sprite("_sCup_2", None, (0, 0), (84, 64))
    cup_base = sprite("_sCup_3", None, (0, -34), (100, 50))
    for cup, dy in ((cup_top, 34), (cup_mid, 0)):
        anim(cup, "Shake", keys("position", (0, [0, dy]), (0.1, [-6, dy + 3]), (0.2, [6, dy - 3]), (0.3, [-4, dy]),
                                (0.4, [0, dy])))
    anim(cup_top, "Open", keys("position", (0, [0, 34]), (0.3, [0, 62]), (0.8, [0, 62])))
    anim(cup_top, "OpenShort", keys("position", (0, [0, 34]), (0.2, [0, 62]), (0.5, [0, 62])))
    die1 = sprite("_sThrowDice_1", None, (-22, -6), (38, 38), visible=False)
    die2 = sprite("_sThrowDice_2", None, (22, -6), (38, 38), visible=False)
    for die in (die1, die2):
        anim(die, "Open", keys("visible", (0, False), (0.3, True)))
        anim(die, "OpenShort", keys("visible", (0, False), (0.2, True)))
    digits = node(name="moveCount", pos=(98, 88), visible=False, children=[
        sprite("movecount_first", None, (-15, 0), (36, 36)),
        sprite("movecount_second", None, (15, 0), (36, 36), visible=False),
        sprite("third_option", None, (0, -44), (40, 40), visible=False),
    ])
    anim(digits, "Open", keys("visible", (0, False), (0.4, True)))
    anim(digits, "OpenShort", keys("visible", (0, False), (0.3, True)))
    cup = node(name="cup", pos=(0, 58), children=[cup_base, cup_mid, cup_top, die1, die2])
    # The perfect window of each zone of the gauge, on its arc.
    zone_points = [(-26, -34), (-10, -28), (10, -28), (26, -34)]
    effects = [node("_nOpenEffect_%d" % (i + 1), p, visible=False,
                    children=[sprite(None, "dice_open_effect.png", (0, 0), (34, 34))]) for i, p in enumerate(zone_points)]
    even_tags = {"even": 1, "odd": 2}
    evenodd = node("_nEvenOdd", (0, -186), visible=False, children=[
        panel9("dice_evenodd_bg.png", (0, 0), (272, 60)),
        button("_btnEvenNumber", "onEvenNumber", "dice_btn_even.png", (-66, 0), (116, 44), "", 12,
               on="dice_btn_even_on.png", tag=even_tags["even"]),
        button("_btnOddNumber", "onOddNumber", "dice_btn_odd.png", (66, 0), (116, 44), "", 12,
               on="dice_btn_odd_on.png", tag=even_tags["odd"]),
        label("_tEvenNumber", "", (-66, -10), 11, box=(104, line(11))),
        label("_tOddNumber", "", (66, -10), 11, box=(104, line(11))),
        node("_nEvenAni", (-66, 0), visible=False, children=[
            label("_tEven_%d" % k, "", (0, 8 + 12 * (k - 1)), 10, box=(104, line(10))) for k in range(1, 6)]),
        node("_nOddAni", (66, 0), visible=False, children=[
            label("_tOdd_%d" % k, "", (0, 8 + 12 * (k - 1)), 10, box=(104, line(10))) for k in range(1, 6)]),
        node("_nEvenCount", (-112, 24), visible=False, children=[
            panel9("dice_bet_count_bg.png", (0, 0), (40, 20)), label("_tEvenCount", "", (0, 0), 11, box=(34, line(11)))]),
        node("_nOddCount", (112, 24), visible=False, children=[
            panel9("dice_bet_count_bg.png", (0, 0), (40, 20)), label("_tOddCount", "", (0, 0), 11, box=(34, line(11)))]),
    ])
    board = node(name="board", pos=(cx, cy), children=[
        panel9("dice_board_bg.png", (0, -6), (280, 292)),
        sprite("_sGlowImageBack", "dice_glow.png", (0, 58), (180, 180), visible=False),
        sprite("_sGlowImage", "dice_glow.png", (0, 58), (160, 160), visible=False),
        cup,
        node("_nEnchance", (-98, 88), visible=False, children=[sprite(None, "dice_enchance.png", (0, 0), (36, 36))]),
        # The gauge and its needle turn about the same point, the fan's tip.
        sprite("_sGageBoard", None, (0, -96), (96, 96), anchor=[0.5, 0.0]),
        sprite("_sGageArrow", None, (0, -96), (96, 96), anchor=[0.5, 0.0], rotation=-30),
        sprite("_sTutorialPoint", "dice_tutorial_point.png", (60, -60), (30, 30), visible=False),
        button("_btnThrowDice", "onThrowDice", None, (0, -124), (150, 38), "THROW", 14,
               events=["touchDown", "upInside"]),
        *effects,
        node("_nOpenPerfectEffect", (0, 58), visible=False,
             children=[sprite(None, "dice_perfect_effect.png", (0, 0), (120, 120))]),
        node("_nDiceControl", (98, 118), visible=False,
             children=[sprite(None, "dice_control.png", (0, 0), (30, 30))]),
        digits,
        evenodd,
    ])
    root = {"type": "Layer", "class": "DiceLayer", "size": {"width": 100, "height": 100, "unit": "percent"},
            "children": [board]}
    names = [("Button", 0.5), ("Default", 0.2), ("ButtonClick", 0.3), ("Shake", 0.4), ("ShakeEnd", 0.4),
             ("ShakeEnd4", 0.4), ("ShakeEnd5", 0.4), ("ShakeEnd6", 0.4), ("ShakeEnd7", 0.4), ("ShakeEndShort", 0.2),
             ("Open", 0.8), ("OpenShort", 0.5), ("UseGold", 0.3), ("GetGold", 0.3)]
    return doc(root, [seq(n, length) for n, length in names])


def countdown():
    timer = label("_vTimer", "10", (0, 0), 22, box=(40, line(22)))
    anim(timer, "InGameUI_Loop", keys("scale", (0, 1.3), (0.3, 1.0)))
    anim(timer, "InGameUI_Sound", dict(keys("scale", (0, 1.6), (0.4, 1.0)),
                                       **keys("color", (0, [255, 60, 60]), (0.5, [255, 255, 255]))))
    root = {"type": "Layer", "class": "CountDownUI", "size": [0, 0], "children": [
        node("_nPlayer", (0, 0), visible=False, children=[
            sprite(None, "in_countdown_bg.png", (0, 0), (46, 46)), timer]),
    ]}
    return doc(root, [seq("InGameUI_Loop", 0.5), seq("InGameUI_Sound", 0.5)])


def emoticon():
    faces = [("_sGeneralSmile", "happy"), ("_sGeneralCry", "sad"), ("_sGeneralPlz", "please"),
             ("_sGeneralAngry", "angry"), ("_sGeneralSurprise", "surprise")]
    timelines = ["happy", "sad", "please", "angry", "surprise"]
    face_nodes = []
    for member, shown_in in faces:
        face = sprite(member, None, (0, 0), (56, 56), visible=False, anchor=[0.5, 0])
        for t in timelines:
            anim(face, t, keys("visible", (0, t == shown_in), (1.4, False)))
        face_nodes.append(face)
    base = sprite("_sGeneralBase", None, (0, 0), (56, 56), anchor=[0.5, 0])
    root = {"type": "Layer", "class": "InGameEmoticon", "size": [0, 0], "children": [
        node("_nEmoticon", (0, 0), children=[base] + face_nodes + [
            node("_nCharacterUpgrade", (0, 28), visible=False, children=[
                sprite("_sCharacterUpgradeHat", None, (0, 14)), sprite("_sCharacterUpgradeCloth", None, (0, -14))]),
        ]),
    ]}
    voices = {"happy": "onVoice_Happy", "sad": "onVoice_Sad", "please": "onVoice_Please", "angry": "onVoice_Angry",
              "surprise": "onVoice_Surprise"}
    return doc(root, [seq(t, 1.5, callbacks=[(0.2, voices[t])]) for t in timelines])


def item_use():
    root = {"type": "Layer", "class": "InGameUiItemUse", "size": [0, 0], "children": [
        sprite(None, "in_item_bg.png", (0, 0), (20, 20), name="badge"),
        sprite("_sGinseng", "in_item_ginseng.png", (0, 0), (16, 16), visible=False),
        sprite("_sManifesto", "in_item_manifesto.png", (0, 0), (16, 16), visible=False),
        sprite("_sDoubleLapBonus", "in_item_doublelap.png", (0, 0), (16, 16), visible=False),
        node(name="artificeTag", pos=(0, 0), children=[
            sprite(None, "in_artifice_tag.png", (0, 0), (22, 22)),
            label("_vArtifice", "", (0, -18), 9, box=(84, line(9))),
        ]),
        node(name="autoPlay", pos=(0, 0), visible=False, children=[
            panel9("in_autoplay_banner.png", (0, 0), (280, 36)),
            label("_tAutoPlayingDesc", "", (0, 0), 14, box=(268, line(14))),
        ]),
    ]}
    badge = root["children"][0]
    anim(badge, "item", keys("scale", (0, 0.3125), (0.2, 0.5), (0.6, 0.3125)))
    anim(badge, "itemDefault", keys("scale", (0, 0.3125)))
    tag = root["children"][4]
    anim(tag, "stratagy", keys("scale", (0, 1.6), (0.4, 1.0)))
    anim(tag, "stratagyme", keys("scale", (0, 1.6), (0.4, 1.0)))
    auto = root["children"][5]
    for t in ("itemDefault", "item", "stratagy", "stratagyme"):
        anim(auto, t, keys("visible", (0, False)))
        anim(tag, t, keys("visible", (0, t.startswith("stratagy"))))
    anim(auto, "AutoPlay", dict(keys("visible", (0, True)), **keys("opacity", (0, 120), (0.5, 255))))
    anim(tag, "AutoPlay", keys("visible", (0, False)))
    anim(badge, "AutoPlay", keys("scale", (0, 0.0)))
    anim(badge, "stratagy", keys("scale", (0, 0.0)))
    anim(badge, "stratagyme", keys("scale", (0, 0.0)))
    anim(tag, "item", keys("visible", (0, False)))
    sequences = [seq("itemDefault", 0.1), seq("item", 0.6), seq("stratagy", 0.4), seq("stratagyme", 0.4),
                 seq("AutoPlay", 0.5)]
    return doc(root, sequences)


def indicator():
    root = {"type": "Layer", "class": "InGameIndicator", "size": [0, 0], "children": [
        node("_nWait", (400, 300), children=[
            panel9("in_wait_bg.png", (0, 0), (56, 56)),
            sprite("_sWaitDice", "in_wait_dice.png", (0, 0), (40, 40), visible=False),
            sprite("_sWaitManagement", "in_wait_management.png", (0, 0), (40, 40), visible=False),
            sprite("_sWaitBattle", "in_wait_battle.png", (0, 0), (40, 40), visible=False),
            sprite("_sWaitArtifice", "in_wait_artifice.png", (0, 0), (40, 40), visible=False),
        ]),
    ]}
    return doc(root)


def soldier_count():
    root = {"type": "Layer", "class": "InGameSoldierCountUI", "size": [0, 0], "children": [
        node("_node1", (0, 0), children=[panel9("in_round_large.png", (0, 0), (60, 40)),
                                         label("_vTurn1", "1", (0, 0), 20, box=(52, line(20)))]),
        node("_node2", (0, 0), visible=False, children=[panel9("in_round_small.png", (0, 0), (44, 30)),
                                                        label("_vTurn2", "1", (0, 0), 15, box=(38, line(15)))]),
    ]}
    return doc(root)


def player_turn():
    glow = sprite("_sColor", "in_turn_light.png", (0, 0), (206, 102))
    anim(glow, "Default", keys("opacity", (0, 255), (0.5, 90), (1.0, 255)))
    root = {"type": "Layer", "class": "InGameUIMainPlayerTurn", "size": [0, 0], "children": [glow]}
    return doc(root, [seq("Default", 1.0, nxt="Default")], auto="Default")


def alert_guide():
    # Between the two top panels, under the condition button.
    desc = label("_tGuideDesc", "", (400, 408), 14, box=(364, line(14, 2)))
    bg = panel9("in_guide_bg.png", (400, 408), (380, 44))
    anim(bg, "Animation", keys("opacity", (0, 0), (0.3, 230)))
    root = {"type": "Layer", "class": "AlertGuide", "size": {"width": 100, "height": 100, "unit": "percent"},
            "children": [bg, desc]}
    return doc(root, [seq("Animation", 0.3)])


# ------------------------------------------------------------------------------------------------
# The HUD's bubble in the shared bubble file: a right-hand and a left-hand copy, named (not members).
def bubble_side(side):
    right = side == "Right"
    sx = -1 if right else 1  # the right-hand copy grows to the left of its holder

    def nm(kind):
        return {"Right": {"root": "_nRightSpeech", "bubble": "_sRightBubble", "text": "_tSpeechRight",
                          "onemore": "_sRightOnemore", "artifice": "_sRightArtifice", "inform": "_sRightInform",
                          "stat": "_sStatIconRight", "siren": "_nSirenRight", "stra": "_nStratagyTextRight",
                          "title": "_tTitleRight", "body": "_tSpeechStraRight"},
                "Left": {"root": "_nLeftSpeech", "bubble": "_sLeftBubble", "text": "_tSpeechLeft",
                         "onemore": "_sLeftOnemore", "artifice": "_sLeftArtifice", "inform": "_sLeftInform",
                         "stat": "_sStatIconLeft", "siren": "_nSirenLeft", "stra": "_nStratagyTextLeft",
                         "title": "_tTitleLeft", "body": "_tSpeechStraLeft"}}[side][kind]

    # The bubble is 240 x 64 beside its panel; the mark on its near end, the text in the rest.
    cx = sx * 116
    mark_x = cx - 92
    text_x = cx + 20
    return node(name=nm("root"), pos=(0, 0), visible=False, children=[
        sprite(None, "in_speech_bubble.png", (cx, 0), (240, 64), name=nm("bubble")),
        label(None, "", (text_x, 0), 12, name=nm("text"), box=(184, line(12, 3))),
        sprite(None, "in_speech_onemore.png", (mark_x, 0), (34, 34), name=nm("onemore"), visible=False),
        sprite(None, None, (mark_x, 0), (38, 38), name=nm("artifice"), visible=False),
        sprite(None, "in_speech_inform.png", (mark_x, 0), (32, 32), name=nm("inform"), visible=False),
        sprite(None, None, (mark_x, 0), (36, 36), name=nm("stat"), visible=False),
        node(None, (mark_x, 0), name=nm("siren"), visible=False,
             children=[sprite(None, "in_speech_siren.png", (0, 0), (34, 34))]),
        node(None, (text_x, 0), name=nm("stra"), visible=False, children=[
            label(None, "", (0, 16), 12, name=nm("title"), box=(184, line(12))),
            label(None, "", (0, -8), 10, font=PLAIN, name=nm("body"), box=(184, line(10, 3))),
        ]),
    ])


HUD_BUBBLE_SEQUENCES = [("TextBubble", 1.6), ("TextBubbleDiceEvent", 1.6), ("TextBubbleStratagy", 2.0),
                        ("TextBubbleWarning", 2.4), ("TextBubbleUpgrade", 1.6), ("TextBubbleWarp", 1.6),
                        ("TextBubbleRecruiting", 1.6), ("TextBubbleLibrary", 1.6), ("TextBubbleRecovery", 1.6)]


def add_hud_bubble():
    with open(BUBBLE, encoding="utf-8") as f:
        d = json.load(f)
    hud_names = {"_nRightSpeech", "_nLeftSpeech"}
    d["root"]["children"] = [c for c in d["root"]["children"] if c.get("name") not in hud_names]
    d["root"]["children"] += [bubble_side("Right"), bubble_side("Left")]
    known = {s["name"] for s in d.get("sequences", [])}
    for name, length in HUD_BUBBLE_SEQUENCES:
        if name not in known:
            d.setdefault("sequences", []).append(seq(name, length))
    dump(BUBBLE, d)


def main():
    files = {"Z_InGameUI": hud(), "Dice": dice(), "Z_ingameUiCountdown": countdown(),
             "InGameEmoticon": emoticon(), "Z_InGameUiItemUse": item_use(), "InGameIndicator": indicator(),
             "InGameSoldierCount": soldier_count(), "Z_IngameUiMainPlayerTurn": player_turn(),
             "AlertGuide": alert_guide()}
    for position in range(4):
        files["Z_IngameUiMain%d" % (position + 1)] = panel(position)
    for name, value in files.items():
        dump(os.path.join(OUT, name + ".ccbi"), value)
    add_hud_bubble()
    print("wrote %d HUD layouts" % len(files))


if __name__ == "__main__":
    main()
