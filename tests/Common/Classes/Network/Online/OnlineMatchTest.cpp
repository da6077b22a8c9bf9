// Whole online matches of two to four clients through the loopback web, lobby and game servers, the
// game server playing the match by the project's own rules: each ends on every client and they agree;
// the same seed plays the same match again; a client killed in the middle logs in again, rejoins and
// finishes; an added delay on every packet changes nothing but the time; a game server that stops
// answering sends every client back within its connection's time-out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Testing/EngineHarness.h"
#include "Support/OnlineMatch.h"

namespace {

class OnlineMatchTest : public ::testing::Test {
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
                  ("morvel-online-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    OnlineMatchSetup MakeSetup(int clients, long seed) const {
        OnlineMatchSetup setup;
        setup.clients = clients;
        setup.seed = seed;
        setup.resources = root_;
        setup.writable = (folder_ / ("seed" + std::to_string(seed))).string();
        return setup;
    }

    static std::string Printed(const OnlineMatchOutcome& outcome) {
        std::ostringstream out;
        OnlineMatch::Print(outcome, out);
        return out.str();
    }

    // Every client ended the match properly, back in the lobby, and they saw the same match.
    static void ExpectEndedAndAgreed(const OnlineMatchOutcome& outcome, int clients) {
        ASSERT_EQ(outcome.clients.size(), static_cast<std::size_t>(clients));
        for (std::size_t k = 0; k < outcome.clients.size(); ++k) {
            const OnlineClientOutcome& client = outcome.clients[k];
            EXPECT_TRUE(client.endedProperly) << "client " << k + 1 << ": " << client.failure << "\n"
                                              << client.transcript.substr(0, 4000);
            EXPECT_TRUE(client.backFromMatch) << "client " << k + 1;
            EXPECT_FALSE(client.sawNotice) << "client " << k + 1;
            EXPECT_NE(client.transcript.find("end: after "), std::string::npos) << "client " << k + 1;
        }
        if (!outcome.agree) {
            // The lines the clients share, side by side in the output.
            for (std::size_t k = 0; k < outcome.clients.size(); ++k) {
                std::string shared;
                for (const std::string& line : OnlineMatch::SharedLines(outcome.clients[k].transcript))
                    shared += line + "\n";
                ADD_FAILURE() << "client " << k + 1 << " shared lines:\n" << shared.substr(0, 6000);
            }
        }
        EXPECT_TRUE(outcome.agree) << outcome.agreement;
        EXPECT_GE(outcome.rounds, 1);
    }

    engine::testing::EngineHarness harness_;
    std::string root_;
    std::filesystem::path folder_;
};

class OnlineMatchClientsTest : public OnlineMatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(OnlineMatchClientsTest, EveryClientEndsTheMatchAndTheyAgree) {
    const int clients = GetParam();
    const OnlineMatchOutcome outcome = OnlineMatch::Play(MakeSetup(clients, 1));
    ExpectEndedAndAgreed(outcome, clients);
    // Every seat of the match is one of the clients, and each of them says which is its own.
    for (const OnlineClientOutcome& client : outcome.clients) {
        for (int k = 1; k <= clients; ++k)
            EXPECT_NE(client.transcript.find("client " + std::to_string(k) + " ("), std::string::npos)
                << "seat of client " << k;
        EXPECT_EQ(client.transcript.find("client " + std::to_string(clients + 1) + " ("), std::string::npos);
    }
    // The server played the match by its own rules: its view reaches the last round the clients saw.
    char last[8];
    std::snprintf(last, sizeof(last), "r%02d ", outcome.rounds);
    EXPECT_NE(outcome.refereeTranscript.find(last), std::string::npos)
        << outcome.refereeTranscript.substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(Clients, OnlineMatchClientsTest, ::testing::Values(2, 3, 4));

TEST_F(OnlineMatchTest, TheSameSeedPlaysTheSameMatchAndAnotherSeedAnother) {
    const OnlineMatchOutcome first = OnlineMatch::Play(MakeSetup(2, 11));
    const OnlineMatchOutcome again = OnlineMatch::Play(MakeSetup(2, 11));
    const OnlineMatchOutcome other = OnlineMatch::Play(MakeSetup(2, 12));
    ExpectEndedAndAgreed(first, 2);
    ExpectEndedAndAgreed(again, 2);
    ExpectEndedAndAgreed(other, 2);
    EXPECT_EQ(Printed(first), Printed(again));
    EXPECT_NE(Printed(first), Printed(other));
}

// Through the waiting room: each client sees the seats fill, the member taps ready, the owner start, and
// the room readies the match; the match is the one the same seed plays without the room.
TEST_F(OnlineMatchTest, TheWaitingRoomFillsItsSeatsCountsDownAndStartsTheSameMatch) {
    OnlineMatchSetup setup = MakeSetup(2, 11);
    const OnlineMatchOutcome direct = OnlineMatch::Play(setup);
    setup.waitingRoom = true;
    setup.writable += "-room";
    const OnlineMatchOutcome room = OnlineMatch::Play(setup);
    ExpectEndedAndAgreed(room, 2);
    ASSERT_EQ(direct.clients.size(), 2u);
    for (std::size_t k = 0; k < room.clients.size(); ++k) {
        const std::string& text = room.clients[k].transcript;
        const std::string own = k == 0 ? "owner (this player)" : "ready (this player)";
        // The seat table as the second player took its seat, and again once the member was ready.
        EXPECT_NE(text.find("room: seat 2 "), std::string::npos) << "client " << k + 1;
        EXPECT_NE(text.find(own), std::string::npos) << "client " << k + 1 << "\n" << text.substr(0, 2000);
        EXPECT_NE(text.find("room: count-down "), std::string::npos) << "client " << k + 1;
        // The room's lines come before the match's first line, and the match is the same.
        EXPECT_LT(text.find("room: "), text.find("r01 ")) << "client " << k + 1;
        EXPECT_EQ(OnlineMatch::SharedLines(text), OnlineMatch::SharedLines(direct.clients[k].transcript))
            << "client " << k + 1;
    }
}

// The waiting room and the game server start the board of the seat count: every room goes through the
// waiting room when asked, the three-seat room of three clients too.
TEST_F(OnlineMatchTest, EveryRoomGoesThroughTheWaitingRoomWhenAskedFor) {
    const struct {
        int clients;
        bool asked;
        bool through;
    } cases[] = {{2, true, true},   {3, true, true},   {4, true, true},
                 {2, false, false}, {3, false, false}, {4, false, false}};
    for (const auto& c : cases) {
        OnlineMatchSetup setup = MakeSetup(c.clients, 1);
        setup.waitingRoom = c.asked;
        EXPECT_EQ(setup.ThroughWaitingRoom(), c.through) << c.clients << " clients, asked " << c.asked;
    }
}

TEST_F(OnlineMatchTest, ComputerPoliciesPlayTheLocalSeats) {
    OnlineMatchSetup setup = MakeSetup(3, 3);
    std::string error;
    SeatKind genius;
    SeatKind idiot;
    ASSERT_TRUE(SeatKind::Parse("genius", &genius));
    ASSERT_TRUE(SeatKind::Parse("idiot", &idiot));
    setup.seats = {genius, idiot};
    ASSERT_TRUE(OnlineMatch::Check(setup, &error)) << error;
    const OnlineMatchOutcome outcome = OnlineMatch::Play(setup);
    ExpectEndedAndAgreed(outcome, 3);
    const std::string& transcript = outcome.clients[0].transcript;
    EXPECT_NE(transcript.find("client 1 (genius)"), std::string::npos) << transcript.substr(0, 2000);
    EXPECT_NE(transcript.find("client 2 (idiot)"), std::string::npos);
    EXPECT_NE(transcript.find("client 3 (auto)"), std::string::npos);
}

TEST_F(OnlineMatchTest, AClientKilledInTheMiddleLogsInAgainRejoinsAndFinishes) {
    const OnlineMatchOutcome whole = OnlineMatch::Play(MakeSetup(2, 7));
    ExpectEndedAndAgreed(whole, 2);
    ASSERT_GE(whole.rounds, 4);

    OnlineMatchSetup setup = MakeSetup(2, 7);
    setup.killClient = 2;
    setup.killFrame = whole.frames / 2;
    const OnlineMatchOutcome outcome = OnlineMatch::Play(setup);
    ExpectEndedAndAgreed(outcome, 2);
    EXPECT_FALSE(outcome.clients[0].rejoined);
    EXPECT_TRUE(outcome.clients[1].rejoined);
    // The new client saw the match from its return only, not its opening.
    const std::vector<std::string> before = OnlineMatch::SharedLines(outcome.clients[0].transcript);
    const std::vector<std::string> after = OnlineMatch::SharedLines(outcome.clients[1].transcript);
    EXPECT_LT(after.size(), before.size());
    EXPECT_GT(after.size(), 0u);
}

TEST_F(OnlineMatchTest, AMatchWithADelayOnEveryPacketStillEnds) {
    OnlineMatchSetup setup = MakeSetup(2, 9);
    const OnlineMatchOutcome plain = OnlineMatch::Play(setup);
    setup.addedDelayMs = 100;
    setup.writable += "-delayed";
    const OnlineMatchOutcome delayed = OnlineMatch::Play(setup);
    ExpectEndedAndAgreed(delayed, 2);
    // Played in step, the delay changes when the replies come, not what they say.
    EXPECT_EQ(Printed(delayed), Printed(plain));
}

// The frames go on while the delayed packets are on their way (a frame waits for the network 20 ms at
// the most), so the battles come at other frames than in the match played in step: their outcomes, which
// the server draws, are the same all the same. (Out of step, a client may print a line of a frame before
// or after another, and the last lines of the match may come after its end: only the battles compare.)
TEST_F(OnlineMatchTest, BattlesDrawTheSameWhateverTheFramesTheNetworkTakes) {
    OnlineMatchSetup setup = MakeSetup(2, 9);
    const OnlineMatchOutcome plain = OnlineMatch::Play(setup);
    setup.addedDelayMs = 60;
    setup.settleTimeoutMs = 20;
    setup.writable += "-unsettled";
    const OnlineMatchOutcome delayed = OnlineMatch::Play(setup);
    ExpectEndedAndAgreed(plain, 2);
    ASSERT_EQ(delayed.clients.size(), 2u);
    EXPECT_EQ(delayed.rounds, plain.rounds);
    EXPECT_NE(delayed.frames, plain.frames)
        << "the frames the network took are not those of the match in step";
    auto battles = [](const std::string& transcript) {
        std::string lines;
        for (const std::string& line : OnlineMatch::SharedLines(transcript))
            if (line.find("siege of fortress") != std::string::npos ||
                line.find("duel at fortress") != std::string::npos)
                lines += line + "\n";
        return lines;
    };
    const std::string drawn = battles(plain.refereeTranscript);
    ASSERT_NE(drawn.find("attacker loses"), std::string::npos) << "the match has a siege";
    EXPECT_EQ(battles(delayed.refereeTranscript), drawn);
    for (std::size_t k = 0; k < delayed.clients.size(); ++k)
        EXPECT_EQ(battles(delayed.clients[k].transcript), battles(plain.clients[k].transcript))
            << "client " << k + 1;
}

TEST_F(OnlineMatchTest, AServerThatStopsAnsweringSendsEveryClientBackWithinItsTimeOut) {
    // The server falls silent in the middle of the match the same seed plays to its end.
    const OnlineMatchOutcome whole = OnlineMatch::Play(MakeSetup(3, 4));
    ExpectEndedAndAgreed(whole, 3);
    ASSERT_GE(whole.rounds, 4);
    OnlineMatchSetup setup = MakeSetup(3, 4);
    setup.writable += "-silent";
    setup.silenceFrame = whole.frames / 2;
    setup.connectionTimeoutMs = 1500;
    setup.frameCap = setup.silenceFrame + 45 * 60;
    const OnlineMatchOutcome outcome = OnlineMatch::Play(setup);
    ASSERT_EQ(outcome.clients.size(), 3u);
    for (std::size_t k = 0; k < outcome.clients.size(); ++k) {
        const OnlineClientOutcome& client = outcome.clients[k];
        SCOPED_TRACE("client " + std::to_string(k + 1));
        EXPECT_TRUE(client.sawNotice) << client.failure << "\n" << client.transcript.substr(0, 3000);
        EXPECT_TRUE(client.backFromMatch) << client.failure;
        EXPECT_FALSE(client.endedProperly);
        EXPECT_GT(client.secondsToLeave, 0.0);
        // The time-out, the notice's own time on screen and the way back, with room for a loaded machine.
        EXPECT_LT(client.secondsToLeave, 1.5 + 20.0);
    }
    EXPECT_FALSE(outcome.AllEndedProperly());
}

// With seed 5 the second client's local seat holds the absolute defence when it comes to the first
// client's fortress and waives the toll with it: every client, and the server, waive it too (the throw's
// flag names the bluff alone), so the soldiers stay the same everywhere.
TEST_F(OnlineMatchTest, ATollWaivedByADefenceCardIsWaivedOnEveryClient) {
    const OnlineMatchOutcome outcome = OnlineMatch::Play(MakeSetup(2, 5));
    ExpectEndedAndAgreed(outcome, 2);
    // The match's other tolls are paid, and each client prints them as the server does.
    auto tolls = [](const std::string& text) {
        int count = 0;
        for (std::size_t at = text.find("pays a toll"); at != std::string::npos;
             at = text.find("pays a toll", at + 1))
            ++count;
        return count;
    };
    ASSERT_GT(tolls(outcome.refereeTranscript), 0);
    for (const OnlineClientOutcome& client : outcome.clients)
        EXPECT_EQ(tolls(client.transcript), tolls(outcome.refereeTranscript));
}

TEST_F(OnlineMatchTest, SetupsThatCannotBePlayedAreRefused) {
    struct Case {
        const char* what;
        int clients;
        int kill;
        bool resources;
    };
    const Case cases[] = {
        {"one client", 1, 0, true},
        {"five clients", 5, 0, true},
        {"a client to kill that is not there", 2, 3, true},
        {"no assets", 2, 0, false},
    };
    for (const Case& c : cases) {
        OnlineMatchSetup setup = MakeSetup(c.clients, 1);
        setup.killClient = c.kill;
        if (!c.resources) setup.resources.clear();
        std::string error;
        EXPECT_FALSE(OnlineMatch::Check(setup, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    OnlineMatchSetup tooMany = MakeSetup(2, 1);
    tooMany.seats.resize(3);
    std::string error;
    EXPECT_FALSE(OnlineMatch::Check(tooMany, &error));
    SeatKind touch;
    ASSERT_TRUE(SeatKind::Parse("touch", &touch));
    OnlineMatchSetup touched = MakeSetup(2, 1);
    touched.seats = {touch};
    EXPECT_FALSE(OnlineMatch::Check(touched, &error));
    EXPECT_TRUE(OnlineMatch::Check(MakeSetup(4, 1), &error)) << error;
}

}  // namespace
