// The board of a match as the pieces see it (IPiecesBoard over MapLogic). Header only: the board's
// library builds on the map objects, so whoever makes this adapter links the board (morvel_maplogic).
//
// GL thread only.
#pragma once

#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Models/PiecesSeams.h"

// The board is not owned; it must outlive the adapter.
class MapLogicPiecesBoard : public IPiecesBoard {
public:
    explicit MapLogicPiecesBoard(const MapLogic* board) : m_board(board) {}
    engine::Vec2 CharOffset(int count, int place, const engine::Vec2& cell) const override {
        return m_board != nullptr ? m_board->charOffset(count, place, cell) : engine::Vec2();
    }

private:
    const MapLogic* m_board;
};
