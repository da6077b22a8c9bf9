// The lord card's experience gauge of the result screens: where it starts, where it ends and how many
// level-ups it shows on the way, from the "exp_lord" rows of the card's grade; and the run that fills it
// at one whole gauge per second.
//
// A gauge value is the fraction of the level reached: (experience - the level's required experience) /
// the level's span. A level whose span is 0 or less (the top level of a grade has none to the next) reads
// as a full gauge instead of dividing by it.
#pragma once

class ExpLordData;

namespace LordExpGauge {

// The fraction of the level that the experience reaches (see above); the "exp_lord" row lookup falls
// back to the table's first row; no table reads as a full gauge.
float Fraction(const ExpLordData* table, int grade, int level, int experience);

struct Plan {
    float start = 0.0f;       // the gauge before the match
    float target = 0.0f;      // the gauge after it
    int levelUps = 0;         // levels gained (0 or more)
    bool topReached = false;  // the card has the experience of its grade's highest level
};

// The gauge of a card of that grade now at cardLevel with cardExperience, gained experience earlier in
// the match: the level before is the level the experience before reaches.
Plan Make(const ExpLordData* table, int grade, int cardLevel, int cardExperience, int gained);

}  // namespace LordExpGauge

// Fills the gauge: every Advance adds dt (seconds) to the value. With level-ups to show, the value runs
// to 1, drops to 0 and counts one off (a level-up the caller marks); after the last one the run stops
// full when endFull is set, else goes on to the target. Without level-ups it stops at the target.
class LordGaugeRun {
public:
    struct Step {
        bool levelUp = false;  // a level-up was counted off in this step
        bool stopped = false;  // the run stopped in this step
    };

    void Start(float value, float target, int levelUps, bool endFull);
    Step Advance(float dt);
    void Stop() { m_running = false; }

    bool IsRunning() const { return m_running; }
    float GetValue() const { return m_value; }
    float GetTarget() const { return m_target; }
    int GetLevelUpsLeft() const { return m_levelUps; }

    // The gauge's horizontal scale for a value: the value clamped to 0..1, times the gauge's full scale.
    static float Scale(float value, float fullScale);

private:
    float m_value = 0.0f;
    float m_target = 0.0f;
    int m_levelUps = 0;
    bool m_pending = false;
    bool m_endFull = false;
    bool m_running = false;
};
