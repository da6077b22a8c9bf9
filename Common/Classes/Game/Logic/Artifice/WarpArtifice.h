// Artifice 4: moves the user's piece to a cell reachable in 1 to 12 steps. The reachable cells are one
// walk of 12 steps from the piece, taken once when the choice opens: its cells are highlighted and a
// touch is accepted only on one of them (the piece's own cell excepted), so what is shown is what may
// be chosen, also at forks, whose branch the walk draws. The local player has 10 seconds.
//
// Warp(x, y) sends the choice (also called by computer seats): Warp(user, x, y), or Rest for
// (-10000, -10000). The reply WarpReplyData (15) carries the move path and the next drawn card; the
// seat controller then reports the warp and the turn state machine moves the piece. GL thread only.
#pragma once

#include <vector>

#include "Common/Classes/Game/Logic/Artifice/SupportArtifice.h"

class WarpArtifice : public CellChoiceArtifice {
public:
    static constexpr int kMaxSteps = 12;
    static constexpr const char* kGuideKey = "ingame_guide_msg_artifice_warp";

    WarpArtifice();

    void Clear() override;
    int WaitAction(bool local) override;
    void UpdateFromReplyData(EReply::Type kind, IReplyData* reply) override;
    void Invoke() override;

    // Sends the destination; (-10000, -10000) sends Rest. One choice per use.
    void Warp(int x, int y) { SendChoice(x, y); }

    // The cells the choice offers, in walking order (the walk's first 12 cells).
    const std::vector<engine::Vec2>& GetReachableCells() const { return m_reach; }
    // The move path of the reply and its next drawn card.
    const std::vector<engine::Vec2>& GetPath() const { return m_path; }
    int GetNextArtificeIndex() const { return m_nextArtifice; }

protected:
    bool Accepts(const engine::Vec2& cell) const override;

private:
    int m_nextArtifice = 0;
    std::vector<engine::Vec2> m_path;
    std::vector<engine::Vec2> m_reach;
    engine::Vec2 m_pieceCell = MapLogic::kNoCell;
};
