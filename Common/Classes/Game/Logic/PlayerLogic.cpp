/*
 * Keeps the turn state of one seat: the action asked of it, how far it has come, the card or cell
 * choice in play and the result. A request method sends the seat's decision through the
 * communicator and sets RequestSent; the matching reply then enters UpdateCommunicationData, which
 * checks that the seat is active and meant, keeps a copy of some records and closes the action
 * through Finish. Some actions end with no reply, through PayTax, Volcano and the like. The result
 * has to be read before Clear wipes it.
 */
#include "Common/Classes/Game/Logic/PlayerLogic.h"

#include <algorithm>

#include "Common/Classes/Data/DataCalculator.h"
#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/Artifice/Artifice.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeEvent.h"
#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Common/Classes/Game/Logic/Artifice/OffenceArtifice.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/MatchPopUps.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"

namespace {

// Invocation times of a drawn artifice.
constexpr int kTimeImmediately = 0;
// Tried by TakeDrawnArtifice when the hand gives no card for kTimeImmediately.
constexpr int kTimeAfterAction = 4;

// Gives the seat its own copy, which stays valid after the reply is gone. Null when the reply is
// null or of another type.
template <typename Record>
std::shared_ptr<Record> CopyOf(IReplyData* reply) {
    const auto* record = dynamic_cast<const Record*>(reply);
    return record != nullptr ? std::make_shared<Record>(*record) : nullptr;
}

// Borrowed view of the reply, not to be kept beyond the reply's life; null when the type does not
// match.
template <typename Record>
const Record* As(const IReplyData* reply) {
    return dynamic_cast<const Record*>(reply);
}

}  // namespace

PlayerLogic::PlayerLogic(_GAMEOBJECT_SET* objects, ArtificeEvent& hand) : m_objects(objects), m_hand(hand) {}

PlayerLogic::~PlayerLogic() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

// ---------------------------------------------------------------------------------------------------
// Access

GameCommunicator* PlayerLogic::Communicator() const {
    // Null when the seat has no objects, which is why the request methods test it before sending.
    return m_objects != nullptr ? m_objects->Session().GetGameCommunicator() : nullptr;
}

GamePlayingData* PlayerLogic::Match() const {
    return m_objects != nullptr ? m_objects->Session().GetPlayingData() : nullptr;
}

const GamePlayerData* PlayerLogic::GetPlayerData() const {
    const GamePlayingData* match = Match();
    return match != nullptr ? match->GetPlayerData(m_player) : nullptr;
}

// Looks up the fortress by the tile the seat's piece stands on now, so the answer can change when
// the piece moves. Without a map it is 0.
int PlayerLogic::GetCurrentFortressIndex() const {
    if (m_objects == nullptr || m_objects->mapLogic == nullptr) return 0;
    return m_objects->mapLogic->getFortressIDForCharacter(m_objects->Pieces().getTileCoord(m_player));
}

int PlayerLogic::GetCurrentShopIndex() const {
    if (m_objects == nullptr || m_objects->mapLogic == nullptr) return 0;
    return m_objects->mapLogic->getShopIDForCharacter(m_objects->Pieces().getTileCoord(m_player));
}

// The state alone is not enough: a seat in Done whose card is still running is not done until that
// card reaches kDone. A seat with no card needs only the state.
bool PlayerLogic::IsDone() const {
    return m_state == EState::Done && (m_artifice == nullptr || m_artifice->GetState() == ::Artifice::kDone);
}

// Writes the kind and leaves the other result fields, so callers that need clean values reset
// m_result first. The action is cleared as well, so anything needed from it must be read before
// this call.
void PlayerLogic::Finish(int resultKind) {
    m_result.kind = resultKind;
    m_state = EState::Done;
    m_action = Action();
}

// ---------------------------------------------------------------------------------------------------
// Clearing

void PlayerLogic::Clear() {
    // Returns the seat to Idle, where UpdateCommunicationData turns replies away until a new
    // action sets another state.
    m_fortressMng.reset();
    m_taxPayment.reset();
    m_battle.reset();
    m_nomination.reset();
    m_state = EState::Idle;
    m_action = Action();
    m_result = Result();
    m_defenceText.clear();
    m_casinoHint = 0;
    m_preBattle = false;
    ClearArtifice();
}

void PlayerLogic::ClearArtifice() {
    // The card is shared, so another holder may keep it alive after the reset; it is cleared
    // explicitly first.
    if (m_artifice != nullptr) m_artifice->Clear();
    m_artifice.reset();
}

// ---------------------------------------------------------------------------------------------------
// Requests

void PlayerLogic::Cancel() {
    // Declines the action by telling the server that the seat rests. Without a communicator
    // nothing is sent, yet the state still becomes RequestSent, as in the other request methods of
    // this section.
    if (GameCommunicator* c = Communicator()) c->Rest(m_player);
    m_state = EState::RequestSent;
}

void PlayerLogic::ThrowDice(bool perfect, int bet, int zone) {
    if (GameCommunicator* c = Communicator()) c->RequestDiceNumber(m_player, perfect, bet, zone);
    m_state = EState::RequestSent;
}

void PlayerLogic::ManagedFortress(int fortress, EFortressSize::Type size) {
    if (GameCommunicator* c = Communicator()) c->ManageFortress(m_player, fortress, size);
    m_state = EState::RequestSent;
}

void PlayerLogic::PayTaxes() {
    if (GameCommunicator* c = Communicator()) c->ChooseTaxPayment(m_player, GetCurrentFortressIndex());
    m_state = EState::RequestSent;
}

// Fights over the fortress the seat stands on; Battle takes the fortress from its caller instead.
void PlayerLogic::Conflict(EBattle::Type kind, int generalSlot) {
    if (GameCommunicator* c = Communicator())
        c->ChooseBattle(kind, m_player, generalSlot, GetCurrentFortressIndex());
    m_state = EState::RequestSent;
}

void PlayerLogic::Battle(EBattle::Type kind, int generalSlot, int fortress) {
    if (GameCommunicator* c = Communicator()) c->ChooseBattle(kind, m_player, generalSlot, fortress);
    m_state = EState::RequestSent;
}

void PlayerLogic::Nominate(EBattle::Type kind, int generalSlot, int fortress) {
    if (GameCommunicator* c = Communicator()) c->DetermineNomination(kind, m_player, generalSlot, fortress);
    m_state = EState::RequestSent;
}

void PlayerLogic::ChangeArtifice(bool replace) {
    if (GameCommunicator* c = Communicator()) c->ChangeArtifice(m_player, replace);
    m_state = EState::RequestSent;
}

// Inside the class the plain name Artifice means this method, which is why the card type is
// written ::Artifice.
void PlayerLogic::Artifice(int id, bool use) {
    if (GameCommunicator* c = Communicator()) c->UseArtifice(m_player, id, use);
    m_state = EState::RequestSent;
}

void PlayerLogic::ReadBook() {
    if (GameCommunicator* c = Communicator()) c->ReadBook(m_player);
    m_state = EState::RequestSent;
}

void PlayerLogic::DoNotUseBluff() {
    if (GameCommunicator* c = Communicator()) c->DoNotUseBluff(m_player);
    m_state = EState::RequestSent;
}

void PlayerLogic::DoNotUseImpregnable() {
    if (GameCommunicator* c = Communicator()) c->DoNotUseImpregnable(m_player);
    m_state = EState::RequestSent;
}

void PlayerLogic::SiegeBattleStart(int fortress) {
    if (GameCommunicator* c = Communicator()) c->SiegeBattleStart(m_player, fortress);
    m_state = EState::RequestSent;
}

// ---------------------------------------------------------------------------------------------------
// Results without a request

void PlayerLogic::PayTax(int fortress, int amount) {
    // Settles a toll with no request. Seat 1 on fortress 12 with a tax of 300 gives value1 1,
    // value2 12, value3 300 and flag 0. The flag tells this from a toll answered by a card, which
    // the Artifice reply reports with flag 1.
    m_result = Result();
    m_result.value1 = m_player;
    m_result.value2 = fortress;
    m_result.value3 = amount;
    m_result.flag = 0;
    Finish(EResult::PayToll);
}

void PlayerLogic::RecoveryCenter() {
    m_result = Result();
    Finish(EResult::RecoveryCenter);
}

void PlayerLogic::ArtificeResult() {
    m_result = Result();
    Finish(EResult::Nothing);
}

// A card that was used is closed here, since IsDone would otherwise hold the seat back. value1 is
// 1 for used and 0 for not used.
void PlayerLogic::Volcano(bool used) {
    m_result = Result();
    m_result.value1 = used ? 1 : 0;
    if (used && m_artifice != nullptr) m_artifice->SetState(::Artifice::kDone);
    Finish(EResult::Volcano);
}

// ---------------------------------------------------------------------------------------------------
// Operations of the controllers that decide by policy

void PlayerLogic::EndAction() {
    // Ends the action but keeps the result as it is, kind included, unlike Finish.
    m_state = EState::Done;
    m_action = Action();
}

void PlayerLogic::ArtificeDone() {
    Finish(EResult::ArtificeFinished);
}

void PlayerLogic::CellChoiceDone(int value) {
    m_result = Result();
    m_result.value1 = value;
    Finish(EResult::CellChoiceDone);
}

// Takes the raw winnings; the lord's bonus is added here, so callers must not add it themselves.
void PlayerLogic::CasinoDone(int winnings) {
    const int reward = CasinoReward(winnings);
    m_result = Result();
    m_result.value1 = reward;
    Finish(EResult::Casino);
}

// The lord comes from the match's current player, not from this seat; with no such player the id
// is 0. m_objects must be set.
std::shared_ptr<ICasinoPopUp> PlayerLogic::ShowCasinoPopUp(bool interactive) const {
    const GamePlayingData* match = Match();
    const GamePlayerData* current = match != nullptr ? match->GetCurrentPlayerData() : nullptr;
    const int lordId = current != nullptr ? current->GetLordData().GetLordID() : 0;
    return m_objects->PopUps().ShowCasino(interactive, m_objects->Tables().GetLordResourceName(lordId),
                                          m_casinoHint);
}

// Raises winnings by the lord's casino bonus: 500 with a bonus of 10 asks for 110 percent of 500.
// Zero or negative winnings, or a seat without data, pass through unchanged.
int PlayerLogic::CasinoReward(int winnings) const {
    const GamePlayerData* seat = GetPlayerData();
    if (winnings <= 0 || seat == nullptr) return winnings;
    return DataCalculator::Data.GetValueFromPercent(winnings, 100 + seat->GetLordData().GetCasinoBonus());
}

// Works only while the card in play is an OffenceArtifice; otherwise the choice is logged and
// dropped.
void PlayerLogic::ChooseThePlayer(int player) {
    auto* card = dynamic_cast<OffenceArtifice*>(m_artifice.get());
    if (card != nullptr) {
        card->ChooseThePlayer(player);
    } else {
        engine::logWarning("seat %d: no offence card to aim at seat %d", m_player, player);
    }
}

// Unlike the requests above, this leaves the state alone: the casino is one action with several
// messages, and the popup's own state decides when a reply fits.
void PlayerLogic::StartCasino() {
    if (GameCommunicator* c = Communicator()) c->StartCasino(m_player);
}

void PlayerLogic::SelectCasinoBowl(int bowl) {
    if (GameCommunicator* c = Communicator()) c->SelectCasinoBowl(m_player, bowl);
}

// The card id is the action's first argument. The hand is asked for it at kTimeImmediately, then
// at kTimeAfterAction. If both fail, m_artifice is left null, Cancel tells the server that the
// seat rests, and false tells the caller that no card was shown.
bool PlayerLogic::TakeDrawnArtifice() {
    const int id = m_action.args[0];
    std::shared_ptr<::Artifice> card = m_hand.Use(m_player, id, kTimeImmediately);
    if (card == nullptr) card = m_hand.Use(m_player, id, kTimeAfterAction);
    m_artifice = card;
    if (card == nullptr) {
        engine::logWarning("seat %d: the drawn artifice %d cannot be used; nothing is played", m_player, id);
        Cancel();
        return false;
    }
    card->ShowDescription();
    return true;
}

// Feeds a server reply to a casino popup. False means not taken: the popup is in a state that
// cannot use it, or the record is of another type or names another seat.
bool PlayerLogic::PlayCasinoReply(ICasinoPopUp& casino, EReply::Type kind, IReplyData* reply) {
    switch (kind) {
        case EReply::CasinoStart:
            if (casino.GetState() != ICasinoPopUp::kWaitGoOnOrStop) return false;
            casino.Start();
            return true;
        case EReply::Casino: {
            if (casino.GetState() != ICasinoPopUp::kWaitBowl &&
                casino.GetState() != ICasinoPopUp::kWaitGoOnOrStop)
                return false;
            if (!IsMeantForThisSeat(kind, reply)) return false;
            const auto* record = dynamic_cast<const CasinoReplyData*>(reply);
            if (record == nullptr) return false;
            casino.SetWinningBowl(record->winningBowl);
            casino.SetPlayer(record->player);
            casino.SetNextHint(record->hint);
            // Bowl 0 stops, 1 and 2 play. Another number does neither, yet the reply counts as
            // taken.
            if (record->bowl == 0) {
                casino.Stop();
            } else if (record->bowl == 1) {
                casino.Bowl1();
            } else if (record->bowl == 2) {
                casino.Bowl2();
            }
            return true;
        }
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Artifice and cell choice forwarding

void PlayerLogic::SetArtificeEnable(bool enable) {
    // The forwarding calls in this section do nothing without a card or cell choice, and the
    // queries then answer false.
    if (m_artifice != nullptr) m_artifice->SetEnable(enable);
}

void PlayerLogic::SetArtificeLimitTargetIndex(int target) {
    if (m_artifice != nullptr) m_artifice->SetLimitTargetIndex(target);
}

bool PlayerLogic::GetArtificeChooseDone() const {
    return m_artifice != nullptr && m_artifice->GetChooseDone();
}

void PlayerLogic::SetArtificeChooseDone(bool done) {
    if (m_artifice != nullptr) m_artifice->SetChooseDone(done);
}

void PlayerLogic::SetUpgradeLimitTargetIndex(int target) {
    if (m_cellInterface != nullptr) m_cellInterface->SetLimitTargetIndex(target);
}

bool PlayerLogic::GetUpgradeChooseDone() const {
    return m_cellInterface != nullptr && m_cellInterface->GetIsChoose();
}

void PlayerLogic::SetWaitCellInterface(bool wait) {
    if (m_cellInterface != nullptr) m_cellInterface->SetDecisionArmed(wait);
}

// ---------------------------------------------------------------------------------------------------
// Defence

bool PlayerLogic::CheckDefenceArtifice(int time, int value, bool prompt) {
    // Picks a card the hand offers for this moment. The card in play is replaced even when none is
    // found, so m_artifice is null after a false.
    m_artifice = m_hand.UseForDefence(m_player, time);
    if (m_artifice == nullptr) return false;
    m_artifice->SetTarget(value);
    m_artifice->SetInvocationTime(time);
    if (prompt) m_artifice->ShowQuestion(m_defenceText, m_artifice->GetID());
    return true;
}

// Finds the card without giving it a target, a time or a question; the caller has to close it, as
// NetworkPlayerLogic does with kDone.
bool PlayerLogic::CheckVolcanoDefenceArtifice(int time) {
    m_artifice = m_hand.UseForDefence(m_player, time);
    return m_artifice != nullptr;
}

// Sends the card's id first and then closes the card; the seat itself stays in RequestSent until
// the reply to the request finishes the action.
void PlayerLogic::UseDefenceArtifice() {
    if (m_artifice == nullptr) return;
    Artifice(m_artifice->GetID(), true);
    m_artifice->SetState(::Artifice::kDone);
}

// ---------------------------------------------------------------------------------------------------
// Replies

std::vector<int> PlayerLogic::NamedPlayers(EReply::Type kind, const IReplyData* reply) {
    // Lists the seats a reply names. An empty list means that the kind names none, and {-1} that
    // the record is not of the type its kind calls for. IsMeantForThisSeat relies on this
    // difference and mostly looks at the first entry, so the order matters.
    const std::vector<int> bad{-1};
    switch (kind) {
        case EReply::FortressMng: {
            const auto* r = As<FortressMngReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->player} : bad;
        }
        case EReply::TaxPayment: {
            const auto* r = As<TaxPaymentReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->payer} : bad;
        }
        case EReply::Battle: {
            const auto* r = As<BattleReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->attacker} : bad;
        }
        case EReply::Nomination: {
            const auto* r = As<NominationReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->defender} : bad;
        }
        case EReply::Book: {
            const auto* r = As<BookReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->player} : bad;
        }
        case EReply::Casino: {
            const auto* r = As<CasinoReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->player} : bad;
        }
        case EReply::ChangeArtifice: {
            const auto* r = As<ChangeArtificeReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->player} : bad;
        }
        case EReply::Artifice: {
            const auto* r = As<ArtificeReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->player} : bad;
        }
        case EReply::Invalidate: {
            // Both parties are listed, and either of them may take the reply.
            const auto* r = As<InvalidateReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->attacker, r->target} : bad;
        }
        case EReply::Warp: {
            const auto* r = As<WarpReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->player} : bad;
        }
        case EReply::MapWarp: {
            const auto* r = As<MapWarpReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->player} : bad;
        }
        case EReply::Steal: {
            // Here the seat named is the victim, not the user of the card.
            const auto* r = As<StealReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->target} : bad;
        }
        case EReply::GeneralDisease: {
            const auto* r = As<GeneralDiseaseReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->target} : bad;
        }
        case EReply::PassOut: {
            const auto* r = As<PassOutReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->target} : bad;
        }
        case EReply::TakeFortress: {
            const auto* r = As<TakeFortressReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->target} : bad;
        }
        case EReply::UpgradeFortress: {
            const auto* r = As<UpgradeFortressReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->player} : bad;
        }
        case EReply::RecruitingFortress: {
            const auto* r = As<RecruitingFortressReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->player} : bad;
        }
        case EReply::SwapFortress: {
            const auto* r = As<SwapFortressReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->target} : bad;
        }
        case EReply::Emoticon: {
            const auto* r = As<EmoticonData>(reply);
            return r != nullptr ? std::vector<int>{r->player} : bad;
        }
        case EReply::DoNotUseBluff: {
            const auto* r = As<DoNotUseBluffReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->player} : bad;
        }
        case EReply::DoNotUseImpregnable: {
            const auto* r = As<DoNotUseImpregnableReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->player} : bad;
        }
        case EReply::SiegeBattleStart: {
            // The starting seat comes first, as the check looks at that entry alone for this kind.
            const auto* r = As<SiegeBattleStartReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->player, r->defender} : bad;
        }
        case EReply::SiegeBattleResult: {
            const auto* r = As<SiegeBattleResultReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->attacker} : bad;
        }
        case EReply::ManToManBattleResult: {
            const auto* r = As<ManToManBattleResultReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->attacker} : bad;
        }
        case EReply::DegradeFortress: {
            const auto* r = As<DegradeFortressReplyData>(reply);
            return r != nullptr ? std::vector<int>{r->target} : bad;
        }
        default:
            // Kinds without a seat, such as Cancel, are open to whichever seat is active.
            return {};
    }
}

bool PlayerLogic::IsMeantForThisSeat(EReply::Type kind, const IReplyData* reply) const {
    const std::vector<int> named = NamedPlayers(kind, reply);
    if (named.empty()) return true;
    if (named.front() == -1) {
        engine::logWarning("seat %d: a reply of kind %d carries a record of another kind; left queued",
                           m_player, static_cast<int>(kind));
        return false;
    }
    // In ChooseGeneral args[0] is the attacker and args[1] the defender, so both sides of a battle
    // can follow the same reply.
    const bool battleParty = m_action.kind == EAction::ChooseGeneral;
    bool meant = false;
    switch (kind) {
        case EReply::Steal:
        case EReply::GeneralDisease:
        case EReply::PassOut:
        case EReply::TakeFortress:
        case EReply::SwapFortress:
        case EReply::DegradeFortress: {
            // These name the victim of this seat's artifice: a seat of the match, not this one.
            const GamePlayingData* match = Match();
            // With no match data, any seat other than this one is accepted as the victim.
            meant =
                named.front() != m_player && (match == nullptr || match->ExistentPlayerData(named.front()));
            break;
        }
        // With attacker 2 and defender 0, a SiegeBattleResult names 2. Seat 2 matches directly;
        // seat 0 matches because its action carries 2 as args[0] and itself as args[1].
        case EReply::Battle:
        case EReply::SiegeBattleResult:
        case EReply::ManToManBattleResult:
            // They name the attacker; the defender of the same battle takes them too.
            meant = named.front() == m_player ||
                    (battleParty && m_action.args[0] == named.front() && m_action.args[1] == m_player);
            break;
        // Mirror case: the reply names the defender, 0 in the same battle. Seat 2 takes it too,
        // because args[1] is 0 and args[0] is itself.
        case EReply::Nomination:
            meant = named.front() == m_player ||
                    (battleParty && m_action.args[1] == named.front() && m_action.args[0] == m_player);
            break;
        case EReply::Invalidate:
            meant = std::find(named.begin(), named.end(), m_player) != named.end();
            break;
        default:
            meant = named.front() == m_player;
            break;
    }
    return meant;
}

// Passes the reply to the card before Invoke, so that the card has the reply's data when it acts.
// Finishing the action is left to the caller.
void PlayerLogic::ArtificeTakesReply(EReply::Type kind, IReplyData* reply) {
    if (m_artifice == nullptr) return;
    m_artifice->UpdateFromReplyData(kind, reply);
    m_artifice->Invoke();
}

// Returns true when the reply is taken and false when it is left for later or for others. Past the
// checks, a reply that does not fit the current action is still taken but changes nothing: a
// TaxPayment that arrives during a Library action is simply used up.
bool PlayerLogic::UpdateCommunicationData(EReply::Type kind, IReplyData* reply) {
    if (m_state == EState::Done || m_state == EState::Idle) return false;
    // A range test on the enum: it holds only as long as the kinds a seat can take lie between
    // Cancel and DegradeFortress in EReply.
    if (kind < EReply::Cancel || kind > EReply::DegradeFortress) return false;
    switch (kind) {
        // Not handled here. The casino kinds among them are taken by NetworkPlayerLogic after this
        // method returns false, or by PlayCasinoReply.
        case EReply::CasinoStart:
        case EReply::Casino:
        case EReply::Replay:
        case EReply::TurnSync:
        case EReply::GameReward:
        case EReply::GameFinish:
        case EReply::SystemMessage:
        case EReply::Emoticon:
            return false;
        default:
            break;
    }
    if (!IsMeantForThisSeat(kind, reply)) return false;
    const int action = m_action.kind;
    // UseArtifice is exempt because there a card does the upgrade and no cell choice takes part.
    if (kind == EReply::UpgradeFortress && action != EAction::UseArtifice &&
        (m_cellInterface == nullptr || m_cellInterface->GetState() == CellInterface::kIdle)) {
        return false;  // the upgrade cell's reply waits for its choice
    }

    const bool cellAction =
        action == EAction::WarpCell || action == EAction::UpgradeCell || action == EAction::RecruitingCell;
    switch (kind) {
        case EReply::Cancel:
            // Cancel also reaches the card or cell choice in play before the action ends. With a
            // card the result is ArtificeFinished, in the other cases Nothing.
            if (action == EAction::UseArtifice) {
                ArtificeTakesReply(kind, reply);
                Finish(EResult::ArtificeFinished);
            } else if (cellAction) {
                if (m_cellInterface != nullptr) {
                    m_cellInterface->UpdateFromReplyData(kind, reply);
                    m_cellInterface->SetState(CellInterface::kApplied);
                }
                Finish(EResult::Nothing);
            } else {
                Finish(EResult::Nothing);
            }
            return true;
        case EReply::FortressMng:
            if (action == EAction::FortressManagement) {
                m_fortressMng = CopyOf<FortressMngReplyData>(reply);
                Finish(EResult::FortressManaged);
            }
            return true;
        case EReply::TaxPayment:
            if (action == EAction::PayTax) {
                m_taxPayment = CopyOf<TaxPaymentReplyData>(reply);
                m_result.value1 = 0;
                Finish(EResult::TaxPaid);
            }
            return true;
        case EReply::Battle:
            if (action == EAction::PayTax) {
                m_battle = CopyOf<BattleReplyData>(reply);
                Finish(EResult::BattleChosen);
            }
            return true;
        case EReply::Nomination:
            if (action == EAction::ChooseGeneral) {
                m_nomination = CopyOf<NominationReplyData>(reply);
                m_result.value1 = 0;
                Finish(EResult::Nominated);
            }
            return true;
        case EReply::Book:
            if (action == EAction::Library) {
                m_book = CopyOf<BookReplyData>(reply);
                Finish(EResult::BookRead);
            }
            return true;
        case EReply::ChangeArtifice:
            if (action == EAction::ReplaceArtifice) {
                const auto* change = As<ChangeArtificeReplyData>(reply);
                // A swap announces the new card; a refusal, with replaced at 0, only marks the
                // hand's event as handled.
                if (change != nullptr && change->replaced != 0) {
                    m_hand.ShowTakingMessage(change->artifice, m_player);
                } else {
                    m_hand.SetState(ArtificeEvent::kHandled);
                }
                Finish(EResult::ArtificeReplaced);
            }
            return true;
        case EReply::Artifice:
            // What a used card means depends on the action: in PayTax the toll is reported with
            // flag 1 and otherwise cleared values, in SiegeDefence value1 becomes 1.
            if (action == EAction::PayTax) {
                m_result = Result();
                m_result.flag = 1;
                Finish(EResult::PayToll);
            } else if (action == EAction::DefenceArtifice) {
                Finish(EResult::DefenceUsed);
            } else if (action == EAction::UseArtifice) {
                // The card only takes the data; unlike in ArtificeTakesReply, Invoke is not
                // called.
                if (m_artifice != nullptr) m_artifice->UpdateFromReplyData(kind, reply);
                Finish(EResult::ArtificeFinished);
            } else if (action == EAction::SiegeDefence) {
                m_result.value1 = 1;
                Finish(EResult::SiegeDefence);
            }
            return true;
        case EReply::Invalidate:
            if (action == EAction::UseArtifice) Finish(EResult::ArtificeFinished);
            return true;
        case EReply::Warp:
            if (action == EAction::UseArtifice) {
                ArtificeTakesReply(kind, reply);
                const auto* warp = As<WarpReplyData>(reply);
                m_result = Result();
                if (warp != nullptr) {
                    m_result.value1 = warp->nextArtificeIndex;
                    // Long paths are cut to kMaxResultCells, and value2 holds the count kept: a
                    // path longer by 3 loses its last 3 cells, and value2 equals kMaxResultCells.
                    const std::size_t kept = std::min<std::size_t>(warp->path.size(), kMaxResultCells);
                    m_result.cells.assign(warp->path.begin(), warp->path.begin() + static_cast<long>(kept));
                    m_result.value2 = static_cast<int>(kept);
                    // Kept outside the result for a casino opened later; ShowCasinoPopUp passes it
                    // on, and Clear resets it to 0.
                    m_casinoHint = warp->casinoHint;
                }
                Finish(EResult::ArtificeWarp);
            }
            return true;
        case EReply::MapWarp:
            if (action == EAction::WarpCell) {
                m_mapWarp = CopyOf<MapWarpReplyData>(reply);
                if (m_cellInterface != nullptr) {
                    m_cellInterface->UpdateFromReplyData(kind, reply);
                    m_cellInterface->SetState(CellInterface::kApplied);
                }
                if (m_mapWarp != nullptr) m_casinoHint = m_mapWarp->casinoHint;
                Finish(EResult::CellWarp);
            }
            return true;
        case EReply::Steal:
        case EReply::GeneralDisease:
        case EReply::PassOut:
        case EReply::TakeFortress:
        case EReply::SwapFortress:
        case EReply::DegradeFortress:
            if (action == EAction::UseArtifice) {
                ArtificeTakesReply(kind, reply);
                Finish(EResult::ArtificeFinished);
            }
            return true;
        case EReply::UpgradeFortress:
            if (action == EAction::UseArtifice) {
                ArtificeTakesReply(kind, reply);
                Finish(EResult::ArtificeFinished);
            } else if (action == EAction::UpgradeCell) {
                // No null test is needed: the check before the switch has already returned for a
                // missing or idle choice.
                m_cellInterface->UpdateFromReplyData(kind, reply);
                m_cellInterface->SetState(CellInterface::kApplied);
                Finish(EResult::ArtificeFinished);
            }
            return true;
        case EReply::RecruitingFortress:
            if (action == EAction::RecruitingCell) {
                if (m_cellInterface != nullptr) {
                    m_cellInterface->UpdateFromReplyData(kind, reply);
                    m_cellInterface->SetState(CellInterface::kApplied);
                }
                Finish(EResult::ArtificeFinished);
            }
            return true;
        case EReply::DoNotUseBluff:
            if (action == EAction::PayTax) {
                // The bluff was declined, so the toll falls due after all. The amount comes from
                // the local match data for the fortress under the piece, and is 0 without a
                // record.
                const int fortress = GetCurrentFortressIndex();
                const GamePlayingData* match = Match();
                const GameFortressData* record =
                    match != nullptr ? match->GetFortressData(fortress) : nullptr;
                PayTax(fortress, record != nullptr ? record->GetTax() : 0);
            }
            return true;
        case EReply::DoNotUseImpregnable:
            if (action == EAction::SiegeDefence) {
                // 0 for a declined defence, against 1 when the Artifice reply reports a used one.
                m_result.value1 = 0;
                Finish(EResult::SiegeDefence);
            }
            return true;
        case EReply::SiegeBattleStart:
            if (action == EAction::PayOrFight) {
                m_siegeStart = CopyOf<SiegeBattleStartReplyData>(reply);
                m_result = Result();
                if (m_siegeStart != nullptr) {
                    m_result.value1 = m_siegeStart->player;
                    m_result.value2 = m_siegeStart->defender;
                    m_result.flag = m_siegeStart->noSiegeDefence;
                }
                Finish(EResult::SiegeStarted);
            }
            return true;
        case EReply::SiegeBattleResult:
            if (action == EAction::ChooseGeneral) {
                // Both sides of the battle can come here, each in its own seat object, since
                // IsMeantForThisSeat lets the defender through as well.
                m_siegeResult = CopyOf<SiegeBattleResultReplyData>(reply);
                Finish(EResult::SiegeResult);
            }
            return true;
        case EReply::ManToManBattleResult:
            if (action == EAction::ChooseGeneral) {
                m_duelResult = CopyOf<ManToManBattleResultReplyData>(reply);
                Finish(EResult::DuelResult);
            }
            return true;
        default:
            return true;
    }
}
