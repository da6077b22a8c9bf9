// What the game session asks of the parts of a match that other areas build: the rules engine (the turn
// machine and its variants), the HUD, the pieces, the dice board, the guide overlay and the board
// camera. Each is a small interface; those areas implement it (or adapt their classes to it) and install
// their makers in the session (GameManager::SetRulesFactory, SetObjectFactory, SetCamera). Without a
// maker the session plays what it has: no rules engine, no HUD, no pieces, no camera.
// GL thread only.
#pragma once

#include <functional>
#include <memory>

#include "Common/Classes/Game/Communication/LocalListener.h"
#include "Engine/Base/Geometry.h"
#include "Engine/Scene/Touch.h"

namespace engine {
class Node;
class TMXTiledMap;
}  // namespace engine
class GamePlayerData;
class GamePlayingData;
class MapLogic;
class MapTileLayer;
class WritableGameDataAccessor;

// The HUD of a match (InGameUI).
class IInGameHud {
public:
    virtual ~IInGameHud() = default;
    // The HUD's node (the session retains it while the match lasts).
    virtual engine::Node* GetNode() = 0;
    // Fills the seat panels from the player records.
    virtual void setPlayer(const GamePlayingData& match) = 0;
    // Refreshes the seat panels (every frame while the session's panel refresh is on).
    virtual void updatePlayer(bool force) = 0;
    virtual void showBankruptcy(int player) = 0;
    // The holder of a player's count-down; -1 the default holder. Null when there is none.
    virtual engine::Node* GetCountDownNode(int player) = 0;
};

// The pieces of the players (GamePlayers); also what the on-device rules read of them.
class IMatchPieces : public ILocalRulesPieces {
public:
    // Forgets every piece.
    virtual void Clear() = 0;
    // Makes the piece of a player (its variant by the grade of the player's lord), sets it up from the
    // record on the map, marks it as the local user's when local is set, and puts it on the map.
    virtual bool AddPlayer(const GamePlayerData& record, int lordGrade, engine::TMXTiledMap* map,
                           bool local) = 0;
    virtual void SetVisible(bool visible) = 0;
    // Every piece to the start cell.
    virtual void GoToStartTileCoord(const engine::Vec2& cell) = 0;
    virtual void Update(float dt) = 0;
    // A player's piece to a cell (a resumed match).
    virtual void SetTileCoord(int player, const engine::Vec2& cell) = 0;
};

// Makes the presentation objects the loader builds, one step per frame. Each returns an autoreleased
// node (or a new object) or null when it cannot be made.
class IMatchObjectFactory {
public:
    virtual ~IMatchObjectFactory() = default;
    // The guide overlay, read for the parent and hidden.
    virtual engine::Node* LoadGuide(engine::Node* parent) = 0;
    // The HUD, read for the parent ("common/ccbi/Z_InGameUI.ccbi", loader "InGameUI").
    virtual IInGameHud* LoadHud(engine::Node* parent) = 0;
    virtual std::unique_ptr<IMatchPieces> CreatePieces() = 0;
    // The dice board read for the parent, with the board dice added to the map layer at z-order 100 at
    // the dice position, hidden, and handed to the dice board.
    virtual engine::Node* LoadDiceBoard(engine::Node* parent, engine::Node* mapLayer,
                                        const engine::Vec2& dicePosition) = 0;
};

// The board camera (Camera).
class IBoardCamera {
public:
    virtual ~IBoardCamera() = default;
    virtual void Initialize() = 0;
    // The map layer it moves, the window size, and the board's sizes: the background, the path area
    // and the whole map.
    virtual void Init(engine::Node* mapLayer, const engine::Size& window, const engine::Size& background,
                      const engine::Size& pathArea, const engine::Size& map) = 0;
    virtual void Update(float dt) = 0;
    virtual void TouchesBegan(const engine::TouchSet& touches) = 0;
    virtual void TouchesMoved(const engine::TouchSet& touches) = 0;
    virtual void TouchesEnded(const engine::TouchSet& touches) = 0;
    virtual void MoveToTop(float seconds) = 0;
    virtual void ShakeView() = 0;
    virtual float GetScale() const = 0;
    virtual void Destroy() = 0;
};

// The presentation objects of a match, from ReadyGame's match to EndGame. The nodes are retained by the
// set; the pieces object is owned by it. All null outside a match.
struct _GAMEOBJECT_SET {
    IInGameHud* inGameUI = nullptr;
    MapTileLayer* mapTileLayer = nullptr;
    MapLogic* mapLogic = nullptr;
    engine::Node* diceBoard = nullptr;
    IMatchPieces* gamePlayers = nullptr;
    engine::Node* alertGuideUI = nullptr;
};

// The rules engine of a match (GameLogicBase and its variants).
class IMatchRules {
public:
    virtual ~IMatchRules() = default;
    // Keeps the writer, registers with the communicator, prepares its hand and cell choices.
    virtual void Initialize(std::shared_ptr<WritableGameDataAccessor> writer) = 0;
    // The first turn sequence.
    virtual void Start() = 0;
    virtual void Update(float dt) = 0;
    virtual void TouchesBegan(const engine::TouchSet& touches) = 0;
    virtual void TouchesMoved(const engine::TouchSet& touches) = 0;
    virtual void TouchesEnded(const engine::TouchSet& touches) = 0;
    virtual bool CheckBankruptcy(int player, bool flag) = 0;
    virtual void UpdateFortressColor() = 0;
    virtual void RejoinWinningCondition() = 0;
    virtual void SetRejoined(bool rejoined) = 0;
    virtual void EndPreWaitBattleAction(bool fight) = 0;
};

// Makes the rules engine variant of a game type (0 tutorial: TutorialGameLogic, 1 scenario:
// ScenarioGameLogic, 2 and 3 multiplayer: GameLogic) over the session's object set.
using MatchRulesFactory = std::function<std::shared_ptr<IMatchRules>(int gameType, _GAMEOBJECT_SET* objects)>;
