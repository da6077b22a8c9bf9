// All pieces of a match by player index: the rules engine, the seat controllers and the on-device rules
// reach the pieces here. It forwards per-player requests, advances the pieces every frame, fans out the
// pieces that share a cell and keeps their drawing order consistent with the screen depth.
//
// A request naming a player without a piece is logged and changes nothing (lookups never assume the
// index is present).
//
// It is the pieces of the match's object set as the rules engine and the seat controllers drive them
// (IGamePieces), what the on-device rules read of the pieces (ILocalRulesPieces: the cell each seat's
// piece stands on and the cell before it) and what the volcano calls to explode a piece
// (IVolcanoListener).
//
// Not an engine node: the game session owns it. The pieces are retained; the match and the board seams
// are not owned and must outlive their use (or be cleared with nullptr).
// GL thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Communication/LocalListener.h"
#include "Common/Classes/Game/Logic/MatchPresentation.h"
#include "Common/Classes/Game/Models/Map/MapVolcano.h"
#include "Common/Classes/Game/Models/PiecesSeams.h"
#include "Engine/Base/Geometry.h"

namespace engine {
class Node;
}
class GamePlayingData;
class PlayerLayer;

class GamePlayers : public IGamePieces, public ILocalRulesPieces, public IVolcanoListener {
public:
    // What the cell lookups answer for a player without a piece (the board's "no cell").
    static const engine::Vec2 kNoCell;

    static std::shared_ptr<GamePlayers> create();
    GamePlayers() = default;
    ~GamePlayers() override;
    GamePlayers(const GamePlayers&) = delete;
    GamePlayers& operator=(const GamePlayers&) = delete;

    // The piece class of a lord grade: 4 PlayerLayerWithAfterImage, 5 PlayerLayerMoveJump, any other
    // PlayerLayer (autoreleased, not initialised with a player yet).
    static PlayerLayer* CreatePlayer(int grade);
    // The grade column of the lord's "lord" row; 0 without a row.
    static int LordGrade(int lordId);

    void SetMatch(const IPiecesMatch* match);
    void SetBoard(const IPiecesBoard* board) { m_board = board; }
    // What the volcano's eruption runs on the HUD (empty: nothing).
    void SetHudVolcano(std::function<void()> hook) { m_hudVolcano = std::move(hook); }

    // The creation of the match's pieces: one per player of the match, in player-index order, each of
    // its lord's grade, added to the map node; the local player's piece is marked; then all are hidden
    // and put on the start tile. False (logged) when a piece could not be made; the others stay.
    bool LoadPlayers(const GamePlayingData& match, engine::Node* mapNode, int localPlayerIndex,
                     const engine::Vec2& startTile);

    // Sets the piece's owner and keeps it (retained) under the index; a piece already there is let go.
    void addPlayer(int index, PlayerLayer* piece);
    // Lets every piece go and forgets the current mover.
    void Clear();
    void SetVisible(bool visible) override;
    void GoToStartTileCoord(const engine::Vec2& tile);
    void GoToStartTileCoord(const engine::Vec2& ownTile, const engine::Vec2& otherTile);
    void GoToStartPosition(const engine::Vec2& point);

    // Moves the current player's piece along the cells (a normal move); with a non-zero event player
    // index, that player's piece instead, as an event move.
    void MoveBy(const std::vector<engine::Vec2>& cells, int lastCellDirection, int eventPlayerIndex) override;
    // Called by a piece when its move ends: both its cells are fanned out again.
    void MoveEnd(PlayerLayer* piece);
    // Places the pieces standing on the tile at the board's offsets, in turn order from the current
    // player (who takes the first place of the count). The flag is not used.
    void RefreshPlayerOrder(const engine::Vec2& tile, bool unused = false) override;
    // Per frame: every piece walks (the event-moved one flies), then the drawing order by screen depth.
    void Update(float dt);

    // The destination while the piece moves, else the cell it stands on.
    engine::Vec2 getTileCoord(int index) const override;
    engine::Vec2 getCurCellTileCoord(int index) const override;
    engine::Vec2 getPrevTileCoord(int index) const override;
    engine::Vec2 getPosition(int index) const override;
    // The tile under the piece's destination flag.
    engine::Vec2 GetTargetPos(int index) const;
    void SetTransparencyOnTileCoord(const engine::Vec2& tile, bool on);

    // ---- per-player forwards ----
    void ReadyPlayer(int index) override;
    void WaitingDicePlayer(int index) override;
    void WaitingCasinoPlayer(int index) override;
    void HappyPlayer(int index) override;
    void SadPlayer(int index) override;
    void ExplodePlayer(int index) override;
    void PoisonPlayer(int index) override;
    void GiveUpPlayer(int index) override;
    void TakeCasino(int index, int amount) override;
    void TakePoisonCenterPlayer(int index, int value) override;
    void TakeRecoveryCenterPlayer(int index, int value) override;
    void TakeLibraryPlayer(int index, int kind1, int value1, int extra1, int kind2, int value2,
                           int extra2) override;
    void ActiveArtifice(int index, int artifice) override;
    void ShowEmoticon(int index, int n);
    void HideEmoticon(int index);
    void Speak(int index, const std::string& text, float duration, float delay);
    // The rules' form: the bubble stays that many whole seconds.
    void Speak(int index, const std::string& text, int seconds, float delay) override;
    // The turn's end (status 0, idle pose) and finish (turn arrow hidden) of the player's piece.
    void TurnEnd(int index) override;
    void TurnFinish(int index) override;
    // The horse passive's footprint flag of the player's piece.
    void SetIsMatengPassive(int index, bool on) override;
    bool GetIsMatengPassive(int index) const override;
    // The piece's arrival flags: its first-cell flag cleared, its cell-action-start flag set.
    void PrepareForArrival(int index) override;

    // ---- read back ----
    // The piece of a player, or null (the rules poll its GetStatus, call TurnEnd, TurnFinish and
    // SetIsMatengPassive on it).
    PlayerLayer* GetPlayer(int index) const;
    // The piece's status, or -1 without a piece.
    int GetStatus(int index) const override;
    PlayerLayer* GetCurrentMover() const { return m_mover; }
    int GetEventMovedPlayer() const { return m_eventMovedPlayer; }
    const std::map<int, PlayerLayer*>& GetPlayers() const { return m_players; }

    // ILocalRulesPieces: the cell the piece stands on and the cell it stood on before.
    bool GetCells(int player, engine::Vec2* cell, engine::Vec2* previous) const override;
    // IVolcanoListener (ExplodePlayer above).
    int CurrentPlayerIndex() const override;
    void RunHudVolcano() override;

    // Sort predicate of the drawing order: a goes first when its screen y is greater.
    static bool tagCompareZOrder(const PlayerLayer* a, const PlayerLayer* b);
    // Sorts the pieces into the drawing order, stably (pieces at the same height keep their order).
    static void SortDrawingOrder(std::vector<PlayerLayer*>& order);

private:
    PlayerLayer* Find(int index, const char* request) const;

    std::map<int, PlayerLayer*> m_players;  // each retained
    // The entries of m_players in its order, for the per-frame walks (kept with the map).
    std::vector<std::pair<int, PlayerLayer*>> m_list;
    // Room kept from frame to frame for Update's snapshot and drawing order (no allocation a frame).
    std::vector<std::pair<int, PlayerLayer*>> m_snapshotRoom;
    std::vector<PlayerLayer*> m_orderRoom;
    PlayerLayer* m_mover = nullptr;
    int m_eventMovedPlayer = 0;
    const IPiecesMatch* m_match = nullptr;
    const IPiecesBoard* m_board = nullptr;
    std::function<void()> m_hudVolcano;
};
