// The waiting room over the room service itself, reached by the hub's quick match against the loopback
// lobby and game servers: the hub's tap has the room service connect to the game server the lobby
// answered with, authorise and take a seat in its room, and the hub changes to the room scene; the packs
// pressed by taps are charged to the account the lobby logged in, given back when the player leaves
// (which frees the seat on the server) and remembered for the next room; and the hub's rejoin of a running
// match the game server does not run.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomUI.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Network/GameRoom.h"
#include "Engine/Platform/UserDefault.h"
#include "Support/GameServer.h"

namespace lobby_ui_test {
namespace {

class GameRoomOnlineTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        ContainerScreens::Register(GameRoomUI::kLoaderName,
                                   [] { return static_cast<engine::Node*>(GameRoomUI::create()); });
        WaitingRoomServices::Install(nullptr);  // over ServiceSystem's room and account
        engine::UserDefault& settings = engine::UserDefault::getInstance();
        settings.setBoolForKey("RecommendItem_0", false);
        settings.setBoolForKey("RecommendItem_1", false);
        ASSERT_TRUE(game_.Start());
        server_.SetGameServer({"127.0.0.1", game_.Port()});
        services_.realRoom = true;
    }
    void TearDown() override {
        LobbyHubTest::TearDown();
        game_.Stop();
        ContainerScreens::Register(GameRoomUI::kLoaderName, nullptr);
    }

    // Frames in real time with the game server's requests handled, until the condition holds.
    bool Run(const std::function<bool()>& until, std::chrono::milliseconds limit = kWait) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            game_.Pump();
            if (until()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            harness_.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static GameRoomUI* RoomScreen() {
        auto* scene = dynamic_cast<GameRoomScene*>(engine::Director::getInstance().getRunningScene());
        return scene != nullptr && scene->GetLayer() != nullptr
                   ? dynamic_cast<GameRoomUI*>(scene->GetLayer()->GetScreen())
                   : nullptr;
    }
    // The hub's quick match by its button, up to the waiting room built.
    GameRoomUI* EnterRoom() {
        EnterIdleLobby();
        TapMember("_btnGameMultiStart");
        GameRoomUI* screen = nullptr;
        const bool shown = Run([&screen] {
            screen = RoomScreen();
            return screen != nullptr && screen->GetScreenState() == GameRoomUI::STATE_IN_ROOM;
        });
        EXPECT_TRUE(shown) << "hub state " << (hub_ != nullptr ? hub_->GetLobbyState() : -1)
                           << ", room command " << room().command << " status " << room().status;
        return shown ? screen : nullptr;
    }
    // The requests of that id the game server received.
    int GameReceived(ServerProtocol::command_t id) {
        int n = 0;
        for (const auto& request : game_.Transport().Requests())
            if (ServerProtocol::GetCommand(request) == id) ++n;
        return n;
    }
    static GameRoom& room() { return ServiceSystem::Instance()->GetRoom(); }
    static long long Cash() { return account().userInfo.cash; }
    static long long Coin() { return account().userInfo.coin; }

    testsupport::GameTestServer game_{book_};
    ui_test::RecordingFlow flow_;
    ui_test::ScopedFlow scopedFlow_{&flow_};
};

TEST_F(GameRoomOnlineTest, TheHubsQuickMatchSeatsThePlayerInTheGameServersRoom) {
    LogIn();
    GameRoomUI* screen = EnterRoom();
    ASSERT_NE(screen, nullptr);
    // The room of the hub's map for the row's player count, on the game server the lobby named.
    EXPECT_TRUE(services_.Called("QuickMatch 101 4"));
    EXPECT_EQ(GameReceived(2), 1) << "authorised with the lobby's session";
    EXPECT_EQ(GameReceived(0), 1) << "one quick match";
    EXPECT_EQ(game_.RoomCount(), 1u);
    EXPECT_EQ(room().roomInfo.mapId, 101);
    EXPECT_FALSE(room().storyMode);
    EXPECT_EQ(screen->GetMap(), 1);
    EXPECT_EQ(screen->GetSeatCount(), 4);
    EXPECT_EQ(
        screen->DescribeSeats(),
        (std::vector<std::string>{"room: seat 1 Aria owner (this player)", "room: seat 2 empty",
                                  "room: seat 3 empty", "room: seat 4 empty", "room: count-down 15 s"}));
    // Alone in a room of four the owner cannot start.
    EXPECT_FALSE(screen->GetStartButton()->isEnabled());
}

TEST_F(GameRoomOnlineTest, AQuickMatchTheGameServerRefusesLeavesThePlayerInTheHubWithItsNotice) {
    // Only two to four players make a room: the row asking for five is refused by the server.
    auto* table = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    ASSERT_NE(table, nullptr);
    auto* row = const_cast<_SINGLESCENARIO_DATA*>(table->GetDataByIndex(101));
    ASSERT_EQ(row->id, 101);
    const int players = row->matchPlayerNum;
    row->matchPlayerNum = 5;
    LogIn();
    EnterIdleLobby();
    TapMember("_btnGameMultiStart");
    const bool noticed = Run([this] { return !Notices().empty(); });
    row->matchPlayerNum = players;
    ASSERT_TRUE(noticed);
    EXPECT_EQ(Notices(), (std::vector<int>{41}));
    EXPECT_EQ(room().status, GameRoom::kFailed);
    EXPECT_EQ(RoomScreen(), nullptr);
    EXPECT_EQ(game_.RoomCount(), 0u);
}

// The running match the account reported is rejoined on the game server it names: one that server does
// not run is refused, the player is told and stays in the hub, and the account forgets the match.
TEST_F(GameRoomOnlineTest, ARejoinOfAMatchTheGameServerDoesNotRunIsRefusedAndThePlayerStaysInTheHub) {
    LogIn();
    account().playingGameAddress = "127.0.0.1";
    account().playingGameValue1 = game_.Port();
    account().playingGameValue2 = 4242;
    EnterLobby();
    EXPECT_TRUE(services_.Called("JoinRoom rejoin"));
    ASSERT_TRUE(Run([this] { return !Notices().empty(); }));
    EXPECT_EQ(Notices(), (std::vector<int>{52}));
    EXPECT_EQ(GameReceived(2), 1) << "authorised on the match's server";
    EXPECT_EQ(GameReceived(5), 1) << "one join";
    EXPECT_EQ(room().status, GameRoom::kFailed);
    EXPECT_TRUE(account().playingGameAddress.empty());
    EXPECT_TRUE(flow_.calls.empty());
    EXPECT_EQ(RoomScreen(), nullptr);
}

// ---- the packs over the account the lobby logged in

struct OnlinePackCase {
    const char* name;
    long long cash;            // the account's before
    std::vector<int> presses;  // item buttons, 1-based, tapped
    long long cashSpent, coinSpent;
    int goldSlot, coinSlot;
    bool goldMark, coinMark;
    bool goldStored, coinStored;
};

class GameRoomOnlinePackTest : public GameRoomOnlineTest,
                               public ::testing::WithParamInterface<OnlinePackCase> {};

// Pressed by taps, the packs are charged to the account at once; leaving gives them back and keeps the
// choice for the next room, the leave frees the seat on the server, and the screen changes to the lobby
// once.
TEST_P(GameRoomOnlinePackTest, PressedPacksAreChargedAndLeavingGivesThemBackAndKeepsTheChoice) {
    const OnlinePackCase& c = GetParam();
    testsupport::TestAccount sample = HubAccount();
    sample.user.cash = static_cast<std::uint32_t>(c.cash);
    LogIn(sample);
    GameRoomUI* screen = EnterRoom();
    ASSERT_NE(screen, nullptr);
    const long long cash = Cash();
    const long long coin = Coin();
    ASSERT_EQ(cash, c.cash);
    for (int press : c.presses) {
        Tap(screen->GetItemButton(press));
        FramesFor(0.1);
    }
    EXPECT_EQ(cash - Cash(), c.cashSpent);
    EXPECT_EQ(coin - Coin(), c.coinSpent);
    EXPECT_EQ(screen->GetChoice()[3], c.goldSlot);
    EXPECT_EQ(screen->GetChoice()[5], c.coinSlot);
    EXPECT_EQ(screen->GetMember("_sCheckGoldPack")->isVisible(), c.goldMark);
    EXPECT_EQ(screen->GetMember("_sCheckCoinPack")->isVisible(), c.coinMark);
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    EXPECT_EQ(settings.getBoolForKey("RecommendItem_0", false), c.goldStored);
    EXPECT_EQ(settings.getBoolForKey("RecommendItem_1", false), c.coinStored);

    Tap(screen->GetExitButton());
    EXPECT_EQ(Cash(), cash) << "given back";
    EXPECT_EQ(Coin(), coin) << "given back";
    ASSERT_TRUE(Run([this] { return !flow_.calls.empty() && game_.RoomCount() == 0; }))
        << "rooms " << game_.RoomCount();
    FramesFor(0.2);
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ChangeScene 1"}));
    EXPECT_EQ(settings.getBoolForKey("RecommendItem_0", false), c.goldStored) << "kept";
    EXPECT_EQ(settings.getBoolForKey("RecommendItem_1", false), c.coinStored) << "kept";
    EXPECT_EQ(screen->GetChoice()[3], 0);
    EXPECT_EQ(screen->GetChoice()[5], 0);
}

// The gold pack costs 30 cash, the coin pack 2000 coin.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameRoomOnlinePackTest,
    ::testing::Values(OnlinePackCase{"NoneToGold", 340, {1}, 30, 0, 1, 0, true, false, true, false},
                      OnlinePackCase{"GoldToCoin", 340, {1, 2}, 0, 2000, 0, 1, false, true, false, true},
                      OnlinePackCase{"GoldAgain", 340, {1, 1}, 0, 0, 0, 0, false, false, false, false},
                      OnlinePackCase{"ShortOfCash", 20, {1}, 0, 0, 0, 0, false, false, false, false}),
    [](const ::testing::TestParamInfo<OnlinePackCase>& info) { return std::string(info.param.name); });

// With both packs remembered the room chooses the gold pack and then the coin pack, which gives the gold
// pack back: only the coin pack stays, charged to the account.
TEST_F(GameRoomOnlineTest, RememberedPacksAreChosenAgainInTheGameServersRoom) {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey("RecommendItem_0", true);
    settings.setBoolForKey("RecommendItem_1", true);
    LogIn();
    const long long cash = Cash();
    const long long coin = Coin();
    GameRoomUI* screen = EnterRoom();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Cash(), cash);
    EXPECT_EQ(coin - Coin(), 2000);
    EXPECT_EQ(screen->GetChoice()[3], 0);
    EXPECT_EQ(screen->GetChoice()[5], 1);
    EXPECT_FALSE(settings.getBoolForKey("RecommendItem_0", false));
    EXPECT_TRUE(settings.getBoolForKey("RecommendItem_1", false));
}

}  // namespace
}  // namespace lobby_ui_test
