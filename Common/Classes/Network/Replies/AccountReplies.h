// The replies and pushes of the lobby and game servers that the account takes in, as layouts shared by
// the account's decoding (Account) and the loopback lobby server's encoding (tests/Support/).
//
// All integers are little-endian; "uint32 at n" is bytes n to n + 3 of the 543-byte payload. Texts are
// zero-terminated inside their field. The entry records of the lists are laid out from their own first
// byte (the widths below), the lists themselves from the offsets their reply names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/Classes/Network/Replies/ReplyLayout.h"

namespace Replies {

// ---- records inside the replies

// 21 bytes: uint32 uid 0; uint16 lord id 4; uint8 level 6; uint32 exp 7; uint32 value 11; uint16
// promotion slots 1, 2, 3 at 15, 17, 19.
struct LordCardEntry {
    static constexpr std::size_t kWidth = 21;
    std::uint32_t uid = 0;
    std::uint16_t lordId = 0;
    std::uint8_t level = 0;
    std::uint32_t exp = 0;
    std::uint32_t value = 0;
    std::uint16_t promote[3] = {};
    template <class IO>
    void Layout(IO& io) {
        io.U32(0, uid);
        io.U16(4, lordId);
        io.U8(6, level);
        io.U32(7, exp);
        io.U32(11, value);
        for (std::size_t k = 0; k < 3; ++k)
            io.U16(15 + 2 * k, promote[k]);
    }
};

// 12 bytes: uint32 uid 0; uint16 general id 4; uint8 grade 6; uint8 level 7; uint32 exp 8.
struct GeneralCardEntry {
    static constexpr std::size_t kWidth = 12;
    std::uint32_t uid = 0;
    std::uint16_t generalId = 0;
    std::uint8_t grade = 0;
    std::uint8_t level = 0;
    std::uint32_t exp = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U32(0, uid);
        io.U16(4, generalId);
        io.U8(6, grade);
        io.U8(7, level);
        io.U32(8, exp);
    }
};

// 14 bytes (ServerProtocol::InventoryInfo): uint8 kind 0; uint32 item id 1; uint32 count 5; uint8 value 9;
// uint8 level 10; uint8 upgrade A 11; uint8 upgrade B 12; uint8 new flag 13 (non-zero = new).
struct ItemEntry {
    static constexpr std::size_t kWidth = 14;
    std::uint8_t kind = 0;
    std::uint32_t itemId = 0;
    std::uint32_t count = 0;
    std::uint8_t itemValue = 0;
    std::uint8_t level = 0;
    std::uint8_t upgradeA = 0;
    std::uint8_t upgradeB = 0;
    bool isNew = false;
    template <class IO>
    void Layout(IO& io) {
        io.U8(0, kind);
        io.U32(1, itemId);
        io.U32(5, count);
        io.U8(9, itemValue);
        io.U8(10, level);
        io.U8(11, upgradeA);
        io.U8(12, upgradeB);
        io.Flag(13, isNew);
    }
};

// 8 bytes: uint32 at 0, uint32 at 4 (a unification entry: id, value; a VIP purchase: item id, count).
struct PairEntry {
    static constexpr std::size_t kWidth = 8;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U32(0, first);
        io.U32(4, second);
    }
};

// 2 bytes: an unlocked scenario id.
struct ScenarioEntry {
    static constexpr std::size_t kWidth = 2;
    std::uint16_t scenarioId = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U16(0, scenarioId);
    }
};

// 16 bytes: uint64 dice id 0; int64 remaining seconds 8.
struct RentedDiceEntry {
    static constexpr std::size_t kWidth = 16;
    std::int64_t diceId = 0;
    std::int64_t remainingSeconds = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I64(0, diceId);
        io.I64(8, remainingSeconds);
    }
};

// 13 bytes (ServerProtocol::RewardInfo): uint8 kind 0; uint32 a 1; uint32 b 5; uint32 c 9.
struct RewardEntry {
    static constexpr std::size_t kWidth = 13;
    std::uint8_t kind = 0;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U8(0, kind);
        io.U32(1, a);
        io.U32(5, b);
        io.U32(9, c);
    }
};

// 14 bytes: a RewardEntry and a flag byte 13 (the lobby reads it).
struct SingleRewardEntry {
    static constexpr std::size_t kWidth = 14;
    std::uint8_t kind = 0;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    bool flag = false;
    template <class IO>
    void Layout(IO& io) {
        io.U8(0, kind);
        io.U32(1, a);
        io.U32(5, b);
        io.U32(9, c);
        io.Flag(13, flag);
    }
};

// 4 bytes: one uint32.
struct U32Entry {
    static constexpr std::size_t kWidth = 4;
    std::uint32_t value = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U32(0, value);
    }
};

// ServerProtocol::UserInfo, the user record of the login-success reply (from its byte 67); offsets from
// the record's first byte. 127-142 are not read. 182 counts the shop-button promotion ids that follow
// from 183 (as many as fit in the payload).
struct UserInfo {
    static constexpr std::size_t kPromotionIds = 183;
    std::uint32_t uid = 0;
    std::string nickname;  // 31-byte field
    std::uint32_t coin = 0;
    std::uint32_t cash = 0;
    std::uint32_t userExp = 0;
    std::uint32_t rankingPoint = 0;
    std::uint32_t maxEnergy = 0;
    std::uint32_t energyChargeSeconds = 0;
    std::uint8_t level = 0;
    std::uint8_t energy = 0;
    std::uint32_t deckLord = 0;
    std::uint32_t deckGenerals[5] = {};
    std::uint16_t diceId = 0;
    std::uint8_t tutorialRewardFlag = 0;  // the record keeps whether it is 1
    std::uint8_t dailyScenarioPlays = 0;
    std::uint32_t dailyResetSeconds = 0;
    std::uint8_t tutorialDone = 0;
    std::uint8_t emblem = 0;
    std::uint16_t cupId = 0;
    std::uint32_t jade = 0;
    std::uint16_t userValueA = 0;
    std::uint32_t expBoostGames = 0;
    std::uint8_t rewardCubeState = 0;
    std::uint8_t reviewState = 0;
    std::uint32_t userValueB = 0;
    std::string countryCode;  // 3-byte field
    std::uint8_t showNationalFlag = 0;
    std::uint8_t startupFlag = 0;
    std::uint32_t dailyMissionDone = 0;
    std::uint32_t dailyMissionTotal = 0;
    std::uint8_t firstMultiDone = 0;
    std::uint32_t loginExtraValue = 0;  // 143: the login-success reply's uint32 at 210
    std::int16_t monthlyGoldDays = 0;
    std::uint32_t glaze = 0;
    std::uint8_t vipLevel = 0;
    std::uint32_t vipPoint = 0;
    std::uint32_t vipSeconds = 0;
    std::uint8_t vipValueA = 0;
    std::uint32_t vipValueB = 0;
    std::uint8_t googlePlayState = 0;
    std::uint8_t inviteDone = 0;
    std::uint32_t storyStage = 0;
    std::uint32_t storyValue = 0;
    std::uint8_t storyFlag = 0;
    std::uint8_t nationId = 0;
    std::uint8_t nationValue = 0;
    std::uint8_t freeLordCard = 0;
    std::uint8_t freeGeneralCard = 0;
    std::vector<U32Entry> shopPromotionIds;  // count byte 182
    template <class IO>
    void Layout(IO& io) {
        io.U32(0, uid);
        io.Text(4, 31, nickname);
        io.U32(35, coin);
        io.U32(39, cash);
        io.U32(43, userExp);
        io.U32(47, rankingPoint);
        io.U32(51, maxEnergy);
        io.U32(55, energyChargeSeconds);
        io.U8(59, level);
        io.U8(60, energy);
        io.U32(61, deckLord);
        for (std::size_t k = 0; k < 5; ++k)
            io.U32(65 + 4 * k, deckGenerals[k]);
        io.U16(85, diceId);
        io.U8(87, tutorialRewardFlag);
        io.U8(88, dailyScenarioPlays);
        io.U32(89, dailyResetSeconds);
        io.U8(93, tutorialDone);
        io.U8(94, emblem);
        io.U16(95, cupId);
        io.U32(97, jade);
        io.U16(101, userValueA);
        io.U32(103, expBoostGames);
        io.U8(107, rewardCubeState);
        io.U8(108, reviewState);
        io.U32(109, userValueB);
        io.Text(113, 3, countryCode);
        io.U8(116, showNationalFlag);
        io.U8(117, startupFlag);
        io.U32(118, dailyMissionDone);
        io.U32(122, dailyMissionTotal);
        io.U8(126, firstMultiDone);
        io.U32(143, loginExtraValue);
        io.I16(147, monthlyGoldDays);
        io.U32(149, glaze);
        io.U8(153, vipLevel);
        io.U32(154, vipPoint);
        io.U32(158, vipSeconds);
        io.U8(162, vipValueA);
        io.U32(163, vipValueB);
        io.U8(167, googlePlayState);
        io.U8(168, inviteDone);
        io.U32(169, storyStage);
        io.U32(173, storyValue);
        io.U8(177, storyFlag);
        io.U8(178, nationId);
        io.U8(179, nationValue);
        io.U8(180, freeLordCard);
        io.U8(181, freeGeneralCard);
        io.Records(182, 1, kPromotionIds, U32Entry::kWidth, shopPromotionIds);
    }
};

// 80 bytes: one seat of a match result (106): uint32 uid at 9; uint32 lord experience at 42.
struct SeatResult {
    static constexpr std::size_t kWidth = 80;
    std::uint32_t uid = 0;
    std::uint32_t lordExp = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U32(9, uid);
        io.U32(42, lordExp);
    }
};

// ---- login and account

// 27, login success: text[65] session key at 2; the user record from 67 (its loginExtraValue is the
// uint32 at 210).
struct LoginSuccess : ReplyCommand<27> {
    static constexpr std::size_t kUserInfo = 67;
    std::string key;
    UserInfo user;
    template <class IO>
    void Layout(IO& io) {
        io.Text(2, 65, key);
        io.Entry(kUserInfo, user);
    }
};

using LoginCode = Code<24>;      // answers Login
using AutoLoginCode = Code<25>;  // answers AutoLogin
using HSPLoginCode = Code<169>;  // answers HSPLogin
using JoinCode = Code<23>;       // answers Join
using HSPJoinCode = Code<173>;   // answers HSPJoin
using FindIDPasswordCode = Code<105>;
using ServerFailure = Code<36>;  // the generic failure: its sub-code at 2

// 140, the account is blocked: uint32 seconds at 2; the text key of the reason from 6.
struct Blocked : ReplyCommand<140> {
    std::uint32_t seconds = 0;
    std::string reasonKey;
    template <class IO>
    void Layout(IO& io) {
        io.U32(2, seconds);
        io.Text(6, ServerProtocol::kPayloadSize - 6, reasonKey);
    }
};

// 135, a message of the server to show: its text from 2.
struct ServerMessage : ReplyCommand<135> {
    std::string text;
    template <class IO>
    void Layout(IO& io) {
        io.Text(2, ServerProtocol::kPayloadSize - 2, text);
    }
};

using LogoutDone = Empty<124>;
using LeaveDone = Empty<131>;
using LeaveCancelDone = Empty<133>;
using HSPLeaveDone = Empty<189>;
using LeaveRequested = Value<134, 6>;  // the time value of the pending deletion

// ---- lists and values pushed after login

// 30, one notice per packet: bytes 2-3 the paging (number of pages, this page); text[400] at 4.
struct Notice : ReplyCommand<30> {
    int pages = 0;
    int page = 0;
    std::string text;
    bool IsLastPage() const { return page == pages; }
    template <class IO>
    void Layout(IO& io) {
        io.U8(2, pages);
        io.U8(3, page);
        io.Text(4, 400, text);
    }
};

using LordCardList = PagedList<54, LordCardEntry, LordCardEntry::kWidth>;
using GeneralCardList = PagedList<249, GeneralCardEntry, GeneralCardEntry::kWidth>;
using ItemList = PagedList<55, ItemEntry, ItemEntry::kWidth>;
using UnificationList = PagedList<221, PairEntry, PairEntry::kWidth>;
using VipPurchaseList = PagedList<222, PairEntry, PairEntry::kWidth>;
using ScenarioList = PagedList<119, ScenarioEntry, ScenarioEntry::kWidth>;

// 237, the rented dice: uint32 count at 2; 16-byte entries from 6.
struct RentedDiceList : ReplyCommand<237> {
    std::vector<RentedDiceEntry> entries;
    template <class IO>
    void Layout(IO& io) {
        io.Records(2, 4, 6, RentedDiceEntry::kWidth, entries);
    }
};

// 29, a running game the player can rejoin: text[50] game-server host at 2; uint32 port at 52; uint32
// room number at 56.
struct PlayingGame : ReplyCommand<29> {
    std::string host;
    std::uint32_t port = 0;
    std::uint32_t room = 0;
    template <class IO>
    void Layout(IO& io) {
        io.Text(2, 50, host);
        io.U32(52, port);
        io.U32(56, room);
    }
};

using PlayingGameCleared = Empty<7>;

// 122, an attendance reward: bytes 6 and 7.
struct AttendanceReward : ReplyCommand<122> {
    std::uint8_t value1 = 0;
    std::uint8_t value2 = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U8(6, value1);
        io.U8(7, value2);
    }
};

// 152, a ranking reward: uint32 at 2 and 6; byte 10; the kind at byte 12.
struct RankingReward : ReplyCommand<152> {
    std::uint32_t value1 = 0;
    std::uint32_t value2 = 0;
    std::uint8_t value3 = 0;
    std::uint8_t kind = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U32(2, value1);
        io.U32(6, value2);
        io.U8(10, value3);
        io.U8(12, kind);
    }
};

// 198, achievements completed (a push): the daily missions done at 6, in total at 10; the number of
// achievements completed, byte 14; five slots of achievement ids from 15 (the first of them used).
struct DailyMissions : ReplyCommand<198> {
    static constexpr std::size_t kSlots = 5;
    std::uint32_t done = 0;
    std::uint32_t total = 0;
    std::uint8_t completed = 0;
    std::uint32_t achievements[kSlots] = {};
    template <class IO>
    void Layout(IO& io) {
        io.U32(6, done);
        io.U32(10, total);
        io.U8(14, completed);
        for (std::size_t k = 0; k < kSlots; ++k)
            io.U32(15 + 4 * k, achievements[k]);
    }
};

// The VIP block of 231 (from 2) and of 72 (from 10): byte level; uint32 points at +1; uint32 seconds at
// +5; byte value A at +9; uint32 value B at +10.
struct VipBlock {
    std::uint8_t level = 0;
    std::uint32_t points = 0;
    std::uint32_t seconds = 0;
    std::uint8_t valueA = 0;
    std::uint32_t valueB = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U8(0, level);
        io.U32(1, points);
        io.U32(5, seconds);
        io.U8(9, valueA);
        io.U32(10, valueB);
    }
};

// 231, answers RequestVipInfo: the VIP block from 2.
struct VipInfo : ReplyCommand<231> {
    VipBlock vip;
    template <class IO>
    void Layout(IO& io) {
        io.Entry(2, vip);
    }
};

// 224, answers RequestInitUnification: the unification step at byte 2.
struct InitUnification : ReplyCommand<224> {
    std::uint8_t step = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U8(2, step);
    }
};

// 45 bytes (ServerProtocol::UnificationRankingInfo): text[31] name 0; int32 score 31; int32 rank 35;
// uint16 lord id 39; uint8 emblem 41; text[3] country code 42.
struct UnificationRankingEntry {
    static constexpr std::size_t kWidth = 45;
    std::string name;
    std::int32_t score = 0;
    std::int32_t rank = 0;
    std::uint16_t lordId = 0;
    std::uint8_t emblem = 0;
    std::string countryCode;
    template <class IO>
    void Layout(IO& io) {
        io.Text(0, 31, name);
        io.I32(31, score);
        io.I32(35, rank);
        io.U16(39, lordId);
        io.U8(41, emblem);
        io.Text(42, 3, countryCode);
    }
};

// 225, answers RequestUnificationRankingInfo, in pages: uint32 at 2 (the fourth unification value) and at
// 6 (the third); byte 10 the number of pages, byte 11 this page's number, byte 12 the rows in this page,
// 45-byte rows from 13.
struct UnificationRankingValues : ReplyCommand<225> {
    static constexpr std::size_t kFirstEntry = 13;
    std::uint32_t fourth = 0;
    std::uint32_t third = 0;
    int pages = 0;
    int page = 0;
    std::vector<UnificationRankingEntry> entries;
    bool IsLastPage() const { return page == pages; }
    template <class IO>
    void Layout(IO& io) {
        io.U32(2, fourth);
        io.U32(6, third);
        io.U8(10, pages);
        io.U8(11, page);
        io.Records(12, 1, kFirstEntry, UnificationRankingEntry::kWidth, entries);
    }
};

// ---- purchases

using BoughtLordCards = PagedList<57, LordCardEntry, LordCardEntry::kWidth>;
using BoughtGeneralCards = PagedList<250, GeneralCardEntry, GeneralCardEntry::kWidth>;
using BoughtItems = PagedList<58, ItemEntry, ItemEntry::kWidth>;
using BoughtCoin = Value<71, 6>;
using BoughtExpBoost = Value<162, 6>;
using BoughtDice = Value<111, 6>;  // the dice id
using BoughtCup = Value<157, 6>;   // the cup id

// 73, bought energy: byte 6.
struct BoughtEnergy : ReplyCommand<73> {
    std::uint8_t energy = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U8(6, energy);
    }
};

// 238, answers RentalDice: uint32 dice id at 2; uint32 seconds at 6.
struct RentedDice : ReplyCommand<238> {
    std::uint32_t diceId = 0;
    std::uint32_t seconds = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U32(2, diceId);
        io.U32(6, seconds);
    }
};

// 72, a paid product delivered: uint32 cash at 6; the VIP block from 10; byte count at 24; rewards from 25.
struct CashProduct : ReplyCommand<72> {
    std::uint32_t cash = 0;
    VipBlock vip;
    std::vector<RewardEntry> rewards;
    template <class IO>
    void Layout(IO& io) {
        io.U32(6, cash);
        io.Entry(10, vip);
        io.Records(24, 1, 25, RewardEntry::kWidth, rewards);
    }
};

// 262, answers BuyCashForU8SDK: text[50] at 2 and the text from 52 (the payment order strings).
struct PaymentOrder : ReplyCommand<262> {
    std::string order1;
    std::string order2;
    template <class IO>
    void Layout(IO& io) {
        io.Text(2, 50, order1);
        io.Text(52, ServerProtocol::kPayloadSize - 52, order2);
    }
};

// 263, a payment completed (a push): cash at 6; uint32 at 10, whose low byte is the VIP level; VIP
// points at 14; text[50] at 18, the order the payment answers (the first order string of 262).
struct PaymentComplete : ReplyCommand<263> {
    std::uint32_t cash = 0;
    std::uint32_t vipLevel = 0;
    std::uint32_t vipPoint = 0;
    std::string order;
    template <class IO>
    void Layout(IO& io) {
        io.U32(6, cash);
        io.U32(10, vipLevel);
        io.U32(14, vipPoint);
        io.Text(18, 50, order);
    }
};

using ChargedEnergy = Value<260, 6>;       // the cash after the refill
using ReviewReward = Value<192, 2>;        // cash of the market-review reward
using UnificationSkipped = Value<244, 2>;  // the cash after the skip

// 121: the cash, uint16 at 6.
struct CashValue : ReplyCommand<121> {
    std::uint16_t cash = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U16(6, cash);
    }
};

// ---- card and item operations

using DiceChanged = UidValue<112>;
using CupChanged = UidValue<156>;
using LordChanged = UidValue<61>;

// 69, answers ChangeMyGeneral: the five deck generals from 6.
struct GeneralsChanged : ReplyCommand<69> {
    std::uint32_t generals[5] = {};
    template <class IO>
    void Layout(IO& io) {
        for (std::size_t k = 0; k < 5; ++k)
            io.U32(6 + 4 * k, generals[k]);
    }
};

// 68 (CombineLordCard) and 255 (ComposeGeneralCard): the target's level at byte 10 and experience at
// 11; the coin spent at 15.
template <ServerProtocol::command_t C>
struct Composed : ReplyCommand<C> {
    std::uint8_t level = 0;
    std::uint32_t exp = 0;
    std::uint32_t coin = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U8(10, level);
        io.U32(11, exp);
        io.U32(15, coin);
    }
};
using LordComposed = Composed<68>;
using GeneralComposed = Composed<255>;

// 115, answers MixLordCard: the new lord card from 6.
struct LordMixed : ReplyCommand<115> {
    LordCardEntry card;
    template <class IO>
    void Layout(IO& io) {
        io.Entry(6, card);
    }
};

// 116, answers PromoteLordCard: the promoted lord card from 6; the cost type at byte 27 and its amount
// at 28.
struct LordPromoted : ReplyCommand<116> {
    LordCardEntry card;
    std::uint8_t costType = 0;
    std::uint32_t costAmount = 0;
    template <class IO>
    void Layout(IO& io) {
        io.Entry(6, card);
        io.U8(27, costType);
        io.U32(28, costAmount);
    }
};

// 245, answers ClassUpGeneralCard and PromoteGeneralCard: the cost type at 2 and its amount at 6.
struct GeneralClassedUp : ReplyCommand<245> {
    std::uint32_t costType = 0;
    std::uint32_t costAmount = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U32(2, costType);
        io.U32(6, costAmount);
    }
};

using LordCardsSold = Value<212, 6>;     // the coin after the sale
using GeneralCardsSold = Value<256, 6>;  // the coin after the sale

// 193, answers RequestCupLevelUp: the cup id at 2; the coin after at 6; the new level at byte 10.
struct CupLevelUp : ReplyCommand<193> {
    std::uint32_t cupId = 0;
    std::uint32_t coin = 0;
    std::uint8_t level = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U32(2, cupId);
        io.U32(6, coin);
        io.U8(10, level);
    }
};

// 227, answers RequestCupUpgrade: the cup id at 6; byte 10 (the lobby reads it); the new level at byte
// 11; the coin after at 12; the glaze after at 16.
struct CupUpgrade : ReplyCommand<227> {
    std::uint32_t cupId = 0;
    std::uint8_t flag = 0;
    std::uint8_t level = 0;
    std::uint32_t coin = 0;
    std::uint32_t glaze = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U32(6, cupId);
        io.U8(10, flag);
        io.U8(11, level);
        io.U32(12, coin);
        io.U32(16, glaze);
    }
};

// 206, a general-card upgrade: the general id at 6; the outcome at byte 10; level, upgrade A and B at
// bytes 11-13; the coin after at 14; two further values at 18 and 22 (the lobby keeps them).
struct GeneralUpgraded : ReplyCommand<206> {
    std::uint32_t generalId = 0;
    std::uint8_t outcome = 0;
    std::uint8_t level = 0;
    std::uint8_t upgradeA = 0;
    std::uint8_t upgradeB = 0;
    std::uint32_t coin = 0;
    std::uint32_t valueC = 0;
    std::uint32_t valueD = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U32(6, generalId);
        io.U8(10, outcome);
        io.U8(11, level);
        io.U8(12, upgradeA);
        io.U8(13, upgradeB);
        io.U32(14, coin);
        io.U32(18, valueC);
        io.U32(22, valueD);
    }
};

// 110, answers BuyGameArtifice (game server): the artifice bought, int32 at 6 (the room's); the coin
// spent, uint16 at 10 (the account's).
struct GameArtificeBought : ReplyCommand<110> {
    std::int32_t artifice = 0;
    std::uint16_t coin = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(6, artifice);
        io.U16(10, coin);
    }
};

// 82, answers AcceptMail: the mail id at 6; a value at 10 (not read); ten lord card entries from 14;
// ten general card entries from 224.
struct MailAccepted : ReplyCommand<82> {
    static constexpr std::size_t kEntries = 10;
    std::uint32_t mailId = 0;
    std::uint32_t extraValue = 0;
    std::vector<LordCardEntry> lords;
    std::vector<GeneralCardEntry> generals;
    template <class IO>
    void Layout(IO& io) {
        io.U32(6, mailId);
        io.U32(10, extraValue);
        io.FixedRecords(14, LordCardEntry::kWidth, kEntries, lords);
        io.FixedRecords(224, GeneralCardEntry::kWidth, kEntries, generals);
    }
};

// ---- games

using GameLoading = Empty<14>;  // game server: a match is loading
using GameResultCleared = Empty<16>;

// 106, a match result (game server): four seat records of 80 bytes from byte 0.
struct MatchResult : ReplyCommand<106> {
    static constexpr std::size_t kSeats = 4;
    std::vector<SeatResult> seats;
    template <class IO>
    void Layout(IO& io) {
        io.FixedRecords(0, SeatResult::kWidth, kSeats, seats);
    }
};

using LordExpResult = Value<129, 36>;  // game server: the lord experience of the match

// 113, answers GetSingleReward: uint16 count at 2; 14-byte rewards from 4 (at most 10, up to the
// scenario id); uint32 scenario id at 144.
struct SingleReward : ReplyCommand<113> {
    static constexpr std::size_t kScenario = 144;
    static constexpr std::size_t kMaxRewards = (kScenario - 4) / SingleRewardEntry::kWidth;
    std::vector<SingleRewardEntry> rewards;
    std::uint32_t scenarioId = 0;
    template <class IO>
    void Layout(IO& io) {
        io.Records(2, 2, 4, SingleRewardEntry::kWidth, rewards, kMaxRewards);
        io.U32(kScenario, scenarioId);
    }
};

// 114, answers GetTutorialReward: byte count at 2; 13-byte rewards from 3.
struct TutorialReward : ReplyCommand<114> {
    std::vector<RewardEntry> rewards;
    template <class IO>
    void Layout(IO& io) {
        io.Records(2, 1, 3, RewardEntry::kWidth, rewards);
    }
};

// 240, a story stage result: the stage at 2; uint32 at 6 and 10; the flag byte 14; byte 15 (a reward
// follows when non-zero); the reward from 16.
struct StoryResult : ReplyCommand<240> {
    std::uint32_t stage = 0;
    std::uint32_t value6 = 0;
    std::uint32_t value10 = 0;
    std::uint8_t flag = 0;
    std::uint8_t hasReward = 0;
    RewardEntry reward;
    template <class IO>
    void Layout(IO& io) {
        io.U32(2, stage);
        io.U32(6, value6);
        io.U32(10, value10);
        io.U8(14, flag);
        io.U8(15, hasReward);
        io.Entry(16, reward);
    }
};

}  // namespace Replies
