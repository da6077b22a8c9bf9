#!/usr/bin/env python3
"""Writes the layouts of the lobby's popups and of the match loading page under assets/ccbi/LobbyPopups/,
in the project's JSON layout format (Engine/Layout/FORMAT.md), with every member, handler and timeline
the screens bind: the match loading page (LoadingGame) and the attendance calendars (AttendancePopUp28,
AttendancePopUp) with their day cell (AttendancePopUpItem), the national buff (LobbyPopUpBuff), the
energy refill (LobbyPopUpEnergy) the VIP popup (LobbyVipPopUp, its rows LobbyVipPopUpItem), the
two-price choice (CardChargePopUp), the level-up popup (LevelupPopUpUI), the customer service
form (CustomerServicePopup), the cup upgrade result (CupPopupUpgradeResult), the player information (LobbyFriendInfo) and the ranking reward
(LobbyRankingRewardPopup). Everything lies inside the 800 x 480 screen.
Run from anywhere; the output is committed:

    python3 tools/gen_lobby_popup_layouts.py            # rewrite them
    python3 tools/gen_lobby_popup_layouts.py --check    # fail when a committed file differs
    python3 tools/gen_lobby_popup_layouts.py --frames   # print the sprite frames the layouts name
"""
import os
import sys

import layout_output

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "ccbi", "LobbyPopups")
FONT = "Helvetica-Bold"
FULL = {"width": 100, "height": 100, "unit": "percent"}
FRAMES = set()
GOLD = (255, 226, 140)
SHADOW = (40, 26, 10)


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


def label(member, pos, size=16, align="center", colour=None, **props):
    n = node("Label", member, pos, text="", font=FONT, fontSize=size, hAlign=align, **props)
    if colour is not None:
        n["color"] = list(colour)
    return n


def bmfont(member, pos, size=16, colour=None, **props):
    """A number label; the sample fonts are system fonts, so it is a label of the bitmap font's size."""
    return label(member, pos, size, colour=colour, **props)


def button(member, handler, pos, size, frame, pressed=None, **props):
    FRAMES.add(frame)
    pressed = pressed or frame
    FRAMES.add(pressed)
    return node("ControlButton", member, pos, handler=handler, title={"normal": ""}, titleFontSize=18,
                background={"normal": frame, "highlighted": pressed}, preferredSize=list(size), **props)


def colour_layer(pos, size, colour, opacity=255):
    return node("LayerColor", None, pos, color=list(colour), opacity=opacity, size=list(size))


def document(cls, children, sequences=(), size=FULL):
    doc = {"format": "morvel-layout", "version": 1,
           "root": {"type": "Layer", "class": cls, "size": size, "children": children}}
    if sequences:
        doc["sequences"] = [{"name": name, "length": length} for name, length in sequences]
    return doc


def dim():
    return node("LayerColor", None, None, color=[0, 0, 0], opacity=150, size=FULL)


# ---- the match loading page ---------------------------------------------------------------------
def tip_board(n, labels, extra=()):
    """One tip kind's board above the tip: its fixed labels side by side."""
    kids = [panel("UI_popup_notice_bg.png", (0, 0), (560, 92), opacity=230)]
    step = 520 // len(labels)
    for k, member in enumerate(labels):
        kids.append(label(member, (-260 + step // 2 + k * step, 0), 15, colour=(250, 240, 210),
                          dimensions=[step - 12, 80], vAlign="center"))
    kids += list(extra)
    return group("_tipNode%d" % n, (400, 212), kids, visible=False)


def loading_game():
    boards = [
        tip_board(1, ["_tipGrade1", "_tipGrade2", "_tipGrade3"]),
        tip_board(2, ["_tipLevel1", "_tipLevel2", "_tipLevel3"]),
        tip_board(3, ["_tipPromotion1", "_tipPromotion2", "_tipPromotion3"]),
        tip_board(4, ["_tipDadivedLabel1", "_tipDadivedLabel2", "_tipDadivedLabel3"]),
        group("_tipNode5", (400, 212), [
            panel("UI_popup_notice_bg.png", (0, 0), (560, 92), opacity=230),
            button("_btnMapping1", None, (-180, 14), (150, 40), "UI_button_ok_01.png"),
            button("_btnMapping2", None, (0, 14), (150, 40), "UI_button_ok_01.png"),
            button("_btnMapping3", None, (180, 14), (150, 40), "UI_button_ok_01.png"),
            label("_tipMapping1", (-180, 14), 14),
            label("_tipMapping2", (0, 14), 14),
            label("_tipMappingLabel1", (0, -26), 14, colour=(250, 240, 210), dimensions=[520, 28]),
        ], visible=False),
        tip_board(6, ["_tipAutoDiceLabel1", "_tipAutoDiceLabel2", "_tipAutoDiceLabel3"]),
    ]
    for board in boards:
        for kid in board.get("children", []):
            if kid.get("type") == "ControlButton":
                del kid["handler"]
    tip = group("_nTipBoard", (400, 74), [
        panel("UI_loading_tip_board.png", (0, 0), (680, 112)),
        group("_titleNode", (0, 32), [
            label("_titleLabel_s", (2, -2), 20, colour=SHADOW),
            label("_titleLabel", (0, 0), 20, colour=GOLD),
        ]),
        label("_tTips", (0, -12), 17, dimensions=[640, 56], vAlign="center"),
    ])
    return document("LoadingGame", [node("LayerColor", None, None, color=[0, 0, 0], opacity=255, size=FULL),
                                    node("Sprite", "_sImage", (400, 240))] + boards + [tip])


# ---- the attendance calendars -------------------------------------------------------------------
CELL = (88, 70)


def attendance_item():
    w, h = CELL
    stamp = group(None, (w // 2 - 6, h // 2 + 2), [sprite(None, "UI_popup_check.png", (0, 0), scale=0.9)],
                  name="stamp", visible=False,
                  animations={"PopUpDailyCheckDefault": {"visible": [{"time": 0, "value": True}],
                                                         "scale": [{"time": 0, "value": 1.0}]},
                              "PopUpDailyUnCheckDefault": {"visible": [{"time": 0, "value": False}]},
                              "PopUpDailyCheck1": {"visible": [{"time": 0, "value": True}],
                                                   "scale": [{"time": 0, "value": 2.4, "easing": "backOut"},
                                                             {"time": 0.4, "value": 1.0}]}})
    shade = node("LayerColor", None, (0, 0), color=[10, 14, 20], opacity=0, size=[w, h], name="shade",
                 animations={"PopUpDailyCheckDefault": {"opacity": [{"time": 0, "value": 120}]},
                             "PopUpDailyUnCheckDefault": {"opacity": [{"time": 0, "value": 0}]},
                             "PopUpDailyCheck1": {"opacity": [{"time": 0, "value": 0},
                                                              {"time": 0.4, "value": 120}]}})
    kids = [
        colour_layer((1, 1), (w - 2, h - 2), (64, 84, 112)),
        colour_layer((1, h - 17), (w - 2, 16), (40, 54, 76)),
        bmfont("_tDay", (12, h - 9), 13, colour=GOLD),
        label("_tAttendance", (w // 2 + 8, h - 9), 10, colour=(200, 210, 225)),
        group("_itemNode", (w // 2 - 8, h // 2 - 2), [
            sprite("_sDailyReward", "icon_reward_coin.png", (0, 6), scale=0.45),
            bmfont("_tDailyReward", (0, -20), 12),
        ]),
        group("_cardNode", (w // 2 - 8, h // 2 - 2), [
            sprite("_sDailyReward_card", "icon_reward_card.png", (0, 6), scale=0.45),
            bmfont("_tDailyReward_card", (0, -20), 12),
            bmfont("_tGrade", (-22, 14), 12, colour=GOLD),
        ]),
        group("_nVIP", (w - 13, h // 2 - 4), [
            label("_tVIP", (0, 8), 9, colour=(255, 200, 90)),
            bmfont("_tMultiple", (0, -6), 11, colour=(255, 200, 90)),
        ]),
        shade,
        stamp,
    ]
    return document("AttendancePopUpItem", kids,
                    [("PopUpDailyCheckDefault", 0.0), ("PopUpDailyUnCheckDefault", 0.0), ("PopUpDailyCheck1", 0.5)],
                    size=list(CELL))


def calendar_frame(title_y, body):
    return [dim(), panel("UI_popup_notice_bg.png", (400, 240), (700, 460)),
            label("_tTitle_s", (402, title_y - 2), 24, colour=SHADOW),
            label("_tTitle", (400, title_y), 24, colour=GOLD)] + body


OPEN = {"scale": [{"time": 0, "value": 0.85, "easing": "backOut"}, {"time": 0.3, "value": 1.0}]}


def attendance28():
    w, h = CELL
    anchors = []
    for d in range(28):
        row, column = divmod(d, 7)
        x = 400 - 3.5 * (w + 4) + column * (w + 4)
        y = 392 - (row + 1) * (h + 4)
        anchors.append(group(None, (x, y), None, name="_dayNode_%d" % (d + 1)))
    for a in anchors:
        a["member"] = a.pop("name")
    body = anchors + [
        label("_tReward", (400, 62), 14, colour=(240, 232, 210), dimensions=[620, 40], vAlign="center"),
        button("_btnOK", "onBtn_OK", (400, 30), (150, 44), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
    ]
    doc = document("AttendancePopUp28", calendar_frame(430, body), [("PopUpDailyCheck1", 0.4)])
    doc["root"]["animations"] = {"PopUpDailyCheck1": OPEN}
    return doc


def attendance_special():
    w, h = CELL
    anchors = [group("_dailyNode_%d" % (d + 1), (400 - 2.5 * (w + 14) + d * (w + 14), 220), None)
               for d in range(5)]
    body = anchors + [
        label("_tDesc", (400, 130), 15, colour=(240, 232, 210), dimensions=[600, 60], vAlign="center"),
        button("_btnOK", "onBtn_OK", (400, 64), (150, 44), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
    ]
    doc = document("AttendancePopUp", [dim(), panel("UI_popup_notice_bg.png", (400, 240), (560, 320)),
                                       label("_tTitle_s", (402, 352), 24, colour=SHADOW),
                                       label("_tTitle", (400, 354), 24, colour=GOLD)] + body,
                   [("PopUpDailyCheck1", 0.4)])
    doc["root"]["animations"] = {"PopUpDailyCheck1": OPEN}
    return doc


# ---- the national buff and the energy refill ----------------------------------------------------
def buff():
    steps = []
    for n in range(4):
        y = 262 - n * 34
        steps += [label("_tDesc_%d" % (n + 1), (210, y), 15, align="left", anchor=[0, 0.5],
                        colour=(235, 235, 235)),
                  bmfont("_tPercent_%d" % (n + 1), (560, y), 18, colour=GOLD)]
    return document("LobbyPopUpBuff", [dim(), panel("UI_popup_notice_bg.png", (400, 240), (520, 400)),
                                       label("_tTitle_s", (402, 408), 24, colour=SHADOW),
                                       label("_tTitle", (400, 410), 24, colour=GOLD),
                                       sprite("_sCurNationalIcon", "icon_general_chock.png", (200, 364), scale=0.5),
                                       label("_tCurNational", (226, 364), 18, align="left", anchor=[0, 0.5]),
                                       label("_tNationalBuff", (400, 330), 13, colour=(210, 220, 235),
                                             dimensions=[460, 34], vAlign="center"),
                                       label("_tBuff", (400, 298), 17, colour=(160, 230, 140))] + steps + [
        sprite("_sNextNationalIcon", "icon_general_chock.png", (200, 114), scale=0.5),
        label("_tNextNational", (226, 114), 16, align="left", anchor=[0, 0.5]),
        label("_tNextDesc", (400, 76), 13, colour=(210, 220, 235), dimensions=[460, 34], vAlign="center"),
    ])


def energy():
    return document("LobbyPopUpEnergy", [
        dim(), panel("UI_popup_notice_bg.png", (400, 240), (420, 260)),
        label("_tTitle_s", (402, 328), 24, colour=SHADOW),
        label("_tTitle", (400, 330), 24, colour=GOLD),
        label("_tEnergy", (400, 276), 17, dimensions=[380, 50], vAlign="center"),
        sprite(None, "icon_reward_cash.png", (372, 226), scale=0.5),
        bmfont("_tCount", (416, 226), 22, colour=GOLD),
        button("_btnCancel", "onBtn_cancel", (316, 158), (150, 48), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
        button("_btnOK", "onBtn_ok", (484, 158), (150, 48), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
    ])


# ---- the VIP popup --------------------------------------------------------------------------------
VIP_ROW = (480, 40)


def vip():
    w, h = VIP_ROW
    return document("LobbyVipPopUp", [
        dim(), panel("UI_popup_notice_bg.png", (400, 236), (640, 456)),
        label("_tTitle_b", (402, 434), 24, colour=SHADOW),
        label("_tTitle", (400, 436), 24, colour=GOLD),
        sprite("_sVipMark", "icon_vip_01.png", (150, 372), scale=0.7),
        label("_tVipRank_b", (201, 389), 18, align="left", anchor=[0, 0.5], colour=SHADOW),
        label("_tVipRank", (200, 390), 18, align="left", anchor=[0, 0.5], colour=GOLD),
        label("_tTotalCash", (200, 364), 15, align="left", anchor=[0, 0.5]),
        label("_tNextVipRank", (200, 340), 15, align="left", anchor=[0, 0.5], colour=(160, 230, 140)),
        label("_tRequestVip", (400, 302), 17, colour=GOLD),
        button("_btnLeft", "onBtn_Left", (126, 196), (44, 60), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
        sprite(None, "lobby_vip_arrow.png", (126, 196), scale=0.5, rotation=90),
        button("_btnRight", "onBtn_Right", (674, 196), (44, 60), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
        sprite(None, "lobby_vip_arrow.png", (674, 196), scale=0.5, rotation=-90),
        node("ScrollView", "_scrollView", (160, 110), viewSize=[w, 176], direction="vertical", clipping=True),
        label("_tVipTip", (400, 90), 13, colour=(210, 220, 235)),
        button("_btnGoShop", "onBtn_GoShop", (310, 44), (160, 44), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
        button("_btnOK", "onBtn_OK", (490, 44), (160, 44), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
    ])


def vip_item():
    w, h = VIP_ROW
    return document("LobbyVipPopUpItem", [
        node("Scale9Sprite", "_sItemBG", (w // 2, h // 2), frame="frame_input_m.png", preferredSize=[w - 4, h - 4],
             color=[70, 90, 120]),
        sprite("_sItem", "icon_reward_coin.png", (26, h // 2), scale=0.4),
        label("_vDescription", (52, h // 2), 15, align="left", anchor=[0, 0.5]),
    ], size=list(VIP_ROW))


# ---- the two-price choice -----------------------------------------------------------------------
def card_charge():
    def option(member, handler, x, icon, price):
        return [button(member, handler, (x, 250), (220, 64), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
                panel("frame_input_m.png", (x, 196), (150, 36)),
                sprite(icon, "icon_navi_coin.png", (x - 40, 196), scale=0.45),
                bmfont(price, (x + 12, 196), 20, colour=GOLD)]
    return document("CardChargePopUp", [
        dim(), panel("UI_popup_notice_bg.png", (400, 240), (560, 300)),
        label("_chargeLabel", (400, 350), 22, colour=GOLD),
    ] + option("_btnCoinCharge", "onBtn_coincharge", 270, "_sFirstIcon", "_coinLabel")
      + option("_btnGoldCharge", "onBtn_goldcharge", 530, "_sSecondIcon", "_goldLabel") + [
        button("_btnCancel", "onBtn_cancel", (400, 130), (160, 44), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
    ])


# ---- the level-up popup --------------------------------------------------------------------------
def level_up():
    show = {"scale": [{"time": 0, "value": 0.4, "easing": "backOut"}, {"time": 0.35, "value": 1.0},
                      {"time": 2.2, "value": 1.0}]}
    body = group(None, (400, 250), [
        panel("UI_popup_notice_bg.png", (0, 0), (420, 250)),
        label("_tTitle_s", (2, 92), 28, colour=SHADOW),
        label("_tTitle", (0, 94), 28, colour=GOLD),
        label("_tLevelUp", (0, 56), 16),
        bmfont("_levelBMFont", (0, 14), 40, colour=GOLD),
        sprite(None, "icon_navi_coin.png", (-120, -34), scale=0.5),
        bmfont("_vCoin", (-60, -34), 20, colour=GOLD),
        sprite(None, "icon_navi_cash.png", (40, -34), scale=0.5),
        bmfont("_vCash", (100, -34), 20, colour=GOLD),
        label("_tbonus", (0, -82), 15, colour=(160, 230, 140), dimensions=[390, 40], vAlign="center"),
    ], name="body", animations={"BattlePopupResult": show})
    return document("LevelupPopUpUI", [body], [("BattlePopupResult", 2.5)])


# ---- the customer service form ------------------------------------------------------------------
def customer_service():
    def field(layer, holder, result, pos, size):
        return [node("Layer", layer, pos, size=list(size), anchor=[0, 0]), group(holder, (0, 0), None),
                label(result, (pos[0] + 8, pos[1] + size[1] // 2), 16, align="left", anchor=[0, 0.5])]
    options = []
    for k in range(3):
        options.append(group("_nCategory_%d" % (k + 1), (0, 0), [
            button("_btnCategory_%d" % (k + 1), "onBtn_Category", (560, 318 - k * 34), (200, 32),
                   "UI_button_ok_01.png", "UI_button_ok_01_t.png", tag=k, zOrder=10)], visible=False))
    return document("CustomerServicePopup", [
        dim(), panel("UI_popup_notice_bg.png", (400, 240), (680, 440)),
        node("Label", "_tStaticEmail", (90, 396), text="E-mail", font=FONT, fontSize=16, hAlign="left",
             anchor=[0, 0.5]),
        node("Label", "_tStaticAtSymbol", (398, 396), text="@", font=FONT, fontSize=18),
        node("Label", "_tStaticTitle", (90, 352), text="Title", font=FONT, fontSize=16, hAlign="left",
             anchor=[0, 0.5]),
        node("Label", "_tStaticCategory", (380, 352), text="Category", font=FONT, fontSize=16, hAlign="left",
             anchor=[0, 0.5]),
    ] + field("_layerEmailAccount", "_nEditEmail1", "_tResultEmailAccount", (170, 380), (220, 34))
      + field("_layerEmailAddress", "_nEditEmail2", "_tResultEmailAddress", (414, 380), (296, 34))
      + field("_layerTitle", "_nEditTitle", "_tResultTitle", (170, 336), (200, 34))
      + field("_layerContent", "_nEditContent", "_tResultContent", (90, 90), (620, 140)) + [
        button("_btnSelectCategory", "onBtn_SelectCategory", (560, 352), (200, 34), "UI_button_ok_01.png",
               "UI_button_ok_01_t.png"),
        label("_tDefaultCategory", (550, 352), 16),
        sprite("_sTriangle", "lobby_vip_arrow.png", (640, 352), scale=0.3),
        button("_btnOK", "onBtn_OK", (400, 56), (160, 44), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
    ] + options)


# ---- the player information ---------------------------------------------------------------------
def friend_info():
    def row(static, value, y):
        return [label(static, (330, y), 15, align="left", anchor=[0, 0.5], colour=(200, 210, 225)),
                label(value, (500, y), 15, align="left", anchor=[0, 0.5])]
    return document("LobbyFriendInfo", [
        dim(), panel("UI_popup_notice_bg.png", (400, 240), (600, 360)),
        sprite("_sLordImageFriendInfo", "UI_popup_notice_bg.png", (210, 250), scale=0.9),
        group("_nCharacterUpgradeFriendInfo", (0, 0), [
            sprite("_sCharacterUpgradeClothFriendInfo", "UI_popup_notice_bg.png", (210, 250), visible=False),
            sprite("_sCharacterUpgradeHatFriendInfo", "UI_popup_notice_bg.png", (210, 290), visible=False),
        ], visible=False),
        sprite("_sGradeFriendInfo", "icon_vip_01.png", (150, 150), anchor=[0, 0.5]),
        label("_tLevel_s", (152, 358), 16, colour=SHADOW),
        label("_tLevel", (150, 360), 16, colour=GOLD),
        sprite("_sFlagFriendInfo", "icon_vip_01.png", (340, 372), scale=0.5),
        label("_tUserNameFriendInfo", (364, 372), 20, align="left", anchor=[0, 0.5], colour=GOLD),
        sprite("_sEmblemFriendInfo", "icon_vip_01.png", (640, 372), scale=0.5),
        label("_tRankPointFriendInfo", (364, 344), 16, align="left", anchor=[0, 0.5]),
    ] + row("_tStaticTotalFriendInfo", "_tTotalFriendInfo", 306)
      + row("_tStaticWeekFriendInfo", "_tWeekFriendInfo", 278)
      + row("_tStaticWiningFriendInfo", "_tWiningFriendInfo", 250) + [
        label("_tStaticMaxEmblemFriendInfo", (330, 212), 15, align="left", anchor=[0, 0.5],
              colour=(200, 210, 225)),
        sprite("_sRecod", "icon_vip_01.png", (520, 212), scale=0.5),
        sprite("_sGrayDice", "icon_reward_cube_01.png", (380, 156), scale=0.6, color=[120, 120, 120]),
        sprite("_sDice", "icon_reward_cube_01.png", (380, 156), scale=0.6, visible=False),
        sprite("_sGrayCup", "icon_reward_card.png", (470, 156), scale=0.6, color=[120, 120, 120]),
        sprite("_sCup", "icon_reward_card.png", (470, 156), scale=0.6, visible=False),
        label("_tAccessFriendInfo", (400, 90), 14, colour=(200, 210, 225)),
    ])


# ---- the cup upgrade result ----------------------------------------------------------------------
def cup_upgrade_result():
    def grade(level, mark, stat, x):
        return [bmfont(level, (x, 250), 26, colour=GOLD),
                sprite(mark, "icon_vip_04.png", (x, 250), scale=0.6, visible=False),
                bmfont(stat, (x, 214), 18)]
    return document("CupPopupUpgradeResult", [
        dim(), panel("UI_popup_notice_bg.png", (400, 240), (560, 340)),
        sprite("_sFace", "UI_char_2_aldric.png", (230, 250), scale=0.8),
        sprite("_sFaceSuccess", "UI_char_2_aldric_01.png", (230, 250), scale=0.8, visible=False),
        sprite("_sFaceFail", "UI_char_2_aldric_02.png", (230, 250), scale=0.8, visible=False),
        sprite("_sCupImage1", "UI_game_cup1_01.png", (400, 320), scale=0.8),
        sprite("_sCupImage2", "UI_game_cup1_02.png", (400, 320), scale=0.8),
    ] + grade("_vPrevLevel", "_sPrevLevelMax", "_vPrevStat", 400)
      + [sprite(None, "lobby_vip_arrow.png", (480, 250), scale=0.6, rotation=-90)]
      + grade("_vEnchanceLevel", "_sEnchanceLevelMax", "_vEnchanceStat", 560) + [
        label("_tResultDesc", (470, 160), 18, colour=(240, 240, 240), dimensions=[300, 48], vAlign="center"),
        button("_btnOk", "onBtn_ok", (400, 104), (160, 44), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
    ], sequences=[("success", 0.5), ("fail", 0.5)])


# ---- the ranking reward --------------------------------------------------------------------------
def ranking_reward():
    def line(n):
        y = 236 - 36 * (n - 1)
        return group("_nodeReward%d" % n, (400, y), [
            colour_layer((-210, -16), (420, 32), (16, 24, 48), 200),
            sprite("_sRewardMoney%d" % n, "icon_navi_coin.png", (-186, 0), scale=0.45, visible=False),
            sprite("_sRewardCard%d" % n, "icon_reward_card.png", (-186, 0), scale=0.3, visible=False),
            sprite("_sRewardStuff%d" % n, "icon_reward_cube_01.png", (-186, 0), scale=0.3, visible=False),
            sprite("_sRewardEmblem%d" % n, "lobby_rank_emblem_01.png", (-186, 0), scale=0.3, visible=False),
            label("_tRewardDesc%d" % n, (-160, 0), 16, align="left", anchor=[0, 0.5]),
        ], visible=False)
    return document("LobbyRankingRewardPopUp", [
        dim(), panel("UI_popup_notice_bg.png", (400, 240), (560, 380)),
        label("_tTitle_s", (402, 398), 24, colour=SHADOW),
        label("_tTitle", (400, 400), 24, colour=GOLD),
        label("_tStaticRewardDesc", (400, 364), 16, colour=(230, 230, 230)),
        sprite("_sEmblem", "lobby_rank_emblem_01.png", (240, 304), scale=0.5),
        label("_tRank", (300, 318), 18, align="left", anchor=[0, 0.5], colour=GOLD),
        label("_tScore", (300, 290), 18, align="left", anchor=[0, 0.5]),
    ] + [line(n) for n in range(1, 5)] + [
        button("_btnOK", "onBtn_ok", (400, 90), (160, 44), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
    ])


LAYOUTS = {
    "LoadingGame": loading_game,
    "AttendancePopUpItem": attendance_item,
    "AttendancePopUp28": attendance28,
    "AttendancePopUp": attendance_special,
    "LobbyPopUpBuff": buff,
    "LobbyPopUpEnergy": energy,
    "LobbyVipPopUp": vip,
    "LobbyVipPopUpItem": vip_item,
    "CardChargePopUp": card_charge,
    "CupPopupUpgradeResult": cup_upgrade_result,
    "LevelupPopUpUI": level_up,
    "CustomerServicePopup": customer_service,
    "LobbyFriendInfo": friend_info,
    "LobbyRankingRewardPopup": ranking_reward,
}


def main():
    return layout_output.main(LAYOUTS, OUT, FRAMES, "gen_lobby_popup_layouts.py")


if __name__ == "__main__":
    sys.exit(main())
