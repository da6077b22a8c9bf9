/*
 * Runs the Actions of a seat whose answers come from popups, cards, cell choices and the dice
 * board. Progress stores the Action, marks the seat Acting and opens the matching question or
 * sends the request at once; Update then polls that question and turns its answer into a request
 * through the methods inherited from PlayerLogic. One popup is held at a time: AddPopUp swaps it
 * in, PopUpAnswered tells when it is over, and its answer has to be read before ReleasePopUp drops
 * it. A pay-or-fight question asked during the walk differs: it outlives the start of the next
 * Action and is answered to a callback.
 */
#include "Common/Classes/Game/Logic/LocalPlayerLogic.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/Artifice/Artifice.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeEvent.h"
#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/PopUpWait.h"
#include "Common/Classes/Game/Logic/SeatPopUps.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"

namespace {

// Invocation times.
constexpr int kTimeArtificeDefence = 1;
constexpr int kTimeFortressDefence = 2;
constexpr int kTimeConfliction = 3;
constexpr int kTimeRevival = 5;
constexpr int kTimeVolcano = 7;

// The answer of a defence question that uses the card.
constexpr int kAnswerConfirm = 0;

// The Actions that share one CellInterface: StartCellChoice opens it and UpdateCellChoice waits
// for it. A new cell Action has to be added here as well as in both switches, or its choice gets
// no Update.
bool IsCellAction(int kind) {
    return kind == PlayerLogic::EAction::WarpCell || kind == PlayerLogic::EAction::UpgradeCell ||
           kind == PlayerLogic::EAction::RecruitingCell;
}

}  // namespace

// Null when there is no object set, when it holds no popups, or when the popups it holds do not
// implement ISeatPopUps. Callers then pass a null popup to AddPopUp, which counts as answered.
ISeatPopUps* SeatPopUpsOf(const _GAMEOBJECT_SET* objects) {
    return objects != nullptr ? dynamic_cast<ISeatPopUps*>(objects->popUps) : nullptr;
}

LocalPlayerLogic::LocalPlayerLogic(_GAMEOBJECT_SET* objects, ArtificeEvent& hand)
    : PlayerLogic(objects, hand) {}

// The notification center is given this object as a plain pointer, so the registration must end
// before the object does.
LocalPlayerLogic::~LocalPlayerLogic() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

// Returns the seat to its state before any Action. The pre-battle callback is left in place, so it
// need not be set again after a Clear.
void LocalPlayerLogic::Clear() {
    PlayerLogic::Clear();
    m_answered = false;
    m_casinoInputReady = true;
    m_exhaustedDefender = false;
    SetPreBattle(false);
    ReleasePopUp();
}

// ---------------------------------------------------------------------------------------------------
// Popups

void LocalPlayerLogic::AddPopUp(std::shared_ptr<IMatchPopUp> popUp) {
    // Ends the wait for the former popup first, so that two popups are not held or observed at
    // once.
    ReleasePopUp();
    m_popUp = std::move(popUp);
    // With no popup no close number can come, so the question counts as answered at once and the
    // next Update takes the default.
    m_answered = m_popUp == nullptr;
    if (m_popUp == nullptr) {
        engine::logWarning("seat %d: the popup of Action %d could not be shown; its default answer counts",
                           GetPlayerIndex(), GetAction().kind);
        return;
    }
    engine::NotificationCenter::getInstance().addObserver(this, &LocalPlayerLogic::DoNotification, "PopUp");
}

void LocalPlayerLogic::ReleasePopUp() {
    // The observer goes before the popup is closed, so closing it here cannot be taken for the
    // player's answer. m_answered is left alone: callers that need another value set it after this
    // call.
    engine::NotificationCenter::getInstance().removeObserver(this, "PopUp");
    if (m_popUp != nullptr && m_popUp->IsOpen()) m_popUp->doCloseWithoutNoti();
    m_popUp.reset();
}

void LocalPlayerLogic::DoNotification(engine::Ref* payload) {
    // Other popups post under the same "PopUp" name; the close number tells whether the held one
    // is meant.
    if (m_popUp == nullptr || !IsCloseNumberOf(payload, m_popUp->GetPopUpCode())) return;
    m_answered = true;
    // During the walk the rules engine gets the answer right away. Update covers the cases without
    // a close number: a popup that went away or was not shown.
    if (GetPreBattle() && dynamic_cast<const IFortressPayPopUp*>(m_popUp.get()) != nullptr) AnswerPreBattle();
}

bool LocalPlayerLogic::PopUpAnswered() {
    if (!m_answered && m_popUp != nullptr && !m_popUp->IsOpen()) m_answered = true;  // gone unanswered
    return m_answered;
}

// The choice is read while the popup still exists, and the callback runs last, so a receiver that
// reaches back into this seat finds no question pending. No popup gives fight = false, which means
// paying. Clearing m_answered keeps Update from delivering the same answer twice.
void LocalPlayerLogic::AnswerPreBattle() {
    const auto* pay = dynamic_cast<const IFortressPayPopUp*>(m_popUp.get());
    const bool fight = pay != nullptr && !pay->IsPay();
    m_answered = false;
    engine::NotificationCenter::getInstance().removeObserver(this, "PopUp");
    m_popUp.reset();
    if (m_preBattleAnswer) {
        m_preBattleAnswer(fight);
    } else {
        engine::logWarning("seat %d: a pay-or-fight answer before the arrival has nowhere to go",
                           GetPlayerIndex());
    }
}

void LocalPlayerLogic::ShowConflictionPopUp() {
    // The popup also gets the number of near fortresses, which is 0 without a board.
    const int fortress = GetCurrentFortressIndex();
    const int near = Objects()->mapLogic != nullptr
                         ? static_cast<int>(Objects()->mapLogic->getNearFortressList(fortress).size())
                         : 0;
    ISeatPopUps* popUps = SeatPopUpsOf(Objects());
    std::shared_ptr<IFortressPayPopUp> popUp;
    if (popUps != nullptr) popUp = popUps->ShowFortressPay(fortress, GetPlayerIndex(), near);
    AddPopUp(popUp);
}

void LocalPlayerLogic::ShowSelectGeneralPopUp() {
    const Action& action = GetAction();
    const GamePlayingData* match = Match();
    // Holds when this seat is the one in args[1] and the match reports it exhausted. UpdateGeneral
    // then nominates slot -1 instead of reading a popup.
    m_exhaustedDefender =
        action.args[1] == GetPlayerIndex() && match != nullptr && match->CheckExhaustion(GetPlayerIndex());
    if (m_exhaustedDefender) {
        ReleasePopUp();
        // Has to be set by hand, because no popup exists whose closing would end the wait.
        m_answered = true;  // no general to choose: the next frame names none
        return;
    }
    ISeatPopUps* popUps = SeatPopUpsOf(Objects());
    std::shared_ptr<IBattleSelectPopUp> popUp;
    if (popUps != nullptr) popUp = popUps->ShowBattleSelect(GetPlayerIndex(), action.args[2], action.args[3]);
    AddPopUp(popUp);
}

void LocalPlayerLogic::WaitDefenceArtifice() {
    const std::shared_ptr<::Artifice> card = GetArtifice();
    // The card is polled until it is done; before that its answer is not read.
    if (card == nullptr || card->GetState() != ::Artifice::kDone) return;
    if (card->GetAnswer() == kAnswerConfirm) {
        Artifice(card->GetID(), true);
        return;
    }
    // A declined card needs a different reply per Action: the toll and the siege have their own
    // "not used" step and then drop the card, while DefenceArtifice sends the same request as a
    // confirmed card, with false.
    switch (GetAction().kind) {
        case EAction::PayTax:
            DoNotUseBluff();
            ClearArtifice();
            break;
        case EAction::DefenceArtifice:
            Artifice(card->GetID(), false);
            break;
        case EAction::SiegeDefence:
            DoNotUseImpregnable();
            ClearArtifice();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Actions

void LocalPlayerLogic::StartCellChoice() {
    // Without a choice object Update would have nothing to poll and the turn would hang, so the
    // Action is cancelled.
    if (GetCellInterface() == nullptr) {
        engine::logWarning("seat %d: cell action %d without its choice; it rests", GetPlayerIndex(),
                           GetAction().kind);
        Cancel();
        return;
    }
    GetCellInterface()->ShowDescription();
}

void LocalPlayerLogic::Progress(const Action& action) {
    // A question asked during the walk may still be open, or already answered, when the arrival
    // brings the next Action. Dropping either here would lose the player's answer.
    if (!GetPreBattle()) {
        ReleasePopUp();
        m_answered = false;
    }
    SetState(EState::Acting);
    SetAction(action);
    m_exhaustedDefender = false;
    const GamePlayerData* seat = GetPlayerData();
    const GamePlayingData* match = Match();
    switch (action.kind) {
        case EAction::Throw: {
            const GameLordData lord = seat != nullptr ? seat->GetLordData() : GameLordData();
            // The automatic chance stays 0 unless the seat has automatic dice on, whatever rate
            // its lord has.
            const int autoChance = seat != nullptr && seat->IsAutoDice() ? lord.GetAutoDiceRate() : 0;
            Objects()->Dice().Show(GetPlayerIndex(), true,
                                   static_cast<float>(lord.GetDiceControllBonusRate()),
                                   seat != nullptr ? seat->GetCupID() : 0,
                                   seat != nullptr ? seat->GetCupUpgradeLevel() : 0, autoChance, false);
            break;
        }
        case EAction::FortressManagement: {
            ISeatPopUps* popUps = SeatPopUpsOf(Objects());
            std::shared_ptr<IFortressManagementPopUp> popUp;
            if (popUps != nullptr)
                popUp = popUps->ShowFortressManagement(GetPlayerIndex(), GetCurrentFortressIndex(), 0);
            AddPopUp(popUp);
            break;
        }
        case EAction::PayTax:
            // True means a card now asks the player, and Update follows it through
            // WaitDefenceArtifice. Otherwise the toll is paid at once, as 0 when the fortress has
            // no record.
            if (!CheckDefenceArtifice(kTimeConfliction, 0, true)) {
                const int fortress = GetCurrentFortressIndex();
                const GameFortressData* record =
                    match != nullptr ? match->GetFortressData(fortress) : nullptr;
                PayTax(fortress, record != nullptr ? record->GetTax() : 0);
            }
            break;
        case EAction::ReplaceArtifice:
            Hand().ShowReplaceQuestion(action.args[0], seat != nullptr ? seat->GetArtifice() : 0);
            break;
        case EAction::DefenceArtifice:
            if (!CheckDefenceArtifice(kTimeArtificeDefence, action.args[0], true)) {
                // The result is emptied before finishing, so values of an earlier Action are not
                // read as this one's.
                MutableResult() = Result();
                Finish(EResult::Nothing);
            }
            break;
        case EAction::UseArtifice:
            TakeDrawnArtifice();
            break;
        case EAction::Revival:
            // The next line uses GetArtifice() unchecked and relies on a true return having set
            // the card.
            if (CheckDefenceArtifice(kTimeRevival, action.args[0], false)) {
                GetArtifice()->ShowDescription();
            } else {
                MutableResult() = Result();
                Finish(EResult::Nothing);
            }
            break;
        case EAction::Casino:
            // A request left unanswered in an earlier casino visit must not block the buttons of
            // this one.
            m_casinoInputReady = true;
            AddPopUp(ShowCasinoPopUp(true));
            break;
        case EAction::Library:
            ReadBook();
            break;
        case EAction::PayOrFight:
            // If the question was already asked during the walk, that popup stays in use and no
            // second one is opened.
            if (!GetPreBattle()) ShowConflictionPopUp();
            break;
        case EAction::ChooseGeneral:
            // A card left from an earlier Action would otherwise still be driven by Update while
            // the general is chosen.
            ClearArtifice();
            ShowSelectGeneralPopUp();
            break;
        case EAction::SiegeDefence: {
            const char* text = TextManager::Instance()->GetText("popup_battledefense_siege");
            SetDefenceText(text != nullptr ? text : "");
            if (!CheckDefenceArtifice(kTimeFortressDefence, action.args[0], true)) {
                MutableResult() = Result();
                Finish(EResult::Nothing);
            }
            break;
        }
        case EAction::WarpCell:
        case EAction::UpgradeCell:
        case EAction::RecruitingCell:
            StartCellChoice();
            break;
        case EAction::RecoveryCenter:
            RecoveryCenter();
            break;
        case EAction::Volcano:
            // No wait here: the Action goes on at once and is only told whether a card was found.
            Volcano(CheckDefenceArtifice(kTimeVolcano, action.args[0], false));
            break;
        default:
            // An Action with no case here is ended, so the turn moves on.
            EndAction();
            break;
    }
}

void LocalPlayerLogic::Update(float dt) {
    // The card and the cell choice are driven before the state check below, so they keep running
    // after the seat has gone to RequestSent. The local shared_ptr keeps the card alive even if a
    // step below clears it.
    const std::shared_ptr<::Artifice> card = GetArtifice();
    if (card != nullptr) card->Update(dt);
    const int kind = GetAction().kind;
    if (GetCellInterface() != nullptr && IsCellAction(kind)) GetCellInterface()->Update(dt);
    if (GetPreBattle()) {
        // The question asked during the walk is answered to the rules engine (also when it went away),
        // whatever Action the arrival has brought meanwhile.
        const bool asked = dynamic_cast<const IFortressPayPopUp*>(m_popUp.get()) != nullptr;
        if ((asked && PopUpAnswered()) || (m_popUp == nullptr && m_answered)) AnswerPreBattle();
        // While the question belongs to the rules engine, UpdatePayOrFight must not also turn it
        // into a request. Other Actions go on below.
        if (kind == EAction::PayOrFight) return;
    }
    if (GetState() != EState::Acting) return;
    switch (kind) {
        case EAction::Throw:
            if (Objects()->Dice().GetThrowState() == IDiceBoard::kStopped) {
                IDiceBoard& dice = Objects()->Dice();
                ThrowDice(dice.IsPerfect(), dice.GetBet(), dice.GetZone());
            }
            break;
        case EAction::FortressManagement:
            UpdateFortressManagement();
            break;
        case EAction::PayTax:
        case EAction::SiegeDefence:
        case EAction::DefenceArtifice:
            if (card != nullptr) WaitDefenceArtifice();
            break;
        case EAction::ReplaceArtifice:
            if (Hand().GetState() == ArtificeEvent::kHandled) ChangeArtifice(Hand().GetReplaceAnswer());
            break;
        case EAction::UseArtifice:
            if (card != nullptr && card->GetState() == ::Artifice::kDone) {
                // 0 means the card needs nothing more and the Action is finished. Any other value
                // moves the seat out of Acting, so WaitAction is not called again in the next
                // frame.
                if (card->WaitAction(true) == 0) {
                    Finish(EResult::ArtificeFinished);
                } else {
                    SetState(EState::RequestSent);  // the card waits for the player's choice
                }
            }
            break;
        case EAction::Revival:
            if (card != nullptr && card->GetState() == ::Artifice::kDone) {
                card->Invoke();
                EndAction();
            }
            break;
        case EAction::Casino:
            UpdateCasino();
            break;
        case EAction::PayOrFight:
            UpdatePayOrFight();
            break;
        case EAction::ChooseGeneral:
            UpdateGeneral();
            break;
        case EAction::WarpCell:
        case EAction::UpgradeCell:
        case EAction::RecruitingCell: {
            const GamePlayingData* match = Match();
            // Tells the choice whether this seat belongs to the device's own user, as opposed to
            // another seat run by this class.
            UpdateCellChoice(match != nullptr && GetPlayerIndex() == match->GetLocalUserId());
            break;
        }
        default:
            break;
    }
}

void LocalPlayerLogic::UpdateCellChoice(bool local) {
    const std::shared_ptr<CellInterface> choice = GetCellInterface();
    if (choice == nullptr || choice->GetState() != CellInterface::kDescribed) return;
    // Non-zero means the choice is still to be made or answered; leaving Acting keeps this from
    // being asked again each frame.
    if (choice->WaitAction(local) != 0) {
        SetState(EState::RequestSent);
        return;
    }
    CellChoiceDone(choice->GetKind());
}

void LocalPlayerLogic::UpdateFortressManagement() {
    if (!PopUpAnswered()) return;
    const auto* popUp = dynamic_cast<const IFortressManagementPopUp*>(m_popUp.get());
    const int size = popUp != nullptr ? popUp->GetChosenSize() : -1;
    // The size is checked before the cast, so a value outside Small to XLarge never reaches
    // ManagedFortress. No popup, a cancel or a bad size leaves the fortress as it is.
    if (popUp == nullptr || popUp->IsCancelled() || size < EFortressSize::Small ||
        size > EFortressSize::XLarge) {
        Cancel();
    } else {
        ManagedFortress(GetCurrentFortressIndex(), static_cast<EFortressSize::Type>(size));
    }
    ReleasePopUp();
}

void LocalPlayerLogic::UpdatePayOrFight() {
    if (!PopUpAnswered()) return;
    const auto* popUp = dynamic_cast<const IFortressPayPopUp*>(m_popUp.get());
    // Without a popup the seat pays. Paying cancels this Action instead of starting the siege.
    if (popUp == nullptr || popUp->IsPay()) {
        Cancel();
    } else {
        SiegeBattleStart(GetCurrentFortressIndex());
    }
    ReleasePopUp();
}

void LocalPlayerLogic::UpdateGeneral() {
    if (!PopUpAnswered()) return;
    const Action& action = GetAction();
    // For the general, args[0] is the seat that starts the battle, args[1] the defender, args[2]
    // the fortress and args[3] the battle kind.
    const auto kind = static_cast<EBattle::Type>(action.args[3]);
    const int fortress = action.args[2];
    if (m_exhaustedDefender) {
        Nominate(kind, -1, fortress);
        Objects()->UI().showWait(IInGameUI::kWaitBattle);
        return;
    }
    const auto* popUp = dynamic_cast<const IBattleSelectPopUp*>(m_popUp.get());
    const GamePlayerData* seat = GetPlayerData();
    int slot =
        seat != nullptr && popUp != nullptr ? seat->GetGeneralInvenIndex(popUp->GetSelectedGeneral()) : -1;
    // A general missing from the deck gives a negative slot, which becomes 0, the first general.
    // With an empty deck or no seat data the slot stays negative.
    if (slot < 0 && seat != nullptr && !seat->GetGeneralList().empty()) {
        engine::logWarning("seat %d: the chosen general is not in the deck; the first one fights",
                           GetPlayerIndex());
        slot = 0;
    }
    // With args[0] = 0 and args[1] = 1, seat 0 sends Battle while seat 1 sends Nominate.
    if (action.args[0] == GetPlayerIndex()) {
        Battle(kind, slot, fortress);
    } else {
        Nominate(kind, slot, fortress);
    }
    ReleasePopUp();
}

// ---------------------------------------------------------------------------------------------------
// The casino

ICasinoPopUp* LocalPlayerLogic::CasinoPopUp() const {
    return dynamic_cast<ICasinoPopUp*>(m_popUp.get());
}

void LocalPlayerLogic::UpdateCasino() {
    ICasinoPopUp* casino = CasinoPopUp();
    if (PopUpAnswered()) {
        // The winnings come from the popup, so they are read before it is released; without a
        // popup they are 0.
        CasinoDone(casino != nullptr ? casino->GetWinnings() : 0);
        ReleasePopUp();
        return;
    }
    // One request at a time: a press made while a request waits for its reply stays pressed in the
    // popup (which takes no other meanwhile) and goes once the reply has come.
    if (casino == nullptr || !m_casinoInputReady) return;
    const int button = casino->GetPressedButton();
    if (button == ICasinoPopUp::kNone) return;
    // The press is taken out of the popup before sending, or the next ready frame would send it
    // again.
    casino->SetPressedButton(ICasinoPopUp::kNone);
    GameCommunicator* communicator = Communicator();
    if (communicator == nullptr) return;
    switch (button) {
        case ICasinoPopUp::kGoOn:
            communicator->StartCasino(GetPlayerIndex());
            break;
        case ICasinoPopUp::kStop:
            // Stopping travels as bowl 0; the real bowls are 1 and 2.
            communicator->SelectCasinoBowl(GetPlayerIndex(), 0);
            break;
        case ICasinoPopUp::kBowl1:
            communicator->SelectCasinoBowl(GetPlayerIndex(), 1);
            break;
        case ICasinoPopUp::kBowl2:
            communicator->SelectCasinoBowl(GetPlayerIndex(), 2);
            break;
        default:
            return;
    }
    // Reached only after a request went out. CasinoReply opens the input again when the matching
    // reply has been played.
    m_casinoInputReady = false;
}

bool LocalPlayerLogic::CasinoReply(EReply::Type kind, IReplyData* reply) {
    ICasinoPopUp* casino = CasinoPopUp();
    // Late replies are refused: the Action must still be the casino with its popup open, and the
    // seat neither Done nor Idle.
    if (GetAction().kind != EAction::Casino || casino == nullptr || !casino->IsOpen()) return false;
    if (GetState() == EState::Done || GetState() == EState::Idle) return false;
    if (kind == EReply::Cancel) {
        // A cancel counts only while the popup waits for a bowl. It stops the game without opening
        // the input again.
        if (casino->GetState() != ICasinoPopUp::kWaitBowl) return false;
        casino->Stop();
        return true;
    }
    if (!PlayCasinoReply(*casino, kind, reply)) return false;
    m_casinoInputReady = true;  // the reply came: the next press may go
    return true;
}

bool LocalPlayerLogic::UpdateCommunicationData(EReply::Type kind, IReplyData* reply) {
    // The base takes what it knows first; only what it leaves is tried as a casino reply.
    if (PlayerLogic::UpdateCommunicationData(kind, reply)) return true;
    return CasinoReply(kind, reply);
}
