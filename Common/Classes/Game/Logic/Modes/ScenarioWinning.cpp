// The winning conditions of a single-player stage: bankruptcy first, then the stage row's three slots
// in order, and the turn limit at the end of a turn. Each test names its winner (0 for none), hands it to
// the ranking and writes the reached count the conditions popup shows next to the condition.
#include <algorithm>

#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/Modes/ScenarioGameLogic.h"

namespace {

// Accepts the kinds 1 to 3 and 5 to 14, each of which has a case in RunSlotTest. Bankruptcy and
// the turn limit are tested on their own paths, and an unused slot holds 16, so all three are
// skipped here.
bool IsSlotKind(int kind) {
    return kind >= 1 && kind <= 14 && kind != ScenarioGameLogic::EWinningType::Turn;
}

}  // namespace

int ScenarioGameLogic::GetWinningCount(int kind) const {
    // The array has 16 entries, so None (16) and Left (17) fall outside it and read as 0.
    if (kind < 0 || kind >= kWinningKinds) return 0;
    return m_counts[static_cast<std::size_t>(kind)];
}

void ScenarioGameLogic::WriteCount(int kind, int count) {
    if (kind < 0 || kind >= kWinningKinds) return;
    m_counts[static_cast<std::size_t>(kind)] = count;
    // The count is stored before the UI is told, and it is kept even when there is no UI.
    if (UIs() != nullptr) UIs()->WinningCount(kind, count);
}

// Counts only the local player's fortresses, with both bounds included. The sizes are compared as
// numbers, so the callers rely on EFortressSize rising from small to extra large. A missing seat
// gives 0, and an id without fortress data is left out.
int ScenarioGameLogic::CountOwnedOfSize(int minimumSize, int maximumSize) const {
    const GamePlayerData* seat = Match().GetPlayerData(LocalPlayer());
    if (seat == nullptr) return 0;
    int count = 0;
    for (int id : seat->GetFortressList()) {
        const GameFortressData* fortress = Match().GetFortressData(id);
        if (fortress == nullptr) continue;
        const int size = fortress->GetSize();
        if (size >= minimumSize && size <= maximumSize) ++count;
    }
    return count;
}

// The order decides ties: bankruptcy comes before any slot, and a lower slot before a higher one.
// The first test that names a seat ends the search, so the counts of the later slots are not
// refreshed in that call. The seat itself is known only through the winners list; the return value
// is the kind.
int ScenarioGameLogic::CheckGameWinner(std::vector<int>* winners) {
    if (GetWinnerFromBankruptcy(winners) != 0) return EWinningType::Bankruptcy;
    for (int slot = 0; slot < 3; ++slot) {
        const int kind = m_stage.slots[slot].kind;
        if (!IsSlotKind(kind)) continue;
        if (RunSlotTest(kind, winners, slot) != 0) return kind;
    }
    return EWinningType::None;
}

int ScenarioGameLogic::RunSlotTest(int kind, std::vector<int>* winners, int slot) {
    switch (kind) {
        case EWinningType::LargeFortress:
            return GetWinnerFromLargeFortress(winners, slot);
        case EWinningType::ImportantFortress:
            return GetWinnerFromImportantFortress(winners, slot);
        case EWinningType::NearThreeFortress:
            return GetWinnerFromNearThreeFortress(winners, slot);
        case EWinningType::SmallFortress:
            return GetWinnerFromSmallFortress(winners, slot);
        case EWinningType::MiddleFortress:
            return GetWinnerFromMiddleFortress(winners, slot);
        case EWinningType::KingFortress:
            return GetWinnerFromKingFortress(winners, slot);
        case EWinningType::Artifice:
            return GetWinnerFromArtifice(winners, slot);
        case EWinningType::MtomBattle:
            return GetWinnerFromMtomBattle(winners, slot);
        case EWinningType::Casino:
            return GetWinnerFromCasino(winners, slot);
        case EWinningType::RecruitMilitary:
            return GetWinnerFromRecruitMilitary(winners, slot);
        case EWinningType::RunLap:
            return GetWinnerFromRunLap(winners, slot);
        case EWinningType::DespoilFortress:
            return GetWinnerFromDespoilFortress(winners, slot);
        case EWinningType::BankruptcyTarget:
            return GetWinnerFromBankruptcyTarget(winners, slot);
        default:
            return 0;
    }
}

int ScenarioGameLogic::GetWinnerFromBankruptcy(std::vector<int>* winners) {
    const GamePlayerData* local = Match().GetPlayerData(LocalPlayer());
    const bool localBankrupt = local != nullptr && local->IsBankruptcy();
    const std::vector<int>& order = Match().GetGameStatus().GetTurnOrder();
    // With four seats, a solvent local player needs three entries in the bankruptcy list (3 + 1 =
    // 4) before the match is decided. A bankrupt local player ends it at once, however many
    // computer seats remain.
    if (!localBankrupt && Match().GetBankruptcyList().size() + 1 != order.size()) return 0;
    for (int player : order) {
        const GamePlayerData* seat = Match().GetPlayerData(player);
        // The first solvent seat in turn order wins. After a local bankruptcy that may be one of
        // several computer seats, picked by turn order and not by wealth; otherwise only one
        // solvent seat is left to find.
        if (seat == nullptr || seat->IsBankruptcy()) continue;
        Match().FillPlayersRanking(player, winners);
        return player;
    }
    return 0;
}

namespace {

// The local player wins when held; the count is written when it does not hold.
int LocalWhen(bool held, int local, const GamePlayingData& match, std::vector<int>* winners) {
    if (!held) return 0;
    match.FillPlayersRanking(local, winners);
    return local;
}

}  // namespace

int ScenarioGameLogic::GetWinnerFromLargeFortress(std::vector<int>* winners, int slot) {
    const int owned = CountOwnedOfSize(EFortressSize::Large, EFortressSize::XLarge);
    const bool held = owned >= m_stage.slots[slot].target;
    // With a target of 3, owning 2 writes 2 and nobody wins. At 3 the match is won and nothing is
    // written, so the stored count stays at its last value below the target.
    if (!held) WriteCount(EWinningType::LargeFortress, owned);
    return LocalWhen(held, LocalPlayer(), Match(), winners);
}

// Unlike the other slot conditions, this one can be won by a computer seat: whoever holds every
// important fortress wins. The slot's target is not used, since the board's own count sets the
// goal.
int ScenarioGameLogic::GetWinnerFromImportantFortress(std::vector<int>* winners, int /*slot*/) {
    const int important = Match().GetImportantFortressCount();
    // A board without important fortresses gives nobody this condition (every seat would own "all" of
    // none of them).
    if (important <= 0) return 0;
    const int local = LocalPlayer();
    int winner = 0;
    for (const auto& entry : Match().GetPlayerDataMap()) {
        int owned = 0;
        for (int id : entry.second.GetFortressList()) {
            const GameFortressData* fortress = Match().GetFortressData(id);
            if (fortress != nullptr && fortress->IsImportant()) ++owned;
        }
        if (entry.first == local) WriteCount(EWinningType::ImportantFortress, owned);
        if (owned == important) {
            winner = entry.first;
            // The search stops at the first seat that owns them all. If that seat comes before the
            // local player in the map, the local count is not rewritten in this call.
            break;
        }
    }
    Match().FillPlayersRanking(winner, winners);
    return winner;
}

int ScenarioGameLogic::GetWinnerFromNearThreeFortress(std::vector<int>* winners, int slot) {
    const GamePlayerData* seat = Match().GetPlayerData(LocalPlayer());
    const int count =
        seat != nullptr && Board() != nullptr ? Board()->getNearThreeFortressCount(seat->GetColor()) : 0;
    // Written whether or not the condition holds, so the winning count is stored too. Without a
    // seat or a board the count is 0.
    WriteCount(EWinningType::NearThreeFortress, count);
    return LocalWhen(count >= m_stage.slots[slot].target, LocalPlayer(), Match(), winners);
}

int ScenarioGameLogic::GetWinnerFromSmallFortress(std::vector<int>* winners, int slot) {
    // The upper bound is XLarge, so bigger fortresses count as well: two small and one large make
    // 3 here, but only 1 for the middle and large conditions.
    const int owned = CountOwnedOfSize(EFortressSize::Small, EFortressSize::XLarge);
    const bool held = owned >= m_stage.slots[slot].target;
    if (!held) WriteCount(EWinningType::SmallFortress, owned);
    return LocalWhen(held, LocalPlayer(), Match(), winners);
}

int ScenarioGameLogic::GetWinnerFromMiddleFortress(std::vector<int>* winners, int slot) {
    const int owned = CountOwnedOfSize(EFortressSize::Medium, EFortressSize::XLarge);
    const bool held = owned >= m_stage.slots[slot].target;
    if (!held) WriteCount(EWinningType::MiddleFortress, owned);
    return LocalWhen(held, LocalPlayer(), Match(), winners);
}

int ScenarioGameLogic::GetWinnerFromKingFortress(std::vector<int>* winners, int slot) {
    const int owned = CountOwnedOfSize(EFortressSize::XLarge, EFortressSize::XLarge);
    const bool held = owned >= m_stage.slots[slot].target;
    if (!held) WriteCount(EWinningType::KingFortress, owned);
    return LocalWhen(held, LocalPlayer(), Match(), winners);
}

// Compares a running tally kept in the class and not the state of the board, so the progress does
// not shrink when fortresses are lost.
int ScenarioGameLogic::GetWinnerFromArtifice(std::vector<int>* winners, int slot) {
    const bool held = m_artificeShopVisits >= m_stage.slots[slot].target;
    if (!held) WriteCount(EWinningType::Artifice, m_artificeShopVisits);
    return LocalWhen(held, LocalPlayer(), Match(), winners);
}

int ScenarioGameLogic::GetWinnerFromMtomBattle(std::vector<int>* winners, int slot) {
    WriteCount(EWinningType::MtomBattle, m_duels);
    return LocalWhen(m_duels >= m_stage.slots[slot].target, LocalPlayer(), Match(), winners);
}

int ScenarioGameLogic::GetWinnerFromCasino(std::vector<int>* winners, int slot) {
    // The target is a level to reach or pass, not a number of casino visits.
    const bool held = m_casinoLevel >= m_stage.slots[slot].target;
    if (!held) WriteCount(EWinningType::Casino, m_casinoLevel);
    return LocalWhen(held, LocalPlayer(), Match(), winners);
}

int ScenarioGameLogic::GetWinnerFromRecruitMilitary(std::vector<int>* winners, int slot) {
    const GamePlayerData* seat = Match().GetPlayerData(LocalPlayer());
    const int total = seat != nullptr ? seat->GetTotalMilitary() : 0;
    WriteCount(EWinningType::RecruitMilitary, total);
    return LocalWhen(total >= m_stage.slots[slot].target, LocalPlayer(), Match(), winners);
}

int ScenarioGameLogic::GetWinnerFromRunLap(std::vector<int>* winners, int slot) {
    const bool held = m_scenarioLaps >= m_stage.slots[slot].target;
    if (!held) WriteCount(EWinningType::RunLap, m_scenarioLaps);
    return LocalWhen(held, LocalPlayer(), Match(), winners);
}

int ScenarioGameLogic::GetWinnerFromDespoilFortress(std::vector<int>* winners, int /*slot*/) {
    const GamePlayerData* seat = Match().GetPlayerData(LocalPlayer());
    // The empty check is needed because all_of is true for an empty list, which would win the
    // stage at once.
    if (seat == nullptr || m_startingFortresses.empty()) return 0;
    const std::vector<int>& owned = seat->GetFortressList();
    // All starting fortresses must be held at the same moment, in any order: for a start of {4,
    // 9}, owning {9, 12, 4} wins and {9, 12} does not. No count is written for this kind.
    const bool held = std::all_of(m_startingFortresses.begin(), m_startingFortresses.end(), [&](int id) {
        return std::find(owned.begin(), owned.end(), id) != owned.end();
    });
    return LocalWhen(held, LocalPlayer(), Match(), winners);
}

int ScenarioGameLogic::GetWinnerFromBankruptcyTarget(std::vector<int>* winners, int slot) {
    // For this kind the slot's target is a lord id and not an amount. The condition holds once a
    // seat playing that lord is bankrupt, even while other computer seats are still solvent.
    const int lord = m_stage.slots[slot].target;
    bool held = false;
    for (int player : Match().GetGameStatus().GetTurnOrder()) {
        const GamePlayerData* seat = Match().GetPlayerData(player);
        if (seat != nullptr && seat->IsBankruptcy() && seat->GetLordData().GetLordID() == lord) held = true;
    }
    return LocalWhen(held, LocalPlayer(), Match(), winners);
}

// Not part of CheckGameWinner. The local player cannot win here: running out of rounds hands the
// match to the first solvent other seat in the player map, and 0 comes back when there is none.
int ScenarioGameLogic::GetWinnerFromTurn(std::vector<int>* winners) {
    const GameStatus& status = Match().GetGameStatus();
    // The last allowed round is still played out. With a limit of 30 and no extra turns, round 30
    // returns 0 and round 31 decides; ten extra turns move that to round 41.
    if (status.GetRound() <= status.GetTurnLimit() + status.GetExtraTurns()) return 0;
    const int local = LocalPlayer();
    for (const auto& entry : Match().GetPlayerDataMap()) {
        if (entry.first == local || entry.second.IsBankruptcy()) continue;
        Match().FillPlayersRanking(entry.first, winners);
        return entry.first;
    }
    return 0;
}
