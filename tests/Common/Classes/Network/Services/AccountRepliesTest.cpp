// The account's reply decoding: the login-success reply byte by byte, the paged lists, counts and texts
// from the wire cut to what the payload holds, replies taken only while what they answer is under way
// and only from their own connection, purchases at the lobby's recorded cost, card operations, match
// results and the single-game and tutorial rewards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "AccountTestSupport.h"

using namespace accounttest;
using testsupport::LobbyTestServer;

namespace {

// A payload written byte by byte at the offsets the protocol gives, independently of the layouts.
class Bytes {
public:
    // The command takes the first two bytes of each payload, so all offsets below count from there
    // and data begins at 2.
    explicit Bytes(std::uint16_t command) { U16(0, command); }
    Bytes& U8(std::size_t offset, unsigned value) { return Put(offset, value, 1); }
    Bytes& U16(std::size_t offset, unsigned value) { return Put(offset, value, 2); }
    Bytes& U32(std::size_t offset, std::uint32_t value) { return Put(offset, value, 4); }
    Bytes& U64(std::size_t offset, std::uint64_t value) { return Put(offset, value, 8); }
    // Writes no terminator. A short text ends because the bytes after it are still zero; text put
    // over filled bytes would run on into them.
    Bytes& Chars(std::size_t offset, const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            U8(offset + i, static_cast<unsigned char>(text[i]));
        return *this;
    }
    // Serves to plant bytes that must not be read, and to fill a text field to its end so that no
    // terminator is left in it.
    Bytes& Fill(std::size_t offset, std::size_t count, unsigned value) {
        for (std::size_t i = 0; i < count; ++i)
            U8(offset + i, value);
        return *this;
    }
    // Refers into this object. Passing Bytes(14).Payload() straight to a call works, since the
    // temporary lives to the end of the statement; keeping the reference longer needs a named
    // Bytes or a copy.
    const _payload& Payload() const { return m_payload; }

private:
    // Writes the lowest byte first: 27 in two bytes becomes 27, 0. EXPECT_LE only reports an
    // offset past the end and carries on, so the loop has its own bound to keep from writing
    // outside the payload.
    Bytes& Put(std::size_t offset, std::uint64_t value, std::size_t width) {
        EXPECT_LE(offset + width, sizeof(m_payload.bytes));
        for (std::size_t i = 0; i < width && offset + i < sizeof(m_payload.bytes); ++i)
            m_payload.bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return *this;
    }
    // Starts as zeros, so whatever a test does not set reaches the decoder as 0.
    _payload m_payload{};
};

// Reply 27 with a distinct value in every field of the user record (base 67).
Bytes GoldenLoginSuccess() {
    // The user record starts after the two command bytes and the 65-byte session key: 2 + 65 = 67.
    constexpr std::size_t u = 67;
    Bytes b(27);
    b.Chars(2, "golden-key");
    // The nickname field has 31 bytes, from 4 to 34, so the coin follows at the odd offset 35: the
    // record has no padding between its fields.
    b.U32(u + 0, 1000001).Chars(u + 4, "Golden Lord").U32(u + 35, 1000002).U32(u + 39, 1000003);
    b.U32(u + 43, 1000004).U32(u + 47, 1000005).U32(u + 51, 1000006).U32(u + 55, 1000007);
    b.U8(u + 59, 59).U8(u + 60, 58).U32(u + 61, 1000008);
    // The five deck generals take four bytes each from 65 to 84 and get 1000009 to 1000013.
    for (std::size_t k = 0; k < 5; ++k)
        b.U32(u + 65 + 4 * k, 1000009 + static_cast<std::uint32_t>(k));
    // The byte at 87 has to be exactly 1 for the tutorial reward flag to count, so it cannot have
    // a distinct value as the other flags do.
    b.U16(u + 85, 4660).U8(u + 87, 1).U8(u + 88, 57).U32(u + 89, 1000014).U8(u + 93, 56).U8(u + 94, 55);
    b.U16(u + 95, 4661).U32(u + 97, 1000015).U16(u + 101, 4662).U32(u + 103, 1000016).U8(u + 107, 54);
    // The country code has three bytes, from 113 to 115, here two letters and a zero.
    b.U8(u + 108, 53).U32(u + 109, 1000017).Chars(u + 113, "KR").U8(u + 116, 52).U8(u + 117, 51);
    // The 16 bytes at 127 belong to no field. With 0xEE in them, a decoder that is off by a few
    // bytes reads a clearly wrong number instead of a harmless 0.
    b.U32(u + 118, 1000018).U32(u + 122, 1000019).U8(u + 126, 50).Fill(u + 127, 16, 0xEE);
    // 0xFFFD is -3 as a signed 16-bit number, which shows whether the monthly gold days keep their
    // sign.
    b.U32(u + 143, 1000020).U16(u + 147, 0xFFFD).U32(u + 149, 1000021).U8(u + 153, 49);
    b.U32(u + 154, 1000022).U32(u + 158, 1000023).U8(u + 162, 48).U32(u + 163, 1000024);
    b.U8(u + 167, 47).U8(u + 168, 46).U32(u + 169, 1000025).U32(u + 173, 1000026).U8(u + 177, 45);
    // The byte at 182 is the number of promotion ids that follow from 183, and has to agree with
    // the three written next.
    b.U8(u + 178, 44).U8(u + 179, 43).U8(u + 180, 42).U8(u + 181, 41).U8(u + 182, 3);
    b.U32(u + 183, 1000027).U32(u + 187, 1000028).U32(u + 191, 1000029);
    return b;
}

// Returns one line for each byte that differs, with its offset, and an empty text when the
// payloads are equal. A mismatch can so be traced to a field by its offset instead of by comparing
// 543 bytes.
std::string Differences(const _payload& got, const _payload& want) {
    std::string text;
    for (std::size_t i = 0; i < sizeof(got.bytes); ++i) {
        if (got.bytes[i] != want.bytes[i])
            text += "  " + std::to_string(i) + ": got " + std::to_string(got.bytes[i]) + ", want " +
                    std::to_string(want.bytes[i]) + "\n";
    }
    return text;
}

// Sets the uid, the lord id and the level; the rest keeps the entry's defaults. The uid is the key
// under which the account keeps the card.
Replies::LordCardEntry Lord(std::uint32_t uid, std::uint16_t lordId, std::uint8_t level = 1) {
    Replies::LordCardEntry entry;
    entry.uid = uid;
    entry.lordId = lordId;
    entry.level = level;
    return entry;
}

// Takes the same kind numbers as GiveItem, for example 5 for a dice and 6 for a cup.
Replies::ItemEntry Item(std::uint8_t kind, std::uint32_t id, std::uint32_t count) {
    Replies::ItemEntry entry;
    entry.kind = kind;
    entry.itemId = id;
    entry.count = count;
    return entry;
}

// List appears only in the return type, so the caller has to name it. Entry is deduced from the
// vector, which is why callers write out the vector's type: a bare braced list would not tell it.
// Pages count from 1, and the list ends when page equals pages.
template <class List, class Entry>
List Page(int page, int pages, std::vector<Entry> entries) {
    List list;
    list.page = page;
    list.pages = pages;
    list.entries = std::move(entries);
    return list;
}

// Each test starts after a finished login: status 1, the done command, uid 77, 1000 coin and 100
// cash. The expected balances below are counted from these.
class AccountRepliesTest : public AccountTablesTest {
protected:
    void SetUp() override {
        AccountTablesTest::SetUp();
        LogIn(PlainUser());
    }
};

// A test that has not logged in.
class AccountLoginReplyTest : public AccountTablesTest {};

}  // namespace

// ---- the login-success reply

TEST_F(AccountLoginReplyTest, TheGoldenLoginSuccessFillsEveryFieldOfTheUserRecord) {
    // The user id is set before the login because the received key is saved under it and loaded
    // again at the end.
    account().sessionUserId = "1000001";
    // This only begins the login. The connection event lets it send its request, and reply 27 is
    // taken from then on, so the three steps cannot change places.
    account().QuickLogin("eng");
    DeliverConnection(ENetworkNoti::Connected, MessageManager::LOBBY_SERVER);
    DeliverPayload(GoldenLoginSuccess().Payload());

    const _UserInfoDetail& u = account().userInfo;
    EXPECT_EQ(account().status, 1);
    EXPECT_EQ(account().command, AccountType::kDoneCommand);
    EXPECT_EQ(account().result, 0);
    EXPECT_TRUE(u.loggedIn);
    EXPECT_EQ(account().sessionKey, "golden-key");
    EXPECT_EQ(u.uid, 1000001);
    EXPECT_EQ(u.nickname, "Golden Lord");
    EXPECT_EQ(u.coin, 1000002u);
    EXPECT_EQ(u.cash, 1000003u);
    EXPECT_EQ(u.userExp, 1000004u);
    EXPECT_EQ(u.rankingPoint, 1000005u);
    EXPECT_EQ(u.maxEnergy, 1000006u);
    EXPECT_EQ(u.energyChargeSeconds, 1000007u);
    EXPECT_EQ(u.level, 59);
    EXPECT_EQ(u.energy, 58);
    EXPECT_EQ(u.deck.lord, 1000008u);
    EXPECT_EQ(u.deck.generals, (std::vector<std::uint32_t>{1000009, 1000010, 1000011, 1000012, 1000013}));
    EXPECT_EQ(u.diceId, 4660u);
    EXPECT_TRUE(u.tutorialRewardFlag);
    EXPECT_EQ(u.dailyScenarioPlays, 57u);
    EXPECT_EQ(u.dailyResetSeconds, 1000014);
    // The wire byte is 56 and still reads as true, unlike the tutorial reward flag, which wants a
    // 1.
    EXPECT_TRUE(u.tutorialDone);
    EXPECT_EQ(u.emblem, 55u);
    EXPECT_EQ(u.cupId, 4661u);
    EXPECT_EQ(u.jade, 1000015u);
    EXPECT_EQ(u.userValueA, 4662u);
    EXPECT_EQ(u.expBoostGames, 1000016u);
    EXPECT_EQ(u.rewardCubeState, 54);
    EXPECT_EQ(u.reviewState, 53);
    EXPECT_EQ(u.userValueB, 1000017u);
    EXPECT_EQ(u.countryCode, "KR");
    EXPECT_TRUE(u.showNationalFlag);
    EXPECT_TRUE(u.startupFlag);
    EXPECT_EQ(u.dailyMissionDone, 1000018u);
    EXPECT_EQ(u.dailyMissionTotal, 1000019u);
    EXPECT_TRUE(u.firstMultiDone);
    // Comes from inside the user record but is kept on the account itself.
    EXPECT_EQ(account().loginExtraValue, 1000020);
    EXPECT_EQ(u.monthlyGoldDays, -3);
    EXPECT_EQ(u.glaze, 1000021u);
    EXPECT_EQ(u.vipLevel, 49);
    EXPECT_EQ(u.vipPoint, 1000022u);
    EXPECT_EQ(u.vipSeconds, 1000023);
    EXPECT_EQ(u.vipValueA, 48);
    EXPECT_EQ(u.vipValueB, 1000024u);
    EXPECT_EQ(u.googlePlayState, 47);
    EXPECT_TRUE(u.inviteDone);
    EXPECT_EQ(u.storyStage, 1000025u);
    EXPECT_EQ(u.storyValue, 1000026u);
    EXPECT_TRUE(u.storyFlag);
    EXPECT_EQ(u.nationId, 44);
    EXPECT_EQ(u.nationValue, 43);
    EXPECT_TRUE(u.freeLordCard);
    EXPECT_TRUE(u.freeGeneralCard);
    EXPECT_EQ(u.promotionCount, 3u);
    EXPECT_EQ(u.shopPromotionIds, (std::vector<std::uint32_t>{1000027, 1000028, 1000029}));
    // The ids fill two lists, the popups still to show and the shop button's. RemovePromotionPopUp
    // can later take an id from the first and leave it in the second.
    EXPECT_EQ(account().promotionPopups, (std::vector<std::int32_t>{1000027, 1000028, 1000029}));
    // Values the wire record does not hold.
    EXPECT_EQ(u.unificationProgress, 0);
    EXPECT_EQ(u.unificationStep, 0);

    // The session key was empty: it was saved with the user id the login used.
    ASSERT_TRUE(account().LoadSessionKey());
    EXPECT_EQ(account().sessionKey, "golden-key");
}

// Ties the test server's encoder to the offsets written by hand. The values are those of
// GoldenLoginSuccess, and since nearly all are distinct, two swapped fields show up as differing
// bytes.
TEST_F(AccountLoginReplyTest, TheLobbyServersEncoderWritesTheGoldenBytes) {
    Replies::LoginSuccess login;
    login.key = "golden-key";
    Replies::UserInfo& u = login.user;
    u.uid = 1000001;
    u.nickname = "Golden Lord";
    u.coin = 1000002;
    u.cash = 1000003;
    u.userExp = 1000004;
    u.rankingPoint = 1000005;
    u.maxEnergy = 1000006;
    u.energyChargeSeconds = 1000007;
    u.level = 59;
    u.energy = 58;
    u.deckLord = 1000008;
    for (std::uint32_t k = 0; k < 5; ++k)
        u.deckGenerals[k] = 1000009 + k;
    u.diceId = 4660;
    u.tutorialRewardFlag = 1;
    u.dailyScenarioPlays = 57;
    u.dailyResetSeconds = 1000014;
    u.tutorialDone = 56;
    u.emblem = 55;
    u.cupId = 4661;
    u.jade = 1000015;
    u.userValueA = 4662;
    u.expBoostGames = 1000016;
    u.rewardCubeState = 54;
    u.reviewState = 53;
    u.userValueB = 1000017;
    u.countryCode = "KR";
    u.showNationalFlag = 52;
    u.startupFlag = 51;
    u.dailyMissionDone = 1000018;
    u.dailyMissionTotal = 1000019;
    u.firstMultiDone = 50;
    u.loginExtraValue = 1000020;
    // Has to come out as the bytes of 0xFFFD in the golden reply.
    u.monthlyGoldDays = -3;
    u.glaze = 1000021;
    u.vipLevel = 49;
    u.vipPoint = 1000022;
    u.vipSeconds = 1000023;
    u.vipValueA = 48;
    u.vipValueB = 1000024;
    u.googlePlayState = 47;
    u.inviteDone = 46;
    u.storyStage = 1000025;
    u.storyValue = 1000026;
    u.storyFlag = 45;
    u.nationId = 44;
    u.nationValue = 43;
    u.freeLordCard = 42;
    u.freeGeneralCard = 41;
    // No count is set here; the encoder has to write the 3 at byte 182 from the length of this
    // list.
    u.shopPromotionIds = {{1000027}, {1000028}, {1000029}};
    Bytes golden = GoldenLoginSuccess();
    golden.Fill(67 + 127, 16, 0);  // bytes nobody reads are zero in what the server writes
    EXPECT_EQ(Differences(LobbyTestServer::Encode(login), golden.Payload()), "");
}

// Each change puts a field at its limit, where a decoder that trusts a terminator or a count would
// read on into the next field or past the payload.
TEST_F(AccountLoginReplyTest, OnlyATutorialFlagOfOneCountsAndTextsWithoutTerminatorEndAtTheirField) {
    account().QuickLogin("eng");
    DeliverConnection(ENetworkNoti::Connected, MessageManager::LOBBY_SERVER);
    Bytes reply = GoldenLoginSuccess();
    reply.U8(67 + 87, 2);
    // Fills bytes 4 to 34, so the coin's first byte follows directly. The name has to end after 31
    // characters without a zero.
    reply.Fill(67 + 4, 31, 'N');   // a nickname that fills its field
    reply.Fill(67 + 113, 3, 'C');  // so does the country code
    reply.U8(67 + 182, 255);       // more promotion ids than the payload holds
    reply.Fill(2, 65, 'k');        // and a key without terminator, up to the user record
    DeliverPayload(reply.Payload());
    const _UserInfoDetail& u = account().userInfo;
    // Stops here if the reply was refused, since the checks below would then all fail for the same
    // reason.
    ASSERT_TRUE(u.loggedIn);
    EXPECT_FALSE(u.tutorialRewardFlag);
    EXPECT_EQ(u.nickname, std::string(31, 'N'));
    EXPECT_EQ(u.countryCode, "CCC");
    EXPECT_EQ(account().sessionKey, std::string(65, 'k'));
    EXPECT_EQ(u.shopPromotionIds.size(), (543u - 67 - 183) / 4) << "the count is cut to what fits (73)";
    // From the first id at 67 + 183 = 250 there are 293 bytes left: 73 whole ids and one byte that
    // is not used.
    EXPECT_EQ(u.shopPromotionIds.size(), 73u);
}

// The same payload is sent each time, so only the moment and the sender can decide. It must come
// while a login is under way, after the lobby connection is up, and from the lobby.
TEST_F(AccountLoginReplyTest, ALoginSuccessThatNoLoginAskedForChangesNothing) {
    DeliverPayload(GoldenLoginSuccess().Payload());
    EXPECT_FALSE(account().userInfo.loggedIn) << "no login is under way";
    EXPECT_EQ(account().userInfo.uid, 0);

    account().QuickLogin("eng");
    DeliverPayload(GoldenLoginSuccess().Payload());
    EXPECT_FALSE(account().userInfo.loggedIn) << "a login waiting for the lobby sent nothing yet";
    DeliverConnection(ENetworkNoti::Connected, MessageManager::LOBBY_SERVER);
    DeliverPayload(GoldenLoginSuccess().Payload(), MessageManager::GAME_SERVER);
    EXPECT_FALSE(account().userInfo.loggedIn) << "the game server does not log the account in";
    DeliverPayload(GoldenLoginSuccess().Payload(), "");
    EXPECT_FALSE(account().userInfo.loggedIn) << "nor does a payload of no known connection";
    // The refused payloads must not have ended the login either: it is still waiting, and the same
    // bytes now succeed.
    DeliverPayload(GoldenLoginSuccess().Payload());
    EXPECT_TRUE(account().userInfo.loggedIn);
}

// Runs each operation against one reply and one code. The same code means different things to
// different operations: 4 fails a join with result 1 but leaves an HSP login waiting.
TEST_F(AccountLoginReplyTest, LoginCodeRepliesEndTheirOwnOperationWithTheirResult) {
    struct Case {
        const char* label;
        // A plain function pointer is enough, because the lambdas capture nothing and account()
        // can be called without the fixture.
        void (*start)();
        std::uint16_t reply;
        std::uint32_t code;
        // Status 0 means the operation still waits, 1 that it succeeded and 2 that it failed. The
        // result tells the failures apart and can be 0 even then, as for auto-login code 8.
        int status, result;
    };
    // Some rows send the reply of another operation, such as 23 to a login. Code 0 would complete
    // a join there, but the login has to go on waiting with status 0.
    const Case cases[] = {
        {"login, code 3", [] { account().Login("e@x", "p", "eng", "CN"); }, 24, 3, 2, 5},
        {"login, code 1", [] { account().Login("e@x", "p", "eng", "CN"); }, 24, 1, 0, 0},
        {"auto-login, code 3", [] { account().QuickLogin("eng"); }, 25, 3, 2, 5},
        {"auto-login, code 8", [] { account().QuickLogin("eng"); }, 25, 8, 2, 0},
        {"HSP login, code 0", [] { account().HSPLogin(9, "h", "eng", "CN"); }, 169, 0, 2, 10},
        {"HSP login, code 3", [] { account().HSPLogin(9, "h", "eng", "CN"); }, 169, 3, 2, 5},
        {"HSP login, code 4", [] { account().HSPLogin(9, "h", "eng", "CN"); }, 169, 4, 0, 0},
        {"join, code 0", [] { account().Join("e@x", "p", "n", "eng", "CN"); }, 23, 0, 1, 0},
        {"join, code 4", [] { account().Join("e@x", "p", "n", "eng", "CN"); }, 23, 4, 2, 1},
        {"join, code 5", [] { account().Join("e@x", "p", "n", "eng", "CN"); }, 23, 5, 2, 2},
        {"join, code 21", [] { account().Join("e@x", "p", "n", "eng", "CN"); }, 23, 21, 2, 3},
        {"join answered as HSP join", [] { account().Join("e@x", "p", "n", "eng", "CN"); }, 173, 0, 0, 0},
        {"HSP join, code 5", [] { account().HSPJoin(9, "h", "n"); }, 173, 5, 2, 2},
        {"login answered as join", [] { account().Login("e@x", "p", "eng", "CN"); }, 23, 0, 0, 0},
        {"find, code 1", [] { account().FindIDPassword("e@x"); }, 105, 1, 1, 0},
        {"find, code 0", [] { account().FindIDPassword("e@x"); }, 105, 0, 2, 8},
        {"generic failure 2", [] { account().QuickLogin("eng"); }, 36, 2, 2, 4},
        {"generic failure 6", [] { account().QuickLogin("eng"); }, 36, 6, 2, 0},
        {"generic failure 5", [] { account().QuickLogin("eng"); }, 36, 5, 0, 0},
    };
    for (const Case& c : cases) {
        // Without this the status and result of the case before could pass for those of the
        // present one.
        account().Clear();
        c.start();
        DeliverConnection(ENetworkNoti::Connected, MessageManager::LOBBY_SERVER);
        // These replies carry their code as a 32-bit number right after the command.
        DeliverPayload(Bytes(c.reply).U32(2, c.code).Payload());
        EXPECT_EQ(account().status, c.status) << c.label;
        EXPECT_EQ(account().result, c.result) << c.label;
        // The command turns to done exactly when the status leaves 0. A screen that waits for the
        // done command therefore never sees it with an undecided status.
        EXPECT_EQ(account().command == AccountType::kDoneCommand, c.status != 0) << c.label;
        // Closes the connection so that the next case again begins without one and gets its own
        // connected event.
        DeliverConnection(ENetworkNoti::Disconnected, MessageManager::LOBBY_SERVER);
    }
}

// The two endings differ in their result: 6 for a block, with its seconds at 2 and its reason from
// 6, and 7 for a server message, whose text starts at 2.
TEST_F(AccountLoginReplyTest, BlocksAndServerMessagesAreKeptAndEndAPendingLogin) {
    DeliverPayload(Bytes(135).Chars(2, "before any login").Payload());
    EXPECT_TRUE(account().hasServerMessage) << "a server message is kept whenever it comes";
    EXPECT_EQ(account().command, 0) << "but ends nothing when nothing is under way";

    account().QuickLogin("eng");
    DeliverConnection(ENetworkNoti::Connected, MessageManager::LOBBY_SERVER);
    DeliverPayload(Bytes(140).U32(2, 3600).Chars(6, "ui_block_reason").Payload());
    EXPECT_EQ(account().status, 2);
    EXPECT_EQ(account().result, 6);
    EXPECT_EQ(account().blockSeconds, 3600);
    EXPECT_EQ(account().blockReasonKey, "ui_block_reason");

    // There is no Clear in between: a new login has to start over from the failed state the block
    // left behind.
    account().QuickLogin("eng");
    DeliverConnection(ENetworkNoti::Connected, MessageManager::LOBBY_SERVER);
    DeliverPayload(Bytes(135).Chars(2, "maintenance").Payload());
    EXPECT_EQ(account().result, 7);
    EXPECT_EQ(account().serverMessage, "maintenance");
}

// Reply 36 with code 2 ends a pending quick login with result 4. Here the login is finished, so
// the same reply must leave its outcome alone.
TEST_F(AccountRepliesTest, AGenericFailureAfterTheLoginChangesNothing) {
    ASSERT_EQ(account().command, AccountType::kDoneCommand);
    DeliverPayload(Bytes(36).U32(2, 2).Payload());
    EXPECT_EQ(account().status, 1);
    EXPECT_EQ(account().result, 0);
    // Set by hand to the value completed lists leave, since a generic failure has to be ignored
    // there as well as in the done state.
    account().command = AccountType::EStatus::ListComplete;  // after the lists
    DeliverPayload(Bytes(36).U32(2, 1).Payload());
    EXPECT_EQ(account().status, 1) << "a lobby request's failure is not the account's";
}

// Each reply counts only for the operation that asked for it: 124 for logout, 131 for leave and
// 133 for cancelling a leave. Each is also sent once at a moment when it must do nothing.
TEST_F(AccountRepliesTest, LogoutAndLeaveEndOnTheirOwnReplies) {
    account().sessionUserId = "77";
    account().SaveSessionInfo("k");
    // Shows that the session file is there, so that the failing load further down can only mean
    // that the logout removed it.
    ASSERT_TRUE(account().LoadSessionKey());
    DeliverPayload(Bytes(124).Payload());
    EXPECT_TRUE(account().userInfo.loggedIn) << "no logout was asked for";
    account().Logout();
    EXPECT_EQ(account().command, AccountType::EStatus::Logout);
    DeliverPayload(Bytes(124).Payload());
    EXPECT_EQ(account().status, 1);
    EXPECT_FALSE(account().userInfo.loggedIn);
    EXPECT_FALSE(account().LoadSessionKey()) << "the session file is gone";

    // The logout ended the session, so the part about leaving needs a new one.
    LogIn(PlainUser());
    DeliverPayload(Bytes(131).Payload());
    EXPECT_EQ(account().command, AccountType::kDoneCommand);
    account().Leave();
    DeliverPayload(Bytes(133).Payload());
    EXPECT_EQ(account().status, 0) << "a leave-cancel reply does not answer a leave";
    DeliverPayload(Bytes(131).Payload());
    EXPECT_EQ(account().status, 1);
    account().LeaveCancel();
    // The leave before ended with 1. Setting 0 by hand makes sure that the 1 seen next comes from
    // the leave-cancel reply.
    account().status = 0;
    DeliverPayload(Bytes(133).Payload());
    EXPECT_EQ(account().status, 1);
    // Reply 134 needs no operation of the account under way. Its seconds stand at 6, not right
    // after the command.
    DeliverPayload(Bytes(134).U32(6, 86400).Payload());
    EXPECT_TRUE(account().leaveRequested);
    EXPECT_EQ(account().leaveSeconds, 86400);
}

// ---- the lists after login

TEST_F(AccountRepliesTest, CardListsCompleteOnTheirLastPageAndEveryPageOneStartsAgain) {
    // Left at the login's done value, the command would not change when a list completes and the
    // checks below would see nothing.
    account().command = AccountType::EStatus::None;  // idle: the list codes show
    Deliver(Page<Replies::LordCardList>(1, 2, std::vector<Replies::LordCardEntry>{Lord(1, 1), Lord(2, 2)}));
    EXPECT_EQ(account().command, AccountType::EStatus::None) << "not complete after page 1 of 2";
    EXPECT_EQ(account().lordCards.size(), 2u);
    Deliver(Page<Replies::LordCardList>(2, 2, std::vector<Replies::LordCardEntry>{Lord(3, 3, 7)}));
    EXPECT_EQ(account().command, AccountType::EStatus::ListComplete);
    ASSERT_EQ(account().lordCards.size(), 3u);
    EXPECT_EQ(account().GetLordCardInfo(3)->level, 7);
    EXPECT_FALSE(account().GetLordCardInfo(3)->lordCardFlag);

    // Page 1 always begins a new card list: the three cards held so far go and the one sent
    // remains, even though page 2 is still to come.
    Deliver(Page<Replies::LordCardList>(1, 2, std::vector<Replies::LordCardEntry>{Lord(4, 1)}));
    EXPECT_EQ(account().lordCards.size(), 1u) << "a repeated page 1 empties the map again";
    Deliver(Page<Replies::LordCardList>(1, 1, std::vector<Replies::LordCardEntry>{}));
    EXPECT_TRUE(account().lordCards.empty()) << "an empty list of one page leaves nothing";

    Replies::GeneralCardEntry general;
    general.uid = 9;
    general.generalId = 38;
    general.grade = 2;
    general.level = 3;
    general.exp = 40;
    // Back to idle, because the lord list has already left ListComplete and the general list has
    // to set it by itself.
    account().command = 0;
    Deliver(Page<Replies::GeneralCardList>(1, 1, std::vector<Replies::GeneralCardEntry>{general}));
    EXPECT_EQ(account().command, AccountType::EStatus::ListComplete);
    ASSERT_NE(account().GetGeneralCardInfo(9), nullptr);
    EXPECT_EQ(account().GetGeneralCardInfo(9)->exp, 40);
}

// A list writes its completion code over an idle command or another list's code, but not over the
// done value or an operation under way. Otherwise a screen that polls for the end of the login
// could miss it.
TEST_F(AccountRepliesTest, TheListsAfterALoginLeaveItsDoneValueForTheScreenThatWaitsForIt) {
    ASSERT_EQ(account().command, AccountType::kDoneCommand);
    Deliver(Page<Replies::LordCardList>(1, 1, std::vector<Replies::LordCardEntry>{Lord(1, 1)}));
    Deliver(Page<Replies::VipPurchaseList>(1, 1, std::vector<Replies::PairEntry>{{77, 2}}));
    EXPECT_EQ(account().command, AccountType::kDoneCommand);
    EXPECT_EQ(account().status, 1);
    EXPECT_EQ(account().lordCards.size(), 1u) << "the list is taken all the same";
    account().Logout();
    Deliver(Page<Replies::ItemList>(1, 1, std::vector<Replies::ItemEntry>{Item(5, 1, 1)}));
    EXPECT_EQ(account().command, AccountType::EStatus::Logout) << "nor does it hide an operation under way";
}

// Only the scenario list starts again on page 1. The others append whatever comes, so emptying
// them is the business of whoever begins a new session.
TEST_F(AccountRepliesTest, ItemNoticeUnificationAndVipListsNeverEmptyThemselves) {
    account().command = AccountType::EStatus::None;
    const auto items =
        Page<Replies::ItemList>(1, 1, std::vector<Replies::ItemEntry>{Item(5, 1, 1), Item(6, 3, 1)});
    Deliver(items);
    // Two items taken twice make four entries: the list looks neither for duplicates nor at the
    // page number.
    Deliver(items);
    EXPECT_EQ(account().items.size(), 4u) << "the same page taken twice lists its items twice";
    EXPECT_EQ(account().command, AccountType::EStatus::ListComplete);

    Replies::Notice notice;
    notice.pages = 2;
    notice.page = 1;
    notice.text = "first";
    Deliver(notice);
    // Unchanged from the item list, since page 1 of 2 does not yet complete the notices.
    EXPECT_EQ(account().command, AccountType::EStatus::ListComplete);
    notice.page = 2;
    notice.text = "second";
    Deliver(notice);
    EXPECT_EQ(account().command, AccountType::EStatus::NoticesComplete);
    EXPECT_EQ(account().notices, (std::vector<std::string>{"first", "second"}));

    // Each pair is an id and its value, here 40 for id 4.
    Deliver(Page<Replies::UnificationList>(1, 1, std::vector<Replies::PairEntry>{{4, 40}}));
    EXPECT_EQ(account().command, AccountType::EStatus::UnificationComplete);
    EXPECT_EQ(account().GetUnificationData(4), 40);
    Deliver(Page<Replies::VipPurchaseList>(1, 1, std::vector<Replies::PairEntry>{{77, 2}}));
    EXPECT_EQ(account().command, AccountType::EStatus::VipPurchasesComplete);
    EXPECT_EQ(account().GetVipPurchaseInfo(0)->count, 2);

    Deliver(Page<Replies::ScenarioList>(1, 2, std::vector<Replies::ScenarioEntry>{{5}, {6}}));
    Deliver(Page<Replies::ScenarioList>(1, 2, std::vector<Replies::ScenarioEntry>{{7}}));
    ASSERT_EQ(account().scenarios.size(), 1u) << "the scenario list starts again on page 1";
    EXPECT_EQ(account().scenarios[0]->scenarioId, 7);

    Replies::RentedDiceList rentals;
    // A rental is a dice id and its seconds. This list has no pages and arrives whole.
    rentals.entries = {{8, 600}};
    Deliver(rentals);
    EXPECT_EQ(account().RenTalDicTime(8), 600);
}

TEST_F(AccountRepliesTest, CountsFromTheWireAreCutToWhatThePayloadHolds) {
    // An item page claiming 255 entries holds 38; a rental list claiming four billion holds 33; a
    // notice filling its 400 bytes ends there.
    DeliverPayload(Bytes(55).U8(2, 1).U8(3, 1).U8(4, 255).Payload());
    // The entries are all zero and are still listed, so the size shows exactly how many the
    // decoder read.
    EXPECT_EQ(account().items.size(), 38u);
    DeliverPayload(Bytes(237).U32(2, 0xFFFFFFFFu).Payload());
    EXPECT_EQ(account().rentedDice.size(), 33u);
    // Fills everything from 4 to the payload's end at 543, so no zero follows the text anywhere.
    // Only its first 400 bytes belong to the notice.
    DeliverPayload(Bytes(30).U8(2, 1).U8(3, 1).Fill(4, 539, 'x').Payload());
    ASSERT_EQ(account().notices.size(), 1u);
    EXPECT_EQ(account().notices[0], std::string(400, 'x'));
    DeliverPayload(Bytes(54).U8(2, 1).U8(3, 1).U8(4, 200).Payload());
    // At 21 bytes an entry, (543 - 5) / 21 leaves room for 25. The check is an upper bound because
    // the entries all have uid 0 and so share one key in the card map.
    EXPECT_LE(account().lordCards.size(), 25u);
}

TEST_F(AccountRepliesTest, NoListGrowsWithoutBound) {
    // A copy of the whole payload: plain auto drops the reference the last call returns. Written
    // as const auto&, it would refer to a temporary that is gone by the next line.
    const auto page = Bytes(55).U8(2, 255).U8(3, 2).U8(4, 255);
    // 200 pages of 38 items offer 7600 entries. Since the item list never empties itself, only its
    // own limit can stop it.
    for (int k = 0; k < 200; ++k)
        DeliverPayload(page.Payload());
    EXPECT_EQ(account().items.size(), Account::kMaxListEntries);
}

// The item, rental and unification lists append, and clearing the account keeps the last two. So
// the new login has to make room for its own lists; without that each would hold two entries here.
TEST_F(AccountRepliesTest, ALoginsListsReplaceTheEarlierSessionsInsteadOfDoublingThem) {
    Deliver(Page<Replies::ItemList>(1, 1, std::vector<Replies::ItemEntry>{Item(5, 1, 1)}));
    Replies::RentedDiceList rentals;
    rentals.entries = {{8, 600}};
    Deliver(rentals);
    Deliver(Page<Replies::UnificationList>(1, 1, std::vector<Replies::PairEntry>{{4, 40}}));
    LogIn(PlainUser());  // a quick login again, which clears nothing beforehand
    Deliver(Page<Replies::ItemList>(1, 1, std::vector<Replies::ItemEntry>{Item(5, 1, 1)}));
    Deliver(rentals);
    Deliver(Page<Replies::UnificationList>(1, 1, std::vector<Replies::PairEntry>{{4, 40}}));
    EXPECT_EQ(account().items.size(), 1u);
    EXPECT_EQ(account().rentedDice.size(), 1u);
    EXPECT_EQ(account().unificationInfos.size(), 1u);
}

// Once a new login has been sent, a list can only answer the session before it. It is dropped and
// not put aside, and the command keeps showing the login.
TEST_F(AccountRepliesTest, ListsArrivingWhileALoginIsPendingBelongToTheEarlierSession) {
    account().QuickLogin("eng");
    DeliverConnection(ENetworkNoti::Connected, MessageManager::LOBBY_SERVER);
    Deliver(Page<Replies::ItemList>(1, 1, std::vector<Replies::ItemEntry>{Item(5, 1, 1)}));
    Deliver(Page<Replies::LordCardList>(1, 1, std::vector<Replies::LordCardEntry>{Lord(1, 1)}));
    EXPECT_TRUE(account().items.empty());
    EXPECT_TRUE(account().lordCards.empty());
    EXPECT_EQ(account().command, AccountType::EStatus::Login);
}

TEST_F(AccountRepliesTest, PushedValuesAndTheRejoinableGame) {
    // Idle, so that the code for a game to rejoin can show in the command.
    account().command = AccountType::EStatus::None;
    Replies::PlayingGame game;
    game.host = "10.0.0.8";
    game.port = 7000;
    game.room = 33;
    Deliver(game);
    EXPECT_EQ(account().command, AccountType::EStatus::PlayingGame);
    EXPECT_EQ(account().playingGameAddress, "10.0.0.8");
    EXPECT_EQ(account().playingGameValue1, 7000);
    EXPECT_EQ(account().playingGameValue2, 33);
    // Reply 7 takes the offer back by emptying the address.
    DeliverPayload(Bytes(7).Payload());
    EXPECT_TRUE(account().playingGameAddress.empty());

    DeliverPayload(Bytes(122).U8(6, 12).U8(7, 13).Payload());
    // Taking the reward also removes it from the account, so it is shown once; the second call
    // finds nothing.
    const auto attendance = account().PopAttendanceReward();
    ASSERT_NE(attendance, nullptr);
    EXPECT_EQ(attendance->value1, 12);
    EXPECT_EQ(attendance->value2, 13);
    EXPECT_EQ(account().PopAttendanceReward(), nullptr);

    // The kind stands last, at byte 12, after the two amounts and the third value.
    DeliverPayload(Bytes(152).U32(2, 100).U32(6, 200).U8(10, 3).U8(12, 4).Payload());
    const auto ranking = account().PopRankingReward();
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->kind, 4);
    EXPECT_EQ(ranking->value1, 100);
    EXPECT_EQ(ranking->value2, 200);
    EXPECT_EQ(ranking->value3, 3);

    DeliverPayload(Bytes(198).U32(6, 2).U32(10, 5).Payload());
    EXPECT_EQ(account().userInfo.dailyMissionDone, 2u);
    EXPECT_EQ(account().userInfo.dailyMissionTotal, 5u);

    DeliverPayload(Bytes(231).U8(2, 3).U32(3, 900).U32(7, 60).U8(11, 1).U32(12, 2).Payload());
    EXPECT_EQ(account().userInfo.vipLevel, 0) << "no VIP request of the lobby is under way";
    // Marks request 71 of the lobby as under way. The same bytes that were ignored a moment ago
    // now set the VIP fields.
    LobbyPending(71);
    DeliverPayload(Bytes(231).U8(2, 3).U32(3, 900).U32(7, 60).U8(11, 1).U32(12, 2).Payload());
    EXPECT_EQ(account().userInfo.vipLevel, 3);
    EXPECT_EQ(account().userInfo.vipPoint, 900u);
    EXPECT_EQ(account().userInfo.vipSeconds, 60);
}

// ---- purchases and card operations

TEST_F(AccountRepliesTest, PurchasesChargeTheLobbysRecordedCostOnlyWhileThePurchaseIsUnderWay) {
    // The reply says what was bought but not what it cost. The price is the one the lobby wrote
    // down with its request, so these two fields have to be set before the reply arrives.
    lobby().costType = ECostType::Cash;
    lobby().costAmount = 30;
    Replies::BoughtCoin coin;
    coin.value = 500;
    Deliver(coin);
    EXPECT_EQ(account().userInfo.coin, 1000u) << "no purchase is under way";
    LobbyPending(17);
    // 500 coin are added and 30 of the 100 cash are charged, on the same reply that did nothing
    // while no request was under way.
    Deliver(coin);
    EXPECT_EQ(account().userInfo.coin, 1500u);
    EXPECT_EQ(account().userInfo.cash, 70u);

    // Lord cards in two pages: the cost once, every card kept.
    lobby().costType = ECostType::Coin;
    lobby().costAmount = 200;
    LobbyPending(15);
    // The purchase stays under way between the pages, but the 200 coin are taken once: 1500 - 200
    // = 1300. Charging on each page would leave 1100.
    Deliver(Page<Replies::BoughtLordCards>(1, 2,
                                           std::vector<Replies::LordCardEntry>{Lord(501, 1), Lord(502, 2)}));
    Deliver(Page<Replies::BoughtLordCards>(2, 2, std::vector<Replies::LordCardEntry>{Lord(503, 3)}));
    EXPECT_EQ(account().userInfo.coin, 1300u);
    EXPECT_EQ(account().lordCards.size(), 3u);

    // Items merge with what is owned.
    GiveItem(0, 38, 4);
    LobbyPending(13);
    // Set to 0 because the lobby's record still holds the 200 coin of the lord cards.
    lobby().costAmount = 0;
    Deliver(Page<Replies::BoughtItems>(1, 1, std::vector<Replies::ItemEntry>{Item(0, 38, 5), Item(5, 9, 1)}));
    // Bought items are added to the count already owned, 4 + 5, unlike the item list after login,
    // which appends a new entry.
    EXPECT_EQ(account().GetInventoryInfoFromItemID(0, 38)->count, 9);
    EXPECT_TRUE(account().IsIncludingInInventory(5, 9));

    // A dice for good replaces its rental.
    account().rentedDice.push_back({9, 100});
    LobbyPending(26);
    Replies::BoughtDice dice;
    dice.value = 9;
    Deliver(dice);
    // Removing the rental matters because the dice would otherwise still count as rented after it
    // was bought.
    EXPECT_FALSE(account().IsRentalDice(9));

    // A rental of a dice not yet known adds the rental and a known dice.
    LobbyPending(75);
    DeliverPayload(Bytes(238).U32(2, 12).U32(6, 3600).Payload());
    EXPECT_EQ(account().RenTalDicTime(12), 3600);
    ASSERT_NE(account().GetInventoryInfoFromItemID(5, 12), nullptr);
    // Count 0 makes the dice known to the inventory but not owned; it can be used only through its
    // rental.
    EXPECT_EQ(account().GetInventoryInfoFromItemID(5, 12)->count, 0);
}

TEST_F(AccountRepliesTest, APaidProductAddsCashVipAndItsRewards) {
    LobbyPending(20);
    // After the cash at 6 and the VIP values from 10, byte 24 gives the number of rewards. They
    // follow from 25 in steps of 13 bytes: the kind first, the id one byte on and the amount five
    // bytes on.
    Bytes reply(72);
    reply.U32(6, 60).U8(10, 2).U32(11, 700).U32(15, 99).U8(19, 1).U32(20, 5).U8(24, 3);
    reply.U8(25, 22).U32(26, 14);             // a dice for good
    reply.U8(38, 23).U32(39, 3);              // a cup, appended even when owned
    reply.U8(51, 12).U32(52, 0).U32(56, 40);  // glaze
    // The cup is owned before the reply arrives, so the result shows whether the new one is merged
    // or appended.
    GiveItem(6, 3, 1);
    DeliverPayload(reply.Payload());
    EXPECT_EQ(account().userInfo.cash, 160u);
    EXPECT_EQ(account().userInfo.vipLevel, 2);
    EXPECT_EQ(account().userInfo.vipPoint, 700u);
    EXPECT_TRUE(account().IsIncludingInInventory(5, 14));
    EXPECT_EQ(account().userInfo.glaze, 40u);
    int cups = 0;
    // The comparison counts as 1 or 0, so the sum is the number of entries for cup 3.
    for (const auto& item : account().items)
        cups += item->kind == 6 && item->itemId == 3;
    EXPECT_EQ(cups, 2);
}

// The replies do not name the cards; target and materials come from the lobby's record. If the
// target is missing, nothing at all may happen: using up 20 and 21 or charging the coin would cost
// the player cards for no gain.
TEST_F(AccountRepliesTest, ACardOperationOnACardThatIsNotOwnedChangesNothing) {
    GiveLordCard(20, 1);
    GiveLordCard(21, 1);
    lobby().composeTarget = 99;  // not owned
    lobby().composeMaterials = {20, 21};
    LobbyPending(5);
    DeliverPayload(Bytes(68).U8(10, 4).U32(11, 150).U32(15, 300).Payload());
    EXPECT_EQ(account().lordCards.size(), 2u);
    EXPECT_EQ(account().userInfo.coin, 1000u);

    GiveLordCard(22, 1);
    lobby().composeTarget = 22;
    LobbyPending(5);  // the lobby took the first answer in
    DeliverPayload(Bytes(68).U8(10, 4).U32(11, 150).U32(15, 300).Payload());
    // Both materials are used up and only the target remains, with the level and experience from
    // the reply and 300 coin less.
    EXPECT_EQ(account().lordCards.size(), 1u);
    EXPECT_EQ(account().GetLordCardInfo(22)->level, 4);
    EXPECT_EQ(account().GetLordCardInfo(22)->exp, 150);
    EXPECT_EQ(account().userInfo.coin, 700u);

    GiveGeneralCard(30, 38, 1);
    GiveGeneralCard(31, 38, 1);
    lobby().classUpTarget = 30;
    lobby().classUpMaterials = {31};
    LobbyPending(9);
    // Unlike the purchases above, this reply brings its own cost: the type at 2 and the amount at
    // 6, here 40 of the 100 cash.
    DeliverPayload(Bytes(245).U32(2, ECostType::Cash).U32(6, 40).Payload());
    EXPECT_EQ(account().GetGeneralCardInfo(30)->grade, 2);
    EXPECT_EQ(account().GetGeneralCardInfo(31), nullptr);
    EXPECT_EQ(account().userInfo.cash, 60u);
}

TEST_F(AccountRepliesTest, DeckAndEquipmentChangesApplyOnlyToTheAccountsOwnUid) {
    LobbyPending(1);
    // Names uid 78 while the account is 77, so the dice belongs to another player and must not be
    // put on.
    DeliverPayload(Bytes(112).U32(2, 78).U32(6, 5).Payload());
    EXPECT_NE(account().userInfo.diceId, 5u);
    LobbyPending(1);  // the lobby took the first answer in
    DeliverPayload(Bytes(112).U32(2, 77).U32(6, 5).Payload());
    EXPECT_EQ(account().userInfo.diceId, 5u);
    LobbyPending(4);
    // The five generals of the deck stand from byte 6, four bytes each, and replace the list in
    // this order.
    DeliverPayload(Bytes(69).U32(6, 1).U32(10, 2).U32(14, 3).U32(18, 4).U32(22, 5).Payload());
    EXPECT_EQ(account().userInfo.deck.generals, (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    LobbyPending(68);
    GiveLordCard(40, 1);
    // Card 41 is not owned. The sale has to pass over it and still remove 40.
    lobby().soldLordCards = {40, 41};
    DeliverPayload(Bytes(212).U32(6, 4321).Payload());
    EXPECT_EQ(account().GetLordCardInfo(40), nullptr);
    // The number in the reply is the new balance, not the proceeds: 4321 and not 1000 + 4321.
    EXPECT_EQ(account().userInfo.coin, 4321u);
}

// The reply gives only the mail's id and the card entries. What kind of gift it is and how many
// there are comes from the mail the lobby holds under that id, so the record has to be there
// before the answer.
TEST_F(AccountRepliesTest, AcceptedMailGrantsItsGiftFromTheLobbysMailRecord) {
    auto mail = std::make_shared<_MailInfo>();
    mail->mailId = 8;
    mail->giftType = GIFTTYPE::LordCard;
    mail->amount = 2;
    lobby().mailList.push_back(mail);
    LobbyPending(44);
    Bytes reply(82);
    reply.U32(6, 8);
    // Lord entries from 14 (21 bytes each): a card, one with lord id 0, a third that the amount leaves out.
    reply.U32(14, 601).U16(18, 2);
    // The entry with lord id 0 gives no card but still uses up one of the two the amount allows.
    // That is why 603 stays out although only one card was granted.
    reply.U32(35, 602).U16(39, 0);
    reply.U32(56, 603).U16(60, 3);
    DeliverPayload(reply.Payload());
    EXPECT_NE(account().GetLordCardInfo(601), nullptr);
    EXPECT_EQ(account().GetLordCardInfo(602), nullptr);
    EXPECT_EQ(account().GetLordCardInfo(603), nullptr);
}

// ---- games

TEST_F(AccountRepliesTest, AMatchStartTakesOneEnergyButNeverBelowZero) {
    account().userInfo.energy = 1;
    // Amounts held back from an earlier game must not carry over: the start of a match clears
    // them.
    account().pendingCoin = 50;
    DeliverPayload(Bytes(14).Payload(), MessageManager::GAME_SERVER);
    EXPECT_EQ(account().userInfo.energy, 0);
    EXPECT_EQ(account().pendingCoin, 0);
    DeliverPayload(Bytes(14).Payload(), MessageManager::GAME_SERVER);
    EXPECT_EQ(account().userInfo.energy, 0) << "not 255";
    DeliverPayload(Bytes(14).Payload());
    EXPECT_EQ(account().userInfo.energy, 0);
}

// Seats lie 80 bytes apart, with the uid at 9 and the experience at 42 of the first. The account
// looks for its own uid, 77, and stops at the first seat with uid 0.
TEST_F(AccountRepliesTest, AMatchResultGivesTheDeckLordItsExperienceOncePerMatch) {
    GiveLordCard(10, 1);
    account().userInfo.deck.lord = 10;
    const std::string game = MessageManager::GAME_SERVER;
    // Seats: 50, 0, 77: the seat after the first empty one is not read.
    DeliverPayload(Bytes(106).U32(9, 50).U32(42, 10).U32(9 + 160, 77).U32(42 + 160, 99).Payload(), game);
    EXPECT_EQ(account().GetLordCardInfo(10)->exp, 0);
    // The result counts as taken even though no experience was found in it, so a later one cannot
    // make up for it.
    EXPECT_TRUE(account().inGameResultTaken);
    // Reply 16 opens the next match by clearing the flag. Without it the result that follows would
    // be ignored.
    DeliverPayload(Bytes(16).Payload(), game);
    EXPECT_FALSE(account().inGameResultTaken);
    // The account now sits in the second seat, 9 + 80, with no gap before it, and gets the 60 from
    // the same seat.
    DeliverPayload(Bytes(106).U32(9, 50).U32(9 + 80, 77).U32(42 + 80, 60).Payload(), game);
    EXPECT_EQ(account().GetLordCardInfo(10)->exp, 60);
    DeliverPayload(Bytes(106).U32(9, 77).U32(42, 60).Payload(), game);
    // Replies 106 and 129 share one flag, so a result of either kind closes the match for both.
    // This one has its experience at 36 and no seats to search.
    DeliverPayload(Bytes(129).U32(36, 60).Payload(), game);
    EXPECT_EQ(account().GetLordCardInfo(10)->exp, 60) << "a second result of the same match gives nothing";
    DeliverPayload(Bytes(16).Payload(), game);
    DeliverPayload(Bytes(129).U32(36, 40).Payload(), MessageManager::LOBBY_SERVER);
    EXPECT_EQ(account().GetLordCardInfo(10)->exp, 60) << "match results come from the game server";
    // The lobby's copy did not use up the match, so the game server's result still counts: 60 + 40
    // = 100.
    DeliverPayload(Bytes(129).U32(36, 40).Payload(), game);
    EXPECT_EQ(account().GetLordCardInfo(10)->exp, 100);
}

// The boost is spent while the user or the deck lord can still gain from it. It is kept only in
// the row where both are at their top, user level 60 and lord level 5.
TEST_F(AccountRepliesTest, TheSingleGameRewardSpendsABoostGameExceptAtTheTop) {
    struct Case {
        int level;
        int lordLevel;
        std::uint32_t boostsAfter;
        bool applied;
    };
    const Case cases[] = {{5, 1, 1, true}, {60, 5, 2, false}, {60, 4, 1, true}, {59, 5, 1, true}};
    for (const Case& c : cases) {
        account().userInfo.level = static_cast<std::uint8_t>(c.level);
        account().userInfo.expBoostGames = 2;
        account().userInfo.dailyScenarioPlays = 0;
        GiveLordCard(10, 1, c.lordLevel);  // grade 1: levels up to 5
        account().userInfo.deck.lord = 10;
        // Set in every round, since an answer that was taken ends the lobby's request.
        LobbyPending(42);
        // No records are in it, and still the play counts and a boost game is used: both depend on
        // the reply itself and not on what it grants.
        DeliverPayload(Bytes(113).Payload());
        EXPECT_EQ(account().userInfo.expBoostGames, c.boostsAfter) << c.level << "/" << c.lordLevel;
        EXPECT_EQ(account().expBoostApplied, c.applied) << c.level << "/" << c.lordLevel;
        EXPECT_EQ(account().userInfo.dailyScenarioPlays, 1u);
    }
}

TEST_F(AccountRepliesTest, TheSingleGameRewardGrantsItsRecordsAndTheLevelUpsGenerals) {
    account().userInfo.level = 1;
    account().userInfo.userExp = 0;
    // Cleared first, so that the flag seen later must come from this reward.
    account().levelUpPending = false;
    LobbyPending(42);
    Bytes reply(113);
    // The count of records takes two bytes. The records follow from 4 in steps of 14 bytes, with
    // the kind first and the amount five bytes on. Ten of them end at 4 + 140 = 144, where the
    // unlocked scenario stands.
    reply.U16(2, 2);
    reply.U8(4, 6).U32(9, 250);   // 250 user experience: level 1 to 3
    reply.U8(18, 2).U32(23, 77);  // 77 coin
    // The upper half is set on purpose: 0x10009 must give scenario 9 and not 65545.
    reply.U32(144, 0x10009);      // an unlocked scenario (its low 16 bits)
    DeliverPayload(reply.Payload());
    EXPECT_EQ(account().userInfo.level, 3);
    EXPECT_TRUE(account().levelUpPending);
    // Generals of levels 2 and 3: 5 copies at level 2, none at another level; then level 3's bonuses.
    ASSERT_NE(account().GetInventoryInfoFromItemID(0, 40), nullptr);
    EXPECT_EQ(account().GetInventoryInfoFromItemID(0, 40)->count, 5);
    ASSERT_NE(account().GetInventoryInfoFromItemID(0, 42), nullptr);
    // General 42 becomes known with no copies, so a lookup gives a record and not null; its count
    // has to be read to see that none is owned.
    EXPECT_EQ(account().GetInventoryInfoFromItemID(0, 42)->count, 0);
    EXPECT_EQ(account().GetInventoryInfoFromItemID(0, 38), nullptr);
    // 77 come from the reward record and 30 from the bonus of the new level.
    EXPECT_EQ(account().userInfo.coin, 1000u + 77 + 30);
    EXPECT_EQ(account().userInfo.cash, 100u + 3);
    ASSERT_EQ(account().scenarios.size(), 1u);
    EXPECT_EQ(account().scenarios[0]->scenarioId, 9);

    DeliverPayload(Bytes(113).U16(2, 0xFFFF).Payload());  // a count beyond the ten that fit: no crash
    EXPECT_EQ(account().scenarios.size(), 1u);
}

TEST_F(AccountRepliesTest, TheTutorialRewardGivesTheNewDeckLordItsPendingExperience) {
    // The card the player holds before the reward. It has to be gone afterwards, with the rewarded
    // lord in its place.
    GiveLordCard(3, 1);
    LobbyPending(41);
    account().levelUpPending = true;
    // Here the count is one byte and the records are 13 bytes apart, starting at 3. The experience
    // comes before the card it is meant for, so it must wait until the new lord is in the deck;
    // applied at once, it would be lost with the old card.
    Bytes reply(114);
    reply.U8(2, 2);
    reply.U8(3, 4).U32(8, 120);               // lord experience first: remembered
    reply.U8(16, 0).U32(17, 2).U32(25, 700);  // a lord card: lord 2, uid 700
    DeliverPayload(reply.Payload());
    EXPECT_TRUE(account().userInfo.tutorialRewardFlag);
    EXPECT_EQ(account().GetLordCardInfo(3), nullptr);
    ASSERT_NE(account().GetLordCardInfo(700), nullptr);
    EXPECT_EQ(account().userInfo.deck.lord, 700u);
    EXPECT_EQ(account().GetLordCardInfo(700)->exp, 120);
    // The level is worked out from the carried experience: 120 is past 100 but below 150.
    EXPECT_EQ(account().GetLordCardInfo(700)->level, 3);
    EXPECT_FALSE(account().levelUpPending);
    ASSERT_FALSE(account().scenarios.empty());
    // The tutorial reward also opens scenario 2, which is not in the reply.
    EXPECT_EQ(account().scenarios.back()->scenarioId, 2);
}

TEST_F(AccountRepliesTest, AStoryResultMovesTheStoryAndGrantsItsReward) {
    // The reply names the stage just played, 12, and the account stores the next one, 13. A reward
    // record starts at 16, with the kind first and the amount five bytes on: kind 2 adds 90 to the
    // 1000 coin. No lobby request has to be under way for it.
    DeliverPayload(
        Bytes(240).U32(2, 12).U32(6, 3).U32(10, 4).U8(14, 1).U8(15, 1).U8(16, 2).U32(21, 90).Payload());
    EXPECT_EQ(account().userInfo.storyStage, 13u);
    EXPECT_EQ(account().userInfo.storyValue, 4u);
    EXPECT_TRUE(account().userInfo.storyFlag);
    EXPECT_EQ(account().userInfo.coin, 1090u);
}

// ---- the fuzz target's seeds are these golden replies

namespace {

// Each key is a file name in the corpus folder. Changing a payload, or the encoder behind one,
// makes the comparison below fail until the files are written again.
std::map<std::string, _payload> GoldenSeeds() {
    std::map<std::string, _payload> seeds;
    seeds["reply-27-login"] = GoldenLoginSuccess().Payload();
    seeds["reply-55-items"] = LobbyTestServer::Encode(Page<Replies::ItemList>(
        1, 2, std::vector<Replies::ItemEntry>{Item(5, 1, 1), Item(6, 3, 1), Item(0, 38, 9)}));
    seeds["reply-54-lords"] = LobbyTestServer::Encode(
        Page<Replies::LordCardList>(1, 1, std::vector<Replies::LordCardEntry>{Lord(1, 2)}));
    Replies::RentedDiceList rentals;
    rentals.entries = {{7, 600}, {8, 1}};
    seeds["reply-237-rentals"] = LobbyTestServer::Encode(rentals);
    Bytes single(113);
    single.U16(2, 1).U8(4, 6).U32(9, 250).U32(144, 9);
    seeds["reply-113-single"] = single.Payload();
    Bytes tutorial(114);
    // The same two records as in the tutorial reward test, with the experience before the card, so
    // the fuzz target starts from the order that needs the experience to be carried over.
    tutorial.U8(2, 2).U8(3, 4).U32(8, 120).U8(16, 0).U32(17, 2).U32(25, 700);
    seeds["reply-114-tutorial"] = tutorial.Payload();
    Bytes paid(72);
    paid.U32(6, 60).U8(24, 2).U8(25, 22).U32(26, 14).U8(38, 12).U32(43, 40);
    seeds["reply-72-paid"] = paid.Payload();
    Bytes mail(82);
    // The lord entries start at 14 and have 21 bytes each, so the second entry at 224 lies behind
    // room for ten of them.
    mail.U32(6, 8).U32(14, 601).U16(18, 2).U32(224, 900).U16(228, 38);
    seeds["reply-82-mail"] = mail.Payload();
    Bytes result(106);
    result.U32(9, 77).U32(42, 60);
    seeds["reply-106-result"] = result.Payload();
    return seeds;
}

}  // namespace

TEST(AccountFuzzSeedsTest, TheCommittedSeedsAreTheGoldenReplies) {
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    // A fatal check, because building a path from a null pointer is undefined.
    ASSERT_NE(source, nullptr);
    const std::filesystem::path folder = std::filesystem::path(source) / "tests/Fuzz/corpus/account";
    // Only the variable's presence counts: set to 0, it still makes the test write.
    const bool write = std::getenv("MORVEL_WRITE_FUZZ_SEEDS") != nullptr;
    for (const auto& [name, payload] : GoldenSeeds()) {
        const std::filesystem::path path = folder / name;
        if (write) {
            std::filesystem::create_directories(folder);
            // The temporary stream closes at the end of this statement, so the file is complete
            // before it is read below. A run that writes therefore compares its own output.
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(payload.bytes), sizeof(payload.bytes));
        }
        // A missing file is no error here: it reads as an empty text, which then differs from the
        // golden reply. Binary mode keeps line-end bytes as they are.
        std::ifstream file(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The length is given because the payload contains zero bytes, at which a plain text would
        // end.
        EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(payload.bytes), sizeof(payload.bytes)))
            << path << " differs from the golden reply (MORVEL_WRITE_FUZZ_SEEDS=1 writes it again)";
    }
}
