/*
 * Wraps another board presentation and splits its calls in two: castle, effect and sound calls
 * pass through unchanged, or are dropped when nothing is wrapped, while the counter calls are
 * answered here and never reach the wrapped object. The two counter calls share m_counter, so
 * SetSoldierTurn has no effect until CreateSoldierCounter has succeeded.
 */
#include "Common/Classes/Game/UI/InGame/HudBoardPresentation.h"

#include "Common/Classes/Game/UI/InGame/HudBanners.h"

HudBoardPresentation::HudBoardPresentation(IBoardPresentation* next) : m_next(next) {}

HudBoardPresentation::~HudBoardPresentation() {
    // Only the counter is released, as m_next is borrowed.
    engine::safeRelease(m_counter);
}

void HudBoardPresentation::AddCastle(int fortressId, const engine::Vec2& cell, const engine::Vec2& pixel,
                                     int tileDirection, bool first) {
    if (m_next != nullptr) m_next->AddCastle(fortressId, cell, pixel, tileDirection, first);
}

void HudBoardPresentation::ChangeCastleColor(int fortressId, int colour, int size, int oldColour, int oldSize,
                                             bool animate) {
    if (m_next != nullptr) m_next->ChangeCastleColor(fortressId, colour, size, oldColour, oldSize, animate);
}

void HudBoardPresentation::PlayBoardEffect(int kind, const engine::Vec2& pixel, float scale) {
    if (m_next != nullptr) m_next->PlayBoardEffect(kind, pixel, scale);
}

void HudBoardPresentation::PlayCloseFortress(const engine::Vec2& pixel, int tileDirection, int groupSize) {
    if (m_next != nullptr) m_next->PlayCloseFortress(pixel, tileDirection, groupSize);
}

void HudBoardPresentation::PlaySound(int soundId, float delay) {
    if (m_next != nullptr) m_next->PlaySound(soundId, delay);
}

void HudBoardPresentation::RunCastleAnimation(int fortressId, int state) {
    if (m_next != nullptr) m_next->RunCastleAnimation(fortressId, state);
}

void HudBoardPresentation::TintCastle(int fortressId, const engine::Color3B& tint, bool resetPosition) {
    if (m_next != nullptr) m_next->TintCastle(fortressId, tint, resetPosition);
}

engine::Node* HudBoardPresentation::CreateSoldierCounter(bool fewPlayers) {
    InGameSoldierCountUI* counter = InGameSoldierCountUI::Load(nullptr);
    // A failed load leaves m_counter as it was, so a counter made earlier goes on receiving the
    // rounds.
    if (counter == nullptr) return nullptr;
    counter->initSoldierCount(fewPlayers ? InGameSoldierCountUI::NodeSize::Small
                                         : InGameSoldierCountUI::NodeSize::Large);
    // The reference held here keeps the counter alive for SetSoldierTurn even if the board drops
    // its node. A second successful call replaces the earlier counter.
    engine::safeAssign(m_counter, counter);
    return counter;
}

void HudBoardPresentation::SetSoldierTurn(int turn) {
    if (m_counter != nullptr) m_counter->setSoldierTurn(turn);
}
