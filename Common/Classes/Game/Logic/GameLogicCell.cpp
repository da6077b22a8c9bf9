// The second half of a turn: the arrival cell's action, the pay-or-fight choice, sieges and duels
// between two controllers, the presentation of the result, and its resolution (tolls, volcano,
// recovery centre, conquered fortresses, defences, revival and bankruptcy).
//
// The cell-event phase runs every frame until its waits are over; the part of a result that changes
// the match (a toll, a conquest's colours, a banner) is applied once per event, whatever the number of
// frames the rest of it waits.
#include <algorithm>

#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Log.h"

using engine::Vec2;
using EAction = PlayerLogic::EAction;
using EResult = PlayerLogic::EResult;

namespace {

constexpr int kSoundToll = 23;
constexpr int kSoundWarp = 31;
constexpr int kSoundLibrary = 32;
constexpr int kSoundShop = 33;
constexpr int kArtificeArrivalEffect = 7;
constexpr float kSpeechSeconds = 3.5f;
constexpr float kResultPopUpSeconds = 2.5f;

void PlaySound(int sound) {
    SoundManager::Instance()->PlayEffectSound(sound);
}

// Gives the text key of the ability rather than its text. A kind other than strength or intellect
// gives null, which Text turns into an empty string, so the two can be chained on a second ability
// that may not exist.
const char* AbilityName(int kind) {
    if (kind == EAbility::Strength) return "name_ability_strength";
    if (kind == EAbility::Intellect) return "name_ability_intellect";
    return nullptr;
}

// A null key skips the lookup and yields an empty string, so an unknown ability leaves a blank in
// the sentence.
std::string Text(const char* key) {
    return key != nullptr ? TextManager::Instance()->GetText(key) : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Helpers

const GameFortressData* GameLogicBase::CurrentFortress() const {
    // Looked up afresh from the tile of the current player's piece on each call, so the answer
    // changes as soon as the piece moves. Take the pointer again after a step that may have moved
    // the piece.
    return Match().GetFortressData(CurrentFortressId());
}

// The id comes from where the piece stands, not from the destination of its move. Without a board
// the id is 0, the value this code also uses for no fortress.
int GameLogicBase::CurrentFortressId() const {
    if (Board() == nullptr) return 0;
    return Board()->getFortressIDForCharacter(Pieces().getTileCoord(m_currentPlayer));
}

// Takes a snapshot of both sides before a siege or a duel: the attacker's whole military against
// the garrison of the fortress, not the military of its owner. A missing record counts as 0
// soldiers. Call it while the piece still stands on the disputed cell, since the fortress is found
// from there.
void GameLogicBase::FillOffenceInfo() {
    const GamePlayerData* seat = Match().GetPlayerData(m_currentPlayer);
    const GameFortressData* fortress = CurrentFortress();
    m_offenceSoldiers = seat != nullptr ? seat->GetMilitary() : 0;
    m_defenceSoldiers = fortress != nullptr ? fortress->GetMilitary() : 0;
}

// Walks the turn order from the back to the first seat that is not bankrupt and compares it with
// the current one. With the order 3, 1, 2 and seat 2 bankrupt, seat 1 is the last player. The
// result displays use this to hold the phase a little longer at the end of a round.
bool GameLogicBase::IsLastPlayer() const {
    auto current = CurrentPlayerLogic();
    if (current == nullptr) return false;
    const std::vector<int>& order = Match().GetGameStatus().GetTurnOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const GamePlayerData* seat = Match().GetPlayerData(*it);
        if (seat != nullptr && !seat->IsBankruptcy()) return current->GetPlayerIndex() == *it;
    }
    // Reached when the order is empty or when no seat in it is still in the game.
    return false;
}

// Tells whether an action may start while the piece is still moving: the seat must be the local
// player's, with automatic dice off, outside the tutorial. CheckPlayerConfliction tests it again
// on arrival, so its answer decides whether an early start is picked up there.
bool GameLogicBase::AvailablePreCellAction() {
    return Session().GetGameType() != IGameSession::EGameType::Tutorial && IsLocalPlayer(m_currentPlayer) &&
           !Session().IsAutoDice();
}

// ---------------------------------------------------------------------------------------------------
// The arrival cell's action

void GameLogicBase::CheckPlayerConfliction() {
    // If m_preCellAction is still set, WaitCellAction already handed the action to the controller
    // during the move. Only the phase change and the permission to act are left; running
    // WaitCellAction again would give the same action twice. Where nothing could start early,
    // WaitCellAction has cleared the flag, and the whole arrival runs below.
    if (AvailablePreCellAction() && m_preCellAction) {
        m_preCellAction = false;
        m_status = EGameStatus::CellAction;
        if (auto current = CurrentPlayerLogic()) current->SetWaitCellInterface(true);
        return;
    }
    WaitCellAction();
}

// Turns the cell under the piece into one Action and hands it to the controller. It serves three
// moments: during the move, with m_preCellAction set; on arrival; and again after a won siege, so
// that the conquered fortress can be managed. A fortress takes precedence over a shop, and the
// shop is looked up only when there is no fortress.
void GameLogicBase::WaitCellAction() {
    const int player = m_currentPlayer;
    auto current = CurrentPlayerLogic();
    if (current == nullptr) {
        engine::logError("rules: seat %d has no controller; the turn ends", player);
        // UpdateCellAction waits for a controller that reports done, so entering that phase
        // without one would stall the match. The turn is ended here instead.
        CheckGameFinish(false);
        return;
    }
    const bool local = IsLocalPlayer(player);
    const Vec2 tile = Pieces().getTileCoord(player);
    const int fortressId = Board() != nullptr ? Board()->getFortressIDForCharacter(tile) : 0;
    const GameFortressData* fortress = Match().GetFortressData(fortressId);
    const int shop = fortress == nullptr && Board() != nullptr ? Board()->getShopIDForCharacter(tile) : 0;
    // A seat played by a policy is asked the warp cell on arrival, when its piece stands on it: asked
    // during the move, it would choose from a piece still on its way (its destination, with the previous
    // cell of where it walks then), while the rules walk from the warp cell.
    const bool warpOnArrival = shop == MapLogic::kShopWarp && !current->AsksBeforeArrival();
    // Clearing the flag makes CheckPlayerConfliction run this method again in full when the piece
    // lands. The return comes before the arrival is prepared and before the treasure chest is
    // checked, so neither happens early for these cells. An upgrade cell, or a warp cell of a seat
    // that is asked beforehand, is not held back here.
    if (fortress == nullptr && m_preCellAction &&
        (shop == MapLogic::kShopCasino || shop == MapLogic::kShopLibrary ||
         shop == MapLogic::kShopRecruiting || shop == MapLogic::kShopArtifice ||
         shop == MapLogic::kShopGarden || shop == MapLogic::kShopVolcano || warpOnArrival)) {
        // These cells act only on arrival: nothing of them starts during the move.
        m_preCellAction = false;
        return;
    }

    Pieces().PrepareForArrival(player);
    m_artificeEvent.Clear();
    // Stays None where the cell offers nothing, such as the seat's own XLarge fortress or a plain
    // tile. It is still passed to Progress below, so a cell without an action follows the same
    // path as the others.
    PlayerLogic::Action action(EAction::None);
    if (Board() != nullptr && PicksUpTreasureChest()) Board()->checkAcquireTreasureChest(tile);
    const bool marks = MarksCellChoiceWait();

    if (fortress != nullptr) {
        const int owner = fortress->GetOwnerPlayerIndex();
        // Owner 0 means a free fortress. Someone else's fortress leads to the toll; an own or free
        // one leads to management unless it is XLarge.
        if (owner != 0 && owner != player) {
            const GamePlayerData* seat = Match().GetPlayerData(player);
            const bool further =
                !EarlyChoiceHasFurtherConditions() ||
                (!m_taxArtifice && Session().GetGameType() != IGameSession::EGameType::Tutorial);
            // Asked only of a seat that answers before its piece arrives (a person, not a policy).
            if (m_preCellAction && AvailablePreCellAction() && current->AsksBeforeArrival() &&
                seat != nullptr && seat->GetMilitary() >= fortress->GetTax() && further) {
                // Cleared before asking, so the landing does not take the shortcut in
                // CheckPlayerConfliction and the toll action is still given there. The answer
                // waits in m_preBattleAnswered and m_fightChosen meanwhile. Soldiers equal to the
                // tax are enough to be asked: 300 soldiers against a tax of 300 qualify, 299 do
                // not.
                m_preCellAction = false;
                PreWaitBattleAction();
                return;
            }
            PlaySound(kSoundToll);
            action = PlayerLogic::Action(EAction::PayTax, m_taxArtifice ? 1 : 0);
            if (!local) UI().showWait(IInGameUI::kWaitBattle);
        } else if (fortress->GetSize() != EFortressSize::XLarge) {
            action = PlayerLogic::Action(EAction::FortressManagement);
            // Set for an own fortress but not for a free one. ChangeFortressColorUsingID reads it
            // and then leaves the recruiting effect on the map as it is.
            if (owner == player) m_ownFortressReached = true;
            if (!local) UI().showWait(IInGameUI::kWaitManagement);
        }
    } else {
        switch (shop) {
            case MapLogic::kShopCasino:
                action = PlayerLogic::Action(EAction::Casino);
                if (!local) Pieces().WaitingCasinoPlayer(player);
                break;
            case MapLogic::kShopLibrary:
                action = PlayerLogic::Action(EAction::Library);
                PlaySound(kSoundLibrary);
                break;
            case MapLogic::kShopRecruiting:
                action = PlayerLogic::Action(EAction::RecruitingCell);
                PlaySound(kSoundShop);
                // The choice has to be assigned before Progress is called at the end, because this
                // call first clears the choice of that kind and then attaches it to the
                // controller.
                GetCellInterface(player, ECellInterface::Recruiting);
                m_cellChoiceActive = true;
                // Holds the choice back until the piece has landed. On an arrival call the end of
                // this method lifts the hold at once; for a choice started during the move,
                // CheckPlayerConfliction lifts it.
                if (marks) current->SetWaitCellInterface(false);
                break;
            case MapLogic::kShopArtifice:
                // The index drawn during the move must lie between 1 and kArtificeCount. Outside
                // that range the action stays None and the turn goes on without a card.
                if (m_nextArtificeIndex < 1 || m_nextArtificeIndex > ArtificeEvent::kArtificeCount) {
                    engine::logWarning("rules: the drawn artifice %d does not exist; nothing is drawn",
                                       m_nextArtificeIndex);
                } else if (!m_artificeEvent.Obtain(player, m_nextArtificeIndex)) {
                    action = PlayerLogic::Action(EAction::UseArtifice, m_nextArtificeIndex);
                    if (!local) UI().showWait(IInGameUI::kWaitArtifice);
                } else if (m_artificeEvent.GetState() == ArtificeEvent::kReplacePending) {
                    action = PlayerLogic::Action(EAction::ReplaceArtifice, m_nextArtificeIndex);
                }
                Effects().Play(kArtificeArrivalEffect, Pieces().getPosition(player), 0.0f);
                break;
            case MapLogic::kShopWarp:
                action = PlayerLogic::Action(EAction::WarpCell);
                PlaySound(kSoundWarp);
                GetCellInterface(player, ECellInterface::Warp);
                m_cellChoiceActive = true;
                if (marks) current->SetWaitCellInterface(false);
                break;
            case MapLogic::kShopUpgrade:
                action = PlayerLogic::Action(EAction::UpgradeCell);
                PlaySound(kSoundShop);
                GetCellInterface(player, ECellInterface::Upgrade);
                m_cellChoiceActive = true;
                if (marks) current->SetWaitCellInterface(false);
                break;
            case MapLogic::kShopGarden:
                action = PlayerLogic::Action(EAction::RecoveryCenter);
                break;
            case MapLogic::kShopVolcano:
                action = PlayerLogic::Action(EAction::Volcano);
                break;
            default:
                break;
        }
    }
    // The controller gets its action before the phase changes, so by the time UpdateCellAction
    // first polls it, it no longer holds the action of the previous step.
    current->Progress(action);
    if (m_preCellAction) return;  // the piece is still moving; the arrival completes the action
    m_status = EGameStatus::CellAction;
    // The choice counts as active during the move only; from the arrival on, the CellAction phase
    // itself stands for the wait.
    m_cellChoiceActive = false;
    if (marks) current->SetWaitCellInterface(true);
}

// Asks pay or fight while the piece is still on its way. Unlike WaitBattleAction it leaves
// m_status alone, because the move has to finish first. An XLarge fortress gets no question, since
// it is contested by a duel and not by a choice.
void GameLogicBase::PreWaitBattleAction() {
    m_artificeEvent.Clear();
    m_presentationStep = kNothingStarted;
    const GameFortressData* fortress = CurrentFortress();
    if (fortress == nullptr) return;
    UI().updatePlayer(true);
    if (fortress->GetSize() == EFortressSize::XLarge) return;
    auto current = CurrentPlayerLogic();
    if (current == nullptr) return;
    current->Progress(PlayerLogic::Action(EAction::PayOrFight));
    if (!IsLocalPlayer(m_currentPlayer)) UI().showWait(IInGameUI::kWaitBattle);
    StartPreWaitBattleAction();
}

// Asked and answered work as a pair: asked without answered makes the toll step of UpdateCellEvent
// wait before it charges. Both the old answer and the old choice are reset here, so a reply from
// an earlier cell cannot release the new wait.
void GameLogicBase::StartPreWaitBattleAction() {
    m_preBattleAsked = true;
    m_preBattleAnswered = false;
    m_fightChosen = false;
    if (auto current = CurrentPlayerLogic()) current->SetPreBattle(true);
}

// Records the answer and nothing else. The phase is not changed here; the waiting toll step sees
// the flag on a later frame and goes on.
void GameLogicBase::EndPreWaitBattleAction(bool fight) {
    m_preBattleAnswered = true;
    m_fightChosen = fight;
}

// Starts the fight after the toll has been dealt with. An ordinary fortress asks the current seat
// to pay or fight; an XLarge one goes straight to choosing generals for a duel between both seats.
void GameLogicBase::WaitBattleAction() {
    m_artificeEvent.Clear();
    // PlayArtificeToEnd shows a card's description only from this step. Left at an earlier value,
    // the next card would run without its description.
    m_presentationStep = kNothingStarted;
    const GameFortressData* fortress = CurrentFortress();
    auto current = CurrentPlayerLogic();
    if (fortress == nullptr || current == nullptr) {
        // Nothing to fight over: the toll already resolved this cell, so the turn ends.
        CheckGameFinish(false);
        return;
    }
    UI().updatePlayer(true);
    const int owner = fortress->GetOwnerPlayerIndex();
    if (fortress->GetSize() == EFortressSize::XLarge) {
        auto defender = GetPlayerLogic(owner);
        // A duel needs a second controller that is not the attacker's own. Otherwise the phase
        // would wait for a result that nobody can give.
        if (defender == nullptr || owner == m_currentPlayer) {
            engine::logWarning("rules: the duel's fortress %d has no defending seat; the turn ends",
                               fortress->GetFortressID());
            CheckGameFinish(false);
            return;
        }
        FillOffenceInfo();
        // UpdateCellAction uses this seat to wait until the defender is done as well, and the
        // result display later looks for the duel's record at his controller first.
        m_targetPlayer = owner;
        const PlayerLogic::Action duel(EAction::ChooseGeneral, m_currentPlayer, owner,
                                       fortress->GetFortressID(), EBattle::ManToMan);
        current->Progress(duel);
        defender->Progress(duel);
        // The panel stays frozen during the battle and is released in the siege and duel branches
        // of UpdateCellEvent. A new way out of a battle has to switch it on again too.
        Session().SetPanelRefresh(false);
        if (!IsLocalPlayer(m_currentPlayer) && !IsLocalPlayer(owner)) UI().showWait(IInGameUI::kWaitBattle);
        m_status = EGameStatus::CellAction;
        return;
    }
    current->Progress(PlayerLogic::Action(EAction::PayOrFight));
    if (!IsLocalPlayer(m_currentPlayer)) UI().showWait(IInGameUI::kWaitBattle);
    m_status = EGameStatus::CellAction;
}

// Polls the action once per frame. Replies for the seats are handed out before those for the
// rules, then a running artifice event holds everything back, and only a controller that is done
// gets its result read. Depending on the result the method starts a move, begins another step of
// the battle or goes to CellEventOccur.
void GameLogicBase::UpdateCellAction(float dt) {
    CheckCommunicationData(ECommunicator::Players);
    CheckCommunicationData(ECommunicator::Logic);
    if (m_artificeEvent.Update(dt) != 0) return;
    auto current = CurrentPlayerLogic();
    // An attack its target invalidated: no reply comes for the attacker's card, which ends without a
    // result once the target has used his defence.
    if (current != nullptr && !current->IsDone() && current->GetAction().kind == EAction::UseArtifice &&
        m_targetPlayer != 0) {
        auto target = TargetPlayerLogic();
        if (target != nullptr && target->IsDone() && target->GetResultKind() == EResult::DefenceUsed) {
            const std::shared_ptr<Artifice> card = current->GetArtifice();
            // The reply is built here from the two seats and the card, with card id 0 when there
            // is none, and given straight to the controller. That lets the attacker's action end
            // through the same path as a real reply.
            InvalidateReplyData blocked(m_currentPlayer, m_targetPlayer, card != nullptr ? card->GetID() : 0);
            if (card != nullptr) card->Cancel();
            current->UpdateCommunicationData(EReply::Invalidate, &blocked);
        }
    }
    if (current == nullptr || !current->IsDone()) return;

    // This refers to the controller's own result, which a new Progress call can replace. Copy what
    // is needed before giving the controller another action, as the siege case does with the
    // defender.
    const PlayerLogic::Result& result = current->GetResult();
    switch (result.kind) {
        case EResult::ArtificeWarp:
            MoveByEvent(result.value1, result.cells);
            return;
        case EResult::CellWarp: {
            const std::shared_ptr<MapWarpReplyData> warp = current->GetMapWarpReply();
            // Without its record a warp has no path to walk, so it falls through to the end of the
            // method and is resolved as an ordinary cell event.
            if (warp == nullptr) break;
            MoveByEvent(warp->nextArtificeIndex, warp->path);
            // Laps reported with the warp are kept for the end of the walk. A count of 0 leaves
            // both fields as they were.
            if (warp->laps != 0) {
                m_laps = warp->laps;
                m_lapsPending = true;
            }
            return;
        }
        // A siege passes here over several frames. With the flag set, both seats choose their
        // generals at once. Otherwise the defender is first asked whether he uses a defence; the
        // next passes wait for him, and then the siege is either blocked or goes on to the choice
        // of generals.
        case EResult::SiegeStarted: {
            UI().hideWait();
            const int defender = result.value2;
            auto target = GetPlayerLogic(defender);
            const int fortress = CurrentFortressId();
            // The siege has no opponent that could answer. Leaving the switch leads to
            // CellEventOccur, whose phase then ends the event normally.
            if (target == nullptr || defender == m_currentPlayer) {
                engine::logWarning("rules: the siege names seat %d as defender, which has no controller",
                                   defender);
                break;
            }
            const PlayerLogic::Action siege(EAction::ChooseGeneral, m_currentPlayer, defender, fortress,
                                            EBattle::Siege);
            if (result.flag != 0) {
                UI().updatePlayer(true);
                FillOffenceInfo();
                m_targetPlayer = defender;
                current->Progress(siege);
                target->Progress(siege);
                if (!IsLocalPlayer(m_currentPlayer) && !IsLocalPlayer(defender))
                    UI().showWait(IInGameUI::kWaitBattle);
                Session().SetPanelRefresh(false);
                m_status = EGameStatus::CellAction;
                return;
            }
            // A target of 0 marks the first pass, and setting it here keeps the defender from
            // being asked again on the next frame. The step therefore relies on m_targetPlayer
            // being 0 when the siege starts.
            if (m_targetPlayer == 0) {
                UI().updatePlayer(true);
                FillOffenceInfo();
                m_targetPlayer = defender;
                target->Progress(PlayerLogic::Action(EAction::SiegeDefence, fortress));
                m_status = EGameStatus::CellAction;
                if (IsLocalPlayer(m_currentPlayer)) UI().showWait(IInGameUI::kWaitArtifice);
                return;
            }
            auto defending = TargetPlayerLogic();
            if (defending == nullptr) break;
            // The attacker is already done, but the defender is still deciding; the same
            // SiegeStarted result is read again on the next frame.
            if (!defending->IsDone()) return;
            UI().hideWait();
            const PlayerLogic::Result& defence = defending->GetResult();
            // A defence with value 1 blocks the siege. The attacker's result is still
            // SiegeStarted, so UpdateCellEvent enters the branch of that name and plays the
            // defender's card to its end, with no battle.
            if (defence.kind == EResult::SiegeDefence && defence.value1 == 1) {
                CellEventOccur();
                return;
            }
            // The defender did not block, so his card is dropped before he gets the action for
            // choosing a general.
            defending->ClearArtifice();
            UI().updatePlayer(true);
            FillOffenceInfo();
            m_targetPlayer = defender;
            current->Progress(siege);
            defending->Progress(siege);
            if (!IsLocalPlayer(m_currentPlayer) && !IsLocalPlayer(defender))
                UI().showWait(IInGameUI::kWaitBattle);
            Session().SetPanelRefresh(false);
            m_status = EGameStatus::CellAction;
            return;
        }
        case EResult::SiegeResult:
        case EResult::DuelResult: {
            auto target = TargetPlayerLogic();
            // Both controllers took part, and the event starts only when the defender is done too.
            // If the target has no controller there is nobody to wait for.
            if (target != nullptr && !target->IsDone()) return;
            UI().hideWait();
            CellEventOccur();
            return;
        }
        default: {
            // If the fortress still has no owner after the action, its mark is cleared here; a
            // conquest sets it again in UpdateCellEvent.
            const GameFortressData* fortress = CurrentFortress();
            if (fortress != nullptr && fortress->GetOwnerPlayerIndex() == 0)
                Match().SetIsFortressStill(fortress->GetFortressID(), false);
            if (!IsLocalPlayer(m_currentPlayer)) UI().hideWait();
            CellEventOccur();
            return;
        }
    }
    // A result whose record is missing: shown as nothing.
    if (!IsLocalPlayer(m_currentPlayer)) UI().hideWait();
    CellEventOccur();
}

// ---------------------------------------------------------------------------------------------------
// The result of the action

void GameLogicBase::CellEventOccur() {
    // Moves the turn from acting to resolving. It stores the result, starts its display and enters
    // the CellEvent phase. Most changes to the match follow in UpdateCellEvent, after the popup
    // and the delay; the library is an exception and writes its next values while being shown.
    auto current = CurrentPlayerLogic();
    m_cellEventResult = current != nullptr ? current->GetResult() : PlayerLogic::Result();
    // Reset for the new result, so that its one-time part runs exactly once in the frames that
    // follow.
    m_cellEventApplied = false;
    const PlayerLogic::Result& result = m_cellEventResult;
    const int player = m_currentPlayer;
    switch (result.kind) {
        case EResult::TaxPaid:
            break;
        case EResult::Casino:
            if (IsLastPlayer()) m_resultDelay = 1.0f;
            if (result.value1 > 0) ShowPlayerSpeaking(player, ELordPassiveKind::CasinoBonus, 0.0f);
            if (IsLocalPlayer(player)) ShowActionScript();
            Pieces().TakeCasino(player, result.value1);
            break;
        case EResult::BookRead:
            ShowLibraryResult();
            break;
        case EResult::RecoveryCenter: {
            const GamePlayerData* seat = Match().GetPlayerData(player);
            // A negative amount means poison, but a lord with the PoisonGarden passive is shown
            // the recovery result even then. With -200, an ordinary seat goes to
            // ShowPoisonCenterResult and such a lord to ShowRecoveryCenterResult.
            const bool poisonLord =
                seat != nullptr && seat->GetLordData().GetPassiveType() == ELordPassiveKind::PoisonGarden;
            if (m_gardenAmount < 0 && !poisonLord) {
                ShowPoisonCenterResult();
            } else {
                ShowRecoveryCenterResult();
            }
            break;
        }
        case EResult::Volcano:
            // A value other than 0 means a card answers the volcano. No eruption is shown then,
            // and UpdateCellEvent plays the card.
            if (result.value1 == 0) ShowVolcanoResult();
            break;
        case EResult::PayToll:
            // With a flag set, the toll is answered by a card and there is no payment to show.
            // Otherwise the three values are the payer, the fortress and the amount, in the same
            // order in which they are written later.
            if (result.flag == 0) ShowPayTax(result.value1, result.value2, result.value3);
            break;
        case EResult::SiegeResult:
            ShowSiegeBattle();
            break;
        case EResult::DuelResult:
            ShowManToManBattle();
            break;
        default:
            // Results without a display open no popup, so the popup wait is ended here; otherwise
            // UpdateCellEvent could wait on an old state.
            m_popUpClosed = true;
            break;
    }
    m_status = EGameStatus::CellEvent;
}

// Builds a speech line for the stored result and returns false for kinds that have none. The held
// popup is released in either case. Missing records give an empty name or a tax of 0 instead of
// stopping the display.
bool GameLogicBase::ShowActionScript() {
    ReleasePopUp();
    const int player = m_currentPlayer;
    const GamePlayerData* seat = Match().GetPlayerData(player);
    const std::string name = seat != nullptr ? seat->GetName() : std::string();
    TextManager* texts = TextManager::Instance();
    std::string text;
    switch (m_cellEventResult.kind) {
        case EResult::TaxPaid: {
            const GameFortressData* fortress = CurrentFortress();
            const GamePlayerData* owner = fortress != nullptr ? fortress->GetOwnerPlayerData() : nullptr;
            text = FormatString(texts->GetText("msg_paid_tax"), name,
                                owner != nullptr ? owner->GetName() : std::string(),
                                fortress != nullptr ? fortress->GetTax() : 0);
            break;
        }
        case EResult::FortressManaged:
            text = FormatString(texts->GetText("msg_managed_fortress"), name);
            break;
        case EResult::Casino:
            if (m_cellEventResult.value1 > 0) {
                text = FormatString(texts->GetText("msg_casino_win"), name, m_cellEventResult.value1);
            } else {
                // The loss is written without its sign: -500 reads as 500. A result of exactly 0
                // also comes here and is told as a loss of 0.
                text =
                    FormatString(texts->GetText("msg_casino_lose"), name, std::abs(m_cellEventResult.value1));
            }
            break;
        default:
            return false;
    }
    UI().showSpeechInform(player, text, kSpeechSeconds);
    // The speech line is not a popup and sends no close number, so the phase must not wait for
    // one.
    m_popUpClosed = true;
    m_presentationStep = kResultShown;
    return true;
}

void GameLogicBase::ShowPayTax(int payer, int fortress, int amount) {
    const GameFortressData* record = Match().GetFortressData(fortress);
    UI().updatePlayer(true);
    // The payment display is not a held popup. UpdateCellEvent waits for IsPayTaxFinished instead,
    // before it charges the toll.
    m_popUpClosed = true;
    if (record == nullptr) {
        engine::logWarning("rules: a toll names the missing fortress %d", fortress);
        return;
    }
    UI().showPayTax(payer, record->GetOwnerPlayerIndex(), amount, record->GetSize());
}

// Shows the book, stores the values the library offers next, and adds a speech line for the seats
// that do not read the popup themselves. The seat is taken from the reply, not from
// m_currentPlayer.
void GameLogicBase::ShowLibraryResult() {
    ReleasePopUp();
    auto current = CurrentPlayerLogic();
    const std::shared_ptr<BookReplyData> book = current != nullptr ? current->GetBookData() : nullptr;
    if (book == nullptr) {
        m_popUpClosed = true;
        return;
    }
    const int player = book->player;
    // A second kind of 3 means there was no second ability.
    const bool doubled = book->secondKind != 3;
    // Must come before HoldPopUp, which marks the wait as over when no popup could be made. In the
    // other order a failed popup would leave the phase waiting.
    m_popUpClosed = false;
    std::shared_ptr<IMatchPopUp> popUp =
        PopUps().ShowLibraryResult(player, book->kind, book->amount, book->bonus, book->secondKind,
                                   book->secondAmount, book->secondBonus, kResultPopUpSeconds);
    Writer().UpdateLibraryData(book->library, book->nextKind, book->nextAmount);
    if (Board() != nullptr) {
        Board()->changeLibraryValueByIndex(book->library, book->kind, book->amount, book->nextKind,
                                           book->nextAmount, book->secondKind, book->secondAmount);
    }
    HoldPopUp(popUp);
    if (doubled) ShowPlayerSpeaking(player, ELordPassiveKind::LibraryDouble, 2.0f);
    Pieces().TakeLibraryPlayer(player, book->kind, book->amount, book->bonus, book->secondKind,
                               book->secondAmount, book->secondBonus);
    const bool local = IsLocalPlayer(player);
    if (!local || doubled) {
        bool female = false;
        if (const GamePlayerData* seat = Match().GetPlayerData(player)) {
            // One female general in the seat's list is enough to choose the other wording.
            for (int general : seat->GetGeneralList())
                female = female || Objects()->Tables().IsGeneralFemale(general);
        }
        TextManager* texts = TextManager::Instance();
        std::string text;
        if (!doubled) {
            text = FormatString(
                texts->GetText(female ? "library_female_result_description" : "library_result_description"),
                Text(AbilityName(book->kind)), book->amount);
        } else {
            text = FormatString(texts->GetText(female ? "library_double_female_result_description"
                                                      : "library_double_result_description"),
                                Text(AbilityName(book->kind)), book->amount,
                                Text(AbilityName(book->secondKind)), book->secondAmount);
        }
        int icon = 0;
        // The second ability decides the icon when its kind is 0 or 1; otherwise the first one
        // does. With no second ability, kind 3, the icon therefore follows the first.
        const int iconKind = book->secondKind == 0 || book->secondKind == 1 ? book->secondKind : book->kind;
        if (iconKind == EAbility::Strength) icon = 8;
        if (iconKind == EAbility::Intellect) icon = 9;
        UI().showSpeechStatUp(player, icon, texts->GetText("popup_library_title"), text, kSpeechSeconds);
    }
    if (IsLastPlayer()) m_resultDelay = doubled ? 2.3f : 1.0f;
    // The phase waits for the popup only when the seat throws again and the book was not doubled.
    // In other cases its close notice is switched off and the wait ends at once. The popup is
    // closed immediately for another seat or a doubled book; the local player's single book may
    // stay open while the turn goes on.
    if (!m_diceEvent.IsOneMore() || doubled) {
        if (m_popUp != nullptr) {
            m_popUp->SetPostOnClose(false);
            if (!local || doubled) m_popUp->doCloseWithoutNoti();
        }
        m_popUpClosed = true;  // its close is taken as handled at once
    }
    m_presentationStep = kResultShown;
}

void GameLogicBase::ShowRecoveryCenterResult() {
    ReleasePopUp();
    const int player = m_currentPlayer;
    const GamePlayerData* seat = Match().GetPlayerData(player);
    const bool poisonLord =
        seat != nullptr && seat->GetLordData().GetPassiveType() == ELordPassiveKind::PoisonGarden;
    const bool local = IsLocalPlayer(player);
    m_popUpClosed = false;
    HoldPopUp(PopUps().ShowGardenResult(player, m_gardenAmount, kResultPopUpSeconds));
    // True for a remote seat or a lord with the poison passive. A local seat without that passive
    // has just the popup, with no piece reaction or speech line from here.
    if (!(local && !poisonLord)) {
        Pieces().TakeRecoveryCenterPlayer(player, m_gardenAmount);
        if (IsLastPlayer()) m_resultDelay = 1.0f;
        UI().showSpeechStatUp(
            player, 10, TextManager::Instance()->GetText("popup_garden_title"),
            FormatString(TextManager::Instance()->GetText("ui_game_garden_desc"), m_gardenAmount),
            kSpeechSeconds);
    }
    if (!m_diceEvent.IsOneMore()) {
        // Notice off first, then close: the match no longer waits for this popup. It stays on
        // screen for a local seat without the poison passive.
        if (m_popUp != nullptr) {
            m_popUp->SetPostOnClose(false);
            if (!local || poisonLord) m_popUp->doCloseWithoutNoti();
        }
        m_popUpClosed = true;  // its close is taken as handled at once
    }
    if (poisonLord) {
        if (Board() != nullptr) Board()->SetPoisonAnimation("contaminate");
        ShowPlayerSpeaking(player, ELordPassiveKind::PoisonGarden, 1.5f);
    }
    m_presentationStep = kResultShown;
}

// The display for a seat hurt by the garden. Nothing is deducted here; UpdateCellEvent writes the
// signed amount in its RecoveryCenter branch. The loss effect plays for local and remote seats
// alike, the piece reaction and speech line for remote ones.
void GameLogicBase::ShowPoisonCenterResult() {
    ReleasePopUp();
    const int player = m_currentPlayer;
    const bool local = IsLocalPlayer(player);
    m_popUpClosed = false;
    HoldPopUp(PopUps().ShowGardenResult(player, m_gardenAmount, kResultPopUpSeconds));
    Effects().PlayDecreaseLife(Pieces().getPosition(player), m_gardenAmount, 0.0f);
    if (!local) {
        Pieces().TakePoisonCenterPlayer(player, m_gardenAmount);
        if (IsLastPlayer()) m_resultDelay = 1.0f;
        // The stored amount is negative and the text wants a positive number, so -300 is shown as
        // 300.
        UI().showSpeechStatUp(
            player, 10, TextManager::Instance()->GetText("popup_garden_title"),
            FormatString(TextManager::Instance()->GetText("ui_game_poison_desc"), -m_gardenAmount),
            kSpeechSeconds);
    }
    if (!m_diceEvent.IsOneMore()) {
        if (m_popUp != nullptr) {
            m_popUp->SetPostOnClose(false);
            if (!local) m_popUp->doCloseWithoutNoti();
        }
        m_popUpClosed = true;
    }
    const GamePlayerData* seat = Match().GetPlayerData(player);
    // A victim without the passive turns the garden's animation back to clean, the counterpart of
    // the contaminate animation that the poison lord starts.
    if (m_gardenAmount < 0 &&
        (seat == nullptr || seat->GetLordData().GetPassiveType() != ELordPassiveKind::PoisonGarden)) {
        if (Board() != nullptr) Board()->SetPoisonAnimation("clean");
    }
    m_presentationStep = kResultShown;
}

void GameLogicBase::ShowVolcanoResult() {
    // Starts the eruption on the board and opens no popup. The damage is worked out and written in
    // UpdateCellEvent.
    if (Board() != nullptr) Board()->ShowVolcano();
}

void GameLogicBase::ShowSiegeBattle() {
    ReleasePopUp();
    auto current = CurrentPlayerLogic();
    const std::shared_ptr<SiegeBattleResultReplyData> siege =
        current != nullptr ? current->GetSiegeBattleResultReply() : nullptr;
    if (siege == nullptr) {
        m_popUpClosed = true;
        return;
    }
    // The popup expects its own code: a result of 1 stays 1, -1 becomes 2, and another value
    // becomes 3.
    const int code = siege->result == 1 ? 1 : siege->result == -1 ? 2 : 3;
    std::vector<int> zone;
    if (Board() != nullptr) zone = Board()->getNearFortressList(siege->fortress);
    m_popUpClosed = false;
    HoldPopUp(PopUps().ShowSiegeBattle(*siege, zone, m_currentPlayer, m_targetPlayer, code));
}

void GameLogicBase::ShowManToManBattle() {
    ReleasePopUp();
    auto target = TargetPlayerLogic();
    // The record is looked for at the defender first and then at the attacker. The DuelResult
    // branch of UpdateCellEvent searches in the same order, so both work from the same record.
    std::shared_ptr<ManToManBattleResultReplyData> duel =
        target != nullptr ? target->GetManToManBattleResultReply() : nullptr;
    if (duel == nullptr) {
        auto current = CurrentPlayerLogic();
        duel = current != nullptr ? current->GetManToManBattleResultReply() : nullptr;
    }
    if (duel == nullptr) {
        m_popUpClosed = true;
        return;
    }
    m_popUpClosed = false;
    HoldPopUp(PopUps().ShowManToManBattle(*duel, m_currentPlayer, m_targetPlayer));
}

// ---------------------------------------------------------------------------------------------------
// Resolving the result

bool GameLogicBase::PlayArtificeToEnd(const std::shared_ptr<PlayerLogic>& controller, float dt) {
    // Call it once per frame until it returns true. The first call shows the description and does
    // not advance the card; later calls update it until it reports done. Without a card it returns
    // true at once. The first step depends on m_presentationStep being kNothingStarted.
    const std::shared_ptr<Artifice> card = controller != nullptr ? controller->GetArtifice() : nullptr;
    if (card == nullptr) return true;
    if (m_presentationStep == kNothingStarted) {
        card->ShowDescription();
        m_presentationStep = kArtificeShown;
        return false;
    }
    card->Update(dt);
    return card->GetState() == Artifice::kDone;
}

void GameLogicBase::RevivalStep(float dt, bool arrived) {
    // Called again on each frame while the seat decides. A revival under way is updated first; if
    // none is running, CheckRevival may offer one; if nothing is offered, the bankruptcy check
    // follows. After a finished revival the next frame checks the seat again, so one still without
    // soldiers and not bankrupt is asked once more.
    if (m_revivalPlayer != 0) {
        UpdateRevival(dt);
        return;
    }
    if (CheckRevival(m_currentPlayer)) return;
    CheckBankruptcy(arrived);
}

// Resolves the stored result once the delay has run out and the popup is closed. Since it returns
// here every frame until the event is over, a branch that waits must guard its one-time writes
// with m_cellEventApplied or a similar mark.
void GameLogicBase::UpdateCellEvent(float dt) {
    CheckCommunicationData(ECommunicator::Players);
    m_artificeEvent.Update(dt);
    // The frame that uses up the delay still returns. A delay of 1.0 with frames of 0.5 seconds
    // blocks two frames, and the result is resolved on the third.
    if (m_resultDelay > 0.0f) {
        m_resultDelay -= dt;
        return;
    }
    m_resultDelay = 0.0f;
    if (!m_popUpClosed) return;

    const int player = m_currentPlayer;
    auto current = CurrentPlayerLogic();
    const PlayerLogic::Result& result = m_cellEventResult;
    // The usual way out: drop the popup and check for bankruptcy without the arrival follow-up, so
    // no battle is offered afterwards.
    auto defaultEnd = [this]() {
        ReleasePopUp();
        CheckBankruptcy(false);
    };

    switch (result.kind) {
        case EResult::Casino:
            ReleasePopUp();
            // A lost bet can leave the seat without soldiers, so a revival is offered before
            // bankruptcy is checked.
            RevivalStep(dt, false);
            return;
        case EResult::FortressManaged: {
            const std::shared_ptr<FortressMngReplyData> managed =
                current != nullptr ? current->GetFortressMngReply() : nullptr;
            const GameFortressData* fortress =
                managed != nullptr ? Match().GetFortressData(managed->fortress) : nullptr;
            // The colour comes from the fortress record's present owner, and a fortress without an
            // owner gets None. The soldier effect with the price is played for the local player
            // only.
            if (fortress != nullptr) {
                const GamePlayerData* owner = fortress->GetOwnerPlayerData();
                const int colour = owner != nullptr ? owner->GetColor() : EPlayerColor::None;
                ChangeFortressColorUsingID(fortress->GetFortressID(), colour, fortress->GetSize());
                ReleasePopUp();
                if (IsLocalPlayer(player) && Board() != nullptr) {
                    const Vec2 tile = Board()->getTilePos(fortress->GetFortressID());
                    Effects().PlayCastleSoldier(Board()->logicTilePosFromTileCoord(tile),
                                                Board()->getTileDirectionForMap(tile), managed->price,
                                                colour);
                }
                if (const GamePlayerData* seat = Match().GetPlayerData(player))
                    UI().SetUseGameItem(*seat, IInGameUI::kItemManagement);
            } else {
                ReleasePopUp();
            }
            CheckBankruptcy(false);
            return;
        }
        case EResult::ArtificeFinished: {
            CheckCommunicationData(ECommunicator::Logic);
            auto target = m_targetPlayer != 0 ? TargetPlayerLogic() : nullptr;
            // The target's card is played to the end only if he really used a defence. Otherwise
            // the attacker's card has nothing more to wait for.
            if (target == nullptr || target->GetResultKind() != EResult::DefenceUsed) {
                defaultEnd();
                return;
            }
            if (PlayArtificeToEnd(target, dt)) defaultEnd();
            return;
        }
        case EResult::PayToll: {
            if (result.flag != 0) {
                if (!PlayArtificeToEnd(current, dt)) return;
                ReleasePopUp();
                const GameFortressData* fortress = CurrentFortress();
                // The argument is reversed on purpose of the test: someone else's XLarge fortress
                // passes false and so skips the follow-up to the arrival, meaning that a card
                // which answers the toll there also avoids the duel. On other fortresses true is
                // passed and the turn goes on from the arrival.
                const bool duelFortress = fortress != nullptr && fortress->GetOwnerPlayerIndex() != 0 &&
                                          fortress->GetOwnerPlayerIndex() != player &&
                                          fortress->GetSize() == EFortressSize::XLarge;
                CheckBankruptcy(!duelFortress);
                return;
            }
            // Second visit, after WaitExhaustionEvent: its popup has closed, so the toll is
            // written and the turn goes on without the arrival follow-up. The flag is lowered
            // first so that this branch does not run again.
            if (m_exhaustionShown) {
                if (m_presentationStep != kResultShown || !m_popUpClosed) return;
                m_exhaustionShown = false;
                Writer().PayTax(result.value1, result.value2, result.value3);
                ReleasePopUp();
                CheckBankruptcy(false);
                return;
            }
            // The toll is charged once the payment display has finished and an early question has
            // been answered. The revival below may take many frames; without the mark, a toll of
            // 300 would be taken again on each of them.
            if (!m_cellEventApplied) {
                if (!UI().IsPayTaxFinished()) return;
                if (m_preBattleAsked && !m_preBattleAnswered) return;
                UI().hidePayTax();
                Writer().PayTax(result.value1, result.value2, result.value3);
                if (m_releaseOnTax) {
                    ReleasePopUp();
                    m_releaseOnTax = false;
                }
                m_cellEventApplied = true;
            }
            // True keeps the arrival going, so a payer who is still in the game can come to the
            // exhaustion event or the battle choice.
            RevivalStep(dt, true);
            return;
        }
        case EResult::SiegeStarted: {
            auto target = m_targetPlayer != 0 ? TargetPlayerLogic() : nullptr;
            if (target == nullptr) {
                defaultEnd();
                return;
            }
            const PlayerLogic::Result& defence = target->GetResult();
            // This is the blocked siege. Only a defence with value 1 has a card to play to its end
            // here, and the event closes after it.
            if (defence.kind != EResult::SiegeDefence || defence.value1 != 1) return;
            if (PlayArtificeToEnd(target, dt)) defaultEnd();
            return;
        }
        case EResult::SiegeResult: {
            const std::shared_ptr<SiegeBattleResultReplyData> siege =
                current != nullptr ? current->GetSiegeBattleResultReply() : nullptr;
            if (siege == nullptr) {
                defaultEnd();
                return;
            }
            const GameFortressData* fortress = Match().GetFortressData(siege->fortress);
            // Colours, panel, item marks and soldier count are brought up to date a single time,
            // because a revival can keep this branch running for many frames.
            if (!m_cellEventApplied) {
                m_cellEventApplied = true;
                if (siege->result == 1) ShowPlayerSpeaking(player, ELordPassiveKind::SiegeDamageBonus, 0.0f);
                if (fortress != nullptr) {
                    const GamePlayerData* owner = fortress->GetOwnerPlayerData();
                    ChangeFortressColorUsingID(siege->fortress,
                                               owner != nullptr ? owner->GetColor() : EPlayerColor::None,
                                               fortress->GetSize());
                }
                UI().SiegeBattleLose(siege->extra);
                Session().SetPanelRefresh(true);
                if (const GamePlayerData* seat = Match().GetPlayerData(player))
                    UI().SetUseGameItem(*seat, IInGameUI::kItemBattle);
                if (const GamePlayerData* seat = Match().GetPlayerData(m_targetPlayer))
                    UI().SetUseGameItem(*seat, IInGameUI::kItemBattle);
                if (Board() != nullptr) Board()->setSoldierCount(Match().GetRecruitingMilitary());
            }
            const bool won = siege->result == 1;
            // A missing record gives -1, which matches neither the player nor a free fortress, so
            // the management step below is skipped.
            const int owner = fortress != nullptr ? fortress->GetOwnerPlayerIndex() : -1;
            if (!Match().IsBankruptcyPlayerIndex(player) && won && (owner == player || owner == 0)) {
                // The winner may manage the conquered fortress in the same turn.
                Match().SetIsFortressStill(siege->fortress, true);
                ReleasePopUp();
                // The finished battle is cleared before WaitCellAction looks at the cell again. As
                // the fortress is now the winner's or free, that call offers management instead of
                // another toll. The siege record is still held by the local pointer, and its last
                // use comes before the clearing.
                ClearActionData();
                WaitCellAction();
                return;
            }
            RevivalStep(dt, false);
            return;
        }
        case EResult::DuelResult: {
            if (!m_cellEventApplied) {
                m_cellEventApplied = true;
                auto target = TargetPlayerLogic();
                std::shared_ptr<ManToManBattleResultReplyData> duel =
                    target != nullptr ? target->GetManToManBattleResultReply() : nullptr;
                if (duel == nullptr && current != nullptr) duel = current->GetManToManBattleResultReply();
                if (duel != nullptr) {
                    // Checks the general a seat sent into the duel. The slot is a position in the
                    // seat's list, so a missing seat or a slot outside the list counts as no. The
                    // table's second column must be 9 for this passive.
                    auto infiniteHealth = [this](int seat, int slot) {
                        const GamePlayerData* record = Match().GetPlayerData(seat);
                        if (record == nullptr || slot < 0 ||
                            slot >= static_cast<int>(record->GetGeneralList().size()))
                            return false;
                        const int general = record->GetGeneralList()[static_cast<std::size_t>(slot)];
                        return Objects()->Tables().GetGeneralSecondColumn(general) == 9;
                    };
                    // Only the winning side speaks. A result of 1 is the attacker's win; any other
                    // value is treated as the defender's.
                    if (duel->result == 1 && infiniteHealth(player, duel->attackerSlot)) {
                        ShowPlayerSpeaking(player, ELordPassiveKind::ManToManInfiniteHealth, 0.0f);
                    } else if (duel->result != 1 && infiniteHealth(m_targetPlayer, duel->defenderSlot)) {
                        ShowPlayerSpeaking(m_targetPlayer, ELordPassiveKind::ManToManInfiniteHealth, 0.0f);
                    }
                }
                Session().SetPanelRefresh(true);
                if (Board() != nullptr) Board()->setSoldierCount(Match().GetRecruitingMilitary());
                if (const GamePlayerData* seat = Match().GetPlayerData(player))
                    UI().SetUseGameItem(*seat, IInGameUI::kItemBattle);
                if (const GamePlayerData* seat = Match().GetPlayerData(m_targetPlayer))
                    UI().SetUseGameItem(*seat, IInGameUI::kItemBattle);
                ReleasePopUp();
            }
            RevivalStep(dt, false);
            return;
        }
        case EResult::CellChoiceDone:
            Pieces().SadPlayer(player);
            UI().hideSpeech(player);
            defaultEnd();
            return;
        case EResult::RecoveryCenter:
            // The amount is passed with its sign, so recovery and poison share this line. The
            // displays before it changed nothing in the match.
            Writer().UpdateRecoveryCenterResult(player, m_gardenAmount);
            defaultEnd();
            return;
        case EResult::Volcano: {
            if (result.value1 != 0) {
                const std::shared_ptr<Artifice> card = current != nullptr ? current->GetArtifice() : nullptr;
                if (card == nullptr) {
                    CheckBankruptcy(false);
                    return;
                }
                // Done here and not left to PlayArtificeToEnd, so that the fireguard is written
                // together with the description, once. The following frames only run the card.
                if (m_presentationStep == kNothingStarted) {
                    Writer().UpdateFireguard(player);
                    card->ShowDescription();
                    m_presentationStep = kArtificeShown;
                    return;
                }
                if (PlayArtificeToEnd(current, dt)) CheckBankruptcy(false);
                return;
            }
            Session().SetPanelRefresh(true);
            const GamePlayerData* seat = Match().GetPlayerData(player);
            const int soldiers = seat != nullptr ? seat->GetMilitary() : 0;
            const int damage = seat != nullptr ? seat->GetLordData().GetVolcanoDamage(soldiers) : 0;
            const Vec2 position = Pieces().getPosition(player);
            // The number shown is cut so that it leaves one soldier. With 500 soldiers and 200
            // damage it shows -200; with 150 soldiers it shows 1 - 150 = -149. Equal values take
            // the second branch as well. The cut concerns the display alone: the writer receives
            // the full damage.
            if (soldiers > damage) {
                Effects().PlayVolcanoDamage(position, -damage, VOLCANO_DAMAGE_DELAYTIME);
            } else {
                Effects().PlayVolcanoDamage(position, 1 - soldiers, VOLCANO_DAMAGE_DELAYTIME);
            }
            Writer().UpdateVolcano(player, damage);
            CheckBankruptcy(false);
            return;
        }
        default:
            defaultEnd();
            return;
    }
}

// ---------------------------------------------------------------------------------------------------
// Revival and bankruptcy

bool GameLogicBase::CheckRevival(int player) {
    // True means that a revival has been offered and the caller has to wait. It applies to a seat
    // without soldiers that is not yet bankrupt; a seat without a controller cannot answer, so it
    // goes straight on to the bankruptcy check.
    const GamePlayerData* seat = Match().GetPlayerData(player);
    if (seat == nullptr || !seat->IsEmptyMilitary() || seat->IsBankruptcy()) return false;
    auto controller = GetPlayerLogic(player);
    if (controller == nullptr) return false;
    m_revivalPlayer = player;
    controller->Progress(PlayerLogic::Action(EAction::Revival));
    return true;
}

void GameLogicBase::UpdateRevival(float dt) {
    if (m_revivalPlayer == 0) return;
    auto controller = RevivalPlayerLogic();
    // Without a controller the wait could not end. Clearing the seat lets RevivalStep go on to the
    // bankruptcy check on the next frame.
    if (controller == nullptr) {
        m_revivalPlayer = 0;
        return;
    }
    // The current and target controllers are updated by the frame already.
    if (m_revivalPlayer != m_currentPlayer && m_revivalPlayer != m_targetPlayer) controller->Update(dt);
    if (!controller->IsDone()) return;
    Writer().RevivalPlayer(m_revivalPlayer);
    m_revivalPlayer = 0;
}

void GameLogicBase::CheckBankruptcy(bool arrived) {
    // Set before the checks because ShowDefeat may lower it again. If no defeat popup opens, the
    // BankruptcyChecking phase can end on its next frame.
    m_popUpClosed = true;
    const bool current = CheckBankruptcy(m_currentPlayer, true);
    // Both seats are checked even if the first is bankrupt, since each must leave the board. The
    // last argument allows one defeat popup: if both are out, it is shown for the current player.
    const bool target = CheckBankruptcy(m_targetPlayer, !current);
    if (current || target) {
        // The arrived value is not kept. After this phase the turn goes on with false, so a
        // bankruptcy ends the chance of a battle on this cell.
        m_status = EGameStatus::BankruptcyChecking;
        return;
    }
    CheckGameFinish(arrived);
}

bool GameLogicBase::CheckBankruptcy(int player, bool show) {
    // Seat 0 means that there was no target this turn.
    if (player == 0) return false;
    const GamePlayerData* seat = Match().GetPlayerData(player);
    if (seat == nullptr || !seat->IsBankruptcy()) return false;
    // Already on the list: the seat still counts as bankrupt, but its piece is not removed and its
    // popup not shown a second time.
    if (!Match().AddBankruptcyPlayer(player)) return true;
    Pieces().GiveUpPlayer(player);
    // Repaints every fortress by its present owner, which also covers those the seat has just
    // lost.
    UpdateFortressColor();
    if (show) ShowBankruptcy(player);
    return true;
}

void GameLogicBase::UpdateBankruptcyChecking(float /*dt*/) {
    if (m_popUpClosed) CheckGameFinish(false);
}

void GameLogicBase::ShowBankruptcy(int player) {
    UI().showBankruptcy(player);
    ShowDefeat(player);
}

void GameLogicBase::ShowDefeat(int player) {
    ReleasePopUp();
    m_popUpClosed = false;
    HoldPopUp(PopUps().ShowDefeat(player));
}

void GameLogicBase::WaitExhaustionEvent() {
    // Steers the PayToll branch of UpdateCellEvent into its exhaustion step. The phase itself is
    // not changed here.
    m_exhaustionShown = true;
    ShowExhaustedAll();
}

void GameLogicBase::ShowExhaustedAll() {
    ReleasePopUp();
    m_popUpClosed = false;
    const GameFortressData* fortress = CurrentFortress();
    HoldPopUp(PopUps().ShowExhaustedAll(m_currentPlayer, fortress != nullptr ? fortress->GetTax() : 0));
    // The exhaustion step in UpdateCellEvent tests for exactly this value and would not go on
    // without it.
    m_presentationStep = kResultShown;
}

// ---------------------------------------------------------------------------------------------------
// Fortress colours

void GameLogicBase::ChangeFortressColorUsingID(int fortress, int colour, int size) {
    MapLogic* board = Board();
    if (board == nullptr) return;
    MapLogic::Fortress_Info before;
    // The former colour has to be read before the change below overwrites it; it is needed to
    // correct the old owner's zone count.
    const bool known = board->getFortressInfoByID(fortress, &before);
    const std::vector<MapLogic::Near_Fortress_Info> zones =
        board->changeFortressColor(fortress, colour, size, true);
    std::vector<FortressUnitedCount> counts;
    counts.reserve(zones.size());
    for (const auto& zone : zones)
        counts.push_back({zone.fortressId, zone.unitedCount});
    Writer().UpdateFortressUnitedCount(counts);
    // Both the new owner's and the former owner's zones change.
    if (colour >= EPlayerColor::Red && colour < EPlayerColor::None)
        Writer().UpdateNearThreeFortressZoneCount(colour, board->getNearThreeFortressCount(colour));
    // From red to another seat's colour, both counts are renewed. If the colour stays the same,
    // the call above has already done it, and a fortress that had no colour has no old count to
    // correct.
    if (known && before.color != colour && before.color >= EPlayerColor::Red &&
        before.color < EPlayerColor::None)
        Writer().UpdateNearThreeFortressZoneCount(before.color,
                                                  board->getNearThreeFortressCount(before.color));
    const GameFortressData* record = Match().GetFortressData(fortress);
    // The recruiting effect carries the owner's colour, so it is taken down and shown again when
    // its fortress changes. It is left alone if the seat reached its own fortress.
    if (record != nullptr && record->IsRecruitingTarget() && !m_ownFortressReached) {
        const GamePlayerData* owner = record->GetOwnerPlayerData();
        board->hideMapRecruitingEffect();
        board->viewMapRecruitingEffect(board->getTilePos(fortress),
                                       owner != nullptr ? owner->GetColor() : EPlayerColor::None);
    }
}

void GameLogicBase::ChangeFortressColor(const Vec2& cell, int colour, int size) {
    if (Board() == nullptr) return;
    ChangeFortressColorUsingID(Board()->getFortressIDForCharacter(cell), colour, size);
}

// Runs the full colour change for each fortress, so united counts and zone counts are renewed
// along with the colours. A fortress without an owner is painted None.
void GameLogicBase::UpdateFortressColor() {
    for (const auto& entry : Match().GetFortressDataMap()) {
        const GameFortressData& fortress = entry.second;
        const GamePlayerData* owner = fortress.GetOwnerPlayerData();
        ChangeFortressColorUsingID(entry.first, owner != nullptr ? owner->GetColor() : EPlayerColor::None,
                                   fortress.GetSize());
    }
}
