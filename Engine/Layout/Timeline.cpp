#include "Engine/Layout/Timeline.h"

#include <cmath>

#include "Engine/Scene/Interpolation.h"

namespace engine {

namespace {

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

float applyEasing(Easing easing, float rate, float t) {
    if (t <= 0) return 0.0f;
    if (t >= 1) return 1.0f;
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

std::vector<ResolvedKeyframe> resolveTrack(const PropertyTrack& track, const Size& parentSize) {
    std::vector<ResolvedKeyframe> out;
    out.reserve(track.keyframes.size());
    for (const Keyframe& k : track.keyframes) {
        ResolvedKeyframe r{k.time, {}, k.easing, k.rate};
        switch (track.property) {
            case AnimatedProperty::Position:
                r.value.vec = k.value.point.resolve(parentSize);
                break;
            case AnimatedProperty::Scale:
                r.value.vec = Vec2(k.value.numbers[0], k.value.numbers[1]);
                break;
            case AnimatedProperty::Rotation:
            case AnimatedProperty::Opacity:
                r.value.number = k.value.numbers[0];
                break;
            case AnimatedProperty::Visible:
                r.value.flag = k.value.flag;
                break;
            case AnimatedProperty::Color:
                r.value.color = k.value.color;
                break;
            case AnimatedProperty::Frame:
                r.value.frame = k.value.frame;
                break;
        }
        out.push_back(std::move(r));
    }
    return out;
}

TrackValue blendValues(AnimatedProperty property, const TrackValue& from, const TrackValue& to, float t) {
    if (t >= 1.0f) return to;
    TrackValue v = from;
    switch (property) {
        case AnimatedProperty::Position:
        case AnimatedProperty::Scale:
            v.vec = Vec2(lerp(from.vec.x, to.vec.x, t), lerp(from.vec.y, to.vec.y, t));
            break;
        case AnimatedProperty::Rotation:
        case AnimatedProperty::Opacity:
            v.number = lerp(from.number, to.number, t);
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

TrackValue sampleTrack(AnimatedProperty property, const std::vector<ResolvedKeyframe>& keys, double time) {
    if (keys.empty()) return {};
    if (time + kTimelineEpsilon < keys.front().time) return keys.front().value;
    // The last keyframe at or before time starts the segment.
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= time + kTimelineEpsilon)
        ++i;
    if (i + 1 >= keys.size()) return keys[i].value;
    const ResolvedKeyframe& a = keys[i];
    const ResolvedKeyframe& b = keys[i + 1];
    double span = b.time - a.time;
    float t = span <= 0 ? 1.0f : static_cast<float>((time - a.time) / span);
    return blendValues(property, a.value, b.value, applyEasing(a.easing, a.rate, t));
}

}  // namespace engine
