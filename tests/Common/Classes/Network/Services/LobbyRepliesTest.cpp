// The lobby's reply decoding byte by byte: every field of the records at its offset, counts cut to what
// the payload holds, texts cut to their field, the mended replies (the achievement count, the empty card
// slots, a class-up target that is not owned, the generic failure while idle, a "success" reply under
// another command), invitations, the ranking record, the cube rule, receive-all, the page order, and
// replies from the wrong connection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Common/Classes/Network/Services/LobbyTestSupport.h"

namespace {

using lobbytest::Bytes;
using ServerProtocol::_payload;
using Command = GameLobbyType::ECommand;

// Fixture for the tests that feed raw payloads to the lobby. A test marks a command as under way
// with Pending, hands a hand-built payload to DeliverPayload, then reads the lobby's and the
// account's fields. Bytes(n) starts a payload for reply number n, and its setters take absolute
// offsets into that payload, so a record's fields are written as base plus field offset.
class LobbyRepliesTest : public lobbytest::LobbyTablesTest {
protected:
    void SetUp() override {
        LobbyTablesTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the login would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        Replies::UserInfo user = PlainUser();
        // Emblem 3, country KR and the lord 7 given below come back in the player's own ranking
        // row. They differ from the values in the ranking reply, so a row filled from the wrong
        // source shows.
        user.emblem = 3;
        user.countryCode = "KR";
        LogIn(user);
        GiveLordCard(10, 7);  // the deck lord card: lord 7
    }
};

// ---- records: every field at its offset

TEST_F(LobbyRepliesTest, AFriendPageFillsEveryFieldOfTheRecord) {
    Bytes page(28);
    // Byte 2 is the number of pages, byte 3 this page's number and byte 4 the record count. Page 1
    // of 1 is the last page, which is what lets the request succeed after a single reply.
    page.U8(2, 1).U8(3, 1).U8(4, 1);
    // Records start at 5 and are 97 bytes wide: the last field, at 93, takes 4 bytes. The values
    // differ from one another in nearly all fields, so a decoder that reads a neighbouring offset
    // fails on the field concerned.
    const std::size_t e = 5;
    page.U32(e + 0, 901).Chars(e + 4, "Aster").U32(e + 35, 1200).U32(e + 39, 0xEEEEEEEE);  // 39-42 not read
    page.U32(e + 43, 3100).U16(e + 47, 14).U8(e + 49, 2).U8(e + 50, 1).U32(e + 51, 77).U8(e + 55, 1);
    page.Chars(e + 56, "CN").U32(e + 59, 41).U32(e + 63, 42).U32(e + 67, 43).U32(e + 71, 44).U32(e + 75, 45);
    page.U32(e + 79, 46).U32(e + 83, 47).U16(e + 87, 48).U16(e + 89, 49).U8(e + 91, 50).U8(e + 92, 51);
    page.U32(e + 93, 52);
    Pending(Command::RequestFriendList);
    DeliverPayload(page.Payload());
    ASSERT_TRUE(Succeeded());
    ASSERT_EQ(lobby().friendList.size(), 1u);
    const _FriendInfo& f = *lobby().friendList[0];
    EXPECT_EQ(f.uid, 901);
    EXPECT_EQ(f.name, "Aster");
    EXPECT_EQ(f.energySeconds, 1200);
    EXPECT_EQ(f.points, 3100);
    EXPECT_EQ(f.lordId, 14);
    EXPECT_EQ(f.emblem, 2);
    EXPECT_TRUE(f.loggedIn);
    EXPECT_EQ(f.jadeDisabled, 77);
    EXPECT_TRUE(f.jadeFlag);
    EXPECT_EQ(f.countryCode, "CN");
    EXPECT_EQ(f.totalWins, 41);
    EXPECT_EQ(f.totalLosses, 42);
    EXPECT_EQ(f.weekWins, 43);
    EXPECT_EQ(f.weekLosses, 44);
    EXPECT_EQ(f.winChain, 45);
    EXPECT_EQ(f.bestWinChain, 46);
    EXPECT_EQ(f.accessSeconds, 47);
    EXPECT_EQ(f.diceId, 48);
    EXPECT_EQ(f.cupId, 49);
    EXPECT_EQ(f.recordEmblem, 50);
    EXPECT_EQ(f.level, 51);
    EXPECT_EQ(f.friendValue, 52);
    EXPECT_TRUE(lobby().friendListFresh);
}

TEST_F(LobbyRepliesTest, AMailPageFillsEveryFieldOfTheRecord) {
    Bytes page(83);
    page.U8(2, 1).U8(3, 1).U8(4, 1);
    // A mail record is 164 bytes wide, with its last byte, the read flag, at 163. The title field
    // runs from 57 to 156, which leaves 100 bytes for the text before the sender's lord id.
    const std::size_t e = 5;
    page.U32(e + 0, 31).U32(e + 4, 902).Chars(e + 8, "Borin").U32(e + 39, 5).U32(e + 43, 86400);
    page.U8(e + 47, 1).U8(e + 48, 2).U32(e + 49, 19).U32(e + 53, 500).Chars(e + 57, "mail_title_coin");
    page.U16(e + 157, 6).U32(e + 159, 360).U8(e + 163, 1);
    Pending(Command::RequestMailList);
    DeliverPayload(page.Payload());
    ASSERT_TRUE(Succeeded());
    ASSERT_EQ(lobby().mailList.size(), 1u);
    const _MailInfo& m = *lobby().mailList[0];
    EXPECT_EQ(m.mailId, 31);
    EXPECT_EQ(m.senderUid, 902);
    EXPECT_EQ(m.senderName, "Borin");
    EXPECT_EQ(m.mailValue, 5);
    EXPECT_EQ(m.remainSeconds, 86400);
    EXPECT_EQ(m.mailKind, 1);
    EXPECT_EQ(m.giftType, 2);
    EXPECT_EQ(m.giftItemId, 19);
    EXPECT_EQ(m.amount, 500);
    EXPECT_EQ(m.title, "mail_title_coin");
    EXPECT_EQ(m.senderLordId, 6);
    EXPECT_EQ(m.senderAccessSeconds, 360);
    EXPECT_TRUE(m.isRead);
    EXPECT_TRUE(lobby().mailListFresh);
}

// The reply has a header of 79 bytes followed by rows of 79 bytes. The two rows sent become
// neighbours 0 and 1, and decoding the last page adds a third row built from the account and from
// the header's own score and rank.
TEST_F(LobbyRepliesTest, ARankingOfOnePageIsCompleteWithThePlayersOwnRowLastAndTheNextStartsClean) {
    Bytes reply(149);
    // The emblem history has its count at 9 and entries of 5 bytes from 10, an emblem byte and
    // then 4 bytes of seconds. Two entries therefore lie at 10 and 15, and the fixed field at 30
    // stays where it is however many are used.
    reply.U8(2, 4).U8(3, 2).U32(4, 3600).U8(8, 1).U8(9, 2).U8(10, 3).U32(11, 100).U8(15, 2).U32(16, 200);
    reply.U32(30, 12).U32(34, 13).U32(38, 14);
    for (std::size_t k = 0; k < 6; ++k)
        reply.U32(42 + 4 * k, static_cast<std::uint32_t>(20 + k));
    // Offsets 66 and 70 hold the player's own score and rank, which are expected again in the own
    // row below. Bytes 76 and 77 are the page count and page number of this reply, and 78 is the
    // row count.
    reply.U32(66, 3150).U32(70, 13).U8(74, 0).U8(75, 5).U8(76, 1).U8(77, 1).U8(78, 2);
    reply.Chars(79, "Sable")
        .U32(79 + 31, 3300)
        .U32(79 + 35, 11)
        .U16(79 + 39, 3)
        .U8(79 + 41, 1)
        .Chars(79 + 42, "CN");
    reply.U32(79 + 45, 61).U32(79 + 69, 62).U16(79 + 73, 4).U16(79 + 75, 5).U8(79 + 77, 6).U8(79 + 78, 33);
    // The second row starts at 79 + 79 = 158. It sets just a name and a rank, enough to show that
    // the step from row to row is right.
    reply.Chars(158, "Talia").U32(158 + 35, 12);
    Pending(Command::RequestRanking);
    DeliverPayload(reply.Payload());
    ASSERT_TRUE(Succeeded());
    const _RankingInfo& r = lobby().rankingInfo;
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.bestEmblem, 4);
    EXPECT_EQ(r.currentEmblem, 2);
    EXPECT_EQ(r.currentEmblemSeconds, 3600);
    EXPECT_TRUE(r.emblemVisible);
    ASSERT_EQ(r.emblemHistory.size(), 2u);
    EXPECT_EQ(r.emblemHistory[0].emblem, 3);
    EXPECT_EQ(r.emblemHistory[0].seconds, 100);
    EXPECT_EQ(r.emblemHistory[1].emblem, 2);
    EXPECT_EQ(r.emblemHistory[1].seconds, 200);
    EXPECT_EQ(r.announcementValue, 12);
    EXPECT_EQ(r.extraRankingValue, 13);
    EXPECT_EQ(r.periodSeconds, 14);
    EXPECT_EQ(r.totalWins, 20);
    EXPECT_EQ(r.totalLosses, 21);
    EXPECT_EQ(r.weekWins, 22);
    EXPECT_EQ(r.weekLosses, 23);
    EXPECT_EQ(r.winChain, 24);
    EXPECT_EQ(r.bestWinChain, 25);
    EXPECT_EQ(r.score, 3150);
    EXPECT_EQ(r.rankValue, 13);
    EXPECT_EQ(r.rankKind, 0);
    EXPECT_EQ(r.grade, 5);
    ASSERT_EQ(r.neighbours.size(), 3u);
    const _TopRankingInfo& first = *r.neighbours[0];
    EXPECT_EQ(first.name, "Sable");
    EXPECT_EQ(first.score, 3300);
    EXPECT_EQ(first.rank, 11);
    EXPECT_EQ(first.lordId, 3);
    EXPECT_EQ(first.emblem, 1);
    EXPECT_EQ(first.countryCode, "CN");
    EXPECT_EQ(first.totalWins, 61);
    EXPECT_EQ(first.accessSeconds, 62);
    EXPECT_EQ(first.diceId, 4);
    EXPECT_EQ(first.cupId, 5);
    EXPECT_EQ(first.recordEmblem, 6);
    EXPECT_EQ(first.level, 33);
    EXPECT_EQ(r.neighbours[1]->name, "Talia");
    // Score 3150 and rank 13 come from the reply's header, while name, lord, emblem and country
    // come from the logged-in account. The header's current emblem is 2, so the 3 expected here
    // shows that the row does not take it from there.
    const _TopRankingInfo& own = *r.neighbours[2];
    EXPECT_EQ(own.name, "Player");
    EXPECT_EQ(own.score, 3150);
    EXPECT_EQ(own.rank, 13);
    EXPECT_EQ(own.lordId, 7) << "the lord of the deck lord card";
    EXPECT_EQ(own.emblem, 3);
    EXPECT_EQ(own.countryCode, "KR");

    // The next ranking starts from an empty record.
    Bytes next(149);
    // No rows and no history are sent, so a neighbour or emblem left over from the first ranking
    // would show up in the sizes below.
    next.U8(76, 1).U8(77, 1).U8(78, 0).U32(66, 10);
    Pending(Command::RequestRanking);
    DeliverPayload(next.Payload());
    ASSERT_TRUE(Succeeded());
    ASSERT_EQ(lobby().rankingInfo.neighbours.size(), 1u) << "only the player's own row";
    EXPECT_TRUE(lobby().rankingInfo.emblemHistory.empty());
    EXPECT_EQ(lobby().rankingInfo.score, 10);
}

// Table of replies that are complete in one payload. A row names the command to put under way, the
// reply with its values at their offsets, and a check that runs after delivery.
TEST_F(LobbyRepliesTest, TheKeptValuesOfSingleRepliesComeFromTheirOffsets) {
    struct Case {
        const char* what;
        int command;
        Bytes reply;
        std::function<void()> check;
    };
    // In the cup upgrade row byte 10 is inverted: 0 on the wire sets cupUpgradeFlag to true. The
    // two reward rows differ in layout: reply 113 has a 16-bit count and 14-byte entries that end
    // in a flag, while reply 114 has an 8-bit count and its entry leaves rewardValue 0 and
    // rewardFlag false here.
    const std::vector<Case> cases = {
        {"206 upgrade", Command::UpgradeGeneralCard,
         Bytes(206).U32(6, 40).U8(10, 2).U8(11, 3).U8(12, 4).U8(13, 5).U32(14, 600).U32(18, 7).U32(22, 8),
         [] {
             EXPECT_EQ(lobby().upgradeGeneralId, 40);
             EXPECT_EQ(lobby().upgradeOutcome, 2);
             EXPECT_EQ(lobby().upgradeLevel, 3);
             EXPECT_EQ(lobby().upgradeValueA, 4);
             EXPECT_EQ(lobby().upgradeValueB, 5);
             EXPECT_EQ(lobby().upgradeCoin, 600);
             EXPECT_EQ(lobby().upgradeValueC, 7);
             EXPECT_EQ(lobby().upgradeValueD, 8);
         }},
        {"227 cup upgrade", Command::RequestCupUpgrade, Bytes(227).U32(6, 3).U8(10, 0).U8(11, 4),
         [] {
             EXPECT_TRUE(lobby().cupUpgradeFlag) << "byte 10 was 0";
             EXPECT_EQ(lobby().cupUpgradeLevel, 4);
             EXPECT_EQ(lobby().cupUpgradeCupId, 3);
         }},
        {"166 cube complete", Command::CubeComplete, Bytes(166).U8(10, 2).U32(11, 300).U32(15, 9),
         [] {
             EXPECT_TRUE(lobby().mailRefetch);
             EXPECT_EQ(lobby().cubeRewardType, 2);
             EXPECT_EQ(lobby().cubeRewardAmount, 300);
             EXPECT_EQ(lobby().cubeRewardValue, 9);
         }},
        {"177 account by member number", Command::RequestAccountInfoBySno,
         Bytes(177).U16(2, 61).Chars(4, "Oldname"),
         [] {
             EXPECT_EQ(lobby().snoAccountValue, 61);
             EXPECT_EQ(lobby().snoAccountName, "Oldname");
         }},
        {"34 game server", Command::GetQuickMatchInfo, Bytes(34).Chars(2, "10.0.0.8").U32(52, 7000),
         [] {
             EXPECT_EQ(lobby().gameServerHost, "10.0.0.8");
             EXPECT_EQ(lobby().gameServerPort, 7000);
         }},
        {"115 mix", Command::CombineLordCard, Bytes(115).U32(6, 8800).U16(10, 5),
         [] { EXPECT_EQ(lobby().mixResultCard, 8800); }},
        {"116 promote", Command::PromoteLordCard, Bytes(116).U32(6, 10).U16(10, 7),
         [] { EXPECT_EQ(lobby().promotedLordId, 7); }},
        {"236 second reward", Command::RequestSecondReward, Bytes(236).U8(2, 2),
         [] { EXPECT_EQ(lobby().secondRewardFlag, 2); }},
        {"113 single reward", Command::GetSingleReward,
         Bytes(113).U16(2, 1).U8(4, 7).U32(5, 12).U32(9, 3).U32(13, 4).U8(17, 1),
         [] {
             ASSERT_EQ(lobby().rewardList.size(), 1u);
             const _rewardInfo& r = lobby().rewardList[0];
             EXPECT_EQ(r.kind, 7);
             EXPECT_EQ(r.itemId, 12);
             EXPECT_EQ(r.amount, 3);
             EXPECT_EQ(r.rewardValue, 4);
             EXPECT_TRUE(r.rewardFlag);
         }},
        {"114 tutorial reward", Command::GetTutorialReward,
         Bytes(114).U8(2, 1).U8(3, 2).U32(4, 5).U32(8, 2000),
         [] {
             ASSERT_EQ(lobby().rewardList.size(), 1u);
             const _rewardInfo& r = lobby().rewardList[0];
             EXPECT_EQ(r.kind, 2);
             EXPECT_EQ(r.itemId, 5);
             EXPECT_EQ(r.amount, 2000);
             EXPECT_EQ(r.rewardValue, 0);
             EXPECT_FALSE(r.rewardFlag);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lobby().rewardList.clear();  // as the reward requests do
        Pending(c.command);
        DeliverPayload(c.reply.Payload());
        EXPECT_TRUE(Succeeded());
        // An ASSERT inside a check returns from that lambda alone, so a failing row does not stop
        // the rows after it. The trace set above tells which row failed.
        c.check();
    }
}

// ---- counts and texts from the wire

TEST_F(LobbyRepliesTest, EveryCountIsCutToTheEntriesThatFitInThePayload) {
    // countAt is the offset of the count byte, firstEntry that of the first record and width the
    // record size. The size function reads the container the reply fills, so one loop can serve
    // replies with different targets.
    struct Case {
        int reply;
        int command;
        std::size_t countAt;
        std::size_t firstEntry;
        std::size_t width;
        std::vector<std::pair<std::size_t, unsigned>> paging;  // bytes set to make the page the last
        std::function<std::size_t()> size;
        std::size_t expected;  // (543 - first entry) / width, or what fits before the next field
    };
    // Page 1 of 1 at bytes 2 and 3. Replies that keep their paging bytes elsewhere list their own
    // offsets, and those without paging pass an empty list.
    const std::vector<std::pair<std::size_t, unsigned>> standard = {{2, 1}, {3, 1}};
    // For the friend list (543 - 5) / 97 is 5.5, so 5 records are kept and the sixth, which would
    // be cut off, is dropped. The ranking row subtracts one from its size because the player's own
    // row is added to the 5 decoded ones.
    const std::vector<Case> cases = {
        {28, Command::RequestFriendList, 4, 5, 97, standard, [] { return lobby().friendList.size(); }, 5},
        {191, Command::RecommendFriend, 4, 5, 97, standard, [] { return lobby().candidateList.size(); }, 5},
        {83, Command::RequestMailList, 4, 5, 164, standard, [] { return lobby().mailList.size(); }, 3},
        {150, Command::RequestTopRanking, 4, 5, 79, standard, [] { return lobby().topRanking.size(); }, 6},
        {149,
         Command::RequestRanking,
         78,
         79,
         79,
         {{76, 1}, {77, 1}},
         [] { return lobby().rankingInfo.neighbours.size() - 1; },
         5},
        {225,
         Command::RequestUnificationRankingInfo,
         12,
         13,
         45,
         {{10, 1}, {11, 1}},
         [] { return lobby().unificationRanking.size(); },
         11},
        {163, Command::RequestCubeList, 2, 3, 11, {}, [] { return lobby().cubeList.size(); }, 49},
        {232, Command::RequestCollectList, 4, 5, 3, standard, [] { return lobby().collectedLords.size(); },
         179},
        {254, Command::RequestCollectList, 4, 5, 4, standard, [] { return lobby().collectedGenerals.size(); },
         134},
        {199,
         Command::RequestAchievement,
         8,
         9,
         4,
         {{6, 1}, {7, 1}},
         [] { return lobby().completedAchievements.size(); },
         133},
        {200,
         Command::RequestAchievement,
         6,
         7,
         4,
         {},
         [] { return lobby().achievementProgress.size(); },
         134},
        {114, Command::GetTutorialReward, 2, 3, 13, {}, [] { return lobby().rewardList.size(); }, 41},
        {57, Command::BuyLordProduct, 4, 5, 21, standard, [] { return lobby().boughtLordCards.size(); }, 25},
        {250, Command::BuyGeneralProduct, 4, 5, 12, standard, [] { return lobby().gainedGenerals.size(); },
         44},
        {58, Command::BuyDiceProduct, 4, 5, 14, standard, [] { return lobby().boughtItems.size(); }, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reply " + std::to_string(c.reply));
        Bytes reply(static_cast<std::uint16_t>(c.reply));
        for (const auto& [offset, value] : c.paging)
            reply.U8(offset, value);
        reply.U8(c.countAt, 255);
        // Distinct non-zero first fields in every slot up to the end of the payload.
        for (std::size_t at = c.firstEntry, k = 1;
             at + 4 <= ServerProtocol::kPayloadSize && at + 4 <= c.firstEntry + c.width * 255;
             at += c.width, ++k)
            reply.U32(at, static_cast<std::uint32_t>(k));
        // Emptied by hand so that the size measured below counts this reply's entries and nothing
        // a previous row left behind.
        lobby().collectedLords.clear();
        lobby().collectedGenerals.clear();
        lobby().achievementProgress.clear();
        lobby().cubeList.clear();
        lobby().rewardList.clear();
        Pending(c.command);
        DeliverPayload(reply.Payload());
        EXPECT_EQ(c.size(), c.expected);
        // Ties the hand-written number in the table to the formula, so a change to the payload
        // size or a mistyped width is reported even if the decoder agrees with the table.
        EXPECT_EQ(c.expected, (ServerProtocol::kPayloadSize - c.firstEntry) / c.width);
    }
}

TEST_F(LobbyRepliesTest, TheRewardCountsAreCutBeforeTheNextFieldAndReceiveAllToTheIdsThatFit) {
    // 113: a 16-bit count of 0xFFFF; ten rewards fit before the scenario id at 144.
    Pending(Command::GetSingleReward);
    // Rewards are 14 bytes wide from offset 4, so ten end at 4 + 140 = 144, exactly where the next
    // field begins. Only the first reward has a kind set; the other nine are all zero and are
    // still counted.
    DeliverPayload(Bytes(113).U16(2, 0xFFFF).U8(4, 2).U32(144, 3).Payload());
    ASSERT_TRUE(Succeeded());
    EXPECT_EQ(lobby().rewardList.size(), 10u);

    // 248: 127 mail ids fit from 33; the 128th mail stays.
    for (int id = 1; id <= 130; ++id) {
        auto mail = std::make_shared<_MailInfo>();
        mail->mailId = id;
        lobby().mailList.push_back(mail);
    }
    Bytes all(248);
    // Page 1 of 1 with a claimed count of 255. The ids start at 33, and the last that fits has k =
    // 126 and occupies 537 to 540.
    all.U8(30, 1).U8(31, 1).U8(32, 255);
    for (std::uint32_t k = 0; 33 + 4 * k + 4 <= ServerProtocol::kPayloadSize; ++k)
        all.U32(33 + 4 * k, k + 1);
    Pending(Command::RequestAllMail);
    DeliverPayload(all.Payload());
    ASSERT_TRUE(Succeeded());
    ASSERT_EQ(lobby().mailList.size(), 3u);
    EXPECT_EQ(lobby().mailList.front()->mailId, 128);
}

TEST_F(LobbyRepliesTest, AnEmblemHistoryCountPastFourReadsFourAndLeavesTheFieldsAfterIt) {
    Bytes reply(149);
    // A claimed 200 entries would run far into the fields behind the history. Four entries of 5
    // bytes from offset 10 end at 29, so the fifth would already read the announcement value at
    // 30.
    reply.U8(9, 200);
    for (std::size_t k = 0; k < 4; ++k)
        reply.U8(10 + 5 * k, static_cast<unsigned>(k + 1)).U32(11 + 5 * k, 100);
    reply.U32(30, 4242).U32(34, 17).U8(76, 1).U8(77, 1);
    Pending(Command::RequestRanking);
    DeliverPayload(reply.Payload());
    ASSERT_TRUE(Succeeded());
    // Checks both sides of the cut: the fourth entry is still read, and the two fields behind the
    // history keep their own values.
    ASSERT_EQ(lobby().rankingInfo.emblemHistory.size(), 4u);
    EXPECT_EQ(lobby().rankingInfo.emblemHistory[3].emblem, 4);
    EXPECT_EQ(lobby().rankingInfo.announcementValue, 4242);
    EXPECT_EQ(lobby().rankingInfo.extraRankingValue, 17);
}

TEST_F(LobbyRepliesTest, TextsWithoutTerminatorEndAtTheirField) {
    // Forty characters, longer than the 31-byte name fields it is written to, so that no
    // terminator lies within the field.
    const std::string long31(40, 'n');
    Bytes friends(28);
    // The name field covers 9 to 39 and the 40 characters run on into the fields after it. A
    // decoder that looked for a terminator instead of stopping at the field's width would return
    // more than 31 characters. The country field has 3 bytes, so the second X of CNXX belongs to
    // the next field.
    friends.U8(2, 1).U8(3, 1).U8(4, 1).U32(5, 7).Chars(9, long31).Chars(5 + 56, "CNXX");
    Pending(Command::RequestFriendList);
    DeliverPayload(friends.Payload());
    ASSERT_EQ(lobby().friendList.size(), 1u);
    EXPECT_EQ(lobby().friendList[0]->name, std::string(31, 'n'));
    EXPECT_EQ(lobby().friendList[0]->countryCode, "CNX");

    Bytes address(34);
    // The host fills its 50 bytes from 2 to 51 completely and the port follows at 52. The text has
    // to end by width here, and the port must still be read as 7001.
    address.Chars(2, std::string(50, 'h')).U32(52, 7001);
    Pending(Command::GetQuickMatchInfo);
    DeliverPayload(address.Payload());
    EXPECT_EQ(lobby().gameServerHost, std::string(50, 'h'));
    EXPECT_EQ(lobby().gameServerPort, 7001);

    // The invitation's name goes into the message's 32-byte field with its terminator.
    DeliverPayload(Bytes(104).U32(10, 5).Chars(14, long31).U32(99, 1).Payload());
    const auto message = lobby().PopMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::string(message->inviterName), std::string(31, 'n'));
    EXPECT_EQ(message->inviterName[31], '\0');
}

// ---- the mended replies

TEST_F(LobbyRepliesTest, AnAchievementCountPastTheFiveSlotsIsCutToThem) {
    Bytes reply(198);
    // The count at 14 says seven and seven ids really follow from 15, so the payload itself is
    // long enough. The limit tested is the message's array of five, not the payload's end.
    reply.U8(14, 7);
    for (std::uint32_t k = 0; k < 7; ++k)
        reply.U32(15 + 4 * k, 100 + k);
    // Delivered with no command put under way, since this reply arrives as a push and its result
    // is a message in the queue.
    DeliverPayload(reply.Payload());
    const auto message = lobby().PopMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->kind, GameLobbyType::Message::Achievements);
    EXPECT_EQ(message->achievementCount, 5) << "a reader indexes the five slots with it";
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(message->achievementIds[k], 100 + k);
}

TEST_F(LobbyRepliesTest, AnAcceptedMailKeepsOnlyTheCardSlotsThatHoldACard) {
    Bytes reply(82);
    // Lord card slots are 21 bytes apart from 14. Slot 2 at 35 stays zero, and its zero uid marks
    // it as empty, so the result has two cards and the one from slot 3 at 56 moves up to index 1.
    reply.U32(6, 8).U32(14, 601).U16(18, 2).U8(20, 3).U32(21, 90);  // slot 1
    reply.U32(14 + 2 * 21, 602).U16(18 + 2 * 21, 4);                // slot 3; slot 2 empty
    Pending(Command::AcceptMail);
    DeliverPayload(reply.Payload());
    ASSERT_TRUE(Succeeded());
    ASSERT_EQ(lobby().acceptedLordCards.size(), 2u);
    EXPECT_EQ(lobby().acceptedLordCards[0].uid, 601);
    EXPECT_EQ(lobby().acceptedLordCards[0].lordId, 2);
    EXPECT_EQ(lobby().acceptedLordCards[0].level, 3);
    EXPECT_EQ(lobby().acceptedLordCards[0].exp, 90);
    EXPECT_EQ(lobby().acceptedLordCards[1].uid, 602);
    EXPECT_TRUE(lobby().gainedGenerals.empty()) << "the general slot at 224 is empty";

    Pending(Command::AcceptMail);
    // The general slot at 224 is filled this time and the lord card slots are empty. The card is
    // stored in gainedGenerals under its uid 900.
    DeliverPayload(Bytes(82).U32(224, 900).U16(228, 38).U8(230, 2).U8(231, 4).U32(232, 55).Payload());
    ASSERT_EQ(lobby().gainedGenerals.count(900), 1u);
    EXPECT_EQ(lobby().gainedGenerals[900]->generalId, 38);
    EXPECT_EQ(lobby().gainedGenerals[900]->grade, 2);
    EXPECT_EQ(lobby().gainedGenerals[900]->level, 4);
    EXPECT_EQ(lobby().gainedGenerals[900]->exp, 55);
}

// The reply does not carry the raised card, so the lobby finds it through classUpTarget among the
// cards the account owns. The result therefore depends on that field being set before the reply
// arrives.
TEST_F(LobbyRepliesTest, AClassUpOfACardTheAccountDoesNotOwnLeavesNothingToShow) {
    GiveGeneralCard(1001, 38, 1);
    lobby().classUpTarget = 1001;
    Pending(Command::ClassUpGeneralCard);
    DeliverPayload(Bytes(245).U32(2, 0).U32(6, 10).Payload());
    ASSERT_TRUE(Succeeded());
    ASSERT_EQ(lobby().gainedGenerals.count(1001), 1u);
    EXPECT_EQ(lobby().gainedGenerals[1001]->grade, 2) << "a copy of the card the account raised";

    // gainedGenerals still holds card 1001 from the first class-up. The request must succeed and
    // also empty the map, otherwise the earlier card would be shown as the result of this one.
    lobby().classUpTarget = 5555;  // not owned
    Pending(Command::ClassUpGeneralCard);
    DeliverPayload(Bytes(245).U32(2, 0).U32(6, 10).Payload());
    EXPECT_TRUE(Succeeded());
    EXPECT_TRUE(lobby().gainedGenerals.empty());
}

TEST_F(LobbyRepliesTest, TheGenericFailureIsIgnoredWhileIdleAndWhenDone) {
    // After Clear the command is 82, the status 0 and the result 17. These are the idle values,
    // and a failure reply that no request is waiting for must leave them alone.
    lobby().Clear();
    ASSERT_EQ(lobby().command, 82);
    DeliverPayload(Bytes(36).U32(2, 2).Payload());
    EXPECT_EQ(lobby().command, 82) << "idle";
    EXPECT_EQ(lobby().status, 0);
    EXPECT_EQ(lobby().result, 17);

    Pending(Command::RequestMailList);
    // The failure code is the 32-bit value at offset 2 and ends up in result, while status 2 marks
    // the request as failed. That both are 2 here is a coincidence of the code sent; the later
    // reply with code 14 would change result if it were taken.
    DeliverPayload(Bytes(36).U32(2, 2).Payload());
    ASSERT_TRUE(Done());
    EXPECT_EQ(lobby().status, 2);
    EXPECT_EQ(lobby().result, 2);
    DeliverPayload(Bytes(36).U32(2, 14).Payload());
    EXPECT_EQ(lobby().result, 2) << "done: a second failure changes nothing";
}

TEST_F(LobbyRepliesTest, RepliesFromTheGameServerChangeNothing) {
    Pending(Command::GetQuickMatchInfo);
    // DeliverPayload takes the connection as a second argument, and without it the payload counts
    // as coming from the lobby. Both a failure and a matching answer are sent over the game
    // server's connection, since either could end the request.
    DeliverPayload(Bytes(36).U32(2, 2).Payload(), MessageManager::GAME_SERVER);
    DeliverPayload(Bytes(34).Chars(2, "10.0.0.9").U32(52, 1).Payload(), MessageManager::GAME_SERVER);
    EXPECT_EQ(lobby().command, Command::GetQuickMatchInfo);
    EXPECT_EQ(lobby().status, 0);
    EXPECT_TRUE(lobby().gameServerHost.empty());
    // Pushes need no pending command, so they are checked for the wrong connection separately: no
    // message may be queued.
    DeliverPayload(Bytes(104).U32(99, 1).Payload(), MessageManager::GAME_SERVER);
    EXPECT_EQ(lobby().GetMessageCount(), 0u);
    DeliverPayload(Bytes(34).Chars(2, "10.0.0.9").U32(52, 1).Payload());
    EXPECT_TRUE(Succeeded()) << "the same reply from the lobby";
}

// ---- invitations

TEST_F(LobbyRepliesTest, AnInvitationThatDiffersOnlyInItsKeyReplacesTheEarlierOne) {
    // Builds an invitation with the host in the 50 bytes from 45 to 94, the port at 95, the room
    // at 99 and the room key at 111. The map id and the player count stay the same in all
    // invitations of this test.
    auto invitation = [](std::uint32_t inviter, std::uint32_t room, std::uint32_t key, const char* host) {
        return Bytes(104)
            .U32(10, inviter)
            .Chars(14, "Aster")
            .Chars(45, host)
            .U32(95, 7100)
            .U32(99, room)
            .U32(103, 3)
            .U32(107, 4)
            .U32(111, key)
            .Payload();
    };
    Pending(Command::RequestMailList);
    DeliverPayload(invitation(901, 55, 1111, "10.0.0.1"));
    DeliverPayload(invitation(901, 55, 2222, "10.0.0.2"));
    EXPECT_EQ(lobby().command, Command::RequestMailList) << "a push leaves the request alone";
    ASSERT_EQ(lobby().invitedRooms.size(), 1u);
    EXPECT_EQ(lobby().invitedRooms.begin()->second->roomKey, 2222);
    // The map's key carries the room key too, although it plays no part in telling invitations
    // apart. Assigning through an existing map entry would replace the record and keep the old
    // key, so the entry itself has to be replaced for both to read 2222.
    EXPECT_EQ(lobby().invitedRooms.begin()->first.roomKey, 2222);
    // Replacing the record does not touch the queue: both invitations remain as messages, in order
    // of arrival and with their own room keys.
    ASSERT_EQ(lobby().GetMessageCount(), 2u);
    const auto first = lobby().PopMessage();
    EXPECT_EQ(first->kind, GameLobbyType::Message::Invitation);
    EXPECT_EQ(first->inviterUid, 901);
    EXPECT_STREQ(first->inviterName, "Aster");
    EXPECT_EQ(first->roomNumber, 55);
    EXPECT_EQ(first->mapId, 3);
    EXPECT_EQ(first->playerCount, 4);
    EXPECT_EQ(first->roomKey, 1111);
    EXPECT_EQ(lobby().PopMessage()->roomKey, 2222);

    DeliverPayload(invitation(902, 55, 3333, "10.0.0.3"));
    EXPECT_EQ(lobby().invitedRooms.size(), 2u) << "another inviter to the same room";

    // Answered at once from the stored invitations, with no reply delivered. Room and inviter are
    // enough to find the record: the third argument is 0 while the stored key is 2222. The address
    // is that of the later invitation.
    lobby().GetInvitedRoomInfo(55, 901, 0);
    ASSERT_TRUE(Succeeded());
    EXPECT_EQ(lobby().gameServerHost, "10.0.0.2");
    EXPECT_EQ(lobby().gameServerPort, 7100);
    EXPECT_EQ(lobby().gameRoomNumber, 55);
    EXPECT_EQ(lobby().gameRoomKey, 2222);
    EXPECT_EQ(lobby().invitedRooms.size(), 2u) << "the record stays";

    // No invitation from 903 is stored, so the call ends at once with status 2 and result 17. The
    // address fields still hold the previous room's values afterwards, so a caller has to look at
    // the status before using them.
    lobby().GetInvitedRoomInfo(55, 903, 0);
    EXPECT_TRUE(Done());
    EXPECT_EQ(lobby().status, 2);
    EXPECT_EQ(lobby().result, 17);
    EXPECT_EQ(lobby().gameServerHost, "10.0.0.2") << "the fields as they were";
    EXPECT_EQ(lobby().gameRoomKey, 2222);
}

// ---- the other pushes

TEST_F(LobbyRepliesTest, PushesAreQueuedWhateverIsUnderWay) {
    // The skip has no reply of its own in this test. Replies 233 and 263 leave it pending, and 240
    // does two things: it queues a message and completes the command.
    Pending(Command::SkipUnification);
    DeliverPayload(Bytes(233).U32(6, 14).Payload());
    DeliverPayload(Bytes(263).U32(6, 500).U32(10, 3).U32(14, 900).Payload());
    EXPECT_EQ(lobby().command, Command::SkipUnification);
    DeliverPayload(Bytes(240).U32(2, 7).U32(6, 8).U32(10, 9).U8(14, 1).Payload());
    EXPECT_TRUE(Succeeded()) << "the story result ends the skip";
    // Messages come out in the order they were delivered: the collected lord, the payment, then
    // the story result.
    const auto collected = lobby().PopMessage();
    EXPECT_EQ(collected->kind, GameLobbyType::Message::LordCollected);
    EXPECT_EQ(collected->lordId, 14);
    const auto paid = lobby().PopMessage();
    EXPECT_EQ(paid->kind, GameLobbyType::Message::PaymentComplete);
    EXPECT_EQ(paid->values[0], 500);
    EXPECT_EQ(paid->values[1], 3);
    EXPECT_EQ(paid->values[2], 900);
    const auto story = lobby().PopMessage();
    EXPECT_EQ(story->kind, GameLobbyType::Message::Unification);
    EXPECT_EQ(story->values[0], 7);
    EXPECT_EQ(story->values[1], 8);
    EXPECT_EQ(story->values[2], 9);
    EXPECT_TRUE(story->flag);

    Pending(Command::RequestMailList);
    DeliverPayload(Bytes(240).U32(2, 7).Payload());
    EXPECT_EQ(lobby().command, Command::RequestMailList) << "under another command only the message";
    EXPECT_EQ(lobby().GetMessageCount(), 1u);
}

// ---- the cube rule and receive-all

TEST_F(LobbyRepliesTest, TheCubeListSetsTheAccountsCubeState) {
    struct Cube {
        bool opened;
        std::uint32_t seconds;
    };
    struct Case {
        std::vector<Cube> cubes;
        int state;
    };
    const std::vector<Case> cases = {
        {{}, 0},
        {{{false, 0}, {false, 0}}, 1},
        {{{true, 0}, {false, 0}}, 2},
        {{{true, 90}, {true, 0}}, 2},
        {{{true, 90}, {false, 0}}, 1},
        {{{true, 90}, {true, 30}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cubes.size() << " cubes, state " << c.state);
        Bytes reply(163);
        reply.U8(2, static_cast<unsigned>(c.cubes.size()));
        // A cube record is 11 bytes wide: a 4-byte id, a 2-byte value, the opened byte and 4 bytes
        // of seconds. The second cube thus starts at 14.
        for (std::size_t k = 0; k < c.cubes.size(); ++k)
            reply.U32(3 + 11 * k, static_cast<std::uint32_t>(k + 1))
                .U16(7 + 11 * k, 2)
                .U8(9 + 11 * k, c.cubes[k].opened)
                .U32(10 + 11 * k, c.cubes[k].seconds);
        lobby().cubeList.clear();
        // A value no case expects. Without it the cases with state 0 could pass even if the reply
        // did not write the state.
        account().userInfo.rewardCubeState = 9;
        Pending(Command::RequestCubeList);
        DeliverPayload(reply.Payload());
        EXPECT_TRUE(Succeeded());
        EXPECT_EQ(lobby().cubeList.size(), c.cubes.size());
        EXPECT_EQ(account().userInfo.rewardCubeState, c.state);
    }
}

TEST_F(LobbyRepliesTest, ReceiveAllGrantsEachMailBeforeRemovingItAndTotalsOnTheLastPage) {
    // The amounts are 100, 200 and 300 coins, so the sum added to the account tells which mails
    // were granted.
    for (int id : {1, 2, 3}) {
        auto mail = std::make_shared<_MailInfo>();
        mail->mailId = id;
        mail->mailKind = _MailInfo::Gift;
        mail->giftType = GIFTTYPE::Coin;
        mail->amount = 100 * id;
        lobby().mailList.push_back(mail);
    }
    lobby().RequestAllMaill(0);
    EXPECT_TRUE(lobby().allMailTotals.empty());
    // Page 1 of 2 names mails 1 and 3. Its 999 in the coin total must be ignored, as totals are
    // taken from the last page.
    DeliverPayload(Bytes(248).U32(6, 999).U8(30, 2).U8(31, 1).U8(32, 2).U32(33, 1).U32(37, 3).Payload());
    EXPECT_EQ(lobby().command, Command::RequestAllMail) << "not the last page";
    EXPECT_TRUE(lobby().allMailTotals.empty());
    ASSERT_EQ(lobby().mailList.size(), 1u);
    EXPECT_EQ(lobby().mailList[0]->mailId, 2);
    // The reply carries ids and no amounts for single mails, so the grant is looked up in
    // mailList. If a mail were removed first, its amount would be gone and the balance would stay
    // at 1000 instead of reaching 1400.
    EXPECT_EQ(account().userInfo.coin, 1000u + 100 + 300) << "the account found each mail before it left";

    // The last page holds six totals at 6 to 26, one 32-bit value per gift type in the order coin,
    // cash, jade, experience boost, energy and glaze. Its one id removes mail 2, the last in the
    // list.
    DeliverPayload(Bytes(248)
                       .U32(6, 600)
                       .U32(10, 20)
                       .U32(14, 5)
                       .U32(18, 3)
                       .U32(22, 2)
                       .U32(26, 9)
                       .U8(30, 2)
                       .U8(31, 2)
                       .U8(32, 1)
                       .U32(33, 2)
                       .Payload());
    ASSERT_TRUE(Succeeded());
    EXPECT_TRUE(lobby().mailList.empty());
    const std::map<int, std::int32_t> totals = {{GIFTTYPE::Coin, 600}, {GIFTTYPE::Cash, 20},
                                                {GIFTTYPE::Jade, 5},   {GIFTTYPE::ExpBoost, 3},
                                                {GIFTTYPE::Energy, 2}, {GIFTTYPE::Glaze, 9}};
    EXPECT_EQ(lobby().allMailTotals, totals);
}

// ---- pages in order

TEST_F(LobbyRepliesTest, PagesAreTakenInOrderAndAPageOneStartsTheListAgain) {
    // Builds page number of pages with records that hold nothing but a uid, placed 97 bytes apart.
    // The page count is sent with every page, so the decoder can tell the last one by itself.
    auto page = [](unsigned pages, unsigned number, std::vector<std::uint32_t> uids) {
        Bytes reply(28);
        reply.U8(2, pages).U8(3, number).U8(4, static_cast<unsigned>(uids.size()));
        for (std::size_t k = 0; k < uids.size(); ++k)
            reply.U32(5 + 97 * k, uids[k]);
        return reply.Payload();
    };
    auto uids = [] {
        std::vector<std::int32_t> out;
        for (const auto& f : lobby().friendList)
            out.push_back(f->uid);
        return out;
    };
    // Sent through the real request instead of Pending, so the order of pages is tested from the
    // state a request leaves behind.
    lobby().RequestFriendList();
    // Page 2 is dropped and not kept for later, which is why it is delivered again after page 1
    // below.
    DeliverPayload(page(3, 2, {3, 4}));
    EXPECT_TRUE(lobby().friendList.empty()) << "a page 2 before any page 1";
    DeliverPayload(page(3, 1, {1, 2}));
    DeliverPayload(page(3, 1, {1, 2}));  // repeated: starts again, no double entries
    DeliverPayload(page(3, 2, {3, 4}));
    DeliverPayload(page(3, 2, {3, 4}));  // repeated: dropped
    EXPECT_EQ(uids(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(lobby().command, Command::RequestFriendList) << "pending until the last page";
    DeliverPayload(page(3, 3, {5}));
    EXPECT_TRUE(Succeeded());
    EXPECT_EQ(uids(), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));

    // An abandoned answer's pages are not the next one's.
    lobby().ClearFriendList();
    lobby().RequestFriendList();
    // Page 1 of 2 stays unfinished. The next page 1 says it is 1 of 1, so 7 is thrown away and the
    // request ends with 8 alone.
    DeliverPayload(page(2, 1, {7}));
    DeliverPayload(page(1, 1, {8}));  // a new answer: its page 1 starts the list again
    EXPECT_TRUE(Succeeded());
    EXPECT_EQ(uids(), (std::vector<std::int32_t>{8}));
}

TEST_F(LobbyRepliesTest, AMailTextInPiecesEndsWithItsLastPieceAndAPieceOneStartsAgain) {
    auto mail = std::make_shared<_MailInfo>();
    mail->mailId = 5;
    mail->mailKind = _MailInfo::Text;
    lobby().mailList.push_back(mail);
    lobby().ReadMail(5);
    // Pieces carry their total at 2, their number at 3 and the text from 8. The second piece 1
    // must discard the text collected so far, otherwise the mail would read as stale Hello world.
    DeliverPayload(Bytes(242).U8(2, 2).U8(3, 1).Chars(8, "stale ").Payload());
    DeliverPayload(Bytes(242).U8(2, 2).U8(3, 1).Chars(8, "Hello ").Payload());
    EXPECT_EQ(lobby().command, Command::ReadMail);
    DeliverPayload(Bytes(242).U8(2, 2).U8(3, 2).Chars(8, "world").Payload());
    ASSERT_TRUE(Succeeded());
    EXPECT_EQ(lobby().readMailText, "Hello world");
    // The buffer collects pieces while the request is pending and has to be empty afterwards, so
    // that the next mail does not begin with this one's text. The list shares the mail object with
    // this test, so the read mark is visible through the local pointer.
    EXPECT_TRUE(lobby().mailTextBuffer.empty());
    EXPECT_TRUE(mail->isRead);
}

// ---- replies for another user and the "success" reply

TEST_F(LobbyRepliesTest, GiftRepliesForAnotherUserLeaveTheRequestPending) {
    auto friendOf = [](std::int32_t uid) {
        auto entry = std::make_shared<_FriendInfo>();
        entry->uid = uid;
        entry->energySeconds = 500;
        entry->jadeFlag = true;
        return entry;
    };
    // Two friends with the same starting values: 901 is the target, while 902 shows which replies
    // touch more than the target.
    lobby().friendList = {friendOf(901), friendOf(902)};
    const std::uint32_t jadeBefore = account().userInfo.jade;
    struct Case {
        int command;
        int reply;
    };
    for (const Case& c : std::vector<Case>{{Command::SendEnergy, 81},
                                           {Command::SendJade, 161},
                                           {Command::AcceptJade, 167},
                                           {Command::SendJadeAll, 264}}) {
        SCOPED_TRACE(c.reply);
        lobby().jadeTargetUid = 901;
        Pending(c.command);
        // Offset 2 names the user the reply is meant for. The logged-in user is 77, so 78 must
        // leave command and status as they were, and the same reply with 77 then ends the request.
        DeliverPayload(Bytes(static_cast<std::uint16_t>(c.reply)).U32(2, 78).U32(6, 901).Payload());
        EXPECT_EQ(lobby().command, c.command);
        EXPECT_EQ(lobby().status, 0);
        DeliverPayload(Bytes(static_cast<std::uint16_t>(c.reply)).U32(2, 77).U32(6, 901).Payload());
        EXPECT_TRUE(Succeeded());
    }
    // For the energy reply the 901 at offset 6 is the friend whose seconds go to 0. For the three
    // jade replies the same offset is the amount credited, so the account gains 3 * 901 = 2703.
    EXPECT_EQ(lobby().friendList[0]->energySeconds, 0);
    EXPECT_EQ(lobby().friendList[1]->energySeconds, 500);
    EXPECT_EQ(lobby().friendList[0]->jadeDisabled, GameLobby::kJadeDisabledValue);
    EXPECT_FALSE(lobby().friendList[0]->jadeFlag);
    EXPECT_EQ(lobby().friendList[1]->jadeDisabled, GameLobby::kJadeDisabledValue) << "the jade for all";
    EXPECT_EQ(account().userInfo.jade, jadeBefore + 3 * 901u) << "each jade reply credits its value";
    // Reading the accepted count also resets it: the first call returns 901 and the second 0. A
    // caller that needs the number twice has to keep it.
    EXPECT_EQ(lobby().GetAcceptJadeCount(), 901);
    EXPECT_EQ(lobby().GetAcceptJadeCount(), 0);
}

TEST_F(LobbyRepliesTest, TheRetryReplyEndsOnlyTheRetry) {
    lobby().BuyCashProduct(3, "token", 1);
    // The same payload is delivered twice, and what differs is the command under way. During a
    // purchase it must change nothing, because treating it as an answer would report a purchase
    // the server has not confirmed.
    DeliverPayload(Bytes(121).U16(6, 90).Payload());
    EXPECT_EQ(lobby().command, Command::BuyCashProduct) << "a purchase is not reported as succeeded";
    EXPECT_EQ(lobby().status, 0);
    lobby().RetrySingle();
    DeliverPayload(Bytes(121).U16(6, 90).Payload());
    EXPECT_TRUE(Succeeded());
}

// ---- the time-out

TEST_F(LobbyRepliesTest, ARequestWithoutAnAnswerFailsAfterTheTimeOut) {
    lobby().SetRequestTimeout(2.0f);
    lobby().RequestFriendList();
    // At 45 frames a second, 88 frames are about 1.96 seconds, just under the limit of 2. Three
    // more make 91 frames or about 2.02 seconds. Frame 90 would fall exactly on the limit, where
    // rounding of the summed float steps could decide either way, so the test keeps clear of it.
    for (int frame = 0; frame < 88; ++frame)
        lobby().Update(1.0f / 45.0f);
    EXPECT_EQ(lobby().command, Command::RequestFriendList);
    for (int frame = 0; frame < 3; ++frame)
        lobby().Update(1.0f / 45.0f);
    ASSERT_TRUE(Done());
    EXPECT_EQ(lobby().status, 2);
    EXPECT_EQ(lobby().result, 17);
    // Another 4.4 seconds, more than twice the limit, with the request already done.
    for (int frame = 0; frame < 200; ++frame)
        lobby().Update(1.0f / 45.0f);
    EXPECT_EQ(lobby().status, 2) << "idle and done values do not time out";
}

// ---- the fuzz target's seeds are golden replies of these tests and of the sample account

std::map<std::string, _payload> GoldenSeeds() {
    using testsupport::LobbyTestServer;
    const testsupport::TestAccount sample = testsupport::MakeSampleAccount(4100, "Player");
    std::map<std::string, _payload> seeds;
    seeds["reply-28-friends"] = LobbyTestServer::Pages<Replies::FriendList>(sample.friends, 0)[0];
    seeds["reply-83-mail"] = LobbyTestServer::Pages<Replies::MailList>(sample.mails, 0)[0];
    seeds["reply-150-top"] = LobbyTestServer::Pages<Replies::TopRanking>(sample.topRanking, 0)[0];
    // Copied because the sample is const and the paging fields must be set: page 1 of 1 makes the
    // seed a finished ranking.
    Replies::RankingInfo ranking = sample.ranking;
    ranking.pages = 1;
    ranking.page = 1;
    seeds["reply-149-ranking"] = LobbyTestServer::Encode(ranking);
    Replies::CubeList cubes;
    cubes.entries = sample.cubes;
    seeds["reply-163-cubes"] = LobbyTestServer::Encode(cubes);
    seeds["reply-232-collected"] =
        LobbyTestServer::Pages<Replies::CollectedLords>(sample.collectedLords, 0)[0];
    Replies::UnificationRankingValues unification;
    unification.pages = 1;
    unification.page = 1;
    unification.entries = sample.unificationRanking;
    seeds["reply-225-unification"] = LobbyTestServer::Encode(unification);
    // Page 1 of 2, so this seed takes the path of an unfinished answer. The text and bought-card
    // seeds below are first pages of two as well.
    seeds["reply-248-all-mail"] =
        Bytes(248).U32(6, 600).U32(10, 20).U8(30, 2).U8(31, 1).U8(32, 2).U32(33, 2).U32(37, 3).Payload();
    seeds["reply-242-text"] = Bytes(242).U8(2, 2).U8(3, 1).Chars(8, "Hello ").Payload();
    seeds["reply-104-invitation"] = Bytes(104)
                                        .U32(10, 901)
                                        .Chars(14, "Aster")
                                        .Chars(45, "10.0.0.1")
                                        .U32(95, 7100)
                                        .U32(99, 55)
                                        .U32(103, 3)
                                        .U32(107, 4)
                                        .U32(111, 1111)
                                        .Payload();
    Bytes achievements(198);
    // Seven ids for a message with five slots, so the fuzz run starts with an input that already
    // exceeds the message's array.
    achievements.U8(14, 7);
    for (std::uint32_t k = 0; k < 7; ++k)
        achievements.U32(15 + 4 * k, 100 + k);
    seeds["reply-198-achievements"] = achievements.Payload();
    // Cards at 14 and 56 with an empty slot between them, plus a general at 224, so one seed
    // reaches the skipping of empty slots and both kinds of card.
    seeds["reply-82-mail-cards"] =
        Bytes(82).U32(6, 8).U32(14, 601).U16(18, 2).U32(56, 602).U32(224, 900).U16(228, 38).Payload();
    seeds["reply-57-bought"] =
        Bytes(57).U8(2, 2).U8(3, 1).U8(4, 2).U32(5, 7001).U16(9, 3).U32(26, 7002).Payload();
    seeds["reply-36-failure"] = Bytes(36).U32(2, 19).Payload();
    seeds["reply-34-address"] = Bytes(34).Chars(2, "10.0.0.8").U32(52, 7000).Payload();
    return seeds;
}

TEST(LobbyFuzzSeedsTest, TheCommittedSeedsAreTheGoldenReplies) {
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    // The variable must be set by whoever runs the test. The check has to be a fatal one, because
    // building a path from a null pointer is undefined.
    ASSERT_NE(source, nullptr);
    const std::filesystem::path folder = std::filesystem::path(source) / "tests/Fuzz/corpus/lobby";
    // Only the presence of the variable counts, so setting it to 0 also rewrites the files.
    const bool write = std::getenv("MORVEL_WRITE_FUZZ_SEEDS") != nullptr;
    // Goes from the payloads to the files, so a file in the folder without an entry here is not
    // looked at. A renamed or removed seed leaves its old file behind, which has to be deleted by
    // hand.
    for (const auto& [name, payload] : GoldenSeeds()) {
        const std::filesystem::path path = folder / name;
        if (write) {
            // The stream is a temporary that is destroyed, and so flushed and closed, at the end
            // of this statement. The read below therefore sees the complete file even in write
            // mode.
            std::filesystem::create_directories(folder);
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(payload.bytes), sizeof(payload.bytes));
        }
        std::ifstream file(path, std::ios::binary);
        // Stream buffer iterators take the bytes unformatted, so whitespace and zero bytes are
        // kept. A missing file gives an empty string and so a failed comparison, and the loop
        // still goes on to report the other seeds.
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(payload.bytes), sizeof(payload.bytes)))
            << path << " differs from the golden reply (MORVEL_WRITE_FUZZ_SEEDS=1 writes it again)";
    }
}

}  // namespace
