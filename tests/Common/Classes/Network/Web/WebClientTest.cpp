// The web requests against the loopback HTTPS server: addresses, bodies, refusals and replies.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Common/Classes/Network/WebClient.h"
#include "Engine/Scene/Director.h"
#include "WebTestFixture.h"

namespace morvel::test {
namespace {

using Clock = std::chrono::steady_clock;

// `frame` is the engine's frame count at the moment of the callback; it lets a test tell an answer
// given inside Send from one given on a later frame.
struct Reply {
    int type;
    std::string text;
    bool failed;
    std::uint64_t frame;
};

class RecordingDelegate : public INetworkDelegate {
public:
    // Payloads are only counted, so a test can show that a web request caused none.
    void OnReceive(ENetworkNoti::Type, const ServerProtocol::_payload*) override { ++payloads; }
    void OnHttpResponse(int httpType, std::string text, bool failed) override {
        replies.push_back(
            {httpType, std::move(text), failed, engine::Director::getInstance().getFrameCount()});
    }
    std::vector<Reply> replies;
    int payloads = 0;
};

// Hands out a copy of whatever `values` holds at the time of the call, so a test can change a
// field after SetUp and before Send.
class FixedParameters : public IWebParameterSource {
public:
    WebRequestParameters GetWebRequestParameters() override { return values; }
    WebRequestParameters values;
};

// The values hold "/", "+", "=", "&" and spaces to show that these survive the cipher and the
// joining of pairs. None holds a bar, because the client refuses such a value. The user id lies
// above the largest signed 32-bit number, so a narrowing on the way would show in the body.
WebRequestParameters SampleValues() {
    WebRequestParameters v;
    v.platformKind = 5;
    v.accessToken = "access-token/+=";
    v.linkingToken = "link-token";
    v.nickname = "Lord Kim";
    v.linkingKind = 1;
    v.linkingChoice = 2;
    v.u8UserId = "u8-777";
    v.u8Channel = "31";
    v.versionName = "1.0.3";
    v.countryCode = "CN";
    v.languageCode = "chn";
    v.userId = 4000000123LL;
    v.changeKey1 = "k1";
    v.changeKey2 = "k2";
    // Filled by position: category, two mail addresses, title, content, id, se and language. The
    // language differs from languageCode above, so taking the wrong one would be noticed.
    v.customerCenter = {3, "a@b.c", "d@e.f", "Title", "Some text, with = and &", "id9", "se1", "eng"};
    return v;
}

class WebClientTest : public WebTest {
protected:
    // The base address is read only after the base SetUp has installed the settings it is built
    // from.
    void SetUp() override {
        WebTest::SetUp();
        parameters.values = SampleValues();
        client = std::make_unique<WebClient>();
        client->Initalize(&delegate, &parameters);
        base = WebUrls::BaseUrl();
    }
    // The client holds pointers to the delegate and the parameters and uses the engine, so it goes
    // before all of them.
    void TearDown() override {
        client.reset();
        WebTest::TearDown();
    }
    // `n` is the number of replies since SetUp, so a test with several requests raises it for each
    // one.
    bool WaitForReplies(std::size_t n) {
        return PumpUntil([&] { return delegate.replies.size() >= n; });
    }

    RecordingDelegate delegate;
    FixedParameters parameters;
    std::string base;
    std::unique_ptr<WebClient> client;
};

// The lobby request is the one in the table that carries its values in the query and has no body;
// the types in the POST test below send a ciphered body instead.
TEST_F(WebClientTest, TheLobbyAddressIsAskedWithGetAndTheVersionName) {
    server->serveLoadBalancer("127.0.0.1", 5000);
    client->Send(base, "lb/lb.php", HTTPProtocol::LobbyServerInfo);
    ASSERT_TRUE(WaitForReplies(1));

    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/morvel/lb/lb.php?os=1&version=1.0.3");
    EXPECT_TRUE(requests[0].body.empty());
    EXPECT_EQ(WebUrls::BaseUrl(), server->address() + "/morvel");

    EXPECT_EQ(delegate.replies[0].type, 0);
    EXPECT_FALSE(delegate.replies[0].failed);
    EXPECT_EQ(delegate.replies[0].text, R"({"ip":"127.0.0.1","port":"5000"})");
}

// The name is chosen to break an unescaped query: the space would end the target and "&x=1" would
// become a parameter of its own. Escaped, the space is %20, "&" is %26 and "=" is %3D.
TEST_F(WebClientTest, TheVersionNameIsEscapedInTheQuery) {
    server->serveLoadBalancer("127.0.0.1", 5000);
    parameters.values.versionName = "1.0 b&x=1";
    client->Send(base, "lb/lb.php", 0);
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_EQ(server->requests().at(0).target, "/morvel/lb/lb.php?os=1&version=1.0%20b%26x%3D1");
}

// The pairs are a vector and not a map because their order is part of what is compared.
struct BodyCase {
    HTTPProtocol::Type type;
    const char* path;  // as the server sees it: "/morvel/" + the protocol table's path
    std::vector<std::pair<std::string, std::string>> pairs;
};

TEST_F(WebClientTest, EveryPostBodyDeciphersToItsExactPairs) {
    // Similar fields have different values, so a mix-up shows. The code is the platform kind 5 for
    // login and join but the linking kind 1 for mapping, and the token is the access token in the
    // former and the linking token in the latter.
    const BodyCase cases[] = {
        {HTTPProtocol::PlatformLogin,
         "/morvel/platform/plogin.php",
         {{"code", "5"},
          {"token", "access-token/+="},
          {"version", "1.0.3"},
          {"uid", "u8-777"},
          {"channel", "31"}}},
        {HTTPProtocol::PlatformJoin,
         "/morvel/platform/pjoin.php",
         {{"code", "5"},
          {"token", "access-token/+="},
          {"name", "Lord Kim"},
          {"lan", "chn"},
          {"ctr", "CN"},
          {"version", "1.0.3"},
          {"uid", "u8-777"},
          {"channel", "31"}}},
        {HTTPProtocol::PlatformMapping,
         "/morvel/platform/pmapping.php",
         {{"id", "4000000123"}, {"code", "1"}, {"token", "link-token"}}},
        {HTTPProtocol::PlatformMappingSelect,
         "/morvel/platform/pmapping_select.php",
         {{"select_id", "2"}, {"key1", "k1"}, {"key2", "k2"}}},
        {HTTPProtocol::CustomerCenter,
         "/morvel/cscenter/cs_submit.php",
         {{"category", "3"},
          {"email1", "a@b.c"},
          {"email2", "d@e.f"},
          {"title", "Title"},
          {"content", "Some text, with = and &"},
          {"id", "id9"},
          {"se", "se1"},
          {"lan", "eng"}}},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.path);
        server->serveFile(c.path, R"({"code":"0"})");
        const std::size_t before = delegate.replies.size();
        // The base already ends in "/morvel", so that prefix is cut off:
        // "/morvel/platform/plogin.php" is sent as "platform/plogin.php".
        client->Send(base, std::string(c.path).substr(std::strlen("/morvel/")), c.type);
        ASSERT_TRUE(WaitForReplies(before + 1));
        const auto requests = server->requestsFor(c.path);
        // Holds because each path stands once in the table; a second case for the same path would
        // find two requests here.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_TRUE(requests[0].deciphered) << requests[0].body;
        EXPECT_EQ(requests[0].pairs, c.pairs);
        // Comparing the ciphered text byte for byte works because the cipher has no random part:
        // equal pairs and an equal key give an equal body.
        EXPECT_EQ(requests[0].body, WebClient::DataEncrypt(WebCipher::JoinPairs(c.pairs)));
        EXPECT_EQ(delegate.replies.back().type, c.type);
        EXPECT_FALSE(delegate.replies.back().failed);
        EXPECT_EQ(delegate.replies.back().text, R"({"code":"0"})");
    }
}

// Pairs are joined with "||", so a bar inside a value could not be told from a separator. The
// client refuses the whole request, and reports it on a later frame so that callers are not called
// back from within Send.
TEST_F(WebClientTest, AValueHoldingABarSendsNothingAndFailsOnALaterFrame) {
    server->serveFile("/morvel/platform/plogin.php", R"({"code":"0"})");
    parameters.values.accessToken = "tok|en";
    const std::uint64_t frame = engine::Director::getInstance().getFrameCount();
    client->Send(base, "platform/plogin.php", HTTPProtocol::PlatformLogin);
    EXPECT_TRUE(delegate.replies.empty()) << "answered inside the call";
    EXPECT_EQ(client->GetInFlightCount(), 0);
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_EQ(delegate.replies[0].type, HTTPProtocol::PlatformLogin);
    EXPECT_TRUE(delegate.replies[0].failed);
    EXPECT_GT(delegate.replies[0].frame, frame);
    EXPECT_EQ(delegate.replies[0].text.find("tok"), std::string::npos) << "the value is not repeated";
    // The failure arrives without the server, so some more frames are run to give a request sent
    // by mistake time to show up.
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(WebClientTest, FailedTransfersArriveAsFailuresOfTheirType) {
    WebServerReply error;
    error.status = 500;
    error.body = "broken";
    server->serve("/morvel/platform/plogin.php", error);
    WebServerReply drop;
    drop.mode = WebServerReply::Mode::Drop;
    server->serve("/morvel/platform/pjoin.php", drop);

    // The second request waits for the first reply, which fixes the order of the two entries
    // checked below.
    client->Send(base, "platform/plogin.php", HTTPProtocol::PlatformLogin);
    ASSERT_TRUE(WaitForReplies(1));
    client->Send(base, "platform/pjoin.php", HTTPProtocol::PlatformJoin);
    ASSERT_TRUE(WaitForReplies(2));

    EXPECT_EQ(delegate.replies[0].type, 1);
    EXPECT_TRUE(delegate.replies[0].failed);
    // The status has to appear in the text, since for an HTTP error the text is the only place
    // where the delegate can see it.
    EXPECT_NE(delegate.replies[0].text.find("500"), std::string::npos) << delegate.replies[0].text;
    EXPECT_EQ(delegate.replies[1].type, 2);
    EXPECT_TRUE(delegate.replies[1].failed);
    EXPECT_FALSE(delegate.replies[1].text.empty());
    EXPECT_EQ(client->GetInFlightCount(), 0);
}

// The second server differs in the authority that issued its certificate, and that authority is
// not the one named in the settings. The handshake fails, so no HTTP request reaches the server
// and its list stays empty.
TEST_F(WebClientTest, AServerTheClientDoesNotTrustIsRefused) {
    TestAuthority other;
    WebTestServer stranger(other, kTestParameterKey);
    stranger.serveLoadBalancer("127.0.0.1", 1);
    client->Send(stranger.address() + "/morvel", "lb/lb.php", 0);
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_TRUE(delegate.replies[0].failed);
    EXPECT_NE(delegate.replies[0].text.find("certificate"), std::string::npos) << delegate.replies[0].text;
    EXPECT_TRUE(stranger.requests().empty());
    EXPECT_EQ(engine::HttpClient::getInstance()->getCACertificateFile(), authority->certificateFile());
}

TEST_F(WebClientTest, AnAddressThatIsNotHttpsIsRefused) {
    // Host and port are those of the running server, so the scheme is the only thing wrong with
    // the address.
    client->Send("http://127.0.0.1:" + std::to_string(server->port()) + "/morvel", "platform/plogin.php",
                 HTTPProtocol::PlatformLogin);
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_TRUE(delegate.replies[0].failed);
    EXPECT_EQ(delegate.replies[0].type, 1);
    EXPECT_TRUE(server->requests().empty());
}

// The key is replaced after the client was made, so this also shows that the client does not hold
// on to the key it was initialised under. Platform mapping is used because its body needs the
// cipher.
TEST_F(WebClientTest, AKeyOfTheWrongLengthSendsNothing) {
    DeploymentConfig config = DeploymentConfig::Current();
    config.webParameterKey = "short";
    DeploymentConfig::Install(config);
    client->Send(base, "platform/pmapping.php", HTTPProtocol::PlatformMapping);
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_TRUE(delegate.replies[0].failed);
    EXPECT_EQ(delegate.replies[0].type, 3);
    EXPECT_TRUE(server->requests().empty());
}

// Unlike a refused value or address, an empty base gives no failure reply either. There is nothing
// to wait for, so the test runs frames for a fixed time and then looks.
TEST_F(WebClientTest, AnUnknownEndpointSendsAndReportsNothing) {
    client->Send("", "lb/lb.php", 0);
    PumpFor(std::chrono::milliseconds(150));
    EXPECT_TRUE(delegate.replies.empty());
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(delegate.payloads, 0);
}

// Type 9 has no entry in the table, so the request is a plain GET without the os and version
// parameters that the lobby request adds.
TEST_F(WebClientTest, ATypeOutsideTheTableGoesToTheBareAddress) {
    server->serveFile("/morvel/other", "bare");
    client->Send(base, "other", 9);
    ASSERT_TRUE(WaitForReplies(1));
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/morvel/other");
    EXPECT_EQ(delegate.replies[0].type, 9);
    EXPECT_EQ(delegate.replies[0].text, "bare");
}

TEST_F(WebClientTest, EachRequestHasItsOwnTimeOut) {
    WebServerReply stall;
    stall.mode = WebServerReply::Mode::Stall;
    server->serve("/morvel/platform/plogin.php", stall);
    // An hour for the shared client, so that only the request's own limit of 1 second can end the
    // stalled transfer in time.
    engine::HttpClient::getInstance()->setTimeoutForRead(3600);
    client->SetRequestTimeout(1.0);
    const auto start = Clock::now();
    client->Send(base, "platform/plogin.php", HTTPProtocol::PlatformLogin);
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(delegate.replies[0].failed);
}

// The reply comes 200 ms later, when the client is already gone. The delegate is a member of the
// fixture and still alive, so a callback that slipped through would be recorded and not crash.
TEST_F(WebClientTest, ARequestAnsweredAfterItsClientIsGoneReportsNothing) {
    WebServerReply late;
    late.body = "{}";
    late.delayMs = 200;
    server->serve("/morvel/lb/lb.php", late);
    client->Send(base, "lb/lb.php", 0);
    client.reset();
    // Frames run until the engine has no request left, so the late reply has had its chance to be
    // delivered before the check.
    PumpUntil([&] { return engine::HttpClient::getInstance()->getPendingCount() == 0; });
    EXPECT_TRUE(delegate.replies.empty());
}

}  // namespace
}  // namespace morvel::test

namespace {

TEST(WebSettingsTest, TheWebMembersOfTheDeploymentSettingsAreRead) {
    // The data file key is in each text parsed below, the bad ones included, so that a refusal
    // comes from the web member under test and not from a missing key.
    const std::string key = std::string(64, 'a');
    DeploymentConfig config;
    std::string error;
    ASSERT_TRUE(DeploymentConfig::Parse(R"({"dataFileKey":")" + key + R"(","webBaseUrl":"https://h:1",)" +
                                            R"("webTrustedCertificates":"/etc/ca.pem",)" +
                                            R"("storeUrls":["https://s1/","https://s2/app?id="]})",
                                        config, &error))
        << error;
    EXPECT_EQ(config.webTrustedCertificates, "/etc/ca.pem");
    EXPECT_EQ(config.storeUrls, (std::vector<std::string>{"https://s1/", "https://s2/app?id="}));
    // One wrong kind of value each: a string where a list belongs, a number inside the list, and a
    // number where a string belongs.
    for (const char* bad :
         {R"("storeUrls":"https://s1/")", R"("storeUrls":[1])", R"("webTrustedCertificates":2)"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(
            DeploymentConfig::Parse(R"({"dataFileKey":")" + key + "\"," + bad + "}", config, &error));
    }
}

// Reads the real configuration from the source tree, so MORVEL_SOURCE_DIR must be set in the
// environment; without it the test fails and is not skipped.
TEST(WebSettingsTest, TheShippedDevelopmentValuesAreUsable) {
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    DeploymentConfig config;
    std::string error;
    ASSERT_TRUE(DeploymentConfig::LoadFile(std::string(source) + "/config/deployment.json", config, &error))
        << error;
    EXPECT_TRUE(config.development);
    EXPECT_EQ(config.webParameterKey.size(), WebClient::kParameterKeyLength);
    EXPECT_TRUE(WebUrls::IsSecureUrl(config.webBaseUrl));
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(config.storeUrls.empty());
    for (const std::string& store : config.storeUrls)
        EXPECT_TRUE(WebUrls::IsSecureUrl(store)) << store;
}

// There is no fixture here to restore the settings, so the test saves them and puts them back
// itself.
TEST(WebSettingsTest, UrlHelpers) {
    const DeploymentConfig saved = DeploymentConfig::Current();
    DeploymentConfig config = saved;
    // Both trailing slashes must go before "/morvel" is added, or the address would hold an empty
    // path segment.
    config.webBaseUrl = "https://web.test:8443//";
    DeploymentConfig::Install(config);
    EXPECT_EQ(WebUrls::BaseUrl(), "https://web.test:8443/morvel");
    EXPECT_EQ(WebUrls::VersionPageUrl("1.0.3"), "https://web.test:8443/morvel/version/version_1.0.3.html");
    DeploymentConfig::Install(saved);
    EXPECT_TRUE(WebUrls::IsSecureUrl("HTTPS://x"));
    EXPECT_FALSE(WebUrls::IsSecureUrl("https://"));
    EXPECT_FALSE(WebUrls::IsSecureUrl("http://x"));
    EXPECT_FALSE(WebUrls::IsSecureUrl("file:///etc/passwd"));
}

}  // namespace
