// What the game session asks of the parts of a match that other areas build, beyond the match seams of
// Game/Logic (the object set and its interfaces): the maker of the HUD, the dice board and the guide
// overlay that the loader builds, and the maker of the rules engine. The areas install their makers
// in the session (GameManager::SetObjectFactory, SetRulesFactory). Without an object factory the
// session plays without HUD, dice board and guide; without a rules factory it makes the rules engine of
// the game type (MakeGameLogic).
//
// A match observer (GameManager::SetMatchObserver) watches the match the session plays: the rules'
// events as they reach the rules, the match state once a frame, the start and the end.
// GL thread only.
#pragma once

#include <functional>
#include <memory>

#include "Engine/Base/Geometry.h"

#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Game/Logic/Map/BoardSeams.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"

namespace engine {
class Node;
}
class GameLogicBase;
class GamePlayers;
class GamePlayingData;
class IAlertGuide;
class IDiceBoard;
class IInGameUI;
class MapLogic;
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

    // The guide banner over the guide overlay LoadGuide made last (not owned; it lives as long as that
    // overlay); null for none.
    virtual IAlertGuide* GetGuideBanner() { return nullptr; }
    // The board's presentation with what the HUD adds to it (the round counter), over the session's own
    // presentation next (not owned; it outlives the result); null keeps next as it is.
    virtual std::unique_ptr<IBoardPresentation> WrapBoardPresentation(IBoardPresentation* /*next*/) {
        return nullptr;
    }
    // The pieces were made (loading step 5), after the HUD: what ties them to the HUD.
    virtual void OnPiecesLoaded(GamePlayers& /*pieces*/) {}
};

// Watches a match the session plays (not owned; installed with GameManager::SetMatchObserver).
class IMatchObserver {
public:
    virtual ~IMatchObserver() = default;
    // The match is loaded and its rules start: the match state as set up, the board (may be null).
    virtual void OnMatchStarted(const GamePlayingData& match, const MapLogic* board) = 0;
    // A reply record on its way to the rules, before any other observer of the communicator has seen it:
    // the match state is as it was before the rules apply the reply.
    virtual void OnReply(EReply::Type kind, const IReplyData& data, const GamePlayingData& match) = 0;
    // Once a frame while the match is loaded, after the rules' update (rules may be null); the match's
    // objects (the board, the pieces) as the rules see them.
    virtual void OnFrame(const GamePlayingData& match, const GameLogicBase* rules,
                         const _GAMEOBJECT_SET& objects) = 0;
    // A change the match state's writer made (a seat's soldiers, a garden's health, a fortress the rules
    // hand out), as it happens, with the state after it.
    virtual void OnStateChanged(const MatchStateChange& /*change*/, const GamePlayingData& /*match*/) {}
    // A started match ends (EndGame): the state as the rules left it, before the session clears it.
    virtual void OnMatchEnded(const GamePlayingData& match) = 0;
    // The match could not start: the board of the game could not be loaded.
    virtual void OnMatchAbandoned(int gameId) = 0;
};

// Makes the rules engine of a game type over the session's object set.
using MatchRulesFactory =
    std::function<std::shared_ptr<GameLogicBase>(int gameType, _GAMEOBJECT_SET* objects)>;
