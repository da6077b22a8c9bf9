// A picture in memory: width x height pixels, rows from the top, each pixel a 32-bit premultiplied
// ARGB value (alpha in the high byte), the layout Cairo's ARGB32 image surfaces use.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width * height, row by row

    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w > 0 && h > 0 ? w * h : 0), fill) {}

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }

    static constexpr std::uint8_t alphaOf(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 24); }
    static constexpr std::uint8_t redOf(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 16); }
    static constexpr std::uint8_t greenOf(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 8); }
    static constexpr std::uint8_t blueOf(std::uint32_t p) { return static_cast<std::uint8_t>(p); }
    static constexpr std::uint32_t pack(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
    }
};

}  // namespace engine
