// What a hostile or broken web server cannot make the web layer do: follow a redirect off https, keep
// a reply of any size, or hold a download for ever by trickling it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Network/HttpDownloader.h"
#include "Common/Classes/Network/WebClient.h"
#include "Engine/Base/NotificationCenter.h"
#include "WebTestFixture.h"

namespace morvel::test {
namespace {

// Records every reply the web client reports.
struct Replies : INetworkDelegate {
    // The text holds the body when the request succeeded and the error message when it failed, so
    // read `failed` first.
    struct Reply {
        int type;
        std::string text;
        bool failed;
    };
    void OnReceive(ENetworkNoti::Type, const ServerProtocol::_payload*) override {}
    void OnHttpResponse(int type, std::string text, bool failed) override {
        replies.push_back({type, std::move(text), failed});
    }
    std::vector<Reply> replies;
};

// Records the downloader's posts under one name.
class Posts : public engine::Ref {
public:
    // The object comes back autoreleased, so a caller who needs it past the next clearing of the
    // pool must retain it, as SetUp does. It observes from here on and hears just the posts whose
    // notify tag equals this name.
    static Posts* create(const std::string& name) {
        auto* p = new Posts();
        p->autorelease();
        engine::NotificationCenter::getInstance().addObserver(p, &Posts::On, name);
        return p;
    }
    ~Posts() override { engine::NotificationCenter::getInstance().removeAllObservers(this); }
    // The posted object is the downloader itself. Its response data is copied out at once because
    // the same shared downloader is set up again for the next download. One post adds one entry to
    // each of the three vectors, so the back() of each describes the same download.
    void On(engine::Ref* object) {
        const _RESPONSE_DATA& r = static_cast<HttpDownloader*>(object)->GetResponseData();
        succeeded.push_back(r.succeeded);
        sizes.push_back(r.length);
        errors.push_back(r.errorText);
    }
    std::vector<bool> succeeded;
    std::vector<std::size_t> sizes;
    std::vector<std::string> errors;
};

class TransferLimitsTest : public WebTest {
protected:
    // The base goes first: it starts the server and installs the settings that name its address,
    // key and certificate. The client gets no parameter source, since these tests look at what
    // comes back and not at the pairs sent.
    void SetUp() override {
        WebTest::SetUp();
        posts = Posts::create("limits");
        posts->retain();
        web = std::make_unique<WebClient>();
        web->Initalize(&replies, nullptr);
    }
    // The client has to go while the engine is still up, and the base TearDown takes the engine
    // down. The release matches the retain in SetUp.
    void TearDown() override {
        web.reset();  // its messenger is an engine object
        engine::safeRelease(posts);
        WebTest::TearDown();
    }
    // Sets every property anew, because the downloader is shared and would otherwise keep those of
    // the previous call. A maxSize of 0 selects HttpDownloader::kDefaultMaxSize. The 0 from
    // StartDownload says only that the download began; its outcome arrives later as a post under
    // "limits".
    void Download(const std::string& url, std::size_t maxSize = 0) {
        HttpDownloader* d = HttpDownloader::SharedInstance();
        d->Initialize();
        d->SetURL(url);
        d->SetNotifyTag("limits");
        d->SetMaxSize(maxSize);
        EXPECT_EQ(d->StartDownload(), 0);
    }
    // The count is the total since SetUp, not that of one download. A loop therefore notes the
    // size beforehand and waits for one more: with 2 posts recorded it passes 3.
    bool Downloaded(std::size_t count = 1) {
        return PumpUntil([&] { return posts->succeeded.size() >= count; });
    }
    // Starts from the current settings so that the server address, key and certificate of the
    // fixture stay in force. Call it before Download; the base TearDown puts the saved settings
    // back.
    void SetLowSpeed(int bytes, int seconds) {
        DeploymentConfig config = DeploymentConfig::Current();
        config.downloadLowSpeedBytes = bytes;
        config.downloadLowSpeedSeconds = seconds;
        DeploymentConfig::Install(config);
    }

    // The client is given a pointer to this recorder, so the recorder must outlive it.
    Replies replies;
    std::unique_ptr<WebClient> web;
    Posts* posts = nullptr;
};

struct RedirectCase {
    const char* what;
    int status;
    bool secure;  // the redirect leads to the https side of the server, else to its plain http side
};

// After 301, 302 or 303 a client may turn a POST into a GET, while 307 and 308 repeat the method
// and the body. The latter two would carry the login itself to the plain address. One status of
// each kind also leads to https, to show that redirects as such still work.
const RedirectCase kRedirects[] = {
    {"301 to http", 301, false}, {"302 to http", 302, false}, {"303 to http", 303, false},
    {"307 to http", 307, false}, {"308 to http", 308, false}, {"307 to https", 307, true},
    {"302 to https", 302, true},
};

TEST_F(TransferLimitsTest, AWebRequestFollowsARedirectOnlyToHttps) {
    const std::string login = "/morvel/platform/plogin.php";
    const std::string moved = "/moved/plogin.php";
    server->serveFile(moved, R"({"code":"0"})");
    for (const RedirectCase& c : kRedirects) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so the wait below ends on this case's reply and front() is that
        // reply.
        replies.replies.clear();
        const std::string target = c.secure ? server->url(moved) : server->plainUrl(moved);
        server->serve(login, WebServerReply::Redirect(c.status, target));
        // The server's count runs on through the loop, so each case compares with the value before
        // it. The last case, for example, starts at 1 because the https case before it reached the
        // target once.
        const int before = server->countFor(moved);
        web->Send(WebUrls::BaseUrl(), "platform/plogin.php", HTTPProtocol::PlatformLogin);
        ASSERT_TRUE(PumpUntil([&] { return !replies.replies.empty(); }));
        const Replies::Reply& reply = replies.replies.front();
        EXPECT_EQ(reply.type, HTTPProtocol::PlatformLogin);
        if (c.secure) {
            EXPECT_FALSE(reply.failed) << reply.text;
            EXPECT_EQ(reply.text, R"({"code":"0"})");
            EXPECT_EQ(server->countFor(moved), before + 1);
        } else {
            EXPECT_TRUE(reply.failed);
            // The wording tells a refused redirect from any other failure, such as a connection
            // that could not be made.
            EXPECT_NE(reply.text.find("not https"), std::string::npos) << reply.text;
            EXPECT_EQ(server->countFor(moved), before) << "nothing of the login reaches the http address";
        }
    }
}

TEST_F(TransferLimitsTest, ADownloadFollowsARedirectOnlyToHttps) {
    server->serveFile("/cdn/a.zip", "archive bytes");
    for (const RedirectCase& c : kRedirects) {
        SCOPED_TRACE(c.what);
        const std::size_t done = posts->succeeded.size();
        server->serve("/old/a.zip",
                      WebServerReply::Redirect(
                          c.status, c.secure ? server->url("/cdn/a.zip") : server->plainUrl("/cdn/a.zip")));
        const int before = server->countFor("/cdn/a.zip");
        Download(server->url("/old/a.zip"));
        ASSERT_TRUE(Downloaded(done + 1));
        EXPECT_EQ(posts->succeeded.back(), c.secure) << posts->errors.back();
        // A refused redirect must leave the count alone: the download has to stop before the plain
        // address is asked, not after its reply is seen.
        EXPECT_EQ(server->countFor("/cdn/a.zip"), before + (c.secure ? 1 : 0));
        if (!c.secure) {
            EXPECT_NE(posts->errors.back().find("not https"), std::string::npos);
        }
    }
}

// `body` is the length after decoding, also for the gzip cases, where far fewer bytes travel.
struct SizeCase {
    const char* what;
    std::size_t body;
    bool gzip;
    bool succeeds;
};

// The two gzip cases show which length counts. A run of 4001 equal characters compresses to much
// less than 4000 bytes, so a check of the transferred bytes would let it pass; only counting the
// inflated bytes refuses it.
TEST_F(TransferLimitsTest, ADownloadKeepsNoMoreThanItsLimitAfterDecoding) {
    // The expected error text below spells this number out, so the two must change together.
    const std::size_t limit = 4000;
    const SizeCase cases[] = {
        {"one byte short of the limit", limit - 1, false, true},
        {"exactly the limit", limit, false, true},
        {"one byte over", limit + 1, false, false},
        {"compressed, inflating to the limit", limit, true, true},
        {"compressed, inflating past it", limit + 1, true, false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        WebServerReply reply;
        reply.body = std::string(c.body, 'z');
        if (c.gzip) {
            reply.body = Gzip(reply.body);
            reply.headers.push_back("Content-Encoding: gzip");
        }
        server->serve("/sized", reply);
        const std::size_t done = posts->succeeded.size();
        Download(server->url("/sized"), limit);
        ASSERT_TRUE(Downloaded(done + 1));
        EXPECT_EQ(posts->succeeded.back(), c.succeeds) << posts->errors.back();
        if (c.succeeds) {
            EXPECT_EQ(posts->sizes.back(), c.body);
        } else {
            // A download that breaks the limit reports length 0: the part received before the
            // limit is not handed on.
            EXPECT_EQ(posts->sizes.back(), 0u);
            EXPECT_NE(posts->errors.back().find("larger than its limit of 4000 bytes"), std::string::npos)
                << posts->errors.back();
        }
    }
}

TEST_F(TransferLimitsTest, ACompressionBombFailsAtTheLimitWithoutInflatingFurther) {
    // 32 MiB of zeros in some 32 KB: the default limit stops it long before.
    WebServerReply reply;
    reply.headers.push_back("Content-Encoding: gzip");
    // The shift gives 33554432 bytes.
    reply.body = Gzip(std::string(32u << 20, '\0'));
    server->serve("/bomb", reply);
    Download(server->url("/bomb"));
    ASSERT_TRUE(Downloaded());
    EXPECT_FALSE(posts->succeeded.back());
    EXPECT_NE(posts->errors.back().find("larger than its limit"), std::string::npos) << posts->errors.back();

    // The same for a web reply, whose limit is smaller still.
    server->serve("/morvel/lb/lb.php", reply);
    web->Send(WebUrls::BaseUrl(), "lb/lb.php", HTTPProtocol::LobbyServerInfo);
    ASSERT_TRUE(PumpUntil([&] { return !replies.replies.empty(); }));
    EXPECT_TRUE(replies.replies.front().failed);
    // The message must contain the web client's own limit, which shows that this limit, and not
    // the downloader's, ended the transfer.
    EXPECT_NE(replies.replies.front().text.find(std::to_string(WebClient::kMaxReplySize)), std::string::npos)
        << replies.replies.front().text;
}

// No body byte ever arrives here, so the size error can come only from the announced length, one
// byte past the limit. Counting received bytes alone would report a transfer that was cut short
// instead.
TEST_F(TransferLimitsTest, AnAnnouncedLengthPastTheLimitFailsAtOnce) {
    WebServerReply reply;
    reply.body = std::string(WebClient::kMaxReplySize + 1, '{');
    reply.mode = WebServerReply::Mode::CutShort;  // announces it all, sends nothing of it
    reply.cutAfter = 0;
    server->serve("/morvel/lb/lb.php", reply);
    web->Send(WebUrls::BaseUrl(), "lb/lb.php", HTTPProtocol::LobbyServerInfo);
    ASSERT_TRUE(PumpUntil([&] { return !replies.replies.empty(); }));
    EXPECT_TRUE(replies.replies.front().failed);
    EXPECT_NE(replies.replies.front().text.find("larger than its limit"), std::string::npos)
        << replies.replies.front().text;
}

// At 5 bytes a second the 2000 bytes would take 400 seconds, far beyond the 8 seconds PumpUntil
// waits. The floor of 100 bytes a second, held for 1 second, has to end it first.
TEST_F(TransferLimitsTest, AStalledDownloadEndsAtTheLowSpeedLimit) {
    SetLowSpeed(100, 1);
    WebServerReply trickle;
    trickle.body = std::string(2000, 't');
    trickle.mode = WebServerReply::Mode::Trickle;
    trickle.delayMs = 200;  // 5 bytes a second
    server->serve("/slow", trickle);
    const auto start = std::chrono::steady_clock::now();
    Download(server->url("/slow"));
    ASSERT_TRUE(Downloaded()) << "the download is still running";
    EXPECT_FALSE(posts->succeeded.back());
    EXPECT_NE(posts->errors.back().find("stalled"), std::string::npos) << posts->errors.back();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
}

// The body goes out in 30 pieces of 100 bytes. Its three seconds outlast the 2 second window, so
// the limit has time to act, yet the rate stays at ten times the floor.
TEST_F(TransferLimitsTest, ADownloadThatMovesFastEnoughIsNotStopped) {
    SetLowSpeed(100, 2);
    WebServerReply trickle;
    trickle.body = std::string(3000, 't');
    trickle.mode = WebServerReply::Mode::Trickle;
    trickle.trickleBytes = 100;
    trickle.delayMs = 100;  // 1000 bytes a second for three seconds
    server->serve("/steady", trickle);
    Download(server->url("/steady"));
    ASSERT_TRUE(Downloaded());
    EXPECT_TRUE(posts->succeeded.back()) << posts->errors.back();
    EXPECT_EQ(posts->sizes.back(), 3000u);
}

TEST_F(TransferLimitsTest, EveryDownloadCarriesTheDeploymentsLowSpeedLimit) {
    SetLowSpeed(321, 12);
    // A stalled reply keeps the download in flight, so its request is still there to be examined.
    // The test does not wait for an end; TearDown drops the download.
    WebServerReply stall;
    stall.mode = WebServerReply::Mode::Stall;
    server->serve("/stall", stall);
    Download(server->url("/stall"));
    const engine::HttpRequest* request = HttpDownloader::SharedInstance()->GetRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->getLowSpeedBytes(), 321);
    EXPECT_EQ(request->getLowSpeedSeconds(), 12);
    EXPECT_EQ(request->getMaxResponseSize(), HttpDownloader::kDefaultMaxSize);
    // The limit belongs on the download's request. Set on the shared client, it would also apply
    // to requests that are not downloads.
    EXPECT_EQ(engine::HttpClient::getInstance()->getLowSpeedBytes(), 0) << "the client's own stays as it was";
}

}  // namespace
}  // namespace morvel::test
