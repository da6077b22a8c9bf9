/*
 * Times a choice with two clocks: the widget's own expiry notice and the frame time summed in
 * Update. Start sets up the frame clock first and then tries to show the widget, so a failure on
 * the way still leaves a running count. Whichever clock ends first goes through Expire, which
 * tears everything down before calling the callback; Stop tears down without calling it.
 */
#include "Common/Classes/Game/Logic/Artifice/ChoiceCountDown.h"

#include <string>
#include <utility>

#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/UI/PopUp/CountDownWidget.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Layout/LayoutReader.h"

ChoiceCountDown::~ChoiceCountDown() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    DropWidget(true);
}

void ChoiceCountDown::Start(const _GAMEOBJECT_SET& objects, float seconds, Expired onExpired) {
    Stop();
    m_expired = std::move(onExpired);
    // Set before the widget is tried, because the early returns below rely on Update to finish the
    // count.
    m_running = true;
    m_left = seconds;

    engine::Node* holder = objects.UI().GetCountDownNode(-1);
    const CountDownWidget::Factory& factory = CountDownWidget::GetFactory();
    if (holder == nullptr || !factory) {
        engine::logWarning("choice: no count-down widget can be shown; counting %.1f s without one",
                           static_cast<double>(seconds));
        return;
    }
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerLoader(kLoaderName, [factory]() -> engine::Node* { return factory(); });
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* widget = dynamic_cast<CountDownWidget*>(reader->readNodeGraphFromFile(kLayoutFile, this));
    if (widget == nullptr) {
        engine::logWarning("choice: the count-down could not be read; counting %.1f s without it",
                           static_cast<double>(seconds));
        return;
    }
    engine::safeAssign(m_widget, widget);
    engine::NotificationCenter::getInstance().addObserver(this, &ChoiceCountDown::OnCountDown, kNotification);
    holder->addChild(widget);
    widget->show(seconds, kType, -1);
}

void ChoiceCountDown::Stop() {
    engine::NotificationCenter::getInstance().removeObserver(this, kNotification);
    DropWidget(true);
    m_expired = nullptr;
    m_running = false;
    m_left = 0.0f;
}

void ChoiceCountDown::Update(float dt) {
    if (!m_running) return;
    m_left -= dt;
    // For a 10 second choice, the count ends here after 10 seconds without a widget, but only
    // after 12 with one, which leaves the widget time to report first.
    if (m_left <= (m_widget != nullptr ? -kGraceSeconds : 0.0f)) {
        if (m_widget != nullptr) engine::logWarning("choice: the count-down widget did not report its end");
        Expire();
    }
}

void ChoiceCountDown::OnCountDown(engine::Ref* payload) {
    const auto* text = dynamic_cast<const engine::String*>(payload);
    if (text == nullptr || text->getString() != std::to_string(kType)) return;
    // Another widget's expiry (a popup's own count-down) is not this choice's.
    if (m_widget == nullptr || m_widget->GetExpiryPayload() != payload) return;
    Expire();
}

void ChoiceCountDown::Expire() {
    // The callback is moved to a local and called last, so it may itself call Stop or Start
    // without being destroyed while it runs or having a new count wiped.
    Expired expired = std::move(m_expired);
    engine::NotificationCenter::getInstance().removeObserver(this, kNotification);
    DropWidget(false);
    m_expired = nullptr;
    m_running = false;
    if (expired) expired();
}

void ChoiceCountDown::DropWidget(bool hide) {
    if (m_widget == nullptr) return;
    CountDownWidget* widget = m_widget;
    // The member is cleared first, so a call back into this object during removal finds no widget;
    // the retained reference keeps the widget alive until the release at the end.
    m_widget = nullptr;
    if (hide) {
        widget->hide();
    } else if (widget->getParent() != nullptr) {
        widget->removeFromParentAndCleanup(true);
    }
    widget->release();
}
