#!/usr/bin/env python3
"""Writes the layouts of the lobby's friend screens under assets/ccbi/Social/: the friend page
(LobbyUIFriend) and its rows (LobbyPlayerListItem), the friend search (FindFriendUI) and its rows
(FindFriendItem), the mailbox (MailBoxUI) and its rows (MailBoxItemUI) the achievement banner
(AchievementPopUpUI) and the achievements page (LobbyAchievementUI) with its rows (LobbyAchievementItem), the ranking
page (LobbyRankingUI) and its rows, in the project's JSON layout format
(Engine/Layout/FORMAT.md), with every member, handler and timeline the screens bind. The pages lie below
the top bar (the 800 x 430 points under its 50), inside the 800 x 480 screen. Run from anywhere; the output
is committed:

    python3 tools/gen_social_layouts.py            # rewrite them
    python3 tools/gen_social_layouts.py --check    # fail when a committed file differs
    python3 tools/gen_social_layouts.py --frames   # print the sprite frames the layouts name
"""
import os
import sys

import layout_output

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "ccbi", "Social")
FONT = "Helvetica-Bold"
FULL = {"width": 100, "height": 100, "unit": "percent"}
FRAMES = set()
ROW_WIDTH, ROW_HEIGHT = 560, 82  # a friend row; the page's scroll keeping counts on this height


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
    if frame:
        FRAMES.add(frame)
        return node("Sprite", member, pos, frame=frame, **props)
    return node("Sprite", member, pos, **props)


def panel(frame, pos, size, member=None, **props):
    FRAMES.add(frame)
    return node("Scale9Sprite", member, pos, frame=frame, preferredSize=list(size), **props)


def label(member, pos, size=16, align="center", anchor=None, colour=None, **props):
    n = node("Label", member, pos, text="", font=FONT, fontSize=size, hAlign=align, **props)
    if anchor is not None:
        n["anchor"] = list(anchor)
    if colour is not None:
        n["color"] = list(colour)
    return n


def button(member, handler, pos, size, frame, pressed=None, disabled=None, **props):
    FRAMES.add(frame)
    pressed = pressed or frame
    FRAMES.add(pressed)
    background = {"normal": frame, "highlighted": pressed}
    if disabled:
        FRAMES.add(disabled)
        background["disabled"] = disabled
    return node("ControlButton", member, pos, handler=handler, title={"normal": ""}, titleFontSize=15,
                background=background, preferredSize=list(size), **props)


def colour_layer(pos, size, colour, opacity=255):
    return node("LayerColor", None, pos, color=list(colour), opacity=opacity, size=list(size))


def document(cls, children, sequences=(), size=FULL, animations=None):
    root = {"type": "Layer", "class": cls, "size": size, "children": children}
    doc = {"format": "morvel-layout", "version": 1, "root": root}
    if sequences:
        doc["sequences"] = [{"name": name, "length": length} for name, length in sequences]
    return doc


# ---- the friend page ----------------------------------------------------------------------------
def friend_page():
    x = 690  # the column of the page's buttons
    send = [sprite(None, "icon_reward_jade.png", (x - 62, 190), scale=0.4)]
    kids = [
        colour_layer((0, 0), (800, 430), (34, 50, 66)),
        colour_layer((14, 14), (588, 404), (26, 38, 52)),
        # Placed by its centre: the list's container measures the rows' buttons from the view's centre.
        node("ScrollView", "_scrollView", (28 + ROW_WIDTH / 2, 24 + 192), viewSize=[ROW_WIDTH, 384],
             anchor=[0.5, 0.5], ignoreAnchor=False, direction="vertical", clipping=True, touchEnabled=True),
        button("_btnAddFriend", "onBtn_addfriend", (x, 370), (184, 54), "UI_button_ok_01.png",
               "UI_button_ok_01_t.png", "UI_button_ok_04.png"),
        label("_tAddFriend", (x, 370), 17),
        button("_btnRemoveFriend", "onBtn_removefriend", (x, 290), (184, 54), "UI_button_ok_02.png",
               "UI_button_ok_02_t.png", "UI_button_ok_04.png"),
        label("_tRemoveFriend", (x, 290), 17),
        button("_btnSendAll", "onBtn_sendAll", (x, 190), (184, 64), "UI_button_ok_03.png",
               "UI_button_ok_03_t.png", "UI_button_ok_04.png"),
        group("_nSend", (0, 0), send),
        group("_nDontSend", (0, 0), [sprite(None, "icon_reward_jade.png", (x - 62, 190), scale=0.4,
                                            opacity=110)]),
        label("_tSendAll", (x + 14, 190), 15, dimensions=[140, 50], vAlign="center"),
        group("_nInviteFriend", (0, 0), [
            button("_btnInviteFriend", "onBtn_invitefriend", (x, 80), (184, 54), "UI_button_ok_01.png",
                   "UI_button_ok_01_t.png", "UI_button_ok_04.png"),
            label("_tInviteFriend", (x, 80), 17),
        ]),
    ]
    return document("LobbyUIFriend", kids)


def player_row():
    h = ROW_HEIGHT
    mid = h / 2
    jade = [
        button("_btnSendJade", "onBtn_sendjade", (492, mid), (104, 56), "UI_button_ok_03.png",
               "UI_button_ok_03_t.png", "UI_button_ok_04.png"),
        group("_nSend", (0, 0), [sprite(None, "icon_reward_jade.png", (492, mid), scale=0.42)]),
        group("_nDontSend", (0, 0), [sprite(None, "icon_reward_jade.png", (492, mid), scale=0.42,
                                            opacity=90)]),
        label("_tAddedJadeCount", (492, mid + 30), 18, colour=(120, 235, 140), opacity=0,
              animations={"acquireAni": {"opacity": [{"time": 0, "value": 255},
                                                     {"time": 0.8, "value": 0}]}}),
    ]
    kids = [
        panel("UI_popup_bg_02.png", (ROW_WIDTH / 2, mid), (ROW_WIDTH, h - 4)),
        sprite("_sListItemBG", None, (0, 0), size=[ROW_WIDTH, h], anchor=[0, 0]),
        button("_btnFriendInfo", "onBtn_FriendInfo", (200, mid), (300, h - 8), "UI_popup_bg_02.png",
               "UI_popup_bg_03.png", "UI_popup_bg_02.png", opacity=0),
        sprite("_sSelectFrame", "UI_popup_bg_03.png", (ROW_WIDTH / 2, mid),
               scale=[(ROW_WIDTH - 8) / 64.0, (h - 8) / 64.0], opacity=110),
        sprite("_sTopThreeIcon", "icon_label_1st.png", (36, mid), scale=0.8),
        label("_tRank", (36, mid), 24, colour=(236, 167, 118)),
        sprite("_sLordImage", "UI_char_2_aldric.png", (104, mid)),
        group("_nCharacterUpgrade", (104, mid), [
            sprite("_sCharacterUpgradeHat", None, (0, 0)),
            sprite("_sCharacterUpgradeCloth", None, (0, 0)),
        ]),
        sprite("_sGrade", None, (76, 10), anchor=[0, 0.5]),
        sprite("_sEmblem", "lobby_rank_no.png", (162, mid + 14), scale=0.5),
        sprite("_sFlag", "fl_default.png", (162, mid - 16), scale=0.5),
        label("_tUserName", (186, mid + 14), 19, align="left", anchor=(0, 0.5), colour=(245, 240, 225)),
        label("_tRankPoint", (186, mid - 16), 17, align="left", anchor=(0, 0.5)),
        group("_nJadeControl", (0, 0), jade),
        button("_btnRemoveFriend", "onBtn_removefriend", (492, mid), (120, 52), "UI_button_ok_02.png",
               "UI_button_ok_02_t.png", "UI_button_ok_04.png"),
    ]
    return document("LobbyPlayerListItem", kids, [("acquireAni", 0.8)], size=[ROW_WIDTH, h])


# ---- the friend search ---------------------------------------------------------------------------
SEARCH_ROW_WIDTH, SEARCH_ROW_HEIGHT = 520, 76


def search_page():
    """A panel over the friend page: the nickname box and find at its top, the results below, OK."""
    kids = [
        colour_layer((0, 0), (800, 430), (0, 0, 0), opacity=150),
        panel("UI_popup_bg_01.png", (400, 215), (600, 410)),
        group("_nFind", (0, 0), [
            # The nickname box takes this frame's place and size.
            panel("frame_input_m.png", (330, 370), (380, 44), member="_layerFindFriend_ID"),
        ]),
        button("_btnFind", "onBtn_find", (610, 370), (120, 48), "UI_button_ok_02.png", "UI_button_ok_02_t.png",
               "UI_button_ok_04.png"),
        node("ScrollView", "_scrollView", (400, 210), viewSize=[SEARCH_ROW_WIDTH, 240], anchor=[0.5, 0.5],
             ignoreAnchor=False, direction="vertical", clipping=True, touchEnabled=True),
        group("_nGradation", (0, 0), [colour_layer((140, 90), (SEARCH_ROW_WIDTH, 10), (10, 14, 20), 90)]),
        button("_btnOK", "onBtn_ok", (400, 46), (170, 50), "UI_button_ok_01.png", "UI_button_ok_01_t.png",
               "UI_button_ok_04.png"),
    ]
    return document("FindFriendUI", kids)


def search_row():
    h = SEARCH_ROW_HEIGHT
    mid = h / 2
    kids = [
        panel("UI_popup_bg_02.png", (SEARCH_ROW_WIDTH / 2, mid), (SEARCH_ROW_WIDTH - 4, h - 4)),
        sprite("_friendBar", None, (0, 0), size=[SEARCH_ROW_WIDTH, h], anchor=[0, 0]),
        sprite("_sLordImage", "UI_char_2_aldric.png", (46, mid)),
        group("_nCharacterUpgrade", (46, mid), [
            sprite("_sCharacterUpgradeHat", None, (0, 0)),
            sprite("_sCharacterUpgradeCloth", None, (0, 0)),
        ]),
        sprite("_sGrade", None, (18, 8), anchor=[0, 0.5]),
        sprite("_sFlag", "fl_default.png", (100, mid + 14), scale=0.5),
        label("_tUserName", (124, mid + 14), 19, align="left", anchor=(0, 0.5), colour=(245, 240, 225)),
        label("_tAccessTime", (100, mid - 16), 15, align="left", anchor=(0, 0.5), colour=(190, 200, 210)),
        button("_btnAddFriend", "onBtn_addfriend", (440, mid), (130, 50), "UI_button_ok_03.png",
               "UI_button_ok_03_t.png", "UI_button_ok_04.png"),
    ]
    return document("FindFriendItem", kids, size=[SEARCH_ROW_WIDTH, h])


# ---- the mailbox ---------------------------------------------------------------------------------
MAIL_ROW_WIDTH, MAIL_ROW_HEIGHT = 540, 76


def mailbox():
    """A popup over the hub: the list with OK and receive-all, the gift popup, the read-mail panel and the
    receive-all result panel over it."""
    list_view = node("ScrollView", "_svMailList", (400, 226), viewSize=[MAIL_ROW_WIDTH, 300], anchor=[0.5, 0.5],
                     ignoreAnchor=False, direction="vertical", clipping=True, touchEnabled=True)
    gift = group("_nMailBox_PopUp", (0, 0), [
        colour_layer((0, 0), (800, 480), (0, 0, 0), opacity=140),
        panel("UI_popup_notice_bg.png", (400, 240), (380, 260)),
        label("_tMailTitle_PopUp", (400, 336), 22, colour=(250, 230, 170)),
        node("LayerColor", "_lLordBg_PopUp", (270, 220), color=[60, 80, 110], opacity=255, size=[76, 76]),
        sprite("_sLordImage_PopUp", "UI_char_2_aldric.png", (308, 258)),
        sprite("_sLordFrame_PopUp", "card_frame_1.png", (308, 258), scale=0.6),
        sprite("_sAdmin", "lobby_mail.png", (308, 258), scale=0.9),
        label("_vUserName_PopUp", (308, 206), 15),
        sprite("_sGiftIcon_PopUp", "icon_reward_coin.png", (460, 270)),
        label("_vGift_PopUp", (460, 214), 20),
        button("_btnOK_PopUp", "onBtn_ok_popup", (400, 142), (150, 48), "UI_button_ok_01.png",
               "UI_button_ok_01_t.png", "UI_button_ok_04.png"),
        group("_cardNode", (0, 0), []),
    ])
    read = group("_nReadMail", (0, 0), [
        colour_layer((0, 0), (800, 480), (0, 0, 0), opacity=140),
        panel("UI_popup_notice_bg.png", (400, 236), (460, 340)),
        sprite("_sLordImage_Read", "UI_char_2_aldric.png", (222, 360)),
        sprite("_sLordFrame_Read", "card_frame_1.png", (222, 360), scale=0.55),
        sprite("_sAdmin_Read", "lobby_mail.png", (222, 360), scale=0.8),
        label("_vUserName_Read", (262, 372), 17, align="left", anchor=(0, 0.5)),
        label("_tMailTitle_Read", (262, 346), 16, align="left", anchor=(0, 0.5), colour=(250, 230, 170)),
        label("_tReadMail", (220, 300), 16, align="left", anchor=(0, 1)),
        node("ScrollView", "_scrollReadMail", (400, 230), viewSize=[360, 150], anchor=[0.5, 0.5], ignoreAnchor=False,
             direction="vertical", clipping=True, touchEnabled=True),
        button("_btnDel_Read", "onBtn_ReadMail_Del", (320, 108), (130, 46), "UI_button_ok_02.png",
               "UI_button_ok_02_t.png", "UI_button_ok_04.png"),
        button("_btnOK_Read", "onBtn_ReadMail_OK", (480, 108), (130, 46), "UI_button_ok_01.png",
               "UI_button_ok_01_t.png", "UI_button_ok_04.png"),
    ])
    everything = [
        group("_nAllReadMail", (0, 0), [
            colour_layer((0, 0), (800, 480), (0, 0, 0), opacity=140),
            panel("UI_popup_notice_bg.png", (400, 236), (460, 300)),
            button("_btnOK_AllRead", "onBtn_AllReadMail_OK", (400, 120), (150, 48), "UI_button_ok_01.png",
                   "UI_button_ok_01_t.png", "UI_button_ok_04.png"),
        ]),
        node("ScrollView", "_scrollMailList", (400, 250), viewSize=[420, 192], anchor=[0.5, 0.5], ignoreAnchor=False,
             direction="vertical", clipping=True, touchEnabled=False),
        group("_nAllReadGradation", (0, 0), [colour_layer((190, 154), (420, 8), (10, 14, 20), 90)]),
    ]
    kids = [
        colour_layer((0, 0), (800, 480), (0, 0, 0), opacity=150),
        panel("UI_popup_bg_01.png", (400, 232), (620, 424)),
        label("_tTitle", (400, 418), 24, colour=(250, 230, 170)),
        list_view,
        group("_nGradation", (0, 0), [colour_layer((130, 76), (MAIL_ROW_WIDTH, 8), (10, 14, 20), 90)]),
        button("_btnAllRead", "onBtn_AllReadMail", (300, 44), (170, 48), "UI_button_ok_03.png",
               "UI_button_ok_03_t.png", "UI_button_ok_04.png"),
        button("_btnOK", "onBtn_ok", (500, 44), (170, 48), "UI_button_ok_01.png", "UI_button_ok_01_t.png",
               "UI_button_ok_04.png"),
    ] + everything + [read, gift]
    doc = document("MailBoxUI", kids, [("MailPopup_open", 0.2), ("MailPopup_list_open", 0.2),
                                       ("MailPopup_text_open", 0.2)])
    return doc


def mail_row():
    h = MAIL_ROW_HEIGHT
    mid = h / 2
    kids = [
        panel("UI_popup_bg_02.png", (MAIL_ROW_WIDTH / 2, mid), (MAIL_ROW_WIDTH - 4, h - 4)),
        sprite("_sMailBox_Item", None, (0, 0), size=[MAIL_ROW_WIDTH, h], anchor=[0, 0]),
        node("LayerColor", "_lLordBg", (12, 6), color=[60, 80, 110], opacity=255, size=[64, 64]),
        sprite("_sLordImage", "UI_char_2_aldric.png", (44, mid)),
        group("_nCharacterUpgrade", (44, mid), [
            sprite("_sCharacterUpgradeHat", None, (0, 0)),
            sprite("_sCharacterUpgradeCloth", None, (0, 0)),
        ]),
        sprite("_sLordFrame", "card_frame_1.png", (44, mid), scale=0.5),
        sprite("_sAdmin", "lobby_mail.png", (44, mid), scale=0.8),
        label("_vUserName", (88, mid + 18), 17, align="left", anchor=(0, 0.5), colour=(245, 240, 225)),
        label("_vDescription", (88, mid - 4), 14, align="left", anchor=(0, 0.5), colour=(210, 220, 230)),
        label("_tGiftTimer", (88, mid - 24), 12, align="left", anchor=(0, 0.5), colour=(170, 185, 200)),
        group("_nItem", (0, 0), [
            sprite("_sGiftIcon", "icon_reward_coin.png", (330, mid + 6), scale=0.4),
            label("_tAcceptGift", (330, mid - 22), 16),
            label("_tAcceptCoinGift", (330, mid - 22), 14),
        ]),
        button("_btnAcceptGift", "onBtn_acceptgift", (460, mid), (120, 48), "UI_button_ok_03.png",
               "UI_button_ok_03_t.png", "UI_button_ok_04.png"),
        button("_btnRead", "onBtn_acceptgift", (460, mid), (120, 48), "UI_button_ok_02.png",
               "UI_button_ok_02_t.png", "UI_button_ok_04.png"),
        button("_btnAcceptFriend", "onBtn_acceptfriend", (400, mid), (100, 46), "UI_button_ok_01.png",
               "UI_button_ok_01_t.png", "UI_button_ok_04.png"),
        button("_btnCancelFriend", "onBtn_cancelfriend", (482, mid), (60, 46), "UI_button_ok_02.png",
               "UI_button_ok_02_t.png", "UI_button_ok_04.png"),
    ]
    return document("MailBoxItemUI", kids, size=[MAIL_ROW_WIDTH, h])


# ---- the achievement banner ------------------------------------------------------------------------
def achievement_banner():
    """A banner that slides down under the top bar, stays and slides back up ("play", 2.4 s)."""
    slide = {"play": {"position": [{"time": 0, "value": [400, 540], "easing": "easeOut"},
                                   {"time": 0.3, "value": [400, 380]},
                                   {"time": 2.1, "value": [400, 380], "easing": "easeIn"},
                                   {"time": 2.4, "value": [400, 540]}]}}
    banner = group(None, (400, 380), [
        panel("UI_popup_bg_03.png", (0, 0), (460, 84)),
        sprite(None, "icon_reward_exp.png", (-190, 0), scale=0.6),
        label("_tAchievementTitle", (-150, 16), 19, align="left", anchor=(0, 0.5), colour=(250, 230, 170)),
        label("_tAchievementDesc", (-150, -14), 15, align="left", anchor=(0, 0.5)),
        group("_nodeRewardCash", (0, 0), [sprite(None, "icon_reward_cash.png", (160, 8), scale=0.4),
                                          label("_vRewardCashCount", (160, -22), 15)]),
        group("_nodeRewardCube", (0, 0), [sprite("_sRewardCube", "icon_reward_cube_01.png", (160, 0), scale=0.4)],
              visible=False),
        group("_nodeRewardCoin", (0, 0), [sprite(None, "icon_reward_coin.png", (160, 8), scale=0.4),
                                          label("_vRewardCoinCount", (160, -22), 15)], visible=False),
    ], animations=slide)
    return document("AchievementPopUpUI", [banner], [("play", 2.4)])


# ---- the achievements page ------------------------------------------------------------------------
ACH_ROW_WIDTH, ACH_ROW_HEIGHT = 714, 82


def achievement_page():
    kids = [
        colour_layer((0, 0), (800, 430), (34, 50, 66)),
        label("_tStaticAchievementBack", (402, 396), 26, colour=(20, 28, 36)),
        label("_tStaticAchievement", (400, 398), 26, colour=(250, 230, 170)),
        colour_layer((36, 14), (728, 358), (26, 38, 52)),
        node("ScrollView", "_scrollList", (400, 192), viewSize=[ACH_ROW_WIDTH, 348], anchor=[0.5, 0.5],
             ignoreAnchor=False, direction="vertical", clipping=True, touchEnabled=True),
    ]
    return document("LobbyAchievementUI", kids)


def achievement_row():
    h = ACH_ROW_HEIGHT
    mid = h / 2

    def half(prefix, member, reward_cash, reward_cube, complete, extra):
        return group(member, (0, 0), [
            label("_t%sAchievementName" % prefix, (24, mid + 16), 19, align="left", anchor=(0, 0.5),
                  colour=(245, 240, 225)),
            label("_t%sAchievementDesc" % prefix, (24, mid - 14), 15, align="left", anchor=(0, 0.5),
                  colour=(200, 212, 224)),
            label("_t%sProgress" % ("Daily" if prefix else ""), (430, mid), 18, colour=(250, 230, 170)),
            reward_cash, reward_cube,
            group(complete, (0, 0), [
                colour_layer((0, 0), (ACH_ROW_WIDTH, h - 2), (20, 30, 20), 150),
                label("_tStatic%sCompleteDesc" % prefix, (ACH_ROW_WIDTH - 90, mid), 20, colour=(140, 230, 120)),
            ], visible=False),
        ] + extra)

    normal = half("", "_nodeAchivement",
                  # Hidden unless the reward is cash: no other reward shows on this half.
                  group("_nodeRewardCash", (0, 0), [sprite(None, "icon_reward_cash.png", (540, mid + 8), scale=0.4),
                                                    label("_tRewardCashCount", (540, mid - 22), 15)], visible=False),
                  group("_nodeRewardCube", (0, 0), [sprite("_sRewardCube", "icon_reward_cube_01.png", (540, mid),
                                                           scale=0.4)], visible=False),
                  "_nodeComplete", [])
    daily = half("Daily", "_nodeDailyAchivement",
                 group("_nodeDailyRewardCash", (0, 0), [sprite("_sGold", "icon_reward_coin.png", (540, mid + 8),
                                                               scale=0.4),
                                                        label("_tDailyRewardCashCount", (540, mid - 22), 15)]),
                 group("_nodeDailyRewardCube", (0, 0), [sprite("_sDailyRewardCube", "icon_reward_cube_01.png",
                                                               (540, mid), scale=0.4)], visible=False),
                 "_nodeDailyComplete",
                 [button("_btnMission", "onBtn_Mission", (640, mid), (120, 50), "UI_button_ok_03.png",
                         "UI_button_ok_03_t.png", "UI_button_ok_04.png")])
    kids = [panel("UI_popup_bg_02.png", (ACH_ROW_WIDTH / 2, mid), (ACH_ROW_WIDTH - 4, h - 4)), normal, daily]
    return document("LobbyAchievementItem", kids, size=[ACH_ROW_WIDTH, h])


# ---- the ranking page ------------------------------------------------------------------------------
RANK_ROW_WIDTH = 460


def ranking_page():
    right = 550  # the middle of the lists
    tabs = []
    for k, (member, handler) in enumerate([("_btnMyRank", "onBtn_MyRank"), ("_btnTopRank", "onBtn_TopRank"),
                                           ("_btnRewardList", "onBtn_RewardList"), ("_btnHonorRank", "onBtn_HonorRank"),
                                           ("_btnWorldRank", "onBtn_WorldRank")]):
        b = button(member, handler, (368 + 93 * k, 404), (90, 40), "lobby_tab.png", "lobby_tab_on.png")
        b["titleFontSize"] = 12
        tabs.append(b)

    def view(member):
        return node("ScrollView", member, (right, 170), viewSize=[RANK_ROW_WIDTH, 300], anchor=[0.5, 0.5],
                    ignoreAnchor=False, direction="vertical", clipping=True, touchEnabled=True, visible=False)

    history = []
    for i, y in enumerate((208, 180, 152), 1):
        history += [sprite("_sHistoryEmblem%d" % i, "lobby_rank_no.png", (40, y), scale=0.4),
                    label("_tHistoryEmblemName%d" % i, (62, y), 13, align="left", anchor=(0, 0.5)),
                    label("_tHistoryEmblemRemainTime%d" % i, (290, y), 11, align="right", anchor=(1, 0.5),
                          colour=(190, 200, 210))]
    my_rank = group("_nodeMyRank", (0, 0), [
        label("_tStaticMyRank", (20, 122), 15, align="left", anchor=(0, 0.5), colour=(250, 230, 170)),
        sprite("_sMyRankEmblem", "lobby_rank_no.png", (44, 92), scale=0.5),
        label("_tMyPosition", (76, 102), 14, align="left", anchor=(0, 0.5)),
        label("_vMyRankScore", (76, 80), 16, align="left", anchor=(0, 0.5), colour=(250, 230, 170)),
        label("_tHistoricText", (20, 58), 12, align="left", anchor=(0, 0.5), colour=(190, 200, 210)),
        label("_tHistoricScore", (20, 46), 11, align="left", anchor=(0, 1), dimensions=[280, 44], vAlign="top"),
    ])
    next_grade = group("_nodeMyInfo", (0, 0), [
        label("_tCurGrad", (440, 280), 15, colour=(250, 230, 170)),
        sprite("_sCurEmblem", "lobby_rank_no.png", (440, 230), scale=0.8),
        label("_tCurValue", (440, 180), 17),
        label("_tNextGrad", (660, 280), 15, colour=(250, 230, 170)),
        sprite("_sNextEmblem", "lobby_rank_no.png", (660, 230), scale=0.8),
        label("_tNextValue", (660, 180), 17),
        label("_tNeedValue", (550, 120), 16, colour=(140, 230, 120)),
    ], visible=False)
    kids = [
        colour_layer((0, 0), (800, 430), (34, 50, 66)),
        colour_layer((10, 10), (300, 410), (26, 38, 52)),
        colour_layer((320, 10), (470, 372), (26, 38, 52)),
        sprite("_sUsingEmblem", "lobby_rank_no.png", (50, 380), scale=0.6),
        label("_tUsingEmblemName", (84, 390), 15, align="left", anchor=(0, 0.5), colour=(250, 230, 170)),
        label("_tUsingEmblemRemainTime", (84, 368), 12, align="left", anchor=(0, 0.5), colour=(190, 200, 210)),
        button("_btnCheckVisible", "onBtn_CheckVisible", (270, 380), (34, 34), "UI_popup_check_box.png",
               "UI_popup_check.png"),
        label("_tStaticVisibleEmblem", (270, 352), 11),
        label("_tStaticBestRecord", (20, 300), 14, align="left", anchor=(0, 0.5), colour=(250, 230, 170)),
        sprite("_sHistoryEmblemBest", "lobby_rank_no.png", (40, 268), scale=0.5),
        label("_tHistoryEmblemNameBest", (66, 268), 14, align="left", anchor=(0, 0.5)),
    ] + history + [my_rank] + tabs + [
        label("_tRankAnnouncement", (right, 364), 12, dimensions=[450, 30], vAlign="center"),
        view("_scrollViewMyRank"), view("_scrollViewTopRank"), view("_scrollViewReward"),
        view("_scrollViewCountryRank"), view("_scrollViewHonorRank"), view("_scrollViewWorldRank"),
        group("_nodeGradation", (0, 0), [colour_layer((320, 20), (RANK_ROW_WIDTH, 6), (10, 14, 20), 90)]),
        next_grade,
    ]
    return document("LobbyRankingUI", kids)


def ranking_player_row():
    h = 64
    mid = h / 2
    kids = [
        panel("UI_popup_bg_02.png", (RANK_ROW_WIDTH / 2, mid), (RANK_ROW_WIDTH - 4, h - 4)),
        sprite("_sListItemBG", None, (0, 0), size=[RANK_ROW_WIDTH, h], anchor=[0, 0]),
        # The whole row is the button, under what the row shows.
        button("_btnFriendInfo", "onBtn_FriendInfo", (RANK_ROW_WIDTH / 2, mid), (RANK_ROW_WIDTH - 4, h - 4),
               "UI_popup_bg_02.png", "UI_popup_bg_03.png"),
        sprite("_sSelectFrame", "UI_popup_bg_03.png", (RANK_ROW_WIDTH / 2, mid),
               scale=[(RANK_ROW_WIDTH - 8) / 64.0, (h - 8) / 64.0], opacity=110),
        sprite("_sTopThreeIcon", "icon_label_1st.png", (30, mid), scale=0.6),
        label("_vRank", (30, mid), 18, colour=(236, 167, 118)),
        label("_vThousandRank", (30, mid), 12, colour=(236, 167, 118)),
        sprite("_sLordImage", "UI_char_2_aldric.png", (88, mid), scale=0.9),
        group("_nCharacterUpgrade", (88, mid), [
            sprite("_sCharacterUpgradeHat", None, (0, 0)),
            sprite("_sCharacterUpgradeCloth", None, (0, 0)),
        ]),
        sprite("_sGradeStar", None, (62, 8), anchor=[0, 0.5]),
        sprite("_sRankEmblem", "lobby_rank_no.png", (144, mid), scale=0.45),
        sprite("_sFlag", "fl_default.png", (176, mid + 12), scale=0.4),
        label("_tUserName", (194, mid + 12), 16, align="left", anchor=(0, 0.5), colour=(245, 240, 225)),
        label("_vRankScore", (176, mid - 14), 15, align="left", anchor=(0, 0.5), colour=(250, 230, 170)),
    ]
    return document("LobbyRankingTopRankItem", kids, size=[RANK_ROW_WIDTH, h])


def ranking_country_row():
    h = 56
    mid = h / 2
    kids = [
        panel("UI_popup_bg_02.png", (RANK_ROW_WIDTH / 2, mid), (RANK_ROW_WIDTH - 4, h - 4)),
        sprite("_sItemBG", None, (0, 0), size=[RANK_ROW_WIDTH, h], anchor=[0, 0]),
        button("_btnCountryRank", "onBtn_CountryRank", (RANK_ROW_WIDTH / 2, mid), (RANK_ROW_WIDTH - 4, h - 4),
               "UI_popup_bg_02.png", "UI_popup_bg_03.png"),
        sprite("_sRankIcon", "icon_label_1st.png", (30, mid), scale=0.55),
        label("_vRank", (30, mid), 17, colour=(236, 167, 118)),
        sprite("_sFlag", "fl_default.png", (90, mid), scale=0.6),
        label("_tRankScore", (130, mid), 17, align="left", anchor=(0, 0.5), colour=(250, 230, 170)),
    ]
    return document("LobbyRankingCutlineItem", kids, size=[RANK_ROW_WIDTH, h])


def ranking_reward_row():
    h = 70
    mid = h / 2
    kids = [group("_nodeRankingReward", (0, 0), [
        panel("UI_popup_bg_02.png", (RANK_ROW_WIDTH / 2, mid), (RANK_ROW_WIDTH - 4, h - 4)),
        sprite("_sListItemBG", None, (0, 0), size=[RANK_ROW_WIDTH, h], anchor=[0, 0]),
        sprite("_sRewardEmblem", "lobby_rank_no.png", (40, mid), scale=0.5),
        label("_tRank", (80, mid + 18), 15, align="left", anchor=(0, 0.5), colour=(250, 230, 170)),
        label("_tRewardDesc", (80, mid + 6), 12, align="left", anchor=(0, 1), dimensions=[370, 40], vAlign="top"),
    ])]
    return document("LobbyRankingRewardItem", kids, size=[RANK_ROW_WIDTH, h])


LAYOUTS = {
    "LobbyUIFriend": friend_page,
    "LobbyPlayerListItem": player_row,
    "FindFriendUI": search_page,
    "FindFriendItem": search_row,
    "MailBoxUI": mailbox,
    "MailBoxItemUI": mail_row,
    "AchievementPopUpUI": achievement_banner,
    "LobbyAchievementUI": achievement_page,
    "LobbyAchievementItem": achievement_row,
    "LobbyRankingUI": ranking_page,
    "LobbyRankingTopRankItem": ranking_player_row,
    "LobbyRankingCutlineItem": ranking_country_row,
    "LobbyRankingRewardItem": ranking_reward_row,
}


def main():
    return layout_output.main(LAYOUTS, OUT, FRAMES, "gen_social_layouts.py")


if __name__ == "__main__":
    sys.exit(main())
