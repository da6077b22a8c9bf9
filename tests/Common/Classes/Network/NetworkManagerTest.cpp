// The connections against the loopback server: connect and disconnect reports, deciphered packets,
// removal, replacement, sends that go nowhere, unreachable servers, threads that end.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Common/Classes/Network/NetworkManager.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Engine/Base/Log.h"
#include "NetworkTestSupport.h"
#include "Support/LoopbackServer.h"

using namespace networktest;
using ServerProtocol::_payload;
using testsupport::LoopbackServer;

namespace {

// ENet gives up on an unanswered connection at its first resend after maximumMs (about 0.5 s here).
ENetTimeouts QuickTimeouts() {
    ENetTimeouts timeouts;
    // The minimum is also the floor that the unreachable-server test checks: a failed attempt may
    // not be reported sooner than 200 ms.
    timeouts.minimumMs = 200;
    timeouts.maximumMs = 400;
    return timeouts;
}

// Counts what one bare client reports (receive thread).
struct ClientRecorder : IENetClientDelegate {
    void OnENetConnect(const ENetClient*) override { ++connects; }
    void OnENetReceive(const ENetClient*, const void*, std::size_t length) override {
        // Counts full-size packets only, so a cut or padded one leaves the count at 0 and the
        // waiting test times out.
        if (length == ServerProtocol::kPacketSize) ++packets;
    }
    void OnENetDisconnect(const ENetClient*) override {}
    // Atomic because the receive thread increments the counters while the test thread polls them.
    std::atomic<int> connects{0};
    std::atomic<int> packets{0};
};

// Gives each test its own manager, recorder and loopback server. Tests act through the manager,
// watch the recorder for what came up and the server for what went out.
class NetworkManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The configuration has to be in place before Initalize, which fails without a complete
        // key table. A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(testsupport::InstallDeploymentConfig());
        ASSERT_TRUE(manager_.Initalize(&recorder_));
        ASSERT_TRUE(server_.Start());
    }
    void TearDown() override {
        // Runs even after a test that already called Destroy, so a second call has to be harmless.
        // The thread count is static, not per manager: a thread left over here would also upset
        // the counts in later tests.
        manager_.Destroy();
        EXPECT_EQ(ENetClient::GetRunningThreadCount(), 0) << "a receive thread outlived its manager";
    }

    // Returns only when both ends know of the connection, so a test may send or push straight
    // away. It is void because the ASSERT macros return from the function they stand in.
    void ConnectLobby() {
        manager_.AddENetClient("Lobby", "127.0.0.1", server_.Port());
        ASSERT_TRUE(recorder_.WaitForCount(ENetworkNoti::Connected, 1, 5s, "Lobby"));
        // The server learns of the connection a moment after the client; pushes go to known clients.
        ASSERT_TRUE(server_.WaitForConnects(1, 5s));
    }

    // Declared before the manager so that it is destroyed after it: the manager holds a pointer to
    // the recorder and its threads report into it.
    NotificationRecorder recorder_;
    NetworkManager manager_;
    // Has to hold the same keys as the installed configuration, or neither side could decipher the
    // other's packets.
    LoopbackServer server_{testsupport::DeploymentKeyTable()};
};

}  // namespace

TEST_F(NetworkManagerTest, AConnectGivesExactlyOneConnectedReportForItsName) {
    ConnectLobby();
    EXPECT_TRUE(manager_.IsConnected("Lobby"));
    EXPECT_FALSE(manager_.IsConnected("Game Server"));
    EXPECT_TRUE(server_.WaitForConnects(1, 2s));
    std::this_thread::sleep_for(150ms);  // room for a duplicate
    const auto events = recorder_.Events();
    // Fatal, because the lines below index the first event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, ENetworkNoti::Connected);
    EXPECT_EQ(events[0].name, "Lobby");
    // "Lobby" fills bytes 0 to 4, so byte 5 has to be the terminator.
    EXPECT_EQ(events[0].payload.bytes[5], 0) << "the name is a C string";
}

TEST_F(NetworkManagerTest, AServerPacketArrivesDeciphered) {
    ConnectLobby();
    const _payload push = MakePayload(27, 4);
    server_.Push(push);
    ASSERT_TRUE(recorder_.WaitForCount(ENetworkNoti::Payload, 1, 2s));
    const auto events = recorder_.Events();
    // The Connected report came first, so the packet is the last event recorded.
    ASSERT_EQ(events.back().type, ENetworkNoti::Payload);
    EXPECT_TRUE(SamePayload(events.back().payload, push));
}

TEST_F(NetworkManagerTest, EverySentPacketIsFramedAndDecipheredByTheServer) {
    ConnectLobby();
    // One payload for all eight sends, so that a difference between the packets can only come from
    // the framing and the key index.
    const _payload request = MakePayload(40, 9);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(manager_.SendENet("Lobby", request));
    ASSERT_TRUE(server_.WaitForRequests(8, 2s));
    std::set<int> indexes;
    for (const LoopbackServer::Received& packet : server_.ReceivedPackets()) {
        EXPECT_EQ(packet.size, 546u);
        // 0x021F is 543, the 546 bytes of the packet less the three leading ones: one for the key
        // index and two for this length.
        EXPECT_EQ(packet.length, 0x021F);
        // 255 is not a valid index; the malformed-packet test uses it as the bad one.
        EXPECT_LT(packet.keyIndex, 255);
        EXPECT_TRUE(packet.accepted);
        EXPECT_TRUE(SamePayload(packet.payload, request));
        // The set drops repeats: eight packets with the same index would leave one entry and fail
        // the check below.
        indexes.insert(packet.keyIndex);
    }
    EXPECT_GT(indexes.size(), 1u) << "the same payload went out with one key index every time";
}

TEST_F(NetworkManagerTest, RemovingAConnectedClientGivesExactlyOneDisconnectedReport) {
    ConnectLobby();
    // Taken before the removal, so the limit below covers both the call itself and the wait for
    // the report.
    const auto start = std::chrono::steady_clock::now();
    manager_.RemoveENetClient("Lobby");
    ASSERT_TRUE(recorder_.WaitForCount(ENetworkNoti::Disconnected, 1, 2s, "Lobby"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 600ms);
    EXPECT_FALSE(manager_.IsConnected("Lobby"));
    EXPECT_FALSE(manager_.SendENet("Lobby", MakePayload(124, 1)));
    EXPECT_TRUE(server_.WaitForDisconnects(1, 2s)) << "the server was not told";
    // Leaves time for a wrong second report to arrive before the count is read.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(recorder_.Count(ENetworkNoti::Disconnected), 1);
    // Polled, because the report may be seen a moment before the thread has finished and left the
    // count.
    EXPECT_TRUE(Eventually([] { return ENetClient::GetRunningThreadCount() == 0; }, 1s));

    // The ended entry is erased by a second removal, silently.
    manager_.RemoveENetClient("Lobby");
    EXPECT_EQ(recorder_.Count(ENetworkNoti::Disconnected), 1);
}

TEST_F(NetworkManagerTest, RemovingAClientBeforeItConnectsStopsItsThreadAndReportsNothing) {
    // Nothing answers on this port, so the client is sure to be still connecting when it is
    // removed.
    testsupport::SilentUdpPort silent;
    manager_.SetConnectionTimeouts(QuickTimeouts());
    manager_.AddENetClient("Lobby", "127.0.0.1", silent.Port());
    EXPECT_EQ(ENetClient::GetRunningThreadCount(), 1);
    manager_.RemoveENetClient("Lobby");
    // Read without waiting: the removal has to join the thread before it returns.
    EXPECT_EQ(ENetClient::GetRunningThreadCount(), 0) << "the thread was not joined";
    // Past the time-outs, when a forgotten thread would report the failed attempt.
    std::this_thread::sleep_for(700ms);
    EXPECT_TRUE(recorder_.Events().empty());
}

TEST_F(NetworkManagerTest, AddingTheSameNameAgainSilencesTheOldClient) {
    LoopbackServer second(testsupport::DeploymentKeyTable());
    ASSERT_TRUE(second.Start());
    ConnectLobby();

    // The old server keeps pushing while its client is replaced.
    std::atomic<bool> pushing{true};
    // Pushes about once a millisecond, so that packets are likely to be on their way at the very
    // moment the client is replaced.
    std::thread pusher([&] {
        while (pushing.load()) {
            server_.Push(MakePayload(100, 1));
            std::this_thread::sleep_for(1ms);
        }
    });
    // The results are kept and asserted only after the join. An assertion that returned here would
    // destroy a running std::thread, which ends the whole process.
    const bool oldDelivered = recorder_.WaitForCount(ENetworkNoti::Payload, 3, 2s);
    manager_.AddENetClient("Lobby", "127.0.0.1", second.Port());
    // Marks where the old client must have fallen silent. With 12 events recorded when
    // AddENetClient returns, the scan below starts at index 12 and may find no packet with command
    // 100 from there on.
    const std::size_t atReplacement = recorder_.Events().size();
    // Waits for two, as the first connection already counts as one.
    const bool reconnected =
        recorder_.WaitForCount(ENetworkNoti::Connected, 2, 5s, "Lobby") && second.WaitForConnects(1, 5s);
    second.Push(MakePayload(200, 2));
    // Looks for command 200, which only the second server sends; the old one sends 100.
    const bool newDelivered = Eventually(
        [&] {
            for (const auto& event : recorder_.Events()) {
                if (event.type == ENetworkNoti::Payload && ServerProtocol::GetCommand(event.payload) == 200)
                    return true;
            }
            return false;
        },
        2s);
    // Ends the old server's connections, so a replaced client that was still listening would now
    // report a disconnection.
    server_.DisconnectAll();
    std::this_thread::sleep_for(150ms);
    pushing.store(false);
    pusher.join();
    ASSERT_TRUE(oldDelivered);
    ASSERT_TRUE(reconnected);
    ASSERT_TRUE(newDelivered);

    const auto events = recorder_.Events();
    for (std::size_t i = atReplacement; i < events.size(); ++i) {
        EXPECT_FALSE(events[i].type == ENetworkNoti::Payload &&
                     ServerProtocol::GetCommand(events[i].payload) == 100)
            << "the replaced client delivered a packet at event " << i;
    }
    EXPECT_EQ(recorder_.Count(ENetworkNoti::Disconnected), 0) << "the replaced client reported its end";
    EXPECT_TRUE(manager_.IsConnected("Lobby"));
    EXPECT_EQ(ENetClient::GetRunningThreadCount(), 1);
}

TEST_F(NetworkManagerTest, SendingToAMissingEndedOrUnreadyNameSendsNothing) {
    testsupport::SilentUdpPort silent;
    // Covers the three states in which a send must return false: a name never added, one still
    // connecting and one whose connection has ended.
    EXPECT_FALSE(manager_.SendENet("Game Server", MakePayload(2, 1)));  // never added

    manager_.AddENetClient("Game Server", "127.0.0.1", silent.Port());
    EXPECT_FALSE(manager_.SendENet("Game Server", MakePayload(2, 1)));  // not connected yet
    // Removing a client that never connected reports nothing, so the single disconnection counted
    // at the end belongs to the lobby.
    manager_.RemoveENetClient("Game Server");

    ConnectLobby();
    server_.DisconnectAll();
    ASSERT_TRUE(recorder_.WaitForCount(ENetworkNoti::Disconnected, 1, 2s, "Lobby"));
    // Checked straight after the report, so the client has to count as disconnected by the time
    // the report is delivered.
    EXPECT_FALSE(manager_.IsConnected("Lobby"));
    EXPECT_FALSE(manager_.SendENet("Lobby", MakePayload(124, 1)));  // ended
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(server_.ReceivedPackets().empty());
    EXPECT_EQ(recorder_.Count(ENetworkNoti::Disconnected), 1);
}

struct UnreachableCase {
    const char* name;
    bool silent;  // a port that swallows packets; otherwise nothing listens on it
};

class UnreachableServerTest : public NetworkManagerTest,
                              public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachableServerTest, ReportsItsDisconnectionAfterTheTimeOutsAndNoConnect) {
    testsupport::SilentUdpPort silent;
    const std::uint16_t port = GetParam().silent ? silent.Port() : testsupport::ClosedUdpPort();
    manager_.SetConnectionTimeouts(QuickTimeouts());
    const auto start = std::chrono::steady_clock::now();
    manager_.AddENetClient("Lobby", "127.0.0.1", port);
    ASSERT_TRUE(recorder_.WaitForCount(ENetworkNoti::Disconnected, 1, 5s, "Lobby"));
    // The floor is the minimum from QuickTimeouts. A closed port has to run through the time-outs
    // just as a silent one does, not fail early.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms) << "ended before the time-outs could run out";
    EXPECT_EQ(recorder_.Count(ENetworkNoti::Connected), 0);
    EXPECT_FALSE(manager_.IsConnected("Lobby"));
    EXPECT_TRUE(Eventually([] { return ENetClient::GetRunningThreadCount() == 0; }, 1s));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreachableServerTest,
                         ::testing::Values(UnreachableCase{"Closed", false}, UnreachableCase{"Silent", true}),
                         [](const ::testing::TestParamInfo<UnreachableCase>& info) {
                             // Becomes the suffix of the test's name, so it has to be unique and
                             // may hold only letters, digits and underscores.
                             return info.param.name;
                         });

TEST_F(NetworkManagerTest, AConnectionThatCannotBeAttemptedReportsItsEndAtOnce) {
    struct Case {
        const char* host;
        int port;
    };
    // An empty host and three ports outside 1 to 65535. Cut to 16 bits, 70000 would become 4464
    // and -5 would become 65531, both usable ports, so the range has to be checked on the full
    // int.
    const Case cases[] = {{"", 4000}, {"127.0.0.1", 0}, {"127.0.0.1", 70000}, {"127.0.0.1", -5}};
    int expected = 0;
    for (const Case& c : cases) {
        manager_.AddENetClient("Game Server", c.host, c.port);
        ++expected;
        // Read without waiting, so the report has to be made before AddENetClient returns. The
        // count grows over the cases, from 1 to 4, because they share one name.
        EXPECT_EQ(recorder_.Count(ENetworkNoti::Disconnected, "Game Server"), expected)
            << c.host << ":" << c.port;
        EXPECT_EQ(ENetClient::GetRunningThreadCount(), 0);
        EXPECT_FALSE(manager_.IsConnected("Game Server"));
        EXPECT_FALSE(manager_.SendENet("Game Server", MakePayload(2, 1)));
    }
    EXPECT_EQ(recorder_.Count(ENetworkNoti::Connected), 0);
}

TEST_F(NetworkManagerTest, AServerThatEndsTheConnectionIsReportedOnce) {
    ConnectLobby();
    server_.DisconnectAll();
    ASSERT_TRUE(recorder_.WaitForCount(ENetworkNoti::Disconnected, 1, 2s, "Lobby"));
    EXPECT_FALSE(manager_.IsConnected("Lobby"));
    EXPECT_TRUE(Eventually([] { return ENetClient::GetRunningThreadCount() == 0; }, 1s));
    // The thread has ended by now, so it can add no late second report.
    EXPECT_EQ(recorder_.Count(ENetworkNoti::Disconnected), 1);
}

TEST_F(NetworkManagerTest, MalformedPacketsAreDroppedAndTheConnectionGoesOn) {
    ConnectLobby();
    // One byte short of a full packet.
    std::vector<std::uint8_t> wrongSize(545, 0);
    std::vector<std::uint8_t> badIndex(546, 0);
    // Size and length (0x1F, 0x02 is 0x021F, low byte first) are right here, so only the key index
    // can cause the rejection.
    badIndex[0] = 255;
    badIndex[1] = 0x1F;
    badIndex[2] = 0x02;
    std::vector<std::uint8_t> badLength(546, 0);
    // The reverse case: index 0 is valid, but the length reads 0x0220, which is 544 and one too
    // many.
    badLength[1] = 0x20;
    badLength[2] = 0x02;
    server_.PushRaw(wrongSize);
    server_.PushRaw(badIndex);
    server_.PushRaw(badLength);
    const _payload good = MakePayload(55, 3);
    // Sent last on the same connection, so its arrival shows that the three bad packets did not
    // end it.
    server_.Push(good);
    ASSERT_TRUE(recorder_.WaitForCount(ENetworkNoti::Payload, 1, 2s));
    std::this_thread::sleep_for(50ms);
    ASSERT_EQ(recorder_.Count(ENetworkNoti::Payload), 1);
    EXPECT_TRUE(SamePayload(recorder_.Events().back().payload, good));
    EXPECT_TRUE(manager_.IsConnected("Lobby"));
}

TEST_F(NetworkManagerTest, AnEmptyPacketIsDroppedAndTheConnectionGoesOn) {
    // Shared with the hook, which the receive thread may still hold a copy of after the test.
    struct Lines {
        std::mutex lock;
        std::vector<std::string> lines;
    };
    auto seen = std::make_shared<Lines>();
    engine::setLogHook(
        [seen](engine::LogLevel, const std::string& line) {
            std::lock_guard<std::mutex> hold(seen->lock);
            seen->lines.push_back(line);
        },
        false);
    ConnectLobby();
    server_.PushRaw({});
    const _payload good = MakePayload(56, 4);
    server_.Push(good);
    ASSERT_TRUE(recorder_.WaitForCount(ENetworkNoti::Payload, 1, 2s));
    // Takes the hook out before the lines are read. The lock below is still needed, since a copy
    // of the hook may be running.
    engine::setLogHook(nullptr, false);
    EXPECT_EQ(recorder_.Count(ENetworkNoti::Payload), 1);
    EXPECT_TRUE(SamePayload(recorder_.Events().back().payload, good));
    EXPECT_TRUE(manager_.IsConnected("Lobby"));
    std::lock_guard<std::mutex> hold(seen->lock);
    // The payload count alone could not tell a dropped packet from one that never arrived; the log
    // line shows that it reached the client.
    bool dropped = false;
    for (const std::string& line : seen->lines)
        dropped = dropped || line.find("packet of 0 bytes") != std::string::npos;
    EXPECT_TRUE(dropped) << "the empty packet reached the client and was dropped";
}

TEST_F(NetworkManagerTest, RequestsAndPushesCrossingAtOnceAllArriveInOrder) {
    // The GL thread sends while the receive thread services the same host.
    constexpr int kCount = 300;
    ConnectLobby();
    // Pushes carry commands 1000 to 1299 and requests 5000 to 5299, so the ranges never overlap
    // and each command tells its place in the order.
    for (int i = 0; i < kCount; ++i)
        server_.Push(MakePayload(static_cast<ServerProtocol::command_t>(1000 + i), 7));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_TRUE(
            manager_.SendENet("Lobby", MakePayload(static_cast<ServerProtocol::command_t>(5000 + i), 8)));
    }
    ASSERT_TRUE(server_.WaitForRequests(kCount, 10s));
    ASSERT_TRUE(recorder_.WaitForCount(ENetworkNoti::Payload, kCount, 10s));
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(ServerProtocol::GetCommand(requests[i]), 5000 + i) << i;
    int next = 0;
    for (const auto& event : recorder_.Events()) {
        // Skips the Connected report, so next counts packets only.
        if (event.type != ENetworkNoti::Payload) continue;
        ASSERT_EQ(ServerProtocol::GetCommand(event.payload), 1000 + next) << next;
        ++next;
    }
    EXPECT_EQ(next, kCount);
}

TEST_F(NetworkManagerTest, ABurstOfPacketsIsDeliveredWithoutWaitingForTheIdleWait) {
    // ENet takes several packets off the socket in one service; the ones it holds back must be handed
    // up at once, not when the next datagram (the server's ping, every half second when idle) or the end
    // of the receive thread's wait for the socket wakes it.
    ENetTimeouts timeouts;
    // Far above the 300 ms allowed per round, so a packet held back until the wait ends fails the
    // test.
    timeouts.idleWaitMs = 5000;
    // Set before connecting, so that the lobby's client starts with the long wait.
    manager_.SetConnectionTimeouts(timeouts);
    ConnectLobby();
    constexpr int kCount = 24;
    for (int round = 0; round < 5; ++round) {
        // The recorder keeps the events of earlier rounds: round 2 starts with 48 packets, and its
        // own are at 48 to 71.
        const int before = recorder_.Count(ENetworkNoti::Payload);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCount; ++i)
            server_.Push(MakePayload(static_cast<ServerProtocol::command_t>(300 + i), 5));
        ASSERT_TRUE(recorder_.WaitForCount(ENetworkNoti::Payload, before + kCount, 4s)) << "round " << round;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms) << "round " << round;
        std::vector<int> commands;
        for (const auto& event : recorder_.Events()) {
            if (event.type == ENetworkNoti::Payload)
                commands.push_back(ServerProtocol::GetCommand(event.payload));
        }
        ASSERT_EQ(commands.size(), static_cast<std::size_t>(before + kCount));
        for (int i = 0; i < kCount; ++i)
            EXPECT_EQ(commands[static_cast<std::size_t>(before + i)], 300 + i) << "round " << round;
    }
}

// Restores the calling thread's processors when it goes.
class AffinityScope {
public:
    // Process id 0 stands for the calling thread.
    AffinityScope() { m_saved = sched_getaffinity(0, sizeof(m_mask), &m_mask) == 0; }
    ~AffinityScope() {
        // If the mask could not be read, the thread's processors are left alone.
        if (m_saved) sched_setaffinity(0, sizeof(m_mask), &m_mask);
    }
    const cpu_set_t& Saved() const { return m_mask; }
    bool Ok() const { return m_saved; }

private:
    cpu_set_t m_mask{};
    bool m_saved = false;
};

TEST_F(NetworkManagerTest, AConnectionPollsForItsReplyOnlyWithMoreThanOneProcessor) {
    // Puts the processors back on every way out, including a failed assertion or the skip below.
    AffinityScope scope;
    ASSERT_TRUE(scope.Ok());
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        // Collects the processors this thread may really use, which need not start at 0: with 2
        // and 5 allowed, the one-processor case pins to 2.
        if (CPU_ISSET(cpu, &scope.Saved())) allowed.push_back(cpu);
    }
    ASSERT_FALSE(allowed.empty());
    struct Case {
        std::size_t processors;
        bool polls;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}}) {
        // On a machine with one usable processor the first case still runs, and the test is
        // skipped at the second.
        if (allowed.size() < c.processors) GTEST_SKIP() << "fewer than " << c.processors << " processors";
        cpu_set_t mask;
        CPU_ZERO(&mask);
        for (std::size_t i = 0; i < c.processors; ++i)
            CPU_SET(allowed[i], &mask);
        // Has to come before the client is made: ProcessorsAvailable follows this mask, and a new
        // thread inherits it from its creator.
        ASSERT_EQ(sched_setaffinity(0, sizeof(mask), &mask), 0);
        EXPECT_EQ(ENetClient::ProcessorsAvailable(), static_cast<int>(c.processors));

        ClientRecorder delegate;
        ENetClient client;
        ASSERT_TRUE(client.Initialize());
        ASSERT_TRUE(client.Connect("127.0.0.1", server_.Port(), &delegate));
        EXPECT_EQ(client.PollsAfterSend(), c.polls) << c.processors << " processor(s)";
        // Either way a reply comes.
        server_.Reply(40, MakePayload(41, 2));
        ASSERT_TRUE(Eventually([&] { return delegate.connects.load() == 1; }, 5s));
        ServerProtocol::_encodedPacket packet;
        // A bare client sends bytes as they are given, so the manager does the enciphering that
        // the server expects.
        manager_.EncodePacket(MakePayload(40, 1), &packet);
        ASSERT_TRUE(client.Send(&packet, sizeof(packet)));
        EXPECT_TRUE(Eventually([&] { return delegate.packets.load() == 1; }, 2s)) << c.processors;
        // Ends the client while its delegate still exists.
        client.Destroy();
        ASSERT_EQ(sched_setaffinity(0, sizeof(scope.Saved()), &scope.Saved()), 0);
    }
}

TEST_F(NetworkManagerTest, DestroyEndsEveryConnectionSilently) {
    testsupport::SilentUdpPort silent;
    ConnectLobby();
    manager_.AddENetClient("Game Server", "127.0.0.1", silent.Port());
    // One thread for the connected lobby and one for the attempt that is still unanswered; Destroy
    // has to end both kinds.
    EXPECT_EQ(ENetClient::GetRunningThreadCount(), 2);
    manager_.Destroy();
    // Read without waiting, as Destroy has to join the threads before it returns.
    EXPECT_EQ(ENetClient::GetRunningThreadCount(), 0);
    EXPECT_FALSE(manager_.IsConnected("Lobby"));
    EXPECT_FALSE(manager_.SendENet("Lobby", MakePayload(1, 1)));
    EXPECT_EQ(recorder_.Count(ENetworkNoti::Disconnected), 0);
}

TEST(NetworkManagerKeysTest, AMissingKeyTableSendsNothing) {
    // Stands outside the fixture, whose SetUp demands that Initalize succeeds. The recorder again
    // comes before the manager so that it outlives it.
    NotificationRecorder recorder;
    NetworkManager manager;
    DeploymentConfig config;
    ASSERT_TRUE(testsupport::InstallDeploymentConfig());
    config = DeploymentConfig::Current();
    // One entry short is enough: the table has to be refused as a whole, leaving a key count of 0
    // and not a partial set.
    config.packetKeyTable.pop_back();
    DeploymentConfig::Install(config);
    EXPECT_FALSE(manager.Initalize(&recorder));
    EXPECT_EQ(manager.GetKeyCount(), 0u);

    LoopbackServer server(testsupport::DeploymentKeyTable());
    ASSERT_TRUE(server.Start());
    manager.AddENetClient("Lobby", "127.0.0.1", server.Port());
    // Connecting needs no keys, and the report arrives even though Initalize returned false, so
    // the delegate has to be kept in that case too.
    ASSERT_TRUE(recorder.WaitForCount(ENetworkNoti::Connected, 1, 5s));
    EXPECT_FALSE(manager.SendENet("Lobby", MakePayload(124, 1)));
    server.Push(MakePayload(27, 1));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(recorder.Count(ENetworkNoti::Payload), 0) << "a packet was deciphered without keys";
    EXPECT_TRUE(server.ReceivedPackets().empty());
    // Ends the connection while the server still exists; the server was declared last and would
    // otherwise be destroyed first.
    manager.Destroy();
}
