// The lobby hub against the loopback lobby server: the shipped texts and tables, the account signed in
// through the server with an e-mail login (its lists taken in), the hub's services over ServiceSystem, and
// the lobby scene built as the scene change builds it. Frames run as fast as the machine goes (the server
// answers on its own thread); after each frame the fixture waits until what the hub sent has been handled
// by the server and what the server sent has come in (Settle), so that an answer comes on the frame after
// its request however loaded the machine is (an answer the test delays on purpose keeps its delay). The
// waits' wall-clock limits are only a way out for a condition that never comes. Taps go through the
// engine's touch dispatch at a node's centre.
//
// The room's two requests (a rejoin, a quick match) are answered on the next tick as the test says
// (roomAnswer), or go to the room service and the loopback game server when the test asks for the real
// room (realRoom); the platform's calls are recorded.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/GameResourceLoader.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/Lobby/CardThumbnail.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopup.h"
#include "Common/Classes/Game/UI/Lobby/Help/HtmlTopUI.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/LobbyStandIns.h"
#include "Common/Classes/Game/UI/Lobby/LobbyUI.h"
#include "Common/Classes/Game/UI/Lobby/MailBox/MailBoxUI.h"
#include "Common/Classes/Game/UI/Lobby/OptionUI.h"
#include "Common/Classes/Game/UI/Lobby/OptionUIU8.h"
#include "Common/Classes/Game/UI/Lobby/UserInfoUI.h"
#include "Common/Classes/Game/UI/Lobby/Vip/LobbyVipPopUp.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/AttendancePopUp.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpEnergy.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyRankingRewardPopUp.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/UserInfoManager.h"
#include "Common/Classes/Network/Replies/LobbyReplies.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Director.h"
#include "Support/LobbyServer.h"
#include "Support/LobbyTraffic.h"

namespace lobby_ui_test {

// The hub's services over the real account and lobby; the room and the platform as the test says.
class TestLobbyServices : public NetworkLobbyServices {
public:
    bool IsGoogleSignedIn() override { return googleSignedIn; }
    void SetGooglePlayServiceLogin() override { calls.push_back("SetGooglePlayServiceLogin"); }
    void ShowGoogleAchievement() override { calls.push_back("ShowGoogleAchievement"); }
    void UnlockGoogleAchievement(const std::string& key) override { calls.push_back("Unlock " + key); }
    void OpenMarket(const std::string& link) override { calls.push_back("OpenMarket " + link); }
    bool IsLinkingLogin() override { return linking; }
    void JoinRoom(bool rejoin) override {
        calls.push_back(rejoin ? "JoinRoom rejoin" : "JoinRoom");
        if (realRoom) return NetworkLobbyServices::JoinRoom(rejoin);
        RoomRequest(5);
    }
    void QuickMatch(int map, int players) override {
        calls.push_back("QuickMatch " + std::to_string(map) + " " + std::to_string(players));
        if (realRoom) return NetworkLobbyServices::QuickMatch(map, players);
        RoomRequest(3);
    }
    int GetRoomMapId() override { return realRoom ? NetworkLobbyServices::GetRoomMapId() : roomMap; }
    void ClearRoomStoryMode() override {
        calls.push_back("ClearRoomStoryMode");
        if (realRoom) NetworkLobbyServices::ClearRoomStoryMode();
    }
    void Update(float dt) override {
        NetworkLobbyServices::Update(dt);
        if (m_roomPending && m_roomFrames-- <= 0) {
            m_roomPending = false;
            if (roomAnswer != 0) GetRoom().SetDone(roomAnswer, 0);
        }
    }
    bool Called(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }

    bool googleSignedIn = false;
    bool linking = false;
    int roomAnswer = 2;  // 1 succeeds, 2 fails, 0 never answers
    int roomMap = 101;
    bool realRoom = false;  // the room service itself answers
    std::vector<std::string> calls;

private:
    void RoomRequest(int command) {
        GetRoom().SetPending(command);
        m_roomPending = true;
        m_roomFrames = 1;
    }
    bool m_roomPending = false;
    int m_roomFrames = 0;
};

// Counts the payloads handed to the observers, by command id.
class Delivered : public IMessageObjerver {
public:
    void OnNotificed(ENetworkNoti::Type type, const void* data) override {
        if (type != ENetworkNoti::Payload || data == nullptr) return;
        ++counts[ServerProtocol::GetCommand(*static_cast<const ServerProtocol::_payload*>(data))];
    }
    int Count(ServerProtocol::command_t id) const {
        const auto found = counts.find(id);
        return found != counts.end() ? found->second : 0;
    }
    std::map<ServerProtocol::command_t, int> counts;
};

// The sample account of the lobby's screens: a full deck of the first lord, coin, cash, energy below the
// maximum, the story far enough that no menu is locked.
inline testsupport::TestAccount HubAccount(std::uint32_t uid = 4242, const std::string& nickname = "Aria") {
    testsupport::TestAccount account = testsupport::MakeSampleAccount(uid, nickname);
    Replies::UserInfo& user = account.user;
    user.level = 7;
    user.userExp = 2750;
    user.coin = 128500;
    user.cash = 340;
    user.energy = 3;
    user.maxEnergy = 5;
    user.energyChargeSeconds = 200;
    user.jade = 45;
    user.glaze = 12;
    user.nationId = 2;
    user.storyStage = 62;
    user.rewardCubeState = 1;
    user.freeLordCard = 1;
    user.monthlyGoldDays = 12;
    user.expBoostGames = 3;
    account.generalCards.clear();
    const std::uint16_t generals[5] = {10, 14, 6, 2, 13};
    for (std::uint32_t k = 0; k < 5; ++k) {
        Replies::GeneralCardEntry card;
        card.uid = 1001 + k;
        card.generalId = generals[k];
        card.grade = static_cast<std::uint8_t>(1 + k % 3);
        card.level = static_cast<std::uint8_t>(1 + k);
        account.generalCards.push_back(card);
        user.deckGenerals[k] = card.uid;
    }
    return account;
}

// A generic failure (reply 36) with a server code.
inline ServerProtocol::_payload Failure(std::uint32_t code = 2) {
    Replies::ServerFailure failure;
    failure.code = code;
    return testsupport::LobbyTestServer::Encode(failure);
}

class LobbyHubTest : public ::testing::Test {
public:
    // The way out of a wait whose condition never comes (a failing test), not a measure of the hub's speed.
    static constexpr std::chrono::milliseconds kWait{60000};
    // The longest a frame waits for the server to take in a request or for its answer to arrive.
    static constexpr std::chrono::milliseconds kSettle{3000};

    void SetUp() override {
        ui_test::LoadShippedData(harness_);
        GameResourceLoader::LoadInterfaceAtlases();  // as the scene change to the lobby loads them
        ASSERT_TRUE(testsupport::InstallDeploymentConfig());
        ServiceSystem::DestroyInstance();
        MessageManager::DestroyInstance();
        ASSERT_TRUE(MessageManager::Instance()->Initialize(false));
        MessageManager::Instance()->GetNetworkManager().RemoveHttpClient(MessageManager::HTTP_SERVER);
        ServiceSystem::Instance()->Initialize();
        MessageManager::Instance()->RegisterObjerver(&delivered_);
        LobbyServices::Install(&services_);
        ContainerScreens::Register(LobbyUI::kLoaderName,
                                   [] { return static_cast<engine::Node*>(LobbyUI::create()); });
        NoticePopUpUI::isExistSystemMessage = false;
        SystemTutorialUI::Finish();
        StoryModeManager::Instance()->Clear();
    }

    void TearDown() override {
        harness_.runScene(engine::Scene::create());  // the lobby goes before its services
        engine::safeRelease(hub_);
        LobbyUI::SetRequestTimeout(LobbyUI::kDefaultRequestTimeout);
        ContainerScreens::Register(LobbyUI::kLoaderName, nullptr);
        LobbyServices::Install(nullptr);
        if (MessageManager::HasInstance()) MessageManager::Instance()->UnregisterObjerver(&delivered_);
        ServiceSystem::DestroyInstance();
        MessageManager::DestroyInstance();
        server_.Stop();
        SystemTutorialUI::Finish();
        NoticePopUpUI::isExistSystemMessage = false;
        UserInfoManager::DestroyInstance();
        StoryModeManager::DestroyInstance();
        IndicatorManager::DestroyInstance();
        SoundManager::DestroyInstance();
        ui_test::UnloadShippedData();
    }

    static Account& account() { return ServiceSystem::Instance()->GetAccount(); }
    static GameLobby& lobby() { return ServiceSystem::Instance()->GetLobby(); }

    // Signs the account in through the loopback lobby server and waits for the lists of the login.
    void LogIn(const testsupport::TestAccount& sample = HubAccount()) {
        sample_ = sample;
        book_->Add(sample);
        ASSERT_TRUE(server_.Start());
        MessageManager::Instance()->ConnectToLobbyServer("127.0.0.1", server_.Port());
        ASSERT_TRUE(Pump([] { return MessageManager::Instance()->IsConnectedLobbyServer(); }));
        account().Login(sample.email, sample.password, "eng", "CN");
        ASSERT_TRUE(Pump([] { return account().command == AccountType::kDoneCommand; }));
        ASSERT_EQ(account().status, 1);
        ASSERT_TRUE(account().userInfo.loggedIn);
        ASSERT_TRUE(Pump([this] { return delivered_.Count(237) >= 1; }));
    }

    // The services' tick without a screen (before the lobby runs).
    bool Pump(const std::function<bool()>& until, std::chrono::milliseconds limit = kWait) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            ServiceSystem::Instance()->Update(engine::testing::EngineHarness::kFrameTime);
            if (until()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            Settle();
        }
    }

    // Frames of the running scene in real time until the condition holds or the limit passes.
    bool Frames(const std::function<bool()>& until, std::chrono::milliseconds limit = kWait) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (until()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            harness_.step();
            Settle();
        }
    }
    // Frames for a while (game time).
    void FramesFor(double seconds) {
        const int frames = static_cast<int>(seconds / engine::testing::EngineHarness::kFrameTime) + 1;
        for (int i = 0; i < frames; ++i) {
            harness_.step();
            Settle();
        }
    }
    // Waits until what the hub sent has been handled by the server and what the server sent has come in.
    void Settle() const { testsupport::SettleLobbyTraffic(server_, kSettle); }

    // The lobby scene with its container layer, as the scene change builds it, running. The test holds
    // the hub until the next entry or its end, so that it can still be read once the hub has left for
    // another scene (the collection, a story map, a room).
    LobbyUI* EnterLobby() {
        LobbyScene* scene = LobbyScene::create();
        LobbyLayer* layer = LobbyLayer::create();
        scene->SetLayer(layer);
        scene->addChild(layer);
        harness_.runScene(scene);
        layer_ = layer;
        engine::safeAssign(hub_, dynamic_cast<LobbyUI*>(layer->GetScreen()));
        return hub_;
    }
    bool Idle() const {
        return hub_ != nullptr && hub_->GetInitStep() == LOBBY_INIT_DONE &&
               hub_->GetLobbyState() == LOBBY_STATE_IDLE && hub_->IsReady() && !hub_->IsPagePending() &&
               !IndicatorManager::Instance()->IsPlaying();
    }
    // Enters the lobby and waits until its start-up is over.
    LobbyUI* EnterIdleLobby() {
        EnterLobby();
        EXPECT_NE(hub_, nullptr);
        EXPECT_TRUE(Frames([this] { return Idle(); })) << "step " << (hub_ ? hub_->GetInitStep() : -1)
                                                       << " state " << (hub_ ? hub_->GetLobbyState() : -1);
        return hub_;
    }

    // Taps the centre of a node through the touch dispatch.
    void Tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        harness_.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }
    void TapMember(const std::string& member) { Tap(hub_->GetMember(member)); }

    // The button that closes a popup the hub holds, by what the popup is: a stand-in's close, the
    // options' OK, a web page's exit, the mission popup's OK; null for anything else.
    static engine::ControlButton* StandInClose(engine::Node* popup) {
        auto* standIn = dynamic_cast<LobbyEmptyPopUp*>(popup);
        return standIn != nullptr ? standIn->GetCloseButton() : nullptr;
    }
    static engine::ControlButton* FullOptionsOk(engine::Node* popup) {
        auto* options = dynamic_cast<OptionUI*>(popup);
        return options != nullptr ? dynamic_cast<engine::ControlButton*>(options->GetMember("_btnOk"))
                                  : nullptr;
    }
    static engine::ControlButton* OptionsOk(engine::Node* popup) {
        auto* options = dynamic_cast<OptionUIU8*>(popup);
        return options != nullptr ? options->GetButton("_btnOk") : nullptr;
    }
    static engine::ControlButton* WebPageExit(engine::Node* popup) {
        auto* page = dynamic_cast<HtmlTopUI*>(popup);
        return page != nullptr ? page->GetExitButton() : nullptr;
    }
    static engine::ControlButton* MailBoxOk(engine::Node* popup) {
        auto* mailbox = dynamic_cast<MailBoxUI*>(popup);
        return mailbox != nullptr ? mailbox->GetButton("_btnOK") : nullptr;
    }
    static engine::ControlButton* AttendanceOk(engine::Node* popup) {
        auto* calendar = dynamic_cast<AttendanceCalendar*>(popup);
        return calendar != nullptr ? calendar->GetOkButton() : nullptr;
    }
    // Whether the popup's close button acts now: an attendance calendar's OK waits for today's stamp.
    static bool ReadyToClose(engine::Node* popup) {
        auto* calendar = dynamic_cast<AttendanceCalendar*>(popup);
        return calendar == nullptr || calendar->IsStamped();
    }
    // The national buff has no button: a touch that ends on the hub under it (here on its disabled shop
    // button) takes it away.
    static engine::ControlButton* TouchOnTheHub(engine::Node* popup) {
        if (dynamic_cast<LobbyEmptyPopUp*>(popup) != nullptr || popup == nullptr) return nullptr;
        auto* hub = dynamic_cast<LobbyUI*>(popup->getParent());
        return hub != nullptr ? dynamic_cast<engine::ControlButton*>(hub->GetMember("_btnShop")) : nullptr;
    }
    static engine::ControlButton* VipOk(engine::Node* popup) {
        auto* vip = dynamic_cast<LobbyVipPopUp*>(popup);
        return vip != nullptr ? vip->GetButton("_btnOK") : nullptr;
    }
    static engine::ControlButton* MissionOk(engine::Node* popup) {
        auto* mission = dynamic_cast<LobbyDadivedPopup*>(popup);
        return mission != nullptr ? mission->GetOkButton() : nullptr;
    }
    // The lord information popup closes by the top bar's back button.
    static engine::ControlButton* LordInfoBack(engine::Node* popup) {
        auto* hub = dynamic_cast<CardThumbnail*>(popup) != nullptr
                        ? dynamic_cast<LobbyUI*>(popup->getParent())
                        : nullptr;
        return hub != nullptr ? hub->GetTopBar()->GetBackButton() : nullptr;
    }
    static engine::ControlButton* RankingRewardOk(engine::Node* popup) {
        auto* reward = dynamic_cast<LobbyRankingRewardPopUp*>(popup);
        return reward != nullptr ? reward->GetOkButton() : nullptr;
    }
    static engine::ControlButton* CloseButtonOf(engine::Node* popup) {
        for (auto find : {StandInClose, FullOptionsOk, OptionsOk, WebPageExit, MailBoxOk, AttendanceOk, VipOk,
                          MissionOk, LordInfoBack, RankingRewardOk})
            if (engine::ControlButton* button = find(popup)) return button;
        return nullptr;
    }
    void TapBar(const std::string& member) { Tap(hub_->GetTopBar()->GetNode(member)); }
    engine::ControlButton* Button(const std::string& member) const {
        return dynamic_cast<engine::ControlButton*>(hub_->GetMember(member));
    }

    // The requests of that id the server received.
    int Received(ServerProtocol::command_t id) const {
        int n = 0;
        for (const auto& request : server_.Transport().Requests())
            if (ServerProtocol::GetCommand(request) == id) ++n;
        return n;
    }

    // The notice dialogs shown over the hub (their kinds), in order.
    std::vector<int> Notices() const {
        std::vector<int> kinds;
        if (hub_ == nullptr) return kinds;
        for (engine::Node* child : hub_->getChildren())
            if (auto* notice = dynamic_cast<NoticePopUpUI*>(child)) kinds.push_back(notice->GetKind());
        return kinds;
    }
    // Taps the OK of the notice shown (the centre one of a one-button notice).
    void TapNoticeOk() {
        NoticePopUpUI* notice = Notice();
        ASSERT_NE(notice, nullptr);
        Tap(notice->IsTwoButtons() ? notice->GetOkButton() : notice->GetCenterOkButton());
    }
    NoticePopUpUI* Notice() const {
        for (engine::Node* child : hub_->getChildren())
            if (auto* notice = dynamic_cast<NoticePopUpUI*>(child)) return notice;
        return nullptr;
    }

    engine::testing::EngineHarness harness_;
    std::shared_ptr<testsupport::TestAccountBook> book_ = std::make_shared<testsupport::TestAccountBook>();
    mutable testsupport::LobbyTestServer server_{book_};
    testsupport::TestAccount sample_;
    TestLobbyServices services_;
    Delivered delivered_;
    LobbyLayer* layer_ = nullptr;  // while its scene runs
    LobbyUI* hub_ = nullptr;       // retained
};

}  // namespace lobby_ui_test
