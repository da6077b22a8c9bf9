// Curves and blends shared by actions and layout timelines, so an eased move looks the same whichever
// drives it. Each curve maps a progress t in 0..1; callers clamp the ends.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::curves {

constexpr float kBackOvershoot = 1.70158f;

// t^rate.
inline float easeIn(float t, float rate) {
    return std::pow(t, rate);
}

// t^(1/rate).
inline float easeOut(float t, float rate) {
    return std::pow(t, 1.0f / rate);
}

inline float easeInOut(float t, float rate) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

inline float backIn(float t) {
    const float o = kBackOvershoot;
    return t * t * ((o + 1.0f) * t - o);
}

inline float backOut(float t) {
    const float o = kBackOvershoot;
    t -= 1.0f;
    return t * t * ((o + 1.0f) * t + o) + 1.0f;
}

inline float backInOut(float t) {
    const float o = kBackOvershoot * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return (t * t * ((o + 1.0f) * t - o)) / 2.0f;
    t -= 2.0f;
    return (t * t * ((o + 1.0f) * t + o)) / 2.0f + 1.0f;
}

// A colour channel from `from` to `to` at t, rounded to the nearest value and kept in 0..255.
inline std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
    const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace engine::curves
