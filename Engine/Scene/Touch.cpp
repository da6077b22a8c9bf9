#include "Engine/Scene/Touch.h"

namespace engine {

void Touch::setLocation(const Vec2& design, const Vec2& window) {
    if (!started_) {
        started_ = true;
        start_ = design;
        previous_ = design;
    } else {
        previous_ = location_;
    }
    location_ = design;
    locationInView_ = window;
}

}  // namespace engine
