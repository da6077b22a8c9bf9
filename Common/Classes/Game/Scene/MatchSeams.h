// What the game session asks of the parts of a match that other areas build, beyond the match seams of
// Game/Logic (the object set and its interfaces): the maker of the HUD, the dice board and the guide
// overlay that the loader builds, and the maker of the rules engine. The areas install their makers
// in the session (GameManager::SetObjectFactory, SetRulesFactory). Without an object factory the
// session plays without HUD, dice board and guide; without a rules factory it makes the rules engine of
// the game type (MakeGameLogic).
// GL thread only.
#pragma once

#include <functional>
#include <memory>

#include "Engine/Base/Geometry.h"

namespace engine {
class Node;
}
class GameLogicBase;
class IDiceBoard;
class IInGameUI;
struct _GAMEOBJECT_SET;

// Makes the presentation objects the loader builds, one step per frame. Each returns an object whose
// node is autoreleased (the loader retains it), or null when it cannot be made.
class IMatchObjectFactory {
public:
    virtual ~IMatchObjectFactory() = default;
    // The guide overlay, read for the parent and hidden.
    virtual engine::Node* LoadGuide(engine::Node* parent) = 0;
    // The HUD, read for the parent ("common/ccbi/Z_InGameUI.ccbi", loader "InGameUI"); its GetNode is
    // the node the loader retains.
    virtual IInGameUI* LoadHud(engine::Node* parent) = 0;
    // The dice board read for the parent, with the board dice added to the map layer at z-order 100 at
    // the dice position, hidden, and handed to the dice board; its GetNode is the node the loader
    // retains.
    virtual IDiceBoard* LoadDiceBoard(engine::Node* parent, engine::Node* mapLayer,
                                      const engine::Vec2& dicePosition) = 0;
};

// Makes the rules engine of a game type over the session's object set.
using MatchRulesFactory =
    std::function<std::shared_ptr<GameLogicBase>(int gameType, _GAMEOBJECT_SET* objects)>;
