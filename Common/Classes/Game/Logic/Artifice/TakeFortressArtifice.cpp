#include "Common/Classes/Game/Logic/Artifice/TakeFortressArtifice.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Engine/Base/Log.h"

std::vector<int> TakeFortressArtifice::ChoosableFortresses() const {
    const GamePlayingData* match = Match();
    if (match == nullptr) return {};
    return BoardChoice::ForeignFortresses(*match, GetUser(), EFortressSize::Small, kLargestSize);
}

bool TakeFortressArtifice::AvailableUse() const {
    return !ChoosableFortresses().empty();
}

int TakeFortressArtifice::WaitAction(bool local) {
    SetLocal(local);
    SetState(kWaiting);
    SetChoiceSent(false);
    if (!AvailableUse()) {
        ChooseTheFortress(0, kArtificeNoCell, kArtificeNoCell);
        return 1;
    }
    if (local) {
        ShowFortressChoicePopup();
        if (!IsTutorial()) SetCountDownUI(kCountDownSeconds);
        ShowGuide(kGuideKey);
    }
    return 1;
}

void TakeFortressArtifice::ShowFortressChoicePopup() {
    HighlightChoosable();
}

void TakeFortressArtifice::TouchesEnded(const engine::TouchSet& touches) {
    const engine::Vec2 cell = TouchedCell(touches);
    if (MapLogic::IsNoCell(cell) || Board() == nullptr || Match() == nullptr) return;
    const int fortress = Board()->getFortressIDForTouch(cell);
    if (!LimitAllows(fortress)) return;
    const int owner = BoardChoice::OwnerIn(*Match(), ChoosableFortresses(), fortress);
    if (owner == 0) return;
    Board()->viewWarpClickEffect(cell);
    ChooseTheFortress(owner, static_cast<int>(cell.x), static_cast<int>(cell.y));
}

void TakeFortressArtifice::ChooseTheFortress(int owner, int x, int y) {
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
            communicator->TakeFortress(GetUser(), owner, x, y);
        BoardChoice::ClearMarks(Board());
    }
    SetChoiceSent(true);
    SetChooseDone(true);
}

void TakeFortressArtifice::OnCountDownOver() {
    ChooseTheFortress(0, kArtificeNoCell, kArtificeNoCell);
}

void TakeFortressArtifice::UpdateFromReplyData(EReply::Type kind, IReplyData* reply) {
    BoardChoice::ClearMarks(Board());
    const auto* take =
        kind == EReply::TakeFortress ? dynamic_cast<const TakeFortressReplyData*>(reply) : nullptr;
    if (take == nullptr || take->fortress == 0) {
        SetTarget(0);
        SetTargetPlayer(0);
        SetState(kDone);
        return;
    }
    SetTarget(take->fortress);
    SetTargetPlayer(take->target);
    ShowTakeFortressResultPopup();
    SetState(kResult);
}

void TakeFortressArtifice::ShowTakeFortressResultPopup() {
    const GamePlayerData* user = PlayerData(GetUser());
    const GamePlayerData* target = PlayerData(GetTargetPlayer());
    const GameFortressData* fortress = GetTargetFortressData();
    ShowResultPopUp(Objects().PopUps().ShowArtificeTakeCastle(
        user != nullptr ? user->GetLordData().GetLordID() : 0,
        target != nullptr ? target->GetLordData().GetLordID() : 0, ColourOf(GetUser()),
        ColourOf(GetTargetPlayer()), fortress != nullptr ? fortress->GetSize() : 0,
        Tables().GetFortressName(GetTarget())));
}

void TakeFortressArtifice::Invoke() {
    CameraToBoard(kCameraSeconds);
    const GameFortressData* fortress = GetTargetFortressData();
    const int target = GetTargetPlayer();
    if (fortress == nullptr || PlayerData(target) == nullptr || Board() == nullptr || Writer() == nullptr) {
        SetState(kDone);
        return;
    }
    Objects().Effects().Play(kFortressEffect, Objects().Pieces().getPosition(target), 0.0f);
    Objects().Pieces().SadPlayer(target);
    const int colour = ColourOf(GetUser());
    const int fortressId = fortress->GetFortressID();
    BoardChoice::PaintFortress(*Writer(), *Board(), fortressId, colour, fortress->GetSize());
    BoardChoice::RecountZones(*Writer(), *Board(), colour);
    BoardChoice::RecountZones(*Writer(), *Board(), ColourOf(target));
    if (fortress->IsRecruitingTarget()) {
        Board()->hideMapRecruitingEffect();
        Board()->viewMapRecruitingEffect(Board()->getTilePos(fortressId), colour);
    }
    StartInvoking();
}
