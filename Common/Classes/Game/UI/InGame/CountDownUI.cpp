/*
 * Runs a one-second clock from show until its limit is passed, then ends through one common path
 * that stops the counter, makes the payload and, by type, posts and removes. show sets the clock
 * and schedules Tick; Tick writes the number, picks the timeline and, past the limit, hands over
 * to the hideWithCancel routine of the type, which calls Expire. hide is the early end without a
 * post, used by owners and by doNotification. Both ends clear m_running and take Tick off the
 * schedule.
 */
#include "Common/Classes/Game/UI/InGame/CountDownUI.h"

#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/InGame/HudSession.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"

namespace {
constexpr float kTickInterval = 1.0f;
constexpr const char* kLoopTimeline = "InGameUI_Loop";
constexpr const char* kSoundTimeline = "InGameUI_Sound";
// A counter whose limit is above this plays the sound timeline for its last numbers.
constexpr float kSoundLimit = 5.0f;
}  // namespace

CountDownUI* CountDownUI::create() {
    auto* widget = new CountDownUI();
    if (!widget->init()) {
        // Deleted by hand, since the object has not been given to the autorelease pool yet.
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

CountDownUI* CountDownUI::Load(engine::Ref* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<CountDownUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // The cast gives null both for an unreadable file and for a root node of another class, and
    // both are logged.
    auto* widget = dynamic_cast<CountDownUI*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (widget == nullptr) engine::logError("count-down: the layout %s cannot be read", kLayoutFile);
    return widget;
}

void CountDownUI::InstallFactory() {
    CountDownWidget::SetFactory([]() -> CountDownWidget* { return CountDownUI::create(); });
}

CountDownUI::~CountDownUI() {
    // A counter that never entered a scene gets no onExit, so the registration made in init is
    // dropped here too.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    engine::safeRelease(_vTimer);
    engine::safeRelease(_nPlayer);
    engine::safeRelease(m_payload);
}

bool CountDownUI::init() {
    if (!engine::Layer::init()) return false;
    engine::NotificationCenter::getInstance().addObserver(this, &CountDownUI::doNotification,
                                                          PopUpBase::kNotification);
    return true;
}

void CountDownUI::onExit() {
    unschedule(&CountDownUI::Tick);
    engine::NotificationCenter::getInstance().removeObserver(this, PopUpBase::kNotification);
    engine::Layer::onExit();
}

bool CountDownUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_vTimer", _vTimer);
    LAYOUT_BIND_MEMBER(this, "_nPlayer", _nPlayer);
    return false;
}

void CountDownUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Only the animation manager reported for this node itself is kept; those of nested nodes are
    // ignored.
    if (node != this) return;
    m_animations = animations;
    setTouchEnabled(true);
}

const char* CountDownUI::NotificationOf(int type) {
    switch (type) {
        case kCasino:
            return "CountDownInCasino";
        case kPay:
            return "CountDownInPay";
        case kTutorial:
            return "";
        case kBattleSelect:
            return "BattleSelect";
        default:
            return PopUpBase::kCountDownNotification;
    }
}

void CountDownUI::show(float seconds, int type, int player) {
    m_elapsed = 0.0f;
    // One less than asked, because the full number is already on the label: show(10) writes 10 and
    // sets the limit 9, ticks 1 to 10 write 9 down to 0, and tick 11 finds 10 > 9 and expires.
    m_limit = seconds - 1.0f;
    m_type = type;
    // -1 stands for the player whose turn it is; without a match it stays -1.
    if (player == -1) {
        const GamePlayingData* match = HudSession::Get()->GetPlayingData();
        m_player = match != nullptr ? match->GetCurrentPlayerIndex() : -1;
    } else {
        m_player = player;
    }
    if (_vTimer != nullptr) _vTimer->setString(std::to_string(static_cast<int>(seconds)));
    if (_nPlayer != nullptr) _nPlayer->setVisible(true);
    m_running = true;
    schedule(&CountDownUI::Tick, kTickInterval);
}

void CountDownUI::Tick(float) {
    if (!m_running) return;
    IHudSession* session = HudSession::Get();
    // Leaving before m_elapsed moves is what holds the clock.
    if (session->IsScenarioExitAsked()) return;
    // Tested before the match is looked at, so a counter past its limit expires even when the
    // match holds no players.
    if (m_elapsed > m_limit) {
        switch (m_type) {
            case kCasino:
                hideWithCancelInCasino();
                break;
            case kPay:
                hideWithCancelInPay();
                break;
            case kTutorial:
                hideWithCancelInTutorial();
                break;
            case kBattleSelect:
                hideWithCancelInBattleSelect();
                break;
            default:
                hideWithCancel();
                break;
        }
        return;
    }
    const GamePlayingData* match = session->GetPlayingData();
    if (match == nullptr || match->GetPlayerDataMap().empty()) return;
    if (_vTimer != nullptr) _vTimer->setString(std::to_string(static_cast<int>(m_limit - m_elapsed)));
    runAnimation();
    m_elapsed += 1.0f;
}

void CountDownUI::runAnimation() {
    if (m_animations == nullptr) return;
    // The same number as on the label, as m_elapsed grows only after this call. With show(10) the
    // sound timeline starts at tick 7 (9 - 6 = 3) and runs down to 0; show(6) has the limit 5,
    // which is not above 5, and loops throughout.
    const int shown = static_cast<int>(m_limit - m_elapsed);
    const bool last = m_limit > kSoundLimit && shown >= 0 && shown <= 3;
    const char* timeline = last ? kSoundTimeline : kLoopTimeline;
    if (m_animations->hasSequence(timeline)) m_animations->runSequence(timeline);
}

void CountDownUI::hide() {
    m_running = false;
    unschedule(&CountDownUI::Tick);
    if (getParent() == nullptr) return;
    // The parent may hold the last reference; this one keeps the counter alive until the removal
    // has returned.
    retain();
    removeFromParentAndCleanup(true);
    release();
}

const engine::Ref* CountDownUI::GetExpiryPayload() const {
    return m_payload;
}

void CountDownUI::MakePayload() {
    engine::safeAssign(m_payload, engine::String::create(std::to_string(m_type)));
}

void CountDownUI::Expire(const char* notification, bool remove) {
    retain();  // an observer may release the counter's owner, and with it the counter
    m_running = false;
    // Stopped before the post, so an observer that looks at the counter finds it no longer
    // counting.
    unschedule(&CountDownUI::Tick);
    MakePayload();
    engine::String* payload = m_payload;
    // A reference of its own for the length of the post, in case m_payload is replaced or released
    // meanwhile.
    payload->retain();
    if (notification != nullptr && *notification != '\0') {
        engine::NotificationCenter::getInstance().postNotification(notification, payload);
    }
    payload->release();
    // An observer may have removed the counter already, for example through hide.
    if (remove && getParent() != nullptr) removeFromParentAndCleanup(true);
    release();
}

void CountDownUI::hideWithCancel() {
    Expire(NotificationOf(m_type), true);
}

void CountDownUI::hideWithCancelInCasino() {
    Expire("CountDownInCasino", true);
}

void CountDownUI::hideWithCancelInPay() {
    Expire("CountDownInPay", true);
}

void CountDownUI::hideWithCancelInBattleSelect() {
    Expire("BattleSelect", true);
}

void CountDownUI::hideWithCancelInTutorial() {
    Expire(nullptr, false);
}

void CountDownUI::doNotification(engine::Ref* payload) {
    // Without a popup of its own the counter hides on 3 but not on 4; with m_ownerClose 7 it hides
    // on 7 and ignores 3. A negative odd code gives -1 here and hides nothing.
    const int code = PopUpBase::CodeOf(payload);
    if (code % 2 == 1 && (m_ownerClose == 0 || code == m_ownerClose)) hide();
}
