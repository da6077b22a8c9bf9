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

#include "Common/Classes/Game/Logic/PolicyRules.h"

class AIPlayerLogic;
class ICasinoPopUp;

class AIPlayerLogicState {
public:
    explicit AIPlayerLogicState(AIPlayerLogic* owner) : m_owner(owner) {}
    virtual ~AIPlayerLogicState() = default;
    AIPlayerLogicState(const AIPlayerLogicState&) = delete;
    AIPlayerLogicState& operator=(const AIPlayerLogicState&) = delete;

    // ---- decisions, one per Action (or cell choice)
    virtual void Dice() = 0;
    virtual void FortressManagement() = 0;
    virtual void Confliction();
    virtual void BattleStart() = 0;
    virtual void SelectGeneral() = 0;
    virtual void ArtificeTaking();
    virtual void Artifice();
    virtual void ArtificeDefence();
    virtual void CasinoEnd();
    virtual void ArtificeFortressDefence();
    virtual void Warp() = 0;
    virtual void Upgrade() = 0;
    virtual void Volcano();
    virtual void Recruiting() = 0;

    // ---- per-frame hooks
    virtual void DiceUpdate() {}
    virtual void FortressManagementUpdate() {}
    virtual void ConflictionUpdate() {}
    virtual void NominationUpdate() {}
    virtual void ArtificeTakingUpdate() {}
    virtual void ArtificeUpdate();
    virtual void ArtificeDefenceUpdate() {}
    virtual void RecruitingCenterUpdate() {}
    virtual void CasinoUpdate(ICasinoPopUp* popUp);
    virtual void LibraryUpdate() {}

    // Whether a despoil stage keeps that fortress below the largest size.
    bool CheckFortressManagement(int fortressId) const;

    bool GetBowlTurn() const { return m_bowlTurn; }
    const std::vector<GeneralPair>& GetGeneralCandidates() const { return m_candidates; }

protected:
    AIPlayerLogic& Owner() const { return *m_owner; }
    int Seat() const;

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
    std::vector<GeneralPair> m_candidates;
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
