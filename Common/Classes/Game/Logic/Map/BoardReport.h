// The board of a stage as text: the ring in walking order with each cell's kind (fortress with id, size
// and colour; shop with id; path), the runs of fortress cells that make the zones with each colour's zone
// count, and the start cells. The host's run command prints it for a stage id.
// GL thread only.
#pragma once

#include <ostream>

class IBoardTables;
class MapLogic;

// Reads the stage's map through the file search paths and the loaded game data, builds its board and
// prints it. Returns 0 on success, 1 when the stage, its map or the game data is missing.
int PrintStageBoard(int stageId, std::ostream& out);
// The same with the tables given.
int PrintStageBoard(int stageId, std::ostream& out, const IBoardTables& tables);
// Prints a built board.
void PrintBoard(const MapLogic& board, std::ostream& out);
// The name of a shop cell's kind ("casino", "warp", ...), or nullptr for an id that is no shop kind.
const char* ShopKindName(int shopId);
