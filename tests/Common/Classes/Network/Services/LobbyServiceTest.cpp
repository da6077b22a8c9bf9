// The lobby service without a server: what each request keeps before it goes out, the prices of
// purchases, the purchase report's piece count, the friend timers and their carry, the tutorial's reward
// list, the local look-ups and what Clear() keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Classes/Network/Services/LobbyTestSupport.h"

namespace {

using Command = GameLobbyType::ECommand;

// Drives the one lobby object directly: each test puts state into its public fields, calls a
// request or local operation, and reads the fields back. No test here delivers an answer, so a
// sent request is recognised by its command staying set while status is still 0. Where a request
// can finish by itself, from a cached list or by refusing its input, the test asks Done() or
// Succeeded() instead. Tests that touch the account or the running timers call LogIn() first.
class LobbyServiceTest : public lobbytest::LobbyTablesTest {};

// Builds a friend with just the two fields the timer and look-up tests compare; the remaining
// fields keep their defaults, so a test that depends on another one sets it itself.
std::shared_ptr<_FriendInfo> Friend(std::int32_t uid, std::int32_t seconds) {
    auto entry = std::make_shared<_FriendInfo>();
    entry->uid = uid;
    entry->energySeconds = seconds;
    return entry;
}

// Pins the idle numbers that other tests lean on: the tutorial test compares command with 82 again
// to show that nothing was sent.
TEST_F(LobbyServiceTest, TheIdleValuesAreThoseOfClear) {
    EXPECT_EQ(lobby().command, 82);
    EXPECT_EQ(lobby().result, 17);
    EXPECT_EQ(lobby().status, 0);
    EXPECT_EQ(lobby().costType, GameLobby::kNoCostType);
}

// Works row by row: dirty the fields, make the call, check the command, then run the row's own
// check. The rows share one lobby that is not cleared between them, so the refill before each call
// is what keeps them independent.
TEST_F(LobbyServiceTest, EachRequestKeepsWhatItsAnswerNeedsAndLeavesItsCommandPending) {
    struct Case {
        const char* what;
        // The callables capture nothing, so lobby() has to stay reachable without the test object.
        std::function<void()> call;
        int command;
        std::function<void()> check;
    };
    // Rows that share a command differ in their arguments: both upgrades send UpgradeGeneralCard,
    // and the kept ids 38 and 40 tell them apart. The two HSP rows have no fields to check; they
    // show that the second argument picks the command, 0 giving BuyCashProduct and 2 giving
    // BuyHSPCashProductValue.
    const std::vector<Case> cases = {
        {"select new user card", [] { lobby().SelectNewUserCard(3); }, Command::SelectNewUserCard,
         [] {
             // A request without a price must wipe the cost left by an earlier one; the loop sets
             // type 0 and amount 5 just before the call.
             EXPECT_EQ(lobby().costType, GameLobby::kNoCostType);
             EXPECT_EQ(lobby().costAmount, 0);
         }},
        {"deck",
         [] {
             lobby().ChangeMyGeneral(901, {1001, 1002});
         },
         Command::ChangeMyGeneral,
         [] {
             // The deck is kept at request time, so that the lord card and the generals, in the
             // order given, are still at hand once the call has returned.
             EXPECT_EQ(lobby().deckLordCard, 901);
             EXPECT_EQ(lobby().deckGenerals, (std::vector<std::int32_t>{1001, 1002}));
         }},
        {"compose",
         [] {
             lobby().ComposeLordCard(901, {902, 903});
         },
         Command::ComposeLordCard,
         [] {
             EXPECT_EQ(lobby().composeTarget, 901);
             EXPECT_EQ(lobby().composeMaterials, (std::vector<std::int32_t>{902, 903}));
         }},
        {"mix", [] { lobby().CombineLordCard(5, 902, 903); }, Command::CombineLordCard,
         [] {
             // The result was 5 before the call and must drop to 0, or the previous mix could be
             // read as the outcome of this one. The two ingredient cards are kept in argument
             // order.
             EXPECT_EQ(lobby().mixResultCard, 0);
             EXPECT_EQ(lobby().mixCardA, 902);
             EXPECT_EQ(lobby().mixCardB, 903);
         }},
        {"promote", [] { lobby().PromoteLordCard(904, 1); }, Command::PromoteLordCard,
         [] {
             // Same pattern as the mix: the old outcome 5 is wiped while the card being promoted
             // is remembered.
             EXPECT_EQ(lobby().promotedLordId, 0);
             EXPECT_EQ(lobby().promoteCard, 904);
         }},
        {"class up", [] { lobby().ClassUpGeneralCard(1001, {1002}, 1); }, Command::ClassUpGeneralCard,
         [] {
             EXPECT_EQ(lobby().classUpTarget, 1001);
             EXPECT_EQ(lobby().classUpMaterials, (std::vector<std::int32_t>{1002}));
         }},
        {"upgrade", [] { lobby().UpgradeGeneralCard(38, true); }, Command::UpgradeGeneralCard,
         [] { EXPECT_EQ(lobby().upgradeGeneralId, 38); }},
        {"perfect upgrade", [] { lobby().PerfectUpgradeGeneralCard(40); }, Command::UpgradeGeneralCard,
         [] { EXPECT_EQ(lobby().upgradeGeneralId, 40); }},
        {"sell lords", [] { lobby().SellLordCard({902}); }, Command::SellLordCard,
         [] { EXPECT_EQ(lobby().soldLordCards, (std::vector<std::int32_t>{902})); }},
        {"sell generals", [] { lobby().SellGeneralCard({1003}); }, Command::SellGeneralCard,
         [] { EXPECT_EQ(lobby().soldGeneralCards, (std::vector<std::int32_t>{1003})); }},
        {"cup upgrade", [] { lobby().RequestCupUpgrade(3); }, Command::RequestCupUpgrade,
         [] {
             // All three outcome fields were set beforehand (true, 2, 2). The requested 3 shows up
             // in none of them, so they hold the outcome and not the request.
             EXPECT_FALSE(lobby().cupUpgradeFlag);
             EXPECT_EQ(lobby().cupUpgradeLevel, 0);
             EXPECT_EQ(lobby().cupUpgradeCupId, 0);
         }},
        {"jade", [] { lobby().SendJade(901); }, Command::SendJade,
         [] { EXPECT_EQ(lobby().jadeTargetUid, 901); }},
        {"accept jade", [] { lobby().AcceptJade(902); }, Command::AcceptJade,
         [] { EXPECT_EQ(lobby().jadeTargetUid, 902); }},
        {"cancel friend", [] { lobby().CancelFriend(903); }, Command::CancelFriend,
         [] { EXPECT_EQ(lobby().cancelFriendUid, 903); }},
        {"search", [] { lobby().SearchFriend("Ast"); }, Command::SearchFriend,
         [] { EXPECT_TRUE(lobby().candidateList.empty()); }},
        {"recommend", [] { lobby().RecommendFriend(); }, Command::RecommendFriend,
         [] { EXPECT_TRUE(lobby().candidateList.empty()); }},
        {"read mail", [] { lobby().ReadMail(12); }, Command::ReadMail,
         [] { EXPECT_EQ(lobby().readMailId, 12); }},
        {"accept mail", [] { lobby().AcceptMail(12); }, Command::AcceptMail,
         [] {
             // Both containers held one entry before the call; leaving them filled would mix the
             // gains of an earlier mail with those of this one.
             EXPECT_TRUE(lobby().acceptedLordCards.empty());
             EXPECT_TRUE(lobby().gainedGenerals.empty());
         }},
        {"receive all", [] { lobby().RequestAllMaill(0); }, Command::RequestAllMail,
         [] { EXPECT_TRUE(lobby().allMailTotals.empty()); }},
        {"top ranking", [] { lobby().RequestTopRanking(0); }, Command::RequestTopRanking,
         [] { EXPECT_TRUE(lobby().topRanking.empty()); }},
        {"achievements", [] { lobby().RequestAchievement(); }, Command::RequestAchievement,
         [] {
             EXPECT_TRUE(lobby().completedAchievements.empty());
             EXPECT_TRUE(lobby().achievementProgress.empty());
         }},
        {"collection", [] { lobby().RequestCollectList(); }, Command::RequestCollectList,
         [] {
             EXPECT_TRUE(lobby().collectedLords.empty());
             EXPECT_TRUE(lobby().collectedGenerals.empty());
         }},
        {"cubes", [] { lobby().RequestCubeList(0); }, Command::RequestCubeList,
         [] { EXPECT_TRUE(lobby().cubeList.empty()); }},
        {"cube accelerate", [] { lobby().CubeAccelerate(0, 31, 4, 12); }, Command::CubeAccelerate,
         [] {
             // The last two arguments are the cost type and amount, and they replace the 0 and 5
             // set before the call.
             EXPECT_EQ(lobby().costType, 4);
             EXPECT_EQ(lobby().costAmount, 12);
         }},
        {"single reward", [] { lobby().GetSingleReward(1, 2, 3); }, Command::GetSingleReward,
         [] { EXPECT_TRUE(lobby().rewardList.empty()); }},
        {"rental", [] { lobby().RentalDiceProduct(7, 0, 1, 20); }, Command::RentalDiceProduct,
         [] {
             // The rental keeps the caller's price of 20 as it is, with cost type 1 taken from the
             // argument before it.
             EXPECT_EQ(lobby().costType, 1);
             EXPECT_EQ(lobby().costAmount, 20);
         }},
        {"HSP purchase", [] { lobby().BuyHSPCashProduct(5, 0); }, Command::BuyCashProduct, [] {}},
        {"HSP purchase with a value", [] { lobby().BuyHSPCashProduct(5, 2); },
         Command::BuyHSPCashProductValue, [] {}},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows fail at the same source lines.
        SCOPED_TRACE(c.what);
        // What a request empties holds something before.
        lobby().candidateList = {Friend(1, 0)};
        // Assignment replaces the whole list, so each row starts with exactly one entry however
        // the previous row left it.
        lobby().rewardList = {_rewardInfo()};
        lobby().topRanking = {std::make_shared<_TopRankingInfo>()};
        lobby().completedAchievements = {1};
        lobby().achievementProgress = {std::make_shared<_AchievementProgressInfo>()};
        lobby().collectedLords = {std::make_shared<_CollectListInfo>()};
        lobby().collectedGenerals = {1};
        lobby().cubeList = {std::make_shared<_CubeInfo>()};
        lobby().allMailTotals = {{2, 1}};
        lobby().acceptedLordCards = {_InvenLordCardInfo()};
        lobby().gainedGenerals[1] = std::make_shared<_InvenGeneralCardInfo>();
        lobby().mixResultCard = 5;
        lobby().promotedLordId = 5;
        lobby().cupUpgradeFlag = true;
        lobby().cupUpgradeLevel = 2;
        lobby().cupUpgradeCupId = 2;
        // The amount 5 equals none of the amounts the rows expect (0, 12 and 20), so a request
        // that forgets to write its cost is noticed.
        lobby().costType = 0;
        lobby().costAmount = 5;
        c.call();
        // Status is 0 when idle as well, so it only shows that the request has not finished; the
        // command check below shows that it was started.
        EXPECT_EQ(lobby().status, 0);
        EXPECT_EQ(lobby().command, c.command);
        c.check();
    }
}

// Separates three price sources: a shop row that overrides the caller's amount, a failed look-up
// that falls back to it, and purchases that make no look-up at all.
TEST_F(LobbyServiceTest, APurchaseKeepsItsCostAndTakesTheShopRowsPriceWhereItLooksOneUp) {
    struct Case {
        const char* what;
        std::function<void()> buy;
        int command;
        int costType;
        int costAmount;
    };
    // Lord pack 2 is passed 50 but costs 120 by its row, while packs 5 and 99 find no price and
    // keep the caller's 50 and 70. A last argument of 2 turns cost type 1 into 5 for lord and
    // general packs; 0 leaves it alone. Dice, passed 1, end at the row's 9, and cup row 77 does
    // not exist, so 33 stays.
    const std::vector<Case> cases = {
        {"lord pack paid with real money", [] { lobby().BuyLordProduct(2, 1, 50, 2); },
         Command::BuyLordProduct, 5, 120},
        {"lord pack for cash", [] { lobby().BuyLordProduct(2, 1, 50, 0); }, Command::BuyLordProduct, 1, 120},
        {"lord pack listed in no shop", [] { lobby().BuyLordProduct(5, 1, 50, 0); }, Command::BuyLordProduct,
         1, 50},
        {"unknown lord pack", [] { lobby().BuyLordProduct(99, 0, 70, 0); }, Command::BuyLordProduct, 0, 70},
        {"general pack: no look-up", [] { lobby().BuyGeneralProduct(2, 1, 40, 2); },
         Command::BuyGeneralProduct, 5, 40},
        {"coin", [] { lobby().BuyCoinProduct(7, 1, 1); }, Command::BuyCoinProduct, 1, 30},
        {"energy", [] { lobby().BuyEnergyProduct(8, 1, 1); }, Command::BuyEnergyProduct, 1, 15},
        {"dice by row", [] { lobby().BuyDiceProduct(9, 0, 1, 1); }, Command::BuyDiceProduct, 1, 9},
        {"cup by a row that does not exist", [] { lobby().BuyCupProduct(77, 0, 1, 33); },
         Command::BuyCupProduct, 1, 33},
        {"experience boost by row", [] { lobby().BuyExpBoostProduct(4, 1, 0, 1); },
         Command::BuyExpBoostProduct, 0, 30},
        {"VIP lord", [] { lobby().BuyVipLordProduct(11, 1, 1); }, Command::BuyVipProduct, 1, 75},
        {"VIP dice by row", [] { lobby().BuyVipDiceProduct(3, 1, 1, 1); }, Command::BuyVipProduct, 1, 120},
        {"peach: no look-up", [] { lobby().BuyPeach(0, 1, 4, 8); }, Command::BuyPeach, 4, 8},
        {"elixir", [] { lobby().BuyElixir(0, 1, 4, 9); }, Command::BuyElixir, 4, 9},
        {"flag", [] { lobby().BuyFlag(0, 1, 4, 10); }, Command::BuyFlag, 4, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leftovers from an earlier purchase are put in place so that every row starts from the
        // same non-empty state.
        lobby().boughtItems = {std::make_shared<_InventoryInfo>()};
        lobby().boughtLordCards[1] = std::make_shared<_InvenLordCardInfo>();
        c.buy();
        EXPECT_EQ(lobby().command, c.command);
        EXPECT_EQ(lobby().costType, c.costType);
        EXPECT_EQ(lobby().costAmount, c.costAmount);
    }
    // The emptying is checked here on one purchase of each kind: dice for boughtItems and a lord
    // pack for boughtLordCards. Both lists are refilled first, because the loop's purchases may
    // already have emptied them.
    lobby().boughtItems = {std::make_shared<_InventoryInfo>()};
    lobby().BuyDiceProduct(9, 0, 1, 1);
    EXPECT_TRUE(lobby().boughtItems.empty());
    lobby().boughtLordCards[1] = std::make_shared<_InvenLordCardInfo>();
    lobby().BuyLordProduct(2, 1, 1, 0);
    EXPECT_TRUE(lobby().boughtLordCards.empty());
}

// The count is the length divided by 479, rounded up, but at least one, so an empty report still
// goes out as one piece.
TEST_F(LobbyServiceTest, APurchaseReportIsCountedInPiecesWithoutWrappingOnAnEmptyText) {
    struct Case {
        // Unsigned like a string's length: rounding up by way of length minus one would turn 0
        // into a huge number, which is why 0 is a row of its own.
        std::size_t length;
        int pieces;
    };
    // The lengths sit on both sides of each boundary: 479 fills one piece and 480 needs a second;
    // 958 is exactly two pieces and 959 starts a third.
    for (const Case& c : std::vector<Case>{{0, 1}, {1, 1}, {479, 1}, {480, 2}, {958, 2}, {959, 3}}) {
        SCOPED_TRACE(c.length);
        lobby().BuyCashProduct(4, std::string(c.length, 'r'), 9);
        EXPECT_EQ(lobby().command, Command::BuyCashProduct);
        EXPECT_EQ(lobby().status, 0);
        EXPECT_EQ(lobby().cashPieceCount, c.pieces);
        EXPECT_EQ(lobby().cashPieceIndex, 1) << "the first piece went out";
        EXPECT_EQ(lobby().cashProductId, 4);
        EXPECT_EQ(lobby().cashPurchaseValue, 9);
    }
    // More pieces than the request numbers (one byte) fail at once instead of wrapping the count.
    lobby().BuyCashProduct(4, std::string(479 * 256, 'r'), 9);
    // 479 * 256 characters make 256 pieces, one more than a byte can number. A byte count wrapped
    // from 256 would read 0 too, so it is Done() with status 2 that proves the refusal.
    EXPECT_TRUE(Done());
    EXPECT_EQ(lobby().status, 2);
    EXPECT_EQ(lobby().cashPieceCount, 0);
}

// Update() gets fractions of a second while energySeconds holds whole ones; the remainder is kept
// in friendSecondsCarry so that short frames are not lost.
TEST_F(LobbyServiceTest, TheFriendTimersCarryTheFractionAndRunOnlyWhileLoggedIn) {
    lobby().friendList = {Friend(1, 10), Friend(2, 0)};
    lobby().Update(0.4f);
    lobby().Update(0.4f);
    lobby().Update(0.4f);
    EXPECT_EQ(lobby().friendList[0]->energySeconds, 10) << "not logged in";
    // The 1.2 seconds passed before login are dropped and not saved up, otherwise the friends
    // would jump ahead at the first update after login.
    EXPECT_FLOAT_EQ(lobby().friendSecondsCarry, 0.0f);

    LogIn(PlainUser());
    lobby().friendList = {Friend(1, 10), Friend(2, 0)};
    lobby().Update(0.4f);
    lobby().Update(0.4f);
    EXPECT_EQ(lobby().friendList[0]->energySeconds, 10);
    lobby().Update(0.4f);
    EXPECT_EQ(lobby().friendList[0]->energySeconds, 11) << "the third call completes a second";
    EXPECT_EQ(lobby().friendList[1]->energySeconds, 1);
    // Three steps of 0.4 make 1.2: one second is handed out and 0.2 remains. The comparison needs
    // a tolerance because 0.4f is not exact.
    EXPECT_NEAR(lobby().friendSecondsCarry, 0.2f, 1e-5);
    // One long step can hand out several seconds: 0.2 + 2.9 = 3.1, so 11 becomes 14 and 0.1 stays
    // behind.
    lobby().Update(2.9f);
    EXPECT_EQ(lobby().friendList[0]->energySeconds, 14);
    EXPECT_NEAR(lobby().friendSecondsCarry, 0.1f, 1e-5);

    // Without the game configuration the seconds wait in the carry.
    DataManager::DestroyInstance();
    // 0.1 + 1.5 = 1.6, so the carry may exceed one whole second while the friends stand still.
    lobby().Update(1.5f);
    EXPECT_EQ(lobby().friendList[0]->energySeconds, 14);
    EXPECT_NEAR(lobby().friendSecondsCarry, 1.6f, 1e-5);
}

// The list holds uid 1 twice to show that the uid operations do not stop at the first match.
// Unlike Update(), these operations work here without a login.
TEST_F(LobbyServiceTest, TheFriendTimerOperationsActOnTheirFriends) {
    lobby().friendList = {Friend(1, 50), Friend(2, 60), Friend(1, 70)};
    for (const auto& f : lobby().friendList)
        f->jadeFlag = true;
    lobby().SetEnergyTimeDiable(1);
    EXPECT_EQ(lobby().friendList[0]->energySeconds, 0);
    EXPECT_EQ(lobby().friendList[1]->energySeconds, 60);
    EXPECT_EQ(lobby().friendList[2]->energySeconds, 0) << "every friend with that uid";
    // Stores the given 5 in jadeDisabled of the matching friend alone; the All variant below
    // writes its value without looking at the uid.
    lobby().SetJadeTimeDisable(2, 5);
    EXPECT_EQ(lobby().friendList[1]->jadeDisabled, 5);
    EXPECT_EQ(lobby().friendList[0]->jadeDisabled, 0);
    lobby().SetJadeTimeDisableAll(7);
    EXPECT_EQ(lobby().friendList[0]->jadeDisabled, 7);
    // Enabling means lowering jadeFlag, which is why the flags were all raised at the start.
    lobby().SetJadeEnable(2);
    EXPECT_FALSE(lobby().friendList[1]->jadeFlag);
    EXPECT_TRUE(lobby().friendList[0]->jadeFlag);
    lobby().SetJadeEnableAll();
    EXPECT_FALSE(lobby().friendList[0]->jadeFlag);
    // Adds whole seconds directly, 60 to 63, with no carry involved.
    lobby().AdjustTime(3);
    EXPECT_EQ(lobby().friendList[1]->energySeconds, 63);
}

TEST_F(LobbyServiceTest, TheTutorialRewardListIsFilledFromItsStage) {
    LogIn(PlainUser());
    // The card has to be in the account before the fill, because the fill also raises that card's
    // experience.
    GiveLordCard(10, 2);  // the deck lord card, grade 2 in the tables
    lobby().FillTutorialRewardTemporary(true);
    // Asserted, not just expected: the lines below index up to 2 and would read past the end of a
    // shorter list.
    ASSERT_EQ(lobby().rewardList.size(), 3u);
    EXPECT_EQ(lobby().rewardList[0].kind, SERVER_REWARD_TYPE::UserExp);
    EXPECT_EQ(lobby().rewardList[0].amount, 100);
    EXPECT_EQ(lobby().rewardList[1].kind, SERVER_REWARD_TYPE::LordExp);
    EXPECT_EQ(lobby().rewardList[2].kind, SERVER_REWARD_TYPE::LordCard);
    EXPECT_EQ(lobby().rewardList[2].amount, 2);
    EXPECT_EQ(lobby().rewardList[2].itemId, 2) << "the deck lord's lord id";
    EXPECT_EQ(lobby().rewardList[2].rewardValue, 0);
    EXPECT_EQ(account().GetLordCardInfo(10)->exp, 40) << "the stage's lord experience";

    // The second fill replaces the list: two entries remain, not five.
    lobby().FillTutorialRewardTemporary(false);
    ASSERT_EQ(lobby().rewardList.size(), 2u);
    EXPECT_EQ(lobby().rewardList[0].kind, SERVER_REWARD_TYPE::LordExp);
    EXPECT_EQ(lobby().rewardList[1].kind, SERVER_REWARD_TYPE::Coin);
    EXPECT_EQ(lobby().rewardList[1].amount, 1500);
    // The card went from 40 to 100, so each call changes the account as well as the list; filling
    // the same stage again is not a harmless repeat.
    EXPECT_EQ(account().GetLordCardInfo(10)->exp, 100);
    EXPECT_EQ(lobby().command, 82) << "sends nothing";
}

// A list marked fresh makes the request succeed on the spot with its contents untouched; otherwise
// the list is emptied and the command goes out.
TEST_F(LobbyServiceTest, TheCachedListsAnswerAtOnceUntilTheyAreCleared) {
    lobby().friendListFresh = true;
    lobby().friendList = {Friend(1, 0)};
    lobby().RequestFriendList();
    EXPECT_TRUE(Succeeded());
    EXPECT_EQ(lobby().friendList.size(), 1u);
    lobby().ClearFriendList();
    lobby().RequestFriendList();
    EXPECT_EQ(lobby().command, Command::RequestFriendList);
    EXPECT_TRUE(lobby().friendList.empty()) << "emptied before it is asked for again";

    lobby().mailListFresh = true;
    lobby().mailList = {std::make_shared<_MailInfo>()};
    lobby().RequestMailList();
    EXPECT_TRUE(Succeeded());
    // The test leaves mailListFresh alone here, so it is the refetch flag that gets past the
    // cached list.
    lobby().mailRefetch = true;
    lobby().RequestMailList();
    EXPECT_EQ(lobby().command, Command::RequestMailList);
    // The request lowers the flag itself; left up, it would force every later request out too.
    EXPECT_FALSE(lobby().mailRefetch);
    EXPECT_TRUE(lobby().mailList.empty());
}

TEST_F(LobbyServiceTest, TheLocalLookUpsFindWhatExistsAndNothingElse) {
    auto mail = std::make_shared<_MailInfo>();
    mail->mailId = 4;
    lobby().mailList = {mail, std::make_shared<_MailInfo>()};
    EXPECT_EQ(lobby().GetMailInfo(4), mail);
    EXPECT_EQ(lobby().GetMailInfo(5), nullptr);
    lobby().RemoveMailInfo(7);
    EXPECT_EQ(lobby().mailList.size(), 2u);
    // The second mail was made with default fields and so has id 0; this removes it and leaves
    // mail 4.
    lobby().RemoveMailInfo(0);
    EXPECT_EQ(lobby().mailList.size(), 1u);
    // The remaining mail has id 4 and still survives, so the argument is not matched against mail
    // ids.
    lobby().RemoveAllMailList(4);
    EXPECT_EQ(lobby().mailList.size(), 1u);

    lobby().candidateList = {Friend(1, 0), Friend(2, 0)};
    // Works on candidateList and takes a position, not a uid: 2 is past the end of two entries and
    // does nothing, then 0 removes the first, leaving uid 2. Matching by uid would have left uid 1
    // instead.
    lobby().RemoveFriendList(2);
    lobby().RemoveFriendList(0);
    ASSERT_EQ(lobby().candidateList.size(), 1u);
    EXPECT_EQ(lobby().candidateList[0]->uid, 2);

    auto lord = std::make_shared<_CollectListInfo>();
    lord->lordId = 6;
    lobby().collectedLords = {lord};
    lobby().collectedGenerals = {38};
    EXPECT_EQ(lobby().GetCollectLordInfo(6), lord);
    EXPECT_EQ(lobby().GetCollectLordInfo(7), nullptr);
    EXPECT_TRUE(lobby().GetCollectGeneralInfo(38));
    EXPECT_FALSE(lobby().GetCollectGeneralInfo(40));

    lobby().TutorialCubeOpen();  // an empty list: nothing
    lobby().cubeList = {std::make_shared<_CubeInfo>(), std::make_shared<_CubeInfo>()};
    // Opens the first cube only, and the empty list above shows that it checks for one before
    // touching it.
    lobby().TutorialCubeOpen();
    EXPECT_TRUE(lobby().cubeList[0]->opened);
    EXPECT_FALSE(lobby().cubeList[1]->opened);
}

// Every field gets a non-idle value first, so both halves mean something: what must be reset and
// what must survive. The cube list, rankingInfo and classUpTarget belong to the survivors as well.
// A field newly added to the lobby needs a place in one of the two groups.
TEST_F(LobbyServiceTest, ClearEmptiesTheSessionAndKeepsTheRankingsAndCollection) {
    lobby().friendList = {Friend(1, 0)};
    lobby().mailList = {std::make_shared<_MailInfo>()};
    lobby().gameServerHost = "10.0.0.1";
    lobby().gameServerPort = 3;
    lobby().gameRoomNumber = 4;
    lobby().gameRoomKey = 5;
    lobby().costType = 1;
    lobby().costAmount = 9;
    lobby().friendListFresh = true;
    lobby().webPageOpen = true;
    lobby().cashPieceCount = 2;
    lobby().readMailText = "text";
    lobby().topRanking = {std::make_shared<_TopRankingInfo>()};
    lobby().cubeList = {std::make_shared<_CubeInfo>()};
    lobby().collectedGenerals = {38};
    lobby().rankingInfo.complete = true;
    lobby().classUpTarget = 12;
    lobby().Clear();
    EXPECT_TRUE(lobby().friendList.empty());
    EXPECT_TRUE(lobby().mailList.empty());
    EXPECT_TRUE(lobby().gameServerHost.empty());
    // The ports and room values were 3, 4 and 5, so a single one left over would already make the
    // sum differ from 0.
    EXPECT_EQ(lobby().gameServerPort + lobby().gameRoomNumber + lobby().gameRoomKey, 0);
    EXPECT_EQ(lobby().costType, GameLobby::kNoCostType);
    EXPECT_EQ(lobby().costAmount, 0);
    EXPECT_FALSE(lobby().friendListFresh);
    EXPECT_FALSE(lobby().webPageOpen);
    EXPECT_EQ(lobby().cashPieceCount, 0);
    EXPECT_TRUE(lobby().readMailText.empty());
    EXPECT_EQ(lobby().topRanking.size(), 1u);
    EXPECT_EQ(lobby().cubeList.size(), 1u);
    EXPECT_EQ(lobby().collectedGenerals.size(), 1u);
    EXPECT_TRUE(lobby().rankingInfo.complete);
    EXPECT_EQ(lobby().classUpTarget, 12);
}

}  // namespace
