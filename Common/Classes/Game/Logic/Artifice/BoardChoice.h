// The board side of a choice made by touch, shared by the artifices and the special-cell choices.
//
// BoardTouch follows one touch: where it began, whether it became a drag (a move of more than 10, in
// whole units, along x or y), and the path cell under the point where it ended (the match objects'
// CellAt: the board camera, then the board). A point off the path gives the no-cell point (kNoCell),
// never cell (0, 0), which is a real cell.
//
// The fortress lists give the fortresses a choice offers, in the order the highlights use: the seats in
// turn order, each seat's fortresses in the order of its list; the same list decides what a touch may
// choose, so what is highlighted is what is accepted. GL thread only.
#pragma once

#include <vector>

#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Engine/Base/Geometry.h"
#include "Engine/Scene/Touch.h"

struct _GAMEOBJECT_SET;
class GamePlayingData;

class BoardTouch {
public:
    static constexpr int kDragDistance = 10;

    void Began(const engine::TouchSet& touches);
    void Moved(const engine::TouchSet& touches);
    // Whether the touch that ends now was a drag (its end point counts as a move too).
    bool EndedAsDrag(const engine::TouchSet& touches);
    bool IsDragged() const { return m_dragged; }
    void Reset();

    // The path cell under the first touch of the set; kNoCell when there is none.
    static engine::Vec2 CellUnder(const engine::TouchSet& touches, const _GAMEOBJECT_SET& objects);

private:
    void Follow(const engine::Vec2& location);

    engine::Vec2 m_start;
    bool m_dragged = false;
};

namespace BoardChoice {

// The fortresses the seats other than user own with a size in [minSize, maxSize].
std::vector<int> ForeignFortresses(const GamePlayingData& match, int user, int minSize, int maxSize);
// The user's own fortresses with a size in [minSize, maxSize].
std::vector<int> OwnFortresses(const GamePlayingData& match, int user, int minSize, int maxSize);
bool Contains(const std::vector<int>& fortresses, int fortressId);
// The owner of a listed fortress; 0 when it is not in the list.
int OwnerIn(const GamePlayingData& match, const std::vector<int>& fortresses, int fortressId);

// Marks the cell of each fortress (MapLogic::viewWarpCellEffectByPoint); when setHighlight and at least
// one cell was marked, the cells go to SetHighlightCell. Returns the cells.
std::vector<engine::Vec2> MarkFortresses(MapLogic* board, const std::vector<int>& fortresses,
                                         bool setHighlight);
// Removes the highlights and the cell markers.
void ClearMarks(MapLogic* board);

std::vector<FortressUnitedCount> UnitedCounts(const std::vector<MapLogic::Near_Fortress_Info>& infos);
// The colour's zone count, recounted from the painted board, written to the match.
void RecountZones(WritableGameDataAccessor& writer, const MapLogic& board, int colour);
// Paints a fortress and hands its new united counts to the match.
void PaintFortress(WritableGameDataAccessor& writer, MapLogic& board, int fortressId, int colour, int size);

}  // namespace BoardChoice
