// Timeline arithmetic: easing curves and sampling a property track at a time. Pure functions.
#pragma once

#include "Engine/Base/Geometry.h"
#include "Engine/Layout/LayoutDocument.h"
#include "Engine/Scene/Action.h"

namespace engine {

// Times within this many seconds of each other count as equal, so a keyframe or a length that is an
// exact multiple of the frame step is reached on that frame despite rounding (the rule actions use).
constexpr double kTimelineEpsilon = kActionTimeEpsilon;

// The eased progress for a linear progress t in 0..1 (Instant gives 0 until t reaches 1).
float applyEasing(Easing easing, float rate, float t);

// A property value with everything resolved to points.
struct TrackValue {
    Vec2 vec;           // Position, Scale
    float number = 0;   // Rotation, Opacity
    Color3B color;      // Color
    bool flag = false;  // Visible
    std::string frame;  // Frame
};

// A track whose position keyframes are resolved against a parent size.
struct ResolvedKeyframe {
    double time;
    TrackValue value;
    Easing easing;
    float rate;
};

std::vector<ResolvedKeyframe> resolveTrack(const PropertyTrack& track, const Size& parentSize);

// The value at a time: before the first keyframe its value, after the last the last value, in between
// the segment's easing (the easing of the keyframe that starts the segment).
TrackValue sampleTrack(AnimatedProperty property, const std::vector<ResolvedKeyframe>& keys, double time);

// Linear blend between two values (t in 0..1); Visible and Frame switch at t = 1.
TrackValue blendValues(AnimatedProperty property, const TrackValue& from, const TrackValue& to, float t);

}  // namespace engine
