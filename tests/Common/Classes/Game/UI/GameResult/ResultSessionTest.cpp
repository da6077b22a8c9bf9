// The game session's side of the result: it holds the result-pending flag and leaves the match for the
// lobby scene (an empty container until the lobby's screens land).
#include <gtest/gtest.h>

#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultSession.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Engine/Scene/Director.h"

namespace {

// Runs the session that ResultSession::Get returns by default against the real GameManager: each
// flag write is read back through the manager, then LeaveMatch has to make a LobbyScene the
// running scene. The managers are destroyed while the shipped data are still loaded, and the data
// go last.
TEST(ResultSessionDefault, TheGameSessionHoldsTheFlagAndLeavesForTheLobbyScene) {
    engine::testing::EngineHarness harness;
    ui_test::LoadShippedData(harness);
    ui_test::FakeAccount account;
    OnlineServices::InstallAccount(&account);
    harness.runScene(engine::Scene::create());
    GameManager::Instance()->Initialize();
    IResultSession* session = ResultSession::Get();
    session->SetResultPending(true);
    EXPECT_TRUE(GameManager::Instance()->IsResultPending());
    session->SetResultPending(false);
    EXPECT_FALSE(GameManager::Instance()->IsResultPending());
    session->LeaveMatch();
    // The scene change may take some frames, so it is polled for at most 10 of them; a null
    // running scene just fails the cast.
    EXPECT_TRUE(harness.stepUntil(
        [] {
            return dynamic_cast<LobbyScene*>(engine::Director::getInstance().getRunningScene()) != nullptr;
        },
        10));
    GameManager::DestroyInstance();
    MessageManager::DestroyInstance();
    PopUpManager::DestroyInstance();
    IndicatorManager::DestroyInstance();
    SoundManager::DestroyInstance();
    // The account is a local of this test, so the installed pointer is cleared before it goes out
    // of scope.
    OnlineServices::InstallAccount(nullptr);
    ui_test::UnloadShippedData();
}

}  // namespace
