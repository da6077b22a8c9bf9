// The objects of one match that the rules engine and the seat controllers use but never own: the
// session, the presentation (panels, pieces, camera, dice board, effects, popups), the board and the
// tables. The game session owns the one set of a match: it fills the session, camera, effects, popups
// and tables before it creates the rules engine; its loader fills the HUD, the guide overlay, the map
// layer, the board, the pieces and the dice board one step per frame, retains the nodes (the HUD's and
// the dice board's through their GetNode) and owns the pieces; EndGame empties the set.
//
// A member left null reads as a part that does nothing (no session: tutorial type 4, nothing to show;
// pieces that never move and report "landed"); the accessors hand out those stand-ins so that callers
// need no checks. GL thread only.
#pragma once

#include "Common/Classes/Game/Logic/GameSession.h"
#include "Common/Classes/Game/Logic/MatchPopUps.h"
#include "Common/Classes/Game/Logic/MatchPresentation.h"
#include "Common/Classes/Game/Logic/TurnTables.h"

namespace engine {
class Node;
}
class MapLogic;

struct _GAMEOBJECT_SET {
    IGameSession* session = nullptr;
    IInGameUI* inGameUI = nullptr;
    engine::Node* mapLayer = nullptr;  // the board's tile layer, hidden on a forced finish
    MapLogic* mapLogic = nullptr;
    IDiceBoard* diceBoard = nullptr;
    IGamePieces* gamePlayers = nullptr;
    IBoardCamera* camera = nullptr;
    IMatchEffects* effects = nullptr;
    IMatchPopUps* popUps = nullptr;
    const ITurnTables* tables = nullptr;
    engine::Node* alertGuideUI = nullptr;  // the guide overlay (what to pick), hidden until used
    IAlertGuide* alertGuide = nullptr;     // the guide banner

    IGameSession& Session() const;
    IInGameUI& UI() const;
    IDiceBoard& Dice() const;
    IGamePieces& Pieces() const;
    IBoardCamera& Camera() const;
    IMatchEffects& Effects() const;
    IMatchPopUps& PopUps() const;
    const ITurnTables& Tables() const;

    // The board cell under a window point (a touch's location): the camera's board point, then the
    // board's cell there; MapLogic::kNoCell off the path or without a board.
    engine::Vec2 CellAt(const engine::Vec2& windowPoint) const;
    IAlertGuide& Guide() const;
};
