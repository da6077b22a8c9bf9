// Whole online matches whose clients wait in the waiting room, against the loopback web, lobby and game
// servers (tests/Support/OnlineMatch.h): two players the whole way by taps from the lobby hub's quick
// match, through the room, the match and its result, back to the hub; and three players, whose quick
// match makes a three-seat room, through the room onto the board of their seat count, which the game
// server plays too.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Common/Classes/Network/GameRoom.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Testing/EngineHarness.h"
#include "Support/OnlineMatch.h"

namespace {

class GameRoomMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* build = std::getenv("MORVEL_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        root_ = std::string(build) + "/assets/";
        harness_.setResourceRoot(root_);
        std::string error;
        ASSERT_TRUE(DeploymentConfig::LoadAtStartup(root_, &error)) << error;
        ReleaseParserManager();
        folder_ = std::filesystem::temp_directory_path() /
                  ("morvel-room-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    OnlineMatchSetup MakeSetup(int clients, long seed, const std::string& name) const {
        OnlineMatchSetup setup;
        setup.clients = clients;
        setup.seed = seed;
        setup.resources = root_;
        setup.writable = (folder_ / name).string();
        return setup;
    }

    // Every client ended the match properly and back in the lobby, the clients agree, and each saw the
    // room's seat table fill before the match's first line.
    static void ExpectThroughTheRoom(const OnlineMatchOutcome& outcome, int clients) {
        ASSERT_EQ(outcome.clients.size(), static_cast<std::size_t>(clients));
        EXPECT_TRUE(outcome.agree) << outcome.agreement;
        for (std::size_t k = 0; k < outcome.clients.size(); ++k) {
            const OnlineClientOutcome& client = outcome.clients[k];
            SCOPED_TRACE("client " + std::to_string(k + 1));
            EXPECT_TRUE(client.endedProperly) << client.failure << "\n" << client.transcript.substr(0, 4000);
            EXPECT_FALSE(client.sawNotice);
            const std::string& text = client.transcript;
            const std::string last =
                "room: seat " + std::to_string(clients) + " Player" + std::to_string(clients);
            EXPECT_NE(text.find(last), std::string::npos) << text.substr(0, 2000);
            EXPECT_NE(text.find(k == 0 ? "owner (this player)" : "ready (this player)"), std::string::npos);
            EXPECT_LT(text.find("room: "), text.find("r01 "));
            EXPECT_NE(text.find("end: after "), std::string::npos);
        }
    }

    engine::testing::EngineHarness harness_;
    std::string root_;
    std::filesystem::path folder_;
};

// Each player taps the hub's multiplayer button; the hub asks the lobby server for the game server and
// the room service for the quick match, and changes to the waiting room; the member taps ready and the
// owner start; the match is played to its result, whose screens are passed by taps, and each player is
// back in the hub. It is the match the same seed plays when the clients ask the room service themselves.
TEST_F(GameRoomMatchTest, TwoPlayersGoFromTheHubsQuickMatchThroughTheRoomAndTheMatchBackToTheHub) {
    OnlineMatchSetup setup = MakeSetup(2, 11, "hub");
    setup.lobbyHub = true;
    const OnlineMatchOutcome hub = OnlineMatch::Play(setup);
    ExpectThroughTheRoom(hub, 2);
    for (const OnlineClientOutcome& client : hub.clients)
        EXPECT_TRUE(client.backInHub) << client.failure;
    const OnlineMatchOutcome direct = OnlineMatch::Play(MakeSetup(2, 11, "direct"));
    ASSERT_EQ(direct.clients.size(), 2u);
    for (std::size_t k = 0; k < hub.clients.size(); ++k)
        EXPECT_EQ(OnlineMatch::SharedLines(hub.clients[k].transcript),
                  OnlineMatch::SharedLines(direct.clients[k].transcript))
            << "client " << k + 1;
}

// The three-seat room of three players starts the four-seat board (more than two seated), and the game
// server plays that board: the match ends on every client and they agree, as on a four-player board.
TEST_F(GameRoomMatchTest, ThreePlayersGoThroughTheRoomOntoTheBoardOfTheirSeatCount) {
    EXPECT_EQ(GameRoomType::MatchMapId(3), GameRoomType::MatchMapId(4));
    OnlineMatchSetup setup = MakeSetup(3, 2, "three");
    setup.waitingRoom = true;
    ASSERT_TRUE(setup.ThroughWaitingRoom());
    ASSERT_NE(OnlineMatchSetup::MapFor(3), GameRoomType::MatchMapId(3)) << "the room is not the board";
    const OnlineMatchOutcome outcome = OnlineMatch::Play(setup);
    ExpectThroughTheRoom(outcome, 3);
    EXPECT_GE(outcome.rounds, 1);
    // The server played the match by its own rules to the last round the clients saw.
    char last[8];
    std::snprintf(last, sizeof(last), "r%02d ", outcome.rounds);
    EXPECT_NE(outcome.refereeTranscript.find(last), std::string::npos);
}

}  // namespace
