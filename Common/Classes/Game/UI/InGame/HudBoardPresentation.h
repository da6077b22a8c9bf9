// The board's presentation with the HUD's round counter: the board (MapLogic) makes its soldier-turn
// counter through CreateSoldierCounter, which reads an InGameSoldierCountUI, and shows the round through
// SetSoldierTurn. Everything else goes on to the presentation it wraps (castles, effects, sounds).
//
// The counter of a stage of fewer than three players is the small one. GL thread only.
#pragma once

#include "Common/Classes/Game/Logic/Map/BoardSeams.h"

class InGameSoldierCountUI;

class HudBoardPresentation : public IBoardPresentation {
public:
    // next: not owned, may be null; it must outlive this object.
    explicit HudBoardPresentation(IBoardPresentation* next);
    ~HudBoardPresentation() override;
    HudBoardPresentation(const HudBoardPresentation&) = delete;
    HudBoardPresentation& operator=(const HudBoardPresentation&) = delete;

    void AddCastle(int fortressId, const engine::Vec2& cell, const engine::Vec2& pixel, int tileDirection,
                   bool first) override;
    void ChangeCastleColor(int fortressId, int colour, int size, int oldColour, int oldSize,
                           bool animate) override;
    void PlayBoardEffect(int kind, const engine::Vec2& pixel, float scale) override;
    void PlayCloseFortress(const engine::Vec2& pixel, int tileDirection, int groupSize) override;
    void PlaySound(int soundId, float delay) override;
    void RunCastleAnimation(int fortressId, int state) override;
    void TintCastle(int fortressId, const engine::Color3B& tint, bool resetPosition) override;
    // A new counter (autoreleased, kept retained here), or null when its layout cannot be read.
    engine::Node* CreateSoldierCounter(bool fewPlayers) override;
    void SetSoldierTurn(int turn) override;

    InGameSoldierCountUI* GetCounter() const { return m_counter; }

private:
    IBoardPresentation* m_next;
    InGameSoldierCountUI* m_counter = nullptr;  // retained
};
