// A golden image of the unification mission popup as the hub shows it for the recommended region, so
// that a person can judge it. Rewritten with MORVEL_UPDATE_GOLDEN=1 as the other render goldens are.
#include <cstdlib>

#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopup.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Engine/Base/Image.h"
#include "Engine/Testing/GoldenImage.h"

namespace unification_ui_test {
namespace {

class UnificationGoldenTest : public lobby_ui_test::LobbyHubTest {};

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
    engine::Image image;
    ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 480);
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const engine::testing::GoldenResult result = engine::testing::compareWithGolden(
        image,
        std::string(source) + "/tests/Common/Classes/Game/UI/Lobby/Dadived/golden/unification_mission.png");
    EXPECT_TRUE(result.ok) << result.message;
}

}  // namespace
}  // namespace unification_ui_test
