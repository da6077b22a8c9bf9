#include "Common/Classes/Game/Logic/Artifice/DegradeFortressArtifice.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Engine/Base/Log.h"

void DegradeFortressArtifice::Clear() {
    if (m_paintPending) PaintFromRecord();
    FortressOffenceArtifice::Clear();
}

void DegradeFortressArtifice::Update(float dt) {
    // The reply was applied right after the card saw it: the record now holds the lowered fortress.
    if (m_paintPending) PaintFromRecord();
    FortressOffenceArtifice::Update(dt);
}

std::vector<int> DegradeFortressArtifice::ChoosableFortresses() const {
    const GamePlayingData* match = Match();
    if (match == nullptr) return {};
    return BoardChoice::ForeignFortresses(*match, GetUser(), kSmallestSize, EFortressSize::XLarge);
}

bool DegradeFortressArtifice::AvailableUse() const {
    return !ChoosableFortresses().empty();
}

int DegradeFortressArtifice::WaitAction(bool local) {
    SetLocal(local);
    SetState(kWaiting);
    SetChoiceSent(false);
    if (!AvailableUse()) {
        ChooseTheFortress(0, kArtificeNoCell, kArtificeNoCell);
        return 1;
    }
    if (local) {
        ShowFortressChoicePopup();
        SetCountDownUI(kCountDownSeconds);
        ShowGuide(kGuideKey);
    }
    return 1;
}

void DegradeFortressArtifice::ShowFortressChoicePopup() {
    HighlightChoosable();
}

void DegradeFortressArtifice::TouchesEnded(const engine::TouchSet& touches) {
    const engine::Vec2 cell = TouchedCell(touches);
    if (MapLogic::IsNoCell(cell) || Board() == nullptr || Match() == nullptr) return;
    const int fortress = Board()->getFortressIDForTouch(cell);
    const int owner = BoardChoice::OwnerIn(*Match(), ChoosableFortresses(), fortress);
    if (owner == 0) return;
    Board()->viewWarpClickEffect(cell);
    ChooseTheFortress(owner, static_cast<int>(cell.x), static_cast<int>(cell.y));
}

void DegradeFortressArtifice::ChooseTheFortress(int owner, int x, int y) {
    if (IsChoiceSent()) {
        engine::logWarning("artifice %d: a second fortress choice after the first was sent; ignored",
                           GetID());
        return;
    }
    ReleaseCountDownUI();
    if (Board() != nullptr) Board()->hideWarpClickEffect();
    Objects().Guide().Hide();
    SetTargetPlayer(owner);
    const bool none = (x == kArtificeNoCell && y == kArtificeNoCell) || owner == 0;
    if (none) {
        SendRest();
    } else {
        if (GameCommunicator* communicator = Communicator())
            communicator->DegradeFortress(GetUser(), owner, x, y);
        BoardChoice::ClearMarks(Board());
    }
    SetChoiceSent(true);
}

void DegradeFortressArtifice::OnCountDownOver() {
    ChooseTheFortress(0, kArtificeNoCell, kArtificeNoCell);
}

void DegradeFortressArtifice::UpdateFromReplyData(EReply::Type kind, IReplyData* reply) {
    BoardChoice::ClearMarks(Board());
    const auto* degrade =
        kind == EReply::DegradeFortress ? dynamic_cast<const DegradeFortressReplyData*>(reply) : nullptr;
    if (degrade == nullptr || degrade->fortress == 0) {
        SetTarget(0);
        SetTargetPlayer(0);
        SetState(kDone);
        return;
    }
    SetTarget(degrade->fortress);
    SetTargetPlayer(degrade->target);
    ShowDegradeFortressResultPopup();
    SetState(kResult);
}

void DegradeFortressArtifice::ShowDegradeFortressResultPopup() {
    const GamePlayerData* user = PlayerData(GetUser());
    const GamePlayerData* target = PlayerData(GetTargetPlayer());
    const GameFortressData* fortress = GetTargetFortressData();
    ShowResultPopUp(Objects().PopUps().ShowArtificeDegradeCastle(
        user != nullptr ? user->GetLordData().GetLordID() : 0,
        target != nullptr ? target->GetLordData().GetLordID() : 0, ColourOf(GetUser()),
        ColourOf(GetTargetPlayer()), fortress != nullptr ? fortress->GetSize() : 0,
        Tables().GetFortressName(GetTarget())));
}

void DegradeFortressArtifice::Invoke() {
    CameraToBoard(kCameraSeconds);
    const GameFortressData* fortress = GetTargetFortressData();
    const int target = GetTargetPlayer();
    if (fortress == nullptr || PlayerData(target) == nullptr || Board() == nullptr || Writer() == nullptr) {
        SetState(kDone);
        return;
    }
    Objects().Effects().Play(kFortressEffect, Objects().Pieces().getPosition(target), 0.0f);
    Objects().Pieces().SadPlayer(target);
    m_paintPending = true;
    StartInvoking();
}

void DegradeFortressArtifice::PaintFromRecord() {
    m_paintPending = false;
    const GameFortressData* fortress = GetTargetFortressData();
    if (fortress == nullptr || Board() == nullptr) return;
    const GamePlayerData* owner = fortress->GetOwnerPlayerData();
    Board()->changeFortressColor(fortress->GetFortressID(),
                                 owner != nullptr ? owner->GetColor() : EPlayerColor::None,
                                 fortress->GetSize(), true);
}
