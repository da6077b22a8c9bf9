/*
 * Handles the offence cards aimed at a player, from the choice of the target to the effect on the
 * board. WaitAction opens a target popup for a local user, Update waits for it to close and passes
 * the selected player to ChooseThePlayer, and SendPlayerChoice sends the card's request or Rest.
 * The reply, not the selection, sets the target that Invoke later uses. The three cards at the end
 * add their own request, reply record and effect.
 */
#include "Common/Classes/Game/Logic/Artifice/OffenceArtifice.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Engine/Base/Log.h"

// ---------------------------------------------------------------------------------------------------
// OffenceArtifice

void OffenceArtifice::Clear() {
    Artifice::Clear();
    // The player cards rely on this reset: WaitAction leaves the flag alone, so a card used again
    // without Clear would have its choice ignored.
    m_choiceSent = false;
}

const GamePlayerData* OffenceArtifice::GetTargetPlayerData() const {
    return PlayerData(GetTarget());
}

const GameFortressData* OffenceArtifice::GetTargetFortressData() const {
    const GamePlayingData* match = Match();
    // Reads the target as a fortress id, where GetTargetPlayerData reads the same field as a
    // player; which one is right depends on the card.
    return match != nullptr ? match->GetFortressData(GetTarget()) : nullptr;
}

int OffenceArtifice::WaitAction(bool local) {
    if (local) ShowPlayerChoicePopup();
    // Follows the popup call because that call leaves the state at kChoosing, while Update polls
    // the popup in kWaiting alone.
    SetState(kWaiting);
    if (local && GetPopUp() == nullptr) ChooseThePlayer(0);  // no popup can ask: no target
    return 1;
}

void OffenceArtifice::ShowPlayerChoicePopup() {
    std::shared_ptr<IArtificeTargetPopUp> popUp = Objects().PopUps().ShowSelectArtificeTarget(GetID());
    if (popUp != nullptr) {
        // The tutorial settings are copied before the hold, since the move below leaves popUp
        // empty. Later changes have to be passed on separately, as StealArtifice does.
        popUp->SetEnable(IsEnable());
        popUp->SetLimitTargetIndex(GetLimitTargetIndex());
    }
    HoldPopUp(std::move(popUp));
    SetState(kChoosing);
}

void OffenceArtifice::Update(float dt) {
    if (GetState() == kIdle) return;
    Artifice::Update(dt);
    if (GetState() != kWaiting || !IsHeldPopUpClosed()) return;
    const auto* choice = dynamic_cast<const IArtificeTargetPopUp*>(GetPopUp().get());
    // Copied out as a number before the release, because choice points into the popup. A popup of
    // another class gives 0, which leads to Rest.
    const int target = choice != nullptr ? choice->GetSelectedPlayer() : 0;
    ReleasePopUp();
    ChooseThePlayer(target);
}

bool OffenceArtifice::IsValidTargetPlayer(int target) const {
    const GamePlayingData* match = Match();
    // For user 2, targets 0 and 2 are refused, and so is a number with no player in the match. The
    // Invoke methods below repeat this test, because the target may have left by then.
    return target != 0 && target != GetUser() && match != nullptr && match->ExistentPlayerData(target);
}

template <typename Send>
void OffenceArtifice::SendPlayerChoice(int target, Send send) {
    // Keeps one use to one request, even if a popup and another caller both choose.
    if (m_choiceSent) {
        engine::logWarning("artifice %d: a second choice (player %d) after the first was sent; ignored",
                           GetID(), target);
        return;
    }
    // Set before anything is sent, so a call that came back in here while sending would be
    // ignored.
    m_choiceSent = true;
    GameCommunicator* communicator = Communicator();
    if (!IsValidTargetPlayer(target)) {
        // Target 0 is the ordinary way to choose nobody and passes quietly; another invalid number
        // is logged, and both send Rest.
        if (target != 0)
            engine::logWarning("artifice %d: player %d cannot be aimed at; no target", GetID(), target);
        SendRest();
    } else if (communicator != nullptr) {
        send(*communicator, target);
    }
    Objects().UI().hideSpeech(CurrentPlayer());
}

// ---------------------------------------------------------------------------------------------------
// Steal

void StealArtifice::Clear() {
    OffenceArtifice::Clear();
    m_stolen = 0;
}

void StealArtifice::ChooseThePlayer(int target) {
    // send runs inside SendPlayerChoice before it returns, so capturing this is enough.
    SendPlayerChoice(target, [this](GameCommunicator& c, int who) { c.Steal(GetUser(), who); });
    // Set even when the choice became Rest or was ignored as a second one.
    SetChooseDone(true);
}

void StealArtifice::UpdateFromReplyData(EReply::Type kind, IReplyData* reply) {
    const auto* steal = kind == EReply::Steal ? dynamic_cast<const StealReplyData*>(reply) : nullptr;
    // A reply of another kind or class gives target 0 and amount 0, and Invoke then ends the card
    // without an effect.
    SetTarget(steal != nullptr ? steal->target : 0);
    m_stolen = steal != nullptr ? steal->amount : 0;
    SetState(kDone);
}

void StealArtifice::Invoke() {
    const int target = GetTarget();
    if (!IsValidTargetPlayer(target)) {
        SetState(kDone);
        return;
    }
    IGamePieces& pieces = Objects().Pieces();
    const int user = GetUser();
    pieces.SadPlayer(target);
    pieces.HappyPlayer(user);
    // With 3 stolen, three soldiers travel from the target's piece to the user's panel. With 0
    // there is no effect and the moods end up reversed: the user sad, the target happy.
    if (m_stolen >= 1) {
        Objects().Effects().PlayAcquireSoldier(pieces.getPosition(target), m_stolen, 0,
                                               Objects().UI().GetPlayerUiPos(user));
        pieces.SadPlayer(target);
        pieces.HappyPlayer(user);
    } else {
        pieces.SadPlayer(user);
        pieces.HappyPlayer(target);
    }
    // Starts the invoke wait last, once the effects are under way; the early exit above goes
    // straight to kDone instead.
    StartInvoking();
}

void StealArtifice::SetEnable(bool enable) {
    // The base keeps the value for a popup opened later, and the next line passes it to one
    // already open. With no popup held, the cast yields null and nothing more happens.
    OffenceArtifice::SetEnable(enable);
    if (auto* popUp = dynamic_cast<IArtificeTargetPopUp*>(GetPopUp().get())) popUp->SetEnable(enable);
}

void StealArtifice::SetLimitTargetIndex(int target) {
    OffenceArtifice::SetLimitTargetIndex(target);
    if (auto* popUp = dynamic_cast<IArtificeTargetPopUp*>(GetPopUp().get()))
        popUp->SetLimitTargetIndex(target);
}

// ---------------------------------------------------------------------------------------------------
// General disease

void GeneralDiseaseArtifice::ChooseThePlayer(int target) {
    SendPlayerChoice(target, [this](GameCommunicator& c, int who) { c.GeneralDisease(GetUser(), who); });
}

void GeneralDiseaseArtifice::UpdateFromReplyData(EReply::Type kind, IReplyData* reply) {
    const auto* disease =
        kind == EReply::GeneralDisease ? dynamic_cast<const GeneralDiseaseReplyData*>(reply) : nullptr;
    // The target is all that is taken from the record; no reply, or the wrong one, leaves 0 for
    // Invoke to refuse.
    SetTarget(disease != nullptr ? disease->target : 0);
    SetState(kDone);
}

void GeneralDiseaseArtifice::Invoke() {
    const int target = GetTarget();
    if (!IsValidTargetPlayer(target)) {
        SetState(kDone);
        return;
    }
    // The number shown is the constant kShownLoss, not an amount from the reply.
    Objects().Effects().PlayDecreaseLife(Objects().Pieces().getPosition(target), kShownLoss, 0.0f);
    Objects().Pieces().SadPlayer(target);
    StartInvoking();
}

// ---------------------------------------------------------------------------------------------------
// Pass out

void PassOutArtifice::ChooseThePlayer(int target) {
    // Unlike Steal, this card does not set choose-done after the choice.
    SendPlayerChoice(target, [this](GameCommunicator& c, int who) { c.PassOut(GetUser(), who); });
}

void PassOutArtifice::UpdateFromReplyData(EReply::Type kind, IReplyData* reply) {
    const auto* passOut = kind == EReply::PassOut ? dynamic_cast<const PassOutReplyData*>(reply) : nullptr;
    SetTarget(passOut != nullptr ? passOut->target : 0);
    SetState(kDone);
}

void PassOutArtifice::Invoke() {
    const int target = GetTarget();
    // Covers both a reply without a target and a player who is no longer in the match: the card
    // finishes with no effect and no wait.
    if (!IsValidTargetPlayer(target)) {
        SetState(kDone);
        return;
    }
    Objects().Effects().Play(kPassOutEffect, Objects().Pieces().getPosition(target), 0.0f);
    Objects().Pieces().SadPlayer(target);
    StartInvoking();
}
