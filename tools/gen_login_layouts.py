#!/usr/bin/env python3
"""Writes the layouts of the way in and of the settings, in the project's JSON layout format
(Engine/Layout/FORMAT.md), with every member, handler and timeline the screens bind:

    assets/ccbi/Login/    ZeltoLoginUI (the login screen), TermsUI, LoginLanguagePopUp, LoginUI (e-mail
                          login and join), HSPLoginUI, KakaoLoginUI
    assets/ccbi/Options/  OptionUIU8 (the options popup), OptionUI (the full options popup), HtmlTop (the
                          web page's title bar), HelpIcon, GuideUi (the guide overlay)
    assets/pages/         the local pages the terms popup and the help pages show, one per language:
                          terms/<name>_<lang>.html of the "terms" rows, help/<name>_<lang>.html of the
                          "help" rows (English in every language, as the sample texts are)

Everything lies inside the 800 x 480 screen: the web pages where the screens show them (the terms at 58,
47 from the top-left, 684 x 297; a help page at 3, 52, 794 x 424, under its 52-point title bar), the
panels in the middle. Run from anywhere; the output is committed:

    python3 tools/gen_login_layouts.py            # rewrite them
    python3 tools/gen_login_layouts.py --check    # fail when a committed file differs
    python3 tools/gen_login_layouts.py --frames   # print the sprite frames the layouts name
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
LOGIN = os.path.join(ROOT, "assets", "ccbi", "Login")
OPTIONS = os.path.join(ROOT, "assets", "ccbi", "Options")
FONT = "Helvetica-Bold"
FULL = {"width": 100, "height": 100, "unit": "percent"}
FRAMES = set()

PANEL = "UI_popup_notice_bg.png"
SMALL_PANEL = "UI_popup_alert_bg.png"
OK = ("UI_button_ok_01.png", "UI_button_ok_01_t.png")
BLUE = ("UI_button_ok_02.png", "UI_button_ok_02_t.png")
GREEN = ("UI_button_ok_04.png", "UI_button_ok_04_t.png")
NO = ("UI_button_no.png", "UI_button_no_t.png")
INPUT = "frame_input_m.png"
LOGIN_INPUT = "idle_login_text_bg.png"
SWITCH = ("setting_switch_off.png", "setting_switch_on.png")
CHECK = ("UI_popup_check_box.png", "UI_popup_check.png")
SELECT_FRAME = "login_select_frame.png"
# The three starting lords: rows 1 to 3 of the "lord" table (their portraits are set by the screens).
LORD_PORTRAITS = ["UI_char_2_aldric.png"] * 3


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


def group(member, pos, children, **props):
    return node("Node", member, pos, children, **props)


def sprite(member, frame, pos, **props):
    FRAMES.add(frame)
    return node("Sprite", member, pos, frame=frame, **props)


def panel(frame, pos, size, member=None, **props):
    FRAMES.add(frame)
    return node("Scale9Sprite", member, pos, frame=frame, preferredSize=list(size), **props)


def label(member, pos, size=16, dims=None, align="center", colour=None, name=None, **props):
    n = node("Label", member, pos, text="", font=FONT, fontSize=size, hAlign=align, **props)
    if name:
        n["name"] = name
    if dims:
        n["dimensions"] = list(dims)
    if colour is not None:
        n["color"] = list(colour)
    return n


def button(member, handler, pos, size, frames=OK, title_size=17, **props):
    FRAMES.update(frames)
    return node("ControlButton", member, pos, handler=handler, title={"normal": ""}, titleFontSize=title_size,
                background={"normal": frames[0], "highlighted": frames[1]}, preferredSize=list(size), **props)


def toggle(member, handler, pos, size, frames=SWITCH, **props):
    """A switch: its highlighted state shows "on"."""
    return button(member, handler, pos, size, frames, **props)


def hit(handler, pos, size, **props):
    """A button without a picture over a card: the card itself takes the tap."""
    return node("ControlButton", None, pos, handler=handler, title={"normal": ""}, preferredSize=list(size),
                **props)


def colour(member, pos, size, rgb, opacity=255, name=None, **props):
    n = node("LayerColor", member, pos, color=list(rgb), opacity=opacity, size=list(size), **props)
    if name:
        n["name"] = name
    return n


def document(cls, children, sequences=(), root_type="Layer", size=None):
    root = {"type": root_type, "class": cls, "size": size or FULL, "children": children}
    doc = {"format": "morvel-layout", "version": 1, "root": root}
    if sequences:
        doc["sequences"] = list(sequences)
    return doc


def seq(name, length, **extra):
    s = {"name": name, "length": length}
    s.update(extra)
    return s


def keys(values, length, easing="easeOut"):
    return [{"time": 0, "value": values[0], "easing": easing}, {"time": length, "value": values[1]}]


# ---- shared panels ------------------------------------------------------------------------------
def nickname_panel(cy=250):
    """The nickname panel of the platform login screens: title, warning, the edit box's place, OK."""
    return group("_nickNameNode", (0, 0), [
        panel(PANEL, (400, cy), (480, 250)),
        label("_nickNameLabel", (400, cy + 90), 22),
        label("_nickNameWarningLabel", (400, cy + 50), 14, dims=(420, 0), colour=(255, 236, 170)),
        panel(INPUT, (400, cy), (300, 46), "_nickNameEditBoxLayer"),
        button("_nickNameConfirmButton", "onNickName", (400, cy - 80), (160, 48)),
    ], visible=False)


def lord_cards(names, with_level=False, deck=False, prefix_name="_vLordName_", top=330):
    """Three starting-lord cards side by side, each with a transparent button of its own."""
    kids = []
    for n in range(1, 4):
        x = 250 + 150 * (n - 1)
        card = []
        if "bg" in names:
            card.append(sprite("_sLordBg_%d" % n, "card_bg_1.png", (0, 0), scale=[1.8, 2.4]))
        card.append(sprite("_sLordImage_%d" % n, LORD_PORTRAITS[n - 1], (0, 10), scale=1.6))
        if "card" in names:
            card.append(sprite("_sLordCard_%d" % n, "card_frame_1.png", (0, 0), scale=[1.8, 2.4]))
        card.append(label(prefix_name + str(n), (0, -60), 16))
        if with_level:
            card.append(label("_tLordLevel_%d" % n, (-46, 62), 15))
        card.append(sprite(names["frame"] + str(n), SELECT_FRAME, (0, 0), scale=[2.0, 2.6], visible=False))
        card.append(hit(names["handler"] % n, (0, 0), (120, 156)))
        if names.get("node"):
            kids.append(group(names["node"] + str(n), (x, top), card))
        else:
            kids.append(group(None, (x, top), card, name="lord%d" % n))
    if deck:
        for k in range(1, 6):
            x = 160 + 120 * (k - 1)
            kids.append(sprite("_sDeckImage_%d" % k, "UI_char_2_gen01.png", (x, 160), scale=0.8, visible=False))
            kids.append(label("_tDeckName_%d" % k, (x, 118), 13, visible=False))
    return kids


def intro_timelines(select_node="_selectNode"):
    """The login screens' named timelines; the lord panel rises in with "Intro" and the chosen card
    pulses with "SelectN"."""
    return [seq("LoginIntro", 0.4), seq("LoginOutro", 0.3), seq("Intro", 0.4), seq("Default", 0.3),
            seq("Select1", 0.35), seq("Select2", 0.35), seq("Select3", 0.35)]


def with_tracks(tree, tracks):
    """Adds per-sequence property tracks to the members named in tracks ({member: {seq: {prop: keys}}})."""
    def walk(n):
        if n.get("member") in tracks:
            n.setdefault("animations", {}).update(tracks[n["member"]])
        for c in n.get("children", []):
            walk(c)
    for t in tree:
        walk(t)
    return tree


# ---- the login screen ---------------------------------------------------------------------------
def zelto_login():
    login_types = group("_zeltoLoginNode", (0, 0), [
        panel(SMALL_PANEL, (400, 200), (420, 250)),
        button("_guestButton", "onGuest", (400, 280), (260, 44), GREEN),
        button("_facebookButton", "onFacebook", (400, 226), (260, 44), BLUE),
        button("_googleButton", "onGoogle", (400, 172), (260, 44), OK),
        button("_gamecenterButton", "onGameCenter", (400, 118), (260, 44), OK),
    ], visible=False)
    guest = group("_guestWarningNode", (0, 0), [
        panel(SMALL_PANEL, (400, 240), (460, 250)),
        label("_guestWarningTitleLabel", (400, 335), 20),
        label("_guestWarningLabel", (400, 260), 15, dims=(400, 0)),
        button("_guestWarningCancelButton", "onGuestCancel", (320, 160), (150, 46), NO),
        button("_guestWarningConfirmButton", "onGuestConfirm", (480, 160), (150, 46)),
    ], visible=False)
    lords = lord_cards({"frame": "_sSelectFrame_", "handler": "onSelectLord_%d", "node": "_nLord_"})
    select = group("_selectNode", (0, 0), [
        label("_tSelectLord", (400, 440), 24),
    ] + lords + [
        button("_selectConfirmButton", "onSelect", (400, 70), (180, 50), enabled=False),
    ], visible=False)
    tracks = {"_selectNode": {"Intro": {"position": keys([[0, -60], [0, 0]], 0.4)}}}
    for n in range(1, 4):
        tracks["_nLord_%d" % n] = {"Select%d" % n: {"scale": [{"time": 0, "value": 1.0, "easing": "easeOut"},
                                                             {"time": 0.15, "value": 1.12},
                                                             {"time": 0.35, "value": 1.0}]}}
    children = with_tracks([
        group("_nBG", (0, 0), [colour(None, (0, 0), (800, 480), (40, 30, 22), 235, name="lordBackdrop")],
              visible=False),
        login_types, guest, nickname_panel(), select,
    ], tracks)
    return document("ZeltoLoginUI", children, intro_timelines())


def terms():
    groups = []
    for n, x in ((1, 230), (2, 530)):
        groups.append(group("_rootNode_%d" % n, (x, 102), [
            toggle("_btnTerms_%d" % n, "onBtn_Terms", (-90, 0), (36, 36), CHECK, tag=n - 1),
            label("_tTerms_%d" % n, (30, 0), 15, dims=(200, 0), align="left"),
        ]))
    children = [
        colour("_bgLayer", (0, 0), (800, 480), (0, 0, 0), 180),
        panel(PANEL, (400, 250), (736, 450)),
        # The native page shows over this place (58, 136 to 742, 433 from the bottom-left).
        colour(None, (58, 136), (684, 297), (245, 240, 228), 255, name="termsPagePlace"),
        node("ScrollView", "_scrollView1", (58, 136), viewSize=[684, 148], direction="vertical"),
        node("ScrollView", "_scrollView2", (58, 285), viewSize=[684, 148], direction="vertical"),
    ] + groups + [
        button("_btnCancel", "onBtn_cancel", (300, 52), (160, 48), NO),
        button("_btnOk", "onBtn_ok", (500, 52), (160, 48)),
    ]
    return document("TermsUI", children)


def language_popup():
    rows = []
    for d in range(1, 6):
        rows.append(group("_nLanguage_%d" % d, (400, 300 - 40 * d), [
            button("_btnLanguage_%d" % d, "onLanguage", (0, 0), (240, 36), BLUE, title_size=16, tag=d - 1),
        ], visible=False))
    children = [
        colour(None, (0, 0), (800, 480), (0, 0, 0), 160, name="shade"),
        panel(PANEL, (400, 240), (420, 400)),
        label("_tChangeLanguage", (400, 405), 22),
        label("_tLanguageTip", (400, 370), 14, dims=(360, 0)),
        button(None, "onSelect", (400, 310), (260, 42), OK),
        label("_tDefaultLanguage", (380, 310), 17),
        sprite("_sTriangle", "setting_language_arrow.png", (500, 310), scale=0.4),
    ] + rows
    return document("LoginLanguagePopUp", children)


def email_login():
    def field(member, pos):
        return panel(LOGIN_INPUT, pos, (320, 42), member)
    login = group("_loginNode", (0, 0), [
        panel(PANEL, (400, 240), (460, 320)),
        field("_nLoginEMail", (400, 320)),
        field("_nLoginPassword", (400, 262)),
        button("_btnLogin", "onLogin_Login", (400, 190), (220, 48)),
        button("_btnJoin", "onJoin_Login", (400, 128), (220, 44), BLUE),
    ])
    join = group("_joinNode", (0, 0), [
        panel(PANEL, (400, 240), (460, 420)),
        field("_nJoinEMail", (400, 390)),
        field("_nJoinNickname", (400, 336)),
        field("_nJoinPassword", (400, 282)),
        field("_nJoinConfirmation", (400, 228)),
        button("_btnJoinConfirm", "onConfirm_Join", (480, 120), (170, 48)),
        button("_btnBack", "onCancel_Join", (320, 120), (150, 48), NO),
    ], visible=False)
    select = group("_selectNode", (0, 0), [
        panel(PANEL, (400, 240), (780, 460)),
        label("_tSelectLord", (400, 445), 22),
    ] + lord_cards({"bg": 1, "card": 1, "frame": "_sLordFrame_", "handler": "onLord_%d_Select"},
                   with_level=True, deck=True, prefix_name="_tLordName_", top=320) + [
        button("_btnSelectConfirm", "onConfirm_Select", (400, 50), (180, 48)),
    ], visible=False)
    return document("LoginUI", [login, join, select], root_type="LayerColor")


def hsp_login():
    login_types = group("_loginTypeNode", (0, 0), [
        panel(SMALL_PANEL, (400, 210), (420, 230)),
        button("_guestButton", "onGuest", (400, 280), (260, 44), GREEN),
        button("_facebookButton", "onFacebook", (400, 226), (260, 44), BLUE),
        button("_googleButton", "onGoogle", (400, 172), (260, 44), OK),
        button("_gamecenterButton", "onGameCenter", (400, 118), (260, 44), OK, visible=False),
    ], visible=False)
    guest = group("_guestWarningNode", (0, 0), [
        panel(SMALL_PANEL, (400, 240), (460, 230)),
        label("_guestWarningLabel", (400, 270), 15, dims=(400, 0)),
        button("_guestWarningCancelButton", "onGuestCancel", (320, 170), (150, 46), NO),
        button("_guestWarningConfirmButton", "onGuestConfirm", (480, 170), (150, 46)),
    ], visible=False)
    select = group("_selectNode", (0, 0), [
        panel(PANEL, (400, 240), (780, 460)),
        label("_tSelectLord", (400, 445), 22),
    ] + lord_cards({"bg": 1, "card": 1, "frame": "_sSelectFrame_", "handler": "onSelectLord_%d"},
                   with_level=True, deck=True, prefix_name="_tLordName_", top=320) + [
        button("_selectConfirmButton", "onSelect", (400, 50), (180, 48), enabled=False),
    ], visible=False)
    return document("HSPLoginUI", [login_types, guest, nickname_panel(), select])


def kakao_login():
    login = group("_kakaoLoginNode", (0, 0), [
        panel(SMALL_PANEL, (400, 150), (380, 120)),
        button("_kakaoLoginButton", "onKakaoLogin", (400, 150), (280, 56), GREEN),
    ], visible=False)
    select = group("_selectNode", (0, 0), [
        label("_tSelectLord", (400, 440), 24),
    ] + lord_cards({"frame": "_sSelectFrame_", "handler": "onSelectLord_%d"}) + [
        button("_selectConfirmButton", "onSelect", (400, 70), (180, 50), enabled=False),
    ], visible=False)
    tracks = {"_selectNode": {"Intro": {"position": keys([[0, -60], [0, 0]], 0.4)}}}
    children = with_tracks([
        group("_nBG", (0, 0), [colour(None, (0, 0), (800, 480), (40, 30, 22), 235, name="lordBackdrop")],
              visible=False),
        login, nickname_panel(), select,
    ], tracks)
    return document("KakaoLoginUI", children, intro_timelines())


# ---- the options --------------------------------------------------------------------------------
def options_u8():
    left = 250
    children = [
        colour(None, (0, 0), (800, 480), (0, 0, 0), 150, name="shade"),
        panel(PANEL, (400, 238), (600, 452)),
        label("_tEffect", (left, 420), 17, align="left", anchor=[0, 0.5]),
        toggle("_btnEffect", "onBtn_effect", (540, 420), (96, 38)),
        label("_tBGM", (left, 372), 17, align="left", anchor=[0, 0.5]),
        toggle("_btnBgm", "onBtn_bgm", (540, 372), (96, 38)),
        label("_tFlag", (left, 324), 17, align="left", anchor=[0, 0.5]),
        toggle("_btnFlag", "onBtn_flag", (540, 324), (96, 38)),
        label("_contentLabel", (400, 276), 15),
        group("_nEditBox", (0, 0), [panel(INPUT, (370, 236), (280, 42), "_editBoxLayer")]),
        button("_btnCouponOK", "onBtn_CouponOK", (580, 236), (90, 42)),
        label("_tResultText", (400, 200), 14, colour=(255, 236, 150)),
        label("_tHelp_Tip", (left, 160), 14, dims=(260, 0), align="left", anchor=[0, 0.5]),
        button("_btnHelp", "onBtn_help", (560, 160), (150, 42), BLUE),
        label("_tMemberTitle", (left, 112), 15, align="left", anchor=[0, 0.5]),
        label("_tMemberNumber", (420, 112), 15, align="left", anchor=[0, 0.5]),
        label("_tVersion", (560, 84), 13, colour=(220, 220, 220)),
        button("_btnOk", "onBtn_ok", (400, 46), (180, 46)),
    ]
    return document("OptionUIU8", children)


def options_full():
    left = 110
    settings = group("_nSettingTab", (0, 0), [
        label("_tEffect", (left, 380), 16, align="left", anchor=[0, 0.5]),
        toggle("_btnEffect", "onBtn_effect", (365, 380), (80, 36)),
        label("_tBGM", (left, 336), 16, align="left", anchor=[0, 0.5]),
        toggle("_btnBgm", "onBtn_bgm", (365, 336), (80, 36)),
        label("_tFlag", (left, 292), 16, align="left", anchor=[0, 0.5]),
        toggle("_btnFlag", "onBtn_flag", (365, 292), (80, 36)),
        label("_tChangeLanguage", (440, 380), 16, align="left", anchor=[0, 0.5]),
        label("_tLanguageTip", (440, 352), 12, dims=(280, 0), align="left", anchor=[0, 0.5]),
        button("_btnSelectLanguage", "onBtn_SelectLanguage", (580, 314), (240, 38), OK),
        label("_tCurrentLanguage", (560, 314), 16),
        sprite("_sLanguageArrow", "setting_language_arrow.png", (680, 314), scale=0.35),
        label("_contentLabel", (left, 240), 14, align="left", anchor=[0, 0.5]),
        group("_nEditBox", (0, 0), [panel(INPUT, (250, 206), (280, 40), "_editBoxLayer")]),
        button("_btnCouponOK", "onBtn_CouponOK", (436, 206), (80, 40)),
        button("_btnCouponCancel", "onBtn_CouponCancel", (526, 206), (90, 40), NO),
        label("_tResultText", (250, 174), 13, colour=(255, 236, 150)),
        label("_tHelp_Tip", (left, 130), 13, dims=(300, 0), align="left", anchor=[0, 0.5]),
        button("_btnHelp", "onBtn_help", (500, 130), (140, 40), BLUE),
        button("_btnCredit", "onBtn_credit", (650, 130), (120, 40), BLUE),
        label("_tContact", (left, 96), 12, align="left", anchor=[0, 0.5], colour=(220, 220, 220)),
    ])
    account = group("_nAccountPanel", (0, 0), [
        label("_tAccountSetting", (left, 380), 17, align="left", anchor=[0, 0.5]),
        label("_tConnectAccount", (left, 346), 14, align="left", anchor=[0, 0.5]),
        group(None, (400, 346), [
            sprite("_sConnectIcon", "setting_icon_facebook.png", (-175, -32), scale=0.5),
            label("_tConnectState", (-135, -42), 14, align="left", anchor=[0, 0.5]),
        ], name="connection"),
        button("_btnFacebook", "onBtn_Facebook", (200, 250), (200, 40), BLUE),
        button("_btnGoogle", "onBtn_Google", (420, 250), (200, 40), OK),
        button("_btnGameCenter", "onBtn_GameCenter", (640, 250), (200, 40), OK),
        label("_tFacebookTip", (200, 216), 12, dims=(200, 0)),
        label("_tGoogleTip", (420, 216), 12, dims=(200, 0)),
        label("_tMemberTitle", (left, 170), 15, align="left", anchor=[0, 0.5]),
        label("_tMemberNumber", (280, 170), 15, align="left", anchor=[0, 0.5]),
        label("_tVersion", (640, 170), 13, colour=(220, 220, 220)),
        button("_btnLeave", "onBtn_leave", (200, 120), (200, 40), NO),
        label("_tLeaveTip", (470, 120), 12, dims=(300, 0)),
    ])
    kakao = group("_nKakaoPanel", (0, 0), [
        label("_tKakaoAccount", (left, 380), 17, align="left", anchor=[0, 0.5]),
        label("_tKakaoMember", (left, 346), 14, align="left", anchor=[0, 0.5]),
        button("_btnLogoutKakao", "onBtn_LogoutKakao", (620, 346), (160, 40), NO),
    ], visible=False)
    info = group("_nInfoTab", (0, 0), [account, kakao], visible=False)
    languages = group("_nLanguageList", (0, 0), [
        panel(SMALL_PANEL, (580, 200), (250, 218)),
    ] + [button("_btnLanguage_%d" % d, "onBtn_Language", (580, 290 - 40 * (d - 1)), (230, 36), BLUE,
                title_size=15, tag=d - 1) for d in range(1, 6)], visible=False)
    credit = group("_nCreditPanel", (0, 0), [
        panel(PANEL, (400, 240), (560, 340)),
        sprite(None, "setting_icon_gamecenter.png", (400, 300)),
    ], visible=False)
    mapping = group("_nMappingPanel", (0, 0), [
        colour(None, (0, 0), (800, 480), (0, 0, 0), 150, name="choiceShade"),
        panel(PANEL, (400, 240), (600, 330)),
        label("_tMappingTitle", (400, 370), 20),
        label("_tPrevDescription", (260, 260), 14, dims=(240, 0)),
        label("_tCurrentDescription", (540, 260), 14, dims=(240, 0)),
        button("_btnPrevMapping", "onBtn_PrevMapping", (260, 150), (220, 46), BLUE),
        button("_btnCurrentMapping", "onBtn_CurrentMapping", (540, 150), (220, 46)),
    ], visible=False)
    children = [
        colour(None, (0, 0), (800, 480), (0, 0, 0), 150, name="shade"),
        panel(PANEL, (400, 238), (740, 464)),
        button("_btnSetting", "onBtn_Setting", (300, 438), (190, 40), OK),
        button("_btnInfo", "onBtn_Info", (500, 438), (190, 40), BLUE),
        settings, info,
        button("_btnOk", "onBtn_ok", (400, 40), (180, 44)),
        languages, credit, mapping,
    ]
    return document("OptionUI", children)


def html_top():
    children = [
        # The native page shows over this place (3, 4 to 797, 428 from the bottom-left).
        colour(None, (3, 4), (794, 424), (245, 240, 228), 255, name="helpPagePlace"),
        panel("lobby_top_bar.png", (400, 454), (800, 52)),
        label("_tTitle", (400, 454), 22),
        button("_btnExit", "onBtn_Exit", (764, 454), (56, 44), NO),
    ]
    return document("HtmlTop", children)


def help_icon():
    pulse = [{"time": 0, "value": 1.0, "easing": "easeInOut"}, {"time": 0.5, "value": 1.2},
             {"time": 1.0, "value": 1.0}]
    icon = button("_btnHelp", "onBtn_Help", (20, 20), (40, 40), ("lobby_help.png", "lobby_help.png"))
    icon["animations"] = {"open": {"scale": pulse}}
    return document("HelpIcon", [icon], [seq("open", 1.0), seq("normal", 0.0)], size=[40, 40])


GUIDE_PANELS = [
    ("_nodeLobby1", [("system_guide_lobby1_dice", (560, 300)), ("system_guide_lobby1_menu", (300, 160))]),
    ("_nodeLobby2", [("system_guide_lobby2_shop", (520, 260))]),
    ("_nodeGameroom", [("system_guide_gameroom_quick", (420, 280))]),
    ("_nodeCardCompose", [("system_guide_cardcompose_shop", (420, 300))]),
    ("_nodeCardChange", [("system_guide_cardchange_deck", (420, 300))]),
    ("_nodeCardCombination", [("system_guide_cardcombination_material", (420, 300))]),
    ("_nodeCardPromotion", [("system_guide_cardpromotion_rank", (420, 300))]),
    ("_nodeCardChangeGeneral", [("system_guide_generalchange_slot", (420, 300))]),
    ("_nodeScenario", [("system_guide_scenario_stage", (420, 300))]),
]


def guide():
    panels = []
    for member, texts in GUIDE_PANELS:
        kids = []
        for key, (x, y) in texts:
            kids.append(panel(SMALL_PANEL, (x, y), (360, 110)))
            kids.append(label(None, (x, y), 16, dims=(320, 0), name=key))
            kids.append(sprite(None, "guide_arrow.png", (x, y - 70), scale=0.7))
        panels.append(group(member, (0, 0), kids, visible=False))
    children = [colour(None, (0, 0), (800, 480), (0, 0, 0), 120, name="guideShade")] + panels
    return document("GuideUI", children)


LAYOUTS = {
    os.path.join(LOGIN, "ZeltoLoginUI.ccbi"): zelto_login,
    os.path.join(LOGIN, "TermsUI.ccbi"): terms,
    os.path.join(LOGIN, "LoginLanguagePopUp.ccbi"): language_popup,
    os.path.join(LOGIN, "LoginUI.ccbi"): email_login,
    os.path.join(LOGIN, "HSPLoginUI.ccbi"): hsp_login,
    os.path.join(LOGIN, "KakaoLoginUI.ccbi"): kakao_login,
    os.path.join(OPTIONS, "OptionUIU8.ccbi"): options_u8,
    os.path.join(OPTIONS, "OptionUI.ccbi"): options_full,
    os.path.join(OPTIONS, "HtmlTop.ccbi"): html_top,
    os.path.join(OPTIONS, "HelpIcon.ccbi"): help_icon,
    os.path.join(OPTIONS, "GuideUi.ccbi"): guide,
}


# ---- the local pages ----------------------------------------------------------------------------
LANGUAGES = ["kor", "chn", "twn", "eng", "jpn"]
PAGES = os.path.join(ROOT, "assets", "pages")
TERMS = [("terms_of_service", "Terms of Service",
          ["These terms apply to every match, purchase and account of the game.",
           "Play fairly: an account that cheats or abuses other players may be closed.",
           "Purchases are delivered to the account that made them and are not refunded once used."]),
         ("privacy_policy", "Privacy Policy",
          ["The game keeps your nickname, your progress and your purchases on its servers.",
           "Nothing is shared with others beyond what a match shows: your nickname, lord and ranking."])]
HELP = [("LORDINFO", "Lord information", "A lord's card shows its grade, level, skill and five generals."),
        ("CHANGELORD", "Changing your lord", "Pick the lord who leads your generals into the next match."),
        ("COMPOSELORD", "Raising a lord", "Give a lord the experience of other lord cards to raise its level."),
        ("COMBINELORD", "Combining lords", "Two lords of one grade make a random lord of the next grade."),
        ("CHANGEGENERAL", "Choosing generals", "Each of the five slots of your deck takes one general."),
        ("UPGRADEGENERAL", "Promoting generals", "Copies of a general promote it to a higher class."),
        ("CHANGEDICE", "Dice", "Each die brings its own fortune faces to your throws."),
        ("CHANGECUP", "Cups", "A cup widens the sweet spot of the skill gauge."),
        ("CHANGELORDINSHOP", "Lords in the shop", "Lord packs give a lord card of a random grade."),
        ("CHANGEDICEINSHOP", "Dice in the shop", "Dice can be rented for a day or a week, or bought for good."),
        ("CHANGECUPINSHOP", "Cups in the shop", "Cups are bought once and raised with glaze."),
        ("LORDUPGRADE", "Lord promotion", "A promoted lord gains a second costume and stronger skills."),
        ("LORDCHANGEUPGRADE", "Promoted lords", "Choose which promoted lord leads your deck."),
        ("VIP", "VIP ranks", "Every purchase counts toward your VIP rank and its daily rewards."),
        ("UNIFICATION", "Unification", "Take every region of the map, one stage after another."),
        ("OPTION_CS", "Customer centre", "Ask the customer centre about your account or a purchase."),
        ("GENERAL", "Help", "Every screen with a help icon has a page of its own here.")]


def page(title, lines):
    body = "".join("  <p>%s</p>\n" % line for line in lines)
    return ("<!DOCTYPE html>\n<html>\n<head>\n  <meta charset=\"utf-8\">\n  <title>%s</title>\n</head>\n"
            "<body>\n  <h1>%s</h1>\n%s</body>\n</html>\n" % (title, title, body))


def pages():
    out = {}
    for lang in LANGUAGES:
        for name, title, lines in TERMS:
            out[os.path.join(PAGES, "terms", "%s_%s.html" % (name, lang))] = page(title, lines)
        for key, title, line in HELP:
            out[os.path.join(PAGES, "help", "help_%s_%s.html" % (key.lower(), lang))] = page(title, [line])
    return out


def render(doc):
    return json.dumps(doc, ensure_ascii=False, indent=1) + "\n"


def main():
    args = sys.argv[1:]
    outputs = {path: render(make()) for path, make in sorted(LAYOUTS.items())}
    outputs.update(pages())
    if "--frames" in args:
        print("\n".join(sorted(FRAMES)))
        return 0
    if "--check" in args:
        stale = [p for p, text in outputs.items()
                 if not os.path.exists(p) or open(p, encoding="utf-8").read() != text]
        if stale:
            sys.exit("out of date (run tools/gen_login_layouts.py): " + ", ".join(stale))
        return 0
    for path, text in outputs.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    print("wrote %d layouts and pages" % len(outputs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
