// The whole way through a stage by taps, played by the launched application as the host plays it: the
// offline lobby, its single-player start, the scenario page, the first stage's row and start, the stage's
// intro and its start, the match played to its end with the local seat on automatic play, the result
// screens passed by taps, and the lobby again.
#include <gtest/gtest.h>

#include <sstream>

#include "Common/Classes/Game/Match/MatchAppFixture.h"
#include "Common/Classes/Game/Match/OfflineMatch.h"
#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/LobbyUI.h"
#include "Common/Classes/Game/UI/Lobby/UserInfoUI.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioIntro.h"
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioUI.h"
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioWidgets.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Director.h"

namespace {

class ScenarioPlayThroughTest : public match_test::MatchAppTest {
protected:
    void SetUp() override {
        ContainerScreens::Register(LobbyUI::kLoaderName,
                                   [] { return static_cast<engine::Node*>(LobbyUI::create()); });
        ContainerScreens::Register(SelectScenarioIntro::kLoaderName,
                                   [] { return static_cast<engine::Node*>(SelectScenarioIntro::create()); });
        LobbyServices::Offline().Reset();
        match_test::MatchAppTest::SetUp();
    }
    void TearDown() override {
        harness_.runScene(engine::Scene::create());
        match_test::MatchAppTest::TearDown();
        ContainerScreens::Register(LobbyUI::kLoaderName, nullptr);
        ContainerScreens::Register(SelectScenarioIntro::kLoaderName, nullptr);
        LobbyServices::Offline().Reset();
    }
    void Tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        harness_.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }
    LobbyUI* IdleHub() {
        auto* scene = dynamic_cast<LobbyScene*>(engine::Director::getInstance().getRunningScene());
        if (scene == nullptr || scene->GetLayer() == nullptr) return nullptr;
        auto* hub = dynamic_cast<LobbyUI*>(scene->GetLayer()->GetScreen());
        if (hub == nullptr) return nullptr;
        const bool idle = harness_.stepUntil(
            [hub] {
                return hub->GetInitStep() == LOBBY_INIT_DONE && hub->GetLobbyState() == LOBBY_STATE_IDLE &&
                       hub->IsReady() && !IndicatorManager::Instance()->IsPlaying();
            },
            45 * 5);
        return idle ? hub : nullptr;
    }
};

TEST_F(ScenarioPlayThroughTest, LobbyScenarioPageFirstStageItsMatchItsResultAndTheLobbyAgain) {
    // The lobby, as the scene change of the application builds it.
    ScreenFlow::Get()->ChangeScene(1, false);
    ASSERT_TRUE(harness_.stepUntil(
        [] {
            return dynamic_cast<LobbyScene*>(engine::Director::getInstance().getRunningScene()) != nullptr;
        },
        45 * 5));
    LobbyUI* hub = IdleHub();
    ASSERT_NE(hub, nullptr);

    // The single-player start (shown as a build with it shows it) opens the scenario page.
    hub->GetMember("_btnGameSingleStart")->setVisible(true);
    Tap(hub->GetMember("_btnGameSingleStart"));
    ASSERT_TRUE(harness_.stepUntil(
        [hub] { return hub->IsPageOpen() && hub->GetTopBar()->GetBackButton()->isEnabled(); }, 45 * 2));
    auto* page = dynamic_cast<SelectScenarioUI*>(hub->GetCurrentPage());
    ASSERT_NE(page, nullptr);

    // The first stage: its row (the fifth, below the four tutorials: in the list's view), then start.
    SelectScenarioButton* row = page->FindButton(1);
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->IsLocked());
    Tap(row->GetButton());
    harness_.step();
    ASSERT_EQ(page->GetSelectedIndex(), 0);
    ASSERT_TRUE(page->GetStartButton()->isEnabled());
    Tap(page->GetStartButton());

    // The stage's intro; its start readies the stage and asks for the play scene.
    SelectScenarioIntro* intro = nullptr;
    ASSERT_TRUE(harness_.stepUntil(
        [&intro] {
            auto* scene = dynamic_cast<IntroScene*>(engine::Director::getInstance().getRunningScene());
            intro = scene != nullptr && scene->GetLayer() != nullptr
                        ? dynamic_cast<SelectScenarioIntro*>(scene->GetLayer()->GetScreen())
                        : nullptr;
            return intro != nullptr;
        },
        45 * 2));
    EXPECT_EQ(intro->GetScenarioId(), 1);
    harness_.step();
    Tap(intro->GetSkipButton());
    ASSERT_TRUE(intro->IsStarted());

    // The match, to its end and through its result screens, back to the lobby.
    OfflineMatchSetup setup;
    setup.gameId = 1;
    setup.seed = 11;
    setup.started = true;
    std::string error;
    ASSERT_TRUE(SeatPlan::Parse("auto,smart", &setup.seats, &error)) << error;
    std::ostringstream transcript;
    const OfflineMatchOutcome outcome = OfflineMatch::Play(setup, transcript);
    ASSERT_EQ(outcome.result, OfflineMatchOutcome::Ended) << transcript.str();
    EXPECT_GT(outcome.rounds, 0);
    EXPECT_GT(outcome.screenTaps, 0) << "the result screens were passed by taps";
    EXPECT_NE(IdleHub(), nullptr) << "the lobby runs its hub again";
}

}  // namespace
