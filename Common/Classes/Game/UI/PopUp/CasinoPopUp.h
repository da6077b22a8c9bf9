// The casino's double-or-nothing bowl game (popup kind 9, "PopUp" 50 open, 51 close): a right pick
// raises the prize from 5000 to 10000 to 20000 soldiers, a wrong pick loses everything, and after each
// right pick below the top the player may play on or stop. The outcome of every pick arrives as a
// reply; the seat controller calls the reply steps (Start, Stop, Bowl1, Bowl2) and, for the local human
// seat, takes the request a button left pending. A display-only popup (the other seats) never offers
// buttons or bowls and runs no count-down.
//
// Steps: 3 play on or stop, 4 shuffle, 9 bonus reveal, 5 pick a bowl, 6 show the pick, 7 settle,
// 1 and 2 the prize going up, 8 the end (closes with the winnings reached). A pending request blocks
// further touches until a reply step clears it (or the controller takes it), so a double touch sends one
// request. The 3-second count-down (type 2, "CountDownInCasino") acts as the stop button; only this
// popup's own count-down counts.
//
// Layout "common/ccbi/CasinoPopUp.ccbi", loader "CasinoPopUp". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

class CasinoPopUp : public MatchPopUpBase {
public:
    static constexpr int kKind = 9;
    static constexpr int kOpenCode = 50;
    static constexpr float kCountDownSeconds = 3.0f;
    static constexpr int kCountDownType = 2;
    static constexpr const char* kTimeOutNotification = "CountDownInCasino";
    // The pending request.
    enum Request { kNoRequest = 0, kPlayOn = 1, kStopRequest = 2, kBowl1 = 3, kBowl2 = 4, kBowl3 = 5 };
    static constexpr int kStagePrize[4] = {0, 5000, 10000, 20000};

    static CasinoPopUp* create();
    bool init() override;
    void onExit() override;

    void setPopUp(bool interactive, const std::string& lordResourceName);

    // The reply steps.
    void Start();
    void Stop();
    void Bowl1() { Bowl(1); }
    void Bowl2() { Bowl(2); }
    void Bowl3() { Bowl(3); }

    int GetStep() const { return m_step; }
    int GetStage() const { return m_stage; }
    int GetWinnings() const { return m_winnings; }
    int GetPendingRequest() const { return m_request; }
    void SetPendingRequest(int request) { m_request = request; }
    void SetWinningBowl(int bowl) { m_winningBowl = bowl; }
    // The bowl the lord's bonus reveals for the next pick (0 none).
    void SetBonusBowl(int bowl) { m_bonusBowl = bowl; }
    int GetBonusBowl() const { return m_bonusBowl; }
    bool IsBonusUsed() const { return m_bonusUsed; }
    bool IsInteractive() const { return m_interactive; }
    bool IsCountDownShown() const { return m_countDownShown; }

    void onBtn_start(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_stop(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_bowl1(engine::Ref* sender, engine::ControlEvent event) { onBowl(1); }
    void onBtn_bowl2(engine::Ref* sender, engine::ControlEvent event) { onBowl(2); }

private:
    CasinoPopUp();
    void Bowl(int bowl);
    void onBowl(int bowl);
    void updatePopUp();
    void OnAnimationEnd(const std::string& name) override;
    void setButtons(bool on);
    void bowlTouchEnable(bool on);
    void casinoResult(int bowl);
    void setText();
    void setCountDownUIInCasino(float seconds);
    void HideCountDownUIInCasino();
    void doNotificationInCasino(engine::Ref* payload);

    int m_stage = 1;
    int m_chosenBowl = 0;
    int m_winningBowl = 1;
    bool m_bonusUsed = false;
    engine::ControlButton* _btnStart = nullptr;
    engine::Label* _vBet = nullptr;
    engine::Sprite* _sIcon = nullptr;
    engine::ControlButton* _btnStop = nullptr;
    engine::Label* _tStop = nullptr;
    engine::ControlButton* _btnBowl1 = nullptr;
    engine::ControlButton* _btnBowl2 = nullptr;
    engine::Sprite* _sFocus_1 = nullptr;
    engine::Sprite* _sFocus_2 = nullptr;
    engine::Sprite* _sBall = nullptr;
    engine::Label* _vReward_3 = nullptr;
    engine::Sprite* _sRewardImage = nullptr;
    engine::Sprite* _sBoard_3 = nullptr;
    engine::Sprite* _sBoardAni_3 = nullptr;
    engine::Sprite* _sDealer = nullptr;
    engine::Sprite* _sEyeImage = nullptr;
    engine::Label* _tStaticBonusEye = nullptr;
    engine::Label* _tStaticBonus = nullptr;
    engine::Label* _tStaticActiveBonus = nullptr;
    engine::Node* _nodeBonusEffect = nullptr;
    int m_step = 0;
    int m_winnings = 0;
    int m_request = kNoRequest;
    bool m_interactive = false;
    int m_bonusBowl = 0;
    bool m_countDownShown = false;
};
