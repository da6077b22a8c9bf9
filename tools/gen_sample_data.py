#!/usr/bin/env python3
"""Writes the sample game data: assets/data/<table>.json, assets/data/tablelist.json and the texts
assets/strings/<lang>/systext.json.

Run from anywhere: python3 tools/gen_sample_data.py. The output is committed, so the build never needs
Python. Every "T:<key>" cell gets an English text; the other language folders carry the English text
until a translation exists.
"""
import json
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "assets", "data")
STRINGS = os.path.join(ROOT, "assets", "strings")
LANGS = ["kor", "chn", "twn", "eng", "jpn"]

rng = random.Random(20261227)
TEXTS = {}
TABLES = {}


def T(key, text):
    """A text-reference cell; records the English text of the key."""
    if key in TEXTS and TEXTS[key] != text:
        raise SystemExit("text key %s given two texts" % key)
    TEXTS[key] = text
    return "T:" + key


def table(name, columns, rows):
    for row in rows:
        if len(row) != len(columns):
            raise SystemExit("%s: row %r has %d cells, %d columns" % (name, row[:3], len(row), len(columns)))
    TABLES[name] = [dict(zip(columns, row)) for row in rows]


def cols(prefix, n):
    return ["%s%d" % (prefix, i) for i in range(n)]


# ------------------------------------------------------------------------------------------------
# Names of our own invention.
LORD_NAMES = ["Aldric Vane", "Brannoc Hale", "Corwen Ash", "Dunstan Reed", "Elric Moor", "Faolan Grey",
              "Garrick Stone", "Hadrian Vell", "Ivor Thane", "Jorund Pike", "Kestrel Wynn", "Lothar Brand",
              "Maelis Crow"]
LORD_RES = ["aldric", "brannoc", "corwen", "dunstan", "elric", "faolan", "garrick", "hadrian", "ivor",
            "jorund", "kestrel", "lothar", "maelis"]
PASSIVES = ["DICE_MILITARY", "USER_CONFLICTION", "INTEREST_BONUS", "RANDOM_PROPERTY", "CASINO_BONUS",
            "SIEGE_DAMAGE_BONUS", "PROPERTY_BONUS", "LAST_INTEREST_BONUS", "IGNORE_MISFORTUNE",
            "MANTOMAN_INFINITE_HEALTH", "INCREASE_HEALTH_DICE_FORTUNE", "INCREASE_RUNLAP", "RECRUITING_BONUS",
            "POISON_GARDEN", "LIBRARY_DOUBLE"]
GEN_FIRST = ["Aric", "Bera", "Cato", "Dara", "Eben", "Fenn", "Gwyn", "Hale", "Iona", "Jory", "Kael", "Lira",
             "Mace", "Nora", "Orin", "Pell", "Quin", "Rhea", "Soren", "Tamsin", "Ulric", "Vela", "Wren",
             "Xeno", "Yara", "Zane"]
GEN_LAST = ["of the Ford", "Ironhand", "the Swift", "Longbow", "Redcloak", "the Bold", "Stormcaller",
            "Greymane", "the Wise", "Oakheart", "Blackriver", "the Quiet", "Sunspear"]
PLACES = ["Ashford", "Brightwater", "Coldharbour", "Dunmere", "Eastwatch", "Fallowmere", "Glenrock",
          "Highcliff", "Ivybridge", "Juniper Hold", "Kingsreach", "Larkspur", "Millbrook", "Northgate",
          "Oakvale", "Pinecrest", "Queensford", "Ravenholm", "Stonebridge", "Thornbury", "Umberlee",
          "Valewood", "Westmarch", "Yarrowby", "Zephyr Keep", "Amberly", "Briarcliff", "Cinderfell",
          "Dawnmoor", "Elmstead", "Foxhollow", "Goldcrest"]
NATIONS = 4

# ------------------------------------------------------------------------------------------------
# Boards and fortresses. Fortress ids are global; each board carries a set of them.
BOARDS = {
    "map/board_01.tmx": list(range(1001, 1021)),
    "map/board_02.tmx": list(range(1021, 1041)),
    "map/board_03.tmx": list(range(1041, 1063)),
    "map/board_tutorial.tmx": [1063, 1064] + list(range(2001, 2025)),
}
# The tutorial board's two: the first tutorial is won by holding both, 1063 given at its start and 2017
# taken in the siege its script ends with.
IMPORTANT = {1005, 1012, 1018, 1031, 1037, 1045, 1052, 1060, 1063, 2017}
# Free fortresses that stand at size 2 before anybody buys them (on the third tutorial's board only): a
# computer on a warp cell goes to the first free one of size 2 ahead, and one conquered at size 2 can be
# raised to the largest size at once.
STANDING_SIZE = {2013: 2, 2014: 2, 2024: 2}
# Fortresses a seat of that colour holds when a stage starts (at their standing size): on the first board
# the third seat's, which only its three-seat stage (Plunder) has; on the second the two important ones,
# the local player's and the first computer's (Hold the Crown is won by taking the other).
STARTING_OWNER = {1007: "YELLOW", 1014: "YELLOW", 1018: "RED", 1031: "BLUE"}
fortress_rows = []
for board, ids in BOARDS.items():
    for n, fid in enumerate(ids):
        tier = 1 + (n % 4)  # larger numbers cost more
        place = PLACES[(fid % 1000 - 1) % len(PLACES)]
        suffix = "" if fid < 2000 else " Tower"
        if fid > 1032 and fid < 2000:
            suffix = " Keep"
        name = T("fortress_name_%d" % fid, place + suffix)
        # One pass of an own fortress pays about half the toll it asks of others (with the lord's soldier
        # stat, 1.15 to 1.45 times the percent below).
        tolls = [750 * tier, 2250 * tier, 4500 * tier, 9000 * tier]
        tribute = [15, 15, 18, 22]
        soldiers = [2000 * tier, 6000 * tier, 12000 * tier, 20000 * tier]
        row = [fid, name]
        for s in range(4):
            row += [tolls[s], tribute[s]]
        row += soldiers + [1 if fid in IMPORTANT else 0, STANDING_SIZE.get(fid, 0), STARTING_OWNER.get(fid, "")]
        fortress_rows.append(row)
table("fortress", ["id", "name", "toll_0", "tribute_0", "toll_1", "tribute_1", "toll_2", "tribute_2", "toll_3",
                   "tribute_3", "soldier_0", "soldier_1", "soldier_2", "soldier_3", "important", "size",
                   "color"], fortress_rows)

# ------------------------------------------------------------------------------------------------
table("game_config", ["id", "energy_charge_time", "energy_max", "notice_url", "support_mail", "start_coin",
                      "review_except"],
      [[1, 480, 5, "notice/index.html", "support@example.invalid", 5000, 0]])

# The seventeen artifices: id, name, kind, description, message format, value, invocation time, picture.
ART = [
    (1, "Invalidate", "defence", "Cancels an artifice aimed at you.",
     "%s is aimed at you. Use %s to cancel it?", "artificeDefence"),
    (2, "Impregnable", "defence", "Your fortress cannot be besieged once.",
     "%s %s Use %s?", "fortressDefense"),
    (3, "Bluff", "defence", "Walk past a toll without paying.", "Use %s and pay no toll?", "confliction"),
    (4, "Warp", "support", "Jump to any warp cell of the board.", "Choose a warp cell.", "afterAction"),
    (5, "Prosperity", "support", "Your fortresses pay more tribute this lap.", "Prosperity comes to your lands.",
     "immediately"),
    (6, "Recovery", "support", "Heals all your generals.", "Your generals recover.", "immediately"),
    (7, "Steal", "offence", "Takes soldiers from another player.", "Choose a player to steal from.",
     "afterAction"),
    (8, "General Disease", "offence", "The generals of a player fall ill.", "Choose a player to strike.",
     "afterAction"),
    (9, "Pass Out", "offence", "A player loses his next turn.", "Choose a player to stop.", "afterAction"),
    (10, "Take Fortress", "offence", "Takes a fortress of another player.", "Choose a fortress to take.",
     "afterAction"),
    (11, "Upgrade Fortress", "support", "Raises one of your fortresses a size.", "Choose a fortress to raise.",
     "afterAction"),
    (12, "Swap Fortress", "offence", "Swaps a fortress of yours for another.", "Choose two fortresses.",
     "afterAction"),
    (13, "Revival", "defence", "Rise again when your soldiers run out.", "Revival saves your army!", "revival"),
    (14, "Degrade Fortress", "offence", "Lowers a fortress of another player.", "Choose a fortress to lower.",
     "afterAction"),
    (15, "Absolute Defence", "defence", "Defends against artifices, sieges and tolls.",
     "Use Absolute Defence?", "absoluteDefence"),
    (16, "Fireguard", "defence", "No harm from the volcano.", "Fireguard shields you.", "volcanoDefence"),
    (17, "Reinforcement", "support", "More soldiers at the start of the match.", "Reinforcements arrive.",
     "immediately"),
]
table("artifice", ["id", "name", "kind", "description", "message", "value", "invocation", "image"],
      [[i, T("artifice_name_%d" % i, n), k, T("artifice_desc_%d" % i, d), T("artifice_msg_%d" % i, m), 0, t,
        "icon_artifice_%02d" % i] for (i, n, k, d, m, t) in ART])

# A fortune card's values: soldiers cards draw a base from value_2..value_3 and add the round times a
# draw from value_0..value_1 (a misfortune takes them, never more than 80 % of the thrower's soldiers);
# tribute cards raise (or lower) this move's tribute by value_0 percent; health cards draw from
# value_2..value_3. The name is the text shown, with the amount for %d (and a general's name for %s).
GOOD = [("Rich harvest: %d soldiers join you", "military", [100, 200, 2000, 4000]),
        ("Trade winds: more tribute on this move", "interest", [10, 0, 0, 0]),
        ("Healing spring: your generals recover %d health", "hp", [0, 0, 20, 30]),
        ("Festival: %s recovers %d health", "general_hp", [0, 0, 15, 25]),
        ("Volunteers: %d soldiers come to your banner", "military", [150, 300, 3000, 5000]),
        ("Good omen: much more tribute on this move", "interest", [20, 0, 0, 0])]
BAD = [("Plague: %d soldiers fall ill and leave", "military", [100, 200, 2000, 4000, 0]),
       ("Drought: less tribute on this move", "interest", [10, 0, 0, 0, 0]),
       ("Ambush: your generals lose %d health", "hp", [0, 0, 20, 30, 0]),
       ("Fever: %s loses %d health", "general_hp", [0, 0, 15, 25, 0]),
       ("Deserters: %d soldiers run away", "military", [150, 300, 3000, 5000, 0]),
       ("Bad omen: much less tribute on this move", "interest", [20, 0, 0, 0, 0])]
table("goodfortune", ["id", "name", "effect", "value_0", "value_1", "value_2", "value_3"],
      [[i + 1, T("goodfortune_%d" % (i + 1), n), e] + v for i, (n, e, v) in enumerate(GOOD)])
table("misfortune", ["id", "name", "effect", "value_0", "value_1", "value_2", "value_3", "value_4"],
      [[i + 1, T("misfortune_%d" % (i + 1), n), e] + v for i, (n, e, v) in enumerate(BAD)])

# Fortune dice: six faces each (kind, value, chance).
DICE = [
    ("Plain Die", [("movement", 1), ("movement", 2), ("draw", 0), ("goodfortune", 0), ("misfortune", 0),
                   ("onemore", 0)], 2),
    ("Lucky Die", [("movement", 1), ("movement", 3), ("goodfortune", 0), ("goodfortune", 0), ("artifice", 0),
                   ("onemore", 0)], 3),
    ("Soldier Die", [("volunteer", 2000), ("volunteer", 4000), ("movement", 2), ("draw", 0), ("misfortune", 0),
                     ("onemore", 0)], 0),
    ("Poison Die", [("poison", 0), ("movement", 1), ("movement", 2), ("draw", 0), ("artifice", 0),
                    ("goodfortune", 0)], 0),
    ("Swift Die", [("movement", 2), ("movement", 3), ("movement", 4), ("onemore", 0), ("draw", 0),
                   ("misfortune", 0)], 2),
    ("Sage Die", [("artifice", 0), ("artifice", 0), ("goodfortune", 0), ("movement", 1), ("draw", 0),
                  ("onemore", 0)], 0),
    ("Royal Die", [("movement", 5), ("goodfortune", 0), ("volunteer", 5000), ("artifice", 0), ("onemore", 0),
                   ("draw", 0)], 1),
    ("Storm Die", [("movement", 3), ("misfortune", 0), ("poison", 0), ("volunteer", 3000), ("onemore", 0),
                   ("draw", 0)], 3),
]
dice_rows = []
for i, (name, faces, boost) in enumerate(DICE):
    did = i + 1
    row = [did]
    # Face weights: a throw draws lrand48() % (integer part of their sum) + 1.
    for f, (kind, value) in enumerate(faces):
        row += [kind, value, [200.0, 150.0, 100.0, 150.0, 100.0, 100.0][f]]
    row += ["UI_dice%02d_01" % did, T("dice_name_%d" % did, name), T("dice_desc_%d" % did, name + ": a fortune die."),
            boost, T("dice_caption_%d" % did, "Rolls fortune."), "CASH", 10 * did, "CASH", 50 * did]
    dice_rows.append(row)
dcols = ["id"]
for f in range(6):
    dcols += ["face%d_kind" % f, "face%d_value" % f, "face%d_chance" % f]
dcols += ["image", "name", "description", "cup_face", "caption", "day_cost_type", "day_price", "week_cost_type",
          "week_price"]
table("fortunedice", dcols, dice_rows)

HITS = ["even", "normal", "critical", "super_critical", "ultra_critical"]
table("battlepattern", ["id", "pattern_0", "pattern_1", "pattern_2", "pattern_3", "pattern_4"],
      [[1, "normal", "normal", "critical", "", ""], [2, "even", "normal", "normal", "critical", ""],
       [3, "critical", "super_critical", "", "", ""], [4, "normal", "critical", "super_critical", "ultra_critical", ""],
       [5, "even", "even", "normal", "normal", "critical"]])
mtm = []
for level in range(6):
    for k, result in enumerate(["win", "lose", "win", "lose"]):
        hits = [HITS[min(4, (level + j + k) % 5)] for j in range(2 + (level + k) % 3)]
        mtm.append([len(mtm) + 1, level, result, 0] + (hits + ["", "", "", ""])[:4])
table("battlepattern_mantoman", ["id", "level", "result", "value", "hit_0", "hit_1", "hit_2", "hit_3"], mtm)
table("battle_vars", ["volcano_damage", "lap_salary", "value_2", "value_3"], [[10, 5000, 0, 0]])
table("evenodd_price", ["id", "price"], [[1, 1000], [2, 2000]])
table("treasurechest", ["id", "icon"], [[i, i] for i in range(1, 6)])
table("national_buff", ["id", "general_count", "bonus_percent"], [[1, 2, 3], [2, 3, 5], [3, 4, 8], [4, 5, 12]])
table("voice_type", ["id", "happy", "sad", "please", "angry", "surprise"],
      [[v, 20 + (v % 2), 22, 23, 24, 25] for v in range(1, 8)])
EMOTES = ["Hello", "Good luck", "Well played", "Oops", "Thanks", "Hurry up", "Wow", "Bye"]
table("room_emoticon", ["id", "name"], [[i + 1, T("room_emoticon_%d" % (i + 1), e)] for i, e in enumerate(EMOTES)])

# ------------------------------------------------------------------------------------------------
# Scenario stages. Kind 0 multiplayer (ids map + 100), 1 single player (ids 1..n), 2 tutorial (1001-1004).
table("scenario_artificechance", ["id"] + ["chance_%d" % i for i in range(1, 18)],
      [[1] + [5.0] * 17, [2] + [10.0, 10.0, 10.0] + [3.0] * 14, [3] + [0.0] * 3 + [6.5] * 14])
table("scenario_third_dicechance", ["id"] + ["chance_%d" % i for i in range(1, 7)],
      [[1, 200.0, 200.0, 200.0, 200.0, 100.0, 100.0], [2, 100.0, 100.0, 200.0, 200.0, 200.0, 200.0]])

scol = ["id", "title", "description", "map", "defeat_image", "map_atlas", "loading_text", "kind",
        "recommend_players", "players", "match_players", "turn_limit", "user_color"]
for s in range(4):
    scol += ["seat%d_lord" % s, "seat%d_soldiers" % s, "seat%d_dice" % s, "seat%d_position" % s]
scol += ["open_condition", "open_value", "win_0", "win_value_0", "win_1", "win_value_1", "win_2", "win_value_2",
         "icon_slot", "third_dice_chance", "user_artifice_chance", "other_artifice_chance", "ai_policy",
         "intro", "text_43", "text_44", "text_45", "value_46", "value_47"]
for g in range(5):
    scol += ["reward%d_kind" % g, "reward%d_min" % g, "reward%d_max" % g, "reward%d_item" % g, "reward%d_note" % g]
scol += ["value_73", "text_74", "value_75"]
assert len(scol) == 76
POS = ["LEFTTOP", "RIGHTTOP", "RIGHTBOTTOM", "LEFTBOTTOM"]
MAP_OBJECT_ATLAS = "common/Atlas/map_set.plist"  # written by tools/gen_boards.py
COLORS = ["RED", "BLUE", "YELLOW", "GREEN"]


def lord_row_id(unique, grade=1):
    return (unique - 1) * 5 + grade


def stage(sid, kind, title, desc, board, players, turn, wins, seat_lords, soldiers=100000, rewards=None,
          open_level=0, policy=2, third=0, art=(1, 1), dice=None):
    """One "singlescenario" row. soldiers: one count for every seat, or one per seat; dice: the fortune die
    of each seat (by default the seat's own)."""
    # Column 5: the atlas of the board's map objects, which the board adds to the frame cache.
    row = [sid, T("stage_title_%d" % sid, title), T("stage_desc_%d" % sid, desc), board,
           "UI_defeat_%02d" % (1 + sid % 3), MAP_OBJECT_ATLAS,
           T("stage_loading_%d" % sid, "Preparing " + title + "..."), kind, players, players, players, turn, "RED"]
    for s in range(4):
        lord = seat_lords[s] if s < len(seat_lords) else 0
        count = (soldiers[s] if s < len(soldiers) else 0) if isinstance(soldiers, list) else soldiers
        die = dice[s] if dice and s < len(dice) else 1 + (s % len(DICE))
        row += [lord, count if lord else "", die if lord else "", POS[s]]
    row += ["LEVEL", open_level]
    wins = (wins + [("", 0)] * 3)[:3]
    for w, v in wins:
        row += [w, v]
    # Column 42: the picture of the lord who beat the player (the first rival's; the intro reads the same
    # column as its animation number, 0 for a name); 43: the defeat text the scenario result shows; 44: the
    # hint of the player's fortune die at the first throw.
    rival = LORD_RES[(seat_lords[1] - 1) // 5] if len(seat_lords) > 1 and seat_lords[1] else 0
    row += [sid % 50 + 1, third, art[0], art[1], policy, rival,
            T("stage_defeat_%d" % sid, "The stage is lost. Try again!"),
            T("stage_dice_%d" % sid, "Your die for this stage: stop the needle in a bright zone for a better throw."),
            "", 0, 0]
    rewards = (rewards or [("COIN", 500, 1000, 0), ("CUBE", 1, 1, 1)]) + [("", 0, 0, 0)] * 5
    for kind_word, lo, hi, item in rewards[:5]:
        row += [kind_word, lo, hi, item, ""]
    row += [0, "", 0]
    return row


stages = []
# Column 41: the computer players' policy plus one.
IDIOT, SMART, TUTORIAL_POLICY, GENIUS = 1, 2, 3, 4
boards = ["map/board_01.tmx", "map/board_02.tmx", "map/board_03.tmx"]
# The single-player stages: title, winning conditions, board, seats, round limit, the computers' policy,
# and where a stage needs it, the seats' soldiers and fortune dice. The local player (red, seat 0) plays
# with lord 1; each computer seat with one of the other twelve, by the stage's number. A stage is won only by
# its conditions within its round limit; at the limit a computer seat wins.
SINGLE = [
    dict(title="The First Siege", wins=[("BANKRUPTCY", 0)], board=0, players=2, turn=30, policy=IDIOT,
         soldiers=[100000, 75000]),
    dict(title="Hold the Crown", wins=[("IMPORTANTFORTRESS", 0), ("TURN", 30)], board=1, players=2, turn=30,
         policy=SMART),
    dict(title="Three in a Row", wins=[("NEARTHREEFORTRESS", 2), ("BANKRUPTCY", 0)], board=2, players=4, turn=30,
         policy=SMART),
    dict(title="Great Walls", wins=[("LARGEFORTRESS", 3)], board=0, players=2, turn=30, policy=GENIUS),
    dict(title="Small Beginnings", wins=[("SMALLFORTRESS", 8), ("TURN", 25)], board=1, players=3, turn=25,
         policy=SMART),
    dict(title="Middle March", wins=[("MIDDLEFORTRESS", 4)], board=2, players=4, turn=30, policy=GENIUS),
    dict(title="The King's Seat", wins=[("KINGFORTRESS", 1), ("TURN", 25)], board=0, players=2, turn=25,
         policy=GENIUS),
    # The local player throws the sage's die, whose artifice faces (the first two, the likelier ones of the
    # stage's third-die chances) lead to the artifice shop.
    dict(title="Trickster", wins=[("ARTIFICE", 3)], board=1, players=3, turn=30, policy=IDIOT, dice=[6, 2, 3],
         third=1),
    dict(title="Duel at Dawn", wins=[("MTOMBATTLE", 2)], board=2, players=4, turn=30, policy=SMART),
    dict(title="Games of Chance", wins=[("CASINO", 3), ("BANKRUPTCY", 0)], board=0, players=2, turn=30,
         policy=SMART, soldiers=[100000, 75000]),
    dict(title="Muster", wins=[("RECRUITMILITARY", 150000)], board=1, players=3, turn=25, policy=GENIUS),
    dict(title="The Long Road", wins=[("RUNLAP", 6)], board=2, players=4, turn=30, policy=IDIOT),
    # The third seat (yellow) holds the board's two yellow fortresses at the start; both must be taken.
    dict(title="Plunder", wins=[("DESPOILFORTRESS", 2)], board=0, players=3, turn=30, policy=IDIOT,
         soldiers=[100000, 100000, 70000]),
    # The rival is the first computer seat (its lord is the target).
    dict(title="The Rival", wins=[("BANKRUPTCYTARGET", "rival"), ("TURN", 30)], board=1, players=2, turn=30,
         policy=IDIOT, soldiers=[100000, 50000]),
]
for i, st in enumerate(SINGLE):
    sid = i + 1
    players = st["players"]
    # The computers' lords: the twelve after the local player's, in turn.
    lords = [1] + [lord_row_id(2 + (i + k - 1) % 12) for k in range(1, players)]
    wins = [(w, lords[1] if v == "rival" else v) for w, v in st["wins"]]
    stages.append(stage(sid, 1, st["title"], "Win the stage: " + st["title"] + ".", boards[st["board"]], players,
                        st["turn"], wins, lords, soldiers=st.get("soldiers", 100000), open_level=1 + i,
                        policy=st["policy"], third=st.get("third", 1 + (i % 2)), art=(1 + i % 3, 1 + (i + 1) % 3),
                        dice=st.get("dice")))
# Tutorial stages (the user's seat is seat 0; computer seats U + 1 .. U + 3 follow in seat order).
TUT = [
    (1001, "Tutorial 1: First Steps", 2, [1, lord_row_id(8)]),
    (1002, "Tutorial 2: Sieges", 4, [1, lord_row_id(3), lord_row_id(12), lord_row_id(7)]),
    (1003, "Tutorial 3: Upgrades", 4, [1, lord_row_id(4), lord_row_id(12), lord_row_id(7)]),
    (1004, "Tutorial 4: Artifices", 4, [1, lord_row_id(5), lord_row_id(6), lord_row_id(9)]),
]
# Each tutorial on the board whose fortresses stand where its scripted dice walk (tools/gen_boards.py).
TUT_BOARDS = {1001: "map/board_tutorial.tmx", 1002: "map/board_tutorial_2.tmx", 1003: "map/board_tutorial_3.tmx",
              1004: "map/board_tutorial_4.tmx"}
# The third tutorial opens with fortresses of the largest size and their tolls: its seats start rich
# enough to fight the duel its script ends with rather than pay the toll.
TUT_SOLDIERS = {1003: 400000}
for sid, title, players, lords in TUT:
    stages.append(stage(sid, 2, title, "Learn the game: " + title + ".", TUT_BOARDS[sid], players, 15,
                        [("BANKRUPTCY", 0), ("TURN", 15)], lords, soldiers=TUT_SOLDIERS.get(sid, 100000),
                        policy=TUTORIAL_POLICY, rewards=[("COIN", 1000, 1000, 0), ("LORD_PACK", 1, 1, 1)]))
# Multiplayer maps: id = map + 100.
for m, (board, players) in enumerate([("map/board_01.tmx", 4), ("map/board_02.tmx", 2), ("map/board_03.tmx", 3),
                                      ("map/board_01.tmx", 2)]):
    sid = 101 + m
    stages.append(stage(sid, 0, "Battlefield %d" % (m + 1), "A multiplayer battlefield.", board, players, 30,
                        [("BANKRUPTCY", 0), ("IMPORTANTFORTRESS", 0), ("NEARTHREEFORTRESS", 3)], [], policy=2,
                        rewards=[("COIN", 300, 600, 0)]))
table("singlescenario", scol, stages)
table("bg_image", ["id", "map", "image"],
      [[1, 0, "ingame_bg_01.png"], [2, 1, "ingame_bg_01.png"], [3, 2, "ingame_bg_02.png"], [4, 3, "ingame_bg_03.png"],
       [5, 4, "ingame_bg_01.png"]])

# System tutorial overlays: one row per (step word, step number).
# Every step word, in the order of its number.
STEPS = [
    "START", "SUMMARY", "REDUCEENEMY", "STEALFORTRESS", "FIRSTDICE", "FIRSTMYTURN", "FIRSTMYDICE", "DICEEVENT",
    "SPECIALDICE", "MANAGEFORTRESS", "FORTRESSOCCUPY", "SECONDMYTURN", "FIRSTINTEREST", "MANAGEFORTRESS2",
    "FORTRESSOCCUPY2", "GETPAY", "NEARFORTRESS", "NEARFORTRESSOCCUPY", "GETPAY2", "UPGRADE", "UPGRADEFORTRESS",
    "FINISH1", "SPECIALSHOP", "QUIZ1COMPLETE", "LEVELUP", "GOTOCHANGELORD1", "GOTOPROMOTIONLORD",
    "PROMOTIONCARDUI", "GOTOCHANGELORD2", "CHANGELORDUI2", "FINISHLORDCARD", "GOTOGENERAL", "GENERALUI",
    "RECOMMENDGENERAL", "SAVEGENERAL", "CARDCOUNT", "FINISHGENERALCARD", "S5LOBBY", "GOTOITEM", "GOTOCUBE",
    "CUBEUI", "FINISHCUBE", "START2", "SCENARIO2", "S2START", "DECIDETURN2", "S2MANAGEFORTRESS",
    "S2SIEGEBATTLE1", "S2SIEGEBATTLE1POPUP", "S2SIEGEBATTLE2", "S2SIEGEBATTLE3", "S2SIEGEBATTLE4",
    "S2SIEGEBATTLERESULT", "S2SIEGEBATTLEATTACK", "S2SIEGEBATTLEATTACKSTART", "S2SELECTATTACKER",
    "S2SELECTATTACKER2", "S2SELECTATTACKER3", "S2SELECTATTACKER4", "S2SELECTATTACKER5", "S2SELECTATTACKER6",
    "S2SELECTATTACKER7", "S2FORTRESSOCCPY", "S2FORTRESSOCCPY2", "S2FORTRESSOCCPY3", "S2MANTOMAN",
    "S2MANTOMANPOPUP", "S2MANTOMANRESULT", "S2REWARD", "S3LOBBY", "GAMEROOMUI", "START3", "UNIFY",
    "UNIFY_SELECT", "UNIFY_GUIDE", "UNIFY_END", "SCENARIO3", "S3_ARTIFICE1", "S3_ARTIFICE1_SELECT",
    "S3_ARTIFICE2", "S3_ARTIFICE2_SELECT1", "S3_ARTIFICE2_2", "S3_ARTIFICE2_SELECT2", "S3_ARTIFICE3",
    "S3_ARTIFICE3_SELECT", "N_WELCOME_NEWBIE", "N_GOTOCONQUEST", "N_FIRST_WORLDMAP", "N_FIRST_STAGE",
    "N_FIRST_QUEST", "N_START_QUEST", "N_LORD_COMPOSE", "N_CHANGE_GENERAL", "N_OPEN_CUBE", "N_TRAIN_GENERAL",
    "N_UPGRADE_CUP", "N_GOTO_LORD_GACHA", "N_LORD_CHANGE", "N_LORD_CHANGE_CLICK", "N_LORD_GACHA",
    "N_GENERAL_GACHA", "N_GOTO_OPEN_CUBE", "N_GOTO_GENERAL_GACHA", "N_GOTO_CHANGE_GENERAL", "FIRSTDICE_CLICK",
    "S1_MANAGEFORTRESS_CLICK", "S1_DICE_PERFECT1", "S1_DICE_PERFECT2", "S1_SELECTATTACKER1", "S1_SIEGBATTLE",
    "S1_MANAGEFORTRESS2_CLICK", "S1_MANAGEFORTRESS3_CLICK", "S2_THIRDDICE1", "S2_THIRDDICE3",
    "S2_MANAGEFORTRESS_CLICK", "S2_AI_THIRDDICE", "S2_EVENODD_DICE", "S2_EVEN_DICE_CLICK",
    "S2_THROW_DICE_CLICK", "S2_ODD_DICE_CLICK", "S2_KINGFORTRESS_CLICK", "S3_SIEGEBATTLE1", "S3_UPGRADE",
    "S4_USE_ITEM", "S4_USE_ITEM_MANIFESTO", "S4_MANAGEFORTRESS_CLICK", "S4_SIEGEBATTLE_CLICK1",
    "S4_USE_GINSENG", "S4_SELECTGENERAL1", "S4_KINGFORTRESS_CLICK1", "S4_ARTIFICE1", "S4_ARTIFICE1_SELECT",
    "S4_USE_LUNLAP", "S4_ARTIFICE3", "S4_ARTIFICE3_SELECT1", "S4_ARTIFICE3_2", "S4_ARTIFICE3_SELECT2",
    "S4_ARTIFICE2", "S4_ARTIFICE2_SELECT", "N_CHANGE_GENERAL_SAVE", "S2_MANAGEFORTRESS_CLICK1",
    "S2_MANAGEFORTRESS_CLICK2", "S3_MANAGEFORTRESS_CLICK1", "S3_MANAGEFORTRESS_CLICK2",
    "S3_MANAGEFORTRESS_CLICK3", "S3_MANAGEFORTRESS_CLICK4", "S3_MANAGEFORTRESS_CLICK5", "S3_SELECTGENERAL1"
]
# The words of the steps the tutorial matches show are in tools/sample_texts.json; the other steps keep
# a placeholder until their screens exist.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "sample_texts.json"), encoding="utf-8") as f:
    STEP_TEXTS = json.load(f)
st = []
for word in STEPS:
    # Steps count from 0; the text keys from 1.
    for n in range(1, 3):
        rid = len(st) + 1
        title, content = "tutorial_title_%s_%d" % (word.lower(), n), "tutorial_%s_%d" % (word.lower(), n)
        st.append([rid, word, n - 1, 0, 1, "%d,%d" % (400, 200 + 40 * n), 1 + rid % 4,
                   T(title, STEP_TEXTS.get(title, word.replace("_", " ").title())),
                   T(content, STEP_TEXTS.get(content, "Tutorial: %s, step %d." % (word.title(), n)))])
table("systemtutorial", ["id", "type", "step", "mode", "text_box", "position", "picture", "title", "content"], st)
table("tutorialquiz", ["id", "question", "gold", "answer_1", "answer_2", "answer_3", "right"],
      [[1, T("quiz_q_1", "What do you win when every rival goes bankrupt?"), 500, T("quiz_a_1_1", "The match"),
        T("quiz_a_1_2", "A fortress"), T("quiz_a_1_3", "Nothing"), 1],
       [2, T("quiz_q_2", "Where do you draw an artifice?"), 500, T("quiz_a_2_1", "At a fortress"),
        T("quiz_a_2_2", "At the artifice shop"), T("quiz_a_2_3", "At the volcano"), 2],
       [3, T("quiz_q_3", "What does a larger fortress ask of passers-by?"), 500, T("quiz_a_3_1", "Nothing"),
        T("quiz_a_3_2", "Less toll"), T("quiz_a_3_3", "More toll"), 3]])

# ------------------------------------------------------------------------------------------------
# Generals: five per lord, ids 1..65. Each lord's five have the same roles: a fighter (strength, the
# attacker's ability), a strategist (intellect, what a besieged fortress defends with), a balanced one, a
# second fighter and a second strategist; a few points apart from lord to lord. A siege lasts fewer rounds
# the stronger the attacker, and costs more the cleverer the defender, so it can fail. (A person's first
# three generals fight with their rage values.)
ROLES = [(79, 46), (46, 95), (64, 70), (72, 58), (52, 84)]
gens = []
for gid in range(1, 66):
    name = "%s %s" % (GEN_FIRST[(gid - 1) % 26], GEN_LAST[(gid - 1) % 13])
    lord_u, role = 1 + (gid - 1) // 5, (gid - 1) % 5
    spread = (lord_u * 7 + role * 3) % 9 - 4
    hp = 95 + (gid * 7) % 26
    st_ = ROLES[role][0] + spread
    it = ROLES[role][1] - spread
    res = "gen%02d" % gid if gid % 16 else "noname_%02d" % gid
    gens.append([gid, 1 + (gid - 1) // 5, T("general_name_%d" % gid, name), hp, st_, it, hp + 20, st_ + 10, it + 4,
                 res, "weapon_%02d" % (1 + gid % 8), 1 + gid % 10, 1 + gid % 7, 0, 1 if gid % 6 == 0 else 0,
                 1 if gid % 9 == 0 else 0, 0, 0, 0, 0, 1 + (gid - 1) % NATIONS])
table("general", ["id", "unlock_level", "name", "hp", "strength", "intellect", "rage_hp", "rage_strength",
                  "rage_intellect", "resource", "weapon", "horse", "voice", "value_13", "female", "library_double",
                  "value_16", "value_17", "value_18", "value_19", "nation"], gens)

lords = []
for u in range(1, 14):
    for grade in range(1, 6):
        lid = lord_row_id(u, grade)
        # The soldier stat raises the tribute by 1 % a point: 15 to 43, so a lord's tribute is 1.15 to 1.43
        # times the fortress's rate.
        base = [10 + 5 * grade + 2 * (u % 5), 20 + 5 * grade, 20 + 4 * grade, 20 + 3 * grade, 10 + 2 * grade]
        keys = [1 + (u % 2) * 5 + s for s in range(5)]
        generals = [5 * (u - 1) + k for k in range(1, 6)]
        lords.append([lid, u, T("lord_name_%d" % u, LORD_NAMES[u - 1]), grade] + base + keys + generals +
                     [1 + (u - 1) % 7, 0, 0, LORD_RES[u - 1], 1, PASSIVES[(u - 1) % 15], 5 + grade,
                      1 if (u == 13 and grade == 1) else 0, 0, 0, 1 + (u % 3), 0, 1 + (u - 1) % NATIONS])
table("lord", ["id", "unique_id", "name", "grade", "stat_tribute", "stat_recruit", "stat_recovery", "stat_fortress",
               "stat_dice", "up_tribute", "up_recruit", "up_recovery", "up_fortress", "up_dice", "general_1",
               "general_2", "general_3", "general_4", "general_5", "voice_type", "value_20", "value_21", "resource",
               "flag_23", "passive", "passive_value", "material_only", "value_27", "value_28", "lap_bonus",
               "value_30", "nation"], lords)
LORD_MAX = {1: 20, 2: 30, 3: 40, 4: 50, 5: 60}
table("lord_stat_up", ["key", "level", "value", "increase"],
      [[key, lv, 0, (lv - 1) * (1 + key % 3)] for key in range(1, 11) for lv in range(1, 61)])
exp_lord = []
for grade, top in LORD_MAX.items():
    total = 0
    for lv in range(1, top + 1):
        span = 100 * grade + 40 * lv
        exp_lord.append([grade, lv, total, span])
        total += span
table("exp_lord", ["grade", "level", "exp", "span"], exp_lord)
eu = []
total = 0
for lv in range(1, 61):
    need = 200 + 150 * lv
    eu.append([lv, total, need, 100 * lv, 5 if lv % 5 == 0 else 0, lv // 10, 0, 5 * (lv // 10), lv])
    total += need
table("exp_user", ["level", "exp_total", "exp_need", "coin", "cash", "bonus_1", "bonus_2", "bonus_3", "bonus_4"], eu)
table("general_train", ["class"] + ["value_%d" % i for i in range(1, 11)],
      [[c] + [c * i for i in range(1, 11)] for c in range(1, 6)])
table("genral_train_max", ["class", "max_level", "hp", "strength", "intellect", "cost"],
      [[c, 5 + 5 * c, 10 * c, 5 * c, 5 * c, 1000 * c] for c in range(1, 6)])
gtn = []
for c in range(1, 6):
    start = 0
    for lv in range(1, 6 + 5 * c):
        gap = 50 * c + 20 * lv
        gtn.append([c, lv, 2 * (lv - 1) + c, lv - 1, lv - 1, start, gap, 100 * c + 10 * (lv - 1), 0])
        start += gap
table("general_train_new", ["class", "level", "hp", "strength", "intellect", "exp_start", "exp_gap",
                            "compose_coin", "value_8"], gtn)
table("general_promotion", ["class", "coin", "cash", "value_3", "compose_exp", "sale_per_level"],
      [[c, 2000 * c, 10 * c, 0, 100 * c, 10 * c] for c in range(1, 6)])
table("general_charge", ["cost_type", "amount", "price"], [["coin", 1, 1000], ["cash", 10, 5], ["peach", 1, 1]])
table("composecost", ["grade", "coin_per_level", "same_exp", "other_exp", "promote_coin", "promote_cash",
                      "sale_per_level", "promotable", "rage_slots"],
      [[g, 100 * g, 300 * g, 100 * g, 5000 * g, 50 * g, 50 * g, 1 if g < 5 else 0, min(3, g)] for g in range(1, 6)])
table("mixcost", ["id", "coin"], [[i, 1000 * i] for i in range(1, 6)])

CUBES = [("Wooden Cube", 1), ("Bronze Cube", 2), ("Silver Cube", 3), ("Gold Cube", 4), ("Royal Cube", 5)]
cube_rows = []
for i, (name, grade) in enumerate(CUBES):
    cid = i + 1
    row = [cid, T("cube_name_%d" % cid, name), grade, "icon_reward_cube_0%d" % grade, 5 * grade, 500 * grade,
           3600 * grade]
    for kind, rid, amount in [("COIN", 0, 1000 * grade), ("LORD", lord_row_id(1 + i, 1), 1), ("PEACH", 0, grade)]:
        row += [kind, rid, amount, 0, T("cube_reward_%d_%s" % (cid, kind.lower()), "%s reward" % kind.title())]
    cube_rows.append(row)
ccols = ["id", "name", "grade", "image", "jade", "gold", "seconds"]
for g in range(3):
    ccols += ["reward%d_kind" % g, "reward%d_id" % g, "reward%d_amount" % g, "reward%d_value" % g, "reward%d_text" % g]
table("cube", ccols, cube_rows)
CUPS = ["Clay Cup", "Tin Cup", "Copper Cup", "Iron Cup", "Silver Cup", "Gold Cup", "Jade Cup", "Ruby Cup",
        "Sapphire Cup", "Dragon Cup"]
table("cup", ["id", "value", "name", "description", "image", "image_number", "bonus_tribute", "bonus_recruit",
              "bonus_recovery", "bonus_fortress", "bonus_dice", "bonus_6"],
      [[i + 1, 5 + i, T("cup_name_%d" % (i + 1), n), T("cup_desc_%d" % (i + 1), n + " raises the fortune face."),
        "UI_game_cup%d_01" % (i + 1), i + 1, i, i // 2, "", i // 3, 1, ""] for i, n in enumerate(CUPS)])
table("cup_level", ["level", "exp", "bonus"], [[lv, 100 * lv, lv] for lv in range(1, 11)])
table("cup_upgrade", ["grade", "shown", "value_2", "percent", "coin", "glaze", "effect_step"],
      [[g, g * 5, 0, g * 2, 1000 * (g + 1), g, g // 4] for g in range(0, 13)])
ITEM_COLORS = ["cash", "coin", "life", "jade", "peach", "pill", "exp", "quick", "lucky", "chance", "strategy",
               "dogged", "militiaman", "redHorse", "card_gold", "card_coin", "super_lucky", "super_redHorse", "glaze",
               "lordpack", "flag", "cube_1", "cube_2", "cube_3", "cube_4", "cube_5"]
table("item_color", ["type", "r", "g", "b", "outline_r", "outline_g", "outline_b"],
      [[w, (37 * i) % 256, (91 * i + 60) % 256, (53 * i + 120) % 256, 0, 0, 0] for i, w in enumerate(ITEM_COLORS)])

# Shop rows of every kind. Ids run 1..n in order, so the positional and the id lookups agree.
SHOP = [
    ("lord_card", 1, "lord_card", 1, "cash", 100.0, "normalshop", "card_gold", "Lord Pack"),
    ("lord_card", 2, "lord_card", 1, "cash", 300.0, "normalshop", "card_gold", "Grand Lord Pack"),
    ("general_card", 1, "general_card", 1, "coin", 5000.0, "normalshop", "card_coin", "General Pack"),
    ("general_card", 2, "general_card", 1, "cash", 50.0, "normalshop", "card_gold", "Elite General Pack"),
    ("coin", 1, "coin", 10000, "cash", 10.0, "normalshop", "coin", "Pouch of Coins"),
    ("coin", 2, "coin", 60000, "cash", 50.0, "normalshop", "coin", "Chest of Coins"),
    ("cash", 1, "cash", 100, "kr_won", 1200.0, "normalshop", "cash", "100 Gold"),
    ("cash", 2, "cash", 550, "kr_won", 5900.0, "normalshop", "cash", "550 Gold"),
    ("cash", 3, "cash_time", 30, "kr_won", 4900.0, "normalshop", "cash", "Monthly Gold"),
    ("life", 1, "life", 5, "cash", 10.0, "normalshop", "life", "Full Energy"),
    ("dice", 1, "dice", 1, "cash", 30.0, "normalshop", "lucky", "Plain Die"),
    ("dice", 2, "dice", 1, "cash", 60.0, "normalshop", "lucky", "Lucky Die"),
    ("dice", 3, "dice", 1, "cash", 90.0, "normalshop", "super_lucky", "Soldier Die"),
    ("cup", 2, "cup", 1, "coin", 20000.0, "normalshop", "glaze", "Tin Cup"),
    ("cup", 3, "cup", 1, "jade", 10.0, "normalshop", "glaze", "Copper Cup"),
    ("exp_boost", 1, "exp_boost", 1, "cash", 20.0, "normalshop", "exp", "Experience Boost"),
    ("material_new", 1, "peach", 10, "coin", 3000.0, "normalshop", "peach", "Basket of Peaches"),
    ("material_new", 2, "elixir", 1, "jade", 5.0, "dadived", "pill", "Elixir"),
    ("material_new", 3, "flag", 1, "coin", 8000.0, "dadived", "flag", "War Flag"),
    ("vip", 1, "lord_card", 1, "cash", 500.0, "vipshop", "lordpack", "Royal Lord"),
    ("vip", 2, "lord_card", 1, "cash", 900.0, "vipshop", "lordpack", "Emperor's Lord"),
    ("coin", 3, "coin", 1, "coin", 0.0, "", "coin", "Retired Offer"),
]
shop = []
for i, (kind, prod, item, amount, cost, price, place, color, name) in enumerate(SHOP):
    sid = i + 1
    shop.append([sid, kind, prod, ["new", "hot", ""][i % 3], 0, "product_%d" % sid, T("shop_name_%d" % sid, name),
                 T("shop_desc_%d" % sid, name + " from the shop."), price, cost, 1 + i % 10, item, amount, "",
                 "com.example.morvel.item%d" % sid, "button_shop_%02d" % sid, "", sid, color, color, color,
                 1 if item == "lord_card" else "", lord_row_id(1 + i % 13) if kind in ("lord_card", "vip") else 0,
                 1 if kind == "vip" else 0, 0, 1, 2, 3, 4, place, 1 if i % 4 == 0 else 0, 5 if cost == "jade" else 0,
                 "coin", 0, 0 if place == "" else 1])
def add_item_shop_rows(rows):
    """The VIP shop's dice and cup rows (their item in the VIP item column) and a material row of an
    experience boost, after the rows above."""
    extra = [("vip", 4, "dice", 1, "cash", 300.0, "VIP Lucky Die", 2, 1),
             ("vip", 5, "cup", 1, "cash", 400.0, "VIP Copper Cup", 3, 2),
             ("material_new", 4, "exp_boost", 1, "coin", 2500.0, "Training Scroll", 0, 0)]
    for kind, prod, item, amount, cost, price, name, vip_item, vip_grade in extra:
        sid = len(rows) + 1
        rows.append([sid, kind, prod, "", 0, "product_%d" % sid, T("shop_name_%d" % sid, name),
                     T("shop_desc_%d" % sid, name + " from the shop."), price, cost, 0, item, amount, "",
                     "com.example.morvel.item%d" % sid, "button_shop_%02d" % sid, "", sid, "cash", "cash", "cash",
                     "", 0, vip_grade, vip_item, 0, 0, 0, 0, "vipshop" if kind == "vip" else "normalshop", 0, 0,
                     "coin", 0, 1])


add_item_shop_rows(shop)
table("shop", ["id", "shop_type", "product", "label", "bonus", "product_name", "name", "description", "price",
               "cost_type", "need_level", "item_type", "amount", "text_13", "product_key", "button", "text_16",
               "order", "amount_color", "color_19", "price_color", "hide_amount", "lord", "vip_grade", "vip_item",
               "vip_limit_1", "vip_limit_2", "vip_limit_3", "vip_limit_4", "place", "long_info", "jade_price",
               "second_cost_type", "value_33", "on_sale"], shop)
# The waiting room's three pre-game items, in the order it shows them: the gold pack (item type 3, paid in
# cash), the coin pack (type 5, coin) and the random artifice (type 2, coin).
table("recommenditem", ["id", "cost_type", "price", "item_kind"],
      [[1, "CASH", 30, 3], [2, "COIN", 2000, 5], [3, "COIN", 3000, 2]])
table("promotionpopup", ["id", "product", "price", "gold", "text_4", "key", "image_kor", "image_eng", "image_chn",
                         "image_twn", "image_jpn", "name", "description"],
      [[p, p, 4.99 * p, 100 * p, "", "promo_%d" % p] + ["promo_%d.png" % p] * 5 +
       [T("promo_name_%d" % p, "Special Offer %d" % p), T("promo_desc_%d" % p, "A limited offer for new lords.")]
       for p in range(1, 4)])
table("promotion_terms", ["type", "value_1", "value_2"], [["lord", 3, 1], ["general", 5, 2], ["shop", 1, 3]])
# Row 2: the starter pack (dice id, cup id, two counts); row 3: the three counts of the general pack.
table("promotion_bonus", ["id", "value_1", "value_2", "value_3", "value_4"],
      [[1, 10, 5, 0, 0], [2, 3, 2, 1, 1], [3, 5, 3, 1, 0]])
vip = []
for lv in range(0, 11):
    vip.append([lv, 1000 * lv * lv, 2 * lv, lv, lv, 10 + 2 * lv, 0, 1 + lv // 3, 1 if lv >= 3 else 0, lv, 1 if lv >= 5 else 0,
                1 if lv >= 7 else 0, 1 if lv >= 9 else 0, 0, 0, 0, 0])
table("vip", ["level", "cash_total", "exp_bonus", "coin_bonus", "energy_bonus", "scenario_limit", "value_6", "value_7",
              "flag_8", "value_9", "flag_10", "flag_11", "flag_12", "value_13", "value_14", "value_15", "value_16"],
      vip)
table("vip_list", ["rank", "icon", "value", "description"],
      [[lv, "icon_vip_0%d" % min(lv, 9), lv, T("vip_desc_%d" % lv, "VIP rank %d privileges." % lv)]
       for lv in range(1, 11)])


def vip_benefits():
    """The VIP popup's benefit rows: several per rank for the pages of ranks 1-3, none for rank 4 (its
    page shows the empty list), one for each higher rank; each icon an "icon_reward_" picture."""
    perks = {1: [("coin", "More coins from every match"), ("exp", "Faster experience"),
                 ("mandu", "One more energy")],
             2: [("coin", "Even more coins"), ("exp", "Much faster experience"), ("mandu", "Two more energy"),
                 ("jade", "A jade every week")],
             3: [("cash", "Cash back on every purchase"), ("peach", "A peach every day"),
                 ("glaze", "A glaze every week"), ("pill", "An elixir every month"),
                 ("flag", "A banner of your own")]}
    rows = []
    for rank in range(1, 11):
        for k, (icon, text) in enumerate(perks.get(rank, [] if rank == 4 else [("cash", None)])):
            n = len(rows) + 1
            rows.append([rank, icon, k + 1, T("vip_benefit_%d" % n, text or "VIP rank %d privileges." % rank)])
    table("vip_list", ["rank", "icon", "value", "description"], rows)


vip_benefits()
table("charge_energy", ["cash", "energy"], [[10, 5]])
table("emblem", ["id", "name", "image", "value"],
      [[e, T("emblem_name_%d" % e, "Emblem %d" % e), "lobby_rank_emblem_%02d.png" % e, e] for e in range(1, 11)])
rr = []
for i in range(1, 11):
    rr.append([i, ["rank", "cutline", "score"][i % 3], 10 * i, "coin" if i % 2 else "cash", 1000 * (11 - i), 0, 0, 0,
               0, 0, i, 1 + (i - 1) // 2])
table("rank_reward", ["id", "rank_type", "bound", "cost_type", "money", "card_1", "card_2", "card_3", "item",
                      "item_count", "emblem", "grade"], rr)

# ------------------------------------------------------------------------------------------------
# Lobby, story and help tables.
ACH = [("singleClear3", "Stage Hunter", [1, 3, 5]), ("multiQuickWin", "Champion", [1, 10, 50]),
       ("cubeOpen", "Cube Opener", [1, 10, 30]), ("friendCount", "Good Company", [5, 20, 50]),
       ("diceGet", "Dice Collector", [2, 5, 8]), ("lordGetGrade3", "Rising Lord", [1, 3, 5]),
       ("dailyMultiComplete", "Daily Battles", [3]), ("dailyMissionComplete", "Daily Missions", [5])]
ach = []
for kind, name, targets in ACH:
    for step, target in enumerate(targets, 1):
        aid = len(ach) + 1
        desc = ("%%d " + name.lower() + " goals done") if kind == "friendCount" and step == 1 else \
            "Reach %d: " + name
        ach.append([aid, kind, T("achievement_name_%d" % aid, "%s %d" % (name, step)), step,
                    T("achievement_desc_%d" % aid, desc), target, ["COIN", "CASH", "CUBE", "PEACH", "JADE"][aid % 5],
                    1, 100 * step, 1 if kind.startswith("daily") else 0, "none", 1])


def give_platform_achievements(rows):
    """The quick-match wins have counterparts on the platform's game service (the rest: "none")."""
    for row in rows:
        if row[1] == "multiQuickWin":
            row[10] = "champion_step_%d" % row[3]


give_platform_achievements(ach)
table("achievement", ["id", "type", "name", "step", "description", "target", "reward_type", "reward_id",
                      "reward_amount", "daily", "platform_id", "listed"], ach)
ar = []
for r in range(1, 5):
    row = [r]
    for d in range(7):
        kind = ["COIN", "CASH", "ENERGY", "CUBE", "JADE", "LORD_PACK", "LORD_RANDOM"][(d + r) % 7]
        row += [kind, 1 if kind != "COIN" else 500 * (d + 1), d + 1]
    ar.append(row)
acols = ["id"]
for d in range(7):
    acols += ["day%d_kind" % (d + 1), "day%d_value" % (d + 1), "day%d_amount" % (d + 1)]
table("attendancereward", acols, ar)
A28 = ["COIN", "CASH", "ENERGY", "PEACH", "CUBE", "GLAZE", "EXP_BOOST", "JADE", "ELIXIR", "FLAG", "LORD_PACK",
       "GENERAL", "LORD_RANDOM", "LORD"]
table("attendance28", ["day", "reward_type", "detail", "amount", "vip_double"],
      [[d, A28[(d - 1) % len(A28)], 1, 100 * d if A28[(d - 1) % len(A28)] == "COIN" else 1 + d // 7, 3]
       for d in range(1, 29)])
table("attendance_special", ["day", "reward_type", "detail", "amount", "vip_double"],
      [[d, ["CASH", "CUBE", "LORD_PACK", "JADE", "GLAZE", "PEACH", "LORD"][d - 1], 1, 1 + d, 0] for d in range(1, 8)])
conq = []
MISSIONS = ["WIN", "OCCUPY_FORTRESS", "IMPORTANTFORTRESS", "BANKRUPTCY", "KINGFORTRESS", "NEARTHREEFORTRESS",
            "MANTOMAN_WIN", "DEFENCE_FORTRESS"]
for rid in range(1, 32):
    step = 1 + (rid - 1) // 8
    actor = "LORD" if rid % 3 else "GENERAL"
    actor_id = 1 + (rid - 1) % 13 if actor == "LORD" else 1 + (rid * 2) % 65
    conq.append([rid, step, T("conquest_region_%d" % rid, PLACES[(rid - 1) % len(PLACES)] + " Province"), actor,
                 actor_id, 1, 5, 0, 1, MISSIONS[(rid - 1) % 8], 1 + rid % 3, "CUBE", 1, 1, "ELIXIR", 0, 1,
                 rid % 4, rid])
table("conquest", ["id", "step", "name", "actor", "actor_id", "grade_min", "grade_max", "value_7", "promoted_only",
                   "mission", "goal", "reward_kind", "reward_id", "reward_amount", "reward2_kind", "reward2_id",
                   "reward2_amount", "decoration", "position"], conq)
# Row 1: the dice of the first unification; row 2: four dice ids and the cube given once all are owned.
table("conquest_complete", ["id", "dice_1", "dice_2", "dice_3", "dice_4", "cube"],
      [[1, 5, 0, 0, 0, 0], [2, 5, 6, 7, 8, 3]])
WORLDS = ["The Green Vale", "The Iron Hills", "The Salt Coast", "The Ash Wastes", "The Frost March",
          "The Sunken Fens", "The Golden Steppe", "The Crown Lands"]
table("conquest_new_world", ["id", "value", "name"],
      [[w, w, T("story_world_%d" % w, n)] for w, n in enumerate(WORLDS, 1)])
SMISS = ["TUTORIAL1_CLEAR", "TUTORIAL2_CLEAR", "TUTORIAL3_CLEAR", "TUTORIAL4_CLEAR", "LORD_COMPOSE",
         "GENERAL_CHANGE", "CUBE_OPEN", "GENERAL_TRAIN", "CUP_UPGRADE", "MULTI_PLAY", "MULTI_SURVIVE", "MULTI_WIN",
         "KINGFORTRESS", "BANKRUPTCY", "NEARTHREEFORTRESS", "IMPORTANTFORTRESS", "LORD_GACHA", "LORD_CHANGE",
         "GENERAL_GACHA", "WIN_IN_15_TURNS", "MANTOMAN_WIN", "SIEGE_WIN", "WIN_WITH_WEEK_BUFF", "VISIT_ARTIFICE",
         "VISIT_GARDEN", "VISIT_VOLCANO", "VISIT_RECRUIT", "VISIT_LIBRARY", "VISIT_UPGRADE", "VISIT_WARP"]
SREW = ["COIN", "CASH", "JADE", "CUBE", "LORD_RANDOM", "PEACH", "ELIXIR", "FLAG", "GLAZE", "EXP_BOOST",
        "GENERAL_OPEN", "DICE_OPEN", "LORD_CARD"]
# 62 stages: worlds 1-7 hold stages 1-61, world 8 holds the last stage, 62.
per_world = [9, 9, 9, 9, 9, 8, 8, 1]
sa = []
for w, count in enumerate(per_world, 1):
    for s in range(1, count + 1):
        sid = len(sa) + 1
        miss = SMISS[(sid - 1) % len(SMISS)]
        sa.append([sid, w, s, s, s - 1, s % 3, miss, T("story_mission_%d" % sid, "Mission %d: %s (%%d)" %
                                                         (sid, miss.replace("_", " ").lower())),
                   1 + sid % 3, SREW[(sid - 1) % len(SREW)], 1, 100 * (1 + sid % 5), 1,
                   T("story_button_%d" % sid, "Go"), 1 + (sid - 1) % 13, 1 if s == count else 0, 10 * sid,
                   1 if sid < 2 else 0, 1 if sid < 3 else 0, 1 if sid < 4 else 0, 1 if sid < 5 else 0])
table("conquest_new_stage", ["id", "region", "step", "spot", "line", "decoration", "mission", "mission_text",
                             "target", "reward_kind", "reward_id", "reward_amount", "reward_class", "button",
                             "lord", "reward_title", "gold_price", "lock_1", "lock_2", "lock_3", "lock_4"], sa)
table("countrycode", ["code", "flag", "name", "language"],
      [["KR", "kr", T("country_kr", "Korea"), "Nation_kor"], ["CN", "cn", T("country_cn", "China"), "Nation_chn"],
       ["TW", "tw", T("country_tw", "Taiwan"), "Nation_twn"], ["US", "us", T("country_us", "United States"), "Nation_eng"],
       ["GB", "gb", T("country_gb", "United Kingdom"), "Nation_eng"], ["JP", "jp", T("country_jp", "Japan"), "Nation_jpn"],
       ["ZZ", "default", T("country_zz", "Other"), "Nation_Non"]])
HELP = ["LORDINFO", "CHANGELORD", "COMPOSELORD", "COMBINELORD", "CHANGEGENERAL", "UPGRADEGENERAL", "CHANGEDICE",
        "CHANGECUP", "CHANGELORDINSHOP", "CHANGEDICEINSHOP", "CHANGECUPINSHOP", "LORDUPGRADE", "LORDCHANGEUPGRADE",
        "VIP", "UNIFICATION", "OPTION_CS", "GENERAL"]
# The help pages are local HTML pages per language ("help/help_<page>_<lang>.html", written by
# tools/gen_login_layouts.py).
table("help", ["page", "folder", "name", "extension"], [[h, "help/", "help_" + h.lower(), "html"] for h in HELP])
# One row per panel of the guide overlay, by its position: the lobby's two panels are one chain, the others
# a chain each; the third column is the chain's settings key.
GUIDES = [(2, "guide_first_lobby"), (0, "guide_first_lobby"), (0, "guide_first_gameroom"),
          (0, "guide_first_cardcompose"), (0, "guide_first_cardchange"), (0, "guide_first_cardcombination"),
          (0, "guide_first_cardpromotion"), (0, "guide_first_generalchange"), (0, "guide_first_scenario")]
table("guide", ["id", "next", "key"], [[i + 1, nxt, key] for i, (nxt, key) in enumerate(GUIDES)])
TIPS = [("LORD", "Lords", "Each lord brings five generals into battle."),
        ("LORD", "Passives", "A lord's passive skill works in every match."),
        ("GENERAL", "Generals", "Train generals to raise their hit points and abilities."),
        ("PROMOTE", "Promotion", "Promote a lord to unlock a higher grade."),
        ("DADIVED", "Unification", "Unify the provinces to earn rare rewards."),
        ("MAPPING", "Fortresses", "Three fortresses in a row make a zone."),
        ("MAPPING", "Important fortresses", "Hold every important fortress to win at once."),
        ("AUTODICE", "Dice", "Stop the gauge at its peak for a perfect throw.")]
table("loadingtip", ["id", "type", "title", "text", "weight", "alt_weight"],
      [[i + 1, k, T("loadingtip_title_%d" % (i + 1), t), T("loadingtip_text_%d" % (i + 1), x), 10, 5]
       for i, (k, t, x) in enumerate(TIPS)])
table("loadingimage", ["id", "file"], [[i, "loading_%02d.png" % i] for i in range(1, 6)])
table("terms", ["id", "folder", "name", "extension"],
      [[1, "terms/", "terms_of_service", "html"], [2, "terms/", "privacy_policy", "html"]])
table("shelf_lord", ["lord", "order", "value_2", "value_3"],
      [[lid, lid, 1 + (lid - 1) // 5, 0] for lid in range(1, 66)])
table("shelf_general", ["general", "order"], [[gid, 66 - gid] for gid in range(1, 66)])

# ------------------------------------------------------------------------------------------------
# Texts the code looks up by key (besides the table cells).
UI_TEXTS = {
    "textformat_time_week": "%d weeks", "textformat_time_day": "%d days", "textformat_time_hour": "%d hours",
    "textformat_time_minute": "%d minutes", "textformat_time_second": "%d seconds",
    "rank_textformat_expire_time_week": "%d weeks left", "rank_textformat_expire_time_day": "%d days left",
    "rank_textformat_expire_time_hour": "%d hours left", "rank_textformat_expire_time_minute": "%d minutes left",
    "rank_textformat_expire_time_second": "%d seconds left",
    "rank_textformat_expire_time_week_2": "%dw", "rank_textformat_expire_time_day_2": "%dd",
    "rank_textformat_expire_time_hour_2": "%dh", "rank_textformat_expire_time_minute_2": "%dm",
    "rank_textformat_expire_time_second_2": "%ds", "rank_textformat_expire_time_end": "Ended",
    "rank_type_ranking": "Rank %d", "rank_type_cutline": "Top %d%%", "rank_type_notenoughplaycount": "Not ranked",
    "popup_battledefense_siege": "is under siege!",
}
EXTRA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sample_texts.json")
# tools/sample_texts.json: further keys the screens look up, with placeholder English; the texts above win.
if os.path.exists(EXTRA):
    with open(EXTRA, encoding="utf-8") as f:
        extra = json.load(f)
    extra.update(UI_TEXTS)
    UI_TEXTS = extra
for key, text in UI_TEXTS.items():
    TEXTS.setdefault(key, text)


def dump(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)
        f.write("\n")


ORDER = ["game_config", "general", "fortress", "artifice", "goodfortune", "misfortune", "fortunedice",
         "battlepattern", "battlepattern_mantoman", "lord", "lord_stat_up", "shop", "exp_user", "exp_lord",
         "loadingtip", "treasurechest", "recommenditem", "singlescenario", "guide", "systemtutorial", "composecost",
         "scenario_artificechance", "scenario_third_dicechance", "emblem", "rank_reward", "general_charge", "cube",
         "cup", "mixcost", "attendancereward", "cup_level", "promotionpopup", "promotion_terms", "tutorialquiz",
         "countrycode", "achievement", "item_color", "general_train", "genral_train_max", "general_train_new",
         "general_promotion", "help", "room_emoticon", "vip", "conquest", "conquest_complete", "cup_upgrade",
         "loadingimage", "terms", "shelf_lord", "shelf_general", "bg_image", "attendance_special", "attendance28",
         "conquest_new_world", "conquest_new_stage", "promotion_bonus", "voice_type", "national_buff",
         "evenodd_price", "battle_vars", "charge_energy", "vip_list"]
assert sorted(ORDER) == sorted(TABLES), set(ORDER) ^ set(TABLES)
assert len(ORDER) == 63
for name in ORDER:
    dump(os.path.join(DATA, name + ".json"), TABLES[name])
dump(os.path.join(DATA, "tablelist.json"), [{"table": name + ".kxd"} for name in ORDER])
for lang in LANGS:
    dump(os.path.join(STRINGS, lang, "systext.json"), dict(sorted(TEXTS.items())))
print("wrote %d tables, %d texts" % (len(ORDER), len(TEXTS)))
