// The application as the host starts it (createApplication, then run): its launch starts the network
// layer, so a web request and a lobby request sent through the message manager reach their servers and
// their answers come back as notifications.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/Game/UI/Login/LoginLayer.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/HttpDownloader.h"
#include "Common/Classes/Network/Requests/AccountRequests.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Testing/EngineHarness.h"
#include "Host/ApplicationFactory.h"
#include "Support/LoopbackServer.h"
#include "Support/Web/WebTestServer.h"

namespace {

using morvel::test::TestAuthority;
using morvel::test::WebTestServer;

// SetUp gives this one value to the web server and to the installed configuration; both sides need
// the same key for the server to read the client's parameters.
const std::string kKey = "H0stTestKey-20-chars";

// Keeps the type of each notification in the order received, and for two types also what the data
// holds. The data pointer has no type of its own, so each cast has to stay behind the check of its
// own notification type.
struct Seen : IMessageObjerver {
    void OnNotificed(ENetworkNoti::Type type, const void* data) override {
        types.push_back(type);
        if (type == ENetworkNoti::HttpReply) web.push_back(static_cast<const _HTTPResponseData*>(data)->text);
        if (type == ENetworkNoti::Payload)
            commands.push_back(
                ServerProtocol::GetCommand(*static_cast<const ServerProtocol::_payload*>(data)));
    }
    // Nothing clears the list, so once a type has been seen this stays true; a second wait for the
    // same type would end at once.
    bool Has(ENetworkNoti::Type type) const {
        for (ENetworkNoti::Type t : types) {
            if (t == type) return true;
        }
        return false;
    }
    std::vector<ENetworkNoti::Type> types;
    std::vector<std::string> web;
    std::vector<int> commands;
};

class HostApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the test configuration replaces it, so that TearDown can put back what was
        // installed for the tests that follow.
        saved = DeploymentConfig::Current();
        ASSERT_TRUE(testsupport::InstallDeploymentConfig());
        web = std::make_unique<WebTestServer>(authority, kKey);
        // Starts from a copy of the configuration just installed and changes the three web values;
        // the rest stays as it was. It is installed before the test makes the application, so the
        // launch finds these values.
        DeploymentConfig config = DeploymentConfig::Current();
        config.webBaseUrl = web->address();
        config.webParameterKey = kKey;
        config.webTrustedCertificates = authority.certificateFile();
        DeploymentConfig::Install(config);
        ASSERT_TRUE(lobby.Start());
    }
    void TearDown() override {
        // The manager holds a pointer to a member of this fixture, so it is taken out while both
        // still exist. The check covers a set-up that failed before there was a manager.
        if (MessageManager::HasInstance()) MessageManager::Instance()->UnregisterObjerver(&seen);
        app.reset();  // tears the managers down in their order
        // The client side goes first, the application and then the HTTP client, and the two
        // servers after it, so no request is left waiting on a server that has gone.
        engine::HttpClient::destroyInstance();
        lobby.Stop();
        web.reset();
        AppDelegate::ResetManagers();
        LoginLayer::SetProgressListener(nullptr);
        DeploymentConfig::Install(saved);
    }

    // Steps frames in real time, handing the network's notifications on as a screen's update does.
    bool PumpUntil(const std::function<bool()>& predicate) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first frame, so one that already holds steps nothing;
        // the limit is ten seconds of real time, however many frames that makes.
        while (!predicate()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            harness.step();
            MessageManager::Instance()->Notify();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    engine::testing::EngineHarness harness;
    DeploymentConfig saved;
    TestAuthority authority;
    std::unique_ptr<WebTestServer> web;
    testsupport::LoopbackServer lobby{testsupport::DeploymentKeyTable()};
    std::unique_ptr<engine::Application> app;
    Seen seen;
};

TEST_F(HostApplicationTest, TheLaunchStartsTheNetworkForWebAndLobbyRequests) {
    web->serveLoadBalancer("127.0.0.1", lobby.Port());
    ServerProtocol::_payload reply{};
    // Command 27 in the first byte, the rest zero: enough for GetCommand to tell this answer apart
    // at the end of the test.
    reply.bytes[0] = 27;
    lobby.Reply(Requests::QuickLogin::kCommand, reply);

    app = createApplication();
    ASSERT_EQ(app->run(), 0);
    harness.step();
    MessageManager* messages = MessageManager::Instance();
    messages->RegisterObjerver(&seen);

    // A web request: the load balancer's address.
    messages->GetLobbyServerInfo();
    ASSERT_TRUE(PumpUntil([&] { return !seen.web.empty(); })) << "no web reply";
    EXPECT_EQ(web->countFor("/morvel/lb/lb.php"), 1);
    EXPECT_NE(seen.web.front().find(std::to_string(lobby.Port())), std::string::npos) << seen.web.front();

    // A lobby request on the connection the application made.
    messages->ConnectToLobbyServer("127.0.0.1", lobby.Port());
    ASSERT_TRUE(PumpUntil([&] { return seen.Has(ENetworkNoti::Connected); })) << "not connected";
    messages->QuickLogin("42", "session-key", "eng");
    // No frames are stepped during this wait, so the request has to leave without the help of the
    // frame loop.
    ASSERT_TRUE(lobby.WaitForRequests(1, std::chrono::seconds(5)));
    EXPECT_EQ(ServerProtocol::GetCommand(lobby.Requests().front()), Requests::QuickLogin::kCommand);
    ASSERT_TRUE(PumpUntil([&] { return !seen.commands.empty(); })) << "no lobby reply";
    EXPECT_EQ(seen.commands.front(), 27);
}

}  // namespace
