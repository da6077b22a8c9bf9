// Fakes and fixtures of the result screens' tests: reward services whose replies the test scripts and
// which answer on a later frame (as the lobby server's replies arrive), a session with a play layer and
// the result-pending flag, an owner that records callbacks, and a fixture with the shipped data, the
// sample atlases and the fakes installed.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultSession.h"
#include "Common/Classes/Game/UI/RewardServices.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace result_test {

// A request whose reply comes from the test's script, `delay` frames after the one it was made in; with
// the script empty the reply never comes (a lost reply).
class TimedPoll {
public:
    explicit TimedPoll(int done) : m_done(done) {}
    int Status() const {
        Settle();
        return m_status;
    }
    int Command() const {
        Settle();
        return m_command;
    }
    void Reset() {
        m_status = EServiceStatus::Pending;
        m_command = 0;
        ++resets;
    }
    // A request: pending with its command; the next scripted answer (if any) is due later.
    void Request(int kind) {
        m_status = EServiceStatus::Pending;
        m_command = kind;
        m_answering = !answers.empty();
        if (m_answering) {
            m_answer = answers.front();
            answers.pop_front();
        }
        m_due = engine::Director::getInstance().getFrameCount() + static_cast<std::uint64_t>(delay);
        ++requests;
    }
    // True once the reply of the last request has been handed out.
    bool Answered() const {
        Settle();
        return !m_answering && m_command == m_done;
    }

    std::deque<int> answers;  // EServiceStatus per request, in order
    int delay = 2;
    int requests = 0;
    int resets = 0;

private:
    void Settle() const {
        if (!m_answering || engine::Director::getInstance().getFrameCount() < m_due) return;
        m_answering = false;
        m_status = m_answer;
        m_command = m_done;
    }

    int m_done;
    mutable int m_status = EServiceStatus::Pending;
    mutable int m_command = 0;
    mutable bool m_answering = false;
    int m_answer = EServiceStatus::Pending;
    std::uint64_t m_due = 0;
};

class FakeRewardAccount : public IRewardAccount {
public:
    int GetStatus() const override { return poll.Status(); }
    int GetCommand() const override { return poll.Command(); }
    int GetResultCode() const override { return 0; }
    void ResetStatus() override { poll.Reset(); }
    void Update(float) override {}
    int GetCash() const override { return cash; }
    int GetUserLevel() const override { return userLevel; }
    int GetNation() const override { return nation; }
    int GetEmblemId() const override { return emblemId; }
    std::string GetCountryCode() const override { return countryCode; }
    int GetLordCardExperience(int cardId) const override { return cardId == lordCardId ? lordCardExp : 0; }
    bool IsExpBoostUsed() const override { return boostUsed; }
    int GetAutoMovingTarget() const override { return target; }
    void SetAutoMovingTarget(int value) override { target = value; }
    void QuickLogin(const std::string& language) override {
        logins.push_back(language);
        poll.Request(kCommandQuickLogin);
    }
    void UpdateOneMoreReward(int giftType, int amount) override {
        cash -= kOneMoreRewardCash;
        granted.emplace_back(giftType, amount);
    }
    void SetSystemTutorialStart(bool start) override { tutorialStarts.push_back(start); }

    int cash = 0;
    int userLevel = 1;
    int nation = 1;
    int emblemId = 0;
    std::string countryCode;
    int lordCardId = 0;
    int lordCardExp = 0;
    bool boostUsed = false;
    int target = EAutoMovingTarget::Lobby;
    std::vector<std::string> logins;
    std::vector<std::pair<int, int>> granted;
    std::vector<bool> tutorialStarts;
    TimedPoll poll{kCommandDone};
};

class FakeRewardLobby : public IRewardLobby {
public:
    int GetStatus() const override { return poll.Status(); }
    int GetCommand() const override { return poll.Command(); }
    int GetResultCode() const override { return 0; }
    void ResetStatus() override { poll.Reset(); }
    void Update(float) override {}
    void RequestSecondReward(std::uint32_t rewardId) override {
        secondRequests.push_back(rewardId);
        poll.Request(kCommandSecondReward);
    }
    // The drawn index comes with the reply, not before.
    int GetSecondRewardIndex() const override { return poll.Answered() ? secondIndex : kNoRewardIndex; }
    CubeOpenReward GetCubeReward() const override { return cubeReward; }
    const std::vector<_rewardInfo>& GetRewardList() const override { return rewards; }
    void FillTutorialRewardTemporary(bool first) override { filled.push_back(first); }
    void GetTutorialReward(bool, int, const std::vector<int>&) override {
        ++tutorialRequests;
        poll.Request(kCommandTutorialReward);
    }

    int secondIndex = 1;
    CubeOpenReward cubeReward;
    std::vector<_rewardInfo> rewards;
    std::vector<std::uint32_t> secondRequests;
    std::vector<bool> filled;
    int tutorialRequests = 0;
    TimedPoll poll{kCommandDone};
};

class FakeResultSession : public IResultSession {
public:
    engine::Node* GetPlayLayer() const override { return layer; }
    bool IsResultPending() const override { return pending; }
    void SetResultPending(bool on) override {
        pending = on;
        pendingWrites.push_back(on);
    }
    void LeaveMatch() override { ++leaves; }

    engine::Node* layer = nullptr;
    bool pending = false;
    std::vector<bool> pendingWrites;
    int leaves = 0;
};

// An owner of a child layer: records the callbacks it hears.
class RecordingOwner : public CallbackInterface {
public:
    void Callback(CallbackType code, engine::Ref* object) override {
        codes.push_back(code);
        if (onCallback) onCallback(code, object);
    }
    std::vector<int> codes;
    std::function<void(CallbackType, engine::Ref*)> onCallback;
};

// The sample atlases every result screen names frames from.
inline void LoadResultAtlases() {
    for (const char* atlas : {"card_set", "ingame_set", "dice_set", "popup_set", "icon_set", "lobby_set"}) {
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
            std::string("common/Atlas/") + atlas + ".plist"))
            << atlas;
    }
}

// The shipped data, the sample atlases, the fake account of the UI tests, the fake reward services and
// a fake session whose play layer is the screen's layer.
class ResultTest : public ui_test::ScreenTest {
protected:
    void SetUp() override {
        ui_test::ScreenTest::SetUp();
        LoadResultAtlases();
        SoundManager::Instance()->InitializeFromJSON(SoundManager::kSoundListFile);
        previousAccount_ = RewardServices::InstallAccount(&rewards_);
        previousLobby_ = RewardServices::InstallLobby(&lobby_);
        // The play layer sits at the window's centre, as the play scene's does.
        playLayer_ = engine::Layer::create();
        playLayer_->setPosition(engine::Vec2(400.0f, 240.0f));
        scene_->addChild(playLayer_);
        session_.layer = playLayer_;
        previousSession_ = ResultSession::Install(&session_);
        services_.account.userId = 7;
        services_.account.nickname = "Tester";
        services_.account.lordCard.cardId = 31;
        services_.account.lordCard.lordId = 1;
        services_.account.lordCard.level = 1;
        rewards_.lordCardId = 31;
        engine::AudioEngine::getInstance().takeRecording();
    }
    void TearDown() override {
        ResultSession::Install(previousSession_);
        RewardServices::InstallAccount(previousAccount_);
        RewardServices::InstallLobby(previousLobby_);
        PopUpManager::DestroyInstance();
        ui_test::ScreenTest::TearDown();
    }

    // The popup of that kind from the factory, unplaced.
    template <typename T>
    T* Make(int kind) {
        auto* popup = dynamic_cast<T*>(PopUpManager::Instance()->GetSpecificTypePopUp(kind, playLayer_));
        EXPECT_NE(popup, nullptr) << "kind " << kind;
        return popup;
    }

    // A tap at the middle of the node, as a finger gives it.
    void Tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        harness_.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    // The effect files played since the last call.
    static std::vector<std::string> PlayedEffects() {
        std::vector<std::string> files;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance().takeRecording())
            if (call.name == "playEffect" && !call.args.empty()) files.push_back(call.args.front());
        return files;
    }
    // The file a sound type plays (the recording is left empty).
    static std::string EffectOf(int type) {
        PlayedEffects();
        SoundManager::Instance()->PlayEffectSound(type);
        const std::vector<std::string> files = PlayedEffects();
        return files.empty() ? std::string() : files.front();
    }

    static std::string TextOf(const engine::Node* node) {
        const auto* label = dynamic_cast<const engine::Label*>(node);
        return label != nullptr ? label->getString() : std::string("<not a label>");
    }
    static std::string FrameOf(const engine::Node* node) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite != nullptr ? sprite->getDisplayFrameName() : std::string("<not a sprite>");
    }
    static bool Visible(const engine::Node* node) { return node != nullptr && node->isVisible(); }
    static std::string Text(const char* key) { return TextManager::Instance()->GetText(key); }

    // Frames until the predicate holds; false after the cap.
    bool StepUntil(const std::function<bool()>& predicate, int cap = 45 * 60) {
        return harness_.stepUntil(predicate, cap);
    }

    FakeRewardAccount rewards_;
    FakeRewardLobby lobby_;
    FakeResultSession session_;
    engine::Layer* playLayer_ = nullptr;

private:
    IRewardAccount* previousAccount_ = nullptr;
    IRewardLobby* previousLobby_ = nullptr;
    IResultSession* previousSession_ = nullptr;
};

}  // namespace result_test
