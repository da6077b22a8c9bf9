// The web requests sent through the message manager against the loopback HTTPS server: each wrapper's
// request with the values of the device, the texts and the account; replies and failures reaching the
// observers through the notification queue; and a long download that holds back no request.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Scene/Director.h"
#include "Support/LoopbackServer.h"
#include "WebTestFixture.h"

namespace morvel::test {
namespace {

using Clock = std::chrono::steady_clock;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// What an observer received of one web notification, and in which frame.
struct WebDelivery {
    // Holds HttpReply or HttpFailure only, because OnNotificed drops the other notifications
    // before it records.
    ENetworkNoti::Type type;
    int httpType;
    // For a reply this is the body the server sent, and for a failure it is the description of
    // what went wrong. It is a string of its own, so it can be read after the notification's
    // record is gone.
    std::string text;
    // Compared with the frame count taken just before the request: a larger number proves that the
    // delivery did not happen inside the wrapper's own call.
    std::uint64_t frame;
};

// Keeps the deliveries in the order they arrive and does not clear them, so a test that sends
// several requests has to compare against the count it read beforehand.
class WebObserver : public IMessageObjerver {
public:
    void OnNotificed(ENetworkNoti::Type type, const void* data) override {
        // This check has to come before the cast. The data pointer is read as _HTTPResponseData
        // only for the two web types, and another notification's data would be misread.
        if (type != ENetworkNoti::HttpReply && type != ENetworkNoti::HttpFailure) return;
        const auto* record = static_cast<const _HTTPResponseData*>(data);
        deliveries.push_back(
            {type, record->httpType, record->text, engine::Director::getInstance().getFrameCount()});
    }
    std::vector<WebDelivery> deliveries;
};

// The account service's values, as a test sets them.
class FakeAccountValues : public IWebAccountValues {
public:
    // Gives each value a recognisable content, so that a value sent under the wrong key shows up
    // in the expected pairs. The user id 4000000123 is above 2147483647, the largest signed 32-bit
    // number; cut to 32 bits it would turn into -294967173 instead of the "4000000123" that the
    // linking case expects.
    void FillWebAccountValues(WebRequestParameters& v) override {
        v.platformKind = 5;
        // Read from the member and not written as a constant, because the failure test changes the
        // token between two logins.
        v.accessToken = accessToken;
        v.linkingToken = "link-token";
        v.nickname = "Lord Kim";
        v.linkingKind = 1;
        v.linkingChoice = 2;
        v.u8UserId = "u8-777";
        v.u8Channel = "31";
        v.userId = 4000000123LL;
        v.changeKey1 = "k1";
        v.changeKey2 = "k2";
        // The content holds '=' and '&', the separators of a form body. It must come back as one
        // pair, which shows that values are escaped before they are joined.
        v.customerCenter = {3, "a@b.c", "d@e.f", "Title", "Body = & text", "id9", "se1", "eng"};
        // Counted so that a test can prove the provider was not asked.
        ++calls;
    }
    // The characters '/', '+' and '=' have a meaning in URLs and form bodies, where a bare '+' is
    // read as a space, so a missing escape would change the token on its way.
    std::string accessToken = "access-token/+=";
    int calls = 0;
};

// Each test starts with a new, initialized manager that has the account values and the observer
// attached. The manager is given the addresses of both members, so it must be gone before the
// fixture is.
class MessageManagerWebTest : public WebTest {
protected:
    void SetUp() override {
        // The shipped development values (packet keys included), then the web server's.
        ASSERT_TRUE(testsupport::InstallDeploymentConfig());
        WebTest::SetUp();
        // Drops a manager left from before, so that the next messages() call works on a new one
        // with an empty queue and no old observers.
        MessageManager::DestroyInstance();
        // Decides the "lan" value of the join request: "eng" is expected there even when no
        // account values are attached.
        TextManager::Instance()->SetLocationCode(NOTIONAL_ENG);
        messages()->SetAppVersion("1.0.3");
        messages()->SetCountryCode("US");
        messages()->SetWebAccountValues(&account);
        // The wrappers send nothing before this call, as
        // NothingIsSentBeforeInitializeOrAfterDestroy checks.
        ASSERT_TRUE(messages()->Initialize(false));
        messages()->RegisterObjerver(&observer);
    }
    void TearDown() override {
        // Comes first, while the observer and the account still exist: they are members of the
        // fixture and are destroyed only after TearDown has returned.
        MessageManager::DestroyInstance();
        TextManager::DestroyInstance();
        WebTest::TearDown();
    }
    // Asks for the instance at each use. A stored pointer would dangle in the test that destroys
    // the manager and goes on with a new one.
    static MessageManager* messages() { return MessageManager::Instance(); }

    // Frames as the game runs them: the screen's update hands the queue to the observers each frame.
    bool FramesUntil(const std::function<bool()>& predicate,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(8000)) {
        // Notify runs before the predicate, so a reply queued during the last frame is already
        // with the observer when the predicate looks at it.
        return PumpUntil(
            [&] {
                messages()->Notify();
                return predicate();
            },
            limit);
    }
    bool FramesUntilDeliveries(std::size_t n) {
        // Counts the deliveries since the start of the test, so a loop passes its earlier count
        // plus one. Because more than n also ends the wait, a test that must rule out a second
        // delivery checks the exact size afterwards.
        return FramesUntil([&] { return observer.deliveries.size() >= n; });
    }

    WebObserver observer;
    FakeAccountValues account;
};

struct WrapperCase {
    const char* label;
    // A pointer to a member function, so that one loop can call every wrapper on the current
    // manager.
    void (MessageManager::*wrapper)();
    HTTPProtocol::Type type;
    const char* path;  // as the server sees it
    Pairs pairs;       // the deciphered POST body; empty for the GET
};

// Runs the wrappers one after another on the same server and observer. Each has a path of its own,
// so the requests of one case are found by path, while the deliveries are told apart by the count
// before the call.
TEST_F(MessageManagerWebTest, EachWrapperSendsItsRequestAndItsReplyReachesTheObserversOnALaterFrame) {
    const WrapperCase cases[] = {
        {"lobby address",
         &MessageManager::GetLobbyServerInfo,
         HTTPProtocol::LobbyServerInfo,
         "/morvel/lb/lb.php",
         {}},
        {"login",
         &MessageManager::PlatformLogin,
         HTTPProtocol::PlatformLogin,
         "/morvel/platform/plogin.php",
         {{"code", "5"},
          {"token", "access-token/+="},
          {"version", "1.0.3"},
          {"uid", "u8-777"},
          {"channel", "31"}}},
        {"join",
         &MessageManager::PlatformJoin,
         HTTPProtocol::PlatformJoin,
         "/morvel/platform/pjoin.php",
         {{"code", "5"},
          {"token", "access-token/+="},
          {"name", "Lord Kim"},
          {"lan", "eng"},
          {"ctr", "US"},
          {"version", "1.0.3"},
          {"uid", "u8-777"},
          {"channel", "31"}}},
        {"linking",
         &MessageManager::PlatformMapping,
         HTTPProtocol::PlatformMapping,
         "/morvel/platform/pmapping.php",
         {{"id", "4000000123"}, {"code", "1"}, {"token", "link-token"}}},
        {"linking choice",
         &MessageManager::PlatformMappingSelect,
         HTTPProtocol::PlatformMappingSelect,
         "/morvel/platform/pmapping_select.php",
         {{"select_id", "2"}, {"key1", "k1"}, {"key2", "k2"}}},
        {"customer centre",
         &MessageManager::PostCustomerCenter,
         HTTPProtocol::CustomerCenter,
         "/morvel/cscenter/cs_submit.php",
         {{"category", "3"},
          {"email1", "a@b.c"},
          {"email2", "d@e.f"},
          {"title", "Title"},
          {"content", "Body = & text"},
          {"id", "id9"},
          {"se", "se1"},
          {"lan", "eng"}}},
    };
    for (const WrapperCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The label makes each reply different, for example {"code":"0","for":"login"}. A delivery
        // that carried the reply of an earlier case would fail the comparison of the text.
        const std::string reply = std::string(R"({"code":"0","for":")") + c.label + "\"}";
        server->serveFile(c.path, reply);
        // The count and the frame must both be read before the wrapper is called, otherwise they
        // could already include its effect.
        const std::size_t before = observer.deliveries.size();
        const std::uint64_t frame = engine::Director::getInstance().getFrameCount();
        (messages()->*c.wrapper)();
        ASSERT_TRUE(FramesUntilDeliveries(before + 1));

        const auto requests = server->requestsFor(c.path);
        ASSERT_EQ(requests.size(), 1u);
        // The lobby address is the only GET. Its values travel in the query of the target, so
        // there is no body to decipher.
        if (c.type == HTTPProtocol::LobbyServerInfo) {
            EXPECT_EQ(requests[0].method, "GET");
            EXPECT_EQ(requests[0].target, "/morvel/lb/lb.php?os=1&version=1.0.3");
            EXPECT_TRUE(requests[0].body.empty());
        } else {
            EXPECT_EQ(requests[0].method, "POST");
            EXPECT_TRUE(requests[0].deciphered) << requests[0].body;
            // Compares the order of the pairs as well as their content, so a missing, additional
            // or moved pair fails.
            EXPECT_EQ(requests[0].pairs, c.pairs);
        }
        // The wait above also accepts more than one new delivery; this line rules out a reply that
        // is handed over twice.
        ASSERT_EQ(observer.deliveries.size(), before + 1);
        const WebDelivery& d = observer.deliveries.back();
        EXPECT_EQ(d.type, ENetworkNoti::HttpReply);
        EXPECT_EQ(d.httpType, c.type);
        EXPECT_EQ(d.text, reply);
        EXPECT_GT(d.frame, frame);
    }
    // One request for each case in total. The checks by path would not notice a wrapper that also
    // sent something to another path.
    EXPECT_EQ(server->requests().size(), std::size(cases));
}

// Pumps frames without calling Notify, which separates the arrival of a reply in the queue from
// its delivery to the observers.
TEST_F(MessageManagerWebTest, AReplyWaitsInTheQueueUntilNotify) {
    server->serveFile("/morvel/platform/plogin.php", R"({"code":"0"})");
    messages()->PlatformLogin();
    // Frames without the screen's Notify: the reply arrives and waits.
    ASSERT_TRUE(PumpUntil([&] { return messages()->GetQueueSize() == 1; }));
    // Gives the reply more frames in which it could wrongly reach the observer or be queued a
    // second time.
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(observer.deliveries.empty());
    EXPECT_EQ(messages()->GetQueueSize(), 1u);
    messages()->Notify();
    ASSERT_EQ(observer.deliveries.size(), 1u);
    EXPECT_EQ(observer.deliveries[0].type, ENetworkNoti::HttpReply);
    EXPECT_EQ(observer.deliveries[0].httpType, HTTPProtocol::PlatformLogin);
    EXPECT_EQ(messages()->GetQueueSize(), 0u);
}

struct FailureCase {
    const char* label;
    WebServerReply reply;
    std::string accessToken;
    const char* textPart;  // in the failure's text
    // False for a request that is refused before it is sent, so the server's count must stay as it
    // was.
    bool reachesServer;
};

// Sends the same login four times, changing only the server's reply or the token. Whatever the
// cause, the observer must get one HttpFailure that names the request's type and has a text.
TEST_F(MessageManagerWebTest, FailuresReachTheObserversAsFailuresOfTheirType) {
    WebServerReply status;
    // The server does answer here, with a body, yet the status alone must turn the answer into a
    // failure.
    status.status = 500;
    status.body = "broken";
    WebServerReply drop;
    drop.mode = WebServerReply::Mode::Drop;
    WebServerReply stall;
    stall.mode = WebServerReply::Mode::Stall;
    const FailureCase cases[] = {
        {"unsuccessful status", status, "token", "500", true},
        {"connection dropped", drop, "token", "", true},
        {"no answer within the request's time-out", stall, "token", "", true},
        {"a value holding a bar", WebServerReply{}, "tok|en", "refused", false},
    };
    // The stalled reply ends only through this time-out. Half a second keeps that case well inside
    // the 8 seconds FramesUntil waits by default.
    messages()->GetNetworkManager().GetWebClient().SetRequestTimeout(0.5);
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        server->serve("/morvel/platform/plogin.php", c.reply);
        account.accessToken = c.accessToken;
        // All cases use the same path and the server's count keeps growing, so only the difference
        // belongs to this case.
        const int sentBefore = server->countFor("/morvel/platform/plogin.php");
        const std::size_t before = observer.deliveries.size();
        const std::uint64_t frame = engine::Director::getInstance().getFrameCount();
        messages()->PlatformLogin();
        ASSERT_TRUE(FramesUntilDeliveries(before + 1));
        const WebDelivery& d = observer.deliveries.back();
        EXPECT_EQ(d.type, ENetworkNoti::HttpFailure);
        EXPECT_EQ(d.httpType, HTTPProtocol::PlatformLogin);
        EXPECT_FALSE(d.text.empty());
        EXPECT_NE(d.text.find(c.textPart), std::string::npos) << d.text;
        // The refused token must not leak into the failure's text, where it could end up in a log
        // or on the screen.
        EXPECT_EQ(d.text.find("tok|en"), std::string::npos) << "the value is not repeated";
        EXPECT_GT(d.frame, frame);
        // Exactly one request for the cases that reach the server also shows that a failed login
        // is not repeated on its own.
        EXPECT_EQ(server->countFor("/morvel/platform/plogin.php") - sentBefore, c.reachesServer ? 1 : 0);
    }
}

TEST_F(MessageManagerWebTest, WithoutTheAccountsValuesTheRequestCarriesNoPlatformAndEmptyValues) {
    // Detaches the provider that SetUp attached. The values of the device and the texts must still
    // be sent, and "code" becomes 6 where the attached account gives 5.
    messages()->SetWebAccountValues(nullptr);
    server->serveFile("/morvel/platform/pjoin.php", "{}");
    messages()->PlatformJoin();
    ASSERT_TRUE(FramesUntilDeliveries(1));
    const auto requests = server->requestsFor("/morvel/platform/pjoin.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].pairs, (Pairs{{"code", "6"},
                                        {"token", ""},
                                        {"name", ""},
                                        {"lan", "eng"},
                                        {"ctr", "US"},
                                        {"version", "1.0.3"},
                                        {"uid", ""},
                                        {"channel", ""}}));
    // Shows that the earlier provider is really let go and not asked once more.
    EXPECT_EQ(account.calls, 0);
}

TEST_F(MessageManagerWebTest, NothingIsSentBeforeInitializeOrAfterDestroy) {
    server->serveFile("/morvel/platform/plogin.php", "{}");
    // Throws away the manager that SetUp initialized. The next messages() call works on a new one
    // without observers, so the observer has to be registered again; otherwise its empty list
    // would prove nothing.
    MessageManager::DestroyInstance();
    messages()->RegisterObjerver(&observer);
    messages()->PlatformLogin();
    // That nothing is sent can only be seen by waiting: 150 ms of frames give a stray request time
    // to reach the loopback server.
    PumpFor(std::chrono::milliseconds(150));
    messages()->Notify();
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(observer.deliveries.empty());

    // The second half takes the same manager through Initialize and Destroy, so the wrapper must
    // also stay silent on a manager that once worked.
    ASSERT_TRUE(messages()->Initialize(false));
    messages()->Destroy();
    messages()->PlatformLogin();
    PumpFor(std::chrono::milliseconds(150));
    messages()->Notify();
    EXPECT_TRUE(server->requests().empty());
    EXPECT_TRUE(observer.deliveries.empty());
}

TEST_F(MessageManagerWebTest, AReplyArrivingAfterDestroyReachesNobody) {
    WebServerReply late;
    late.body = "{}";
    // The delay keeps the reply from arriving before Destroy, which is called right after the
    // request.
    late.delayMs = 200;
    server->serve("/morvel/platform/plogin.php", late);
    messages()->PlatformLogin();
    messages()->Destroy();
    // No delivery will come to wait for, so the test waits until the HTTP client has no request
    // pending.
    ASSERT_TRUE(PumpUntil([&] { return engine::HttpClient::getInstance()->getPendingCount() == 0; }));
    messages()->Notify();
    // Proves that the request did go out and was answered. Without this, the empty list below
    // could simply mean that nothing was sent.
    EXPECT_EQ(server->countFor("/morvel/platform/plogin.php"), 1);
    EXPECT_TRUE(observer.deliveries.empty());
    EXPECT_EQ(messages()->GetQueueSize(), 0u);
}

// A patch download that stalls never makes a later login wait: the login is answered at once while the
// download still runs.
TEST_F(MessageManagerWebTest, ALoginSentDuringAStalledDownloadIsAnsweredPromptly) {
    WebServerReply stalled;
    stalled.mode = WebServerReply::Mode::Stall;
    server->serve("/cdn/patch/v4.zip", stalled);
    server->serveFile("/morvel/platform/plogin.php", R"({"code":"0"})");
    HttpDownloader* downloader = HttpDownloader::SharedInstance();
    downloader->Initialize();
    downloader->SetURL(server->url("/cdn/patch/v4.zip"));
    downloader->SetNotifyTag("request_download");
    ASSERT_EQ(downloader->StartDownload(), 0);
    // The login may only start once the server has the download's request. Otherwise it could
    // finish before the download began, and the test would show nothing.
    ASSERT_TRUE(PumpUntil([&] { return server->countFor("/cdn/patch/v4.zip") == 1; }))
        << "the download did not start";

    const auto start = Clock::now();
    messages()->PlatformLogin();
    ASSERT_TRUE(FramesUntilDeliveries(1));
    // The wait above allows 8 seconds, so this tighter limit is what proves that the login did not
    // queue behind the download.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(observer.deliveries[0].type, ENetworkNoti::HttpReply);
    EXPECT_EQ(observer.deliveries[0].httpType, HTTPProtocol::PlatformLogin);
    EXPECT_EQ(downloader->GetInFlightCount(), 1u) << "the download still runs";
    // One running request is the stalled download alone: the login has finished and given its
    // place back.
    EXPECT_EQ(engine::HttpClient::getInstance()->getRunningCount(), 1u);
}

}  // namespace
}  // namespace morvel::test
