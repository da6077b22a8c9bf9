#include "Common/Classes/Game/Logic/AIPlayerLogic.h"

#include <algorithm>

#include "Common/Classes/Game/Logic/AIPlayerLogicState.h"
#include "Common/Classes/Game/Logic/Artifice/Artifice.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeEvent.h"
#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/PolicyTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"

namespace {

// Invocation times.
constexpr int kTimeRevival = 5;

}  // namespace

int AIPlayerLogic::ClampLevel(int level) {
    if (level >= EAIPlayer::Idiot && level < EAIPlayer::Count) return level;
    const int clamped = std::clamp(level, static_cast<int>(EAIPlayer::Idiot), EAIPlayer::Count - 1);
    engine::logWarning("computer seat: policy level %d does not exist; level %d plays", level, clamped);
    return clamped;
}

int AIPlayerLogic::LevelFromStageColumn(int column) {
    return ClampLevel(column - 1);
}

AIPlayerLogic::AIPlayerLogic(int level, _GAMEOBJECT_SET* objects, ArtificeEvent& hand)
    : PlayerLogic(objects, hand), m_level(ClampLevel(level)), m_tables(&DataPolicyTables::Shared()) {
    FillAILogicState();
}

AIPlayerLogic::~AIPlayerLogic() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void AIPlayerLogic::FillAILogicState() {
    m_policies.clear();
    m_policies.reserve(EAIPlayer::Count);
    m_policies.push_back(std::make_shared<IdiotAIPlayerLogicState>(this));
    m_policies.push_back(std::make_shared<SmartAIPlayerLogicState>(this));
    m_policies.push_back(std::make_shared<TutorialAIPlayerLogicState>(this));
    m_policies.push_back(std::make_shared<GeniusAIPlayerLogicState>(this));
}

std::shared_ptr<AIPlayerLogicState> AIPlayerLogic::CurrentAIPlayerLogicState() const {
    return m_policies[static_cast<std::size_t>(m_level)];
}

void AIPlayerLogic::SetPolicyTables(const IPolicyTables* tables) {
    m_tables = tables != nullptr ? tables : &DataPolicyTables::Shared();
}

void AIPlayerLogic::Clear() {
    PlayerLogic::Clear();
    ReleasePopUp();
}

// ---------------------------------------------------------------------------------------------------
// Operations of the policies

void AIPlayerLogic::CheckArtifice() {
    if (TakeDrawnArtifice()) SetState(EState::RequestSent);
}

// ---------------------------------------------------------------------------------------------------
// Actions

void AIPlayerLogic::Progress(const Action& action) {
    SetState(EState::Acting);
    SetAction(action);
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
            OpenCasino();
            break;
        case EAction::Library:
            ReadBook();
            break;
        case EAction::WarpCell:
        case EAction::UpgradeCell:
        case EAction::RecruitingCell:
            if (GetCellInterface() == nullptr) {
                engine::logWarning("computer seat %d: cell action %d without its choice; it rests",
                                   GetPlayerIndex(), action.kind);
                Cancel();
                break;
            }
            GetCellInterface()->ShowDescription();
            if (action.kind != EAction::UpgradeCell) SetState(EState::RequestSent);
            break;
        case EAction::RecoveryCenter:
            RecoveryCenter();
            break;
        default:
            EndAction();
            break;
    }
}

void AIPlayerLogic::Update(float dt) {
    const std::shared_ptr<::Artifice> card = GetArtifice();
    if (card != nullptr) card->Update(dt);
    if (CurrentAIPlayerLogicState()->FollowUp(GetAction().kind)) return;
    switch (GetAction().kind) {
        case EAction::Revival:
            if (card != nullptr) {
                card->Update(dt);  // the description runs at twice the frame time
                if (card->GetState() == ::Artifice::kDone) {
                    card->Invoke();
                    EndAction();
                }
            }
            break;
        case EAction::Casino:
            UpdateCasino();
            break;
        case EAction::WarpCell:
        case EAction::UpgradeCell:
        case EAction::RecruitingCell:
            UpdateCellChoice(dt);
            break;
        default:
            break;
    }
}

void AIPlayerLogic::UpdateCellChoice(float dt) {
    const std::shared_ptr<CellInterface> choice = GetCellInterface();
    if (choice == nullptr) return;
    choice->Update(dt);
    if (choice->GetState() != CellInterface::kDescribed) return;
    if (choice->WaitAction(false) == 0) {
        // A computer seat reports 1 for the upgrade cell and 0 for the warp and recruiting cells.
        CellChoiceDone(choice->GetKind() == ECellInterface::Upgrade ? 1 : 0);
        return;
    }
    if (choice->IsChosen()) {
        SetState(EState::RequestSent);  // the choice already sent its answer
        return;
    }
    AIPlayerLogicState& policy = *CurrentAIPlayerLogicState();
    switch (choice->GetKind()) {
        case ECellInterface::Warp:
            policy.Warp();
            break;
        case ECellInterface::Upgrade:
            policy.Upgrade();
            break;
        default:
            policy.Recruiting();
            break;
    }
    SetState(EState::RequestSent);
}

// ---------------------------------------------------------------------------------------------------
// The hidden casino

void AIPlayerLogic::OpenCasino() {
    ReleasePopUp();
    std::shared_ptr<ICasinoPopUp> casino = ShowCasinoPopUp(false);
    SetState(EState::RequestSent);
    if (casino == nullptr) {
        engine::logWarning("computer seat %d: the casino could not be shown; nothing is won",
                           GetPlayerIndex());
        CurrentAIPlayerLogicState()->CasinoEnd();
        CasinoDone(0);
        return;
    }
    AddPopUp(casino);
    const GamePlayingData* match = Match();
    if (match == nullptr || GetPlayerIndex() != match->GetLocalUserId()) {
        m_casino.Get()->SetHidden(true);
        Objects()->UI().doNotification("1");
    }
}

void AIPlayerLogic::UpdateCasino() {
    ICasinoPopUp* casino = m_casino.Get().get();
    if (casino == nullptr) return;
    if (m_casino.IsOver()) {
        const int winnings = casino->GetWinnings();
        CurrentAIPlayerLogicState()->CasinoEnd();
        CasinoDone(winnings);
        ReleasePopUp();
        return;
    }
    CurrentAIPlayerLogicState()->CasinoUpdate(casino);
}

void AIPlayerLogic::AddPopUp(std::shared_ptr<ICasinoPopUp> popUp) {
    m_casino.Hold(std::move(popUp));
    engine::NotificationCenter::getInstance().removeObserver(this, "PopUp");
    engine::NotificationCenter::getInstance().addObserver(this, &AIPlayerLogic::DoNotification, "PopUp");
}

void AIPlayerLogic::ReleasePopUp() {
    engine::NotificationCenter::getInstance().removeObserver(this, "PopUp");
    m_casino.Release(true);
}

void AIPlayerLogic::DoNotification(engine::Ref* payload) {
    m_casino.Hear(payload);
}

bool AIPlayerLogic::UpdateCommunicationData(EReply::Type kind, IReplyData* reply) {
    if (PlayerLogic::UpdateCommunicationData(kind, reply)) return true;
    if (GetAction().kind != EAction::Casino || m_casino.Get() == nullptr) return false;
    if (GetState() == EState::Done || GetState() == EState::Idle) return false;
    return PlayCasinoReply(*m_casino.Get(), kind, reply);
}
