// What the pieces read of their neighbours: the running match (whose turn it is, the turn order) and
// the board (where the pieces that share a cell stand). Both are narrow so that pieces run in tests on
// a recorded match and a synthetic board.
//
// GL thread only.
#pragma once

#include <functional>
#include <vector>

#include "Engine/Base/Geometry.h"

class GamePlayingData;

// The running match as the pieces see it.
class IPiecesMatch {
public:
    virtual ~IPiecesMatch() = default;
    // The player index whose turn it is; 0 when none.
    virtual int GetCurrentPlayerIndex() const = 0;
    // The player indices in turn order (empty between matches).
    virtual std::vector<int> GetTurnOrder() const = 0;
};

// The match state of the session, read through a getter (null between matches).
class PlayingDataPiecesMatch : public IPiecesMatch {
public:
    explicit PlayingDataPiecesMatch(std::function<const GamePlayingData*()> match)
        : m_match(std::move(match)) {}
    int GetCurrentPlayerIndex() const override;
    std::vector<int> GetTurnOrder() const override;

private:
    std::function<const GamePlayingData*()> m_match;
};

// The board as the pieces see it.
class IPiecesBoard {
public:
    virtual ~IPiecesBoard() = default;
    // The pixel offset of the place-th (1-based) of count pieces standing on the cell.
    virtual engine::Vec2 CharOffset(int count, int place, const engine::Vec2& cell) const = 0;
};
