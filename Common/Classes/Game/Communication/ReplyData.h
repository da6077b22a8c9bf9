// The reply records of a match: one record class per reply kind, tagged by EReply::Type.
//
// A record is created with new, held in a shared_ptr<IReplyData> and never changed once it is queued;
// a receiver that keeps one beyond the call copies it. Every record has a default constructor (all
// zero or empty), a constructor taking its fields in order and the implicit copy constructor.
// Player fields hold a player index, fortress fields a fortress id, general slots a position 0-4 in
// the player's general list (-1 = no general); cells are board tile coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Common/Classes/Game/Communication/RewardRecords.h"
#include "Common/Classes/Util/AccountRecords.h"
#include "Engine/Base/Geometry.h"

namespace EReply {
// IReplyData has no kind field, so this value has to travel beside the record and tells a receiver
// which class to cast to. Keep the numbers explicit: inserting an unnumbered kind in the middle
// would shift none of the others, but could share a value with the next one.
enum Type {
    DiceNumber = 2,
    PlayerConflict = 3,
    // LocalListener gives this kind for Rest and for requests it refuses, so a receiver takes it
    // as a valid answer that changes nothing and goes on.
    Cancel = 4,
    FortressMng = 5,
    TaxPayment = 6,
    Battle = 7,
    Nomination = 8,
    Book = 9,
    CasinoStart = 10,
    Casino = 11,
    ChangeArtifice = 12,
    Artifice = 13,
    // Comes in place of the offence card's own kind: a steal against a target holding the
    // invalidation card is answered with 14, not with 17.
    Invalidate = 14,
    Warp = 15,
    MapWarp = 16,
    Steal = 17,
    GeneralDisease = 18,
    PassOut = 19,
    TakeFortress = 20,
    Replay = 21,
    TurnSync = 22,
    GameReward = 23,
    GameFinish = 24,
    SystemMessage = 25,
    UpgradeFortress = 26,
    RecruitingFortress = 27,
    SwapFortress = 28,
    Emoticon = 29,
    DoNotUseBluff = 30,
    DoNotUseImpregnable = 31,
    SiegeBattleStart = 32,
    // The two result kinds do not follow the order of EBattle::Type: Siege (2) gives 33 and
    // ManToMan (0) gives 34, so the kind has to be chosen by case and not by adding an offset.
    SiegeBattleResult = 33,
    ManToManBattleResult = 34,
    DegradeFortress = 35,
    // With this value after the last record kind, the kinds that have a record class run from 2 to
    // 35.
    Empty = 36,  // not a record: the rules engine's queue answers it when empty
};
}  // namespace EReply

namespace EBattle {
// The on-device rules answer Normal with Rest, so the kinds they decide are 0 and 2. A range test
// between those two would let 1 through.
enum Type { ManToMan = 0, Normal = 1, Siege = 2 };
}  // namespace EBattle

using ReplyPath = std::vector<engine::Vec2>;

// Keep or copy a record through its own class: copying through this base would slice off every
// field.
class IReplyData {
public:
    // The virtual destructor makes the base polymorphic, so dynamic_cast can recover the record
    // class, and deleting through a base pointer still frees the vectors inside.
    virtual ~IReplyData() = default;
};

// The record does not say whose throw it is; the receiver has to know the seat from the turn.
class DiceNumberReplyData : public IReplyData {
public:
    DiceNumberReplyData() = default;
    // Eleven of the fifteen arguments are ints and the byte flags convert to and from int, so two
    // swapped arguments still compile. The path is taken by value and moved, so a temporary is
    // stored without copying its cells.
    DiceNumberReplyData(int dice1_, int dice2_, int fortuneFace_, int fortuneCard_, int fortuneValue_,
                        int fortuneTarget_, int nextArtificeIndex_, ReplyPath path_,
                        std::uint8_t tollArtifice_, int casinoHint_, int laps_, std::uint8_t exhausted_,
                        int gardenRecovery_, std::uint8_t variant_, int evenOddRestCount_)
        : dice1(dice1_),
          dice2(dice2_),
          fortuneFace(fortuneFace_),
          fortuneCard(fortuneCard_),
          fortuneValue(fortuneValue_),
          fortuneTarget(fortuneTarget_),
          nextArtificeIndex(nextArtificeIndex_),
          path(std::move(path_)),
          tollArtifice(tollArtifice_),
          casinoHint(casinoHint_),
          laps(laps_),
          exhausted(exhausted_),
          gardenRecovery(gardenRecovery_),
          variant(variant_),
          evenOddRestCount(evenOddRestCount_) {}

    int dice1 = 0;
    int dice2 = 0;
    int fortuneFace = 0;    // 1-6 when the fortune die was thrown, else 0
    int fortuneCard = 0;    // fortune table row, 1-2 for a volunteer face, 0 none
    // A default record holds 0 here, which is not the "no effect" mark. A throw without fortune
    // has to pass -1; LocalListener::FortuneDraw already starts at that value.
    int fortuneValue = 0;   // -1 when there is no fortune effect
    // Slot 0 is a real general as well as the default, so 0 does not mean "no target". Whether the
    // slot counts has to be read from the card's effect.
    int fortuneTarget = 0;  // general slot for a one-general effect
    // GenerateArtificeIndex() gives 1 up to the number of artifice rows, and 0 when there are no
    // rows, so 0 must not be looked up as a card.
    int nextArtificeIndex = 0;
    // The last cell is the arrival. Test for an empty path before taking it, as a default record
    // has no cells.
    ReplyPath path;  // start excluded, in walking order
    std::uint8_t tollArtifice = 0;
    int casinoHint = 0;
    // LocalListener::CountLaps() works from a path alone, so this number belongs to the path
    // above; a changed path needs a new count.
    int laps = 0;
    std::uint8_t exhausted = 0;
    int gardenRecovery = 0;
    std::uint8_t variant = 0;
    int evenOddRestCount = 0;
};

// As 0 in loser means nobody, seat 0 can never be reported here as a loser. Test loser before
// moving or charging anyone.
class PlayerConflictReplyData : public IReplyData {
public:
    PlayerConflictReplyData() = default;
    PlayerConflictReplyData(int winner_, int loser_) : winner(winner_), loser(loser_) {}
    int winner = 0;
    int loser = 0;  // 0 = nobody on the cell
};

// Names neither the seat nor the request it answers, so the receiver has to rely on its own state
// to know what was given up.
class CancelReplyData : public IReplyData {};

// Mixes a result and a change: military replaces the fortress's count, while price is taken off
// what the player holds. Applying the record twice would leave the same garrison but charge the
// player twice.
class FortressMngReplyData : public IReplyData {
public:
    FortressMngReplyData() = default;
    FortressMngReplyData(int player_, int fortress_, int military_, int price_)
        : player(player_), fortress(fortress_), military(military_), price(price_) {}
    int player = 0;
    int fortress = 0;
    int military = 0;  // the fortress's new soldier count
    int price = 0;     // paid by the player
};

// The seat that receives the toll is not named. It has to be looked up as the fortress's owner,
// before any other reply changes that owner.
class TaxPaymentReplyData : public IReplyData {
public:
    TaxPaymentReplyData() = default;
    TaxPaymentReplyData(int payer_, int fortress_, int amount_)
        : payer(payer_), fortress(fortress_), amount(amount_) {}
    int payer = 0;
    int fortress = 0;
    int amount = 0;
};

// One half of a paired battle: LocalListener keeps it in m_pendingBattle, with the defender's half
// in m_pendingNomination, and TryPairBattle() joins them.
class BattleReplyData : public IReplyData {
public:
    BattleReplyData() = default;
    // The order differs from the request's: ICommunicationListener::Battle() takes battle,
    // attacker, slot, fortress, but here the fortress comes second. All four are ints, so passing
    // them in the request's order compiles and swaps the fields.
    BattleReplyData(int battle_, int fortress_, int attacker_, int generalSlot_)
        : battle(battle_), fortress(fortress_), attacker(attacker_), generalSlot(generalSlot_) {}
    // The default 0 is ManToMan, a real battle kind, so an unfilled record cannot be told from a
    // duel by this field.
    int battle = 0;  // EBattle::Type
    int fortress = 0;
    int attacker = 0;
    // The default names the first general. A battle without a general has to set -1 explicitly.
    int generalSlot = 0;
};

// Names no battle kind, attacker or fortress, so it has a meaning only together with the
// BattleReplyData it answers.
class NominationReplyData : public IReplyData {
public:
    NominationReplyData() = default;
    NominationReplyData(int defender_, int generalSlot_, int result_, int attackerHpLoss_,
                        int defenderHpLoss_, int attackerMilitary_, int fortressMilitary_, int defenderGain_,
                        std::vector<int> list_, std::vector<int> extra_)
        : defender(defender_),
          generalSlot(generalSlot_),
          result(result_),
          attackerHpLoss(attackerHpLoss_),
          defenderHpLoss(defenderHpLoss_),
          attackerMilitary(attackerMilitary_),
          fortressMilitary(fortressMilitary_),
          defenderGain(defenderGain_),
          list(std::move(list_)),
          extra(std::move(extra_)) {}
    int defender = 0;
    int generalSlot = 0;
    int result = 0;  // 1 = the attacker won
    // The two HP fields are losses to take off the current HP, while the two military fields below
    // are final counts to assign. An attacker with 900 soldiers who loses 250 has attackerMilitary
    // 650, not 250.
    int attackerHpLoss = 0;
    int defenderHpLoss = 0;
    int attackerMilitary = 0;  // after the battle
    int fortressMilitary = 0;  // after the battle
    int defenderGain = 0;      // returned to the defender after a won siege
    std::vector<int> list;
    std::vector<int> extra;  // nine further values
};

class BookReplyData : public IReplyData {
public:
    BookReplyData() = default;
    BookReplyData(int player_, int kind_, int amount_, int bonus_, int secondKind_, int secondAmount_,
                  int secondBonus_, int library_, int nextKind_, int nextAmount_)
        : player(player_),
          kind(kind_),
          amount(amount_),
          bonus(bonus_),
          secondKind(secondKind_),
          secondAmount(secondAmount_),
          secondBonus(secondBonus_),
          library(library_),
          nextKind(nextKind_),
          nextAmount(nextAmount_) {}
    int player = 0;
    int kind = 0;  // EAbility::Type
    int amount = 0;
    int bonus = 0;
    // The default is not 0 because only 3 stands for none; test for 3 before using secondAmount
    // and secondBonus. The full constructor has no default for it, so a book with a single gain
    // must pass 3.
    int secondKind = 3;  // 3 = none
    int secondAmount = 0;
    int secondBonus = 0;
    int library = 0;
    int nextKind = 0;
    int nextAmount = 0;
};

class CasinoStartReplyData : public IReplyData {};

class CasinoReplyData : public IReplyData {
public:
    CasinoReplyData() = default;
    CasinoReplyData(int player_, int bowl_, int winningBowl_, std::uint8_t ends_, int reward_, int hint_)
        : player(player_),
          bowl(bowl_),
          winningBowl(winningBowl_),
          ends(ends_),
          reward(reward_),
          hint(hint_) {}
    int player = 0;
    // Test for a stop before comparing the bowls: when winningBowl is also 0, bowl == winningBowl
    // would take a stop for a win.
    int bowl = 0;  // 0 = stop
    int winningBowl = 0;
    std::uint8_t ends = 0;
    int reward = 0;
    // Meant for the next round, not for the bowl just opened; 0 means no hint.
    int hint = 0;
};

// The ChangeArtifice request carries only a yes or no, so this record is where the receiver learns
// the card's id.
class ChangeArtificeReplyData : public IReplyData {
public:
    ChangeArtificeReplyData() = default;
    ChangeArtificeReplyData(int player_, int artifice_, std::uint8_t replaced_)
        : player(player_), artifice(artifice_), replaced(replaced_) {}
    int player = 0;
    int artifice = 0;
    std::uint8_t replaced = 0;
};

// The request's use flag has no counterpart here, so a receiver cannot learn from this record that
// a card was declined.
class ArtificeReplyData : public IReplyData {
public:
    ArtificeReplyData() = default;
    ArtificeReplyData(int player_, int artifice_) : player(player_), artifice(artifice_) {}
    int player = 0;
    int artifice = 0;
};

// LocalListener remembers the same three values as its pending attack, because the target may
// still decline to invalidate and the attack then has to be answered.
class InvalidateReplyData : public IReplyData {
public:
    InvalidateReplyData() = default;
    InvalidateReplyData(int attacker_, int target_, int artifice_)
        : attacker(attacker_), target(target_), artifice(artifice_) {}
    int attacker = 0;
    int target = 0;
    // The offence card that was met, not the invalidation card. When seat 1 steals from seat 2 the
    // record is attacker 1, target 2, artifice 7 (kStealArtifice), not 1.
    int artifice = 0;
};

// Has no laps, exhausted or gardenRecovery, unlike MapWarpReplyData, so code shared by both warps
// cannot expect them here.
class WarpReplyData : public IReplyData {
public:
    WarpReplyData() = default;
    WarpReplyData(int player_, int nextArtificeIndex_, ReplyPath path_, std::uint8_t tollArtifice_,
                  int casinoHint_, int extra_)
        : player(player_),
          nextArtificeIndex(nextArtificeIndex_),
          path(std::move(path_)),
          tollArtifice(tollArtifice_),
          casinoHint(casinoHint_),
          extra(extra_) {}
    int player = 0;
    int nextArtificeIndex = 0;
    ReplyPath path;
    std::uint8_t tollArtifice = 0;
    int casinoHint = 0;
    int extra = 0;
};

class MapWarpReplyData : public IReplyData {
public:
    MapWarpReplyData() = default;
    // The path comes before nextArtificeIndex here and after it in WarpReplyData, so an argument
    // list cannot be carried over from one to the other.
    MapWarpReplyData(int player_, ReplyPath path_, int nextArtificeIndex_, std::uint8_t tollArtifice_,
                     int extra1_, int extra2_, int casinoHint_, int laps_, std::uint8_t exhausted_,
                     int gardenRecovery_)
        : player(player_),
          path(std::move(path_)),
          nextArtificeIndex(nextArtificeIndex_),
          tollArtifice(tollArtifice_),
          extra1(extra1_),
          extra2(extra2_),
          casinoHint(casinoHint_),
          laps(laps_),
          exhausted(exhausted_),
          gardenRecovery(gardenRecovery_) {}
    int player = 0;
    // May start with a whole lap of the board, for a seat whose lord lengthens its laps. The same
    // cell can then appear twice, so follow the path by position and do not search it by cell.
    ReplyPath path;
    int nextArtificeIndex = 0;
    std::uint8_t tollArtifice = 0;
    int extra1 = 0;
    int extra2 = 0;
    int casinoHint = 0;
    int laps = 0;
    std::uint8_t exhausted = 0;
    int gardenRecovery = 0;
};

// Names only the seat that loses the amount; the thief has to be known from the turn.
class StealReplyData : public IReplyData {
public:
    StealReplyData() = default;
    StealReplyData(int target_, int amount_) : target(target_), amount(amount_) {}
    int target = 0;
    int amount = 0;
};

class GeneralDiseaseReplyData : public IReplyData {
public:
    GeneralDiseaseReplyData() = default;
    // Explicit, so that a bare player index never turns into a record by itself.
    explicit GeneralDiseaseReplyData(int target_) : target(target_) {}
    int target = 0;
};

// Has the same single field as GeneralDiseaseReplyData, so only the kind and the class tell the
// two effects apart.
class PassOutReplyData : public IReplyData {
public:
    PassOutReplyData() = default;
    explicit PassOutReplyData(int target_) : target(target_) {}
    int target = 0;
};

class TakeFortressReplyData : public IReplyData {
public:
    TakeFortressReplyData() = default;
    TakeFortressReplyData(int target_, int fortress_) : target(target_), fortress(fortress_) {}
    // Read the former owner from here: once the takeover is applied, the fortress itself shows the
    // new one.
    int target = 0;  // the former owner
    int fortress = 0;
};

// LocalListener::Replay() has an empty body, so a match computed on the device gives no answer to
// that request.
class ReplayReplyData : public IReplyData {};

class TurnSyncReplyData : public IReplyData {
public:
    TurnSyncReplyData() = default;
    explicit TurnSyncReplyData(std::vector<int> recovery_) : recovery(std::move(recovery_)) {}
    // The index is a place in the turn order, not a player index. With a turn order of 3, 1, 2 the
    // first entry belongs to player 3.
    std::vector<int> recovery;  // HP per turn-order position
};

// Paged unification-map progress sent by the game server; rides inside the finish and reward records.
class UnificationProgressReplyData : public IReplyData {
public:
    UnificationProgressReplyData() = default;
    // Sets progress only. The fields below keep their defaults and have to be written before the
    // record is queued, since it must not change afterwards.
    explicit UnificationProgressReplyData(std::vector<int> progress_) : progress(std::move(progress_)) {}
    std::vector<int> progress;
    // As the game server sends it: a flag, a byte, three ints and the entries, page by page.
    bool flag = false;
    std::uint8_t byteValue = 0;
    // The empty braces zero the array; without them a default record would hold indeterminate
    // values.
    int values[3] = {};
    std::vector<_UnificationProgressInfo> entries;  // int, int, int and a flag each
};

// The rewards of a finished online match, as the server's reward message gives them (filled by the
// network layer, read by the result screens).
class GameRewardReplyData : public IReplyData {
public:
    GameRewardReplyData() = default;
    GameRewardReplyData(const std::array<int, 10>& values_, const std::array<bool, 2>& flags_, int value10_,
                        const std::array<std::uint8_t, 4>& bytes_, int value11_,
                        std::vector<_RewardItem> items_, bool flag2_, int value12_,
                        std::shared_ptr<UnificationProgressReplyData> unification_)
        : values(values_),
          flags(flags_),
          value10(value10_),
          bytes(bytes_),
          value11(value11_),
          items(std::move(items_)),
          flag2(flag2_),
          value12(value12_),
          unification(std::move(unification_)) {}
    // std::array does not clear its elements by itself, so the braces here and on the other arrays
    // keep the rule that a default record is all zero.
    std::array<int, 10> values = {};
    std::array<bool, 2> flags = {};
    int value10 = 0;
    std::array<std::uint8_t, 4> bytes = {};
    int value11 = 0;
    std::vector<_RewardItem> items;
    bool flag2 = false;
    int value12 = 0;
    // Copying the reward record copies the pointer, so both copies share one progress record. It
    // is null by default and must be tested before use.
    std::shared_ptr<UnificationProgressReplyData> unification;
};

// The end of a match. The on-device rules fill the winner kind and the ranking only; the online listener
// fills every field from the server's match-end message.
class GameFinishData : public IReplyData {
public:
    GameFinishData() = default;
    // The defaults from the third argument on let the on-device rules pass just the winner kind
    // and the ranking. Add a new field at the end: one in the middle would shift later arguments,
    // and many of these types convert into each other silently.
    GameFinishData(int winnerKind_, std::vector<int> ranking_, std::vector<int> perPlayer_ = {},
                   std::vector<_RewardScore> scores_ = {},
                   std::array<std::vector<int>, 7> perPlayerLists_ = {}, std::vector<_RewardItem> items_ = {},
                   const std::array<bool, 2>& flags_ = {}, int value0_ = 0, bool flag2_ = false,
                   int value1_ = 0, std::uint8_t byte0_ = 0, int value2_ = 0, int value3_ = 0,
                   bool flag3_ = false, std::shared_ptr<UnificationProgressReplyData> unification_ = nullptr)
        : winnerKind(winnerKind_),
          ranking(std::move(ranking_)),
          perPlayer(std::move(perPlayer_)),
          scores(std::move(scores_)),
          perPlayerLists(std::move(perPlayerLists_)),
          items(std::move(items_)),
          flags(flags_),
          value0(value0_),
          flag2(flag2_),
          value1(value1_),
          byte0(byte0_),
          value2(value2_),
          value3(value3_),
          flag3(flag3_),
          unification(std::move(unification_)) {}
    // Stored one higher than the enum value, so that 0 remains for an unfilled record: a winning
    // kind of 2 arrives as 3, and a reader subtracts 1.
    int winnerKind = 0;        // GamePlayingData::EWinning::Type + 1
    std::vector<int> ranking;  // best first
    std::vector<int> perPlayer;
    std::vector<_RewardScore> scores;
    std::array<std::vector<int>, 7> perPlayerLists;
    std::vector<_RewardItem> items;
    std::array<bool, 2> flags = {};
    int value0 = 0;
    bool flag2 = false;
    int value1 = 0;
    std::uint8_t byte0 = 0;
    int value2 = 0;
    int value3 = 0;
    bool flag3 = false;
    // Stays null when the constructor is called with only the winner kind and the ranking, so a
    // result screen has to test it first.
    std::shared_ptr<UnificationProgressReplyData> unification;
};

class SystemMessageData : public IReplyData {
public:
    SystemMessageData() = default;
    SystemMessageData(int message_, int player_) : message(message_), player(player_) {}
    int message = 0;  // SystemMessageData::EMessage::Type of the reply routing
    int player = 0;
};

// The request names a cell but the record carries the fortress id, so the cell has to be resolved
// before the reply is queued and the receiver needs no coordinates.
class UpgradeFortressReplyData : public IReplyData {
public:
    UpgradeFortressReplyData() = default;
    UpgradeFortressReplyData(int player_, int fortress_, int size_, int added_)
        : player(player_), fortress(fortress_), size(size_), added(added_) {}
    int player = 0;
    int fortress = 0;
    int size = 0;
    int added = 0;
};

class RecruitingFortressReplyData : public IReplyData {
public:
    RecruitingFortressReplyData() = default;
    RecruitingFortressReplyData(int player_, int fortress_) : player(player_), fortress(fortress_) {}
    int player = 0;
    int fortress = 0;
};

class SwapFortressReplyData : public IReplyData {
public:
    SwapFortressReplyData() = default;
    // The enemy's fortress comes before the own one, the reverse of the SwapFortress() request,
    // which takes the own cell first. Both are plain ints, so a mix-up compiles and exchanges the
    // two ids.
    SwapFortressReplyData(int target_, int enemyFortress_, int ownFortress_)
        : target(target_), enemyFortress(enemyFortress_), ownFortress(ownFortress_) {}
    int target = 0;
    int enemyFortress = 0;  // the target's fortress, taken by the current seat
    int ownFortress = 0;    // the current seat's fortress, given in exchange
};

class EmoticonData : public IReplyData {
public:
    EmoticonData() = default;
    EmoticonData(int player_, int emoticon_) : player(player_), emoticon(emoticon_) {}
    int player = 0;
    int emoticon = 0;
};

class DoNotUseBluffReplyData : public IReplyData {
public:
    DoNotUseBluffReplyData() = default;
    DoNotUseBluffReplyData(int player_, std::uint8_t exhausted_) : player(player_), exhausted(exhausted_) {}
    int player = 0;
    std::uint8_t exhausted = 0;
};

// Holds just the seat; unlike DoNotUseBluffReplyData it has no exhausted flag to apply.
class DoNotUseImpregnableReplyData : public IReplyData {
public:
    DoNotUseImpregnableReplyData() = default;
    explicit DoNotUseImpregnableReplyData(int player_) : player(player_) {}
    int player = 0;
};

// The request names a fortress but the record names only the two seats, so the receiver has to
// keep the fortress from the siege under way.
class SiegeBattleStartReplyData : public IReplyData {
public:
    SiegeBattleStartReplyData() = default;
    SiegeBattleStartReplyData(int player_, int defender_, std::uint8_t noSiegeDefence_)
        : player(player_), defender(defender_), noSiegeDefence(noSiegeDefence_) {}
    int player = 0;
    int defender = 0;
    // A negative flag: the default 0 leaves the siege defence available, and a nonzero value rules
    // it out.
    std::uint8_t noSiegeDefence = 0;
};

class SiegeBattleResultReplyData : public IReplyData {
public:
    SiegeBattleResultReplyData() = default;
    SiegeBattleResultReplyData(int attacker_, int fortress_, int attackerSlot_, int defenderSlot_,
                               int attackerHpLoss_, int defenderHpLoss_, int attackerPower_,
                               int defenderPower_, int result_, int attackerLoss_, int fortressLoss_,
                               int attackerMilitary_, int defenderMilitary_, int extra_, int rounds_,
                               std::vector<int> roundLosses_, std::uint8_t undefended_)
        : attacker(attacker_),
          fortress(fortress_),
          attackerSlot(attackerSlot_),
          defenderSlot(defenderSlot_),
          attackerHpLoss(attackerHpLoss_),
          defenderHpLoss(defenderHpLoss_),
          attackerPower(attackerPower_),
          defenderPower(defenderPower_),
          result(result_),
          attackerLoss(attackerLoss_),
          fortressLoss(fortressLoss_),
          attackerMilitary(attackerMilitary_),
          defenderMilitary(defenderMilitary_),
          extra(extra_),
          rounds(rounds_),
          roundLosses(std::move(roundLosses_)),
          undefended(undefended_) {}
    int attacker = 0;
    int fortress = 0;
    int attackerSlot = 0;
    // Starts at -1, no general, while attackerSlot starts at 0. Test it before using it as an
    // index into the general list.
    int defenderSlot = -1;
    int attackerHpLoss = 0;
    // With defenderSlot -1 and a value of 12, the 12 HP come off the general in attackerSlot;
    // skipping the field because there is no defender would lose that damage.
    int defenderHpLoss = 0;  // applied to the attacker's general when there was no defender
    int attackerPower = 0;
    int defenderPower = 0;
    // Compare with 1 and do not test for nonzero, because a failed siege is -1 and would also
    // count as true.
    int result = 0;  // 1 the fortress is taken, -1 the siege failed
    int attackerLoss = 0;
    int fortressLoss = 0;
    int attackerMilitary = 0;
    int defenderMilitary = 0;
    int extra = 0;
    int rounds = 0;
    // The constructor does not check the length against rounds, so a reader should bound its loop
    // by the vector's own size.
    std::vector<int> roundLosses;
    // Passed separately and not derived from defenderSlot, so whoever builds the record has to
    // keep the two in agreement.
    std::uint8_t undefended = 0;
};

class ManToManBattleResultReplyData : public IReplyData {
public:
    ManToManBattleResultReplyData() = default;
    // Matches the siege result's arguments up to result_ and then parts: the tenth is the toll
    // here and the attacker's loss there.
    ManToManBattleResultReplyData(int attacker_, int fortress_, int attackerSlot_, int defenderSlot_,
                                  int attackerHpLoss_, int defenderHpLoss_, int attackerPower_,
                                  int defenderPower_, int result_, int toll_, int attackerMilitary_,
                                  int defenderMilitary_, std::vector<int> blows_, std::uint8_t undefended_)
        : attacker(attacker_),
          fortress(fortress_),
          attackerSlot(attackerSlot_),
          defenderSlot(defenderSlot_),
          attackerHpLoss(attackerHpLoss_),
          defenderHpLoss(defenderHpLoss_),
          attackerPower(attackerPower_),
          defenderPower(defenderPower_),
          result(result_),
          toll(toll_),
          attackerMilitary(attackerMilitary_),
          defenderMilitary(defenderMilitary_),
          blows(std::move(blows_)),
          undefended(undefended_) {}
    int attacker = 0;
    int fortress = 0;
    int attackerSlot = 0;
    int defenderSlot = -1;
    int attackerHpLoss = 0;
    int defenderHpLoss = 0;
    int attackerPower = 0;
    int defenderPower = 0;
    // Needs a three-way test, unlike the siege result: 0 is a valid outcome here, and also what a
    // default record holds.
    int result = 0;  // 1 won, -1 lost, 0 undefended
    int toll = 0;
    int attackerMilitary = 0;
    int defenderMilitary = 0;
    std::vector<int> blows;
    std::uint8_t undefended = 0;
};

class DegradeFortressReplyData : public IReplyData {
public:
    // A default record has size 0, so the "at least this size" condition would hold for any
    // fortress of size 0 or more; fill the size before queueing.
    DegradeFortressReplyData() = default;
    DegradeFortressReplyData(int target_, int fortress_, int size_, int removed_)
        : target(target_), fortress(fortress_), size(size_), removed(removed_) {}
    int target = 0;
    int fortress = 0;
    // A fortress of size 3 gives 2 here. The reply still applies if the fortress is at size 2 or 3
    // when it is handled, but not once it has dropped to 1, so a late reply cannot raise it again.
    int size = 0;  // old size - 1; the degrade applies while the fortress is at least this size
    int removed = 0;
};
