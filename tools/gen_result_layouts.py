#!/usr/bin/env python3
"""Writes the layout files of the match results under assets/ccbi/Results/: the multiplayer result with
its reward casino, bowl and rank-up notice, the scenario result, the result interlude, the cube reward
popup and the older result popup. The files name every member, handler and timeline the screens bind;
the pictures are frames of the sample atlases. Run from anywhere; the output is committed:

    python3 tools/gen_result_layouts.py            # rewrite the layouts
    python3 tools/gen_result_layouts.py --check    # fail when a committed file differs
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "ccbi", "Results")
FONT = "Helvetica-Bold"
FULL = {"width": 100, "height": 100, "unit": "percent"}


def node(member=None, pos=(0, 0), children=(), visible=None, scale=None, name=None, **extra):
    out = {"type": "Node"}
    if member:
        out["member"] = member
    if name:
        out["name"] = name
    out["position"] = list(pos)
    if scale is not None:
        out["scale"] = scale
    if visible is not None:
        out["visible"] = visible
    out.update(extra)
    if children:
        out["children"] = list(children)
    return out


def sprite(member=None, frame=None, pos=(0, 0), scale=None, anchor=None, visible=None, **extra):
    out = {"type": "Sprite"}
    if member:
        out["member"] = member
    if frame:
        out["frame"] = frame
    out["position"] = list(pos)
    if anchor is not None:
        out["anchor"] = list(anchor)
    if scale is not None:
        out["scale"] = scale
    if visible is not None:
        out["visible"] = visible
    out.update(extra)
    return out


def label(member=None, text="", size=14, pos=(0, 0), align=None, anchor=None, visible=None, width=None, lines=1,
          **extra):
    """A text laid in a box: width points wide (160 unless told), room for that many lines, the text centred
    in its height; a text anchored by its left edge is aligned left in its box."""
    out = {"type": "Label"}
    if member:
        out["member"] = member
    out.update({"text": text, "font": FONT, "fontSize": size, "position": list(pos)})
    if anchor is not None and anchor[0] == 0 and not align:
        align = "left"
    out["hAlign"] = align or "center"
    out["vAlign"] = "center"
    if anchor is not None:
        out["anchor"] = list(anchor)
    out["dimensions"] = [width or 160, int(size * 1.2 * lines + 3)]
    if visible is not None:
        out["visible"] = visible
    out.update(extra)
    return out


def panel(frame, size, pos):
    return {"type": "Scale9Sprite", "frame": frame, "preferredSize": list(size), "position": list(pos)}


def button(member, handler, pos, size=(150, 48), title="", normal="UI_button_ok_01.png",
           highlighted="UI_button_ok_01_t.png", enabled=None):
    out = {"type": "ControlButton", "member": member, "handler": handler, "title": {"normal": title},
           "titleFontSize": 18, "background": {"normal": normal, "highlighted": highlighted},
           "preferredSize": list(size), "position": list(pos)}
    if enabled is not None:
        out["enabled"] = enabled
    return out


def gauge(member, frame, pos, visible=None):
    """A bar the code stretches horizontally (scale x up to 58): drawn inside a holder that shrinks the
    64-point sample frame to a bar of 2 x 12 points per unit of scale."""
    return node(pos=pos, scale=[0.03125, 0.1875],
                children=[sprite(member, frame, anchor=(0, 0.5), scale=[58, 1], visible=visible)])


def document(root_class, children, sequences, auto_play=None):
    doc = {"format": "morvel-layout", "version": 1,
           "root": {"type": "Layer", "class": root_class, "size": FULL, "children": children},
           "sequences": sequences}
    if auto_play:
        doc["autoPlay"] = auto_play
    return doc


def pop_in(length, name):
    """A timeline that grows the board in and holds it."""
    return {"name": name, "length": length}


def board_animation(names, grow=0.3):
    return {n: {"scale": [{"time": 0, "value": 0.85, "easing": "backOut"}, {"time": grow, "value": 1}]}
            for n in names}


# ------------------------------------------------------------------------------------------------
# The multiplayer result

ROW_X = 300
ROW_Y = [400, 335, 270, 205]
# The strip under the rows where the local player's captions and gauges are drawn.
STRIP = (310, 140)


def result_row(names, y, page_nodes=()):
    """One ranking row at y; names maps the row roles to member names."""
    return node(names["rank"], (ROW_X, y), visible=False, children=[
        panel("UI_popup_alert_bg.png", (470, 64), (235, 0)),
        sprite(names["lordImage"], "UI_char_2_aldric.png", (30, 0), scale=0.8),
        node(names["upgrade"], (30, 0), visible=False, children=[
            sprite(names["upgradeHat"], None, (0, 10)), sprite(names["upgradeCloth"], None, (0, -10))]),
        sprite(names["emblem"], "lobby_rank_no.png", (82, 14), scale=0.4),
        sprite(names["flag"], "fl_default.png", (82, -14), scale=0.4),
        label(names["userName"], "", 16, (110, 14), anchor=(0, 0.5)),
        label(names["rankPoint"], "0", 14, (110, -14), anchor=(0, 0.5)),
        sprite(None, "icon_navi_coin.png", (300, 14), scale=0.35),
        label(names["coin"], "0", 14, (318, 14), anchor=(0, 0.5)),
        node(names["boost"], (200, -14), children=[
            sprite(names["boostScoreMark"], "icon_navi_jade.png", (0, 0), scale=0.3),
            label(names["boostScore"], "+0", 13, (14, 0), anchor=(0, 0.5))]),
        node(names["country"], (300, -14), children=[
            sprite(names["countryIcon"], "icon_general_chock.png", (0, 0), scale=0.3),
            label(names["countryScore"], "+0", 13, (14, 0), anchor=(0, 0.5))]),
        node(names["oak"], (200, -14), visible=False, children=[
            sprite(None, "icon_navi_peach.png", (0, 0), scale=0.3),
            label(names["oakCount"], "x0", 13, (14, 0), anchor=(0, 0.5))]),
    ] + list(page_nodes))


def page_nodes(names, row_y):
    """The local player's experience captions and gauges: children of his own row (so that they show
    with it), drawn in the strip under the rows."""
    x0, y0 = STRIP[0] - ROW_X, STRIP[1] - row_y
    def at(x, y):
        return (x0 + x, y0 + y)
    out = [sprite(names["levelUp"], "icon_reward_exp.png", (-22, 20), scale=0.4, visible=False),
           label(names["rewardExp"], "", 14, at(0, 0), anchor=(0, 0.5)),
           sprite(None, "frame_progress_bar_red.png", at(90, 0), scale=[1.9, 0.22], anchor=(0, 0.5)),
           gauge(names["lordGauge"], "frame_progress_bar_yellowgreen.png", at(90, 0)),
           label(names["lordGaugeText"], "", 12, at(215, 0), anchor=(0, 0.5))]
    for i, (frame, cover, bar, text) in enumerate((("boostFrame", "boostDisable", "boostGauge", "boostText"),
                                                   ("vipFrame", "vipDisable", "vipGauge", "vipText"),
                                                   ("bonusFrame", "bonusDisable", "bonusGauge", "bonusText"))):
        x = 290 + 64 * i
        out += [sprite(names[frame], "UI_popup_check_box.png", at(x, 8), scale=0.3),
                sprite(names[bar], "frame_progress_bar_yellowgreen.png", at(x, 8), scale=[0.6, 0.2]),
                sprite(names[cover], "UI_popup_check.png", at(x, 8), scale=0.3, visible=False),
                label(names[text], "", 9, at(x, -17), align="center", width=60, lines=2)]
        if frame == "boostFrame":
            out.append(sprite(names["boostIcon"], "icon_reward_exp.png", at(x - 16, 8), scale=0.25))
    return out


ROW_ROLES = {"rank": "_nRank", "lordImage": "_sLordImage", "userName": "_tUserName",
             "rankPoint": "_tRewardRankPoint", "coin": "_tRewardCoin", "upgrade": "_nCharacterUpgrade",
             "upgradeHat": "_sCharacterUpgradeHat", "upgradeCloth": "_sCharacterUpgradeCloth", "emblem": "_sEmblem",
             "flag": "_sFlag", "boostScore": "_tBoostScore", "countryScore": "_tCountryScore",
             "countryIcon": "_sCountryIcon", "boostScoreMark": "_sBoostScore", "oak": "_nOak", "oakCount": "_tOak",
             "boost": "_nBoost", "country": "_nCountry"}
PAGE_ROLES = {"rewardExp": "_tRewardExp", "levelUp": "_sLevelup", "lordGauge": "_lordExpGage",
              "lordGaugeText": "_tLordExpGage", "boostGauge": "_expBoostGage", "boostDisable": "_boostGageDisable",
              "boostText": "_tBoostGage", "vipGauge": "_vipGage", "vipDisable": "_vipGageDisable",
              "vipText": "_tVipGage", "bonusGauge": "_bonusGage", "bonusDisable": "_bonusDisable",
              "bonusText": "_tBonusGage", "boostFrame": "_sBoostGageFrame", "vipFrame": "_sVipGageFrame",
              "bonusFrame": "_sBonusFrame", "boostIcon": "_sBoostIcon"}
LEAVE_ROW = {"rank": "_nLeave", "lordImage": "_sLeaveLordImage", "userName": "_tLeaveUserName",
             "rankPoint": "_tLeaveRewardRankPoint", "coin": "_tLeaveRewardCoin", "upgrade": "_nLeaveCharacterUpgrade",
             "upgradeHat": "_sLeaveCharacterUpgradeHat", "upgradeCloth": "_sLeaveCharacterUpgradeCloth",
             "emblem": "_sLeaveEmblem", "flag": "_sLeaveFlag", "boostScore": "_tLeaveBoostScore",
             "countryScore": "_tLeaveCountryScore", "countryIcon": "_sLeaveCountryIcon",
             "boostScoreMark": "_sLeaveBoostScore", "oak": "_nLeaveOak", "oakCount": "_tLeaveOak",
             "boost": "_nLeaveBoost", "country": "_nLeaveCountry"}
LEAVE_PAGE = {"rewardExp": "_tLeaveRewardExp", "levelUp": "_sLeaveLevelup", "lordGauge": "_leavelordExpGage",
              "lordGaugeText": "_tLeaveLordExpGage", "boostGauge": "_leaveExpBoostGage",
              "boostDisable": "_leaveBoostGageDisable", "boostText": "_tLeaveBoostGage", "vipGauge": "_leaveVipGage",
              "vipDisable": "_leaveVipGageDisable", "vipText": "_tLeaveVipGage", "bonusGauge": "_leaveBonusGage",
              "bonusDisable": "_leaveBonusDisable", "bonusText": "_tLeaveBonusGage",
              "boostFrame": "_sLeaveBoostGageFrame", "vipFrame": "_sLeaveVipGageFrame",
              "bonusFrame": "_sLeaveBonusFrame", "boostIcon": "_sLeaveBoostIcon"}


def ranking_pages():
    pages = []
    for p in range(1, 5):
        rows = []
        for r in range(1, 5):
            names = {k: "%s%d_%d" % (v, p, r) for k, v in ROW_ROLES.items()}
            # A page's own nodes sit under the local player's row, which is row p on page p.
            own = page_nodes({k: "%s%d" % (v, p) for k, v in PAGE_ROLES.items()}, ROW_Y[r - 1]) if r == p else ()
            rows.append(result_row(names, ROW_Y[r - 1], own))
        pages.append(node(name="page%d" % p, children=rows))
    leave = result_row(LEAVE_ROW, ROW_Y[0], page_nodes(LEAVE_PAGE, ROW_Y[0]))
    leave["children"].insert(1, sprite("_sLeaveRank", "icon_label_3rd.png", (-22, -20), scale=0.5))
    pages.append(node(name="page5", children=[leave]))
    return pages


def winning_panels(prefix_portrait="_sLordImage_result_"):
    """The five winning panels (shared by the multiplayer result and the older result popup)."""
    kinds = [("_nBankruptcy", "_1st"), ("_nImportantFortress", "_result2"), ("_nSpecialZone", "_result3"),
             ("_nLargeFortress", "_result4"), ("_nTurn", "_result5")]
    out = []
    for k, (panel_name, up) in enumerate(kinds, start=1):
        children = [
            sprite(prefix_portrait + str(k), "UI_char_2_aldric.png", (0, 40), scale=1.4),
            node("_nCharacterUpgrade" + up, (0, 40), visible=False, children=[
                sprite("_sCharacterUpgradeHat" + up, None, (0, 20)),
                sprite("_sCharacterUpgradeCloth" + up, None, (0, -20))]),
            label("_tSpeechBubble_%d" % k, "", 14, (0, 112), align="center", width=200),
            label("_tDescription_Shadow_%d" % k, "", 13, (1, -61), align="center", width=220, color=[0, 0, 0]),
            label("_tDescription_%d" % k, "", 13, (0, -60), align="center", width=220),
        ]
        if k == 1:
            for place, x in (("2nd", -70), ("3rd", 0), ("4th", 70)):
                children.append(sprite("_sRank" + place, "ingame_char_aldric.png", (x, -110), scale=0.6))
                children.append(sprite("_sRankCloth" + place, None, (x, -110), scale=0.6))
        if k == 4:
            for i in range(1, 6):
                children.append(sprite("_sFortress_%d" % i, "UI_cas_03_e.png", (-100 + 40 * i, -110), scale=0.5))
        if k == 5:
            children.append(sprite("_sImageNum10", "UI_game_num_0.png", (-16, -110), scale=0.5))
            children.append(sprite("_sImageNum1", "UI_game_num_0.png", (16, -110), scale=0.5))
        out.append(node(panel_name, (160, 250), visible=False, children=children))
    return out


def multi_result():
    buttons = [
        # Every button's name is drawn on the button.
        button("_btnReturnLobby", "onBtn_ReturnLobby", (430, 60), enabled=False),
        label("_tReturnLobby", "", 14, (430, 60), align="center", width=140),
        button("_btnOneMoreGame", "onBtn_OneMoreGame", (610, 60), enabled=False),
        label("_tOneMoreGame", "", 14, (610, 60), align="center", width=140),
        node("_nodeNeedGameLife", (610, 92), visible=False, children=[
            sprite(None, "icon_reward_mandu.png", (0, 0), scale=0.4)]),
        label("_tMultiStrong", "", 13, (175, 96), align="center", width=300),
        node("_nMultiStrengthen", (0, 0), children=[
            sprite("_sItemEffect", "icon_navi_jade.png", (75, 60), scale=0.8),
            sprite("_sLordEffect", "icon_navi_jade.png", (175, 60), scale=0.8),
            sprite("_sGeneralEffect", "icon_navi_jade.png", (275, 60), scale=0.8),
            button("_btnStrengthenItem", "onBtn_StrengthenItem", (75, 60), (90, 44), enabled=False),
            button("_btnLord", "onBtn_lord", (175, 60), (90, 44), enabled=False),
            button("_btnGeneral", "onBtn_general", (275, 60), (90, 44), enabled=False),
            label("_tMultiStrengthen", "", 13, (75, 60), align="center", width=84),
            label("_tMultiLord", "", 13, (175, 60), align="center", width=84),
            label("_tMultiGeneral", "", 13, (275, 60), align="center", width=84),
        ]),
    ]
    lose = [node("_nLoseList%d" % i, (ROW_X - 30, ROW_Y[i] + 22), visible=False,
                 children=[sprite(None, "icon_label_%s.png" % ("2nd", "3rd", "4th")[i - 1], scale=0.4)])
            for i in (1, 2, 3)]
    speech = node("_nWinSpeech", (160, 430), visible=False, children=[
        panel("UI_popup_alert_bg.png", (240, 40), (0, 0)), label("_tWinSpeech", "", 16, (0, 0), align="center")])
    board = {"type": "Node", "name": "board", "position": [0, 0],
             "children": [panel("UI_popup_notice_bg.png", (780, 460), (400, 240))]}
    children = [board] + winning_panels() + [speech] + ranking_pages() + lose + buttons
    board["animations"] = {
        "BattlePopupResult": {"opacity": [{"time": 0, "value": 0}, {"time": 0.3, "value": 255}]},
        "BattlePopupResultLose": {"opacity": [{"time": 0, "value": 0}, {"time": 0.3, "value": 255}]},
        "BattlePopupResultLoseMe": {"opacity": [{"time": 0, "value": 0}, {"time": 0.3, "value": 255}]},
    }
    board["cascadeOpacity"] = True
    return document("GameResultPopUpMulti", children,
                    [pop_in(1.0, "BattlePopupResult"), pop_in(1.0, "BattlePopupResultLose"),
                     pop_in(1.0, "BattlePopupResultLoseMe")])


# ------------------------------------------------------------------------------------------------
# The reward casino and its bowl


def casino():
    groups = [
        node("_nFinishWithOnemore", (300, 70), visible=False, children=[
            button("_btnFinishWithOnemore", "onBtn_Finish", (0, 0), (150, 46)),
            label("_tFinishWithOnemore", "", 16, (0, 0), align="center")]),
        node("_nOneMore", (500, 70), visible=False, children=[
            button("_btnOnemore", "onBtn_Onemore", (0, 0), (150, 46), normal="UI_button_ok_02.png",
                   highlighted="UI_button_ok_02_t.png"),
            label("_tOnemore", "", 16, (0, 8), align="center"),
            sprite(None, "icon_navi_cash.png", (-20, -12), scale=0.3),
            label("_vOnemoreCost", "2", 14, (0, -12), align="center")]),
        node("_nFinish", (400, 70), visible=False, children=[
            button("_btnFinish", "onBtn_Finish", (0, 0), (150, 46)),
            label("_tFinish", "", 16, (0, 0), align="center")]),
    ]
    board = {"type": "Node", "name": "casinoBoard", "position": [0, 0], "cascadeOpacity": True,
             "children": [{"type": "LayerColor", "color": [0, 0, 0], "opacity": 150, "size": FULL},
                          panel("UI_popup_notice_bg.png", (600, 360), (400, 250))],
             "animations": {"Intro": {"opacity": [{"time": 0, "value": 0}, {"time": 0.4, "value": 255}]}}}
    bowls = [node("_nBowl_%d" % k, (200 * k, 250), children=[],
                  animations={"Shake": {"rotation": [{"time": 0, "value": 0}, {"time": 0.15, "value": 6},
                                                     {"time": 0.3, "value": -6}, {"time": 0.45, "value": 0}]},
                              "Shake1more": {"rotation": [{"time": 0, "value": 0}, {"time": 0.2, "value": 6},
                                                          {"time": 0.4, "value": 0}]}})
             for k in (1, 2, 3)]
    children = [board, label("_tSelectBowlDesc", "", 18, (400, 390), align="center")] + bowls + groups + [
        sprite(None, "icon_navi_cash.png", (620, 390), scale=0.35),
        label("_vCash", "0", 16, (640, 390), anchor=(0, 0.5))]
    return document("GameResultPopUpCasino", children,
                    [pop_in(0.4, "Intro"), pop_in(0.6, "Shake"), pop_in(0.4, "ShakeEnd"), pop_in(0.5, "Shake1more")])


def casino_item():
    cover = sprite(None, "UI_result_casino_bowl.png", (0, 20), name="cover")
    cover["animations"] = {"open": {"position": [{"time": 0, "value": [0, 20], "easing": "easeOut"},
                                                 {"time": 0.4, "value": [0, 110]}]},
                           "close": {"position": [{"time": 0, "value": [0, 110]}, {"time": 0.3, "value": [0, 20]}]}}
    reward = node("_nReward", (0, 0), children=[
        sprite("_sReward", "icon_reward_coin.png", (0, 0)),
        label("_vAmount", "", 16, (0, -40), align="center")])
    children = [reward, cover,
                button("_btnSelect", "onBtn_Select", (0, 10), (120, 140), normal="UI_result_casino_bowl_touch.png",
                       highlighted="UI_result_casino_bowl_touch.png", enabled=False)]
    doc = document("GameResultPopUpCasinoItem", children,
                   [pop_in(0.3, "close"), pop_in(0.6, "idle"), pop_in(0.5, "wait"), pop_in(0.4, "open")])
    doc["root"]["size"] = [0, 0]
    return doc


def rank_up():
    board = {"type": "Node", "name": "rankBoard", "position": [0, 0], "cascadeOpacity": True,
             "children": [{"type": "LayerColor", "color": [0, 0, 0], "opacity": 150, "size": FULL},
                          panel("UI_popup_notice_bg.png", (460, 300), (400, 240))],
             "animations": {"RankUp": {"opacity": [{"time": 0, "value": 0}, {"time": 0.5, "value": 255}]}}}
    after = sprite("_sAfterEmblem", "lobby_rank_no.png", (480, 260))
    after["animations"] = {"RankUp": {"scale": [{"time": 0, "value": 0.2, "easing": "backOut"},
                                                {"time": 1.2, "value": 1}]}}
    children = [board,
                label("_tTitle_s", "", 24, (401, 349), align="center", color=[0, 0, 0]),
                label("_tTitle", "", 24, (400, 350), align="center"),
                sprite("_sBeforEmblem", "lobby_rank_no.png", (320, 260)),
                sprite(None, "UI_game_num_plus.png", (400, 260), scale=0.4),
                after,
                label("_tLevelUp", "", 16, (400, 190), align="center", width=400),
                label("_tbonus", "", 14, (400, 160), align="center", width=400),
                button("_btnOK", "onBtn_OK", (400, 115), (150, 46), enabled=False)]
    return document("GameResultRankUp", children, [pop_in(1.5, "RankUp")])


# ------------------------------------------------------------------------------------------------
# The scenario result, the interlude, the cube reward and the older result


def single_panel(n, x):
    """The per-panel nodes of the scenario result: suffix 1 the win panel, 2 the defeat panel."""
    s = str(n)
    return node(name="panel" + s, pos=(x, 0), children=[
        label("_tTitle" + s, "", 22, (0, 424), align="center", width=600),
        label("_tSubTitle" + s, "", 14, (0, 396), align="center", width=680),
        label("_tResult" + s, "", 26, (0, 354), align="center", width=400),
        sprite("_sLordImage" + s, "UI_char_2_aldric.png", (-180, 240), scale=1.6),
        node("_nCharacterUpgrade" + s, (-180, 240), visible=False, children=[
            sprite("_sCharacterUpgradeHat" + s, None, (0, 20)), sprite("_sCharacterUpgradeCloth" + s, None, (0, -20))]),
        sprite("_sLevelup" + s, "icon_reward_exp.png", (-250, 300), scale=0.5, visible=False),
        sprite(None, "frame_progress_bar_red.png", (-240, 150), scale=[1.9, 0.22], anchor=(0, 0.5)),
        gauge("_lordExpGage" + s, "frame_progress_bar_yellowgreen.png", (-240, 150)),
        label("_tLordExpGage" + s, "", 12, (-110, 150), anchor=(0, 0.5), width=90),
        label("_tUserExp" + s, "", 14, (-240, 122), anchor=(0, 0.5), width=120),
        sprite("_sboostFrame" + s, "UI_popup_check_box.png", (-60, 122), scale=0.3),
        gauge("_expBoostGage" + s, "frame_progress_bar_yellowgreen.png", (-70, 122)),
        sprite("_boostGageDisable" + s, "UI_popup_check.png", (-60, 122), scale=0.3, visible=False),
        sprite("_sBoostIcon" + s, "icon_reward_exp.png", (-75, 122), scale=0.25),
        label("_tBoostGage" + s, "", 10, (-45, 122), anchor=(0, 0.5), width=100),
    ] + ([
        # The defeat panel's picture and text (the stage's own).
        sprite("_nScenario_lose_lord", "UI_char_2_aldric.png", (250, 330), scale=0.9),
        label("_tScenario_lose_text", "", 13, (250, 268), align="center", width=240, lines=2),
    ] if n == 2 else []))


def single_result():
    rewards = []
    for i, (group, value, icon) in enumerate((("_nResult_GameLife", "_vGameLife", "icon_reward_mandu.png"),
                                              ("_nResult_GameMoney", "_vGameMoney", "icon_reward_coin.png"),
                                              ("_nResult_GamePeach", "_vGamePeach", "icon_navi_peach.png"),
                                              ("_nResult_GameCash", "_vGameCash", "icon_reward_cash.png"))):
        rewards.append(node(group, (470 + 70 * i, 250), visible=False, children=[
            sprite(None, icon, (0, 10), scale=0.6), label(value, "", 14, (0, -22), align="center", width=66)]))
    board = {"type": "Node", "name": "board", "position": [0, 0], "cascadeOpacity": True,
             "children": [panel("UI_popup_notice_bg.png", (760, 440), (400, 240))],
             "animations": {"BattlePopupResultWin": {"opacity": [{"time": 0, "value": 0}, {"time": 0.3, "value": 255}]},
                            "BattlePopupResultLose": {"opacity": [{"time": 0, "value": 0}, {"time": 0.3, "value": 255}]}}}
    # The win panel shows in the win timeline, the defeat panel in the defeat timeline.
    panels = [single_panel(1, 400), single_panel(2, 400)]
    for n, shown_in in ((0, "BattlePopupResultWin"), (1, "BattlePopupResultLose")):
        panels[n]["animations"] = {t: {"visible": [{"time": 0, "value": t == shown_in}]}
                                   for t in ("BattlePopupResultWin", "BattlePopupResultLose")}
    panels[1]["visible"] = False
    children = [board] + panels + [label("_tReward", "", 16, (575, 310), align="center", width=240)] + rewards + [
        node("_nResult_Cube", (470, 170), visible=False, children=[sprite("_sGameCube", "icon_reward_cube_01.png")]),
        node("_nResult_GameLord", (610, 170), visible=False),
        node("_nMaxInventory", (610, 110), visible=False, children=[
            label("_tMaxInventory", "", 12, (0, 0), align="center", width=200)]),
        node("_nResult_Tutorial", (560, 250), visible=False),
        label("_tStrong", "", 13, (250, 100), align="center", width=320),
        sprite("_sItemEffect", "icon_navi_jade.png", (150, 60), scale=0.8),
        sprite("_sLordEffect", "icon_navi_jade.png", (250, 60), scale=0.8),
        sprite("_sGeneralEffect", "icon_navi_jade.png", (350, 60), scale=0.8),
        button("_btnStrengthenItem", "onBtn_StrengthenItem", (150, 60), (90, 44)),
        button("_btnLord", "onBtn_lord", (250, 60), (90, 44)),
        button("_btnGeneral", "onBtn_general", (350, 60), (90, 44)),
        # The shortcuts' names on the buttons themselves.
        label("_tStrengthen", "", 13, (150, 60), align="center", width=84),
        label("_tLord", "", 13, (250, 60), align="center", width=84),
        label("_tGeneral", "", 13, (350, 60), align="center", width=84),
        button("_btnSingleOK", "onBtn_ok", (600, 60), (150, 48)),
    ]
    return document("GameResultPopUpSingle", children,
                    [pop_in(1.0, "BattlePopupResultWin"), pop_in(1.0, "BattlePopupResultLose")])


def result_event():
    lord = sprite("_sLordImage", "UI_char_2_aldric.png", (400, 260), scale=2.0)
    lord["animations"] = {"BattlePopupStart": {"opacity": [{"time": 0, "value": 0}, {"time": 0.5, "value": 255},
                                                           {"time": 2.0, "value": 255}]}}
    children = [{"type": "LayerColor", "color": [0, 0, 0], "opacity": 160, "size": FULL}, lord,
                sprite("_sLordImage_s", "UI_char_2_aldric_01.png", (400, 260), scale=2.0),
                node("_nCharacterUpgrade", (400, 260), visible=False, children=[
                    sprite("_sCharacterUpgradeHat", None, (0, 30)), sprite("_sCharacterUpgradeCloth", None, (0, -30))]),
                label("_resultLabel", "", 24, (400, 100), align="center", width=600)]
    return document("GameResultEvent", children, [pop_in(2.5, "BattlePopupStart")])


def cube_reward():
    card = node("_nCardReward", (400, 250), visible=False, children=[
        sprite("_cardBGSprite", "card_bg_1.png", (0, 0), scale=1.5),
        sprite("_cardSprite", "UI_char_2_aldric.png", (0, 10), scale=1.5),
        sprite("_cardFrameSprite", "card_frame_1.png", (0, 0), scale=1.5),
        node("_nCharacterUpgrade", (0, 10), visible=False, children=[
            sprite("_sCharacterUpgradeHat", None, (0, 20)), sprite("_sCharacterUpgradeCloth", None, (0, -20))]),
        label("_cardNameLabel", "", 14, (0, -40), align="center"),
        label("_cardLevelShadowLabel", "", 14, (-29, 39), color=[0, 0, 0]),
        label("_cardLevelLabel", "", 14, (-30, 40))])
    reward = node("_nReward", (400, 250), children=[
        sprite("_sReward", "icon_reward_coin.png", (0, 10), scale=1.2),
        label("_vRewardValue", "", 20, (0, -50), align="center")])
    board = {"type": "Node", "name": "board", "position": [0, 0], "cascadeOpacity": True,
             "children": [panel("UI_popup_notice_bg.png", (460, 340), (400, 240))],
             "animations": {"BattlePopupEvent": {"opacity": [{"time": 0, "value": 0}, {"time": 0.4, "value": 255}]},
                            "BattlePopupResult": {"opacity": [{"time": 0, "value": 0}, {"time": 0.4, "value": 255}]}}}
    children = [board,
                label("_tTitle_s", "", 22, (401, 369), align="center", color=[0, 0, 0]),
                label("_tTitle", "", 22, (400, 370), align="center"),
                sprite("_sCube", "icon_reward_cube_01.png", (260, 330), scale=0.6),
                card, reward,
                label("_vRewardCube", "", 20, (400, 195), align="center", visible=False),
                label("_tDescription", "", 14, (400, 150), align="center", width=400),
                button("_okButton", "onBtn_ok", (400, 100), (150, 46))]
    return document("CubeRewardPopUp", children, [pop_in(1.0, "BattlePopupEvent"), pop_in(1.0, "BattlePopupResult")])


def older_result():
    rows = []
    for n in range(1, 5):
        y = ROW_Y[n - 1]
        rows.append(node("_nRank_%d" % n, (ROW_X, y), visible=False, children=[
            panel("UI_popup_alert_bg.png", (470, 64), (235, 0)),
            sprite("_sUserCurrentRankFrame_%d" % n, "UI_popup_check_box.png", (0, 0), scale=0.5, visible=False),
            sprite("_sLordImage_%d" % n, "UI_char_2_aldric.png", (30, 0), scale=0.8),
            label("_tUserName_%d" % n, "", 16, (80, 14), anchor=(0, 0.5)),
            label("_vUserTotalRankPoint_%d" % n, "", 13, (80, -14), anchor=(0, 0.5)),
            label("_vRewardRankPoint_%d" % n, "", 13, (180, -14), anchor=(0, 0.5)),
            label("_vRewardCoin_%d" % n, "", 13, (280, 14), anchor=(0, 0.5)),
            label("_vRewardExp_%d" % n, "", 13, (280, -14), anchor=(0, 0.5)),
            label("_vExpBoost_%d" % n, "", 11, (380, -14), anchor=(0, 0.5), visible=False)]))
    exit_row = node("_nExit", (ROW_X, ROW_Y[0]), visible=False, children=[
        panel("UI_popup_alert_bg.png", (470, 64), (235, 0)),
        sprite("_sThirdRank", "icon_label_3rd.png", (-22, -20), scale=0.5, visible=False),
        sprite("_sFourthRank", "icon_label_4th.png", (-22, -20), scale=0.5, visible=False),
        sprite("_sLordImage_exit", "UI_char_2_aldric.png", (30, 0), scale=0.8),
        node("_nCharacterUpgrade_exit", (30, 0), visible=False, children=[
            sprite("_sCharacterUpgradeHat_exit", None, (0, 10)), sprite("_sCharacterUpgradeCloth_exit", None, (0, -10))]),
        label("_tUserName_exit", "", 16, (80, 14), anchor=(0, 0.5)),
        label("_vUserTotalRankPoint_exit", "", 13, (80, -14), anchor=(0, 0.5)),
        label("_vRewardRankPoint_exit", "", 13, (180, -14), anchor=(0, 0.5)),
        label("_vRewardCoin_exit", "", 13, (280, 14), anchor=(0, 0.5)),
        label("_vRewardExp_exit", "", 13, (280, -14), anchor=(0, 0.5)),
        label("_vExpBoost_exit", "", 11, (380, -14), anchor=(0, 0.5), visible=False)])
    multi = node("_nMultiResult", (0, 0), visible=False, children=winning_panels() + rows + [exit_row] + [
        node("_nCharacterUpgrade", (160, 250), visible=False, children=[
            sprite("_sCharacterUpgradeHat", None, (0, 60)), sprite("_sCharacterUpgradeCloth", None, (0, 20))]),
        label("_tMultiStrong", "", 13, (160, 100), align="center"),
        node("_nMultiStrengthen", (0, 0), children=[
            label("_tMultiStrengthen", "", 12, (60, 28), align="center"),
            label("_tMultiLord", "", 12, (160, 28), align="center"),
            label("_tMultiGeneral", "", 12, (260, 28), align="center"),
            button("_btnStrengthenItem", "onBtn_StrengthenItem", (60, 60), (90, 44)),
            button("_btnLord", "onBtn_lord", (160, 60), (90, 44)),
            button("_btnGeneral", "onBtn_general", (260, 60), (90, 44))]),
        button("_btnReturnLobby", "onBtn_ReturnLobby", (420, 60)),
        label("_tReturnLobby", "", 12, (420, 28), align="center"),
        button("_btnOneMoreGame", "onBtn_OneMoreGame", (590, 60)),
        label("_tOneMoreGame", "", 12, (590, 28), align="center"),
        node("_nodeNeedGameLife", (590, 92), visible=False, children=[
            sprite(None, "icon_reward_mandu.png", (0, 0), scale=0.4)]),
        button("_btnOK", "onBtn_ok", (720, 60), (90, 44)),
        button("_btnExit", "onBtn_ReturnLobby", (720, 420), (60, 40), normal="UI_button_no.png",
               highlighted="UI_button_no_t.png")])
    groups = []
    for i, (group, value, icon) in enumerate((("_nResult_GameLife", "_vGameLife", "icon_reward_mandu.png"),
                                              ("_nResult_GameMoney", "_vGameMoney", "icon_reward_coin.png"),
                                              ("_nResult_GameCash", "_vGameCash", "icon_reward_cash.png"),
                                              ("_nResult_GamePeach", "_vGamePeach", "icon_navi_peach.png"))):
        groups.append(node(group, (300 + 70 * i, 230), visible=False, children=[
            sprite(None, icon, (0, 10), scale=0.6), label(value, "", 14, (0, -22), align="center")]))
    scenario = node("_nScenarioResult", (0, 0), visible=False, children=[
        sprite("_sSingelResult", "icon_label_1st.png", (400, 400)),
        label("_tTitle", "", 22, (400, 430), align="center"),
        label("_tResult", "", 26, (400, 360), align="center"),
        label("_tReward", "", 16, (400, 300), align="center"),
        label("_tExpBoost", "", 14, (400, 275), align="center"),
        node("_nScenario_win", (0, 0)),
        node("_nScenario_lose", (0, 0), visible=False),
        sprite("_nScenario_lose_lord", "UI_char_2_aldric.png", (150, 250)),
        label("_nScenario_lose_text", "", 13, (150, 180), align="center", width=200)] + groups + [
        node("_nResult_GameLord", (620, 230), visible=False),
        node("_nResult_Cube", (620, 300), visible=False, children=[sprite("_sGameCube", "icon_reward_cube_01.png")]),
        node("_nResult_Tutorial", (400, 230), visible=False),
        node("_nMaxInventory", (620, 170), visible=False, children=[
            label("_tMaxInventory", "", 12, (0, 0), align="center", width=200)]),
        label("_tStrong", "", 13, (250, 100), align="center"),
        # The shortcuts' names on the buttons themselves.
        label("_tStrengthen", "", 13, (150, 60), align="center", width=84),
        label("_tLord", "", 13, (250, 60), align="center", width=84),
        label("_tGeneral", "", 13, (350, 60), align="center", width=84),
        button("_btnSingleOK", "onBtn_ok", (600, 60)),
        button("_btnSingleExit", "onBtn_ReturnLobby", (720, 420), (60, 40), normal="UI_button_no.png",
               highlighted="UI_button_no_t.png")])
    root = sprite("_rootSprite", "UI_popup_notice_bg.png", (400, 240), scale=[12, 7])
    return document("GameResultPopUp", [root, multi, scenario],
                    [pop_in(1.0, "BattlePopupResult"), pop_in(1.0, "BattlePopupResultLose")])


LAYOUTS = {
    "GameResultPopUpMulti": multi_result,
    "GameResultPopUpCasino": casino,
    "GameResultPopUpCasinoItem": casino_item,
    "GameResultRankUp": rank_up,
    "GameResultPopUpSingle": single_result,
    "GameResultEvent": result_event,
    "LobbyCubePopUp": cube_reward,
    "GameResultPopUp": older_result,
}


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(OUT, exist_ok=True)
    stale = []
    for name, make in LAYOUTS.items():
        text = json.dumps(make(), indent=1) + "\n"
        path = os.path.join(OUT, name + ".ccbi")
        if check:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        sys.exit("out of date (run tools/gen_result_layouts.py): " + ", ".join(stale))
    return 0


if __name__ == "__main__":
    sys.exit(main())
