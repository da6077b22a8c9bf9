// The rock-paper-scissors show of a player conflict (popup kind 25, "PopUp" 52 open, 53 close): the
// two players, the amount the winner takes, and one versus round whose winner the rules decided. It
// closes at the end of the result timeline. Nothing in a match opens it.
//
// Layout "common/ccbi/RSPPopUp.ccbi", loader "RSPPopUp". GL thread only.
#pragma once

#include <array>
#include <utility>

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

class RSPPopUp : public MatchPopUpBase {
public:
    static constexpr int kKind = 25;
    static constexpr int kOpenCode = 52;
    // WINNER_TYPE.
    enum Winner { kLeft = 1, kRight = 2 };

    static RSPPopUp* create();
    bool init() override;

    void setPopUp(int leftPlayer, int rightPlayer, int winner);

    // The winner's and the loser's weapon for a draw: w = draw mod 3 + 1 beats w - 1 (0 is 3).
    static std::pair<int, int> Weapons(long draw);
    int GetStep() const { return m_step; }

private:
    struct Side {
        engine::Sprite* weapon = nullptr;
        engine::Sprite* lord = nullptr;
        engine::Label* speech = nullptr;
        engine::Sprite* nameTag = nullptr;
        engine::Label* userName = nullptr;
        std::array<engine::Sprite*, 4> reward{};
    };

    RSPPopUp();
    void setText();
    void setWeapon();
    void OnAnimationEnd(const std::string& name) override;
    void FillSide(Side& side, int player);

    int m_step = 6;
    int m_winner = kLeft;
    engine::Label* _tRock = nullptr;
    engine::Label* _tScissor = nullptr;
    engine::Label* _tPaper = nullptr;
    Side m_left;
    Side m_right;
};
