// The battle formulas: the man-to-man duel between two generals and the siege of a fortress.
//
// CBattle is made on the stack for one battle and keeps the intermediate values of its last
// computation. Every draw goes through MatchRandom::Lrand48(); ranges are taken with the remainder.
// A general fights at factor(HP) of his ability: min(HP, 100) / 100 * 0.6 + 0.4.
//
// Duel blow codes: attacker 0 even, 1 normal, 2 critical, 3 super critical, 12 ultra critical, finishing
// blows 4 (from even or normal), 5 (from critical or super critical), 12 (from ultra critical);
// defender 6, 7, 8, 9, 13, finishing 10, 11, 13. Hit codes of the pattern table: 0 even, 1 normal,
// 2 critical, 3 super critical, 4 ultra critical.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CBattle {
public:
    static constexpr int kMaxSiegeRounds = 4;

    // The HP factor in double precision, and the single-precision one of the result records.
    static double Factor(int hp);
    static float FactorF(int hp);
    // Integer part of ability x factor(HP) (double precision).
    static int EffectivePower(int ability, int hp);
    // The same in single precision, as the result records show it.
    static int ShownPower(int ability, int hp);
    // Win chance in percent of the stronger side for a power gap.
    static int ChanceByGap(int gap);
    // Hit word of the pattern table to its code 0-4; -1 for any other word.
    static int HitCode(const std::string& word);

    // 1 the attacker wins, -1 the defender wins.
    int ManToManBattle(int atkStrength, int atkHp, int defStrength, int defHp);
    // Level 0-4 by the gap when the expected side won, 5 for an upset.
    int GetManToManGapLevel(int result, int atkStrength, int atkHp, int defStrength, int defHp) const;
    // The blow sequence; the finishing blow is last. No winner's hits: only the loser's blows.
    std::vector<int> GetManToManBattlePattern(int result, const std::vector<int>& winnerHits,
                                              const std::vector<int>& loserHits);
    // Array form: -1 when out holds fewer than winnerCount + loserCount codes, else 0.
    int GetManToManBattlePattern(int result, const int* winnerHits, int winnerCount, const int* loserHits,
                                 int loserCount, int* out, int outSize);

    // Soldiers lost per round against a fortress. sizeCode: the fortress size, 3 for anything above 2.
    static int CalSiegeDamage(int defence, int soldiers, int support, int sizeCode);
    // 1 the attacker takes the fortress, -1 he fails. roundLosses receives up to kMaxSiegeRounds values.
    int SiegeBattle(int atkStrength, int atkHp, int atkSoldiers, int siegeBonus, int defIntellect, int defHp,
                    int fortressSoldiers, int support, int sizeCode, int* outDamage, int* outRounds,
                    std::vector<int>* outRoundLosses, int* outExtra);

    // Rounds a siege lasts for the attacker's effective power (1-4); the bands between fixed counts draw
    // once.
    static int SiegeRounds(int attackerPower, const std::function<long(long)>& draw);
    // Splits a siege's losses over its rounds: each round but the last costs base ± 2 % (one draw each)
    // until the damage runs out, the last round what remains. played receives the rounds fought.
    static std::vector<int> SplitSiegeLosses(int damage, int rounds, double base,
                                             const std::function<long(long)>& draw, int* played);

    double GetAttackerPower() const { return m_attackerPower; }
    double GetDefenderPower() const { return m_defenderPower; }
    long GetLastDraw() const { return m_lastDraw; }
    int GetLastChance() const { return m_lastChance; }
    int GetGap() const { return m_gap; }
    int GetResult() const { return m_result; }

private:
    long Draw(long range);

    double m_attackerPower = 0.0;
    double m_defenderPower = 0.0;
    long m_lastDraw = 0;
    int m_lastChance = 0;
    int m_gap = 0;
    int m_result = 0;
};
