// What a reward cube gave (popup kind 36, "PopUp" 74 open, 75 close), for two callers: the lobby's cube
// page after a cube was opened (SetPopUp: the reward the lobby server drew from it) and the multiplayer
// result after a match that won a cube (SetMultiRewardPopUp: the cube itself as the prize). One OK
// button; while it is shown the popup takes every touch first and hands it to that button.
//
// A multiplayer prize clears the session's result-pending flag when it closes, or when it leaves the
// screen without closing, so that the end of the match never waits for a popup that is gone; a lobby
// cube reward does not touch the flag. The back key closes it as OK does, once its timeline has ended
// and while no system message is shown.
// Layout "common/ccbi/LobbyCubePopUp.ccbi", loader "CubeRewardPopUp". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultRows.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class CubeRewardPopUp : public PopUpBase {
public:
    static constexpr int kKind = 36;
    static constexpr int kOpenCode = 74;
    static constexpr float kNameFontSize = 30.0f;
    static constexpr float kCardHeight = 210.0f;

    static CubeRewardPopUp* create();
    ~CubeRewardPopUp() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The lobby's cube-open reward, from the cube of that 1-based "cube" row.
    void SetPopUp(int cubeRow);
    // The cube of that row won in a multiplayer match (first play or win).
    void SetMultiRewardPopUp(int cubeRow, bool firstPlay);

    void onBtn_ok(engine::Ref*, engine::ControlEvent);
    void keyBackClicked() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

    bool IsMultiPrize() const { return m_multiPrize; }
    bool IsTimelineEnded() const { return m_timelineEnded; }
    engine::ControlButton* GetOkButton() const { return _okButton; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    CubeRewardPopUp() : PopUpBase(kKind, kOpenCode) {}
    void Close();
    void RunTimeline(const char* name);
    void ShowName(const std::string& name);

    engine::ControlButton* _okButton = nullptr;
    engine::Label* _tTitle = nullptr;
    engine::Label* _tTitle_s = nullptr;
    engine::Label* _tDescription = nullptr;
    engine::Node* _nCardReward = nullptr;
    engine::Sprite* _cardBGSprite = nullptr;
    engine::Sprite* _cardSprite = nullptr;
    engine::Sprite* _cardFrameSprite = nullptr;
    engine::Label* _cardNameLabel = nullptr;
    engine::Label* _cardLevelShadowLabel = nullptr;
    engine::Label* _cardLevelLabel = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    engine::Node* _nReward = nullptr;
    engine::Sprite* _sReward = nullptr;
    engine::Label* _vRewardValue = nullptr;
    engine::Label* _vRewardCube = nullptr;
    engine::Sprite* _sCube = nullptr;

    bool m_multiPrize = false;
    bool m_timelineEnded = false;
    bool m_closed = false;
    bool m_okTouched = false;
};

// The reward cube a result gives the local player: the win cube, else the first-play cube (1-based
// "cube" rows, 0 = none). The result opens it on the play layer on its way out.
struct ResultCubePrize {
    int winCube = 0;
    int firstPlayCube = 0;

    static ResultCubePrize Of(const ResultRow& row) {
        return ResultCubePrize{row.winCube, row.firstPlayCube};
    }
    bool IsWon() const { return winCube != 0 || firstPlayCube != 0; }
    // Opens the cube reward popup on the session's play layer; true when it opened, so that the end of
    // the match waits for it (false, logged, when no popup could be shown; false with no cube).
    bool OpenOnPlayLayer() const;
};
