// The story stage popup: one stage of a story world with its title, its mission and a progress bar, its
// reward, and the buttons to challenge the stage, to complete the mission at once for gold, or to close.
// Opened by the story area map for the clicked world and area, plainly or, after the server reported
// progress, with the bar moving from the old count to the new one. What a challenge means follows the
// stage's mission type: one of the four tutorial matches, a trip to the lobby page where the mission is
// done, or a story multiplayer match. Every decision goes to the target through Callback: 38 exit, 39
// exit after a completion, 40 play the story match, 42 complete with gold, 43 go to the lobby page
// stored in the story state, 57 open the energy popup.
//
// Layout "common/ccbi/StoryStagePopUp.ccbi", loader "StoryStagePopUp". GL thread only.
#pragma once

#include <functional>
#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine
class NoticePopUpUI;
struct _STORY_AREA_DATA;

class StoryStagePopUp : public engine::Layer,
                        public engine::LayoutMemberAssigner,
                        public engine::LayoutSelectorResolver,
                        public engine::LayoutNodeListener,
                        public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/StoryStagePopUp.ccbi";
    static constexpr const char* kLoaderName = "StoryStagePopUp";
    static constexpr CallbackType kExit = static_cast<CallbackType>(38);
    static constexpr CallbackType kExitAfterCompletion = static_cast<CallbackType>(39);
    static constexpr CallbackType kPlay = static_cast<CallbackType>(40);
    static constexpr CallbackType kCompleteWithGold = static_cast<CallbackType>(42);
    static constexpr CallbackType kGoToLobby = static_cast<CallbackType>(43);
    static constexpr CallbackType kOpenEnergy = static_cast<CallbackType>(57);
    static constexpr float kBarSpeed = 0.75f;  // of the bar's full width per second
    static constexpr int kEarlierWorldException = 60;
    static constexpr int kCashShopPage = 22;
    static constexpr int kNoPage = 35;
    static constexpr int kFirstTutorialMatch = 1001;
    static constexpr int kTextLimit = 255;

    // What a challenge does, by the stage's mission type.
    enum Challenge { CHALLENGE_TUTORIAL, CHALLENGE_LOBBY_PAGE, CHALLENGE_MATCH, CHALLENGE_NOTHING };
    static Challenge ChallengeOf(int missionType);
    // The gold price of completing a mission now: the full price for the part of the target not reached
    // (0 for a target of 0).
    static int PriceOf(int fullPrice, int target, int counter);

    static StoryStagePopUp* create();
    static StoryStagePopUp* Load(engine::Node* owner);
    ~StoryStagePopUp() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void SetPopUp(int world, int area, bool withProgress);
    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }
    void SetEnableButton(bool on);
    void SetComplate(bool done, bool single);
    void SetText();
    void SetButtonText();
    void toChallenge();
    void Update(float dt);

    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_complete(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_exit(engine::Ref* sender, engine::ControlEvent event);

    // How a tutorial match starts (the game manager's StartTutorial unless a test says otherwise).
    static void SetTutorialStarter(std::function<void(int gameId)> starter);

    int GetPrice() const { return m_price; }
    bool IsCompleted() const { return m_completed; }
    bool IsAnimating() const { return m_progress; }
    float GetCurrentScale() const { return m_currentScale; }
    float GetTargetScale() const { return m_targetScale; }
    int GetStoredPage() const { return m_page; }
    NoticePopUpUI* GetNotice() const { return m_notice; }
    engine::Node* GetMember(const std::string& name) const;
    engine::ControlButton* GetButton(const std::string& name) const;
    engine::Label* GetLabel(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    StoryStagePopUp();
    void SetBar(float scale);
    void SetDescription(const _STORY_AREA_DATA& row);
    void SetReward(const _STORY_AREA_DATA& row);
    void SetButtons(const _STORY_AREA_DATA& row);
    void ShowItem(const char* frame, float scale, const std::string& value, int colour);
    void RunAnimation(const std::string& name);
    void OnTimelineEnded(const std::string& name);
    void Send(CallbackType code);
    void CloseNotice();

    CallbackInterface* m_target = nullptr;
    int m_world = 0;
    int m_area = 0;
    bool m_progress = false;
    float m_targetScale = 0.0f;
    float m_currentScale = 0.0f;
    bool m_completed = false;
    int m_price = 0;
    int m_page = kNoPage;
    bool m_waitingAnswer = false;
    NoticePopUpUI* m_notice = nullptr;  // retained while open
    std::string m_timeline;
    engine::LayoutAnimationManager* m_animations = nullptr;
    MemberTable m_members;

    engine::Label *_tStage = nullptr, *_tChallenge = nullptr, *_tChallengeBack = nullptr,
                  *_tComplate = nullptr;
    engine::Label *_tProgress = nullptr, *_tDescription = nullptr, *_tReward = nullptr;
    engine::Node* _layerGradientProgress = nullptr;
    engine::Node* _nLordDescription = nullptr;
    engine::Label* _tLordDescription = nullptr;
    engine::Sprite* _sLord = nullptr;
    engine::Node* _nLordUpgrade = nullptr;
    engine::Sprite *_sLordUpgradeHat = nullptr, *_sLordUpgradeCloth = nullptr;
    engine::Node* _nStamp = nullptr;
    engine::Node* _nCardReward = nullptr;
    engine::Sprite *_sCardBG = nullptr, *_sFace = nullptr, *_sCardFrame = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite *_sCharacterUpgradeHat = nullptr, *_sCharacterUpgradeCloth = nullptr;
    engine::Label *_tCardName = nullptr, *_tCardLevelShadow = nullptr, *_tCardLevel = nullptr,
                  *_tCardCount = nullptr;
    engine::Node* _nGeneralReward = nullptr;
    engine::Sprite *_sGeneralClass = nullptr, *_sGeneralCardBg = nullptr, *_sGeneralFace = nullptr,
                   *_sGeneralCardFrame = nullptr, *_sGeneralNation = nullptr;
    engine::Label *_tGeneralName = nullptr, *_tGeneralInt = nullptr, *_tGeneralStr = nullptr,
                  *_tGeneralHp = nullptr;
    engine::Node* _nReward = nullptr;
    engine::Sprite* _sReward = nullptr;
    engine::Label* _vRewardValue = nullptr;
    engine::Node* _nRandomLord = nullptr;
    engine::Label* _tRandomLordGrade = nullptr;
    engine::Node* _nOK = nullptr;
    engine::Label* _tOK = nullptr;
    engine::ControlButton* _btnOK = nullptr;
    engine::Node* _nComplete = nullptr;
    engine::Label* _tComplete = nullptr;
    engine::ControlButton* _btnComplete = nullptr;
    engine::Label* _tNeedCash = nullptr;
    engine::Node* _nNeedGameLife = nullptr;
    engine::Label* _tNeedGameLife = nullptr;
    engine::Sprite* _sNeedGameLife = nullptr;
    engine::Node* _nClose = nullptr;
    engine::Label* _tClose = nullptr;
    engine::ControlButton *_btnClose = nullptr, *_btnExit = nullptr;
    engine::Node* _nOneButton = nullptr;
    engine::Label* _tOneButton = nullptr;
    engine::ControlButton* _btnOneButton = nullptr;
    engine::Node* _nOneButtonLife = nullptr;
    engine::Sprite* _sOneButtonLife = nullptr;
    engine::Label* _tOneButtonLife = nullptr;
};
