// The decision policies of a computer seat. A policy answers each Action its controller hands it with a
// request (or a result) through the controller, and paces the hidden casino frame by frame.
//
// Four policies exist: the Idiot (a weaker pick against the person on this device, coin flips for a
// siege, never the largest fortress size), the Smart (the computer seats of online matches), the Genius
// (the Smart rules with its own warp cell and artifice targets aimed at the person on this device) and
// the Tutorial (the Idiot rules unless the tutorial's script says otherwise). The decisions that are the
// same in every policy are the base's.
//
// Random draws go through the match's random seam. GL thread only.
#pragma once

#include <memory>
#include <vector>

#include "Common/Classes/Game/Logic/SeatPolicy.h"

class AIPlayerLogic;

class AIPlayerLogicState : public SeatPolicy {
public:
    explicit AIPlayerLogicState(AIPlayerLogic* owner);

    void ArtificeTaking() override;
    void Artifice() override;
    void CasinoEnd() override;
    void ArtificeUpdate() override;
    void CasinoUpdate(ICasinoPopUp* popUp) override;

    // Whether a despoil stage keeps that fortress below the largest size.
    bool CheckFortressManagement(int fortressId) const;

    bool GetBowlTurn() const { return m_bowlTurn; }

protected:
    AIPlayerLogic& Owner() const { return *m_owner; }

    // The shared forms of the rules, with the points where the policies differ.
    void ThrowWithPerfectOneIn(long modulus);
    void ManageFortress(bool toLargest);
    void StartSiegeWhenThreeTimes(bool coinFlip);
    // pickThirdAgainstLocal: the Idiot names the third best against the person on this device.
    void PickGeneral(bool pickThirdAgainstLocal);
    // The warp cell: one lap less one step ahead.
    void WarpCell(bool genius);
    // Decision on the assigned cell choice with the fortress's cell, or no choice for id 0.
    void DecideCell(int fortressId);
    int BestOwnFortress(bool belowLargest) const;
    // The cells ahead for a warp: steps of them; the Genius warp cell also looks for the upgrade cell
    // and waits for a larger recruiting pot.
    PolicyRules::WarpQuery MakeWarpQuery(int steps, bool geniusCell) const;
    // The target of the drawn artifice, handed to the card, which sends the request.
    void ChooseArtificeTarget(int artificeId);
    // Whether the degrade card may lower a fortress of the largest size (not the Idiot's).
    virtual bool DegradesLargest() const { return true; }
    // Whether the offence cards aim at the person on this device first (the Genius).
    virtual bool AimsAtLocalUser() const { return false; }

private:
    AIPlayerLogic* m_owner;
    bool m_bowlTurn = true;
};

class IdiotAIPlayerLogicState : public AIPlayerLogicState {
public:
    using AIPlayerLogicState::AIPlayerLogicState;
    bool DegradesLargest() const override { return false; }
    void Dice() override;
    void FortressManagement() override;
    void BattleStart() override;
    void SelectGeneral() override;
    void Warp() override;
    void Upgrade() override;
    void Recruiting() override;
};

class SmartAIPlayerLogicState : public AIPlayerLogicState {
public:
    using AIPlayerLogicState::AIPlayerLogicState;
    void Dice() override;
    void FortressManagement() override;
    void BattleStart() override;
    void SelectGeneral() override;
    void Warp() override;
    void Upgrade() override;
    void Recruiting() override;
};

// The tutorial's computer seats: the Idiot rules; the lessons' scripted decisions replace some of them.
class TutorialAIPlayerLogicState : public IdiotAIPlayerLogicState {
public:
    using IdiotAIPlayerLogicState::IdiotAIPlayerLogicState;
    // The lessons' scripts by stage, round and seat (TutorialAIPlayerLogicState.cpp).
    void FortressManagement() override;
    void BattleStart() override;
    void SelectGeneral() override;
    void Upgrade() override;
    void Recruiting() override;
    int GetScriptStep() const { return m_step; }
    void SetScriptStep(int step) { m_step = step; }

private:
    int m_step = 0;
};

class GeniusAIPlayerLogicState : public SmartAIPlayerLogicState {
public:
    using SmartAIPlayerLogicState::SmartAIPlayerLogicState;
    bool AimsAtLocalUser() const override { return true; }
    void Dice() override;
    void Warp() override;
    // A general's effective strength at that health.
    static int GetRealability(int strength, int health);
};
