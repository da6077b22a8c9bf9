/*
 * Carries one artifice card through a use as a small state machine: presentation, an optional
 * popup, a timed result and finally kDone. The base operations finish at once, so a card class
 * overrides the steps where it needs a choice or a delay, and Update later moves it out of
 * kChoosing or kInvoking. Match data, pieces, panels and popups are reached through the bound
 * writer and object set, with fallbacks while these are unset. Card objects are reused, so Clear
 * has to run before the next user is set.
 */
#include "Common/Classes/Game/Logic/Artifice/Artifice.h"

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"
#include "Common/Classes/Game/Logic/DiceEvent.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Engine/Base/NotificationCenter.h"

namespace {

constexpr const char* kPopUpNotification = "PopUp";

// Stands in while no object set is bound, so that Objects can return a reference; it is built on
// the first call and then kept.
const _GAMEOBJECT_SET& EmptySet() {
    static const _GAMEOBJECT_SET set;
    return set;
}

// Cards listed here keep the short bubble even for the local user; any other id gets the long one
// there.
bool ShortDescription(int id) {
    switch (id) {
        case EArtifice::Invalidate:
        case EArtifice::Impregnable:
        case EArtifice::Bluff:
        case EArtifice::Prosperity:
        case EArtifice::Recovery:
        case EArtifice::Revival:
        case EArtifice::AbsoluteDefence:
            return true;
        default:
            return false;
    }
}

}  // namespace

Artifice::Artifice(int id) : m_id(id) {}

// Observers are registered with a plain pointer to this card, so they must be gone before the
// object is.
Artifice::~Artifice() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

// ---------------------------------------------------------------------------------------------------
// The match's parts

const _GAMEOBJECT_SET& Artifice::Objects() const {
    return m_objects != nullptr ? *m_objects : EmptySet();
}

const IArtificeTables& Artifice::Tables() const {
    return m_tables != nullptr ? *m_tables : IArtificeTables::Default();
}

// The writer's match wins; the session is asked only when the writer is unset or has no playing
// data.
GamePlayingData* Artifice::Match() const {
    if (m_writer != nullptr && m_writer->GetPlayingData() != nullptr) return m_writer->GetPlayingData().get();
    return Objects().Session().GetPlayingData();
}

MapLogic* Artifice::Board() const {
    return Objects().mapLogic;
}

GameCommunicator* Artifice::Communicator() const {
    return Objects().Session().GetGameCommunicator();
}

const GamePlayerData* Artifice::PlayerData(int player) const {
    const GamePlayingData* match = Match();
    return match != nullptr ? match->GetPlayerData(player) : nullptr;
}

// User 0 means that no seat uses the card, as Clear leaves it, so a cleared card never counts as
// local.
bool Artifice::IsLocalUser() const {
    const GamePlayingData* match = Match();
    return match != nullptr && m_user != 0 && match->GetLocalUserId() == m_user;
}

int Artifice::CurrentPlayer() const {
    const GamePlayingData* match = Match();
    return match != nullptr ? match->GetCurrentPlayerIndex() : 0;
}

bool Artifice::IsTutorial() const {
    return Objects().Session().GetGameType() == IGameSession::EGameType::Tutorial;
}

const _ARTIFICE_DATA* Artifice::GetArtificeData() const {
    return Tables().GetArtifice(m_id);
}

// ---------------------------------------------------------------------------------------------------
// Life cycle

void Artifice::Clear() {
    // This also ends the observation of "PopUp". The parts bound by the hand and the invocation
    // time keep their values through a clear.
    ReleasePopUp();
    m_state = kIdle;
    m_answer = kAnswerNone;
    m_user = 0;
    m_target = 0;
    m_elapsed = 0.0f;
    m_enabled = true;
    m_limitTarget = 0;
    m_chooseDone = false;
}

// For example, the local user gets 10 seconds for Warp but 3.5 for Bluff, and another seat gets
// 3.5 for either.
float Artifice::GetDescriptionSeconds() const {
    return IsLocalUser() && !ShortDescription(m_id) ? kLongDescription : kShortDescription;
}

void Artifice::PresentCard(float seconds) {
    Objects().UI().showSpeechArtifice(m_user, m_id, seconds);
    Objects().Pieces().ActiveArtifice(m_user, m_id);
}

void Artifice::ShowDescription() {
    PresentCard(GetDescriptionSeconds());
    m_state = kDone;
}

void Artifice::ShowSpeech() {
    if (!IsLocalUser()) {
        ShowDescription();
        return;
    }
    ReleasePopUp();
    const GamePlayerData* seat = PlayerData(m_user);
    // The alert closes itself when its animation ends; the card keeps no hold on it.
    Objects().PopUps().ShowArtificeAlert(m_id, seat != nullptr ? seat->GetLordData().GetLordID() : 0);
    // One more throw cuts the bubble to 3.5 seconds even for a card that would show for 10;
    // without a dice event the usual length applies.
    const bool oneMore = m_diceEvent != nullptr && m_diceEvent->IsOneMore();
    PresentCard(oneMore ? kShortDescription : GetDescriptionSeconds());
    m_state = kDone;
}

void Artifice::Update(float dt) {
    switch (m_state) {
        case kChoosing:
            // A popup that is gone counts as closed, so the turn cannot hang on it. The answer
            // must be read before ReleasePopUp drops the popup, and it is No when there is no
            // question popup to read.
            if (m_popUp.Get() == nullptr || m_popUp.IsOver()) {
                const auto* question = dynamic_cast<const IMatchQuestionPopUp*>(m_popUp.Get().get());
                m_answer = question != nullptr ? question->GetAnswer() : kAnswerNo;
                ReleasePopUp();
                m_state = kDone;
            }
            break;
        case kInvoking:
            m_elapsed += dt;
            // With the base time of 1 second and frames of 0.25, the sum reaches 1.0 on the fourth
            // call and the card is done in that same call.
            if (m_elapsed >= GetInvokeTime()) {
                ReleasePopUp();
                m_state = kDone;
            }
            break;
        default:
            break;
    }
}

int Artifice::WaitAction(bool /*local*/) {
    m_state = kDone;
    return 0;
}

void Artifice::Invoke() {
    m_state = kDone;
}

void Artifice::Cancel() {
    m_state = kDone;
}

void Artifice::UpdateFromReplyData(EReply::Type /*kind*/, IReplyData* /*reply*/) {}

void Artifice::ShowQuestion(const std::string& /*text*/, int /*id*/) {
    m_answer = kAnswerNo;
    m_state = kDone;
}

void Artifice::StartInvoking() {
    m_elapsed = 0.0f;
    m_state = kInvoking;
}

void Artifice::SendRest() {
    if (GameCommunicator* communicator = Communicator()) communicator->Rest(m_user);
}

// ---------------------------------------------------------------------------------------------------
// Popups

bool Artifice::HoldPopUp(std::shared_ptr<IMatchPopUp> popUp) {
    // Letting go of the previous popup first keeps this card from being registered twice for
    // "PopUp".
    ReleasePopUp();
    if (popUp == nullptr) return false;
    m_popUp.Hold(std::move(popUp));
    engine::NotificationCenter::getInstance().addObserver(this, &Artifice::DoNotification,
                                                          kPopUpNotification);
    return true;
}

bool Artifice::IsHeldPopUpClosed() const {
    return m_popUp.IsOver();
}

void Artifice::DoNotification(engine::Ref* payload) {
    m_popUp.Hear(payload);
}

void Artifice::ReleasePopUp() {
    // The held popup is the sign that an observer was added, so this test has to come before the
    // release below.
    if (m_popUp.Get() != nullptr)
        engine::NotificationCenter::getInstance().removeObserver(this, kPopUpNotification);
    m_popUp.Release(false);
}
