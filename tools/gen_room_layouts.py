#!/usr/bin/env python3
"""Writes the layouts of the multiplayer waiting room under assets/ccbi/Room/: GameRoomUI, the seat's
bubble GameRoomUIBubble, the cup and dice choosers' entry GameRoomUIItem and the invitation list
InviteFriendUI with its row InviteFriendButton, in the project's
JSON layout format (Engine/Layout/FORMAT.md), with every member, handler and timeline the screen binds:
the four seats across the top (frame, empty place with its invitation button, the seated player's lord,
name, owner badge, ready mark, bubble and owner count-down), the pre-game items at the bottom left (the
gold pack, the coin pack and the artifice with their prices, marks and the artifice panel), the emoticon
buttons in the middle, and the start or ready button with the count-down at the bottom right. Everything
lies inside the 800 x 480 screen. Run from anywhere; the output is committed:

    python3 tools/gen_room_layouts.py            # rewrite it
    python3 tools/gen_room_layouts.py --check    # fail when the committed file differs
    python3 tools/gen_room_layouts.py --frames   # print the sprite frames the layout names
"""
import os
import sys

import layout_output

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "assets", "ccbi", "Room")
FONT = "Helvetica-Bold"
FULL = {"width": 100, "height": 100, "unit": "percent"}
FRAMES = set()
EMOTICONS = 8  # the sample "room_emoticon" rows
SEAT_X = [105, 300, 495, 690]
ITEM = (112, 110)  # a chooser entry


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


def label(member, pos, size=16, align="center", anchor=None, colour=None, **props):
    n = node("Label", member, pos, text="", font=FONT, fontSize=size, hAlign=align, **props)
    if anchor is not None:
        n["anchor"] = list(anchor)
    if colour is not None:
        n["color"] = list(colour)
    return n


def button(member, handler, pos, size, frame, pressed=None, font=16, **props):
    FRAMES.add(frame)
    pressed = pressed or frame
    FRAMES.add(pressed)
    return node("ControlButton", member, pos, handler=handler, title={"normal": ""}, titleFontSize=font,
                background={"normal": frame, "highlighted": pressed, "selected": pressed},
                preferredSize=list(size), **props)


def colour_layer(pos, size, colour, opacity=255):
    return node("LayerColor", None, pos, color=list(colour), opacity=opacity, size=list(size))


def seat(n):
    x = SEAT_X[n - 1]
    empty = group("_nSlot_%d" % n, (x, 340), [button("_btnInviteFriend_%d" % n, "onBtn_invitefriend", (0, -70), (150, 30),
                                "lobby_menu_button.png", "lobby_menu_button_on.png", font=14, tag=n - 1)])
    player = group("_nPlayer_%d" % n, (x, 340), [
        sprite("_sLordImage_%d" % n, "UI_char_2_aldric.png", (0, 22), scale=1.3),
        panel("UI_popup_alert_bg.png", (0, -40), (160, 26)),
        label("_vPlayerName_%d" % n, (0, -40), 15),
        sprite("_sOwner_%d" % n, "lobby_level_badge.png", (-60, 64), scale=0.5),
        sprite("_sReady_%d" % n, "lobby_free.png", (50, 64), scale=0.4),
        label("_tReady_%d" % n, (50, 44), 13, colour=(150, 255, 150)),
    ])
    return group("_nPlayerSlot_%d" % n, (0, 0), [
        panel("UI_popup_alert_bg.png", (x, 340), (184, 176)),
        empty,
        player,
        group("_nodeBubbleCaption%d" % n, (x, 446), []),
        group("_nodePlayerCount%d" % n, (x + 70, 400), [
            label("_tPlayerCount%d" % n, (0, 0), 20, colour=(255, 236, 150))], visible=False),
    ])


def room():
    items = []
    for n in range(1, 4):
        x = 52 + 92 * (n - 1)
        items += [button("_btnRItem_%d" % n, "onBtn_rItem", (x, 150), (84, 70), "lobby_menu_button.png",
                         "lobby_menu_button_on.png", tag=n - 1),
                  label("_tRItem_Price_%d" % n, (x, 106), 14, colour=(255, 236, 150))]
    items += [
        sprite(None, "icon_navi_cash.png", (52, 160), scale=0.45),
        sprite(None, "icon_reward_coin.png", (144, 160), scale=0.45),
        sprite(None, "icon_reward_cube_01.png", (236, 160), scale=0.45),
        sprite("_sCheckGoldPack", "lobby_free.png", (80, 176), scale=0.35, visible=False),
        sprite("_sCheckCoinPack", "lobby_free.png", (172, 176), scale=0.35, visible=False),
        label("_tTiltePackage", (144, 206), 14, colour=(170, 220, 255)),
        label("_tStaticGinseng", (52, 192), 11), label("_tStaticPocket", (144, 192), 11),
        label("_tStaticCoupon", (236, 192), 11),
        panel("UI_popup_alert_bg.png", (144, 50), (280, 84)),
        label("_tTitleArtifice", (144, 80), 13, colour=(170, 220, 255)),
        label("_tArtificeName", (144, 62), 14),
        label("_tArtificeDesc", (144, 42), 11, dimensions=[260, 0]),
        label("_tArtificeChange_s", (145, 21), 11, colour=(20, 26, 34)),
        label("_tArtificeChange", (144, 22), 11, colour=(255, 236, 150)),
        group("_nBuyComplete", (0, 0), [
            sprite("_sEffectArtifice", "icon_reward_cube_01.png", (30, 62), scale=0.5),
            label("_tBuyComplete", (256, 80), 12, colour=(150, 255, 150)),
        ], visible=False),
    ]
    emoticons = []
    for n in range(1, EMOTICONS + 1):
        c, r = (n - 1) % 4, (n - 1) // 4
        x, y = 352 + 78 * c, 176 - 50 * r
        emoticons += [button("_btnMessage%d" % n, "onMessage", (x, y), (74, 44), "lobby_menu_button.png",
                             "lobby_menu_button_on.png", tag=n - 1),
                      label("_tEmoticonButtonDesc%d" % n, (x, y), 12, dimensions=[70, 0])]
    frame = [
        group("_nGameRoom", (0, 0), [colour_layer((298, 40), (320, 190), (40, 60, 78))]),
        group("_nTextBubble", (0, 0), emoticons),
        group("_nDadivedPlay", (0, 0), [label("_tDadivedPlay", (460, 130), 16)], visible=False),
    ]
    equipment = []
    for kind, x, picture, image in (("Cup", 372, "_sCup", "lobby_shop_cup_01.png"),
                                    ("Dice", 532, "_sDice", "UI_dice01_01.png")):
        equipment += [
            sprite(picture, image, (x - 44, 70), scale=0.45),
            label("_t" + kind, (x + 26, 86), 13, dimensions=[110, 0]),
            button("_btnChange" + kind, "onBtn_Change" + kind, (x + 26, 58), (96, 28), "lobby_menu_button.png",
                   "lobby_menu_button_on.png", font=13),
        ]
    choosers = []
    for kind, lower in (("Cup", "cup"), ("Dice", "dice")):
        # Placed by its centre, as the list's scroll layer reads the view's position.
        choosers += [
            node("LayerColor", "_n" + kind, (0, 0), color=[0, 0, 0], opacity=150, size=[800, 480], visible=False),
            node("Scale9Sprite", "_%sBackground" % lower, (400, 150), frame="UI_popup_alert_bg.png",
                 preferredSize=[620, 140], visible=False),
            node("ScrollView", "_scroll" + kind, (400, 150), viewSize=[600, ITEM[1]], direction="horizontal",
                 anchor=[0.5, 0.5], ignoreAnchor=False, visible=False),
        ]
    start = [
        button("_btnMultGameStart", "onBtn_multigamestart", (712, 140), (150, 76), "button_start_multi.png",
               "button_start_multi_on.png", font=20),
        sprite("_sGameLife", "icon_reward_energy.png", (650, 172), scale=0.45, visible=False),
        label("_tCountDown", (712, 80), 26, colour=(255, 236, 150)),
        group("_nReady", (712, 206), [sprite(None, "lobby_alarm.png", (0, 0), scale=0.5)], visible=False),
        button("_btnExit", "onBtn_exit", (712, 32), (150, 40), "lobby_menu_button.png", "lobby_menu_button_on.png",
               font=15),
    ]
    children = ([node("LayerColor", None, None, color=[30, 46, 58], opacity=255, size=FULL),
                 colour_layer((0, 0), (800, 236), (24, 36, 48))] +
                [seat(n) for n in range(1, 5)] + items + frame + equipment + start + choosers)
    doc = {"format": "morvel-layout", "version": 1,
           "root": {"type": "Layer", "class": "GameRoomUI", "size": FULL, "children": children},
           "sequences": [{"name": "UI_In", "length": 0.2}, {"name": "Ready", "length": 0.5},
                         {"name": "Default", "length": 0.1}, {"name": "GameStart", "length": 0.4}]}
    return doc


def bubble():
    # The phrase pops up over the seat, holds, fades, and hides itself at the end of "play".
    grow = [{"time": 0, "value": 0.4, "easing": "backOut"}, {"time": 0.2, "value": 1}]
    fade = [{"time": 0, "value": 255}, {"time": 1.7, "value": 255}, {"time": 2.0, "value": 0}]
    caption = group("_nodeBubbleCaption", (0, 0), [
        panel("UI_popup_alert_bg.png", (0, 0), (170, 36)),
        label("_tCaption", (0, 0), 14, dimensions=[160, 0]),
    ], animations={"play": {"scale": grow, "opacity": fade}}, cascadeOpacity=True)
    caption["children"][0]["member"] = "_sBubble"
    doc = {"format": "morvel-layout", "version": 1,
           "root": {"type": "Layer", "class": "GameRoomUIBubble", "size": [0, 0], "children": [caption]},
           "sequences": [{"name": "play", "length": 2.0,
                          "callbacks": [{"time": 2.0, "name": "onCallbackEnd"}]}]}
    return doc


def item():
    # One chooser entry, drawn around its centre: the button is the entry's size.
    w, h = ITEM
    children = [
        button("_btnItem", "onBtn_Item", (0, 0), (w, h), "UI_popup_alert_bg.png", "UI_popup_alert_bg.png"),
        sprite("_sEffect", "lobby_alarm.png", (0, 8), scale=0.9, opacity=140),
        sprite("_sCup", "lobby_shop_cup_01.png", (0, 12), scale=0.5),
        sprite("_sDice", "UI_dice01_01.png", (0, 12), scale=0.5),
        label("_tItemName", (0, -36), 12, dimensions=[w - 8, 0]),
        sprite("_sCheckIcon", "lobby_free.png", (w / 2 - 16, h / 2 - 16), scale=0.35),
    ]
    return {"format": "morvel-layout", "version": 1,
            "root": {"type": "Layer", "class": "GameRoomUIItem", "size": [0, 0], "children": children}}


INVITE_ROW = (380, 64)  # a row of the invitation list
INVITE_VIEW = (380, 256)


def invite_row():
    # A row, drawn from its lower left corner: the frame is the row's size.
    w, h = INVITE_ROW
    children = [
        node("Scale9Sprite", "_sframe", (w / 2, h / 2), frame="UI_popup_alert_bg.png", preferredSize=[w - 4, h - 4],
             size=[w, h]),
        sprite("_sUserConnect", "frame_util_user_on.png", (22, h / 2), scale=0.5),
        sprite("_sLordImage", "UI_char_2_aldric.png", (72, h / 2), scale=0.55),
        group("_nCharacterUpgrade", (72, h / 2), [
            sprite("_sCharacterUpgradeHat", "UI_char_2_aldric.png", (0, 0), scale=0.55),
            sprite("_sCharacterUpgradeCloth", "UI_char_2_aldric.png", (0, 0), scale=0.55)], visible=False),
        label("_tUserName", (110, h / 2 + 8), 15, align="left", anchor=(0, 0.5)),
        sprite("_sGrade", "lobby_playerbar_star_1.png", (110, h / 2 - 14), scale=0.5),
        button("_btnInviteFriend", "onBtn_invitefriend", (w - 70, h / 2), (120, 36), "lobby_menu_button.png",
               "lobby_menu_button_on.png", font=13),
    ]
    return {"format": "morvel-layout", "version": 1,
            "root": {"type": "Layer", "class": "InviteFriendButton", "size": [0, 0], "children": children}}


def invite_popup():
    vw, vh = INVITE_VIEW
    children = [
        node("LayerColor", None, (0, 0), color=[0, 0, 0], opacity=160, size=[800, 480]),
        panel("UI_popup_alert_bg.png", (400, 236), (420, 380)),
        # Placed by its centre, as the list's scroll layer reads the view's position.
        node("ScrollView", "_scrollView", (400, 268), viewSize=[vw, vh], direction="vertical", anchor=[0.5, 0.5],
             ignoreAnchor=False),
        node("LayerColor", "_nGradation", (400 - vw / 2, 268 - vh / 2), color=[24, 36, 48], opacity=160,
             size=[vw, 12]),
        button("_btnRefresh", "onBtn_refresh", (320, 90), (130, 40), "lobby_menu_button.png",
               "lobby_menu_button_on.png", font=15),
        button("_btnOK", "onBtn_ok", (480, 90), (130, 40), "lobby_menu_button.png", "lobby_menu_button_on.png",
               font=15),
    ]
    # The popup takes every touch over the room while it is open.
    return {"format": "morvel-layout", "version": 1,
            "root": {"type": "Layer", "class": "InviteFriendUI", "size": FULL, "children": children}}


LAYOUTS = {"GameRoomUI": room, "GameRoomUIBubble": bubble, "GameRoomUIItem": item,
           "InviteFriendButton": invite_row, "InviteFriendUI": invite_popup}


def main():
    return layout_output.main(LAYOUTS, OUT, FRAMES, "gen_room_layouts.py")


if __name__ == "__main__":
    sys.exit(main())
