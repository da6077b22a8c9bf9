// The base of touchable controls: enabled, selected and highlighted states, and handlers registered
// for masks of control events (ControlEvents.h).
//
// A control is a layer that takes touches one by one (a targeted delegate that swallows what it claims)
// at its touch priority, 0 unless set; touch handling is on from creation and follows the layer's
// touch-enabled switch. A control claims a touch only when it is enabled, visible with all its
// ancestors, and the touch is inside its bounding box.
// GL thread only.
#pragma once

#include <functional>
#include <vector>

#include "Engine/Controls/ControlEvents.h"
#include "Engine/Scene/Layer.h"

namespace engine {

class Control : public Layer {
public:
    using Handler = std::function<void(Ref* sender, ControlEvent event)>;

    bool init() override;

    // Calls handler for every event in events. owner identifies the registration for removal (may be
    // null); it is not retained.
    void addHandler(ControlEvent events, Handler handler, const void* owner = nullptr);
    // Removes the owner's handlers for the events in the mask (all of them with control_event::kAll).
    void removeHandlers(const void* owner, ControlEvent events = control_event::kAll);
    void removeAllHandlers() { handlers_.clear(); }
    std::size_t handlerCount(ControlEvent events = control_event::kAll) const;
    // Calls every handler registered for each event in the mask, event by event (lowest bit first),
    // in registration order.
    void sendActionsForControlEvents(ControlEvent events);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    // Disabled, else selected, else highlighted, else normal.
    ControlState getState() const;

    // Whether the touch lies inside the control's bounding box.
    bool isTouchInside(const Touch* touch) const;
    // Whether this node and every ancestor is visible.
    bool hasVisibleParents() const;

protected:
    Control() = default;
    // Called after a state change; subclasses update what they show.
    virtual void needsLayout() {}

private:
    struct Entry {
        ControlEvent events;
        Handler handler;
        const void* owner;
        std::uint64_t id;
    };
    std::vector<Entry> handlers_;
    std::uint64_t nextId_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace engine
