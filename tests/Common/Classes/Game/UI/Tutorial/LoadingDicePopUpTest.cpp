// The stage's dice hint from its shipped layout: shown until its own timeline ends, then closed with
// its own number, and remembered per stage so that it shows once only.
#include <gtest/gtest.h>

#include <algorithm>

#include "Common/Classes/Game/UI/PopUp/LoadingDicePopUp.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Sprites/Label.h"

namespace {

using ui_test::ScreenTest;

class LoadingDiceTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (int stage : {1, 2})
            engine::UserDefault::getInstance().setBoolForKey(LoadingDicePopUp::SettingKey(stage).c_str(),
                                                             false);
    }
    void TearDown() override {
        PopUpManager::DestroyInstance();
        ScreenTest::TearDown();
    }
};

TEST_F(LoadingDiceTest, ShowsUntilItsTimelineEndsAndOnceOnlyPerStage) {
    EXPECT_FALSE(LoadingDicePopUp::CheckShow(1));
    EXPECT_FALSE(LoadingDicePopUp::CheckShow(2));
    EXPECT_TRUE(LoadingDicePopUp::CheckShow(987654)) << "a stage without a row has no hint";

    auto* popup = dynamic_cast<LoadingDicePopUp*>(
        PopUpManager::Instance()->GetSpecificTypePopUp(LoadingDicePopUp::kKind, layer_));
    ASSERT_NE(popup, nullptr);
    popup->retain();
    popup->setParentWithDefaultPosition(layer_);
    popup->SetPopUp(1);
    // The hint of the stage's die, not the defeat text its result shows from the next column before it.
    ASSERT_NE(popup->GetDiceDescription(), nullptr);
    EXPECT_EQ(popup->GetDiceDescription()->getString(), TextManager::Instance()->GetText("stage_dice_1"));
    EXPECT_NE(popup->GetDiceDescription()->getString(), TextManager::Instance()->GetText("stage_defeat_1"));
    const double length = engine::LayoutAnimationManager::fromNode(popup)->getSequenceLength("play");
    ASSERT_GT(length, 0.2);
    harness_.stepSeconds(length - 0.1);
    EXPECT_EQ(popup->getParent(), layer_) << "open while its timeline runs";
    EXPECT_FALSE(LoadingDicePopUp::CheckShow(1));
    harness_.stepSeconds(0.2);
    harness_.stepSeconds(1.0);
    EXPECT_EQ(popup->getParent(), nullptr);
    const std::vector<std::string> posts = Posts("PopUp");
    EXPECT_EQ(std::count(posts.begin(), posts.end(), std::to_string(LoadingDicePopUp::kOpenCode + 1)), 1);
    EXPECT_TRUE(LoadingDicePopUp::CheckShow(1));
    EXPECT_FALSE(LoadingDicePopUp::CheckShow(2)) << "each stage has its own hint";
    popup->release();
}

}  // namespace
