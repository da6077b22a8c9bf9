#include "Common/Classes/Game/Logic/Artifice/UpgradeFotressArtifice.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"

UpgradeFotressArtifice::UpgradeFotressArtifice()
    : CellChoiceArtifice(EArtifice::UpgradeFortress,
                         Rules{kGuideKey, &GameCommunicator::UpgradeFortress, /*hideClickEffect=*/true,
                               /*cameraToBoard=*/false}) {}

void UpgradeFotressArtifice::Clear() {
    CellChoiceArtifice::Clear();
    m_fortress = 0;
    m_newSize = 0;
    m_added = 0;
}

std::vector<int> UpgradeFotressArtifice::UpgradableFortresses() const {
    const GamePlayingData* match = Match();
    if (match == nullptr) return {};
    return BoardChoice::OwnFortresses(*match, GetUser(), EFortressSize::Small, kLargestSize);
}

int UpgradeFotressArtifice::WaitAction(bool local) {
    OpenChoice(local);
    const std::vector<int> fortresses = UpgradableFortresses();
    if (fortresses.empty()) {
        SetState(kDone);
        return 0;
    }
    BoardChoice::MarkFortresses(Board(), fortresses, false);
    StartLocalChoice();
    return 1;
}

bool UpgradeFotressArtifice::Accepts(const engine::Vec2& cell) const {
    return BoardChoice::Contains(UpgradableFortresses(), Board()->getFortressIDForTouch(cell));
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
