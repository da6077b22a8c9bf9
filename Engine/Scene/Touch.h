// One finger on the screen. Locations are kept in design coordinates (origin bottom-left, 800 x 480);
// the window location (origin top-left, in frame pixels) the host reported is kept too.
#pragma once

#include <vector>

#include "Engine/Base/Geometry.h"
#include "Engine/Base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    explicit Touch(int id) : id_(id) {}

    int getID() const { return id_; }
    // Design coordinates.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // Window coordinates as reported by the host.
    Vec2 getLocationInView() const { return locationInView_; }

    // Sets the current location (design and window); the first call also sets the start location.
    void setLocation(const Vec2& design, const Vec2& window);

private:
    int id_;
    bool started_ = false;
    Vec2 location_, previous_, start_, locationInView_;
};

using TouchSet = std::vector<Touch*>;

}  // namespace engine
