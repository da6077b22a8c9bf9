// The HTTP client against loopback servers the tests start themselves.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Base/Ref.h"
#include "Engine/Base/Thread.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Scene/Director.h"
#include "LoopbackServer.h"

namespace engine {
namespace {

using test::LoopbackServer;
using test::ServerReply;
using test::ServerRequest;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 45.0f;
constexpr int kSlowHoldMs = 120000;
constexpr int kLateMs = 300;

// What a completion callback saw.
struct Delivery {
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string header;
    std::string error;
    std::string tag;
    bool onGLThread = false;
    bool insideFrame = false;
    std::uint64_t frame = 0;
};

ServerReply route(const ServerRequest& r) {
    if (r.path == "/get") return {200, {"X-Test: yes", "Content-Type: text/plain"}, "hello " + r.method, 0};
    if (r.path == "/post") return {200, {"X-Echo: " + r.header("X-Client")}, "got:" + r.body, 0};
    if (r.path == "/missing") return {404, {}, "nope", 0};
    // Held far longer than any test waits (until the client gives up or the server stops), so only a
    // time-out can end it.
    if (r.path == "/slow") return {200, {}, "late", kSlowHoldMs};
    if (r.path == "/late") return {200, {}, "after a while", kLateMs};
    if (r.path == "/redirect-here") return {302, {"Location: /get"}, "", 0};
    if (r.path == "/big") return {200, {}, std::string(3000, 'b'), 0};
    if (r.path == "/many-headers") {
        ServerReply reply{200, {}, "fine", 0};
        for (int i = 0; i < 4000; ++i)
            reply.headers.push_back("X-Filler-" + std::to_string(i) + ": " + std::string(100, 'h'));
        return reply;
    }
    return {500, {}, "unexpected path " + r.path, 0};
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        markGLThread();
        Director::getInstance().reset();
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        Director::getInstance().reset();
    }

    // Sends a request whose completion is recorded into deliveries.
    HttpRequest* send(const std::string& url, HttpRequest::Type type, const std::string& tag,
                      const std::string& body = "", std::vector<std::string> headers = {}, double timeout = 0,
                      std::function<void(HttpRequest*)> prepare = nullptr) {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setRequestType(type);
        request->setTag(tag);
        request->setHeaders(headers);
        if (type == HttpRequest::Type::Post) request->setRequestData(body.data(), body.size());
        request->setTimeout(timeout);
        if (prepare) prepare(request);
        request->setResponseCallback([this](HttpClient* client, HttpResponse* response) {
            EXPECT_EQ(client, HttpClient::getInstance());
            Delivery d;
            d.succeed = response->isSucceed();
            d.code = response->getResponseCode();
            d.body = response->getResponseDataString();
            d.header = response->getResponseHeader();
            d.error = response->getErrorBuffer();
            d.tag = response->getTag();
            d.onGLThread = isGLThread();
            d.insideFrame = Director::getInstance().isInFrame();
            d.frame = Director::getInstance().getFrameCount();
            deliveries.push_back(d);
        });
        HttpClient::getInstance()->send(request);
        return request;
    }

    // Runs frames until n completions arrived or the deadline passed; every completion must have come on
    // the GL thread inside a frame.
    void runFramesUntil(std::size_t n, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        auto deadline = Clock::now() + limit;
        while (deliveries.size() < n && Clock::now() < deadline) {
            Director::getInstance().mainLoop(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(deliveries.size(), n) << "completions did not arrive in time";
        for (const Delivery& d : deliveries) {
            EXPECT_TRUE(d.onGLThread) << d.tag;
            EXPECT_TRUE(d.insideFrame) << d.tag;
        }
    }

    std::vector<Delivery> deliveries;
};

TEST_F(HttpClientTest, GetIsAnsweredWithBodyAndHeaders) {
    LoopbackServer server(route);
    HttpRequest* request = send(server.url("/get"), HttpRequest::Type::Get, "tag-get", "",
                                {"X-Client: morvel", "Accept: text/plain"});
    request->retain();  // to read its progress after delivery
    runFramesUntil(1);
    const Delivery& d = deliveries[0];
    EXPECT_TRUE(d.succeed) << d.error;
    EXPECT_EQ(d.code, 200);
    EXPECT_EQ(d.body, "hello GET");
    EXPECT_NE(d.header.find("X-Test: yes"), std::string::npos) << d.header;
    EXPECT_EQ(d.header.rfind("HTTP/1.1 200", 0), 0u) << d.header;
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(d.tag, "tag-get");
    ASSERT_EQ(server.requests().size(), 1u);
    const ServerRequest seen = server.requests()[0];
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.header("X-Client"), "morvel");
    EXPECT_EQ(seen.header("Accept"), "text/plain");
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
    EXPECT_EQ(request->getReceivedBytes(), 9);
    EXPECT_EQ(request->getExpectedBytes(), 9);
    request->release();
}

TEST_F(HttpClientTest, PostSendsItsBodyAndHeaders) {
    LoopbackServer server(route);
    const std::string body("a=QUJD-ZA&b=1\0tail", 18);  // binary-safe, NUL included
    send(server.url("/post"), HttpRequest::Type::Post, "7", body,
         {"X-Client: seat-2", "Content-Type: application/x-www-form-urlencoded"});
    runFramesUntil(1);
    const Delivery& d = deliveries[0];
    EXPECT_TRUE(d.succeed) << d.error;
    EXPECT_EQ(d.code, 200);
    EXPECT_EQ(d.body, "got:" + body);
    EXPECT_NE(d.header.find("X-Echo: seat-2"), std::string::npos) << d.header;
    EXPECT_EQ(d.tag, "7");
    ASSERT_EQ(server.requests().size(), 1u);
    const ServerRequest seen = server.requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/post");
    EXPECT_EQ(seen.body, body);
    EXPECT_EQ(seen.header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, AnEmptyPostSendsNoBody) {
    LoopbackServer server(route);
    send(server.url("/post"), HttpRequest::Type::Post, "empty", "");
    runFramesUntil(1);
    EXPECT_TRUE(deliveries[0].succeed) << deliveries[0].error;
    EXPECT_EQ(deliveries[0].body, "got:");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("Content-Length"), "0");
}

TEST_F(HttpClientTest, FailuresAreReportedAsFailures) {
    LoopbackServer server(route);
    struct Case {
        const char* label;
        std::string url;
        double timeout;
        long code;
        const char* errorPart;
        int minimumMs;  // a time-out never ends the request sooner
    };
    const std::vector<Case> cases = {
        {"refused connection", "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/get", 0, 0,
         "onnect", 0},
        {"time-out", server.url("/slow"), 0.3, 0, "timed out", 290},
        {"status 404", server.url("/missing"), 0, 404, "HTTP status 404", 0},
        {"not http", "ftp://127.0.0.1/x", 0, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        deliveries.clear();
        auto start = Clock::now();
        send(c.url, HttpRequest::Type::Get, c.label, "", {}, c.timeout);
        runFramesUntil(1);
        const Delivery& d = deliveries[0];
        EXPECT_FALSE(d.succeed);
        EXPECT_EQ(d.code, c.code);
        EXPECT_FALSE(d.error.empty());
        EXPECT_NE(d.error.find(c.errorPart), std::string::npos) << d.error;
        EXPECT_EQ(d.tag, c.label);
        EXPECT_TRUE(d.onGLThread);
        // The server never answers /slow within runFramesUntil's limit, so its arrival at all shows that
        // the request's own time-out ended it.
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(c.minimumMs));
    }
}

TEST_F(HttpClientTest, ClientReadTimeOutAppliesWithoutARequestTimeOut) {
    LoopbackServer server(route);
    HttpClient::getInstance()->setTimeoutForRead(1);
    auto start = Clock::now();
    send(server.url("/slow"), HttpRequest::Type::Get, "slow");
    runFramesUntil(1);
    EXPECT_FALSE(deliveries[0].succeed);
    EXPECT_NE(deliveries[0].error.find("timed out"), std::string::npos) << deliveries[0].error;
    // Nothing else can end /slow inside runFramesUntil's limit; a time-out never fires early.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(990));
}

TEST_F(HttpClientTest, CompletionsArriveOnlyAtTheStartOfAFrameOnTheGLThread) {
    LoopbackServer server(route);
    bool updateRan = false;
    std::vector<bool> updateRanBeforeDelivery;
    Director::getInstance().getScheduler().scheduleUpdate([&](float) { updateRan = true; }, this, 0, false);
    for (int i = 0; i < 3; ++i) {
        HttpRequest* r =
            send(server.url(i == 1 ? "/post" : "/get"),
                 i == 1 ? HttpRequest::Type::Post : HttpRequest::Type::Get, std::to_string(i), "x");
        // Wrap the recording callback to see whether this frame's updates already ran.
        HttpResponseCallback inner = r->getResponseCallback();
        r->setResponseCallback([&, inner](HttpClient* c, HttpResponse* resp) {
            updateRanBeforeDelivery.push_back(updateRan);
            inner(c, resp);
        });
    }
    HttpClient* client = HttpClient::getInstance();
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (client->getReadyCount() < 3 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(client->getReadyCount(), 3u);
    EXPECT_EQ(server.answered(), 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(deliveries.empty()) << "a completion was delivered outside a frame";
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 3u);

    updateRan = false;
    Director::getInstance().mainLoop(kFrame);
    ASSERT_EQ(deliveries.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(deliveries[i].onGLThread);
        EXPECT_TRUE(deliveries[i].insideFrame);
        EXPECT_EQ(deliveries[i].frame, 1u);
        EXPECT_TRUE(deliveries[i].succeed) << deliveries[i].error;
        EXPECT_FALSE(updateRanBeforeDelivery[i]) << "delivered after the scheduler ran";
    }
    // In the order sent.
    EXPECT_EQ(deliveries[0].tag, "0");
    EXPECT_EQ(deliveries[1].tag, "1");
    EXPECT_EQ(deliveries[2].tag, "2");
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
    Director::getInstance().getScheduler().unscheduleUpdate(this);
}

TEST_F(HttpClientTest, TheRequestIsHeldUntilDeliveredAndThenReleased) {
    LoopbackServer server(route);
    HttpRequest* request = send(server.url("/get"), HttpRequest::Type::Get, "held");
    request->retain();  // our own hold, to watch the count
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(request->getReferenceCount(), 2u);  // ours and the client's
    runFramesUntil(1);
    EXPECT_EQ(request->getReferenceCount(), 1u);
    request->release();
}

// A reference-counted receiver, as game objects take their completions.
class Messenger : public Ref {
public:
    static Messenger* create() {
        auto* m = new Messenger();
        m->autorelease();
        return m;
    }
    void onResponse(HttpClient*, HttpResponse* response) {
        bodies.push_back(response->getResponseDataString());
    }
    std::vector<std::string> bodies;
};

TEST_F(HttpClientTest, AMemberCallbackKeepsItsTargetAliveWhileTheRequestLives) {
    LoopbackServer server(route);
    Messenger* messenger = Messenger::create();
    messenger->retain();
    AutoreleasePool::getInstance().clear();
    HttpRequest* request = HttpRequest::create();
    request->setUrl(server.url("/get"));
    request->setResponseCallback(messenger, &Messenger::onResponse);
    EXPECT_EQ(messenger->getReferenceCount(), 2u);
    HttpClient::getInstance()->send(request);
    AutoreleasePool::getInstance().clear();  // only the client holds the request now
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (messenger->bodies.empty() && Clock::now() < deadline) {
        Director::getInstance().mainLoop(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(messenger->bodies, (std::vector<std::string>{"hello GET"}));
    EXPECT_EQ(messenger->getReferenceCount(), 1u);  // the request is gone, and its hold with it
    messenger->release();
}

TEST_F(HttpClientTest, ShutdownAbortsATransferInProgressWithoutCallbacks) {
    LoopbackServer server(route);
    send(server.url("/slow"), HttpRequest::Type::Get, "slow");
    send(server.url("/get"), HttpRequest::Type::Get, "queued");
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (server.requests().empty() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(server.requests().size(), 1u);
    auto start = Clock::now();
    HttpClient::destroyInstance();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
    Director::getInstance().mainLoop(kFrame);  // the handler is gone with the client
    EXPECT_TRUE(deliveries.empty());
}

// A callback may end the client while another completion waits in the same frame (leaving a screen does):
// the rest is dropped without callbacks and its requests released, and nothing touches the freed client.
TEST_F(HttpClientTest, ACallbackThatDestroysTheClientDropsTheRestOfTheFrame) {
    LoopbackServer server(route);
    HttpRequest* first = send(server.url("/get"), HttpRequest::Type::Get, "first");
    HttpRequest* second = send(server.url("/post"), HttpRequest::Type::Post, "second", "x");
    second->retain();  // our own hold, to watch the client's go
    HttpResponseCallback record = first->getResponseCallback();
    first->setResponseCallback([record](HttpClient* client, HttpResponse* response) {
        record(client, response);
        HttpClient::destroyInstance();
    });
    HttpClient* client = HttpClient::getInstance();
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (client->getReadyCount() < 2 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(client->getReadyCount(), 2u);

    Director::getInstance().mainLoop(kFrame);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].tag, "first");
    EXPECT_EQ(second->getReferenceCount(), 1u);
    Director::getInstance().mainLoop(kFrame);  // the handler went with the client
    EXPECT_EQ(deliveries.size(), 1u);
    second->release();
}

// A transfer that takes long (a patch download) holds back nothing sent after it: each runs on its own.
// Each loopback server answers one connection at a time, so the two requests go to two servers.
TEST_F(HttpClientTest, ALongTransferDoesNotHoldBackALaterRequest) {
    LoopbackServer downloads(route);
    LoopbackServer logins(route);
    HttpRequest* download = send(downloads.url("/slow"), HttpRequest::Type::Get, "download");
    download->retain();
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (downloads.requests().empty() && Clock::now() < deadline) {
        Director::getInstance().mainLoop(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(downloads.requests().size(), 1u) << "the long transfer did not start";

    const auto start = Clock::now();
    HttpRequest* login = send(logins.url("/post"), HttpRequest::Type::Post, "login", "code=5");
    login->retain();
    ASSERT_NO_FATAL_FAILURE(runFramesUntil(1));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(deliveries[0].tag, "login");
    EXPECT_TRUE(deliveries[0].succeed) << deliveries[0].error;
    EXPECT_EQ(deliveries[0].body, "got:code=5");
    // The download still runs, and each request counts its own bytes.
    EXPECT_EQ(HttpClient::getInstance()->getRunningCount(), 1u);
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 1u);
    EXPECT_EQ(login->getReceivedBytes(), 10);
    EXPECT_EQ(download->getReceivedBytes(), 0);
    download->release();
    login->release();
}

TEST_F(HttpClientTest, TransfersRunningTogetherKeepTheirOwnTimeOuts) {
    LoopbackServer first(route);
    LoopbackServer second(route);
    const auto start = Clock::now();
    send(first.url("/slow"), HttpRequest::Type::Get, "long", "", {}, 1.5);
    send(second.url("/slow"), HttpRequest::Type::Get, "short", "", {}, 0.3);
    ASSERT_NO_FATAL_FAILURE(runFramesUntil(1));
    EXPECT_EQ(deliveries[0].tag, "short");
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(290));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1400)) << "it waited for the other";
    EXPECT_EQ(HttpClient::getInstance()->getRunningCount(), 1u);
    ASSERT_NO_FATAL_FAILURE(runFramesUntil(2));
    EXPECT_EQ(deliveries[1].tag, "long");
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1490));
    for (const Delivery& d : deliveries) {
        EXPECT_FALSE(d.succeed);
        EXPECT_NE(d.error.find("timed out"), std::string::npos) << d.tag << ": " << d.error;
    }
}

// Completions waiting for the same frame are handed out in the order their requests were sent, not in
// the order they finished, so one frame's callbacks do not depend on the network's timing.
TEST_F(HttpClientTest, AFrameDeliversInTheOrderSentNotTheOrderFinished) {
    LoopbackServer slower(route);
    LoopbackServer faster(route);
    send(slower.url("/late"), HttpRequest::Type::Get, "sent first");
    send(faster.url("/get"), HttpRequest::Type::Get, "sent second");
    HttpClient* client = HttpClient::getInstance();
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (client->getReadyCount() < 1 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(client->getReadyCount(), 1u);
    EXPECT_EQ(faster.answered(), 1);
    EXPECT_EQ(slower.answered(), 0) << "the later request must finish first for this test";
    while (client->getReadyCount() < 2 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(client->getReadyCount(), 2u);

    Director::getInstance().mainLoop(kFrame);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].tag, "sent first");
    EXPECT_EQ(deliveries[0].body, "after a while");
    EXPECT_EQ(deliveries[1].tag, "sent second");
}

// Beyond the limit, a request waits for a running transfer to end; its own time-out starts with its
// transfer.
TEST_F(HttpClientTest, RequestsBeyondTheLimitWaitForARunningTransfer) {
    std::vector<std::unique_ptr<LoopbackServer>> busy;
    for (std::size_t i = 0; i < HttpClient::kMaxTransfers; ++i) {
        busy.push_back(std::make_unique<LoopbackServer>(route));
        send(busy.back()->url("/slow"), HttpRequest::Type::Get, "busy " + std::to_string(i), "", {},
             i == 0 ? 0.8 : 30);
    }
    LoopbackServer extra(route);
    const auto start = Clock::now();
    send(extra.url("/get"), HttpRequest::Type::Get, "extra", "", {}, 0.5);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    HttpClient* client = HttpClient::getInstance();
    EXPECT_EQ(client->getRunningCount(), HttpClient::kMaxTransfers);
    EXPECT_TRUE(extra.requests().empty()) << "more transfers than the limit ran";

    ASSERT_NO_FATAL_FAILURE(runFramesUntil(2));
    EXPECT_EQ(deliveries[0].tag, "busy 0");
    EXPECT_FALSE(deliveries[0].succeed);
    EXPECT_EQ(deliveries[1].tag, "extra");
    EXPECT_TRUE(deliveries[1].succeed) << deliveries[1].error;
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(790));
    EXPECT_EQ(client->getRunningCount(), HttpClient::kMaxTransfers - 1);
}

struct TlsCase {
    const char* label;
    const char* subjectAltName;
    bool trust;
    bool succeed;
};

TEST_F(HttpClientTest, TlsCertificatesAndHostNamesAreVerified) {
    const std::vector<TlsCase> cases = {
        {"untrusted self-signed certificate", "IP:127.0.0.1", false, false},
        {"trusted certificate for 127.0.0.1", "IP:127.0.0.1", true, true},
        {"trusted certificate for another host", "DNS:other.example", true, false},
    };
    for (const TlsCase& c : cases) {
        SCOPED_TRACE(c.label);
        deliveries.clear();
        test::TestCertificate cert(c.subjectAltName);
        LoopbackServer server(route, cert.context);
        HttpClient::getInstance()->setCACertificateFile(c.trust ? cert.pemPath : "");
        send(server.url("/get"), HttpRequest::Type::Get, c.label, "", {}, 3);
        runFramesUntil(1);
        EXPECT_EQ(deliveries[0].succeed, c.succeed) << deliveries[0].error;
        if (c.succeed) {
            EXPECT_EQ(deliveries[0].body, "hello GET");
        } else {
            EXPECT_EQ(deliveries[0].code, 0);
            EXPECT_NE(deliveries[0].error.find("certificate"), std::string::npos) << deliveries[0].error;
        }
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(HttpClientTest, ARedirectIsFollowedOnlyToHttpsEvenFromPlainHttp) {
    LoopbackServer server(route);
    send(server.url("/redirect-here"), HttpRequest::Type::Get, "redirect");
    runFramesUntil(1);
    EXPECT_FALSE(deliveries[0].succeed);
    EXPECT_EQ(deliveries[0].code, 302);
    EXPECT_NE(deliveries[0].error.find("not https"), std::string::npos) << deliveries[0].error;
    ASSERT_EQ(server.requests().size(), 1u) << "the http target is never asked";
}

TEST_F(HttpClientTest, AReplyPastItsLimitFailsTheRequestOrTheClientsLimit) {
    LoopbackServer server(route);
    HttpRequest* own = send(server.url("/big"), HttpRequest::Type::Get, "own");
    own->setMaxResponseSize(2999);  // read at sending: too late for this one, which keeps the client's
    send(server.url("/big"), HttpRequest::Type::Get, "small", "", {}, 0,
         [](HttpRequest* request) { request->setMaxResponseSize(2999); });
    HttpClient::getInstance()->setMaxResponseSize(3000);
    send(server.url("/big"), HttpRequest::Type::Get, "client at the size");
    HttpClient::getInstance()->setMaxResponseSize(100);
    send(server.url("/big"), HttpRequest::Type::Get, "client below");
    runFramesUntil(4);
    EXPECT_TRUE(deliveries[0].succeed) << deliveries[0].error;
    EXPECT_EQ(deliveries[0].body.size(), 3000u);
    EXPECT_FALSE(deliveries[1].succeed);
    EXPECT_TRUE(deliveries[1].body.empty());
    EXPECT_NE(deliveries[1].error.find("limit of 2999 bytes"), std::string::npos) << deliveries[1].error;
    EXPECT_TRUE(deliveries[2].succeed) << deliveries[2].error;
    EXPECT_FALSE(deliveries[3].succeed);
    EXPECT_NE(deliveries[3].error.find("limit of 100 bytes"), std::string::npos) << deliveries[3].error;
}

TEST_F(HttpClientTest, ATooLargeHeaderBlockFailsTheRequest) {
    LoopbackServer server(route);
    send(server.url("/many-headers"), HttpRequest::Type::Get, "headers");
    runFramesUntil(1);
    EXPECT_FALSE(deliveries[0].succeed);
    EXPECT_NE(deliveries[0].error.find("headers are larger"), std::string::npos) << deliveries[0].error;
}

}  // namespace
}  // namespace engine
