// The unification campaign's reward popups. LobbyDadivedPopupAlert tells what unifying every region
// gives (a reward cube, a chosen dice or a random dice); a touch anywhere closes it. LobbyDadivedEventWin
// celebrates the last region unified, with the player's lord, the reward and the record; its OK closes
// it. Neither removes itself: a close sets the closed flag and hides it, and the owner polls the flag,
// removes and releases it.
//
// Layouts "common/ccbi/LobbyDadivedPopupAlert.ccbi" and "common/ccbi/LobbyDadivedEventWin.ccbi"
// (loaders of the same names). GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class LobbyDadivedPopupAlert : public engine::Layer,
                               public engine::LayoutMemberAssigner,
                               public engine::LayoutSelectorResolver,
                               public engine::LayoutNodeListener,
                               public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyDadivedPopupAlert.ccbi";
    static constexpr const char* kLoaderName = "LobbyDadivedPopupAlert";
    // The reward kinds it shows.
    static constexpr int kCube = 7;
    static constexpr int kDice = 12;
    // Ahead of everything under it: it takes every touch.
    static constexpr int kTouchPriority = -256;

    static LobbyDadivedPopupAlert* create();
    static LobbyDadivedPopupAlert* Load(engine::Node* owner);
    ~LobbyDadivedPopupAlert() override;
    bool init() override;

    // kind 7: the cube of that id; kind 12: the dice of that id, a random dice for id 0. allClear: every
    // region is unified (the reward that follows the completion).
    void SetPopUp(int kind, int id, bool allClear);
    bool IsClosed() const { return m_closed; }
    engine::Node* GetNode(const std::string& name) const;

    bool touchBegan(engine::Touch*) override { return true; }
    void touchEnded(engine::Touch*) override;
    void keyBackClicked() override;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyDadivedPopupAlert();

    bool m_closed = false;
    MemberTable m_members;
    engine::Node *_nRewardDice = nullptr, *_nRewardCard = nullptr, *_nRewardMoney = nullptr;
    engine::Sprite *_sRewardDice = nullptr, *_sRewardDiceRandom = nullptr, *_sRewardMoney = nullptr;
    engine::Sprite *_cardBGSprite = nullptr, *_cardSprite = nullptr, *_cardFrameSprite = nullptr;
    engine::Label *_cardNameLabel = nullptr, *_cardLevelShadowLabel = nullptr, *_cardLevelLabel = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite *_sCharacterUpgradeHat = nullptr, *_sCharacterUpgradeCloth = nullptr;
    engine::Label *_vRewardMoneyValue = nullptr, *_tDescription = nullptr;
};

class LobbyDadivedEventWin : public engine::Layer,
                             public engine::LayoutMemberAssigner,
                             public engine::LayoutSelectorResolver,
                             public engine::LayoutNodeListener,
                             public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyDadivedEventWin.ccbi";
    static constexpr const char* kLoaderName = "LobbyDadivedEventWin";
    // The reward kinds of the completion.
    static constexpr int kDice = 13;
    static constexpr int kCube = 6;

    static LobbyDadivedEventWin* create();
    static LobbyDadivedEventWin* Load(engine::Node* owner);
    ~LobbyDadivedEventWin() override;
    void onEnter() override;

    void Set(int lordId, int kind, int rewardId, int record);
    bool IsClosed() const { return m_closed; }
    engine::ControlButton* GetOkButton() const { return _btnOK; }
    engine::Node* GetNode(const std::string& name) const;
    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyDadivedEventWin();

    bool m_closed = false;
    MemberTable m_members;
    engine::Sprite *_sLord = nullptr, *_sLord2 = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite *_sCharacterUpgradeCloth = nullptr, *_sCharacterUpgradeHat = nullptr;
    engine::Node* _nCardReward = nullptr;
    engine::Sprite *_cardBGSprite = nullptr, *_cardSprite = nullptr, *_cardFrameSprite = nullptr;
    engine::Label *_cardNameLabel = nullptr, *_cardLevelShadowLabel = nullptr, *_cardLevelLabel = nullptr;
    engine::Node* _nCharacterUpgradeReward = nullptr;
    engine::Sprite *_sCharacterUpgradeHatReward = nullptr, *_sCharacterUpgradeClothReward = nullptr;
    engine::Node* _nReward = nullptr;
    engine::Sprite *_sRewardCube = nullptr, *_sRewardDice = nullptr;
    engine::Label* _vRewardValue = nullptr;
    engine::ControlButton* _btnOK = nullptr;
    engine::Label *_tStaticCelebration = nullptr, *_tStaticDoChallenge = nullptr,
                  *_tCompleteRankBack = nullptr, *_tCompleteRank = nullptr;
};
