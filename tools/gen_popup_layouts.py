#!/usr/bin/env python3
"""Writes the layouts of the match popups: assets/ccbi/Popups/<Name>.ccbi (the project's JSON layout
format, Engine/Layout/FORMAT.md), one per popup and card, with the member, handler and timeline names
the popups bind. The files are committed; run from anywhere:

    python3 tools/gen_popup_layouts.py            # rewrite them
    python3 tools/gen_popup_layouts.py --check    # fail when a committed file differs
    python3 tools/gen_popup_layouts.py --frames   # print the sprite frames the layouts name

Positions are in design points of the 800 x 480 screen as the popup is placed: an ordinary popup's
origin is the screen's lower-left corner; the duel and the siege are placed 160 points higher, so their
layouts are written 160 points lower (BATTLE_RAISE). Every text is laid in a box (its dimensions): it
wraps at the box's width and is centred in its height; the screen tests report a text that needs more.
The pictures are the sample atlases' 64-point frames, shown at a uniform scale.
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "ccbi", "Popups")
FONT = "Helvetica-Bold"
PRESS_EVENTS = ["touchDown", "dragInside", "dragOutside", "upInside", "upOutside"]
BATTLE_RAISE = 160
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


def sprite(member, frame, pos, scale=None, **props):
    """A picture; scale is uniform unless a pair is given (the frames are 64-point cells)."""
    FRAMES.add(frame)
    if scale is not None:
        props["scale"] = scale
    return node("Sprite", member, pos, frame=frame, **props)


def panel(frame, pos, size, member=None, **props):
    FRAMES.add(frame)
    return node("Scale9Sprite", member, pos, frame=frame, preferredSize=list(size), **props)


def line(size, lines=1):
    """The height of a box for that many lines of a font size."""
    return int(size * 1.2 * lines + 3)


def label(member, text, pos, size=16, box=(200, 1), align="center", **props):
    """A text in a box of (width, lines) at that font size."""
    width, lines = box
    n = node("Label", member, pos, text=text, font=FONT, fontSize=size, hAlign=align, vAlign="center",
             dimensions=[width, line(size, lines)], **props)
    if align == "left":
        n["anchor"] = [0, 0.5]
    elif align == "right":
        n["anchor"] = [1, 0.5]
    return n


def button(member, handler, pos, size, frame="UI_button_ok_01.png", pressed="UI_button_ok_01_t.png", title="",
           events=None, **props):
    FRAMES.add(frame)
    FRAMES.add(pressed)
    n = node("ControlButton", member, pos, handler=handler, title={"normal": title}, titleFontSize=16,
             background={"normal": frame, "highlighted": pressed}, preferredSize=list(size), **props)
    if events:
        n["events"] = events
    return n


def colour_layer(member, pos, size, colour, opacity=160, **props):
    return node("LayerColor", member, pos, color=list(colour), opacity=opacity, size=list(size), **props)


def document(cls, children, sequences=(), root_type="Layer", autoplay=None, size=None):
    """A popup's file; its root is the whole screen unless it is a card of a given size."""
    root = {"type": root_type, "class": cls}
    root["size"] = list(size) if size else {"width": 100, "height": 100, "unit": "percent"}
    root["children"] = children
    doc = {"format": "morvel-layout", "version": 1, "root": root}
    if sequences:
        doc["sequences"] = [{"name": name, "length": length} for name, length in sequences]
    if autoplay:
        doc["autoPlay"] = autoplay
    return doc


def seqs(names, length):
    return [(n, length) for n in names]


def lowered(children, dy=BATTLE_RAISE):
    """The top-level nodes moved down by dy: a battle popup is placed dy points higher."""
    out = []
    for child in children:
        child = dict(child)
        if "position" in child:
            x, y = child["position"]
            child["position"] = [x, y - dy]
        out.append(child)
    return out


# ---- shared pieces ------------------------------------------------------------------------------
def costume(holder, hat, cloth, pos, scale=1.0):
    return group(holder, pos, [sprite(hat, "char_up_maelis_01.png", (0, 22 * scale), scale),
                               sprite(cloth, "char_up_maelis_02.png", (0, -4 * scale), scale)], visible=False)


def board(pos, size, frame="UI_popup_notice_bg.png", member=None):
    return panel(frame, pos, size, member=member)


# ---- the popups ---------------------------------------------------------------------------------
def battle_select():
    # The slots stand at y 280 (the code puts the first one there, alone in the middle or first of five),
    # under the two header lines.
    slots = []
    for k in range(1, 6):
        x = 96 + 152 * (k - 1)
        slots.append(group("_characterNode_%d" % k, (x, 280), [
            panel("UI_popup_bg_01.png", (0, -34), (144, 290)),
            sprite("_generalSprite_%d" % k, "UI_sin_char_gen01.png", (0, 70), 1.05),
            sprite("_horseSprite_%d" % k, "UI_sin_horse_02_a.png", (-46, 46), 0.5),
            sprite("_weaponeSprite_%d" % k, "weapon_02.png", (46, 46), 0.5),
            group("_nTired_%d" % k, (0, 100), [label("_tTired_%d" % k, "", (0, 0), 12, (130, 1))], visible=False),
            group("_nExhaustion_%d" % k, (0, 100), [label("_tExhaustion_%d" % k, "", (0, 0), 12, (130, 1))],
                  visible=False),
            label("_generalNameLabel_%d" % k, "", (0, 20), 14, (136, 1)),
            label("_hpLabel_%d" % k, "", (0, 0), 14, (130, 1)),
            group("_forceNode_%d" % k, (0, -22), [label("_attackTimeLabel_%d" % k, "", (-34, 0), 12, (66, 1)),
                                                 label("_attackTurnLabel_%d" % k, "", (34, 0), 12, (66, 1))]),
            group("_intNode_%d" % k, (0, -22), [label("_intDamageLabel_%d" % k, "", (-34, 0), 12, (66, 1)),
                                               label("_intDamegeNumLabel_%d" % k, "", (34, 0), 12, (66, 1))]),
            label("_strLabel_%d" % k, "", (-34, -44), 15, (66, 1)),
            label("_intLabel_%d" % k, "", (34, -44), 15, (66, 1)),
            group("_nodeReduceHealth%d" % k, (0, -68), [label("_tReduceHealthValue%d" % k, "", (0, 0), 13, (130, 1))]),
            sprite("_sGinseng%d" % k, "icon_reward_mandu.png", (50, -68), 0.4, visible=False),
            button("_selectButton_%d" % k, "onSelect_%d" % k, (0, -130), (124, 40), enabled=False),
            label("_goingLabel_%d" % k, "", (0, -130), 16, (116, 1)),
        ]))
    children = [
        board((400, 240), (784, 460)),
        label("_selectLabel", "", (400, 444), 18, (600, 1)),
        label("_fortressMilitaryLabel", "", (400, 420), 14, (380, 1)),
        label("_fortressNameLabel", "", (110, 420), 14, (180, 1)),
        label("_tRecommendation", "", (300, 44), 12, (420, 2)),
    ] + slots + [
        button("_changeButton", "onChange", (694, 44), (150, 44), "UI_button_ok_02.png", "UI_button_ok_02_t.png"),
        label("_changeLabel", "", (694, 44), 15, (136, 1)),
    ]
    return document("BattleSelectPopUp", children, seqs(["Intro"], 0.5) + seqs(["Default"], 1.0) +
                    seqs(["Change1", "Change2"], 0.3))


MANTOMAN_TIMELINES = ["start", "battle", "left", "leftCritical", "rightEnd", "rightEndCritical", "right",
                      "rightCritical", "leftEnd", "leftEndCritical", "startNo", "rightEndNo", "starttoEndRight",
                      "starttoEndLeft", "starttoEndRightEnd", "starttoEndLeftEnd", "Result", "ResultNo"]


def man_to_man():
    """The duel, as it stands on the screen (written lower, see lowered): the two generals face each other
    with their gauges, the local side marked, the result in the middle."""
    sides = []
    for n, x, flip in ((1, 214, False), (2, 586, True)):
        face_x = -112 if n == 1 else 112
        sides.append(group("_playerNode_%d" % n, (x, 226), [
            sprite("_soldierSprite_%d" % n, "UI_sin_bg_soldier_01_1.png", (0, -6), 1.0),
            sprite("_horseSprite%d_1" % n, "UI_sin_horse_02_a.png", (-14 if n == 1 else 14, -10), 1.0, flipX=flip),
            sprite("_horseSprite%d_2" % n, "UI_sin_horse_02_b.png", (14 if n == 1 else -14, -10), 1.0, flipX=flip),
            sprite("_characterSprite_%d" % n, "UI_sin_char_gen01.png", (0, 26), 1.0, flipX=flip),
            sprite("_weaponSprite_%d" % n, "weapon_02.png", (30 if n == 1 else -30, 34), 0.6, flipX=flip),
            sprite("_sGeneral_%d" % n, "UI_char_2_gen01_01.png", (face_x, 60), 1.0),
            group(None, (0, 112), [sprite("_hpSprite_%d" % n, "frame_progress_bar_yellowgreen.png", (0, 0))],
                  scale=[2.5, 0.36]),
            label("_nameLabel_%d" % n, "", (0, 112), 13, (156, 1)),
            label("_strLabel_%d" % n, "", (0, 90), 15, (100, 1)),
            label("_tPlayername_%d" % n, "", (0, -62), 14, (180, 1)),
            group("_userNameNode_%d" % n, (0, -82), [label("_userNameLabel_%d" % n, "", (0, 0), 12, (120, 1))]),
        ]))
    children = [board((400, 240), (770, 264), "UI_popup_alert_bg.png")] + sides + [
        label("_resultLabel", "", (400, 300), 24, (300, 1)),
        label("_staticLostLabel", "", (400, 160), 14, (240, 1)),
        label("_resultMilitaryLabel", "", (400, 136), 18, (240, 1)),
    ]
    return document("BattleManToManPopUp", lowered(children), seqs(MANTOMAN_TIMELINES, 1.2))


def siege():
    """The siege, as it stands on the screen (written lower, see lowered): the attacker's army on the left,
    the fortress with its garrison on the right, the turns and losses above, the remarks below."""
    kids = [board((400, 236), (784, 300), "UI_popup_alert_bg.png")]
    for n, x in ((1, 86), (2, 714)):
        kids += [sprite("_horseSprite%d_1" % n, "UI_sin_horse_02_a.png", (x - 12, 212), 0.9, flipX=n == 2),
                 sprite("_horseSprite%d_2" % n, "UI_sin_horse_02_b.png", (x + 12 if n == 1 else x - 12, 212), 0.9,
                        flipX=n == 2),
                 sprite("_characterSprite_%d" % n, "UI_sin_char_gen01.png", (x, 246), 0.9, flipX=n == 2),
                 sprite("_weaponSprite_%d" % n, "weapon_02.png", (x + 26 if n == 1 else x - 26, 252), 0.5)]
    # The armies: the door party at the gate, the main body, the rear, the fallen, the garrison.
    rows = (("_soldierDoorSprite_", 6, 470, 178, 16), ("_soldierLeftSprite_", 20, 156, 190, 13),
            ("_soldierBackSprite_", 12, 180, 158, 16), ("_soldierDeadSprite_", 5, 420, 150, 16),
            ("_soldierRightSprite_", 6, 560, 162, 16))
    for prefix, count, x0, y, step in rows:
        for i in range(1, count + 1):
            kids.append(sprite("%s%d" % (prefix, i), "UI_sin_battle_soidier1_01.png", (x0 + step * (i - 1), y), 0.45))
            kids.append(sprite("%smeng_%d" % (prefix, i), "UI_sin_battle_soidier1_meng.png",
                               (x0 + step * (i - 1), y), 0.45, visible=False))
    for i, frame in enumerate(("UI_cas_01_e.png", "UI_cas_02_e.png", "UI_cas_03_e.png")):
        kids.append(sprite("_castleSprite_%d" % (i + 1), frame, (600, 214), 1.4))
    kids += [sprite("_flagSprite_1", "battle_castle_flag_01.png", (566, 286), 0.4),
             sprite("_flagSprite_2", "battle_castle_flag_01.png", (634, 286), 0.4)]
    # Turns and losses: a caption and five columns.
    kids.append(label("_turnLabel", "", (120, 360), 14, (90, 1)))
    for k in range(1, 6):
        kids.append(label("_turnValueLabel_%d" % k, "%d" % (k - 1), (190 + 56 * (k - 1), 360), 14, (52, 1)))
    for k in range(1, 5):
        kids.append(label("_minusMilitaryLabel_%d" % k, "", (190 + 56 * k, 340), 12, (54, 1)))
    kids += [label("_resultLabel", "", (400, 314), 22, (300, 1)),
             label("_staticLostLabel", "", (400, 124), 13, (220, 1)),
             label("_resultMilitaryLabel", "", (400, 104), 16, (220, 1))]
    # The soldiers' remarks, in a row over the armies.
    for k in range(1, 6):
        kids.append(label("_speakLabel_%d" % k, "", (190 + 105 * (k - 1), 270 if k % 2 else 252), 10, (150, 1)))
    support = [label("_supportTitleLabel", "", (0, 12), 13, (230, 1)),
               label("_supportContentLabel", "", (0, -10), 11, (230, 2))]
    kids.append(group("_supportTextNode", (640, 350), support))
    for k in range(1, 9):
        kids.append(group("_supportNode_%d" % k, (566 + 18 * (k - 1), 110),
                          [sprite("_soldierSupportSprite_%d" % k, "UI_sin_battle_soidier1_back.png", (0, 0), 0.4)],
                          visible=False))
    names = ["BattleStart", "Battle0", "Battle1", "Battle2", "Battle3", "Battle4", "BattleWin", "BattleLose"]
    return document("BattleSiegePopUp", lowered(kids), seqs(names, 1.0))


def defeat():
    kids = [board((400, 240), (740, 420), "UI_popup_alert_bg.png")]
    for k in range(13):
        col, row = k % 7, k // 7
        x = 100 + 100 * col + (50 if row else 0)
        kids.append(label("_Label_Defeat_%d" % k, "", (x, 420 - row * 40), 12, (96, 1)))
        kids.append(label("_Label_name_%d" % k, "", (x, 402 - row * 40), 11, (96, 1)))
    kids.append(sprite("_sprite_lord", "UI_char_2_aldric.png", (400, 196), 1.6, anchor=[0.5, 0]))
    kids.append(costume("_nCharacterUpgrade", "_sCharacterUpgradeHat", "_sCharacterUpgradeCloth", (400, 250), 1.6))
    for k in range(5):
        kids.append(sprite("_sprite_general_%d" % k, "UI_char_2_gen01.png", (160 + 120 * k, 78), 1.2, anchor=[0.5, 0]))
    return document("DeFeatPopup", kids, [("effect", 2.5)])


def rsp():
    kids = [board((400, 240), (720, 380), "UI_popup_alert_bg.png"),
            label("_tRock", "", (300, 110), 14, (90, 1)), label("_tScissor", "", (400, 110), 14, (90, 1)),
            label("_tPaper", "", (500, 110), 14, (90, 1))]
    for s, x in (("L", 200), ("R", 600)):
        kids += [sprite("_sLord_%s" % s, "UI_char_2_aldric.png", (x, 270), 1.4),
                 sprite("_sNameTag_%s" % s, "ingame_vs_nametag_1.png", (x, 180), [2.4, 0.7]),
                 label("_vUserName_%s" % s, "", (x, 180), 14, (140, 1)),
                 label("_tSpeech_%s" % s, "", (x, 360), 12, (220, 2)),
                 sprite("_sWeapon_%s" % s, "ingame_vs_weapon1.png", (x + (90 if s == "L" else -90), 240), 0.9)]
        prefix = "_sLeftReward_" if s == "L" else "_sRightReward_"
        for k in range(1, 5):
            kids.append(sprite("%s%d" % (prefix, k), "UI_game_num_0.png", (x - 45 + 30 * (k - 1), 130), 0.45,
                               opacity=0))
    names = ["VS_Open", "VS_Ready", "VS_Start", "VS_End", "VS_Result_Win_Left", "VS_Result_Win_Right"]
    return document("RSPPopUp", kids, seqs(names, 0.8))


def artifice():
    kids = [board((400, 240), (560, 300), "UI_popup_alert_bg.png"),
            sprite("_sArtificeImage", "icon_artifice_07.png", (270, 290), 1.5),
            label("_tArtificeName", "", (470, 330), 20, (240, 1)),
            label("_tArtificeDesc", "", (470, 278), 14, (240, 3)),
            sprite("_sArtificeLordFace", "UI_char_2_aldric_01.png", (420, 170), 1.3),
            sprite("_sArtificeLordFace2", "UI_char_2_aldric.png", (540, 170), 1.3),
            costume("_nCharacterUpgrade", "_sCharacterUpgradeHat", "_sCharacterUpgradeCloth", (540, 196), 1.3)]
    return document("AlertPopUp_Artifice", kids, [("effect", 2.0), ("effectintro", 2.0)])


def castle_result(cls, prefix, extra):
    """An artifice between two fortresses: the user's lord on the left, the target's on the right, each in
    his mood before and after, the fortresses in the middle."""
    kids = [board((400, 240), (620, 320), "UI_popup_alert_bg.png")] + extra + [
        sprite("_s%sCastleOffenceFace" % prefix, "UI_char_2_aldric.png", (180, 290), 1.2),
        sprite("_s%sCastleOffenceFace2" % prefix, "UI_char_2_aldric_01.png", (180, 190), 1.2),
        sprite("_s%sCastleDefenceFace" % prefix, "UI_char_2_brannoc.png", (620, 290), 1.2),
        sprite("_s%sCastleDefenceFace2" % prefix, "UI_char_2_brannoc_02.png", (620, 190), 1.2),
        costume("_nCharacterUpgradeOffence", "_sCharacterUpgradeHatOffence", "_sCharacterUpgradeClothOffence",
                (180, 312), 1.2),
        costume("_nCharacterUpgradeDefence", "_sCharacterUpgradeHatDefence", "_sCharacterUpgradeClothDefence",
                (620, 312), 1.2),
    ]
    return document(cls, kids, [("effect", 2.0)])


def swap_castle():
    return castle_result("AlertPopUp_ArtificeSwapCastle", "Swap", [
        label("_tSwapGiveFortressName", "", (330, 122), 15, (150, 1)),
        label("_tSwapGetFortressName", "", (470, 122), 15, (150, 1)),
        sprite("_sSwapGiveFortressMine", "UI_cas_01_a.png", (330, 290), 1.3),
        sprite("_sSwapGetFortressEnemy", "UI_cas_01_b.png", (470, 290), 1.3),
        sprite("_sSwapGiveFortressEnemy", "UI_cas_01_b.png", (330, 190), 1.3),
        sprite("_sSwapGetFortressMine", "UI_cas_01_a.png", (470, 190), 1.3)])


def take_castle():
    return castle_result("AlertPopUp_ArtificeTakeCastle", "Take", [
        group("_nArtificeAlertTakeCastle", (400, 240)),
        label("_tTakeCastleName", "", (400, 122), 15, (220, 1)),
        sprite("_sTakeCastleDefenceCastle", "UI_cas_01_b.png", (400, 240), 1.6),
        sprite("_sTakeCastleOffenceCastle", "UI_cas_01_a.png", (400, 240), 1.6)])


def degrade_castle():
    return castle_result("AlertPopUp_ArtificeDegradeCastle", "Degrade", [
        label("_tDegradeCastleName", "", (400, 122), 15, (220, 1)),
        sprite("_sDegradeCastleDefenceCastle", "UI_cas_02_b.png", (400, 240), 1.6),
        sprite("_sDegradeCastleOffenceCastle", "UI_cas_01_b.png", (400, 240), 1.6)])


def library_line(suffix, y):
    return [sprite("_sAbilityType" + suffix, "UI_book_result_icon_1.png", (300, y), 0.7, opacity=0),
            sprite("_sAbilitySign" + suffix, "UI_game_num_plus.png", (352, y), 0.6),
            sprite("_sAbilityNum" + suffix, "UI_game_num_0.png", (392, y), 0.6, opacity=0),
            sprite("_sAddPointPlus" + suffix, "UI_game_num_plus.png", (432, y), 0.6, opacity=0),
            sprite("_sAddPointNum" + suffix, "UI_game_num_0.png", (472, y), 0.6, opacity=0),
            group("_nodeBonusEffect" + suffix, (548, y), [label("_tStaticBonus" + suffix, "", (0, 9), 12, (110, 1)),
                                                          label("_tStaticActiveBonus" + suffix, "", (0, -9), 12,
                                                                (110, 1))])]


def library():
    kids = [board((400, 240), (620, 330), "UI_popup_alert_bg.png"),
            label("_tLibraryResultTitle", "", (400, 380), 20, (400, 1)),
            label("_tLibraryResultDiscription", "", (400, 122), 14, (560, 2)),
            group("_nNormal", (0, 0), library_line("", 300)),
            group("_nDouble", (0, 0), library_line("Second1", 320) + library_line("Second2", 272), visible=False)]
    for i in range(5):
        kids.append(group("_nLibraryResultAlert_%d" % i, (200 + 100 * i, 200), [
            sprite("_sImageGeneralImage_%d" % i, "UI_char_2_gen01.png", (0, 0), 1.1),
            sprite("_sBonusMultiple_%d" % i, "UI_game_num_plus.png", (18, -30), 0.35, visible=False),
            sprite("_sBonusNumber_%d" % i, "UI_game_num_2.png", (34, -30), 0.35, visible=False)]))
    return document("AlertPopUp_LibraryResult", kids, [("reveal", 1.0)], autoplay="reveal")


def garden():
    kids = [board((400, 240), (620, 300), "UI_popup_alert_bg.png"),
            label("_vAddValue", "", (400, 340), 28, (300, 1)),
            label("_tDesc", "", (400, 138), 15, (540, 2))]
    for i in range(5):
        kids.append(sprite("_sImageGeneralImage_%d" % i, "UI_char_2_gen01.png", (200 + 100 * i, 236), 1.2))
    return document("AlertPopUp_GardenResult", kids)


def exhausted_all():
    kids = [board((400, 240), (620, 330), "UI_popup_alert_bg.png"),
            label("_tGuideDesc", "", (400, 362), 16, (560, 2)), label("_tLossValueDesc", "", (400, 118), 16, (500, 1))]
    for i in range(5):
        kids.append(sprite("_sImageGeneralImage_%d" % i, "UI_char_2_gen01.png", (200 + 100 * i, 272), 1.1))
        kids.append(sprite("_sImageGeneralImage2_%d" % i, "UI_char_2_gen01_02.png", (200 + 100 * i, 192), 1.1))
    return document("AlertPopUp_ExhaustedAll", kids, [("play", 2.5)])


def map_warp():
    kids = [board((400, 240), (540, 300), "UI_popup_alert_bg.png"),
            label("_tCellTitle", "", (400, 352), 20, (460, 1)), label("_tCellDesc", "", (400, 140), 14, (460, 2)),
            sprite("_sLordImage1", "UI_char_2_aldric.png", (320, 246), 1.4),
            sprite("_sLordImage2", "UI_char_2_aldric_01.png", (480, 246), 1.4),
            costume("_nCharacterUpgrade", "_sCharacterUpgradeHat", "_sCharacterUpgradeCloth", (320, 276), 1.4)]
    return document("AlertPopUp_MapWarp", kids, [("effect", 2.0), ("effectintro", 2.0)])


def upgrade():
    kids = [board((400, 240), (540, 300), "UI_popup_alert_bg.png"),
            label("_tTitle", "", (400, 352), 20, (460, 1)), label("_tDesc", "", (400, 140), 14, (460, 2)),
            sprite("_sFlag1", "battle_castle_flag_01.png", (236, 240), 0.8),
            sprite("_sFlag2", "battle_castle_flag_01.png", (564, 240), 0.8),
            sprite("_sLordImage1", "UI_char_2_aldric.png", (340, 240), 1.4),
            sprite("_sLordImage2", "UI_char_2_aldric_01.png", (460, 240), 1.4),
            costume("_nCharacterUpgrade", "_sCharacterUpgradeHat", "_sCharacterUpgradeCloth", (340, 270), 1.4)]
    return document("AlertPopUp_Upgrade", kids, [("effect", 2.0)])


def casino():
    kids = [board((400, 240), (620, 420)),
            sprite("_sDealer", "UI_char_2_aldric.png", (400, 350), 1.1),
            sprite("_sBoard_3", "UI_popup_info_castle_style_03.png", (400, 420), [2.2, 0.6]),
            sprite("_sBoardAni_3", "UI_popup_info_castle_style_04.png", (400, 420), [2.2, 0.6]),
            label("_vReward_3", "5,000", (400, 420), 20, (130, 1)),
            sprite("_sRewardImage", "UI_gamble_5000.png", (530, 418), 0.8),
            group(None, (400, 226), [
                button("_btnBowl1", "onBtn_bowl1", (-80, 0), (110, 100), "UI_gamble_bowl.png", "UI_gamble_bowl_on.png"),
                button("_btnBowl2", "onBtn_bowl2", (80, 0), (110, 100), "UI_gamble_bowl.png", "UI_gamble_bowl_on.png"),
                sprite("_sFocus_1", "UI_gamble_focus.png", (-80, 68), 0.5),
                sprite("_sFocus_2", "UI_gamble_focus.png", (80, 68), 0.5),
                sprite("_sBall", "UI_gamble_ball.png", (0, -58), 0.6)]),
            sprite("_sEyeImage", "UI_gamble_eye_even.png", (190, 330), 0.9),
            label("_tStaticBonusEye", "", (190, 288), 12, (140, 1)),
            group("_nodeBonusEffect", (400, 300), [sprite(None, "UI_gamble_bonus_effect.png", (0, 0), 1.4)],
                  visible=False),
            label("_tStaticBonus", "", (612, 332), 13, (160, 1)),
            label("_tStaticActiveBonus", "", (612, 310), 12, (160, 1)),
            button("_btnStart", "onBtn_start", (316, 84), (168, 56), events=PRESS_EVENTS),
            label("_vBet", "", (300, 84), 18, (110, 1)),
            sprite("_sIcon", "icon_navi_coin.png", (370, 84), 0.45),
            button("_btnStop", "onBtn_stop", (484, 84), (168, 56), "UI_button_no.png", "UI_button_no_t.png",
                   events=PRESS_EVENTS),
            label("_tStop", "", (484, 84), 18, (150, 1))]
    names = ["CasinoPopUp_ani", "CasinoPopUp_Effect", "CasinoPopUp_Loop", "CasinoPopUp_aniEnd",
             "CasinoPopUp_aniEndLose", "CasinoPopUp_changeIn", "CasinoPopUp_changeOut"]
    return document("CasinoPopUp", kids, seqs(names, 0.8))


def decide_turn():
    kids = [group("_nPlayer2", (0, 0), [group("_nPlayer_2_%d" % k, (260 + 280 * (k - 1), 240))
                                        for k in (1, 2)]),
            group("_nPlayer3", (0, 0), [group("_nPlayer_3_%d" % k, (160 + 240 * (k - 1), 240))
                                        for k in (1, 2, 3)]),
            group("_nPlayer4", (0, 0), [group("_nPlayer_4_%d" % k, (112 + 192 * (k - 1), 240))
                                        for k in (1, 2, 3, 4)])]
    return document("DecideTurnPopUp", kids, [("FadeIn", 0.4), ("FadeOut", 0.4)])


# A turn-order card is placed by its centre: its root is the card's own size, the card drawn about the
# root's middle.
CARD_W, CARD_H = 176, 352


def decide_turn_item():
    axes = [("_nodeSoldierMax", (0, 56)), ("_nodeBuildingMax", (53, 17)), ("_nodeLifeMax", (33, -45)),
            ("_nodeFortressMax", (-33, -45)), ("_nodeDiceMax", (-53, 17))]
    graph_y = -78
    kids = [group("_rootNode", (CARD_W / 2, CARD_H / 2), [
        panel("UI_popup_bg_01.png", (0, 0), (CARD_W, CARD_H)),
        sprite("_sLordImage", "UI_char_2_aldric.png", (0, 98), 1.5),
        costume("_nCharacterUpgrade", "_sCharacterUpgradeHat", "_sCharacterUpgradeCloth", (0, 122), 1.5),
        sprite("_sUserNameCard", "UI_game_tag_1.png", (0, 26), [2.5, 0.6]),
        label("_tUserName", "", (0, 26), 14, (150, 1)),
        sprite("_sGrade", "UI_ingame_profile_star_1.png", (64, 150), 0.4),
        # The axes' tips are the graph's children: the graph's points are their positions scaled.
        group("_nodeStatGraph", (0, graph_y), [group(name, pos) for name, pos in axes]),
    ] + [
        label("_tStaticSoldier", "", (0, graph_y + 68), 10, (80, 1)),
        label("_tStaticBuilding", "", (58, graph_y + 34), 10, (58, 1)),
        label("_tStaticLife", "", (46, graph_y - 60), 10, (64, 1)),
        label("_tStaticFortress", "", (-46, graph_y - 60), 10, (64, 1)),
        label("_tStaticDice", "", (-58, graph_y + 34), 10, (58, 1)),
        shown_in(sprite("_sOredrResult", "UI_game_turn_1.png", (-58, 150), 0.7, visible=False),
                 "TurnVSResult", "TurnResult1", "TurnResult234", "TurnOutro"),
        shown_in(label("_vOrderNum_1", "", (-40, 4), 20, (30, 1), visible=False, color=[255, 214, 90]),
                 "TurnResult1"),
        label("_vOrderNum_234", "", (58, 124), 20, (40, 1), visible=False),
        shown_in(label("_tFirst", "", (0, 4), 13, (70, 1), visible=False), "TurnResult1")])]
    names = ["TurnIntro", "TurnIntroStatus", "TurnVS", "TurnVSResult", "TurnResult1", "TurnResult234", "TurnOutro"]
    return document("DecideTurnItem", kids, seqs(names, 0.6), size=(CARD_W, CARD_H))


def shown_in(desc, *sequences):
    """A node hidden but while one of those timelines runs (or rests at its end)."""
    desc["animations"] = {name: {"visible": [{"time": 0, "value": True}]} for name in sequences}
    return desc


def fortress_management():
    def offer(prefix, x, with_name=True):
        out = []
        if with_name:
            out += [label("%s_vFortressName" % prefix, "", (400, 376), 20, (420, 1)),
                    sprite("%s_sFortressSize" % prefix, "icon_ingame_castle_1.png", (160, 376), 0.55)]
        out += [sprite("%s_sFortress" % prefix, "UI_cas_01_a.png", (x, 222), 1.7, anchor=[0.5, 0]),
                label("%s_vMilitary" % prefix, "", (x, 202), 20, (180, 1)),
                sprite("%s_sLabelBack" % prefix, "UI_popup_check_box.png", (x, 170), [2.4, 0.45]),
                label("%s_tStaticTextOff" % prefix, "", (x - 30, 170), 12, (84, 1)),
                label("%s_tDiscountValue" % prefix, "", (x + 44, 170), 12, (56, 1)),
                button("%s_btnOK" % prefix, "on%sBtn_ok" % prefix, (x, 124), (160, 48), events=PRESS_EVENTS),
                label("%s_tBtnOk" % prefix, "", (x, 124), 16, (146, 1))]
        return out
    m = group("_m_Node", (0, 0), offer("_m", 304) + [
        button("_m_btnCancel", "on_mBtn_cancel", (496, 124), (160, 48), "UI_button_no.png", "UI_button_no_t.png",
               events=PRESS_EVENTS),
        label("_m_tBtnCancel", "", (496, 124), 16, (146, 1))])
    s = group("_s_Node", (0, 0), offer("_s1", 226) + offer("_s2", 400, with_name=False) + [
        button("_s_btnCancel", "on_sBtn_cancel", (574, 124), (160, 48), "UI_button_no.png", "UI_button_no_t.png",
               events=PRESS_EVENTS),
        label("_s_tBtnCancel", "", (574, 124), 16, (146, 1))], visible=False)
    kids = [board((400, 246), (620, 380)), m, s,
            label("_tGuideDesc", "", (400, 84), 13, (560, 2))]
    return document("FortressManagementPopUp", kids, [("FortressManagementPopUp_Start", 0.4)])


def fortress_pay():
    kids = [group("_rootNode", (0, 0), [
        board((400, 244), (520, 340)),
        label("_fortressNameLabel", "", (424, 380), 20, (380, 1)),
        sprite("_fortressSizeSprite", "icon_ingame_castle_1.png", (190, 380), 0.55),
        sprite("_fortressImgSprite", "UI_cas_01_a.png", (400, 214), 1.7, anchor=[0.5, 0]),
        label("_fortressMilitaryLabel", "", (400, 194), 20, (300, 1)),
        button("_cancelButton", "onCancel", (316, 128), (160, 50), events=PRESS_EVENTS),
        label("_cancelLabel", "", (316, 128), 16, (146, 1)),
        button("_siegeButton", "onSiege", (484, 128), (160, 50), "UI_button_ok_03.png", "UI_button_ok_03_t.png",
               events=PRESS_EVENTS),
        label("_siegeLabel", "", (484, 128), 16, (146, 1)),
        group("_exhaustionNode", (548, 150), [sprite(None, "UI_popup_check.png", (0, 0), 0.4)], visible=False)])]
    return document("FortressPayPopUp", kids, [("FortressPayPopUp_Start", 0.4)])


def fortress_information():
    kids = [sprite("_rootSprite", "UI_popup_info_castle_style_01.png", (400, 240), [9.7, 6.25]),
            sprite("_sfortressBg", "UI_popup_info_castle_01.png", (400, 250), [9.0, 5.0]),
            label("_tTitle", "", (400, 418), 20, (400, 1)), label("_vFortressName", "", (400, 386), 18, (400, 1)),
            label("_vUserName", "", (400, 362), 14, (300, 1)),
            sprite("_sfortressImg", "UI_cas_01_a.png", (250, 252), 1.5, anchor=[0.5, 0]),
            sprite("_sfortressSize", "icon_ingame_castle_1.png", (170, 356), 0.5),
            label("_vMilitaryInFortress", "", (250, 232), 15, (160, 1)),
            label("_tTax", "", (470, 320), 14, (120, 1)), label("_vTax", "", (590, 320), 14, (110, 1)),
            label("_tInterest", "", (470, 290), 14, (120, 1)), label("_vInterest", "", (590, 290), 14, (110, 1))]
    for i, letter in enumerate("SMLK"):
        kids.append(sprite("_sfortress%s" % letter, "UI_cas_01_a.png", (220 + 120 * i, 142), 0.9, anchor=[0.5, 0]))
        kids.append(label("_vMilitary%s" % letter, "", (220 + 120 * i, 124), 13, (110, 1)))
    kids.append(button("_btnOK", "onBtn_ok", (400, 72), (160, 48)))
    return document("FortressInformationPopUp", kids)


def artifice_target():
    places = [(224, 318), (576, 318), (576, 154), (224, 154)]
    kids = [board((400, 240), (720, 456)),
            sprite("_sArtificeImage", "icon_artifice_07.png", (400, 414), 0.7),
            label("_tArtificeName", "", (400, 370), 18, (260, 1)),
            label("_tArtificeDescription", "", (400, 236), 12, (140, 5)),
            label("_tGuideDesc", "", (400, 38), 13, (640, 1))]
    handlers = ["onBtn_lefttop", "onBtn_righttop", "onBtn_rightbottom", "onBtn_leftbottom"]
    for n in range(1, 5):
        x, y = places[n - 1]
        kids.append(group("_nPlayer%d" % n, (x, y), [
            button("_btn_%d" % n, handlers[n - 1], (0, 0), (232, 150), "UI_popup_bg_01.png", "UI_popup_bg_02.png"),
            sprite("_sFrame%d" % n, "UI_popup_info_player_tab_01.png", (0, -54), [3.0, 0.55]),
            sprite("_sGeneralImage%d" % n, "UI_char_2_aldric.png", (0, 12), 1.3),
            group("_nLord%d" % n, (0, 12), [sprite("_sCharacterUpgradeHat%d" % n, "char_up_maelis_01.png", (0, 28), 1.3),
                                           sprite("_sCharacterUpgradeCloth%d" % n, "char_up_maelis_02.png", (0, -4), 1.3)]),
            sprite("_sGrade%d" % n, "UI_ingame_profile_star_1.png", (-84, 46), 0.4),
            sprite("_sEmblem%d" % n, "lobby_rank_no.png", (84, 46), 0.4),
            group("_nCountDown%d" % n, (84, -10))], visible=False))
        kids.append(group("_nArrow_%d" % n, (x, y + 60), [sprite("_sArrow_%d" % n, "frame_util_arrow_ingame_01.png",
                                                                (0, 0), 0.6)], visible=False))
    return document("SelectArtificeTargetPopUp", kids)


def user_betting():
    kids = [board((400, 240), (640, 400)),
            label("_tDescription", "", (370, 392), 15, (500, 2)), label("_tCountDown", "", (664, 392), 20, (60, 1)),
            label("_tBettingCost", "", (400, 352), 16, (500, 1)),
            button("_btnCancel", "onBtn_cancel", (400, 80), (160, 50), "UI_button_no.png", "UI_button_no_t.png")]
    for count in (3, 2):
        slots = []
        for n in range(1, count + 1):
            x = (400 - 100 * (count - 1)) + 200 * (n - 1)
            slots += [sprite("_sGeneral_%d_%d" % (count, n), "UI_char_2_aldric.png", (x, 244), 1.3),
                      label("_tRank_%d_%d" % (count, n), "", (x, 310), 14, (170, 1)),
                      button("_btnSelect_%d_%d" % (count, n), "onBtn_select", (x, 164), (170, 48), "in_button_01.png",
                             "in_button_01_on.png")]
        kids.append(group("_nPlayer_%d" % count, (0, 0), slots, visible=False))
    return document("UserBettingPopUp", kids)


def user_information():
    kids = [colour_layer("_frameLayer", (100, 110), (600, 260), (20, 24, 36)),
            panel("UI_popup_notice_bg.png", (400, 240), (620, 280), member="_sFrame")]
    # The rows' signs on the left: health, strength, intellect and level.
    kids += [sprite(None, frame, (126, y), 0.42) for frame, y in
             (("button_general_health.png", 300), ("button_general_power.png", 262),
              ("button_general_intel.png", 234), ("UI_ingame_profile_star_1.png", 170))]
    for n in range(1, 6):
        x = 190 + 112 * (n - 1)
        kids += [label("_vName_%d" % n, "", (x, 336), 12, (106, 2)), label("_vHp_%d" % n, "", (x, 300), 13, (104, 1)),
                 label("_vInfo_%d_1" % n, "", (x, 262), 13, (104, 1)),
                 label("_vInfo_%d_2" % n, "", (x, 234), 13, (104, 1)),
                 label("_vInfo_%d_3" % n, "", (x, 206), 13, (104, 1)),
                 label("_vLevel_%d" % n, "", (x, 170), 13, (104, 1)),
                 panel("UI_popup_check_box.png", (x, 254), (106, 220), member="_sPromoteFrame_%d" % n, visible=False),
                 sprite("_sPromoteIcon_%d" % n, "UI_popup_check.png", (x + 40, 350), 0.35, visible=False)]
    return document("UserInformationPopUp", kids)


def winning_condition():
    kids = [board((400, 240), (640, 340)),
            group("_nCondition_1", (0, 0)), group("_nCondition_2", (0, 0)), group("_nCondition_3", (0, 0)),
            group("_nPos_Condition_1_1", (400, 268)),
            group("_nPos_Condition_2_1", (400, 306)), group("_nPos_Condition_2_2", (400, 232)),
            group("_nPos_Condition_3_1", (400, 326)), group("_nPos_Condition_3_2", (400, 268)),
            group("_nPos_Condition_3_3", (400, 210)),
            label("_tMaxTurn", "", (400, 118), 16, (560, 1))]
    return document("WinningConditionPopUp", kids)


# A winning-condition line is placed by its centre: its root is the line's own size.
LINE_W, LINE_H = 600, 54


def winning_condition_item():
    cx, cy = LINE_W / 2, LINE_H / 2
    kids = [label("_tDescription", "", (cx, cy), 15, (580, 2)),
            group("_nTwoText", (cx, cy), [label("_tTwoText_1", "", (-80, 0), 15, (280, 2)),
                                          label("_tTwoText_2", "", (80, 0), 15, (280, 2))]),
            group("_nThreeText", (cx, cy), [label("_tthreeText_1", "", (-120, 0), 15, (150, 1)),
                                            label("_tthreeText_2", "", (0, 0), 15, (150, 1)),
                                            label("_tthreeText_3", "", (120, 0), 15, (150, 1))])]
    return document("WinningConditionItem", kids, [("Open", 0.3)], size=(LINE_W, LINE_H))


def choice_slots():
    out = []
    for n in range(1, 6):
        x = 120 + 140 * (n - 1)
        out.append(group(None, (x, 170), [
            sprite("_frame_%d" % n, "UI_sin_battle_board_payer_frame1.png", (0, 0), [2.0, 3.4]),
            sprite("_generalSprite_%d" % n, "UI_char_2_gen01.png", (0, 52), 1.1),
            sprite("_hpSprite_%d" % n, "UI_popup_info_player_gage_01.png", (-50, -32), [1.6, 0.25], anchor=[0, 0.5]),
            label("_nameLabel_%d" % n, "", (0, -10), 13, (120, 1)), label("_hpLabel_%d" % n, "", (0, -32), 12, (120, 1)),
            label("_strLabel_%d" % n, "", (-30, -54), 12, (58, 1)), label("_intLabel_%d" % n, "", (30, -54), 12, (58, 1)),
            group("_tireNode_%d" % n, (0, 94), [label("_tTire_%d" % n, "", (0, 0), 12, (120, 1))], visible=False),
            button("_selectButton_%d" % n, "onSelect_%d" % n, (0, -86), (116, 36), enabled=False)]))
    return out


def battle_offense():
    kids = [group("_rootNode", (0, 0), [
        colour_layer("_playerLayer", (16, 30), (768, 420), (60, 66, 90)),
        sprite("_battleTypeSprite_1", "UI_sin_result_icon_1.png", (90, 400), 0.8),
        sprite("_battleTypeSprite_2", "UI_sin_result_icon_2.png", (90, 400), 0.8),
        label("_battleTypeLabel", "", (230, 400), 18, (200, 1)),
        label("_contentLabel", "", (500, 400), 13, (340, 2)),
        button("_changeButton", "onChange", (700, 340), (130, 44), "UI_button_ok_02.png", "UI_button_ok_02_t.png"),
        sprite("_generalTiredSprite", "UI_char_2_gen01_02.png", (60, 60), visible=False),
        label("_selectLabel", "", (360, 340), 18, (460, 1)),
        label("_helpLabel", "", (400, 46), 12, (600, 2))] + choice_slots())]
    return document("BattleOffensePopUp", kids, [("Intro", 0.5), ("Default", 1.0), ("Outro", 0.4)])


def battle_defense():
    def header(k):
        return group("_rootNode_%s" % k, (0, 0), [
            colour_layer("_enemyLayer_%s" % k, (16, 300), (376, 160), (110, 40, 40)),
            colour_layer("_playerLayer_%s" % k, (408, 300), (376, 160), (40, 40, 110)),
            sprite("_characterSprite_e_%s" % k, "UI_sin_char_gen01.png", (100, 390)),
            sprite("_weaponeSprite_e_%s" % k, "weapon_02.png", (140, 380), 0.6),
            sprite("_horseSprite_e_%s" % k, "UI_sin_horse_02_a.png", (76, 350), 0.7),
            sprite("_fortressSprite_%s" % k, "UI_cas_01_a.png", (600, 326), 1.3, anchor=[0.5, 0]),
            label("_fortressNameLabel_%s" % k, "", (600, 440), 15, (300, 1)),
            label("_fortressMilitaryLabel_%s" % k, "", (600, 312), 13, (300, 1))], visible=k == "m")
    kids = [header("m"), header("s")]
    for n in range(1, 6):
        kids.append(label("_contentLabel_e_%d" % n, "", (270, 450 - 22 * n), 11, (200, 1)))
    kids += [sprite("_generalSprite_e", "UI_char_2_gen01.png", (60, 236)),
             sprite("_generalTiredSprite", "UI_char_2_gen01_02.png", (60, 236), visible=False),
             sprite("_hpSprite_e", "UI_popup_info_player_gage_01.png", (20, 180), [1.3, 0.25], anchor=[0, 0.5]),
             label("_nameLabel_e", "", (60, 200), 13, (100, 1)),
             sprite("_frame_e", "UI_sin_battle_board_payer_frame1.png", (60, 200), [1.6, 2.5]),
             label("_hpLabel_e", "", (60, 164), 12, (100, 1)), label("_strLabel_e", "", (38, 144), 12, (46, 1)),
             label("_intLabel_e", "", (82, 144), 12, (46, 1)),
             group("_tireNode_e", (60, 290), [label("_tTire_6", "", (0, 0), 12, (100, 1))], visible=False),
             label("_selectLabel", "", (400, 282), 18, (500, 1)), label("_helpLabel", "", (400, 30), 12, (600, 2))]
    for n in range(1, 4):
        kids.append(sprite("_soldier_%d" % n, "UI_sin_bg_soldier_01_1.png", (196 + 30 * n, 330), 0.6))
    kids += choice_slots()
    return document("BattleDefensePopUp", kids, [("Intro", 0.5), ("Default", 1.0), ("Outro", 0.4)])


def battle_result():
    kids = [board((400, 240), (600, 320), "UI_popup_alert_bg.png"),
            label("_lostMilitaryLabel_1", "", (300, 166), 13, (180, 1)),
            label("_lostMilitaryLabel_2", "", (500, 166), 13, (180, 1)),
            label("_lostMilitaryValueLabel_1", "", (300, 144), 16, (180, 1)),
            label("_helpLabel", "", (400, 104), 12, (540, 2))]
    for n, x in ((1, 250), (2, 550)):
        kids += [label("_playerNameLabel_%d" % n, "", (x, 370), 16, (220, 1)),
                 sprite("_generalSprite_%d" % n, "UI_char_2_gen01_01.png", (x, 298), 1.2),
                 sprite("_resultSprite_%d" % n, "UI_sin_result_icon_1.png", (x, 226), 0.7),
                 label("_resultHPLabel_%d" % n, "", (x, 190), 13, (180, 1))]
    for n in range(1, 5):
        kids.append(label("_restMilitaryValueLabel_%d" % n, "", (440 + 44 * n, 144), 12, (42, 1)))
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
