/*
 * Lets a policy object play the local seat while the session has automatic dice on, and hands the
 * seat back to LocalPlayerLogic while it is off. Progress reads that setting once per Action into
 * m_automatic, and Update and DoNotification follow the stored value, so a switch in mid-Action
 * takes effect with the next one. In automatic play the policy is asked first, through Decide and
 * then FollowUp; what it does not take falls to the switches here, which still call it for casino
 * and cell choices.
 */
#include "Common/Classes/Game/Logic/LocalPlayerLogicWithAI.h"

#include <algorithm>

#include "Common/Classes/Game/Logic/Artifice/Artifice.h"
#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Common/Classes/Game/Logic/AutoLocalPlayerLogicState.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/PopUpWait.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Engine/Base/Log.h"

namespace {

// Holds the same value as the constant of this name in LocalPlayerLogic.cpp; the two have to
// change together.
constexpr int kTimeRevival = 5;

}  // namespace

LocalPlayerLogicWithAI::LocalPlayerLogicWithAI(int policy, _GAMEOBJECT_SET* objects, ArtificeEvent& hand)
    : LocalPlayerLogic(objects, hand), m_policy(0) {
    // Any other policy number is logged and otherwise ignored: m_policy stays 0, the basic one.
    if (policy != EAIPlayer::Basic) {
        engine::logWarning("local seat: automatic-play policy %d does not exist; the basic one plays",
                           policy);
    }
    // Must run before the first Progress, because CurrentAIPlayerLogicState indexes the list
    // without a check.
    FillAILogicState();
    m_automatic = true;
}

LocalPlayerLogicWithAI::~LocalPlayerLogicWithAI() = default;

void LocalPlayerLogicWithAI::FillAILogicState() {
    // Emptied first, so that calling this again does not leave old policies in the list. The
    // position in the list is the number m_policy selects.
    m_policies.clear();
    m_policies.push_back(std::make_shared<BasicAutoLocalPlayerLogicState>(this));
}

std::shared_ptr<AutoLocalPlayerLogicState> LocalPlayerLogicWithAI::CurrentAIPlayerLogicState() const {
    return m_policies[static_cast<std::size_t>(m_policy)];
}

// ---------------------------------------------------------------------------------------------------
// Operations of the policy

void LocalPlayerLogicWithAI::CheckArtifice() {
    TakeDrawnArtifice();
}

// ---------------------------------------------------------------------------------------------------
// Actions

void LocalPlayerLogicWithAI::DoNotification(engine::Ref* payload) {
    if (!m_automatic) {
        LocalPlayerLogic::DoNotification(payload);
        return;
    }
    // Only marks the popup answered; Update reads the result. Unlike the base, no pre-battle
    // answer is sent from here.
    if (GetPopUp() != nullptr && IsCloseNumberOf(payload, GetPopUp()->GetPopUpCode())) SetAnswered(true);
}

bool LocalPlayerLogicWithAI::AsksBeforeArrival() const {
    // Asks the session directly, since m_automatic still holds the value of the last Action while
    // the piece walks.
    return !Objects()->Session().IsAutoDice();
}

void LocalPlayerLogicWithAI::Progress(const Action& action) {
    m_automatic = Objects()->Session().IsAutoDice();
    if (!m_automatic) {
        LocalPlayerLogic::Progress(action);
        return;
    }
    // Unlike the base, this drops a held popup even when a pre-battle question is pending.
    ReleasePopUp();
    SetAnswered(false);
    SetState(EState::Acting);
    SetAction(action);
    // True means the policy has dealt with the Action; the switch is for the rest.
    if (CurrentAIPlayerLogicState()->Decide(action.kind)) return;
    switch (action.kind) {
        case EAction::Revival:
            if (CheckVolcanoDefenceArtifice(kTimeRevival)) {
                GetArtifice()->ShowDescription();
            } else {
                MutableResult() = Result();
                Finish(EResult::Nothing);
            }
            break;
        case EAction::Casino:
            // A person's casino passes true here. With false the popup is played by the policy,
            // through CasinoUpdate.
            AddPopUp(ShowCasinoPopUp(false));
            break;
        case EAction::Library:
            ReadBook();
            break;
        case EAction::WarpCell:
        case EAction::UpgradeCell:
        case EAction::RecruitingCell:
            StartCellChoice();
            break;
        case EAction::RecoveryCenter:
            RecoveryCenter();
            break;
        default:
            EndAction();
            break;
    }
}

void LocalPlayerLogicWithAI::Update(float dt) {
    if (!m_automatic) {
        LocalPlayerLogic::Update(dt);
        return;
    }
    const std::shared_ptr<::Artifice> card = GetArtifice();
    if (card != nullptr) card->Update(dt);
    const int kind = GetAction().kind;
    const std::shared_ptr<CellInterface> choice = GetCellInterface();
    const bool cellAction =
        kind == EAction::WarpCell || kind == EAction::UpgradeCell || kind == EAction::RecruitingCell;
    if (choice != nullptr && cellAction) choice->Update(dt);
    if (GetState() != EState::Acting) return;
    // The reference outlives the returned shared_ptr because m_policies holds the policy too.
    // Refilling that list during this call would leave it dangling.
    AutoLocalPlayerLogicState& policy = *CurrentAIPlayerLogicState();
    if (policy.FollowUp(kind)) return;
    switch (kind) {
        case EAction::Revival:
            if (card != nullptr && card->GetState() == ::Artifice::kDone) {
                card->Invoke();
                EndAction();
            }
            break;
        case EAction::Casino:
            // A popup that could not be shown counts as answered, so the casino then ends at once
            // with winnings of 0. The winnings are read before the release.
            if (PopUpAnswered()) {
                const ICasinoPopUp* casino = CasinoPopUp();
                policy.CasinoEnd();
                CasinoDone(casino != nullptr ? casino->GetWinnings() : 0);
                ReleasePopUp();
            } else {
                policy.CasinoUpdate(CasinoPopUp());
            }
            break;
        case EAction::WarpCell:
        case EAction::UpgradeCell:
        case EAction::RecruitingCell:
            if (choice == nullptr || choice->GetState() != CellInterface::kDescribed) break;
            if (choice->WaitAction(false) == 0) {
                CellChoiceDone(choice->GetKind());
                break;
            }
            // The policy picks a cell only if none is chosen yet, so an earlier pick is not
            // replaced.
            if (!choice->IsChosen()) {
                if (kind == EAction::WarpCell) {
                    policy.Warp();
                } else if (kind == EAction::UpgradeCell) {
                    policy.Upgrade();
                } else {
                    policy.Recruiting();
                }
            }
            // Leaving Acting keeps later frames from choosing again while the reply is awaited.
            SetState(EState::RequestSent);
            break;
        default:
            break;
    }
}
