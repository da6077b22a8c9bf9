#!/usr/bin/env python3
"""Writes the sample atlases: assets/Atlas/<name>.plist and the texture <name>.png it names, each frame's
cell drawn as what it stands for (tools/sample_art.py); and docs/atlas_preview.html, a page that shows
every frame with its name, for people.

Each atlas is an XML property list (format 2) naming every frame the sprite-image setters and the busy
spinner can ask for, laid out on a grid of equal cells of one texture. Names that depend on game data
(lord and general resource names, cup and dice art numbers, shop and dice images, emblems, flags) are
read from the sample tables in assets/data. Run from anywhere; the output is committed:

    python3 tools/gen_atlases.py            # rewrite assets/Atlas/*.plist and *.png and the preview
    python3 tools/gen_atlases.py --check    # fail when a committed file differs
"""
import html
import json
import multiprocessing
import os
import re
import struct
import sys
import zlib

import sample_art

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DATA = os.path.join(ROOT, "assets", "data")
OUT = os.path.join(ROOT, "assets", "Atlas")
CELL = 64
COLUMNS = 32


def table(name):
    with open(os.path.join(DATA, name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def seats():
    return range(1, 5)  # colour index + 1


POSES = ["03", "02", "01"]


def card_set(lords, generals):
    names = ["card_general_frame.png", "card_general_frame_1.png"]
    names += ["card_gen_lv_%s.png" % g for g in "cbas"]
    names += ["card_general_bg_%s.png" % g for g in "cbas"]
    names += ["card_gen_na_%s.png" % n for n in ("chock", "we", "oh", "nutral")]
    names += ["icon_general_%s.png" % n for n in ("chock", "we", "oh", "nu")]
    names += ["button_general_%s.png" % n for n in ("health", "power", "intel")]
    portraits = sorted(set(r["resource"] for r in generals) | set(r["resource"] for r in lords))
    for res in portraits:
        names += ["UI_char_%s.png" % res, "UI_sin_char_%s.png" % res, "UI_char_2_%s.png" % res]
        names += ["UI_char_2_%s_%s.png" % (res, e) for e in ("01", "02", "04", "05", "06")]
    grades = sorted(set(r["grade"] for r in lords)) + [6, 7]
    names += ["card_bg_%d.png" % g for g in grades] + ["card_frame_%d.png" % g for g in grades]
    for r in lords:
        if r["grade"] > 4 and r["unique_id"] != 11:
            names += ["char_up_%s_01.png" % r["resource"], "char_up_%s_02.png" % r["resource"]]
    names += ["lobby_load_jin_unlock.png", "lobby_load_jin_lock.png"]
    names += ["card_increase_bg_card_gn_result.png", "card_increase_bg_card_gn.png"]
    names += ["card_change_thumbnail_%d.png" % n for n in range(0, 11)]
    names += ["lobby_book_title_%02d.png" % g for g in grades] + ["lobby_book_bot_%02d.png" % g for g in grades]
    names += ["lobby_deck_load_flag_%d.png" % n for n in range(0, 6)]
    names += ["icon_skill_%s.png" % p for p in sorted(set(r["passive"] for r in lords))]
    names += ["%s.png" % w for w in sorted(set(r["weapon"] for r in generals))]
    # The lord pages and the collection book name a lord's skill icon by the lord's picture name.
    names += ["icon_skill_%s.png" % res for res in sorted(set(r["resource"] for r in lords))]
    return names


def ingame_set(lords, chests):
    names = []
    for res in sorted(set(r["resource"] for r in lords)):
        names += ["ingame_char_%s.png" % res, "ingame_char_%s_up_01.png" % res]
        for c in seats():
            names += ["ingame_char_%s_color%d_%s.png" % (res, c, m) for m in POSES]
            names += ["in_char_%s_color%d_01_0%d.png" % (res, c, n) for n in range(1, 10)]
            for m in POSES:
                names.append("in_char_%s_color%d_%s_00.png" % (res, c, m))
            for m in POSES[:2]:
                names += ["in_char_%s_color%d_%s_0%d.png" % (res, c, m, k) for k in (0, 1, 2, 4, 5, 6)]
        names += ["ingame_char_%s_up_%s.png" % (res, m) for m in POSES]
        for m in POSES:
            names.append("in_char_%s_up_%s_00.png" % (res, m))
        for m in POSES[:2]:
            names += ["in_char_%s_up_%s_%02d.png" % (res, m, k) for k in (0, 1, 2, 4, 5, 6)]
    for c in seats():
        names += ["frame_util_arrow_ingame_0%d.png" % c, "ingame_focus_eff_0%d.png" % c,
                  "ingame_focus_bg_0%d.png" % c, "ingame_focus_fire_0%d.png" % c]
        names += ["ingame_flag_color%d_%02d.png" % (c, n) for n in range(1, 11)]
    names += ["UI_ingame_box_icon_%02d.png" % n for n in sorted(set(r["icon"] for r in chests))]
    names += ["icon_ingame_castle.png"] + ["icon_ingame_castle_%d.png" % s for s in range(1, 5)]
    names += ["UI_ingame_profile_star_%d.png" % n for n in range(0, 6)]
    # The parts of the board figure that no setter fills: horse passive, step dust, waiting marks and
    # the result panels.
    for d in ("up", "down"):
        names += ["ingame_horse_%s_01.png" % d, "ingame_horse_%s_02.png" % d, "ingame_horse_effect_%s.png" % d,
                  "ingame_move_effect_%s.png" % d]
    names += ["ingame_wait_dice_bg.png", "ingame_wait_casino.png"]
    names += ["ingame_panel_%s.png" % p for p in ("recovery", "library", "casino", "artifice")]
    return names


def dice_set(cups, dice):
    names = ["button_battle_red.png", "button_battle_red_on.png"]
    cup_numbers = sorted(set(r["image_number"] for r in cups))
    for n in cup_numbers:
        names += ["UI_game_gage_%02d.png" % n, "UI_game_gage_bg_%02d.png" % n]
        names += ["UI_game_cup%d_%02d.png" % (n, k) for k in (1, 2, 3)]
    endings = ["zero", "plusone", "plustwo", "plusthree", "plusfour", "plusfive", "plussix", "minusone",
               "onemore", "lucky", "bad", "artifice", "volunteer", "poison"]
    for r in dice:
        d = r["id"]
        names += ["UI_game_dice%02d_%02d.png" % (d, f) for f in range(1, 13)]
        names += ["UI_game_dice%02d_num_%s.png" % (d, e) for e in endings]
        names += ["UI_dice%02d_01.png" % d, "UI_dice%02d_02.png" % d]
        names.append(r["image"] + ".png")
    names += ["UI_game_num_%d.png" % n for n in range(10)] + ["UI_game_num_plus.png", "UI_game_num_minus.png"]
    return names


def battle_set(generals):
    names = ["UI_sin_result_icon_%s.png" % g for g in "sabcf"]
    names += ["UI_sin_result_icon_%d.png" % n for n in range(1, 5)]
    for n in seats():
        names += ["UI_sin_battle_soidier%d_01.png" % n, "UI_sin_battle_soidier%d_meng.png" % n,
                  "UI_sin_battle_soidier%d_back.png" % n]
        names += ["UI_sin_battle_soidier%d_0%d.png" % (n, m) for m in range(1, 5)]
        names += ["UI_sin_bg_soldier_0%d_%d.png" % (n, m) for m in range(1, 5)]
        names += ["UI_sin_bg_soldier_0%d_meng_%d.png" % (n, m) for m in range(1, 5)]
        names += ["battle_castle_flag_0%d.png" % n, "UI_sin_bg_0%d.png" % n,
                  "UI_sin_battle_board_payer_frame%d.png" % n]
    for h in sorted(set(r["horse"] for r in generals)):
        stem = ("UI_sin_horse_0%d" if h <= 9 else "UI_sin_horse_%d") % h
        names += [stem + "_a.png", stem + "_b.png"]
    return names


def popup_set():
    names = []
    for n in seats():
        names += ["UI_popup_info_castle_style_0%d.png" % n, "UI_popup_info_castle_0%d.png" % n,
                  "UI_popup_bg_0%d.png" % n]
        names += ["UI_cas_0%d_%s.png" % (n, s) for s in "abcde"]
        names += ["UI_popup_info_player_tab_0%d.png" % n, "UI_popup_info_player_tab_0%d_t.png" % n]
        names += ["UI_button_ok_0%d.png" % n, "UI_button_ok_0%d_t.png" % n]
        names.append("UI_popup_info_player_gage_0%d.png" % n)
    names += ["UI_button_no.png", "UI_button_no_t.png"]
    names += ["frame_progress_bar_yellowgreen.png", "frame_progress_bar_red.png"]
    # The notice dialog, the alerts and the transition picture.
    names += ["UI_popup_notice_bg.png", "UI_popup_alert_bg.png", "UI_popup_check_box.png", "UI_popup_check.png",
              "frame_input_m.png", "UI_loading_tip_board.png"]
    # The login screens, the options popups and the guide overlay.
    names += ["idle_login_text_bg.png", "login_select_frame.png", "guide_arrow.png", "setting_language_arrow.png"]
    names += ["setting_icon_%s.png" % n for n in ("facebook", "googleplus", "gamecenter")]
    names += ["setting_switch_off.png", "setting_switch_on.png"]
    # The match results: the older result's backgrounds and the reward casino's bowl.
    names += ["UI_popup_result_bg_win.png", "UI_popup_result_bg_lose.png", "UI_result_casino_bowl.png",
              "UI_result_casino_bowl_touch.png"]
    return names


def lord_names(lords):
    """Each lord's name as the English sample texts spell it (the conflict show names its lord's
    picture by that text), with the lord's resource name."""
    with open(os.path.join(ROOT, "assets", "strings", "eng", "systext.json"), encoding="utf-8") as f:
        texts = json.load(f)
    names = {}
    for r in lords:
        name = r["name"]
        names[texts[name[2:]] if name.startswith("T:") else name] = r["resource"]
    return sorted(names.items())


def match_popup_frames(lords):
    """The match popups' own pictures (book results, the casino's bowls and eyes, the turn-order tags
    and signs, the conflict show and its lords), after the popup set's first frames."""
    names = ["UI_book_result_icon_%d.png" % n for n in range(3)]
    names += ["UI_gamble_%s.png" % n for n in ("5000", "9000", "27000", "ball", "bonus_effect", "bowl", "bowl_on",
                                               "focus")]
    names += ["UI_gamble_eye_%s.png" % res for res in sorted(set(r["resource"] for r in lords))]
    names += ["UI_game_tag_%d.png" % c for c in seats()] + ["UI_game_turn_%d.png" % n for n in range(1, 4)]
    # The betting buttons ("in_button_0<n>") and the artifice pictures are the match HUD's.
    names += ["ingame_vs_nametag_%d.png" % c for c in seats()]
    names += ["ingame_vs_weapon%d.png" % n for n in range(1, 4)]
    for name, res in lord_names(lords):
        names.append("ingame_vs_char_%s.png" % name)
        _ALIASES["ingame_vs_char_%s.png" % name] = "UI_char_2_%s.png" % res
    return names


def icon_set(countries, vips):
    names = ["icon_navi_%s.png" % n for n in ("coin", "cash", "jade", "peach")]
    names += ["icon_label_%s.png" % n for n in ("1st", "2nd", "3rd", "4th", "5th")]
    names += ["icon_reward_%s.png" % n for n in ("card", "general", "coin", "cash", "mandu", "jade", "exp",
                                                 "glaze", "vip", "energy")]
    names += ["icon_reward_cube_0%d.png" % n for n in range(1, 6)]
    names += ["icon_vip_0%d.png" % r["level"] for r in vips]
    names += ["UI_gamble_eye_%s.png" % n for n in ("odd", "even")]
    names += ["fl_%s.png" % r["flag"] for r in countries] + ["fl_default.png"]
    # The match results: the rewards of the reward casino and the cube popup, a leaver's place.
    names += ["icon_reward_%s.png" % n for n in ("peach", "pill", "flag", "card_1")]
    names += ["icon_game_3rd.png", "icon_game_4th.png"]
    return names


def lobby_set(cups, shop, emblems):
    names = ["lobby_shop_cup_%02d.png" % n for n in sorted(set(r["image_number"] for r in cups))]
    names += ["lobby_shop_cup_dis.png", "lobby_shop_dice_dis.png"]
    # A die's shop button (the die's picture at its first throw too) is drawn as that die on a button.
    for r in shop:
        if r["shop_type"] == "dice":
            names.append("%s.png" % r["button"])
            _ALIASES["%s.png" % r["button"]] = "button_shop_dice_%02d.png" % r["product"]
    names += [r["image"] for r in emblems] + ["lobby_rank_no.png"]
    # The lobby hub and its top bar.
    names += ["button_start_multi.png", "button_start_multi_on.png", "button_start_multi_dis.png",
              "button_navi_back.png", "button_navi_back_on.png", "button_navi_buy.png", "button_navi_buy_on.png",
              "button_navi_buy_dis.png"]
    names += ["lobby_%s.png" % n for n in ("alarm", "buff_arrow", "card_frame", "free", "help", "hot",
                                           "icon_general", "icon_item", "icon_lord", "level_badge", "lock",
                                           "lord_stage", "mail", "menu_button", "menu_button_on", "option",
                                           "percent", "platform", "promote", "tab", "tab_on",
                                           "top_bar", "top_button")]
    # The attendance calendars' card rewards.
    for card in ("lobby_shop_card_general.png", "lobby_shop_card_load10.png", "lobby_shop_card_load.png"):
        names.append(card)
        _ALIASES[card] = "icon_reward_card.png"
    # The player information's lord grade (drawn as the match profile's stars).
    for grade in range(1, 8):
        names.append("lobby_playerbar_star_%d.png" % grade)
        _ALIASES["lobby_playerbar_star_%d.png" % grade] = "UI_ingame_profile_star_%d.png" % min(grade, 5)
    # The VIP popup's page arrows (one arrow, turned either way).
    names.append("lobby_vip_arrow.png")
    _ALIASES["lobby_vip_arrow.png"] = "frame_util_arrow_ingame_02.png"
    # The scenario selection page: its list rows, its map icons and the cash reward.
    names += ["frame_list_single.png", "frame_list_single_dis.png", "frame_list_single_on.png",
              "single_lobby_icon.png", "single_lobby_icon_on.png", "icon_reward_cach.png"]
    # The waiting room's invitation list: the online mark and the lord's grade stars of a row.
    names += ["frame_util_user_on.png"] + ["lobby_playerbar_star_%d.png" % n for n in range(1, 6)]
    return names


def indicator_set():
    return ["indicator_ani_%02d.png" % n for n in range(1, 19)]


def ingame_ui(artifices):
    """The match HUD's own pictures: panels, buttons, badges, bubbles, indicators, the toll and the dice board,
    and the artifice pictures its bubbles show."""
    names = []
    for c in seats():
        names += ["in_button_0%d.png" % c, "in_button_0%d_on.png" % c, "in_frame_flag0%d.png" % c]
    names += ["in_panel_%s.png" % n for n in ("bg", "light", "turn")]
    names += ["in_frame_color.png", "in_turn_light.png", "in_btn_exit.png",
              "in_btn_autoplay.png", "in_btn_autoplay_on.png", "in_check_auto.png", "in_no_dice.png", "in_no_cup.png"]
    names += ["in_emo_%s.png" % n for n in ("smile", "cry", "plz", "angry", "surprise")]
    names += ["in_item_%s.png" % n for n in ("bg", "ginseng", "manifesto", "doublelap")]
    names += ["in_artifice_tag.png", "in_autoplay_banner.png"]
    names += ["in_speech_%s.png" % n for n in ("bubble", "onemore", "inform", "siren")]
    names += ["in_wait_%s.png" % n for n in ("bg", "dice", "management", "battle", "artifice")]
    names += ["in_round_large.png", "in_round_small.png", "in_countdown_bg.png", "in_guide_bg.png",
              "in_condition_btn.png", "in_end_btn.png", "in_toll_stick.png", "in_toll_board.png",
              "in_toll_value_bg.png"]
    names += ["dice_%s.png" % n for n in ("board_bg", "btn_even", "btn_even_on", "btn_odd", "btn_odd_on", "control",
                                         "enchance", "evenodd_bg", "bet_count_bg", "glow", "open_effect",
                                         "perfect_effect", "tutorial_point")]
    names += ["UI_game_gage_tutorial.png"]
    names += ["%s.png" % r["image"] for r in artifices]
    # The fortune cards' pictures in the dice event bubble (the good cards, then the bad ones) and the
    # pictures of the warp and upgrade cells' bubbles.
    names += ["UI_dice_event_%02d.png" % n for n in range(1, 13)]
    names += ["UI_popup_trick_icon_danki.png", "UI_popup_trick_icon_upgradecastle.png"]
    return names


def texture_size(count):
    rows = (count + COLUMNS - 1) // COLUMNS
    return CELL * min(COLUMNS, count), CELL * rows


# Frames drawn as another frame's picture, by name (the conflict show's lords as their portraits).
_ALIASES = {}


def canonical(name):
    """Frames that show the same picture share one drawing: the frames of one pose of a board figure,
    a person's small and large pictures, and the aliases above."""
    name = _ALIASES.get(name, name)
    name = re.sub(r"^(in_char_.+_(?:color\d_|up_)\d\d)_\d\d\.png$", r"\1_00.png", name)
    return re.sub(r"^UI_char_(?!2_)", "UI_char_2_", name)


_PICTURES = {}


def _draw(key):
    return key, [bytes(row) for row in sample_art.draw(key[0], key[1]).rgba()]


def draw_pictures(names, size):
    """Draws the pictures of these frames that are not drawn yet, a few processes at a time (each
    picture depends on its name alone, so the order of the work changes nothing)."""
    keys = sorted(set((canonical(n), size) for n in names) - set(_PICTURES))
    if len(keys) > 64:
        with multiprocessing.get_context("fork").Pool(min(4, os.cpu_count() or 1)) as pool:
            _PICTURES.update(pool.imap_unordered(_draw, keys, chunksize=16))
    else:
        _PICTURES.update(_draw(k) for k in keys)


def picture(name, size):
    """The RGBA rows of one frame's picture (sample_art.py)."""
    key = (canonical(name), size)
    if key not in _PICTURES:
        draw_pictures([name], size)
    return _PICTURES[key]


def png_rgba(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def png(width, height, names=(), cell=CELL, columns=COLUMNS):
    """An 8-bit RGBA PNG of that size: each frame's picture in its cell (in grid order), the rest clear."""
    draw_pictures(names, cell)
    rows = [bytearray(width * 4) for _ in range(height)]
    for i, name in enumerate(names):
        x0, y0 = cell * (i % columns), cell * (i // columns)
        for y, line in enumerate(picture(name, cell)):
            rows[y0 + y][x0 * 4:(x0 + cell) * 4] = line
    return png_rgba(width, height, rows)


def plist(names, texture):
    width, height = texture_size(len(names))
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>", "    <key>frames</key>", "    <dict>"]
    for i, name in enumerate(names):
        x, y = CELL * (i % COLUMNS), CELL * (i // COLUMNS)
        out += ["        <key>%s</key>" % name, "        <dict>",
                "            <key>frame</key><string>{{%d,%d},{%d,%d}}</string>" % (x, y, CELL, CELL),
                "            <key>offset</key><string>{0,0}</string>",
                "            <key>rotated</key><false/>",
                "            <key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>" % (CELL, CELL),
                "            <key>sourceSize</key><string>{%d,%d}</string>" % (CELL, CELL),
                "        </dict>"]
    out += ["    </dict>", "    <key>metadata</key>", "    <dict>",
            "        <key>format</key><integer>2</integer>",
            "        <key>realTextureFileName</key><string>%s</string>" % texture,
            "        <key>size</key><string>{%d,%d}</string>" % (width, height),
            "        <key>textureFileName</key><string>%s</string>" % texture,
            "    </dict>", "</dict>", "</plist>", ""]
    return "\n".join(out)


def atlases():
    lords, generals = table("lord"), table("general")
    cups, dice = table("cup"), table("fortunedice")
    return {
        "card_set": card_set(lords, generals),
        "ingame_set": ingame_set(lords, table("treasurechest")),
        "dice_set": dice_set(cups, dice),
        "battle_set": battle_set(generals),
        "popup_set": popup_set() + match_popup_frames(lords),
        "icon_set": icon_set(table("countrycode"), table("vip")),
        "lobby_set": lobby_set(cups, table("shop"), table("emblem")),
        "indicator_set": indicator_set(),
        "InGameUI": ingame_ui(table("artifice")),
    }


PREVIEW = os.path.join(ROOT, "docs", "atlas_preview.html")


def preview(every):
    """One page for people: every frame of every atlas (and of the boards' own atlas), drawn from the
    committed textures, with its name under it."""
    board = os.path.join(ROOT, "assets", "maps", "map_set.plist")
    sources = [(atlas, "../assets/Atlas/%s.png" % atlas, CELL, COLUMNS, list(dict.fromkeys(names)))
               for atlas, names in every.items()]
    if os.path.exists(board):
        with open(board, encoding="utf-8") as f:
            text = f.read()
        size = re.search(r"<key>size</key><string>\{(\d+),(\d+)\}</string>", text)
        board_names = re.findall(r"<key>([^<]+\.png)</key>", text)
        sources.append(("map_set", "../assets/maps/map_set.png", 128, int(size.group(1)) // 128, board_names))
    out = ["<!DOCTYPE html>", '<html lang="en">', "<head>", '<meta charset="utf-8">',
           "<title>The sample atlases</title>",
           "<style>",
           "body { background: #2b2f3a; color: #e8e8e8; font: 12px sans-serif; margin: 16px; }",
           "h2 { font-size: 16px; margin: 24px 0 8px; }",
           "div { display: flex; flex-wrap: wrap; gap: 6px; }",
           "p.f { width: 96px; margin: 0; text-align: center; word-break: break-all; }",
           "p.f i { display: block; width: 64px; height: 64px; margin: 0 auto 2px; background-repeat: no-repeat; "
           "background-color: #4a5060; }"]
    for n, (atlas, texture, cell, columns, names) in enumerate(sources):
        scale = 64.0 / cell
        width = cell * min(columns, len(names)) * scale
        height = cell * ((len(names) + columns - 1) // columns) * scale
        out.append(".a%d { background-image: url(%s); background-size: %gpx %gpx; }" % (n, texture, width, height))
    out += ["</style>", "</head>", "<body>", "<h1>The sample atlases</h1>",
            "<p>Every frame of the sample atlases as the game draws it, with its name (written by "
            "tools/gen_atlases.py; the boards' own atlas at half size).</p>"]
    for n, (atlas, texture, cell, columns, names) in enumerate(sources):
        scale = 64.0 / cell
        out.append("<h2>%s (%d frames)</h2>" % (html.escape(atlas), len(names)))
        out.append("<div>")
        for i, name in enumerate(names):
            x, y = (i % columns) * cell * scale, (i // columns) * cell * scale
            out.append('<p class="f"><i class="a%d" style="background-position:-%gpx -%gpx"></i>%s</p>'
                       % (n, x, y, html.escape(name)))
        out.append("</div>")
    out += ["</body>", "</html>", ""]
    return "\n".join(out)


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(OUT, exist_ok=True)
    seen = {}
    stale = []
    every = atlases()
    page = preview(every).encode("utf-8")
    if check:
        with open(PREVIEW, "rb") as f:
            if f.read() != page:
                stale.append(PREVIEW)
    else:
        os.makedirs(os.path.dirname(PREVIEW), exist_ok=True)
        with open(PREVIEW, "wb") as f:
            f.write(page)
    draw_pictures([n for names in every.values() for n in names], CELL)
    for atlas, names in every.items():
        unique = list(dict.fromkeys(names))
        for name in unique:
            if name in seen:
                sys.exit("frame %s is in both %s and %s" % (name, seen[name], atlas))
            seen[name] = atlas
        outputs = {atlas + ".plist": plist(unique, atlas + ".png").encode("utf-8"),
                   atlas + ".png": png(*texture_size(len(unique)), unique)}
        for name, data in outputs.items():
            path = os.path.join(OUT, name)
            if check:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(path)
            else:
                with open(path, "wb") as f:
                    f.write(data)
    if stale:
        sys.exit("out of date (run tools/gen_atlases.py): " + ", ".join(stale))
    return 0


if __name__ == "__main__":
    sys.exit(main())
