// The one place that picks the rules engine of a game type.
// GL thread only.
#pragma once

#include <memory>

class GameLogicBase;
struct _GAMEOBJECT_SET;

// The rules engine for a game type (IGameSession::EGameType) over the match's object set; null for
// "no game" and for an unknown type. Every mode plays on the base machine until its variant exists.
std::shared_ptr<GameLogicBase> MakeGameLogic(int gameType, _GAMEOBJECT_SET* objects);
