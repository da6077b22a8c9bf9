// The older result popup: a multiplayer ranking whose buttons come back after either timeline, a plain
// loss, and the tutorial forms: the first tutorial closes at OK, the second claims its reward (quick
// login, then the reward) and leaves the match, and a failure asks again or leaves without it; every way
// out clears the result-pending flag.
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/GameResult/ResultTestSupport.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUp.h"
#include "Engine/Controls/ControlButton.h"

namespace {

using result_test::ResultTest;
using Older = GameResultPopUp;

// Keeps its own reference to the popup, so a test can still read it after OK has taken it out of
// its parent.
class OlderResultTest : public ResultTest {
protected:
    // Gives back the reference taken in Open before the base fixture takes down its own state.
    void TearDown() override {
        engine::safeRelease(popup_);
        ResultTest::TearDown();
    }
    // Meant to be called once per test: a second call would overwrite popup_ and lose the
    // reference held on the first popup. A null result means the popup could not be made, which
    // the tests assert on before they go further.
    Older* Open() {
        popup_ = Make<Older>(Older::kKind);
        if (popup_ == nullptr) return nullptr;
        popup_->retain();
        popup_->setParentWithDefaultPosition(playLayer_);
        return popup_;
    }
    // Gives null both when no node has the name and when the node found is not a button.
    engine::ControlButton* Button(const char* name) const {
        return dynamic_cast<engine::ControlButton*>(harness_.find(name));
    }
    Older* popup_ = nullptr;
};

// The numbers follow from the rank, so a text can be traced to its row: rank 2 gives 100 coins and
// a firstListValue of 1002, the total that the ranking test expects in the second row.
RANKLIST Row(int rank, int player) {
    RANKLIST row;
    row.rank = rank;
    row.player = player;
    row.name = "player " + std::to_string(player);
    row.lord = 1;
    row.coin = 50 * rank;
    row.firstListValue = 1000 + rank;
    return row;
}

// The parameter is the place of the local player, 1 or 2.
class OlderRanking : public OlderResultTest, public ::testing::WithParamInterface<int> {};

TEST_P(OlderRanking, TheShortcutButtonsComeBackWhenEitherTimelineEnds) {
    const int localPlace = GetParam();
    ASSERT_NE(Open(), nullptr);
    // Player 7 is the local one. Place 1 gives players 7 and 3, place 2 gives players 2 and 7, so
    // exactly one row is local in each run.
    popup_->SetPopUp(1, {Row(1, localPlace == 1 ? 7 : 2), Row(2, localPlace == 2 ? 7 : 3)}, false);
    EXPECT_TRUE(Visible(harness_.find("_nMultiResult")));
    EXPECT_FALSE(Visible(Button("_btnLord")));
    EXPECT_TRUE(Visible(popup_->GetRow(1).rank));
    // Rows count from 0: two players fill rows 0 and 1, and row 2 must stay hidden.
    EXPECT_FALSE(Visible(popup_->GetRow(2).rank));
    EXPECT_EQ(TextOf(popup_->GetRow(1).totalRankPoint), "1002");
    EXPECT_TRUE(Visible(popup_->GetRow(localPlace - 1).rankFrame)) << "the local row, by player index";
    // The buttons were hidden right after SetPopUp, so this wait sees them return; the limit of
    // 135 keeps a timeline that never ends from hanging the test.
    EXPECT_TRUE(StepUntil([&] { return Visible(Button("_btnLord")); }, 45 * 3));
    EXPECT_TRUE(Visible(Button("_btnGeneral")));
    EXPECT_TRUE(Visible(Button("_btnStrengthenItem")));
}

INSTANTIATE_TEST_SUITE_P(Places, OlderRanking, ::testing::Values(1, 2));

TEST_F(OlderResultTest, ATargetButtonStoresItsTargetAndClosesWith41) {
    ASSERT_NE(Open(), nullptr);
    popup_->SetPopUp(1, {Row(1, 7), Row(2, 3)}, false);
    // Set by hand so that the check at the end shows the button cleared it. The posts made while
    // opening are dropped for a like reason: the list must then hold "41" and nothing else.
    session_.pending = true;
    harness_.clearNotifications();
    // Calls the handler directly, with no sender, so the test need not wait for the timeline to
    // bring the button back.
    popup_->onBtn_general(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(rewards_.target, EAutoMovingTarget::GeneralCard);
    EXPECT_EQ(Posts("PopUp"), std::vector<std::string>{"41"});
    EXPECT_FALSE(session_.pending) << "no cube: nothing to wait for";
}

TEST_F(OlderResultTest, APlainLossShowsItsNumbersAndTheCoins) {
    ASSERT_NE(Open(), nullptr);
    // The three numbers are points, experience and coins, in that order.
    popup_->SetPopUp(12, 340, 700);
    EXPECT_EQ(TextOf(harness_.find("_tReward")), "12 points");
    EXPECT_EQ(TextOf(harness_.find("_tExpBoost")), "340 Exp");
    EXPECT_TRUE(Visible(harness_.find("_nResult_GameMoney")));
    EXPECT_EQ(TextOf(harness_.find("_vGameMoney")), "x700");
    EXPECT_EQ(FrameOf(harness_.find("_rootSprite")), "UI_popup_result_bg_lose.png");
}

TEST_F(OlderResultTest, TheFirstTutorialFillsItsRewardAndClosesAtOk) {
    ASSERT_NE(Open(), nullptr);
    popup_->SetPopUp(Older::kTutorialKind, 1001, true);
    EXPECT_EQ(lobby_.filled, std::vector<bool>{true});
    harness_.clearNotifications();
    popup_->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(Posts("PopUp"), std::vector<std::string>{"41"});
    // Closing is all that happens here; leaving the match belongs to the second tutorial.
    EXPECT_EQ(session_.leaves, 0);
}

// One path through the claim: logins and rewards are the scripted results of the two requests,
// answers the buttons pressed on the failure notices in order (true for OK), and the last two
// fields the number of requests expected.
struct TutorialCase {
    const char* name;
    std::deque<int> logins;
    std::deque<int> rewards;
    std::vector<bool> answers;
    int logins_made;
    int rewards_asked;
};

class SecondTutorial : public OlderResultTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(SecondTutorial, TheRewardIsClaimedAndTheMatchLeftOnEveryPath) {
    const TutorialCase& c = GetParam();
    // Both scripts are in place before the popup opens, so no request can run ahead of its
    // answers.
    rewards_.poll.answers = c.logins;
    lobby_.poll.answers = c.rewards;
    ASSERT_NE(Open(), nullptr);
    popup_->SetPopUp(Older::kTutorialKind, 1002, true);
    EXPECT_TRUE(session_.pending) << "the end of the match waits for the reward";
    EXPECT_EQ(TextOf(harness_.find("_tTitle")), Text("tutorial_gameresult_title"));
    popup_->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    // Nothing is stepped between the two presses, so the second one arrives while the claim is
    // still under way. A repeated request would show in the counts below.
    popup_->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);  // a second press asks nothing more
    // Each failure must bring up a notice before it can be answered; the path without failures
    // skips this loop.
    for (bool ok : c.answers) {
        ASSERT_TRUE(StepUntil([&] { return popup_->GetNotice() != nullptr; }, 45 * 2));
        NoticePopUpUI* notice = popup_->GetNotice();
        Tap(ok ? notice->GetOkButton() : notice->GetCancelButton());
        harness_.step(1);
    }
    ASSERT_TRUE(StepUntil([&] { return session_.leaves > 0; }, 45 * 2));
    // The wait above ends at the first leave; these extra steps give a wrong second one time to
    // show.
    harness_.step(5);
    EXPECT_EQ(session_.leaves, 1);
    EXPECT_FALSE(session_.pending);
    EXPECT_EQ(static_cast<int>(rewards_.logins.size()), c.logins_made);
    EXPECT_EQ(lobby_.tutorialRequests, c.rewards_asked);
    // No answers means nothing failed, and a last answer of OK means the retry went through. Only
    // a final cancel ends without the reward, and then the start mark must not be touched.
    const bool granted = c.answers.empty() || c.answers.back();
    EXPECT_EQ(rewards_.tutorialStarts, granted ? std::vector<bool>{false} : std::vector<bool>{})
        << "the system tutorial's start mark is cleared once the reward is in";
    // Only the last post is compared, since those from opening were not cleared.
    EXPECT_EQ(Posts("PopUp").back(), "41");
}

// A retry repeats only the request that failed: a failed login gives two logins and one reward
// request, a failed reward one login and two reward requests. Cancelling after a failed reward
// leaves the counts at one each.
INSTANTIATE_TEST_SUITE_P(
    Paths, SecondTutorial,
    ::testing::Values(
        TutorialCase{"granted", {EServiceStatus::Succeeded}, {EServiceStatus::Succeeded}, {}, 1, 1},
        TutorialCase{"login_fails_then_ok",
                     {EServiceStatus::Failed, EServiceStatus::Succeeded},
                     {EServiceStatus::Succeeded},
                     {true},
                     2,
                     1},
        TutorialCase{"reward_fails_then_ok",
                     {EServiceStatus::Succeeded},
                     {EServiceStatus::Failed, EServiceStatus::Succeeded},
                     {true},
                     1,
                     2},
        TutorialCase{
            "reward_fails_cancel", {EServiceStatus::Succeeded}, {EServiceStatus::Failed}, {false}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The flag is raised on opening as for the second tutorial, but OK drops it and detaches the popup
// within the call, with no step in between.
TEST_F(OlderResultTest, AnotherTutorialClosesAtOkWithoutWaiting) {
    ASSERT_NE(Open(), nullptr);
    popup_->SetPopUp(Older::kTutorialKind, 1003, true);
    EXPECT_TRUE(session_.pending);
    popup_->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_FALSE(session_.pending);
    EXPECT_EQ(popup_->getParent(), nullptr);
}

}  // namespace
