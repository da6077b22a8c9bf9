#include "Engine/Controls/Control.h"

#include <algorithm>

#include "Engine/Scene/Touch.h"

namespace engine {

bool Control::init() {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void Control::addHandler(ControlEvent events, Handler handler, const void* owner) {
    if (!handler || (events & control_event::kAll) == 0) return;
    handlers_.push_back(Entry{events & control_event::kAll, std::move(handler), owner, nextId_++});
}

void Control::removeHandlers(const void* owner, ControlEvent events) {
    for (Entry& e : handlers_)
        if (e.owner == owner) e.events &= ~events;
    handlers_.erase(
        std::remove_if(handlers_.begin(), handlers_.end(), [](const Entry& e) { return e.events == 0; }),
        handlers_.end());
}

std::size_t Control::handlerCount(ControlEvent events) const {
    return static_cast<std::size_t>(std::count_if(
        handlers_.begin(), handlers_.end(), [events](const Entry& e) { return (e.events & events) != 0; }));
}

void Control::sendActionsForControlEvents(ControlEvent events) {
    // A handler may remove the control or its handlers: keep this alive and work on a snapshot.
    retain();
    for (ControlEvent bit = 1; bit <= control_event::kValueChanged; bit <<= 1) {
        if ((events & bit) == 0) continue;
        std::vector<std::pair<std::uint64_t, Handler>> snapshot;
        for (const Entry& e : handlers_)
            if (e.events & bit) snapshot.emplace_back(e.id, e.handler);
        for (auto& entry : snapshot) {
            // Skip handlers removed by an earlier one.
            bool live = std::any_of(handlers_.begin(), handlers_.end(),
                                    [&](const Entry& e) { return e.id == entry.first && (e.events & bit); });
            if (live) entry.second(this, bit);
        }
    }
    release();
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    selected_ = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    needsLayout();
}

ControlState Control::getState() const {
    if (!enabled_) return ControlState::Disabled;
    if (selected_) return ControlState::Selected;
    if (highlighted_) return ControlState::Highlighted;
    return ControlState::Normal;
}

bool Control::isTouchInside(const Touch* touch) const {
    if (!touch) return false;
    Vec2 location = touch->getLocation();
    if (Node* parent = getParent()) location = parent->convertToNodeSpace(location);
    return boundingBox().containsPoint(location);
}

bool Control::hasVisibleParents() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace engine
