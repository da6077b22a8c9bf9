// The older single result popup (popup kind 21, "PopUp" 40 open, 41 close), which can show any ending
// the newer result popups show apart: the ranking of a multiplayer match, the result of a player who
// left, a plain loss, a scenario stage and a tutorial game, with the reward and lobby-target buttons. No
// step of a match opens it; it is made and opened by its kind.
//
// The tutorial form of stage 1002 claims its reward itself: it renews the session, asks for the reward
// and, once granted, leaves the match for the lobby; a failure asks whether to try again (Cancel leaves
// without the reward), so the end of the match never hangs on it. Every way out clears the session's
// result-pending flag, unless a cube reward popup is left open to clear it.
// Layout "common/ccbi/GameResultPopUp.ccbi", loader "GameResultPopUp". GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/GameResult/CubeRewardPopUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultRows.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultPanels.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Common/Classes/Game/UI/RewardServices.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine
class NoticePopUpUI;

class GameResultPopUp : public PopUpBase {
public:
    static constexpr int kKind = 21;
    static constexpr int kOpenCode = 40;
    // The winning kind of a tutorial game.
    static constexpr int kTutorialKind = 15;
    static constexpr int kRows = 4;
    static constexpr float kReplyTimeout = 30.0f;

    // The tutorial reward's request states.
    enum RequestState { WAIT_REWARD = 0, WAIT_LOGIN = 1, DONE = 2, NONE = 3, FAILED = 4 };

    struct Row {
        engine::Node* rank = nullptr;
        engine::Sprite* lordImage = nullptr;
        engine::Label* userName = nullptr;
        engine::Label* totalRankPoint = nullptr;
        engine::Label* rankPoint = nullptr;
        engine::Label* coin = nullptr;
        engine::Label* exp = nullptr;
        engine::Label* expBoost = nullptr;
        engine::Sprite* rankFrame = nullptr;
    };

    static GameResultPopUp* create();
    ~GameResultPopUp() override;
    bool init() override;
    void onExit() override;

    // A multiplayer ranking.
    void SetPopUp(int kind, const std::vector<RANKLIST>& rows, bool needGameLife);
    // The result of a player who left.
    void SetPopUp(const GameRewardReplyData& reward);
    // A plain loss: the points and experience, and the coins as the reward.
    void SetPopUp(int points, int experience, int reward);
    // A single game: a scenario stage, or a tutorial game (kind 15, with the game's map id).
    void SetPopUp(int kind, int id, bool won);
    // The tutorial reward's values.
    void SetTutorialInfo(bool flag, int value, const std::vector<int>& list);
    // One single-game reward.
    void SetWinningType(int kind, int id, int amount, bool full);
    void Update(float dt);

    void onBtn_ok(engine::Ref*, engine::ControlEvent);
    void onBtn_lord(engine::Ref*, engine::ControlEvent);
    void onBtn_general(engine::Ref*, engine::ControlEvent);
    void onBtn_StrengthenItem(engine::Ref*, engine::ControlEvent);
    void onBtn_ReturnLobby(engine::Ref*, engine::ControlEvent);
    void onBtn_OneMoreGame(engine::Ref*, engine::ControlEvent);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

    // ---- state (tests)
    bool IsTutorialMode() const { return m_tutorialMode; }
    int GetRequestState() const { return m_requestState; }
    bool IsCubeWon() const { return m_cube.IsWon(); }
    const Row& GetRow(int index) const { return m_rows[index]; }
    NoticePopUpUI* GetNotice() const { return m_notice; }

private:
    GameResultPopUp() : PopUpBase(kKind, kOpenCode) {}

    void RegisterMembers();
    void SetText();
    void SetLanking(const std::vector<ResultRow>& rows);
    void SetCubeReward(const std::vector<ResultRow>& rows);
    void SetAnimation(const std::vector<ResultRow>& rows);
    void AnimationCallBack(const std::string& name);
    void SetTextForSingle(int id);
    void SetLosingType(int id);
    void SetBackground(bool won);
    void ShowMultiButtons(bool shown);
    void Close();
    void RequestLogin();
    void RequestReward();
    void ShowFailure();
    void LeaveForLobby();
    int LocalRow(const std::vector<ResultRow>& rows) const;

    Row m_rows[kRows];
    engine::Node* _nMultiResult = nullptr;
    engine::Node* _nScenarioResult = nullptr;
    engine::Sprite* _rootSprite = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    engine::ControlButton* _btnOK = nullptr;
    engine::ControlButton* _btnExit = nullptr;
    engine::ControlButton* _btnSingleExit = nullptr;
    WinningPanels m_panels;
    engine::Sprite* _sSingelResult = nullptr;
    engine::Label* _tReward = nullptr;
    engine::Label* _tExpBoost = nullptr;
    engine::Label* _tResult = nullptr;
    engine::Label* _tTitle = nullptr;
    engine::Node* _nScenario_win = nullptr;
    engine::Node* _nScenario_lose = nullptr;
    engine::Sprite* _nScenario_lose_lord = nullptr;
    engine::Label* _nScenario_lose_text = nullptr;
    engine::Node* _nResult_GameLife = nullptr;
    engine::Node* _nResult_GameMoney = nullptr;
    engine::Node* _nResult_GameCash = nullptr;
    engine::Node* _nResult_GameLord = nullptr;
    engine::Node* _nResult_Cube = nullptr;
    engine::Node* _nResult_GamePeach = nullptr;
    engine::Label* _vGameLife = nullptr;
    engine::Label* _vGameMoney = nullptr;
    engine::Label* _vGameCash = nullptr;
    engine::Label* _vGamePeach = nullptr;
    engine::Node* _nResult_Tutorial = nullptr;
    engine::ControlButton* _btnSingleOK = nullptr;
    engine::Sprite* _sGameCube = nullptr;
    engine::Node* _nExit = nullptr;
    engine::Sprite* _sThirdRank = nullptr;
    engine::Sprite* _sFourthRank = nullptr;
    Row m_exit;
    engine::Node* _nCharacterUpgrade_exit = nullptr;
    engine::Sprite* _sCharacterUpgradeHat_exit = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth_exit = nullptr;
    engine::Node* _nMaxInventory = nullptr;
    engine::Label* _tMaxInventory = nullptr;
    engine::Label* _tStrong = nullptr;
    engine::Label* _tStrengthen = nullptr;
    engine::Label* _tLord = nullptr;
    engine::Label* _tGeneral = nullptr;
    engine::Label* _tMultiStrong = nullptr;
    engine::Label* _tMultiGeneral = nullptr;
    engine::Label* _tMultiLord = nullptr;
    engine::Label* _tMultiStrengthen = nullptr;
    engine::Node* _nMultiStrengthen = nullptr;
    engine::Label* _tReturnLobby = nullptr;
    engine::Label* _tOneMoreGame = nullptr;
    engine::ControlButton* _btnLord = nullptr;
    engine::ControlButton* _btnGeneral = nullptr;
    engine::ControlButton* _btnStrengthenItem = nullptr;
    engine::ControlButton* _btnReturnLobby = nullptr;
    engine::ControlButton* _btnOneMoreGame = nullptr;
    engine::Node* _nodeNeedGameLife = nullptr;

    bool m_tutorialMode = false;
    int m_mapId = 0;
    int m_requestState = NONE;
    float m_waited = 0.0f;
    bool m_spinning = false;
    ResultCubePrize m_cube;
    bool m_tutorialFlag = false;
    int m_tutorialValue = 0;
    std::vector<int> m_tutorialList;
    NoticePopUpUI* m_notice = nullptr;  // retained while its answer is awaited
    int m_failedState = NONE;
    bool m_closed = false;
    MemberTable m_members;
};
