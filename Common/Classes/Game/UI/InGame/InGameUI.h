// The heads-up display of a match: one seat panel per UI position (InGameUiItem), the toll show (soldiers
// marching from the payer's side to the owner's), the winning-condition and end buttons, the wait
// indicator, the auto-play banner and the siege loss marks. Read from "common/ccbi/Z_InGameUI.ccbi"
// (loader "InGameUI").
//
// The rules and the seat controllers never touch a panel: they call the HUD with a player index, and the
// HUD forwards to the panel of that player's UI position (2 is always the local player's). It is the
// rules' in-game interface (IInGameUI) and has the calls the session makes of its HUD (GetNode, setPlayer,
// updatePlayer, showBankruptcy, GetCountDownNode).
//
// Soldier count (updatePlayer, once per frame): a change starts a count of 20 steps of a twentieth of the
// change, at least one soldier in the direction of the change and never past the true value, which is
// shown on the step after the twentieth; nothing counts while a toll shows. Ranking: total military, ties
// by turn order (the earlier first).
//
// Toll: state 0 -> 5 (the payer's "Player<n>_Give") -> 6 (the owner's "Player<n>_Get") -> 0 with the toll
// done flag on; each step on the end of the timeline before it. A toll whose timeline another timeline
// replaced ends at that timeline's end, toll done, so the rules never wait for a timeline that cannot end.
//
// Popup-open: true while a match popup is open, from the "PopUp" codes (PopUpOpenTracker). A popup whose
// close "PopUp" does not hear (a silent close, the two-button question's own notification) is forgotten
// when it leaves the screen ("PopUpGone"). The library, artifice and garden alerts (22, 24, 98) and the
// HUD's own winning-condition popup (58) may leave without a close; 2 s (2.5 s for 58) after they opened
// the HUD forgets that popup, and only that one.
//
// Leaving: the end button asks (scenario: notice 106) or marks the leave (tutorial); the back key asks
// notice 100 (or acts as the end button while it shows). The leave-requested flag follows the answer to
// the HUD's own question (yes: set, no: cleared) and the tutorial's skip question; other notices' answers
// leave it alone, and the back key is ignored only while a notice is on screen.
//
// Texts from the tables used as formats go through FormatString. GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/MatchPresentation.h"
#include "Common/Classes/Game/Models/LayoutModel.h"
#include "Common/Classes/Game/UI/InGame/PopUpOpenTracker.h"
#include "Engine/Controls/ControlEvents.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine
class GamePlayerData;
class GamePlayingData;
class InGameIndicator;
class InGameUiItem;
class InGameUiItemUse;
class NoticePopUpUI;

class InGameUI : public LayoutModel, public IInGameUI, public IOnlineMatchUI {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/Z_InGameUI.ccbi";
    static constexpr const char* kLoaderName = "InGameUI";
    static constexpr int kSeats = 4;
    static constexpr int kTaxSoldiers = 15;
    static constexpr int kTaxLines = 5;
    static constexpr int kLossMarks = 3;
    static constexpr int kWinningKinds = 16;
    static constexpr int kCountSteps = 20;
    static constexpr int kLowSoldiers = 9999;
    static constexpr int kIndicatorZOrder = 5;
    static constexpr int kNoticeZOrder = 2147483647;
    static constexpr int kQuitNotice = 100;
    static constexpr int kWinningConditionCode = 58;
    static constexpr float kAlertHold = 2.0f;
    static constexpr float kConditionHold = 2.5f;
    static constexpr float kWarningSeconds = 3.5f;
    enum TollState { kTollIdle = 0, kTollGiving = 5, kTollGetting = 6 };

    // One rank-list entry.
    struct PLAYERRANK {
        int points = 0;
        int uiPosition = -1;
    };

    static InGameUI* create();
    // Reads the HUD with owner as the reader's owner; null when the layout cannot be read.
    static InGameUI* Load(engine::Ref* owner);
    ~InGameUI() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;

    // ---- set-up
    // Makes the four panels and fills them from the match (kept: the match must outlive the HUD).
    void setPlayer(const GamePlayingData& match) override;
    // The same with the session's match.
    void setPlayer();
    void setText();
    // Every player's panel takes the colours of his seat.
    using engine::Node::setColor;
    void setColor();
    void setIndicator();

    // ---- the soldier count and ranking
    void updatePlayer(bool immediate) override;
    void updateRanking();
    void refreshTurnText();

    // ---- per-seat forwarding
    void SetTurn(int player, bool on) override;
    void ShowGeneralInfo(int player);
    void hideSpeech(int player) override;
    void showSpeechArtifice(int player, int artificeId, float seconds) override;
    void showSpeechStatUp(int player, int kind, const std::string& title, const std::string& text,
                          float seconds) override;
    void showSpeechShop(int player, int kind, const std::string& title, const std::string& text,
                        const std::string& picture, float seconds) override;
    void showSpeechRecruiting(int player, const std::string& title, const std::string& text,
                              const std::string& picture, float seconds);
    void showSpeechDiceEvent(int player, const std::string& text, const std::string& picture,
                             float seconds) override;
    void showSpeechInform(int player, const std::string& text, float seconds) override;
    void showSpeechOnemore(int player, const std::string& text, float seconds) override;
    void showExit(int player) override;
    void showAI(int player);
    void showBankruptcy(int player) override;
    void showGetArtifice(int player) override;
    void showGetMilitary(int uiPosition, int amount);
    void refreshGameItemSlot(const GamePlayerData& player);
    void SetUseGameItem(const GamePlayerData& player, int kind) override;
    void updateArtificeTag(const GamePlayerData& player);

    // ---- other operations
    void showEmoticon(int player, int emoticon) override;
    void hideAI(int player) override;
    void SetEmotionEnable(bool enable) override;
    void setAutoActive(bool on);
    bool GetJoin() const override;
    bool GetExit() const override;
    bool GetActiveAuto() const;
    void showWait(int type) override;
    void hideWait() override;
    void WinningCount(int kind, int count);
    const std::vector<int>& GetWinningCounts() const { return m_winningCounts; }
    // The count-down holder of the player's panel (-1: the current player's); null when there is none.
    engine::Node* GetCountDownNode(int player) override;
    engine::Vec2 GetPlayerUiPos(int player) const override;
    engine::Vec2 GetPlayerArtificeUiPos(int player) const;
    void SetIngameVolcano();

    // ---- the toll
    void showPayTax(int payer, int receiver, int tax, int size) override;
    void hidePayTax() override;
    bool IsPayTaxFinished() const override { return m_tollDone; }
    void setVisiblePayTax(bool visible);
    void setTaxSoldierColor(int colour);
    static void SetStickColor(engine::Sprite* sprite, int colour);

    // ---- warnings and marks
    void showAlarm(int kind, int player, int count, bool flag, int value) override;
    void SiegeBattleLose(int kind) override;

    // ---- per frame
    void UpdateFace(float dt);
    void SetTransefade();
    void SetLowMilitaryColor();
    void UpdateGameItem(float dt);
    void UpdatePopUpTimers(float dt);

    // ---- buttons and keys
    void onBtn_end(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_condition(engine::Ref* sender, engine::ControlEvent event);
    void keyBackClicked() override;

    // ---- notifications
    // IInGameUI: a popup code handed over directly ("1" for a popup that posts nothing).
    void doNotification(const std::string& value) override;
    void onPopUpNotification(engine::Ref* payload);
    void onPopUpGoneNotification(engine::Ref* payload);
    // Forgets the open popup of that opening code, in the HUD's list and in every panel's.
    void ForgetPopUp(int openCode);
    void onNoticeNotification(engine::Ref* payload);
    void onTutorialSkipNotification(engine::Ref* payload);
    void HandlePopUpCode(int code);
    void doEndNotification(int code);

    // ---- the session's side
    engine::Node* GetNode() override { return this; }

    // ---- read back
    InGameUiItem* GetItem(int uiPosition) const {
        return uiPosition >= 0 && uiPosition < kSeats ? m_items[uiPosition] : nullptr;
    }
    InGameUiItem* GetItemOfPlayer(int player) const;
    InGameUiItem* GetLocalItem() const { return GetItem(2); }
    const std::vector<PLAYERRANK>& GetRankList() const { return m_rank; }
    int GetPlayerCount() const { return m_playerCount; }
    int GetShownMilitary(int uiPosition) const;
    bool IsCounting(int uiPosition) const;
    int GetTollState() const { return m_tollState; }
    int GetTollReceiver() const { return m_tollReceiver; }
    bool IsPopUpOpen() const { return m_popUps.IsOpen(); }
    bool IsLeaveRequested() const { return m_leaveRequested; }
    // The tutorial rules read and clear the leave request.
    void SetLeaveRequested(bool requested) { m_leaveRequested = requested; }
    bool IsBettingOpen() const { return m_bettingOpen; }
    void SetBettingOpen(bool open) override { m_bettingOpen = open; }
    bool IsEmotionEnabled() const { return m_emoticonEnabled; }
    float GetPulse() const { return m_pulse; }
    bool IsFadeIn() const { return m_fadeIn; }
    bool IsLowSoldier(int uiPosition) const;
    InGameIndicator* GetIndicator() const { return m_indicator; }
    InGameUiItemUse* GetAutoPlayBanner() const { return m_autoBanner; }
    NoticePopUpUI* GetLeaveQuestion() const { return m_leaveQuestion; }
    engine::Node* GetConditionNode() const { return _nCondition; }
    engine::Label* GetConditionLabel() const { return _tCondition; }
    engine::Node* GetEndNode() const { return _endNode; }
    engine::ControlButton* GetEndButton() const { return _endButton; }
    engine::Label* GetEndLabel() const { return _endLabel; }
    engine::Node* GetTaxSoldierNode() const { return _nTaxSoldier; }
    engine::Node* GetTaxLine(int line) const {
        return line >= 1 && line <= kTaxLines ? _nTaxSoldierLine[line - 1] : nullptr;
    }
    engine::Sprite* GetTaxSoldier(int n) const {
        return n >= 1 && n <= kTaxSoldiers ? _sSoldierTax[n - 1] : nullptr;
    }
    engine::Sprite* GetTaxSoldierMeng(int n) const {
        return n >= 1 && n <= kTaxSoldiers ? _sSoldierTaxMeng[n - 1] : nullptr;
    }
    engine::Node* GetTaxNode() const { return _nTax; }
    engine::Label* GetTaxValueLabel() const { return _tTaxValue; }
    engine::Sprite* GetStick(int i) const { return i >= 0 && i < 4 ? _stickSprite[i] : nullptr; }
    engine::Sprite* GetBoard(int i) const { return i >= 0 && i < 2 ? _boardSprite[i] : nullptr; }
    engine::Node* GetLossMark(int seat, int n) const {
        return seat >= 1 && seat <= kSeats && n >= 1 && n <= kLossMarks ? _nloseSoldier[seat - 1][n - 1]
                                                                        : nullptr;
    }
    engine::Sprite* GetLossSoldier(int seat, int n) const {
        return seat >= 1 && seat <= kSeats && n >= 1 && n <= kTaxSoldiers ? _sloseSoidier[seat - 1][n - 1]
                                                                          : nullptr;
    }
    engine::Node* GetPlayerHolder(int uiPosition) const {
        return uiPosition >= 0 && uiPosition < kSeats ? _nPlayer[uiPosition] : nullptr;
    }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;

protected:
    void onTimelineEnded(const std::string& name) override;

private:
    InGameUI();
    void animationCallBack(const std::string& name);
    const GamePlayingData* Match() const;
    const GamePlayerData* Record(int player) const;
    // The turn-order position of the player seated at a UI position (a large number when none is).
    int OrderOfPosition(int uiPosition) const;
    void FinishToll();
    void EnableEndButton(bool enable);
    void Expire(int openCode, float seconds);
    void OpenQuestion(NoticePopUpUI* notice);
    bool IsLeaveQuestionOpen() const;

    const GamePlayingData* m_match = nullptr;
    InGameUiItem* m_items[kSeats] = {};  // retained
    std::vector<PLAYERRANK> m_rank;
    PopUpOpenTracker m_popUps;
    struct Expiry {
        int code;
        float left;
    };
    std::vector<Expiry> m_expiring;
    int m_playerCount = 0;
    int m_shown[kSeats] = {};
    int m_step[kSeats] = {};
    bool m_counting[kSeats] = {};
    int m_counter[kSeats] = {};
    int m_tollState = kTollIdle;
    int m_tollReceiver = 0;
    bool m_tollDone = false;
    InGameIndicator* m_indicator = nullptr;   // retained
    InGameUiItemUse* m_autoBanner = nullptr;  // retained
    float m_pulse = 1.0f;
    bool m_pulseFalling = true;
    bool m_fadeIn = true;
    float m_fadeTime = 0.0f;
    bool m_lowSoldier[kSeats] = {};
    std::vector<int> m_winningCounts;
    bool m_leaveRequested = false;
    bool m_bettingOpen = false;
    bool m_emoticonEnabled = false;
    NoticePopUpUI* m_leaveQuestion = nullptr;  // retained while the HUD's question waits for its answer

    engine::Node* _nCondition = nullptr;
    engine::Label* _tCondition = nullptr;
    engine::ControlButton* _btnCondition = nullptr;
    engine::Node* _nTaxSoldier = nullptr;
    engine::Node* _nTaxSoldierLine[kTaxLines] = {};
    engine::Sprite* _sSoldierTax[kTaxSoldiers] = {};
    engine::Sprite* _sSoldierTaxMeng[kTaxSoldiers] = {};
    engine::Node* _nTax = nullptr;
    engine::Label* _tTaxValue = nullptr;
    engine::Sprite* _stickSprite[4] = {};
    engine::Sprite* _boardSprite[2] = {};
    engine::Node* _endNode = nullptr;
    engine::ControlButton* _endButton = nullptr;
    engine::Label* _endLabel = nullptr;
    engine::Node* _nAutoPlayingAlarm = nullptr;
    engine::Node* _nAutoPlay = nullptr;
    engine::Node* _nPlayer[kSeats] = {};
    engine::Node* _nloseSoldier[kSeats][kLossMarks] = {};
    engine::Sprite* _sloseSoidier[kSeats][kTaxSoldiers] = {};
};
