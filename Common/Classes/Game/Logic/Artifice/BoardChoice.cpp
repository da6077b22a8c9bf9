/*
 * Turns touches and match data into the fortresses and cells a board choice works with. BoardTouch
 * keeps a start point and a drag flag from Began to the end of the touch, then CellUnder maps the
 * end point to a cell. The list functions filter the match's fortresses by owner and size, and
 * their result feeds both the board marks and the later membership tests. The last functions carry
 * changes of the painted board back into the match through the writer.
 */
#include "Common/Classes/Game/Logic/Artifice/BoardChoice.h"

#include <algorithm>
#include <cstdlib>

#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"

// ---------------------------------------------------------------------------------------------------
// BoardTouch

void BoardTouch::Began(const engine::TouchSet& touches) {
    // Moves are measured against the start point set here, so Began must come before Moved. An
    // empty set clears the flag but keeps the earlier start point.
    m_dragged = false;
    if (!touches.empty() && touches.front() != nullptr) m_start = touches.front()->getLocation();
}

void BoardTouch::Moved(const engine::TouchSet& touches) {
    if (!touches.empty() && touches.front() != nullptr) Follow(touches.front()->getLocation());
}

bool BoardTouch::EndedAsDrag(const engine::TouchSet& touches) {
    Moved(touches);
    return m_dragged;
}

void BoardTouch::Reset() {
    m_start = engine::Vec2();
    m_dragged = false;
}

void BoardTouch::Follow(const engine::Vec2& location) {
    // The cast drops the fraction before the comparison: a move of 10.9 counts as 10 and is still
    // a tap, 11.0 is a drag. The flag is not taken back when the finger returns to its start.
    const int dx = static_cast<int>(location.x - m_start.x);
    const int dy = static_cast<int>(location.y - m_start.y);
    if (std::abs(dx) > kDragDistance || std::abs(dy) > kDragDistance) m_dragged = true;
}

engine::Vec2 BoardTouch::CellUnder(const engine::TouchSet& touches, const _GAMEOBJECT_SET& objects) {
    if (touches.empty() || touches.front() == nullptr) return MapLogic::kNoCell;
    return objects.CellAt(touches.front()->getLocation());
}

// ---------------------------------------------------------------------------------------------------
// Fortress lists

namespace BoardChoice {

namespace {

std::vector<int> Fortresses(const GamePlayingData& match, int user, bool own, int minSize, int maxSize) {
    std::vector<int> out;
    for (int player : match.GetGameStatus().GetTurnOrder()) {
        // With own true this skips the seats that are not the user's; with own false it skips the
        // user's seat.
        if ((player == user) != own) continue;
        const GamePlayerData* seat = match.GetPlayerData(player);
        if (seat == nullptr) continue;
        for (int id : seat->GetFortressList()) {
            const GameFortressData* fortress = match.GetFortressData(id);
            // A seat's list alone is not enough: the fortress record must name the same seat as
            // owner, or the entry is left out.
            if (fortress == nullptr || fortress->GetOwnerPlayerIndex() != player) continue;
            if (fortress->GetSize() < minSize || fortress->GetSize() > maxSize) continue;
            if (!Contains(out, id)) out.push_back(id);
        }
    }
    return out;
}

}  // namespace

std::vector<int> ForeignFortresses(const GamePlayingData& match, int user, int minSize, int maxSize) {
    return Fortresses(match, user, false, minSize, maxSize);
}

std::vector<int> OwnFortresses(const GamePlayingData& match, int user, int minSize, int maxSize) {
    return Fortresses(match, user, true, minSize, maxSize);
}

bool Contains(const std::vector<int>& fortresses, int fortressId) {
    // Id 0 stands for no fortress, so it is refused even if a list should hold it.
    return fortressId != 0 && std::find(fortresses.begin(), fortresses.end(), fortressId) != fortresses.end();
}

int OwnerIn(const GamePlayingData& match, const std::vector<int>& fortresses, int fortressId) {
    if (!Contains(fortresses, fortressId)) return 0;
    const GameFortressData* fortress = match.GetFortressData(fortressId);
    return fortress != nullptr ? fortress->GetOwnerPlayerIndex() : 0;
}

std::vector<engine::Vec2> MarkFortresses(MapLogic* board, const std::vector<int>& fortresses,
                                         bool setHighlight) {
    std::vector<engine::Vec2> cells;
    if (board == nullptr) return cells;
    for (int id : fortresses) {
        const engine::Vec2 cell = board->getTilePos(id);
        // A fortress without a cell is skipped, so the returned cells can be fewer than the ids
        // and must not be matched to them by index.
        if (MapLogic::IsNoCell(cell)) continue;
        board->viewWarpCellEffectByPoint(cell);
        cells.push_back(cell);
    }
    // With nothing marked, the highlight set earlier stays as it is.
    if (setHighlight && !cells.empty()) board->SetHighlightCell(cells);
    return cells;
}

void ClearMarks(MapLogic* board) {
    if (board == nullptr) return;
    board->ResetHighlightCell();
    board->hideWarpCellEffect();
}

std::vector<FortressUnitedCount> UnitedCounts(const std::vector<MapLogic::Near_Fortress_Info>& infos) {
    std::vector<FortressUnitedCount> counts;
    counts.reserve(infos.size());
    for (const MapLogic::Near_Fortress_Info& info : infos)
        counts.push_back(FortressUnitedCount{info.fortressId, info.unitedCount});
    return counts;
}

void RecountZones(WritableGameDataAccessor& writer, const MapLogic& board, int colour) {
    if (colour < EPlayerColor::Red || colour > EPlayerColor::Green) return;
    writer.UpdateNearThreeFortressZoneCount(colour, board.getNearThreeFortressCount(colour));
}

void PaintFortress(WritableGameDataAccessor& writer, MapLogic& board, int fortressId, int colour, int size) {
    // The board is repainted first, since the counts given to the match are the result of that
    // repaint.
    writer.UpdateFortressUnitedCount(UnitedCounts(board.changeFortressColor(fortressId, colour, size, true)));
}

}  // namespace BoardChoice
