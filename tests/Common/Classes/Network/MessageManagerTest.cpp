// The message manager: queued delivery between frames, observers, web replies and failures, the
// connections by name, and what it never writes to the log.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Engine/Base/Log.h"
#include "NetworkTestSupport.h"
#include "Support/LoopbackServer.h"

using namespace networktest;
using ServerProtocol::_payload;
using testsupport::LoopbackServer;

namespace {

// What one observer received: the type, the name or command, and the web record.
struct Delivery {
    ENetworkNoti::Type type;
    std::string text;  // 1/3: the name; 4/5: the web text
    int command = -1;  // 2: the command id
    // Set for web replies and failures; -1 marks a delivery of another type.
    int httpType = -1;
    _payload payload{};
};

class RecordingObserver : public IMessageObjerver {
public:
    void OnNotificed(ENetworkNoti::Type type, const void* data) override {
        // Copies what the data pointer refers to, because the tests look at deliveries after the
        // call has returned. The type decides how the untyped pointer has to be read, so a wrong
        // pairing would misread memory.
        Delivery delivery{type, std::string()};
        switch (type) {
            case ENetworkNoti::Connected:
            case ENetworkNoti::Disconnected:
                delivery.text = static_cast<const char*>(data);
                break;
            case ENetworkNoti::Payload:
                delivery.payload = *static_cast<const _payload*>(data);
                delivery.command = ServerProtocol::GetCommand(delivery.payload);
                break;
            // Replies and failures share this branch since both carry the same web record.
            default: {
                const auto* record = static_cast<const _HTTPResponseData*>(data);
                delivery.httpType = record->httpType;
                delivery.text = record->text;
                break;
            }
        }
        {
            // With direct delivery the call comes from a receive thread while the test thread
            // polls Count(). The lock is released before the callback runs, so the callback may
            // read this observer without blocking on itself.
            std::lock_guard<std::mutex> lock(m_lock);
            m_deliveries.push_back(delivery);
        }
        if (onDelivery) onDelivery(type);
    }
    std::vector<Delivery> Deliveries() const {
        // Returns a copy made under the lock, so the caller can walk through it while more
        // deliveries arrive.
        std::lock_guard<std::mutex> lock(m_lock);
        return m_deliveries;
    }
    std::size_t Count() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_deliveries.size();
    }
    // Not covered by the lock, so it has to be set before the observer is registered.
    std::function<void(ENetworkNoti::Type)> onDelivery;

private:
    mutable std::mutex m_lock;
    std::vector<Delivery> m_deliveries;
};

// Gives each test a new manager in queued mode and a local server. Receive threads fill the
// manager's queue, and observers hear of it when the test calls Notify(), which plays the part of
// a frame. Tests therefore wait for the queue first and call Notify() second. Observers are locals
// of the tests and are unregistered before they go out of scope.
class MessageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::InstallDeploymentConfig());
        // The manager is a singleton, so an earlier instance is dropped first, along with its
        // queue and observers. The configuration has to be installed before Initialize, which
        // fails on a damaged key table.
        MessageManager::DestroyInstance();
        ASSERT_TRUE(manager()->Initialize(false));
        ASSERT_TRUE(server_.Start());
    }
    void TearDown() override {
        MessageManager::DestroyInstance();
        // Destroying the manager must also end its receive threads; one left running could still
        // call into the next test.
        EXPECT_EQ(ENetClient::GetRunningThreadCount(), 0);
    }
    static MessageManager* manager() { return MessageManager::Instance(); }

    // Waits until the receive threads have queued count notifications (without delivering them).
    bool WaitForQueued(std::size_t count) {
        // Counts what is queued at this moment, so after a Notify() the count starts again from
        // zero.
        return Eventually([&] { return manager()->GetQueueSize() >= count; }, 5s);
    }
    // The observer must already be registered. On return the connection notice has been delivered
    // and the queue is empty, so later waits count new arrivals alone.
    void ConnectLobby(RecordingObserver& observer) {
        manager()->ConnectToLobbyServer("127.0.0.1", server_.Port());
        ASSERT_TRUE(WaitForQueued(1));
        ASSERT_TRUE(server_.WaitForConnects(1, 5s));
        manager()->Notify();
        ASSERT_EQ(observer.Count(), 1u);
    }

    // Uses the key table of the installed deployment, so server and manager can read each other's
    // packets.
    LoopbackServer server_{testsupport::DeploymentKeyTable()};
};

}  // namespace

TEST_F(MessageManagerTest, PayloadsArrivingBetweenFramesAreDeliveredInOrderByTheNextNotify) {
    RecordingObserver observer;
    manager()->RegisterObjerver(&observer);
    ConnectLobby(observer);
    EXPECT_EQ(observer.Deliveries()[0].type, ENetworkNoti::Connected);
    EXPECT_EQ(observer.Deliveries()[0].text, "Lobby");

    server_.Push(MakePayload(27, 1));
    server_.Push(MakePayload(54, 2));
    // Waiting on the queue shows that both packets have arrived, so the unchanged observer count
    // below proves they were held back and not merely late.
    ASSERT_TRUE(WaitForQueued(2));
    EXPECT_EQ(observer.Count(), 1u) << "delivered before the frame asked for it";
    manager()->Notify();
    const auto deliveries = observer.Deliveries();
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_EQ(deliveries[1].command, 27);
    EXPECT_EQ(deliveries[2].command, 54);
    EXPECT_TRUE(SamePayload(deliveries[2].payload, MakePayload(54, 2)));
    EXPECT_EQ(manager()->GetQueueSize(), 0u);

    manager()->Notify();
    EXPECT_EQ(observer.Count(), 3u) << "nothing is kept for later";
    manager()->UnregisterObjerver(&observer);
}

TEST_F(MessageManagerTest, WithNoObserverNotifyEmptiesTheQueue) {
    manager()->ConnectToLobbyServer("127.0.0.1", server_.Port());
    ASSERT_TRUE(WaitForQueued(1));
    // Called directly, as if a web request had finished, so no web server is needed.
    manager()->OnHttpResponse(HTTPProtocol::LobbyServerInfo, "{}", false);
    EXPECT_EQ(manager()->GetQueueSize(), 2u);
    manager()->Notify();
    EXPECT_EQ(manager()->GetQueueSize(), 0u);

    // Registered after the queue was emptied: notifications that found no observer are lost, not
    // saved for the next one.
    RecordingObserver late;
    manager()->RegisterObjerver(&late);
    manager()->Notify();
    EXPECT_EQ(late.Count(), 0u) << "a dropped notification came back";
    manager()->UnregisterObjerver(&late);
}

TEST_F(MessageManagerTest, WebRepliesAndFailuresBecomeTheirNotificationTypes) {
    RecordingObserver observer;
    manager()->RegisterObjerver(&observer);
    // The last argument tells a failure from a reply, and the text is passed on in both cases.
    manager()->OnHttpResponse(HTTPProtocol::PlatformLogin, "connection timed out", true);
    manager()->OnHttpResponse(HTTPProtocol::LobbyServerInfo, "{\"ip\":\"127.0.0.1\"}", false);
    manager()->ReportHttpFailure(HTTPProtocol::CustomerCenter, "");
    EXPECT_EQ(observer.Count(), 0u);
    manager()->Notify();
    const auto deliveries = observer.Deliveries();
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_EQ(deliveries[0].type, ENetworkNoti::HttpFailure);
    // The request types appear as plain numbers here: 1 for PlatformLogin, 0 for LobbyServerInfo
    // and 5 for CustomerCenter.
    EXPECT_EQ(deliveries[0].httpType, 1);
    EXPECT_EQ(deliveries[0].text, "connection timed out");
    EXPECT_EQ(deliveries[1].type, ENetworkNoti::HttpReply);
    EXPECT_EQ(deliveries[1].httpType, 0);
    EXPECT_EQ(deliveries[1].text, "{\"ip\":\"127.0.0.1\"}");
    EXPECT_EQ(deliveries[2].type, ENetworkNoti::HttpFailure);
    EXPECT_EQ(deliveries[2].httpType, 5);
    manager()->UnregisterObjerver(&observer);
}

TEST_F(MessageManagerTest, DoubleRegistrationGivesTwoDeliveriesThatOneUnregistrationRemoves) {
    RecordingObserver twice;
    RecordingObserver once;
    manager()->RegisterObjerver(&twice);
    manager()->RegisterObjerver(&once);
    // Registrations are not merged: each one brings its own call, so one reply reaches this
    // observer twice.
    manager()->RegisterObjerver(&twice);
    manager()->OnHttpResponse(HTTPProtocol::PlatformJoin, "a", false);
    manager()->Notify();
    EXPECT_EQ(twice.Count(), 2u);
    EXPECT_EQ(once.Count(), 1u);

    // One call removes both registrations, so code that registers twice must not count on a second
    // one remaining.
    manager()->UnregisterObjerver(&twice);
    manager()->OnHttpResponse(HTTPProtocol::PlatformJoin, "b", false);
    manager()->Notify();
    EXPECT_EQ(twice.Count(), 2u);
    EXPECT_EQ(once.Count(), 2u);
    manager()->UnregisterObjerver(&once);
}

TEST_F(MessageManagerTest, AFailureReportedFromInsideAnObserverArrivesOnTheNextFrame) {
    RecordingObserver observer;
    observer.onDelivery = [&](ENetworkNoti::Type type) {
        // What a service does when its web request fails before it is sent.
        if (type == ENetworkNoti::HttpReply) manager()->ReportHttpFailure(HTTPProtocol::PlatformLogin, "");
    };
    manager()->RegisterObjerver(&observer);
    manager()->OnHttpResponse(HTTPProtocol::LobbyServerInfo, "{}", false);
    manager()->Notify();  // would never return if the queue were locked during delivery
    ASSERT_EQ(observer.Count(), 1u);
    // The failure reported during the delivery waits in the queue instead of joining the round
    // under way; otherwise an observer that always reports again would keep Notify() from ending.
    EXPECT_EQ(manager()->GetQueueSize(), 1u);
    manager()->Notify();
    ASSERT_EQ(observer.Count(), 2u);
    EXPECT_EQ(observer.Deliveries()[1].type, ENetworkNoti::HttpFailure);
    manager()->UnregisterObjerver(&observer);
}

TEST_F(MessageManagerTest, ObserversRemovedDuringADeliveryGetNothingMoreAndTheOthersStillDo) {
    RecordingObserver first;
    RecordingObserver second;
    RecordingObserver third;
    RecordingObserver added;
    // On reply "1" the first observer removes itself and the second, which has not had its turn
    // yet, and adds another. The third therefore gets "1" and "2", the added one just "2", and the
    // second nothing, all within one Notify().
    first.onDelivery = [&](ENetworkNoti::Type) {
        manager()->UnregisterObjerver(&first);
        manager()->UnregisterObjerver(&second);
        manager()->RegisterObjerver(&added);
    };
    manager()->RegisterObjerver(&first);
    manager()->RegisterObjerver(&second);
    manager()->RegisterObjerver(&third);
    manager()->OnHttpResponse(HTTPProtocol::PlatformLogin, "1", false);
    manager()->OnHttpResponse(HTTPProtocol::PlatformLogin, "2", false);
    manager()->Notify();
    EXPECT_EQ(first.Count(), 1u);
    EXPECT_EQ(second.Count(), 0u);
    EXPECT_EQ(third.Count(), 2u);
    EXPECT_EQ(added.Count(), 1u) << "an observer added during a delivery gets the next one";
    manager()->UnregisterObjerver(&third);
    manager()->UnregisterObjerver(&added);
}

TEST_F(MessageManagerTest, ObserversMaySendConnectAndDisconnectFromADelivery) {
    // The server answers command 2 with a payload of command 3. This gives the chain: connected,
    // send 2, receive 3, disconnect, disconnected.
    server_.Reply(2, MakePayload(3, 1));
    RecordingObserver observer;
    observer.onDelivery = [&](ENetworkNoti::Type type) {
        if (type == ENetworkNoti::Connected) {
            manager()->GetNetworkManager().SendENet(MessageManager::GAME_SERVER, MakePayload(2, 5));
        } else if (type == ENetworkNoti::Payload) {
            manager()->DisconnectToGameServer();
        }
    };
    manager()->RegisterObjerver(&observer);
    manager()->ConnectToGameServer("127.0.0.1", server_.Port());
    ASSERT_TRUE(server_.WaitForConnects(1, 5s));
    // Each step of the chain needs the network and then another frame, so Notify() is called
    // repeatedly. The limit of 500 rounds with 2 ms pauses ends the loop if a step never arrives.
    for (std::size_t frame = 0; frame < 500 && observer.Count() < 3; ++frame) {
        manager()->Notify();
        std::this_thread::sleep_for(2ms);
    }
    const auto deliveries = observer.Deliveries();
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_EQ(deliveries[0].type, ENetworkNoti::Connected);
    EXPECT_EQ(deliveries[0].text, "Game Server");
    EXPECT_EQ(deliveries[1].command, 3);
    EXPECT_EQ(deliveries[2].type, ENetworkNoti::Disconnected);
    EXPECT_EQ(deliveries[2].text, "Game Server");
    EXPECT_FALSE(manager()->IsConnectedGameServer());
    manager()->UnregisterObjerver(&observer);
}

TEST_F(MessageManagerTest, ConnectionsGoByTheirNames) {
    // A second server, so that closing one connection can be seen to leave the other alone.
    LoopbackServer gameServer(testsupport::DeploymentKeyTable());
    ASSERT_TRUE(gameServer.Start());
    RecordingObserver observer;
    manager()->RegisterObjerver(&observer);
    manager()->ConnectToLobbyServer("127.0.0.1", server_.Port());
    manager()->ConnectToGameServer("127.0.0.1", gameServer.Port());
    ASSERT_TRUE(WaitForQueued(2));
    manager()->Notify();
    std::vector<std::string> names;
    for (const Delivery& delivery : observer.Deliveries())
        names.push_back(delivery.text);
    // The two connections are made independently, so either notice may come first; sorting makes
    // the comparison independent of that.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Game Server", "Lobby"}));
    EXPECT_TRUE(manager()->IsConnectedLobbyServer());
    EXPECT_TRUE(manager()->IsConnectedGameServer());

    manager()->DisconnectToLobbyServer();
    // The queue was emptied above, so one entry is the notice of the disconnect.
    ASSERT_TRUE(WaitForQueued(1));
    manager()->Notify();
    EXPECT_EQ(observer.Deliveries().back().type, ENetworkNoti::Disconnected);
    EXPECT_EQ(observer.Deliveries().back().text, "Lobby");
    EXPECT_FALSE(manager()->IsConnectedLobbyServer());
    EXPECT_TRUE(manager()->IsConnectedGameServer());
    manager()->UnregisterObjerver(&observer);
}

TEST_F(MessageManagerTest, DirectDeliveryCallsTheObserversOnTheReportingThread) {
    // The delivery mode is chosen in Initialize, so the queued manager from SetUp is replaced by
    // one created with true.
    MessageManager::DestroyInstance();
    ASSERT_TRUE(manager()->Initialize(true));
    RecordingObserver observer;
    manager()->RegisterObjerver(&observer);
    manager()->ConnectToLobbyServer("127.0.0.1", server_.Port());
    // Nothing calls Notify() here; the observer is called from another thread, so the test has to
    // poll for the result.
    ASSERT_TRUE(Eventually([&] { return observer.Count() == 1; }, 5s));
    ASSERT_TRUE(server_.WaitForConnects(1, 5s));
    server_.Push(MakePayload(31, 1));
    ASSERT_TRUE(Eventually([&] { return observer.Count() == 2; }, 5s));
    // Stays at zero because direct delivery does not pass through the queue.
    EXPECT_EQ(manager()->GetQueueSize(), 0u);
    EXPECT_EQ(observer.Deliveries()[1].command, 31);
    manager()->DisconnectToLobbyServer();
    ASSERT_TRUE(Eventually([&] { return observer.Count() == 3; }, 5s));
    manager()->UnregisterObjerver(&observer);
}

TEST_F(MessageManagerTest, WebAddressesComeFromTheDeploymentAndTheVersion) {
    DeploymentConfig config = DeploymentConfig::Current();
    config.webBaseUrl = "https://web.example.test/";
    // Installed before the new manager is initialized, so that manager builds its addresses from
    // the changed base. SetUp installs the usual configuration again for the next test.
    DeploymentConfig::Install(config);
    MessageManager::DestroyInstance();
    manager()->Initialize(false);
    manager()->SetAppVersion("1.0.3");
    // The base address ends in a slash, and the result still has a single slash before the path.
    EXPECT_EQ(manager()->GetHttpServerURL(), "https://web.example.test/morvel");
    EXPECT_EQ(manager()->GetNetworkManager().GetHttpClientURL(MessageManager::HTTP_SERVER),
              "https://web.example.test/morvel");
    EXPECT_EQ(manager()->GetNoticePageURL(), "https://web.example.test/morvel/notice/notice.php");
    EXPECT_EQ(manager()->GetVersionPageURL(), "https://web.example.test/morvel/version/version_1.0.3.html");
    EXPECT_EQ(manager()->GetCustomerCenterURLPrefix(), "https://web.example.test/morvel/cscenter/cs_");
    // Indexed by request type, so the order must follow the values in HTTPProtocol, with one entry
    // for each type below Count.
    const char* paths[] = {"lb/lb.php",
                           "platform/plogin.php",
                           "platform/pjoin.php",
                           "platform/pmapping.php",
                           "platform/pmapping_select.php",
                           "cscenter/cs_submit.php"};
    for (int type = 0; type < HTTPProtocol::Count; ++type)
        EXPECT_EQ(manager()->GetProtocolPath(type), paths[type]);
    // Numbers just outside the range on either side give an empty path instead of reading past the
    // table.
    EXPECT_EQ(manager()->GetProtocolPath(6), "");
    EXPECT_EQ(manager()->GetProtocolPath(-1), "");
}

TEST_F(MessageManagerTest, ClearDropsWhatIsQueued) {
    RecordingObserver observer;
    manager()->RegisterObjerver(&observer);
    manager()->OnHttpResponse(HTTPProtocol::PlatformLogin, "x", true);
    // Drops the queued failure but not the registration, so the zero below comes from the empty
    // queue.
    manager()->Clear();
    manager()->Notify();
    EXPECT_EQ(observer.Count(), 0u);
    manager()->UnregisterObjerver(&observer);
}

TEST(MessageManagerLogTest, NoKeyTokenOrDeviceStringReachesTheLog) {
    std::vector<std::string> lines;
    std::mutex lock;
    engine::setLogHook(
        [&](engine::LogLevel, const std::string& line) {
            // Log lines can come from receive threads as well as from this one, so the list needs
            // a lock.
            std::lock_guard<std::mutex> guard(lock);
            lines.push_back(line);
        },
        true);
    ASSERT_TRUE(testsupport::InstallDeploymentConfig());
    const DeploymentConfig good = DeploymentConfig::Current();
    {
        // A damaged key table: refused with an error that names no key.
        DeploymentConfig damaged = good;
        // Cuts the first character of one entry, which makes it shorter than the others; the rest
        // of the table stays intact.
        damaged.packetKeyTable[17] = damaged.packetKeyTable[17].substr(1);
        DeploymentConfig::Install(damaged);
        MessageManager::DestroyInstance();
        EXPECT_FALSE(MessageManager::Instance()->Initialize(false));
        // The tokens are distinctive made-up texts, so finding one in a log line can mean nothing
        // but that the manager wrote it.
        MessageManager::Instance()->SetPushToken("push-token-7f3a9c");
        MessageManager::Instance()->SetDeviceUUID("device-uuid-51c2e8");
        MessageManager::Instance()->GetNetworkManager().SendENet(MessageManager::LOBBY_SERVER,
                                                                 MakePayload(24, 1));
        MessageManager::DestroyInstance();
    }
    // The intact table has to be back before the server and the next manager are created.
    DeploymentConfig::Install(good);
    {
        // Dropped packets, a connection that cannot be made, and an unresolvable one.
        LoopbackServer server(testsupport::DeploymentKeyTable());
        ASSERT_TRUE(server.Start());
        MessageManager* manager = MessageManager::Instance();
        ASSERT_TRUE(manager->Initialize(false));
        manager->SetPushToken("push-token-7f3a9c");
        manager->ConnectToLobbyServer("127.0.0.1", server.Port());
        ASSERT_TRUE(Eventually([&] { return manager->GetQueueSize() >= 1; }, 5s));
        ASSERT_TRUE(server.WaitForConnects(1, 5s));
        std::vector<std::uint8_t> bad(546, 0);
        bad[0] = 255;
        // Sent as raw bytes, so that malformed packets reach the manager's receiving side.
        server.PushRaw(bad);
        server.PushRaw(std::vector<std::uint8_t>(10, 1));
        manager->ConnectToGameServer("", 1);
        manager->OnHttpResponse(HTTPProtocol::PlatformLogin, "failed", true);
        // Dropped packets put nothing in the queue that could be waited for, so the receive thread
        // is simply given some time before the connection is torn down.
        std::this_thread::sleep_for(100ms);
        manager->Notify();
        MessageManager::DestroyInstance();
    }
    // Removed after the manager is destroyed, so that lines written during shutdown are checked
    // too.
    engine::setLogHook(nullptr);

    std::lock_guard<std::mutex> guard(lock);
    // Without enough lines the search below would pass without having checked anything.
    ASSERT_GE(lines.size(), 3u) << "the failures above were expected to be logged";
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("push-token-7f3a9c"), std::string::npos) << line;
        EXPECT_EQ(line.find("device-uuid-51c2e8"), std::string::npos) << line;
        for (const std::string& key : good.packetKeyTable) {
            // Any 16 characters of a key would betray it.
            for (std::size_t at = 0; at + 16 <= key.size(); at += 16) {
                // Compares blocks starting at 0, 16, 32 and so on, so a 64-character key gives
                // four blocks. ASSERT stops at the first hit.
                ASSERT_EQ(line.find(key.substr(at, 16)), std::string::npos) << line;
            }
        }
    }
}
