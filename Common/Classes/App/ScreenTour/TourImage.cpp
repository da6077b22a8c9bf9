#include "Common/Classes/App/ScreenTour/TourImage.h"

#include <png.h>

#include <algorithm>
#include <vector>

namespace screen_tour {

bool WriteImage(const engine::Image& image, const std::string& path, std::string* error) {
    if (image.empty()) {
        if (error != nullptr) *error = "an empty image";
        return false;
    }
    // In memory the pixels are premultiplied; a PNG file holds them straight.
    std::vector<unsigned char> rgba(image.pixels.size() * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint32_t p = image.pixels[i];
        const unsigned a = engine::Image::alphaOf(p);
        auto straight = [a](unsigned c) {
            return static_cast<unsigned char>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
        };
        rgba[i * 4] = straight(engine::Image::redOf(p));
        rgba[i * 4 + 1] = straight(engine::Image::greenOf(p));
        rgba[i * 4 + 2] = straight(engine::Image::blueOf(p));
        rgba[i * 4 + 3] = static_cast<unsigned char>(a);
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png.flags = PNG_IMAGE_FLAG_FAST;
    if (png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
        if (error != nullptr) *error = png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace screen_tour
