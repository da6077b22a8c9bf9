// Setters for button titles and shadowed labels shared by every screen. GL thread only.
#pragma once

#include "Engine/Base/Geometry.h"

namespace engine {
class ControlButton;
class Label;
}  // namespace engine

// Sets the title for the normal, disabled and highlighted states, in that order. Null button or text:
// nothing changes.
void SetControlButtonLabel(engine::ControlButton* button, const char* text);

// Sets the label's text, then turns its shadow on with that offset, opacity and blur.
void SetShadowLabel(engine::Label* label, const char* text, const engine::Size& offset, float opacity,
                    float blur);
