// The popup base: dimming by kind, the order of the opening and closing codes, the count-down's time-out
// taken only from the popup's own count-down, and the placing helpers.
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"

namespace {

using ui_test::FakeCountDown;

// A popup of any kind with the opening code 40.
class ProbePopUp : public PopUpBase {
public:
    // Two-step making: a popup whose init fails is deleted and null comes back, otherwise the
    // caller gets an autoreleased popup that it doesn't own. A test that reads the popup after it
    // has left its parent must therefore retain it first and release it at the end.
    static ProbePopUp* create(int kind, int openCode = 40) {
        auto* popup = new ProbePopUp(kind, openCode);
        if (!popup->init()) {
            delete popup;
            return nullptr;
        }
        popup->autorelease();
        return popup;
    }

private:
    ProbePopUp(int kind, int openCode) : PopUpBase(kind, openCode) {}
};

// The harness, the layer, the fake flow and the Posts helper used below all come from the base
// fixture.
class PopUpBaseTest : public ui_test::ScreenTest {};

struct DimCase {
    int kind;
    bool dimmed;
};

// The base fixture is already a gtest Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class PopUpDimmingTest : public PopUpBaseTest, public ::testing::WithParamInterface<DimCase> {};

TEST_P(PopUpDimmingTest, OnlyTheBattleAndResultKindsGoUndimmed) {
    ProbePopUp* popup = ProbePopUp::create(GetParam().kind);
    ASSERT_NE(popup, nullptr);
    engine::LayerColor* dim = popup->GetDimmingLayer();
    // The popup is never added to a layer here, so the dimming layer has to be there, or be null,
    // as soon as create returns.
    EXPECT_EQ(dim != nullptr, GetParam().dimmed);
    if (dim != nullptr) {
        EXPECT_EQ(dim->getOpacity(), 120);
        EXPECT_EQ(dim->getColor(), engine::Color3B(120, 120, 120));
        EXPECT_EQ(dim->getContentSize(), engine::Director::getInstance().getWinSize());
        EXPECT_EQ(dim->getParent(), popup);
    }
}

// 47 and 48 are neighbours with opposite results, which pins the upper end of the undimmed kinds
// tried here.
INSTANTIATE_TEST_SUITE_P(Kinds, PopUpDimmingTest,
                         ::testing::Values(DimCase{0, true}, DimCase{3, false}, DimCase{4, false},
                                           DimCase{12, false}, DimCase{47, false}, DimCase{10, true},
                                           DimCase{35, true}, DimCase{48, true}));

TEST_F(PopUpBaseTest, DimmingOpacityIsSetAgainOnlyAtZOrderFive) {
    ProbePopUp* atFive = ProbePopUp::create(10);
    ProbePopUp* atSeven = ProbePopUp::create(10);
    // Both opacities are moved away from 120 first. Otherwise a popup that sets the value again
    // and one that leaves it alone would look the same.
    atFive->GetDimmingLayer()->setOpacity(30);
    atSeven->GetDimmingLayer()->setOpacity(30);
    layer_->addChild(atFive, 5);
    layer_->addChild(atSeven, 7);
    EXPECT_EQ(atFive->GetDimmingLayer()->getOpacity(), 120);
    EXPECT_EQ(atSeven->GetDimmingLayer()->getOpacity(), 30);
}

// The closing code is the opening code plus one: showing the popup posts 40, closing it posts 41.
TEST_F(PopUpBaseTest, OpensWhenShownAndClosesOnceWithItsOwnCode) {
    harness_.clearNotifications();
    ProbePopUp* popup = ProbePopUp::create(10);
    EXPECT_TRUE(Posts("PopUp").empty()) << "made, not shown: nothing announced";
    popup->setParentWithDefaultPosition(layer_);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"40"}));
    // Closing takes the popup off the layer, which drops the layer's reference; this one keeps it
    // alive for the checks and the second close.
    popup->retain();
    popup->CloseWithOwnCode();
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"40", "41"}));
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(popup->GetAnswer(), PopUpBase::ANSWER_YES);
    popup->CloseWithOwnCode();  // already closed: announced once
    EXPECT_EQ(Posts("PopUp").size(), 2u);
    popup->release();
}

TEST_F(PopUpBaseTest, APopUpThatLeavesWithoutClosingAnnouncesItsCloseAsNo) {
    engine::Layer* holder = engine::Layer::create();
    layer_->addChild(holder);
    ProbePopUp* popup = ProbePopUp::create(10);
    popup->retain();
    holder->addChild(popup, 5);
    // Clears what showing the popup posted, so the list below holds only what its leaving posts.
    harness_.clearNotifications();
    holder->removeFromParentAndCleanup(true);  // the owner's layer went away
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"41"}));
    // The answer tells the two ways out apart: CloseWithOwnCode leaves ANSWER_YES, being removed
    // along with the parent gives ANSWER_NO, though both post 41.
    EXPECT_EQ(popup->GetAnswer(), PopUpBase::ANSWER_NO);
    popup->release();
}

TEST_F(PopUpBaseTest, ASilentCloseAnnouncesNothingNowOrLater) {
    ProbePopUp* popup = ProbePopUp::create(10);
    popup->setParentWithDefaultPosition(layer_);
    harness_.clearNotifications();
    popup->doCloseWithoutNoti();
    // One more frame runs so that a close announced late, after the call has returned, would be
    // caught too.
    harness_.step(1);
    EXPECT_TRUE(Posts("PopUp").empty());
}

TEST_F(PopUpBaseTest, ADroppedPopUpThatWasNeverShownAnnouncesNothing) {
    harness_.clearNotifications();
    ProbePopUp::create(10);  // autoreleased, never added
    // The steps give the autorelease pool the chance to drop the popup, which has no other owner.
    harness_.step(2);
    EXPECT_TRUE(Posts("PopUp").empty());
}

TEST_F(PopUpBaseTest, ItsOwnCountDownTimesOutWithAnswerNoAndCodeOne) {
    ProbePopUp* popup = ProbePopUp::create(5);
    popup->retain();
    popup->setParentWithDefaultPosition(layer_);
    popup->setCountDownUI(2.0f, 0, 3);
    auto* widget = dynamic_cast<FakeCountDown*>(popup->GetCountDownUI());
    ASSERT_NE(widget, nullptr);
    // The widget hangs under the flow's holder and not under the popup, so it isn't removed just
    // because the popup's own children are.
    EXPECT_EQ(widget->getParent(), flow_.holder);
    EXPECT_EQ(flow_.lastCountDownPlayer, 3);
    EXPECT_EQ(widget->shownSeconds, 2.0f);
    harness_.clearNotifications();
    // 1.9 seconds stay short of the 2.0 set above; the 0.2 that follow bring the total to 2.1 and
    // past the end.
    harness_.stepSeconds(1.9);
    EXPECT_TRUE(popup->getParent() != nullptr);
    harness_.stepSeconds(0.2);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(popup->GetAnswer(), PopUpBase::ANSWER_NO);
    // A time-out posts 1 in place of the popup's own 41, so an owner has to accept both codes as a
    // close.
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(PopUpBase::IsClosingCode(1, popup->GetOpenCode()));
    popup->release();
}

TEST_F(PopUpBaseTest, AnotherCountDownsExpiryClosesNothing) {
    ProbePopUp* first = ProbePopUp::create(5, 40);
    ProbePopUp* second = ProbePopUp::create(5, 50);
    first->retain();
    second->retain();
    first->setParentWithDefaultPosition(layer_);
    second->setParentWithDefaultPosition(layer_);
    // The two lengths differ so that the 1.2 seconds stepped below end the first count-down and
    // leave the second running.
    first->setCountDownUI(1.0f);
    second->setCountDownUI(5.0f);
    // A "CountDown" "0" from elsewhere (the dice board's count-down, say).
    engine::NotificationCenter::getInstance().postNotification("CountDown", engine::String::create("0"));
    // The posted "0" is the same for every listener, so a popup that trusted the text alone would
    // close here.
    EXPECT_NE(first->getParent(), nullptr);
    EXPECT_NE(second->getParent(), nullptr);
    harness_.stepSeconds(1.2);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_NE(second->getParent(), nullptr) << "one expiry closes only its own popup";
    // Still ANSWER_YES, as the first popup's time-out must not write its No into the second.
    EXPECT_EQ(second->GetAnswer(), PopUpBase::ANSWER_YES);
    first->release();
    second->release();
}

TEST_F(PopUpBaseTest, ATutorialGameShowsNoCountDown) {
    flow_.gameType = 0;
    // The counter is static and may already have counted widgets of earlier tests, so it is
    // compared with its value from before and not with zero.
    const int made = FakeCountDown::made;
    ProbePopUp* popup = ProbePopUp::create(5);
    popup->setParentWithDefaultPosition(layer_);
    popup->setCountDownUI(10.0f);
    EXPECT_EQ(FakeCountDown::made, made);
    EXPECT_EQ(popup->GetCountDownUI(), nullptr);
    popup->HideCountDownUI();  // nothing to hide
    EXPECT_EQ(flow_.holder->getChildrenCount(), 0u);
}

TEST_F(PopUpBaseTest, HidingTheCountDownRemovesIt) {
    ProbePopUp* popup = ProbePopUp::create(5);
    popup->setParentWithDefaultPosition(layer_);
    popup->setCountDownUI(10.0f);
    // Without a widget in the holder at this point, the zero expected after hiding would prove
    // nothing.
    ASSERT_EQ(flow_.holder->getChildrenCount(), 1u);
    popup->HideCountDownUI();
    EXPECT_EQ(flow_.holder->getChildrenCount(), 0u);
    harness_.stepSeconds(11.0);
    EXPECT_NE(popup->getParent(), nullptr) << "a hidden count-down never expires";
}

// However a popup leaves the screen (closed silently here), its count-down goes with it and never
// expires; the count-down counts for the popup's own close code.
TEST_F(PopUpBaseTest, ItsCountDownGoesWithItAndCountsForItsCloseCode) {
    ProbePopUp* popup = ProbePopUp::create(5, 40);
    popup->retain();
    popup->setParentWithDefaultPosition(layer_);
    popup->setCountDownUI(10.0f);
    auto* widget = dynamic_cast<FakeCountDown*>(popup->GetCountDownUI());
    ASSERT_NE(widget, nullptr);
    // 41 is the opening code 40 plus one, the same code that a normal close posts.
    EXPECT_EQ(widget->countsFor, 41);
    harness_.clearNotifications();
    popup->doCloseWithoutNoti();
    EXPECT_TRUE(widget->hidden);
    EXPECT_EQ(flow_.holder->getChildrenCount(), 0u);
    // 11 seconds run past the 10 that were set, so a count-down still alive would have posted its
    // expiry by now.
    harness_.stepSeconds(11.0);
    EXPECT_TRUE(Posts("CountDown").empty());
    popup->release();
}

TEST_F(PopUpBaseTest, PlacesAtTheDefaultAndTheBattlePosition) {
    ProbePopUp* normal = ProbePopUp::create(10);
    ProbePopUp* battle = ProbePopUp::create(3);
    normal->setParentWithDefaultPosition(layer_);
    battle->setParentWithBattlePosition(layer_);
    // Both helpers use the same x and z-order 5, the order at which the dimming opacity is set
    // again; the battle position is 160 points higher, from -240 to -80.
    EXPECT_EQ(normal->getPosition(), engine::Vec2(-400.0f, -240.0f));
    EXPECT_EQ(battle->getPosition(), engine::Vec2(-400.0f, -80.0f));
    EXPECT_EQ(normal->getZOrder(), 5);
    EXPECT_EQ(battle->getZOrder(), 5);
}

TEST_F(PopUpBaseTest, TouchSwitchIsAnnounced) {
    ProbePopUp* popup = ProbePopUp::create(10);
    harness_.clearNotifications();
    // The popup hasn't been shown, so the switch is announced whether or not it is on a layer: "0"
    // for off, "1" for on.
    popup->doTouchEnabled(false);
    popup->doTouchEnabled(true);
    EXPECT_EQ(Posts("touch"), (std::vector<std::string>{"0", "1"}));
}

struct ClosingCase {
    int code;
    int openCode;
    bool closes;
};

class ClosingCodeTest : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(ClosingCodeTest, OwnersTakeTheirClosingCodeOrTheTimeOut) {
    EXPECT_EQ(PopUpBase::IsClosingCode(GetParam().code, GetParam().openCode), GetParam().closes);
}

// A code closes when it is the opening code plus one, as 19 for 18 and 37 for 36, or when it is
// the time-out's 1. The opening code itself, a later code such as 21, and 0 do not close.
INSTANTIATE_TEST_SUITE_P(Codes, ClosingCodeTest,
                         ::testing::Values(ClosingCase{19, 18, true}, ClosingCase{1, 18, true},
                                           ClosingCase{18, 18, false}, ClosingCase{21, 18, false},
                                           ClosingCase{37, 36, true}, ClosingCase{0, 18, false}));

}  // namespace
