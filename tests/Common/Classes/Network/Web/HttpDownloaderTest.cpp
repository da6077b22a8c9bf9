// The HTTP downloader against the loopback HTTPS server: tags, posts, failures, time-outs and two
// downloads at once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Common/Classes/Network/HttpDownloader.h"
#include "Common/Classes/Network/WebClient.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Network/HttpRequest.h"
#include "WebTestFixture.h"

namespace morvel::test {
namespace {

// What an observer saw of the downloader's record during one post.
struct Seen {
    // The handler that was called, "a", "b" or "other", as the record itself doesn't say which
    // notification brought it.
    std::string notification;
    bool succeeded;
    std::string relativePath;
    std::string targetFilePath;
    std::string md5;
    // A copy of the downloaded bytes, since the downloader's pointer is null again once the post
    // is over.
    std::string data;
    std::string error;
};

class Observer : public engine::Ref {
public:
    // The object comes back autoreleased, so a caller that keeps it past the current pool must
    // retain it, as the fixture does.
    static Observer* create() {
        auto* o = new Observer();
        o->autorelease();
        return o;
    }
    // A handler receives the posted object but not the notification's name, so each name under
    // test gets a handler of its own. Any name besides "a" and "b" is recorded as "other".
    void Watch(const std::string& name) {
        engine::NotificationCenter::getInstance().addObserver(this,
                                                              name == "a"   ? &Observer::OnA
                                                              : name == "b" ? &Observer::OnB
                                                                            : &Observer::OnOther,
                                                              name);
    }
    void OnA(engine::Ref* object) { Record("a", object); }
    void OnB(engine::Ref* object) { Record("b", object); }
    void OnOther(engine::Ref* object) { Record("other", object); }
    // Registrations end with the object, so a later post can't reach a destroyed observer.
    ~Observer() override { engine::NotificationCenter::getInstance().removeAllObservers(this); }

    std::vector<Seen> seen;

private:
    void Record(const std::string& name, engine::Ref* object) {
        auto* d = dynamic_cast<HttpDownloader*>(object);
        // On failure this leaves Record() alone, not the test; nothing is added to seen, and the
        // waiting test then fails on its own time limit.
        ASSERT_NE(d, nullptr);
        const _RESPONSE_DATA& r = d->GetResponseData();
        // The length is used because the data may hold NUL bytes, and a null pointer, as after a
        // post, becomes an empty string.
        seen.push_back({name, r.succeeded, r.relativePath, r.targetFilePath, r.md5,
                        r.data ? std::string(r.data, r.length) : std::string(), r.errorText});
    }
};

class HttpDownloaderTest : public WebTest {
protected:
    void SetUp() override {
        WebTest::SetUp();
        observer = Observer::create();
        observer->retain();
    }
    void TearDown() override {
        engine::safeRelease(observer);
        WebTest::TearDown();
    }
    // Starts a download from the fixture's server and expects it to be accepted. Tests that need
    // another address or expect a refusal set the downloader up by hand.
    void Start(const std::string& path, const std::string& tag, const std::string& relative = "",
               const std::string& target = "", const std::string& md5 = "") {
        HttpDownloader* d = HttpDownloader::SharedInstance();
        // Initialize() has to come before the setters, because it clears the address, both paths
        // and the checksum left by the previous download.
        d->Initialize();
        d->SetURL(server->url(path));
        d->SetNotifyTag(tag);
        d->SetRelativePath(relative);
        d->SetTargetFilePath(target);
        d->SetMd5(md5);
        EXPECT_EQ(d->StartDownload(), 0);
    }
    Observer* observer = nullptr;
};

struct TagCase {
    const char* relative;
    const char* target;
    const char* tag;
};

TEST(HttpDownloaderTagTest, TheTagIsTheRelativePathElseTheTargetsFileName) {
    // The relative path wins whenever there is one. Otherwise the last component of the target
    // counts, with a trailing slash ignored: "/data/files/" gives "files", while "/" has no
    // component and gives an empty tag.
    const TagCase cases[] = {
        {"patch/a.zip", "/data/files/res.json", "patch/a.zip"},
        {"", "/data/files/res.json", "res.json"},
        {"", "res.json", "res.json"},
        {"", "/data/files/", "files"},
        {"", "", ""},
        {"", "/", ""},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(std::string(c.relative) + " | " + c.target);
        EXPECT_EQ(HttpDownloader::RequestTag(c.relative, c.target), c.tag);
    }
}

TEST_F(HttpDownloaderTest, ADownloadPostsItsBytesAndBookkeeping) {
    // Six bytes with a NUL in third place. Without the explicit length the string would end after
    // "PK", and a downloader that cut the data there would pass.
    server->serveFile("/files/a.zip", std::string("PK\0\x01zz", 6));
    observer->Watch("a");
    Start("/files/a.zip", "a", "patch/a.zip", "/w/patch/a.zip", "0123456789abcdef0123456789abcdef");
    HttpDownloader* d = HttpDownloader::SharedInstance();
    // The request can be looked at only between the start and its post, so this comes before any
    // frame is pumped. Its tag is the whole relative path, not the target's "a.zip".
    ASSERT_NE(d->GetRequest(), nullptr);
    EXPECT_EQ(d->GetRequest()->getTag(), "patch/a.zip");
    ASSERT_TRUE(PumpUntil([&] { return observer->seen.size() == 1; }));
    const Seen& s = observer->seen[0];
    EXPECT_TRUE(s.succeeded);
    EXPECT_EQ(s.data, std::string("PK\0\x01zz", 6));
    EXPECT_EQ(s.relativePath, "patch/a.zip");
    EXPECT_EQ(s.targetFilePath, "/w/patch/a.zip");
    EXPECT_EQ(s.md5, "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(s.error.empty());
    // The bytes belong to the response: gone once the post is over.
    EXPECT_EQ(d->GetResponseData().data, nullptr);
    EXPECT_EQ(d->GetInFlightCount(), 0u);
    EXPECT_EQ(d->GetRequest(), nullptr) << "a finished request is not held";
}

TEST_F(HttpDownloaderTest, AFailedTransferStillPostsWithItsErrorText) {
    // Three ways to fail: a complete answer with an error status, a body of 4000 bytes that stops
    // after 100, and a connection dropped without an answer. Each must still post once, or a
    // screen waiting for the download would wait for ever.
    WebServerReply missing;
    missing.status = 404;
    missing.body = "not here";
    WebServerReply cut;
    cut.body = std::string(4000, 'z');
    cut.mode = WebServerReply::Mode::CutShort;
    cut.cutAfter = 100;
    WebServerReply drop;
    drop.mode = WebServerReply::Mode::Drop;
    server->serve("/missing", missing);
    server->serve("/cut", cut);
    server->serve("/drop", drop);
    observer->Watch("a");
    for (const char* path : {"/missing", "/cut", "/drop"}) {
        SCOPED_TRACE(path);
        // The wait below looks for exactly one entry, so one left from the previous path would end
        // it before the new post came.
        observer->seen.clear();
        Start(path, "a", std::string("r") + path);
        ASSERT_TRUE(PumpUntil([&] { return observer->seen.size() == 1; }));
        EXPECT_FALSE(observer->seen[0].succeeded);
        EXPECT_FALSE(observer->seen[0].error.empty());
        // The failure must name its own request, for example "r/cut", so that the observer knows
        // which file to fetch again.
        EXPECT_EQ(observer->seen[0].relativePath, std::string("r") + path);
        if (std::string(path) == "/missing") {
            EXPECT_NE(observer->seen[0].error.find("404"), std::string::npos);
        }
    }
}

TEST_F(HttpDownloaderTest, AnUntrustedServerIsRefused) {
    // This server's certificate comes from an authority other than the fixture server's, so the
    // client has no reason to accept it.
    TestAuthority other;
    WebTestServer stranger(other, kTestParameterKey);
    stranger.serveFile("/v", "{}");
    observer->Watch("a");
    HttpDownloader* d = HttpDownloader::SharedInstance();
    d->Initialize();
    d->SetURL(stranger.url("/v"));
    d->SetNotifyTag("a");
    d->StartDownload();
    ASSERT_TRUE(PumpUntil([&] { return observer->seen.size() == 1; }));
    EXPECT_FALSE(observer->seen[0].succeeded);
    // The text must speak of the certificate; otherwise a plain connection failure would pass for
    // a refusal.
    EXPECT_NE(observer->seen[0].error.find("certificate"), std::string::npos) << observer->seen[0].error;
    // The TLS handshake comes before any HTTP, so a refused server doesn't even learn which path
    // was wanted.
    EXPECT_TRUE(stranger.requests().empty());
}

TEST_F(HttpDownloaderTest, APlainHttpAddressIsRefusedOnTheNextFrame) {
    observer->Watch("a");
    HttpDownloader* d = HttpDownloader::SharedInstance();
    d->Initialize();
    d->SetURL("http://127.0.0.1:" + std::to_string(server->port()) + "/v");
    d->SetNotifyTag("a");
    d->SetRelativePath("r.zip");
    // The refusal is told twice: at once by the return value, and later by a post like that of any
    // other failure. The post waits for a frame, so an observer isn't called from inside
    // StartDownload().
    EXPECT_EQ(d->StartDownload(), -1);
    EXPECT_TRUE(observer->seen.empty());
    ASSERT_TRUE(PumpUntil([&] { return observer->seen.size() == 1; }));
    EXPECT_FALSE(observer->seen[0].succeeded);
    EXPECT_EQ(observer->seen[0].relativePath, "r.zip");
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(HttpDownloaderTest, TheLongTimeOutBelongsToTheDownloadAlone) {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    // Read before the download starts, to show afterwards that the client's shared setting was
    // left alone and that the long limit sits on the request.
    const int readTimeout = client->getTimeoutForRead();
    server->serveFile("/big", std::string(1000, 'b'));
    observer->Watch("a");
    Start("/big", "a");
    EXPECT_DOUBLE_EQ(HttpDownloader::SharedInstance()->GetRequest()->getTimeout(),
                     HttpDownloader::kReadTimeout);
    EXPECT_EQ(client->getTimeoutForRead(), readTimeout);
    ASSERT_TRUE(PumpUntil([&] { return observer->seen.size() == 1; }));

    // A login after the download keeps its own short time-out against a server that never answers.
    WebServerReply stall;
    stall.mode = WebServerReply::Mode::Stall;
    server->serve("/morvel/platform/plogin.php", stall);
    struct Delegate : INetworkDelegate {
        void OnReceive(ENetworkNoti::Type, const ServerProtocol::_payload*) override {}
        void OnHttpResponse(int, std::string, bool f) override { failed = f, answered = true; }
        bool answered = false, failed = false;
    } delegate;
    // Declared after the delegate and so destroyed before it, since it was handed a pointer to it.
    WebClient web;
    web.Initalize(&delegate, nullptr);
    // One second against a server that stalls. The answer must come in under five, and the wait
    // runs to six so that a somewhat late answer is reported as late, not as missing.
    web.SetRequestTimeout(1.0);
    const auto start = std::chrono::steady_clock::now();
    web.Send(WebUrls::BaseUrl(), "platform/plogin.php", 1);
    ASSERT_TRUE(PumpUntil([&] { return delegate.answered; }, std::chrono::milliseconds(6000)));
    EXPECT_TRUE(delegate.failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(HttpDownloaderTest, ASecondDownloadCannotCorruptTheFirst) {
    WebServerReply slow;
    slow.body = "first bytes";
    // The delay keeps the first download in flight while the second start overwrites the address,
    // tag, paths and checksum of the shared downloader. Each post must still carry the values its
    // own download was started with.
    slow.delayMs = 300;
    server->serve("/first", slow);
    server->serveFile("/second", "second bytes");
    observer->Watch("a");
    observer->Watch("b");
    Start("/first", "a", "one.zip", "/w/one.zip", "11111111111111111111111111111111");
    Start("/second", "b", "two.zip", "/w/two.zip", "22222222222222222222222222222222");
    ASSERT_TRUE(PumpUntil([&] { return observer->seen.size() == 2; }));
    // The order of arrival is left open, so each entry is matched to its download by its
    // notification.
    for (const Seen& s : observer->seen) {
        SCOPED_TRACE(s.notification);
        EXPECT_TRUE(s.succeeded);
        if (s.notification == "a") {
            EXPECT_EQ(s.data, "first bytes");
            EXPECT_EQ(s.relativePath, "one.zip");
            EXPECT_EQ(s.targetFilePath, "/w/one.zip");
            EXPECT_EQ(s.md5, "11111111111111111111111111111111");
        } else {
            EXPECT_EQ(s.notification, "b");
            EXPECT_EQ(s.data, "second bytes");
            EXPECT_EQ(s.relativePath, "two.zip");
            EXPECT_EQ(s.md5, "22222222222222222222222222222222");
        }
    }
    // Two posts of the same notification would pass the loop above; this makes sure that each
    // download posted once.
    EXPECT_NE(observer->seen[0].notification, observer->seen[1].notification);
}

TEST_F(HttpDownloaderTest, InitializeKeepsTheNotifyTagAndClearsTheRest) {
    HttpDownloader* d = HttpDownloader::SharedInstance();
    // Nothing is started here, so the address is never contacted and GetRequest() stays null.
    d->SetURL("https://x/");
    d->SetNotifyTag("keep");
    d->SetRelativePath("r");
    d->SetTargetFilePath("t");
    d->SetMd5("m");
    d->Initialize();
    // The tag outlives Initialize(), so a caller that reuses the downloader without setting a new
    // one posts under the old name.
    EXPECT_EQ(d->GetNotifyTag(), "keep");
    EXPECT_EQ(d->GetURL(), "");
    EXPECT_EQ(d->GetRelativePath(), "");
    EXPECT_EQ(d->GetTargetFilePath(), "");
    EXPECT_EQ(d->GetMd5(), "");
    EXPECT_EQ(d->GetRequest(), nullptr);
    EXPECT_EQ(HttpDownloader::SharedInstance(), d);
}

}  // namespace
}  // namespace morvel::test
