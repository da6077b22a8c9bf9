// What the board asks of its neighbours: the game tables it reads, and the presentation it drives
// (castles, board effects, sounds). Both are narrow interfaces so that the board's rules can run on a
// synthetic map with recording fakes.
//
// GL thread only.
#pragma once

#include <string>

#include "Engine/Base/Geometry.h"

namespace engine {
class Node;
}

// The rows of the game tables the board reads.
class IBoardTables {
public:
    struct FortressRow {
        std::string name;
        bool important = false;
    };
    struct StageRow {
        std::string mapFile;            // the board's tile map
        std::string spriteFrames;       // the atlas of the board's tiles and objects ("" = none)
        std::string background;         // the background image of the stage ("" = none)
        std::string frameSpriteFrames;  // the atlas of the stage's frame ("" = none)
        std::string frameName;          // the frame's sprite-frame name ("" = none)
        int matchPlayers = 0;
    };

    virtual ~IBoardTables() = default;
    // False when the table has no fortress of that id.
    virtual bool FindFortress(int fortressId, FortressRow* out) const = 0;
    // False when the table has no stage of that id.
    virtual bool FindStage(int stageId, StageRow* out) const = 0;
    // The background image of a background map id; "" when none.
    virtual std::string BackgroundOfMap(int mapId) const = 0;
};

// The castle of each fortress, the board effects and the sounds of the board.
class IBoardPresentation {
public:
    virtual ~IBoardPresentation() = default;
    // A fortress was read at a cell; first is true for the board's first fortress.
    virtual void AddCastle(int fortressId, const engine::Vec2& cell, const engine::Vec2& pixel,
                           int tileDirection, bool first) = 0;
    // The castle of a fortress takes a new colour and size (the old ones given for reference).
    virtual void ChangeCastleColor(int fortressId, int colour, int size, int oldColour, int oldSize,
                                   bool animate) = 0;
    // A board effect of a kind at a pixel position.
    virtual void PlayBoardEffect(int kind, const engine::Vec2& pixel, float scale) = 0;
    // The closing effect of a grown fortress group.
    virtual void PlayCloseFortress(const engine::Vec2& pixel, int tileDirection, int groupSize) = 0;
    // A sound effect, after a delay in seconds (0 = now).
    virtual void PlaySound(int soundId, float delay) = 0;
    // The castle of a fortress plays an animation state (0 default, 3 the warp-target highlight).
    virtual void RunCastleAnimation(int fortressId, int state) {}
    // The castle of a fortress takes a tint; resetPosition also puts it back in its place.
    virtual void TintCastle(int fortressId, const engine::Color3B& tint, bool resetPosition) {}
    // The soldier-turn counter of the HUD, made for the board (autoreleased), or null when there is none;
    // fewPlayers is true for a stage of fewer than three players.
    virtual engine::Node* CreateSoldierCounter(bool fewPlayers) { return nullptr; }
    // The counter shows the soldier turn.
    virtual void SetSoldierTurn(int turn) {}
};
