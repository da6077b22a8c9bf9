// Golden images of the lobby hub, so that a person can judge its screens: the main screen with the sample
// account signed in through the loopback lobby server, the top bar on two pages, and the general card
// container. Rewritten with MORVEL_UPDATE_GOLDEN=1 as the other render goldens are.
#include <cstdlib>

#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Engine/Base/Image.h"
#include "Engine/Base/Value.h"
#include "Engine/Testing/GoldenImage.h"

namespace lobby_ui_test {
namespace {

class LobbyGoldenTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        testsupport::TestAccount sample = HubAccount();
        sample.user.energy = 5;  // full: no count-down, whose text would follow the time the test took
        LogIn(sample);
        EnterIdleLobby();
        FramesFor(0.5);  // every timeline over
    }
    void ExpectGolden(const std::string& name) {
        engine::Image image;
        ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
        EXPECT_EQ(image.width, 800);
        EXPECT_EQ(image.height, 480);
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const engine::testing::GoldenResult result = engine::testing::compareWithGolden(
            image, std::string(source) + "/tests/Common/Classes/Game/UI/Lobby/golden/" + name + ".png");
        EXPECT_TRUE(result.ok) << result.message;
    }
    void OpenPage(int index) {
        hub_->Callback(CALLBACK_GOTO_SHOP, engine::Integer::create(index));
        ASSERT_TRUE(
            Frames([this] { return hub_->IsPageOpen() && hub_->GetTopBar()->GetBackButton()->isEnabled(); }));
        FramesFor(0.5);
    }
};

TEST_F(LobbyGoldenTest, TheMainScreenWithTheSampleAccount) {
    ExpectGolden("lobby_main");
}

TEST_F(LobbyGoldenTest, TheTopBarOverTheFriendsPage) {
    OpenPage(SCENEINDEX_FRIEND);
    ExpectGolden("top_bar_friends");
}

TEST_F(LobbyGoldenTest, TheTopBarOverTheDicePage) {
    OpenPage(SCENEINDEX_ITEM_DICE);
    ExpectGolden("top_bar_item_dice");
}

TEST_F(LobbyGoldenTest, TheGeneralCardContainerOnItsClassUpTab) {
    OpenPage(SCENEINDEX_GENERAL_CLASS_UP);
    ExpectGolden("card_menu_general");
}

}  // namespace
}  // namespace lobby_ui_test
