// The one place that picks the rules engine of a game type.
// GL thread only.
#pragma once

#include <memory>

class GameLogicBase;
struct _GAMEOBJECT_SET;

// The rules engine for a game type (IGameSession::EGameType) over the match's object set: the tutorial
// and scenario rules (with their popups, dialogs and overlay on the session's play layer) for those modes,
// the online rules (GameLogic) for an online match; null for "no game" and for an unknown type.
std::shared_ptr<GameLogicBase> MakeGameLogic(int gameType, _GAMEOBJECT_SET* objects);
