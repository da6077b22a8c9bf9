/*
 * Turns board requests into running effects and sounds, and joins them to the castles on the map.
 * BoardCastles is given the effects object and is also what Get returns, so the board talks to a
 * single interface.
 */
#include "Common/Classes/Game/Scene/BoardPresentation.h"

#include "Common/Classes/Game/Models/Map/BoardCastles.h"
#include "Common/Classes/Manager/EffectManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Engine/Scene/Director.h"

BoardEffectsPresentation::~BoardEffectsPresentation() {
    // The delayed-sound callbacks capture this, so none may stay scheduled once the object is
    // gone.
    engine::Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

void BoardEffectsPresentation::PlayBoardEffect(int kind, const engine::Vec2& pixel, float scale) {
    EffectManager* effects = EffectManager::Instance();
    const int id = effects->Play(static_cast<EEffectType::EStatus>(kind), pixel, 0.0f);
    if (id < 0) return;
    if (Effect* effect = effects->GetRunning(id)) effect->setScale(scale);
}

void BoardEffectsPresentation::PlayCloseFortress(const engine::Vec2& pixel, int tileDirection,
                                                 int groupSize) {
    EffectManager::Instance()->PlayCloseFortress(pixel, tileDirection, groupSize);
}

void BoardEffectsPresentation::PlaySound(int soundId, float delay) {
    if (delay <= 0.0f) {
        SoundManager::Instance()->PlayEffectSound(soundId);
        return;
    }
    ++m_waiting;
    // m_nextKey only grows, whereas m_waiting falls as sounds play; sounds waiting together
    // therefore never share a key under this target.
    const std::string key = "sound" + std::to_string(m_nextKey++);
    engine::Director::getInstance().getScheduler().schedule(
        [this, soundId](float) {
            --m_waiting;
            SoundManager::Instance()->PlayEffectSound(soundId);
        },
        this, key, 0.0f, 0, delay, false);
}

// m_effects is declared before m_castles, so it is built first and destroyed last, and the pointer
// handed over here outlives the castles.
BoardPresentation::BoardPresentation(engine::Node* map)
    : m_castles(std::make_unique<BoardCastles>(map, &m_effects)) {}

// Defined here because unique_ptr needs the complete BoardCastles type to delete it.
BoardPresentation::~BoardPresentation() = default;

IBoardPresentation* BoardPresentation::Get() {
    return m_castles.get();
}
