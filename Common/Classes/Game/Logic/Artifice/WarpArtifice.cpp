#include "Common/Classes/Game/Logic/Artifice/WarpArtifice.h"

#include <algorithm>

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"

WarpArtifice::WarpArtifice()
    : CellChoiceArtifice(EArtifice::Warp, Rules{kGuideKey, &GameCommunicator::Warp, /*hideClickEffect=*/false,
                                                /*cameraToBoard=*/true}) {}

void WarpArtifice::Clear() {
    CellChoiceArtifice::Clear();
    m_nextArtifice = 0;
    m_path.clear();
    m_reach.clear();
    m_pieceCell = MapLogic::kNoCell;
}

int WarpArtifice::WaitAction(bool local) {
    OpenChoice(local);
    const IGamePieces& pieces = Objects().Pieces();
    m_pieceCell = pieces.getTileCoord(GetUser());
    m_reach.clear();
    if (Board() != nullptr && !MapLogic::IsNoCell(m_pieceCell)) {
        // One walk decides both what is shown and what is accepted.
        m_reach = Board()->movePath(m_pieceCell, pieces.getPrevTileCoord(GetUser()), kMaxSteps);
        for (const engine::Vec2& cell : m_reach) {
            if (cell != m_pieceCell) Board()->viewWarpCellEffectByPoint(cell);
        }
    }
    StartLocalChoice();
    return 1;
}

bool WarpArtifice::Accepts(const engine::Vec2& cell) const {
    return cell != m_pieceCell && std::find(m_reach.begin(), m_reach.end(), cell) != m_reach.end();
}

void WarpArtifice::UpdateFromReplyData(EReply::Type kind, IReplyData* reply) {
    const auto* warp = kind == EReply::Warp ? dynamic_cast<const WarpReplyData*>(reply) : nullptr;
    if (warp != nullptr) {
        m_path = warp->path;
        m_nextArtifice = warp->nextArtificeIndex;
    } else {
        m_path.clear();
        m_nextArtifice = 0;
    }
    BoardChoice::ClearMarks(Board());
    SetState(kDone);
}

void WarpArtifice::Invoke() {
    SetState(kDone);
}
