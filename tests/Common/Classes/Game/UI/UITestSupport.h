// Fakes and fixtures of the UI framework and session tests: a recording scene flow, a count-down that
// expires on a later tick, online services whose replies the test gives (on a later frame, as the real
// ones arrive), and a harness fixture with the shipped texts and tables loaded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Game/UI/PopUp/CountDownWidget.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Testing/EngineHarness.h"

namespace ui_test {

// ---- the scene flow

class RecordingFlow : public IScreenFlow {
public:
    int GetGameType() const override { return gameType; }
    // The name and arguments are joined into one string, so ReadyGame(1, 7, 0) is recorded as
    // "ReadyGame 1 7 0" and a test can compare call, values and order together.
    void ReadyGame(int type, int gameId, int option) override {
        calls.push_back("ReadyGame " + std::to_string(type) + " " + std::to_string(gameId) + " " +
                        std::to_string(option));
    }
    // The suffix appears for a true flag alone: ChangeScene(3, true) gives "ChangeScene 3 tip",
    // with false "ChangeScene 3".
    void ChangeScene(int next, bool withTip) override {
        calls.push_back("ChangeScene " + std::to_string(next) + (withTip ? " tip" : ""));
    }
    void ShowLoginScene() override { calls.push_back("ShowLoginScene"); }
    void ShowIntroScene(int id) override { calls.push_back("ShowIntroScene " + std::to_string(id)); }
    void ShowGameRoomScene(int gameId, int value) override {
        calls.push_back("ShowGameRoomScene " + std::to_string(gameId) + " " + std::to_string(value));
    }
    // Gives the same holder whoever the player is and notes the player apart from calls, so asking
    // for the node does not disturb the recorded sequence.
    engine::Node* GetCountDownNode(int player) override {
        lastCountDownPlayer = player;
        return holder;
    }

    int gameType = 1;
    // A plain pointer with no reference of its own; whoever sets it must keep the node alive.
    engine::Node* holder = nullptr;
    int lastCountDownPlayer = -99;
    std::vector<std::string> calls;
};

// Installs a flow for the lifetime of the object.
class ScopedFlow {
public:
    // Install returns the flow that was in place, and the destructor puts it back. Nested objects
    // must therefore end in reverse order, and the given flow must outlive this object.
    explicit ScopedFlow(IScreenFlow* flow) : m_previous(ScreenFlow::Install(flow)) {}
    ~ScopedFlow() { ScreenFlow::Install(m_previous); }

private:
    IScreenFlow* m_previous;
};

// ---- the count-down

// Counts down on the scheduler and, at expiry, posts "CountDown" "0" with a payload object of its own,
// then removes itself, as the HUD's count-down does.
class FakeCountDown : public CountDownWidget {
public:
    // The reference from new is handed to the autorelease pool, so the widget lasts only if the
    // caller retains it or adds it to a parent.
    static FakeCountDown* create() {
        auto* widget = new FakeCountDown();
        widget->init();
        widget->autorelease();
        ++made;
        return widget;
    }
    ~FakeCountDown() override { engine::safeRelease(m_payload); }
    // Keeps the arguments for the test and leaves the expiry to the scheduler, so the post does
    // not come from inside show.
    void show(float seconds, int type, int player) override {
        shownSeconds = seconds;
        shownType = type;
        shownPlayer = player;
        scheduleOnce(&FakeCountDown::expire, seconds);
    }
    // Unscheduling comes first so that a hidden count-down posts nothing. The flag tells this end
    // from an expiry, which also removes the node but leaves hidden false. The removal is last, as
    // it may free the widget.
    void hide() override {
        hidden = true;
        unschedule(&FakeCountDown::expire);
        removeFromParentAndCleanup(true);
    }
    // Lets a listener recognise this widget's post by object identity, since another count-down's
    // payload may also read "0". Null until the expiry.
    const engine::Ref* GetExpiryPayload() const override { return m_payload; }
    void CountFor(int closeCode) override { countsFor = closeCode; }
    void expire(float) {
        // A listener or the removal below may drop the last outside reference; this one keeps the
        // members valid until release, after which nothing may touch the object.
        retain();
        engine::String* payload = engine::String::create("0");
        // Stored before the post, so that a listener asking GetExpiryPayload during the
        // notification already gets the object it was sent.
        engine::safeAssign(m_payload, payload);
        engine::NotificationCenter::getInstance().postNotification("CountDown", payload);
        removeFromParentAndCleanup(true);
        release();
    }

    float shownSeconds = -1.0f;
    int shownType = -1;
    int shownPlayer = -2;
    bool hidden = false;
    int countsFor = 0;
    // Runs on from test to test within one process, so compare it with a value read beforehand.
    static inline int made = 0;

private:
    FakeCountDown() = default;
    engine::String* m_payload = nullptr;
};

// ---- the services

// A poll whose reply the test gives.
class ScriptedPoll {
public:
    // done is the command value that a reply will show in place of the request's own.
    explicit ScriptedPoll(int done) : m_done(done) {}
    int status = EServiceStatus::Pending;
    int command = 0;
    int result = 0;
    // A request: pending, the request's command.
    void Request(int kind) {
        // The result of an earlier reply stays readable until the next Reply; a request changes
        // just the status and the command.
        status = EServiceStatus::Pending;
        command = kind;
    }
    // The reply arrives.
    void Reply(int replyStatus, int code = 0) {
        // The command changes along with the status: after Leave it is 10, after the reply it is
        // m_done. Code that polls can thus tell a finished request from one still under way by
        // either value.
        status = replyStatus;
        command = m_done;
        result = code;
    }
    // Back to pending with no command, keeping the result. The count lets a test check how often a
    // reply was taken up.
    void Reset() {
        status = EServiceStatus::Pending;
        command = 0;
        ++resets;
    }
    int resets = 0;

private:
    int m_done;
};

// The getters return public fields the test sets. The requests append a line to requests and,
// where an answer is due, make the poll pending until the test calls poll.Reply.
class FakeAccount : public IAccountService {
public:
    int GetUserId() const override { return userId; }
    std::string GetNickname() const override { return nickname; }
    int GetOwnValue() const override { return ownValue; }
    AccountLordCard GetSelectedLordCard() const override { return lordCard; }
    int GetEquippedCupId() const override { return equippedCup; }
    // Any cup but the equipped one has level 0: with equippedCup 3 and cupLevel 5, cup 3 gives 5
    // and cup 4 gives 0.
    int GetCupLevel(int cupId) const override { return cupId == equippedCup ? cupLevel : 0; }
    std::vector<AccountGeneralCard> GetDeck() const override { return deck; }
    int GetStatus() const override { return poll.status; }
    int GetCommand() const override { return poll.command; }
    int GetResultCode() const override { return poll.result; }
    void ResetStatus() override { poll.Reset(); }
    void Update(float) override { ++updates; }
    bool HasEnergy() const override { return energy; }
    bool IsTutorialMarked() const override { return tutorialMark; }
    bool IsLobbyConnected() const override { return lobbyConnected; }
    std::string GetBlockReasonKey() const override { return blockReason; }
    long long GetBlockSeconds() const override { return blockSeconds; }
    std::string GetServerMessage() const override { return serverMessage; }
    long long GetDeleteSecondsLeft() const override { return deleteSeconds; }
    void SetDelayTime(float seconds) override { delays.push_back(seconds); }
    // The call is recorded even when sends is false, but the poll then stays as it was, so a
    // caller waiting for a reply gets none. The leave requests do not look at sends.
    void Logout() override {
        requests.push_back("Logout");
        if (sends) poll.Request(9);
    }
    void Leave() override {
        requests.push_back("Leave");
        poll.Request(10);
    }
    void LeaveCancel() override {
        requests.push_back("LeaveCancel");
        poll.Request(11);
    }
    void HSPLeave(const std::string& member) override {
        requests.push_back("HSPLeave " + member);
        poll.Request(12);
    }
    // No answer belongs to this call, so the poll is left alone.
    void Clear() override { requests.push_back("Clear"); }

    int userId = 1;
    std::string nickname = "Tester";
    int ownValue = 0;
    AccountLordCard lordCard;
    int equippedCup = 0;
    int cupLevel = 0;
    std::vector<AccountGeneralCard> deck;
    bool energy = true;
    bool tutorialMark = false;
    bool lobbyConnected = true;
    bool sends = true;  // false: a request that sends nothing (as when not logged in)
    std::string blockReason;
    long long blockSeconds = 0;
    std::string serverMessage;
    long long deleteSeconds = 0;
    std::vector<float> delays;
    std::vector<std::string> requests;
    int updates = 0;
    ScriptedPoll poll{kCommandDone};
};

// Messages and replies are separate channels: Push does not touch the poll, and poll.Reply does
// not touch the queue.
class FakeLobby : public ILobbyService {
public:
    int GetStatus() const override { return poll.status; }
    int GetCommand() const override { return poll.command; }
    int GetResultCode() const override { return poll.result; }
    void ResetStatus() override { poll.Reset(); }
    void Update(float) override {}
    // First in, first out, and null once the queue is empty. The shared pointer keeps the message
    // alive after it has left the queue.
    std::shared_ptr<LobbyMessage> PopMessage() override {
        if (queue.empty()) return nullptr;
        auto message = queue.front();
        queue.pop_front();
        return message;
    }
    bool IsWebPageOpen() const override { return webPage; }
    void GetInvitedRoomInfo(int a, int b, int extra) override {
        requests.push_back("GetInvitedRoomInfo " + std::to_string(a) + " " + std::to_string(b) + " " +
                           std::to_string(extra));
        poll.Request(74);
    }
    // Clearing the lists is counted apart, so requests holds just the calls that expect an answer.
    void ClearMailList() override { ++mailCleared; }
    void ClearFriendList() override { ++friendsCleared; }

    void Push(LobbyMessage message) { queue.push_back(std::make_shared<LobbyMessage>(std::move(message))); }

    std::deque<std::shared_ptr<LobbyMessage>> queue;
    bool webPage = false;
    int mailCleared = 0;
    int friendsCleared = 0;
    std::vector<std::string> requests;
    ScriptedPoll poll{kCommandDone};
};

// Unlike the lobby's queue, messages here are taken by kind, so one that nobody asks for stays
// behind without blocking the others.
class FakeRoom : public IRoomService {
public:
    int GetStatus() const override { return poll.status; }
    int GetCommand() const override { return poll.command; }
    int GetResultCode() const override { return poll.result; }
    void ResetStatus() override { poll.Reset(); }
    void Update(float) override {}
    // Takes the oldest message of the kind and keeps the rest in order: from kinds 3, 5, 3, asking
    // for 5 leaves 3, 3. The pointer is copied before the erase, which invalidates the iterator,
    // and the loop ends there.
    std::shared_ptr<RoomMessage> TakeMessage(int kind) override {
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if ((*it)->kind != kind) continue;
            auto message = *it;
            queue.erase(it);
            return message;
        }
        return nullptr;
    }
    const RoomMatchSetup& GetMatchSetup() const override { return setup; }
    // The pointer leads into the clients vector, so adding clients while someone holds it may
    // leave it dangling. Null for an unknown id, which GetNameFromID turns into an empty name.
    const RoomClientInfo* GetClientInfo(int userId) const override {
        for (const RoomClientInfo& client : clients)
            if (client.userId == userId) return &client;
        return nullptr;
    }
    std::string GetNameFromID(int userId) const override {
        const RoomClientInfo* client = GetClientInfo(userId);
        return client != nullptr ? client->name : std::string();
    }
    void FinishLoadig() override { ++finishedLoading; }
    void InvitedJoinRoom() override {
        requests.push_back("InvitedJoinRoom");
        poll.Request(5);
    }
    // Recorded without making the poll pending, as is SetInvited: neither waits for a reply.
    void SetLastMapInfo(int gameId, int count) override {
        requests.push_back("SetLastMapInfo " + std::to_string(gameId) + " " + std::to_string(count));
    }
    void SetInvited(bool invited) override { requests.push_back(invited ? "SetInvited 1" : "SetInvited 0"); }

    // The reconnect record is optional and stays null for messages that carry none; the consumer
    // sees it as const.
    void Push(int kind, int value = 0, std::shared_ptr<const RoomReconnectRecord> record = nullptr) {
        auto message = std::make_shared<RoomMessage>();
        message->kind = kind;
        message->value = value;
        message->reconnect = std::move(record);
        queue.push_back(message);
    }

    std::deque<std::shared_ptr<RoomMessage>> queue;
    RoomMatchSetup setup;
    std::vector<RoomClientInfo> clients;
    int finishedLoading = 0;
    std::vector<std::string> requests;
    ScriptedPoll poll{kCommandDone};
};

class FakePlatform : public IPlatformServices {
public:
    void NotifyNetwork() override { ++notifies; }
    void SetLobbyInitialized(bool on) override {
        calls.push_back(on ? "LobbyInitialized 1" : "LobbyInitialized 0");
    }
    void DisconnectToLobbyServer() override { calls.push_back("DisconnectToLobbyServer"); }
    // Moves the process status to 1 at once and no further; a test plays the rest of the process
    // by writing hspStatus.
    void WithDrawHSP() override {
        calls.push_back("WithDrawHSP");
        hspStatus = 1;
    }
    int GetHSPProcessStatus() const override { return hspStatus; }
    void SetHSPProcessStatus(int status) override { hspStatus = status; }
    // A fixed number, so that a recorded request carrying it has a text known in advance.
    std::string GetHSPMemberNumber() const override { return "m-77"; }
    void SetPurchaseStatus(int status) override { purchaseStatus = status; }

    int notifies = 0;
    int hspStatus = 0;
    int purchaseStatus = 0;
    std::vector<std::string> calls;
};

// Installs the four fakes for the lifetime of the object.
class ScopedServices {
public:
    // The services receive pointers to this object's members, so it must stay alive while anything
    // may call them. The destructor installs null rather than what was there before, so two of
    // these must not overlap.
    ScopedServices() {
        OnlineServices::InstallAccount(&account);
        OnlineServices::InstallLobby(&lobby);
        OnlineServices::InstallRoom(&room);
        OnlineServices::InstallPlatform(&platform);
    }
    ~ScopedServices() {
        OnlineServices::InstallAccount(nullptr);
        OnlineServices::InstallLobby(nullptr);
        OnlineServices::InstallRoom(nullptr);
        OnlineServices::InstallPlatform(nullptr);
    }
    FakeAccount account;
    FakeLobby lobby;
    FakeRoom room;
    FakePlatform platform;
};

// ---- fixtures

// The shipped texts and tables (English) in TextManager and DataManager.
inline void LoadShippedData(const engine::testing::EngineHarness& harness) {
    std::string error;
    ASSERT_TRUE(DeploymentConfig::LoadAtStartup(harness.resourceRoot(), &error)) << error;
    ReleaseParserManager();
    ASSERT_TRUE(TextManager::Instance()->InitializeFromJSON("strings/", "systext.kxd", NOTIONAL_ENG, true));
    DataManager* data = DataManager::Instance();
    // The instance may still hold tables from an earlier load, so it is emptied and set up again
    // before reading.
    data->Destroy();
    data->Initialize();
    ASSERT_TRUE(data->InitializeFromJSON());
    ASSERT_TRUE(data->InitializeData());
}

inline void UnloadShippedData() {
    ReleaseParserManager();
    TextManager::DestroyInstance();
    DataManager::DestroyInstance();
}

// The fixture files of these tests ("common/ccbi/Z_ingameUiCountdown.ccbi"), searched before the assets.
inline void AddFixtureSearchPath() {
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    // The variable must be set by whoever runs the tests. Stopping here also keeps a null out of
    // the std::string below, which would be undefined behaviour.
    ASSERT_NE(source, nullptr);
    engine::FileUtils::getInstance().addSearchPath(std::string(source) +
                                                   "/tests/Common/Classes/Game/UI/fixtures/");
}

// A running scene with one layer, the shipped data, a recording flow and the fake services.
class ScreenTest : public ::testing::Test {
protected:
    // The flow and the services are already installed when this runs, since the members'
    // constructors did it.
    void SetUp() override {
        LoadShippedData(harness_);
        AddFixtureSearchPath();
        // Cleared after the loading, so that the log holds what the test itself causes.
        engine::clearAssertionLog();
        scene_ = harness_.runScene(engine::Scene::create());
        layer_ = engine::Layer::create();
        scene_->addChild(layer_);
        flow_.holder = engine::Node::create();
        // The flow keeps a bare pointer, so the holder gets a reference apart from the layer's and
        // survives being removed from it; TearDown gives it back.
        flow_.holder->retain();
        layer_->addChild(flow_.holder);
        CountDownWidget::SetFactory([]() -> CountDownWidget* { return FakeCountDown::create(); });
    }
    void TearDown() override {
        // The factory is static and would otherwise go on making fakes for later tests in the same
        // process.
        CountDownWidget::SetFactory(nullptr);
        engine::safeRelease(flow_.holder);
        IndicatorManager::DestroyInstance();
        SoundManager::DestroyInstance();
        // The texts and tables go last, after the managers above.
        UnloadShippedData();
    }

    // The recorded posts of one name, as their payload texts.
    std::vector<std::string> Posts(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& post : harness_.notifications())
            if (post.name == name) out.push_back(post.payload);
        return out;
    }

    engine::testing::EngineHarness harness_;
    RecordingFlow flow_;
    // Declared after flow_, so it is destroyed first and takes the flow out of use while flow_
    // still exists. Keep this order.
    ScopedFlow scopedFlow_{&flow_};
    ScopedServices services_;
    // Neither pointer owns its node: the layer is kept by the scene it was added to.
    engine::Scene* scene_ = nullptr;
    engine::Layer* layer_ = nullptr;
};

}  // namespace ui_test
