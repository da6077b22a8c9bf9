// The unification mission popup: a region's name, its mission text, the reward for completing it, the
// progress toward the goal and the mission's actor; plain (a tap anywhere closes it) or in its completed
// form (only OK closes it). It never removes itself: a close sets the closed flag and hides it, and its
// owner polls the flag, removes and releases it.
//
// Layout "common/ccbi/LobbyDadivedPopup.ccbi" (loader of the same name), timelines "open" and
// "complete". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

struct _CONQUEST_DATA;
namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class LobbyDadivedPopup : public engine::Layer,
                          public engine::LayoutMemberAssigner,
                          public engine::LayoutSelectorResolver,
                          public engine::LayoutNodeListener,
                          public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyDadivedPopup.ccbi";
    static constexpr const char* kLoaderName = "LobbyDadivedPopup";
    // Ahead of everything under it: the popup takes every touch but those on its own OK button.
    static constexpr int kTouchPriority = -256;

    static LobbyDadivedPopup* create();
    static LobbyDadivedPopup* Load(engine::Node* owner);
    ~LobbyDadivedPopup() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Fills the popup for that region ("conquest" row id). secondReward: the campaign was completed
    // before, so the second reward set applies; completed: the completed form; showChallenge: the
    // challenge note (shown from the lobby only). A region the table does not hold leaves it empty.
    void Set(int region, int progress, bool secondReward, bool completed, bool showChallenge);
    // Written by the owner before the popup enters the stage: only OK closes it (the tutorial).
    void SetTapCloseBlocked(bool blocked) { m_tapCloseBlocked = blocked; }
    bool IsClosed() const { return m_closed; }
    bool IsAnimating() const { return m_animating; }
    bool IsCompletedForm() const { return m_completed; }
    int GetRegion() const { return m_region; }

    // The mission text of a row: its kind's format filled with the row's numbers, the actor's name and
    // the goal; empty for a kind the table does not know, the key when the text does not take them.
    static std::string MissionText(const _CONQUEST_DATA& row);
    // The reward of the row (the second set when asked) on the popup's reward nodes.
    void SetReward(const _CONQUEST_DATA& row, bool secondReward);
    void SetProgress(int progress, int goal);

    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch*) override;
    void keyBackClicked() override;

    engine::ControlButton* GetOkButton() const { return _btnOk; }
    engine::Label* GetLabel(const std::string& name) const;
    engine::Node* GetNode(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyDadivedPopup();
    void Close();
    void SetMissionDescription(const _CONQUEST_DATA& row);

    bool m_animating = false;
    bool m_closed = false;
    bool m_completed = false;
    bool m_tapCloseBlocked = false;
    int m_region = 0;
    engine::LayoutAnimationManager* m_animations = nullptr;
    MemberTable m_members;
    engine::ControlButton* _btnOk = nullptr;
    engine::Label *_tDescription = nullptr, *_tFortressName = nullptr, *_tFortressNameBack = nullptr,
                  *_tRewardDesc = nullptr;
    engine::Node* _nCardReward = nullptr;
    engine::Sprite *_sFace = nullptr, *_cardBGSprite = nullptr, *_cardFrameSprite = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite *_sCharacterUpgradeHat = nullptr, *_sCharacterUpgradeCloth = nullptr;
    engine::Label *_cardNameLabel = nullptr, *_cardLevelShadowLabel = nullptr, *_cardLevelLabel = nullptr,
                  *_tCardCount = nullptr;
    engine::Node* _nReward = nullptr;
    engine::Sprite* _sReward = nullptr;
    engine::Label* _vRewardValue = nullptr;
    engine::Node* _nCubeName = nullptr;
    engine::Label* _tCubeName = nullptr;
    engine::Node* _nDoChallenge = nullptr;
    engine::Label *_tStaticDoChallenge = nullptr, *_tStaticDoChallengeBack = nullptr;
    engine::Node* _layerGradientProgress = nullptr;
    engine::Label *_tProgress = nullptr, *_tRegionComplete = nullptr, *_tStaticGuideMailBox = nullptr;
    engine::Sprite *_sGeneral = nullptr, *_sGeneral2 = nullptr;
};
