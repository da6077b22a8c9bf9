// The end of an offline match, played by the launched application as the host plays it, lands on a
// working lobby: the hub's offline services answer its start-up, the hub goes idle with its buttons on
// and the account's lord on the screen, and a tap opens a page.
#include <gtest/gtest.h>

#include <sstream>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/Match/MatchAppFixture.h"
#include "Common/Classes/Game/Match/OfflineMatch.h"
#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/LobbyUI.h"
#include "Common/Classes/Game/UI/Lobby/UserInfoUI.h"
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace {

// Runs the match and the lobby in one application. The screen registry and the offline services
// are reached through static calls and outlive a test, so set-up and teardown both reset them.
class OfflineLobbyTest : public match_test::MatchAppTest {
protected:
    void SetUp() override {
        // Registered ahead of the base set-up, so the hub can already be built by name whenever a
        // lobby scene asks for its screen.
        ContainerScreens::Register(LobbyUI::kLoaderName,
                                   [] { return static_cast<engine::Node*>(LobbyUI::create()); });
        LobbyServices::Offline().Reset();
        match_test::MatchAppTest::SetUp();
    }
    void TearDown() override {
        // An empty scene takes the hub's place while the harness still runs; the base teardown,
        // the registry and the services follow only after that.
        harness_.runScene(engine::Scene::create());
        match_test::MatchAppTest::TearDown();
        ContainerScreens::Register(LobbyUI::kLoaderName, nullptr);
        LobbyServices::Offline().Reset();
    }
    // Taps the node's centre, converted from its own space to the world: a 200 x 80 node is hit at
    // its local (100, 40). A null node fails the test but returns only from here, so the caller
    // carries on.
    void Tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        harness_.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }
};

TEST_F(OfflineLobbyTest, TheEndOfAnOfflineMatchLandsOnAWorkingLobby) {
    // The seed is fixed and both seats are planned, so the match needs no input; the transcript is
    // printed if it does not end.
    OfflineMatchSetup setup;
    setup.gameId = 1;
    setup.seed = 11;
    std::string error;
    ASSERT_TRUE(SeatPlan::Parse("auto,smart", &setup.seats, &error)) << error;
    std::ostringstream transcript;
    ASSERT_EQ(OfflineMatch::Play(setup, transcript).result, OfflineMatchOutcome::Ended) << transcript.str();

    // Nothing here switches scenes: the lobby must already be running when Play returns.
    auto* scene = dynamic_cast<LobbyScene*>(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(scene, nullptr);
    auto* hub = dynamic_cast<LobbyUI*>(scene->GetLayer()->GetScreen());
    ASSERT_NE(hub, nullptr) << "the lobby scene runs the hub";
    ASSERT_TRUE(harness_.stepUntil(
        [hub] {
            // Start-up, idle state, readiness and the indicator are awaited together, since a tap
            // before all four hold could be lost.
            return hub->GetInitStep() == LOBBY_INIT_DONE && hub->GetLobbyState() == LOBBY_STATE_IDLE &&
                   hub->IsReady() && !IndicatorManager::Instance()->IsPlaying();
        },
        45 * 5));
    auto* shop = dynamic_cast<engine::ControlButton*>(hub->GetMember("_btnShop"));
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isEnabled());
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    // Compared with the table's own entry, so a renamed lord does not break the test.
    EXPECT_EQ(engine::testing::labelText(hub->GetMember("_vLordName")), lords->GetData(1)->name);
    ASSERT_NE(hub->GetTopBar(), nullptr);
    EXPECT_TRUE(hub->GetTopBar()->isVisible());

    Tap(shop);
    ASSERT_TRUE(harness_.stepUntil([hub] { return hub->IsPageOpen(); }, 45 * 2));
    EXPECT_EQ(hub->GetCurrentPage()->GetSceneIndex(), SCENEINDEX_SHOP_CASH);
    // The page counts as open before its back button need be enabled, so the tap waits for the
    // button.
    ASSERT_TRUE(harness_.stepUntil([hub] { return hub->GetTopBar()->GetBackButton()->isEnabled(); }, 45 * 2));
    Tap(hub->GetTopBar()->GetBackButton());
    ASSERT_TRUE(harness_.stepUntil([hub] { return !hub->IsPageOpen(); }, 45 * 2));
    EXPECT_TRUE(shop->isEnabled());
}

}  // namespace
