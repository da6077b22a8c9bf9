// Golden images of the unification mission popup as the hub shows it for the recommended region, of the
// map with a focused region and of the whole unification screen with a focused region, so that a person can
// judge them. Rewritten with MORVEL_UPDATE_GOLDEN=1 as the other render goldens are.
#include <cstdlib>

#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivEdUI.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedMap.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopup.h"
#include "Common/Classes/Game/UI/Lobby/Help/HtmlTopUI.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Engine/Base/Image.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Testing/GoldenImage.h"

namespace unification_ui_test {
namespace {

class UnificationGoldenTest : public lobby_ui_test::LobbyHubTest {
public:
    void ExpectGolden(const std::string& name) {
        engine::Image image;
        ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
        EXPECT_EQ(image.width, 800);
        EXPECT_EQ(image.height, 480);
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const engine::testing::GoldenResult result = engine::testing::compareWithGolden(
            image,
            std::string(source) + "/tests/Common/Classes/Game/UI/Lobby/Dadived/golden/" + name + ".png");
        EXPECT_TRUE(result.ok) << result.message;
    }
};

TEST_F(UnificationGoldenTest, TheRecommendedMissionOverTheHub) {
    testsupport::TestAccount account = lobby_ui_test::HubAccount();
    Replies::PairEntry entry;
    entry.first = 2;
    entry.second = 1;
    account.unification = {entry};
    LogIn(account);
    ASSERT_FALSE(HasFatalFailure());
    EnterIdleLobby();
    hub_->SetRecommendUnificationMission(2);
    ASSERT_TRUE(
        Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::UnificationMission) != nullptr; }));
    FramesFor(0.5);  // the opening timeline over
    ExpectGolden("unification_mission");
}

// The lower part of the map over the hub, region 2 focused and marked recommended, regions 1 and 2 part
// way, region 3 complete.
TEST_F(UnificationGoldenTest, TheMapWithAFocusedRegion) {
    testsupport::TestAccount account = lobby_ui_test::HubAccount();
    account.unification.clear();
    for (auto [region, value] : {std::pair<int, int>{1, 1}, {2, 1}, {3, 1}}) {
        Replies::PairEntry entry;
        entry.first = region;
        entry.second = value;
        account.unification.push_back(entry);
    }
    LogIn(account);
    ASSERT_FALSE(HasFatalFailure());
    EnterIdleLobby();
    LobbyDadivedMap* map = LobbyDadivedMap::Load(hub_);
    ASSERT_NE(map, nullptr);
    hub_->addChild(map, 50);
    map->SetFocus(2);
    map->SetRecommend(2);
    FramesFor(0.3);
    ExpectGolden("unification_map");
}

// The screen as browsing shows it: the frame's bar (progress, the day's resets, the buttons, the help
// mark) over the map, the recommended region 5 focused and centred; regions 2 and 5 part way, region 4
// complete.
TEST_F(UnificationGoldenTest, TheScreenWithAFocusedRegion) {
    testsupport::TestAccount account = lobby_ui_test::HubAccount();
    account.unification.clear();
    for (auto [region, value] : {std::pair<int, int>{2, 1}, {4, 2}, {5, 1}}) {
        Replies::PairEntry entry;
        entry.first = region;
        entry.second = value;
        account.unification.push_back(entry);
    }
    LogIn(account);
    ASSERT_FALSE(HasFatalFailure());
    EnterIdleLobby();
    LobbyServices::Get()->GetAccount().unificationRecommend = 5;
    LobbyServices::Get()->GetAccount().userInfo.unificationValues[1] = 1250;
    engine::UserDefault::getInstance().setBoolForKey(HtmlTopUI::HelpKey(LobbyDadivEdUI::kHelpPage).c_str(),
                                                     false);
    LobbyDadivEdUI::RegisterScreen();
    LobbyDadivEdScene* scene = LobbyDadivEdScene::create();
    LobbyDadivEdLayer* layer = LobbyDadivEdLayer::create();
    ASSERT_TRUE(scene != nullptr && layer != nullptr);
    layer->setTag(LobbyDadivEdUI::MODE_BROWSE);
    scene->SetLayer(layer);
    scene->addChild(layer);
    harness_.runScene(scene);
    ASSERT_NE(dynamic_cast<LobbyDadivEdUI*>(layer->GetScreen()), nullptr);
    FramesFor(0.3);
    ExpectGolden("unification_screen");
    harness_.runScene(engine::Scene::create());
    ContainerScreens::Register(LobbyDadivEdUI::kLoaderName, nullptr);
}

}  // namespace
}  // namespace unification_ui_test
