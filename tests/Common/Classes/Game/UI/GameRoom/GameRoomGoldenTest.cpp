// The golden images of the waiting room, so that a person can judge them: three of four seats filled (the
// local player owns the room, one member is ready, one is not), the coin pack chosen; and the same room
// with the cup chooser open and a phrase over a member's seat; and the invitation list over the room.
// Rewritten with MORVEL_UPDATE_GOLDEN=1 as the other render goldens are.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Common/Classes/Game/Scene/GameResourceLoader.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomFakes.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomUIItem.h"
#include "Common/Classes/Game/UI/GameRoom/InviteFriendUI.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Engine/Base/Image.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Testing/GoldenImage.h"

namespace {

// Renders the waiting room in three states from one parameterised test and compares each frame
// with a stored image. A case names its image and switches on at most one extra step, the cup
// chooser or the invitation list, which is opened by tapping the screen's own button. The fake
// room is installed before the screen is loaded and stays until an empty scene has replaced it.
struct GoldenCase {
    const char* name;
    const char* file;
    bool chooser;
    bool invitations;
};

class GameRoomGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GameRoomGoldenTest, ThreeSeatsFilledAndOneReady) {
    const GoldenCase& c = GetParam();
    engine::testing::EngineHarness harness;
    ui_test::LoadShippedData(harness);
    GameResourceLoader::LoadInterfaceAtlases();
    // Both flags are written before the screen is loaded, so the picture does not depend on what
    // an earlier test left in UserDefault.
    engine::UserDefault::getInstance().setBoolForKey("RecommendItem_0", false);
    engine::UserDefault::getInstance().setBoolForKey("RecommendItem_1", true);
    room_test::FakeRoom room;
    room.Seat(0, room_test::kLocal, "Aria", true, true);
    room.Seat(1, 602, "Bram", false, true);
    room.Seat(2, 603, "Cedric", false, false);
    room.ownedCups = {2, 3};
    room.cup = 2;
    WaitingRoomServices::Install(&room);
    {
        engine::Scene* scene = harness.runScene(engine::Scene::create());
        GameRoomUI* screen = GameRoomUI::Load(scene);
        ASSERT_NE(screen, nullptr);
        screen->SetRoom(1, 4, GameRoomUI::STATE_BUILD);
        scene->addChild(screen);
        // The number of steps is part of the picture: the image shows whichever frame is reached,
        // so another count could catch a moving element elsewhere.
        for (int i = 0; i < 30; ++i)
            harness.step();
        if (c.chooser) {
            engine::ControlButton* change = screen->GetChangeButton(GameRoomUI::kCupKind);
            ASSERT_NE(change, nullptr);
            const engine::Size size = change->getContentSize();
            // The point is given in the button's own space, where half the content size is its
            // middle, and then converted for the tap.
            harness.tap(change->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
            // The value 1 picks the phrase and the last argument is the sender's uid: 602 is Bram,
            // in the second seat.
            room.Push(GameRoomType::EMessage::Emoticon, 1, 602);
            for (int i = 0; i < 10; ++i)
                harness.step();
            // One more item than ownedCups holds, which has two.
            ASSERT_EQ(screen->GetChooserItems(GameRoomUI::kCupKind).size(), 3u);
        }
        if (c.invitations) {
            room.inviteList = {{9001, "Dora", 71, 1}, {9002, "Emil", 72, 3}, {9003, "Fenna", 73, 5}};
            auto* invite = dynamic_cast<engine::ControlButton*>(screen->GetMember("_btnInviteFriend_1"));
            ASSERT_NE(invite, nullptr);
            const engine::Size size = invite->getContentSize();
            harness.tap(invite->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
            // Has to come after the tap: RequestInviteList sets command and status to 0 and would
            // wipe out an answer given earlier.
            room.Answer(1);
            for (int i = 0; i < 4; ++i)
                harness.step();
            ASSERT_NE(screen->GetInvitePopUp(), nullptr);
            // Emil was just invited: his button is off.
            room.Push(GameRoomType::EMessage::Invited, 9002);
            screen->GetInvitePopUp()->SetInviteEnable(9002, false);
            for (int i = 0; i < 10; ++i)
                harness.step();
        }
        engine::Image image;
        ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
        EXPECT_EQ(image.width, 800);
        EXPECT_EQ(image.height, 480);
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        // Checked before use, because building a std::string from a null pointer is undefined.
        ASSERT_NE(source, nullptr);
        const engine::testing::GoldenResult result = engine::testing::compareWithGolden(
            image, std::string(source) + "/tests/Common/Classes/Game/UI/GameRoom/golden/" + c.file);
        // An EXPECT, so that a differing image still lets the scene change and the clean-up below
        // run.
        EXPECT_TRUE(result.ok) << result.message;
        // Replaces the screen's scene while the fake room is still installed, so the screen is not
        // left running without its service.
        harness.runScene(engine::Scene::create());
    }
    WaitingRoomServices::Install(nullptr);
    engine::UserDefault::getInstance().setBoolForKey("RecommendItem_1", false);
    IndicatorManager::DestroyInstance();
    SoundManager::DestroyInstance();
    ui_test::UnloadShippedData();
}

// The last argument names each test after its case instead of its index; googletest wants these
// names unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Screens, GameRoomGoldenTest,
    ::testing::Values(GoldenCase{"TheRoom", "game_room.png", false, false},
                      GoldenCase{"TheCupChooser", "game_room_cup_chooser.png", true, false},
                      GoldenCase{"TheInvitationList", "game_room_invitations.png", false, true}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
