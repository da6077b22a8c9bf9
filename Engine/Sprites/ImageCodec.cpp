#include "Engine/Sprites/ImageCodec.h"

#include <png.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "Engine/Base/Log.h"

namespace engine {

bool decodePng(const std::vector<unsigned char>& bytes, Image& out, std::string* error) {
    out = Image();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        if (error) *error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
        if (error) *error = "unsupported size";
        png_image_free(&image);
        return false;
    }
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        if (error) *error = image.message;
        png_image_free(&image);
        return false;
    }
    Image decoded(static_cast<int>(image.width), static_cast<int>(image.height));
    for (std::size_t i = 0; i < decoded.pixels.size(); ++i) {
        const unsigned a = rgba[i * 4 + 3];
        auto premultiply = [a](unsigned c) { return static_cast<std::uint8_t>((c * a + 127) / 255); };
        decoded.pixels[i] = Image::pack(static_cast<std::uint8_t>(a), premultiply(rgba[i * 4]),
                                        premultiply(rgba[i * 4 + 1]), premultiply(rgba[i * 4 + 2]));
    }
    out = std::move(decoded);
    return true;
}

bool encodePng(const Image& source, std::vector<unsigned char>& out) {
    out.clear();
    if (source.empty()) return false;
    std::vector<unsigned char> rgba(source.pixels.size() * 4);
    for (std::size_t i = 0; i < source.pixels.size(); ++i) {
        const std::uint32_t p = source.pixels[i];
        const unsigned a = Image::alphaOf(p);
        auto straight = [a](unsigned c) {
            return static_cast<unsigned char>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
        };
        rgba[i * 4] = straight(Image::redOf(p));
        rgba[i * 4 + 1] = straight(Image::greenOf(p));
        rgba[i * 4 + 2] = straight(Image::blueOf(p));
        rgba[i * 4 + 3] = static_cast<unsigned char>(a);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(source.width);
    image.height = static_cast<png_uint_32>(source.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return false;
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

bool loadPngFile(const std::string& path, Image& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logWarning("loadPngFile: cannot open '%s'", path.c_str());
        out = Image();
        return false;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    std::string error;
    if (!decodePng(bytes, out, &error)) {
        logWarning("loadPngFile: '%s' is not a readable PNG (%s)", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool savePngFile(const Image& image, const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!encodePng(image, bytes)) {
        logWarning("savePngFile: cannot encode a %dx%d image", image.width, image.height);
        return false;
    }
    std::ofstream outFile(path, std::ios::binary | std::ios::trunc);
    outFile.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!outFile) {
        logWarning("savePngFile: cannot write '%s'", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
