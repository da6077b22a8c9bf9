// The seat colours of the match HUD: a main and a second colour per EPlayerColor::Type 0-3 (red, blue,
// yellow, green). Colour 4 (none) and anything else has no colour: nodes keep their layout colour.
#pragma once

#include "Engine/Base/Geometry.h"

namespace HudColors {

inline bool IsSeatColour(int colour) {
    return colour >= 0 && colour <= 3;
}

// The main colour: toll poles and boards, panel frames, bubbles. White for a colour without one.
inline engine::Color3B Main(int colour) {
    switch (colour) {
        case 0:
            return engine::Color3B(255, 38, 0);
        case 1:
            return engine::Color3B(0, 178, 225);
        case 2:
            return engine::Color3B(255, 200, 0);
        case 3:
            return engine::Color3B(68, 210, 102);
        default:
            return engine::Color3B();
    }
}

// The second colour: the panels' light frames. White for a colour without one.
inline engine::Color3B Second(int colour) {
    switch (colour) {
        case 0:
            return engine::Color3B(255, 38, 0);
        case 1:
            return engine::Color3B(38, 92, 170);
        case 2:
            return engine::Color3B(255, 220, 10);
        case 3:
            return engine::Color3B(110, 249, 0);
        default:
            return engine::Color3B();
    }
}

}  // namespace HudColors
