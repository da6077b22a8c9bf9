/*
 * Owns the shared card objects of a match and runs the draw of a card as a short state machine.
 * Initialize builds the cards, and Use hands one out after checking the moment and wiping its last
 * use. Obtain either stores a drawn defence card through the writer or leaves the hand in
 * kReplacePending, from where the caller opens the question with ShowReplaceQuestion. Update then
 * collects the answer and returns to idle by way of kHandled. The hand only reports the answer to
 * the question; it does not itself swap the stored card.
 */
#include "Common/Classes/Game/Logic/Artifice/ArtificeEvent.h"

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"
#include "Common/Classes/Game/Logic/Artifice/DefenceArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/DegradeFortressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/OffenceArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/SupportArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/SwapFortressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/TakeFortressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/UpgradeFotressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/WarpArtifice.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"

namespace {

constexpr const char* kPopUpNotification = "PopUp";
constexpr const char* kReplaceQuestionKey = "artifice_replace_question";

// The class of each id.
std::shared_ptr<Artifice> MakeArtifice(int id) {
    // Each id from 1 to kArtificeCount needs a case here, because Initialize uses the returned
    // card without testing it for null.
    switch (id) {
        case EArtifice::Invalidate:
            return std::make_shared<InvalidateArtifice>();
        case EArtifice::Impregnable:
            return std::make_shared<ImpregnableArtifice>();
        case EArtifice::Bluff:
            return std::make_shared<BluffArtifice>();
        case EArtifice::Warp:
            return std::make_shared<WarpArtifice>();
        case EArtifice::Prosperity:
            return std::make_shared<ProsperityArtifice>();
        case EArtifice::Recovery:
            return std::make_shared<RecoveryArtifice>();
        case EArtifice::Steal:
            return std::make_shared<StealArtifice>();
        case EArtifice::GeneralDisease:
            return std::make_shared<GeneralDiseaseArtifice>();
        case EArtifice::PassOut:
            return std::make_shared<PassOutArtifice>();
        case EArtifice::TakeFortress:
            return std::make_shared<TakeFortressArtifice>();
        case EArtifice::UpgradeFortress:
            return std::make_shared<UpgradeFotressArtifice>();
        case EArtifice::SwapFortress:
            return std::make_shared<SwapFortressArtifice>();
        case EArtifice::Revival:
            return std::make_shared<RevivalArtifice>();
        case EArtifice::DegradeFortress:
            return std::make_shared<DegradeFortressArtifice>();
        case EArtifice::AbsoluteDefence:
            return std::make_shared<AbsoluteDefenceArtifice>();
        case EArtifice::Fireguard:
            return std::make_shared<FireguardArtifice>();
        case EArtifice::StartSoldierBonus:
            return std::make_shared<StartSoldierBonusArtifice>();
        default:
            return nullptr;
    }
}

// Fallback for a hand without bound objects, which lets the presentation code work with a
// reference in either case.
const _GAMEOBJECT_SET& EmptySet() {
    static const _GAMEOBJECT_SET set;
    return set;
}

}  // namespace

// The "PopUp" observer refers to this hand by plain pointer and must not outlive it.
ArtificeEvent::~ArtificeEvent() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

const IArtificeTables& ArtificeEvent::Tables() const {
    return m_tables != nullptr ? *m_tables : IArtificeTables::Default();
}

// Same order as in the cards: the writer's match first, then the session's. The result is null
// when neither source is bound, so callers test it.
GamePlayingData* ArtificeEvent::Match() const {
    if (m_writer != nullptr && m_writer->GetPlayingData() != nullptr) return m_writer->GetPlayingData().get();
    return m_objects != nullptr ? m_objects->Session().GetPlayingData() : nullptr;
}

void ArtificeEvent::Initialize(std::shared_ptr<WritableGameDataAccessor> writer) {
    m_writer = std::move(writer);
    m_artifices.clear();
    m_artifices.reserve(kArtificeCount);
    // Ids start at 1 and the cards are stored in that order, which GetArtifice relies on when it
    // takes id - 1 as the index. The objects, tables and dice event may be set before or after
    // this call: earlier values are passed on here, later ones by the setters' own loops.
    for (int id = 1; id <= kArtificeCount; ++id) {
        std::shared_ptr<Artifice> card = MakeArtifice(id);
        card->SetWriter(m_writer);
        card->SetGameObjectSet(m_objects);
        card->SetTables(m_tables);
        card->SetDiceEvent(m_diceEvent);
        m_artifices.push_back(std::move(card));
    }
}

void ArtificeEvent::SetGameObjectSet(const _GAMEOBJECT_SET* set) {
    m_objects = set;
    for (const auto& card : m_artifices)
        card->SetGameObjectSet(set);
}

void ArtificeEvent::SetTables(const IArtificeTables* tables) {
    m_tables = tables;
    for (const auto& card : m_artifices)
        card->SetTables(tables);
}

void ArtificeEvent::SetDiceEvent(const DiceEvent* diceEvent) {
    m_diceEvent = diceEvent;
    for (const auto& card : m_artifices)
        card->SetDiceEvent(diceEvent);
}

void ArtificeEvent::Destroy() {
    Clear();
    // Others may still hold a shared pointer to a card, so each one is cleared, which closes its
    // popup wait, and not merely dropped from the list.
    for (const auto& card : m_artifices)
        card->Clear();
    m_artifices.clear();
    m_writer.reset();
}

void ArtificeEvent::Clear() {
    ReleasePopUp();
    m_state = kIdle;
    // A yes from an earlier question must not be taken as the answer to the next draw.
    m_replace = false;
}

// ---------------------------------------------------------------------------------------------------
// Using a card

bool ArtificeEvent::CheckUsable(int id, int time) const {
    if (id < 1 || id > kArtificeCount) return false;
    const _ARTIFICE_DATA* row = Tables().GetArtifice(id);
    if (row == nullptr) return false;
    // An absolute defence row covers three moments besides its own: a card with that time passes
    // at ArtificeDefence, FortressDefence and Confliction here, and at AbsoluteDefence through the
    // plain comparison below.
    if (row->kind == EArtificeKind::Defence && row->invocationTime == EInvocationTime::AbsoluteDefence &&
        (time == EInvocationTime::ArtificeDefence || time == EInvocationTime::FortressDefence ||
         time == EInvocationTime::Confliction)) {
        return true;
    }
    // The second test matters for rows whose own time is None: asking with None would otherwise
    // match them and make them usable.
    return row->invocationTime == time && time != EInvocationTime::None;
}

std::shared_ptr<Artifice> ArtificeEvent::Use(int user, int id, int time) {
    if (!CheckUsable(id, time)) return nullptr;
    std::shared_ptr<Artifice> card = GetArtifice(id);
    if (card == nullptr) return nullptr;
    // Clear resets the user to 0, so it has to come before SetUser. As there is one object per id,
    // this also wipes any use of the same card still in progress, whoever started it.
    card->Clear();
    card->SetUser(user);
    return card;
}

// The card comes from the seat's record in the match, so a user without a record gets null, as
// does one whose held card does not fit this moment.
std::shared_ptr<Artifice> ArtificeEvent::UseForDefence(int user, int time) {
    const GamePlayingData* match = Match();
    const GamePlayerData* seat = match != nullptr ? match->GetPlayerData(user) : nullptr;
    if (seat == nullptr) return nullptr;
    return Use(user, seat->GetArtifice(), time);
}

std::shared_ptr<Artifice> ArtificeEvent::GetArtifice(int id) const {
    // The bound is the number of cards made, so before Initialize and after Destroy every id gives
    // null.
    if (id < 1 || id > static_cast<int>(m_artifices.size())) return nullptr;
    return m_artifices[static_cast<std::size_t>(id - 1)];
}

// ---------------------------------------------------------------------------------------------------
// Drawing a card

bool ArtificeEvent::Obtain(int user, int id) {
    // The range is checked before the table is asked. An id outside it is treated like a card that
    // is not a defence card: nothing is stored and the result is false.
    const _ARTIFICE_DATA* row = id >= 1 && id <= kArtificeCount ? Tables().GetArtifice(id) : nullptr;
    if (row == nullptr || row->kind != EArtificeKind::Defence) {
        m_state = kHandled;
        return false;
    }
    const GamePlayingData* match = Match();
    const GamePlayerData* seat = match != nullptr ? match->GetPlayerData(user) : nullptr;
    if (seat == nullptr || m_writer == nullptr) {
        engine::logWarning("artifice: seat %d draws card %d but has no record; nothing is kept", user, id);
        // The result is still true, because false would tell the caller to use the card at once.
        // kHandled lets the turn go on although nothing was stored.
        m_state = kHandled;
        return true;
    }
    const int held = seat->GetArtifice();
    // Only a different held card leads to the question. Holding card 1 and drawing card 1 again
    // falls through and is stored and shown like a first draw. In the pending case the record
    // stays unchanged.
    if (held != EArtifice::None && held != id) {
        m_state = kReplacePending;
        return true;
    }
    m_writer->SetPlayerArtifice(user, id);
    // This also sets kHandled, so the hand stays busy for one more Update after a card is kept.
    ShowTakingMessage(id, user);
    const _GAMEOBJECT_SET& objects = m_objects != nullptr ? *m_objects : EmptySet();
    objects.UI().showGetArtifice(user);
    objects.Effects().PlayAcquireArtifice(objects.Pieces().getPosition(user),
                                          objects.UI().GetPlayerUiPos(user));
    return true;
}

void ArtificeEvent::ShowTakingMessage(int id, int user) {
    const _GAMEOBJECT_SET& objects = m_objects != nullptr ? *m_objects : EmptySet();
    objects.UI().showSpeechArtifice(user, id, kTakingMessageSeconds);
    objects.Pieces().ActiveArtifice(user, id);
    m_state = kHandled;
}

void ArtificeEvent::ShowReplaceQuestion(int newId, int heldId) {
    ReleasePopUp();
    // Reset before anything can fail, so that the answer reads as no when the popup cannot be made
    // or goes away unanswered.
    m_replace = false;
    const _ARTIFICE_DATA* held = Tables().GetArtifice(heldId);
    const _ARTIFICE_DATA* drawn = Tables().GetArtifice(newId);
    const std::string text =
        FormatString(Tables().GetText(kReplaceQuestionKey), held != nullptr ? held->name : std::string(),
                     drawn != nullptr ? drawn->name : std::string());
    const _GAMEOBJECT_SET& objects = m_objects != nullptr ? *m_objects : EmptySet();
    m_popUp.Hold(objects.PopUps().ShowArtificeQuestion(heldId, newId, text, -1));
    if (m_popUp.Get() == nullptr) {
        // Nothing can ask: the held card is kept.
        m_state = kHandled;
        return;
    }
    // Registered only once a popup is really held, since ReleasePopUp removes the observer only in
    // that case.
    engine::NotificationCenter::getInstance().addObserver(this, &ArtificeEvent::DoNotification,
                                                          kPopUpNotification);
    m_state = kReplaceQuestion;
}

// The time step is not used: progress depends on the popup and on the number of calls. A nonzero
// result holds the turn on the cell.
int ArtificeEvent::Update(float /*dt*/) {
    switch (m_state) {
        case kIdle:
            return 0;
        case kReplaceQuestion:
            if (m_popUp.Get() == nullptr) {
                m_state = kHandled;
            } else if (m_popUp.IsOver()) {
                const auto* question = dynamic_cast<const IMatchQuestionPopUp*>(m_popUp.Get().get());
                // Anything but a clear yes keeps the held card, including a popup that is not a
                // question. The answer is read before the release below drops the popup.
                m_replace = question != nullptr && question->GetAnswer() == Artifice::kAnswerYes;
                ReleasePopUp();
                m_state = kHandled;
            }
            return 1;
        case kHandled:
            // This call still reports busy and the next one returns 0, so a finished draw holds
            // the turn for one further call.
            m_state = kIdle;
            return 1;
        default:
            // kReplacePending ends up here and does not advance by itself: the hand stays busy
            // until ShowReplaceQuestion, Clear or SetState changes the state.
            return 1;
    }
}

void ArtificeEvent::DoNotification(engine::Ref* payload) {
    m_popUp.Hear(payload);
}

void ArtificeEvent::ReleasePopUp() {
    // Removing the observer depends on the popup still being held, so the release comes last.
    // Calling this with nothing held removes no observer.
    if (m_popUp.Get() != nullptr)
        engine::NotificationCenter::getInstance().removeObserver(this, kPopUpNotification);
    m_popUp.Release(false);
}
