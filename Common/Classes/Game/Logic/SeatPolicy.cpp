/*
 * Maps an Action kind to the method that answers it, either as a decision through Decide or as
 * per-frame work through FollowUp, and returns false when the switch has no case for the kind. Ten
 * kinds have a decision and six of them also have a hook, so a kind Decide accepts can still get
 * false from FollowUp. The defence decisions below ask the seat for a card by invocation time and
 * then send one request through the seat, so each path through them answers the Action.
 */
#include "Common/Classes/Game/Logic/SeatPolicy.h"

#include "Common/Classes/Game/Logic/PlayerLogic.h"
#include "Common/Classes/Game/State/GamePlayingData.h"

namespace {

// Invocation times of the defences.
constexpr int kTimeArtificeDefence = 1;
constexpr int kTimeFortressDefence = 2;
constexpr int kTimeConfliction = 3;
constexpr int kTimeVolcano = 7;

using EAction = PlayerLogic::EAction;

}  // namespace

int SeatPolicy::Seat() const {
    return m_seat.GetPlayerIndex();
}

bool SeatPolicy::Decide(int actionKind) {
    switch (actionKind) {
        case EAction::Throw:
            Dice();
            return true;
        case EAction::FortressManagement:
            FortressManagement();
            return true;
        case EAction::PayTax:
            Confliction();
            return true;
        case EAction::ReplaceArtifice:
            ArtificeTaking();
            return true;
        case EAction::DefenceArtifice:
            ArtificeDefence();
            return true;
        case EAction::UseArtifice:
            Artifice();
            return true;
        case EAction::PayOrFight:
            BattleStart();
            return true;
        case EAction::ChooseGeneral:
            SelectGeneral();
            return true;
        case EAction::SiegeDefence:
            ArtificeFortressDefence();
            return true;
        case EAction::Volcano:
            Volcano();
            return true;
        default:
            return false;
    }
}

bool SeatPolicy::FollowUp(int actionKind) {
    switch (actionKind) {
        case EAction::Throw:
            DiceUpdate();
            return true;
        case EAction::FortressManagement:
            FortressManagementUpdate();
            return true;
        case EAction::PayTax:
            ConflictionUpdate();
            return true;
        case EAction::ReplaceArtifice:
            ArtificeTakingUpdate();
            return true;
        case EAction::DefenceArtifice:
            ArtificeDefenceUpdate();
            return true;
        case EAction::UseArtifice:
            ArtificeUpdate();
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// The decisions every policy takes alike

void SeatPolicy::Confliction() {
    // Cleared before the card check, so neither way out leaves general pairs from an earlier
    // decision in GetGeneralCandidates.
    m_candidates.clear();
    if (m_seat.CheckVolcanoDefenceArtifice(kTimeConfliction)) {
        m_seat.UseDefenceArtifice();
        return;
    }
    const int fortress = m_seat.GetCurrentFortressIndex();
    const GamePlayingData* match = m_seat.GetMatch();
    const GameFortressData* record = match != nullptr ? match->GetFortressData(fortress) : nullptr;
    // A missing match or fortress record gives a toll of 0, but the request is still sent so that
    // the Action gets its answer.
    m_seat.PayTax(fortress, record != nullptr ? record->GetTax() : 0);
}

void SeatPolicy::ArtificeDefence() {
    // The invocation time passed here picks the moment the card must suit; UseDefenceArtifice
    // takes no argument, so the check has to come first.
    if (m_seat.CheckVolcanoDefenceArtifice(kTimeArtificeDefence)) {
        m_seat.UseDefenceArtifice();
    } else {
        m_seat.EndAction();
    }
}

void SeatPolicy::ArtificeFortressDefence() {
    if (m_seat.CheckVolcanoDefenceArtifice(kTimeFortressDefence)) {
        m_seat.UseDefenceArtifice();
    } else {
        m_seat.DoNotUseImpregnable();
    }
}

void SeatPolicy::Volcano() {
    // Unlike the other defences, one request covers both outcomes: the result of the check is
    // passed on as its flag.
    m_seat.Volcano(m_seat.CheckVolcanoDefenceArtifice(kTimeVolcano));
}
