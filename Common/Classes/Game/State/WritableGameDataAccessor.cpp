/*
 * Turns the outcomes of a board game's rules into changes to one shared match record. An operation
 * looks up the records it needs through m_match, leaves early when a required one is absent, and
 * then applies its change in steps. During play a seat's soldiers change through MoveMilitary,
 * which reports the amount really applied to the watcher, while garrisons and general health are
 * changed directly on their records. CheckBankruptcy comes after the soldiers have moved, because
 * it judges what the seat has left and can strip it of its fortresses. A reconnect writes snapshot
 * values straight into the records instead.
 */
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"

#include <algorithm>

#include "Common/Classes/Game/State/GameTableSource.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"

namespace {
// Soldiers at stake when two pieces meet; ConflictAmount picks between this and the higher figure
// below by the winner's lord.
constexpr int kConflictAmount = 3000;
constexpr int kConflictAmountWithPassive = 4000;
constexpr int kDiseaseHpLoss = 20;
// Written into the victim's pass-out count by UpdatePassOut; DecreasePassOutCount counts it down.
constexpr int kPassOutTurns = 2;
constexpr int kRevivalSoldiers = 30000;
// Value of secondKind in a library reply that means there is no second ability to raise.
constexpr int kNoSecondAbility = 3;
}  // namespace

// Shares ownership of the match, so the record lives at least as long as this writer. The pointer
// must not be null, since the operations dereference m_match without testing it. The thread is
// asserted only here, not in each operation.
WritableGameDataAccessor::WritableGameDataAccessor(std::shared_ptr<GamePlayingData> match)
    : m_match(std::move(match)) {
    ENGINE_ASSERT_GL_THREAD();
}

// Returns false so that a caller can log and leave in one statement. It undoes nothing, so an
// operation has to call it before its first change.
bool WritableGameDataAccessor::Reject(const char* operation) const {
    engine::logWarning("state writer: %s names a missing seat, fortress or general; ignored", operation);
    return false;
}

// Turns a position in the seat's general list into a general id, then looks up the record by that
// id. A list of 3 accepts slots 0 to 2; slot -1 gives null, which FindBattleParties relies on for
// a battle without a defending general.
GameGeneralData* WritableGameDataAccessor::GeneralAtSlot(int player, int slot) {
    const GamePlayerData* seat = m_match->GetPlayerData(player);
    if (seat == nullptr || slot < 0 || slot >= static_cast<int>(seat->GetGeneralList().size()))
        return nullptr;
    return m_match->GetGeneralData_NConst(player, seat->GetGeneralList()[static_cast<std::size_t>(slot)]);
}

// Fills out as it goes, so after a false result some of its pointers may be set and none should be
// used. The defender is not passed in but read from the fortress's owner, so this has to run
// before the outcome changes that owner.
bool WritableGameDataAccessor::FindBattleParties(int attacker, int fortressId, int attackerSlot,
                                                 int defenderSlot, BattleParties* out) {
    out->attacker = m_match->GetPlayerData_NConst(attacker);
    out->fortress = m_match->GetFortressData_NConst(fortressId);
    if (out->attacker == nullptr || out->fortress == nullptr) return false;
    const int defender = out->fortress->GetOwnerPlayerIndex();
    out->defender = m_match->GetPlayerData_NConst(defender);
    out->attackerGeneral = GeneralAtSlot(attacker, attackerSlot);
    out->defenderGeneral = GeneralAtSlot(defender, defenderSlot);
    // Slot -1 is the only way to have no defending general. Any other slot must resolve, so naming
    // a general for a fortress whose owner has no seat record fails here.
    return out->attackerGeneral != nullptr && (defenderSlot == -1 || out->defenderGeneral != nullptr);
}

// The seat must not be null. The applied change can be smaller than the requested one: a seat with
// 500 soldiers asked to lose 800 loses 500, and both the watcher and the caller get -500.
int WritableGameDataAccessor::MoveMilitary(GamePlayerData* seat, int delta, EMilitaryCause::Type cause,
                                           int fortress) {
    const int applied = seat->AddMilitary(delta);
    // A change that came to nothing, such as a loss for a seat already at 0, is not reported.
    if (applied != 0 && m_watcher != nullptr) {
        MatchStateChange change;
        change.cause = cause;
        change.player = seat->GetPlayerIndex();
        change.delta = applied;
        change.fortress = fortress;
        m_watcher->OnStateChanged(change);
    }
    return applied;
}

// Does nothing for a seat that is not flagged bankrupt, so CheckBankruptcy can call it without a
// condition of its own.
void WritableGameDataAccessor::ResetFortressesOf(int player) {
    const GamePlayerData* seat = m_match->GetPlayerData(player);
    if (seat == nullptr || !seat->IsBankruptcy()) return;
    // Resets the entries in place and leaves the map's keys alone, so the loop stays valid while
    // owners change.
    for (auto& entry : m_match->GetFortressDataMap()) {
        if (entry.second.GetOwnerPlayerIndex() == player) entry.second.Reset();
    }
}

// Call it after every soldier and garrison change of an operation. Run earlier, it would judge an
// outdated count, and a garrison added afterwards would land in a fortress that had just been
// reset.
void WritableGameDataAccessor::CheckBankruptcy(int player) {
    GamePlayerData* seat = m_match->GetPlayerData_NConst(player);
    if (seat == nullptr) return;
    // A seat holding the revival card stays unflagged at 0 soldiers, which leaves room for
    // RevivalPlayer to bring it back.
    if (seat->IsEmptyMilitary() && seat->GetArtifice() != kRevivalArtificeId) seat->UpdateBankruptcy();
    // Runs even when nothing was flagged just now, so a seat flagged earlier also loses any
    // fortress it has come to own since.
    ResetFortressesOf(player);
}

// ---------------------------------------------------------------------------------------------------
// Reply operations

bool WritableGameDataAccessor::UpdateFortressManagement(const FortressMngReplyData* reply) {
    if (reply == nullptr) return false;
    GamePlayerData* player = m_match->GetPlayerData_NConst(reply->player);
    GameFortressData* fortress = m_match->GetFortressData_NConst(reply->fortress);
    if (player == nullptr || fortress == nullptr) return Reject("UpdateFortressManagement");
    // Tested before the owner changes below. Once an unowned fortress had passed to the buyer,
    // this comparison would no longer see a purchase and the flag would stay set.
    if (reply->player != fortress->GetOwnerPlayerIndex()) player->SetManifesto(false);
    // Only an unowned fortress changes hands here; one that belongs to another seat keeps its
    // owner.
    if (fortress->GetOwnerPlayerIndex() == 0) fortress->ChangeOwnerPlayerIndex(reply->player);
    MoveMilitary(player, -reply->price, EMilitaryCause::FortressManagement, reply->fortress);
    // The reply carries the final garrison, not a raise, so the difference is added: a fortress at
    // 2000 with 5000 in the reply gains 3000.
    fortress->AddMilitary(reply->military - fortress->GetMilitary());
    CheckBankruptcy(reply->player);
    // Catches both a reply that leaves no garrison and a fortress the bankruptcy check has just
    // emptied; a fortress without soldiers may not keep an owner.
    if (fortress->GetMilitary() == 0) fortress->ChangeOwnerPlayerIndex(0);
    fortress->SetIsStill(false);
    return true;
}

bool WritableGameDataAccessor::UpdateTaxPayment(const TaxPaymentReplyData* reply) {
    if (reply == nullptr) return false;
    GamePlayerData* payer = m_match->GetPlayerData_NConst(reply->payer);
    GameFortressData* fortress = m_match->GetFortressData_NConst(reply->fortress);
    if (payer == nullptr || fortress == nullptr) return Reject("UpdateTaxPayment");
    // Taken before the payer's bankruptcy check, which can reset fortresses and so clear owners.
    GamePlayerData* owner = fortress->GetOwnerPlayerData_NConst();
    MoveMilitary(payer, -reply->amount, EMilitaryCause::TaxPayment, reply->fortress);
    if (owner != nullptr) MoveMilitary(owner, reply->amount, EMilitaryCause::TaxPayment, reply->fortress);
    CheckBankruptcy(reply->payer);
    return true;
}

// The two replies describe one battle: the first names the attacker, the fortress and the
// attacking general, the second names the defending general and carries the numbers. Both are
// needed, so either one being null changes nothing.
bool WritableGameDataAccessor::UpdateBattleResult(const BattleReplyData* battle,
                                                  const NominationReplyData* nomination) {
    if (battle == nullptr || nomination == nullptr) return false;
    BattleParties parties;
    if (!FindBattleParties(battle->attacker, battle->fortress, battle->generalSlot, nomination->generalSlot,
                           &parties)) {
        return Reject("UpdateBattleResult");
    }
    GamePlayerData* attacker = parties.attacker;
    GameFortressData* fortress = parties.fortress;
    GamePlayerData* defender = parties.defender;
    // The reply gives the attacker's final count. With 5000 now and 3800 in the reply, diff is
    // -1200; it must be computed before the move, and the duel branch below reuses it.
    const int diff = nomination->attackerMilitary - attacker->GetMilitary();
    MoveMilitary(attacker, diff, EMilitaryCause::Battle, battle->fortress);
    fortress->AddMilitary(nomination->fortressMilitary - fortress->GetMilitary());
    if (battle->battle != EBattle::ManToMan && nomination->result == 1) fortress->SetIsStill(true);
    if (nomination->result == 1) {
        // Clearing the owner does not affect the payment that follows, because defender was looked
        // up beforehand and still points to the former owner's seat.
        if (fortress->GetMilitary() == 0) fortress->ChangeOwnerPlayerIndex(0);
        if (battle->battle == EBattle::Siege && defender != nullptr)
            MoveMilitary(defender, nomination->defenderGain, EMilitaryCause::Battle, battle->fortress);
    } else if (battle->battle == EBattle::ManToMan && defender != nullptr) {
        // In a duel whose result is not 1, the defender receives what the attacker gave up: a diff
        // of -1200 becomes +1200.
        MoveMilitary(defender, -diff, EMilitaryCause::Battle, battle->fortress);
    }
    parties.attackerGeneral->AddHP(-nomination->attackerHpLoss);
    // Null when the defending slot was -1, in which case there is no second general to hurt.
    if (parties.defenderGeneral != nullptr) parties.defenderGeneral->AddHP(-nomination->defenderHpLoss);
    CheckBankruptcy(battle->attacker);
    return true;
}

// The reply names only the victim. The soldiers go to the seat whose turn it is, so this must run
// before the turn passes on.
bool WritableGameDataAccessor::UpdateSteal(const StealReplyData* reply) {
    if (reply == nullptr) return false;
    GamePlayerData* victim = m_match->GetPlayerData_NConst(reply->target);
    GamePlayerData* current = m_match->GetCurrentPlayerData_NConst();
    if (victim == nullptr || current == nullptr) return Reject("UpdateSteal");
    MoveMilitary(victim, -reply->amount, EMilitaryCause::Steal);
    MoveMilitary(current, reply->amount, EMilitaryCause::Steal);
    return true;
}

bool WritableGameDataAccessor::UpdateGeneralDisease(const GeneralDiseaseReplyData* reply) {
    if (reply == nullptr) return false;
    const GamePlayerData* victim = m_match->GetPlayerData(reply->target);
    if (victim == nullptr) return Reject("UpdateGeneralDisease");
    for (int general : victim->GetGeneralList()) {
        // A general in the seat's list without a record is skipped, and the others still lose
        // health.
        if (GameGeneralData* record = m_match->GetGeneralData_NConst(reply->target, general)) {
            record->AddHP(-kDiseaseHpLoss);
        }
    }
    return true;
}

bool WritableGameDataAccessor::UpdatePassOut(const PassOutReplyData* reply) {
    if (reply == nullptr) return false;
    GamePlayerData* victim = m_match->GetPlayerData_NConst(reply->target);
    if (victim == nullptr) return Reject("UpdatePassOut");
    // Sets the count rather than adding to it, so a second hit restarts the wait at 2 instead of
    // making it 4.
    victim->SetPassOutCount(kPassOutTurns);
    return true;
}

bool WritableGameDataAccessor::UpdateTakingFortress(const TakeFortressReplyData* reply) {
    // Fortress 0 stands for no choice and ends quietly, without the warning a missing fortress
    // gets.
    if (reply == nullptr || reply->fortress == 0) return false;
    GameFortressData* fortress = m_match->GetFortressData_NConst(reply->fortress);
    const int current = m_match->GetCurrentPlayerIndex();
    if (fortress == nullptr || !m_match->ExistentPlayerData(current)) return Reject("UpdateTakingFortress");
    fortress->ChangeOwnerPlayerIndex(current);
    return true;
}

// The current player gets the enemy fortress and the target seat gets the current player's. Both
// fortresses and both seats are checked before the first owner changes, so a bad reply cannot
// leave half a swap.
bool WritableGameDataAccessor::UpdateSwapingFortress(const SwapFortressReplyData* reply) {
    if (reply == nullptr || reply->target == 0) return false;
    GameFortressData* taken = m_match->GetFortressData_NConst(reply->enemyFortress);
    GameFortressData* given = m_match->GetFortressData_NConst(reply->ownFortress);
    const int current = m_match->GetCurrentPlayerIndex();
    if (taken == nullptr || given == nullptr || !m_match->ExistentPlayerData(reply->target) ||
        !m_match->ExistentPlayerData(current)) {
        return Reject("UpdateSwapingFortress");
    }
    taken->ChangeOwnerPlayerIndex(current);
    given->ChangeOwnerPlayerIndex(reply->target);
    return true;
}

bool WritableGameDataAccessor::UpdateDegradeFortress(const DegradeFortressReplyData* reply) {
    if (reply == nullptr || reply->fortress == 0) return false;
    GameFortressData* fortress = m_match->GetFortressData_NConst(reply->fortress);
    if (fortress == nullptr) return Reject("UpdateDegradeFortress");
    // The reply states the soldiers removed as an amount, and Degrade takes a change, hence the
    // sign.
    fortress->Degrade(reply->size, -reply->removed);
    return true;
}

bool WritableGameDataAccessor::UpdateChangingArtifice(const ChangeArtificeReplyData* reply) {
    if (reply == nullptr) return false;
    GamePlayerData* player = m_match->GetPlayerData_NConst(reply->player);
    if (player == nullptr) return Reject("UpdateChangingArtifice");
    // A reply with replaced at 0 keeps the present card and still counts as accepted.
    if (reply->replaced != 0) player->SetArtifice(reply->artifice);
    return true;
}

bool WritableGameDataAccessor::UpdateUsingArtfice(const ArtificeReplyData* reply) {
    if (reply == nullptr) return false;
    GamePlayerData* player = m_match->GetPlayerData_NConst(reply->player);
    if (player == nullptr) return Reject("UpdateUsingArtfice");
    // Empties the card slot whichever card was in it; 0 is the value used for no card.
    player->SetArtifice(0);
    return true;
}

bool WritableGameDataAccessor::UpdatePlayerConfliction(const PlayerConflictReplyData* reply) {
    if (reply == nullptr) return false;
    GamePlayerData* winner = m_match->GetPlayerData_NConst(reply->winner);
    GamePlayerData* loser = m_match->GetPlayerData_NConst(reply->loser);
    if (winner == nullptr || loser == nullptr) return Reject("UpdatePlayerConfliction");
    const int amount = ConflictAmount(*winner);
    MoveMilitary(winner, amount, EMilitaryCause::Conflict);
    MoveMilitary(loser, -amount, EMilitaryCause::Conflict);
    CheckBankruptcy(reply->loser);
    return true;
}

// Only the winner's lord matters; the loser's passive has no influence. It needs nothing but the
// record, so it can be asked without a writer.
int WritableGameDataAccessor::ConflictAmount(const GamePlayerData& winner) {
    return winner.GetLordData().GetPassiveType() == ELordPassiveKind::UserConfliction
               ? kConflictAmountWithPassive
               : kConflictAmount;
}

bool WritableGameDataAccessor::UpdateCasinoResult(const CasinoReplyData* reply) {
    if (reply == nullptr) return false;
    GamePlayerData* player = m_match->GetPlayerData_NConst(reply->player);
    if (player == nullptr) return Reject("UpdateCasinoResult");
    // While ends is 0 nothing is paid out, whatever the reward field holds.
    if (reply->ends != 0) MoveMilitary(player, reply->reward, EMilitaryCause::Casino);
    CheckBankruptcy(reply->player);
    return true;
}

// Raises the reply's ability for each general of the seat. Two separate bonuses meet here: a
// general's own table row doubles his gain, and the lord's passive unlocks the reply's second
// ability.
bool WritableGameDataAccessor::UpdateLibraryResult(const BookReplyData* reply) {
    if (reply == nullptr) return false;
    const GamePlayerData* player = m_match->GetPlayerData(reply->player);
    if (player == nullptr) return Reject("UpdateLibraryResult");
    const IGameTableSource* tables = m_match->Tables();
    const bool lordDoubles = player->GetLordData().GetPassiveType() == ELordPassiveKind::LibraryDouble;
    for (int general : player->GetGeneralList()) {
        GameGeneralData* record = m_match->GetGeneralData_NConst(reply->player, general);
        if (record == nullptr) continue;
        const GameGeneralRow* row = tables != nullptr ? tables->GetGeneral(general) : nullptr;
        // With an amount of 3, a general whose row has libraryDouble gains 3 * 2 = 6 and any other
        // gains 3. Without tables or without a row, the plain amount applies.
        const int m = row != nullptr && row->libraryDouble ? 1 : 0;
        record->AddAbility(reply->kind, reply->amount * (m + 1));
        if (reply->secondKind != kNoSecondAbility && lordDoubles) {
            record->AddAbility(reply->secondKind, reply->secondAmount * (m + 1));
        }
    }
    return true;
}

// The recovery values follow the turn order, not seat numbers: with order 3, 1 and recovery 5, 0,
// each general of seat 3 is given 5 health and those of seat 1 get none.
bool WritableGameDataAccessor::UpdateTurnSync(const TurnSyncReplyData* reply) {
    if (reply == nullptr) return false;
    const std::vector<int>& order = m_match->GetGameStatus().GetTurnOrder();
    // A shorter list is fine and leaves the later seats alone; a longer one would read past the
    // end of the turn order.
    if (reply->recovery.size() > order.size()) return Reject("UpdateTurnSync");
    // Checks all seats before any is healed, so a missing seat late in the order cannot leave the
    // earlier ones changed. It also lets the next loop use the seat pointer without a null test.
    for (std::size_t n = 0; n < reply->recovery.size(); ++n) {
        if (!m_match->ExistentPlayerData(order[n])) return Reject("UpdateTurnSync");
    }
    for (std::size_t n = 0; n < reply->recovery.size(); ++n) {
        const GamePlayerData* seat = m_match->GetPlayerData(order[n]);
        for (int general : seat->GetGeneralList()) {
            if (GameGeneralData* record = m_match->GetGeneralData_NConst(order[n], general)) {
                record->AddHP(reply->recovery[n]);
            }
        }
    }
    // Counts accepted syncs only; a rejected one returns before reaching this.
    m_match->GetGameStatus().AddSyncCounter();
    return true;
}

bool WritableGameDataAccessor::UpdateSiegeBattleResult(const SiegeBattleResultReplyData* reply) {
    if (reply == nullptr) return false;
    BattleParties parties;
    if (!FindBattleParties(reply->attacker, reply->fortress, reply->attackerSlot, reply->defenderSlot,
                           &parties)) {
        return Reject("UpdateSiegeBattleResult");
    }
    GamePlayerData* attacker = parties.attacker;
    GameFortressData* fortress = parties.fortress;
    GamePlayerData* defender = parties.defender;
    GameGeneralData* attackerGeneral = parties.attackerGeneral;
    GameGeneralData* defenderGeneral = parties.defenderGeneral;
    if (reply->defenderSlot == -1) {
        attackerGeneral->AddHP(-reply->defenderHpLoss);
    } else {
        attackerGeneral->AddHP(-reply->attackerHpLoss);
        // The pointer is valid here because FindBattleParties has already failed for a named slot
        // without a general.
        defenderGeneral->AddHP(-reply->defenderHpLoss);
    }
    // This reply gives the attacker's loss as an amount to subtract, unlike UpdateBattleResult,
    // where the final count comes in.
    MoveMilitary(attacker, -reply->attackerLoss, EMilitaryCause::SiegeResult, reply->fortress);
    if (reply->result == 1) {
        fortress->AddMilitary(-reply->fortressLoss);
        fortress->SetIsStill(true);
        if (fortress->GetMilitary() == 0) fortress->ChangeOwnerPlayerIndex(0);
        if (defender != nullptr) {
            // The defender's figure is a final count, so the difference is moved. The pointer
            // predates the owner change above, so a defender who has just lost the fortress is
            // still updated.
            MoveMilitary(defender, reply->defenderMilitary - defender->GetMilitary(),
                         EMilitaryCause::SiegeResult, reply->fortress);
        }
    }
    CheckBankruptcy(reply->attacker);
    // Both sides lose this flag after a siege, whichever side won.
    attacker->SetGinSeng(false);
    if (defender != nullptr) defender->SetGinSeng(false);
    return true;
}

bool WritableGameDataAccessor::UpdateManToManBattleResult(const ManToManBattleResultReplyData* reply) {
    if (reply == nullptr) return false;
    BattleParties parties;
    if (!FindBattleParties(reply->attacker, reply->fortress, reply->attackerSlot, reply->defenderSlot,
                           &parties)) {
        return Reject("UpdateManToManBattleResult");
    }
    GamePlayerData* attacker = parties.attacker;
    GamePlayerData* defender = parties.defender;
    parties.attackerGeneral->AddHP(-reply->attackerHpLoss);
    if (parties.defenderGeneral != nullptr) parties.defenderGeneral->AddHP(-reply->defenderHpLoss);
    // Read before the toll is taken, since it limits what the defender receives. An attacker with
    // 2000 facing a toll of 5000 loses 2000, and the defender gains min(5000, 2000) = 2000.
    const int before = attacker->GetMilitary();
    MoveMilitary(attacker, -reply->toll, EMilitaryCause::ManToManResult, reply->fortress);
    if (defender != nullptr)
        MoveMilitary(defender, std::min(reply->toll, before), EMilitaryCause::ManToManResult,
                     reply->fortress);
    CheckBankruptcy(reply->attacker);
    attacker->SetGinSeng(false);
    if (defender != nullptr) defender->SetGinSeng(false);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Direct operations

bool WritableGameDataAccessor::PayTax(int payer, int fortressId, int amount) {
    GamePlayerData* seat = m_match->GetPlayerData_NConst(payer);
    GameFortressData* fortress = m_match->GetFortressData_NConst(fortressId);
    if (seat == nullptr || fortress == nullptr) return Reject("PayTax");
    GamePlayerData* owner = fortress->GetOwnerPlayerData_NConst();
    // The payer's count before payment caps the owner's income: with 800 soldiers and a toll of
    // 1000, the payer drops to 0 and the owner gets 800, so no soldiers appear from nowhere.
    const int before = seat->GetMilitary();
    MoveMilitary(seat, -amount, EMilitaryCause::Toll, fortressId);
    if (owner != nullptr) MoveMilitary(owner, std::min(before, amount), EMilitaryCause::Toll, fortressId);
    CheckBankruptcy(payer);
    return true;
}

bool WritableGameDataAccessor::AddPlayerMilitary(int player, int delta, EMilitaryCause::Type cause) {
    GamePlayerData* seat = m_match->GetPlayerData_NConst(player);
    if (seat == nullptr) return Reject("AddPlayerMilitary");
    // Gives no fortress, so the watcher sees 0 there.
    MoveMilitary(seat, delta, cause);
    CheckBankruptcy(player);
    return true;
}

// General 0 addresses the whole seat. A single named general must have a record or the call is
// rejected, while in the whole-seat case generals without one are passed over.
bool WritableGameDataAccessor::AddPlayerGeneralHP(int player, int general, int hp) {
    const GamePlayerData* seat = m_match->GetPlayerData(player);
    if (seat == nullptr) return Reject("AddPlayerGeneralHP");
    if (general != 0) {
        GameGeneralData* record = m_match->GetGeneralData_NConst(player, general);
        if (record == nullptr) return Reject("AddPlayerGeneralHP");
        record->AddHP(hp);
        return true;
    }
    for (int id : seat->GetGeneralList()) {
        if (GameGeneralData* record = m_match->GetGeneralData_NConst(player, id)) record->AddHP(hp);
    }
    return true;
}

bool WritableGameDataAccessor::UpdateRecoveryCenterResult(int player, int hp) {
    // AddPlayerGeneralHP does not report to the watcher, so the event is sent here, once per seat
    // rather than per general. The seat is tested first so that nothing is announced for a call
    // about to be rejected. The delta is the health asked for, before any limit on a general's
    // record applies.
    if (m_watcher != nullptr && m_match->ExistentPlayerData(player)) {
        MatchStateChange change;
        change.kind = MatchStateChange::Recovery;
        change.player = player;
        change.delta = hp;
        m_watcher->OnStateChanged(change);
    }
    return AddPlayerGeneralHP(player, 0, hp);
}

bool WritableGameDataAccessor::UpdateVolcano(int player, int damage) {
    GamePlayerData* seat = m_match->GetPlayerData_NConst(player);
    if (seat == nullptr) return Reject("UpdateVolcano");
    if (damage < seat->GetMilitary()) {
        MoveMilitary(seat, -damage, EMilitaryCause::Volcano);
    } else {
        // The volcano leaves one soldier behind: with 500 soldiers and 800 damage the change is 1
        // - 500 = -499. Damage equal to the count also lands here, as the test above is strict.
        MoveMilitary(seat, 1 - seat->GetMilitary(), EMilitaryCause::Volcano);
    }
    CheckBankruptcy(player);
    return true;
}

// A missing seat gives false without a warning, which the caller cannot tell from a false returned
// by the seat itself.
bool WritableGameDataAccessor::DecreasePassOutCount(int player) {
    GamePlayerData* seat = m_match->GetPlayerData_NConst(player);
    return seat != nullptr && seat->DecreasePassOutCount();
}

bool WritableGameDataAccessor::SetPlayerArtifice(int player, int id) {
    GamePlayerData* seat = m_match->GetPlayerData_NConst(player);
    if (seat == nullptr) return Reject("SetPlayerArtifice");
    seat->SetArtifice(id);
    return true;
}

bool WritableGameDataAccessor::UpdateFireguard(int player) {
    return SetPlayerArtifice(player, 0);
}

bool WritableGameDataAccessor::RevivalPlayer(int player) {
    GamePlayerData* seat = m_match->GetPlayerData_NConst(player);
    if (seat == nullptr) return Reject("RevivalPlayer");
    // The card is spent before the soldiers arrive. No bankruptcy check may come between these two
    // steps, because the seat would then have neither card nor soldiers and would be flagged.
    seat->SetArtifice(0);
    MoveMilitary(seat, kRevivalSoldiers, EMilitaryCause::Revival);
    return true;
}

// The first argument is not read: calling this clears the flag whatever is passed. SetManifesto
// and SetDoubleLapBonus work the same way.
bool WritableGameDataAccessor::SetGinSeng(bool, int player) {
    GamePlayerData* seat = m_match->GetPlayerData_NConst(player);
    if (seat == nullptr) return Reject("SetGinSeng");
    seat->SetGinSeng(false);
    return true;
}

bool WritableGameDataAccessor::SetManifesto(bool, int player) {
    GamePlayerData* seat = m_match->GetPlayerData_NConst(player);
    if (seat == nullptr) return Reject("SetManifesto");
    seat->SetManifesto(false);
    return true;
}

bool WritableGameDataAccessor::SetDoubleLapBonus(bool, int player) {
    GamePlayerData* seat = m_match->GetPlayerData_NConst(player);
    if (seat == nullptr) return Reject("SetDoubleLapBonus");
    seat->SetDoubleLapBonus(false);
    return true;
}

bool WritableGameDataAccessor::SetEvenOddRestCount(int count, int player) {
    GamePlayerData* seat = m_match->GetPlayerData_NConst(player);
    if (seat == nullptr) return Reject("SetEvenOddRestCount");
    seat->SetEvenOddRestCount(count);
    return true;
}

bool WritableGameDataAccessor::UpdatePlayerRunLapResult(int player, int value) {
    const GamePlayerData* seat = m_match->GetPlayerData(player);
    if (seat == nullptr) return Reject("UpdatePlayerRunLapResult");
    // The lord's bonus kind selects the abilities: 1 raises health, 2 raises strength, 3 raises
    // both, and any other value raises nothing though the call still succeeds.
    const int kind = seat->GetLordData().GetLapBonusKind();
    for (int id : seat->GetGeneralList()) {
        GameGeneralData* record = m_match->GetGeneralData_NConst(player, id);
        if (record == nullptr) continue;
        if (kind == 1 || kind == 3) record->AddAbility(EAbility::Health, value);
        if (kind == 2 || kind == 3) record->AddAbility(EAbility::Strength, value);
    }
    return true;
}

void WritableGameDataAccessor::UpdateFortressUnitedCount(const std::vector<FortressUnitedCount>& counts) {
    for (const FortressUnitedCount& entry : counts) {
        // Entries for unknown fortresses are skipped without a warning and the rest still apply.
        if (GameFortressData* fortress = m_match->GetFortressData_NConst(entry.fortressId)) {
            fortress->SetUnitedCount(entry.unitedCount);
        }
    }
}

void WritableGameDataAccessor::UpdateNearThreeFortressZoneCount(int colour, int count) {
    m_match->SetZoneCount(colour, count);
}

bool WritableGameDataAccessor::UpgradeFortress(int, int fortressId, int amount) {
    GameFortressData* fortress = m_match->GetFortressData_NConst(fortressId);
    if (fortress == nullptr) return Reject("UpgradeFortress");
    // The amount is added to the garrison, not set as its new size, and no seat is charged for it
    // here.
    fortress->AddMilitary(amount);
    return true;
}

// Sets the mark on one fortress and clears it on all others in a single pass, so at most one is
// the target. An id that is not in the map clears every mark.
void WritableGameDataAccessor::RecruitingFortress(int fortressId) {
    for (auto& entry : m_match->GetFortressDataMap())
        entry.second.SetRecruitingTarget(entry.first == fortressId);
}

// Changes an entry that FillLibraryData added earlier and never creates one. The first entry for
// the cell wins, and an unknown cell returns false without a warning.
bool WritableGameDataAccessor::UpdateLibraryData(int cell, int kind, int amount) {
    for (auto& library : m_match->GetLibraryDataContainer()) {
        if (library.cell == cell) {
            library.kind = kind;
            library.amount = amount;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Set-up and reconnection

void WritableGameDataAccessor::FillLibraryData(int cell, int kind, int amount) {
    // Appends without looking for an entry with the same cell; a duplicate would never be reached
    // by UpdateLibraryData.
    m_match->GetLibraryDataContainer().push_back(GamePlayingData::_GAMELIBRARYDATA{cell, kind, amount});
}

void WritableGameDataAccessor::FillTreasureChestData(int cell, int value) {
    m_match->GetTreasureChestDataContainer().push_back(GamePlayingData::_GAMETREASURECHESTDATA{cell, value});
}

bool WritableGameDataAccessor::ReplayUser() {
    GamePlayerData* seat = m_match->GetPlayerData_NConst(m_match->GetLocalUserId());
    if (seat == nullptr) return Reject("ReplayUser");
    // Marks the seat of the local user as locally played; the local user id must already be set in
    // the match.
    seat->SetType(EPlayerType::Local);
    return true;
}

// Unlike the single operations, this is not all or nothing: a bad seat or fortress is logged and
// skipped while the rest of the snapshot is applied. Seats go first, so that resets caused by
// bankruptcy happen before the snapshot's fortress owners are written.
void WritableGameDataAccessor::UpdateDataFromReconnectInfo(
    const std::vector<ReconnectPlayerState>& players, const std::vector<ReconnectFortressState>& fortresses,
    bool raiseTotals) {
    for (const ReconnectPlayerState& snapshot : players) {
        GamePlayerData* seat = m_match->GetPlayerData_NConst(snapshot.player);
        if (seat == nullptr) {
            Reject("UpdateDataFromReconnectInfo");
            continue;
        }
        // Set directly rather than through MoveMilitary, so restoring a seat's soldiers sends no
        // event to the watcher.
        seat->SetMilitary(snapshot.soldiers);
        seat->SetTotalMilitary(snapshot.totalSoldiers);
        seat->SetArtifice(snapshot.artifice);
        seat->SetPassOutCount(snapshot.passOutCount);
        seat->SetDiceID(snapshot.diceId);
        // Has to follow SetMilitary, so that the seat is judged by the soldiers in the snapshot.
        if (seat->UpdateBankruptcy()) {
            m_match->AddBankruptcyPlayer(snapshot.player);
            ResetFortressesOf(snapshot.player);
        }
        seat->SetSnapshotValue(snapshot.snapshotValue);
        seat->SetEvenOddRestCount(snapshot.evenOddRestCount);
        for (const ReconnectGeneralState& general : snapshot.generals) {
            if (GameGeneralData* record =
                    m_match->GetGeneralData_NConst(snapshot.player, general.generalId)) {
                record->SetValues(general.strength, general.intellect, general.hp, general.maxHp);
            }
        }
    }
    for (const ReconnectFortressState& snapshot : fortresses) {
        GameFortressData* fortress = m_match->GetFortressData_NConst(snapshot.fortressId);
        // Owner 0 is valid and means unowned; only a nonzero owner must have a seat.
        if (fortress == nullptr || (snapshot.owner != 0 && !m_match->ExistentPlayerData(snapshot.owner))) {
            Reject("UpdateDataFromReconnectInfo");
            continue;
        }
        // The owner is set before the garrison is added, because the correction of the total below
        // looks the owner up through the fortress.
        fortress->ChangeOwnerPlayerIndex(snapshot.owner);
        if (snapshot.owner != 0) {
            const int added = fortress->AddMilitary(snapshot.soldiers);
            if (m_watcher != nullptr) {
                MatchStateChange change;
                change.kind = MatchStateChange::FortressGiven;
                change.player = snapshot.owner;
                change.delta = added;
                change.fortress = snapshot.fortressId;
                m_watcher->OnStateChanged(change);
            }
            // When totals must not rise, the garrison just added is taken off the owner's total
            // soldiers: 5000 added means -5000 here.
            if (!raiseTotals) {
                if (GamePlayerData* owner = fortress->GetOwnerPlayerData_NConst())
                    owner->AddTotalMilitary(-added);
            }
        } else {
            // Only an unowned fortress takes its size from the snapshot.
            fortress->SetSize(snapshot.size);
        }
    }
}

// Expects the turn order to be in place already, since its length is needed to wrap the current
// position.
void WritableGameDataAccessor::UpdateDataFromReconnectInfo(const ReconnectMessage& message) {
    // Passes false because the message brings each seat's total soldiers itself.
    UpdateDataFromReconnectInfo(message.players, message.fortresses, false);
    GameStatus& status = m_match->GetGameStatus();
    status.SetFirstOrder(message.firstSeat - 1);
    status.SetCurrentOrder(message.firstSeat - 1);
    status.SetRound(message.round);
    // Seats count from 1 and positions from 0, so subtracting 2 gives the position just before the
    // current seat. With four seats, seat 3 gives 1, and seat 1 gives -1, which wraps to 3.
    int current = message.currentSeat - 2;
    if (current < 0) current = static_cast<int>(status.GetTurnOrder().size()) - 1;
    status.SetCurrentOrder(current);
    m_match->SetRecruitingMilitary(message.recruitingSoldiers);
}
