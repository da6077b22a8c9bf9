// The rules of an online match over the turn machine's small ring board (TurnRig.h): the bet on the
// remaining players, offered once to a local player who went bankrupt while more than one other seat is
// alive and the round is at most the last betting round; a resumed match, which skips the opening shows
// and makes its first hand-over itself; and leaving early with the rewards held, or without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/Modes/GameLogic.h"
#include "Common/Classes/Game/Logic/TurnRig.h"

namespace {

class OnlineRulesTest : public turntest::TurnRig {
public:
    static constexpr int kLocal = 1;

    void SetUp() override {
        TurnRig::SetUp();
        if (HasFatalFailure()) return;
        mf.match->SetLocalUserId(kLocal);
        mf.match->GetPlayerData_NConst(kLocal)->SetType(EPlayerType::Local);
        logic.reset();
        online = std::make_shared<GameLogic>(&set, nullptr);
        logic = online;
        logic->Initialize(writer);
    }
    void TearDown() override {
        online.reset();
        TurnRig::TearDown();
    }
    void GoBankrupt(int player) {
        GamePlayerData* seat = mf.match->GetPlayerData_NConst(player);
        seat->SetMilitary(0);
        seat->UpdateBankruptcy();
    }

    std::shared_ptr<GameLogic> online;
};

using S = GameLogicBase::EGameStatus;

struct BetCase {
    const char* what;
    int round;
    int bankrupt;         // the seat that goes bankrupt
    int alreadyBankrupt;  // another seat out before it (0: none)
    bool offered;
};

class OnlineBetTest : public OnlineRulesTest, public ::testing::WithParamInterface<BetCase> {};

TEST_P(OnlineBetTest, TheBetIsOfferedToALocalSeatBankruptByTheLastBettingRound) {
    const BetCase& c = GetParam();
    mf.match->GetGameStatus().SetRound(c.round);
    if (c.alreadyBankrupt != 0) {
        GoBankrupt(c.alreadyBankrupt);
        EXPECT_TRUE(online->CheckBankruptcy(c.alreadyBankrupt, false));
    }
    GoBankrupt(c.bankrupt);
    EXPECT_TRUE(online->CheckBankruptcy(c.bankrupt, false));
    EXPECT_EQ(online->IsBettingPending(), c.offered);
    EXPECT_EQ(online->WasBettingOffered(), c.offered);
}

INSTANTIATE_TEST_SUITE_P(Cases, OnlineBetTest,
                         ::testing::Values(BetCase{"round 15", 15, OnlineRulesTest::kLocal, 0, true},
                                           BetCase{"round 1", 1, OnlineRulesTest::kLocal, 0, true},
                                           BetCase{"round 16", 16, OnlineRulesTest::kLocal, 0, false},
                                           BetCase{"one other seat alive", 10, OnlineRulesTest::kLocal, 2,
                                                   false},
                                           BetCase{"a remote seat", 10, 2, 0, false}));

TEST_F(OnlineRulesTest, ASecondBankruptcyReportDoesNotOfferTheBetAgain) {
    mf.match->GetGameStatus().SetRound(3);
    GoBankrupt(kLocal);
    ASSERT_TRUE(online->CheckBankruptcy(kLocal, false));
    ASSERT_TRUE(online->IsBettingPending());
    // The winner check shows the bet and consumes the offer.
    online->CheckGameFinish(false);
    EXPECT_FALSE(online->IsBettingPending());
    EXPECT_TRUE(online->CheckBankruptcy(kLocal, false)) << "still bankrupt";
    EXPECT_FALSE(online->IsBettingPending()) << "offered once a match";
    EXPECT_TRUE(online->WasBettingOffered());
    // A new match offers it again.
    online->Clear();
    EXPECT_FALSE(online->WasBettingOffered());
}

TEST_F(OnlineRulesTest, AResumedMatchSkipsTheShowsAndMakesItsFirstHandOverItself) {
    // The server's next throw is already in when the resumed match starts: the hand-over made here
    // must come before it.
    DiceReply(turntest::WalkFromStart(2));
    online->SetRejoined(true);
    logic->Start();
    std::vector<int> statuses;
    ASSERT_TRUE(RunUntil(
        [&] {
            statuses.push_back(logic->GetStatus());
            return dice.throws > 0;
        },
        300))
        << "the throw that was waiting is played after the hand-over";
    for (const int shown : {S::WinningRequirement, S::Opening})
        EXPECT_EQ(std::count(statuses.begin(), statuses.end(), shown), 0) << "status " << shown;
    EXPECT_EQ(popUps.Count(24), 0) << "no turn order";
    EXPECT_EQ(listener->Count("sync"), 0) << "the first hand-over asks the server nothing";
    EXPECT_FALSE(online->IsRejoined());
    // The next hand-over is the server's again.
    online->RequestSyncTurn();
    EXPECT_EQ(listener->Count("sync"), 1);
}

TEST_F(OnlineRulesTest, AFreshMatchOpensWithItsShows) {
    logic->Start();
    ASSERT_TRUE(RunToStatus(S::WinningRequirement, 50));
    EXPECT_EQ(listener->Count("sync"), 0);
}

// The in-game interface of an online match, its exit control pressed.
class ExitUI : public turntest::FakeUI, public IOnlineMatchUI {
public:
    bool GetJoin() const override { return false; }
    bool GetExit() const override { return exit; }
    void hideAI(int) override {}
    void showExit(int player) override { exitShownFor.push_back(player); }
    void SetBettingOpen(bool) override {}
    bool exit = false;
    std::vector<int> exitShownFor;
};

class ExitPopUps : public turntest::FakePopUps {
public:
    std::shared_ptr<IMatchPopUp> ShowExitResult(const GameRewardReplyData& reward) override {
        shownRewards.push_back(reward.values[0]);
        return Make(45);
    }
    std::vector<int> shownRewards;
};

class OnlineExitTest : public OnlineRulesTest, public ::testing::WithParamInterface<bool> {
public:
    void SetUp() override {
        OnlineRulesTest::SetUp();
        exitPopUps.closeFrames[45] = -1;
        set.inGameUI = &exitUi;
        set.popUps = &exitPopUps;
    }
    ExitUI exitUi;
    ExitPopUps exitPopUps;
};

TEST_P(OnlineExitTest, LeavingEarlyShowsTheHeldRewardsOrLeavesAtOnceWithoutThem) {
    const bool held = GetParam();
    logic->Start();
    if (held) {
        GameRewardReplyData reward;
        reward.values[0] = 321;
        EXPECT_TRUE(online->UpdateCommunicationData(EReply::GameReward, &reward));
        EXPECT_EQ(exitUi.exitShownFor, std::vector<int>{kLocal}) << "the exit control comes with them";
    }
    exitUi.exit = true;
    online->Update(kDt);
    EXPECT_TRUE(online->IsExitRequested());
    EXPECT_EQ(session.endGames, 0) << "the exit waits for the next winner check";
    online->CheckGameFinish(false);
    EXPECT_EQ(logic->GetStatus(), S::End);
    if (held) {
        EXPECT_EQ(exitPopUps.shownRewards, std::vector<int>{321});
        ASSERT_EQ(exitPopUps.Count(45), 1);
        online->Update(kDt);
        EXPECT_EQ(session.endGames, 0) << "the match is left once the rewards are closed";
        exitPopUps.Last(45)->Close();
    } else {
        EXPECT_TRUE(exitPopUps.shownRewards.empty()) << "nothing to show";
    }
    online->Update(kDt);
    EXPECT_EQ(session.endGames, 1) << "the match is left";
}

INSTANTIATE_TEST_SUITE_P(Rewards, OnlineExitTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Held") : std::string("NotYetCome");
                         });

}  // namespace
