#!/usr/bin/env python3
"""Writes the layouts of the unification campaign under assets/ccbi/Unification/: the campaign screen
(LobbyDadivEdUI), the map of 31 regions (LobbyDadivedMap) and its region cell (LobbyDadivedItem), the mission popup (LobbyDadivedPopup),
the reward alert (LobbyDadivedPopupAlert), the all-unified popup (LobbyDadivedEventWin) and the ranking
popup with its rows (LobbyDadivedPopupRank, LobbyDadivedPopupRankItem), in the project's JSON layout
format (Engine/Layout/FORMAT.md), with every member, handler and timeline they bind. The popups lie
and the screen lie inside the 800 x 480 screen; the map is taller and is shown in a scroll view. Run from anywhere; the
output is committed:

    python3 tools/gen_unification_layouts.py            # rewrite them
    python3 tools/gen_unification_layouts.py --check    # fail when a committed file differs
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_lobby_layouts import (FONT, FULL, button, colour_layer, group, label, node, panel, sprite)  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "ccbi", "Unification")
OK = ("UI_button_ok_01.png", "UI_button_ok_01_t.png")


def doc(cls, children, size=FULL, sequences=()):
    d = {"format": "morvel-layout", "version": 1,
         "root": {"type": "Layer", "class": cls, "size": size, "children": children}}
    if sequences:
        d["sequences"] = [{"name": name, "length": length} for name, length in sequences]
    return d


def mission_popup():
    return doc("LobbyDadivedPopup", [
        node("LayerColor", None, None, color=[0, 0, 0], opacity=150, size=FULL),
        panel("UI_popup_alert_bg.png", (400, 240), (560, 380)),
        label("_tFortressNameBack", (401, 399), 22, colour=(20, 24, 20)),
        label("_tFortressName", (400, 400), 22, colour=(250, 236, 190)),
        sprite("_sGeneral", "UI_char_2_aldric.png", (220, 250), scale=2.0),
        sprite("_sGeneral2", "UI_char_2_aldric.png", (220, 250), scale=1.2, visible=False),
        label("_tRegionComplete", (450, 360), 15, colour=(240, 220, 160)),
        label("_tDescription", (450, 300), 15, dimensions=[300, 80]),
        colour_layer((320, 232), (260, 16), (30, 36, 50)),
        node("LayerColor", "_layerGradientProgress", (320, 232), color=[250, 190, 60], opacity=255,
             size=[260, 16], anchor=[0, 0]),
        label("_tProgress", (450, 240), 13),
        label("_tRewardDesc", (450, 222), 14),
        group("_nCardReward", (450, 204), [
            sprite("_cardBGSprite", "lobby_card_frame.png", (0, 0), scale=0.4),
            sprite("_sFace", "UI_char_2_aldric.png", (0, 2), scale=0.16),
            group("_nCharacterUpgrade", (0, 2), [
                sprite("_sCharacterUpgradeHat", "UI_char_2_aldric_01.png", (0, 0), scale=0.16),
                sprite("_sCharacterUpgradeCloth", "UI_char_2_aldric_02.png", (0, 0), scale=0.16)]),
            sprite("_cardFrameSprite", "lobby_card_frame.png", (0, 0), scale=0.4),
            label("_cardNameLabel", (0, -40), 12),
            label("_cardLevelShadowLabel", (-29, 31), 12, colour=(0, 0, 0)),
            label("_cardLevelLabel", (-30, 32), 12),
            label("_tCardCount", (40, -30), 13),
        ], visible=False),
        group("_nReward", (450, 204), [
            sprite("_sReward", "icon_reward_pill.png", (0, 0), scale=0.8),
            label("_vRewardValue", (40, -16), 15),
            group("_nCubeName", (0, -34), [label("_tCubeName", (0, 0), 13)], visible=False),
        ], visible=False),
        group("_nDoChallenge", (400, 142), [
            label("_tStaticDoChallengeBack", (1, -1), 15, colour=(0, 0, 0)),
            label("_tStaticDoChallenge", (0, 0), 15, colour=(250, 236, 190)),
        ], visible=False),
        label("_tStaticGuideMailBox", (400, 120), 13),
        button("_btnOk", "onBtn_ok", (400, 82), (170, 44), *OK),
    ], sequences=[("open", 0.25), ("complete", 0.5)])


def rank_popup():
    return doc("LobbyDadivedPopupRank", [
        node("LayerColor", None, None, color=[0, 0, 0], opacity=150, size=FULL),
        panel("UI_popup_notice_bg.png", (400, 235), (460, 380)),
        label("_tStaticDesc", (400, 400), 20, colour=(250, 236, 190)),
        label("_tRankDesc", (400, 370), 15),
        node("ScrollView", "_scroll", (180, 110), viewSize=[440, 240], direction="vertical", clipping=True),
        label("_tStaticNoRecorder", (400, 230), 16),
        button("_btnClose", "onBtn_Close", (400, 80), (170, 44), *OK),
    ])


def rank_popup_item():
    return doc("LobbyDadivedPopupRankItem", [
        node("Scale9Sprite", "_sListItemBG", (220, 30), frame="UI_popup_notice_bg.png", preferredSize=[440, 60]),
        sprite("_sSelectFrame", "lobby_card_frame.png", (220, 30), scale=0.2, visible=False),
        label("_tRank", (26, 30), 18),
        sprite("_sLordImage", "UI_char_2_aldric.png", (80, 30), scale=0.16),
        group("_nCharacterUpgrade", (80, 30), [
            sprite("_sCharacterUpgradeHat", "UI_char_2_aldric_01.png", (0, 0), scale=0.16),
            sprite("_sCharacterUpgradeCloth", "UI_char_2_aldric_02.png", (0, 0), scale=0.16)]),
        sprite("_sGrade", "lobby_level_badge.png", (104, 12), scale=0.3),
        sprite("_sEmblem", "lobby_deck_load_flag_1.png", (140, 30), scale=0.4),
        label("_tUserName", (170, 30), 16, align="left", anchor=(0, 0.5)),
        label("_tRankPoint", (360, 30), 16),
        sprite("_sFlag", "lobby_deck_load_flag_1.png", (412, 30), scale=0.4),
    ], size=[440, 60])


def card():
    return [
        sprite("_cardBGSprite", "lobby_card_frame.png", (0, 0), scale=0.4),
        sprite("_cardSprite", "UI_char_2_aldric.png", (0, 2), scale=0.16),
        sprite("_cardFrameSprite", "lobby_card_frame.png", (0, 0), scale=0.4),
        label("_cardNameLabel", (0, -40), 12),
        label("_cardLevelShadowLabel", (-29, 31), 12, colour=(0, 0, 0)),
        label("_cardLevelLabel", (-30, 32), 12),
    ]


def reward_alert():
    return doc("LobbyDadivedPopupAlert", [
        node("LayerColor", None, None, color=[0, 0, 0], opacity=150, size=FULL),
        panel("UI_popup_notice_bg.png", (400, 240), (420, 260)),
        group("_nRewardCard", (400, 270), card() + [
            group("_nCharacterUpgrade", (0, 2), [
                sprite("_sCharacterUpgradeHat", "UI_char_2_aldric_01.png", (0, 0), scale=0.16),
                sprite("_sCharacterUpgradeCloth", "UI_char_2_aldric_02.png", (0, 0), scale=0.16)])],
              visible=False),
        group("_nRewardDice", (400, 270), [
            sprite("_sRewardDice", "UI_dice01_01.png", (0, 0), scale=1.0),
            # A dice yet to be drawn: a blank die with a question mark.
            node("Sprite", "_sRewardDiceRandom", (0, 0), [
                node("Label", None, (32, 32), text="?", font=FONT, fontSize=30, hAlign="center", color=[40, 30, 30])],
                frame="UI_dice01_01.png", scale=1.0, visible=False),
        ], visible=False),
        group("_nRewardMoney", (400, 270), [
            sprite("_sRewardMoney", "icon_reward_pill.png", (0, 0), scale=1.0),
            label("_vRewardMoneyValue", (40, -16), 15, visible=False),
        ], visible=False),
        label("_tDescription", (400, 180), 16, dimensions=[360, 60]),
    ])


def event_win():
    return doc("LobbyDadivedEventWin", [
        node("LayerColor", None, None, color=[0, 0, 0], opacity=150, size=FULL),
        panel("UI_popup_alert_bg.png", (400, 240), (560, 380)),
        label("_tStaticCelebration", (400, 398), 24, colour=(250, 236, 190)),
        label("_tStaticDoChallenge", (400, 364), 16),
        sprite("_sLord", "UI_char_2_aldric.png", (250, 250), scale=2.0),
        sprite("_sLord2", "UI_char_2_aldric.png", (250, 250), scale=1.2, visible=False),
        group("_nCharacterUpgrade", (250, 250), [
            sprite("_sCharacterUpgradeHat", "UI_char_2_aldric_01.png", (0, 0), scale=2.0),
            sprite("_sCharacterUpgradeCloth", "UI_char_2_aldric_02.png", (0, 0), scale=2.0)]),
        group("_nCardReward", (530, 260), card() + [
            group("_nCharacterUpgradeReward", (0, 2), [
                sprite("_sCharacterUpgradeHatReward", "UI_char_2_aldric_01.png", (0, 0), scale=0.16),
                sprite("_sCharacterUpgradeClothReward", "UI_char_2_aldric_02.png", (0, 0), scale=0.16)])],
              visible=False),
        group("_nReward", (530, 260), [
            sprite("_sRewardCube", "icon_reward_pill.png", (0, 0), scale=1.2, visible=False),
            sprite("_sRewardDice", "icon_reward_pill.png", (0, 0), scale=1.2, visible=False),
            label("_vRewardValue", (40, -20), 15),
        ]),
        label("_tCompleteRankBack", (531, 179), 18, colour=(0, 0, 0)),
        label("_tCompleteRank", (530, 180), 18, colour=(250, 236, 190)),
        button("_btnOK", "onBtn_ok", (400, 90), (170, 44), *OK),
    ])


BAR_Y = 450  # the frame's bar along the top of the screen


def unification_screen():
    """The map's two scroll views (the full screen, or below the frame's bar), the frame with its bar of
    buttons and progress texts, and the replay's caption along the bottom."""
    y = BAR_Y
    captions = []
    for n, (dx, dy) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1), (0, -2), (0, 0)], start=1):
        colour = (255, 236, 190) if n == 6 else (24, 20, 16)
        captions.append(label("_tPresentationState%d" % n, (400 + dx, 40 + dy), 20, colour=colour))
    return doc("LobbyDadivEdUI", [
        colour_layer((0, 0), (800, 480), (34, 52, 46)),
        node("ScrollView", "_scrollWithoutFrame", (0, 0), viewSize=[800, 480], direction="vertical", clipping=True),
        node("ScrollView", "_scrollWithFrame", (0, 0), viewSize=[800, 420], direction="vertical", clipping=True),
        group("_nFrame", (0, 0), [
            panel("lobby_top_bar.png", (400, y), (800, 60)),
            # Catches the touches on the bar between the buttons, so that they never reach the map.
            button("_btnForHook", "onBtn_Hook", (400, y), (800, 60), "lobby_top_bar.png", opacity=0),
            button("_btnBack", "onBtn_Back", (36, y), (56, 44), "lobby_top_button.png"),
            sprite(None, "button_navi_back.png", (36, y), scale=0.6),
            label("_tTitle", (76, y + 11), 18, align="left", anchor=(0, 0.5), colour=(250, 236, 190)),
            label("_tProgressDesc", (76, y - 12), 13, align="left", anchor=(0, 0.5)),
            button("_btnReset", "onBtn_Reset", (430, y), (120, 40), "lobby_menu_button.png",
                   "lobby_menu_button_on.png"),
            label("_tStaticResetDesc", (430, y), 15),
            label("_tResetCount", (498, y), 13, align="left", anchor=(0, 0.5)),
            button("_btnRank", "onBtn_Rank", (600, y), (90, 40), "lobby_menu_button.png",
                   "lobby_menu_button_on.png"),
            button("_btnReward", "onBtn_Reward", (695, y), (86, 40), "lobby_menu_button.png",
                   "lobby_menu_button_on.png"),
            button("_btnHelp", "onBtn_Help", (765, y), (40, 40), "lobby_help.png"),
            sprite("_sHelpAlarm", "lobby_alarm.png", (781, y + 14), scale=0.3),
        ]),
        group("_nPresentationFrame", (0, 0), [panel("UI_popup_notice_bg.png", (400, 40), (560, 56))] + captions,
              visible=False),
    ])


MAP_SIZE = (800, 1400)


def cell_pos(i):
    """Map position i's anchor: rows of four and three from the bottom up."""
    row, col = divmod(i - 1, 7)
    if col < 4:
        return (130 + col * 180, 90 + row * 300)
    return (220 + (col - 4) * 180, 240 + row * 300)


def unification_map():
    kids = [node("Sprite", "_sBackground", (400, 700), frame="UI_popup_notice_bg.png", scale=[8.0, 14.0]),
            colour_layer((0, 0), MAP_SIZE, (58, 86, 62))]
    for i in range(1, 32):
        x, y = cell_pos(i)
        kids.append(sprite("_sDevTemp%d" % i, "lobby_alarm.png", (x, y), scale=0.5))
        kids.append(node("Node", "_nCell%d" % i, (x, y)))
    return doc("LobbyDadivedMap", kids, size=list(MAP_SIZE))


def region_cell():
    return doc("LobbyDadivedItem", [
        button("_btnCell", "onBtn_Cell", (0, 0), (110, 90), "UI_popup_notice_bg.png", opacity=0),
        # The region's tint: a light halo around the cell's panel.
        sprite("_sCell", "UI_dice01_01.png", (0, 0), scale=[2.0, 1.7]),
        sprite(None, "UI_popup_notice_bg.png", (0, 0), scale=[0.5, 0.4]),
        group("_nDeco1", (-40, -30), [sprite(None, "icon_reward_flag.png", (0, 0), scale=0.4)], visible=False),
        group("_nDeco2", (40, -30), [sprite(None, "icon_reward_flag.png", (0, 0), scale=0.4)], visible=False),
        group("_nDeco3", (0, 36), [sprite(None, "icon_reward_flag.png", (0, 0), scale=0.4)], visible=False),
        group("_nFocus", (0, 0), [colour_layer((-56, -46), (112, 92), (250, 220, 120), 90)], visible=False),
        group("_nGeneral", (0, 6), [
            sprite("_sGeneral", "UI_char_2_aldric.png", (0, 0), scale=0.9),
            sprite("_sGeneral2", "UI_char_2_aldric.png", (0, 0), scale=0.6, visible=False),
        ]),
        group("_nFinish", (0, 6), [sprite(None, "icon_reward_flag.png", (0, 0), scale=0.8)], visible=False),
        label("_tRegionTag", (0, -34), 12, colour=(250, 246, 230)),
        group("_nProgress", (0, -52), [
            colour_layer((-40, -5), (80, 10), (30, 36, 50)),
            node("LayerColor", "_layerGradientProgress", (-40, -5), color=[250, 190, 60], opacity=255,
                 size=[80, 10], anchor=[0, 0]),
            label("_tProgress", (0, 0), 10),
        ], visible=False),
        sprite("_sRecommend", "lobby_alarm.png", (42, 36), scale=0.6, visible=False),
    ], size=[0, 0], sequences=[("Default", 1.0), ("Focus", 0.8), ("tutorial_guide", 0.8),
                               ("Default_ani01", 1.0), ("Default_ani02", 1.0), ("Default_ani03", 1.0)])


LAYOUTS = {
    "LobbyDadivEdUI": unification_screen,
    "LobbyDadivedMap": unification_map,
    "LobbyDadivedItem": region_cell,
    "LobbyDadivedPopupAlert": reward_alert,
    "LobbyDadivedEventWin": event_win,
    "LobbyDadivedPopup": mission_popup,
    "LobbyDadivedPopupRank": rank_popup,
    "LobbyDadivedPopupRankItem": rank_popup_item,
}


def render(d):
    return json.dumps(d, ensure_ascii=False, indent=1) + "\n"


def main():
    outputs = {os.path.join(OUT, name + ".ccbi"): render(make()).encode("utf-8")
               for name, make in sorted(LAYOUTS.items())}
    if "--check" in sys.argv[1:]:
        stale = [p for p, data in outputs.items() if not os.path.exists(p) or open(p, "rb").read() != data]
        if stale:
            sys.exit("out of date (run tools/gen_unification_layouts.py): " + ", ".join(stale))
        return 0
    os.makedirs(OUT, exist_ok=True)
    for path, data in outputs.items():
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
