// A golden image of the HUD in a typical state of a scenario match, so that a person can judge the screen:
// four seat panels with their names, soldiers, ranks, items and artifice tags, the current player's turn,
// a speech bubble, the condition and end buttons, and the local player's dice board with its count-down.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Common/Classes/Game/UI/InGame/DiceBoard.h"
#include "Engine/Base/Image.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Testing/GoldenImage.h"
#include "HudTestFixture.h"

namespace {

class HudGoldenTest : public hud_test::HudMatchTest {
protected:
    void TearDown() override {
        if (board_ != nullptr) board_->removeFromParentAndCleanup(true);
        engine::safeRelease(board_);
        HudMatchTest::TearDown();
    }
    DiceBoard* board_ = nullptr;
};

TEST_F(HudGoldenTest, TypicalScenarioTurn) {
    session_.gameType = 1;
    session_.Player(2).SetMilitary(12400);
    session_.Player(2).SetTotalMilitary(31800);
    session_.Player(2).SetGinSeng(true);
    session_.Player(2).SetManifesto(true);
    session_.Player(3).SetMilitary(8650);
    session_.Player(3).SetTotalMilitary(22100);
    session_.Player(3).SetArtifice(5);
    session_.Player(1).SetMilitary(15000);
    session_.Player(1).SetTotalMilitary(27350);
    session_.Player(1).SetArtifice(13);
    session_.Player(1).SetDoubleLapBonus(true);
    session_.Player(4).SetMilitary(3200);
    session_.Player(4).SetTotalMilitary(9800);
    session_.match.GetGameStatus().SetTurnLimit(30);
    session_.match.GetGameStatus().SetRound(7);
    session_.match.GetGameStatus().SetTurnStarted(true);
    session_.match.GetGameStatus().SetCurrentOrder(2);  // the local player's turn
    engine::LayerColor* background = engine::LayerColor::create(engine::Color4B(40, 60, 50, 255));
    layer_->addChild(background, -1);
    ASSERT_NE(MakeHud(), nullptr);
    hud_->updatePlayer(true);
    harness_.stepSeconds(1.0);

    ui_test::RecordingFlow flow;
    flow.holder = hud_->GetCountDownNode(-1);
    ui_test::ScopedFlow scopedFlow(&flow);
    board_ = DiceBoard::Load(nullptr);
    ASSERT_NE(board_, nullptr);
    board_->retain();
    layer_->addChild(board_, 4);
    harness_.step();
    board_->Show(1, true, 1.0f, 2, 8, 0, false);
    board_->SetAngle(-8.0f);
    hud_->SetTurn(1, true);
    hud_->showSpeechInform(2, "Player2 bought a fortress", 5.0f);
    harness_.stepSeconds(0.5);

    engine::Image image;
    ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 480);
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const engine::testing::GoldenResult result = engine::testing::compareWithGolden(
        image, std::string(source) + "/tests/Common/Classes/Game/UI/InGame/golden/hud_scenario_turn.png");
    EXPECT_TRUE(result.ok) << result.message;
}

}  // namespace
