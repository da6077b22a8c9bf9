// The tutorial's help popup from its shipped layout: a paged help turns its pages with its buttons and
// stops at both ends; the exit button finishes it once and removes it without announcing a close (the
// rules poll GetIsFinish).
#include <gtest/gtest.h>

#include <algorithm>

#include "Common/Classes/Game/UI/Tutorial/TutorialPopUp.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"

namespace {

using ui_test::ScreenTest;

class TutorialPopUpTest : public ScreenTest {
protected:
    void TearDown() override {
        // The popups go while the shipped texts and tables are still loaded; the base TearDown
        // unloads them.
        PopUpManager::DestroyInstance();
        ScreenTest::TearDown();
    }
    // The manager hands out a general popup, hence the cast. A null is reported with EXPECT
    // because ASSERT cannot be used in a function that returns a value; the callers assert the
    // result themselves.
    TutorialPopUp* Open(int state) {
        auto* popup = dynamic_cast<TutorialPopUp*>(
            PopUpManager::Instance()->GetSpecificTypePopUp(TutorialPopUp::kKind, layer_));
        EXPECT_NE(popup, nullptr);
        if (popup == nullptr) return nullptr;
        popup->setParentWithDefaultPosition(layer_);
        popup->SetPopUp(state);
        harness_.step();
        return popup;
    }
    // The event is sent without a touch, so the enabled state is tested here: pressing a disabled
    // button sends nothing.
    static void Press(engine::ControlButton* button) {
        ASSERT_NE(button, nullptr);
        if (button->isEnabled()) button->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    }
};

// pages is a count while GetPage starts at 0, so the last page is pages - 1.
struct PagedCase {
    int state;
    int pages;
};

class TutorialPaged : public TutorialPopUpTest, public ::testing::WithParamInterface<PagedCase> {};

TEST_P(TutorialPaged, TurnsItsPagesAndStopsAtBothEnds) {
    const PagedCase c = GetParam();
    TutorialPopUp* popup = Open(c.state);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetState(), c.state);
    EXPECT_FALSE(popup->GetPrevButton()->isEnabled());
    const std::string first = popup->GetPageLabel()->getString();
    // Page 0 is already showing, so the loop makes pages - 1 presses: for 3 pages it checks 1 and
    // 2. Each text is compared with the first page's, not with its neighbour's.
    for (int page = 1; page < c.pages; ++page) {
        ASSERT_TRUE(popup->GetNextButton()->isEnabled()) << page;
        Press(popup->GetNextButton());
        EXPECT_EQ(popup->GetPage(), page);
        EXPECT_NE(popup->GetPageLabel()->getString(), first) << page;
    }
    EXPECT_FALSE(popup->GetNextButton()->isEnabled()) << "the last page";
    Press(popup->GetNextButton());
    EXPECT_EQ(popup->GetPage(), c.pages - 1);
    // The same number of presses back; one that failed to turn a page would leave GetPage above 0
    // below.
    for (int page = 1; page < c.pages; ++page)
        Press(popup->GetPrevButton());
    EXPECT_EQ(popup->GetPage(), 0);
    EXPECT_EQ(popup->GetPageLabel()->getString(), first);
    EXPECT_FALSE(popup->GetPrevButton()->isEnabled());
}

// The counts must agree with the pages each state has in the popup, so a help that gains a page
// needs its number raised here.
INSTANTIATE_TEST_SUITE_P(Helps, TutorialPaged,
                         ::testing::Values(PagedCase{TutorialPopUp::kFirstHelp, 3},
                                           PagedCase{TutorialPopUp::kDice, 4},
                                           PagedCase{TutorialPopUp::kSpecial, 6},
                                           PagedCase{TutorialPopUp::kDicePerfect, 2}));

TEST_F(TutorialPopUpTest, TheExitButtonFinishesItOnceWithoutAnnouncingAClose) {
    TutorialPopUp* popup = Open(TutorialPopUp::kGetFortress);
    ASSERT_NE(popup, nullptr);
    // The exit takes the popup off its parent, which may drop the last reference; this one keeps
    // it readable until the release at the end.
    popup->retain();
    EXPECT_FALSE(popup->GetIsFinish());
    Press(popup->GetExitButton());
    harness_.step(3);
    EXPECT_TRUE(popup->GetIsFinish());
    EXPECT_EQ(popup->getParent(), nullptr);
    // Other "PopUp" posts are allowed. What must be absent is the payload one above the open code,
    // written as text.
    const std::vector<std::string> posts = Posts("PopUp");
    EXPECT_EQ(std::count(posts.begin(), posts.end(), std::to_string(TutorialPopUp::kOpenCode + 1)), 0);
    popup->release();
}

}  // namespace
