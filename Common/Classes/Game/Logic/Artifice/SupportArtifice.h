// The support artifices help their user as soon as they are drawn. SupportArtifice is their base: a
// card that needs no choice starts its result at once (WaitAction calls Invoke and returns 0).
//
//   id  class                        what Invoke does on the device
//    5  ProsperityArtifice           every own fortress pays its tribute to the user at once
//    6  RecoveryArtifice             every general of the user gains 30 HP
//   17  StartSoldierBonusArtifice    nothing but the 1-second wait (the rules grant the bonus)
//
// Warp (WarpArtifice) and upgrade (UpgradeFotressArtifice) let the player choose a cell, through
// CellChoiceArtifice. GL thread only.
#pragma once

#include "Common/Classes/Game/Logic/Artifice/Artifice.h"
#include "Common/Classes/Game/Logic/Artifice/BoardChoice.h"
#include "Common/Classes/Game/Logic/Artifice/ChoiceCountDown.h"

class SupportArtifice : public Artifice {
public:
    explicit SupportArtifice(int id) : Artifice(id) {}

    int WaitAction(bool local) override;
};

// The support cards whose user chooses a cell: the local player has 10 seconds, with the card's guide
// text; a touch that is not a drag and ends on a cell the card accepts chooses it (the click effect
// shows there); the count-down running out sends Rest. One choice per use; computer seats send theirs
// through the card's own choice operation.
class CellChoiceArtifice : public SupportArtifice {
public:
    static constexpr float kCountDownSeconds = 10.0f;

    void Clear() override;
    void Update(float dt) override;
    void TouchesBegan(const engine::TouchSet& touches) override;
    void TouchesMoved(const engine::TouchSet& touches) override;
    void TouchesEnded(const engine::TouchSet& touches) override;

    void SetCountDownUI(float seconds);
    void ReleaseCountDownUI();

    bool IsLocal() const { return m_local; }
    bool IsChosen() const { return m_chosen; }
    const ChoiceCountDown& GetCountDown() const { return m_countDown; }

protected:
    struct Rules {
        const char* guideKey;
        // The request for the cell at (x, y): (user, x, y).
        void (GameCommunicator::*request)(int, int, int);
        // Whether the choice removes the click effect (the upgrade) or turns the local user's camera to
        // the whole board (the warp).
        bool hideClickEffect;
        bool cameraToBoard;
    };

    CellChoiceArtifice(int id, const Rules& rules) : SupportArtifice(id), m_rules(rules) {}

    // The choice opens (state waiting, nothing chosen yet).
    void OpenChoice(bool local);
    // For the local player: the count-down and the guide.
    void StartLocalChoice();
    // Sends the cell at (x, y); (-10000, -10000) sends Rest. One choice per use.
    void SendChoice(int x, int y);
    // Whether a touch may choose that path cell.
    virtual bool Accepts(const engine::Vec2& cell) const = 0;

private:
    Rules m_rules;
    bool m_local = false;
    BoardTouch m_touch;
    ChoiceCountDown m_countDown;
    bool m_chosen = false;
};

class ProsperityArtifice : public SupportArtifice {
public:
    ProsperityArtifice() : SupportArtifice(EArtifice::Prosperity) {}

    void Invoke() override;
    // The soldiers the last Invoke added.
    int GetCollected() const { return m_collected; }

private:
    int m_collected = 0;
};

class RecoveryArtifice : public SupportArtifice {
public:
    static constexpr int kRecoveredHP = 30;

    RecoveryArtifice() : SupportArtifice(EArtifice::Recovery) {}

    void Invoke() override;
};

class StartSoldierBonusArtifice : public SupportArtifice {
public:
    StartSoldierBonusArtifice() : SupportArtifice(EArtifice::StartSoldierBonus) {}

    void Invoke() override;
};
