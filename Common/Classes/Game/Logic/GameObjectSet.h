// The objects of one match that the rules engine and the seat controllers use but never own: the
// session, the presentation (panels, pieces, camera, dice board, effects, popups), the board and the
// tables. The game session fills the set before it creates the rules engine and keeps it alive for the
// whole match.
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
    IAlertGuide* alertGuide = nullptr;  // the guide banner

    IGameSession& Session() const;
    IInGameUI& UI() const;
    IDiceBoard& Dice() const;
    IGamePieces& Pieces() const;
    IBoardCamera& Camera() const;
    IMatchEffects& Effects() const;
    IMatchPopUps& PopUps() const;
    const ITurnTables& Tables() const;
    IAlertGuide& Guide() const;
};
