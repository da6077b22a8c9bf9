// Textures and the texture cache.
//
// A texture is the image file it stands for, its size in pixels and, once something draws it, its
// decoded pixels. The size comes from the file's header: a PNG's IHDR, or a PVR file's header (plain,
// or inside a zlib-compressed CCZ container). A protected CCZ container or another format keeps 0 × 0
// until an atlas description gives the size. Pixels are decoded when something draws them: loading a
// texture only reads its header, so nothing is paid for pictures until a frame is drawn. A draw asks
// for the rows it needs (prepareRows) and the texture keeps those rows only, every column of them, so an
// atlas of which a frame shows a few pictures holds a few bands of rows, not the whole picture;
// getImage() decodes and keeps the whole picture. PNG files are decoded; other formats have no pixels
// (the renderer shows a placeholder).
//
// Decoded pixels have a limit (TextureCache::setDecodedLimit, a deployment setting; 32 MiB unless told):
// what the textures keep and the one picture being decoded stay within it (a few bands of a plain PNG are
// decoded a row at a time and take only their own rows; other pictures are decoded whole, then cut), the rows
// kept longest unused being dropped first (they are decoded again when drawn again). A picture whose decoding
// alone would pass the limit is refused, with a warning naming it, and drawn as a placeholder. A texture
// larger than the design needs (kMaxTextureSide a side or kMaxTexturePixels in all) is never decoded, and an
// atlas on one is refused whole (SpriteFrameCache).
//
// Textures are cached by the full path the file name resolves to through FileUtils, and the cache
// holds one reference to each. PVR files take their premultiplied-alpha flag from the director's
// setting.
//
// Director::purgeCachedData() drops unused sprite frames, then unused textures (the caches register
// that handler when first used). GL thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Base/Geometry.h"
#include "Engine/Base/Image.h"
#include "Engine/Base/Ref.h"
#include "Engine/Platform/FileStamp.h"

namespace engine {

// Rows of a texture's picture kept decoded: every column of rows [top, top + image.height).
struct TextureRows {
    int top = 0;
    Image image;
    std::shared_ptr<void> rendererData;  // the renderer's own form of these pixels
};

// The largest texture the design (800 x 480) has use for: the largest shipped atlas is 2048 x 3264.
constexpr int kMaxTextureSide = 4096;
constexpr long kMaxTexturePixels = 8L * 1024 * 1024;

class Texture2D : public Ref {
public:
    ~Texture2D() override;

    // The cache key: the full path of the file, or the name as given when the file was missing.
    const std::string& getPath() const { return path_; }
    // Size in pixels (also the size in points: the content scale is 1).
    Size getContentSize() const { return size_; }
    int getPixelsWide() const { return static_cast<int>(size_.width); }
    int getPixelsHigh() const { return static_cast<int>(size_.height); }
    // True when the size came from a PNG header rather than from atlas metadata or nowhere.
    bool isSizeFromFile() const { return sizeFromFile_; }
    // True for a stand-in made for an atlas whose image file does not exist.
    bool isPlaceholder() const { return placeholder_; }
    bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }
    // True when the size is larger than a texture may be (kMaxTextureSide, kMaxTexturePixels).
    bool isOversized() const;

    // Used by atlases whose image size the file did not give.
    void setContentSize(const Size& size) { size_ = size; }

    // How many times reloadAllTextures() has touched this texture (GL context re-creation).
    int getReloadCount() const { return reloadCount_; }

    // The whole decoded picture (premultiplied), decoded from the file on the first call and kept; null
    // for a placeholder, a format that is not decoded, a file that cannot be decoded or a picture past
    // the limits (warned once). When the decoded size differs from the size the texture had, the picture
    // is taken at its real size.
    const Image* getImage();
    bool isDecoded() const { return !rows_.empty(); }

    // The size of the picture: as decoded once it was, before that the texture's size.
    int getImageWidth() const { return imageWidth_ >= 0 ? imageWidth_ : getPixelsWide(); }
    int getImageHeight() const { return imageHeight_ >= 0 ? imageHeight_ : getPixelsHigh(); }
    // Makes the decoded rows hold every [first, last) range given, decoding the file once when some are
    // missing; the rows kept before stay. False (warned once) when the picture has no pixels to give.
    bool prepareRows(const std::vector<std::pair<int, int>>& ranges);
    // The kept rows holding [first, last) of the picture, or null when no band holds all of them.
    TextureRows* rowsFor(int first, int last);
    // The bytes the kept rows take.
    std::size_t getDecodedBytes() const;
    // Drops the kept rows (they are decoded again when something draws them).
    void releasePixels();

private:
    friend class TextureCache;
    Texture2D() = default;
    // The file's bytes and the picture's size; false (warned once, then quietly) when the file gives no
    // pixels or its picture alone would pass the limit.
    bool readChecked(std::vector<unsigned char>& bytes, int& width, int& height);
    // Room for that many decoded bytes, others dropped for it; false (warned) when there is none.
    bool makeRoomFor(std::size_t bytes);
    // Decodes the whole picture; null (warned) when it cannot be.
    std::unique_ptr<Image> decodeWhole(const std::vector<unsigned char>& bytes, int width, int height);
    void keep(std::vector<TextureRows> rows);

    std::string path_;
    Size size_;
    bool sizeFromFile_ = false;
    bool placeholder_ = false;
    bool premultipliedAlpha_ = true;
    int reloadCount_ = 0;
    bool failed_ = false;  // the file gave no pixels (or may not): not tried again
    int imageWidth_ = -1;
    int imageHeight_ = -1;
    std::vector<TextureRows> rows_;  // by top, apart from each other
    std::uint64_t lastUse_ = 0;      // the draw that used it last (TextureCache::beginDraw)
};

// Reads width and height from a PNG's signature and IHDR chunk. False when the bytes are not a PNG
// or the header is truncated.
bool readPngSize(const std::vector<unsigned char>& bytes, int& width, int& height);
// Reads width and height from a PVR header (version 2 or 3), or from the PVR inside a CCZ container
// compressed with zlib. False for anything else, a protected container included.
bool readPvrSize(const std::vector<unsigned char>& bytes, int& width, int& height);

namespace detail {
// Registers the director's purge handler for both caches, once.
void registerSpriteCachePurge();
}  // namespace detail

class TextureCache {
public:
    static TextureCache& getInstance();

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a file, loading its record on first use. A missing file logs a warning and gives
    // null. The texture is owned by the cache; retain it to keep it past removeUnusedTextures().
    Texture2D* addImage(const std::string& fileName);
    // The cached texture for a file name or a full path, or null (no warning, nothing loaded).
    Texture2D* textureForKey(const std::string& fileName) const;

    // The texture an atlas names. Like addImage, but a missing file gives a placeholder texture (with
    // a warning) so the atlas's frames still exist; size, when not read from a PNG, is taken from
    // the atlas.
    Texture2D* addImageForAtlas(const std::string& fileName, const Size& atlasSize);

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& fileName);
    // Drops every texture that only the cache holds. Returns how many were dropped.
    int removeUnusedTextures();
    // Drops every texture, and the sizes read from the files.
    void removeAllTextures();
    // GL context re-creation: nothing to upload headless; every texture's reload count goes up.
    void reloadAllTextures();

    std::size_t getTextureCount() const { return textures_.size(); }
    std::vector<std::string> getTextureKeys() const;

    // The most bytes decoded pixels may take at once (kept rows and the picture being decoded).
    static constexpr std::size_t kDefaultDecodedLimit = 32u << 20;
    void setDecodedLimit(std::size_t bytes) { decodedLimit_ = bytes; }
    std::size_t getDecodedLimit() const { return decodedLimit_; }
    // What the textures keep decoded now.
    std::size_t getDecodedBytes() const { return decodedBytes_; }
    // A draw begins: the rows it prepares are not dropped to make room until the next one begins.
    void beginDraw() { ++draw_; }
    // Drops every texture's decoded pixels.
    void releaseAllPixels();

private:
    TextureCache() = default;
    ~TextureCache();

    friend class Texture2D;
    std::string keyFor(const std::string& fileName) const;
    Texture2D* load(const std::string& fileName, bool allowPlaceholder, const Size& atlasSize);
    // Drops the rows of the textures used longest ago (not those of the current draw, nor keep's) until
    // bytes more fit within the limit; false when they do not.
    bool makeRoom(std::size_t bytes, const Texture2D* keep);

    std::map<std::string, Texture2D*> textures_;
    // The size read from each file's header, kept when its texture is dropped so that loading the file
    // again reads nothing (unless it changed since).
    struct Header {
        FileStamp stamp;
        int width;
        int height;
    };
    std::map<std::string, Header> headers_;
    std::size_t decodedLimit_ = kDefaultDecodedLimit;
    std::size_t decodedBytes_ = 0;
    std::uint64_t draw_ = 1;
};

}  // namespace engine
