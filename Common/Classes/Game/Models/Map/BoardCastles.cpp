#include "Common/Classes/Game/Models/Map/BoardCastles.h"

#include "Common/Classes/Game/Models/Map/MapCastle.h"

BoardCastles::BoardCastles(engine::Node* map, IBoardPresentation* next) : m_map(map), m_next(next) {}

BoardCastles::~BoardCastles() {
    for (auto& entry : m_castles)
        entry.second->release();
}

void BoardCastles::AddCastle(int fortressId, const engine::Vec2& cell, const engine::Vec2& pixel,
                             int tileDirection, bool first) {
    MapCastle* castle = MapCastle::Load(m_map);
    if (castle == nullptr) return;
    // Cells facing north show the mirrored arrangement.
    castle->initPos(pixel, tileDirection == 3 ? -1.0f : 1.0f);
    castle->setFirstCastle(first);
    if (m_map != nullptr) m_map->addChild(castle, static_cast<int>(cell.x) * 100 + 3000);
    castle->retain();
    const auto old = m_castles.find(fortressId);
    if (old != m_castles.end()) old->second->release();
    m_castles[fortressId] = castle;
}

void BoardCastles::ChangeCastleColor(int fortressId, int colour, int size, int oldColour, int oldSize,
                                     bool animate) {
    MapCastle* castle = castleOf(fortressId);
    if (castle != nullptr) {
        castle->setSoundFlag(animate);
        castle->changeCastleColor(colour, size, oldColour, oldSize);
    }
    if (m_next != nullptr) m_next->ChangeCastleColor(fortressId, colour, size, oldColour, oldSize, animate);
}

void BoardCastles::PlayBoardEffect(int kind, const engine::Vec2& pixel, float scale) {
    if (m_next != nullptr) m_next->PlayBoardEffect(kind, pixel, scale);
}

void BoardCastles::PlayCloseFortress(const engine::Vec2& pixel, int tileDirection, int groupSize) {
    if (m_next != nullptr) m_next->PlayCloseFortress(pixel, tileDirection, groupSize);
}

void BoardCastles::PlaySound(int soundId, float delay) {
    if (m_next != nullptr) m_next->PlaySound(soundId, delay);
}

void BoardCastles::RunCastleAnimation(int fortressId, int state) {
    if (MapCastle* castle = castleOf(fortressId)) castle->runAnimation(state);
    if (m_next != nullptr) m_next->RunCastleAnimation(fortressId, state);
}

void BoardCastles::TintCastle(int fortressId, const engine::Color3B& tint, bool resetPosition) {
    if (MapCastle* castle = castleOf(fortressId)) {
        castle->setColor(tint);
        if (resetPosition) castle->ResetPosition();
    }
    if (m_next != nullptr) m_next->TintCastle(fortressId, tint, resetPosition);
}

MapCastle* BoardCastles::castleOf(int fortressId) const {
    const auto it = m_castles.find(fortressId);
    return it == m_castles.end() ? nullptr : it->second;
}
