// The lobby service against the loopback lobby server, signed in as the sample account: the generic
// failure's result table, which reply acts under which command, paged lists and purchases over several
// pages, the purchase report in pieces, the cached lists, invitations and the ranking, every page a
// screen opens, the requests' user id, and the server's scripted faults (a page never sent, a page
// repeated, a count larger than the payload holds).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Classes/Network/Requests/CardRequests.h"
#include "Common/Classes/Network/Requests/LobbyRequests.h"
#include "Common/Classes/Network/Services/LobbyTestSupport.h"

namespace {

using lobbytest::Bytes;
using ServerProtocol::_payload;
using testsupport::LobbyTestServer;
using Command = GameLobbyType::ECommand;
using namespace std::chrono_literals;

// The tests call the lobby service as a screen would, run frames until the request is done, then
// compare three views: the service's lists and result, the account's user and cards, and what the
// server stored or received. Replies can also be scripted or pushed by hand to reach cases the
// server would not produce itself. A request holds command and status until it ends with status 1
// for success or 2 for failure, so most tests wait for one request before starting the next. The
// counts of deliveries and received requests add up over a whole test.
class LobbyLoopbackTest : public lobbytest::LobbyLoopbackTest {};

// Wraps the failure in a list because the server's scripted answers are given as a list of
// payloads.
std::vector<_payload> FailureCode(std::uint32_t code) {
    Replies::ServerFailure failure;
    failure.code = code;
    return {LobbyTestServer::Encode(failure)};
}

// ---- the generic failure

TEST_F(LobbyLoopbackTest, TheGenericFailureGivesTheResultOfItsCodeUnderAPurchaseOrNot) {
    struct Case {
        std::uint32_t code;
        int result;          // under any request but a purchase report
        int purchaseResult;  // under a purchase report
        bool clearsPurchase;
    };
    // Codes 19 and 20 are the ones whose result depends on the request: 1 and 0 under a purchase
    // report, 17 otherwise. Code 1 gives 17 both ways but still drops the report. 17 is also the
    // result for codes without an entry of their own, tried here with 99 and 0.
    const std::vector<Case> cases = {
        {2, 2, 2, false},    {1, 17, 17, true},   {19, 17, 1, true},   {20, 17, 0, true},
        {6, 17, 17, false},  {7, 17, 17, false},  {14, 3, 3, false},   {16, 4, 4, false},
        {34, 5, 5, false},   {28, 6, 6, false},   {29, 7, 7, false},   {30, 8, 8, false},
        {31, 9, 9, false},   {32, 10, 10, false}, {26, 11, 11, false}, {33, 12, 12, false},
        {36, 13, 13, false}, {37, 14, 14, false}, {38, 15, 15, false}, {18, 16, 16, false},
        {99, 17, 17, false}, {0, 17, 17, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "server code " << c.code);
        // The scripted failure answers one request; the friend list asked for after the loop gets
        // its real answer with no clean-up in between.
        server.SetReplies(28, FailureCode(c.code), 1);
        // A friend list that is still cached would answer at once and the scripted failure would
        // not be used.
        lobby().ClearFriendList();
        lobby().RequestFriendList();
        ASSERT_TRUE(WaitDone());
        EXPECT_EQ(lobby().status, 2);
        EXPECT_EQ(lobby().result, c.result);

        server.SetReplies(139, FailureCode(c.code), 1);
        // 600 characters make two pieces, 479 and 121, so the failure arrives in answer to the
        // first piece while the second still waits. That is what makes a kept report differ from a
        // cleared one.
        lobby().BuyCashProduct(3, std::string(600, 'p'), 5);
        ASSERT_TRUE(WaitDone());
        EXPECT_EQ(lobby().status, 2);
        EXPECT_EQ(lobby().result, c.purchaseResult);
        // Cleared means both the count and the text are gone; for the other codes it is enough
        // that one of them is left.
        EXPECT_EQ(lobby().cashPieceCount == 0 && lobby().cashPurchaseText.empty(), c.clearsPurchase);
    }
    // Once done, a late failure changes nothing.
    lobby().ClearFriendList();
    lobby().RequestFriendList();
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(lobby().status, 1);
    // Code 2 would set status 2 and result 2 if it were still acted on, so status 1 and a result
    // of 17 show that it was ignored.
    ASSERT_TRUE(PushAndTake(FailureCode(2)[0]));
    EXPECT_EQ(lobby().status, 1);
    EXPECT_EQ(lobby().result, 17);
}

// ---- which reply acts under which command

TEST_F(LobbyLoopbackTest, EachReplyActsUnderItsOwnCommandAndChangesNothingUnderAnother) {
    const std::uint32_t own = kUid;
    struct Case {
        const char* what;
        _payload reply;
        int own;
        int other;
        std::function<bool()> acted;  // the reply's effect is there (null: it has none to see)
        bool succeeds = true;         // the reply ends its command with success (else with failure)
    };
    // Empties what the cases look at, then plants one friend, one mail and two purchase pieces, so
    // that a reply that removes or replaces something has something to act on. It runs before each
    // push because an effect left from the previous one would pass for a new one.
    auto reset = [] {
        lobby().gameServerHost.clear();
        lobby().friendList.clear();
        lobby().candidateList.clear();
        lobby().mailList.clear();
        lobby().topRanking.clear();
        lobby().countryRanking.clear();
        lobby().unificationRanking.clear();
        lobby().rankingInfo.Clear();
        lobby().mixResultCard = 0;
        lobby().promotedLordId = 0;
        lobby().upgradeGeneralId = 0;
        lobby().cupUpgradeCupId = 0;
        lobby().mailRefetch = false;
        lobby().cubeList.clear();
        lobby().boughtLordCards.clear();
        lobby().snoAccountName.clear();
        lobby().secondRewardFlag = 0;
        lobby().cashPieceCount = 2;
        lobby().collectedGenerals.clear();
        lobby().completedAchievements.clear();
        auto kept = std::make_shared<_FriendInfo>();
        kept->uid = 4301;
        // Any value but zero will do: reply 81 must bring it to zero.
        kept->energySeconds = 99;
        lobby().friendList.push_back(kept);
        auto mail = std::make_shared<_MailInfo>();
        mail->mailId = 61;
        lobby().mailList.push_back(mail);
        // Reply 80 is pushed without a user id, so the friend to remove is the one remembered
        // here.
        lobby().cancelFriendUid = 4301;
    };
    // The three bytes before the entry are all 1: one page holding one entry. The entry's id 4302
    // differs from the planted friend 4301 and mail 61, so a list of size one with that id proves
    // that the old content was replaced and not added to.
    auto onePage = [](std::uint16_t id) {
        return Bytes(id).U8(2, 1).U8(3, 1).U8(4, 1).U32(5, 4302).Payload();
    };
    // The second command of a row is often a close relative, since that is where a mix-up would be
    // likely. Reply 28 shows why the command matters: it fills the friend list under
    // RequestFriendList and the candidate list under SearchFriend. Replies 31, 121 and 224 have no
    // visible effect to test, so for them the command and status alone decide.
    const std::vector<Case> cases = {
        {"34 game server", Bytes(34).Chars(2, "10.1.1.1").U32(52, 9000).Payload(), Command::GetQuickMatchInfo,
         Command::RequestFriendList, [] { return lobby().gameServerHost == "10.1.1.1"; }},
        {"31 no game server", Bytes(31).Payload(), Command::GetQuickMatchInfo, Command::RequestMailList,
         nullptr, false},
        {"28 friends", onePage(28), Command::RequestFriendList, Command::RecommendFriend,
         [] { return lobby().friendList.size() == 1 && lobby().friendList[0]->uid == 4302; }},
        {"28 search", onePage(28), Command::SearchFriend, Command::RequestMailList,
         [] { return lobby().candidateList.size() == 1; }},
        {"191 recommended", onePage(191), Command::RecommendFriend, Command::SearchFriend,
         [] { return lobby().candidateList.size() == 1; }},
        {"80 friend cancelled", Bytes(80).Payload(), Command::CancelFriend, Command::RequestFriend,
         [] { return lobby().friendList.empty(); }},
        {"81 energy sent", Bytes(81).U32(2, own).U32(6, 4301).Payload(), Command::SendEnergy,
         Command::SendJade, [] { return lobby().friendList[0]->energySeconds == 0; }},
        {"83 mail", onePage(83), Command::RequestMailList, Command::RequestFriendList,
         [] { return lobby().mailList.size() == 1 && lobby().mailList[0]->mailId == 4302; }},
        {"243 read mail removed", Bytes(243).U32(2, 61).Payload(), Command::RemoveReadMail, Command::ReadMail,
         [] { return lobby().mailList.empty(); }},
        {"149 ranking", Bytes(149).U8(76, 1).U8(77, 1).Payload(), Command::RequestRanking,
         Command::RequestTopRanking, [] { return lobby().rankingInfo.complete; }},
        {"150 top ranking", onePage(150), Command::RequestTopRanking, Command::RequestCountryRanking,
         [] { return lobby().topRanking.size() == 1; }},
        {"201 country ranking", onePage(201), Command::RequestCountryRanking, Command::RequestTopRanking,
         [] { return lobby().countryRanking.size() == 1; }},
        {"225 unification ranking", Bytes(225).U8(10, 1).U8(11, 1).U8(12, 1).Payload(),
         Command::RequestUnificationRankingInfo, Command::RequestInitUnification,
         [] { return lobby().unificationRanking.size() == 1; }},
        {"254 collected generals", onePage(254), Command::RequestCollectList, Command::RequestAchievement,
         [] { return lobby().collectedGenerals.size() == 1; }},
        {"199 achievements", Bytes(199).U8(6, 1).U8(7, 1).U8(8, 1).U32(9, 5).Payload(),
         Command::RequestAchievement, Command::RequestDailyAchievement,
         [] { return lobby().completedAchievements.size() == 1; }},
        {"115 mix", Bytes(115).U32(6, 777).Payload(), Command::CombineLordCard, Command::PromoteLordCard,
         [] { return lobby().mixResultCard == 777; }},
        {"116 promote", Bytes(116).U32(6, 12345).U16(10, 9).Payload(), Command::PromoteLordCard,
         Command::CombineLordCard, [] { return lobby().promotedLordId == 9; }},
        {"206 upgrade", Bytes(206).U32(6, 44).Payload(), Command::UpgradeGeneralCard,
         Command::ClassUpGeneralCard, [] { return lobby().upgradeGeneralId == 44; }},
        {"227 cup upgrade", Bytes(227).U32(6, 12).Payload(), Command::RequestCupUpgrade,
         Command::MarketReview, [] { return lobby().cupUpgradeCupId == 12; }},
        {"163 cubes", Bytes(163).U8(2, 1).U32(3, 9).Payload(), Command::RequestCubeList, Command::CubeOpen,
         [] { return lobby().cubeList.size() == 1; }},
        {"166 cube complete", Bytes(166).Payload(), Command::CubeComplete, Command::CubeAccelerate,
         [] { return lobby().mailRefetch; }},
        {"57 lord cards", Bytes(57).U8(2, 1).U8(3, 1).U8(4, 1).U32(5, 88001).U16(9, 1).Payload(),
         Command::BuyLordProduct, Command::BuyGeneralProduct,
         [] { return lobby().boughtLordCards.size() == 1; }},
        {"72 paid product", Bytes(72).Payload(), Command::BuyCashProduct, Command::BuyCashForU8SDK,
         [] { return lobby().cashPieceCount == 0; }},
        {"177 account by member number", Bytes(177).Chars(4, "Old").Payload(),
         Command::RequestAccountInfoBySno, Command::MarketReview,
         [] { return lobby().snoAccountName == "Old"; }},
        {"236 second reward", Bytes(236).U8(2, 1).Payload(), Command::RequestSecondReward,
         Command::RequestVipInfo, [] { return lobby().secondRewardFlag == 1; }},
        {"121 retry", Bytes(121).Payload(), Command::RetrySingle, Command::BuyCashProduct, nullptr},
        {"224 unification", Bytes(224).Payload(), Command::RequestInitUnification,
         Command::RequestUnificationRankingInfo, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        // The wrong command goes first: the reply must leave it pending, with the status still 0,
        // as if nothing had arrived.
        Pending(c.other);
        ASSERT_TRUE(PushAndTake(c.reply));
        EXPECT_EQ(lobby().command, c.other) << "another request's reply";
        EXPECT_EQ(lobby().status, 0);
        if (c.acted) {
            EXPECT_FALSE(c.acted()) << "the effect happened under another command";
        }
        // Starts from the planted state again, so that an effect seen now belongs to the second
        // push.
        reset();
        Pending(c.own);
        ASSERT_TRUE(PushAndTake(c.reply));
        EXPECT_TRUE(Done());
        EXPECT_EQ(lobby().status, c.succeeds ? 1 : 2);
        if (c.acted) {
            EXPECT_TRUE(c.acted());
        }
    }
}

TEST_F(LobbyLoopbackTest, TheRepliesThatActUnderAnyCommandDoSo) {
    // 139 with no piece left fails whatever is under way; 175 with code 20 fails; an invitation is queued.
    lobby().ClearBuyingCashData();
    // The request under way has nothing to do with purchases, yet the acknowledgement ends it as
    // failed, because no piece is left to send.
    Pending(Command::RequestMailList);
    ASSERT_TRUE(PushAndTake(Bytes(139).Payload()));
    EXPECT_TRUE(Done());
    EXPECT_EQ(lobby().status, 2);

    Pending(Command::RequestFriendList);
    // Code 7 is tried first, while the request is still pending; after code 20 has ended it there
    // would be nothing left to disturb.
    ASSERT_TRUE(PushAndTake(Bytes(175).U32(2, 7).Payload()));
    EXPECT_EQ(lobby().command, Command::RequestFriendList) << "another code changes nothing";
    ASSERT_TRUE(PushAndTake(Bytes(175).U32(2, 20).Payload()));
    EXPECT_TRUE(Done());
    EXPECT_EQ(lobby().status, 2);
    EXPECT_EQ(lobby().result, 0);

    Pending(Command::RequestRanking);
    // An invitation goes to two places, the list of invited rooms and the message queue, and
    // leaves the ranking request running.
    ASSERT_TRUE(PushAndTake(Bytes(104).U32(10, 4301).U32(99, 8).Payload()));
    EXPECT_EQ(lobby().command, Command::RequestRanking);
    EXPECT_EQ(lobby().invitedRooms.size(), 1u);
    EXPECT_EQ(lobby().GetMessageCount(), 1u);

    // Reply 161 for another player leaves the jade request pending.
    server.SetReplies(161, {}, 1);  // the server's own answer held back
    lobby().SendJade(sample.friends[0].uid);
    // The reply carries another player's id, so it must not end the request even though its number
    // matches the command. The server's own answer is held back because it would end the request
    // and hide this.
    ASSERT_TRUE(PushAndTake(Bytes(161).U32(2, kOtherUid).U32(6, 10).Payload()));
    EXPECT_EQ(lobby().command, Command::SendJade);
}

// ---- paged lists

TEST_F(LobbyLoopbackTest, APagedListCompletesOnItsLastPageWithEveryEntryOnce) {
    server.SetPageSize(2);
    lobby().RequestFriendList();
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(lobby().status, 1);
    ASSERT_EQ(lobby().friendList.size(), sample.friends.size());
    // Names are compared by position, so pages joined in the wrong order would fail here even with
    // the right number of entries.
    for (std::size_t k = 0; k < sample.friends.size(); ++k)
        EXPECT_EQ(lobby().friendList[k]->name, sample.friends[k].name);
    EXPECT_EQ(delivered.Count(28), 4) << "seven friends in pages of two";
    EXPECT_TRUE(lobby().friendListFresh);

    // A page repeated is taken once.
    server.SetFault(28, {LobbyTestServer::Fault::Repeat, 0, 100, nullptr, 1, 1});
    lobby().ClearFriendList();
    lobby().RequestFriendList();
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(lobby().status, 1);
    // Deliveries are counted over the whole test: four for the first fetch, then four pages and
    // the repeated one.
    EXPECT_EQ(delivered.Count(28), 4 + 5);
    EXPECT_EQ(lobby().friendList.size(), sample.friends.size());

    // A page never sent: the list never completes, and the request fails after the time-out.
    lobby().SetRequestTimeout(1.0f);
    // The time-out is cut to one second because this request can end in no other way. Seven
    // friends in pages of two make four pages, and the third is the one held back.
    server.SetFault(28, {LobbyTestServer::Fault::Drop, 0, 100, nullptr, 2, 1});
    lobby().ClearFriendList();
    lobby().RequestFriendList();
    // Waits for the three pages that do arrive, 1, 2 and 4, and not for the end of the request, so
    // that the next check can see it still pending after the last page.
    ASSERT_TRUE(Frames([this] { return delivered.Count(28) == 4 + 5 + 3; }));
    EXPECT_EQ(lobby().command, Command::RequestFriendList);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(lobby().status, 2);
    // Page 4 is not taken out of turn: 2 + 2 entries are kept, and its single friend is not.
    EXPECT_EQ(lobby().friendList.size(), 4u) << "pages 1 and 2; page 4 came after a missing page 3";
    EXPECT_FALSE(lobby().friendListFresh);

    // The next request starts clean.
    lobby().RequestFriendList();
    // No clear is needed before this request: the list is not marked fresh, so it goes to the
    // server. The four entries left from the failed fetch are dropped, or the size would be 11.
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(lobby().status, 1);
    EXPECT_EQ(lobby().friendList.size(), sample.friends.size());
}

TEST_F(LobbyLoopbackTest, ACountLargerThanThePayloadHoldsIsCutToTheEntriesThatFit) {
    // The argument is the position of the byte just before the first entry, 4 in reply 28 and 2 in
    // reply 163, as in the replies built by hand above.
    server.SetFault(28, LobbyTestServer::CountBeyondPayload(4));
    lobby().RequestFriendList();
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(lobby().status, 1);
    // A friend slot filled with zeros is skipped, so the three empty slots of the second page add
    // nothing.
    EXPECT_EQ(lobby().friendList.size(), 5u + 2u) << "five per page (the second page's two, then zero slots)";
    server.ClearFaults();
    server.SetFault(163, LobbyTestServer::CountBeyondPayload(2));
    lobby().RequestCubeList(kUid);
    ASSERT_TRUE(WaitDone());
    // Cubes are treated differently: zero slots are kept as entries, so the account's few cubes
    // become a list as long as one payload can hold.
    EXPECT_EQ(lobby().cubeList.size(), 49u);
}

// ---- purchases

TEST_F(LobbyLoopbackTest, APurchaseIsReportedOnItsLastPageWithEveryCardAndItemKept) {
    server.SetPageSize(2);
    server.AddProduct({0, 2, 1, 120, LobbyTestServer::Product::LordCards, 5});
    server.AddProduct({1, 3, 0, 100, LobbyTestServer::Product::GeneralCards, 3});
    server.AddProduct({5, 12, 0, 10, LobbyTestServer::Product::Items, 4});
    // Taken before the first purchase, because the lord card purchase is checked by the
    // difference.
    const std::uint32_t cash = account().userInfo.cash;

    // The call passes 50 while the product row says 120; the cash must fall by 120, which shows
    // that the row decides the price.
    lobby().BuyLordProduct(2, 1, 50, 0);
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(lobby().status, 1);
    // Five cards in pages of two are pages of 2, 2 and 1. An end on an earlier page would leave
    // fewer than five cards below.
    EXPECT_EQ(delivered.Count(57), 3);
    ASSERT_EQ(lobby().boughtLordCards.size(), 5u);
    // Being listed as bought is not enough: each card must also have reached the account's own
    // collection.
    for (const auto& [uid, card] : lobby().boughtLordCards)
        EXPECT_NE(account().GetLordCardInfo(uid), nullptr) << uid;
    EXPECT_EQ(account().userInfo.cash, cash - 120) << "charged once, at the shop row's price";

    lobby().BuyGeneralProduct(3, 0, 100, 0);
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(lobby().status, 1);
    EXPECT_EQ(lobby().gainedGenerals.size(), 3u);

    lobby().BuyDiceProduct(12, 0, 0, 10);
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(lobby().status, 1);
    ASSERT_EQ(lobby().boughtItems.size(), 4u);
    // The fourth item comes from the second page, so this also checks that the items keep their
    // order across pages.
    EXPECT_EQ(lobby().boughtItems[3]->itemId, 103);
    const auto stored = Stored();
    // The server keeps its own balance; equal values after three purchases mean that no page was
    // charged twice on one side.
    EXPECT_EQ(stored.user.cash, account().userInfo.cash);
    EXPECT_EQ(stored.user.coin, account().userInfo.coin);
}

TEST_F(LobbyLoopbackTest, APurchaseReportGoesInPiecesEachAcknowledgementSendingTheNext) {
    struct Case {
        std::size_t length;
        std::vector<std::size_t> pieces;
    };
    // A piece holds at most 479 characters, and the lengths sit on both sides of that limit. An
    // empty text still goes out as one empty piece, and 958 makes exactly two full pieces with no
    // empty third.
    const std::vector<Case> cases = {{0, {0}},        {1, {1}},          {479, {479}},
                                     {480, {479, 1}}, {958, {479, 479}}, {959, {479, 479, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text;
        // The letters repeat every 26, which does not divide 479: the second piece starts with
        // 'l', so swapped pieces would not join to the same text.
        for (std::size_t k = 0; k < c.length; ++k)
            text += static_cast<char>('a' + k % 26);
        // Received requests add up over the cases, so this marks where the ones of this case
        // begin.
        const std::size_t before = Received(139).size();
        const std::uint32_t cash = account().userInfo.cash;
        lobby().BuyCashProduct(6, text, 31);
        ASSERT_TRUE(WaitDone());
        EXPECT_EQ(lobby().status, 1);
        EXPECT_EQ(account().userInfo.cash, cash + 100) << "delivered with the last piece";
        const std::vector<std::string> pieces = server.CashReportPieces();
        // This must match before the loop below, which uses one index for both lists.
        ASSERT_EQ(pieces.size(), c.pieces.size());
        std::string joined;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            EXPECT_EQ(pieces[k].size(), c.pieces[k]);
            joined += pieces[k];
        }
        EXPECT_EQ(joined, text);
        const std::vector<_payload> sent = Received(139);
        ASSERT_EQ(sent.size(), before + c.pieces.size());
        for (std::size_t k = 0; k < c.pieces.size(); ++k) {
            // Each piece repeats the user, product, value and total number of parts; the part
            // number, counted from 1, is what tells them apart.
            Requests::BuyShopCash piece;
            ASSERT_TRUE(DecodeRequest(sent[before + k], &piece));
            EXPECT_EQ(piece.uid, static_cast<int>(kUid));
            EXPECT_EQ(piece.product, 6u);
            EXPECT_EQ(piece.parts, c.pieces.size());
            EXPECT_EQ(piece.part, k + 1);
            EXPECT_EQ(piece.value, 31);
        }
        EXPECT_EQ(lobby().cashPieceCount, 0) << "the completion clears the report";
    }
    // An acknowledgement when no piece is left: the purchase failed.
    server.SetReplies(139, {LobbyTestServer::Encode(Replies::ShopCashAcknowledged())}, 1);
    // Nine characters fit in one piece, so the scripted acknowledgement asks for a next piece that
    // does not exist. It stands in place of the completion, and the report must not hang or count
    // as paid.
    lobby().BuyCashProduct(6, "one piece", 31);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(lobby().status, 2);
}

// ---- cached lists

TEST_F(LobbyLoopbackTest, TheCachedFriendAndMailListsAnswerAtOnceAndAreFetchedAgainAfterAClear) {
    lobby().RequestFriendList();
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(Received(28).size(), 1u);
    lobby().RequestFriendList();
    // No frame runs between the request and this check, so the answer can only come from the
    // cached list. The count of two requests further down confirms that this call sent nothing.
    EXPECT_TRUE(Succeeded()) << "at once";
    lobby().ClearFriendList();
    lobby().RequestFriendList();
    // The old entries are gone as soon as the list is cleared, so a screen that reads it during
    // the fetch sees an empty list.
    EXPECT_TRUE(lobby().friendList.empty());
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(Received(28).size(), 2u);
    EXPECT_EQ(lobby().friendList.size(), sample.friends.size());

    lobby().RequestMailList();
    ASSERT_TRUE(WaitDone());
    const std::size_t mails = lobby().mailList.size();
    ASSERT_EQ(mails, sample.mails.size());
    lobby().RequestMailList();
    EXPECT_TRUE(Succeeded());
    EXPECT_EQ(Received(83).size(), 1u);
    // A completed cube puts its reward in the mailbox: the mail list is fetched again.
    lobby().CubeComplete(kUid, 31);
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(lobby().status, 1);
    EXPECT_TRUE(lobby().mailRefetch);
    // The flag overrides the cached list once. It is cleared when the request starts, not when the
    // answer arrives, as the next line checks before any frame.
    lobby().RequestMailList();
    EXPECT_FALSE(lobby().mailRefetch);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(Received(83).size(), 2u);
    EXPECT_EQ(lobby().mailList.size(), mails + 1);
    // The new mail is the last one, and its amount identifies it as the cube's reward.
    EXPECT_EQ(lobby().mailList.back()->amount, 300);
}

// ---- invitations and the ranking

TEST_F(LobbyLoopbackTest, AnInvitationThatDiffersOnlyInItsKeyReplacesTheEarlierOne) {
    Replies::Invitation invitation;
    invitation.inviterUid = kOtherUid;
    invitation.inviterName = "Friendly";
    invitation.host = "127.0.0.1";
    invitation.port = 7300;
    invitation.roomNumber = 42;
    invitation.mapId = 2;
    invitation.playerCount = 4;
    invitation.roomKey = 1001;
    server.PushInvitation(invitation);
    // The second invitation has the same inviter and room. The port changes along with the key, so
    // the checks below can tell which of the two was kept.
    invitation.roomKey = 1002;
    invitation.port = 7301;
    server.PushInvitation(invitation);
    ASSERT_TRUE(Frames([this] { return delivered.Count(104) == 2; }));
    // One room is kept but two messages are queued: the list holds the latest state of a room,
    // while the queue holds each arrival.
    ASSERT_EQ(lobby().invitedRooms.size(), 1u);
    ASSERT_EQ(lobby().GetMessageCount(), 2u);
    // Messages come out in order of arrival, and the first still has its own key although its room
    // entry has been replaced.
    EXPECT_EQ(lobby().PopMessage()->roomKey, 1001);
    const auto second = lobby().PopMessage();
    EXPECT_EQ(second->roomKey, 1002);
    EXPECT_STREQ(second->inviterName, "Friendly");
    // Answered from the stored invitation without a frame. The port 7301 and key 1002 show that
    // joining uses the later one; the earlier key would no longer belong to the room.
    lobby().GetInvitedRoomInfo(42, static_cast<int>(kOtherUid), 0);
    ASSERT_TRUE(Succeeded());
    EXPECT_EQ(lobby().gameServerHost, "127.0.0.1");
    EXPECT_EQ(lobby().gameServerPort, 7301);
    EXPECT_EQ(lobby().gameRoomNumber, 42);
    EXPECT_EQ(lobby().gameRoomKey, 1002);
}

TEST_F(LobbyLoopbackTest, ARankingOfOnePageIsCompleteWithThePlayersOwnRowLast) {
    lobby().RequestRanking(kUid);
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(lobby().status, 1);
    EXPECT_EQ(delivered.Count(149), 1);
    const _RankingInfo& ranking = lobby().rankingInfo;
    EXPECT_TRUE(ranking.complete);
    // The server's neighbours do not include the player; the extra row is the player's own, placed
    // after them.
    ASSERT_EQ(ranking.neighbours.size(), sample.ranking.neighbours.size() + 1);
    for (std::size_t k = 0; k < sample.ranking.neighbours.size(); ++k)
        EXPECT_EQ(ranking.neighbours[k]->name, sample.ranking.neighbours[k].name);
    // The reference is safe to take from back() because the size was required to be at least one
    // just above.
    const _TopRankingInfo& own = *ranking.neighbours.back();
    EXPECT_EQ(own.name, "Player");
    EXPECT_EQ(own.score, 3150);
    EXPECT_EQ(own.rank, 13);
    EXPECT_EQ(own.lordId, 1) << "the lord of the deck card 901";
    EXPECT_EQ(own.countryCode, "CN");
    EXPECT_EQ(ranking.emblemHistory.size(), 2u);
    EXPECT_EQ(ranking.grade, 3);

    // In pages of two: the second answer starts from an empty record.
    server.SetPageSize(2);
    lobby().RequestRanking(kUid);
    ASSERT_TRUE(WaitDone());
    // One delivery from the first request and two pages now. If the second answer were added to
    // the first record, the neighbours and emblems below would be doubled.
    EXPECT_EQ(delivered.Count(149), 3);
    EXPECT_EQ(lobby().rankingInfo.neighbours.size(), sample.ranking.neighbours.size() + 1);
    EXPECT_EQ(lobby().rankingInfo.emblemHistory.size(), 2u);
}

// ---- every page a screen opens

TEST_F(LobbyLoopbackTest, EveryListAScreenOpensArrivesWithTheSampleEntries) {
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<std::size_t()> size;
        std::size_t expected;
    };
    // Where one request fills two lists, both sizes go into one number: 304 means 3 entries in the
    // first and 4 in the second. Recommended and search share the candidate list, and so do the
    // two achievement requests theirs, so each must replace what the one before it left.
    const std::vector<Case> cases = {
        {"friends", [] { lobby().RequestFriendList(); }, [] { return lobby().friendList.size(); }, 7},
        {"recommended", [] { lobby().RecommendFriend(); }, [] { return lobby().candidateList.size(); }, 2},
        {"search", [] { lobby().SearchFriend("Friend"); }, [] { return lobby().candidateList.size(); }, 1},
        {"mail", [] { lobby().RequestMailList(); }, [] { return lobby().mailList.size(); }, 5},
        {"top ranking", [] { lobby().RequestTopRanking(kUid); }, [] { return lobby().topRanking.size(); }, 8},
        {"country ranking", [] { lobby().RequestCountryRanking(kUid, "CN"); },
         [] { return lobby().countryRanking.size(); }, 3},
        {"honor ranking", [] { lobby().RequestHonorRanking(kUid); },
         [] { return lobby().honorRanking.size(); }, 8},
        {"world ranking", [] { lobby().RequestWorldRanking(kUid); },
         [] { return lobby().worldRanking.size(); }, 8},
        {"unification ranking", [] { lobby().RequestUnificationRankingInfo(); },
         [] { return lobby().unificationRanking.size(); }, 3},
        {"cubes", [] { lobby().RequestCubeList(kUid); }, [] { return lobby().cubeList.size(); }, 3},
        {"achievements", [] { lobby().RequestAchievement(); },
         [] { return lobby().completedAchievements.size() * 100 + lobby().achievementProgress.size(); }, 304},
        {"daily achievements", [] { lobby().RequestDailyAchievement(); },
         [] { return lobby().completedAchievements.size() * 100 + lobby().achievementProgress.size(); }, 102},
        {"collection", [] { lobby().RequestCollectList(); },
         [] { return lobby().collectedLords.size() * 100 + lobby().collectedGenerals.size(); }, 304},
    };
    // With three entries per page, the longer lists need several pages: seven friends arrive as 3,
    // 3 and 1.
    server.SetPageSize(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_TRUE(WaitDone());
        EXPECT_EQ(lobby().status, 1);
        EXPECT_EQ(c.size(), c.expected);
    }
    // These lists were filled early in the loop and are still intact after the later requests, so
    // opening one screen does not empty another's list.
    EXPECT_EQ(lobby().topRanking[0]->name, "Kestrel");
    EXPECT_EQ(lobby().unificationRanking[2]->name, "Player");
    EXPECT_EQ(lobby().cubeList[1]->remainSeconds, 1800);
    EXPECT_NE(lobby().GetCollectLordInfo(2), nullptr);
    EXPECT_TRUE(lobby().GetCollectGeneralInfo(13));
    EXPECT_EQ(account().userInfo.rewardCubeState, 2) << "a cube is ready to complete";

    // A text mail in two pieces.
    lobby().RequestMailList();
    // The mail list fetched in the loop is still cached, so the request just above has already
    // ended and this one can start without a wait.
    lobby().ReadMail(5);
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(lobby().status, 1);
    EXPECT_EQ(delivered.Count(242), 2);
    // Both pieces must be there in order; a text replaced by its second piece would fail.
    EXPECT_EQ(lobby().readMailText, sample.mailTexts[5]);
    EXPECT_TRUE(lobby().GetMailInfo(5)->isRead);
}

// ---- gifts, mail and friends: the server's state follows

TEST_F(LobbyLoopbackTest, GiftsAndFriendsChangeTheAccountOnBothSides) {
    // Both lists are loaded first, because the steps below look up entries in them after the
    // server has answered.
    lobby().RequestFriendList();
    ASSERT_TRUE(WaitDone());
    lobby().RequestMailList();
    ASSERT_TRUE(WaitDone());
    // The balances are read before any gift, so the later checks measure what the gifts add.
    const std::uint32_t coin = account().userInfo.coin;
    const std::uint32_t jade = account().userInfo.jade;

    // A lord card gift.
    lobby().AcceptMail(4);
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(lobby().status, 1);
    ASSERT_EQ(lobby().acceptedLordCards.size(), 1u);
    EXPECT_EQ(lobby().acceptedLordCards[0].lordId, 5);
    // The accepted card's uid must also find a card in the account, not just in the list of
    // accepted ones.
    EXPECT_NE(account().GetLordCardInfo(lobby().acceptedLordCards[0].uid), nullptr);

    // Receive all: the coin and cash gifts, not the friend request or the text mail.
    lobby().RequestAllMaill(kUid);
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(lobby().status, 1);
    EXPECT_EQ(lobby().allMailTotals[GIFTTYPE::Coin], 500);
    EXPECT_EQ(lobby().allMailTotals[GIFTTYPE::Cash], 20);
    EXPECT_EQ(account().userInfo.coin, coin + 500);
    // An accepted gift leaves the mail list, while a mail that gives nothing stays.
    EXPECT_EQ(lobby().GetMailInfo(2), nullptr);
    EXPECT_NE(lobby().GetMailInfo(1), nullptr);
    EXPECT_EQ(Stored().user.coin, account().userInfo.coin);

    // Jade to a friend, energy to another, a friend removed.
    lobby().SendJade(sample.friends[1].uid);
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(lobby().status, 1);
    // Sending jade pays the sender too: the player's own jade goes up by 10, and that friend is
    // then blocked for another jade.
    EXPECT_EQ(account().userInfo.jade, jade + 10);
    EXPECT_EQ(lobby().friendList[1]->jadeDisabled, GameLobby::kJadeDisabledValue);
    lobby().SendEnergy(sample.friends[2].uid);
    ASSERT_TRUE(WaitDone());
    // The timer may have counted a few seconds while the frames ran, so a small value is accepted
    // in place of exactly zero.
    EXPECT_LT(lobby().friendList[2]->energySeconds, 5) << "the timer starts again";
    // The first friend is removed last, because its removal moves the others down and the
    // positions 1 and 2 used above would no longer match the sample.
    lobby().CancelFriend(sample.friends[0].uid);
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(lobby().status, 1);
    EXPECT_EQ(lobby().friendList.size(), sample.friends.size() - 1);
    EXPECT_EQ(Stored().friends.size(), sample.friends.size() - 1);

    // A friend request to the other account lands in its mailbox; a second one is refused.
    lobby().RequestFriend(static_cast<int>(kOtherUid));
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(lobby().status, 1);
    // The request is seen from the receiving side: the newest mail of the other account names the
    // player as its sender.
    EXPECT_EQ(Stored(kOtherUid).mails.back().senderUid, static_cast<std::int32_t>(kUid));
    // This request names the player's own id, and the server refuses it with a result of its own.
    lobby().RequestFriend(static_cast<int>(kUid));
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(lobby().status, 2);
    EXPECT_EQ(lobby().result, 11) << "ui_notice_invite_friend_impossible";

    // A coupon: accepted once.
    lobby().CouponInput("SPRING-2024");
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(lobby().status, 1);
    // The same code again: the server remembers that this account used it, and the service reports
    // result 6.
    lobby().CouponInput("SPRING-2024");
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(lobby().status, 2);
    EXPECT_EQ(lobby().result, 6);
}

TEST_F(LobbyLoopbackTest, CardOperationsKeepTheirResultsAndTheServersCardsFollow) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::function<void()> check;
    };
    // The cases run in order on one account, and several use cards up: the mix takes lord card
    // 902, the class-up takes general card 1002 and the sale takes 1003. A new case must use cards
    // that the earlier ones leave behind.
    const std::vector<Case> cases = {
        {"change lord", [] { lobby().ChangeMyLord(902); },
         [] { EXPECT_EQ(account().userInfo.deck.lord, 902u); }},
        {"change dice", [] { lobby().ChangeMyDice(4); }, [] { EXPECT_EQ(account().userInfo.diceId, 4u); }},
        {"mix", [] { lobby().CombineLordCard(6, 902, 903); },
         [] {
             // Zero means that no card came out, so this is checked before the number is looked up
             // in the account.
             EXPECT_NE(lobby().mixResultCard, 0);
             EXPECT_NE(account().GetLordCardInfo(lobby().mixResultCard), nullptr);
             EXPECT_EQ(account().GetLordCardInfo(902), nullptr);
         }},
        {"class up", [] { lobby().ClassUpGeneralCard(1001, {1002}, 0); },
         [] {
             // Counting first matters: reading a missing key with [] would insert an empty
             // pointer, and the next line would follow it. The assertion leaves this function but
             // not the test, which goes on with the next case.
             ASSERT_EQ(lobby().gainedGenerals.count(1001), 1u);
             EXPECT_EQ(lobby().gainedGenerals[1001]->grade, 2);
             EXPECT_EQ(account().GetGeneralCardInfo(1002), nullptr);
         }},
        {"upgrade", [] { lobby().UpgradeGeneralCard(10, false); },
         [] {
             EXPECT_EQ(lobby().upgradeGeneralId, 10);
             EXPECT_EQ(lobby().upgradeLevel, 2);
         }},
        {"sell", [] { lobby().SellGeneralCard({1003}); },
         [] { EXPECT_EQ(account().GetGeneralCardInfo(1003), nullptr); }},
        {"game server", [] { lobby().GetQuickMatchInfo(1, 4); },
         [] {
             EXPECT_EQ(lobby().gameServerHost, "127.0.0.1");
             EXPECT_EQ(lobby().gameServerPort, 7400);
         }},
    };
    // Set before the loop because the last case asks for a game server and expects exactly this
    // address and port.
    server.SetGameServer({"127.0.0.1", 7400});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        ASSERT_TRUE(WaitDone());
        EXPECT_EQ(lobby().status, 1);
        c.check();
    }
    // Compared once at the end: a card removed or added on one side alone in any case above leaves
    // the counts different.
    const auto stored = Stored();
    EXPECT_EQ(stored.generalCards.size(), account().generalCards.size());
    EXPECT_EQ(stored.lordCards.size(), account().lordCards.size());
    // A card the account does not own.
    lobby().ChangeMyLord(5555);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(lobby().status, 2);
}

// ---- what the requests carry

TEST_F(LobbyLoopbackTest, RequestsThatTakeAUserIdCarryThePlayersOwn) {
    struct Case {
        ServerProtocol::command_t request;
        std::function<void()> call;
    };
    // Each call below is given this other account's id, so an id passed through unchanged would
    // show up in the request.
    const int stranger = static_cast<int>(kOtherUid);
    // The three calls on cube 33 are in the order a cube goes through: opened, accelerated,
    // completed. Each must succeed on the player's own cube, so their order matters.
    const std::vector<Case> cases = {
        {149, [=] { lobby().RequestRanking(stranger); }},
        {150, [=] { lobby().RequestTopRanking(stranger); }},
        {201, [=] { lobby().RequestCountryRanking(stranger, "CN"); }},
        {246, [=] { lobby().RequestHonorRanking(stranger); }},
        {247, [=] { lobby().RequestWorldRanking(stranger); }},
        {163, [=] { lobby().RequestCubeList(stranger); }},
        {164, [=] { lobby().CubeOpen(stranger, 33); }},
        {165, [=] { lobby().CubeAccelerate(stranger, 33, 4, 10); }},
        {166, [=] { lobby().CubeComplete(stranger, 33); }},
        {248, [=] { lobby().RequestAllMaill(stranger); }},
        {177, [=] { lobby().RequestAccountInfoBySno(kOtherUid, stranger); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        c.call();
        ASSERT_TRUE(WaitDone());
        EXPECT_EQ(lobby().status, 1);
        // The received requests add up, so the last one is the one just sent; the list must not be
        // empty before back() is used.
        const std::vector<_payload> sent = Received(c.request);
        ASSERT_FALSE(sent.empty());
        // The user id follows the two bytes of the command number.
        EXPECT_EQ(PayloadReader(sent.back()).ReadU32(2), kUid);
    }
    // Here the first argument is the account to look up and is sent as given; just the second, the
    // id of the asking user, is replaced by the player's own.
    EXPECT_EQ(lobby().snoAccountName, "Friendly");
    EXPECT_EQ(Stored(kOtherUid).cubes.size(), 3u) << "the stranger's cubes were not touched";
}

// ---- pushes the server scripts

TEST_F(LobbyLoopbackTest, TheServerPushesAServerMessageAndAchievements) {
    server.PushServerMessage("Maintenance in ten minutes");
    Replies::DailyMissions achievements;
    achievements.completed = 2;
    achievements.achievements[0] = 101;
    achievements.achievements[1] = 102;
    server.Push(achievements);
    // Waits for both pushes, since they are separate payloads and may arrive in different frames.
    ASSERT_TRUE(Frames([this] { return delivered.Count(135) == 1 && delivered.Count(198) == 1; }));
    EXPECT_TRUE(account().hasServerMessage);
    EXPECT_EQ(account().serverMessage, "Maintenance in ten minutes");
    // The server message was pushed first, yet the first message in the lobby queue is the
    // achievements: the server message goes to the account and is not queued here.
    const auto message = lobby().PopMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->achievementCount, 2);
    EXPECT_EQ(message->achievementIds[1], 102);
}

}  // namespace
