// The start-up layer against the loopback HTTPS web server: the logo's ticks on the game clock, the
// version check and its retries, the store question, patching with its question and progress, and the
// way to the login screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/UI/Login/LoginLayer.h"
#include "Common/Classes/Game/UI/Login/LoginPlatform.h"
#include "Common/Classes/Game/UI/Login/PatchGuideUI.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/HttpDownloader.h"
#include "Common/Classes/Network/ResourceUpdater.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Testing/EngineHarness.h"
#include "Support/Web/WebTestServer.h"

namespace morvel::test {
namespace {

// The server and the installed settings must share this key, so both take it from here.
const std::string kKey = "L0ginTestKey-20chars";
// The path carries the version that FakePlatform reports, 1.0.3. The layer gets the full address
// from the platform, so a change of one of the two has to be made in the other by hand.
const std::string kVersionPage = "/morvel/version/version_1.0.3.html";
// The version page names this path as the address of the resource list, and the patch tests serve
// or count the list under it.
const std::string kListPath = "/morvel/res/list.json";

// Gives fixed answers about the device and only records what the layer asks the platform to do, so
// opening a store page or ending the application can be checked without either happening.
class FakePlatform : public ILoginPlatform {
public:
    std::string GetVersionName() override { return versionName; }
    std::string GetUUID() override { return "uuid-1"; }
    std::string GetDeviceLanguage() override { return "en"; }
    std::string GetCountryCode() override { return "US"; }
    // Matches the market number 31 of the default market list in ServeVersion, which is how the
    // layer finds its store address.
    std::string GetU8Channel() override { return "31"; }
    std::string GetVersionCheckUrl() override { return versionUrl; }
    void SetDeviceInformation(const std::string& version, const std::string& uuid) override {
        // Version and id are joined into one string, so a single comparison with "1.0.3/uuid-1"
        // checks both.
        stored.push_back(version + "/" + uuid);
    }
    void SetReviewMarkets(const std::vector<Market_Info>& markets) override { reviewMarkets = markets; }
    void OpenStorePage(const std::string& url) override { opened.push_back(url); }
    void EndApplication() override { ++ended; }

    std::string versionName = "1.0.3";
    std::string versionUrl;
    std::vector<std::string> stored;
    std::vector<Market_Info> reviewMarkets;
    std::vector<std::string> opened;
    // A counter and not a flag, so a test can tell one request to end from several.
    int ended = 0;
};

class LoginLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are shared by the whole process, so the ones in force before the test are
        // kept and put back at the end of TearDown.
        saved = DeploymentConfig::Current();
        std::string error;
        // The settings file is loaded first and only the web values are replaced below, so
        // everything else in it, such as the download limits, stays as shipped.
        ASSERT_TRUE(DeploymentConfig::LoadAtStartup(harness.resourceRoot(), &error)) << error;
        server = std::make_unique<WebTestServer>(authority, kKey);
        DeploymentConfig config = DeploymentConfig::Current();
        config.webBaseUrl = server->address();
        config.webParameterKey = kKey;
        // The server's certificate comes from the test's own authority, which the client must be
        // told to trust or the HTTPS connections would fail.
        config.webTrustedCertificates = authority.certificateFile();
        config.storeUrls = {"https://store.test/morvel/"};
        DeploymentConfig::Install(config);
        platform.versionUrl = server->url(kVersionPage);
        // The fixture keeps ownership of the platform, so TearDown has to uninstall it before the
        // member is destroyed.
        LoginPlatform::Install(&platform);
        // The listener captures this fixture and is therefore cleared in TearDown. It adds to both
        // lists at once, so a text and its ratio share an index.
        LoginLayer::SetProgressListener([this](const std::string& text, float ratio) {
            progress.push_back(text);
            ratios.push_back(ratio);
        });
    }

    void TearDown() override {
        // The layer goes first, while the managers and the HTTP clients it may still be using
        // exist. A null scene means that the test has already reset the director itself.
        if (scene != nullptr) {
            engine::Director::getInstance().reset();  // the layer leaves the screen
            scene = nullptr;
        }
        // The clients are destroyed before the server, so no transfer is left running against a
        // server that is gone.
        engine::HttpClient::destroyInstance();
        HttpDownloader::DestroyInstance();
        LoginLayer::SetProgressListener(nullptr);
        LoginLayer::SetLoginScreenFactory(nullptr);
        LoginPlatform::Install(nullptr);
        server.reset();
        GameManager::DestroyInstance();
        IndicatorManager::DestroyInstance();
        SoundManager::DestroyInstance();
        ReleaseParserManager();
        TextManager::DestroyInstance();
        DataManager::DestroyInstance();
        // Last of all, so that nothing torn down above runs with settings other than those of the
        // test.
        DeploymentConfig::Install(saved);
    }

    // Creates the layer and shows it, which already runs one frame. The frame counts in the tests
    // include that one.
    void Start() {
        scene = engine::Scene::create();
        layer = LoginLayer::create();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->GetState(), LoginLayer::STATE_LOGO);
        scene->addChild(layer);
        harness.runScene(scene);
    }

    // Serves the version page: the server's application version, the resource version and list, and
    // the market list.
    void ServeVersion(
        const std::string& appVersion, int resourceVersion,
        const std::string& markets = R"([{"market":31,"url":"https://store.test/morvel/app"}])") {
        // The market list goes in unquoted and so has to be a JSON array itself. The application
        // version is a string and the resource version a number: "1.0.3" and 5 give
        // {"binary":{"version":"1.0.3","chn_market":[...]},"resource":{"version":5,"url":"..."}}.
        server->serveFile(kVersionPage, R"({"binary":{"version":")" + appVersion + R"(","chn_market":)" +
                                            markets + R"(},"resource":{"version":)" +
                                            std::to_string(resourceVersion) + R"(,"url":")" +
                                            server->url(kListPath) + R"("}})");
    }

    // Frames of game time only (the fake clock), no waiting for the network.
    void StepFrames(int n) { harness.step(n); }

    // Frames in real time until the predicate holds.
    bool PumpUntil(const std::function<bool()>& predicate,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        // The limit is measured in real time, since the answers come over a real connection, while
        // each round moves the game on by one frame. The short sleep leaves the network time to
        // work. Game timers can therefore run out sooner here than on a clock.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the first step, so one that already holds costs no frame.
        while (!predicate()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            harness.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The open notice that the layer waits for (the newest one not closed).
    NoticePopUpUI* OpenNotice() const {
        // The search does not stop at the first match, so the last open notice among the children
        // wins. Closed ones can still be children of the layer and are passed over.
        NoticePopUpUI* found = nullptr;
        for (engine::Node* child : layer->getChildren()) {
            auto* notice = dynamic_cast<NoticePopUpUI*>(child);
            if (notice != nullptr && !notice->IsClosed()) found = notice;
        }
        return found;
    }
    // Counts closed notices too, so zero means that none is left on the layer in any state.
    int NoticeCount() const {
        int n = 0;
        for (engine::Node* child : layer->getChildren())
            n += dynamic_cast<NoticePopUpUI*>(child) != nullptr ? 1 : 0;
        return n;
    }
    bool WaitForNotice(int kind) {
        // The notice is looked up again each round, because it may be replaced between frames. The
        // null check has to come before the kind is read.
        return PumpUntil([&] { return OpenNotice() != nullptr && OpenNotice()->GetKind() == kind; });
    }
    // Calls the handlers as the buttons would, without a tap. With no notice open the assertion
    // ends this helper but not the test.
    void Press(bool ok) {
        NoticePopUpUI* notice = OpenNotice();
        ASSERT_NE(notice, nullptr);
        if (ok) {
            notice->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
        } else {
            notice->onBtn_cancel(nullptr, engine::control_event::kTouchUpInside);
        }
    }
    // Runs the logo wait: 4 s of game time.
    void PassTheLogo() { StepFrames(4 * 45); }

    DeploymentConfig saved;
    engine::testing::EngineHarness harness;
    TestAuthority authority;
    std::unique_ptr<WebTestServer> server;
    FakePlatform platform;
    // Not null while a scene is running; TearDown relies on this to know whether it has to reset
    // the director.
    engine::Scene* scene = nullptr;
    // The scene holds the layer, so this pointer is of no use once the director has been reset.
    LoginLayer* layer = nullptr;
    std::vector<std::string> progress;
    std::vector<float> ratios;
};

// A file that cannot be opened gives an empty string and no error, so callers have to check the
// content.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(LoginLayerTest, TheLogoStaysThreeTicksOnTheGameClock) {
    ServeVersion("1.0.3", 0);
    Start();  // one frame
    // With the frame from Start this makes 44, one short of the 45 frames that are a second of
    // game time.
    StepFrames(43);
    EXPECT_EQ(layer->GetState(), LoginLayer::STATE_LOGO);
    StepFrames(1);  // 45 frames: the first 1-s tick shows the logo
    EXPECT_EQ(layer->GetState(), LoginLayer::STATE_LOGO_WAIT);
    // The logo is the layer's only child so far: no panel or notice has been added yet.
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    StepFrames(45);
    // The counter starts with the tick that shows the logo, so it reads 1 after 90 frames and 2
    // after 135. The third tick, at frame 180, ends the wait.
    EXPECT_FLOAT_EQ(layer->GetWaitCounter(), 1.0f);
    StepFrames(45);
    EXPECT_FLOAT_EQ(layer->GetWaitCounter(), 2.0f);
    EXPECT_EQ(layer->GetState(), LoginLayer::STATE_LOGO_WAIT);
    // The network is left alone for as long as the logo is shown.
    EXPECT_TRUE(server->requests().empty());
    StepFrames(44);
    EXPECT_EQ(layer->GetState(), LoginLayer::STATE_LOGO_WAIT);
    StepFrames(1);  // the third tick of the wait, four seconds in
    EXPECT_EQ(layer->GetState(), LoginLayer::STATE_REQUEST_VERSION);
    // Nothing stored: the texts are loaded in simplified Chinese and the choice is kept.
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("Language", 5), 1);
    EXPECT_EQ(TextManager::Instance()->GetLocationCode(), NOTIONAL_CHN);
    // The defaults folder comes second, so a file found in the first path takes precedence over
    // it. By the login screen only the writable folder is left, as a later test checks.
    const auto paths = engine::FileUtils::getInstance().getSearchPaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[1], "defaults/");
    ASSERT_NE(layer->GetPatchGuide(), nullptr);
    // Entering STATE_REQUEST_VERSION and sending the request are a frame apart.
    StepFrames(1);
    EXPECT_EQ(layer->GetState(), LoginLayer::STATE_WAIT_VERSION);
}

TEST_F(LoginLayerTest, FourFailedVersionRequestsEndInTheFailureNotice) {
    WebServerReply broken;
    broken.status = 500;
    server->serve(kVersionPage, broken);
    Start();
    // The frame from Start and these 180 make 181, one more than the logo needs, so the layer is
    // already waiting for the version here.
    PassTheLogo();
    // Three failures each offer a retry, and with the fourth request the count of retries is used
    // up. The server's count equals the attempt number in each round, so no request goes out
    // before the player has agreed.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(WaitForNotice(LoginLayer::kNoticeRetry));
        EXPECT_EQ(server->countFor(kVersionPage), attempt);
        // A notice being shown posts "0": that is no answer.
        engine::NotificationCenter::getInstance().postNotification("NoticePopUpUI",
                                                                   engine::String::create("0"));
        StepFrames(2);
        EXPECT_EQ(layer->GetAwaitedNotice(), LoginLayer::kNoticeRetry);
        EXPECT_EQ(server->countFor(kVersionPage), attempt);
        Press(true);
        // The retry is counted within the press, before the new request has been answered.
        EXPECT_EQ(layer->GetRetryCount(), attempt);
    }
    ASSERT_TRUE(WaitForNotice(LoginLayer::kNoticeConnectFailed));
    EXPECT_EQ(server->countFor(kVersionPage), 4);
    // Only an OK button: there is nothing left to choose.
    EXPECT_FALSE(OpenNotice()->IsTwoButtons());
    Press(true);  // its OK ends the application, and asks for nothing more
    EXPECT_EQ(layer->GetState(), LoginLayer::STATE_WAIT_VERSION);
    EXPECT_EQ(layer->GetRetryCount(), 3);
    StepFrames(1);
    // This ending is read from the director, while the tests of the outdated application and the
    // refused download read FakePlatform's counter.
    EXPECT_TRUE(engine::Director::getInstance().hasEnded());
    StepFrames(20);
    EXPECT_EQ(server->countFor(kVersionPage), 4);
}

TEST_F(LoginLayerTest, DecliningTheRetryGivesTheFailureNotice) {
    WebServerReply drop;
    // The connection is dropped without a reply, a failure that must lead to the same notice as an
    // error status.
    drop.mode = WebServerReply::Mode::Drop;
    server->serve(kVersionPage, drop);
    Start();
    PassTheLogo();
    ASSERT_TRUE(WaitForNotice(LoginLayer::kNoticeRetry));
    Press(false);
    ASSERT_TRUE(WaitForNotice(LoginLayer::kNoticeConnectFailed));
    // Declining costs no further request: the failure notice follows straight from the first one.
    EXPECT_EQ(server->countFor(kVersionPage), 1);
}

TEST_F(LoginLayerTest, TheVersionCheckHasAShortTimeOutOfItsOwn) {
    WebServerReply stall;
    // A server that never finishes keeps the request alive, so its settings can be read from the
    // downloader while it runs.
    stall.mode = WebServerReply::Mode::Stall;
    server->serve(kVersionPage, stall);
    Start();
    PassTheLogo();
    ASSERT_TRUE(PumpUntil([&] { return HttpDownloader::SharedInstance()->GetRequest() != nullptr; }));
    const engine::HttpRequest* request = HttpDownloader::SharedInstance()->GetRequest();
    EXPECT_DOUBLE_EQ(request->getTimeout(), LoginLayer::kVersionCheckTimeout);
    EXPECT_LE(request->getTimeout(), 30.0) << "a silent server must not hold the start-up for long";
    // The low-speed limit still comes from the settings; only the time-out is special to the
    // version check.
    EXPECT_EQ(request->getLowSpeedBytes(), DeploymentConfig::Current().downloadLowSpeedBytes);
    // The downloads after it keep their own time-out.
    HttpDownloader::SharedInstance()->Initialize();
    // Initialize puts the downloader's usual time-out back, so the short one does not carry over
    // to large files.
    EXPECT_DOUBLE_EQ(HttpDownloader::SharedInstance()->GetTimeout(), HttpDownloader::kReadTimeout);
}

TEST_F(LoginLayerTest, AnUnreadableVersionPageIsAFailedRequest) {
    // The transfer itself succeeds here and only the parsing fails, and that too must count as a
    // failed request.
    server->serveFile(kVersionPage, "<html>maintenance</html>");
    Start();
    PassTheLogo();
    ASSERT_TRUE(WaitForNotice(LoginLayer::kNoticeRetry));
    // The device information is handed over only once a version page could be read.
    EXPECT_TRUE(platform.stored.empty());
}

// The expected list holds what OpenStorePage should receive, and stays empty where no address may
// be opened.
struct StoreCase {
    const char* what;
    std::string markets;
    std::vector<std::string> opened;
};

TEST_F(LoginLayerTest, AnOutdatedApplicationAsksForTheStoreOfItsMarket) {
    const StoreCase cases[] = {
        {"the channel's market",
         R"([{"market":7,"url":"https://store.test/morvel/seven"},)"
         R"({"market":31,"url":"https://store.test/morvel/app"}])",
         {"https://store.test/morvel/app"}},
        {"an empty market list", "[]", {}},
        {"no market of the channel", R"([{"market":7,"url":"https://store.test/morvel/seven"}])", {}},
        {"an address that is no known store", R"([{"market":31,"url":"https://evil.test/morvel/app"}])", {}},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        // One FakePlatform serves all the cases, so its records are emptied before the next layer
        // starts.
        platform.opened.clear();
        platform.ended = 0;
        // Version 2.0.0 on the server against the application's 1.0.3 is what makes it outdated.
        ServeVersion("2.0.0", 0, c.markets);
        Start();
        PassTheLogo();
        ASSERT_TRUE(WaitForNotice(LoginLayer::kNoticeOutdated));
        EXPECT_EQ(layer->GetState(), LoginLayer::STATE_OUTDATED);
        EXPECT_EQ(platform.stored, std::vector<std::string>{"1.0.3/uuid-1"});
        EXPECT_EQ(layer->GetVersionLabel()->getString(), "1.0.3");
        // Nothing is opened until the player confirms the notice.
        EXPECT_EQ(platform.opened.size(), 0u);
        Press(true);
        EXPECT_EQ(platform.opened, c.opened);
        // The application ends after OK in each case, also where no store page was opened.
        EXPECT_EQ(platform.ended, 1);
        EXPECT_EQ(server->countFor(kListPath), 0);
        platform.stored.clear();
        // Ends this round's layer so that Start can build a new one. The null scene keeps TearDown
        // from resetting again after the last case.
        engine::Director::getInstance().reset();
        scene = nullptr;
    }
}

TEST_F(LoginLayerTest, CurrentResourcesAskNothingAndGoToTheLoginScreen) {
    // The stored resource version equals the one served below, so there is nothing to patch and
    // the list is never fetched.
    engine::UserDefault::getInstance().setIntegerForKey("res_ver", 5);
    ServeVersion("1.0.3", 5);
    engine::Node* built = nullptr;
    // The factory captures local variables by reference, so it must not outlive the test body's
    // last frame; TearDown clears it before anything else could call it.
    LoginLayer::SetLoginScreenFactory([&](LoginLayer* owner) {
        EXPECT_EQ(owner, layer);
        built = engine::Node::create();
        return built;
    });
    Start();
    PassTheLogo();
    ASSERT_TRUE(PumpUntil([&] { return layer->GetState() == LoginLayer::STATE_LOGIN; }));
    EXPECT_EQ(NoticeCount(), 0);
    EXPECT_EQ(server->countFor(kListPath), 0);
    const std::vector<std::string> expected = {"Checking the resource version",
                                               "The resources are up to date"};
    // The whole list is compared, so an extra text on this short path would fail the test.
    EXPECT_EQ(progress, expected);
    EXPECT_FALSE(layer->GetPatchGuide()->isVisible());
    ASSERT_NE(built, nullptr);
    // The layer itself adds the node that the factory returns; the factory only creates it.
    EXPECT_EQ(built->getParent(), layer);
    EXPECT_EQ(layer->GetResourceUpdater(), nullptr);
    EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(),
              std::vector<std::string>{harness.writableDir()});
    // The tables are loaded in the language, and the title music plays.
    EXPECT_GT(DataManager::Instance()->GetTables().size(), 0u);
    EXPECT_EQ(TextManager::Instance()->GetLocationCode(), NOTIONAL_CHN);
    bool music = false;
    for (const engine::AudioCall& call : harness.takeAudioCalls())
        music = music || call.name == "playBackgroundMusic";
    EXPECT_TRUE(music);
}

TEST_F(LoginLayerTest, PatchingAsksFirstThenShowsItsProgressAndInstalls) {
    // One version behind the server's 4, so exactly one patch has to be installed.
    engine::UserDefault::getInstance().setIntegerForKey("res_ver", 3);
    ServeVersion("1.0.3", 4);
    const std::string archive = MakeZip({{"patched/readme.txt", "version four"}});
    server->serveFile("/cdn/p4/v4.zip", archive);
    // The archive's address is the entry's url followed by the file name: /cdn/p4/ and v4.zip give
    // the path served above. The checksum is taken from the real archive, and the size is free
    // text that appears in the question.
    server->serveFile(kListPath, R"([{"version":4,"url":")" + server->url("/cdn/p4/") +
                                     R"(","size":"2.5","list":[{"name":"v4.zip","md5":")" + Md5Hex(archive) +
                                     R"("}]}])");
    Start();
    PassTheLogo();
    ASSERT_TRUE(WaitForNotice(NoticePopUpUI::kCustomKind));
    EXPECT_EQ(layer->GetState(), LoginLayer::STATE_PATCHING);
    EXPECT_EQ(layer->GetResourceUpdater()->GetState(), ResourceUpdater::STATE_AGREEING);
    EXPECT_TRUE(OpenNotice()->IsTwoButtons());
    EXPECT_EQ(OpenNotice()->GetDescriptionLabel()->getString(),
              "The update downloads 2.5 MB. Download it now?");
    StepFrames(10);
    EXPECT_EQ(server->countFor("/cdn/p4/v4.zip"), 0) << "nothing is fetched before the answer";
    Press(true);
    ASSERT_TRUE(PumpUntil([&] { return layer->GetState() == LoginLayer::STATE_LOGIN; }));
    // The new version is stored after the patch, so the next start finds nothing to do.
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("res_ver", 0), 4);
    // The archive's inner path is kept below the writable folder, which is also the one search
    // path left at the login screen.
    EXPECT_EQ(ReadFile(harness.writableDir() + "patched/readme.txt"), "version four");
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front(), "Checking the resource version");
    EXPECT_EQ(progress.back(), "The resources are up to date");
    bool sawProgress = false;
    for (std::size_t i = 0; i < progress.size(); ++i) {
        // Only the start of the text is compared, since the percentage in the brackets depends on
        // how the data arrives. The same index leads to the ratio that was reported with it.
        if (progress[i].rfind("Downloading file 1 of 1 (", 0) == 0) {
            sawProgress = true;
            EXPECT_GE(ratios[i], 0.0f);
            EXPECT_LE(ratios[i], 1.0f);
        }
    }
    EXPECT_TRUE(sawProgress);
}

TEST_F(LoginLayerTest, RefusingTheDownloadEndsTheApplication) {
    engine::UserDefault::getInstance().setIntegerForKey("res_ver", 3);
    ServeVersion("1.0.3", 4);
    // The address and the checksum are never used, because the player refuses before anything is
    // downloaded.
    server->serveFile(kListPath,
                      R"([{"version":4,"url":"https://x/","size":"1","list":[{"name":"v4.zip","md5":")" +
                          std::string(32, 'a') + R"("}]}])");
    Start();
    PassTheLogo();
    ASSERT_TRUE(WaitForNotice(NoticePopUpUI::kCustomKind));
    Press(false);
    EXPECT_EQ(platform.ended, 1);
    StepFrames(10);
    // The old version stays stored, so the patch is offered again at the next start.
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("res_ver", 0), 3);
}

TEST_F(LoginLayerTest, AFailedPatchAsksToRetryAndResumes) {
    engine::UserDefault::getInstance().setIntegerForKey("res_ver", 3);
    ServeVersion("1.0.3", 4);
    WebServerReply broken;
    // The version page works and only the list fails, so the failure falls into the patching state
    // but uses the same retry notice as the version check.
    broken.status = 503;
    server->serve(kListPath, broken);
    Start();
    PassTheLogo();
    ASSERT_TRUE(WaitForNotice(LoginLayer::kNoticeRetry));
    EXPECT_EQ(layer->GetState(), LoginLayer::STATE_PATCHING);
    EXPECT_EQ(server->countFor(kListPath), 1);
    // The list is back: a retry fetches it again and, with nothing to fetch for version 4, completes.
    server->serveFile(kListPath, R"([{"version":4,"url":"https://x/","size":"0","list":[]}])");
    // The entry has no files, so no download question comes up and the patch runs through to the
    // login screen without another press.
    Press(true);
    ASSERT_TRUE(PumpUntil([&] { return layer->GetState() == LoginLayer::STATE_LOGIN; }));
    EXPECT_EQ(server->countFor(kListPath), 2);
}

TEST_F(LoginLayerTest, LeavingTheScreenEndsARunningPatch) {
    engine::UserDefault::getInstance().setIntegerForKey("res_ver", 3);
    ServeVersion("1.0.3", 4);
    WebServerReply stall;
    // The list request is accepted but never finished, so the patch is certain to be running when
    // the layer leaves.
    stall.mode = WebServerReply::Mode::Stall;
    server->serve(kListPath, stall);
    Start();
    PassTheLogo();
    ASSERT_TRUE(PumpUntil([&] { return server->countFor(kListPath) == 1; }));
    ResourceUpdater* updater = layer->GetResourceUpdater();
    ASSERT_NE(updater, nullptr);
    // Keeps the updater alive past its layer, so that its state can still be read; the release at
    // the end balances it.
    updater->retain();
    layer->removeFromParentAndCleanup(true);
    EXPECT_EQ(updater->GetState(), ResourceUpdater::STATE_IDLE);
    // An observer left behind would be called for an updater that may no longer exist.
    EXPECT_FALSE(
        engine::NotificationCenter::getInstance().hasObserver(updater, ResourceUpdater::kListNotification));
    updater->release();
}

TEST(PatchGuideTest, TheBarShowsTheClampedShare) {
    engine::testing::EngineHarness harness;
    engine::Scene* scene = harness.runScene(engine::Scene::create());
    PatchGuideUI* guide = PatchGuideUI::Load(scene);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->GetUnboundMembers().empty());
    // Set before the panel is on the screen; being added to the scene must clear both values
    // again.
    guide->Set("before", 0.7f);
    // Shown: the label empty and the bar at 0.
    scene->addChild(guide);
    EXPECT_EQ(guide->GetText(), "");
    EXPECT_FLOAT_EQ(guide->GetRatio(), 0.0f);
    // Each pair is the ratio given and the ratio shown: 1.7 is cut to 1 and -0.2 raised to 0,
    // while the two ends and 0.5 pass unchanged.
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f}, {1.7f, 1.0f}, {-0.2f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    for (const auto& [ratio, shown] : cases) {
        guide->Set("text", ratio);
        EXPECT_FLOAT_EQ(guide->GetRatio(), shown) << ratio;
    }
    EXPECT_EQ(guide->GetText(), "text");
}

}  // namespace
}  // namespace morvel::test

namespace morvel::test {
namespace {

// The host program, run headless in real time against the loopback server with a deployment file
// that names it and trusts its authority, prints what the patch panel shows.
TEST(HostStartupTest, TheHeadlessHostPrintsTheStartupProgress) {
    // The variable has to name the build folder with the host program and its assets; without it
    // the test fails and is not skipped.
    const char* build = std::getenv("MORVEL_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    engine::testing::EngineHarness harness;
    TestAuthority authority;
    // Declared after the authority and so destroyed before it.
    WebTestServer server(authority, kKey);
    // The page is named after the application version the build was made with, so the host finds
    // itself up to date. Resource version 0 leaves nothing to patch.
    server.serveFile("/morvel/version/version_" MORVEL_TEST_APP_VERSION ".html",
                     R"({"binary":{"version":")" MORVEL_TEST_APP_VERSION
                     R"("},"resource":{"version":0,"url":")" +
                         server.url(kListPath) + R"("}})");

    // The shipped settings with the web values of this server.
    std::string shipped = ReadFile(std::string(build) + "/assets/deployment.json");
    ASSERT_FALSE(shipped.empty());
    DeploymentConfig config;
    std::string error;
    // Parsed only to make sure that the shipped file is valid before its text is edited; the
    // result is not used further.
    ASSERT_TRUE(DeploymentConfig::Parse(shipped, config, &error)) << error;
    // Replaces a string member in the raw text: it finds the quoted name, then the colon, then the
    // two quotes round the value, and swaps the value together with its quotes. This works only
    // for string values without escaped quotes, and for the first place where the name occurs.
    auto replaceMember = [&](const std::string& name, const std::string& value) {
        const std::size_t at = shipped.find("\"" + name + "\"");
        ASSERT_NE(at, std::string::npos) << name;
        const std::size_t colon = shipped.find(':', at);
        const std::size_t open = shipped.find('"', colon);
        const std::size_t close = shipped.find('"', open + 1);
        shipped.replace(open, close - open + 1, "\"" + value + "\"");
    };
    replaceMember("webBaseUrl", server.address());
    replaceMember("webTrustedCertificates", authority.certificateFile());
    const std::string configPath = harness.writableDir() + "deployment.json";
    {
        // The inner block closes the stream, so the file is complete on disk before the host reads
        // it.
        std::ofstream out(configPath);
        out << shipped;
    }
    // The settings path is passed as a variable for this one command, and the paths are in single
    // quotes so that spaces in them do no harm. At 45 frames a second, 270 frames are six seconds:
    // four for the logo and two for the version check.
    const std::string command = "MORVEL_DEPLOYMENT_CONFIG='" + configPath + "' '" + build +
                                "/Host/morvel' --headless --startup --realtime --frames 270 --resources '" +
                                build + "/assets' --writable '" + harness.writableDir() + "host' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    std::size_t n;
    // The output is read to its end before the pipe is closed, so the host cannot block on a full
    // pipe. Only the n bytes of each read are appended, as the buffer has no terminator.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    // Zero means that the host ran its frames and exited normally; otherwise the output is printed
    // with the failure.
    EXPECT_EQ(::pclose(pipe), 0) << output;
    EXPECT_NE(output.find("start-up: Checking the resource version (0%)\n"), std::string::npos) << output;
    EXPECT_NE(output.find("start-up: The resources are up to date (0%)\n"), std::string::npos) << output;
    // One hit shows that the host reached this server, and that its first version request was
    // enough.
    EXPECT_EQ(server.countFor("/morvel/version/version_" MORVEL_TEST_APP_VERSION ".html"), 1);
}

}  // namespace
}  // namespace morvel::test
