// Who plays first (popup kind 24, "PopUp" 48 open, 49 close): one card per player in turn order, an
// intro, a versus round the first player always wins, the order and an outro; each step waits until
// every card's timeline has ended, and the popup closes after the last "TurnOutro".
// Layout "common/ccbi/DecideTurnPopUp.ccbi", loader "DecideTurnPopUp"; the cards are DecideTurnItem.
// GL thread only.
#pragma once

#include <array>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

class DecideTurnItem;

class DecideTurnPopUp : public MatchPopUpBase {
public:
    static constexpr int kKind = 24;
    static constexpr int kOpenCode = 48;
    static constexpr float kUpdateInterval = 1.0f / 30.0f;

    static DecideTurnPopUp* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The first player's index; the second value is not read.
    void SetPopUp(int firstPlayer, int unused);

    // The signs of the versus round for a draw r (1-3): the first player's, and everybody else's.
    static std::pair<int, int> RpsSigns(int r);
    int GetStep() const { return m_step; }
    const std::vector<DecideTurnItem*>& GetCards() const { return m_cards; }
    int GetGraphMaximum() const { return m_graphMaximum; }

private:
    DecideTurnPopUp();
    void SetPlayer();
    void UpdateAni();
    void Update(float);
    bool AllIsAniEnd();
    void SetAnimation(const std::string& name, bool byResult);
    void SetResultForRPS();

    int m_step = 0;
    engine::Node* _nPlayer2 = nullptr;
    engine::Node* _nPlayer3 = nullptr;
    engine::Node* _nPlayer4 = nullptr;
    std::array<engine::Node*, 2> m_places2{};
    std::array<engine::Node*, 3> m_places3{};
    std::array<engine::Node*, 4> m_places4{};
    std::vector<DecideTurnItem*> m_cards;  // children of a group node, not retained
    int m_playerCount = 0;
    int m_firstPlayer = 0;
    int m_graphMaximum = 0;
    bool m_closed = false;
};
