// Textures and the texture cache.
//
// A texture is the image file it stands for, its size in pixels and, once something draws it, its
// decoded pixels. The size comes from the file's header: a PNG's IHDR, or a PVR file's header (plain,
// or inside a zlib-compressed CCZ container). A protected CCZ container or another format keeps 0 × 0
// until an atlas description gives the size. Pixels are decoded on the first getImage() call, once:
// loading a texture only reads its header, so nothing is paid for pictures until a frame is drawn.
// PNG files are decoded; other formats have no pixels (the renderer shows a placeholder).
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

class Texture2D : public Ref {
public:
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

    // Used by atlases whose image size the file did not give.
    void setContentSize(const Size& size) { size_ = size; }

    // How many times reloadAllTextures() has touched this texture (GL context re-creation).
    int getReloadCount() const { return reloadCount_; }

    // The decoded pixels (premultiplied), decoded from the file on the first call; null for a
    // placeholder, a format that is not decoded or a file that cannot be decoded (warned once). When
    // the decoded size differs from the size the texture had, the picture is taken at its real size.
    const Image* getImage();
    bool isDecoded() const { return decoded_ != nullptr; }

    // A slot for the renderer's own form of the pixels (made from getImage()); dropped with the
    // texture or when its pixels are decoded again.
    const std::shared_ptr<void>& getRendererData() const { return rendererData_; }
    void setRendererData(std::shared_ptr<void> data) { rendererData_ = std::move(data); }

private:
    friend class TextureCache;
    Texture2D() = default;

    std::string path_;
    Size size_;
    bool sizeFromFile_ = false;
    bool placeholder_ = false;
    bool premultipliedAlpha_ = true;
    int reloadCount_ = 0;
    bool decodeTried_ = false;
    std::unique_ptr<Image> decoded_;
    std::shared_ptr<void> rendererData_;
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

private:
    TextureCache() = default;
    ~TextureCache();

    std::string keyFor(const std::string& fileName) const;
    Texture2D* load(const std::string& fileName, bool allowPlaceholder, const Size& atlasSize);

    std::map<std::string, Texture2D*> textures_;
    // The size read from each file's header, kept when its texture is dropped so that loading the file
    // again reads nothing (unless it changed since).
    struct Header {
        FileStamp stamp;
        int width;
        int height;
    };
    std::map<std::string, Header> headers_;
};

}  // namespace engine
