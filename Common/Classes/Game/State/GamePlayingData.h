// The whole state of one match: seats, generals, fortresses, the board's library and chest records,
// the bankrupt seats, the zone counts, the warnings given, and the turn record.
//
// Read by everyone through lookups (a missing key gives null); changed only by its writer
// (WritableGameDataAccessor), the game session's set-up and the operations below. Records added through
// AddPlayerData / AddFortressData / AddGeneralData are bound to this container; a set-up that fills the
// maps directly calls BindRecords() afterwards (UpdateMapData does so too). Record pointers stay valid
// until the next insertion into or removal from their map.
//
// The container is not copyable (its records point back at it). GL thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Common/Classes/Game/State/GameRecords.h"

class IGameTableSource;
class IMatchBoard;

class GameStatus {
public:
    GameStatus() = default;
    GameStatus(int syncCounter, int localUser, std::vector<int> turnOrder)
        : m_syncCounter(syncCounter), m_localUser(localUser), m_turnOrder(std::move(turnOrder)) {}
    virtual ~GameStatus() = default;

    // Round 1, set-up values 0, positions 0, order emptied, flags cleared; the limits stay.
    void Clear();

    // n for the first-order seat, n - 1 for the next, down to 1; 0 when not in the order.
    int GetPlayerOrderPriority(int player) const;

    int GetSyncCounter() const { return m_syncCounter; }
    int GetLocalUser() const { return m_localUser; }
    int GetRound() const { return m_round; }
    int GetFirstOrder() const { return m_firstOrder; }
    int GetCurrentOrder() const { return m_currentOrder; }
    const std::vector<int>& GetTurnOrder() const { return m_turnOrder; }
    int GetTurnLimit() const { return m_turnLimit; }
    int GetExtraTurns() const { return m_extraTurns; }
    bool IsTurnStarted() const { return m_turnStarted[0]; }
    bool IsTurnStartedSecond() const { return m_turnStarted[1]; }

    void SetSyncCounter(int value) { m_syncCounter = value; }
    void AddSyncCounter() { ++m_syncCounter; }
    void SetRound(int round) { m_round = round; }
    void SetFirstOrder(int position) { m_firstOrder = position; }
    void SetCurrentOrder(int position) { m_currentOrder = position; }
    void SetTurnOrder(std::vector<int> order) { m_turnOrder = std::move(order); }
    void SetTurnLimit(int limit) { m_turnLimit = limit; }
    void SetExtraTurns(int extra) { m_extraTurns = extra; }
    void SetTurnStarted(bool on) { m_turnStarted[0] = m_turnStarted[1] = on; }
    void SetTurnStartedFirst(bool on) { m_turnStarted[0] = on; }

private:
    int m_syncCounter = 0;
    int m_localUser = 0;
    int m_round = 1;
    int m_firstOrder = 0;
    int m_currentOrder = 0;
    std::vector<int> m_turnOrder;
    int m_turnLimit = 0;
    int m_extraTurns = 0;
    bool m_turnStarted[2] = {false, false};
};

class GamePlayingData {
public:
    struct _GAMEGENERALDATA_KEY {
        int player = 0;
        int general = 0;
        // Ordered as a (player, general) pair: player indices are user ids and may be large.
        bool operator<(const _GAMEGENERALDATA_KEY& other) const {
            return player != other.player ? player < other.player : general < other.general;
        }
    };

    struct _GAMELIBRARYDATA {
        int cell = 0;
        int kind = 0;  // EAbility::Type
        int amount = 0;
    };

    struct _GAMETREASURECHESTDATA {
        int cell = 0;
        int value = 0;
    };

    struct EWinning {
        enum Type {
            Bankruptcy = 0,
            ImportantFortress = 1,
            NearThreeFortress = 2,
            XLargeFortress = 3,
            Turn = 4,
            NearTwoFortress = 7,  // warning only
            None = 8,
        };
    };

    using PlayerMap = std::map<int, GamePlayerData>;
    using GeneralMap = std::map<_GAMEGENERALDATA_KEY, GameGeneralData>;
    using FortressMap = std::map<int, GameFortressData>;
    using WarningMap = std::map<int, std::vector<int>>;

    GamePlayingData() = default;
    virtual ~GamePlayingData() = default;
    GamePlayingData(const GamePlayingData&) = delete;
    GamePlayingData& operator=(const GamePlayingData&) = delete;

    // --- Collaborators (kept across Clear) ---
    void SetTables(std::shared_ptr<const IGameTableSource> tables) { m_tables = std::move(tables); }
    const IGameTableSource* Tables() const { return m_tables.get(); }
    // The board, not owned; null until the board is built (kind-7 warnings then find nothing).
    void SetBoard(const IMatchBoard* board) { m_board = board; }
    const IMatchBoard* Board() const { return m_board; }
    // The logged-in account's user id: the local player's player index.
    void SetLocalUserId(int userId) { m_localUserId = userId; }
    int GetLocalUserId() const { return m_localUserId; }

    // --- Set-up ---
    void Initialize() { Clear(); }
    void Clear();
    GamePlayerData* AddPlayerData(const GamePlayerData& player);
    GameFortressData* AddFortressData(const GameFortressData& fortress);
    GameGeneralData* AddGeneralData(int player, const GameGeneralData& general);
    void BindRecords();
    // Drops every fortress record not on the board, then counts the important fortresses.
    void UpdateMapData(const std::set<int>& boardFortressIds);
    int CalculateImportantFortressCount() const;
    void SetLibraryInfo(_GAMELIBRARYDATA* out) const;

    // --- Lookups ---
    const GamePlayerData* GetPlayerData(int player) const;
    GamePlayerData* GetPlayerData_NConst(int player);
    bool ExistentPlayerData(int player) const { return m_players.count(player) != 0; }
    bool ExistentFortressData(int id) const { return m_fortresses.count(id) != 0; }
    bool ExistentGeneralData(int player, int general) const {
        return m_generals.count(_GAMEGENERALDATA_KEY{player, general}) != 0;
    }
    const GameFortressData* GetFortressData(int id) const;
    GameFortressData* GetFortressData_NConst(int id);
    const GameGeneralData* GetGeneralData(int player, int general) const;
    GameGeneralData* GetGeneralData_NConst(int player, int general);
    // Null when the position is outside the turn order.
    const GamePlayerData* GetPlayerDataFromOrder(int position) const;
    // 0 when the turn order is empty.
    int GetCurrentPlayerIndex() const;
    const GamePlayerData* GetCurrentPlayerData() const { return GetPlayerData(GetCurrentPlayerIndex()); }
    GamePlayerData* GetCurrentPlayerData_NConst() { return GetPlayerData_NConst(GetCurrentPlayerIndex()); }
    const GamePlayerData* GetPlayerDataFromColor(int colour) const;
    const GamePlayerData* GetLocalPlayerData() const { return GetPlayerData(m_localUserId); }
    const _GAMELIBRARYDATA* GetLibraryData(int cell) const;
    // Null when the position is outside the chest list.
    const _GAMETREASURECHESTDATA* GetTreasureChestData(int position) const;
    int GetRecruitingMilitary() const { return m_recruitingSoldiers; }
    void SetRecruitingMilitary(int soldiers) { m_recruitingSoldiers = soldiers; }
    bool IsBankruptcyPlayerIndex(int player) const;
    bool ExistentBankruptcyPlayerIndex(int player) const;
    bool AddBankruptcyPlayer(int player);
    const std::vector<int>& GetBankruptcyList() const { return m_bankruptcy; }
    bool CheckExhaustion(int player) const;
    int GetCurrentLeadPlayer(int excluded) const;
    void SetIsFortressStill(int id, bool still);

    // --- Turn order ---
    bool UpdateOrder();
    // 0 when a new round just began and it is round 26, 1 for round 30, otherwise 2.
    int CheckTurn() const;
    bool IsNewRound() const { return m_newRound; }
    int GetPreviousOrder() const { return m_previousOrder; }

    // --- Winning ---
    EWinning::Type CheckGameWinner(std::vector<int>* ranking) const;
    int GetWinnerFromBankruptcy(std::vector<int>* ranking) const;
    int GetWinnerFromImportantFortress(std::vector<int>* ranking) const;
    int GetWinnerFromNearThreeFortress(std::vector<int>* ranking) const;
    int GetWinnerFromXLargeFortress(std::vector<int>* ranking) const;
    int GetWinnerFromTurn(std::vector<int>* ranking) const;
    void FillPlayersRanking(int winner, std::vector<int>* ranking) const;
    int CheckWinningChance(EWinning::Type kind);
    // a ranks before b: more total soldiers, then the larger order priority.
    bool ComparePlayerProperty(int a, int b) const;

    // --- Fields ---
    GameStatus& GetGameStatus() { return m_status; }
    const GameStatus& GetGameStatus() const { return m_status; }
    PlayerMap& GetPlayerDataMap() { return m_players; }
    const PlayerMap& GetPlayerDataMap() const { return m_players; }
    GeneralMap& GetGeneralDataMap() { return m_generals; }
    const GeneralMap& GetGeneralDataMap() const { return m_generals; }
    FortressMap& GetFortressDataMap() { return m_fortresses; }
    const FortressMap& GetFortressDataMap() const { return m_fortresses; }
    std::vector<_GAMELIBRARYDATA>& GetLibraryDataContainer() { return m_libraries; }
    std::vector<_GAMETREASURECHESTDATA>& GetTreasureChestDataContainer() { return m_chests; }
    int GetImportantFortressCount() const { return m_importantFortressCount; }
    int GetZoneCount(int colour) const;
    bool HasZoneCount(int colour) const { return m_zoneCounts.count(colour) != 0; }
    void SetZoneCount(int colour, int count) { m_zoneCounts[colour] = count; }
    const WarningMap& GetWarnings() const { return m_warnings; }

private:
    int CountOwnedImportant(int player) const;
    int CountOwnedOfSizeAbove2(int player) const;

    bool m_newRound = false;
    int m_recruitingSoldiers = 0;
    int m_importantFortressCount = -1;
    GameStatus m_status;
    PlayerMap m_players;
    GeneralMap m_generals;
    FortressMap m_fortresses;
    std::vector<int> m_bankruptcy;
    WarningMap m_warnings;
    std::vector<_GAMELIBRARYDATA> m_libraries;
    std::vector<_GAMETREASURECHESTDATA> m_chests;
    std::map<int, int> m_zoneCounts;
    int m_previousOrder = 0;

    std::shared_ptr<const IGameTableSource> m_tables;
    const IMatchBoard* m_board = nullptr;
    int m_localUserId = 0;
};

// The ranking order over the running match (see SetRunningPlayingData); false without one.
bool Compare_LessPlayerProperty(int a, int b);
// The match that Compare_LessPlayerProperty reads; the game session sets it (null clears it).
void SetRunningPlayingData(std::shared_ptr<GamePlayingData> match);
