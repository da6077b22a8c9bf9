/*
 * Plays the part of a seat whose decisions arrive as server replies. Progress starts an action: it
 * shows what can be shown locally, then finishes at once or leaves the seat open for a reply.
 * Update carries the running card, cell choice or casino forward over time, and
 * UpdateCommunicationData takes the replies, offering them to PlayerLogic first and handling the
 * casino ones itself. The action kind and the state tie the three together: finishing clears the
 * action and turns further replies away.
 */
#include "Common/Classes/Game/Logic/NetworkPlayerLogic.h"

#include <cstdlib>
#include <string>

#include "Common/Classes/Data/DataCalculator.h"
#include "Common/Classes/Game/Logic/Artifice/Artifice.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeEvent.h"
#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"

namespace {

// Invocation times of the defences a remote seat may have used.
constexpr int kTimeArtificeDefence = 1;
constexpr int kTimeFortressDefence = 2;
constexpr int kTimeConfliction = 3;
constexpr int kTimeRevival = 5;
constexpr int kTimeVolcanoDefence = 7;
constexpr int kTimeImmediately = 0;
// Second try of UseArtifice: the hand is asked at this time only when kTimeImmediately yields no
// card.
constexpr int kTimeAfterAction = 4;

}  // namespace

NetworkPlayerLogic::NetworkPlayerLogic(_GAMEOBJECT_SET* objects, ArtificeEvent& hand)
    : PlayerLogic(objects, hand) {
    engine::NotificationCenter::getInstance().addObserver(this, &NetworkPlayerLogic::DoNotification, "PopUp");
}

NetworkPlayerLogic::~NetworkPlayerLogic() {
    // The centre was given a raw pointer to this object, which must not stay registered once the
    // object is gone.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void NetworkPlayerLogic::Clear() {
    PlayerLogic::Clear();
    m_cardWaiting = false;
    ReleaseCasino();
}

// Popup and answer flag go together, so an answer given to one casino cannot end the next.
void NetworkPlayerLogic::ReleaseCasino() {
    m_casino.reset();
    m_answered = false;
}

// The payload is a decimal number as text, and the casino counts as answered by its code plus one:
// with code 7, "8" sets the flag and "7" does not. Nothing finishes here; Update acts on the flag
// when it next runs.
void NetworkPlayerLogic::DoNotification(engine::Ref* payload) {
    const auto* text = dynamic_cast<const engine::String*>(payload);
    if (text == nullptr || m_casino == nullptr) return;
    char* end = nullptr;
    const long value = std::strtol(text->getCString(), &end, 10);
    // strtol leaves end at the start when it finds no number; without this test such text would
    // count as 0.
    if (end == text->getCString()) return;
    if (value == static_cast<long>(m_casino->GetPopUpCode()) + 1) m_answered = true;
}

void NetworkPlayerLogic::Progress(const Action& action) {
    SetState(EState::Acting);
    SetAction(action);
    const GamePlayerData* seat = GetPlayerData();
    switch (action.kind) {
        case EAction::Throw: {
            const GameLordData lord = seat != nullptr ? seat->GetLordData() : GameLordData();
            Objects()->Dice().Show(GetPlayerIndex(), false,
                                   static_cast<float>(lord.GetDiceControllBonusRate()),
                                   seat != nullptr ? seat->GetCupID() : 0,
                                   seat != nullptr ? seat->GetCupUpgradeLevel() : 0, 0, false);
            SetState(EState::Done);
            break;
        }
        case EAction::FortressManagement:
        case EAction::ReplaceArtifice:
        case EAction::Library:
        case EAction::PayOrFight:
        case EAction::ChooseGeneral:
            // No request leaves from here. RequestSent just keeps the seat open for the reply, as
            // the base turns replies away in Idle and Done.
            SetState(EState::RequestSent);
            break;
        case EAction::PayTax:
            // The seat's own client asks its player about any card of its hand that may answer a toll,
            // the absolute defence as well as the bluff, while the throw's flag names the bluff alone:
            // the seat waits for that answer (a used card waives the toll, a declined one pays it)
            // whenever its hand holds such a card.
            if (CheckVolcanoDefenceArtifice(kTimeConfliction)) {
                // IsDone also asks for a card in kDone. This card is neither shown nor invoked
                // here, so it is closed now, and the seat is done as soon as the reply sets the
                // state.
                GetArtifice()->SetState(::Artifice::kDone);
                SetState(EState::RequestSent);
            } else {
                // With no card to ask about, the toll is settled without a reply; a missing match
                // or fortress record makes it 0.
                const int fortress = GetCurrentFortressIndex();
                const GamePlayingData* match = Match();
                const GameFortressData* record =
                    match != nullptr ? match->GetFortressData(fortress) : nullptr;
                PayTax(fortress, record != nullptr ? record->GetTax() : 0);
            }
            break;
        case EAction::DefenceArtifice:
        case EAction::SiegeDefence:
            if (CheckVolcanoDefenceArtifice(action.kind == EAction::DefenceArtifice ? kTimeArtificeDefence
                                                                                    : kTimeFortressDefence)) {
                GetArtifice()->SetState(::Artifice::kDone);
            }
            SetState(EState::RequestSent);
            break;
        case EAction::UseArtifice: {
            std::shared_ptr<::Artifice> card = Hand().Use(GetPlayerIndex(), action.args[0], kTimeImmediately);
            if (card == nullptr) card = Hand().Use(GetPlayerIndex(), action.args[0], kTimeAfterAction);
            SetArtifice(card);
            // A flag left from an earlier card would keep Update from asking this one whether it
            // waits.
            m_cardWaiting = false;
            if (card != nullptr) card->ShowDescription();
            SetState(EState::RequestSent);
            break;
        }
        case EAction::Revival:
            if (CheckDefenceArtifice(kTimeRevival, action.args[0], false)) {
                // The state stays Acting; Update invokes the card and finishes once it reaches
                // kDone.
                GetArtifice()->ShowDescription();
            } else {
                // Finish writes only the kind of the result, so older values are cleared first.
                MutableResult() = Result();
                Finish(EResult::Nothing);
            }
            break;
        case EAction::Casino: {
            const int lordId = seat != nullptr ? seat->GetLordData().GetLordID() : 0;
            m_answered = false;
            m_casino = Objects()->PopUps().ShowCasino(false, Objects()->Tables().GetLordResourceName(lordId),
                                                      GetCasinoHint());
            const GamePlayingData* match = Match();
            if (m_casino != nullptr && (match == nullptr || GetPlayerIndex() != match->GetLocalUserId())) {
                m_casino->SetHidden(true);
                Objects()->UI().doNotification("1");
            }
            SetState(EState::RequestSent);
            break;
        }
        case EAction::WarpCell:
        case EAction::UpgradeCell:
        case EAction::RecruitingCell:
            if (GetCellInterface() != nullptr) {
                GetCellInterface()->ShowDescription();
            } else {
                Finish(EResult::Nothing);
            }
            break;
        case EAction::RecoveryCenter:
            RecoveryCenter();
            break;
        case EAction::Volcano:
            // The check stores the card before Volcano runs, which then closes it and reports 1
            // for a card found, 0 for none.
            Volcano(CheckDefenceArtifice(kTimeVolcanoDefence, action.args[0], false));
            break;
        default:
            SetState(EState::Done);
            SetAction(Action());
            break;
    }
}

void NetworkPlayerLogic::Update(float dt) {
    const std::shared_ptr<::Artifice>& card = GetArtifice();
    if (card != nullptr) card->Update(dt);
    const std::shared_ptr<CellInterface>& choice = GetCellInterface();
    const int action = GetAction().kind;
    if (choice != nullptr && (action == EAction::WarpCell || action == EAction::UpgradeCell ||
                              action == EAction::RecruitingCell)) {
        choice->Update(dt);
    }
    switch (action) {
        case EAction::UseArtifice:
            // Once its description is shown, a card that asks its user for a choice waits, as the user's
            // own client does, for the outcome of that choice (its reply finishes the action); one that
            // asks for nothing is over.
            if (card != nullptr && card->GetState() == ::Artifice::kDone && GetState() != EState::Done &&
                !m_cardWaiting) {
                // WaitAction is asked once per card: 0 ends the action here, anything else sets
                // m_cardWaiting, and the base finishes the action when the reply comes.
                if (card->WaitAction(false) == 0) {
                    Finish(EResult::ArtificeFinished);
                } else {
                    m_cardWaiting = true;
                }
            }
            break;
        case EAction::Revival:
            if (card != nullptr && card->GetState() == ::Artifice::kDone) {
                // Finish clears the action, so Invoke does not run again on the next update.
                card->Invoke();
                Finish(EResult::Nothing);
            }
            break;
        case EAction::Casino:
            if (m_casino != nullptr && (m_answered || !m_casino->IsOpen())) {
                // Read before ReleaseCasino drops the popup.
                int reward = m_casino->GetWinnings();
                const GamePlayerData* seat = GetPlayerData();
                if (reward > 0 && seat != nullptr) {
                    // With winnings of 1000 and a bonus of 20 this asks for 120 percent of 1000.
                    // Winnings of 0 skip it.
                    reward = DataCalculator::Data.GetValueFromPercent(
                        reward, 100 + seat->GetLordData().GetCasinoBonus());
                }
                ReleaseCasino();
                MutableResult() = Result();
                MutableResult().value1 = reward;
                Finish(EResult::Casino);
            } else if (m_casino == nullptr && GetState() == EState::RequestSent) {
                MutableResult() = Result();
                Finish(EResult::Casino);  // no casino could be shown: nothing won
            }
            break;
        case EAction::WarpCell:
        case EAction::UpgradeCell:
        case EAction::RecruitingCell:
            if (choice != nullptr && choice->GetState() == CellInterface::kDescribed) {
                // A nonzero answer means that the outcome is still to come by reply; zero ends the
                // action and reports the kind of the choice as value1.
                if (choice->WaitAction(false) != 0) {
                    SetState(EState::RequestSent);
                } else {
                    Objects()->UI().hideSpeech(GetPlayerIndex());
                    MutableResult() = Result();
                    MutableResult().value1 = choice->GetKind();
                    Finish(EResult::CellChoiceDone);
                }
            }
            break;
        default:
            break;
    }
}

bool NetworkPlayerLogic::UpdateCommunicationData(EReply::Type kind, IReplyData* reply) {
    // The base refuses CasinoStart and Casino, so those come through to the code below; a true
    // from it means the reply is already taken.
    if (PlayerLogic::UpdateCommunicationData(kind, reply)) return true;
    if (GetAction().kind != EAction::Casino || m_casino == nullptr) return false;
    if (GetState() == EState::Done || GetState() == EState::Idle) return false;
    if (kind == EReply::CasinoStart) {
        // The popup is not ready for a start yet; false leaves the reply untaken.
        if (m_casino->GetState() != ICasinoPopUp::kWaitGoOnOrStop) return false;
        m_casino->Start();
        return true;
    }
    if (kind == EReply::Casino) {
        if (m_casino->GetState() != ICasinoPopUp::kWaitBowl &&
            m_casino->GetState() != ICasinoPopUp::kWaitGoOnOrStop)
            return false;
        if (!IsMeantForThisSeat(kind, reply)) return false;
        const auto* casino = dynamic_cast<const CasinoReplyData*>(reply);
        if (casino == nullptr) return false;
        // The outcome is handed over before the popup is told to move on.
        m_casino->SetWinningBowl(casino->winningBowl);
        m_casino->SetPlayer(casino->player);
        m_casino->SetNextHint(casino->hint);
        if (casino->bowl == 1) {
            m_casino->Bowl1();
        } else if (casino->bowl == 2) {
            m_casino->Bowl2();
        } else {
            // Any bowl other than 1 or 2 ends the game, for instance 0.
            m_casino->Stop();
        }
        return true;
    }
    return false;
}
