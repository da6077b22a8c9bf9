// The rules of a match computed on the device: a listener of the match communicator that answers every
// request at once, inside the call, by queueing reply records.
//
// The listener reads the match state, the board, the pieces' cells and the tables through the
// collaborators of LocalRulesContext; it never changes any of them (the turn state machine applies the
// replies). Every draw goes through MatchRandom::Lrand48().
//
// Requests are checked against the current state first. A request naming a seat, piece, fortress,
// general slot, bowl, size or battle kind that does not exist is logged and answered with Rest (kind 4),
// so the engine never waits for a reply that will not come; so is one whose answer would act on the
// wrong seat or break the state: an offence card against its own thrower, a fortress taken, swapped or
// degraded that is not the named seat's, an upgrade or recruiting mark on a fortress of another seat, a
// nomination by a seat that does not own the fortress, a declined invalidation from a seat that was not
// attacked or a second decline of the same attack. Requests the rules answer with nothing get Rest too:
// a book read off a library, a declined invalidation of a swap or degrade attack, a normal (kind 1)
// battle. Everything else is answered as the rules say, whoever owns the fortress: buying another
// seat's fortress is a takeover, and a target holding Invalidate answers an offence card before any
// check of the cells it names.
//
// The casino step, the casino hint, the extra-throw streak and the pending battle and attack are state of
// one match: Activate() (called when the communicator switches to this listener) and ResetMatchState()
// clear them.
//
// GL thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTypes.h"

class GamePlayingData;
class GamePlayerData;
class MapLogic;
struct _ARTIFICE_DATA;
struct _FORTUNEDICE_DATA;
struct _FORTUNE_DATA;

// What the rules ask of the board.
class ILocalRulesBoard {
public:
    virtual ~ILocalRulesBoard() = default;
    // The visited cells of a walk, the arrival last, the start excluded.
    virtual ReplyPath MovePath(const engine::Vec2& from, const engine::Vec2& previous, int steps) = 0;
    virtual ReplyPath DirectMovePath(const engine::Vec2& from, const engine::Vec2& previous,
                                     const engine::Vec2& target) = 0;
    // The shortest walk that arrives on the target within maxSteps, whatever the forks; empty when none.
    // It draws nothing (a random walk may take the branch that does not arrive).
    virtual ReplyPath ReachPath(const engine::Vec2& from, const engine::Vec2& previous,
                                const engine::Vec2& target, int maxSteps) = 0;
    // 1-based steps to the first cell of that shop id; -1 when none.
    virtual int GetShopDistance(const engine::Vec2& from, const engine::Vec2& previous, int shopId) = 0;
    // The fortress id at a cell, 0 when none.
    virtual int GetFortressIdAt(const engine::Vec2& cell) const = 0;
    virtual bool IsPathCell(const engine::Vec2& cell) const = 0;
    // The library cells and their library ids, in the same order.
    virtual std::vector<engine::Vec2> GetLibraryCells() const = 0;
    virtual std::vector<int> GetLibraryIds() const = 0;
    // The key of a cell in the match's library records (the tile index).
    virtual int GetCellIndex(const engine::Vec2& cell) const = 0;
    virtual engine::Vec2 GetStartCell() const = 0;
    // The board's one lap: the walk from the start cell round to it again, the start cell last (the lap
    // a seat whose lord lengthens its laps runs before a map warp).
    virtual ReplyPath GetPathList() const = 0;
};

// Where each seat's piece stands.
class ILocalRulesPieces {
public:
    virtual ~ILocalRulesPieces() = default;
    // False when the seat has no piece.
    virtual bool GetCells(int player, engine::Vec2* cell, engine::Vec2* previous) const = 0;
};

// The table rows the rules read.
class ILocalRulesTables {
public:
    virtual ~ILocalRulesTables() = default;
    virtual int GetArtificeCount() const = 0;
    // The "artifice" row of that artifice id; null when absent.
    virtual const _ARTIFICE_DATA* GetArtifice(int artificeId) const = 0;
    // The "fortunedice" row of that dice item; null when absent.
    virtual const _FORTUNEDICE_DATA* GetFortuneDice(int diceId) const = 0;
    virtual int GetGoodFortuneCount() const = 0;
    virtual int GetMisfortuneCount() const = 0;
    // 1-based rows; null when out of range.
    virtual const _FORTUNE_DATA* GetGoodFortune(int index) const = 0;
    virtual const _FORTUNE_DATA* GetMisfortune(int index) const = 0;
};

// The columns of a fortune card row: values[0..1] the per-round range, values[2..3] the base range.
struct FortuneCardColumns {
    static constexpr int kPerRoundMin = 0;
    static constexpr int kPerRoundMax = 1;
    static constexpr int kBaseMin = 2;
    static constexpr int kBaseMax = 3;
};

// The tables loaded by DataManager ("artifice", "fortunedice", "goodfortune", "misfortune").
class DataLocalRulesTables : public ILocalRulesTables {
public:
    int GetArtificeCount() const override;
    const _ARTIFICE_DATA* GetArtifice(int artificeId) const override;
    const _FORTUNEDICE_DATA* GetFortuneDice(int diceId) const override;
    int GetGoodFortuneCount() const override;
    int GetMisfortuneCount() const override;
    const _FORTUNE_DATA* GetGoodFortune(int index) const override;
    const _FORTUNE_DATA* GetMisfortune(int index) const override;
};

// The board of a match as the rules see it. The board is not owned and must outlive the adapter.
class MapLogicRulesBoard : public ILocalRulesBoard {
public:
    explicit MapLogicRulesBoard(MapLogic* board) : m_board(board) {}
    ReplyPath MovePath(const engine::Vec2& from, const engine::Vec2& previous, int steps) override;
    ReplyPath DirectMovePath(const engine::Vec2& from, const engine::Vec2& previous,
                             const engine::Vec2& target) override;
    ReplyPath ReachPath(const engine::Vec2& from, const engine::Vec2& previous, const engine::Vec2& target,
                        int maxSteps) override;
    int GetShopDistance(const engine::Vec2& from, const engine::Vec2& previous, int shopId) override;
    int GetFortressIdAt(const engine::Vec2& cell) const override;
    bool IsPathCell(const engine::Vec2& cell) const override;
    std::vector<engine::Vec2> GetLibraryCells() const override;
    std::vector<int> GetLibraryIds() const override;
    int GetCellIndex(const engine::Vec2& cell) const override;
    engine::Vec2 GetStartCell() const override;
    ReplyPath GetPathList() const override;

private:
    MapLogic* m_board;
};

// The collaborators of the rules. None is owned; each must outlive the listener (or be cleared).
struct LocalRulesContext {
    std::function<const GamePlayingData*()> match;  // the running match, null between matches
    ILocalRulesBoard* board = nullptr;
    const ILocalRulesPieces* pieces = nullptr;
    const ILocalRulesTables* tables = nullptr;
    std::function<int()> gameId;  // the session's game (stage) id; 0 when unset
};

namespace EFortune {
enum Type {
    Draw = 0,
    Movement = 1,
    OneMore = 2,
    GoodFortune = 3,
    Misfortune = 4,
    Artifice = 5,
    Volunteer = 6,
    Poison = 7
};
}  // namespace EFortune

class LocalListener : public GameCommunicator::ICommunicationListener {
public:
    // The artifice ids the offence rules name.
    static constexpr int kInvalidateArtifice = 1;
    static constexpr int kStealArtifice = 7;
    static constexpr int kDiseaseArtifice = 8;
    static constexpr int kPassOutArtifice = 9;
    static constexpr int kTakeFortressArtifice = 10;
    static constexpr int kSwapFortressArtifice = 12;
    static constexpr int kDegradeFortressArtifice = 14;
    static constexpr int kArtificeShop = 4;
    static constexpr int kIncreaseRunLapPassive = 11;
    static constexpr int kGardenRecovery = 20;
    static constexpr int kWarpSteps = 12;  // how far the warp card reaches

    LocalListener(GameCommunicator* owner, LocalRulesContext context);
    ~LocalListener() override = default;

    void Activate() override { ResetMatchState(); }

    void DiceNumber(int player, bool perfect, int bet, int zone) override;
    void ConflictWinner(int player) override;
    void Rest(int player) override;
    void FortressManagement(int player, int fortress, int size) override;
    void TaxPayment(int payer, int fortress) override;
    void Battle(int battle, int attacker, int generalSlot, int fortress) override;
    void Nomination(int battle, int defender, int generalSlot, int fortress) override;
    void CasinoStart(int player) override;
    void Casino(int player, int bowl) override;
    void Book(int player) override;
    void ChangeArtifice(int player, bool replace) override;
    void Artifice(int player, int artifice, bool use) override;
    void Warp(int player, int x, int y) override;
    void MapWarp(int player, int x, int y) override;
    void UpgradeFortress(int player, int x, int y) override;
    void RecruitingFortress(int player, int x, int y) override;
    void Steal(int player, int target) override;
    void GeneralDisease(int player, int target) override;
    void PassOut(int player, int target) override;
    void TakeFortress(int player, int target, int x, int y) override;
    void SwapFortress(int player, int target, int ownX, int ownY, int enemyX, int enemyY) override;
    void DegradeFortress(int player, int target, int x, int y) override;
    void WaitForGameFinish() override;
    void Replay() override {}
    void Sync(int player) override;
    void Betting(int) override {}
    void Emoticon(int) override {}
    void GoodByeSync(int) override {}
    void DoNotUseBluff(int player) override;
    void DoNotUseImpregnable(int player) override;
    void SiegeBattleStart(int player, int fortress) override;

    // Draws the casino hint for the next round; returns it (0 = none).
    virtual int CasinoBonus(int player, bool flag);
    // Decides a paired battle and queues its result (Rest when the battle gives none).
    virtual void FillBattleResult(EBattle::Type battle, int attacker, int attackerSlot, int defenderSlot,
                                  int fortress, NominationReplyData* nomination);
    // The artifice offered next: 1..number of "artifice" rows (0 without rows).
    virtual int GenerateArtificeIndex(int gameId, int player);

    // --- Helpers (public for the variants and the tests) ---
    // a + lrand48() % (b - a + 1); a when b < a (a malformed row), without a draw.
    static int GetRandFromRange(int a, int b);
    // The 1-based face of the fortune die for a roll 1..100; updates the extra-throw streak.
    int GetFortuneDiceNumber(int roll, const _FORTUNEDICE_DATA& row);
    int GetFortuneValue(int player, int kind, int card);
    int GetTargetIndex(int player, int kind, int card);
    int GetBiggestFortressID(const GamePlayerData& player) const;
    int GetConflictPlayerIndex(int player) const;
    // Moves the casino step for an outcome (0 lose, 1 win, 2 stop); true when the casino game ends.
    bool UpdateCasinoReward(int outcome);
    const _FORTUNE_DATA* GetFortuneData(int kind, int index) const;
    bool HasTollArtifice(int player) const;

    // Clears the casino step and hint, the streak, the pending battle and the pending attack.
    void ResetMatchState();

    // --- State, for the variants and the tests ---
    int GetNextArtificeIndex() const { return m_nextArtificeIndex; }
    int GetCasinoRewardStep() const { return m_casinoRewardStep; }
    int GetOneMoreStreak() const { return m_oneMoreStreak; }
    void SetOneMoreStreak(int streak) { m_oneMoreStreak = streak; }
    bool IsCasinoHintArmed() const { return m_casinoHintArmed != 0; }
    int GetCasinoHint() const { return m_casinoHint; }
    int GetPendingArtifice() const { return m_pendingArtifice; }
    bool HasPendingBattle() const { return m_pendingBattle != nullptr; }
    bool HasPendingNomination() const { return m_pendingNomination != nullptr; }

protected:
    enum CasinoOutcome { kCasinoLose = 0, kCasinoWin = 1, kCasinoStop = 2 };

    const GamePlayingData* Match() const;
    const LocalRulesContext& Context() const { return m_context; }
    int GameId() const;
    // The seat, or null after logging why the request is refused.
    const GamePlayerData* Seat(int player, const char* request) const;
    bool Cells(int player, engine::Vec2* cell, engine::Vec2* previous) const;
    int FortressAt(int x, int y) const;
    int CountLaps(const ReplyPath& path) const;
    // Logs the refusal and answers Rest.
    void Refuse(const char* request, const char* why);
    // An offence artifice met the target's invalidation: answers 14 and remembers the attack.
    bool CheckInvalidate(int player, int target, int artifice);
    int StealAmount(int soldiers) const;
    int SoldiersForSize(int fortressId, int size) const;
    void TryPairBattle();

    struct FortuneDraw {
        int card = 0;
        int value = -1;
        int target = 0;
        int extra = 0;
    };
    // Card, value, target and extra steps of a fortune face (1-6) of the row, as a perfect throw draws them.
    FortuneDraw DrawFortune(int player, const _FORTUNEDICE_DATA& row, int face, int diceSum,
                            const engine::Vec2& cell, const engine::Vec2& previous);
    // The extra steps of a face: a movement face's value, or the walk to the artifice shop.
    int ExtraSteps(const _FORTUNEDICE_DATA& row, int face, int diceSum, const engine::Vec2& cell,
                   const engine::Vec2& previous);

    int m_nextArtificeIndex = 0;
    int m_pendingAttacker = 0;
    int m_pendingTarget = 0;
    int m_pendingArtifice = 0;
    int m_casinoRewardStep = 0;
    int m_oneMoreStreak = 0;
    std::shared_ptr<BattleReplyData> m_pendingBattle;
    std::shared_ptr<NominationReplyData> m_pendingNomination;
    std::uint8_t m_casinoHintArmed = 0;
    int m_casinoHint = 0;

private:
    LocalRulesContext m_context;
};
