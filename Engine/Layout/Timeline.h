// Timeline arithmetic: easing curves and sampling a property track at a time. Pure functions.
//
// Tracks are sampled where the layout document holds them (nothing is copied per object or per frame):
// positions are resolved against the parent size as they are sampled, and a frame track gives the name
// its keyframe holds. A cursor remembers the keyframe that starts the current segment, so a sequence
// whose time only grows finds its segment without scanning from the first keyframe each frame.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "Engine/Base/Geometry.h"
#include "Engine/Layout/LayoutDocument.h"
#include "Engine/Scene/Action.h"
#include "Engine/Scene/Interpolation.h"

namespace engine {

// Times within this many seconds of each other count as equal, so a keyframe or a length that is an
// exact multiple of the frame step is reached on that frame despite rounding (the rule actions use).
constexpr double kTimelineEpsilon = kActionTimeEpsilon;

// The eased progress for a linear progress t in 0..1 (Instant gives 0 until t reaches 1).
inline float applyEasing(Easing easing, float rate, float t);

// A property value with everything resolved to points. A displayed frame is a name and travels apart
// (sampleFrame), so a value is copied without touching the heap.
struct TrackValue {
    Vec2 vec;           // Position, Scale
    float number = 0;   // Rotation, Opacity
    Color3B color;      // Color
    bool flag = false;  // Visible
};

// A keyframe's value, its position resolved against the parent size (Frame: nothing, see sampleFrame).
inline TrackValue keyframeValue(AnimatedProperty property, const Keyframe& key, const Size& parentSize);

// The index of the keyframe that starts the segment at time: the last one at or before it (0 before
// the first). cursor is a previous answer for an earlier or equal time, or 0; the search goes on from
// it, and from 0 when time lies before it. keys must not be empty.
inline std::size_t seekKeyframe(const std::vector<Keyframe>& keys, double time, std::size_t cursor);

// The value at a time: before the first keyframe its value, after the last the last value, in between
// the segment's easing (the easing of the keyframe that starts the segment). cursor (may be null) is
// read and updated as seekKeyframe does. keys must not be empty.
inline TrackValue sampleTrack(AnimatedProperty property, const std::vector<Keyframe>& keys,
                              const Size& parentSize, double time, std::size_t* cursor = nullptr);

// The frame name a Frame track shows at a time (it switches when the eased progress reaches 1), as a
// reference into the keyframes. keys must not be empty.
inline const std::string& sampleFrame(const std::vector<Keyframe>& keys, double time,
                                      std::size_t* cursor = nullptr);

// Linear blend between two values (t in 0..1); Visible switches at t = 1.
inline TrackValue blendValues(AnimatedProperty property, const TrackValue& from, const TrackValue& to,
                              float t);

// ---- definitions (inline: they run for every animated property of every frame) ----

namespace timeline_detail {

inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The eased progress at time through a segment that starts at keyframe a and lasts span.
inline float segmentProgress(const Keyframe& a, double span, double time) {
    const float t = span <= 0 ? 1.0f : static_cast<float>((time - a.time) / span);
    return applyEasing(a.easing, a.rate, t);
}

// The eased progress between keys[i] and keys[i + 1] at time.
inline float segmentProgress(const std::vector<Keyframe>& keys, std::size_t i, double time) {
    return segmentProgress(keys[i], keys[i + 1].time - keys[i].time, time);
}

}  // namespace timeline_detail

inline float applyEasing(Easing easing, float rate, float t) {
    if (t <= 0) return 0.0f;
    if (t >= 1) return 1.0f;
    if (easing == Easing::Linear) return t;  // most segments: no table to go through
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::Instant:
            return 0.0f;
        case Easing::EaseIn:
            return curves::easeIn(t, rate);
        case Easing::EaseOut:
            return curves::easeOut(t, rate);
        case Easing::EaseInOut:
            return curves::easeInOut(t, rate);
        case Easing::BackIn:
            return curves::backIn(t);
        case Easing::BackOut:
            return curves::backOut(t);
        case Easing::BackInOut:
            return curves::backInOut(t);
    }
    return t;
}

inline TrackValue keyframeValue(AnimatedProperty property, const Keyframe& key, const Size& parentSize) {
    TrackValue v;
    switch (property) {
        case AnimatedProperty::Position:
            v.vec = key.value.point.resolve(parentSize);
            break;
        case AnimatedProperty::Scale:
            v.vec = Vec2(key.value.numbers[0], key.value.numbers[1]);
            break;
        case AnimatedProperty::Rotation:
        case AnimatedProperty::Opacity:
            v.number = key.value.numbers[0];
            break;
        case AnimatedProperty::Visible:
            v.flag = key.value.flag;
            break;
        case AnimatedProperty::Color:
            v.color = key.value.color;
            break;
        case AnimatedProperty::Frame:
            break;
    }
    return v;
}

inline std::size_t seekKeyframe(const std::vector<Keyframe>& keys, double time, std::size_t cursor) {
    if (cursor >= keys.size() || keys[cursor].time > time + kTimelineEpsilon) cursor = 0;
    while (cursor + 1 < keys.size() && keys[cursor + 1].time <= time + kTimelineEpsilon)
        ++cursor;
    return cursor;
}

inline TrackValue blendValues(AnimatedProperty property, const TrackValue& from, const TrackValue& to,
                              float t) {
    if (t >= 1.0f) return to;
    TrackValue v = from;
    switch (property) {
        case AnimatedProperty::Position:
        case AnimatedProperty::Scale:
            v.vec = Vec2(timeline_detail::lerp(from.vec.x, to.vec.x, t),
                         timeline_detail::lerp(from.vec.y, to.vec.y, t));
            break;
        case AnimatedProperty::Rotation:
        case AnimatedProperty::Opacity:
            v.number = timeline_detail::lerp(from.number, to.number, t);
            break;
        case AnimatedProperty::Color:
            v.color = Color3B(curves::lerpByte(from.color.r, to.color.r, t),
                              curves::lerpByte(from.color.g, to.color.g, t),
                              curves::lerpByte(from.color.b, to.color.b, t));
            break;
        case AnimatedProperty::Visible:
        case AnimatedProperty::Frame:
            break;
    }
    return v;
}

inline TrackValue sampleTrack(AnimatedProperty property, const std::vector<Keyframe>& keys,
                              const Size& parentSize, double time, std::size_t* cursor) {
    const std::size_t i = seekKeyframe(keys, time, cursor ? *cursor : 0);
    if (cursor) *cursor = i;
    // Before the first keyframe its value; from the last on the last.
    if (i + 1 >= keys.size() || time + kTimelineEpsilon < keys[i].time)
        return keyframeValue(property, keys[i], parentSize);
    return blendValues(property, keyframeValue(property, keys[i], parentSize),
                       keyframeValue(property, keys[i + 1], parentSize),
                       timeline_detail::segmentProgress(keys, i, time));
}

inline const std::string& sampleFrame(const std::vector<Keyframe>& keys, double time, std::size_t* cursor) {
    const std::size_t i = seekKeyframe(keys, time, cursor ? *cursor : 0);
    if (cursor) *cursor = i;
    if (i + 1 >= keys.size() || time + kTimelineEpsilon < keys[i].time) return keys[i].value.frame;
    // A frame switches when the eased progress reaches 1 (as blendValues switches a visibility).
    return timeline_detail::segmentProgress(keys, i, time) >= 1.0f ? keys[i + 1].value.frame
                                                                   : keys[i].value.frame;
}

}  // namespace engine
