#!/usr/bin/env python3
"""Writes the layouts of the story mode under assets/ccbi/Story/: the story world screen (StoryWorldUI)
with its scrolled map of seven worlds (StoryWorldMap), the story area map (StoryAreaMap) with its stage
cells (StoryAreaMapItem), the stage popup (StoryStagePopUp) and the friends popup with its rows
(StoryFriendPopUp, StoryFriendPopUpItem), in the project's JSON layout format (Engine/Layout/FORMAT.md),
with every member, handler and timeline the screens bind. Everything lies inside the 800 x 480 screen,
below the top bar's 50 points. Run from anywhere; the output is committed:

    python3 tools/gen_story_layouts.py            # rewrite them
    python3 tools/gen_story_layouts.py --check    # fail when a committed file differs
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_lobby_layouts import (FULL, button, colour_layer, group, label, node, panel, sprite)  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "ccbi", "Story")
WORLDS = 7
SPOTS = 10
LINES = 13
MAP_HEIGHT = 1050  # the world map; the scroll layer's content is 0.8 of it (840)
STAGE_EVENTS = ["touchDown", "dragInside", "upInside", "upOutside", "dragOutside", "cancel"]
OK = ("UI_button_ok_01.png", "UI_button_ok_01_t.png")
NO = ("UI_button_no.png", "UI_button_no_t.png")


def doc(cls, children, size=FULL, sequences=()):
    d = {"format": "morvel-layout", "version": 1,
         "root": {"type": "Layer", "class": cls, "size": size, "children": children}}
    if sequences:
        d["sequences"] = [{"name": name, "length": length} for name, length in sequences]
    return d


def world_pos(n):
    """The centre of world n's button on the map: a zigzag from the bottom up."""
    return (250 if n % 2 else 550, 110 + (n - 1) * 110)


def story_world_ui():
    return doc("StoryWorldUI", [
        colour_layer((0, 0), (800, 430), (34, 52, 46)),
        node("ScrollView", "_scrollView", (0, 0), viewSize=[800, 430], direction="vertical", clipping=True),
    ])


def story_world_map():
    kids = [colour_layer((0, 0), (800, MAP_HEIGHT), (58, 86, 62))]
    for n in range(1, WORLDS + 1):
        x, y = world_pos(n)
        kids.append(group(None, (0, 0), [
            node("LayerColor", "_sFocus0%d" % n, (x - 130, y - 52), color=[250, 220, 120], opacity=120,
                 size=[260, 104], visible=False),
            button("_btnStage0%d" % n, "onBtn_Stage", (x, y), (240, 90), "UI_popup_notice_bg.png",
                   "UI_popup_alert_bg.png", events=STAGE_EVENTS, tag=n),
            sprite("_sStage0%d" % n, "UI_char_2_aldric.png", (x - 80, y), scale=0.9),
            label("_tStage0%d" % n, (x + 30, y), 20, colour=(250, 246, 230)),
        ]))
    seqs = [("Stage0%dopen" % n, 0.3) for n in range(1, WORLDS + 1)]
    return doc("StoryWorldMap", kids, size=[800, MAP_HEIGHT], sequences=seqs)


SPOT_POS = [(90, 90), (200, 150), (320, 110), (440, 170), (560, 120), (680, 180), (620, 290), (480, 300),
            (330, 290), (180, 300)]


def story_area_map():
    kids = [colour_layer((0, 0), (800, 430), (46, 70, 54)),
            label("_tAreaTitleBack", (402, 398), 26, colour=(20, 24, 20)),
            label("_tAreaTitle", (400, 400), 26, colour=(250, 236, 190))]
    for k in range(1, LINES + 1):
        a = SPOT_POS[(k - 1) % SPOTS]
        b = SPOT_POS[k % SPOTS]
        kids.append(sprite("_sLine%d" % k, "frame_progress_bar_yellowgreen.png",
                           ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2), scale=[0.5, 0.2], visible=False))
    for s in range(1, SPOTS + 1):
        kids.append(node("Node", "_nSpot%d" % s, SPOT_POS[s - 1], visible=False))
    return doc("StoryAreaMap", kids)


def story_area_map_item():
    return doc("StoryAreaMapItem", [
        sprite("_sCell", "UI_popup_notice_bg.png", (0, 0), scale=1.0),
        group("_nDeco1", (-30, 26), [sprite(None, "lobby_hot.png", (0, 0), scale=0.4)], visible=False),
        group("_nDeco2", (-30, 26), [sprite(None, "lobby_free.png", (0, 0), scale=0.4)], visible=False),
        group("_nDeco3", (-30, 26), [sprite(None, "lobby_promote.png", (0, 0), scale=0.4)], visible=False),
        button("_btnCell", "onBtn_Cell", (0, 0), (64, 64), "UI_popup_notice_bg.png", opacity=0),
        group("_nLock", (0, 0), [colour_layer((-30, -30), (60, 60), (10, 12, 20), 150),
                                 sprite(None, "lobby_lock.png", (0, 4), scale=0.6)], visible=False),
        group("_nFinish", (24, -24), [sprite(None, "lobby_percent.png", (0, 0), scale=0.5)], visible=False),
        label("_tStageIndex", (0, -30), 16, colour=(255, 250, 220)),
        group("_nGeneral", (0, 44), [
            sprite("_sGeneral", "UI_char_2_aldric.png", (0, 0), scale=0.22),
            group("_nCharacterUpgrade", (0, 0), [
                sprite("_sCharacterUpgradeHat", "UI_char_2_aldric_01.png", (0, 0), scale=0.22),
                sprite("_sCharacterUpgradeCloth", "UI_char_2_aldric_02.png", (0, 0), scale=0.22)]),
        ], visible=False),
        group("_nFriend", (34, 30), [
            sprite(None, "lobby_alarm.png", (0, 0), scale=0.8),
            sprite("_sFriendLordImage", "UI_char_2_aldric.png", (0, 0), scale=0.12),
            group("_nFriendCharacterUpgrade", (0, 0), [
                sprite("_sFriendCharacterUpgradeHat", "UI_char_2_aldric_01.png", (0, 0), scale=0.12),
                sprite("_sFriendCharacterUpgradeCloth", "UI_char_2_aldric_02.png", (0, 0), scale=0.12)]),
            sprite("_sFriendEmblem", "lobby_deck_load_flag_1.png", (10, -12), scale=0.3),
            button("_btnFriendCell", "onBtn_FriendCell", (0, 0), (36, 36), "lobby_alarm.png", opacity=0),
        ], visible=False),
    ], size=[0, 0], sequences=[("Default", 1.0), ("DefaultUnLock", 0.5)])


def life_text(member):
    return node("Label", member, (0, 0), text="-1", font="Helvetica-Bold", fontSize=12, hAlign="center")


def story_stage_popup():
    def reward_card():
        return group("_nCardReward", (560, 250), [
            sprite("_sCardBG", "lobby_card_frame.png", (0, 0), scale=0.6),
            sprite("_sFace", "UI_char_2_aldric.png", (0, 4), scale=0.25),
            group("_nCharacterUpgrade", (0, 4), [
                sprite("_sCharacterUpgradeHat", "UI_char_2_aldric_01.png", (0, 0), scale=0.25),
                sprite("_sCharacterUpgradeCloth", "UI_char_2_aldric_02.png", (0, 0), scale=0.25)]),
            sprite("_sCardFrame", "lobby_card_frame.png", (0, 0), scale=0.6),
            label("_tCardName", (0, -46), 13),
            label("_tCardLevelShadow", (-30, 40), 12, colour=(0, 0, 0)),
            label("_tCardLevel", (-31, 41), 12),
            label("_tCardCount", (32, -30), 14),
        ], visible=False)

    def reward_general():
        return group("_nGeneralReward", (560, 250), [
            sprite("_sGeneralCardBg", "lobby_card_frame.png", (0, 0), scale=0.6),
            sprite("_sGeneralFace", "UI_char_2_gen01.png", (0, 4), scale=0.25),
            sprite("_sGeneralCardFrame", "lobby_card_frame.png", (0, 0), scale=0.6),
            sprite("_sGeneralClass", "icon_general_chock.png", (-30, 38), scale=0.4),
            sprite("_sGeneralNation", "lobby_deck_load_flag_1.png", (30, 38), scale=0.4),
            label("_tGeneralName", (0, -46), 13),
            label("_tGeneralInt", (-30, -30), 11), label("_tGeneralStr", (0, -30), 11),
            label("_tGeneralHp", (30, -30), 11),
        ], visible=False)

    life = "icon_reward_energy.png"
    return doc("StoryStagePopUp", [
        node("LayerColor", None, None, color=[0, 0, 0], opacity=150, size=FULL),
        panel("UI_popup_alert_bg.png", (400, 230), (560, 380)),
        label("_tStage", (400, 392), 22, colour=(250, 236, 190)),
        label("_tChallengeBack", (401, 359), 15, colour=(0, 0, 0)),
        label("_tChallenge", (400, 360), 15, colour=(240, 220, 160)),
        group("_nLordDescription", (0, 0), [
            sprite("_sLord", "UI_char_2_aldric.png", (190, 270), scale=0.3),
            group("_nLordUpgrade", (190, 270), [
                sprite("_sLordUpgradeHat", "UI_char_2_aldric_01.png", (0, 0), scale=0.3),
                sprite("_sLordUpgradeCloth", "UI_char_2_aldric_02.png", (0, 0), scale=0.3)]),
            label("_tLordDescription", (330, 300), 15, align="left", anchor=(0, 0.5), dimensions=[160, 90]),
        ], visible=False),
        label("_tDescription", (330, 300), 16, align="left", anchor=(0.5, 0.5), dimensions=[300, 90]),
        colour_layer((180, 212), (264, 16), (30, 36, 50)),
        label("_tProgress", (312, 200), 15),
        node("LayerColor", "_layerGradientProgress", (182, 214), color=[250, 190, 60], opacity=255, size=[260, 12],
             anchor=[0, 0.5]),
        label("_tReward", (560, 320), 15, colour=(250, 236, 190)),
        reward_card(), reward_general(),
        group("_nReward", (560, 250), [
            sprite("_sReward", "icon_reward_coin.png", (0, 6), scale=0.8),
            node("Label", "_vRewardValue", (0, -34), text="", font="Helvetica-Bold", fontSize=16),
            group("_nRandomLord", (0, 0), [label("_tRandomLordGrade", (-24, 24), 16, colour=(255, 220, 80))],
                  visible=False),
        ], visible=False),
        group("_nStamp", (620, 330), [sprite(None, "lobby_percent.png", (0, 0), scale=1.2)], visible=False),
        label("_tComplate", (400, 150), 14, colour=(220, 240, 200)),
        group("_nOK", (0, 0), [
            button("_btnOK", "onBtn_ok", (300, 100), (170, 54), *OK),
            group(None, (300, 102), [label("_tOK", (0, 2), 17)]),
            group("_nNeedGameLife", (300, 60), [life_text("_tNeedGameLife"),
                                                sprite("_sNeedGameLife", life, (0, 0), scale=0.4)]),
        ], visible=False),
        group("_nComplete", (0, 0), [
            button("_btnComplete", "onBtn_complete", (500, 100), (170, 54), *NO),
            label("_tComplete", (500, 108), 15),
            sprite(None, "icon_navi_cash.png", (476, 88), scale=0.5),
            label("_tNeedCash", (510, 88), 13, align="left", anchor=(0, 0.5)),
        ], visible=False),
        group("_nClose", (0, 0), [
            button("_btnClose", "onBtn_exit", (400, 100), (170, 54), *OK),
            label("_tClose", (400, 100), 17),
        ], visible=False),
        group("_nOneButton", (0, 0), [
            button("_btnOneButton", "onBtn_ok", (400, 100), (190, 54), *OK),
            group(None, (400, 102), [label("_tOneButton", (0, 2), 17)]),
            group("_nOneButtonLife", (400, 60), [life_text("_tOneButtonLife"),
                                                 sprite("_sOneButtonLife", life, (0, 0), scale=0.4)]),
        ], visible=False),
        button("_btnExit", "onBtn_exit", (654, 392), (44, 44), "button_navi_back.png"),
    ], sequences=[("Open", 0.25), ("Complete", 0.5)])


def story_friend_popup():
    return doc("StoryFriendPopUp", [
        node("LayerColor", None, None, color=[0, 0, 0], opacity=150, size=FULL),
        panel("UI_popup_notice_bg.png", (400, 225), (420, 330)),
        label("_tTitle", (400, 366), 20, colour=(250, 236, 190)),
        node("ScrollView", "_scroll", (210, 80), viewSize=[380, 260], direction="vertical", clipping=True),
        group("_nGradation", (400, 80), []),
        label("_tStaticNoRecorder", (400, 210), 16),
    ])


def story_friend_popup_item():
    return doc("StoryFriendPopUpItem", [
        node("Scale9Sprite", "_sListItemBG", (190, 32), frame="UI_popup_notice_bg.png", preferredSize=[380, 64]),
        sprite("_sLordImage", "UI_char_2_aldric.png", (40, 32), scale=0.18),
        group("_nCharacterUpgrade", (40, 32), [
            sprite("_sCharacterUpgradeHat", "UI_char_2_aldric_01.png", (0, 0), scale=0.18),
            sprite("_sCharacterUpgradeCloth", "UI_char_2_aldric_02.png", (0, 0), scale=0.18)]),
        sprite("_sGrade", "lobby_level_badge.png", (76, 14), scale=0.3),
        sprite("_sEmblem", "lobby_deck_load_flag_1.png", (110, 32), scale=0.4),
        label("_tUserName", (140, 32), 16, align="left", anchor=(0, 0.5)),
        sprite("_sFlag", "lobby_deck_load_flag_1.png", (350, 32), scale=0.4),
    ], size=[380, 64])


LAYOUTS = {
    "StoryWorldUI": story_world_ui,
    "StoryWorldMap": story_world_map,
    "StoryAreaMap": story_area_map,
    "StoryAreaMapItem": story_area_map_item,
    "StoryStagePopUp": story_stage_popup,
    "StoryFriendPopUp": story_friend_popup,
    "StoryFriendPopUpItem": story_friend_popup_item,
}


def render(d):
    return json.dumps(d, ensure_ascii=False, indent=1) + "\n"


def main():
    outputs = {os.path.join(OUT, name + ".ccbi"): render(make()).encode("utf-8")
               for name, make in sorted(LAYOUTS.items())}
    if "--check" in sys.argv[1:]:
        stale = [p for p, data in outputs.items() if not os.path.exists(p) or open(p, "rb").read() != data]
        if stale:
            sys.exit("out of date (run tools/gen_story_layouts.py): " + ", ".join(stale))
        return 0
    os.makedirs(OUT, exist_ok=True)
    for path, data in outputs.items():
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
