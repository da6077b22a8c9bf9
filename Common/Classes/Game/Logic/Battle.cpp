#include "Common/Classes/Game/Logic/Battle.h"

#include <algorithm>
#include <cstdlib>

#include "Common/Classes/Game/State/MatchRandom.h"

double CBattle::Factor(int hp) {
    return std::min(std::max(hp, 0), 100) / 100.0 * 0.6 + 0.4;
}

float CBattle::FactorF(int hp) {
    return static_cast<float>(std::min(std::max(hp, 0), 100)) / 100.0f * 0.6f + 0.4f;
}

int CBattle::EffectivePower(int ability, int hp) {
    return static_cast<int>(ability * Factor(hp));
}

int CBattle::ShownPower(int ability, int hp) {
    return static_cast<int>(static_cast<float>(ability) * FactorF(hp));
}

int CBattle::ChanceByGap(int gap) {
    static const int kChance[10] = {50, 75, 78, 81, 85, 89, 94, 99, 99, 99};
    if (gap < 0) gap = -gap;
    return gap >= 10 ? 100 : kChance[gap];
}

int CBattle::HitCode(const std::string& word) {
    if (word == "even") return 0;
    if (word == "normal") return 1;
    if (word == "critical") return 2;
    if (word == "super_critical") return 3;
    if (word == "ultra_critical") return 4;
    return -1;
}

long CBattle::Draw(long range) {
    m_lastDraw = MatchRandom::Lrand48() % range;
    return m_lastDraw;
}

int CBattle::SiegeRounds(int attackerPower, const std::function<long(long)>& draw) {
    const int d = attackerPower;
    if (d >= 101) return 1;
    if (d >= 91) return draw(100) < static_cast<int>(87 - (101 - d) * 7) ? 1 : 2;
    if (d >= 81) return 2;
    if (d >= 71) return draw(100) < static_cast<int>(87 - (81 - d) * 7) ? 2 : 3;
    if (d >= 61) return 3;
    if (d >= 41) return draw(100) < static_cast<int>(92 - (61 - d) * 4) ? 3 : 4;
    return 4;
}

std::vector<int> CBattle::SplitSiegeLosses(int damage, int rounds, double base,
                                           const std::function<long(long)>& draw, int* played) {
    std::vector<int> losses;
    int remaining = damage;
    int fought = rounds;
    for (int round = 0; round < rounds - 1; ++round) {
        int x = static_cast<int>(base - base * 0.02 + draw(static_cast<long>(base * 0.04 + 1)));
        x = std::min(x, remaining);
        losses.push_back(x);
        if (x == remaining) {
            fought = round + 1;
            remaining = -1;
            break;
        }
        remaining -= x;
    }
    if (remaining >= 0) losses.push_back(remaining);
    if (played != nullptr) *played = fought;
    return losses;
}

int CBattle::ManToManBattle(int atkStrength, int atkHp, int defStrength, int defHp) {
    const int p1 = EffectivePower(atkStrength, atkHp);
    const int p2 = EffectivePower(defStrength, defHp);
    m_attackerPower = p1;
    m_defenderPower = p2;
    m_gap = std::abs(p1 - p2);
    m_lastChance = ChanceByGap(m_gap);
    const long r = Draw(100);
    if (r < m_lastChance) {
        m_result = p1 >= p2 ? 1 : -1;
    } else {
        m_result = p1 < p2 ? 1 : -1;
    }
    return m_result;
}

int CBattle::GetManToManGapLevel(int result, int atkStrength, int atkHp, int defStrength, int defHp) const {
    const int g = EffectivePower(atkStrength, atkHp) - EffectivePower(defStrength, defHp);
    const bool expected = (g >= 0 && result == 1) || (g < 0 && result == -1);
    if (!expected) return 5;
    const int gap = std::abs(g);
    if (gap <= 1) return 0;
    if (gap <= 3) return 1;
    if (gap <= 6) return 2;
    if (gap <= 9) return 3;
    return 4;
}

namespace {

int BlowCode(bool attackerSide, int hit) {
    static const int kAttacker[5] = {0, 1, 2, 3, 12};
    static const int kDefender[5] = {6, 7, 8, 9, 13};
    const int index = std::min(std::max(hit, 0), 4);
    return attackerSide ? kAttacker[index] : kDefender[index];
}

int FinishingCode(bool attackerSide, int hit) {
    static const int kAttacker[5] = {4, 4, 5, 5, 12};
    static const int kDefender[5] = {10, 10, 11, 11, 13};
    const int index = std::min(std::max(hit, 0), 4);
    return attackerSide ? kAttacker[index] : kDefender[index];
}

}  // namespace

std::vector<int> CBattle::GetManToManBattlePattern(int result, const std::vector<int>& winnerHits,
                                                   const std::vector<int>& loserHits) {
    const bool attackerWon = result == 1;
    std::vector<std::pair<long, int>> blows;  // (key, code)
    if (!winnerHits.empty()) {
        const long finishing = Draw(static_cast<long>(winnerHits.size()));
        for (std::size_t i = 0; i < winnerHits.size(); ++i) {
            if (static_cast<long>(i) == finishing) {
                blows.emplace_back(1000, FinishingCode(attackerWon, winnerHits[i]));
            } else {
                blows.emplace_back(Draw(1000), BlowCode(attackerWon, winnerHits[i]));
            }
        }
    }
    for (int hit : loserHits)
        blows.emplace_back(Draw(1000), BlowCode(!attackerWon, hit));
    std::stable_sort(
        blows.begin(), blows.end(),
        [](const std::pair<long, int>& a, const std::pair<long, int>& b) { return a.first < b.first; });
    std::vector<int> codes;
    codes.reserve(blows.size());
    for (const auto& blow : blows)
        codes.push_back(blow.second);
    return codes;
}

int CBattle::GetManToManBattlePattern(int result, const int* winnerHits, int winnerCount,
                                      const int* loserHits, int loserCount, int* out, int outSize) {
    winnerCount = std::max(winnerCount, 0);
    loserCount = std::max(loserCount, 0);
    if (out == nullptr || outSize < winnerCount + loserCount) return -1;
    const std::vector<int> winners(winnerHits, winnerHits + winnerCount);
    const std::vector<int> losers(loserHits, loserHits + loserCount);
    const std::vector<int> codes = GetManToManBattlePattern(result, winners, losers);
    std::copy(codes.begin(), codes.end(), out);
    return 0;
}

namespace {

// Percentage of the fortress's soldiers lost per round.
double SiegePercentage(int b, int sizeCode) {
    const int column = sizeCode == 2 ? 2 : sizeCode == 1 ? 1 : 0;  // 0 stands for size codes 0 and 3
    if (b >= 100) {
        static const int kOffset[3] = {320, 360, 370};
        return 5.0 * b - kOffset[column];
    }
    if (b >= 90) {
        static const int kBase[3] = {145, 110, 100};
        return (b - 90) * 2.5 + kBase[column];
    }
    if (b >= 80) {
        static const int kAdd[3] = {20, 5, 0};
        return b + kAdd[column];
    }
    if (b >= 70) return b * 0.77;
    if (b >= 40) return b * 0.65;
    return b * 0.3;
}

}  // namespace

int CBattle::CalSiegeDamage(int defence, int soldiers, int support, int sizeCode) {
    const double percentage = SiegePercentage(defence, sizeCode);
    const int m = static_cast<int>(soldiers * percentage / 100);
    if (support == 0) return static_cast<int>(m * 0.9);
    const double supportPercentage = SiegePercentage(defence, 2);
    return static_cast<int>(static_cast<int>(m + support * supportPercentage / 100) * 0.9);
}

int CBattle::SiegeBattle(int atkStrength, int atkHp, int atkSoldiers, int siegeBonus, int defIntellect,
                         int defHp, int fortressSoldiers, int support, int sizeCode, int* outDamage,
                         int* outRounds, std::vector<int>* outRoundLosses, int* outExtra) {
    const int d = EffectivePower(atkStrength, atkHp);
    const int e = EffectivePower(defIntellect, defHp);
    m_attackerPower = d;
    m_defenderPower = e;

    const int rounds = SiegeRounds(d, [this](long range) { return Draw(range); });

    const int base = CalSiegeDamage(e, fortressSoldiers, support, sizeCode);
    const int total = base * rounds;
    int damage = static_cast<int>(total - total * 0.02 + Draw(static_cast<long>(total * 0.04 + 1)));
    if (siegeBonus != 0) damage = static_cast<int>(damage * (100 - siegeBonus) / 100.0);

    if (damage < atkSoldiers) {
        m_result = 1;
    } else {
        m_result = -1;
        damage = atkSoldiers < fortressSoldiers ? atkSoldiers : static_cast<int>(atkSoldiers * 0.9);
    }

    int played = rounds;
    const std::vector<int> losses = SplitSiegeLosses(
        damage, rounds, base, [this](long range) { return Draw(range); }, &played);

    if (outDamage != nullptr) *outDamage = damage;
    if (outRounds != nullptr) *outRounds = played;
    if (outRoundLosses != nullptr) *outRoundLosses = losses;
    if (outExtra != nullptr) *outExtra = 0;
    return m_result;
}
