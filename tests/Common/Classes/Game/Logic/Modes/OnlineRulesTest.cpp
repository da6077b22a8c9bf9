// The rules of an online match over the turn machine's small ring board (TurnRig.h): the bet on the
// remaining players, offered once to a local player who went bankrupt while more than one other seat is
// alive and the round is at most the last betting round.
#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
