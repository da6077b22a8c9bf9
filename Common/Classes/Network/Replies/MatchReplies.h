// The game server's replies during a match, as layouts shared by the match listener's decoding
// (ServerListener, which turns each into a reply record of the rules) and the loopback game server's
// encoding (tests/Support/, which turns the records its rules made into these).
//
// Bytes 0-1 hold the reply id; bytes 2-5 of most replies the acting player's index (the player's uid).
// Integers are little-endian; board cells travel as two signed 16-bit coordinates, a path as cells up to
// the first (-1, -1) or the end of its slots.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "Common/Classes/Network/Replies/ReplyLayout.h"

namespace Replies {

// A board cell of a path: int16 x at 0, int16 y at 2.
struct PathCell {
    static constexpr std::size_t kWidth = 4;
    static constexpr std::int16_t kEnd = -1;
    std::int16_t x = 0;
    std::int16_t y = 0;
    bool IsEnd() const { return x == kEnd && y == kEnd; }
    template <class IO>
    void Layout(IO& io) {
        io.I16(0, x);
        io.I16(2, y);
    }
};

// N cells from First with no count; a path shorter than N ends with a (-1, -1) cell.
template <std::size_t First, std::size_t N>
struct PathSlots {
    static constexpr std::size_t kSlots = N;
    std::vector<PathCell> cells;  // as laid out, the end cell included
    template <class IO>
    void Layout(IO& io) {
        io.FixedRecords(First, PathCell::kWidth, N, cells);
    }
};

// One reward of a finished match, 9 bytes: uint8 kind 0; int32 value 1; int32 value 5.
struct RewardItemEntry {
    static constexpr std::size_t kWidth = 9;
    std::uint8_t kind = 0;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U8(0, kind);
        io.I32(1, value1);
        io.I32(5, value2);
    }
};

// ---- simple records: the player at 2 and values at fixed offsets

// 41, the throw: int32 player 2; uint16 dice 7 and 9; uint16 fortune face 11; 18 path cells from 13;
// uint16 card 85; int32 target 87; int32 fortune value 91; uint16 next artifice 95; bool 105; uint8 106,
// 107; bool 108; int32 109; int32 own value 113; bool 117; uint8 118.
struct DiceNumber : ReplyCommand<41> {
    std::int32_t player = 0;
    std::uint16_t dice1 = 0;
    std::uint16_t dice2 = 0;
    std::uint16_t fortuneFace = 0;
    PathSlots<13, 18> path;
    std::uint16_t card = 0;
    std::int32_t target = 0;
    std::int32_t fortuneValue = 0;
    std::uint16_t nextArtifice = 0;
    bool tollArtifice = false;
    std::uint8_t casinoHint = 0;
    std::uint8_t laps = 0;
    bool exhausted = false;
    std::int32_t gardenRecovery = 0;
    std::int32_t ownValue = 0;
    bool variant = false;
    std::uint8_t evenOddRestCount = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, player);
        io.U16(7, dice1);
        io.U16(9, dice2);
        io.U16(11, fortuneFace);
        path.Layout(io);
        io.U16(85, card);
        io.I32(87, target);
        io.I32(91, fortuneValue);
        io.U16(95, nextArtifice);
        io.Flag(105, tollArtifice);
        io.U8(106, casinoHint);
        io.U8(107, laps);
        io.Flag(108, exhausted);
        io.I32(109, gardenRecovery);
        io.I32(113, ownValue);
        io.Flag(117, variant);
        io.U8(118, evenOddRestCount);
    }
};

// 43 and 148, a fortress bought or strengthened: int32 player 2; int32 fortress 6; int32 price 11; int32
// soldiers 15.
template <ServerProtocol::command_t C>
struct FortressManaged : ReplyCommand<C> {
    std::int32_t player = 0;
    std::int32_t fortress = 0;
    std::int32_t price = 0;
    std::int32_t soldiers = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, player);
        io.I32(6, fortress);
        io.I32(11, price);
        io.I32(15, soldiers);
    }
};
using FortressManagement = FortressManaged<43>;
using AfterBattleFortressManagement = FortressManaged<148>;

// 45, a toll paid: int32 payer 2; int32 fortress 6; int32 amount 10.
struct TaxPaid : ReplyCommand<45> {
    std::int32_t payer = 0;
    std::int32_t fortress = 0;
    std::int32_t amount = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, payer);
        io.I32(6, fortress);
        io.I32(10, amount);
    }
};

// 46, 48 and 50, a battle choice (man-to-man, normal, siege): int32 player 2; int32 room 6; int32
// fortress 10; flag 14; int32 choice 15.
template <ServerProtocol::command_t C>
struct BattleChosen : ReplyCommand<C> {
    std::int32_t player = 0;
    std::int32_t room = 0;
    std::int32_t fortress = 0;
    bool flag = false;
    std::int32_t choice = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, player);
        io.I32(6, room);
        io.I32(10, fortress);
        io.Flag(14, flag);
        io.I32(15, choice);
    }
};
using ManToManChosen = BattleChosen<46>;
using NormalChosen = BattleChosen<48>;
using SiegeChosen = BattleChosen<50>;

// 47, a duel's result: int32 at 2, 6, 10, 14, 18, 22; uint8 26, 27; int32 28, 32, 36, 40; uint8 round
// count 44 and the rounds, one byte each, from 45.
struct ManToManResult : ReplyCommand<47> {
    std::int32_t ints[6] = {};
    std::uint8_t powers[2] = {};
    std::int32_t values[4] = {};
    std::vector<int> rounds;
    template <class IO>
    void Layout(IO& io) {
        for (std::size_t k = 0; k < 6; ++k)
            io.I32(2 + 4 * k, ints[k]);
        io.U8(26, powers[0]);
        io.U8(27, powers[1]);
        for (std::size_t k = 0; k < 4; ++k)
            io.I32(28 + 4 * k, values[k]);
        io.CountedList(44, 45, 1, rounds);
    }
};

// 51, a siege's result: int32 at 2, 6, 10, 14, 18, 22; uint8 26, 27; int32 28, 32, 36, 40, 44, 48;
// uint8 52; int32 53, 57, 61, 65.
struct SiegeResult : ReplyCommand<51> {
    std::int32_t ints[6] = {};
    std::uint8_t powers[2] = {};
    std::int32_t values[6] = {};
    std::uint8_t rounds = 0;
    std::int32_t losses[4] = {};
    template <class IO>
    void Layout(IO& io) {
        for (std::size_t k = 0; k < 6; ++k)
            io.I32(2 + 4 * k, ints[k]);
        io.U8(26, powers[0]);
        io.U8(27, powers[1]);
        for (std::size_t k = 0; k < 6; ++k)
            io.I32(28 + 4 * k, values[k]);
        io.U8(52, rounds);
        for (std::size_t k = 0; k < 4; ++k)
            io.I32(53 + 4 * k, losses[k]);
    }
};

// Replies with nothing but their id: 53 (the answer to a rest), 85 (the casino opens), 107 (the seat is
// the player's again).
using Cancelled = Empty<53>;
using CasinoOpened = Empty<85>;
using Replayed = Empty<107>;

// 65, a casino round: int32 player 2; uint16 chosen bowl 6 (0 = stop); uint16 winning bowl 8; uint8
// saved bonus 10.
struct CasinoRound : ReplyCommand<65> {
    std::int32_t player = 0;
    std::uint16_t bowl = 0;
    std::uint16_t winningBowl = 0;
    std::uint8_t bonus = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, player);
        io.U16(6, bowl);
        io.U16(8, winningBowl);
        io.U8(10, bonus);
    }
};

// 67, a book read: int32 player 2; uint16 kind + 1 at 6; uint16 8, 10; flag 12 (a second result
// follows); uint16 second kind + 1 at 13; uint16 15, 17; int32 19; uint16 next kind + 1 at 23; uint16 25.
struct BookRead : ReplyCommand<67> {
    std::int32_t player = 0;
    std::uint16_t kind = 0;
    std::uint16_t amount = 0;
    std::uint16_t bonus = 0;
    bool second = false;
    std::uint16_t secondKind = 0;
    std::uint16_t secondAmount = 0;
    std::uint16_t secondBonus = 0;
    std::int32_t library = 0;
    std::uint16_t nextKind = 0;
    std::uint16_t nextAmount = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, player);
        io.U16(6, kind);
        io.U16(8, amount);
        io.U16(10, bonus);
        io.Flag(12, second);
        io.U16(13, secondKind);
        io.U16(15, secondAmount);
        io.U16(17, secondBonus);
        io.I32(19, library);
        io.U16(23, nextKind);
        io.U16(25, nextAmount);
    }
};

// 88, a warp: int32 player 2; 12 path cells from 6; uint16 next artifice 54; int32 other player 56
// (0: none); bool 64; uint8 65, 66.
struct Warped : ReplyCommand<88> {
    std::int32_t player = 0;
    PathSlots<6, 12> path;
    std::uint16_t nextArtifice = 0;
    std::int32_t other = 0;
    bool tollArtifice = false;
    std::uint8_t casinoHint = 0;
    std::uint8_t extra = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, player);
        path.Layout(io);
        io.U16(54, nextArtifice);
        io.I32(56, other);
        io.Flag(64, tollArtifice);
        io.U8(65, casinoHint);
        io.U8(66, extra);
    }
};

// A reply of a player (int32 2) and an int32 value (6): 90 (soldiers stolen from the target), 101 (the
// target's fortress taken), 153 (a bluff not used; non-zero: exhausted), 258 (a fortress marked for
// recruiting).
template <ServerProtocol::command_t C>
struct PlayerValue : ReplyCommand<C> {
    std::int32_t player = 0;
    std::int32_t value = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, player);
        io.I32(6, value);
    }
};
using Stolen = PlayerValue<90>;
using FortressTaken = PlayerValue<101>;
using BluffNotUsed = PlayerValue<153>;
using RecruitingMarked = PlayerValue<258>;

// A reply of a player (int32 2) alone: 97 (a general disease), 99 (a pass-out), 155 (an impregnable
// defence not used).
template <ServerProtocol::command_t C>
struct PlayerOnly : ReplyCommand<C> {
    std::int32_t player = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, player);
    }
};
using DiseaseStruck = PlayerOnly<97>;
using PassedOut = PlayerOnly<99>;
using ImpregnableNotUsed = PlayerOnly<155>;

// 91, an offence card met an invalidation: int32 player 2; int32 value 6; uint16 artifice 10.
struct Invalidated : ReplyCommand<91> {
    std::int32_t player = 0;
    std::int32_t value = 0;
    std::uint16_t artifice = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, player);
        io.I32(6, value);
        io.U16(10, artifice);
    }
};

// 93, the drawn card kept or not: int32 player 2; flag replaced 6.
struct ArtificeChanged : ReplyCommand<93> {
    std::int32_t player = 0;
    bool replaced = false;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, player);
        io.Flag(6, replaced);
    }
};

// 95, a card used: int32 player 2; uint16 artifice 6.
struct ArtificeUsed : ReplyCommand<95> {
    std::int32_t player = 0;
    std::uint16_t artifice = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, player);
        io.U16(6, artifice);
    }
};

// 103, the turn hand-over: uint16 at 2, 4, 6, 8 (per player in turn order, the general HP regained).
struct TurnSynced : ReplyCommand<103> {
    static constexpr std::size_t kPlayers = 4;
    std::uint16_t recovery[kPlayers] = {};
    template <class IO>
    void Layout(IO& io) {
        for (std::size_t k = 0; k < kPlayers; ++k)
            io.U16(2 + 2 * k, recovery[k]);
    }
};

// 126 (a fortress upgraded) and 214 (a fortress degraded): int32 player 2; int32 fortress 6; uint8 size
// 10; int32 soldiers 11.
template <ServerProtocol::command_t C>
struct FortressResized : ReplyCommand<C> {
    std::int32_t player = 0;
    std::int32_t fortress = 0;
    std::uint8_t size = 0;
    std::int32_t soldiers = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, player);
        io.I32(6, fortress);
        io.U8(10, size);
        io.I32(11, soldiers);
    }
};
using FortressUpgraded = FortressResized<126>;
using FortressDegraded = FortressResized<214>;

// 128, two fortresses swapped: int32 target 2; int32 enemy fortress 6; int32 own fortress 14.
struct FortressesSwapped : ReplyCommand<128> {
    std::int32_t target = 0;
    std::int32_t enemyFortress = 0;
    std::int32_t ownFortress = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, target);
        io.I32(6, enemyFortress);
        io.I32(14, ownFortress);
    }
};

// 145, an emoticon in the match: int32 player 2; uint8 emoticon 10.
struct MatchEmoticon : ReplyCommand<145> {
    std::int32_t player = 0;
    std::uint8_t emoticon = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, player);
        io.U8(10, emoticon);
    }
};

// 154, a siege begins: int32 player 2; int32 value 6; flag 10.
struct SiegeBegins : ReplyCommand<154> {
    std::int32_t player = 0;
    std::int32_t value = 0;
    bool flag = false;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, player);
        io.I32(6, value);
        io.Flag(10, flag);
    }
};

// 159, one page of a map warp: int32 player 2; uint8 pages 6, page 7, cells on this page 8 (at most
// 12); cells from 9; uint16 57; int32 59, 63; bool 67; uint8 68, 69; bool 70; int32 71.
struct MapWarpPage : ReplyCommand<159> {
    static constexpr std::size_t kFirstCell = 9;
    static constexpr std::size_t kMaxCells = 12;
    std::int32_t player = 0;
    int pages = 0;
    int page = 0;
    std::vector<PathCell> cells;
    std::uint16_t nextArtifice = 0;
    std::int32_t extra1 = 0;
    std::int32_t extra2 = 0;
    bool tollArtifice = false;
    std::uint8_t casinoHint = 0;
    std::uint8_t laps = 0;
    bool exhausted = false;
    std::int32_t gardenRecovery = 0;
    bool IsLastPage() const { return page == pages; }
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, player);
        io.U8(6, pages);
        io.U8(7, page);
        io.Records(8, 1, kFirstCell, PathCell::kWidth, cells, kMaxCells);
        io.U16(57, nextArtifice);
        io.I32(59, extra1);
        io.I32(63, extra2);
        io.Flag(67, tollArtifice);
        io.U8(68, casinoHint);
        io.U8(69, laps);
        io.Flag(70, exhausted);
        io.I32(71, gardenRecovery);
    }
};

// ---- the end of a match

// 80 bytes, one player of the match end: int32 uid 0; int32 4; int32 8, 12, 16 with uint8 47 (the
// scores); uint8 20; int32 21, 25, 29, 33; uint16 37, 39; bool 41, 42; uint8 43; bool 44 (unification
// progress follows); uint8 45, 46; three reward items from 48; uint8 75; int32 76.
struct FinishBlock {
    static constexpr std::size_t kWidth = 80;
    std::int32_t uid = 0;
    std::int32_t value4 = 0;
    std::int32_t scores[3] = {};
    std::uint8_t scoreByte = 0;
    std::uint8_t byte20 = 0;
    std::int32_t value21 = 0;
    std::int32_t value25 = 0;
    std::int32_t value29 = 0;
    std::int32_t value33 = 0;
    std::uint16_t value37 = 0;
    std::uint16_t value39 = 0;
    bool flag41 = false;
    bool flag42 = false;
    std::uint8_t byte43 = 0;
    bool progressFollows = false;
    std::uint8_t byte45 = 0;
    std::uint8_t byte46 = 0;
    std::vector<RewardItemEntry> items;
    std::uint8_t byte75 = 0;
    std::int32_t value76 = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(0, uid);
        io.I32(4, value4);
        for (std::size_t k = 0; k < 3; ++k)
            io.I32(8 + 4 * k, scores[k]);
        io.U8(20, byte20);
        io.I32(21, value21);
        io.I32(25, value25);
        io.I32(29, value29);
        io.I32(33, value33);
        io.U16(37, value37);
        io.U16(39, value39);
        io.Flag(41, flag41);
        io.Flag(42, flag42);
        io.U8(43, byte43);
        io.Flag(44, progressFollows);
        io.U8(45, byte45);
        io.U8(46, byte46);
        io.U8(47, scoreByte);
        io.FixedRecords(48, RewardItemEntry::kWidth, 3, items);
        io.U8(75, byte75);
        io.I32(76, value76);
    }
};

// 106, the match is over: int16 winner kind 6; uint8 flag 8; four player blocks of 80 bytes from 9 (a
// block with uid 0 ends the list).
struct MatchFinished : ReplyCommand<106> {
    static constexpr std::size_t kBlocks = 4;
    std::int16_t winnerKind = 0;
    std::uint8_t flag = 0;
    std::vector<FinishBlock> blocks;
    template <class IO>
    void Layout(IO& io) {
        io.I16(6, winnerKind);
        io.U8(8, flag);
        io.FixedRecords(9, FinishBlock::kWidth, kBlocks, blocks);
    }
};

// 129, the local player's rewards: uint8 6; int32 7, 11, 15, 19, 24, 28, 32, 36; uint16 40, 42; bool 44,
// 45; uint8 46; bool 47; uint8 48 (non-zero: unification progress follows); uint8 49; bool 50; uint8 51;
// three reward items from 52; uint8 79; int32 80.
struct MatchRewards : ReplyCommand<129> {
    std::uint8_t byte6 = 0;
    std::int32_t ints[8] = {};  // at 7, 11, 15, 19, 24, 28, 32, 36
    std::uint16_t shorts[2] = {};
    bool flag44 = false;
    bool flag45 = false;
    std::uint8_t byte46 = 0;
    bool flag47 = false;
    std::uint8_t progressFollows = 0;
    std::uint8_t byte49 = 0;
    bool flag50 = false;
    std::uint8_t byte51 = 0;
    std::vector<RewardItemEntry> items;
    std::uint8_t byte79 = 0;
    std::int32_t value80 = 0;
    static constexpr std::size_t kIntOffsets[8] = {7, 11, 15, 19, 24, 28, 32, 36};
    template <class IO>
    void Layout(IO& io) {
        io.U8(6, byte6);
        for (std::size_t k = 0; k < 8; ++k)
            io.I32(kIntOffsets[k], ints[k]);
        io.U16(40, shorts[0]);
        io.U16(42, shorts[1]);
        io.Flag(44, flag44);
        io.Flag(45, flag45);
        io.U8(46, byte46);
        io.Flag(47, flag47);
        io.U8(48, progressFollows);
        io.U8(49, byte49);
        io.Flag(50, flag50);
        io.U8(51, byte51);
        io.FixedRecords(52, RewardItemEntry::kWidth, 3, items);
        io.U8(79, byte79);
        io.I32(80, value80);
    }
};

// 13 bytes, one entry of the unification progress: int32 0, 4, 8; bool 12.
struct ProgressEntry {
    static constexpr std::size_t kWidth = 13;
    std::int32_t values[3] = {};
    bool flag = false;
    template <class IO>
    void Layout(IO& io) {
        for (std::size_t k = 0; k < 3; ++k)
            io.I32(4 * k, values[k]);
        io.Flag(12, flag);
    }
};

// 230, one page of the unification progress: bool 2; int32 3; uint8 7; int32 8, 12; uint8 pages 16, page
// 17, entries 18 (at most 40); 13-byte entries from 19.
struct ProgressPage : ReplyCommand<230> {
    static constexpr std::size_t kFirstEntry = 19;
    static constexpr std::size_t kMaxEntries = 40;
    bool flag = false;
    std::int32_t value3 = 0;
    std::uint8_t byte7 = 0;
    std::int32_t value8 = 0;
    std::int32_t value12 = 0;
    int pages = 0;
    int page = 0;
    std::vector<ProgressEntry> entries;
    bool IsLastPage() const { return page == pages; }
    template <class IO>
    void Layout(IO& io) {
        io.Flag(2, flag);
        io.I32(3, value3);
        io.U8(7, byte7);
        io.I32(8, value8);
        io.I32(12, value12);
        io.U8(16, pages);
        io.U8(17, page);
        io.Records(18, 1, kFirstEntry, ProgressEntry::kWidth, entries, kMaxEntries);
    }
};

// ---- the replies that send the player back to the lobby

// 3, a player left the match: int32 uid 2 (UserLeft of the room replies, the same layout).
// 19, the player was removed from the match.
using Kicked = Empty<19>;
// 36, the server's generic result: int32 sub-code 2 (GenericResult of the room replies).

}  // namespace Replies
