#!/usr/bin/env python3
"""Writes the layouts of the general-card screens under assets/ccbi/CardGeneral/: the card widget
(CardGeneral, with its "ComposeAni" and "SellAni" timelines), the deck page (CardGeneralChange), the
class-up page (CardGeneralClassUp), the compose page (CardGeneralCompose), the sell page (CardGeneralSell)
and the lord card information popup (CardThumbnail, timelines "In" and "Out"), in the project's JSON
layout format (Engine/Layout/FORMAT.md), with every member and handler the screens bind.

The card pages sit under the card container's tabs: inside the 800 x 480 screen, below y = 380. The
information popup covers the screen. The card widget is drawn about its own origin (116 x 160 points).
Run from anywhere; the output is committed:

    python3 tools/gen_card_general_layouts.py            # rewrite them
    python3 tools/gen_card_general_layouts.py --check    # fail when a committed file differs
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "ccbi", "CardGeneral")
FONT = "Helvetica-Bold"
FULL = {"width": 100, "height": 100, "unit": "percent"}
CARD_W, CARD_H = 116, 160
FRAME = 64  # the sample atlases draw every frame in a 64-point cell
NATION_ICONS = ["icon_general_chock.png", "icon_general_we.png", "icon_general_oh.png", "icon_general_nu.png"]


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


def group(member, pos, children=None, **props):
    return node("Node", member, pos, children, **props)


def sprite(member, frame, pos, **props):
    return node("Sprite", member, pos, frame=frame, **props)


def panel(frame, pos, size, **props):
    return node("Scale9Sprite", None, pos, frame=frame, preferredSize=list(size), **props)


def label(member, pos, size=16, align="center", anchor=None, colour=None, text="", **props):
    n = node("Label", member, pos, text=text, font=FONT, fontSize=size, hAlign=align, **props)
    if anchor is not None:
        n["anchor"] = list(anchor)
    if colour is not None:
        n["color"] = list(colour)
    return n


def button(member, handler, pos, size, frame="lobby_menu_button.png", pressed="lobby_menu_button_on.png",
           font_size=15, **props):
    return node("ControlButton", member, pos, handler=handler, title={"normal": ""}, titleFontSize=font_size,
                background={"normal": frame, "highlighted": pressed}, preferredSize=list(size), **props)


def colour_layer(pos, size, colour, opacity=255, **props):
    return node("LayerColor", None, pos, color=list(colour), opacity=opacity, size=list(size), **props)


def scroll(member, pos, size, direction):
    """A scroll view from pos (its lower left corner). A vertical list is placed by its centre, as the
    list container (ScrollLayer) reads the view's position when it fits the rows' buttons to a touch."""
    if direction == "vertical":
        centre = (pos[0] + size[0] / 2, pos[1] + size[1] / 2)
        return node("ScrollView", member, centre, viewSize=list(size), direction=direction, clipping=True,
                    bounces=False, anchor=[0.5, 0.5], ignoreAnchor=False)
    return node("ScrollView", member, pos, viewSize=list(size), direction=direction, clipping=True,
                bounces=False)


def document(cls, children, sequences=(), size=None, anchor=None):
    root = {"type": "Layer", "class": cls, "size": size or FULL, "children": children}
    if anchor is not None:
        root["anchor"] = list(anchor)
    doc = {"format": "morvel-layout", "version": 1, "root": root}
    if sequences:
        doc["sequences"] = [{"name": name, "length": length} for name, length in sequences]
    return doc


def scale_to(width, height):
    return [round(width / FRAME, 4), round(height / FRAME, 4)]


# ---- the card widget ----------------------------------------------------------------------------
def card():
    stat_y = -64
    stats = []
    for k, (icon, member) in enumerate((("button_general_health.png", "_tHP"), ("button_general_power.png", "_tStr"),
                                        ("button_general_intel.png", "_tInt"))):
        x = -50 + 36 * k
        stats += [sprite(None, icon, (x, stat_y), scale=0.22),
                  label(member, (x + 8, stat_y), 13, align="left", anchor=(0, 0.5))]
    pulse = {"scale": [{"time": 0, "value": 1.0}, {"time": 0.2, "value": 1.12}, {"time": 0.4, "value": 1.0}],
             "opacity": [{"time": 0, "value": 255}, {"time": 0.4, "value": 60}]}
    children = [
        button("_btnSelect", "onSelect", (0, 0), (CARD_W, CARD_H), "lobby_card_frame.png", "lobby_card_frame.png"),
        sprite("_sBClassCardBg", "card_general_bg_c.png", (0, 0), scale=scale_to(CARD_W - 8, CARD_H - 8)),
        sprite("_sGeneral", "UI_char_2_gen01.png", (0, 12), scale=1.55),
        sprite("_sPromoteCardBG", "card_general_frame_1.png", (0, 0), scale=scale_to(CARD_W, CARD_H)),
        colour_layer((-CARD_W / 2 + 5, 56), (CARD_W - 10, 20), (20, 26, 40), 170),
        label("_tGeneralName", (0, 66), 13),
        sprite("_tLevelMark", "UI_popup_check_box.png", (-40, 40), scale=0.44),
        label("_tLevel", (-40, 40), 14),
        sprite("_sBClass", "card_gen_lv_c.png", (40, 40), scale=0.42),
        sprite("_sNation", "card_gen_na_chock.png", (40, 14), scale=0.34),
        colour_layer((-CARD_W / 2 + 5, -76), (CARD_W - 10, 24), (20, 26, 40), 190),
    ] + stats + [
        group(None, (0, -20), [sprite("_sBattle", "UI_popup_alert_bg.png", (0, 0), scale=[1.7, 0.36]),
                               label("_tBattle", (0, 0), 13, colour=(255, 236, 150))], name="battle"),
        sprite("_sSelect", "card_general_bg_c.png", (0, 0), scale=scale_to(CARD_W, CARD_H), color=[0, 0, 0],
               opacity=150, visible=False),
        sprite("_sSelectedCheckBox", "UI_popup_check.png", (36, -30), scale=0.6, visible=False),
        group("_nEffect", (0, 0), [sprite(None, "card_general_frame.png", (0, 0),
                                          scale=scale_to(CARD_W + 8, CARD_H + 8))],
              visible=False, animations={"ComposeAni": pulse, "SellAni": pulse}),
    ]
    return document("CardGeneral", children, [("ComposeAni", 0.4), ("SellAni", 0.4)], size=[CARD_W, CARD_H],
                    anchor=(0, 0))


def page_backdrop():
    return [colour_layer((10, 10), (780, 362), (40, 58, 76))]


def nation_filter(prefix, handler, member, pos):
    x, y = pos
    kids = [sprite("%s%d" % (prefix, n), NATION_ICONS[n - 1], (x - 60 + 40 * (n - 1), y + 34), scale=0.4)
            for n in range(1, 5)]
    kids.append(button(member, handler, (x, y), (156, 36), font_size=14))
    return kids


def sort_buttons(members, handlers, pos):
    x, y = pos
    icons = {"hp": "button_general_health.png", "str": "button_general_power.png",
             "int": "button_general_intel.png"}
    kids = []
    for k, (member, handler) in enumerate(zip(members, handlers)):
        key = member[len("_btn"):].lower()
        bx = x - 52 + 52 * k
        kids += [button(member, handler, (bx, y), (48, 40)), sprite(None, icons[key], (bx, y), scale=0.42)]
    return kids


def counters(pos):
    x, y = pos
    return [label("_tCurrentCardCount", (x - 8, y), 15, align="right", anchor=(1, 0.5)),
            label(None, (x, y), 15, name="slash", text="/"),
            label("_tMaxCardCount", (x + 8, y), 15, align="left", anchor=(0, 0.5))]


def free_badge(pos):
    return group("_nFreeGeneralCard", pos, [sprite(None, "lobby_free.png", (0, 0), scale=0.35)], visible=False)


# ---- the deck page ------------------------------------------------------------------------------
def deck_page():
    slots = []
    for n in range(1, 6):
        x = 96 + 112 * (n - 1)
        slots += [
            sprite("_sStaticGeneralCell_%d" % n, "card_increase_bg_card_gn.png", (x, 262), scale=scale_to(100, 136)),
            group("_nStaticPromoteNation_%d" % n, (x, 346), [
                sprite(None, "lobby_promote.png", (0, 0), scale=0.4),
                sprite("_sStaticPromoteNation_%d" % n, "icon_general_chock.png", (0, 0), scale=0.3)]),
            group("_nStaticGeneral_%d" % n, (x, 262), scale=0.8),
        ]
    kids = page_backdrop() + [
        group("_nStaticGradation", (0, 0), [colour_layer((20, 186), (640, 178), (30, 44, 60), 200)]),
        label("_tStaticGeneral", (32, 356), 15, align="left", anchor=(0, 0.5), colour=(255, 236, 150)),
    ] + slots + [
        button("_btnRecommend", "onBtnRecommend", (722, 320), (124, 44)),
        button("_btnSave", "onBtnSave", (722, 266), (124, 44), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
        button("_btnGoShop", "onGoShop", (722, 212), (124, 40), font_size=13),
        free_badge((776, 230)),
        scroll("_scrollGeneralList", (20, 22), (620, 92), "horizontal"),
        group("_nDynamicGradation", (0, 0), [colour_layer((628, 22), (12, 92), (20, 30, 44), 160)]),
    ] + counters((90, 136)) + nation_filter("_sNationIcon_", "onBtnChangeNation", "_btnChangeNation", (722, 122)) \
      + sort_buttons(["_btnHP", "_btnStr", "_btnInt"], ["onBtnHP", "onBtnStr", "onBtnInt"], (722, 60)) + [
        label("_tSort", (722, 26), 13, colour=(200, 220, 240)),
    ]
    return document("CardGeneralChange", kids)


# ---- the sell page ------------------------------------------------------------------------------
def sell_page():
    kids = page_backdrop() + [
        scroll("_scrollGeneralList", (24, 20), (470, 344), "vertical"),
        group("_nGradation", (0, 0), [colour_layer((24, 20), (470, 6), (20, 30, 44), 160)]),
        group(None, (0, 0), counters((640, 330)), name="counters"),
        panel("UI_popup_alert_bg.png", (640, 220), (240, 70)),
        sprite(None, "icon_navi_coin.png", (560, 220), scale=0.5),
        label("_vSellCost", (650, 220), 22, colour=(255, 236, 150)),
        button("_btnSort", "onBtn_Sort", (640, 130), (180, 44)),
        button("_btnSell", "onBtn_Sell", (640, 70), (180, 48), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
    ]
    return document("CardGeneralSell", kids)


# ---- the compose page --------------------------------------------------------------------------
def compose_page():
    target = [
        sprite("_sGeneralFrame2", "card_increase_bg_card_gn_result.png", (92, 278), scale=scale_to(104, 140)),
        label("_tStaticCardEmpty", (92, 278), 12, dimensions=[96, 80], vAlign="center"),
        group("_nSelectGeneral", (92, 278), scale=0.82),
    ]
    gauge = [
        label(None, (172, 352), 13, align="left", anchor=(0, 0.5), name="levelCaption", text="Lv"),
        label("_tTargetCardLevel", (196, 352), 18, align="left", anchor=(0, 0.5), colour=(255, 236, 150)),
        sprite(None, "frame_progress_bar_red.png", (240, 352), anchor=[0, 0.5], scale=[3.6, 0.24], color=[60, 60, 70]),
        group("_nGageExpectedLevel", (240, 352), [sprite(None, "frame_progress_bar_yellowgreen.png", (0, 0),
                                                         anchor=[0, 0.5], scale=[3.6, 0.24])]),
        label("_tValueExpectedLevelRate", (470, 352), 13, align="left", anchor=(0, 0.5)),
        group("_nComposeCost", (0, 0), [sprite(None, "icon_navi_coin.png", (560, 352), scale=0.4),
                                        label("_tValueComposeCost", (576, 352), 15, align="left",
                                              anchor=(0, 0.5), colour=(255, 236, 150))]),
    ]
    kids = page_backdrop() + target + gauge + [
        scroll("_scrollStuffList", (172, 200), (376, 132), "vertical"),
        group("_nStuffFrame", (0, 0), [colour_layer((172, 196), (376, 4), (20, 30, 44), 200)]),
        button("_btnCompose", "onBtn_Compose", (722, 300), (124, 48), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
        button("_btnGoShop", "onBtn_GoShop", (722, 244), (124, 40), font_size=13),
        free_badge((776, 262)),
        scroll("_scrollGeneralList", (20, 22), (620, 92), "horizontal"),
        group("_nGradation", (0, 0), [colour_layer((628, 22), (12, 92), (20, 30, 44), 160)]),
    ] + counters((90, 136)) + nation_filter("_sNational_", "onBtn_National", "_btnNational", (722, 150)) \
      + sort_buttons(["_btnHp", "_btnStr", "_btnInt"], ["onBtn_HpButton", "onBtn_StrButton", "onBtn_IntButton"],
                     (722, 70)) + [
        label("_tsort", (722, 36), 13, colour=(200, 220, 240)),
    ]
    return document("CardGeneralCompose", kids)


# ---- the class-up page --------------------------------------------------------------------------
def class_up_page():
    target = [
        sprite(None, "card_increase_bg_card_gn_result.png", (92, 278), scale=scale_to(104, 140)),
        group("_nSelectGeneral", (92, 278), scale=0.82),
    ]
    kids = page_backdrop() + target + [
        label("_tStaticCardEmpty", (330, 266), 13, dimensions=[280, 60], vAlign="center"),
        scroll("_scrollStuffList", (172, 200), (290, 132), "vertical"),
        group("_nStuffFrame", (0, 0), [colour_layer((172, 196), (290, 4), (20, 30, 44), 200)]),
        label("_tGeneralCount", (330, 352), 16, colour=(255, 236, 150)),
        label("_tExplain", (560, 290), 12, dimensions=[170, 110], vAlign="top", align="left"),
        button("_btnClassUp", "onBtn_ClassUp", (722, 300), (124, 48), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
        button("_btnGoShop", "onBtn_GoShop", (722, 244), (124, 40), font_size=13),
        free_badge((776, 262)),
        scroll("_scrollGeneralList", (20, 22), (620, 92), "horizontal"),
        group("_nGradation", (0, 0), [colour_layer((628, 22), (12, 92), (20, 30, 44), 160)]),
        group("_nGemeralCount", (0, 0), counters((90, 136))),
    ] + nation_filter("_sNational_", "onBtn_National", "_btnNational", (722, 150)) \
      + sort_buttons(["_btnHp", "_btnStr", "_btnInt"], ["onBtn_HpButton", "onBtn_StrButton", "onBtn_IntButton"],
                     (722, 70)) + [
        label("_tsort", (722, 36), 13, colour=(200, 220, 240)),
    ]
    return document("CardGeneralClassUp", kids)


# ---- the lord card information popup ------------------------------------------------------------
STATS = ["soldier", "building", "life", "fortress", "dicecontrol"]


def thumbnail():
    lord = group(None, (130, 290), [
        sprite("_lord_back", "card_bg_1.png", (0, 0), scale=scale_to(150, 200)),
        sprite("_lord_face", "UI_char_2_aldric.png", (0, 10), scale=2.0),
        group("_nCharacterUpgrade", (0, 30), [sprite("_sCharacterUpgradeHat", "UI_char_2_aldric_01.png", (0, 30)),
                                              sprite("_sCharacterUpgradeCloth", "UI_char_2_aldric_02.png", (0, 0))],
              visible=False),
        sprite("_lord_frame", "card_frame_1.png", (0, 0), scale=scale_to(150, 200)),
        label("_lord_name", (0, -84), 16),
        label("_tLevelBack", (-52, 84), 18, colour=(0, 0, 0)),
        label("_tLevel", (-54, 86), 18),
    ], name="lord")
    stats = []
    for k, stat in enumerate(STATS):
        y = 374 - 32 * k
        stats += [
            label(stat + "_text", (238, y), 13, align="left", anchor=(0, 0.5)),
            group(stat + "_gage_plus", (340, y), [sprite(None, "frame_progress_bar_yellowgreen.png", (0, 0),
                                                         anchor=[0, 0.5], scale=[2.6, 0.2])], scale=[0.0, 1.0]),
            group(stat + "_gage", (340, y), [sprite(None, "frame_progress_bar_red.png", (0, 0), anchor=[0, 0.5],
                                                    scale=[2.6, 0.2])], scale=[0.0, 1.0]),
            label(stat + "_value", (530, y), 14, align="right", anchor=(1, 0.5)),
            label(stat + "_value_plus", (536, y), 14, align="left", anchor=(0, 0.5), colour=(140, 230, 120)),
        ]
    rage = [label("_tPromoteGeneralTitle", (238, 206), 13, align="left", anchor=(0, 0.5), colour=(255, 236, 150))]
    for n in range(1, 4):
        x = 270 + 90 * (n - 1)
        rage += [
            sprite("_sPromoteGeneral_%d" % n, "lobby_load_jin_lock.png", (x, 178), scale=0.4),
            group("_nPromoteNation_%d" % n, (x + 20, 188), [
                sprite("_sPromoteNation_%d" % n, "icon_general_chock.png", (0, 0), scale=0.28)]),
            label("_tPromoteGeneral_%d" % n, (x + 30, 166), 12, align="left", anchor=(0, 0.5)),
        ]
    passive = [
        sprite("_sPassive", "icon_skill_DICE_MILITARY.png", (636, 340), scale=0.7),
        label("_tPassiveLevel", (672, 364), 14, colour=(255, 236, 150)),
        label("_tPassiveDesc", (690, 292), 12, dimensions=[170, 60], vAlign="top"),
        label("_tCombatPower", (690, 224), 13, colour=(200, 220, 240)),
        label("_tCombatPowerValue", (690, 200), 20, colour=(255, 236, 150)),
    ]
    deck = [group("_nGeneral_%d" % n, (150 + 124 * (n - 1), 84), scale=0.62) for n in range(1, 6)]
    slide = {"In": {"scale": [{"time": 0, "value": 0.6, "easing": "backOut"}, {"time": 0.25, "value": 1.0}]},
             "Out": {"scale": [{"time": 0, "value": 1.0, "easing": "easeIn"}, {"time": 0.2, "value": 0.0}]}}
    body = group(None, (400, 240), [group(None, (-400, -240), [
        panel("UI_popup_notice_bg.png", (400, 240), (780, 460)),
    ] + [lord] + stats + rage + passive + deck + [
        button("_btnHelp", "onBtn_Help", (748, 432), (40, 40), "lobby_help.png", "lobby_help.png"),
    ], name="content")], name="body", animations=slide)
    return document("CardThumbnail", [node("LayerColor", None, None, color=[0, 0, 0], opacity=150, size=FULL), body],
                    [("In", 0.25), ("Out", 0.2)])


LAYOUTS = {
    "CardGeneral": card,
    "CardGeneralChange": deck_page,
    "CardGeneralClassUp": class_up_page,
    "CardGeneralCompose": compose_page,
    "CardGeneralSell": sell_page,
    "CardThumbnail": thumbnail,
}


def render(doc):
    return json.dumps(doc, ensure_ascii=False, indent=1) + "\n"


def main():
    args = sys.argv[1:]
    outputs = {os.path.join(OUT, name + ".ccbi"): render(make()).encode("utf-8")
               for name, make in sorted(LAYOUTS.items())}
    if "--check" in args:
        stale = [path for path, data in outputs.items()
                 if not os.path.exists(path) or open(path, "rb").read() != data]
        if stale:
            sys.exit("out of date (run tools/gen_card_general_layouts.py): " + ", ".join(stale))
        return 0
    os.makedirs(OUT, exist_ok=True)
    for path, data in outputs.items():
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
