/*
 * Turns a card's experience into a gauge plan and then plays that plan step by step. Make calls
 * Fraction for both ends of the plan, and a LordGaugeRun carries its value, target and remaining
 * level-ups from Start through each Advance until a step reports stopped.
 */
#include "Common/Classes/Game/UI/PopUp/GameResult/LordExpGauge.h"

#include <algorithm>

#include "Common/Classes/Data/Tables/CardTables.h"

namespace LordExpGauge {

float Fraction(const ExpLordData* table, int grade, int level, int experience) {
    if (table == nullptr) return 1.0f;
    const _EXP_LORD_DATA* row = table->GetData(grade, level);
    if (row == nullptr || row->span <= 0) return 1.0f;
    // Not clamped here: a level needing 100 with span 50 gives 0.4 at 120 but -0.2 at 90. Scale
    // does the clamping for display.
    return static_cast<float>(experience - row->expNeeded) / static_cast<float>(row->span);
}

Plan Make(const ExpLordData* table, int grade, int cardLevel, int cardExperience, int gained) {
    Plan plan;
    const int before = cardExperience - gained;
    const int levelBefore = table != nullptr ? table->GetLevelFromNeed(grade, before) : cardLevel;
    plan.start = Fraction(table, grade, levelBefore, before);
    plan.target = Fraction(table, grade, cardLevel, cardExperience);
    plan.levelUps = std::max(0, cardLevel - levelBefore);
    if (table != nullptr) {
        const _EXP_LORD_DATA* top = table->GetData(grade, table->GetMaxLevelFromGrade(grade));
        plan.topReached = top != nullptr && cardExperience >= top->expNeeded;
    }
    return plan;
}

}  // namespace LordExpGauge

void LordGaugeRun::Start(float value, float target, int levelUps, bool endFull) {
    m_value = value;
    m_target = target;
    m_levelUps = std::max(0, levelUps);
    m_pending = m_levelUps > 0;
    m_endFull = endFull;
    m_running = true;
}

LordGaugeRun::Step LordGaugeRun::Advance(float dt) {
    Step step;
    if (!m_running) return step;
    m_value += dt;
    if (m_pending) {
        if (m_value >= 1.0f) {
            --m_levelUps;
            // The overshoot is dropped, so one Advance counts off at most one level-up, however
            // large dt is.
            m_value = 0.0f;
            step.levelUp = true;
        }
        if (m_levelUps <= 0) {
            m_pending = false;
            if (m_endFull) {
                // Reached in the same step as the last level-up, so that step reports both levelUp
                // and stopped.
                m_value = 1.0f;
                m_running = false;
                step.stopped = true;
            }
        }
    } else if (m_value >= m_target) {
        // A start already above the target also lands here, on the first Advance.
        m_value = m_target;
        m_running = false;
        step.stopped = true;
    }
    return step;
}

float LordGaugeRun::Scale(float value, float fullScale) {
    return std::clamp(value, 0.0f, 1.0f) * fullScale;
}
