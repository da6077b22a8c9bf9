// A bankrupt local player's bet on the winner among the players still in the game (popup kind 31).
// It answers on its own notification "UserBettingPopUp": "64" when shown, "65" when it closes (a bet,
// the cancel button, the back key or the 10 seconds running out alike); it never posts "PopUp". The
// owner reads the player bet on (0: no bet). Candidates are the players still in the game but the
// local one, richest first, equal totals by turn-order priority.
// Layout "common/ccbi/UserBettingPopUp.ccbi", loader "UserBettingPopUp". GL thread only.
#pragma once

#include <array>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

class UserBettingPopUp : public MatchPopUpBase {
public:
    static constexpr int kKind = 31;
    static constexpr int kOpenCode = 64;
    static constexpr int kSeconds = 10;
    static constexpr const char* kNotification = "UserBettingPopUp";

    static UserBettingPopUp* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    const char* GetCloseNotification() const override { return kNotification; }

    void setPopUp();

    int GetChosenPlayer() const { return m_chosenPlayer; }
    int GetChoice() const override { return m_chosenPlayer; }
    int GetSecondsLeft() const { return m_secondsLeft; }
    const std::vector<int>& GetCandidates() const { return m_candidates; }
    // The candidates of the running match, in the order they are offered.
    static std::vector<int> Candidates();

    void onBtn_select(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_cancel(engine::Ref* sender, engine::ControlEvent event);

private:
    struct Slot {
        engine::Sprite* general = nullptr;
        engine::Label* rank = nullptr;
        engine::ControlButton* select = nullptr;
    };

    UserBettingPopUp();
    void PostClose() override;
    void UpdateCountDown(float);
    void FillSlot(const Slot& slot, int player);

    int m_chosenPlayer = 0;
    int m_secondsLeft = kSeconds;
    engine::Label* _tDescription = nullptr;
    engine::Label* _tCountDown = nullptr;
    engine::ControlButton* _btnCancel = nullptr;
    engine::Label* _tBettingCost = nullptr;
    engine::Node* _nPlayer_3 = nullptr;
    std::array<Slot, 3> m_three;
    engine::Node* _nPlayer_2 = nullptr;
    std::array<Slot, 2> m_two;
    std::vector<int> m_candidates;
    bool m_opened = false;
    bool m_closed = false;
};
