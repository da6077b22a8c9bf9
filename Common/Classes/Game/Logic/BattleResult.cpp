#include "Common/Classes/Game/Logic/BattleResult.h"

#include <algorithm>

#include "Common/Classes/Game/Logic/Battle.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/GameTableSource.h"
#include "Common/Classes/Game/State/MatchBoard.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"

namespace {

constexpr int kDuelHpLoss = 30;
constexpr int kSiegeAttackerHpLoss = 40;
constexpr int kSiegeDefenderHpLoss = 25;
constexpr int kInfiniteHealthGeneral = 9;

const GameGeneralData* GeneralAtSlot(const GamePlayingData& match, int player, int slot) {
    const GamePlayerData* seat = match.GetPlayerData(player);
    if (seat == nullptr || slot < 0 || slot >= static_cast<int>(seat->GetGeneralList().size()))
        return nullptr;
    return match.GetGeneralData(player, seat->GetGeneralList()[static_cast<std::size_t>(slot)]);
}

// The hits of one row picked at random among the rows of that level and kind; empty without a row.
std::vector<int> PickHits(const GamePlayingData& match, int level, bool win) {
    const IGameTableSource* tables = match.Tables();
    if (tables == nullptr) return {};
    const std::vector<const _BATTLEPATTERN_MANTOMAN_DATA*> rows = tables->GetManToManPatterns(level, win);
    if (rows.empty()) return {};
    const _BATTLEPATTERN_MANTOMAN_DATA* row =
        rows[static_cast<std::size_t>(MatchRandom::Lrand48() % static_cast<long>(rows.size()))];
    std::vector<int> hits;
    for (const std::string& word : row->patterns) {
        const int code = CBattle::HitCode(word);
        if (code >= 0) hits.push_back(code);
    }
    return hits;
}

bool HasInfiniteHealth(const GamePlayerData& seat, const GameGeneralData& general) {
    return seat.GetLordData().GetPassiveType() == ELordPassiveKind::ManToManInfiniteHealth &&
           general.GetGeneralID() == kInfiniteHealthGeneral;
}

BattleOutcome Missing() {
    engine::logWarning("battle: the battle names a missing seat, fortress or general; no result");
    return {};
}

}  // namespace

int GetFortressSizetoServer(int size) {
    return size > 2 ? 3 : size;
}

BattleOutcome FillBattleResult(const GamePlayingData& match, const IMatchBoard* board, int battle,
                               int attacker, int attackerSlot, int defenderSlot, int fortressId) {
    ENGINE_ASSERT_GL_THREAD();
    BattleKey key;
    key.round = match.GetGameStatus().GetRound();
    key.kind = battle;
    key.attacker = attacker;
    key.attackerSlot = attackerSlot;
    key.defenderSlot = defenderSlot;
    key.fortress = fortressId;
    MatchRandom::Srand48(MatchRandom::BattleSeed(key));
    if (battle != EBattle::ManToMan && battle != EBattle::Siege) return {};

    const GameFortressData* fortress = match.GetFortressData(fortressId);
    const GamePlayerData* attackerSeat = match.GetPlayerData(attacker);
    if (fortress == nullptr || attackerSeat == nullptr) return Missing();
    const int defender = fortress->GetOwnerPlayerIndex();
    const GamePlayerData* defenderSeat = match.GetPlayerData(defender);
    const int defenderMilitary = defenderSeat != nullptr ? defenderSeat->GetMilitary() : 0;
    int soldiers = attackerSeat->GetMilitary();

    const GameGeneralData* attackerGeneral = GeneralAtSlot(match, attacker, attackerSlot);
    if (attackerGeneral == nullptr) return Missing();
    const int attackerPower = CBattle::ShownPower(attackerGeneral->GetStrength(), attackerGeneral->GetHP());

    BattleOutcome outcome;
    if (defenderSlot == -1) {
        if (battle == EBattle::ManToMan) {
            outcome.kind = EReply::ManToManBattleResult;
            outcome.reply = std::make_shared<ManToManBattleResultReplyData>(
                attacker, fortressId, attackerSlot, defenderSlot, kDuelHpLoss, 0, attackerPower, 0, 0, 0,
                soldiers, defenderMilitary, std::vector<int>{}, 1);
        } else {
            outcome.kind = EReply::SiegeBattleResult;
            outcome.reply = std::make_shared<SiegeBattleResultReplyData>(
                attacker, fortressId, attackerSlot, defenderSlot, kSiegeAttackerHpLoss, 0, attackerPower, 0,
                1, 0, fortress->GetMilitary(), soldiers, defenderMilitary + fortress->GetMilitary(), 0, 0,
                std::vector<int>{0}, 1);
        }
        return outcome;
    }

    const GameGeneralData* defenderGeneral = GeneralAtSlot(match, defender, defenderSlot);
    if (defenderGeneral == nullptr || defenderSeat == nullptr) return Missing();

    CBattle rules;
    if (battle == EBattle::ManToMan) {
        const int defenderPower =
            CBattle::ShownPower(defenderGeneral->GetStrength(), defenderGeneral->GetHP());
        const int result = rules.ManToManBattle(attackerGeneral->GetStrength(), attackerGeneral->GetHP(),
                                                defenderGeneral->GetStrength(), defenderGeneral->GetHP());
        const int level =
            rules.GetManToManGapLevel(result, attackerGeneral->GetStrength(), attackerGeneral->GetHP(),
                                      defenderGeneral->GetStrength(), defenderGeneral->GetHP());
        const std::vector<int> winHits = PickHits(match, level, true);
        const std::vector<int> loseHits = PickHits(match, level, false);
        const std::vector<int> blows = rules.GetManToManBattlePattern(result, winHits, loseHits);
        int attackerLoss = kDuelHpLoss;
        int defenderLoss = kDuelHpLoss;
        int toll = 0;
        if (result == 1) {
            if (HasInfiniteHealth(*attackerSeat, *attackerGeneral)) attackerLoss = 0;
        } else {
            toll = std::min(fortress->GetTax(), soldiers);
            soldiers -= toll;
            if (HasInfiniteHealth(*defenderSeat, *defenderGeneral)) defenderLoss = 0;
        }
        outcome.kind = EReply::ManToManBattleResult;
        outcome.reply = std::make_shared<ManToManBattleResultReplyData>(
            attacker, fortressId, attackerSlot, defenderSlot, attackerLoss, defenderLoss, attackerPower,
            defenderPower, result, toll, soldiers, defenderMilitary, blows, 0);
        return outcome;
    }

    const int defenderPower = CBattle::ShownPower(defenderGeneral->GetIntellect(), defenderGeneral->GetHP());
    int support = 0;
    if (board != nullptr) {
        for (int id : board->GetNearFortressList(fortressId)) {
            if (const GameFortressData* near = match.GetFortressData(id)) support += near->GetMilitary() / 10;
        }
    }
    int damage = 0;
    int rounds = 0;
    int extra = 0;
    std::vector<int> losses;
    const int result =
        rules.SiegeBattle(attackerGeneral->GetStrength(), attackerGeneral->GetHP(), soldiers,
                          attackerSeat->GetLordData().GetSiegeDamageBonus(), defenderGeneral->GetIntellect(),
                          defenderGeneral->GetHP(), fortress->GetMilitary(), support,
                          GetFortressSizetoServer(fortress->GetSize()), &damage, &rounds, &losses, &extra);
    soldiers -= damage;
    outcome.kind = EReply::SiegeBattleResult;
    outcome.reply = std::make_shared<SiegeBattleResultReplyData>(
        attacker, fortressId, attackerSlot, defenderSlot, kSiegeAttackerHpLoss, kSiegeDefenderHpLoss,
        attackerPower, defenderPower, result, damage, fortress->GetMilitary(), soldiers,
        defenderMilitary + fortress->GetMilitary(), extra, rounds, losses, 0);
    return outcome;
}
