// The board's presentation of a match: the castles as map objects (BoardCastles) over the board effects
// and the sounds of the shared managers. MapLogic drives it through IBoardPresentation.
// GL thread only.
#pragma once

#include <memory>
#include <string>

#include "Common/Classes/Game/Logic/Map/BoardSeams.h"

namespace engine {
class Node;
}
class BoardCastles;

// Board effects through EffectManager and sounds through SoundManager (a delayed sound waits on the
// scheduler; destroying the object drops the sounds still waiting).
class BoardEffectsPresentation : public IBoardPresentation {
public:
    BoardEffectsPresentation() = default;
    ~BoardEffectsPresentation() override;
    BoardEffectsPresentation(const BoardEffectsPresentation&) = delete;
    BoardEffectsPresentation& operator=(const BoardEffectsPresentation&) = delete;

    void AddCastle(int, const engine::Vec2&, const engine::Vec2&, int, bool) override {}
    void ChangeCastleColor(int, int, int, int, int, bool) override {}
    // EffectManager::Play of the kind at the point, scaled.
    void PlayBoardEffect(int kind, const engine::Vec2& pixel, float scale) override;
    // EffectManager::PlayCloseFortress with the tile direction as the side and the group size.
    void PlayCloseFortress(const engine::Vec2& pixel, int tileDirection, int groupSize) override;
    // SoundManager::PlayEffectSound, now or after the delay.
    void PlaySound(int soundId, float delay) override;

    int GetWaitingSounds() const { return m_waiting; }

private:
    int m_nextKey = 0;
    int m_waiting = 0;
};

// The whole presentation of one board: the castles on the board's map, then the effects and sounds.
class BoardPresentation {
public:
    // map: the board's tile map, where the castles go (not retained; it outlives the castles).
    explicit BoardPresentation(engine::Node* map);
    ~BoardPresentation();
    BoardPresentation(const BoardPresentation&) = delete;
    BoardPresentation& operator=(const BoardPresentation&) = delete;

    // What the board is given.
    IBoardPresentation* Get();
    BoardEffectsPresentation& Effects() { return m_effects; }
    BoardCastles& Castles() { return *m_castles; }

private:
    BoardEffectsPresentation m_effects;
    std::unique_ptr<BoardCastles> m_castles;
};
