// The match listener's decoding of every game-server reply of a match, from payloads written byte by byte
// at the offsets the server uses: every byte no field names holds a poison value, every named offset a
// value of its own, and every field of the record handed on is compared with the value put for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Network/ServerListener.h"

using ServerProtocol::_payload;

namespace {

// The two seats whose owner matters to the decoding. The turn order adds 503 and 504 to make four.
constexpr int kLocal = 501;
constexpr int kRemote = 502;
// Not zero, so a field read from the wrong place does not pass for an empty one: a stray byte
// reads as 165 and a stray unsigned 16-bit value as 42405.
constexpr std::uint8_t kPoison = 0xA5;

// A payload of one reply id with every other byte poisoned; values are put little-endian.
class Wire {
public:
    // The whole payload is poisoned first and the id written over its first two bytes; the other
    // way round the id would be lost.
    explicit Wire(std::uint16_t id) {
        for (std::uint8_t& byte : payload.bytes)
            byte = kPoison;
        U16(0, id);
    }
    // The wider writers all go through this one. Each returns the same object, so a payload can be
    // written as a chain of calls.
    Wire& U8(std::size_t at, std::uint8_t value) {
        payload.bytes[at] = value;
        return *this;
    }
    // Low byte first: 191 becomes BF 00 and 0x0100 becomes 00 01.
    Wire& U16(std::size_t at, std::uint16_t value) {
        U8(at, static_cast<std::uint8_t>(value & 0xff));
        return U8(at + 1, static_cast<std::uint8_t>(value >> 8));
    }
    // The value is shifted as unsigned so that negative numbers keep their bit pattern: -23 is
    // written as E9 FF FF FF.
    Wire& I32(std::size_t at, std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (std::size_t k = 0; k < 4; ++k)
            U8(at + k, static_cast<std::uint8_t>(bits >> (8 * k)));
        return *this;
    }
    // A board cell as two signed 16-bit coordinates.
    Wire& Cell(std::size_t at, int x, int y) {
        // Narrowing to signed 16 bits and then reinterpreting as unsigned keeps the two's
        // complement form: -13 is written as FFF3. The cell (-1, -1) becomes four FF bytes, the
        // mark that ends a path.
        U16(at, static_cast<std::uint16_t>(static_cast<std::int16_t>(x)));
        return U16(at + 2, static_cast<std::uint16_t>(static_cast<std::int16_t>(y)));
    }
    // Public because Decoding hands it to the listener as it stands.
    _payload payload{};
};

// Stands where the game would and keeps everything the communicator hands on, in order. The two
// lists grow together, so index n in both is the same reply.
class Recorder : public GameCommunicator::ICommunicatinoObserver {
public:
    void OnReplied(EReply::Type kind, std::shared_ptr<IReplyData> data) override {
        kinds.push_back(kind);
        records.push_back(std::move(data));
    }
    std::vector<EReply::Type> kinds;
    std::vector<std::shared_ptr<IReplyData>> records;
};

// A match of four seats, the local one among them.
class Decoding {
public:
    // Builds the smallest match the listener can work with. The context's functions capture this
    // object's address, so it must stay where it is; the unique_ptr member and the destructor
    // declared below rule out both copying and moving.
    Decoding() {
        match.SetLocalUserId(kLocal);
        match.GetPlayerDataMap()[kLocal].SetType(EPlayerType::Local);
        match.GetPlayerDataMap()[kRemote].SetType(EPlayerType::Remote);
        // The remote seat comes first, so the local seat is not also the first one and a mix-up
        // between the two would show.
        match.GetGameStatus().SetTurnOrder({kRemote, kLocal, 503, 504});
        ServerListenerContext context;
        context.match = [this] { return &match; };
        context.roomNumber = [] { return 77; };
        context.userId = [] { return kLocal; };
        // The own value does not travel in a record but through this callback, so it is caught
        // here and compared separately.
        context.setOwnValue = [this](int value) { ownValue = value; };
        listener = std::make_unique<ServerListener>(&communicator, context);
        communicator.RegisterObserver(&recorder);
    }
    // The recorder is destroyed before the communicator, which must not be left holding its
    // address.
    ~Decoding() { communicator.UnregisterObserver(&recorder); }
    // Decoding puts replies into the communicator and Procceed passes them to the observers, so
    // the recorder is up to date when this returns. One payload may yield no record, one or two.
    void Hear(const Wire& wire) {
        listener->Decode(wire.payload);
        communicator.Procceed();
    }
    template <class Record>
    const Record* At(std::size_t index) const {
        // Null stands both for a record that never came and for one of another type; the caller
        // reports the two alike.
        return index < recorder.records.size() ? dynamic_cast<const Record*>(recorder.records[index].get())
                                               : nullptr;
    }

    // The listener is declared last and so destroyed first, before the communicator and the match
    // it points to.
    GamePlayingData match;
    GameCommunicator communicator;
    Recorder recorder;
    std::unique_ptr<ServerListener> listener;
    // Stays -1 until the listener reports a value, so a case can tell that none was set.
    int ownValue = -1;
};

using Path = std::vector<engine::Vec2>;

// One row of the table: the payloads to hear, the exact list of reply kinds they must produce, and
// a check of the records' fields that runs once the kinds agree.
struct DecodeCase {
    const char* name;
    std::vector<Wire> wires;  // heard in this order
    std::vector<EReply::Type> kinds;
    std::function<void(const Decoding&)> check;
};

// Fetches a record and reports a failure if it is missing or of another type. It then returns an
// empty record of that type, so the caller's field checks fail one by one and do not dereference
// null.
template <class Record>
const Record& Only(const Decoding& d, std::size_t index = 0) {
    // Static because the function returns a reference, which must stay valid after it returns.
    static const Record none{};
    const Record* record = d.At<Record>(index);
    EXPECT_NE(record, nullptr) << "record " << index << " is not of the kind expected";
    return record != nullptr ? *record : none;
}

// A throw by the given player. The path starts at offset 13 with four bytes a cell, and (-1, -1)
// at 21 ends it after two cells, so a decoder that went on would add poisoned cells. Byte 6 and
// the other gaps stay poisoned as well.
Wire Dice(int player) {
    Wire w(41);
    w.I32(2, player).U16(7, 3).U16(9, 5).U16(11, 4);
    w.Cell(13, 11, 12).Cell(17, -13, 14).Cell(21, -1, -1);  // the cells after the end stay poisoned
    // The int at 87 is the fortune's target and the one at 91 its value, negative here so that a
    // sign lost in decoding is noticed.
    w.U16(85, 21).I32(87, 22).I32(91, -23).U16(95, 24);
    // The int at 113 is the thrower's own value. It appears in no field of the record, only in the
    // callback, and only for the local seat.
    w.U8(105, 0).U8(106, 25).U8(107, 26).U8(108, 1).I32(109, 27).I32(113, 28).U8(117, 0).U8(118, 29);
    return w;
}

// Holds whoever threw. The own value is left to the two cases, since that is where they differ.
void CheckDice(const Decoding& d) {
    const auto& r = Only<DiceNumberReplyData>(d);
    EXPECT_EQ(r.dice1, 3);
    EXPECT_EQ(r.dice2, 5);
    EXPECT_EQ(r.fortuneFace, 4);
    EXPECT_EQ(r.fortuneCard, 21);
    EXPECT_EQ(r.fortuneValue, -23);
    EXPECT_EQ(r.fortuneTarget, 22);
    EXPECT_EQ(r.nextArtificeIndex, 24);
    EXPECT_EQ(r.path, (Path{{11, 12}, {-13, 14}}));
    EXPECT_EQ(r.tollArtifice, 0);
    EXPECT_EQ(r.casinoHint, 25);
    EXPECT_EQ(r.laps, 26);
    EXPECT_EQ(r.exhausted, 1);
    EXPECT_EQ(r.gardenRecovery, 27);
    EXPECT_EQ(r.variant, 0);
    EXPECT_EQ(r.evenOddRestCount, 29);
}

// A duel's result with the given number of blows. The count stands at 44 and the blows follow from
// 45, one byte each, so three rounds put 73, 74 and 75 at 45 to 47.
Wire ManToMan(std::uint8_t rounds) {
    Wire w(47);
    // Six ints in a row at 2, 6, 10, 14, 18 and 22, holding 61 to 66.
    for (int k = 0; k < 6; ++k)
        w.I32(2 + 4 * static_cast<std::size_t>(k), 61 + k);
    w.U8(26, 67).U8(27, 68).I32(28, 69).I32(32, -70).I32(36, 71).I32(40, 72).U8(44, rounds);
    for (std::uint8_t k = 0; k < rounds; ++k)
        w.U8(45 + k, static_cast<std::uint8_t>(73 + k));
    return w;
}

// No flag for an undefended duel is written to the payload: the record derives it from the count
// of blows, 1 when there are none and 0 otherwise.
void CheckManToMan(const Decoding& d, const std::vector<int>& blows) {
    const auto& r = Only<ManToManBattleResultReplyData>(d);
    EXPECT_EQ(r.attacker, 61);
    EXPECT_EQ(r.fortress, 62);
    EXPECT_EQ(r.attackerSlot, 63);
    EXPECT_EQ(r.defenderSlot, 64);
    EXPECT_EQ(r.attackerHpLoss, 65);
    EXPECT_EQ(r.defenderHpLoss, 66);
    EXPECT_EQ(r.attackerPower, 67);
    EXPECT_EQ(r.defenderPower, 68);
    EXPECT_EQ(r.result, 69);
    EXPECT_EQ(r.toll, -70);
    EXPECT_EQ(r.attackerMilitary, 71);
    EXPECT_EQ(r.defenderMilitary, 72);
    EXPECT_EQ(r.blows, blows);
    EXPECT_EQ(r.undefended, blows.empty() ? 1 : 0);
}

// A match end of two blocks, the remote seat's and then the local one's, and a third with no uid.
Wire Finish(std::uint8_t progressFollows) {
    // Blocks of 80 bytes start at 9, so the second is at 89 and the third at 169. Most values are
    // 1000 or 2000 plus their offset in the block, so a wrong number tells which block and offset
    // it came from: 2008 is offset 8 of the second.
    Wire w(106);
    w.U16(6, 3).U8(8, 0);
    const int uids[2] = {kRemote, kLocal};
    for (std::size_t k = 0; k < 2; ++k) {
        const std::size_t b = 9 + 80 * k;
        const int base = 1000 * static_cast<int>(k + 1);
        w.I32(b, uids[k]).I32(b + 4, base + 4).I32(b + 8, base + 8).I32(b + 12, base + 12);
        w.I32(b + 16, base + 16).U8(b + 47, static_cast<std::uint8_t>(47 + k));
        w.I32(b + 21, base + 21).I32(b + 25, base + 25).I32(b + 29, base + 29).I32(b + 33, base + 33);
        w.U16(b + 37, static_cast<std::uint16_t>(base + 37))
            .U16(b + 39, static_cast<std::uint16_t>(base + 39));
        w.U8(b + 46, static_cast<std::uint8_t>(46 + k));
        // These offsets stay poisoned in the remote block. A decoder that took them from the first
        // block and not from the local one would deliver 165 or a similar stray value.
        if (uids[k] != kLocal) continue;  // the rest of a block is the local seat's alone
        w.U8(b + 20, 20)
            .U8(b + 41, 1)
            .U8(b + 42, 0)
            .U8(b + 43, 43)
            .U8(b + 44, progressFollows)
            .U8(b + 45, 45);
        // Three items of nine bytes each, a kind byte and two ints, at block offsets 48, 57 and
        // 66. They end just before the byte at 75.
        for (std::size_t item = 0; item < 3; ++item) {
            const std::size_t at = b + 48 + 9 * item;
            w.U8(at, static_cast<std::uint8_t>(6 + item));
            w.I32(at + 1, static_cast<int>(100 + item)).I32(at + 5, static_cast<int>(200 + item));
        }
        w.U8(b + 75, 75).I32(b + 76, 76);
    }
    // A uid of 0 ends the list. Everything after it is poison, so no third player may appear in
    // the ranking.
    w.I32(9 + 160, 0);
    return w;
}

// Used with and without progress; the index is the place of the record among those received.
void CheckFinish(const Decoding& d, std::size_t index) {
    const auto& r = Only<GameFinishData>(d, index);
    EXPECT_EQ(r.winnerKind, 3);
    EXPECT_FALSE(r.flag3);
    // The ranking follows the order of the blocks, not the seats' turn order.
    EXPECT_EQ(r.ranking, (std::vector<int>{kRemote, kLocal}));
    EXPECT_EQ(r.perPlayer, (std::vector<int>{1004, 2004}));
    ASSERT_EQ(r.scores.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const int base = 1000 * static_cast<int>(k + 1);
        EXPECT_EQ(r.scores[k].rankPoint, base + 8);
        EXPECT_EQ(r.scores[k].boostScore, base + 12);
        EXPECT_EQ(r.scores[k].countryScore, base + 16);
        // The extra score is a single byte at offset 47, too small for the base, so it reads 47
        // for the first block and 48 for the second.
        EXPECT_EQ(r.scores[k].extraScore, 47 + k);
    }
    // The block offset behind each of the seven lists, in the record's order. Offset 29 comes
    // last, after 46, so the lists do not simply follow the payload.
    const int offsets[7] = {21, 25, 33, 37, 39, 46, 29};
    for (std::size_t list = 0; list < 7; ++list) {
        const int at = offsets[list];
        // Offset 46 is a byte and cannot hold 1046, so Finish put 46 and 47 there; the other six
        // lists carry the base.
        const std::vector<int> expected =
            at == 46 ? std::vector<int>{46, 47} : std::vector<int>{1000 + at, 2000 + at};
        EXPECT_EQ(r.perPlayerLists[list], expected) << "the list of block offset " << at;
    }
    // From here on the values come from the local block alone: bytes 20, 41, 42, 43 and 45, then
    // the items.
    EXPECT_EQ(r.value3, 20);
    EXPECT_EQ(r.flags, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(r.value0, 43);
    EXPECT_EQ(r.value1, 45);
    ASSERT_EQ(r.items.size(), 3u);
    for (std::size_t item = 0; item < 3; ++item) {
        EXPECT_EQ(r.items[item].kind, 6 + item);
        EXPECT_EQ(r.items[item].value1, static_cast<int>(100 + item));
        EXPECT_EQ(r.items[item].value2, static_cast<int>(200 + item));
    }
    EXPECT_EQ(r.byte0, 75);
    EXPECT_EQ(r.value2, 76);
}

// Nearly every value equals its own offset, so a failed comparison names the offset that was read.
// The exceptions are the bytes written as 0 or 1 and the items.
Wire Rewards(std::uint8_t progressFollows) {
    Wire w(129);
    w.U8(6, 6).I32(7, 7).I32(11, 11).I32(15, 15).I32(19, 19).I32(24, 24).I32(28, 28).I32(32, 32).I32(36, 36);
    w.U16(40, 40).U16(42, 42).U8(44, 0).U8(45, 1).U8(46, 46).U8(47, 1).U8(48, progressFollows).U8(49, 49);
    w.U8(50, 0).U8(51, 51);
    // The same nine-byte items as in the match end, here at 52, 61 and 70, with other numbers so
    // that the two layouts cannot be confused.
    for (std::size_t item = 0; item < 3; ++item) {
        const std::size_t at = 52 + 9 * item;
        w.U8(at, static_cast<std::uint8_t>(3 + item));
        w.I32(at + 1, static_cast<int>(300 + item)).I32(at + 5, static_cast<int>(400 + item));
    }
    w.U8(79, 79).I32(80, 80);
    return w;
}

void CheckRewards(const Decoding& d, std::size_t index) {
    const auto& r = Only<GameRewardReplyData>(d, index);
    // The record's order differs from the payload's: the byte at 6 comes last, and the int at 32
    // is missing here because it goes to value12.
    EXPECT_EQ(r.values, (std::array<int, 10>{7, 11, 15, 19, 24, 28, 36, 40, 42, 6}));
    EXPECT_EQ(r.flags, (std::array<bool, 2>{true, false}));  // bool 45, then bool 44
    EXPECT_EQ(r.value10, 46);
    // The second of these is the byte at 50, which was written as 0.
    EXPECT_EQ(r.bytes, (std::array<std::uint8_t, 4>{49, 0, 51, 79}));
    EXPECT_EQ(r.value11, 80);
    ASSERT_EQ(r.items.size(), 3u);
    for (std::size_t item = 0; item < 3; ++item) {
        EXPECT_EQ(r.items[item].kind, 3 + item);
        EXPECT_EQ(r.items[item].value1, static_cast<int>(300 + item));
        EXPECT_EQ(r.items[item].value2, static_cast<int>(400 + item));
    }
    // True in both reward cases, although the byte at 48 is 0 in one of them: this flag does not
    // say whether progress follows.
    EXPECT_TRUE(r.flag2);
    EXPECT_EQ(r.value12, 32);
}

// The one page of unification progress that completes a held record: two items.
Wire Progress() {
    // The item count, 2, stands at 18 and the items follow from 19. Each takes 13 bytes, three
    // ints and a byte, so the second begins at 32.
    Wire w(230);
    w.U8(2, 0).I32(3, 3).U8(7, 7).I32(8, 8).I32(12, 12).U8(16, 1).U8(17, 1).U8(18, 2);
    for (std::size_t item = 0; item < 2; ++item) {
        const std::size_t at = 19 + 13 * item;
        w.I32(at, static_cast<int>(10 + item)).I32(at + 4, static_cast<int>(20 + item));
        w.I32(at + 8, static_cast<int>(30 + item)).U8(at + 12, static_cast<std::uint8_t>(item));
    }
    return w;
}

// The int at offset 3 comes first in the payload but last in the values, after those at 8 and 12.
void CheckProgress(const std::shared_ptr<UnificationProgressReplyData>& progress) {
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->flag);
    EXPECT_EQ(progress->byteValue, 7);
    EXPECT_EQ(progress->values[0], 8);
    EXPECT_EQ(progress->values[1], 12);
    EXPECT_EQ(progress->values[2], 3);
    ASSERT_EQ(progress->entries.size(), 2u);
    for (std::size_t item = 0; item < 2; ++item) {
        // The fourth word is sent as a single byte and widened to an int, so it must come out as 0
        // or 1 with none of the poison beside it.
        const int* words = progress->entries[item].words;
        EXPECT_EQ(words[0], static_cast<int>(10 + item));
        EXPECT_EQ(words[1], static_cast<int>(20 + item));
        EXPECT_EQ(words[2], static_cast<int>(30 + item));
        EXPECT_EQ(words[3], static_cast<int>(item));
    }
}

// Builds the table anew at each call, so both tests can go through it on their own. Each name
// starts with the reply's id. To add a reply, add a case here and its id to the list in the last
// test.
std::vector<DecodeCase> Cases() {
    using E = EReply::Type;
    std::vector<DecodeCase> cases;
    // Keeps a case to one call. The checks are stored and run long after this function has
    // returned, so they may capture by value only.
    auto add = [&](const char* name, std::vector<Wire> wires, std::vector<E> kinds,
                   std::function<void(const Decoding&)> check) {
        cases.push_back({name, std::move(wires), std::move(kinds), std::move(check)});
    };

    add("41 the throw of a remote seat", {Dice(kRemote)}, {EReply::DiceNumber}, [](const Decoding& d) {
        CheckDice(d);
        EXPECT_EQ(d.ownValue, -1) << "another seat's throw sets no own value";
    });
    // The same payload except for the player, so the own value of 28 can only come from the seat
    // being the local one.
    add("41 the local seat's throw sets its own value", {Dice(kLocal)}, {EReply::DiceNumber},
        [](const Decoding& d) {
            CheckDice(d);
            EXPECT_EQ(d.ownValue, 28);
        });
    // Two ids share one layout and one reply kind. The price at 11 comes before the soldiers at
    // 15, and the byte at 10 is skipped.
    for (const std::uint16_t id : {std::uint16_t{43}, std::uint16_t{148}}) {
        Wire w(id);
        w.I32(2, 31).I32(6, 32).I32(11, 33).I32(15, 34);
        add(id == 43 ? "43 a fortress managed" : "148 a fortress managed after a battle", {w},
            {EReply::FortressMng}, [](const Decoding& d) {
                const auto& r = Only<FortressMngReplyData>(d);
                EXPECT_EQ(r.player, 31);
                EXPECT_EQ(r.fortress, 32);
                EXPECT_EQ(r.military, 34);
                EXPECT_EQ(r.price, 33);
            });
    }
    add("45 a toll paid", {Wire(45).I32(2, 41).I32(6, 42).I32(10, 43)}, {EReply::TaxPayment},
        [](const Decoding& d) {
            const auto& r = Only<TaxPaymentReplyData>(d);
            EXPECT_EQ(r.payer, 41);
            EXPECT_EQ(r.fortress, 42);
            EXPECT_EQ(r.amount, 43);
        });
    // Three ids with the same layout; the kind of battle is nowhere in the payload and follows
    // from the id alone.
    const std::pair<std::uint16_t, int> battles[] = {
        {46, EBattle::ManToMan}, {48, EBattle::Normal}, {50, EBattle::Siege}};
    for (const auto& battle : battles) {
        // Copied out of the loop variable so that the stored check keeps its own kind.
        const int kind = battle.second;
        add(battle.first == 46   ? "46 a duel chosen"
            : battle.first == 48 ? "48 a battle chosen"
                                 : "50 a siege chosen",
            {Wire(battle.first).I32(2, 51).I32(10, 52).I32(15, 53)}, {EReply::Battle},
            [kind](const Decoding& d) {
                const auto& r = Only<BattleReplyData>(d);
                EXPECT_EQ(r.battle, kind);
                EXPECT_EQ(r.fortress, 52);
                EXPECT_EQ(r.attacker, 51);
                EXPECT_EQ(r.generalSlot, 53);
            });
    }
    // Bytes from 48 on are poison, so a fourth blow would show up as 165.
    add("47 a duel's result of three blows", {ManToMan(3)}, {EReply::ManToManBattleResult},
        [](const Decoding& d) {
            CheckManToMan(d, {73, 74, 75});
        });
    // The count is 0 and the byte at 45 is poison, so reading even one blow would spoil the empty
    // list.
    add("47 an undefended duel has no blows", {ManToMan(0)}, {EReply::ManToManBattleResult},
        [](const Decoding& d) { CheckManToMan(d, {}); });
    {
        // The numbers run on from 81 through six ints, two bytes, six more ints and the count of
        // rounds at 52. Four losses follow from 53, the third of them negative.
        Wire w(51);
        for (int k = 0; k < 6; ++k)
            w.I32(2 + 4 * static_cast<std::size_t>(k), 81 + k);
        w.U8(26, 87).U8(27, 88);
        for (int k = 0; k < 6; ++k)
            w.I32(28 + 4 * static_cast<std::size_t>(k), 89 + k);
        w.U8(52, 95).I32(53, 96).I32(57, 97).I32(61, -98).I32(65, 99);
        add("51 a siege's result", {w}, {EReply::SiegeBattleResult}, [](const Decoding& d) {
            const auto& r = Only<SiegeBattleResultReplyData>(d);
            EXPECT_EQ(r.attacker, 81);
            EXPECT_EQ(r.fortress, 82);
            EXPECT_EQ(r.attackerSlot, 83);
            EXPECT_EQ(r.defenderSlot, 84);
            EXPECT_EQ(r.attackerHpLoss, 85);
            EXPECT_EQ(r.defenderHpLoss, 86);
            EXPECT_EQ(r.attackerPower, 87);
            EXPECT_EQ(r.defenderPower, 88);
            EXPECT_EQ(r.result, 89);
            EXPECT_EQ(r.attackerLoss, 90);
            EXPECT_EQ(r.fortressLoss, 91);
            EXPECT_EQ(r.attackerMilitary, 92);
            EXPECT_EQ(r.defenderMilitary, 93);
            EXPECT_EQ(r.extra, 94);
            EXPECT_EQ(r.rounds, 95);
            EXPECT_EQ(r.roundLosses, (std::vector<int>{96, 97, -98, 99}));
            EXPECT_EQ(r.undefended, 0);
        });
    }
    // This reply has no fields, so all there is to check is that a record of the right type
    // arrives.
    add("53 the answer to a rest", {Wire(53)}, {EReply::Cancel},
        [](const Decoding& d) { Only<CancelReplyData>(d); });
    // The bowl chosen (1) is not the winning one (2). The end of the game and the reward of 0 are
    // not in the payload as such: the listener works them out from that difference.
    add("65 a casino round lost", {Wire(65).I32(2, 101).U16(6, 1).U16(8, 2).U8(10, 103)}, {EReply::Casino},
        [](const Decoding& d) {
            const auto& r = Only<CasinoReplyData>(d);
            EXPECT_EQ(r.player, 101);
            EXPECT_EQ(r.bowl, 1);
            EXPECT_EQ(r.winningBowl, 2);
            EXPECT_EQ(r.ends, 1);
            EXPECT_EQ(r.reward, 0);
            EXPECT_EQ(r.hint, 103);
        });
    {
        // Kinds count from 1 on the wire and from 0 in the record: 1, 2 and 3 come out as 0, 1 and
        // 2. The byte at 12 says whether the second result counts.
        Wire w(67);
        w.I32(2, 111).U16(6, 1).U16(8, 112).U16(10, 113).U8(12, 1).U16(13, 2).U16(15, 114).U16(17, 115);
        w.I32(19, 116).U16(23, 3).U16(25, 118);
        add("67 a book read with its second result", {w}, {EReply::Book}, [](const Decoding& d) {
            const auto& r = Only<BookReplyData>(d);
            EXPECT_EQ(r.player, 111);
            EXPECT_EQ(r.kind, 0);
            EXPECT_EQ(r.amount, 112);
            EXPECT_EQ(r.bonus, 113);
            EXPECT_EQ(r.secondKind, 1);
            EXPECT_EQ(r.secondAmount, 114);
            EXPECT_EQ(r.secondBonus, 115);
            EXPECT_EQ(r.library, 116);
            EXPECT_EQ(r.nextKind, 2);
            EXPECT_EQ(r.nextAmount, 118);
        });
        // Only the byte at 12 changes and the second result's own bytes are still there. The
        // record must ignore them and give the kind 3, which here means none.
        Wire single = w;
        single.U8(12, 0);
        add("67 a book read without its second result", {single}, {EReply::Book},
            [](const Decoding& d) { EXPECT_EQ(Only<BookReplyData>(d).secondKind, 3); });
    }
    add("85 the casino opened", {Wire(85)}, {EReply::CasinoStart},
        [](const Decoding& d) { Only<CasinoStartReplyData>(d); });
    {
        // The int at 56 names the seat already on the cell. That makes one payload yield two
        // replies in a fixed order: the warp, then the meeting, with the warping player as winner.
        Wire w(88);
        w.I32(2, 121).Cell(6, 31, 32).Cell(10, 33, -34).Cell(14, -1, -1).U16(54, 122).I32(56, kLocal);
        w.U8(64, 0).U8(65, 123).U8(66, 124);
        add("88 a warp onto another seat's cell", {w}, {EReply::Warp, EReply::PlayerConflict},
            [](const Decoding& d) {
                const auto& r = Only<WarpReplyData>(d);
                EXPECT_EQ(r.player, 121);
                EXPECT_EQ(r.nextArtificeIndex, 122);
                EXPECT_EQ(r.path, (Path{{31, 32}, {33, -34}}));
                EXPECT_EQ(r.tollArtifice, 0);
                EXPECT_EQ(r.casinoHint, 123);
                EXPECT_EQ(r.extra, 124);
                const auto& meeting = Only<PlayerConflictReplyData>(d, 1);
                EXPECT_EQ(meeting.winner, 121);
                EXPECT_EQ(meeting.loser, kLocal);
            });
    }
    add("90 soldiers stolen", {Wire(90).I32(2, 131).I32(6, 132)}, {EReply::Steal}, [](const Decoding& d) {
        const auto& r = Only<StealReplyData>(d);
        EXPECT_EQ(r.target, 131);
        EXPECT_EQ(r.amount, 132);
    });
    add("91 an attack invalidated", {Wire(91).I32(2, 141).I32(6, 142).U16(10, 143)}, {EReply::Invalidate},
        [](const Decoding& d) {
            const auto& r = Only<InvalidateReplyData>(d);
            EXPECT_EQ(r.attacker, 141);
            EXPECT_EQ(r.target, 142);
            EXPECT_EQ(r.artifice, 143);
        });
    // The payload of the change does not name the card. The listener keeps the one from the throw
    // before, 24 at offset 95 of Dice, so both payloads must be heard by the same listener and in
    // this order.
    add("93 a card changed takes the card of the throw before",
        {Dice(kRemote), Wire(93).I32(2, 151).U8(6, 1)}, {EReply::DiceNumber, EReply::ChangeArtifice},
        [](const Decoding& d) {
            const auto& r = Only<ChangeArtificeReplyData>(d, 1);
            EXPECT_EQ(r.player, 151);
            EXPECT_EQ(r.artifice, 24);
            EXPECT_EQ(r.replaced, 1);
        });
    add("95 a card used", {Wire(95).I32(2, 161).U16(6, 162)}, {EReply::Artifice}, [](const Decoding& d) {
        const auto& r = Only<ArtificeReplyData>(d);
        EXPECT_EQ(r.player, 161);
        EXPECT_EQ(r.artifice, 162);
    });
    add("97 a disease", {Wire(97).I32(2, 171)}, {EReply::GeneralDisease},
        [](const Decoding& d) { EXPECT_EQ(Only<GeneralDiseaseReplyData>(d).target, 171); });
    add("99 a pass-out", {Wire(99).I32(2, 172)}, {EReply::PassOut},
        [](const Decoding& d) { EXPECT_EQ(Only<PassOutReplyData>(d).target, 172); });
    add("101 a fortress taken", {Wire(101).I32(2, 181).I32(6, 182)}, {EReply::TakeFortress},
        [](const Decoding& d) {
            const auto& r = Only<TakeFortressReplyData>(d);
            EXPECT_EQ(r.target, 181);
            EXPECT_EQ(r.fortress, 182);
        });
    // Four 16-bit values in a row from offset 2, handed on in the order they were sent.
    add("103 the turn hand-over", {Wire(103).U16(2, 191).U16(4, 192).U16(6, 193).U16(8, 194)},
        {EReply::TurnSync}, [](const Decoding& d) {
            EXPECT_EQ(Only<TurnSyncReplyData>(d).recovery, (std::vector<int>{191, 192, 193, 194}));
        });
    // With 0 in the byte at block offset 44 the record is handed on at once and has no progress.
    add("106 the match end", {Finish(0)}, {EReply::GameFinish}, [](const Decoding& d) {
        CheckFinish(d, 0);
        EXPECT_EQ(Only<GameFinishData>(d).unification, nullptr);
    });
    // With 1 there the match end is held back until the progress arrives, and both come out as a
    // single reply. A listener that did not wait would hand on a record without progress.
    add("106 the match end with its progress", {Finish(1), Progress()}, {EReply::GameFinish},
        [](const Decoding& d) {
            CheckFinish(d, 0);
            EXPECT_TRUE(Only<GameFinishData>(d).flag2);
            CheckProgress(Only<GameFinishData>(d).unification);
        });
    add("107 the seat given back", {Wire(107)}, {EReply::Replay},
        [](const Decoding& d) { Only<ReplayReplyData>(d); });
    add("126 a fortress upgraded", {Wire(126).I32(2, 201).I32(6, 202).U8(10, 3).I32(11, 203)},
        {EReply::UpgradeFortress}, [](const Decoding& d) {
            const auto& r = Only<UpgradeFortressReplyData>(d);
            EXPECT_EQ(r.player, 201);
            EXPECT_EQ(r.fortress, 202);
            EXPECT_EQ(r.size, 3);
            EXPECT_EQ(r.added, 203);
        });
    // The four bytes from 10 to 13 are named by no field and stay poisoned; the own fortress comes
    // after them.
    add("128 fortresses swapped", {Wire(128).I32(2, 211).I32(6, 212).I32(14, 213)}, {EReply::SwapFortress},
        [](const Decoding& d) {
            const auto& r = Only<SwapFortressReplyData>(d);
            EXPECT_EQ(r.target, 211);
            EXPECT_EQ(r.enemyFortress, 212);
            EXPECT_EQ(r.ownFortress, 213);
        });
    add("129 the rewards", {Rewards(0)}, {EReply::GameReward}, [](const Decoding& d) {
        CheckRewards(d, 0);
        EXPECT_EQ(Only<GameRewardReplyData>(d).unification, nullptr);
    });
    // The same holding back as for the match end, here switched by the byte at 48.
    add("129 the rewards with their progress", {Rewards(1), Progress()}, {EReply::GameReward},
        [](const Decoding& d) {
            CheckRewards(d, 0);
            CheckProgress(Only<GameRewardReplyData>(d).unification);
        });
    add("145 an emoticon", {Wire(145).I32(2, 221).U8(10, 222)}, {EReply::Emoticon}, [](const Decoding& d) {
        const auto& r = Only<EmoticonData>(d);
        EXPECT_EQ(r.player, 221);
        EXPECT_EQ(r.emoticon, 222);
    });
    // The value 0x100 has 0 in its lowest byte. Reading only the byte at 6 would give "not
    // exhausted", while the whole int is not 0 and must come out as 1.
    add("153 a bluff declined: the int at 6 whole", {Wire(153).I32(2, 231).I32(6, 0x100)},
        {EReply::DoNotUseBluff}, [](const Decoding& d) {
            const auto& r = Only<DoNotUseBluffReplyData>(d);
            EXPECT_EQ(r.player, 231);
            EXPECT_EQ(r.exhausted, 1);
        });
    add("153 a bluff declined, not exhausted", {Wire(153).I32(2, 232).I32(6, 0)}, {EReply::DoNotUseBluff},
        [](const Decoding& d) { EXPECT_EQ(Only<DoNotUseBluffReplyData>(d).exhausted, 0); });
    add("154 a siege begins", {Wire(154).I32(2, 241).I32(6, 242).U8(10, 0)}, {EReply::SiegeBattleStart},
        [](const Decoding& d) {
            const auto& r = Only<SiegeBattleStartReplyData>(d);
            EXPECT_EQ(r.player, 241);
            EXPECT_EQ(r.defender, 242);
            EXPECT_EQ(r.noSiegeDefence, 0);
        });
    add("155 an impregnable declined", {Wire(155).I32(2, 251)}, {EReply::DoNotUseImpregnable},
        [](const Decoding& d) { EXPECT_EQ(Only<DoNotUseImpregnableReplyData>(d).player, 251); });
    {
        // The path starts at 9 here and is ended by (-1, -1) at 17. As a single page is the whole
        // warp, the reply is handed on at once.
        Wire w(159);
        w.I32(2, 261).U8(6, 1).U8(7, 1).U8(8, 2).Cell(9, 41, 42).Cell(13, -43, 44).Cell(17, -1, -1);
        w.U16(57, 262).I32(59, 263).I32(63, -264).U8(67, 0).U8(68, 65).U8(69, 66).U8(70, 1).I32(71, 267);
        add("159 a map warp of one page", {w}, {EReply::MapWarp}, [](const Decoding& d) {
            const auto& r = Only<MapWarpReplyData>(d);
            EXPECT_EQ(r.player, 261);
            EXPECT_EQ(r.path, (Path{{41, 42}, {-43, 44}}));
            EXPECT_EQ(r.nextArtificeIndex, 262);
            EXPECT_EQ(r.tollArtifice, 0);
            EXPECT_EQ(r.extra1, 263);
            // Written as a negative number to show that the int at 63 keeps its sign.
            EXPECT_EQ(r.extra2, -264);
            EXPECT_EQ(r.casinoHint, 65);
            EXPECT_EQ(r.laps, 66);
            EXPECT_EQ(r.exhausted, 1);
            EXPECT_EQ(r.gardenRecovery, 267);
        });
    }
    add("214 a fortress degraded", {Wire(214).I32(2, 271).I32(6, 272).U8(10, 2).I32(11, 273)},
        {EReply::DegradeFortress}, [](const Decoding& d) {
            const auto& r = Only<DegradeFortressReplyData>(d);
            EXPECT_EQ(r.target, 271);
            EXPECT_EQ(r.fortress, 272);
            EXPECT_EQ(r.size, 2);
            EXPECT_EQ(r.removed, 273);
        });
    add("258 a recruiting target", {Wire(258).I32(2, 281).I32(6, 282)}, {EReply::RecruitingFortress},
        [](const Decoding& d) {
            const auto& r = Only<RecruitingFortressReplyData>(d);
            EXPECT_EQ(r.player, 281);
            EXPECT_EQ(r.fortress, 282);
        });
    // Pairs of reply id and the message number the record must carry. With the kick below, three
    // ids share one record type and differ in that number.
    const std::pair<std::uint16_t, int> notices[] = {{36, 0}, {3, 1}};
    for (const auto& notice : notices) {
        const int message = notice.second;
        add(notice.first == 36 ? "36 a server error" : "3 a player left", {Wire(notice.first).I32(2, 291)},
            {EReply::SystemMessage}, [message](const Decoding& d) {
                const auto& r = Only<SystemMessageData>(d);
                EXPECT_EQ(r.message, message);
                EXPECT_EQ(r.player, 291);
            });
    }
    // The payload does carry 292 at offset 2, but the record's player must stay 0: a kick passes
    // on no uid.
    add("19 a kick", {Wire(19).I32(2, 292)}, {EReply::SystemMessage}, [](const Decoding& d) {
        const auto& r = Only<SystemMessageData>(d);
        EXPECT_EQ(r.message, 2);
        EXPECT_EQ(r.player, 0);
    });
    return cases;
}

// Runs the table. The kinds are compared before the fields, since the checks fetch records by
// index and mean nothing if one is missing or extra.
TEST(ServerListenerDecodeTest, EveryReplyFillsEachFieldFromItsOwnOffsetAndReadsNoOtherByte) {
    for (const DecodeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new listener for each case, so that a held record or a remembered card cannot reach
        // the next one.
        Decoding d;
        for (const Wire& wire : c.wires)
            d.Hear(wire);
        ASSERT_EQ(d.recorder.kinds, c.kinds);
        c.check(d);
    }
}

// The replies a match can hear, each named by one case at least.
TEST(ServerListenerDecodeTest, EveryReplyIdOfAMatchHasItsCase) {
    // Written out by hand and kept apart from the table, so a case that is removed is noticed
    // here.
    const std::uint16_t ids[] = {3,   19,  36,  41,  43,  45,  46,  47,  48,  50,  51,  53,  65,
                                 67,  85,  88,  90,  91,  93,  95,  97,  99,  101, 103, 106, 107,
                                 126, 128, 129, 145, 148, 153, 154, 155, 159, 214, 230, 258};
    for (const std::uint16_t id : ids) {
        bool named = false;
        // Looks at each payload of a case and not just the first, because the progress reply, 230,
        // is only ever heard second.
        for (const DecodeCase& c : Cases()) {
            for (const Wire& wire : c.wires)
                named = named || ServerProtocol::GetCommand(wire.payload) == id;
        }
        EXPECT_TRUE(named) << "reply " << id;
    }
}

}  // namespace
