// The single-player service offline, as the end of a scenario and of a tutorial use it: every request
// is answered on the next tick, only its own ticket settles it, the extension is had only while the gold
// covers its price, the reward is the stage's reward groups and a tutorial is recorded by its number.
#include <gtest/gtest.h>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Game/UI/UITestSupport.h"

namespace {

using ui_test::ScreenTest;
using T = ISinglePlayService::ETicket;

// gtest builds a new fixture for each test, so tickets, gold, rewards and cleared tutorials in the
// service start afresh every time.
class OfflineSinglePlayTest : public ScreenTest {
protected:
    OfflineSinglePlay service;
};

TEST_F(OfflineSinglePlayTest, ARequestSettlesOnTheNextTickAndOnlyByItsOwnTicket) {
    const int login = service.QuickLogin("eng");
    // Checked before Update, because the answer must come from the tick and not from inside the
    // request call.
    EXPECT_EQ(service.GetTicketState(login), T::Pending);
    service.Update(0.1f);
    EXPECT_EQ(service.GetTicketState(login), T::Succeeded);
    // A number that was never handed out reads as failed rather than pending, so code that polls
    // it does not wait forever.
    EXPECT_EQ(service.GetTicketState(login + 100), T::Failed) << "an unknown ticket";

    // No tick runs between these two requests, so both are open at once and the second one takes
    // the place of the first.
    const int first = service.QuickLogin("eng");
    const int second = service.QuickLogin("eng");
    EXPECT_NE(first, second);
    service.Update(0.1f);
    EXPECT_EQ(service.GetTicketState(first), T::Failed) << "replaced by the later request of its kind";
    EXPECT_EQ(service.GetTicketState(second), T::Succeeded);
}

// One purchase attempt: the state is an ETicket value kept as an int, and goldAfter is the balance
// once the tick has answered.
struct ExtensionCase {
    int gold;
    int price;
    int state;
    int goldAfter;
};

class OfflineExtension : public OfflineSinglePlayTest, public ::testing::WithParamInterface<ExtensionCase> {};

// Gold and price are set before the request, and the balance is read only after the tick, so the
// test leaves open at which of the two moments the gold is taken.
TEST_P(OfflineExtension, IsHadOnlyWhileTheGoldCoversItsPrice) {
    const ExtensionCase c = GetParam();
    service.SetGold(c.gold);
    service.SetExtensionPrice(c.price);
    const int ticket = service.RetrySingle();
    service.Update(0.1f);
    EXPECT_EQ(service.GetTicketState(ticket), c.state);
    EXPECT_EQ(service.GetGold(), c.goldAfter);
}

// Gold equal to the price is enough: 10 against 10 succeeds and leaves 0, and 25 leaves 15. With 9
// the request fails and the 9 stays, so a refusal costs nothing.
INSTANTIATE_TEST_SUITE_P(Gold, OfflineExtension,
                         ::testing::Values(ExtensionCase{10, 10, T::Succeeded, 0},
                                           ExtensionCase{25, 10, T::Succeeded, 15},
                                           ExtensionCase{9, 10, T::Failed, 9},
                                           ExtensionCase{0, 10, T::Failed, 0}));

TEST_F(OfflineSinglePlayTest, TheRewardIsTheStagesRewardGroupsAndCountsAsAPlay) {
    const auto* stages = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    ASSERT_NE(stages, nullptr);
    const _SINGLESCENARIO_DATA* row = nullptr;
    for (const auto& candidate : stages->GetContainer())
        if (candidate->id == 1) row = candidate.get();
    ASSERT_NE(row, nullptr);
    // Values of the kind 2 groups in the row's order. They are compared as whole vectors below, so
    // a missing, doubled or reordered grant fails the test.
    std::vector<int> coins;
    for (int g = 0; g < 5; ++g)
        if (row->rewardKind[g] == 2) coins.push_back(row->rewardValue1[g]);

    // Taken as a baseline, so the later check measures the one play added and not an absolute
    // count.
    const int plays = service.GetScenarioPlaysToday();
    const int ticket = service.GetSingleReward(1, 120, 9);
    EXPECT_TRUE(service.GetRewardList().empty()) << "nothing before the reply";
    service.Update(0.1f);
    EXPECT_EQ(service.GetTicketState(ticket), T::Succeeded);
    EXPECT_EQ(service.GetScenarioPlaysToday(), plays + 1);
    std::vector<int> granted;
    for (const SingleReward& reward : service.GetRewardList()) {
        // The other accepted kinds may appear in the list, but only the values of kind 2 are
        // compared with the row.
        EXPECT_TRUE(reward.kind == 1 || reward.kind == 2 || reward.kind == 7 || reward.kind == 9)
            << reward.kind;
        if (reward.kind == 2) granted.push_back(reward.value1);
    }
    EXPECT_EQ(granted, coins);
    service.ClearReward();
    EXPECT_TRUE(service.GetRewardList().empty());
}

TEST_F(OfflineSinglePlayTest, ATutorialIsRecordedByItsNumberOnly) {
    std::vector<int> tickets;
    // Each request gets its own tick, since a later one of the same kind would replace it while
    // still open. Numbers 0 and 5 are refused; 2 and 4 are recorded in the order they were asked
    // for.
    for (int tutorial : {2, 0, 5, 4}) {
        tickets.push_back(service.RequestTutorialClear(tutorial));
        service.Update(0.1f);
    }
    // Read after three further requests: a settled ticket keeps its result when newer ones follow.
    EXPECT_EQ(service.GetTicketState(tickets[0]), T::Succeeded);
    EXPECT_EQ(service.GetTicketState(tickets[1]), T::Failed);
    EXPECT_EQ(service.GetTicketState(tickets[2]), T::Failed);
    EXPECT_EQ(service.GetTicketState(tickets[3]), T::Succeeded);
    EXPECT_EQ(service.GetClearedTutorials(), (std::vector<int>{2, 4}));
}

}  // namespace
