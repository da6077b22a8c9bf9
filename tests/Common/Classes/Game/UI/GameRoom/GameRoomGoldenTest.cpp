// The golden image of the waiting room, so that a person can judge it: three of four seats filled (the
// local player owns the room, one member is ready, one is not), the coin pack chosen. Rewritten with
// MORVEL_UPDATE_GOLDEN=1 as the other render goldens are.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Common/Classes/Game/Scene/GameResourceLoader.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomFakes.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Engine/Base/Image.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Testing/GoldenImage.h"

namespace {

TEST(GameRoomGoldenTest, ThreeSeatsFilledAndOneReady) {
    engine::testing::EngineHarness harness;
    ui_test::LoadShippedData(harness);
    GameResourceLoader::LoadInterfaceAtlases();
    engine::UserDefault::getInstance().setBoolForKey("RecommendItem_0", false);
    engine::UserDefault::getInstance().setBoolForKey("RecommendItem_1", true);
    room_test::FakeRoom room;
    room.Seat(0, room_test::kLocal, "Aria", true, true);
    room.Seat(1, 602, "Bram", false, true);
    room.Seat(2, 603, "Cedric", false, false);
    WaitingRoomServices::Install(&room);
    {
        engine::Scene* scene = harness.runScene(engine::Scene::create());
        GameRoomUI* screen = GameRoomUI::Load(scene);
        ASSERT_NE(screen, nullptr);
        screen->SetRoom(1, 4, GameRoomUI::STATE_BUILD);
        scene->addChild(screen);
        for (int i = 0; i < 30; ++i)
            harness.step();
        engine::Image image;
        ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
        EXPECT_EQ(image.width, 800);
        EXPECT_EQ(image.height, 480);
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const engine::testing::GoldenResult result = engine::testing::compareWithGolden(
            image, std::string(source) + "/tests/Common/Classes/Game/UI/GameRoom/golden/game_room.png");
        EXPECT_TRUE(result.ok) << result.message;
        harness.runScene(engine::Scene::create());
    }
    WaitingRoomServices::Install(nullptr);
    engine::UserDefault::getInstance().setBoolForKey("RecommendItem_1", false);
    IndicatorManager::DestroyInstance();
    SoundManager::DestroyInstance();
    ui_test::UnloadShippedData();
}

}  // namespace
