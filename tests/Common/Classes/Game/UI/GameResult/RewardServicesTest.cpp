// The offline reward services answer as the game server answers a single-player game, on the next frame:
// the quick login and the tutorial reward succeed, the reward casino's second pick fails, the account
// has no cash and the lobby target starts at the plain lobby.
#include <gtest/gtest.h>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/GameResult/ResultTestSupport.h"
#include "Common/Classes/Game/UI/OnlineServices.h"

namespace {

// Drives the offline account and lobby services by polling: a test makes a request, steps one
// frame and reads status and command. Both services are reached through static accessors, so the
// fixture resets them before and after each test to keep one test's target or reward list out of
// the next. The last test also installs a single-player service and checks how its rewards reach
// the lobby's list.
class OfflineRewards : public ui_test::ScreenTest {
protected:
    void SetUp() override {
        ui_test::ScreenTest::SetUp();
        RewardServices::ResetOffline();
    }
    void TearDown() override {
        RewardServices::ResetOffline();
        ui_test::ScreenTest::TearDown();
    }
};

TEST_F(OfflineRewards, TheQuickLoginSucceedsOnTheNextFrame) {
    IRewardAccount* account = RewardServices::Account();
    account->QuickLogin("eng");
    // Until a frame has passed the command is still that of the request; it turns to kCommandDone
    // together with the final status.
    EXPECT_EQ(account->GetStatus(), EServiceStatus::Pending);
    EXPECT_EQ(account->GetCommand(), IRewardAccount::kCommandQuickLogin);
    harness_.step(1);
    EXPECT_EQ(account->GetStatus(), EServiceStatus::Succeeded);
    EXPECT_EQ(account->GetCommand(), IRewardAccount::kCommandDone);
    account->ResetStatus();
    EXPECT_EQ(account->GetCommand(), 0) << "a reset leaves no done command for the next poll";
}

TEST_F(OfflineRewards, TheSecondPickFailsAndTheTutorialRewardSucceeds) {
    IRewardLobby* lobby = RewardServices::Lobby();
    lobby->RequestSecondReward(5);
    harness_.step(1);
    // A failed request also ends in kCommandDone: the command tells that the reply has come, the
    // status tells how it went.
    EXPECT_EQ(lobby->GetCommand(), IRewardLobby::kCommandDone);
    EXPECT_EQ(lobby->GetStatus(), EServiceStatus::Failed);
    EXPECT_EQ(lobby->GetSecondRewardIndex(), IRewardLobby::kNoRewardIndex);
    lobby->GetTutorialReward(true, 0, {});
    // No ResetStatus came between the two requests, so the new one itself must replace the old
    // Failed with Pending.
    EXPECT_EQ(lobby->GetStatus(), EServiceStatus::Pending);
    harness_.step(1);
    EXPECT_EQ(lobby->GetStatus(), EServiceStatus::Succeeded);
}

TEST_F(OfflineRewards, TheAccountStartsWithoutCashAtThePlainLobby) {
    IRewardAccount* account = RewardServices::Account();
    EXPECT_EQ(account->GetCash(), 0);
    EXPECT_EQ(account->GetAutoMovingTarget(), EAutoMovingTarget::Lobby);
    account->SetAutoMovingTarget(EAutoMovingTarget::OneMoreGame);
    EXPECT_EQ(account->GetAutoMovingTarget(), EAutoMovingTarget::OneMoreGame);
    const CubeOpenReward none = RewardServices::Lobby()->GetCubeReward();
    EXPECT_EQ(none.kind, 14);
    EXPECT_EQ(none.amount, -1);
}

TEST_F(OfflineRewards, TheFirstTutorialsRewardsFillTheRewardList) {
    IRewardLobby* lobby = RewardServices::Lobby();
    lobby->FillTutorialRewardTemporary(true);
    ASSERT_EQ(lobby->GetRewardList().size(), 1u) << "1001: 1000 coins (a lord pack is not a list kind)";
    EXPECT_EQ(lobby->GetRewardList()[0].kind, SERVER_REWARD_TYPE::Coin);
    EXPECT_EQ(lobby->GetRewardList()[0].amount, 1000);
    lobby->FillTutorialRewardTemporary(false);
    EXPECT_EQ(lobby->GetRewardList().size(), 1u) << "emptied first";
}

// The result screen reads the lobby's reward list; offline the stage reward comes from the single-player
// service, so a won stage shows what that service granted.
TEST_F(OfflineRewards, AStageRewardOfTheSinglePlayerServiceIsTheLobbysRewardList) {
    OfflineSinglePlay single;
    // Install hands back the service it replaces, which is kept so that it can be restored before
    // the local one is destroyed.
    ISinglePlayService* previous = OnlineServices::InstallSinglePlay(&single);
    IRewardLobby* lobby = RewardServices::Lobby();
    EXPECT_TRUE(lobby->GetRewardList().empty());

    single.GetSingleReward(1, 120, 9);
    // No frame is stepped in this test, so the service is updated by hand before its list is read.
    single.Update(0.1f);
    const std::vector<SingleReward> granted = single.GetRewardList();
    ASSERT_FALSE(granted.empty()) << "the sample stage 1 has reward groups";
    const std::vector<_rewardInfo> shown = lobby->GetRewardList();
    ASSERT_EQ(shown.size(), granted.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].kind, granted[i].kind) << i;
        // The two lists name their fields differently: value1 is the amount and value2 the item
        // id.
        EXPECT_EQ(shown[i].amount, granted[i].value1) << i;
        EXPECT_EQ(shown[i].itemId, granted[i].value2) << i;
    }

    // The single-player service still holds its stage rewards here, yet the list shows just the
    // tutorial's entry: a filled list takes precedence.
    lobby->FillTutorialRewardTemporary(true);
    ASSERT_EQ(lobby->GetRewardList().size(), 1u) << "the tutorial's own rewards when filled in";
    EXPECT_EQ(lobby->GetRewardList()[0].amount, 1000);
    // Two sources have to be emptied: the reset drops the tutorial's entry, and ClearReward drops
    // the stage rewards that would otherwise show again.
    RewardServices::ResetOffline();
    single.ClearReward();
    EXPECT_TRUE(lobby->GetRewardList().empty());
    OnlineServices::InstallSinglePlay(previous);
}

}  // namespace
