/*
 * Forwards the rules' board effects to the effect manager singleton, one call for each operation,
 * so the rules depend on the IMatchEffects interface alone. The adapter keeps no state; what it
 * adds is the conversion of plain integers and strings into the manager's own parameter types.
 */
#include "Common/Classes/Game/Logic/MatchPresentation.h"

#include "Common/Classes/Manager/EffectManager.h"

namespace {

// The result is dereferenced unchecked, so the manager has to be available whenever an effect is
// played.
EffectManager& Effects() {
    return *EffectManager::Instance();
}

// Bounds-checks the number before the cast: one below PATH_DIRECTION_UP_LEFT or above
// PATH_DIRECTION_NONE becomes PATH_DIRECTION_NONE, so the manager never gets a direction outside
// the range.
PATH_DIRECTION_TYPE Direction(int direction) {
    return direction >= PATH_DIRECTION_UP_LEFT && direction <= PATH_DIRECTION_NONE
               ? static_cast<PATH_DIRECTION_TYPE>(direction)
               : PATH_DIRECTION_NONE;
}

}  // namespace

// The kind is cast without a range check, so callers must pass an EEffectType::EStatus value.
void EffectManagerEffects::Play(int kind, const engine::Vec2& position, float delay) {
    Effects().Play(static_cast<EEffectType::EStatus>(kind), position, delay);
}
void EffectManagerEffects::PlayWithLabel(int kind, const std::string& text, const engine::Vec2& position) {
    Effects().PlayWithLabel(static_cast<EEffectType::EStatus>(kind), text.c_str(), position);
}
void EffectManagerEffects::PlayDecreaseLife(const engine::Vec2& position, int n, float delay) {
    Effects().PlayDecreaseLife(position, n, delay);
}
void EffectManagerEffects::PlayRecoveryLife(const engine::Vec2& position, int n) {
    Effects().PlayRecoveryLife(position, n);
}
void EffectManagerEffects::PlayAvatarFootEffect(const engine::Vec2& position, int direction) {
    Effects().PlayAvatarFootEffect(position, Direction(direction));
}
void EffectManagerEffects::PlayAcquireSoldier(const engine::Vec2& position, int n, int bonus,
                                              const engine::Vec2& target) {
    Effects().PlayAcquireSoldier(position, n, bonus, target);
}
void EffectManagerEffects::PlaySalarySoldier(const engine::Vec2& position, int n) {
    Effects().PlaySalarySoldier(position, n);
}
void EffectManagerEffects::PlayVolcanoDamage(const engine::Vec2& position, int n, float delay) {
    Effects().PlayVolcanoDamage(position, n, delay);
}
void EffectManagerEffects::PlayCastleSoldier(const engine::Vec2& position, int side, int n, int colour) {
    Effects().PlayCastleSoldier(position, side, n, colour);
}
void EffectManagerEffects::PlayAcquireArtifice(const engine::Vec2& from, const engine::Vec2& to) {
    Effects().PlayAcquireArtifice(from, to);
}
