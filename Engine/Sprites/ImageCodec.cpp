#include "Engine/Sprites/ImageCodec.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Engine/Base/Log.h"
#include "Engine/Platform/AtomicFile.h"

namespace engine {

namespace {

// Straight R G B A bytes, as libpng gives them, to premultiplied packed pixels, in place.
void premultiplyInPlace(std::uint32_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char rgba[4];
        std::memcpy(rgba, &pixels[i], sizeof rgba);
        const unsigned a = rgba[3];
        auto premultiply = [a](unsigned c) { return static_cast<std::uint8_t>((c * a + 127) / 255); };
        pixels[i] = Image::pack(static_cast<std::uint8_t>(a), premultiply(rgba[0]), premultiply(rgba[1]),
                                premultiply(rgba[2]));
    }
}

}  // namespace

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
    // Decoded straight into the picture's pixels (four bytes each, R G B A), then premultiplied and packed
    // in place: no second copy of a large atlas is ever held.
    Image decoded(static_cast<int>(image.width), static_cast<int>(image.height));
    static_assert(sizeof(decoded.pixels[0]) == 4, "a pixel is four bytes");
    if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr)) {
        if (error) *error = image.message;
        png_image_free(&image);
        return false;
    }
    premultiplyInPlace(decoded.pixels.data(), decoded.pixels.size());
    out = std::move(decoded);
    return true;
}

namespace {

// A PNG in memory, read by libpng through readFromMemory.
struct MemoryReader {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->at) png_error(png, "the file ends early");
    std::memcpy(out, reader->data + reader->at, length);
    reader->at += length;
}

void quietWarning(png_structp, png_const_charp) {}

// libpng's reason is kept for the caller instead of printed; libpng then leaves through the jump buffer.
void keptError(png_structp png, png_const_charp message) {
    auto* kept = static_cast<std::string*>(png_get_error_ptr(png));
    *kept = message ? message : "the file cannot be decoded";
    png_longjmp(png, 1);
}

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Whether decodePngRows may read the file a row at a time: 8-bit RGB (2) or RGBA (6), not interlaced, and
// before the pixels no chunk but those that leave the colours as they are.
bool isPlainPng(const std::vector<unsigned char>& bytes, int* width, int* height, int* colourType) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 33 || std::memcmp(bytes.data(), signature, 8) != 0) return false;
    if (bigEndian32(&bytes[8]) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0) return false;
    const std::uint32_t w = bigEndian32(&bytes[16]);
    const std::uint32_t h = bigEndian32(&bytes[20]);
    const int depth = bytes[24];
    const int type = bytes[25];
    const int interlace = bytes[28];
    if (w == 0 || h == 0 || w > 4096 || h > 4096 || depth != 8 || (type != 2 && type != 6) || interlace != 0)
        return false;
    static const char* const kept[] = {"sRGB", "pHYs", "tIME", "tEXt", "zTXt", "iTXt"};
    for (std::size_t at = 33; at + 8 <= bytes.size();) {
        const std::uint32_t length = bigEndian32(&bytes[at]);
        const char* type4 = reinterpret_cast<const char*>(&bytes[at + 4]);
        if (std::memcmp(type4, "IDAT", 4) == 0) {
            *width = static_cast<int>(w);
            *height = static_cast<int>(h);
            *colourType = type;
            return true;
        }
        if (std::none_of(std::begin(kept), std::end(kept),
                         [type4](const char* name) { return std::memcmp(type4, name, 4) == 0; }))
            return false;
        if (length > bytes.size() - at - 12) return false;
        at += 12 + static_cast<std::size_t>(length);
    }
    return false;
}

// The rows of the bands, read in order from a plain PNG; rows of no band go to `scratch`. Only plain
// values live here: libpng leaves by longjmp on an error.
bool readPlainRows(png_structp png, png_infop info, int colourType, int height,
                   const std::pair<int, int>* bands, std::size_t bandCount, Image* out,
                   unsigned char* scratch) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    if (colourType == 2) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    int row = 0;
    for (std::size_t b = 0; b < bandCount; ++b) {
        const int first = bands[b].first;
        const int last = bands[b].second;
        for (; row < first; ++row)
            png_read_row(png, scratch, nullptr);
        for (; row < last && row < height; ++row) {
            std::uint32_t* pixels =
                out[b].pixels.data() + static_cast<std::size_t>(row - first) * out[b].width;
            png_read_row(png, reinterpret_cast<png_bytep>(pixels), nullptr);
        }
    }
    return true;
}

}  // namespace

bool decodePngRows(const std::vector<unsigned char>& bytes, const std::vector<std::pair<int, int>>& bands,
                   std::vector<Image>& out, bool* plain, std::string* error) {
    out.clear();
    int width = 0;
    int height = 0;
    int colourType = 0;
    *plain = isPlainPng(bytes, &width, &height, &colourType);
    if (!*plain) return false;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const auto [first, last] = bands[i];
        if (first < 0 || last > height || first >= last || (i > 0 && first < bands[i - 1].second)) {
            if (error) *error = "the rows asked for are not in order inside the picture";
            return false;
        }
    }
    std::vector<Image> images;
    images.reserve(bands.size());
    for (const auto& [first, last] : bands)
        images.emplace_back(width, last - first);
    std::vector<unsigned char> scratch(static_cast<std::size_t>(width) * 4);
    std::string message;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, keptError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        if (error) *error = "out of memory";
        return false;
    }
    MemoryReader reader{bytes.data(), bytes.size(), 0};
    png_set_read_fn(png, &reader, readFromMemory);
    const bool read = readPlainRows(png, info, colourType, height, bands.data(), bands.size(), images.data(),
                                    scratch.data());
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) {
        if (error) *error = message;
        return false;
    }
    for (Image& image : images)
        premultiplyInPlace(image.pixels.data(), image.pixels.size());
    out = std::move(images);
    return true;
}

namespace {

// The straight (not premultiplied) 8-bit RGBA rows of a picture.
std::vector<unsigned char> straightRgba(const Image& source) {
    std::vector<unsigned char> rgba(source.pixels.size() * 4);
    unsigned char* out = rgba.data();
    for (const std::uint32_t p : source.pixels) {
        const unsigned a = Image::alphaOf(p);
        if (a == 255) {
            out[0] = Image::redOf(p);
            out[1] = Image::greenOf(p);
            out[2] = Image::blueOf(p);
        } else {
            auto straight = [a](unsigned c) {
                return static_cast<unsigned char>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
            };
            out[0] = straight(Image::redOf(p));
            out[1] = straight(Image::greenOf(p));
            out[2] = straight(Image::blueOf(p));
        }
        out[3] = static_cast<unsigned char>(a);
        out += 4;
    }
    return rgba;
}

// libpng's own writer (the simplified interface: 8-bit RGBA and an sRGB chunk), compressing once into
// room for the largest stream such an image can give.
bool encodeWithLibpng(const std::vector<unsigned char>& rgba, int width, int height,
                      std::vector<unsigned char>& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    out.resize(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = out.size();
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

// The same stream written here, byte for byte: the chunks libpng's writer gives (IHDR, sRGB, IDAT in
// pieces of 8192 bytes, IEND), each row filtered as libpng filters it (of None, Sub, Up, Average and
// Paeth the one whose bytes, read as signed, sum to the least absolute value; the earlier one on a tie)
// and the rows deflated with libpng's settings (level 6, window 15, memory level 8, filtered strategy).
// libpng narrows the window of a stream of at most 16 KiB; such small pictures go through libpng itself.
// The filter search is the part of libpng's writer this does faster (it stops summing a filter as soon
// as it cannot win, and its loops vectorise).
constexpr std::size_t kIdatPiece = 8192;
constexpr std::size_t kOwnWriterMinimum = 16384;

void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

void putChunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data,
              std::size_t size) {
    putU32(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), out.data() + start, static_cast<uInt>(size + 4));
    putU32(out, static_cast<std::uint32_t>(crc));
}

// A filtered byte read as signed, its absolute value: what libpng's filter search sums.
inline unsigned cost(unsigned char v) {
    const int s = static_cast<signed char>(v);
    return static_cast<unsigned>(s < 0 ? -s : s);
}

constexpr std::size_t kBpp = 4;      // bytes per pixel
constexpr std::size_t kBlock = 512;  // bytes summed between two looks at the best sum so far

// Each filter writes its row (without the type byte) and returns its sum, or a sum at least `beat` as
// soon as it cannot beat that any more. Plain loops over the bytes, which the compilers vectorise.
#if defined(__GNUC__) && !defined(__clang__)
#define MORVEL_VECTORISE __attribute__((optimize("tree-vectorize")))
#else
#define MORVEL_VECTORISE
#endif

template <typename Filter>
MORVEL_VECTORISE std::size_t runFilter(const unsigned char* row, const unsigned char* up, std::size_t n,
                                       unsigned char* out, std::size_t beat, Filter filter) {
    std::size_t sum = 0;
    for (std::size_t j = 0; j < kBpp && j < n; ++j) {
        out[j] = filter(row[j], up[j], 0, 0);
        sum += cost(out[j]);
    }
    for (std::size_t i = kBpp; i < n; i += kBlock) {
        const std::size_t end = std::min(n, i + kBlock);
        unsigned block = 0;
        for (std::size_t j = i; j < end; ++j) {
            const unsigned char v = filter(row[j], up[j], row[j - kBpp], up[j - kBpp]);
            out[j] = v;
            block += cost(v);
        }
        sum += block;
        if (sum >= beat) return sum;
    }
    return sum;
}

// Filters one row into each candidate and returns the chosen one (its first byte the filter type).
const unsigned char* filterRow(const unsigned char* row, const unsigned char* up, std::size_t n,
                               std::vector<unsigned char>* tries) {
    std::size_t least = 0;
    for (std::size_t j = 0; j < n; ++j)
        least += cost(row[j]);
    std::size_t best = 0;
    tries[0][0] = 0;
    std::copy(row, row + n, tries[0].data() + 1);
    auto consider = [&](std::size_t type, auto filter) {
        unsigned char* out = tries[type].data();
        out[0] = static_cast<unsigned char>(type);
        const std::size_t sum = runFilter(row, up, n, out + 1, least, filter);
        if (sum < least) {
            least = sum;
            best = type;
        }
    };
    using Byte = unsigned char;
    consider(1, [](Byte x, Byte, Byte a, Byte) { return static_cast<Byte>(x - a); });
    consider(2, [](Byte x, Byte b, Byte, Byte) { return static_cast<Byte>(x - b); });
    consider(3, [](Byte x, Byte b, Byte a, Byte) { return static_cast<Byte>(x - ((a + b) >> 1)); });
    consider(4, [](Byte x, Byte b, Byte a, Byte c) {
        const int p = b - c;
        const int q = a - c;
        const int pa = p < 0 ? -p : p;
        const int pb = q < 0 ? -q : q;
        const int pc = p + q < 0 ? -(p + q) : p + q;
        const int predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc) ? b : c;
        return static_cast<Byte>(x - predictor);
    });
    return tries[best].data();
}

bool encodeHere(const std::vector<unsigned char>& rgba, int width, int height,
                std::vector<unsigned char>& out) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK) return false;
    std::vector<unsigned char> tries[5];
    for (auto& t : tries)
        t.resize(stride + 1);
    const std::vector<unsigned char> zeros(stride, 0);
    std::vector<unsigned char> compressed(deflateBound(&zs, static_cast<uLong>((stride + 1) * height)));
    zs.next_out = compressed.data();
    zs.avail_out = static_cast<uInt>(compressed.size());
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        const unsigned char* row = rgba.data() + y * stride;
        const unsigned char* up = y > 0 ? row - stride : zeros.data();
        const unsigned char* chosen = filterRow(row, up, stride, tries);
        zs.next_in = const_cast<unsigned char*>(chosen);
        zs.avail_in = static_cast<uInt>(stride + 1);
        ok = deflate(&zs, Z_NO_FLUSH) == Z_OK && zs.avail_in == 0;
    }
    ok = ok && deflate(&zs, Z_FINISH) == Z_STREAM_END;
    const std::size_t size = compressed.size() - zs.avail_out;
    deflateEnd(&zs);
    if (!ok) return false;

    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.assign(kSignature, kSignature + 8);
    out.reserve(size + size / kIdatPiece * 12 + 64);
    unsigned char header[13];
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<unsigned char>(static_cast<std::uint32_t>(width) >> (24 - 8 * i));
        header[4 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(height) >> (24 - 8 * i));
    }
    header[8] = 8;   // bits per channel
    header[9] = 6;   // RGBA
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering
    header[12] = 0;  // not interlaced
    putChunk(out, "IHDR", header, sizeof header);
    const unsigned char perceptual = 0;
    putChunk(out, "sRGB", &perceptual, 1);
    for (std::size_t at = 0; at < size; at += kIdatPiece)
        putChunk(out, "IDAT", compressed.data() + at, std::min(kIdatPiece, size - at));
    putChunk(out, "IEND", nullptr, 0);
    return true;
}

}  // namespace

bool encodePng(const Image& source, std::vector<unsigned char>& out) {
    out.clear();
    if (source.empty()) return false;
    const std::vector<unsigned char> rgba = straightRgba(source);
    const std::size_t filtered = (static_cast<std::size_t>(source.width) * 4 + 1) * source.height;
    const bool ok = filtered > kOwnWriterMinimum ? encodeHere(rgba, source.width, source.height, out)
                                                 : encodeWithLibpng(rgba, source.width, source.height, out);
    if (!ok) out.clear();
    return ok;
}

namespace detail {

bool encodePngWithLibpng(const Image& source, std::vector<unsigned char>& out) {
    out.clear();
    if (source.empty()) return false;
    return encodeWithLibpng(straightRgba(source), source.width, source.height, out);
}

}  // namespace detail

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
    std::string error;
    if (!writeFileAtomically(path, bytes.data(), bytes.size(), kSharedFileMode, &error)) {
        logWarning("savePngFile: %s", error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
