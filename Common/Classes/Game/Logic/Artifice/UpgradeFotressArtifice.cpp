#include "Common/Classes/Game/Logic/Artifice/UpgradeFotressArtifice.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Engine/Base/Log.h"

void UpgradeFotressArtifice::Clear() {
    SupportArtifice::Clear();
    ReleaseCountDownUI();
    m_local = false;
    m_touch.Reset();
    m_fortress = 0;
    m_newSize = 0;
    m_added = 0;
    m_chosen = false;
}

void UpgradeFotressArtifice::Update(float dt) {
    if (GetState() == kIdle) return;
    Artifice::Update(dt);
    m_countDown.Update(dt);
}

std::vector<int> UpgradeFotressArtifice::UpgradableFortresses() const {
    const GamePlayingData* match = Match();
    if (match == nullptr) return {};
    return BoardChoice::OwnFortresses(*match, GetUser(), EFortressSize::Small, kLargestSize);
}

int UpgradeFotressArtifice::WaitAction(bool local) {
    m_local = local;
    SetState(kWaiting);
    m_chosen = false;
    const std::vector<int> fortresses = UpgradableFortresses();
    if (fortresses.empty()) {
        SetState(kDone);
        return 0;
    }
    BoardChoice::MarkFortresses(Board(), fortresses, false);
    if (local) {
        SetCountDownUI(kCountDownSeconds);
        Objects().Guide().Show(Tables().GetText(kGuideKey));
    }
    return 1;
}

void UpgradeFotressArtifice::TouchesBegan(const engine::TouchSet& touches) {
    m_touch.Began(touches);
}

void UpgradeFotressArtifice::TouchesMoved(const engine::TouchSet& touches) {
    m_touch.Moved(touches);
}

void UpgradeFotressArtifice::TouchesEnded(const engine::TouchSet& touches) {
    if (GetState() != kWaiting || !m_local || m_chosen) return;
    if (m_touch.EndedAsDrag(touches)) return;
    const engine::Vec2 cell = BoardTouch::CellUnder(touches, Objects());
    if (MapLogic::IsNoCell(cell) || Board() == nullptr) return;
    if (!BoardChoice::Contains(UpgradableFortresses(), Board()->getFortressIDForTouch(cell))) return;
    Board()->viewWarpClickEffect(cell);
    UpgradeFortress(static_cast<int>(cell.x), static_cast<int>(cell.y));
}

void UpgradeFotressArtifice::UpgradeFortress(int x, int y) {
    if (m_chosen) {
        engine::logWarning("artifice %d: a second fortress after the first was sent; ignored", GetID());
        return;
    }
    ReleaseCountDownUI();
    if (Board() != nullptr) Board()->hideWarpClickEffect();
    Objects().Guide().Hide();
    if (x == kArtificeNoCell && y == kArtificeNoCell) {
        SendRest();
    } else if (GameCommunicator* communicator = Communicator()) {
        communicator->UpgradeFortress(GetUser(), x, y);
    }
    m_chosen = true;
    Objects().UI().hideSpeech(CurrentPlayer());
}

void UpgradeFotressArtifice::SetCountDownUI(float seconds) {
    m_countDown.Start(Objects(), seconds, [this] { UpgradeFortress(kArtificeNoCell, kArtificeNoCell); });
}

void UpgradeFotressArtifice::ReleaseCountDownUI() {
    m_countDown.Stop();
}

void UpgradeFotressArtifice::UpdateFromReplyData(EReply::Type kind, IReplyData* reply) {
    const auto* upgrade =
        kind == EReply::UpgradeFortress ? dynamic_cast<const UpgradeFortressReplyData*>(reply) : nullptr;
    m_fortress = upgrade != nullptr ? upgrade->fortress : 0;
    m_newSize = upgrade != nullptr ? upgrade->size : 0;
    m_added = upgrade != nullptr ? upgrade->added : 0;
    BoardChoice::ClearMarks(Board());
    SetState(kDone);
}

void UpgradeFotressArtifice::Invoke() {
    if (IsLocalUser()) {
        Objects().Camera().MoveToTop(0.0f);
        Objects().Camera().SetTouchScroll(false);
    }
    const GamePlayingData* match = Match();
    const GameFortressData* fortress =
        match != nullptr && m_fortress != 0 ? match->GetFortressData(m_fortress) : nullptr;
    if (fortress != nullptr && Writer() != nullptr &&
        Writer()->UpgradeFortress(GetUser(), m_fortress, m_added)) {
        const GamePlayerData* seat = PlayerData(GetUser());
        const int colour = seat != nullptr ? seat->GetColor() : EPlayerColor::None;
        if (Board() != nullptr) {
            // The record sizes the fortress by its soldiers; the board shows it as the record has it.
            BoardChoice::PaintFortress(*Writer(), *Board(), m_fortress, colour, fortress->GetSize());
            BoardChoice::RecountZones(*Writer(), *Board(), colour);
        }
        Objects().Pieces().HappyPlayer(GetUser());
    }
    StartInvoking();
}
