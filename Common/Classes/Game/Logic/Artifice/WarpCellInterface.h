// The warp cell's choice: any path cell that is not a warp cell, sent as MapWarp(user, x, y); its reply
// (MapWarpReplyData, 16) carries the move path and the next drawn card.
#pragma once

#include <vector>

#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Engine/Base/Geometry.h"

class WarpCellInterface : public CellInterface {
public:
    static constexpr int kShopSpeech = 6;
    static constexpr const char* kGuideKey = "ingame_guide_msg_artifice_warp";

    WarpCellInterface() : CellInterface(ECellInterface::Warp) {}

    void ShowDescription() override;
    void Decision(int x, int y) override;
    int HighlightTargetCell() override;
    void Clear() override;
    void TouchesEnded(const engine::TouchSet& touches) override;
    void UpdateFromReplyData(EReply::Type kind, IReplyData* reply) override;

    const std::vector<engine::Vec2>& GetPath() const { return m_path; }
    int GetNextArtificeIndex() const { return m_nextArtifice; }

private:
    std::vector<engine::Vec2> m_path;
    int m_nextArtifice = 0;
};
