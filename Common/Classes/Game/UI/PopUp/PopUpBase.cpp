/*
 * Carries a popup from its first showing to its close and makes sure each step is announced at
 * most once. The payload holds the code to be posted next: the constructor puts the opening code
 * there for onEnter(), and a closing path replaces it before AnnounceClose(). The close functions
 * remove the popup from the scene, which runs onExit(), and the posted and silent flags tell
 * onExit() what is still owed to observers. For that reason the flags must be set before the
 * removal.
 */
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"

#include <cstring>

#include "Common/Classes/Game/UI/PopUp/CountDownWidget.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Value.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Scene/Director.h"

namespace {
constexpr int kTutorialGame = 0;
}  // namespace

PopUpBase::PopUpBase(int kind, int openCode) : m_kind(kind), m_openCode(openCode) {
    // With opening code 10 the payload starts as "10", which the first onEnter() posts; the
    // closing code is then 11.
    SetPayload(openCode);
}

PopUpBase::~PopUpBase() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    engine::safeRelease(m_countDown);
}

bool PopUpBase::init() {
    if (!engine::Layer::init()) return false;
    m_windowSize = engine::Director::getInstance().getWinSize();
    m_answer = ANSWER_YES;
    if (!IsUndimmedKind(m_kind)) {
        // One value serves as grey level and opacity, 120 of 255, so the scene behind stays partly
        // visible.
        m_dimming = engine::LayerColor::create(engine::Color4B(kDimValue, kDimValue, kDimValue, kDimValue),
                                               m_windowSize.width, m_windowSize.height);
        m_dimming->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        m_dimming->setPosition(engine::Vec2(0.0f, 0.0f));
        addChild(m_dimming);
    }
    engine::NotificationCenter::getInstance().addObserver(this, &PopUpBase::onCountDown,
                                                          kCountDownNotification);
    return true;
}

void PopUpBase::onEnter() {
    engine::Layer::onEnter();
    if (getZOrder() == kPopUpZOrder && m_dimming != nullptr) m_dimming->setOpacity(kDimValue);
    // Entering the scene again posts nothing, because the flag stays set. It is set before the
    // post so that an observer that reacts at once already sees the popup as announced.
    if (!m_openPosted && !m_closePosted && !m_silent) {
        m_openPosted = true;
        engine::NotificationCenter::getInstance().postNotification(kNotification,
                                                                   engine::String::create(m_payload));
    }
}

void PopUpBase::onExit() {
    engine::Layer::onExit();
    engine::NotificationCenter::getInstance().removeObserver(this, kCountDownNotification);
    // Its count-down goes with it, however it closed.
    HideCountDownUI();
    // A popup with opening code 10 whose parent is removed has posted its open but no close, so it
    // announces 11 here. After doClose() the close is already marked and announce is false. After
    // doCloseWithoutNoti() announce is false too, but gone is true and "PopUpGone" carries "10".
    const bool silent = m_silent || !AnnouncesClose();
    const bool announce = m_openPosted && !m_closePosted && !silent;
    // "PopUp" heard the open but hears no close: a silent close, or one announced elsewhere.
    const bool gone =
        m_openPosted && !m_gonePosted && (silent || std::strcmp(GetCloseNotification(), kNotification) != 0);
    if (!announce && !gone) return;
    retain();  // an observer may release the popup meanwhile
    if (announce) {
        // Shown, and gone without a close: no owner may wait for it.
        engine::logWarning("PopUp: popup %d left the screen without closing; announcing its close",
                           m_openCode);
        // Answer and payload are set before the post, since observers may read both while they
        // handle it.
        m_answer = ANSWER_NO;
        SetPayload(GetCloseCode());
        AnnounceClose();
    }
    if (gone) {
        m_gonePosted = true;
        engine::NotificationCenter::getInstance().postNotification(
            kGoneNotification, engine::String::create(std::to_string(m_openCode)));
    }
    release();
}

void PopUpBase::AnnounceClose() {
    // Marked before PostClose() runs, so that an observer calling doClose() from inside the post,
    // or an override that posts elsewhere, cannot cause a second announcement.
    m_closePosted = true;
    PostClose();
}

void PopUpBase::PostClose() {
    engine::NotificationCenter::getInstance().postNotification(kNotification,
                                                               engine::String::create(m_payload));
}

// Posts whatever the payload holds, so the closing code must be in place before the call;
// CloseWithOwnCode() and onCountDown() do this. If the close was already announced, only the
// removal is left.
void PopUpBase::doClose() {
    retain();  // an observer may release the popup while the close is announced
    if (!m_closePosted) AnnounceClose();
    removeFromParentAndCleanup(true);
    release();
}

void PopUpBase::doCloseWithoutNoti() {
    // Must come before the removal, because onExit() runs within it and would otherwise announce
    // the close.
    m_silent = true;
    retain();
    removeFromParentAndCleanup(true);
    release();
}

void PopUpBase::doCloseWithParent() {
    retain();
    if (!m_closePosted) AnnounceClose();
    // The parent is looked up after the announcement, since an observer may have detached the
    // popup by then.
    engine::Node* holder = getParent();
    if (holder != nullptr) {
        holder->removeFromParentAndCleanup(true);
    } else {
        removeFromParentAndCleanup(true);
    }
    release();
}

void PopUpBase::CloseWithOwnCode() {
    SetPayload(GetCloseCode());
    doClose();
}

void PopUpBase::doTouchEnabled(bool enable) {
    engine::NotificationCenter::getInstance().postNotification(kTouchNotification,
                                                               engine::String::create(enable ? "1" : "0"));
}

void PopUpBase::setParentWithDefaultPosition(engine::Node* layer) {
    if (layer == nullptr) return;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    // In a 1280 by 720 window this gives (-640, -360), which lines the popup up with the window
    // when the layer's origin is at the window's centre.
    setPosition(engine::Vec2(-win.width / 2.0f, -win.height / 2.0f));
    layer->addChild(this, kPopUpZOrder);
}

void PopUpBase::setParentWithBattlePosition(engine::Node* layer) {
    if (layer == nullptr) return;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    // The same 1280 by 720 window gives y = -360 + 160 = -200 here.
    setPosition(engine::Vec2(-win.width / 2.0f, -win.height / 2.0f + kBattleRaise));
    layer->addChild(this, kPopUpZOrder);
}

// Each early return comes before ForgetCountDown(), so a failed attempt leaves the present
// count-down as it was.
void PopUpBase::setCountDownUI(float seconds, int type, int player) {
    IScreenFlow* flow = ScreenFlow::Get();
    if (flow->GetGameType() == kTutorialGame) return;
    engine::Node* holder = flow->GetCountDownNode(player);
    if (holder == nullptr) {
        engine::logWarning("PopUp: no count-down holder for player %d", player);
        return;
    }
    const CountDownWidget::Factory& factory = CountDownWidget::GetFactory();
    if (!factory) {
        engine::logWarning("PopUp: no count-down widget is available");
        return;
    }
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    // The loader captures its own copy of the factory and does not depend on the reference above.
    library->registerLoader(kCountDownLoaderName, [factory]() -> engine::Node* { return factory(); });
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* widget = dynamic_cast<CountDownWidget*>(reader->readNodeGraphFromFile(kCountDownLayoutFile, this));
    if (widget == nullptr) {
        engine::logWarning("PopUp: the count-down could not be read");
        return;
    }
    ForgetCountDown();
    // Keeps a reference of the popup's own besides the holder's, so the pointer stays valid for
    // HideCountDownUI() and onCountDown() even if the HUD drops the widget.
    engine::safeAssign(m_countDown, widget);
    holder->addChild(widget);
    widget->CountFor(GetCloseCode());
    widget->show(seconds, type, player);
}

void PopUpBase::HideCountDownUI() {
    if (m_countDown != nullptr) m_countDown->hide();
}

void PopUpBase::ForgetCountDown() {
    engine::safeRelease(m_countDown);
}

void PopUpBase::RemoveFromNotification(engine::Ref* observer) {
    engine::NotificationCenter::getInstance().removeObserver(observer, kNotification);
}

int PopUpBase::CodeOf(const engine::Ref* payload) {
    const auto* text = dynamic_cast<const engine::String*>(payload);
    return text != nullptr ? text->intValue() : 0;
}

void PopUpBase::SetPayload(int code) {
    m_payload = std::to_string(code);
}

// Texts other than "0" are ignored. Several count-downs may post an equal "0", so the payload
// object itself is compared with the one this popup's widget names as its expiry.
void PopUpBase::onCountDown(engine::Ref* payload) {
    const auto* text = dynamic_cast<const engine::String*>(payload);
    if (text == nullptr || text->getString() != "0") return;
    // Only this popup's own count-down closes it.
    if (m_countDown == nullptr || payload == nullptr || m_countDown->GetExpiryPayload() != payload) return;
    m_answer = ANSWER_NO;
    // Posts "1" in place of the closing code: an owner that opened with 10 accepts either 11 or 1
    // through IsClosingCode().
    SetPayload(kTimeOutCode);
    doClose();
}

bool PopUpBase::assignMember(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

engine::Control::Handler PopUpBase::resolveControlHandler(engine::Ref*, const std::string&) {
    return {};
}

void PopUpBase::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // The popup is also passed to the reader when the count-down layout is read, so a load
    // reported for another node must not replace the animations.
    if (node != this) return;
    m_animations = animations;
    setTouchEnabled(true);
}
