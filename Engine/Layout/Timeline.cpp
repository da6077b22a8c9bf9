#include "Engine/Layout/Timeline.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kBackOvershoot = 1.70158f;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    float v = std::round(lerp(static_cast<float>(a), static_cast<float>(b), t));
    if (v < 0) v = 0;
    if (v > 255) v = 255;
    return static_cast<std::uint8_t>(v);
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
            return std::pow(t, rate);
        case Easing::EaseOut:
            return std::pow(t, 1.0f / rate);
        case Easing::EaseInOut: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * std::pow(u, rate);
            return 1.0f - 0.5f * std::pow(2.0f - u, rate);
        }
        case Easing::BackIn:
            return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case Easing::BackOut: {
            float u = t - 1.0f;
            return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
        }
        case Easing::BackInOut: {
            const float s = kBackOvershoot * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return (u * u * ((s + 1.0f) * u - s)) / 2.0f;
            u -= 2.0f;
            return (u * u * ((s + 1.0f) * u + s)) / 2.0f + 1.0f;
        }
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
            v.color = Color3B(lerpByte(from.color.r, to.color.r, t), lerpByte(from.color.g, to.color.g, t),
                              lerpByte(from.color.b, to.color.b, t));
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
