// Control events and states, as bit masks. A handler is registered for a mask of events and receives the
// one event that happened.
#pragma once

namespace engine {

using ControlEvent = unsigned;
namespace control_event {
constexpr ControlEvent kTouchDown = 1u << 0;       // a finger went down inside
constexpr ControlEvent kDragInside = 1u << 1;      // moved while inside
constexpr ControlEvent kDragOutside = 1u << 2;     // moved while outside
constexpr ControlEvent kDragEnter = 1u << 3;       // moved from outside to inside
constexpr ControlEvent kDragExit = 1u << 4;        // moved from inside to outside
constexpr ControlEvent kTouchUpInside = 1u << 5;   // lifted inside
constexpr ControlEvent kTouchUpOutside = 1u << 6;  // lifted outside
constexpr ControlEvent kTouchCancel = 1u << 7;     // the touch was cancelled
constexpr ControlEvent kValueChanged = 1u << 8;
constexpr ControlEvent kAll = (1u << 9) - 1;
}  // namespace control_event

enum class ControlState { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 3 };
constexpr int kControlStateCount = 4;

}  // namespace engine
