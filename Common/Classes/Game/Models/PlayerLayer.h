// A player's piece on the board: a layer that carries the player's figure (Avatar3D, a child at z 1,
// scaled 1.3) and owns the destination flag (TargetFlag, a child of the map node).
//
// A move walks the piece cell by cell along the tiles handed down by the rules; the piece reports its
// progress through GetStatus(), which the rules poll:
//   0 idle --MoveBy--> 1 (requested; walking once the figure's start timeline has ended)
//     --last cell reached--> 2 (move finished, the figure lands) --landing timeline ended--> 3 landed
//     --TurnEnd (the rules)--> 0.          GiveUp: 4, for good (later moves are ignored).
// Every step waits for a timeline of the figure, which ends on a later tick.
//
// Pace: a time per cell (0.2 s), or a whole-move time for a horse-passive move (1.4 s) and for moves of
// 7 cells or more (1.4 s). PlayerLayerWithAfterImage walks at 0.16 s a cell (1.12 s whole moves) and
// leaves fading copies of the figure behind; PlayerLayerMoveJump flies moves of 7 cells or more in
// 0.3 s with the figure hidden and without after-images, and brings the camera back over the board.
// An event move (started for a player other than the current one) flies in a straight line from the
// first cell to the last in 0.5 s, without the flag.
//
// The cell index of a walk never runs past the path, however long a frame or however short the time
// per cell.
//
// GL thread only.
#pragma once

#include <vector>

#include "Common/Classes/Game/State/GameRecords.h"
#include "Engine/Base/Geometry.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class Sprite;
}
class Avatar3D;
class GamePlayers;
class IPiecesMatch;
class TargetFlag;

class PlayerLayer : public engine::Layer {
public:
    struct Status {
        enum Type { Idle = 0, Moving = 1, MoveFinished = 2, Landed = 3, GaveUp = 4 };
    };

    static constexpr float DEFAULT_MOVETIME_PER_CELL = 0.2f;
    static constexpr float WHOLE_MOVE_TIME = 1.4f;
    static constexpr int WHOLE_MOVE_CELLS = 7;
    static constexpr float JUMP_TIME = 0.5f;
    static constexpr float FIGURE_SCALE = 1.3f;

    static PlayerLayer* create();
    ~PlayerLayer() override;

    // Copies the record, makes the figure (Avatar3D::Load) and the flag (added to mapNode, hidden).
    // False when no figure could be made.
    bool initWithData(const GamePlayerData& record, engine::Node* mapNode);

    void setOwner(GamePlayers* players) { m_owner = players; }
    // The match the figure asks whose turn it is (not owned).
    void SetMatch(const IPiecesMatch* match);
    int GetStatus() const { return m_status; }
    int GetPlayerIndex() const { return m_record.GetPlayerIndex(); }
    const GamePlayerData& GetRecord() const { return m_record; }

    // ---- moving ----
    // Ignored after giving up and while a move is under way. cells: the cells to pass, the destination
    // last (the cell the piece stands on not included); lastCellDirection is accepted and not used.
    virtual void MoveBy(const std::vector<engine::Vec2>& cells, int lastCellDirection, bool isEvent);
    virtual void Update(float dt);
    // Sets the time per cell (and the whole-move flags) for a move of n cells.
    virtual void CalculateMovingSpeed(int n);
    // Begins walking once the figure is ready.
    virtual void MoveStart();
    // Per frame instead of Update for the event-moved piece: the straight 0.5 s flight.
    void JumpUpdate(float dt);
    void MoveEnd();
    // Status 0 and the idle pose (the rules call it once they have seen 3).
    void TurnEnd();
    // Hides the turn arrow.
    void TurnFinish();

    // ---- cells ----
    // Current tile and step-from tile become the tile; the piece goes to tilePosFromTileCoord(tile).
    void SetTileCoord(const engine::Vec2& tile);
    void SetPosition(const engine::Vec2& point, int) { setPosition(point); }
    void SetPrevTileCoord(const engine::Vec2& tile);
    const engine::Vec2& GetTileCoord() const { return m_currentTile; }
    const engine::Vec2& GetPrevTileCoord() const { return m_prevTile; }
    const engine::Vec2& GetPrevPosition() const { return m_prevPosition; }
    const engine::Vec2& GetMoveStartTileCoord() const { return m_moveStartTile; }
    const engine::Vec2& GetStepFromTile() const { return m_stepFromTile; }
    const engine::Vec2& GetStepToTile() const { return m_stepToTile; }
    const std::vector<engine::Vec2>& GetTilePath() const { return m_tilePath; }
    const std::vector<engine::Vec2>& GetPixelPath() const { return m_pixelPath; }
    float GetMoveTimePerCell() const { return m_timePerCell; }
    // The index in the tile path of the cell a walk has reached after that many seconds: never past
    // the last cell.
    std::size_t StepIndex(float elapsed) const;
    bool IsWholeMove() const { return m_wholeMove; }
    bool IsMoving() const { return m_moving; }
    bool IsMoveRequested() const { return m_moveRequested; }
    bool IsEventMove() const { return m_eventMove; }

    // ---- poses and reactions ----
    void Ready();
    void WaitingDice();
    void WaitingCasino();
    void Happy();
    void Sad();
    void Explode();
    void Poison();
    void GiveUp();
    void TakeCasino(int amount);
    void TakePoisonCenter(int value);
    void TakeRecoveryCenter(int value);
    void TakeLibrary(int kind1, int value1, int extra1, int kind2, int value2, int extra2);
    void ActiveArtifice(int artifice);
    void ShowEmoticon(int n);
    void HideEmoticon();
    // A speech bubble over the piece that closes by itself after duration seconds.
    void Speak(const std::string& text, float duration, float delay);
    // Figure state 5 when on, 6 when off.
    void SetTransparency(bool on);
    // A negative direction stands the figure (facing 4); 0, 1, 2, 3 turn it to facings 1, 2, 0, 3.
    void SetAvatarDirection(int direction);
    // The facing of a screen vector: x > 0 and y > 0 up-right, x <= 0 and y > 0 up-left, x > 0 and
    // y <= 0 down-right, otherwise down-left.
    void SetAvatarDirection(const engine::Vec2& vector);
    void SetAvatarMoveStartForMadeng() {}

    void SetIsMatengPassive(bool on);
    bool GetIsMatengPassive() const;
    // The local piece (the account's own): only it shows the turn arrow.
    void SetIsLocal(bool local);
    bool IsLocal() const { return m_local; }
    // Two flags the rules write when a cell action begins; the piece never reads them.
    void SetIsCellActionStart(bool on) { m_cellActionStart = on; }
    bool GetIsCellActionStart() const { return m_cellActionStart; }
    void SetIsFirstCell(bool on) { m_firstCell = on; }
    bool GetIsFirstCell() const { return m_firstCell; }

    Avatar3D* GetAvatar() const { return m_avatar; }
    TargetFlag* GetTargetFlag() const { return m_flag; }

    // The path direction of a step between two tiles: 1 (y shrinks), 0 (x shrinks), 2 (y grows),
    // 3 (x grows), 4 (no step).
    static int StepDirection(const engine::Vec2& from, const engine::Vec2& to);
    // The facing of a screen vector (SetAvatarDirection).
    static int FacingOf(const engine::Vec2& vector);

protected:
    PlayerLayer() = default;
    // One frame of the walk.
    void StepWalk(float dt);
    // The figure's pace for a move: time per cell (default), and the whole-move time for a horse
    // passive and for 7 cells or more.
    void SetPace(int n, float perCell, float horseWhole, float longWhole);

    GamePlayerData m_record{0, 0, 0, 4, 4};
    Avatar3D* m_avatar = nullptr;  // retained
    TargetFlag* m_flag = nullptr;  // retained
    GamePlayers* m_owner = nullptr;
    std::vector<engine::Vec2> m_pixelPath;
    std::vector<engine::Vec2> m_tilePath;
    engine::Vec2 m_currentTile;
    engine::Vec2 m_prevPosition;
    engine::Vec2 m_prevTile;
    engine::Vec2 m_moveStartTile;
    engine::Vec2 m_stepFromTile;
    engine::Vec2 m_stepToTile;
    bool m_wholeMove = false;
    bool m_moving = false;
    bool m_moveRequested = false;
    int m_status = Status::Idle;
    float m_elapsed = 0.0f;
    float m_timePerCell = DEFAULT_MOVETIME_PER_CELL;
    bool m_eventMove = false;
    bool m_cellActionStart = true;
    bool m_firstCell = false;
    bool m_horsePassive = false;
    bool m_local = false;
};

// A fading copy of the figure left behind by a fast piece: it lives 0.5 s, its opacity falling from
// 255 to 0.
class AfterImage : public engine::LayerColor {
public:
    static constexpr float LIFE_TIME = 0.5f;

    // A copy of the figure's body (and cloth) as on show now; null when the figure shows no body.
    static AfterImage* Create(const Avatar3D* figure);
    ~AfterImage() override;

    void Update(float dt);
    bool IsFinished() const { return m_finished; }
    float GetLife() const { return m_life; }
    engine::Sprite* GetBody() const { return m_body; }
    engine::Sprite* GetCloth() const { return m_cloth; }

private:
    AfterImage() = default;
    engine::Sprite* m_body = nullptr;   // retained
    engine::Sprite* m_cloth = nullptr;  // retained, may be null
    float m_life = LIFE_TIME;
    bool m_finished = false;
};

class PlayerLayerWithAfterImage : public PlayerLayer {
public:
    static constexpr float FASTRUN_MOVE_TIME = 0.16f;
    static constexpr float FASTRUN_WHOLE_MOVE_TIME = 1.12f;
    static constexpr float CREATE_AFTERIMAGE_DELAY_TIME = 0.05f;

    static PlayerLayerWithAfterImage* create();
    ~PlayerLayerWithAfterImage() override;

    void Update(float dt) override;
    void CalculateMovingSpeed(int n) override;
    const std::vector<AfterImage*>& GetAfterImages() const { return m_afterImages; }

protected:
    PlayerLayerWithAfterImage() = default;
    // Makes, ages and takes away the after-images.
    void UpdateMovingShadow(float dt);

    std::vector<AfterImage*> m_afterImages;  // each retained
    float m_afterImageTimer = 0.0f;
};

class PlayerLayerMoveJump : public PlayerLayerWithAfterImage {
public:
    static constexpr float FLYING_TIME = 0.3f;

    static PlayerLayerMoveJump* create();

    void MoveBy(const std::vector<engine::Vec2>& cells, int lastCellDirection, bool isEvent) override;
    void Update(float dt) override;
    void CalculateMovingSpeed(int n) override;
    void MoveStart() override;

private:
    PlayerLayerMoveJump() = default;
};
