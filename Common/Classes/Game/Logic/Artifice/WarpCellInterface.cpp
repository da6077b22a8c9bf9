#include "Common/Classes/Game/Logic/Artifice/WarpCellInterface.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"

void WarpCellInterface::Clear() {
    CellInterface::Clear();
    m_path.clear();
    m_nextArtifice = 0;
}

void WarpCellInterface::ShowDescription() {
    SetState(kDescribed);
}

void WarpCellInterface::Decision(int x, int y) {
    if (x == kNoCellCoord && y == kNoCellCoord) {
        SendRest();
    } else {
        GameCommunicator* communicator =
            Objects() != nullptr ? Objects()->Session().GetGameCommunicator() : nullptr;
        if (communicator != nullptr) communicator->MapWarp(GetUser(), x, y);
    }
    SetChosen(true);
}

int WarpCellInterface::HighlightTargetCell() {
    Decision(kNoCellCoord, kNoCellCoord);
    return 1;
}

void WarpCellInterface::UpdateFromReplyData(EReply::Type kind, IReplyData* reply) {
    if (kind == EReply::Cancel) {
        m_path.clear();
        return;
    }
    const auto* warp = kind == EReply::MapWarp ? dynamic_cast<const MapWarpReplyData*>(reply) : nullptr;
    if (warp == nullptr) return;
    m_path = warp->path;
    m_nextArtifice = warp->nextArtificeIndex;
}
