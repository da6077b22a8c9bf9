#!/usr/bin/env python3
"""Writes the layouts of the match popups: assets/ccbi/Popups/<Name>.ccbi (the project's JSON layout
format, Engine/Layout/FORMAT.md), one per popup and card, with the member, handler and timeline names
the popups bind. The files are committed; run from anywhere:

    python3 tools/gen_popup_layouts.py            # rewrite them
    python3 tools/gen_popup_layouts.py --check    # fail when a committed file differs
    python3 tools/gen_popup_layouts.py --frames   # print the sprite frames the layouts name
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "ccbi", "Popups")
FONT = "Helvetica-Bold"
PRESS_EVENTS = ["touchDown", "dragInside", "dragOutside", "upInside", "upOutside"]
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


def group(member, pos, children=None, **props):
    return node("Node", member, pos, children, **props)


def sprite(member, frame, pos, **props):
    FRAMES.add(frame)
    return node("Sprite", member, pos, frame=frame, **props)


def panel(frame, pos, size, member=None, **props):
    FRAMES.add(frame)
    return node("Scale9Sprite", member, pos, frame=frame, preferredSize=list(size), **props)


def label(member, text, pos, size=16, dims=None, align="center", **props):
    n = node("Label", member, pos, text=text, font=FONT, fontSize=size, hAlign=align, **props)
    if dims:
        n["dimensions"] = list(dims)
    return n


def button(member, handler, pos, size, frame="UI_button_ok_01.png", pressed="UI_button_ok_01_t.png", title="",
           events=None, **props):
    FRAMES.add(frame)
    FRAMES.add(pressed)
    n = node("ControlButton", member, pos, handler=handler, title={"normal": title}, titleFontSize=18,
             background={"normal": frame, "highlighted": pressed}, preferredSize=list(size), **props)
    if events:
        n["events"] = events
    return n


def colour_layer(member, pos, size, colour, opacity=160, **props):
    return node("LayerColor", member, pos, color=list(colour), opacity=opacity, size=list(size), **props)


def document(cls, children, sequences=(), root_type="Layer", autoplay=None, percent=True):
    root = {"type": root_type, "class": cls}
    if percent:
        root["size"] = {"width": 100, "height": 100, "unit": "percent"}
    else:
        root["size"] = [800, 480]
    root["children"] = children
    doc = {"format": "morvel-layout", "version": 1, "root": root}
    if sequences:
        doc["sequences"] = [{"name": name, "length": length} for name, length in sequences]
    if autoplay:
        doc["autoPlay"] = autoplay
    return doc


def seqs(names, length):
    return [(n, length) for n in names]


# ---- shared pieces ------------------------------------------------------------------------------
def costume(holder, hat, cloth, pos):
    return group(holder, pos, [sprite(hat, "char_up_maelis_01.png", (0, 30)),
                               sprite(cloth, "char_up_maelis_02.png", (0, 0))], visible=False)


def title_bar(member, text, pos=(400, 420), size=22):
    return label(member, text, pos, size)


# ---- the popups ---------------------------------------------------------------------------------
def battle_select():
    slots = []
    for k in range(1, 6):
        x = 100 + 150 * (k - 1)
        slots.append(group("_characterNode_%d" % k, (x, 280), [
            panel("UI_popup_bg_01.png", (0, -20), (140, 300)),
            sprite("_horseSprite_%d" % k, "UI_sin_horse_02_a.png", (-30, 70)),
            sprite("_generalSprite_%d" % k, "UI_sin_char_gen01.png", (0, 90)),
            sprite("_weaponeSprite_%d" % k, "weapon_02.png", (40, 80)),
            label("_generalNameLabel_%d" % k, "", (0, 30), 15),
            label("_hpLabel_%d" % k, "", (0, 8), 15),
            group("_forceNode_%d" % k, (0, -16), [label("_attackTimeLabel_%d" % k, "", (-30, 0), 13),
                                                 label("_attackTurnLabel_%d" % k, "", (30, 0), 13)]),
            group("_intNode_%d" % k, (0, -16), [label("_intDamageLabel_%d" % k, "", (-30, 0), 13),
                                               label("_intDamegeNumLabel_%d" % k, "", (30, 0), 13)]),
            label("_strLabel_%d" % k, "", (-30, -40), 15),
            label("_intLabel_%d" % k, "", (30, -40), 15),
            group("_nodeReduceHealth%d" % k, (0, -64), [label("_tReduceHealthValue%d" % k, "", (0, 0), 14)]),
            sprite("_sGinseng%d" % k, "icon_reward_mandu.png", (0, -64), visible=False),
            group("_nTired_%d" % k, (0, 125), [label("_tTired_%d" % k, "", (0, 0), 13)], visible=False),
            group("_nExhaustion_%d" % k, (0, 125), [label("_tExhaustion_%d" % k, "", (0, 0), 13)], visible=False),
            button("_selectButton_%d" % k, "onSelect_%d" % k, (0, -110), (120, 40), enabled=False),
            label("_goingLabel_%d" % k, "", (0, -110), 16),
        ]))
    children = [
        panel("UI_popup_notice_bg.png", (400, 250), (790, 460)),
        label("_selectLabel", "", (400, 456), 18),
        label("_fortressMilitaryLabel", "", (400, 434), 15),
        label("_fortressNameLabel", "", (120, 456), 15),
        label("_tRecommendation", "", (100, 120), 14),
    ] + slots + [
        button("_changeButton", "onChange", (700, 40), (150, 44), "UI_button_ok_02.png", "UI_button_ok_02_t.png"),
        label("_changeLabel", "", (700, 72), 13),
    ]
    return document("BattleSelectPopUp", children, seqs(["Intro"], 0.5) + seqs(["Default"], 1.0) +
                    seqs(["Change1", "Change2"], 0.3))


MANTOMAN_TIMELINES = ["start", "battle", "left", "leftCritical", "rightEnd", "rightEndCritical", "right",
                      "rightCritical", "leftEnd", "leftEndCritical", "startNo", "rightEndNo", "starttoEndRight",
                      "starttoEndLeft", "starttoEndRightEnd", "starttoEndLeftEnd", "Result", "ResultNo"]


def man_to_man():
    sides = []
    for n, x, flip in ((1, 220, False), (2, 580, True)):
        sides.append(group("_playerNode_%d" % n, (x, 200), [
            sprite("_horseSprite%d_1" % n, "UI_sin_horse_02_a.png", (-20, 0)),
            sprite("_horseSprite%d_2" % n, "UI_sin_horse_02_b.png", (20, 0)),
            sprite("_characterSprite_%d" % n, "UI_sin_char_gen01.png", (0, 40), flipX=flip),
            sprite("_weaponSprite_%d" % n, "weapon_02.png", (40, 40)),
            sprite("_soldierSprite_%d" % n, "UI_sin_bg_soldier_01_1.png", (0, -60)),
            sprite("_sGeneral_%d" % n, "UI_char_2_gen01_01.png", (-80 if n == 1 else 80, 120)),
            sprite("_hpSprite_%d" % n, "frame_progress_bar_yellowgreen.png", (0, 160)),
            label("_nameLabel_%d" % n, "", (0, 160), 15),
            label("_strLabel_%d" % n, "", (0, 136), 15),
            label("_tPlayername_%d" % n, "", (0, -100), 15),
            group("_userNameNode_%d" % n, (0, -124), [label("_userNameLabel_%d" % n, "", (0, 0), 13)]),
        ]))
    children = [panel("UI_popup_alert_bg.png", (400, 200), (760, 320))] + sides + [
        label("_staticLostLabel", "", (400, 90), 15),
        label("_resultLabel", "", (400, 260), 22),
        label("_resultMilitaryLabel", "", (400, 66), 18),
    ]
    return document("BattleManToManPopUp", children, seqs(MANTOMAN_TIMELINES, 1.2))


def siege():
    kids = [panel("UI_popup_alert_bg.png", (400, 220), (780, 360))]
    for n, x in ((1, 120), (2, 680)):
        kids += [sprite("_horseSprite%d_1" % n, "UI_sin_horse_02_a.png", (x - 20, 150)),
                 sprite("_horseSprite%d_2" % n, "UI_sin_horse_02_b.png", (x + 20, 150)),
                 sprite("_characterSprite_%d" % n, "UI_sin_char_gen01.png", (x, 190)),
                 sprite("_weaponSprite_%d" % n, "weapon_02.png", (x + 40, 190))]
    rows = (("_soldierDoorSprite_", 6, 460, 120, 18), ("_soldierLeftSprite_", 20, 200, 100, 12),
            ("_soldierBackSprite_", 12, 220, 70, 18), ("_soldierDeadSprite_", 5, 420, 70, 18),
            ("_soldierRightSprite_", 6, 600, 100, 18))
    for prefix, count, x0, y, step in rows:
        frame = "UI_sin_battle_soidier1_01.png"
        for i in range(1, count + 1):
            kids.append(sprite("%s%d" % (prefix, i), frame, (x0 + step * (i - 1), y)))
            kids.append(sprite("%smeng_%d" % (prefix, i), "UI_sin_battle_soidier1_meng.png",
                               (x0 + step * (i - 1), y + 6), visible=False))
    for i, frame in enumerate(("UI_cas_01_e.png", "UI_cas_02_e.png", "UI_cas_03_e.png")):
        kids.append(sprite("_castleSprite_%d" % (i + 1), frame, (560, 220)))
    kids += [sprite("_flagSprite_1", "battle_castle_flag_01.png", (520, 270)),
             sprite("_flagSprite_2", "battle_castle_flag_01.png", (600, 270)),
             label("_turnLabel", "", (120, 360), 15)]
    for k in range(1, 6):
        kids.append(label("_turnValueLabel_%d" % k, "%d" % (k - 1), (170 + 50 * (k - 1), 360), 15))
    for k in range(1, 5):
        kids.append(label("_minusMilitaryLabel_%d" % k, "", (170 + 50 * k, 336), 13))
    kids += [label("_staticLostLabel", "", (400, 300), 15), label("_resultLabel", "", (400, 390), 22),
             label("_resultMilitaryLabel", "", (400, 276), 18)]
    for k in range(1, 6):
        kids.append(label("_speakLabel_%d" % k, "", (160 + 120 * (k - 1), 40), 12))
    support = [label("_supportTitleLabel", "", (0, 20), 14), label("_supportContentLabel", "", (0, 0), 12,
                                                                  dims=(300, 0))]
    kids.append(group("_supportTextNode", (640, 390), support))
    for k in range(1, 9):
        kids.append(group("_supportNode_%d" % k, (660 + 16 * (k - 1), 60),
                          [sprite("_soldierSupportSprite_%d" % k, "UI_sin_battle_soidier1_back.png", (0, 0))],
                          visible=False))
    names = ["BattleStart", "Battle0", "Battle1", "Battle2", "Battle3", "Battle4", "BattleWin", "BattleLose"]
    return document("BattleSiegePopUp", kids, seqs(names, 1.0))


def defeat():
    kids = [panel("UI_popup_alert_bg.png", (400, 240), (700, 400))]
    for k in range(13):
        kids.append(label("_Label_Defeat_%d" % k, "", (80 + 55 * k, 420 - (k % 2) * 18), 12))
        kids.append(label("_Label_name_%d" % k, "", (80 + 55 * k, 384 - (k % 2) * 18), 12))
    kids.append(sprite("_sprite_lord", "UI_char_2_aldric.png", (400, 200), anchor=[0.5, 0]))
    kids.append(costume("_nCharacterUpgrade", "_sCharacterUpgradeHat", "_sCharacterUpgradeCloth", (400, 260)))
    for k in range(5):
        kids.append(sprite("_sprite_general_%d" % k, "UI_char_2_gen01.png", (160 + 120 * k, 80), anchor=[0.5, 0]))
    return document("DeFeatPopup", kids, [("effect", 2.5)])


def rsp():
    kids = [panel("UI_popup_alert_bg.png", (400, 240), (720, 380)),
            label("_tRock", "", (300, 120), 14), label("_tScissor", "", (400, 120), 14),
            label("_tPaper", "", (500, 120), 14)]
    for s, x in (("L", 200), ("R", 600)):
        kids += [sprite("_sLord_%s" % s, "UI_char_2_aldric.png", (x, 260)),
                 sprite("_sNameTag_%s" % s, "ingame_vs_nametag_1.png", (x, 170)),
                 label("_vUserName_%s" % s, "", (x, 170), 15),
                 label("_tSpeech_%s" % s, "", (x, 350), 13),
                 sprite("_sWeapon_%s" % s, "ingame_vs_weapon1.png", (x + (60 if s == "L" else -60), 220))]
        prefix = "_sLeftReward_" if s == "L" else "_sRightReward_"
        for k in range(1, 5):
            kids.append(sprite("%s%d" % (prefix, k), "UI_game_num_0.png", (x - 45 + 30 * (k - 1), 120), opacity=0))
    names = ["VS_Open", "VS_Ready", "VS_Start", "VS_End", "VS_Result_Win_Left", "VS_Result_Win_Right"]
    return document("RSPPopUp", kids, seqs(names, 0.8))


def artifice():
    kids = [panel("UI_popup_alert_bg.png", (400, 240), (560, 320)),
            sprite("_sArtificeImage", "icon_artifice_07.png", (300, 260)),
            label("_tArtificeName", "", (460, 320), 20), label("_tArtificeDesc", "", (460, 270), 14, dims=(260, 0)),
            sprite("_sArtificeLordFace", "UI_char_2_aldric_01.png", (460, 160)),
            sprite("_sArtificeLordFace2", "UI_char_2_aldric.png", (560, 160)),
            costume("_nCharacterUpgrade", "_sCharacterUpgradeHat", "_sCharacterUpgradeCloth", (560, 200))]
    return document("AlertPopUp_Artifice", kids, [("effect", 2.0), ("effectintro", 2.0)])


def castle_result(cls, prefix, extra):
    kids = [panel("UI_popup_alert_bg.png", (400, 240), (600, 340))] + extra + [
        sprite("_s%sCastleOffenceFace" % prefix, "UI_char_2_aldric.png", (200, 300)),
        sprite("_s%sCastleOffenceFace2" % prefix, "UI_char_2_aldric_01.png", (200, 200)),
        sprite("_s%sCastleDefenceFace" % prefix, "UI_char_2_brannoc.png", (600, 300)),
        sprite("_s%sCastleDefenceFace2" % prefix, "UI_char_2_brannoc_02.png", (600, 200)),
        costume("_nCharacterUpgradeOffence", "_sCharacterUpgradeHatOffence", "_sCharacterUpgradeClothOffence",
                (200, 340)),
        costume("_nCharacterUpgradeDefence", "_sCharacterUpgradeHatDefence", "_sCharacterUpgradeClothDefence",
                (600, 340)),
    ]
    return document(cls, kids, [("effect", 2.0)])


def swap_castle():
    return castle_result("AlertPopUp_ArtificeSwapCastle", "Swap", [
        label("_tSwapGiveFortressName", "", (330, 120), 15), label("_tSwapGetFortressName", "", (470, 120), 15),
        sprite("_sSwapGiveFortressMine", "UI_cas_01_a.png", (330, 260)),
        sprite("_sSwapGetFortressEnemy", "UI_cas_01_b.png", (470, 260)),
        sprite("_sSwapGiveFortressEnemy", "UI_cas_01_b.png", (330, 180)),
        sprite("_sSwapGetFortressMine", "UI_cas_01_a.png", (470, 180))])


def take_castle():
    return castle_result("AlertPopUp_ArtificeTakeCastle", "Take", [
        group("_nArtificeAlertTakeCastle", (400, 240)),
        label("_tTakeCastleName", "", (400, 120), 15),
        sprite("_sTakeCastleDefenceCastle", "UI_cas_01_b.png", (360, 240)),
        sprite("_sTakeCastleOffenceCastle", "UI_cas_01_a.png", (440, 240))])


def degrade_castle():
    return castle_result("AlertPopUp_ArtificeDegradeCastle", "Degrade", [
        label("_tDegradeCastleName", "", (400, 120), 15),
        sprite("_sDegradeCastleDefenceCastle", "UI_cas_02_b.png", (360, 240)),
        sprite("_sDegradeCastleOffenceCastle", "UI_cas_01_b.png", (440, 240))])


def library_line(suffix, y):
    return [sprite("_sAbilityType" + suffix, "UI_book_result_icon_1.png", (300, y), opacity=0),
            sprite("_sAbilitySign" + suffix, "UI_game_num_plus.png", (360, y)),
            sprite("_sAbilityNum" + suffix, "UI_game_num_0.png", (400, y), opacity=0),
            sprite("_sAddPointPlus" + suffix, "UI_game_num_plus.png", (440, y), opacity=0),
            sprite("_sAddPointNum" + suffix, "UI_game_num_0.png", (480, y), opacity=0),
            group("_nodeBonusEffect" + suffix, (540, y), [label("_tStaticBonus" + suffix, "", (0, 8), 12),
                                                          label("_tStaticActiveBonus" + suffix, "", (0, -8), 12)])]


def library():
    kids = [panel("UI_popup_alert_bg.png", (400, 240), (600, 340)),
            label("_tLibraryResultTitle", "", (400, 390), 20),
            label("_tLibraryResultDiscription", "", (400, 140), 14, dims=(520, 0)),
            group("_nNormal", (0, 0), library_line("", 280)),
            group("_nDouble", (0, 0), library_line("Second1", 300) + library_line("Second2", 250), visible=False)]
    for i in range(5):
        kids.append(group("_nLibraryResultAlert_%d" % i, (200 + 100 * i, 200), [
            sprite("_sImageGeneralImage_%d" % i, "UI_char_2_gen01.png", (0, 0), scale=0.8),
            sprite("_sBonusMultiple_%d" % i, "UI_game_num_plus.png", (20, -30), visible=False),
            sprite("_sBonusNumber_%d" % i, "UI_game_num_2.png", (36, -30), visible=False)]))
    return document("AlertPopUp_LibraryResult", kids, [("reveal", 1.0)], autoplay="reveal")


def garden():
    kids = [panel("UI_popup_alert_bg.png", (400, 240), (600, 300)),
            label("_vAddValue", "", (400, 330), 26), label("_tDesc", "", (400, 130), 15, dims=(520, 0))]
    for i in range(5):
        kids.append(sprite("_sImageGeneralImage_%d" % i, "UI_char_2_gen01.png", (200 + 100 * i, 230)))
    return document("AlertPopUp_GardenResult", kids)


def exhausted_all():
    kids = [panel("UI_popup_alert_bg.png", (400, 240), (600, 320)),
            label("_tGuideDesc", "", (400, 360), 16, dims=(520, 0)), label("_tLossValueDesc", "", (400, 120), 16)]
    for i in range(5):
        kids.append(sprite("_sImageGeneralImage_%d" % i, "UI_char_2_gen01.png", (200 + 100 * i, 250)))
        kids.append(sprite("_sImageGeneralImage2_%d" % i, "UI_char_2_gen01_02.png", (200 + 100 * i, 180)))
    return document("AlertPopUp_ExhaustedAll", kids, [("play", 2.5)])


def map_warp():
    kids = [panel("UI_popup_alert_bg.png", (400, 240), (520, 300)),
            label("_tCellTitle", "", (400, 350), 20), label("_tCellDesc", "", (400, 140), 14, dims=(440, 0)),
            sprite("_sLordImage1", "UI_char_2_aldric.png", (320, 240)),
            sprite("_sLordImage2", "UI_char_2_aldric_01.png", (480, 240)),
            costume("_nCharacterUpgrade", "_sCharacterUpgradeHat", "_sCharacterUpgradeCloth", (320, 280))]
    return document("AlertPopUp_MapWarp", kids, [("effect", 2.0), ("effectintro", 2.0)])


def upgrade():
    kids = [panel("UI_popup_alert_bg.png", (400, 240), (520, 300)),
            label("_tTitle", "", (400, 350), 20), label("_tDesc", "", (400, 140), 14, dims=(440, 0)),
            sprite("_sFlag1", "battle_castle_flag_01.png", (260, 220)),
            sprite("_sFlag2", "battle_castle_flag_01.png", (540, 220)),
            sprite("_sLordImage1", "UI_char_2_aldric.png", (340, 200)),
            sprite("_sLordImage2", "UI_char_2_aldric_01.png", (460, 200)),
            costume("_nCharacterUpgrade", "_sCharacterUpgradeHat", "_sCharacterUpgradeCloth", (340, 260))]
    return document("AlertPopUp_Upgrade", kids, [("effect", 2.0)])


def casino():
    kids = [panel("UI_popup_notice_bg.png", (400, 240), (620, 400)),
            sprite("_sDealer", "UI_char_2_aldric.png", (400, 360)),
            sprite("_sBoard_3", "UI_popup_info_castle_style_03.png", (400, 420)),
            sprite("_sBoardAni_3", "UI_popup_info_castle_style_04.png", (400, 420)),
            label("_vReward_3", "5,000", (400, 420), 22),
            sprite("_sRewardImage", "UI_gamble_5000.png", (560, 420)),
            group(None, (400, 230), [
                button("_btnBowl1", "onBtn_bowl1", (-60, 0), (100, 90), "UI_gamble_bowl.png", "UI_gamble_bowl_on.png"),
                button("_btnBowl2", "onBtn_bowl2", (60, 0), (100, 90), "UI_gamble_bowl.png", "UI_gamble_bowl_on.png"),
                sprite("_sFocus_1", "UI_gamble_focus.png", (-60, 56)),
                sprite("_sFocus_2", "UI_gamble_focus.png", (60, 56)),
                sprite("_sBall", "UI_gamble_ball.png", (0, -60))]),
            sprite("_sEyeImage", "UI_gamble_eye_even.png", (170, 330)),
            label("_tStaticBonusEye", "", (170, 290), 12),
            group("_nodeBonusEffect", (400, 300), [sprite(None, "UI_gamble_bonus_effect.png", (0, 0))], visible=False),
            label("_tStaticBonus", "", (630, 330), 13),
            label("_tStaticActiveBonus", "", (630, 306), 12),
            button("_btnStart", "onBtn_start", (320, 90), (160, 56), events=PRESS_EVENTS),
            label("_vBet", "", (300, 90), 18),
            sprite("_sIcon", "icon_navi_coin.png", (360, 90)),
            button("_btnStop", "onBtn_stop", (480, 90), (160, 56), "UI_button_no.png", "UI_button_no_t.png",
                   events=PRESS_EVENTS),
            label("_tStop", "", (480, 90), 18)]
    names = ["CasinoPopUp_ani", "CasinoPopUp_Effect", "CasinoPopUp_Loop", "CasinoPopUp_aniEnd",
             "CasinoPopUp_aniEndLose", "CasinoPopUp_changeIn", "CasinoPopUp_changeOut"]
    return document("CasinoPopUp", kids, seqs(names, 0.8))


def decide_turn():
    kids = [group("_nPlayer2", (0, 0), [group("_nPlayer_2_%d" % k, (260 + 280 * (k - 1), 240))
                                        for k in (1, 2)]),
            group("_nPlayer3", (0, 0), [group("_nPlayer_3_%d" % k, (160 + 240 * (k - 1), 240))
                                        for k in (1, 2, 3)]),
            group("_nPlayer4", (0, 0), [group("_nPlayer_4_%d" % k, (115 + 190 * (k - 1), 240))
                                        for k in (1, 2, 3, 4)])]
    return document("DecideTurnPopUp", kids, [("FadeIn", 0.4), ("FadeOut", 0.4)])


def decide_turn_item():
    axes = [("_nodeSoldierMax", (0, 60)), ("_nodeBuildingMax", (57, 19)), ("_nodeLifeMax", (35, -49)),
            ("_nodeFortressMax", (-35, -49)), ("_nodeDiceMax", (-57, 19))]
    kids = [group("_rootNode", (0, 0), [
        panel("UI_popup_bg_01.png", (0, 0), (170, 330)),
        sprite("_sLordImage", "UI_char_2_aldric.png", (0, 90)),
        costume("_nCharacterUpgrade", "_sCharacterUpgradeHat", "_sCharacterUpgradeCloth", (0, 120)),
        sprite("_sUserNameCard", "UI_game_tag_1.png", (0, 20)),
        label("_tUserName", "", (0, 20), 14),
        sprite("_sGrade", "UI_ingame_profile_star_1.png", (0, 0)),
        group("_nodeStatGraph", (0, -80)),
    ] + [group(name, (pos[0], pos[1] - 80)) for name, pos in axes] + [
        label("_tStaticSoldier", "", (0, -10), 11), label("_tStaticBuilding", "", (70, -55), 11),
        label("_tStaticLife", "", (45, -140), 11), label("_tStaticFortress", "", (-45, -140), 11),
        label("_tStaticDice", "", (-70, -55), 11),
        sprite("_sOredrResult", "UI_game_turn_1.png", (0, 150)),
        label("_vOrderNum_1", "", (-50, 140), 20), label("_vOrderNum_234", "", (50, 140), 20),
        label("_tFirst", "", (0, 120), 14)])]
    names = ["TurnIntro", "TurnIntroStatus", "TurnVS", "TurnVSResult", "TurnResult1", "TurnResult234", "TurnOutro"]
    return document("DecideTurnItem", kids, seqs(names, 0.6), percent=False)


def fortress_management():
    def offer(prefix, x, with_name=True):
        out = []
        if with_name:
            out += [label("%s_vFortressName" % prefix, "", (x, 380), 18),
                    sprite("%s_sFortressSize" % prefix, "icon_ingame_castle_1.png", (x - 80, 380))]
        out += [sprite("%s_sFortress" % prefix, "UI_cas_01_a.png", (x, 232), anchor=[0.5, 0]),
                label("%s_vMilitary" % prefix, "", (x, 212), 20),
                sprite("%s_sLabelBack" % prefix, "UI_popup_check_box.png", (x, 170), scale=[2.2, 0.4]),
                label("%s_tStaticTextOff" % prefix, "", (x - 25, 170), 12),
                label("%s_tDiscountValue" % prefix, "", (x + 45, 170), 12),
                button("%s_btnOK" % prefix, "on%sBtn_ok" % prefix, (x, 110),
                       (150, 50), events=PRESS_EVENTS),
                label("%s_tBtnOk" % prefix, "", (x, 110), 16)]
        return out
    m = group("_m_Node", (0, 0), offer("_m", 320) + [
        button("_m_btnCancel", "on_mBtn_cancel", (500, 110), (150, 50), "UI_button_no.png", "UI_button_no_t.png",
               events=PRESS_EVENTS),
        label("_m_tBtnCancel", "", (500, 110), 16)])
    s = group("_s_Node", (0, 0), offer("_s1", 240) + offer("_s2", 420, with_name=False) + [
        button("_s_btnCancel", "on_sBtn_cancel", (600, 110), (150, 50), "UI_button_no.png", "UI_button_no_t.png",
               events=PRESS_EVENTS),
        label("_s_tBtnCancel", "", (600, 110), 16)], visible=False)
    kids = [panel("UI_popup_notice_bg.png", (400, 250), (620, 380)), m, s,
            label("_tGuideDesc", "", (400, 60), 14, dims=(560, 0))]
    return document("FortressManagementPopUp", kids, [("FortressManagementPopUp_Start", 0.4)])


def fortress_pay():
    kids = [group("_rootNode", (0, 0), [
        panel("UI_popup_notice_bg.png", (400, 250), (520, 340)),
        label("_fortressNameLabel", "", (400, 380), 20),
        sprite("_fortressSizeSprite", "icon_ingame_castle_1.png", (300, 380)),
        sprite("_fortressImgSprite", "UI_cas_01_a.png", (400, 230), anchor=[0.5, 0]),
        label("_fortressMilitaryLabel", "", (400, 200), 20),
        button("_cancelButton", "onCancel", (320, 120), (150, 50), events=PRESS_EVENTS),
        label("_cancelLabel", "", (320, 120), 16),
        button("_siegeButton", "onSiege", (480, 120), (150, 50), "UI_button_ok_03.png", "UI_button_ok_03_t.png",
               events=PRESS_EVENTS),
        label("_siegeLabel", "", (480, 120), 16),
        group("_exhaustionNode", (480, 160), [sprite(None, "UI_popup_check.png", (0, 0))], visible=False)])]
    return document("FortressPayPopUp", kids, [("FortressPayPopUp_Start", 0.4)])


def fortress_information():
    kids = [sprite("_rootSprite", "UI_popup_info_castle_style_01.png", (400, 240)),
            sprite("_sfortressBg", "UI_popup_info_castle_01.png", (400, 260)),
            label("_tTitle", "", (400, 420), 20), label("_vFortressName", "", (400, 390), 18),
            label("_vUserName", "", (400, 366), 14),
            sprite("_sfortressImg", "UI_cas_01_a.png", (250, 260), anchor=[0.5, 0]),
            sprite("_sfortressSize", "icon_ingame_castle_1.png", (180, 360)),
            label("_vMilitaryInFortress", "", (250, 240), 15),
            label("_tTax", "", (480, 320), 14), label("_vTax", "", (580, 320), 14),
            label("_tInterest", "", (480, 290), 14), label("_vInterest", "", (580, 290), 14)]
    for i, letter in enumerate("SMLK"):
        kids.append(sprite("_sfortress%s" % letter, "UI_cas_01_a.png", (220 + 120 * i, 140), anchor=[0.5, 0]))
        kids.append(label("_vMilitary%s" % letter, "", (220 + 120 * i, 120), 13))
    kids.append(button("_btnOK", "onBtn_ok", (400, 60), (150, 50)))
    return document("FortressInformationPopUp", kids)


def artifice_target():
    places = [(230, 330), (570, 330), (570, 150), (230, 150)]
    kids = [panel("UI_popup_notice_bg.png", (400, 240), (700, 440)),
            sprite("_sArtificeImage", "icon_artifice_07.png", (400, 380)),
            label("_tArtificeName", "", (400, 330), 18), label("_tArtificeDescription", "", (400, 300), 13),
            label("_tGuideDesc", "", (400, 40), 14, dims=(600, 0))]
    handlers = ["onBtn_lefttop", "onBtn_righttop", "onBtn_rightbottom", "onBtn_leftbottom"]
    for n in range(1, 5):
        x, y = places[n - 1]
        kids.append(group("_nPlayer%d" % n, (x, y), [
            button("_btn_%d" % n, handlers[n - 1], (0, 0), (200, 150), "UI_popup_bg_01.png", "UI_popup_bg_02.png"),
            sprite("_sFrame%d" % n, "UI_popup_info_player_tab_01.png", (0, -60)),
            sprite("_sGeneralImage%d" % n, "UI_char_2_aldric.png", (0, 10)),
            group("_nLord%d" % n, (0, 30), [sprite("_sCharacterUpgradeHat%d" % n, "char_up_maelis_01.png", (0, 20)),
                                           sprite("_sCharacterUpgradeCloth%d" % n, "char_up_maelis_02.png", (0, 0))]),
            sprite("_sGrade%d" % n, "UI_ingame_profile_star_1.png", (-60, -60)),
            sprite("_sEmblem%d" % n, "lobby_rank_no.png", (60, -60)),
            group("_nCountDown%d" % n, (0, 80))], visible=False))
        kids.append(group("_nArrow_%d" % n, (x, y + 90), [sprite("_sArrow_%d" % n, "frame_util_arrow_ingame_01.png",
                                                                (0, 0))], visible=False))
    return document("SelectArtificeTargetPopUp", kids)


def user_betting():
    kids = [panel("UI_popup_notice_bg.png", (400, 240), (640, 400)),
            label("_tDescription", "", (400, 400), 15, dims=(560, 0)), label("_tCountDown", "", (680, 400), 20),
            label("_tBettingCost", "", (400, 360), 16),
            button("_btnCancel", "onBtn_cancel", (400, 70), (160, 50), "UI_button_no.png", "UI_button_no_t.png")]
    for count in (3, 2):
        slots = []
        for n in range(1, count + 1):
            x = (400 - 100 * (count - 1)) + 200 * (n - 1)
            slots += [sprite("_sGeneral_%d_%d" % (count, n), "UI_char_2_aldric.png", (x, 250)),
                      label("_tRank_%d_%d" % (count, n), "", (x, 320), 14),
                      button("_btnSelect_%d_%d" % (count, n), "onBtn_select", (x, 160), (170, 50), "in_button_01.png",
                             "in_button_01_on.png")]
        kids.append(group("_nPlayer_%d" % count, (0, 0), slots, visible=False))
    return document("UserBettingPopUp", kids)


def user_information():
    kids = [colour_layer("_frameLayer", (120, 100), (560, 280), (40, 40, 40)),
            panel("UI_popup_notice_bg.png", (400, 240), (580, 300), member="_sFrame")]
    for n in range(1, 6):
        x = 160 + 120 * (n - 1)
        kids += [label("_vName_%d" % n, "", (x, 330), 14), label("_vHp_%d" % n, "", (x, 290), 14),
                 label("_vInfo_%d_1" % n, "", (x, 250), 14), label("_vInfo_%d_2" % n, "", (x, 220), 14),
                 label("_vInfo_%d_3" % n, "", (x, 190), 14), label("_vLevel_%d" % n, "", (x, 160), 14),
                 panel("UI_popup_check_box.png", (x, 250), (100, 200), member="_sPromoteFrame_%d" % n, visible=False),
                 sprite("_sPromoteIcon_%d" % n, "UI_popup_check.png", (x + 40, 340), visible=False)]
    return document("UserInformationPopUp", kids)


def winning_condition():
    kids = [panel("UI_popup_notice_bg.png", (400, 240), (620, 340)),
            group("_nCondition_1", (0, 0)), group("_nCondition_2", (0, 0)), group("_nCondition_3", (0, 0)),
            group("_nPos_Condition_1_1", (400, 260)),
            group("_nPos_Condition_2_1", (400, 300)), group("_nPos_Condition_2_2", (400, 220)),
            group("_nPos_Condition_3_1", (400, 320)), group("_nPos_Condition_3_2", (400, 260)),
            group("_nPos_Condition_3_3", (400, 200)),
            label("_tMaxTurn", "", (400, 110), 16)]
    return document("WinningConditionPopUp", kids)


def winning_condition_item():
    kids = [label("_tDescription", "", (0, 0), 16, dims=(520, 0)),
            group("_nTwoText", (0, 0), [label("_tTwoText_1", "", (-80, 0), 16), label("_tTwoText_2", "", (80, 0), 16)]),
            group("_nThreeText", (0, 0), [label("_tthreeText_1", "", (-120, 0), 16),
                                          label("_tthreeText_2", "", (0, 0), 16),
                                          label("_tthreeText_3", "", (120, 0), 16)])]
    return document("WinningConditionItem", kids, [("Open", 0.3)], percent=False)


def choice_slots(extra_slot=lambda n: []):
    out = []
    for n in range(1, 6):
        x = 120 + 140 * (n - 1)
        out.append(group(None, (x, 170), [
            sprite("_frame_%d" % n, "UI_sin_battle_board_payer_frame1.png", (0, 0)),
            sprite("_generalSprite_%d" % n, "UI_char_2_gen01.png", (0, 40)),
            sprite("_hpSprite_%d" % n, "UI_popup_info_player_gage_01.png", (-50, -30), anchor=[0, 0.5]),
            label("_nameLabel_%d" % n, "", (0, -10), 14), label("_hpLabel_%d" % n, "", (0, -30), 13),
            label("_strLabel_%d" % n, "", (-30, -52), 13), label("_intLabel_%d" % n, "", (30, -52), 13),
            group("_tireNode_%d" % n, (0, 90), [label("_tTire_%d" % n, "", (0, 0), 12)], visible=False),
            button("_selectButton_%d" % n, "onSelect_%d" % n, (0, -90), (120, 40), enabled=False)]))
    return out


def battle_offense():
    kids = [group("_rootNode", (0, 0), [
        colour_layer("_playerLayer", (20, 40), (760, 400), (120, 120, 120)),
        sprite("_battleTypeSprite_1", "UI_sin_result_icon_1.png", (120, 400)),
        sprite("_battleTypeSprite_2", "UI_sin_result_icon_2.png", (120, 400)),
        label("_battleTypeLabel", "", (260, 400), 18), label("_contentLabel", "", (500, 400), 14, dims=(420, 0)),
        button("_changeButton", "onChange", (700, 340), (130, 44), "UI_button_ok_02.png", "UI_button_ok_02_t.png"),
        sprite("_generalTiredSprite", "UI_char_2_gen01_02.png", (20, 20), visible=False),
        label("_selectLabel", "", (400, 340), 18), label("_helpLabel", "", (400, 60), 13, dims=(600, 0))] +
        choice_slots())]
    return document("BattleOffensePopUp", kids, [("Intro", 0.5), ("Default", 1.0), ("Outro", 0.4)])


def battle_defense():
    def header(k):
        return group("_rootNode_%s" % k, (0, 0), [
            colour_layer("_enemyLayer_%s" % k, (20, 300), (370, 150), (120, 40, 40)),
            colour_layer("_playerLayer_%s" % k, (410, 300), (370, 150), (40, 40, 120)),
            sprite("_characterSprite_e_%s" % k, "UI_sin_char_gen01.png", (100, 380)),
            sprite("_weaponeSprite_e_%s" % k, "weapon_02.png", (140, 380)),
            sprite("_horseSprite_e_%s" % k, "UI_sin_horse_02_a.png", (80, 340)),
            sprite("_fortressSprite_%s" % k, "UI_cas_01_a.png", (600, 320), anchor=[0.5, 0]),
            label("_fortressNameLabel_%s" % k, "", (600, 430), 16),
            label("_fortressMilitaryLabel_%s" % k, "", (600, 310), 13)], visible=k == "m")
    kids = [header("m"), header("s")]
    for n in range(1, 6):
        kids.append(label("_contentLabel_e_%d" % n, "", (260, 440 - 20 * n), 12))
    kids += [sprite("_generalSprite_e", "UI_char_2_gen01.png", (60, 250)),
             sprite("_generalTiredSprite", "UI_char_2_gen01_02.png", (20, 20), visible=False),
             sprite("_hpSprite_e", "UI_popup_info_player_gage_01.png", (20, 200), anchor=[0, 0.5]),
             label("_nameLabel_e", "", (60, 220), 14), sprite("_frame_e", "UI_sin_battle_board_payer_frame1.png",
                                                              (60, 250)),
             label("_hpLabel_e", "", (60, 180), 13), label("_strLabel_e", "", (40, 160), 13),
             label("_intLabel_e", "", (80, 160), 13),
             group("_tireNode_e", (60, 300), [label("_tTire_6", "", (0, 0), 12)], visible=False),
             label("_selectLabel", "", (400, 280), 18), label("_helpLabel", "", (400, 30), 13, dims=(600, 0))]
    for n in range(1, 4):
        kids.append(sprite("_soldier_%d" % n, "UI_sin_bg_soldier_01_1.png", (200 + 30 * n, 330)))
    kids += choice_slots()
    return document("BattleDefensePopUp", kids, [("Intro", 0.5), ("Default", 1.0), ("Outro", 0.4)])


def battle_result():
    kids = [panel("UI_popup_alert_bg.png", (400, 240), (600, 320)),
            label("_lostMilitaryLabel_1", "", (300, 170), 14), label("_lostMilitaryLabel_2", "", (500, 170), 14),
            label("_lostMilitaryValueLabel_1", "", (300, 145), 16), label("_helpLabel", "", (400, 100), 13)]
    for n, x in ((1, 250), (2, 550)):
        kids += [label("_playerNameLabel_%d" % n, "", (x, 370), 16),
                 sprite("_generalSprite_%d" % n, "UI_char_2_gen01_01.png", (x, 290)),
                 sprite("_resultSprite_%d" % n, "UI_sin_result_icon_1.png", (x, 220)),
                 label("_resultHPLabel_%d" % n, "", (x, 195), 14)]
    for n in range(1, 5):
        kids.append(label("_restMilitaryValueLabel_%d" % n, "", (440 + 40 * n, 145), 14))
    return document("BattleResultPopUp", kids)


LAYOUTS = {
    "BattleSelectPopUp": battle_select, "BattleManToManPopUp": man_to_man, "BattleSiegePopUp": siege,
    "InGameUiDefeatPopup": defeat, "RSPPopUp": rsp, "AlertPopUp_Artifice": artifice,
    "AlertPopUp_ArtificeSwapCastle": swap_castle, "AlertPopUp_ArtificeTakeCastle": take_castle,
    "AlertPopUp_ArtificeDegradeCastle": degrade_castle, "AlertPopUp_LibraryResult": library,
    "AlertPopUp_GardenResult": garden, "AlertPopUp_ExhaustedAll": exhausted_all, "AlertPopUp_MapWarp": map_warp,
    "AlertPopUp_Upgrade": upgrade, "CasinoPopUp": casino, "DecideTurnPopUp": decide_turn,
    "DecideTurnItem": decide_turn_item, "FortressManagementPopUp": fortress_management,
    "FortressPayPopUp": fortress_pay, "FortressInformationPopUp": fortress_information,
    "Z_IngameUiSelArtificeTarget": artifice_target, "UserBettingPopUp": user_betting,
    "UserInformationPopUp": user_information, "WinningConditionPopUp": winning_condition,
    "WinningConditionItem": winning_condition_item, "BattleOffensePopUp": battle_offense,
    "BattleDefensePopUp": battle_defense, "BattleResultPopUp": battle_result,
}


def render(doc):
    return json.dumps(doc, ensure_ascii=False, indent=1) + "\n"


def main():
    args = sys.argv[1:]
    outputs = {name + ".ccbi": render(make()) for name, make in sorted(LAYOUTS.items())}
    if "--frames" in args:
        print("\n".join(sorted(FRAMES)))
        return 0
    if "--check" in args:
        stale = []
        for name, text in outputs.items():
            path = os.path.join(OUT, name)
            if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
                stale.append(path)
        if stale:
            sys.exit("out of date (run tools/gen_popup_layouts.py): " + ", ".join(stale))
        return 0
    os.makedirs(OUT, exist_ok=True)
    for name, text in outputs.items():
        with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
            f.write(text)
    print("wrote %d layouts" % len(outputs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
