// What the login and settings screens' tests share: fakes of the platform login states (PlatformManager's
// and HSPManager's, as the screens see them), a web view that records what it is asked to show, and a
// fixture with the shipped data, the loopback web and lobby servers sharing one account book, the message
// manager and the online services started as the launch starts them, a running scene with a layer, a
// recording scene flow, and helpers that tap nodes through touch dispatch and pump frames in real time
// (the servers answer on their own threads).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Game/Scene/GameResourceLoader.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Login/NetworkAccount.h"
#include "Common/Classes/Game/UI/Login/PlatformLoginState.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/PlatformManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Platform/QXWebView.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/EditBox.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/NodeSearch.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Testing/EngineHarness.h"
#include "Support/LobbyServer.h"
#include "Support/TestAccounts.h"
#include "Support/Web/WebTestServer.h"

namespace logintest {

// ---- fakes

// PlatformManager's login state: the kinds, the nickname and the statuses are plain fields; a login of
// the kinds listed in `sdk` starts (and is recorded), any other starts nothing.
class FakePlatformLogin : public IPlatformLogin {
public:
    int GetLoginStatus() const override { return status; }
    void SetLoginStatus(int s) override { status = s; }
    int GetPlatformType() const override { return platformType; }
    void SetPlatformType(int kind) override { platformType = kind; }
    int GetLinkingType() const override { return linkingType; }
    void SetLinkingType(int kind) override { linkingType = kind; }
    bool GetLinkingFlag() const override { return linkingFlag; }
    void SetLinkingFlag(bool flag) override { linkingFlag = flag; }
    int GetLinkingChoice() const override { return linkingChoice; }
    void SetLinkingChoice(int userId) override { linkingChoice = userId; }
    std::string GetNickname() const override { return nickname; }
    void SetNickname(const std::string& name) override { nickname = name; }
    bool Login(bool linking) override {
        const int kind = linking ? linkingType : platformType;
        calls.push_back(std::string(linking ? "Login linking " : "Login ") + std::to_string(kind));
        for (int k : sdk)
            if (k == kind) return true;
        return false;
    }
    std::string GetAccessToken(bool linking) override { return linking ? linkingToken : token; }
    std::string GetU8UserID() override { return "u8-user"; }
    std::string GetU8Channel() override { return "31"; }
    bool GetAccessUserInfomation() override {
        calls.push_back("GetAccessUserInfomation");
        return userInfoStarts;
    }
    void SetGooglePlayServiceLogin() override { calls.push_back("SetGooglePlayServiceLogin"); }
    bool IsGoogleSignedIn() override { return googleSignedIn; }

    int status = kIdle;
    int platformType = 6;
    int linkingType = 6;
    bool linkingFlag = false;
    int linkingChoice = 0;
    std::string nickname;
    std::string token;
    std::string linkingToken;
    std::vector<int> sdk{5};  // the kinds whose login starts (the U8 SDK)
    bool userInfoStarts = false;
    bool googleSignedIn = false;
    std::vector<std::string> calls;
};

// HSPManager's state: every operation is recorded and starts unless told otherwise.
class FakeHSPLogin : public IHSPLogin {
public:
    int GetProcessStatus() const override { return process; }
    void SetProcessStatus(int s) override { process = s; }
    bool TermsInitHSP() override { return Start("TermsInitHSP", termsStart); }
    bool AutoLoginHSP() override { return Start("AutoLoginHSP", true); }
    bool SelectLoginHSP(int kind) override {
        return Start("SelectLoginHSP " + std::to_string(kind), kind == 1 || kind == 3 || kind == 4);
    }
    bool ChangeNickNameHSP(const std::string& name) override {
        return Start("ChangeNickNameHSP " + name, true);
    }
    void RequestProductInfoHSP() override { calls.push_back("RequestProductInfoHSP"); }
    std::int64_t GetMemberNumber() const override { return memberNumber; }
    std::string GetHSPID() const override { return hspId; }
    int GetHSPLoginType() const override { return loginType; }

    int process = kIdle;
    bool termsStart = true;
    std::int64_t memberNumber = 5000000001LL;
    std::string hspId = "hsp-1";
    int loginType = 0;
    std::vector<std::string> calls;

private:
    bool Start(const std::string& call, bool starts) {
        calls.push_back(call);
        if (starts) process = kRunning;
        return starts;
    }
};

// What the web view was asked to show.
class RecordingWebView : public IHostWebView {
public:
    struct Shown {
        std::string url;
        int x, y, width, height, frameWidth, frameHeight;
        bool flag;
    };
    void Show(const std::string& url, int x, int y, int width, int height, int frameWidth, int frameHeight,
              bool flag) override {
        shown.push_back({url, x, y, width, height, frameWidth, frameHeight, flag});
        open = true;
    }
    void Update(const std::string& url) override { updates.push_back(url); }
    void Remove() override {
        ++removed;
        open = false;
    }
    std::vector<Shown> shown;
    std::vector<std::string> updates;
    int removed = 0;
    bool open = false;
};

// The scene flow's calls.
class Flow : public IScreenFlow {
public:
    int GetGameType() const override { return 4; }
    void ReadyGame(int, int, int) override {}
    void ChangeScene(int next, bool tip) override {
        calls.push_back("ChangeScene " + std::to_string(next) + (tip ? " tip" : ""));
    }
    void ShowLoginScene() override { calls.push_back("ShowLoginScene"); }
    void ShowIntroScene(int) override {}
    void ShowGameRoomScene(int, int) override {}
    engine::Node* GetCountDownNode(int) override { return nullptr; }
    std::vector<std::string> calls;
};

// ---- helpers

inline bool Shown(const engine::Node* node) {
    if (node == nullptr) return false;
    for (const engine::Node* n = node; n != nullptr; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// A bound member of a screen by its layout name (null when it has none of that name or kind).
template <class T = engine::Node>
T* Member(const IBoundMemberList& screen, const std::string& name) {
    for (const auto& entry : screen.GetDeclaredMembers())
        if (entry.first == name) return dynamic_cast<T*>(const_cast<engine::Node*>(entry.second));
    return nullptr;
}

inline std::string TextOf(const engine::Node* node) {
    const auto* label = dynamic_cast<const engine::Label*>(node);
    return label != nullptr ? label->getString() : std::string("<not a label>");
}

// ---- the fixture

class LoginScreenTest : public ::testing::Test {
protected:
    static constexpr const char* kKey = "L0ginScreensKey-20ch";

    void SetUp() override {
        saved_ = DeploymentConfig::Current();
        std::string error;
        ASSERT_TRUE(DeploymentConfig::LoadAtStartup(harness_.resourceRoot(), &error)) << error;
        ASSERT_TRUE(
            TextManager::Instance()->InitializeFromJSON("strings/", "systext.kxd", NOTIONAL_ENG, true));
        DataManager* data = DataManager::Instance();
        data->Destroy();
        data->Initialize();
        ASSERT_TRUE(data->InitializeFromJSON());
        ASSERT_TRUE(data->InitializeData());
        ReleaseParserManager();
        GameResourceLoader::LoadInterfaceAtlases();

        web_ = std::make_unique<morvel::test::WebTestServer>(authority_, kKey);
        DeploymentConfig config = DeploymentConfig::Current();
        config.webBaseUrl = web_->address();
        config.webParameterKey = kKey;
        config.webTrustedCertificates = authority_.certificateFile();
        DeploymentConfig::Install(config);
        lobby_ = std::make_unique<testsupport::LobbyTestServer>(book_);
        ASSERT_TRUE(lobby_->Start());
        web_->serveLoadBalancer("127.0.0.1", lobby_->Port());
        web_->serveAccountCalls(book_);

        ASSERT_TRUE(MessageManager::Instance()->Initialize(false));
        MessageManager::Instance()->SetAppVersion("1.0.0");
        ServiceSystem::Instance()->Initialize();
        ServiceSystem::Instance()->GetAccount().SetPlatformValues(PlatformLoginState::AccountValues());
        previousPlatform_ = PlatformLoginState::InstallPlatform(&platform_);
        previousHSP_ = PlatformLoginState::InstallHSP(&hsp_);
        previousView_ = QXWebView::SetHostView(&webView_);
        previousFlow_ = ScreenFlow::Install(&flow_);
        engine::setLogHook(
            [this](engine::LogLevel level, const std::string& line) {
                if (level != engine::LogLevel::Info) log_.push_back(line);
            },
            true);

        scene_ = harness_.runScene(engine::Scene::create());
        layer_ = engine::Layer::create();
        scene_->addChild(layer_);
    }

    void TearDown() override {
        engine::setLogHook(nullptr);
        engine::Director::getInstance().reset();  // the screens leave the scene first
        ScreenFlow::Install(previousFlow_);
        QXWebView::SetHostView(previousView_);
        PlatformLoginState::InstallPlatform(previousPlatform_);
        PlatformLoginState::InstallHSP(previousHSP_);
        OnlineServices::InstallAccount(nullptr);
        LobbyServices::UninstallNetwork();
        ServiceSystem::DestroyInstance();
        MessageManager::DestroyInstance();
        engine::HttpClient::destroyInstance();
        lobby_->Stop();
        web_.reset();
        IndicatorManager::DestroyInstance();
        SoundManager::DestroyInstance();
        PlatformManager::DestroyInstance();
        ReleaseParserManager();
        TextManager::DestroyInstance();
        DataManager::DestroyInstance();
        DeploymentConfig::Install(saved_);
    }

    static Account& account() { return ServiceSystem::Instance()->GetAccount(); }
    static GameLobby& lobby() { return ServiceSystem::Instance()->GetLobby(); }

    // Frames in real time, the services pumped first as the screens' containers do, until the predicate
    // holds; whether it did.
    bool Pump(const std::function<bool()>& until,
              std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!until()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            ServiceSystem::Instance()->Update(engine::testing::EngineHarness::kFrameTime);
            harness_.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames of game time with the services pumped, for a while.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ServiceSystem::Instance()->Update(engine::testing::EngineHarness::kFrameTime);
            harness_.step();
        }
    }

    // A tap at the middle of the node, through touch dispatch.
    void Tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        harness_.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }
    // Taps an edit box to begin typing, types the text and ends it.
    void Type(engine::EditBox* box, const std::string& text) {
        ASSERT_NE(box, nullptr);
        Tap(box);
        ASSERT_TRUE(box->isEditing());
        box->typeText(text);
        box->pressReturn();
    }

    // The newest notice under the scene that has not closed; null when none.
    NoticePopUpUI* OpenNotice() const {
        NoticePopUpUI* found = nullptr;
        Collect(scene_, [&found](NoticePopUpUI* n) {
            if (!n->IsClosed() && n->getParent() != nullptr) found = n;
        });
        return found;
    }
    int OpenNoticeKind() const {
        NoticePopUpUI* notice = OpenNotice();
        return notice != nullptr ? notice->GetKind() : -1;
    }
    static void Collect(engine::Node* node, const std::function<void(NoticePopUpUI*)>& each) {
        if (node == nullptr) return;
        if (auto* notice = dynamic_cast<NoticePopUpUI*>(node)) each(notice);
        for (engine::Node* child : node->getChildren())
            Collect(child, each);
    }
    // Presses OK on the open notice.
    void PressNoticeOk() {
        NoticePopUpUI* notice = OpenNotice();
        ASSERT_NE(notice, nullptr);
        Tap(notice->GetOkButton() != nullptr && notice->GetOkButton()->isVisible()
                ? notice->GetOkButton()
                : notice->GetCenterOkButton());
    }

    // The warning and error lines logged since SetUp.
    const std::vector<std::string>& Log() const { return log_; }

    engine::testing::EngineHarness harness_;
    DeploymentConfig saved_;
    morvel::test::TestAuthority authority_;
    std::unique_ptr<morvel::test::WebTestServer> web_;
    std::shared_ptr<testsupport::TestAccountBook> book_ = std::make_shared<testsupport::TestAccountBook>();
    std::unique_ptr<testsupport::LobbyTestServer> lobby_;
    FakePlatformLogin platform_;
    FakeHSPLogin hsp_;
    RecordingWebView webView_;
    Flow flow_;
    IPlatformLogin* previousPlatform_ = nullptr;
    IHSPLogin* previousHSP_ = nullptr;
    IHostWebView* previousView_ = nullptr;
    IScreenFlow* previousFlow_ = nullptr;
    engine::Scene* scene_ = nullptr;
    engine::Layer* layer_ = nullptr;
    std::vector<std::string> log_;
};

}  // namespace logintest
