#!/usr/bin/env python3
"""Writes the layouts of the lobby hub under assets/ccbi/Lobby/: the hub's main screen (LobbyUI), its
top bar (UserInfoUI), the two card containers (GeneralMenuUI, LordMenuUI) and the stand-ins of the lobby
screens other areas build (LobbyEmptyPage, LobbyEmptyCardPage, LobbyEmptyPopUp), in the project's JSON
layout format (Engine/Layout/FORMAT.md), with every member, handler and timeline the screens bind; and
the hub's loading picture assets/pictures/ingame_loading_01.png. Everything lies inside the 800 x 480
screen: the top bar across its top 50 points, the hub and its pages below it. Run from anywhere; the
output is committed:

    python3 tools/gen_lobby_layouts.py            # rewrite them
    python3 tools/gen_lobby_layouts.py --check    # fail when a committed file differs
    python3 tools/gen_lobby_layouts.py --frames   # print the sprite frames the layouts name
"""
import json
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "ccbi", "Lobby")
PICTURES = os.path.join(ROOT, "assets", "pictures")
FONT = "Helvetica-Bold"
FULL = {"width": 100, "height": 100, "unit": "percent"}
PRESS = ["touchDown", "upInside", "upOutside"]
FRAMES = set()
BAR_Y = 455  # the top bar's middle line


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


def named(name, pos, children, **props):
    return node("Node", None, pos, children, name=name, **props)


def sprite(member, frame, pos, **props):
    FRAMES.add(frame)
    return node("Sprite", member, pos, frame=frame, **props)


def panel(frame, pos, size, **props):
    FRAMES.add(frame)
    return node("Scale9Sprite", None, pos, frame=frame, preferredSize=list(size), **props)


def label(member, pos, size=16, align="center", anchor=None, colour=None, **props):
    n = node("Label", member, pos, text="", font=FONT, fontSize=size, hAlign=align, **props)
    if anchor is not None:
        n["anchor"] = list(anchor)
    if colour is not None:
        n["color"] = list(colour)
    return n


def button(member, handler, pos, size, frame, pressed=None, events=None, **props):
    FRAMES.add(frame)
    pressed = pressed or frame
    FRAMES.add(pressed)
    n = node("ControlButton", member, pos, handler=handler, title={"normal": ""}, titleFontSize=16,
             background={"normal": frame, "highlighted": pressed}, preferredSize=list(size), **props)
    if events:
        n["events"] = events
    return n


def colour_layer(pos, size, colour, opacity=255):
    return node("LayerColor", None, pos, color=list(colour), opacity=opacity, size=list(size))


def document(cls, children, sequences=()):
    doc = {"format": "morvel-layout", "version": 1,
           "root": {"type": "Layer", "class": cls, "size": FULL, "children": children}}
    if sequences:
        doc["sequences"] = [{"name": name, "length": length} for name, length in sequences]
    return doc


def move(frm, to, length):
    return [{"time": 0, "value": list(frm), "easing": "easeOut"}, {"time": length, "value": list(to)}]


def scale(frm, to, length):
    return [{"time": 0, "value": frm, "easing": "backOut"}, {"time": length, "value": to}]


# ---- the top bar --------------------------------------------------------------------------------
def balance(icon, value, buy, pos, tag, icon_scale=0.45, handler="onBtn_buy", timer=None):
    """An icon, its value and a buy button, laid out from pos to the right (about 120 points)."""
    x, y = pos
    kids = [sprite(None, icon, (x, y), scale=icon_scale),
            label(value, (x + 16, y + (5 if timer else 0)), 15, align="left", anchor=(0, 0.5))]
    if timer:
        kids.append(label(timer, (x + 16, y - 10), 11, align="left", anchor=(0, 0.5), colour=(210, 230, 160)))
    if buy:
        kids.append(button(buy, handler, (x + 104, y), (28, 28), "button_navi_buy.png", "button_navi_buy_on.png",
                           tag=tag))
    return kids


def top_bar():
    y = BAR_Y
    lobby = group("_nLobby", (0, 0), [
        button("_btnLevelInfo", "onBtn_LevelInfo", (34, y), (56, 44), "lobby_level_badge.png"),
        label("_vUserLevel", (34, y), 20),
        sprite(None, "frame_progress_bar_red.png", (70, y), anchor=[0, 0.5], scale=[1.6, 0.22]),
        node("Node", None, (70, y), [sprite("_sLevelProgress", "frame_progress_bar_yellowgreen.png", (0, 0),
                                            anchor=[0, 0.5])], scale=[1.6, 0.22]),
        group("_nBooster", (140, y - 16), [sprite(None, "icon_reward_exp.png", (0, 0), scale=0.25),
                                           label("_vExpBoostCount", (12, 0), 11, align="left", anchor=(0, 0.5))]),
    ] + balance("icon_navi_coin.png", "_vCoin", "_btnBuyCoin", (200, y), 0)
      + balance("icon_navi_cash.png", "_vCash", "_btnBuyCash", (340, y), 1)
      + balance("icon_reward_energy.png", "_tEnergy", None, (480, y), 0, timer="_tEnergyTimer")
      + [button("_btnBuyEnergy", "onBtn_buyEnergy", (584, y), (28, 28), "button_navi_buy.png",
                "button_navi_buy_on.png"),
         button("_btnMailbox", "onBtn_mailbox", (690, y), (44, 40), "lobby_mail.png"),
         label("_vMailCount", (708, y + 14), 12, colour=(255, 230, 120)),
         button("_btnOption", "onBtn_option", (750, y), (44, 40), "lobby_option.png")])
    titles = []
    for n, (dx, dy) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1), (0, 0)], start=1):
        colour = (255, 255, 255) if n == 5 else (24, 32, 40)
        titles.append(label("_tBackHelpBold%d" % n, (80 + dx, y + dy), 20, align="left", anchor=(0, 0.5),
                            colour=colour))
    back = group("_nBackHelp", (0, 0), [
        button("_btnBack", "onBtn_back", (36, y), (56, 44), "lobby_top_button.png", events=PRESS),
        sprite("_backSprite", "button_navi_back.png", (36, y), scale=0.6),
    ] + titles)
    pages = group("_nDefault", (0, 0), [
        back,
        group("_nCoinDefault", (0, 0), balance("icon_navi_coin.png", "_vCoinDefault", "_btnBuyCoinDefault",
                                                (300, y), 0)),
        group("_nCashDefault", (0, 0), balance("icon_navi_cash.png", "_vCashDefault", "_btnBuyCashDefault",
                                                (430, y), 1)),
        group("_nLifeDefault", (0, 0), balance("icon_reward_energy.png", "_tEnergyDefault", None, (560, y), 0,
                                                timer="_tEnergyTimerDefault") +
              [button("_btnBuyEnergyDefault", "onBtn_buyEnergy", (664, y), (28, 28), "button_navi_buy.png",
                      "button_navi_buy_on.png")]),
        group("_nGlaze", (0, 0), balance("icon_reward_glaze.png", "_vGlaze", "_btnBuyGlaze", (560, y), 2)),
        group("_nJade", (0, 0), balance("icon_navi_jade.png", "_vJade", None, (560, y), 0)),
        group("_nJadeShop", (0, 0), balance("icon_navi_jade.png", "_vJadeShop", None, (560, y), 0)),
        group("_nHelp", (0, 0), [
            button("_btnHelp", "onBtn_help", (760, y), (40, 40), "lobby_help.png"),
            button("_btnHelpWithAlarm", "onBtn_help", (760, y), (40, 40), "lobby_help.png"),
            sprite("_sHelpAlarm", "lobby_alarm.png", (776, y + 14), scale=0.3),
        ]),
    ])
    rental = group("_nRental", (632, y), [sprite("_sRentalDice", "UI_dice01_01.png", (0, 4), scale=0.4),
                                          label("_tRentalTime", (0, -15), 10)])
    rows = []
    for n, (title, value) in enumerate((("_trankingbonus", "_trankingbonusnum"),
                                        ("_tmultigamebonus", "_tmultigamebonusnum"),
                                        ("_tcomposbonus", "_tcomposbonusnum"),
                                        ("_tInventory", "_tInventoryNum"))):
        ry = 352 - 22 * n
        rows += [label(title, (28, ry), 14, align="left", anchor=(0, 0.5)),
                 label(value, (282, ry), 14, align="right", anchor=(1, 0.5), colour=(255, 236, 150))]
    level_panel = group("_nLevelability", (0, 0), [
        panel("UI_popup_alert_bg.png", (160, 322), (300, 196)),
        label("_tUserName", (160, 402), 18),
        label("_tlevelability", (28, 378), 14, align="left", anchor=(0, 0.5), colour=(170, 220, 255)),
    ] + rows + [
        label("_tnextlevel", (28, 260), 14, align="left", anchor=(0, 0.5), colour=(170, 220, 255)),
        label("_tnextlevelbonus", (28, 240), 13, align="left", anchor=(0, 0.5)),
        label("_tnextlevelbonusnum", (262, 240), 13, align="right", anchor=(1, 0.5), colour=(150, 255, 150)),
        sprite("_sPercentIcon", "lobby_percent.png", (276, 240), scale=0.25),
    ], animations={"InfoPopupIn": {"scale": scale(0.85, 1.0, 0.2)},
                   "InfoPopupOut": {"scale": scale(1.0, 0.85, 0.2)}})
    children = [panel("lobby_top_bar.png", (400, y), (800, 50)), lobby, pages, rental, level_panel]
    return document("UserInfoUI", children, [("InfoPopupIn", 0.2), ("InfoPopupOut", 0.2)])


# ---- the hub ------------------------------------------------------------------------------------
def menu_button(member, handler, text, pos, size=(112, 42), frame="lobby_menu_button.png", text_size=15,
                events=None, extra=()):
    return [button(member, handler, pos, size, frame, frame.replace(".png", "_on.png"), events=events),
            label(text, (pos[0], pos[1]), text_size)] + list(extra)


def deck_slot(n):
    x = 370 + 75 * (n - 1)
    names = [label("_tGeneralName_%d_%d" % (n, k), (dx, -50 + dy), 11, dimensions=[74, 0],
                   colour=(255, 255, 255) if k == 5 else (20, 26, 34))
             for k, (dx, dy) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1), (0, 0)], start=1)]
    return group("_generalNode_%d" % n, (x, 118), [
        panel("lobby_card_frame.png", (0, -4), (70, 100)),
        sprite("_sGeneralImage_%d" % n, "UI_char_2_gen01.png", (0, 8), scale=0.9),
        sprite("_sGeneralPromoteIcon%d" % n, "lobby_promote.png", (24, 34), scale=0.35),
    ] + names)


def lobby():
    lord = [
        button("_btnLord", "onBtn_lord", (175, 262), (190, 210), "lobby_lord_stage.png"),
        group("_loadNode", (175, 262), [
            sprite("_sLordImage", "UI_char_2_aldric.png", (0, 6), scale=2.4),
            group("_nCharacterUpgrade", (0, 40), [sprite("_sCharacterUpgradeHat", "UI_char_2_aldric_01.png", (0, 30)),
                                                   sprite("_sCharacterUpgradeCloth", "UI_char_2_aldric_02.png",
                                                          (0, 0))], visible=False),
        ]),
        group("_flagNode", (86, 356), [sprite("_sLordInfoFlag", "lobby_deck_load_flag_1.png", (0, 0), scale=0.7)]),
        label("_vLordCardCount", (266, 356), 16, colour=(255, 236, 150)),
        panel("UI_popup_alert_bg.png", (175, 126), (250, 48)),
        sprite("_sLordImage2", "UI_char_2_aldric_01.png", (74, 126), scale=0.6),
        label("_vLordName", (190, 136), 17),
        label("_vLordLevel", (190, 114), 14),
    ] + menu_button("_btnLordMenu", "onBtn_lordmenu", "_tLordChange", (96, 62), (140, 48),
                    extra=[group("_nIconLord", (0, 0), [sprite(None, "lobby_icon_lord.png", (44, 62), scale=0.45)]),
                           sprite("_sLockLord", "lobby_lock.png", (44, 62), scale=0.45)]) \
      + menu_button("_btnGeneralMenu", "onBtn_generalmenu", "_tDeck", (254, 62), (140, 48),
                    extra=[sprite("_sIconGeneral", "lobby_icon_general.png", (202, 62), scale=0.45),
                           sprite("_sLockGeneral", "lobby_lock.png", (202, 62), scale=0.45)])
    deck = [group("_nGenerals", (0, 0), [deck_slot(n) for n in range(1, 6)])]
    centre = [
        button("_btnGameMultiStart", "onBtn_gamemultistart", (520, 306), (230, 88), "button_start_multi.png",
               "button_start_multi_on.png"),
        label("_tGameMultiStart", (520, 306), 26),
        sprite("_sLockMulty", "lobby_lock.png", (422, 330), scale=0.5),
        group("_nEmptyEnergy", (620, 338), [sprite(None, "icon_reward_energy.png", (0, 0), scale=0.45),
                                            sprite(None, "lobby_alarm.png", (14, 12), scale=0.25)]),
        button("_btnGameSingleStart", "onBtn_gamesinglestart", (520, 246), (160, 40), "lobby_menu_button.png",
               "lobby_menu_button_on.png"),
        label("_tGameSingleStart", (520, 246), 15),
    ] + menu_button("_btnUnification", "onBtn_Unification", "_tUnification", (438, 218), (150, 48),
                    extra=[sprite("_sUnificationAlarm", "lobby_alarm.png", (506, 236), scale=0.3, visible=False)]) \
      + [group("_nBookShelf", (0, 0), menu_button("_btnBookShelf", "onBtn_BookShelf", "_tStaticBookShelf",
                                                  (602, 218), (150, 48)))]
    top = [
        group("_nodeNational", (0, 0), [
            button("_btnNationalBuff", "onBtn_NationalBuff", (450, 402), (200, 42), "lobby_menu_button.png",
                   "lobby_menu_button_on.png"),
            sprite("_sNationalIcon", "icon_general_chock.png", (372, 402), scale=0.45),
            label("_tNationalBuff", (458, 411), 12),
            label("_tBuffPercent", (458, 392), 14),
            sprite("_sBuffPercent", "lobby_buff_arrow.png", (530, 402), scale=0.3),
        ]),
        group("_achievementNode", (0, 0), menu_button("_btnAchievement", "onBtn_Achievement", "_tStaticAchievement",
                                                      (606, 402), (100, 40), text_size=13, events=PRESS)),
        group("_nDailyAchievement", (0, 0), menu_button("_btnMission", "onBtn_Mission", "_tStaticMission",
                                                        (606, 356), (100, 40), text_size=13, events=PRESS)),
        group("_nodeDaily", (0, 0), [sprite("_sDailyIcon", "icon_reward_coin.png", (372, 362), scale=0.4),
                                     label("_tDaily", (450, 362), 13)]),
        sprite("_sBoxState", "icon_reward_cube_01.png", (300, 402), scale=0.55),
        label("_tBoxState", (318, 390), 14, colour=(255, 236, 150)),
    ]
    column = named("menuColumn", (0, 0), [
        sprite("_sVipMark", "icon_vip_01.png", (690, 140), scale=0.35),
    ] + menu_button("_btnShop", "onBtn_shop", "_tShop", (738, 384), (104, 42))
      + menu_button("_btnItemMenu", "onBtn_Itemmenu", "_tItem", (738, 336), (104, 42),
                    extra=[sprite("_sIconItem", "lobby_icon_item.png", (694, 336), scale=0.4),
                           sprite("_sLockItem", "lobby_lock.png", (694, 336), scale=0.4)])
      + menu_button("_btnItemFriend", "onBtn_Itemfriend", "_tFriend", (738, 288), (104, 42))
      + menu_button("_btnRank", "onBtn_Rank", "_tStaticRankButtonLabel", (738, 240), (104, 42))
      + menu_button("_btnNotice", "onBtn_notice", "_tNotice", (738, 192), (104, 42), events=PRESS)
      + menu_button("_btnVip", "onBtn_Vip", "_tVip", (738, 144), (104, 42))
      + [group("_nGachaCard", (0, 0), menu_button("_btnGachaCard", "onBtn_GachaCard", "_tGachaCard", (738, 88),
                                                   (104, 52), text_size=13) +
               [group("_nFreeCard", (766, 110), [sprite(None, "lobby_free.png", (0, 0), scale=0.35)]),
                group("_nHotCard", (766, 110), [sprite(None, "lobby_hot.png", (0, 0), scale=0.35)])]),
         group("_nMonthlyGoldDay", (0, 0), menu_button("_btnMonthlyGoldDay", "onBtn_MonthlyGoldDay",
                                                       "_tMonthlyGoldDay", (738, 36), (104, 36), text_size=12) +
               [group("_nRemainDay", (780, 50), [label("_tRemainDay", (0, 0), 12, colour=(255, 236, 150))])]),
         group("_googlePlayNode", (0, 0), [button("_btnGoogleplay", "onBtn_Googleplay", (650, 36), (40, 40),
                                                  "lobby_platform.png")])],
        animations={"UIOut": {"position": move((0, 0), (160, 0), 0.25)},
                    "UIIn": {"position": move((160, 0), (0, 0), 0.25)}})
    web_exit = button("_webExitButton", "onWebExit", (768, 404), (40, 40), "UI_button_no.png", "UI_button_no_t.png")
    children = [node("LayerColor", None, None, color=[30, 46, 58], opacity=255, size=FULL),
                colour_layer((0, 0), (800, 170), (44, 66, 60))] + lord + deck + centre + top + [column, web_exit]
    return document("LobbyUI", children, [("UIOut", 0.25), ("UIIn", 0.25)])


# ---- the card containers ------------------------------------------------------------------------
def card_menu(cls, tabs):
    kids = [colour_layer((0, 0), (800, 430), (34, 50, 66)), colour_layer((0, 0), (800, 380), (44, 62, 80))]
    for tab, member in enumerate(tabs):
        kids.append(button(member, "onBtn_Tab", (110 + 190 * tab, 404), (180, 42), "lobby_tab.png",
                           "lobby_tab_on.png", tag=tab, zOrder=tab))
    return document(cls, kids, [("Default", 0.0)])


# ---- the stand-ins ------------------------------------------------------------------------------
def empty_page():
    return document("LobbyEmptyPage", [colour_layer((0, 0), (800, 430), (34, 50, 66)),
                                       label("_tTitle", (400, 236), 30, colour=(230, 236, 245))])


def empty_card_page():
    return document("LobbyEmptyCardPage", [colour_layer((10, 10), (780, 360), (52, 72, 92)),
                                           label("_tTitle", (400, 200), 26, colour=(230, 236, 245))])


def empty_popup():
    return document("LobbyEmptyPopUp", [
        node("LayerColor", None, None, color=[0, 0, 0], opacity=150, size=FULL),
        panel("UI_popup_notice_bg.png", (400, 240), (420, 240)),
        label("_tTitle", (400, 296), 24),
        button("_btnClose", "onBtn_close", (400, 170), (160, 50), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
        label("_tClose", (400, 170), 18),
    ])


LAYOUTS = {
    "LobbyUI": lobby,
    "UserInfoUI": top_bar,
    "GeneralMenuUI": lambda: card_menu("GeneralMenuUI", ["_tabChangeGeneral", "_tabComposeGeneral",
                                                         "_tabClassUpGeneral", "_tabSellGeneral"]),
    "LordMenuUI": lambda: card_menu("LordMenuUI", ["_tabCardChange", "_tabUpgrade", "_tabSell"]),
    "LobbyEmptyPage": empty_page,
    "LobbyEmptyCardPage": empty_card_page,
    "LobbyEmptyPopUp": empty_popup,
}


# ---- the loading picture ------------------------------------------------------------------------
def loading_picture():
    """800 x 480: a dark blue field with a lighter band across its middle, shown while the lobby hands
    over to the page a finished match asked for."""
    width, height = 800, 480
    rows = []
    for y in range(height):
        band = 200 <= y < 280
        edge = y < 6 or y >= height - 6
        colour = (210, 190, 110) if edge else ((70, 96, 140) if band else (26, 36, 60))
        rows.append(b"\x00" + bytes(colour) * width)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) +
            chunk(b"IEND", b""))


def render(doc):
    return json.dumps(doc, ensure_ascii=False, indent=1) + "\n"


def main():
    args = sys.argv[1:]
    outputs = {os.path.join(OUT, name + ".ccbi"): render(make()).encode("utf-8")
               for name, make in sorted(LAYOUTS.items())}
    outputs[os.path.join(PICTURES, "ingame_loading_01.png")] = loading_picture()
    if "--frames" in args:
        print("\n".join(sorted(FRAMES)))
        return 0
    if "--check" in args:
        stale = [path for path, data in outputs.items()
                 if not os.path.exists(path) or open(path, "rb").read() != data]
        if stale:
            sys.exit("out of date (run tools/gen_lobby_layouts.py): " + ", ".join(stale))
        return 0
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(PICTURES, exist_ok=True)
    for path, data in outputs.items():
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
