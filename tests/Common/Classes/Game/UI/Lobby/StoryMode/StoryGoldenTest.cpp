// Golden images of the story screens, so that a person can judge them: the area map of world 2 with the
// own figure and two friend markers, and the stage popup of the current stage. Rewritten with
// MORVEL_UPDATE_GOLDEN=1 as the other render goldens are.
#include <cstdlib>

#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeFixture.h"
#include "Engine/Base/Image.h"
#include "Engine/Testing/GoldenImage.h"

namespace story_ui_test {
namespace {

class StoryGoldenTest : public StoryTest {
public:
    void SetUp() override {
        StoryTest::SetUp();
        if (HasFatalFailure()) return;
        EnterLobbyAs(StoryAccount());
        if (HasFatalFailure()) return;
        EnterWorld();
        ASSERT_NE(EnterArea(2), nullptr);
        FramesFor(1.2);  // every cell's timeline over
    }
    void ExpectGolden(const std::string& name) {
        engine::Image image;
        ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
        EXPECT_EQ(image.width, 800);
        EXPECT_EQ(image.height, 480);
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const engine::testing::GoldenResult result = engine::testing::compareWithGolden(
            image,
            std::string(source) + "/tests/Common/Classes/Game/UI/Lobby/StoryMode/golden/" + name + ".png");
        EXPECT_TRUE(result.ok) << result.message;
    }
};

TEST_F(StoryGoldenTest, TheAreaMapWithTheOwnFigureAndFriendMarkers) {
    ExpectGolden("story_area_map");
}

TEST_F(StoryGoldenTest, TheStagePopUpOfTheCurrentStage) {
    ASSERT_NE(OpenStage(4), nullptr);
    FramesFor(0.5);
    ExpectGolden("story_stage_popup");
}

}  // namespace
}  // namespace story_ui_test
