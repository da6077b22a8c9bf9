#include "Common/Classes/Game/Communication/TutorialListener.h"

#include <algorithm>
#include <cmath>

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Logic/Battle.h"
#include "Common/Classes/Game/Logic/BattleResult.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/GameTableSource.h"
#include "Common/Classes/Game/State/MatchBoard.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Engine/Base/Log.h"

using engine::Vec2;

namespace {

constexpr int kScriptedRounds = 5;

TutorialThrow Throw(int dice1, int dice2, int face, int card, int artifice, int variant = 0) {
    TutorialThrow out;
    out.dice1 = dice1;
    out.dice2 = dice2;
    out.face = face;
    out.card = card;
    out.artifice = artifice;
    out.variant = variant;
    return out;
}

// After the scripted rounds everybody throws 1, 1 and the artifice index stays.
TutorialThrow AfterTheScript() {
    return Throw(1, 1, 0, 0, -1);
}

constexpr int kTutorialAttackerHpLoss = 40;
constexpr int kTutorialDefenderHpLoss = 25;
constexpr int kScriptedSiegeDamage = 51000;
constexpr int kScriptedRoundLoss = 17000;
constexpr int kKeptSoldiers = 500;

long Draw(long range) {
    return range > 0 ? MatchRandom::Lrand48() % range : 0;
}

// Power as the tutorial shows it: rounded to the nearest integer.
int RoundedPower(int ability, int hp) {
    return static_cast<int>(std::lround(static_cast<double>(ability) * CBattle::FactorF(hp)));
}

const GameGeneralData* GeneralAt(const GamePlayingData& match, int player, int slot) {
    const GamePlayerData* seat = match.GetPlayerData(player);
    if (seat == nullptr || slot < 0 || slot >= static_cast<int>(seat->GetGeneralList().size()))
        return nullptr;
    return match.GetGeneralData(player, seat->GetGeneralList()[static_cast<std::size_t>(slot)]);
}

// The hits of one pattern row of that level and kind, picked at random; empty without a row.
std::vector<int> PatternHits(const GamePlayingData& match, int level, bool win) {
    const IGameTableSource* tables = match.Tables();
    if (tables == nullptr) return {};
    const auto rows = tables->GetManToManPatterns(level, win);
    if (rows.empty()) return {};
    const auto* row = rows[static_cast<std::size_t>(MatchRandom::Lrand48() % static_cast<long>(rows.size()))];
    std::vector<int> hits;
    for (const std::string& word : row->patterns) {
        const int code = CBattle::HitCode(word);
        if (code >= 0) hits.push_back(code);
    }
    return hits;
}

bool InScript(int round) {
    return round >= 1 && round <= kScriptedRounds;
}

}  // namespace

TutorialListener::TutorialListener(GameCommunicator* owner, LocalRulesContext context,
                                   std::function<int()> userId, std::function<int()> presentationState)
    : LocalListener(owner, std::move(context)),
      m_userId(std::move(userId)),
      m_presentationState(std::move(presentationState)) {}

void TutorialListener::Activate() {
    LocalListener::Activate();
    // A replayed tutorial starts its alternations from the first branch again.
    m_alternation = 0;
}

TutorialThrow TutorialListener::GetDiceNumberForScenario1(int round, int seat, bool /*perfect*/) {
    if (!InScript(round)) return AfterTheScript();
    static const int kHuman[kScriptedRounds][2] = {{2, 5}, {6, 3}, {4, 1}, {3, 2}, {3, 2}};
    static const int kOthers[kScriptedRounds][2] = {{1, 1}, {3, 1}, {4, 2}, {1, 3}, {5, 5}};
    const int* dice = seat == 0 ? kHuman[round - 1] : kOthers[round - 1];
    return Throw(dice[0], dice[1], 0, 0, 1, seat == 0 && round == 4 ? 1 : 0);
}

TutorialThrow TutorialListener::GetDiceNumberForScenario2(int round, int seat, bool perfect) {
    if (!InScript(round)) return AfterTheScript();
    static const int kHuman[kScriptedRounds][2] = {{1, 5}, {4, 6}, {6, 5}, {2, 2}, {3, 4}};
    if (seat == 0) return Throw(kHuman[round - 1][0], kHuman[round - 1][1], perfect ? 5 : 0, 1, 1);
    if (seat == 1) {
        switch (round) {
            case 1:
                return Throw(5, 4, 4, 2, 1);
            case 2:
                return Throw(1, 1, 0, 1, 1);
            case 3:
                return Throw(2, 1, 0, 1, 1);
            default:
                break;
        }
    }
    return TutorialThrow{};
}

TutorialThrow TutorialListener::GetDiceNumberForScenario3(int round, int seat, bool perfect) {
    if (!InScript(round)) return AfterTheScript();
    static const int kHuman[kScriptedRounds][2] = {{3, 4}, {2, 2}, {1, 1}, {1, 2}, {1, 1}};
    if (seat == 0) return Throw(kHuman[round - 1][0], kHuman[round - 1][1], perfect ? 5 : 0, 1, 1);
    if (seat < 1 || seat > 3 || round == kScriptedRounds) return TutorialThrow{};
    if (seat == 3 && round == 1) {
        const bool first = m_alternation % 2 == 0;
        ++m_alternation;
        return first ? Throw(2, 3, 3, 1, 1) : Throw(4, 4, 0, 1, 1);
    }
    static const int kComputers[4][3][2] = {
        {{1, 1}, {1, 2}, {0, 0}},
        {{2, 1}, {2, 2}, {1, 1}},
        {{1, 2}, {3, 3}, {2, 5}},
        {{4, 3}, {4, 4}, {3, 2}},
    };
    const int* dice = kComputers[round - 1][seat - 1];
    return Throw(dice[0], dice[1], 0, 1, round == 4 ? 5 : 1);
}

TutorialThrow TutorialListener::GetDiceNumberForScenario4(int round, int seat, bool perfect) {
    if (!InScript(round)) return AfterTheScript();
    static const int kHuman[kScriptedRounds][3] = {{2, 2, 1}, {5, 4, 10}, {5, 3, 10}, {6, 6, 7}, {6, 6, 12}};
    if (seat == 0) {
        const int* row = kHuman[round - 1];
        return Throw(row[0], row[1], perfect ? 5 : 0, 1, row[2]);
    }
    if (seat < 1 || seat > 2 || round == kScriptedRounds) return TutorialThrow{};
    static const int kComputers[4][2][2] = {
        {{2, 5}, {6, 2}},
        {{4, 4}, {4, 5}},
        {{1, 2}, {2, 4}},
        {{5, 1}, {3, 4}},
    };
    const int* dice = kComputers[round - 1][seat - 1];
    return Throw(dice[0], dice[1], 0, 1, 1);
}

void TutorialListener::DiceNumber(int player, bool perfect, int /*bet*/, int /*zone*/) {
    const GamePlayerData* seat = Seat(player, "dice");
    Vec2 cell;
    Vec2 previous;
    if (seat == nullptr) return Refuse("dice", "missing seat");
    if (!Cells(player, &cell, &previous) || Context().board == nullptr) return Refuse("dice", "no piece");
    const int tutorial = GameId() - kFirstTutorialGameId + 1;
    if (tutorial < 1 || tutorial > 4) return Refuse("dice", "not a tutorial game");
    const int round = Match()->GetGameStatus().GetRound();
    const int offset = player - UserId();
    const int seatIndex = offset >= 0 && offset <= 3 ? offset : -1;

    TutorialThrow script;
    bool applies = perfect;
    switch (tutorial) {
        case 1:
            // The first lesson throws as if the gauge had never stopped perfectly.
            applies = false;
            script = GetDiceNumberForScenario1(round, seatIndex, false);
            break;
        case 2:
            script = GetDiceNumberForScenario2(round, seatIndex, perfect);
            if (round == 1) applies = true;
            break;
        case 3:
            script = GetDiceNumberForScenario3(round, seatIndex, perfect);
            break;
        default:
            script = GetDiceNumberForScenario4(round, seatIndex, perfect);
            break;
    }
    if (script.artifice >= 0) m_nextArtificeIndex = script.artifice;

    int value = -1;
    int extra = 0;
    const _FORTUNEDICE_DATA* row =
        Context().tables != nullptr ? Context().tables->GetFortuneDice(seat->GetDiceID()) : nullptr;
    if (applies && script.face >= 1 && script.face <= 6 && script.card != 0 && row != nullptr) {
        value = GetFortuneValue(player, row->faceKind[script.face - 1], script.card);
        extra = ExtraSteps(*row, script.face, script.dice1 + script.dice2, cell, previous);
    }
    const bool exhausted = Match()->CheckExhaustion(player);
    ReplyPath path =
        Context().board->MovePath(cell, previous, std::max(0, script.dice1 + script.dice2 + extra));
    const int laps = CountLaps(path);
    Reply(EReply::DiceNumber, std::make_shared<DiceNumberReplyData>(
                                  script.dice1, script.dice2, script.face, script.card, value, 0,
                                  m_nextArtificeIndex, std::move(path), 0, 0, laps, exhausted ? 1 : 0,
                                  kGardenRecovery, static_cast<std::uint8_t>(script.variant), 0));
}

int TutorialListener::LocalSiegeBattle(int attacker, int atkStrength, int atkHp, int atkSoldiers,
                                       int siegeBonus, int defIntellect, int defHp, int fortressSoldiers,
                                       int support, int sizeCode, int* outDamage, int* outRounds,
                                       std::vector<int>* outRoundLosses, int* outExtra) {
    const int d = CBattle::EffectivePower(atkStrength, atkHp);
    const int e = CBattle::EffectivePower(defIntellect, defHp);
    int rounds = CBattle::SiegeRounds(d, Draw);

    const GamePlayingData* match = Match();
    const int round = match != nullptr ? match->GetGameStatus().GetRound() : 0;
    const bool scripted = GameId() == kSiegeTutorialGameId;
    const bool secondComputer = scripted && round == 2 && attacker == UserId() + 2;
    const bool human = scripted && round == 3 && attacker == UserId();
    if (secondComputer) rounds = 3;
    if (human) rounds = m_alternation++ % 2 == 0 ? 3 : 1;

    const int base = CBattle::CalSiegeDamage(e, fortressSoldiers, support, sizeCode);
    const int total = base * rounds;
    int damage = static_cast<int>(total - total * 0.02 + Draw(static_cast<long>(total * 0.04 + 1)));
    if (siegeBonus != 0) damage = static_cast<int>(damage * (100 - siegeBonus) / 100.0);
    if (secondComputer)
        damage = atkSoldiers <= kScriptedSiegeDamage ? atkSoldiers - kKeptSoldiers : kScriptedSiegeDamage;
    if (human && damage >= atkSoldiers) damage = atkSoldiers - kKeptSoldiers;

    int result = 1;
    if (damage >= atkSoldiers) {
        result = -1;
        damage = atkSoldiers < fortressSoldiers ? atkSoldiers : static_cast<int>(atkSoldiers * 0.9);
    }
    damage = std::max(0, damage);

    std::vector<int> losses;
    int played = rounds;
    if (secondComputer) {
        losses.assign(static_cast<std::size_t>(rounds), kScriptedRoundLoss);
    } else {
        losses = CBattle::SplitSiegeLosses(damage, rounds, base, Draw, &played);
    }
    if (outDamage != nullptr) *outDamage = damage;
    if (outRounds != nullptr) *outRounds = played;
    if (outRoundLosses != nullptr) *outRoundLosses = losses;
    if (outExtra != nullptr) *outExtra = static_cast<int>(damage * 0.3);
    return result;
}

void TutorialListener::FillBattleResult(EBattle::Type battle, int attacker, int attackerSlot,
                                        int defenderSlot, int fortress, NominationReplyData* /*nomination*/) {
    MatchRandom::Srand48(static_cast<long>(MatchRandom::Time()));
    m_battleAttacker = attacker;
    const GamePlayingData* match = Match();
    if (match == nullptr) return Refuse("battle", "no running match");
    if (battle != EBattle::ManToMan && battle != EBattle::Siege)
        return Refuse("battle", "no result for this kind");
    const GameFortressData* record = match->GetFortressData(fortress);
    const GamePlayerData* attackerSeat = match->GetPlayerData(attacker);
    if (record == nullptr || attackerSeat == nullptr) return Refuse("battle", "missing seat or fortress");
    const int defender = record->GetOwnerPlayerIndex();
    const GamePlayerData* defenderSeat = match->GetPlayerData(defender);
    const GameGeneralData* ga = GeneralAt(*match, attacker, attackerSlot);
    const GameGeneralData* gd = GeneralAt(*match, defender, defenderSlot);
    // A tutorial battle always has a defending general.
    if (defenderSeat == nullptr || ga == nullptr || gd == nullptr) return Refuse("battle", "missing general");
    int soldiers = attackerSeat->GetMilitary();
    const int attackerPower = RoundedPower(ga->GetStrength(), ga->GetHP());

    if (battle == EBattle::ManToMan) {
        CBattle rules;
        int result = rules.ManToManBattle(ga->GetStrength(), ga->GetHP(), gd->GetStrength(), gd->GetHP());
        const int level =
            rules.GetManToManGapLevel(result, ga->GetStrength(), ga->GetHP(), gd->GetStrength(), gd->GetHP());
        const std::vector<int> winHits = PatternHits(*match, level, true);
        const std::vector<int> loseHits = PatternHits(*match, level, false);
        std::vector<int> blows = rules.GetManToManBattlePattern(result, winHits, loseHits);
        if (m_presentationState && m_presentationState() == kScriptedDuelState) {
            blows = {8, 1, 11};
            result = -1;
        }
        int toll = 0;
        if (result != 1) {
            // A lost tutorial duel costs the fortress's whole tax; the state writer pays the defender at
            // most what the attacker had.
            toll = record->GetTax();
            soldiers -= toll;
        }
        // The tutorial's duels report result 0 whoever won; the outcome shows in the toll and the blows.
        Reply(EReply::ManToManBattleResult,
              std::make_shared<ManToManBattleResultReplyData>(
                  attacker, fortress, attackerSlot, defenderSlot, kTutorialAttackerHpLoss,
                  kTutorialDefenderHpLoss, attackerPower, RoundedPower(gd->GetStrength(), gd->GetHP()), 0,
                  toll, soldiers, defenderSeat->GetMilitary(), blows, 0));
        return;
    }

    int support = 0;
    if (const IMatchBoard* near = match->Board()) {
        for (int id : near->GetNearFortressList(fortress)) {
            if (const GameFortressData* other = match->GetFortressData(id))
                support += other->GetMilitary() / 10;
        }
    }
    int damage = 0;
    int rounds = 0;
    int extra = 0;
    std::vector<int> losses;
    const int result = LocalSiegeBattle(
        attacker, ga->GetStrength(), ga->GetHP(), soldiers, attackerSeat->GetLordData().GetSiegeDamageBonus(),
        gd->GetIntellect(), gd->GetHP(), record->GetMilitary(), support,
        GetFortressSizetoServer(record->GetSize()), &damage, &rounds, &losses, &extra);
    soldiers -= damage;
    Reply(
        EReply::SiegeBattleResult,
        std::make_shared<SiegeBattleResultReplyData>(
            attacker, fortress, attackerSlot, defenderSlot, kTutorialAttackerHpLoss, kTutorialDefenderHpLoss,
            attackerPower, RoundedPower(gd->GetIntellect(), gd->GetHP()), result, damage,
            record->GetMilitary(), soldiers, defenderSeat->GetMilitary(), extra, rounds, losses, 0));
}
