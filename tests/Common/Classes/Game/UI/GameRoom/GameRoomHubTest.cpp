// From the lobby hub into the waiting room by taps: the hub's quick match (answered by the loopback lobby
// server, the room request by the test) changes to the room scene, whose screen is the waiting room; the
// member's ready, the owner's start answered by the start-loading message, and the hand-over to the
// match; and the way back to the lobby by the room's close button.
#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomFakes.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"

namespace lobby_ui_test {
namespace {

class GameRoomHubTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        ContainerScreens::Register(GameRoomUI::kLoaderName,
                                   [] { return static_cast<engine::Node*>(GameRoomUI::create()); });
        WaitingRoomServices::Install(&room_);
        room_.mapId = 101;
        room_.Seat(0, 602, "Bram", true, true);
        room_.Seat(1, room_test::kLocal, "Aria", false, false);
        LogIn();
    }
    void TearDown() override {
        LobbyHubTest::TearDown();
        WaitingRoomServices::Install(nullptr);
        ContainerScreens::Register(GameRoomUI::kLoaderName, nullptr);
    }
    // The hub's quick match, up to the waiting room running and built.
    GameRoomUI* EnterRoom() {
        server_.SetGameServer({"127.0.0.1", 9100});
        services_.roomAnswer = 1;
        EnterIdleLobby();
        TapMember("_btnGameMultiStart");
        GameRoomUI* screen = nullptr;
        const bool shown = Frames([&screen] {
            auto* scene = dynamic_cast<GameRoomScene*>(engine::Director::getInstance().getRunningScene());
            screen = scene != nullptr && scene->GetLayer() != nullptr
                         ? dynamic_cast<GameRoomUI*>(scene->GetLayer()->GetScreen())
                         : nullptr;
            return screen != nullptr && screen->GetScreenState() == GameRoomUI::STATE_IN_ROOM;
        });
        EXPECT_TRUE(shown);
        return screen;
    }

    room_test::FakeRoom room_;
    ui_test::RecordingFlow flow_;
    ui_test::ScopedFlow scopedFlow_{&flow_};
};

TEST_F(GameRoomHubTest, AQuickMatchGoesThroughTheWaitingRoomIntoTheMatch) {
    GameRoomUI* room = EnterRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetMap(), 1) << "the map of the room joined";
    EXPECT_EQ(room->GetSeatCount(), 4);
    EXPECT_EQ(
        room->DescribeSeats(),
        (std::vector<std::string>{"room: seat 1 Bram owner", "room: seat 2 Aria waiting (this player)",
                                  "room: seat 3 empty", "room: seat 4 empty", "room: count-down 20 s"}));
    // Ready, as the server echoes it; the owner's start comes back as the start-loading message.
    ASSERT_TRUE(room->GetStartButton()->isEnabled());
    Tap(room->GetStartButton());
    ASSERT_EQ(room_.Count("ReadyGame"), 1);
    room_.seats[1].ready = true;
    room_.Push(GameRoomType::EMessage::UserReady, room_test::kLocal);
    ASSERT_TRUE(Frames([room] { return room->IsReadyFlag(); }));
    room_.Push(GameRoomType::EMessage::LoadingStarts, 9);
    ASSERT_TRUE(Frames([this] { return !flow_.calls.empty(); }));
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ReadyGame 2 102 9", "ChangeScene 2 tip"}));
}

TEST_F(GameRoomHubTest, TheRoomsCloseButtonLeadsBackToTheLobbyOnceTheLeaveIsAnswered) {
    GameRoomUI* room = EnterRoom();
    ASSERT_NE(room, nullptr);
    Tap(room->GetExitButton());
    EXPECT_EQ(room_.Count("LeaveGame"), 1);
    FramesFor(0.2);
    EXPECT_TRUE(flow_.calls.empty());
    room_.Answer(1);
    ASSERT_TRUE(Frames([this] { return !flow_.calls.empty(); }));
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ChangeScene 1"}));
}

}  // namespace
}  // namespace lobby_ui_test
