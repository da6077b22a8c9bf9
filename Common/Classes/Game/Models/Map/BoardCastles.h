// The board's castles as map objects: one MapCastle per fortress, added to the tile map at the fortress's
// depth, painted when the board paints the fortress. Board effects and sounds go on to another
// presentation (the board effects and the sound service), when one is given.
// GL thread only.
#pragma once

#include <map>

#include "Common/Classes/Game/Logic/Map/BoardSeams.h"

namespace engine {
class Node;
}
class MapCastle;

class BoardCastles : public IBoardPresentation {
public:
    // map: where the castles go (not retained; it outlives the castles it holds). next may be null.
    BoardCastles(engine::Node* map, IBoardPresentation* next);
    ~BoardCastles() override;
    BoardCastles(const BoardCastles&) = delete;
    BoardCastles& operator=(const BoardCastles&) = delete;

    void AddCastle(int fortressId, const engine::Vec2& cell, const engine::Vec2& pixel, int tileDirection,
                   bool first) override;
    void ChangeCastleColor(int fortressId, int colour, int size, int oldColour, int oldSize,
                           bool animate) override;
    void PlayBoardEffect(int kind, const engine::Vec2& pixel, float scale) override;
    void PlayCloseFortress(const engine::Vec2& pixel, int tileDirection, int groupSize) override;
    void PlaySound(int soundId, float delay) override;
    void RunCastleAnimation(int fortressId, int state) override;
    void TintCastle(int fortressId, const engine::Color3B& tint, bool resetPosition) override;

    // The castle of a fortress, or null.
    MapCastle* castleOf(int fortressId) const;

private:
    engine::Node* m_map;
    IBoardPresentation* m_next;
    std::map<int, MapCastle*> m_castles;  // retained
};
