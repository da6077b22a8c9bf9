// The replies and pushes of the lobby server that only the lobby service reads (friends, mail, rankings,
// achievements, the collection, cubes, the game server's address, invitations), as layouts shared by the
// lobby's decoding (GameLobby) and the loopback lobby server's encoding (tests/Support). The replies that
// the account reads as well (purchases, card operations, rewards, 198, 225, 240, 263) are in
// AccountReplies.h: one layout per reply serves both services.
//
// All integers are little-endian; "uint32 at n" is bytes n to n + 3 of the 543-byte payload. Texts are
// zero-terminated inside their field. Lists are cut, when read, to the entries that fit in the payload.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/Classes/Network/Replies/AccountReplies.h"
#include "Common/Classes/Network/Replies/ReplyLayout.h"

namespace Replies {

// ---- records inside the replies

// 97 bytes (ServerProtocol::FriendInfo): int32 uid 0; text[31] name 4; int32 energy seconds 35 (39-42 not
// read); int32 points 43; uint16 lord id 47; uint8 emblem 49; byte logged in 50; int32 jade disabled 51;
// byte jade flag 55; text[3] country code 56; int32 total wins 59, losses 63, week wins 67, losses 71, win
// chain 75, best chain 79, access seconds 83; uint16 dice 87, cup 89; uint8 record emblem 91, level 92;
// int32 friend value 93.
struct FriendEntry {
    static constexpr std::size_t kWidth = 97;
    std::int32_t uid = 0;
    std::string name;
    std::int32_t energySeconds = 0;
    std::int32_t points = 0;
    std::uint16_t lordId = 0;
    std::uint8_t emblem = 0;
    bool loggedIn = false;
    std::int32_t jadeDisabled = 0;
    bool jadeFlag = false;
    std::string countryCode;
    std::int32_t record[7] = {};  // total wins, total losses, week wins, week losses, chain, best, access
    std::uint16_t diceId = 0;
    std::uint16_t cupId = 0;
    std::uint8_t recordEmblem = 0;
    std::uint8_t level = 0;
    std::int32_t friendValue = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(0, uid);
        io.Text(4, 31, name);
        io.I32(35, energySeconds);
        io.I32(43, points);
        io.U16(47, lordId);
        io.U8(49, emblem);
        io.Flag(50, loggedIn);
        io.I32(51, jadeDisabled);
        io.Flag(55, jadeFlag);
        io.Text(56, 3, countryCode);
        for (std::size_t k = 0; k < 7; ++k)
            io.I32(59 + 4 * k, record[k]);
        io.U16(87, diceId);
        io.U16(89, cupId);
        io.U8(91, recordEmblem);
        io.U8(92, level);
        io.I32(93, friendValue);
    }
};

// 164 bytes (ServerProtocol::MailInfo): int32 mail id 0; int32 sender uid 4; text[31] sender name 8; int32
// value 39; int32 remaining seconds 43; uint8 kind 47; uint8 gift type 48; int32 gift item 49; int32
// amount 53; text[100] title 57; uint16 sender lord 157; int32 sender access seconds 159; byte read 163.
struct MailEntry {
    static constexpr std::size_t kWidth = 164;
    std::int32_t mailId = 0;
    std::int32_t senderUid = 0;
    std::string senderName;
    std::int32_t mailValue = 0;
    std::int32_t remainSeconds = 0;
    std::uint8_t mailKind = 0;
    std::uint8_t giftType = 0;
    std::int32_t giftItemId = 0;
    std::int32_t amount = 0;
    std::string title;
    std::uint16_t senderLordId = 0;
    std::int32_t senderAccessSeconds = 0;
    bool isRead = false;
    template <class IO>
    void Layout(IO& io) {
        io.I32(0, mailId);
        io.I32(4, senderUid);
        io.Text(8, 31, senderName);
        io.I32(39, mailValue);
        io.I32(43, remainSeconds);
        io.U8(47, mailKind);
        io.U8(48, giftType);
        io.I32(49, giftItemId);
        io.I32(53, amount);
        io.Text(57, 100, title);
        io.U16(157, senderLordId);
        io.I32(159, senderAccessSeconds);
        io.Flag(163, isRead);
    }
};

// 79 bytes (ServerProtocol::TopRankingInfo): text[31] name 0; int32 score 31; int32 rank 35; uint16 lord
// id 39; uint8 emblem 41; text[3] country code 42; int32 total wins 45, losses 49, week wins 53, losses
// 57, chain 61, best chain 65, access seconds 69; uint16 dice 73, cup 75; uint8 record emblem 77, level 78.
struct TopRankingEntry {
    static constexpr std::size_t kWidth = 79;
    std::string name;
    std::int32_t score = 0;
    std::int32_t rank = 0;
    std::uint16_t lordId = 0;
    std::uint8_t emblem = 0;
    std::string countryCode;
    std::int32_t record[7] = {};  // as FriendEntry's
    std::uint16_t diceId = 0;
    std::uint16_t cupId = 0;
    std::uint8_t recordEmblem = 0;
    std::uint8_t level = 0;
    template <class IO>
    void Layout(IO& io) {
        io.Text(0, 31, name);
        io.I32(31, score);
        io.I32(35, rank);
        io.U16(39, lordId);
        io.U8(41, emblem);
        io.Text(42, 3, countryCode);
        for (std::size_t k = 0; k < 7; ++k)
            io.I32(45 + 4 * k, record[k]);
        io.U16(73, diceId);
        io.U16(75, cupId);
        io.U8(77, recordEmblem);
        io.U8(78, level);
    }
};

// 11 bytes: int32 cube id 0; uint16 cube type 4 ("cube" row); byte opened 6; int32 remaining seconds 7.
struct CubeEntry {
    static constexpr std::size_t kWidth = 11;
    std::int32_t cubeId = 0;
    std::uint16_t cubeType = 0;
    bool opened = false;
    std::int32_t remainSeconds = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(0, cubeId);
        io.U16(4, cubeType);
        io.Flag(6, opened);
        io.I32(7, remainSeconds);
    }
};

// 3 bytes: uint16 lord id 0; byte flag 2.
struct CollectEntry {
    static constexpr std::size_t kWidth = 3;
    std::uint16_t lordId = 0;
    bool collectFlag = false;
    template <class IO>
    void Layout(IO& io) {
        io.U16(0, lordId);
        io.Flag(2, collectFlag);
    }
};

// 5 bytes: uint8 emblem 0; int32 seconds 1.
struct EmblemEntry {
    static constexpr std::size_t kWidth = 5;
    std::uint8_t emblem = 0;
    std::int32_t seconds = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U8(0, emblem);
        io.I32(1, seconds);
    }
};

// ---- friends and mail

using FriendList = PagedList<28, FriendEntry, FriendEntry::kWidth>;  // friends, or a nickname search
using RecommendedFriends = PagedList<191, FriendEntry, FriendEntry::kWidth>;
using FriendRequested = Empty<77>;
using FriendAccepted = Empty<78>;
using FriendRejected = Empty<79>;
using FriendCancelled = Empty<80>;
using EnergySent = UidValue<81>;     // the sender's uid; the friend who received it
using JadeSent = UidValue<161>;      // the sender's uid; the jade credited
using JadeAccepted = UidValue<167>;  // likewise
using JadeSentAll = UidValue<264>;   // likewise
using MailList = PagedList<83, MailEntry, MailEntry::kWidth>;
using ReadMailRemoved = Value<243, 2>;  // the mail id

// 242, answers ReadMail, in pieces: byte 2 the number of pieces, byte 3 this piece's number (from 1); this
// piece of the mail's text from 8 to the end of the payload.
struct MailText : ReplyCommand<242> {
    static constexpr std::size_t kText = 8;
    // The characters one piece holds (its field ends with the terminator).
    static constexpr std::size_t kPieceLength = ServerProtocol::kPayloadSize - kText - 1;
    int pieces = 0;
    int piece = 0;
    std::string text;
    bool IsLastPage() const { return piece == pieces; }
    template <class IO>
    void Layout(IO& io) {
        io.U8(2, pieces);
        io.U8(3, piece);
        io.Text(kText, ServerProtocol::kPayloadSize - kText, text);
    }
};

// 248, answers RequestAllMaill, in pages: the gift totals at 6 (coin), 10 (cash), 14 (jade), 18 (exp
// boost), 22 (energy), 26 (glaze); byte 30 the number of pages, byte 31 this page's number, byte 32 the
// mails in this page, their uint32 ids from 33.
struct AllMailReceived : ReplyCommand<248> {
    static constexpr std::size_t kFirstMail = 33;
    std::uint32_t coin = 0;
    std::uint32_t cash = 0;
    std::uint32_t jade = 0;
    std::uint32_t expBoost = 0;
    std::uint32_t energy = 0;
    std::uint32_t glaze = 0;
    int pages = 0;
    int page = 0;
    std::vector<U32Entry> mailIds;
    bool IsLastPage() const { return page == pages; }
    template <class IO>
    void Layout(IO& io) {
        io.U32(6, coin);
        io.U32(10, cash);
        io.U32(14, jade);
        io.U32(18, expBoost);
        io.U32(22, energy);
        io.U32(26, glaze);
        io.U8(30, pages);
        io.U8(31, page);
        io.Records(32, 1, kFirstMail, U32Entry::kWidth, mailIds);
    }
};

// ---- rankings, achievements, the collection

// 149, answers RequestRanking, in pages: the player's record (on the last page) and the players around
// the player. Byte 2 best emblem; byte 3 the emblem in use; uint32 its seconds left at 4; byte 8 the emblem
// shown; byte 9 the number of past emblems, 5-byte entries from 10 (four fit before 30); uint32 at 30 the
// announcement value, 34 a further value, 38 the seconds to the end of the period; the record at 42 (total
// wins), 46 (losses), 50 (week wins), 54 (week losses), 58 (chain), 62 (best chain); score 66; rank value
// 70; byte 74 the rank kind; byte 75 the grade; byte 76 the number of pages, byte 77 this page's number,
// byte 78 the neighbours in this page, 79-byte entries from 79.
struct RankingInfo : ReplyCommand<149> {
    static constexpr std::size_t kEmblems = 10;
    static constexpr std::size_t kMaxEmblems = (30 - kEmblems) / EmblemEntry::kWidth;
    static constexpr std::size_t kNeighbours = 79;
    std::uint8_t bestEmblem = 0;
    std::uint8_t currentEmblem = 0;
    std::uint32_t currentEmblemSeconds = 0;
    bool emblemVisible = false;
    std::vector<EmblemEntry> emblemHistory;
    std::uint32_t announcementValue = 0;
    std::uint32_t extraRankingValue = 0;
    std::uint32_t periodSeconds = 0;
    std::uint32_t record[6] = {};  // total wins, total losses, week wins, week losses, chain, best chain
    std::uint32_t score = 0;
    std::uint32_t rankValue = 0;
    std::uint8_t rankKind = 0;
    std::uint8_t grade = 0;
    int pages = 0;
    int page = 0;
    std::vector<TopRankingEntry> neighbours;
    bool IsLastPage() const { return page == pages; }
    template <class IO>
    void Layout(IO& io) {
        io.U8(2, bestEmblem);
        io.U8(3, currentEmblem);
        io.U32(4, currentEmblemSeconds);
        io.Flag(8, emblemVisible);
        io.Records(9, 1, kEmblems, EmblemEntry::kWidth, emblemHistory, kMaxEmblems);
        io.U32(30, announcementValue);
        io.U32(34, extraRankingValue);
        io.U32(38, periodSeconds);
        for (std::size_t k = 0; k < 6; ++k)
            io.U32(42 + 4 * k, record[k]);
        io.U32(66, score);
        io.U32(70, rankValue);
        io.U8(74, rankKind);
        io.U8(75, grade);
        io.U8(76, pages);
        io.U8(77, page);
        io.Records(78, 1, kNeighbours, TopRankingEntry::kWidth, neighbours);
    }
};

using TopRanking = PagedList<150, TopRankingEntry, TopRankingEntry::kWidth>;
using CountryRanking = PagedList<201, TopRankingEntry, TopRankingEntry::kWidth>;
using HonorRanking = PagedList<246, TopRankingEntry, TopRankingEntry::kWidth>;
using WorldRanking = PagedList<247, TopRankingEntry, TopRankingEntry::kWidth>;
using EmblemShown = Empty<151>;

// 199 and 251, the completed achievements (all and daily), in pages: byte 6 the number of pages, byte 7
// this page's number, byte 8 the ids in this page, their uint32 values from 9.
template <ServerProtocol::command_t C>
struct CompletedAchievementList : ReplyCommand<C> {
    static constexpr std::size_t kFirstEntry = 9;
    int pages = 0;
    int page = 0;
    std::vector<U32Entry> entries;
    bool IsLastPage() const { return page == pages; }
    template <class IO>
    void Layout(IO& io) {
        io.U8(6, pages);
        io.U8(7, page);
        io.Records(8, 1, kFirstEntry, U32Entry::kWidth, entries);
    }
};
using CompletedAchievements = CompletedAchievementList<199>;
using CompletedDailyAchievements = CompletedAchievementList<251>;

// 200 and 252, the progress of every achievement (all and daily), in one packet: byte 6 the count, one
// uint32 progress per achievement from 7, entry i for achievement type i.
template <ServerProtocol::command_t C>
struct AchievementProgressList : ReplyCommand<C> {
    static constexpr std::size_t kFirstEntry = 7;
    std::vector<U32Entry> entries;
    template <class IO>
    void Layout(IO& io) {
        io.Records(6, 1, kFirstEntry, U32Entry::kWidth, entries);
    }
};
using AchievementProgress = AchievementProgressList<200>;
using DailyAchievementProgress = AchievementProgressList<252>;

using CollectedLords = PagedList<232, CollectEntry, CollectEntry::kWidth>;
using CollectedGenerals = PagedList<254, U32Entry, U32Entry::kWidth>;  // general ids
using LordCollected = Value<233, 6>;                                   // a push: the lord id

// ---- cubes

// 163, answers GetCubeList: byte 2 the count; 11-byte cubes from 3.
struct CubeList : ReplyCommand<163> {
    static constexpr std::size_t kFirstEntry = 3;
    std::vector<CubeEntry> entries;
    template <class IO>
    void Layout(IO& io) {
        io.Records(2, 1, kFirstEntry, CubeEntry::kWidth, entries);
    }
};

using CubeOpened = Empty<164>;
using CubeAccelerated = Empty<165>;

// 166, answers CubeComplete: the reward's type byte 10; its amount, uint32 at 11; a value at 15.
struct CubeCompleted : ReplyCommand<166> {
    std::uint8_t rewardType = 0;
    std::uint32_t amount = 0;
    std::uint32_t value = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U8(10, rewardType);
        io.U32(11, amount);
        io.U32(15, value);
    }
};

// ---- shop and purse (the lobby's side; the purchases themselves are in AccountReplies.h)

using PeachBought = Empty<207>;
using ElixirBought = Empty<208>;
using FlagBought = Empty<217>;
using ShopCashAcknowledged = Empty<139>;  // asks for the next piece of a purchase report
using HSPPurchaseCode = Code<175>;        // 20: the purchase failed
using RetriedSingle = CashValue;          // 121 answers RetrySingle

// ---- rooms and lobby information

// 34, answers RequestQuickMatch and RequestCreateRoom: text[50] game-server host at 2; uint32 port at 52.
struct GameServerAddress : ReplyCommand<34> {
    std::string host;
    std::uint32_t port = 0;
    template <class IO>
    void Layout(IO& io) {
        io.Text(2, 50, host);
        io.U32(52, port);
    }
};
using NoQuickMatchServer = Empty<31>;
using NoRoomServer = Empty<32>;

// 104, an invitation to a room (a push, ServerProtocol::_typeGameInviteFriendInfo): the inviter's uid at
// 10 and text[31] name at 14; text[50] game-server host at 45; uint32 port 95, room number 99, map id 103,
// player count 107, room key 111.
struct Invitation : ReplyCommand<104> {
    std::uint32_t inviterUid = 0;
    std::string inviterName;
    std::string host;
    std::uint32_t port = 0;
    std::uint32_t roomNumber = 0;
    std::uint32_t mapId = 0;
    std::uint32_t playerCount = 0;
    std::uint32_t roomKey = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U32(10, inviterUid);
        io.Text(14, 31, inviterName);
        io.Text(45, 50, host);
        io.U32(95, port);
        io.U32(99, roomNumber);
        io.U32(103, mapId);
        io.U32(107, playerCount);
        io.U32(111, roomKey);
    }
};

// 177, answers GetAccountInfoBySNO: uint16 at 2; text[31] the account's name at 4.
struct AccountBySno : ReplyCommand<177> {
    std::uint16_t value = 0;
    std::string name;
    template <class IO>
    void Layout(IO& io) {
        io.U16(2, value);
        io.Text(4, 31, name);
    }
};

using PromotionChecked = Empty<194>;
using CouponAccepted = Empty<196>;
using NationalFlagChanged = Empty<197>;
using MonthlyGoldChecked = Empty<218>;
using FacebookInvited = Empty<234>;
using TutorialCleared = Empty<241>;

// 236, answers RequestSecondReward: byte 2.
struct SecondReward : ReplyCommand<236> {
    std::uint8_t flag = 0;
    template <class IO>
    void Layout(IO& io) {
        io.U8(2, flag);
    }
};

}  // namespace Replies
