// The result interlude: the local lord's pictures and text, closed by its own timeline's end, exactly
// once, on a later frame than the one it was filled in; nothing else closes it.
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/GameResult/ResultTestSupport.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultEvent.h"
#include "Engine/Layout/LayoutAnimationManager.h"

namespace {

using result_test::ResultTest;

TEST_F(ResultTest, TheInterludeClosesItselfExactlyOnceWhenItsTimelineEnds) {
    services_.account.lordCard.lordId = 6;
    auto* popup = Make<GameResultEvent>(GameResultEvent::kKind);
    ASSERT_NE(popup, nullptr);
    popup->retain();
    popup->SetPopUp();
    popup->setParentWithDefaultPosition(playLayer_);
    EXPECT_EQ(Posts("PopUp"), std::vector<std::string>{"80"});
    EXPECT_EQ(FrameOf(popup->GetLordImage()), "UI_char_2_brannoc.png");
    EXPECT_EQ(FrameOf(popup->GetLordFace()), "UI_char_2_brannoc_01.png");
    EXPECT_EQ(TextOf(harness_.find("_resultLabel")), Text("gameresult_event_content"));

    const double length =
        engine::LayoutAnimationManager::fromNode(popup)->getSequenceLength("BattlePopupStart");
    harness_.tap(engine::Vec2(400, 240));
    harness_.backKey();
    harness_.stepSeconds(length - 0.1);
    EXPECT_EQ(popup->getParent(), playLayer_) << "no touch or key closes it";
    harness_.stepSeconds(0.2);
    EXPECT_EQ(popup->getParent(), nullptr);
    harness_.stepSeconds(3.0);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"80", "81"}));
    popup->release();
}

}  // namespace
