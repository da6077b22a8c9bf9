// The warp cell's choice: a destination on the path, sent as MapWarp; its reply carries the move.
// No cell is offered: waiting for the choice sends Rest at once.
#pragma once

#include <vector>

#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Engine/Base/Geometry.h"

class WarpCellInterface : public CellInterface {
public:
    WarpCellInterface() : CellInterface(ECellInterface::Warp) {}

    void ShowDescription() override;
    void Decision(int x, int y) override;
    int HighlightTargetCell() override;
    void Clear() override;
    void UpdateFromReplyData(EReply::Type kind, IReplyData* reply) override;

    const std::vector<engine::Vec2>& GetPath() const { return m_path; }
    int GetNextArtificeIndex() const { return m_nextArtifice; }

private:
    std::vector<engine::Vec2> m_path;
    int m_nextArtifice = 0;
};
