#include "Common/Classes/Game/Logic/Artifice/WarpCellInterface.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"

void WarpCellInterface::Clear() {
    CellInterface::Clear();
    m_path.clear();
    m_nextArtifice = 0;
}

void WarpCellInterface::ShowDescription() {
    Describe(kShopSpeech, "ui_shopwarp_title", "ui_shopwarp_desc", "UI_popup_trick_icon_danki.png");
}

int WarpCellInterface::HighlightTargetCell() {
    const IGamePieces& pieces = Objects().Pieces();
    if (Board() != nullptr)
        Board()->viewWarpCellEffect(pieces.getTileCoord(GetUser()), pieces.getPrevTileCoord(GetUser()));
    if (IsLocal()) StartLocalChoice(kGuideKey);
    return 1;
}

void WarpCellInterface::TouchesEnded(const engine::TouchSet& touches) {
    const engine::Vec2 cell = TouchedCell(touches);
    if (MapLogic::IsNoCell(cell) || Board() == nullptr) return;
    if (Board()->getShopIDForCharacter(cell) == MapLogic::kShopWarp) return;
    ChooseCell(static_cast<int>(cell.x), static_cast<int>(cell.y));
}

void WarpCellInterface::Decision(int x, int y) {
    Decide(x, y, false, [this](GameCommunicator& c, int cx, int cy) { c.MapWarp(GetUser(), cx, cy); });
}

void WarpCellInterface::UpdateFromReplyData(EReply::Type kind, IReplyData* reply) {
    const auto* warp = kind == EReply::MapWarp ? dynamic_cast<const MapWarpReplyData*>(reply) : nullptr;
    if (warp != nullptr) {
        m_path = warp->path;
        m_nextArtifice = warp->nextArtificeIndex;
    } else {
        m_path.clear();
        m_nextArtifice = 0;
    }
    BoardChoice::ClearMarks(Board());
}
