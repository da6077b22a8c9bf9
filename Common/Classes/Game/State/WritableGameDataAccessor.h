// The single writer of the match state.
//
// Every outcome of the rules (a reply record from the on-device rules or the game server, or a decision
// of the rules engine) becomes one operation here. Each operation first checks that every seat,
// fortress and general it names exists (and that general slots lie inside the seat's general list);
// when one does not, it logs a warning and changes nothing. It never draws random numbers and never
// talks to the interface. GL thread only.
//
// The bankruptcy check used by every operation that can empty a seat: a seat left with 0 soldiers and
// no revival card is flagged bankrupt, and every fortress of a flagged seat is reset (unowned, empty,
// default size).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Game/State/GamePlayingData.h"

// Why the soldiers of a seat changed: the operation of the writer, and for the direct additions the
// rule that asked for them.
struct EMilitaryCause {
    enum Type {
        FortressManagement = 0,  // a purchase or a raise (reply)
        TaxPayment,              // a toll reply of the game server
        Battle,                  // a normal battle's outcome (reply)
        Steal,                   // the steal artifice (reply)
        Conflict,                // two pieces on one cell (reply)
        Casino,                  // the casino's winnings (reply)
        SiegeResult,             // a siege's outcome (reply)
        ManToManResult,          // a duel's outcome (reply)
        Toll,                    // a toll paid on the device
        Volcano,                 // the volcano's damage
        Revival,                 // the revival artifice
        Salary,                  // the salary of a lap, paid at the recruiting centre
        Tribute,                 // the tribute of the own fortresses passed
        Fortune,                 // a fortune card or a volunteer card of the fortune die
        Prosperity,              // the prosperity artifice's tribute
        PropertyBonus,           // the lord's bonus at the start of the match
        Scripted,                // a gift or a loss a tutorial's script hands out
        Other,
    };
};

// One change the writer made that a watcher is told of: a seat's soldiers (after the clamp at 0), the
// health a garden gives (or its poison takes) every general of a seat, or a fortress the rules hand to a
// seat with its garrison (a stage's starting fortresses, a tutorial's gifts).
struct MatchStateChange {
    enum Kind { Military = 0, Recovery = 1, FortressGiven = 2 };
    Kind kind = Military;
    EMilitaryCause::Type cause = EMilitaryCause::Other;
    int player = 0;
    int delta = 0;     // soldiers, health, or the garrison given
    int fortress = 0;  // the fortress it concerns, when there is one
};

// Told of every change listed above as it happens (not owned; WritableGameDataAccessor::SetWatcher).
class IMatchStateWatcher {
public:
    virtual ~IMatchStateWatcher() = default;
    virtual void OnStateChanged(const MatchStateChange& change) = 0;
};

// The united count of one fortress as the board computes it.
struct FortressUnitedCount {
    int fortressId = 0;
    int unitedCount = 0;
};

// A seat as a reconnect snapshot (or a stage's starting position) reports it.
struct ReconnectGeneralState {
    std::uint16_t generalId = 0;
    int strength = 0;
    int intellect = 0;
    int hp = 0;
    int maxHp = 0;
};

struct ReconnectPlayerState {
    int player = 0;
    int soldiers = 0;
    int totalSoldiers = 0;
    int artifice = 0;
    int passOutCount = 0;
    int diceId = 1;
    int snapshotValue = 0;
    int evenOddRestCount = 0;
    std::vector<ReconnectGeneralState> generals;
};

struct ReconnectFortressState {
    int fortressId = 0;
    int owner = 0;
    int soldiers = 0;
    int size = 0;
};

// The room's reconnect message.
struct ReconnectMessage {
    std::vector<ReconnectPlayerState> players;
    std::vector<ReconnectFortressState> fortresses;
    int firstSeat = 1;  // 1-based
    int round = 1;
    int currentSeat = 1;  // 1-based
    int recruitingSoldiers = 0;
};

class WritableGameDataAccessor {
public:
    explicit WritableGameDataAccessor(std::shared_ptr<GamePlayingData> match);
    virtual ~WritableGameDataAccessor() = default;

    // --- Mutable access (pointers into the container; null when absent) ---
    GameStatus* GetGameStatus() { return &m_match->GetGameStatus(); }
    GamePlayerData* GetGamePlayerData(int player) { return m_match->GetPlayerData_NConst(player); }
    GamePlayerData* GetCurrentGamePlayerData() { return m_match->GetCurrentPlayerData_NConst(); }
    GameFortressData* GetGameFortressData(int id) { return m_match->GetFortressData_NConst(id); }
    GameGeneralData* GetGameGeneralData(int player, int general) {
        return m_match->GetGeneralData_NConst(player, general);
    }
    GamePlayingData::PlayerMap* GetGamePlayerDataMap() { return &m_match->GetPlayerDataMap(); }
    GamePlayingData::GeneralMap* GetGameGeneralDataMap() { return &m_match->GetGeneralDataMap(); }
    GamePlayingData::FortressMap* GetGameFortressDataMap() { return &m_match->GetFortressDataMap(); }
    std::vector<GamePlayingData::_GAMELIBRARYDATA>* GetGameLibraryDataContainer() {
        return &m_match->GetLibraryDataContainer();
    }
    std::vector<GamePlayingData::_GAMETREASURECHESTDATA>* GetGameTreasureChestDataContainer() {
        return &m_match->GetTreasureChestDataContainer();
    }
    const std::shared_ptr<GamePlayingData>& GetPlayingData() const { return m_match; }
    // The soldiers the winner of a meeting on one cell takes from the loser (the loser gives no more than
    // he has).
    static int ConflictAmount(const GamePlayerData& winner);
    // The watcher told of every change of a seat's soldiers (null for none).
    void SetWatcher(IMatchStateWatcher* watcher) { m_watcher = watcher; }

    // --- Reply operations (each returns whether it changed the state) ---
    bool UpdateFortressManagement(const FortressMngReplyData* reply);
    bool UpdateTaxPayment(const TaxPaymentReplyData* reply);
    bool UpdateBattleResult(const BattleReplyData* battle, const NominationReplyData* nomination);
    bool UpdateSteal(const StealReplyData* reply);
    bool UpdateGeneralDisease(const GeneralDiseaseReplyData* reply);
    bool UpdatePassOut(const PassOutReplyData* reply);
    bool UpdateTakingFortress(const TakeFortressReplyData* reply);
    bool UpdateSwapingFortress(const SwapFortressReplyData* reply);
    bool UpdateDegradeFortress(const DegradeFortressReplyData* reply);
    bool UpdateChangingArtifice(const ChangeArtificeReplyData* reply);
    bool UpdateUsingArtfice(const ArtificeReplyData* reply);
    bool UpdatePlayerConfliction(const PlayerConflictReplyData* reply);
    bool UpdateCasinoResult(const CasinoReplyData* reply);
    bool UpdateLibraryResult(const BookReplyData* reply);
    bool UpdateTurnSync(const TurnSyncReplyData* reply);
    bool UpdateSiegeBattleResult(const SiegeBattleResultReplyData* reply);
    bool UpdateManToManBattleResult(const ManToManBattleResultReplyData* reply);

    // --- Operations the rules engine calls directly ---
    bool PayTax(int payer, int fortressId, int amount);
    bool AddPlayerMilitary(int player, int delta, EMilitaryCause::Type cause = EMilitaryCause::Other);
    bool AddPlayerGeneralHP(int player, int general, int hp);
    bool UpdateRecoveryCenterResult(int player, int hp);
    bool UpdateVolcano(int player, int damage);
    bool DecreasePassOutCount(int player);
    bool SetPlayerArtifice(int player, int id);
    bool UpdateFireguard(int player);
    bool RevivalPlayer(int player);
    bool SetGinSeng(bool unused, int player);
    bool SetManifesto(bool unused, int player);
    bool SetDoubleLapBonus(bool unused, int player);
    bool SetEvenOddRestCount(int count, int player);
    bool UpdatePlayerRunLapResult(int player, int value);
    void UpdateFortressUnitedCount(const std::vector<FortressUnitedCount>& counts);
    void UpdateNearThreeFortressZoneCount(int colour, int count);
    bool UpgradeFortress(int player, int fortressId, int amount);
    void RecruitingFortress(int fortressId);
    bool UpdateLibraryData(int cell, int kind, int amount);

    // --- Set-up and reconnection ---
    void FillLibraryData(int cell, int kind, int amount);
    void FillTreasureChestData(int cell, int value);
    bool ReplayUser();
    void UpdateDataFromReconnectInfo(const std::vector<ReconnectPlayerState>& players,
                                     const std::vector<ReconnectFortressState>& fortresses, bool raiseTotals);
    void UpdateDataFromReconnectInfo(const ReconnectMessage& message);

private:
    // The records a battle outcome names: the attacker, the fortress, its owner (null when unowned) and
    // the two generals (the defender's null for slot -1).
    struct BattleParties {
        GamePlayerData* attacker = nullptr;
        GameFortressData* fortress = nullptr;
        GamePlayerData* defender = nullptr;
        GameGeneralData* attackerGeneral = nullptr;
        GameGeneralData* defenderGeneral = nullptr;
    };
    // False when the attacker, the fortress, the attacker's general or a named defender's general is
    // missing.
    bool FindBattleParties(int attacker, int fortressId, int attackerSlot, int defenderSlot,
                           BattleParties* out);
    // The general record at a slot of the seat's general list; null when either is missing.
    GameGeneralData* GeneralAtSlot(int player, int slot);
    // The bankruptcy check of a payer (revival card exempts; a flagged seat's fortresses are reset).
    void CheckBankruptcy(int player);
    void ResetFortressesOf(int player);
    // Adds delta to the seat's soldiers (clamped at 0) and tells the watcher; returns the change applied.
    int MoveMilitary(GamePlayerData* seat, int delta, EMilitaryCause::Type cause, int fortress = 0);
    bool Reject(const char* operation) const;

    std::shared_ptr<GamePlayingData> m_match;
    IMatchStateWatcher* m_watcher = nullptr;
};
