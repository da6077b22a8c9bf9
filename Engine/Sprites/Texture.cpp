/*
 * Hands out shared textures by resolved file name and decodes their pixels only on demand, within
 * one memory budget. load takes just the picture's size from its PNG or PVR header, or else from
 * the atlas, and the cache holds one reference to each texture. getImage and prepareRows later
 * read the file again, check it, make room and decode it, whole or as bands of rows; keep then
 * swaps the bands in and updates the cache's byte total. makeRoom passes over textures used in the
 * current draw, so one cannot push out another that is still needed.
 */
#include "Engine/Sprites/Texture.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileStamp.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/ImageCodec.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace engine {

namespace {

// Only the text is lowered, and only A to Z, so the suffix must be given in lower case: "HERO.PNG"
// ends with ".png", but nothing ends with ".PNG".
bool endsWith(const std::string& text, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[text.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

// Each byte is widened before its shift, since a byte of 128 or more shifted by 24 would not fit a
// signed int. The bytes 0, 0, 1, 0 give 256.
std::uint32_t readBigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

// The lowest byte comes first: 0, 1, 0, 0 give 256.
std::uint32_t readLittleEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// Refuses zero, and the upper bound keeps the casts to int in readPlainPvrSize in range.
bool plausibleSize(std::uint32_t w, std::uint32_t h) {
    return w > 0 && h > 0 && w <= 65536 && h <= 65536;
}

// The PVR header of an uncompressed file.
bool readPlainPvrSize(const unsigned char* p, std::size_t n, int& width, int& height) {
    // Version 3: "PVR\3", flags, pixel format (8), colour space, channel type, height, width.
    if (n >= 32 && std::memcmp(p, "PVR\3", 4) == 0) {
        const std::uint32_t h = readLittleEndian32(p + 24);
        const std::uint32_t w = readLittleEndian32(p + 28);
        if (!plausibleSize(w, h)) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    // Version 2: header length (52), height, width, ..., the tag "PVR!" at byte 44.
    if (n >= 52 && readLittleEndian32(p) == 52 && std::memcmp(p + 44, "PVR!", 4) == 0) {
        const std::uint32_t h = readLittleEndian32(p + 4);
        const std::uint32_t w = readLittleEndian32(p + 8);
        if (!plausibleSize(w, h)) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    return false;
}

// "64 KiB", "25.5 MiB".
std::string sizeText(std::size_t bytes) {
    char text[32];
    // KiB are rounded up, so 1500 bytes read "2 KiB" and a single byte reads "1 KiB".
    if (bytes < (1u << 20))
        std::snprintf(text, sizeof text, "%zu KiB", (bytes + 1023) / 1024);
    else
        std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

bool isPvrName(const std::string& name) {
    return endsWith(name, ".pvr") || endsWith(name, ".pvr.ccz") || endsWith(name, ".pvr.gz");
}

}  // namespace

// Tries the bytes as a plain header first, then as a CCZ wrapper around one. Width and height are
// written only when the result is true.
bool readPvrSize(const std::vector<unsigned char>& bytes, int& width, int& height) {
    if (readPlainPvrSize(bytes.data(), bytes.size(), width, height)) return true;
    // CCZ: "CCZ!", compression (big-endian 16 bits, 0 = zlib), version (16), reserved (32), the
    // uncompressed length (32), then the zlib stream. Only the header is inflated.
    if (bytes.size() < 16 || std::memcmp(bytes.data(), "CCZ!", 4) != 0) return false;
    if (bytes[4] != 0 || bytes[5] != 0) return false;
    // Version 3 needs 32 bytes and version 2 needs 52, so 64 hold either header; inflate stops
    // when they are full and the pixels stay packed.
    unsigned char header[64];
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    // inflate only reads its input; the cast is there because zlib declares next_in without const
    // by default.
    stream.next_in = const_cast<unsigned char*>(bytes.data() + 16);
    stream.avail_in = static_cast<uInt>(bytes.size() - 16);
    stream.next_out = header;
    stream.avail_out = sizeof header;
    const int status = inflate(&stream, Z_SYNC_FLUSH);
    const std::size_t produced = sizeof header - stream.avail_out;
    inflateEnd(&stream);
    // Z_BUF_ERROR means inflate could not go on, for example because nothing follows the 16 bytes
    // of the wrapper. It is let through because the length decides: with too few bytes produced,
    // readPlainPvrSize returns false.
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return false;
    return readPlainPvrSize(header, produced, width, height);
}

// Looks at the first 24 bytes only, so a file that passes here can still fail in decodePng. Width
// and height are left alone on failure.
bool readPngSize(const std::vector<unsigned char>& bytes, int& width, int& height) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4).
    if (bytes.size() < 24) return false;
    if (std::memcmp(bytes.data(), signature, 8) != 0) return false;
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
    std::uint32_t w = readBigEndian32(bytes.data() + 16);
    std::uint32_t h = readBigEndian32(bytes.data() + 20);
    // The format limits both to 2^31 - 1; zero is invalid.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

namespace detail {
// Runs while the static in TextureCache::getInstance is being initialised, so it must not call
// that function itself; the handler does so only when a purge happens. The flag keeps a second
// call from adding the handler twice.
void registerSpriteCachePurge() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Frames first: dropping them is what leaves their textures unused.
    Director::getInstance().addPurgeHandler([] {
        SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
        TextureCache::getInstance().removeUnusedTextures();
    });
}
}  // namespace detail

TextureCache& TextureCache::getInstance() {
    static TextureCache* instance = [] {
        detail::registerSpriteCachePurge();
        return new TextureCache();  // never destroyed: textures may outlive main
    }();
    return *instance;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

// An absolute name is taken as it is, without a look at the disk. A name that is not found becomes
// its own key, so asking again for a missing file finds the same placeholder.
std::string TextureCache::keyFor(const std::string& fileName) const {
    FileUtils& files = FileUtils::getInstance();
    if (FileUtils::isAbsolutePath(fileName)) return fileName;
    if (files.isFileExist(fileName)) return files.fullPathForFilename(fileName);
    return fileName;
}

// Loads nothing. The name is tried as given first, which spares full paths the file lookup and
// finds placeholders stored under their bare name.
Texture2D* TextureCache::textureForKey(const std::string& fileName) const {
    if (fileName.empty()) return nullptr;
    auto it = textures_.find(fileName);
    if (it != textures_.end()) return it->second;
    it = textures_.find(keyFor(fileName));
    return it == textures_.end() ? nullptr : it->second;
}

Texture2D* TextureCache::addImage(const std::string& fileName) {
    return load(fileName, false, Size());
}

Texture2D* TextureCache::addImageForAtlas(const std::string& fileName, const Size& atlasSize) {
    return load(fileName, true, atlasSize);
}

Texture2D* TextureCache::load(const std::string& fileName, bool allowPlaceholder, const Size& atlasSize) {
    ENGINE_ASSERT_GL_THREAD();
    if (fileName.empty()) {
        logWarning("TextureCache: empty texture file name");
        return nullptr;
    }
    std::string key = keyFor(fileName);
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        Texture2D* texture = it->second;
        // A texture whose size was not read from its file takes the size of the latest atlas that
        // gives a positive one. A size from the file is not overridden.
        if (!texture->sizeFromFile_ && atlasSize.width > 0 && atlasSize.height > 0) {
            texture->size_ = atlasSize;
        }
        return texture;
    }

    FileUtils& files = FileUtils::getInstance();
    std::vector<unsigned char> bytes;
    bool exists = files.isFileExist(key);
    // A file whose header was read before (and that has not changed since) is not read again.
    FileStamp stamp;
    // The stamp is taken before the file is read: if the file changes in between, the stored stamp
    // is already out of date and the next load that needs the header reads it afresh.
    const bool stamped = exists && readFileStamp(key, &stamp);
    auto known = headers_.find(key);
    // Without a stamp there is no telling whether the file changed, so the remembered size is
    // dropped as well.
    if (known != headers_.end() && (!stamped || known->second.stamp != stamp)) {
        headers_.erase(known);
        known = headers_.end();
    }
    if (!exists) {
        if (!allowPlaceholder) {
            logWarning("TextureCache: image file '%s' not found", fileName.c_str());
            return nullptr;
        }
        logWarning("TextureCache: image file '%s' not found; using a placeholder texture", fileName.c_str());
    } else if (known == headers_.end() && !files.getFileData(key, "rb", bytes)) {
        // When a placeholder is allowed, loading goes on with no bytes; both header readers refuse
        // them and the atlas's size is used.
        if (!allowPlaceholder) return nullptr;  // getFileData has logged why
    }

    auto* texture = new Texture2D();
    texture->path_ = key;
    texture->placeholder_ = !exists;
    texture->premultipliedAlpha_ = true;
    int width = 0;
    int height = 0;
    const bool pvr = isPvrName(fileName);
    if (pvr) texture->premultipliedAlpha_ = Director::getInstance().getPVRImagesHavePremultipliedAlpha();
    if (known != headers_.end()) {
        width = known->second.width;
        height = known->second.height;
    }
    // The remembered header must be tested first, because bytes is empty in that case. PNG is
    // recognised by content whatever the extension, while PVR is tried only for a PVR name.
    if (known != headers_.end() || readPngSize(bytes, width, height) ||
        (pvr && readPvrSize(bytes, width, height))) {
        if (stamped) headers_[key] = Header{stamp, width, height};
        texture->size_ = Size(static_cast<float>(width), static_cast<float>(height));
        texture->sizeFromFile_ = true;
    } else {
        if (exists && endsWith(fileName, ".png")) {
            logWarning("TextureCache: '%s' is not a readable PNG; its size is unknown", fileName.c_str());
        } else if (exists && pvr) {
            logWarning("TextureCache: '%s' has no readable PVR header; its size comes from its atlas",
                       fileName.c_str());
        }
        texture->size_ = atlasSize;
    }
    // That single reference is what removeUnusedTextures takes as unused, so a caller that keeps
    // the pointer must retain it.
    textures_[key] = texture;  // the cache keeps the creation reference
    return texture;
}

Texture2D::~Texture2D() {
    releasePixels();
}

// The product is formed only once both sides are within the limit.
bool Texture2D::isOversized() const {
    const long wide = getPixelsWide();
    const long high = getPixelsHigh();
    return wide > kMaxTextureSide || high > kMaxTextureSide || wide * high > kMaxTexturePixels;
}

std::size_t Texture2D::getDecodedBytes() const {
    std::size_t bytes = 0;
    for (const TextureRows& band : rows_)
        bytes += band.image.pixels.size() * sizeof(band.image.pixels[0]);
    return bytes;
}

// The one place that replaces rows_. The old size must be taken off before the move and the new
// one added after it, as getDecodedBytes measures whatever rows_ holds. Pointers handed out by
// getImage and rowsFor are no longer valid afterwards.
void Texture2D::keep(std::vector<TextureRows> rows) {
    TextureCache& cache = TextureCache::getInstance();
    cache.decodedBytes_ -= getDecodedBytes();
    rows_ = std::move(rows);
    cache.decodedBytes_ += getDecodedBytes();
}

void Texture2D::releasePixels() {
    if (!rows_.empty()) keep({});
}

// Reads the file and refuses it by its header, before any pixel memory is taken. A failure found
// here sets failed_, so later draws neither read the file nor log again.
bool Texture2D::readChecked(std::vector<unsigned char>& bytes, int& width, int& height) {
    if (failed_ || placeholder_) return false;
    FileUtils& files = FileUtils::getInstance();
    if (!files.getFileData(path_, "rb", bytes)) {  // getFileData has logged why
        failed_ = true;
        return false;
    }
    if (!readPngSize(bytes, width, height)) {
        logWarning("Texture2D: '%s' is not a PNG; it is drawn as a placeholder", path_.c_str());
        failed_ = true;
        return false;
    }
    const long pixels = static_cast<long>(width) * height;
    if (width > kMaxTextureSide || height > kMaxTextureSide || pixels > kMaxTexturePixels) {
        logWarning(
            "Texture2D: '%s' is %d x %d, larger than a texture may be (%d pixels a side, %ld in all); "
            "it is drawn as a placeholder",
            path_.c_str(), width, height, kMaxTextureSide, kMaxTexturePixels);
        failed_ = true;
        return false;
    }
    TextureCache& cache = TextureCache::getInstance();
    const std::size_t need = static_cast<std::size_t>(pixels) * sizeof(std::uint32_t);
    // A picture above the whole budget is refused here, as makeRoom would push out every texture
    // it may and still fail. At four bytes a pixel, 1024 x 1024 needs 4 MiB.
    if (need > cache.decodedLimit_) {
        logWarning(
            "Texture2D: '%s' (%d x %d) takes %s decoded, more than the %s decoded textures may take; it "
            "is drawn as a placeholder",
            path_.c_str(), width, height, sizeText(need).c_str(), sizeText(cache.decodedLimit_).c_str());
        failed_ = true;
        return false;
    }
    return true;
}

// Does not set failed_: the lack of room may pass, so a later draw tries again.
bool Texture2D::makeRoomFor(std::size_t bytes) {
    TextureCache& cache = TextureCache::getInstance();
    if (cache.makeRoom(bytes, this)) return true;
    logWarning(
        "Texture2D: no room to decode '%s' (%s) within the %s decoded textures may take while the "
        "others this frame draws are kept; it is drawn as a placeholder",
        path_.c_str(), sizeText(bytes).c_str(), sizeText(cache.decodedLimit_).c_str());
    return false;
}

// Room is made before decoding, so the budget covers the new pixels before they exist. The caller
// must pass the result to keep for it to be counted.
std::unique_ptr<Image> Texture2D::decodeWhole(const std::vector<unsigned char>& bytes, int width,
                                              int height) {
    if (!makeRoomFor(static_cast<std::size_t>(width) * height * sizeof(std::uint32_t))) return nullptr;
    auto image = std::make_unique<Image>();
    std::string error;
    if (!decodePng(bytes, *image, &error)) {
        logWarning("Texture2D: '%s' cannot be decoded (%s); it is drawn as a placeholder", path_.c_str(),
                   error.c_str());
        failed_ = true;
        return nullptr;
    }
    imageWidth_ = image->width;
    imageHeight_ = image->height;
    return image;
}

// Marking the use first protects the pixels from makeRoom for the rest of this draw. Bands kept
// earlier are released before the whole is decoded, so they do not count against the room it
// needs. Null means draw a placeholder; the pointer lasts until the rows are next replaced or
// released.
const Image* Texture2D::getImage() {
    lastUse_ = TextureCache::getInstance().draw_;
    if (rows_.size() == 1 && rows_[0].top == 0 && rows_[0].image.height == getImageHeight())
        return &rows_[0].image;
    releasePixels();
    std::vector<unsigned char> bytes;
    int width = 0;
    int height = 0;
    if (!readChecked(bytes, width, height)) return nullptr;
    std::unique_ptr<Image> whole = decodeWhole(bytes, width, height);
    if (!whole) return nullptr;
    std::vector<TextureRows> rows(1);
    rows[0].image = std::move(*whole);
    keep(std::move(rows));
    return &rows_[0].image;
}

// The range must lie within a single band; one that spans two is not found. prepareRows merges
// touching ranges so that what it was asked for does lie in one.
TextureRows* Texture2D::rowsFor(int first, int last) {
    for (TextureRows& band : rows_)
        if (band.top <= first && last <= band.top + band.image.height) {
            lastUse_ = TextureCache::getInstance().draw_;
            return &band;
        }
    return nullptr;
}

// Makes the rows of the given half-open ranges available to rowsFor. Ranges are cut to the picture
// and empty ones dropped. With rows 100 to 200 kept and 150 to 300 asked for, the file is read
// again and 100 to 300 is kept.
bool Texture2D::prepareRows(const std::vector<std::pair<int, int>>& ranges) {
    lastUse_ = TextureCache::getInstance().draw_;
    const int imageHeight = getImageHeight();
    std::vector<std::pair<int, int>> wanted;
    bool missing = false;
    for (const auto& [first, last] : ranges) {
        const int a = std::max(first, 0);
        const int b = std::min(last, imageHeight);
        if (a >= b) continue;
        wanted.emplace_back(a, b);
        missing = missing || !rowsFor(a, b);
    }
    if (!missing) return isDecoded() || wanted.empty();
    // What was kept stays kept: the new bands are the union of both.
    for (const TextureRows& band : rows_)
        wanted.emplace_back(band.top, band.top + band.image.height);
    std::sort(wanted.begin(), wanted.end());
    std::vector<std::pair<int, int>> merged;
    // After sorting by start, a range can only overlap or touch the last merged one. Touching
    // counts, so 0 to 10 and 10 to 20 become 0 to 20.
    for (const auto& range : wanted) {
        if (!merged.empty() && range.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    // The old bands are decoded again with the new ones, so they are given up first to free their
    // share of the budget. If a later step fails, they are gone too.
    releasePixels();
    std::vector<unsigned char> bytes;
    int width = 0;
    int height = 0;
    if (!readChecked(bytes, width, height)) return false;
    std::vector<std::pair<int, int>> bands;
    std::size_t kept = 0;
    for (auto [first, last] : merged) {
        // The ranges were cut to the height known before; the file just read may be shorter.
        last = std::min(last, height);
        if (first >= last) continue;
        bands.emplace_back(first, last);
        kept += static_cast<std::size_t>(last - first);
    }
    std::vector<TextureRows> rows;
    // Bands pay off below three quarters of the height: of 1000 rows, 749 are read as bands and
    // 750 as the whole picture.
    if (kept * 4 < static_cast<std::size_t>(height) * 3) {
        // A few bands: read a row at a time where the file allows, so that only they take memory.
        if (!makeRoomFor(kept * static_cast<std::size_t>(width) * sizeof(std::uint32_t))) return false;
        std::vector<Image> images;
        bool plain = false;
        std::string error;
        if (decodePngRows(bytes, bands, images, &plain, &error)) {
            imageWidth_ = width;
            imageHeight_ = height;
            for (std::size_t i = 0; i < bands.size(); ++i) {
                TextureRows band;
                band.top = bands[i].first;
                band.image = std::move(images[i]);
                rows.push_back(std::move(band));
            }
            keep(std::move(rows));
            return true;
        }
        // With plain set, the failure is final. Otherwise the file just cannot be read by rows,
        // and the whole is decoded below.
        if (plain) {
            logWarning("Texture2D: '%s' cannot be decoded (%s); it is drawn as a placeholder", path_.c_str(),
                       error.c_str());
            failed_ = true;
            return false;
        }
    }
    std::unique_ptr<Image> whole = decodeWhole(bytes, width, height);
    if (!whole) return false;
    // A range beyond the decoded height becomes empty: 900 to 1000 in a picture of 800 rows turns
    // into 800 to 800 and is skipped.
    for (auto& range : merged) {
        range.second = std::min(range.second, whole->height);
        range.first = std::min(range.first, range.second);
    }
    // Tested again because few rows also end up here when the file could not be read by rows; then
    // only their bands are copied out.
    if (kept * 4 >= static_cast<std::size_t>(whole->height) * 3) {
        // Most of the picture: kept whole, without copying.
        rows.resize(1);
        rows[0].image = std::move(*whole);
    } else {
        for (const auto& [first, last] : merged) {
            if (first >= last) continue;
            TextureRows band;
            band.top = first;
            band.image = Image(whole->width, last - first);
            // Pixels lie row after row, so row 10 of a picture 256 wide starts at 2560. The cast
            // comes before the product to form it in the wider type.
            std::copy(whole->pixels.begin() + static_cast<std::ptrdiff_t>(first) * whole->width,
                      whole->pixels.begin() + static_cast<std::ptrdiff_t>(last) * whole->width,
                      band.image.pixels.begin());
            rows.push_back(std::move(band));
        }
    }
    // Frees the full picture before the bands are counted, so only they stay in memory.
    whole.reset();
    keep(std::move(rows));
    return true;
}

// Releases the least recently used pixels until the new bytes fit. With a limit of 100, two
// textures of 40 each and 50 wanted, dropping the older one leaves 40 + 50 = 90, which fits. Each
// pass empties one decoded texture, so the loop ends. On false, some textures may already have
// been released.
bool TextureCache::makeRoom(std::size_t bytes, const Texture2D* keep) {
    while (decodedBytes_ + bytes > decodedLimit_) {
        Texture2D* oldest = nullptr;
        for (const auto& entry : textures_) {
            Texture2D* texture = entry.second;
            // A texture with lastUse_ equal to draw_ belongs to the draw under way, and its rows
            // may still be pointed to.
            if (texture == keep || !texture->isDecoded() || texture->lastUse_ >= draw_) continue;
            if (!oldest || texture->lastUse_ < oldest->lastUse_) oldest = texture;
        }
        if (!oldest) return false;
        oldest->releasePixels();
    }
    return true;
}

// Unlike makeRoom, this also empties textures used in the current draw. They stay cached with
// their sizes and are decoded again when next asked for.
void TextureCache::releaseAllPixels() {
    for (auto& entry : textures_)
        entry.second->releasePixels();
}

// Searches by pointer, so a texture that is not cached is left alone and not released. Other
// holders keep theirs alive after it leaves the map.
void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& fileName) {
    removeTexture(textureForKey(fileName));
}

// A count of one means that only the cache holds the texture. The remembered headers stay, so
// loading an unchanged file again gives its size without reading it.
int TextureCache::removeUnusedTextures() {
    int removed = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

// Also forgets the headers, so that the next load reads the files afresh. The map is emptied
// before the releases, so the cache no longer lists a texture that is being destroyed.
void TextureCache::removeAllTextures() {
    headers_.clear();
    std::map<std::string, Texture2D*> old;
    old.swap(textures_);
    for (auto& entry : old)
        entry.second->release();
}

// Only raises each texture's count; pixels, sizes and remembered headers stay as they are and no
// file is read.
void TextureCache::reloadAllTextures() {
    for (auto& entry : textures_)
        ++entry.second->reloadCount_;
}

// Keys come in map order, sorted by name: full paths for files that were found, the bare name for
// a relative one that was not.
std::vector<std::string> TextureCache::getTextureKeys() const {
    std::vector<std::string> keys;
    keys.reserve(textures_.size());
    for (const auto& entry : textures_)
        keys.push_back(entry.first);
    return keys;
}

}  // namespace engine
