#include "Engine/Sprites/Texture.h"

#include <cstring>

#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace engine {

namespace {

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

std::uint32_t readBigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

}  // namespace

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

std::string TextureCache::keyFor(const std::string& fileName) const {
    FileUtils& files = FileUtils::getInstance();
    if (FileUtils::isAbsolutePath(fileName)) return fileName;
    if (files.isFileExist(fileName)) return files.fullPathForFilename(fileName);
    return fileName;
}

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
        if (!texture->sizeFromFile_ && atlasSize.width > 0 && atlasSize.height > 0) {
            texture->size_ = atlasSize;
        }
        return texture;
    }

    FileUtils& files = FileUtils::getInstance();
    std::vector<unsigned char> bytes;
    bool exists = files.isFileExist(key);
    if (!exists) {
        if (!allowPlaceholder) {
            logWarning("TextureCache: image file '%s' not found", fileName.c_str());
            return nullptr;
        }
        logWarning("TextureCache: image file '%s' not found; using a placeholder texture", fileName.c_str());
    } else if (!files.getFileData(key, "rb", bytes)) {
        if (!allowPlaceholder) return nullptr;  // getFileData has logged why
    }

    auto* texture = new Texture2D();
    texture->path_ = key;
    texture->placeholder_ = !exists;
    texture->premultipliedAlpha_ = true;
    int width = 0;
    int height = 0;
    if (readPngSize(bytes, width, height)) {
        texture->size_ = Size(static_cast<float>(width), static_cast<float>(height));
        texture->sizeFromFile_ = true;
    } else {
        if (exists && endsWith(fileName, ".png")) {
            logWarning("TextureCache: '%s' is not a readable PNG; its size is unknown", fileName.c_str());
        }
        if (endsWith(fileName, ".pvr") || endsWith(fileName, ".pvr.ccz")) {
            texture->premultipliedAlpha_ = Director::getInstance().getPVRImagesHavePremultipliedAlpha();
        }
        texture->size_ = atlasSize;
    }
    textures_[key] = texture;  // the cache keeps the creation reference
    return texture;
}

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

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> old;
    old.swap(textures_);
    for (auto& entry : old)
        entry.second->release();
}

void TextureCache::reloadAllTextures() {
    for (auto& entry : textures_)
        ++entry.second->reloadCount_;
}

std::vector<std::string> TextureCache::getTextureKeys() const {
    std::vector<std::string> keys;
    keys.reserve(textures_.size());
    for (const auto& entry : textures_)
        keys.push_back(entry.first);
    return keys;
}

}  // namespace engine
