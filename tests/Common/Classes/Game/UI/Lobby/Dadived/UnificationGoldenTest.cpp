// Golden images of the unification mission popup as the hub shows it for the recommended region and of
// the map with a focused region, so that a person can judge them. Rewritten with MORVEL_UPDATE_GOLDEN=1 as
// the other render goldens are.
#include <cstdlib>

#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedMap.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopup.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Engine/Base/Image.h"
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

}  // namespace
}  // namespace unification_ui_test
