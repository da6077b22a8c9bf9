// The count-down: ticks once per second on the scheduler, expires by type, freezes while the scenario-exit
// question is open or the match holds no players, and goes away when any popup closes (when it counts for
// a popup, when that one closes).
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/InGame/CountDownUI.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Sprites/Label.h"
#include "HudTestSupport.h"

namespace {

using hud_test::HudTest;

class CountDownTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        session_.AddPlayer(1, 2, 0, 1, 1000, EPlayerType::Local);
        session_.AddPlayer(2, 0, 1, 6, 1000);
        holder_ = engine::Node::create();
        layer_->addChild(holder_);
    }

    // A count-down read from its shipped layout, added to the holder and kept by the test.
    CountDownUI* Start(float seconds, int type, int player = -1) {
        CountDownUI* widget = CountDownUI::Load(nullptr);
        EXPECT_NE(widget, nullptr);
        if (widget == nullptr) return nullptr;
        engine::safeAssign(held_, widget);
        holder_->addChild(widget);
        widget->show(seconds, type, player);
        harness_.clearNotifications();
        return widget;
    }
    void TearDown() override {
        engine::safeRelease(held_);
        HudTest::TearDown();
    }
    std::string Shown() const { return held_->GetTimerLabel()->getString(); }

    engine::Node* holder_ = nullptr;
    CountDownUI* held_ = nullptr;
};

struct ExpiryCase {
    int type;
    const char* notification;  // "" = nothing posted
    bool removed;              // removed from its holder at expiry
};

class CountDownExpiryTest : public CountDownTest, public ::testing::WithParamInterface<ExpiryCase> {};

// A 10-second count-down shows 10, then 9 .. 0 on the next ten ticks, and expires on the eleventh.
TEST_P(CountDownExpiryTest, ShowsEachSecondAndExpiresByItsType) {
    const ExpiryCase& c = GetParam();
    CountDownUI* widget = Start(10.0f, c.type);
    ASSERT_NE(widget, nullptr);
    std::vector<std::string> shown{Shown()};
    for (int tick = 1; tick <= 10; ++tick) {
        harness_.stepSeconds(1.0);
        shown.push_back(Shown());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_TRUE(harness_.notificationNames().empty()) << "nothing before the eleventh tick";
    EXPECT_TRUE(widget->IsCounting());

    harness_.stepSeconds(1.0);
    if (*c.notification == '\0') {
        EXPECT_TRUE(harness_.notificationNames().empty());
    } else {
        EXPECT_EQ(Posts(c.notification), (std::vector<std::string>{std::to_string(c.type)}));
        ASSERT_NE(widget->GetExpiryPayload(), nullptr);
    }
    EXPECT_FALSE(widget->IsCounting());
    EXPECT_EQ(widget->getParent() != nullptr, !c.removed);
    EXPECT_EQ(Shown(), "0");
    harness_.stepSeconds(3.0);
    EXPECT_EQ(harness_.notificationNames().size(), *c.notification == '\0' ? 0u : 1u) << "expires once";
}

INSTANTIATE_TEST_SUITE_P(Types, CountDownExpiryTest,
                         ::testing::Values(ExpiryCase{0, "CountDown", true}, ExpiryCase{1, "CountDown", true},
                                           ExpiryCase{2, "CountDownInCasino", true},
                                           ExpiryCase{3, "CountDownInPay", true},
                                           ExpiryCase{4, "CountDown", true}, ExpiryCase{5, "", false},
                                           ExpiryCase{6, "BattleSelect", true},
                                           ExpiryCase{9, "CountDown", true}));

TEST_F(CountDownTest, MinusOneCountsForTheCurrentPlayer) {
    session_.match.GetGameStatus().SetCurrentOrder(1);
    CountDownUI* widget = Start(3.0f, 0);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->GetPlayer(), 2);
    EXPECT_EQ(Start(3.0f, 0, 1)->GetPlayer(), 1);
}

// The scenario-exit question stops the counter; it resumes where it stood once the question is gone.
TEST_F(CountDownTest, FreezesWhileTheScenarioExitQuestionIsOpen) {
    CountDownUI* widget = Start(3.0f, 0);
    ASSERT_NE(widget, nullptr);
    harness_.stepSeconds(1.0);
    EXPECT_EQ(Shown(), "2");
    session_.scenarioExitAsked = true;
    harness_.stepSeconds(5.0);
    EXPECT_EQ(Shown(), "2");
    EXPECT_TRUE(harness_.notificationNames().empty());
    session_.scenarioExitAsked = false;
    harness_.stepSeconds(1.0);
    EXPECT_EQ(Shown(), "1");
    harness_.stepSeconds(2.0);
    EXPECT_EQ(Posts("CountDown"), (std::vector<std::string>{"0"}));
}

TEST_F(CountDownTest, CountsNoTickWhileTheMatchHoldsNoPlayers) {
    CountDownUI* widget = Start(2.0f, 0);
    ASSERT_NE(widget, nullptr);
    session_.noMatch = true;
    harness_.stepSeconds(4.0);
    EXPECT_EQ(widget->GetElapsed(), 0.0f);
    EXPECT_TRUE(harness_.notificationNames().empty());
    session_.noMatch = false;
    harness_.stepSeconds(3.0);
    EXPECT_EQ(Posts("CountDown"), (std::vector<std::string>{"0"}));
}

// Any popup closing anywhere (an odd code) hides the counter; its owner's reference stays valid and
// hiding it again is harmless. An opening code changes nothing.
TEST_F(CountDownTest, AnOddPopUpCodeRemovesItAndHidingAgainIsHarmless) {
    CountDownUI* widget = Start(10.0f, 0);
    ASSERT_NE(widget, nullptr);
    Post("PopUp", "24");
    EXPECT_NE(widget->getParent(), nullptr);
    Post("PopUp", "25");
    EXPECT_EQ(widget->getParent(), nullptr);
    EXPECT_FALSE(widget->IsCounting());
    widget->hide();
    widget->hide();
    harness_.stepSeconds(12.0);
    EXPECT_TRUE(Posts("CountDown").empty()) << "a removed counter never expires";
}

// A counter that counts for a popup (a question shown over the toll popup) stays when another popup
// closes, and times its popup out; only that popup's close hides it.
TEST_F(CountDownTest, ACounterOfAPopUpGoesOnlyWithThatPopUpsClose) {
    CountDownUI* widget = Start(10.0f, 0);
    ASSERT_NE(widget, nullptr);
    widget->CountFor(37);
    Post("PopUp", "13");
    Post("PopUp", "25");
    EXPECT_NE(widget->getParent(), nullptr);
    EXPECT_TRUE(widget->IsCounting());
    harness_.stepSeconds(11.5);
    EXPECT_EQ(Posts("CountDown"), (std::vector<std::string>{"0"})) << "it timed its popup out";

    widget = Start(10.0f, 0);
    ASSERT_NE(widget, nullptr);
    widget->CountFor(37);
    Post("PopUp", "37");
    EXPECT_EQ(widget->getParent(), nullptr);
    harness_.stepSeconds(12.0);
    EXPECT_TRUE(Posts("CountDown").empty());
}

// The last numbers of a counter above 5 seconds run the sound timeline; a 6-second one never does.
TEST_F(CountDownTest, OnlyCountersAboveSixSecondsPlayTheSoundTimeline) {
    for (float seconds : {7.0f, 6.0f}) {
        CountDownUI* widget = Start(seconds, 0);
        ASSERT_NE(widget, nullptr);
        engine::LayoutAnimationManager* animations = engine::LayoutAnimationManager::fromNode(widget);
        ASSERT_NE(animations, nullptr);
        std::vector<std::string> timelines;
        for (int tick = 0; tick < static_cast<int>(seconds); ++tick) {
            harness_.stepSeconds(1.0);
            timelines.push_back(animations->getRunningSequenceName().empty()
                                    ? animations->getLastCompletedSequenceName()
                                    : animations->getRunningSequenceName());
        }
        const std::vector<std::string> expected =
            seconds > 6.0f ? std::vector<std::string>{"InGameUI_Loop",  "InGameUI_Loop",  "InGameUI_Loop",
                                                      "InGameUI_Sound", "InGameUI_Sound", "InGameUI_Sound",
                                                      "InGameUI_Sound"}
                           : std::vector<std::string>(6, "InGameUI_Loop");
        EXPECT_EQ(timelines, expected) << seconds << " s";
        engine::safeRelease(held_);
    }
}

}  // namespace
