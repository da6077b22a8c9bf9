// The battle being set up in a match, between the toll popup and the general choice. Plain values,
// no checks. GL thread only.
#pragma once

#include <cstdint>

#include "Common/Classes/Util/Singleton.h"

class BattleManager : public Singleton<BattleManager> {
public:
    // The battle type before any is set (not a battle: EBattle::Type runs 0 man-to-man, 1 normal,
    // 2 siege).
    static constexpr int kNoBattle = 3;

    void Initialize() override {}
    void Destroy() override {}

    // An EBattle::Type.
    void SetBattleType(int type) { m_battleType = type; }
    int GetBattleType() const { return m_battleType; }
    void SetBattleOffenseGeneral(int general) { m_offenseGeneral = general; }
    int GetBattleOffenseGeneral() const { return m_offenseGeneral; }

private:
    friend class Singleton<BattleManager>;
    BattleManager() = default;

    std::int32_t m_battleType = kNoBattle;
    std::int32_t m_offenseGeneral = 0;
};
