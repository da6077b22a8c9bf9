// The reward casino, the last stage of the multiplayer result: three covered bowls; the bowl the player
// opens shows the match reward the server chose (whichever bowl it is). For 2 cash he may open a second
// bowl, which shows a second reward the lobby server draws on request: the session is renewed first
// (quick login), then the reward is asked for; a failure of either shows a notice whose OK repeats only
// the step that failed and whose Cancel finishes the casino with the first reward. Nothing is taken from
// the account before the lobby reports success. A plain layer the result loads as its child; it reports
// Callback(34, casino) to its owner when the player finishes.
//
// Reward indexes from the server are checked against the items there are: a first index outside them
// opens the bowl without a reward, a second one offers no second bowl (and takes nothing). A request
// without a reply for kReplyTimeout seconds counts as failed.
//
// Layout "common/ccbi/GameResultPopUpCasino.ccbi", loader "GameResultPopUpCasino". GL thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/Classes/Game/Communication/RewardRecords.h"
#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
}  // namespace engine
class GameResultPopUpCasinoItem;
class NoticePopUpUI;

class GameResultPopUpCasino : public engine::Layer,
                              public engine::LayoutMemberAssigner,
                              public engine::LayoutSelectorResolver,
                              public engine::LayoutNodeListener,
                              public CallbackInterface,
                              public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/GameResultPopUpCasino.ccbi";
    static constexpr const char* kLoaderName = "GameResultPopUpCasino";
    static constexpr int kBowls = 3;
    static constexpr float kReplyTimeout = 30.0f;

    // The request states of the second pick.
    enum RequestState { WAIT_LOGIN = 0, WAIT_REWARD = 1, LOGIN_FAILED = 2, REWARD_FAILED = 3, IDLE = 4 };

    static GameResultPopUpCasino* create();
    // Reads the casino with the node as the layout's owner; null when it cannot be read.
    static GameResultPopUpCasino* Load(engine::Node* owner);
    ~GameResultPopUpCasino() override;
    void onEnter() override;
    void onExit() override;

    void SetOwner(CallbackInterface* owner) { m_owner = owner; }
    // The server's index of the first pick's reward, the reward id of the second pick and the three items.
    void Set(std::uint8_t firstRewardIndex, std::uint32_t secondRewardId,
             const std::vector<_RewardItem>& items);
    // 33 from a bowl (the object is its boxed index): the pick on that bowl.
    void Callback(CallbackType type, engine::Ref* object) override;
    void Update(float dt);
    void setEnableButton(bool on);

    void onBtn_Finish(engine::Ref*, engine::ControlEvent);
    void onBtn_Onemore(engine::Ref*, engine::ControlEvent);

    // ---- state (tests)
    int GetPickCount() const { return m_pickCount; }
    int GetRequestState() const { return m_requestState; }
    int GetFirstBowl() const { return m_firstBowl; }
    int GetSecondRewardIndex() const { return m_secondRewardIndex; }
    GameResultPopUpCasinoItem* GetBowl(int k) const { return m_bowls[k]; }
    NoticePopUpUI* GetNotice() const { return m_notice; }
    const std::string& GetTimeline() const { return m_timeline; }
    engine::ControlButton* GetFinishButton() const { return _btnFinish; }
    engine::ControlButton* GetFinishWithOnemoreButton() const { return _btnFinishWithOnemore; }
    engine::ControlButton* GetOnemoreButton() const { return _btnOnemore; }
    engine::Label* GetCashLabel() const { return _vCash; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    GameResultPopUpCasino() = default;
    void Run(const char* timeline);
    void onTimelineEnded(const std::string& name);
    void selectBowl(int bowl);
    void Finish();
    void RequestLogin();
    void RequestReward();
    void ShowFailure();
    void StartSpinner();
    void StopSpinner();
    bool HasCashForOneMore() const;
    const _RewardItem* Item(int index) const;

    engine::Label* _tSelectBowlDesc = nullptr;
    engine::Node* _nBowl[kBowls] = {};
    engine::Node* _nFinishWithOnemore = nullptr;
    engine::ControlButton* _btnFinishWithOnemore = nullptr;
    engine::Label* _tFinishWithOnemore = nullptr;
    engine::Node* _nOneMore = nullptr;
    engine::ControlButton* _btnOnemore = nullptr;
    engine::Label* _tOnemore = nullptr;
    engine::Node* _nFinish = nullptr;
    engine::ControlButton* _btnFinish = nullptr;
    engine::Label* _tFinish = nullptr;
    engine::Label* _vCash = nullptr;
    engine::Label* _vOnemoreCost = nullptr;

    engine::LayoutAnimationManager* m_animations = nullptr;
    std::string m_timeline;
    GameResultPopUpCasinoItem* m_bowls[kBowls] = {};  // retained
    int m_pickCount = 0;
    std::uint8_t m_firstRewardIndex = 3;
    int m_secondRewardIndex = 3;
    bool m_secondGranted = false;
    int m_firstBowl = -1;
    std::uint32_t m_secondRewardId = 0;
    std::vector<_RewardItem> m_items;
    int m_requestState = IDLE;
    float m_waited = 0.0f;
    bool m_spinning = false;
    bool m_finished = false;
    CallbackInterface* m_owner = nullptr;
    NoticePopUpUI* m_notice = nullptr;  // retained while its answer is awaited
};
