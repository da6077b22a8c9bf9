#include "Common/Classes/Game/State/GamePlayingData.h"

#include <algorithm>

#include "Common/Classes/Game/State/GameTableSource.h"
#include "Common/Classes/Game/State/MatchBoard.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Engine/Base/Context.h"

// ---------------------------------------------------------------------------------------------------
// GameStatus

void GameStatus::Clear() {
    m_syncCounter = 0;
    m_localUser = 0;
    m_round = 1;
    m_firstOrder = 0;
    m_currentOrder = 0;
    m_turnOrder.clear();
    m_turnStarted[0] = m_turnStarted[1] = false;
}

int GameStatus::GetPlayerOrderPriority(int player) const {
    const int n = static_cast<int>(m_turnOrder.size());
    auto it = std::find(m_turnOrder.begin(), m_turnOrder.end(), player);
    if (it == m_turnOrder.end()) return 0;
    const int index = static_cast<int>(it - m_turnOrder.begin());
    const int distance = ((index - m_firstOrder) % n + n) % n;
    return n - distance;
}

// ---------------------------------------------------------------------------------------------------
// Set-up

void GamePlayingData::Clear() {
    m_newRound = false;
    m_recruitingSoldiers = 0;
    m_importantFortressCount = -1;
    m_status.Clear();
    m_players.clear();
    m_generals.clear();
    m_fortresses.clear();
    m_bankruptcy.clear();
    m_warnings.clear();
    m_libraries.clear();
    m_chests.clear();
    m_zoneCounts.clear();
    m_previousOrder = 0;
}

GamePlayerData* GamePlayingData::AddPlayerData(const GamePlayerData& player) {
    GamePlayerData& stored = m_players[player.GetPlayerIndex()];
    stored = player;
    stored.Bind(this);
    return &stored;
}

GameFortressData* GamePlayingData::AddFortressData(const GameFortressData& fortress) {
    GameFortressData& stored = m_fortresses[fortress.GetFortressID()];
    stored = fortress;
    stored.Bind(this);
    return &stored;
}

GameGeneralData* GamePlayingData::AddGeneralData(int player, const GameGeneralData& general) {
    GameGeneralData& stored = m_generals[_GAMEGENERALDATA_KEY{player, general.GetGeneralID()}];
    stored = general;
    return &stored;
}

void GamePlayingData::BindRecords() {
    for (auto& entry : m_players)
        entry.second.Bind(this);
    for (auto& entry : m_fortresses)
        entry.second.Bind(this);
}

void GamePlayingData::UpdateMapData(const std::set<int>& boardFortressIds) {
    for (auto it = m_fortresses.begin(); it != m_fortresses.end();) {
        it = boardFortressIds.count(it->first) != 0 ? std::next(it) : m_fortresses.erase(it);
    }
    BindRecords();
    m_importantFortressCount = CalculateImportantFortressCount();
}

int GamePlayingData::CalculateImportantFortressCount() const {
    int count = 0;
    for (const auto& entry : m_fortresses)
        count += entry.second.IsImportant() ? 1 : 0;
    return count;
}

void GamePlayingData::SetLibraryInfo(_GAMELIBRARYDATA* out) const {
    if (out == nullptr) return;
    const int kind = static_cast<int>(MatchRandom::Lrand48() % 2);
    const long roll = MatchRandom::Lrand48() % 101;
    static const int kAmounts[4][2] = {{5, 10}, {4, 20}, {3, 40}, {2, 30}};
    int amount = 2;
    int sum = 0;
    for (const auto& pair : kAmounts) {
        sum += pair[1];
        if (sum >= roll) {
            amount = pair[0];
            break;
        }
    }
    out->kind = kind;
    out->amount = amount;
}

// ---------------------------------------------------------------------------------------------------
// Lookups

const GamePlayerData* GamePlayingData::GetPlayerData(int player) const {
    auto it = m_players.find(player);
    return it == m_players.end() ? nullptr : &it->second;
}

GamePlayerData* GamePlayingData::GetPlayerData_NConst(int player) {
    auto it = m_players.find(player);
    return it == m_players.end() ? nullptr : &it->second;
}

const GameFortressData* GamePlayingData::GetFortressData(int id) const {
    auto it = m_fortresses.find(id);
    return it == m_fortresses.end() ? nullptr : &it->second;
}

GameFortressData* GamePlayingData::GetFortressData_NConst(int id) {
    auto it = m_fortresses.find(id);
    return it == m_fortresses.end() ? nullptr : &it->second;
}

const GameGeneralData* GamePlayingData::GetGeneralData(int player, int general) const {
    auto it = m_generals.find(_GAMEGENERALDATA_KEY{player, general});
    return it == m_generals.end() ? nullptr : &it->second;
}

GameGeneralData* GamePlayingData::GetGeneralData_NConst(int player, int general) {
    auto it = m_generals.find(_GAMEGENERALDATA_KEY{player, general});
    return it == m_generals.end() ? nullptr : &it->second;
}

const GamePlayerData* GamePlayingData::GetPlayerDataFromOrder(int position) const {
    const std::vector<int>& order = m_status.GetTurnOrder();
    if (position < 0 || position >= static_cast<int>(order.size())) return nullptr;
    return GetPlayerData(order[static_cast<std::size_t>(position)]);
}

int GamePlayingData::GetCurrentPlayerIndex() const {
    const std::vector<int>& order = m_status.GetTurnOrder();
    const int position = m_status.GetCurrentOrder();
    if (position < 0 || position >= static_cast<int>(order.size())) return 0;
    return order[static_cast<std::size_t>(position)];
}

const GamePlayerData* GamePlayingData::GetPlayerDataFromColor(int colour) const {
    for (const auto& entry : m_players) {
        if (entry.second.GetColor() == colour) return &entry.second;
    }
    return nullptr;
}

const GamePlayingData::_GAMELIBRARYDATA* GamePlayingData::GetLibraryData(int cell) const {
    for (const auto& library : m_libraries) {
        if (library.cell == cell) return &library;
    }
    return nullptr;
}

const GamePlayingData::_GAMETREASURECHESTDATA* GamePlayingData::GetTreasureChestData(int position) const {
    if (position < 0 || position >= static_cast<int>(m_chests.size())) return nullptr;
    return &m_chests[static_cast<std::size_t>(position)];
}

bool GamePlayingData::IsBankruptcyPlayerIndex(int player) const {
    const GamePlayerData* record = GetPlayerData(player);
    return record != nullptr && record->IsBankruptcy();
}

bool GamePlayingData::ExistentBankruptcyPlayerIndex(int player) const {
    return std::find(m_bankruptcy.begin(), m_bankruptcy.end(), player) != m_bankruptcy.end();
}

bool GamePlayingData::AddBankruptcyPlayer(int player) {
    if (ExistentBankruptcyPlayerIndex(player)) return false;
    m_bankruptcy.push_back(player);
    return true;
}

bool GamePlayingData::CheckExhaustion(int player) const {
    const GamePlayerData* record = GetPlayerData(player);
    return record == nullptr || record->GetGeneralList().empty();
}

int GamePlayingData::GetCurrentLeadPlayer(int excluded) const {
    int bestTotal = 0;
    int best = 0;
    for (const auto& entry : m_players) {
        const GamePlayerData& seat = entry.second;
        if (seat.IsBankruptcy() || entry.first == excluded) continue;
        const int total = seat.GetTotalMilitary();
        if (total < bestTotal) continue;
        if (total > bestTotal ||
            m_status.GetPlayerOrderPriority(entry.first) > m_status.GetPlayerOrderPriority(best)) {
            bestTotal = total;
            best = entry.first;
        }
    }
    return best;
}

void GamePlayingData::SetIsFortressStill(int id, bool still) {
    if (GameFortressData* fortress = GetFortressData_NConst(id)) fortress->SetIsStill(still);
}

int GamePlayingData::GetZoneCount(int colour) const {
    auto it = m_zoneCounts.find(colour);
    return it == m_zoneCounts.end() ? 0 : it->second;
}

// ---------------------------------------------------------------------------------------------------
// Turn order

bool GamePlayingData::UpdateOrder() {
    m_previousOrder = m_status.GetCurrentOrder();
    m_newRound = false;
    const int length = static_cast<int>(m_status.GetTurnOrder().size());
    if (length == 0) return false;
    const int steps = static_cast<int>(m_players.size());
    for (int step = 0; step < steps; ++step) {
        int position = m_status.GetCurrentOrder() + 1;
        if (position >= length) position = 0;
        m_status.SetCurrentOrder(position);
        if (position == m_status.GetFirstOrder()) {
            m_status.SetRound(m_status.GetRound() + 1);
            m_newRound = true;
        }
        if (!IsBankruptcyPlayerIndex(m_status.GetTurnOrder()[static_cast<std::size_t>(position)])) break;
    }
    return m_newRound;
}

int GamePlayingData::CheckTurn() const {
    if (!m_newRound) return 2;
    if (m_status.GetRound() == 26) return 0;
    if (m_status.GetRound() == 30) return 1;
    return 2;
}

// ---------------------------------------------------------------------------------------------------
// Winning

bool GamePlayingData::ComparePlayerProperty(int a, int b) const {
    const GamePlayerData* pa = GetPlayerData(a);
    const GamePlayerData* pb = GetPlayerData(b);
    const int ta = pa != nullptr ? pa->GetTotalMilitary() : 0;
    const int tb = pb != nullptr ? pb->GetTotalMilitary() : 0;
    if (ta != tb) return ta > tb;
    return m_status.GetPlayerOrderPriority(a) > m_status.GetPlayerOrderPriority(b);
}

void GamePlayingData::FillPlayersRanking(int winner, std::vector<int>* ranking) const {
    if (ranking == nullptr || winner == 0) return;
    std::vector<int> others;
    for (const auto& entry : m_players) {
        if (entry.first != winner && !entry.second.IsBankruptcy()) others.push_back(entry.first);
    }
    std::stable_sort(others.begin(), others.end(),
                     [this](int a, int b) { return ComparePlayerProperty(a, b); });
    std::vector<int> result;
    result.push_back(winner);
    result.insert(result.end(), others.begin(), others.end());
    for (int player : m_bankruptcy) {
        if (player != winner) result.push_back(player);
    }
    *ranking = result;
}

int GamePlayingData::GetWinnerFromBankruptcy(std::vector<int>* ranking) const {
    const std::size_t seats = m_players.size();
    if (seats == 0 || m_bankruptcy.size() + 1 < seats) return 0;
    int winner = 0;
    for (int player : m_status.GetTurnOrder()) {
        if (ExistentPlayerData(player) && !IsBankruptcyPlayerIndex(player)) {
            winner = player;
            break;
        }
    }
    // Every seat gone: the one that lasted longest takes the match.
    if (winner == 0 && !m_bankruptcy.empty()) winner = m_bankruptcy.back();
    FillPlayersRanking(winner, ranking);
    return winner;
}

int GamePlayingData::CountOwnedImportant(int player) const {
    int count = 0;
    for (const auto& entry : m_fortresses) {
        if (entry.second.GetOwnerPlayerIndex() == player && entry.second.IsImportant()) ++count;
    }
    return count;
}

int GamePlayingData::CountOwnedOfSizeAbove2(int player) const {
    int count = 0;
    for (const auto& entry : m_fortresses) {
        if (entry.second.GetOwnerPlayerIndex() == player && entry.second.GetSize() > 2) ++count;
    }
    return count;
}

int GamePlayingData::GetWinnerFromImportantFortress(std::vector<int>* ranking) const {
    // A board without important fortresses cannot be won this way.
    if (m_importantFortressCount <= 0) return 0;
    for (const auto& entry : m_players) {
        if (CountOwnedImportant(entry.first) == m_importantFortressCount) {
            FillPlayersRanking(entry.first, ranking);
            return entry.first;
        }
    }
    return 0;
}

int GamePlayingData::GetWinnerFromNearThreeFortress(std::vector<int>* ranking) const {
    for (const auto& entry : m_players) {
        if (HasZoneCount(entry.second.GetColor()) && GetZoneCount(entry.second.GetColor()) > 2) {
            FillPlayersRanking(entry.first, ranking);
            return entry.first;
        }
    }
    return 0;
}

int GamePlayingData::GetWinnerFromXLargeFortress(std::vector<int>* ranking) const {
    for (const auto& entry : m_players) {
        if (CountOwnedOfSizeAbove2(entry.first) > 4) {
            FillPlayersRanking(entry.first, ranking);
            return entry.first;
        }
    }
    return 0;
}

int GamePlayingData::GetWinnerFromTurn(std::vector<int>* ranking) const {
    if (m_status.GetRound() < 31) return 0;
    std::vector<int> living;
    for (const auto& entry : m_players) {
        if (!entry.second.IsBankruptcy()) living.push_back(entry.first);
    }
    if (living.empty()) return 0;
    std::stable_sort(living.begin(), living.end(),
                     [this](int a, int b) { return ComparePlayerProperty(a, b); });
    FillPlayersRanking(living.front(), ranking);
    return living.front();
}

GamePlayingData::EWinning::Type GamePlayingData::CheckGameWinner(std::vector<int>* ranking) const {
    if (GetWinnerFromBankruptcy(ranking) != 0) return EWinning::Bankruptcy;
    if (GetWinnerFromImportantFortress(ranking) != 0) return EWinning::ImportantFortress;
    if (GetWinnerFromNearThreeFortress(ranking) != 0) return EWinning::NearThreeFortress;
    if (GetWinnerFromXLargeFortress(ranking) != 0) return EWinning::XLargeFortress;
    if (GetWinnerFromTurn(ranking) != 0) return EWinning::Turn;
    return EWinning::None;
}

int GamePlayingData::CheckWinningChance(EWinning::Type kind) {
    if (kind != EWinning::ImportantFortress && kind != EWinning::NearThreeFortress &&
        kind != EWinning::XLargeFortress && kind != EWinning::NearTwoFortress) {
        return 0;
    }
    const GamePlayerData* mover = GetPlayerDataFromOrder(m_previousOrder);
    if (m_warnings.empty()) {
        for (const auto& entry : m_players)
            m_warnings[entry.first] = std::vector<int>(8, 0);
    }
    int lastWarned = 0;
    bool moverWarned = false;
    for (const auto& entry : m_players) {
        const GamePlayerData& seat = entry.second;
        std::vector<int>& flags = m_warnings[entry.first];
        if (flags.size() < 8) flags.resize(8, 0);
        auto warn = [&](int slot, bool condition) {
            if (!condition) {
                flags[static_cast<std::size_t>(slot)] = 0;
                return;
            }
            if (flags[static_cast<std::size_t>(slot)] != 0) return;
            flags[static_cast<std::size_t>(slot)] = 1;
            lastWarned = entry.first;
            if (mover != nullptr && seat.GetColor() == mover->GetColor()) moverWarned = true;
        };
        switch (kind) {
            case EWinning::ImportantFortress:
                warn(1, CountOwnedImportant(entry.first) == m_importantFortressCount - 1);
                break;
            case EWinning::NearThreeFortress:
                if (HasZoneCount(seat.GetColor())) warn(2, GetZoneCount(seat.GetColor()) == 2);
                break;
            case EWinning::XLargeFortress:
                warn(3, CountOwnedOfSizeAbove2(entry.first) == 4);
                break;
            case EWinning::NearTwoFortress: {
                const bool pairOpen =
                    m_board != nullptr && !m_board->GetNearTwoFortress(seat.GetColor()).empty();
                warn(7, flags[2] != 0 && pairOpen);
                break;
            }
            default:
                break;
        }
    }
    if (moverWarned) return mover->GetPlayerIndex();
    return lastWarned;
}

// ---------------------------------------------------------------------------------------------------
// The running match

namespace {
// The running match of each application.
std::weak_ptr<GamePlayingData>& Running() {
    static engine::ContextLocal<std::weak_ptr<GamePlayingData>> matches;
    return matches.get();
}
}  // namespace

void SetRunningPlayingData(std::shared_ptr<GamePlayingData> match) {
    Running() = match;
}

bool Compare_LessPlayerProperty(int a, int b) {
    std::shared_ptr<GamePlayingData> match = Running().lock();
    return match != nullptr && match->ComparePlayerProperty(a, b);
}
