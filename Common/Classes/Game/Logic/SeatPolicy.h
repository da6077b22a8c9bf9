// What the policies of a seat that decides by itself share: the computer seats' (AIPlayerLogicState)
// and the local seat's automatic play (AutoLocalPlayerLogicState). A policy answers each Action its
// controller hands it with a request or a result through the controller, and has a per-frame hook for
// the Actions that wait on something. Which decision answers which Action is written here once; the
// decisions every policy takes alike (the defence cards, the toll, the fireguard) are this class's.
//
// GL thread only.
#pragma once

#include <vector>

#include "Common/Classes/Game/Logic/PolicyRules.h"

class ICasinoPopUp;
class PlayerLogic;

class SeatPolicy {
public:
    explicit SeatPolicy(PlayerLogic& seat) : m_seat(seat) {}
    virtual ~SeatPolicy() = default;
    SeatPolicy(const SeatPolicy&) = delete;
    SeatPolicy& operator=(const SeatPolicy&) = delete;

    // ---- decisions, one per Action (or cell choice)
    virtual void Dice() = 0;
    virtual void FortressManagement() = 0;
    // A toll-time card when the seat holds one (used at once), else the toll is paid.
    virtual void Confliction();
    virtual void BattleStart() = 0;
    virtual void SelectGeneral() = 0;
    virtual void ArtificeTaking() = 0;
    virtual void Artifice() = 0;
    // An attack-time defence card when the seat holds one (used at once), else the Action ends.
    virtual void ArtificeDefence();
    virtual void CasinoEnd() = 0;
    // A siege-time defence card when the seat holds one (used at once), else it is declined.
    virtual void ArtificeFortressDefence();
    virtual void Warp() = 0;
    virtual void Upgrade() = 0;
    // The fireguard when the seat holds one.
    virtual void Volcano();
    virtual void Recruiting() = 0;

    // ---- per-frame hooks
    virtual void DiceUpdate() {}
    virtual void FortressManagementUpdate() {}
    virtual void ConflictionUpdate() {}
    virtual void NominationUpdate() {}
    virtual void ArtificeTakingUpdate() {}
    virtual void ArtificeUpdate() {}
    virtual void ArtificeDefenceUpdate() {}
    virtual void RecruitingCenterUpdate() {}
    virtual void CasinoUpdate(ICasinoPopUp* /*popUp*/) {}
    virtual void LibraryUpdate() {}

    // Hands the Action (PlayerLogic::EAction) to its decision; false for an Action without one, which
    // the controller answers itself.
    bool Decide(int actionKind);
    // Runs the per-frame hook of the Action; false for an Action without one.
    bool FollowUp(int actionKind);

    const std::vector<GeneralPair>& GetGeneralCandidates() const { return m_candidates; }

protected:
    int Seat() const;
    std::vector<GeneralPair>& Candidates() { return m_candidates; }

private:
    PlayerLogic& m_seat;
    std::vector<GeneralPair> m_candidates;
};
