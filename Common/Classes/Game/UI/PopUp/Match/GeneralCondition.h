// The condition a general's HP puts him in, as the battle screens mark it: 100 HP or more fresh, 50-99
// tired, 49 or less exhausted. The weakened stats themselves are the effective-stat rule of
// Util/SortCompare.h (EffectiveGeneralStat truncates, RoundedEffectiveGeneralStat rounds).
#pragma once

namespace GeneralCondition {

enum Type { Fresh = 0, Tired = 1, Exhausted = 2 };

inline Type Of(int hp) {
    if (hp >= 100) return Fresh;
    if (hp >= 50) return Tired;
    return Exhausted;
}

}  // namespace GeneralCondition
