// The result of a multiplayer match (popup kind 45, "PopUp" 40 open, 41 close).
//
// Filled once (SetPopUp) with the final ranking, or with the server's reward record of a player who left
// a running match, it shows in one pass the ranking page of the local player's place (page 5 for a
// player who left), the panel of the way the match was won and the result timeline. Then, in this
// order: the lord card's experience gauge fills (one gauge per second, with its level-ups), the rank-up
// notice opens when the player reached a new grade, then the reward casino; only when the casino reports
// that it is finished are the five buttons switched on. Each button stores in the account where the lobby
// goes next and closes the result; a reward cube won in the match opens the cube reward popup on the play
// layer on the way out and sets the session's result-pending flag, which that popup clears when it
// closes (the flag is cleared at once when there is no cube), so that the end of the match waits for it.
//
// The local player's row is the row of the account's user id (the player index), never found by name.
// With no such row the ranking is shown by place without gauges, cube or win.
//
// Layout "common/ccbi/GameResultPopUpMulti.ccbi", loader "GameResultPopUpMulti". GL thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/CubeRewardPopUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultRows.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/LordExpGauge.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultPanels.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine
class GameResultPopUpCasino;
class GameResultRankUp;

class GameResultPopUpMulti : public PopUpBase, public CallbackInterface {
public:
    static constexpr int kKind = 45;
    static constexpr int kOpenCode = 40;
    static constexpr const char* kGeneralUseNotification = "GeneralUsePopUp";
    static constexpr int kPages = 5;
    static constexpr int kLeavePage = 4;
    static constexpr int kRows = 4;
    // The lord gauge's horizontal scale when full.
    static constexpr float kGaugeScale = 58.0f;
    // The portrait's band height.
    static constexpr float kPortraitHeight = 185.0f;
    // The experience an active boost adds.
    static constexpr int kBoostExp = 400;
    // Degrees per second the button effects turn.
    static constexpr float kEffectTurnRate = 30.0f;

    // The gauge phases.
    enum GaugePhase { GAUGE_RUNNING = 0, GAUGE_DONE = 1, GAUGE_IDLE = 2 };

    struct Page {
        engine::Node* rank[kRows] = {};
        engine::Sprite* lordImage[kRows] = {};
        engine::Label* userName[kRows] = {};
        engine::Label* rankPoint[kRows] = {};
        engine::Label* coin[kRows] = {};
        engine::Label* rewardExp = nullptr;
        engine::Node* upgrade[kRows] = {};
        engine::Sprite* upgradeHat[kRows] = {};
        engine::Sprite* upgradeCloth[kRows] = {};
        engine::Sprite* levelUp = nullptr;
        engine::Sprite* lordGauge = nullptr;
        engine::Label* lordGaugeText = nullptr;
        engine::Sprite* boostGauge = nullptr;
        engine::Sprite* boostDisable = nullptr;
        engine::Label* boostText = nullptr;
        engine::Sprite* vipGauge = nullptr;
        engine::Sprite* vipDisable = nullptr;
        engine::Label* vipText = nullptr;
        engine::Sprite* bonusGauge = nullptr;
        engine::Sprite* bonusDisable = nullptr;
        engine::Label* bonusText = nullptr;
        engine::Sprite* boostFrame = nullptr;
        engine::Sprite* vipFrame = nullptr;
        engine::Sprite* bonusFrame = nullptr;
        engine::Sprite* boostIcon = nullptr;
        engine::Sprite* emblem[kRows] = {};
        engine::Sprite* flag[kRows] = {};
        engine::Label* boostScore[kRows] = {};
        engine::Label* countryScore[kRows] = {};
        engine::Sprite* countryIcon[kRows] = {};
        engine::Sprite* boostScoreMark[kRows] = {};
        engine::Node* oak[kRows] = {};
        engine::Label* oakCount[kRows] = {};
        engine::Node* boost[kRows] = {};
        engine::Node* country[kRows] = {};
    };

    static GameResultPopUpMulti* create();
    ~GameResultPopUpMulti() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The final ranking: the winning kind (GamePlayingData::EWinning::Type), one row per player in ranking
    // order, whether the player lacks the game life for another game, the reward casino's values and the
    // new rank grade (0 = none).
    void SetPopUp(int kind, const std::vector<RANKLIST>& rows, bool needGameLife,
                  std::uint8_t firstRewardIndex, std::uint32_t secondRewardId,
                  const std::vector<_RewardItem>& items, int newGrade, bool oakMode);
    // The result of a player who left the running match, from the server's reward record.
    void SetPopUp(const GameRewardReplyData& reward);
    // The same with rows already read.
    void SetResult(int kind, const std::vector<ResultRow>& rows, bool needGameLife,
                   std::uint8_t firstRewardIndex, std::uint32_t secondRewardId,
                   const std::vector<_RewardItem>& items, int newGrade, bool oakMode);

    // 34 from the reward casino, 48 from the rank-up notice; any other code does nothing.
    void Callback(CallbackType type, engine::Ref* object) override;
    void Update(float dt);
    // Stores the target (EAutoMovingTarget::Type) in the account and closes the result.
    void ClosePopUp(int target);
    void SetEnalbeButton(bool on);
    // "_color1" to "_color4" for the colours 0-3, "" for any other.
    static std::string GetBankruptcyPlayerColor(int color);

    void onBtn_lord(engine::Ref*, engine::ControlEvent);
    void onBtn_general(engine::Ref*, engine::ControlEvent);
    void onBtn_StrengthenItem(engine::Ref*, engine::ControlEvent);
    void onBtn_ReturnLobby(engine::Ref*, engine::ControlEvent);
    void onBtn_OneMoreGame(engine::Ref*, engine::ControlEvent);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    // Custom properties addressed to the popup are taken and ignored.
    bool assignCustomProperty(engine::Ref* target, const std::string& name,
                              const engine::LayoutValue& value) override {
        return target == this;
    }
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

    // ---- state (tests)
    const Page& GetPage(int index) const { return m_pages[index]; }
    int GetPageIndex() const { return m_page; }
    // The index of the local player's row in the rows; -1 when no row is his.
    int GetLocalRow() const { return m_localRow; }
    int GetGaugePhase() const { return m_gaugePhase; }
    const LordGaugeRun& GetGauge() const { return m_gauge; }
    bool IsTimelineEnded() const { return m_timelineEnded; }
    bool IsCubePending() const { return m_cube.IsWon(); }
    int GetWinCube() const { return m_cube.winCube; }
    int GetFirstPlayCube() const { return m_cube.firstPlayCube; }
    bool IsMaxLevel() const { return m_maxLevel; }
    float GetEffectTime() const { return m_effectTime; }
    GameResultPopUpCasino* GetCasino() const { return m_casino; }
    GameResultRankUp* GetRankUp() const { return m_rankUp; }
    const WinningPanels& GetPanels() const { return m_panels; }
    engine::ControlButton* GetButton(int target) const;

private:
    GameResultPopUpMulti() : PopUpBase(0, kOpenCode) {}

    void RegisterMembers();
    void SetText();
    void SetLanking(const std::vector<ResultRow>& rows);
    void FillRow(Page& page, int r, const ResultRow& row);
    void FillGauges(Page& page, const ResultRow& row);
    void SetWinningType(int kind, const std::vector<ResultRow>& rows);
    void SetCubeReward(const std::vector<ResultRow>& rows);
    void SetAnimation(const std::vector<ResultRow>& rows);
    void AnimationCallBack(const std::string& name);
    void OpenNextStage();
    void SetGradeUp();
    void setRewardCasino();
    void doNotiUsePopUp(engine::Ref*);
    int FindLocalRow(const std::vector<ResultRow>& rows) const;

    Page m_pages[kPages];
    engine::Label* _tReturnLobby = nullptr;
    engine::Label* _tOneMoreGame = nullptr;
    engine::Label* _tMultiLord = nullptr;
    engine::Label* _tMultiGeneral = nullptr;
    engine::Label* _tMultiStrengthen = nullptr;
    engine::Label* _tMultiStrong = nullptr;
    engine::ControlButton* _btnReturnLobby = nullptr;
    engine::ControlButton* _btnOneMoreGame = nullptr;
    engine::ControlButton* _btnLord = nullptr;
    engine::ControlButton* _btnGeneral = nullptr;
    engine::ControlButton* _btnStrengthenItem = nullptr;
    engine::Node* _nMultiStrengthen = nullptr;
    engine::Node* _nodeNeedGameLife = nullptr;
    engine::Node* _nLoseList[3] = {};
    engine::Node* _nWinSpeech = nullptr;
    engine::Label* _tWinSpeech = nullptr;
    engine::Sprite* _sLeaveRank = nullptr;
    engine::Sprite* _sLordEffect = nullptr;
    engine::Sprite* _sGeneralEffect = nullptr;
    engine::Sprite* _sItemEffect = nullptr;
    WinningPanels m_panels;

    ResultCubePrize m_cube;
    bool m_timelineEnded = false;
    LordGaugeRun m_gauge;
    int m_page = 0;
    int m_localRow = -1;
    bool m_maxLevel = false;
    bool m_needGameLife = false;
    float m_effectTime = 0.0f;
    std::uint8_t m_firstRewardIndex = 0;
    std::uint32_t m_secondRewardId = 0;
    std::vector<_RewardItem> m_items;
    GameResultPopUpCasino* m_casino = nullptr;  // a child while shown
    GameResultRankUp* m_rankUp = nullptr;       // a child while shown
    int m_newGrade = 0;
    bool m_oakMode = false;
    int m_gaugePhase = GAUGE_IDLE;
    bool m_rankUpShown = false;
    bool m_casinoShown = false;
    bool m_closed = false;
    MemberTable m_members;
};
