/*
 * Runs the shared course of the cards that act on one foreign fortress, with the differences
 * supplied by m_rules and PaintResult. WaitAction opens the choice, and a touch, the count-down or
 * an outside caller ends it in ChooseTheFortress, which sends one request or Rest. The reply then
 * sets the target anew and shows the result popup, and Invoke plays the effect and hands the board
 * to the derived card.
 */
#include "Common/Classes/Game/Logic/Artifice/ForeignFortressArtifice.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Engine/Base/Log.h"

std::vector<int> ForeignFortressArtifice::ChoosableFortresses() const {
    const GamePlayingData* match = Match();
    if (match == nullptr) return {};
    return BoardChoice::ForeignFortresses(*match, GetUser(), m_rules.smallestSize, m_rules.largestSize);
}

bool ForeignFortressArtifice::AvailableUse() const {
    // Asks the same list that the highlights and touches use, so a card counts as usable exactly
    // when something can be chosen.
    return !ChoosableFortresses().empty();
}

int ForeignFortressArtifice::WaitAction(bool local) {
    SetLocal(local);
    SetState(kWaiting);
    // Must be reset before the early exit below: with the flag still set from an earlier use,
    // ChooseTheFortress would log a warning and return without sending Rest.
    SetChoiceSent(false);
    if (!AvailableUse()) {
        ChooseTheFortress(0, kArtificeNoCell, kArtificeNoCell);
        return 1;
    }
    if (local) {
        ShowFortressChoicePopup();
        // A card with countDownInTutorial set gets the count-down in both cases; with it unset,
        // the count-down is left out while a tutorial runs.
        if (m_rules.countDownInTutorial || !IsTutorial()) SetCountDownUI(kCountDownSeconds);
        ShowGuide(m_rules.guideKey);
    }
    return 1;
}

void ForeignFortressArtifice::ShowFortressChoicePopup() {
    HighlightChoosable();
}

void ForeignFortressArtifice::TouchesEnded(const engine::TouchSet& touches) {
    engine::Vec2 cell;
    const int owner = TouchedChoice(touches, cell);
    // The choice stays open, so the player can touch again.
    if (owner == 0) return;
    ChooseTheFortress(owner, static_cast<int>(cell.x), static_cast<int>(cell.y));
}

void ForeignFortressArtifice::ChooseTheFortress(int owner, int x, int y) {
    if (IsChoiceSent()) {
        engine::logWarning("artifice %d: a second fortress choice after the first was sent; ignored",
                           GetID());
        return;
    }
    // Stopped first, so the count-down cannot run out later and make a second choice.
    ReleaseCountDownUI();
    if (Board() != nullptr) Board()->hideWarpClickEffect();
    Objects().Guide().Hide();
    SetTargetPlayer(owner);
    // Owner 0 is enough for Rest whatever the cell is; with a real owner, both coordinates must be
    // kArtificeNoCell.
    const bool none = (x == kArtificeNoCell && y == kArtificeNoCell) || owner == 0;
    if (none) {
        SendRest();
    } else {
        if (GameCommunicator* communicator = Communicator())
            (communicator->*m_rules.request)(GetUser(), owner, x, y);
        BoardChoice::ClearMarks(Board());
    }
    SetChoiceSent(true);
    if (m_rules.choiceSetsChooseDone) SetChooseDone(true);
}

void ForeignFortressArtifice::OnCountDownOver() {
    // Runs as the count-down's own callback, and ChooseTheFortress stops that same count-down from
    // inside it.
    ChooseTheFortress(0, kArtificeNoCell, kArtificeNoCell);
}

void ForeignFortressArtifice::UpdateFromReplyData(EReply::Type kind, IReplyData* reply) {
    BoardChoice::ClearMarks(Board());
    // The reader is called for the card's own reply kind alone; another kind, or a record of
    // another class, yields fortress 0 and ends the card.
    const Chosen chosen = kind == m_rules.replyKind ? m_rules.chosenIn(reply) : Chosen{};
    if (chosen.fortress == 0) {
        SetTarget(0);
        SetTargetPlayer(0);
        SetState(kDone);
        return;
    }
    SetTarget(chosen.fortress);
    // The reply's owner replaces the one stored at the choice. Both targets must be set before the
    // popup, which reads names, colours and size through them.
    SetTargetPlayer(chosen.target);
    ShowFortressResultPopup();
    SetState(kResult);
}

void ForeignFortressArtifice::ShowFortressResultPopup() {
    const GamePlayerData* user = PlayerData(GetUser());
    const GamePlayerData* target = PlayerData(GetTargetPlayer());
    const GameFortressData* fortress = GetTargetFortressData();
    ShowResultPopUp((Objects().PopUps().*m_rules.showResult)(
        user != nullptr ? user->GetLordData().GetLordID() : 0,
        target != nullptr ? target->GetLordData().GetLordID() : 0, ColourOf(GetUser()),
        ColourOf(GetTargetPlayer()), fortress != nullptr ? fortress->GetSize() : 0,
        Tables().GetFortressName(GetTarget())));
}

void ForeignFortressArtifice::Invoke() {
    // Done before the checks, so the local user's camera returns to the whole board even when the
    // card ends here.
    CameraToBoard(kCameraSeconds);
    const GameFortressData* fortress = GetTargetFortressData();
    const int target = GetTargetPlayer();
    if (fortress == nullptr || PlayerData(target) == nullptr || Board() == nullptr || Writer() == nullptr) {
        SetState(kDone);
        return;
    }
    Objects().Effects().Play(kFortressEffect, Objects().Pieces().getPosition(target), 0.0f);
    Objects().Pieces().SadPlayer(target);
    PaintResult(*fortress, target);
    StartInvoking();
}
