// The result of a single-player scenario (popup kind 46, "PopUp" 96 open, 97 close): won or lost, the
// scenario's title, the player's lord with an experience gauge that fills to the lord's new experience
// (with level-up marks), the user experience earned with or without a boost, and the rewards the lobby
// server granted; after a defeat, the scenario's defeat picture and text and three shortcut buttons
// whose effects turn. OK (target 5) and the shortcuts (0 lord, 1 general, 2 strengthen items) store where
// the lobby goes next and close. OK is off while the gauge runs.
//
// The layout holds two panels of the per-panel nodes: suffix 1 for a win, 2 for a defeat; only the
// active one is filled.
// Layout "common/ccbi/GameResultPopUpSingle.ccbi", loader "GameResultPopUpSingle". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/GameResult/LordExpGauge.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Common/Classes/Game/UI/RewardServices.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class GameResultPopUpSingle : public PopUpBase {
public:
    static constexpr int kKind = 46;
    static constexpr int kOpenCode = 96;
    static constexpr const char* kGeneralUseNotification = "GeneralUsePopUp";
    static constexpr float kGaugeScale = 58.0f;
    static constexpr float kPortraitWidth = 200.0f;
    static constexpr int kBoostExp = 400;
    static constexpr float kGaugeDelay = 0.2f;
    static constexpr float kEffectTurnRate = 30.0f;
    static constexpr float kCardScale = 0.8f;

    struct Panel {
        engine::Sprite* lordImage = nullptr;
        engine::Node* upgrade = nullptr;
        engine::Sprite* upgradeHat = nullptr;
        engine::Sprite* upgradeCloth = nullptr;
        engine::Sprite* lordGauge = nullptr;
        engine::Label* lordGaugeText = nullptr;
        engine::Sprite* boostGauge = nullptr;
        engine::Sprite* boostDisable = nullptr;
        engine::Sprite* boostFrame = nullptr;
        engine::Label* boostText = nullptr;
        engine::Sprite* boostIcon = nullptr;
        engine::Sprite* levelUp = nullptr;
        engine::Label* userExp = nullptr;
        engine::Label* title = nullptr;
        engine::Label* subTitle = nullptr;
        engine::Label* result = nullptr;
    };

    static GameResultPopUpSingle* create();
    ~GameResultPopUpSingle() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // kind: the scenario's winning kind (EWinningType::Type); scenarioId: the stage's id; won: the first
    // winner is the local player.
    void SetPopUp(int kind, int scenarioId, bool won);
    void Update(float dt);
    // Stores the target (EAutoMovingTarget::Type) in the account and closes.
    void ClosePopUp(int target);

    void onBtn_ok(engine::Ref*, engine::ControlEvent);
    void onBtn_lord(engine::Ref*, engine::ControlEvent);
    void onBtn_general(engine::Ref*, engine::ControlEvent);
    void onBtn_StrengthenItem(engine::Ref*, engine::ControlEvent);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

    // ---- state (tests)
    int GetActivePanel() const { return m_panel; }
    const Panel& GetPanel(int index) const { return m_panels[index]; }
    int GetLordExp() const { return m_lordExp; }
    int GetUserExp() const { return m_userExp; }
    bool IsBoostUsed() const { return m_boostUsed; }
    const LordGaugeRun& GetGauge() const { return m_gauge; }
    bool IsTimelineEnded() const { return m_timelineEnded; }
    float GetDefeatEffectTime() const { return m_defeatEffectTime; }
    engine::ControlButton* GetOkButton() const { return _btnSingleOK; }
    engine::ControlButton* GetButton(int target) const;

private:
    GameResultPopUpSingle() : PopUpBase(kKind, kOpenCode) {}

    void RegisterMembers();
    void ShowReward(const _rewardInfo& reward);
    void doNotiUsePopUp(engine::Ref*);

    engine::ControlButton* _btnSingleOK = nullptr;
    engine::Label* _tReward = nullptr;
    engine::ControlButton* _btnLord = nullptr;
    engine::ControlButton* _btnGeneral = nullptr;
    engine::ControlButton* _btnStrengthenItem = nullptr;
    engine::Label* _tLord = nullptr;
    engine::Label* _tGeneral = nullptr;
    engine::Label* _tStrengthen = nullptr;
    engine::Label* _tStrong = nullptr;
    engine::Sprite* _sLordEffect = nullptr;
    engine::Sprite* _sGeneralEffect = nullptr;
    engine::Sprite* _sItemEffect = nullptr;
    engine::Node* _nResult_GameLife = nullptr;
    engine::Label* _vGameLife = nullptr;
    engine::Node* _nResult_GameMoney = nullptr;
    engine::Label* _vGameMoney = nullptr;
    engine::Node* _nResult_GamePeach = nullptr;
    engine::Label* _vGamePeach = nullptr;
    engine::Node* _nResult_GameCash = nullptr;
    engine::Label* _vGameCash = nullptr;
    engine::Node* _nResult_Cube = nullptr;
    engine::Sprite* _sGameCube = nullptr;
    engine::Node* _nResult_GameLord = nullptr;
    engine::Node* _nMaxInventory = nullptr;
    engine::Label* _tMaxInventory = nullptr;
    engine::Node* _nResult_Tutorial = nullptr;
    engine::Sprite* _nScenario_lose_lord = nullptr;
    engine::Label* _tScenario_lose_text = nullptr;
    Panel m_panels[2];

    int m_scenarioId = 0;
    int m_panel = 0;
    int m_lordExp = 0;
    int m_userExp = 0;
    bool m_boostUsed = false;
    LordGaugeRun m_gauge;
    float m_elapsed = 0.0f;
    float m_defeatEffectTime = 0.0f;
    bool m_timelineEnded = false;
    bool m_closed = false;
    MemberTable m_members;
};
