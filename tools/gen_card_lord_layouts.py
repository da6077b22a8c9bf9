#!/usr/bin/env python3
"""Writes the layouts of the lord cards under assets/ccbi/CardLord/: the lord-card widget (CardLord), the
lord sale page (CardLordSell), the lord compose and change-lord pages with the passive-skill popup
(CardLordCompose, CardLordChange, LordSkillPopUp), the lord and general card-draw reveals (CardLordAni,
CardGeneralAni) and the collection toast (LobbyBookShelfAchievementPopup), in the project's JSON layout format (Engine/Layout/FORMAT.md), with
every member, handler and timeline the screens bind. The card's origin is its centre; the pages lie in
the card container's page area (x 10 to 790, y 10 to 370 of the 800 x 430 container under the top bar);
the reveal and the toast cover the 800 x 480 screen. Run from anywhere; the output is committed:

    python3 tools/gen_card_lord_layouts.py            # rewrite them
    python3 tools/gen_card_lord_layouts.py --check    # fail when a committed file differs
    python3 tools/gen_card_lord_layouts.py --frames   # print the sprite frames the layouts name
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_lobby_layouts as base  # noqa: E402  the node builders

from gen_lobby_layouts import button, colour_layer, group, label, node, panel, sprite  # noqa: E402

OUT = os.path.join(base.ROOT, "assets", "ccbi", "CardLord")
CARD_W, CARD_H = 180, 250  # the card's frame picture, in points
PICTURE = 64  # the sample pictures' size


def fill(w, h):
    return [w / PICTURE, h / PICTURE]


def document(cls, children, sequences=(), size=None):
    doc = base.document(cls, children, sequences)
    if size is not None:
        doc["root"]["size"] = list(size)
    return doc


def flash(frame, member_sequences):
    """An overlay that flashes in the named timelines (opacity 0 -> peak -> 0)."""
    anims = {}
    for name, length, peak in member_sequences:
        anims[name] = {"opacity": [{"time": 0, "value": 0}, {"time": length / 2, "value": peak},
                                   {"time": length, "value": 0}],
                       "scale": [{"time": 0, "value": fill(CARD_W, CARD_H)},
                                 {"time": length / 2, "value": fill(CARD_W * 1.08, CARD_H * 1.08)},
                                 {"time": length, "value": fill(CARD_W, CARD_H)}]}
    return sprite(None, frame, (0, 0), scale=fill(CARD_W, CARD_H), opacity=0, animations=anims)


def fixed_text(pos, size, text, **props):
    n = label(None, pos, size, **props)
    n["text"] = text
    return n


# ---- the lord card ------------------------------------------------------------------------------
def card_lord():
    kids = [
        button("_btnLordCard", "onButton_LordCard", (0, 0), (CARD_W, CARD_H), "card_bg_1.png"),
        sprite("_sBack", "card_bg_1.png", (0, 0), scale=fill(CARD_W, CARD_H)),
        sprite("_sFace", "UI_char_2_aldric.png", (0, 10), scale=fill(150, 170)),
        group("_nCharacterUpgrade", (0, 10), [
            sprite("_sCharacterUpgradeHat", "UI_char_2_aldric.png", (0, 50), scale=0.9, visible=False),
            sprite("_sCharacterUpgradeCloth", "UI_char_2_aldric.png", (0, -30), scale=0.9, visible=False),
        ], visible=False),
        sprite("_sFrame", "card_frame_1.png", (0, 0), scale=fill(CARD_W, CARD_H)),
        colour_layer((-CARD_W / 2 + 8, -CARD_H / 2 + 8), (CARD_W - 16, 40), (20, 24, 36), 190),
        label("_tName", (0, -CARD_H / 2 + 28), 20, colour=(245, 240, 225)),
        label("_tLevelBack", (-CARD_W / 2 + 30, CARD_H / 2 - 28), 26, colour=(0, 0, 0)),
        label("_tLevel", (-CARD_W / 2 + 28, CARD_H / 2 - 26), 26),
        group("_nPromotion", (0, -CARD_H / 2 + 70), [
            panel("lobby_promote.png", (0, 0), (150, 30)),
            label("_tPromotion", (0, 0), 15, colour=(255, 230, 120)),
        ], visible=False),
        # The tags stand where the English labels are put (30, 70); other languages keep these places.
        sprite("_sLabelSelected", "lobby_tab_on.png", (26, 70), scale=[1.35, 0.42], color=[120, 190, 255],
               visible=False),
        label("_tLabelSelected", (26, 70), 14, visible=False),
        sprite("_sLabelEquiped", "lobby_tab_on.png", (26, 70), scale=[1.35, 0.42], color=[255, 200, 80],
               visible=False),
        label("_tLabelEquiped", (26, 70), 14, visible=False),
        sprite("_sDisableLayer", "card_bg_1.png", (0, 0), scale=fill(CARD_W, CARD_H), color=[0, 0, 0],
               opacity=150, visible=False),
        sprite("_selectedCheckBox", "UI_popup_check.png", (0, 10), scale=1.6, visible=False),
        flash("card_bg_5.png", [("CardLordCompose", 0.6, 220), ("CardLordSell", 0.5, 255)]),
    ]
    return document("CardLord", kids, [("CardLordCompose", 0.6), ("CardLordSell", 0.5)], size=(0, 0))


# ---- the lord sale page -------------------------------------------------------------------------
def card_lord_sell():
    kids = [
        colour_layer((10, 10), (780, 360), (52, 72, 92)),
        node("ScrollView", "_scrollLordList", (20, 74), viewSize=[760, 290], direction="vertical",
             bounces=True, clipping=True),
        group("_nGradation", (0, 0), [colour_layer((20, 352), (760, 12), (52, 72, 92), 200)]),
        colour_layer((10, 10), (780, 58), (30, 42, 56)),
        button("_btnSort", "onBtn_Sort", (96, 39), (150, 44), "lobby_tab.png", "lobby_tab_on.png",
               touchPriority=-1),
        group(None, (0, 0), [
            label("_tCurrentCardCount", (262, 39), 18, align="right", anchor=(1, 0.5)),
            fixed_text((272, 39), 18, "/"),
            label("_tMaxCardCount", (282, 39), 18, align="left", anchor=(0, 0.5)),
        ]),
        sprite(None, "icon_navi_coin.png", (500, 39), scale=0.5),
        label("_vSellCost", (522, 39), 20, align="left", anchor=(0, 0.5), colour=(255, 220, 90)),
        button("_btnSell", "onBtn_Sell", (702, 39), (150, 44), "lobby_tab_on.png", "lobby_tab.png",
               touchPriority=-1),
    ]
    # The page's buttons come before the cards of the grid that scroll under the bottom bar.
    doc = document("CardSellLordUI", kids)
    doc["root"]["children"][-1]["background"]["disabled"] = "lobby_tab.png"
    return doc


# ---- the lord card-draw reveal ------------------------------------------------------------------
def keys(*frames):
    return [{"time": t, "value": v, "easing": e} for t, v, e in frames]


def card_lord_ani():
    big = 1.3  # the single card, over the middle of the screen
    single = group("_aniNode", (400, 250), [
        sprite("_aniCardBack", "card_bg_1.png", (0, 0), scale=fill(CARD_W, CARD_H)),
        sprite("_aniCharacter", "UI_char_2_aldric.png", (0, 10), scale=fill(150, 170)),
        group("_nCharacterUpgrade", (0, 10), [
            sprite("_sCharacterUpgradeHat", "UI_char_2_aldric.png", (0, 50), scale=0.9),
            sprite("_sCharacterUpgradeCloth", "UI_char_2_aldric.png", (0, -30), scale=0.9),
        ], visible=False),
        sprite("_aniFrame", "card_frame_1.png", (0, 0), scale=fill(CARD_W, CARD_H)),
        colour_layer((-CARD_W / 2 + 8, -CARD_H / 2 + 8), (CARD_W - 16, 40), (20, 24, 36), 190),
        label("_aniName", (0, -CARD_H / 2 + 28), 20, colour=(245, 240, 225)),
        label("_aniLevelShadow", (-CARD_W / 2 + 30, CARD_H / 2 - 28), 26, colour=(0, 0, 0)),
        label("_aniLevel", (-CARD_W / 2 + 28, CARD_H / 2 - 26), 26),
    ], scale=big, visible=False, animations={
        "Start": {"visible": keys((0, False, "instant"))},
        "Open_LowGrade": {"visible": keys((0, True, "instant")),
                          "scale": keys((0, 0.2, "backOut"), (0.5, big, "linear"))},
        "Open_HighGrade": {"visible": keys((0, True, "instant")),
                           "scale": keys((0, 0.2, "backOut"), (0.6, big * 1.15, "easeOut"), (0.9, big, "linear")),
                           "rotation": keys((0, -20, "easeOut"), (0.6, 0, "linear"))},
        "Open10": {"visible": keys((0, False, "instant"))},
    })
    glow = sprite(None, "card_bg_5.png", (400, 250), scale=fill(CARD_W * 1.6, CARD_H * 1.6), opacity=0,
                  animations={"Open_HighGrade": {"opacity": keys((0, 0, "linear"), (0.45, 230, "linear"),
                                                                 (0.9, 0, "linear"))}})
    slots = []
    for k in range(10):
        row, column = divmod(k, 5)
        slots.append(group("_cardNode_%d" % (k + 1), (144 + 128 * column, 318 - 170 * row), [], scale=0.62))
    spread = group("_nCard10", (0, 0), slots, visible=False, animations={
        "Open10": {"scale": keys((0, 0.85, "backOut"), (0.4, 1.0, "linear"))}})
    kids = [
        colour_layer((0, 0), (800, 480), (8, 10, 20), 225),
        glow,
        single,
        spread,
        group("_nodeCount", (712, 440), [
            panel("lobby_tab.png", (0, 0), (120, 40)),
            label("_sCount", (0, 0), 22, colour=(255, 220, 90)),
        ], visible=False),
        button("_skipButton", "onBtn_Skip", (700, 36), (150, 48), "lobby_tab.png", "lobby_tab_on.png",
               touchPriority=-2),
    ]
    return document("CardLordAnimation", kids,
                    [("Start", 0.3), ("Open_LowGrade", 0.6), ("Open_HighGrade", 1.0), ("Open10", 0.5)])


# ---- the general card-draw reveal (the lord reveal's twin) ---------------------------------------
def card_general_ani():
    single = group("_rootNode", (400, 250), [
        sprite("_sBg", "card_general_bg_c.png", (0, 0), scale=fill(CARD_W, CARD_H)),
        sprite("_generalSprite", "UI_char_2_aldric.png", (0, 16), scale=fill(150, 170)),
        sprite("_sFrame", "card_general_frame_1.png", (0, 0), scale=fill(CARD_W, CARD_H)),
        sprite("_sGeneralClass", "card_gen_lv_c.png", (-CARD_W / 2 + 26, CARD_H / 2 - 26), scale=0.6),
        sprite("_sGeneralNation", "card_gen_na_chock.png", (CARD_W / 2 - 26, CARD_H / 2 - 26), scale=0.6),
        colour_layer((-CARD_W / 2 + 8, -CARD_H / 2 + 8), (CARD_W - 16, 64), (20, 24, 36), 190),
        label("_generalNameLabel", (0, -CARD_H / 2 + 58), 18, colour=(245, 240, 225)),
        label("_hpLabel", (-56, -CARD_H / 2 + 26), 16, colour=(150, 230, 120)),
        label("_strLabel", (0, -CARD_H / 2 + 26), 16, colour=(255, 140, 120)),
        label("_intLabel", (56, -CARD_H / 2 + 26), 16, colour=(140, 200, 255)),
    ], scale=1.3, visible=False, animations={
        "Cardstart": {"visible": keys((0, False, "instant"))},
        "CardopenBC": {"visible": keys((0, True, "instant")), "scale": keys((0, 0.2, "backOut"), (0.5, 1.3, "linear"))},
        "CardopenA": {"visible": keys((0, True, "instant")),
                      "scale": keys((0, 0.2, "backOut"), (0.6, 1.5, "easeOut"), (0.9, 1.3, "linear")),
                      "rotation": keys((0, -20, "easeOut"), (0.6, 0, "linear"))},
        "Cardopen10": {"visible": keys((0, False, "instant"))},
    })
    slots = []
    for k in range(10):
        row, column = divmod(k, 5)
        slots.append(group("_cardNode_%d" % (k + 1), (144 + 128 * column, 318 - 170 * row), [], scale=0.62))
    kids = [
        colour_layer((0, 0), (800, 480), (8, 10, 20), 225),
        single,
        group("_nCard10", (0, 0), slots, visible=False,
              animations={"Cardopen10": {"scale": keys((0, 0.85, "backOut"), (0.4, 1.0, "linear"))}}),
        group("_nCount", (712, 440), [
            panel("lobby_tab.png", (0, 0), (120, 40)),
            label("_sCount", (0, 0), 22, colour=(255, 220, 90)),
        ], visible=False),
        button("_btnClose", "onBtn_Close", (700, 36), (150, 48), "lobby_tab.png", "lobby_tab_on.png",
               touchPriority=-2),
    ]
    return document("CardGeneralAnimation", kids,
                    [("Cardstart", 0.3), ("CardopenBC", 0.6), ("CardopenA", 1.0), ("Cardopen10", 0.5)])


# ---- the collection toast -----------------------------------------------------------------------
def collection_toast():
    shown, hidden = (400, 392), (400, 540)
    banner = group(None, shown, [
        panel("UI_popup_notice_bg.png", (0, 0), (400, 84)),
        sprite("_sLordImage", "UI_char_2_aldric.png", (-160, 0), scale=1.1),
        sprite(None, "lobby_tab_on.png", (-122, -24), scale=[0.5, 0.46], color=[255, 200, 80]),
        label("_vGrade", (-122, -24), 18),
        label("_tTitle", (30, 16), 20, colour=(255, 220, 90)),
        label("_tDesc", (30, -14), 16, colour=(235, 235, 240)),
    ], animations={"play": {"position": keys((0, hidden, "easeOut"), (0.4, shown, "linear"), (2.2, shown, "easeIn"),
                                             (2.6, hidden, "linear"))}})
    return document("LobbyBookShelfAchievementPopup", [banner], [("play", 2.6)])


# ---- the change-lord page and its passive-skill popup ---------------------------------------------
STATS = ["Soldier", "Building", "Life", "Fortress", "DiceControl"]
GAUGE = 147  # a full gauge, in points; the code scales a one-unit picture up to it


def gauge(member, frame, pos, height=10, **props):
    """A gauge the code scales horizontally from 0 to 147 units: the picture sits, anchored at its left
    end, in a holder that turns the 64-point sample picture into one unit."""
    return group(None, pos, [sprite(member, frame, (0, 0), anchor=[0, 0.5], scale=[0, height / PICTURE], **props)],
                 scale=[1 / PICTURE, 1])


def lord_side(side, x_card, x_info, x_help):
    """The big card of one side with its passive box, nation and help button."""
    return [
        group("_link_%s_lord" % ("equiped" if side == "Equiped" else "selected"), (x_card, 282), [], scale=0.58),
        group("_n%sPassive" % side, (x_info, 318), [
            button("_btn%sPassiveSkill" % side, "on%sPassiveSkill" % side, (0, 0), (64, 64), "lobby_tab.png",
                   "lobby_tab_on.png"),
            sprite("_s%sPassiveSkill" % side, "icon_skill_DICE_MILITARY.png", (0, 0), scale=0.8),
            label("_t%sLv" % side, (-10, -44), 13, colour=(200, 210, 225)),
            label("_t%sPassiveLevel" % side, (24, -44), 15, colour=(255, 220, 90)),
        ], visible=False),
        label("_t%sPassiveSkillName" % side, (x_card, 190), 14, colour=(235, 235, 240)),
        sprite("_s%sPromoteNation" % side, "icon_general_chock.png", (x_info - 14, 240), scale=0.45, visible=False),
        label("_t%sPromoteNation" % side, (x_info + 16, 240), 16),
        button("_btn%sHelp" % side, "onBtn_Help", (x_help, 352), (28, 28), "lobby_tab.png", "lobby_tab_on.png"),
        fixed_text((x_help, 352), 16, "?"),
    ]


def stat_rows():
    kids = []
    for k, stat in enumerate(STATS):
        y = 342 - 32 * k
        for side, x0 in (("Equiped", 236), ("Selected", 418)):
            kids.append(label("_tStatic%s%s" % (stat, side), (x0, y + 8), 13, align="left", anchor=(0, 0.5),
                              colour=(200, 210, 225)))
            kids.append(gauge(None, "frame_input_m.png", (x0, y - 8), 8, opacity=120))
            if side == "Equiped":
                kids.append(gauge("_sGage%sEquiped" % stat, "frame_progress_bar_yellowgreen.png", (x0, y - 8), 8))
            else:
                kids.append(gauge("_sGageDelta%sSelected" % stat, "frame_progress_bar_red.png", (x0, y - 8), 8))
                kids.append(gauge("_sGage%sSelected" % stat, "frame_progress_bar_yellowgreen.png", (x0, y - 8), 8))
            kids.append(label("_tValue%s%s" % (stat, side), (x0 + GAUGE, y + 8), 14, align="right",
                              anchor=(1, 0.5)))
    return kids


def card_lord_change():
    kids = [colour_layer((10, 10), (780, 360), (52, 72, 92)),
            colour_layer((20, 172), (760, 192), (40, 56, 72))]
    kids += lord_side("Equiped", 84, 178, 208)
    kids += lord_side("Selected", 716, 622, 592)
    kids += stat_rows()
    kids += [
        sprite("_sArrow", "lobby_buff_arrow.png", (400, 186), scale=0.4, visible=False),  # bound, not shown
        node("ScrollView", "_scrollLordList", (20, 18), viewSize=[600, 140], direction="horizontal",
             bounces=True, clipping=True),
        group("_nGradation", (0, 0), [colour_layer((600, 18), (20, 140), (52, 72, 92), 160)]),
        group("_nLordCount", (0, 0), [
            label("_tCurrentCardCount", (392, 186), 15, align="right", anchor=(1, 0.5)),
            fixed_text((400, 186), 15, "/"),
            label("_tMaxCardCount", (408, 186), 15, align="left", anchor=(0, 0.5)),
        ]),
        button("_btnSortButton", "onSort", (702, 138), (150, 40), "lobby_tab.png", "lobby_tab_on.png",
               touchPriority=-1),
        button("_btnDoEquipButton", "onDoEquipLord", (702, 88), (150, 40), "lobby_tab_on.png", "lobby_tab.png",
               touchPriority=-1),
        button("_btnGoShopButton", "onGoShop", (702, 38), (150, 40), "lobby_tab.png", "lobby_tab_on.png",
               touchPriority=-1),
        group("_nFreeLordCard", (0, 0), [colour_layer((764, 46), (12, 12), (120, 230, 120))], visible=False),
    ]
    doc = document("LordCardChange", kids)
    for n in doc["root"]["children"]:
        if n.get("member") == "_btnDoEquipButton":
            n["background"]["disabled"] = "lobby_tab.png"
    return doc


def lord_skill_popup():
    kids = [
        node("LayerColor", None, None, color=[0, 0, 0], opacity=150, size=base.FULL),
        group(None, (400, 240), [
            panel("UI_popup_notice_bg.png", (0, 0), (420, 240)),
            label("_tTitle", (0, 92), 22, colour=(255, 220, 90)),
            sprite("_sPassive", "icon_skill_DICE_MILITARY.png", (-150, 20), scale=1.0),
            label("_tPassiveLevel", (-150, -26), 16),
            node("Label", "_tDescription", (40, 20), text="", font=base.FONT, fontSize=16, hAlign="left",
                 vAlign="center", dimensions=[260, 110], color=[235, 235, 240]),
            button("_btnOK", "onBtn_ok", (0, -80), (150, 46), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
        ], animations={"SkillPopup": {"scale": keys((0, 0.6, "backOut"), (0.25, 1.0, "linear"))}}),
    ]
    return document("LordSkillPopUp", kids, [("SkillPopup", 0.25)])


# ---- the lord compose page ----------------------------------------------------------------------
def bar(member, frame, pos, length, height, **props):
    """A node the code scales horizontally from 0 to 1, holding a bar of the given length."""
    return group(member, pos, [sprite(None, frame, (0, 0), anchor=[0, 0.5], scale=[length / PICTURE, height / PICTURE])],
                 **props)


def card_lord_compose():
    kids = [colour_layer((10, 10), (780, 360), (52, 72, 92)),
            colour_layer((20, 204), (330, 160), (40, 56, 72)),
            colour_layer((360, 204), (420, 160), (40, 56, 72))]
    kids += [
        label("_tStaticCardEmpty", (70, 284), 14, colour=(200, 210, 225), dimensions=[110, 120]),
        group("_nodeTargetCard", (70, 284), [], scale=0.55),
        button("_btnHelp", "onBtn_Help", (334, 350), (26, 26), "lobby_tab.png", "lobby_tab_on.png", touchPriority=-1),
        fixed_text((334, 350), 15, "?"),
    ]
    for k, stat in enumerate(STATS):
        y = 346 - 30 * k
        kids.append(label("_tStatic%s" % stat, (136, y + 7), 13, align="left", anchor=(0, 0.5),
                          colour=(200, 210, 225)))
        kids.append(bar(None, "frame_input_m.png", (136, y - 8), GAUGE, 8, opacity=120))
        kids.append(bar("_nGage%s" % stat, "frame_progress_bar_yellowgreen.png", (136, y - 8), GAUGE, 8))
        kids.append(label("_tValue%s" % stat, (316, y + 7), 14, align="right", anchor=(1, 0.5)))
    kids += [
        node("ScrollView", "_scrollStuffList", (362, 206), viewSize=[416, 156], direction="vertical", bounces=True,
             clipping=True),
        group("_nStuffFrame", (0, 0), [colour_layer((360, 356), (420, 8), (40, 56, 72), 200)]),
        # The strip between the panels and the row: level, gauge, percentage, the check box, the cost.
        fixed_text((34, 180), 13, "Lv"),
        label("_tTargetCardLevel", (60, 180), 20, colour=(255, 220, 90)),
        bar(None, "frame_input_m.png", (84, 180), 180, 12, opacity=120),
        bar("_nGageExpectedLevel", "frame_progress_bar_yellowgreen.png", (84, 180), 180, 12),
        label("_tValueExpectedLevelRate", (300, 180), 14),
        button("_btnAllLordCard", "onBtn_AllLordCard", (382, 180), (30, 30), "UI_popup_check.png", touchPriority=-1),
        label("_tAllLordCard", (402, 180), 14, align="left", anchor=(0, 0.5)),
        group("_nComposeCost", (0, 0), [
            sprite(None, "icon_navi_coin.png", (530, 180), scale=0.4),
            label("_tValueComposeCost", (548, 180), 18, align="left", anchor=(0, 0.5), colour=(255, 220, 90)),
        ]),
        node("ScrollView", "_scrollLordList", (20, 18), viewSize=[600, 140], direction="horizontal",
             bounces=True, clipping=True),
        group("_nGradation", (0, 0), [colour_layer((600, 18), (20, 140), (52, 72, 92), 160)]),
        group(None, (0, 0), [
            label("_tCurrentCardCount", (694, 180), 15, align="right", anchor=(1, 0.5)),
            fixed_text((702, 180), 15, "/"),
            label("_tMaxCardCount", (710, 180), 15, align="left", anchor=(0, 0.5)),
        ]),
        button("_btnSort", "onSort", (702, 138), (150, 40), "lobby_tab.png", "lobby_tab_on.png", touchPriority=-1),
        button("_btnCompose", "onCompose", (702, 88), (150, 40), "lobby_tab_on.png", "lobby_tab.png",
               touchPriority=-1),
        button("_btnPromotion", "onPromotion", (702, 88), (150, 40), "lobby_tab_on.png", "lobby_tab.png",
               touchPriority=-1, visible=False),
        button("_btnGoShop", "onGoShop", (702, 38), (150, 40), "lobby_tab.png", "lobby_tab_on.png", touchPriority=-1),
        group("_nFreeGeneralCard", (0, 0), [colour_layer((764, 46), (12, 12), (120, 230, 120))], visible=False),
    ]
    doc = document("CardLordComposeUI", kids)
    for n in doc["root"]["children"]:
        if n.get("member") in ("_btnCompose", "_btnPromotion"):
            n["background"]["disabled"] = "lobby_tab.png"
    return doc


# ---- the collection book ------------------------------------------------------------------------
SHELF_VIEW = (20, 20, 630, 370)  # x, y, width, height of both shelves
SLOT_W = 157  # four slots across the 630-point content


def titled(n, text):
    """A label or a button with a fixed text."""
    if n["type"] == "ControlButton":
        n["title"] = {"normal": text}
    else:
        n["text"] = text
    return n


def hit_button(member, handler, pos, size, **props):
    """A button without a picture: what lies under it takes the tap."""
    return node("ControlButton", member, pos, handler=handler, title={"normal": ""}, preferredSize=list(size), **props)


def book_tab(member, handler, pos, tag, size=(150, 44)):
    return button(member, handler, pos, size, "lobby_tab.png", "lobby_tab_on.png", tag=tag)


def book_stat(name, y):
    return group(None, (0, y), [
        label(name + "_text", (-150, 0), 15, align="left", anchor=(0, 0.5), colour=(200, 210, 225)),
        colour_layer((-60, -6), (GAUGE, 12), (30, 36, 48)),
        group(name + "_gage", (-60, 0), [gauge(None, "frame_progress_bar_yellowgreen.png", (0, 0), height=12)]),
        label(name + "_value", (150, 0), 16, align="right", anchor=(1, 0.5)),
    ])


def book_dice(panel, y):
    return [
        label("_tStaticRecommendDice_" + panel, (0, y + 34), 15, colour=(255, 220, 90)),
        sprite("_sDiceImage_%s_1" % panel, "UI_dice01_01.png", (-80, y), scale=0.7),
        label("_tDiceName_%s_1" % panel, (-80, y - 32), 13),
        sprite("_sDiceImage_%s_2" % panel, "UI_dice02_01.png", (80, y), scale=0.7),
        label("_tDiceName_%s_2" % panel, (80, y - 32), 13),
    ]


def book_card(side, x):
    """The normal or the upgraded general card of the general panel."""
    s = side
    return group("_nGeneralCard" + ("Default" if s == "Basic" else "Upgrade"), (x, 60), [
        sprite("_generalCardFrame" + s, "card_general_bg_c.png", (0, 0), scale=fill(150, 200)),
        sprite("_generalSprite" + s, "UI_char_2_aldric.png", (0, 14), scale=fill(120, 130)),
        sprite("_cardOutLineFrame" + s, "card_general_frame_1.png", (0, 0), scale=fill(150, 200)),
        sprite("_generalClass" + s, "card_gen_lv_c.png", (-54, 78), scale=0.5),
        sprite("_generalNation" + s, "card_gen_na_chock.png", (54, 78), scale=0.5),
        label("_generalNameLabel" + s, (0, -62), 15),
        titled(label("_tLevelMark" + s, (-40, -84), 12), "Lv"),
        label("_tLevel" + s, (-20, -84), 14),
        label("_hpLabel" + s, (-48, -102), 13, colour=(255, 150, 150)),
        label("_strLabel" + s, (0, -102), 13, colour=(255, 220, 150)),
        label("_intLabel" + s, (48, -102), 13, colour=(150, 200, 255)),
    ], scale=0.9)


def lobby_book_shelf():
    x, y, w, h = SHELF_VIEW
    shelves = [node("ScrollView", member, (x, y), viewSize=[w, h], direction="vertical", bounces=True,
                    clipping=True, **props)
               for member, props in (("_scrollViewLord", {}), ("_scrollViewGeneral", {"visible": False}))]
    slots = []
    for k in range(1, 4):
        slots.append(group(None, (-110 + (k - 1) * 110, 0), [
            group("_nPromoteNation_%d" % k, (0, 18), [sprite("_sPromoteNation_%d" % k, "icon_general_chock.png",
                                                             (0, 0), scale=0.5)]),
            sprite("_sPromoteGeneral_%d" % k, "lobby_promote.png", (0, 18), scale=[0.8, 0.9], opacity=120),
            label("_tPromoteGeneral_%d" % k, (0, -14), 13),
        ]))
    basic = group("_nLordBasic", (0, 0), [
        label("_tStaticLordPassive", (0, 150), 15, colour=(255, 220, 90)),
        sprite("_sPassive", "icon_skill_DICE_MILITARY.png", (-130, 104), scale=0.8),
        label("_tPassiveLevel", (-130, 70), 14, colour=(255, 220, 90)),
        label("_tPassiveDesc", (30, 104), 14, align="left", dimensions=[220, 70]),
        label("_tStaticGeneralPromote", (0, 40), 15, colour=(255, 220, 90)),
        group(None, (0, -10), slots),
        hit_button(None, "onBtn_PromoteGeneral", (0, -10), (330, 70), touchPriority=-1),
    ] + book_dice("Basic", -110), visible=False)
    detail = group("_nLordDetail", (0, 0), [
        label("_tStaticLordStatus", (0, 150), 15, colour=(255, 220, 90)),
    ] + [book_stat(name, 116 - 28 * i) for i, name in enumerate(
        ["soldier", "building", "life", "fortress", "dicecontrol"])] + [
        button("_btnMin", "onBtn_Min", (-70, -36), (120, 36), "lobby_tab.png", "lobby_tab_on.png", touchPriority=-1),
        button("_btnMax", "onBtn_Max", (70, -36), (120, 36), "lobby_tab.png", "lobby_tab_on.png", touchPriority=-1),
    ] + book_dice("Detail", -110), visible=False)
    classes = [titled(button(None, "onBtn_Class" + c, (-120 + i * 80, -120), (70, 34), "lobby_tab.png", "lobby_tab_on.png", touchPriority=-1), c)
               for i, c in enumerate("SABC")]
    general = group("_nGeneral", (0, 0), [
        label("_tStaticGeneralStat", (0, 166), 15, colour=(255, 220, 90)),
        book_card("Basic", -85), book_card("Upgrade", 85),
        titled(button("_btnPrev", "onBtn_Prev", (-90, -160), (60, 34), "lobby_tab.png", "lobby_tab_on.png", touchPriority=-1), "<"),
        label("_vGeneralLevel", (0, -160), 17),
        titled(button("_btnNext", "onBtn_Next", (90, -160), (60, 34), "lobby_tab.png", "lobby_tab_on.png", touchPriority=-1), ">"),
    ] + classes, visible=False)
    shown, hidden = (600, 215), (1010, 215)
    panel_group = group(None, hidden, [
        panel("UI_popup_notice_bg.png", (0, 0), (380, 390)),
        group("_nSubTab", (0, 176), [
            titled(button("_tabInfoBasic", "onTab_Basic", (-70, 0), (120, 34), "lobby_tab.png", "lobby_tab_on.png", touchPriority=-1), "Basic"),
            titled(button("_tabInfoDetail", "onTab_Detail", (70, 0), (120, 34), "lobby_tab.png", "lobby_tab_on.png", touchPriority=-1), "Detail"),
        ]),
        basic, detail, general,
    ], animations={"In": {"position": keys((0, hidden, "easeOut"), (0.3, shown, "linear"))},
                   "Out": {"position": keys((0, shown, "easeIn"), (0.3, hidden, "linear"))}})
    kids = [
        colour_layer((0, 0), (800, 480), (44, 36, 30)),
        colour_layer((x, y), (w, h), (70, 54, 40)),
    ] + shelves + [
        colour_layer((0, 410), (800, 70), (30, 24, 20)),
        book_tab("_tabLord", "onTab_Category", (100, 445), 0),
        book_tab("_tabGeneral", "onTab_Category", (260, 445), 1),
        sprite("_backSprite", "button_navi_back.png", (750, 445)),
        hit_button("_btnBack", "onBtn_Back", (750, 445), (80, 56),
               events=["touchDown", "upInside", "upOutside"]),
        panel_group,
    ]
    return document("LobbyBookShelf", kids, [("In", 0.3), ("Out", 0.3)])


def lobby_book_shelf_item():
    kids = []
    for k in range(1, 5):
        cx = SLOT_W * (k - 1) + SLOT_W / 2
        kids.append(hit_button("_btnSlot_%d" % k, "onBtn_Slot", (cx, 80), (SLOT_W - 6, 160), tag=k - 1))
        kids.append(group("_nSlot_%d" % k, (cx, 80), []))
    return document("LobbyBookShelfItem", kids, size=(630, 170))


def lobby_book_shelf_item_lord():
    kids = [
        node("LayerColor", "_sFocus", (-76, -82), color=[255, 220, 90], opacity=150, size=[152, 164], visible=False),
        sprite("_sShelfBottom", "lobby_book_bot_01.png", (0, -56), scale=[2.2, 0.5]),
        sprite("_sLordImage", "UI_char_2_aldric.png", (0, 2), scale=1.4),
        sprite("_sUpgradeCloth", "UI_char_2_aldric.png", (0, -10), scale=1.0, visible=False),
        sprite("_sGrade", "lobby_book_title_01.png", (0, 62), scale=[2.2, 0.45]),
        label("_tName", (0, 62), 15),
        sprite("_sMaxLevelCrown", "lobby_promote.png", (52, 40), scale=[0.35, 0.6], color=[255, 210, 60],
               visible=False),
    ]
    return document("LobbyBookShelfItemLord", kids, size=(0, 0))


def lobby_book_shelf_item_general():
    kids = [
        node("LayerColor", "_sFocus", (-76, -82), color=[255, 220, 90], opacity=150, size=[152, 164], visible=False),
        sprite("_sShadow", "lobby_book_bot_01.png", (0, -56), scale=[2.2, 0.5], color=[40, 40, 40]),
        sprite("_sHorse", "UI_sin_char_aldric.png", (0, -24), scale=1.2, visible=False),
        sprite("_sGeneralImage", "UI_sin_char_aldric.png", (0, 12), scale=1.3),
        sprite("_sWeapon", "weapon_01.png", (34, 12), scale=0.5),
        sprite("_sNameTag", "lobby_tab.png", (0, 62), scale=[1.9, 0.5]),
        label("_tName", (0, 62), 15),
    ]
    return document("LobbyBookShelfItemGeneral", kids, size=(0, 0))


LAYOUTS = {
    "CardLord": card_lord,
    "CardLordSell": card_lord_sell,
    "CardLordAni": card_lord_ani,
    "CardGeneralAni": card_general_ani,
    "LobbyBookShelfAchievementPopup": collection_toast,
    "CardLordChange": card_lord_change,
    "LordSkillPopUp": lord_skill_popup,
    "CardLordCompose": card_lord_compose,
    "LobbyBookShelf": lobby_book_shelf,
    "LobbyBookShelfItem": lobby_book_shelf_item,
    "LobbyBookShelfItemLord": lobby_book_shelf_item_lord,
    "LobbyBookShelfItemGeneral": lobby_book_shelf_item_general,
}


def main():
    args = sys.argv[1:]
    outputs = {os.path.join(OUT, name + ".ccbi"): base.render(make()).encode("utf-8")
               for name, make in sorted(LAYOUTS.items())}
    if "--frames" in args:
        print("\n".join(sorted(base.FRAMES)))
        return 0
    if "--check" in args:
        stale = [path for path, data in outputs.items()
                 if not os.path.exists(path) or open(path, "rb").read() != data]
        if stale:
            sys.exit("out of date (run tools/gen_card_lord_layouts.py): " + ", ".join(stale))
        return 0
    os.makedirs(OUT, exist_ok=True)
    for path, data in outputs.items():
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
