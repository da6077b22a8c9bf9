#!/usr/bin/env python3
"""Writes the layouts of the lobby's item screens under assets/ccbi/Items/, in the project's JSON layout
format (Engine/Layout/FORMAT.md), with every member, handler and timeline the screens bind:

    ItemMenuUI     the item panel: the dice, cup and cube tabs and the cube badge over the cube tab
    LobbyCubeUI    the reward cube page: nine cube slots on the left, the selected cube's rewards, time,
                   prices and buttons on the right
    LobbyCubeItem  one reward row of the cube page's list
    ShopMenuUI     the shop: six tabs (two groups) along the panel's top edge
    ShopListUI     one shop tab: the product buttons in a row, the selected product's panel on the right
    ShopButton     one product of a shop tab
    CupPopupUI     the dice cup page: the cup strip along the top, the selected cup's stats, price or
                   equip button and upgrade step below it
    CupPopupItem   one cup of the cup page's strip
    DiceCupPreview the cup preview over the cup page: the cup's parts, its glow and the grades shown
    DicePopupUI    the fortune dice page: the dice strip along the top, the selected die's faces on the
                   left, its price, rental or equip panel on the right
    DicePopupItem  one die of the dice page's strip
    EventPopUp     a promotion pack's popup over the page that offers it: the picture pack, the starter
                   pack or the general pack, the close button and the "not today" box

Everything lies inside the 800 x 480 screen: the panel below the hub's 50-point top bar, its tabs along
the panel's top edge, its pages under them. Run from anywhere; the output is committed:

    python3 tools/gen_item_layouts.py            # rewrite them
    python3 tools/gen_item_layouts.py --check    # fail when a committed file differs
    python3 tools/gen_item_layouts.py --frames   # print the sprite frames the layouts name
"""
import os
import sys

import layout_output

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "ccbi", "Items")
FONT = "Helvetica-Bold"
FULL = {"width": 100, "height": 100, "unit": "percent"}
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


def group(member, pos, children, **props):
    return node("Node", member, pos, children, **props)


def sprite(member, frame, pos, **props):
    FRAMES.add(frame)
    return node("Sprite", member, pos, frame=frame, **props)


def label(member, pos, size=16, align="center", anchor=None, colour=None, **props):
    n = node("Label", member, pos, text="", font=FONT, fontSize=size, hAlign=align, **props)
    if anchor is not None:
        n["anchor"] = list(anchor)
    if colour is not None:
        n["color"] = list(colour)
    return n


def button(member, handler, pos, size, frame, pressed=None, **props):
    FRAMES.add(frame)
    pressed = pressed or frame
    FRAMES.add(pressed)
    return node("ControlButton", member, pos, handler=handler, title={"normal": ""}, titleFontSize=16,
                background={"normal": frame, "highlighted": pressed}, preferredSize=list(size), **props)


def colour_layer(pos, size, colour, opacity=255):
    return node("LayerColor", None, pos, color=list(colour), opacity=opacity, size=list(size))


def panel(frame, pos, size, member=None, **props):
    FRAMES.add(frame)
    return node("Scale9Sprite", member, pos, frame=frame, preferredSize=list(size), **props)


def document(cls, children, sequences=(), size=None):
    doc = {"format": "morvel-layout", "version": 1,
           "root": {"type": "Layer", "class": cls, "size": size or FULL, "children": children}}
    if sequences:
        doc["sequences"] = [{"name": name, "length": length} for name, length in sequences]
    return doc


# ---- the item panel -----------------------------------------------------------------------------
TAB_Y = 404  # the tabs' middle line, on the panel's top edge (the panel is 430 high under the top bar)


def item_menu():
    kids = [colour_layer((0, 0), (800, 430), (34, 50, 66)), colour_layer((0, 0), (800, 380), (44, 62, 80))]
    for tab, member in enumerate(["_tabDice", "_tabCup", "_tabCube"]):
        tab_button = button(member, "onBtn_Tab", (110 + 190 * tab, TAB_Y), (180, 42), "lobby_tab.png",
                            "lobby_tab_on.png", tag=tab, zOrder=tab)
        tab_button["background"]["disabled"] = "lobby_tab_on.png"  # the tab shown is off and lit
        kids.append(tab_button)
    # The cube badge on the cube tab's right end, above every tab.
    kids.append(group("_nCubeOpen", (556, TAB_Y + 4), [
        sprite(None, "icon_reward_cube_01.png", (0, 0), scale=0.5),
        label("_vCubeState", (14, -10), 15, colour=(255, 236, 150)),
    ], zOrder=10, visible=False))
    return document("ItemMenuUI", kids, [("Default", 0.0)])


# ---- the reward cube page -----------------------------------------------------------------------
# The page lies in the item panel under its tabs: 800 x 380 from the panel's bottom-left corner.
SLOT_W, SLOT_H = 118, 100
REWARD_ROW = (370, 58)
REWARD_VIEW = (370, 186)


def cube_slot(k):
    """Slot k (1-9): row by row from the top-left, three a row."""
    col, row = (k - 1) % 3, (k - 1) // 3
    x, y = 78 + col * 126, 310 - row * 108
    n = str(k)
    return [
        button(None, "onBtnCube", (x, y), (SLOT_W, SLOT_H), "UI_popup_bg_02.png", name="_btnSlot" + n,
               tag=k - 1),
        sprite("_sFrameSelected" + n, "card_frame_4.png", (x, y), scale=[1.7, 1.38], visible=False),
        group("_nEmptyCube" + n, (x, y), [label("_tEmptyCube" + n, (0, 0), 14, colour=(150, 160, 175))]),
        group("_nExistCube" + n, (x, y), [
            sprite("_sCube" + n, "icon_reward_cube_01.png", (0, 10), scale=0.75),
            label("_tCubeName" + n, (0, -36), 13),
        ]),
        group("_nOpening" + n, (x, y + 34), [
            colour_layer((-SLOT_W // 2 + 6, -11), (SLOT_W - 12, 22), (20, 28, 40), 200),
            label("_tOpening" + n, (0, 0), 13, colour=(255, 220, 120)),
        ], visible=False),
        node("LayerColor", "_sCubeDisabled" + n, (x - SLOT_W // 2, y - SLOT_H // 2), color=[0, 0, 0], opacity=150,
             size=[SLOT_W, SLOT_H], visible=False),
    ]


def cube_page():
    kids = [colour_layer((10, 10), (780, 362), (40, 58, 76))]
    for k in range(1, 10):
        kids += cube_slot(k)
    kids += [
        label("_tOpeningText", (22, 26), 14, align="left", anchor=(0, 0.5), colour=(200, 210, 225)),
        label("_vOpeningCount", (372, 26), 16, align="right", anchor=(1, 0.5), colour=(255, 230, 150)),
        panel("UI_popup_bg_01.png", (600, 238), (388, 236)),
        label("_tDescription", (600, 342), 15, colour=(230, 236, 245)),
        node("ScrollView", "_scrollView", (415, 138), viewSize=list(REWARD_VIEW), direction="vertical",
             clipping=True),
        label("_tTime", (420, 112), 15, align="left", anchor=(0, 0.5), colour=(200, 210, 225)),
        label("_vTime", (780, 112), 17, align="right", anchor=(1, 0.5), colour=(255, 236, 160)),
        group("_nDirectOpen", (0, 0), [
            button("_btnJade", "onBtnOpenJade", (505, 56), (170, 54), "UI_button_ok_02.png", "UI_button_ok_02_t.png"),
            sprite(None, "icon_reward_jade.png", (462, 56), scale=0.45),
            label("_vJade", (520, 56), 18),
            button("_btnCash", "onBtnUseCash", (695, 56), (170, 54), "UI_button_ok_04.png", "UI_button_ok_04_t.png"),
            sprite(None, "icon_reward_cash.png", (652, 56), scale=0.45),
            label("_vCash", (710, 56), 18),
        ], visible=False),
        group("_nCubeOpen", (0, 0), [
            button("_btnCube", "onBtnCubeOpen", (600, 56), (220, 56), "UI_button_ok_01.png",
                   "UI_button_ok_01_t.png"),
        ]),
    ]
    return document("CubeUI", kids, [("Default", 0.5)])


def cube_item():
    w, h = REWARD_ROW
    kids = [
        node("LayerColor", "_layerSize", (0, 0), color=[28, 40, 54], opacity=200, size=[w, h]),
        group("_nItem", (32, h // 2), [sprite("_sItem", "icon_reward_coin.png", (0, 0), scale=0.45)]),
        group("_nLord", (32, h // 2), [
            sprite("_sBack", "card_bg_1.png", (0, 0)),
            sprite("_sFace", "card_bg_1.png", (0, 0)),
            sprite("_sFrame", "card_frame_1.png", (0, 0)),
            label("_tName", (0, -72), 30),
            label("_tLevelBack", (-52, 74), 34),
            label("_tLevel", (-52, 74), 30),
        ], visible=False),
        label("_tDescription", (66, h // 2), 15, align="left", anchor=(0, 0.5), colour=(230, 236, 245)),
        label("_vAmount", (w - 12, h // 2), 17, align="right", anchor=(1, 0.5)),
        label("_vAmountLong", (w - 12, h // 2), 17, align="right", anchor=(1, 0.5)),
    ]
    return document("CubeRewardItem", kids, size=[w, h])


# ---- the shop -----------------------------------------------------------------------------------
SHOP_BUTTON = (130, 210)
SHOP_TABS = ["_tabLord", "_tabGeneral", "_tabCash", "_tabCoin", "_tabMaterial", "_tabVip"]
SHOP_ICONS = [("_sIconLord", "card_bg_1.png"), ("_sIconGeneral", "card_bg_1.png"),
              ("_sIconCash", "icon_reward_cash.png"), ("_sIconCoin", "icon_reward_coin.png"),
              ("_sIconMaterial", "icon_reward_jade.png")]


def shop_menu():
    kids = [colour_layer((0, 0), (800, 430), (34, 50, 66))]
    # The card group (tabs 0, 1) and the item group (tabs 2 to 5) share the places from the left.
    for tab, member in enumerate(SHOP_TABS):
        place = tab if tab <= 1 else tab - 2
        tab_button = button(member, "onBtn_Tab", (110 + 190 * place, TAB_Y), (180, 42), "lobby_tab.png",
                            "lobby_tab_on.png", tag=tab, zOrder=tab, visible=False)
        tab_button["background"]["disabled"] = "lobby_tab_on.png"
        kids.append(tab_button)
        if tab < len(SHOP_ICONS):
            icon_member, frame = SHOP_ICONS[tab]
            kids.append(sprite(icon_member, frame, (40 + 190 * place, TAB_Y), scale=0.3, zOrder=10, visible=False))
    return document("ShopMenuUI", kids, [("Default", 0.0)])


def shop_stat_lines():
    # Five stat lines (caption, gauge, value) in the strip under the product buttons.
    kids = []
    for k in range(1, 6):
        y = 78 - (k - 1) * 15
        kids += [
            label("_tStatDesc%d" % k, (30, y), 13, align="left", anchor=(0, 0.5), colour=(230, 236, 245)),
            colour_layer((200, y - 5), (240, 10), (24, 34, 46)),
            group("_nStatGage%d" % k, (200, y - 5), [colour_layer((0, 0), (240, 10), (90, 200, 120))]),
            label("_vStatValue%d" % k, (515, y), 13, align="right", anchor=(1, 0.5), colour=(255, 236, 160)),
        ]
    return kids


def shop_dice_faces():
    # The six faces of a VIP dice in the strip under the product buttons; the special face glows.
    kids = []
    for k in range(1, 7):
        x = 60 + (k - 1) * 82
        kids += [
            group("_nEffect%d" % k, (x, 48), [colour_layer((-26, -26), (52, 52), (255, 210, 90), 150)],
                  visible=False),
            sprite("_sFortuneDice%d" % k, FACE_FRAME, (x, 48), scale=0.7),
            sprite("_sFortuneDiceAni%d" % k, FACE_FRAME, (x, 48), scale=0.8, visible=False),
        ]
    return kids


def shop_list():
    w, h = SHOP_BUTTON
    kids = [
        colour_layer((0, 0), (800, 380), (44, 62, 80)),
        node("ScrollView", "_scrollView", (10, 90), viewSize=[520, h], direction="horizontal", clipping=True),
        node("Node", "_nScrollFrame", (10, 90)),
        panel("UI_popup_bg_01.png", (665, 200), (250, 340)),
        group("_nInfo", (0, 0), [
            label("_tProductNameBasic", (665, 340), 18, colour=(255, 236, 160)),
            label("_tProductDescBasic", (665, 290), 14, colour=(230, 236, 245), dimensions=[230, 80]),
        ]),
        group("_nInfoLong", (0, 0), [
            label("_tProductNameLong", (665, 340), 18, colour=(255, 236, 160)),
            label("_tProductDescLong", (665, 260), 13, colour=(230, 236, 245), dimensions=[230, 140]),
        ], visible=False),
        group("_nPossesion", (665, 200), [label("_tStaticPossesionLabel", (0, 0), 15, colour=(150, 230, 150))],
              visible=False),
        group("_nNeedLevel", (665, 180), [
            label("_tStaticLabelNeed", (-20, 0), 14),
            label("_vNeedLevel", (80, 0), 14),
        ], visible=False),
        group("_nDetail", (665, 222), [
            button("_btnDetail", "onBtn_Detail", (0, 0), (200, 40), "UI_button_ok_02.png", "UI_button_ok_02_t.png"),
            label("_tStaticDetailDesc", (0, 0), 14),
        ], visible=False),
        group("_nodeDiceInfo", (0, 0), shop_dice_faces(), visible=False),
        group("_nStat", (0, 0), shop_stat_lines(), visible=False),
        group("_nDice", (0, 0), [], visible=False),
        group("_nGeneralButton", (0, 0), [
            group("_nJadeGeneral", (600, 60), [
                button("_btnJadeGeneral", "onBtn_BuyGeneralCard", (0, 0), (120, 56), "UI_button_ok_02.png",
                       "UI_button_ok_02_t.png", tag=1),
                label("_tJadeGeneral", (0, 10), 14),
                label("_tJadeGeneralPrice", (0, -12), 14, colour=(255, 236, 160)),
            ]),
            group("_nCashGeneral", (730, 60), [
                button("_btnCashGeneral", "onBtn_BuyGeneralCard", (0, 0), (120, 56), "UI_button_ok_01.png",
                       "UI_button_ok_01_t.png", tag=0),
                label("_tCashGeneral", (0, 10), 14),
                label("_tCashGeneralPrice", (0, -12), 14, colour=(255, 236, 160)),
            ]),
        ], visible=False),
        group("_nFreeLord", (665, 170), [
            button("_btnFreeLord", "onBtn_FreeLord", (0, 0), (200, 44), "UI_button_ok_02.png",
                   "UI_button_ok_02_t.png", tag=2),
        ], visible=False),
        group("_nFreeGeneral", (665, 170), [
            button("_btnFreeGeneral", "onBtn_FreeGeneral", (0, 0), (200, 44), "UI_button_ok_02.png",
                   "UI_button_ok_02_t.png", tag=2),
        ], visible=False),
        group("_nUnDice", (0, 0), [
            sprite("_sMoneyIcon", "icon_reward_cash.png", (590, 112), scale=0.4),
            label("_vPrice", (680, 112), 18, colour=(255, 236, 160)),
            label("_tSymbolPrice", (665, 112), 18, colour=(255, 236, 160)),
            button("_btnBuy", "onBtn_Buy", (665, 60), (220, 56), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
            group("_nLabelBuy", (665, 60), [label("_tLabelBuy", (0, 0), 18)]),
        ]),
    ]
    return document("ShopListUI", kids, [("Default", 0.0)])


def shop_button():
    w, h = SHOP_BUTTON
    cx, cy = w // 2, h // 2
    kids = [
        button("_btnItem", "onBtn_Select", (cx, cy), (w - 6, h - 6), "UI_popup_bg_02.png"),
        sprite("_sButton", "icon_reward_coin.png", (cx, cy + 20), scale=0.8),
        sprite("_sFrameSelected", "card_frame_4.png", (cx, cy), scale=[1.9, 2.9], visible=False),
        group("_nNameTag", (cx, h - 22), [colour_layer((-58, -12), (116, 24), (20, 28, 40), 200)]),
        label("_tLargeDescription", (cx, h - 22), 13, colour=(255, 236, 160)),
        label("_vAmount", (cx, 62), 16),
        group("_nBonus", (cx, 44), [
            label("_tStaticBonus", (-20, 0), 12, colour=(150, 230, 150)),
            label("_tBonusValue", (30, 0), 12, colour=(150, 230, 150)),
        ], visible=False),
        sprite("_sMoneyIcon", "icon_reward_cash.png", (22, 20), scale=0.3),
        label("_vPrice", (cx + 10, 20), 15, colour=(255, 236, 160)),
        label("_tSymbolPrice", (cx, 20), 15, colour=(255, 236, 160)),
        node("LayerColor", "_layerDisable", (3, 3), color=[0, 0, 0], opacity=150, size=[w - 6, h - 6],
             visible=False),
        group("_nodePossesionLabel", (cx, cy), [label("_tPossesionLabel", (0, 0), 15, colour=(150, 230, 150))],
              visible=False),
        group("_nRemainTime", (cx, cy - 8), [label("_tRemainTime", (0, 0), 13, colour=(255, 200, 120))],
              visible=False),
        group("_nVipAmount", (cx, 40), [label("_vVipBuy", (0, 0), 13)], visible=False),
        group("_nNeedLevel", (cx, cy + 40), [
            label("_tStaticLevelLimit", (0, 8), 12),
            label("_vNeedLevel", (0, -8), 12),
        ], visible=False),
        group("_nEquipedTime", (cx, cy), [label("_tEquipedTime", (0, 0), 12)], visible=False),
    ]
    return document("ShopButton", kids, size=[w, h])

# ---- the dice cup page --------------------------------------------------------------------------
CUP_ITEM = (120, 150)
CUP_VIEW = (780, 150)


def help_button(pos):
    b = button("_btnHelp", "onBtn_Help", pos, (30, 30), "UI_button_ok_04.png", "UI_button_ok_04_t.png")
    b["title"] = {"normal": "?"}
    return b


def cup_page():
    kids = [colour_layer((10, 10), (780, 362), (40, 58, 76)),
            node("ScrollView", "_scrollCupList", (10, 214), viewSize=list(CUP_VIEW), direction="horizontal",
                 clipping=True),
            panel("UI_popup_bg_01.png", (210, 108), (390, 196)),
            label("_tCupName", (30, 188), 18, align="left", anchor=(0, 0.5), colour=(255, 236, 160)),
            group("_nodeEquipedNotice", (380, 188), [
                label("_tStaticTextEquipedNoticeLabel", (0, 0), 14, align="right", anchor=(1, 0.5),
                      colour=(150, 230, 150))], visible=False)]
    for k in range(1, 6):
        y = 160 - (k - 1) * 28
        kids += [
            label("_tStatDesc%d" % k, (30, y), 14, align="left", anchor=(0, 0.5), colour=(230, 236, 245)),
            colour_layer((190, y - 6), (140, 12), (24, 34, 46)),
            group("_nStatGage%d" % k, (190, y - 6), [colour_layer((0, 0), (140, 12), (90, 200, 120))]),
            label("_vCupStatValue%d" % k, (380, y), 15, align="right", anchor=(1, 0.5), colour=(255, 236, 160)),
        ]
    kids += [
        panel("UI_popup_bg_01.png", (600, 108), (370, 196)),
        label("_tCurrentEnchanceStep", (600, 186), 14, colour=(230, 236, 245)),
        label("_tNextEnchanceStep", (600, 162), 14, colour=(150, 230, 150)),
        label("_tStaticComposeCost", (470, 132), 13, align="left", anchor=(0, 0.5), colour=(200, 210, 225)),
        sprite("_sCostIcon", "icon_navi_coin.png", (610, 132), scale=0.4),
        label("_vValueComposeCost", (630, 132), 14, align="left", anchor=(0, 0.5)),
        sprite(None, "icon_reward_glaze.png", (700, 132), scale=0.4),
        label("_vStuffAmount", (720, 132), 14, align="left", anchor=(0, 0.5)),
        button("_btnCompose", "onCompose", (520, 40), (150, 50), "UI_button_ok_02.png", "UI_button_ok_02_t.png"),
        button("_btnDetail", "onBtn_Detail", (690, 40), (150, 50), "UI_button_ok_04.png", "UI_button_ok_04_t.png"),
        help_button((770, 190)),
        group("_nBuy", (0, 0), [
            sprite("_sMoneyIcon", "icon_navi_coin.png", (470, 92), scale=0.4),
            label("_vPrice", (490, 92), 16, align="left", anchor=(0, 0.5)),
            button("_btnBuy", "onBuy", (690, 92), (150, 40), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
            label("_tLabelBuy", (690, 92), 15),
            group("_nNeedLevel", (690, 92), [
                label("_tStaticLabelNeed", (-12, 0), 14),
                label("_vNeedLevel", (56, 0), 14, colour=(255, 120, 100)),
            ], visible=False),
        ], visible=False),
        group("_nEquip", (0, 0), [
            button("_btnEquip", "onDoEquip", (600, 92), (200, 40), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
        ]),
    ]
    return document("SelectCupPopUp", kids, [("Default", 0.0)])


def cup_item():
    w, h = CUP_ITEM
    cx = w // 2
    kids = [
        node("LayerColor", "_layerSize", (0, 0), color=[28, 40, 54], opacity=0, size=[w, h]),
        button("_btn", "onTouchItem", (cx, h // 2), (w - 8, h - 8), "UI_popup_bg_02.png"),
        group("_nEnchance", (cx, 80), [sprite("_sGlowImage", "UI_game_cup1_02.png", (0, 0), scale=1.1)],
              visible=False),
        sprite("_sCupImage", "UI_game_cup1_02.png", (cx, 80)),
        label("_tCupName", (cx, 22), 14, colour=(255, 236, 160)),
        sprite("_sFrameSelected", "card_frame_4.png", (cx, h // 2), scale=[1.8, 2.37], visible=False),
        group("_nodeEquipedLabel", (cx, h - 18), [
            colour_layer((-46, -10), (92, 20), (20, 60, 30), 220),
            label("_tEquipedLabel", (0, 0), 12, colour=(150, 230, 150))], visible=False),
        group("_nodePossesionLabel", (cx, h - 18), [
            colour_layer((-46, -10), (92, 20), (20, 28, 40), 220),
            label("_tPossesionLabel", (0, 0), 12, colour=(200, 210, 225))], visible=False),
        node("LayerColor", "_layerDisable", (4, 4), color=[0, 0, 0], opacity=140, size=[w - 8, h - 8],
             visible=False),
    ]
    return document("CupItem", kids, size=[w, h])



def cup_preview():
    kids = [colour_layer((0, 0), (800, 380), (0, 0, 0), 170),
            panel("UI_popup_bg_01.png", (400, 190), (360, 330)),
            label("_tCupNameBack", (402, 318), 20, colour=(40, 20, 10)),
            label("_tCupName", (400, 320), 20, colour=(255, 236, 160)),
            group("_nEnchance", (400, 190), [
                sprite("_sGlowImageBack", "UI_game_cup1_02.png", (0, 0), scale=1.6),
                sprite("_sGlowImage", "UI_game_cup1_02.png", (0, 0), scale=1.4)], visible=False),
            sprite("_sCup1", "UI_game_cup1_01.png", (400, 170)),
            sprite("_sCup2", "UI_game_cup1_02.png", (400, 190)),
            sprite("_sCup3", "UI_game_cup1_03.png", (400, 215)),
            label("_tEnchanceStep", (400, 100), 16, colour=(230, 236, 245)),
            button("_btnClose", "onBtn_Close", (400, 56), (160, 46), "UI_button_ok_01.png", "UI_button_ok_01_t.png")]
    sequences = [("ButtonClick", 0.2), ("Shake", 0.5), ("ShakeEnd", 0.3), ("ShakeEnd4", 0.3), ("ShakeEnd5", 0.3),
                 ("ShakeEnd6", 0.3), ("ShakeEnd7", 0.3), ("Open", 0.6)]
    return document("DiceCupPreviewUI", kids, sequences)


# ---- the fortune dice page ----------------------------------------------------------------------
DICE_ITEM = (120, 150)
DICE_VIEW = (780, 150)
FACE_FRAME = "UI_game_dice01_num_zero.png"


def dice_page():
    kids = [colour_layer((10, 10), (780, 362), (40, 58, 76)),
            node("ScrollView", "_scrollDiceList", (10, 214), viewSize=list(DICE_VIEW), direction="horizontal",
                 clipping=True),
            panel("UI_popup_bg_01.png", (210, 108), (390, 196)),
            label("_tDiceName", (30, 188), 18, align="left", anchor=(0, 0.5), colour=(255, 236, 160)),
            group("_nodeEquipedNotice", (380, 188), [
                label("_tStaticTextEquipedNoticeLabel", (0, 0), 14, align="right", anchor=(1, 0.5),
                      colour=(150, 230, 150))], visible=False),
            label("_tDiceDesc", (30, 158), 14, align="left", anchor=(0, 0.5), colour=(230, 236, 245))]
    for k in range(1, 7):
        x = 50 + (k - 1) * 62
        kids += [
            group("_nEffect%d" % k, (x, 84), [colour_layer((-28, -28), (56, 56), (255, 210, 90), 150)],
                  visible=False),
            sprite("_sFortuneDice%d" % k, FACE_FRAME, (x, 84), scale=0.8),
            sprite("_sFortuneDiceAni%d" % k, FACE_FRAME, (x, 84), scale=0.9, visible=False),
        ]
    kids += [
        panel("UI_popup_bg_01.png", (600, 108), (370, 196)),
        help_button((770, 190)),
        group("_nBuy", (0, 0), [
            sprite("_sMoneyIcon", "icon_reward_cash.png", (540, 150), scale=0.4),
            label("_vPrice", (560, 150), 17, align="left", anchor=(0, 0.5)),
            button("_btnBuy", "onBuy", (600, 92), (200, 44), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
            label("_tLabelBuy", (600, 92), 15),
        ], visible=False),
        group("_nRental", (0, 0), [
            group("_nAlways", (0, 0), [
                button("_btnAlways", "onBuy", (520, 166), (140, 40), "UI_button_ok_01.png",
                       "UI_button_ok_01_t.png"),
                label("_tAlways", (520, 166), 14),
                sprite(None, "icon_reward_cash.png", (620, 166), scale=0.35),
                label("_tAlwaysPrice", (640, 166), 15, align="left", anchor=(0, 0.5)),
            ]),
            group("_nOneDay", (0, 0), [
                button("_btnOneDay", "onBtn_Rental", (520, 116), (140, 40), "UI_button_ok_02.png",
                       "UI_button_ok_02_t.png"),
                label("_tOneDay", (520, 116), 14),
                sprite(None, "icon_reward_cash.png", (620, 116), scale=0.35),
                label("_tOneDayPrice", (640, 116), 15, align="left", anchor=(0, 0.5)),
            ]),
            button("_btnRentalEquip", "onDoEquip", (600, 50), (200, 40), "UI_button_ok_04.png",
                   "UI_button_ok_04_t.png"),
        ], visible=False),
        group("_nNeedLevel", (600, 92), [
            label("_tStaticLabelNeed", (-12, 0), 14),
            label("_vNeedLevel", (56, 0), 14, colour=(255, 120, 100)),
        ], visible=False),
        group("_nRewardUnification", (600, 30), [
            label("_tStaticRewardUnification", (0, 0), 14, colour=(224, 196, 154))], visible=False),
        group("_nEquip", (0, 0), [
            button("_btnEquip", "onDoEquip", (600, 92), (200, 44), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
        ]),
    ]
    return document("SelectDicePopUp", kids, [("Default", 0.0)])


def dice_item():
    w, h = DICE_ITEM
    cx = w // 2
    kids = [
        node("LayerColor", "_layerSize", (0, 0), color=[28, 40, 54], opacity=0, size=[w, h]),
        button("_btnTouchItem", "onTouchItem", (cx, h // 2), (w - 8, h - 8), "UI_popup_bg_02.png"),
        sprite("_sDiceImage", "UI_dice01_01.png", (cx, 82)),
        label("_tDiceName", (cx, 24), 14, colour=(255, 236, 160)),
        sprite("_sFrameSelected", "card_frame_4.png", (cx, h // 2), scale=[1.8, 2.37], visible=False),
        group("_nCaption", (cx, 44), [label("_tDiceCaption", (0, 0), 11, colour=(200, 210, 225))], visible=False),
        group("_nodeEquipedLabel", (cx, h - 18), [
            colour_layer((-46, -10), (92, 20), (20, 60, 30), 220),
            label("_tEquipedLabel", (0, 0), 12, colour=(150, 230, 150))], visible=False),
        group("_nodePossesionLabel", (cx, h - 18), [
            colour_layer((-46, -10), (92, 20), (20, 28, 40), 220),
            label("_tPossesionLabel", (0, 0), 12, colour=(200, 210, 225))], visible=False),
        node("LayerColor", "_layerDisable", (4, 4), color=[0, 0, 0], opacity=140, size=[w - 8, h - 8],
             visible=False),
        group("_nEquipedTime", (cx, 118), [
            colour_layer((-50, -10), (100, 20), (60, 40, 20), 220),
            label("_tEquipedTime", (0, 0), 12, colour=(255, 200, 120))], visible=False),
    ]
    return document("DiceItem", kids, size=[w, h])


# ---- a promotion pack's popup -------------------------------------------------------------------
def pack_lines(prefix, count, top):
    kids = []
    for k in range(1, count + 1):
        y = top - (k - 1) * 30
        kids += [label("_t%s%d_s" % (prefix, k), (262, y - 1), 15, align="left", anchor=(0, 0.5), colour=(20, 20, 20)),
                 label("_t%s%d" % (prefix, k), (260, y), 15, align="left", anchor=(0, 0.5), colour=(240, 240, 240))]
    return kids


def event_popup():
    cash = (255, 236, 160)
    starter = [
        label("_tStarterTitle", (400, 318), 20, colour=cash),
        label("_tStarterDesc", (400, 290), 14, colour=(230, 236, 245)),
    ] + pack_lines("Starter", 4, 250) + [
        # The two counts: the material's and the gold's (lines 3 and 4).
        label("_tStarterCount1", (520, 190), 15, align="right", anchor=(1, 0.5), colour=cash),
        label("_tStarterCount2", (520, 160), 15, align="right", anchor=(1, 0.5), colour=cash),
        button("_btnStarter", "onBtn_Image", (400, 112), (200, 46), "UI_button_ok_01.png", "UI_button_ok_01_t.png"),
        label("_tStarterPurchase", (400, 112), 16),
        label("_tStarterCost", (560, 112), 15, colour=cash),
    ]
    general = [
        label("_tGeneralTitle", (400, 318), 20, colour=cash),
        label("_tGeneralDesc", (400, 290), 14, colour=(230, 236, 245)),
    ] + pack_lines("General", 3, 250) + [
        label("_tGeneralCount%d" % k, (520, 280 - 30 * k), 15, align="right", anchor=(1, 0.5), colour=cash)
        for k in range(1, 4)] + [
        button("_btnGeneralUp", "onBtn_Image", (400, 112), (200, 46), "UI_button_ok_01.png",
               "UI_button_ok_01_t.png"),
        label("_tGeneralPurchase", (400, 112), 16),
        label("_tGeneralCost", (560, 112), 15, colour=cash),
    ]
    kids = [
        colour_layer((0, 0), (800, 380), (0, 0, 0), 170),
        panel("UI_popup_bg_01.png", (400, 200), (460, 330)),
        node("LayerColor", "_layerColor", (400, 190), color=[20, 28, 40], opacity=0, size=[400, 220],
             anchor=[0.5, 0.5], ignoreAnchor=False),
        button("_btnImage", "onBtn_Image", (400, 212), (400, 220), "UI_popup_bg_02.png"),
        group("_nRoot", (0, 0), []),  # the pack's picture, over the button it is bought by
        group("_nStarterPack", (0, 0), starter, visible=False),
        group("_nGeneralPack", (0, 0), general, visible=False),
        button("_btnCheckBox", "onBtn_CheckBox", (206, 60), (28, 28), "UI_button_ok_04.png", "UI_button_ok_04_t.png"),
        label("_tCheckBox", (228, 60), 14, align="left", anchor=(0, 0.5), colour=(230, 236, 245)),
        button("_btnOK", "onBtn_OK", (560, 60), (150, 44), "UI_button_ok_02.png", "UI_button_ok_02_t.png"),
    ]
    return document("EventPopUp", kids)

LAYOUTS = {
    "ItemMenuUI": item_menu,
    "LobbyCubeUI": cube_page,
    "LobbyCubeItem": cube_item,
    "ShopMenuUI": shop_menu,
    "ShopListUI": shop_list,
    "ShopButton": shop_button,
    "CupPopupUI": cup_page,
    "CupPopupItem": cup_item,
    "DiceCupPreview": cup_preview,
    "DicePopupUI": dice_page,
    "DicePopupItem": dice_item,
    "EventPopUp": event_popup,
}


def main():
    return layout_output.main(LAYOUTS, OUT, FRAMES, "gen_item_layouts.py")


if __name__ == "__main__":
    sys.exit(main())
