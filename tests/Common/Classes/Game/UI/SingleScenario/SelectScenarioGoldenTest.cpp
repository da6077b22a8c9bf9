// The golden image of the scenario selection page, so that a person can judge it: opened from the hub
// with the sample account signed in through the loopback lobby server (level 7, stages 1 and 2 cleared),
// stage 3 selected with its rewards and its icon in focus. Rewritten with MORVEL_UPDATE_GOLDEN=1 as the
// other render goldens are.
#include <cstdlib>

#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioUI.h"
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioWidgets.h"
#include "Engine/Base/Image.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Testing/GoldenImage.h"

namespace lobby_ui_test {
namespace {

std::shared_ptr<_ScenarioList> Cleared(int id) {
    auto record = std::make_shared<_ScenarioList>();
    record->scenarioId = static_cast<std::uint16_t>(id);
    return record;
}

class SelectScenarioGoldenTest : public LobbyHubTest {};

TEST_F(SelectScenarioGoldenTest, ThePageWithAStageSelected) {
    testsupport::TestAccount sample = HubAccount();
    sample.user.energy = 5;  // full: no count-down, whose text would follow the time the test took
    LogIn(sample);
    account().scenarios = {Cleared(1), Cleared(2)};
    account().userInfo.dailyScenarioPlays = 4;
    account().userInfo.dailyResetSeconds = 3 * 3600 + 25 * 60 + 40;  // "3:25" for the whole test
    EnterIdleLobby();
    ASSERT_NE(hub_, nullptr);
    hub_->GetMember("_btnGameSingleStart")->setVisible(true);
    TapMember("_btnGameSingleStart");
    ASSERT_TRUE(
        Frames([this] { return hub_->IsPageOpen() && hub_->GetTopBar()->GetBackButton()->isEnabled(); }));
    auto* page = dynamic_cast<SelectScenarioUI*>(hub_->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    // Stage 3 (the seventh row) scrolled to the list's middle and tapped.
    SelectScenarioButton* row = page->FindButton(3);
    ASSERT_NE(row, nullptr);
    engine::ScrollView* view = page->GetScrollView();
    view->setContentOffset(
        engine::Vec2(0.0f,
                     (view->getViewSize().height - row->getButtonSize().height) / 2.0f - row->getPositionY()),
        false);
    harness_.step();
    Tap(row->GetButton());
    FramesFor(0.5);
    ASSERT_EQ(page->GetSelectedIndex(), 2);

    engine::Image image;
    ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 480);
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const engine::testing::GoldenResult result = engine::testing::compareWithGolden(
        image, std::string(source) + "/tests/Common/Classes/Game/UI/SingleScenario/golden/scenario_page.png");
    EXPECT_TRUE(result.ok) << result.message;
}

}  // namespace
}  // namespace lobby_ui_test
