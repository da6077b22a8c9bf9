// Sprite frames and the sprite-frame cache.
//
// A frame is a rectangle of a texture: the rectangle (in texture points, the size of the picture before
// rotation), whether the picture is stored rotated 90° clockwise in the texture, the offset of the
// trimmed picture's centre from the untrimmed centre, and the untrimmed (original) size.
//
// The cache holds frames by name, read from atlas description files: XML property lists with a
// "frames" dictionary (one entry per frame) and a "metadata" dictionary naming the texture file, which
// is looked up beside the atlas. Formats 0 to 3 of the usual atlas packers are understood. A missing or
// malformed atlas logs a warning and adds nothing. GL thread.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/Base/Geometry.h"
#include "Engine/Base/Ref.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // Autoreleased. The frame retains the texture (which may be null for a frame without one).
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    // The texture is taken from (and cached by) the texture cache; null texture when the file is missing.
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect);
    ~SpriteFrame() override;

    // The name the frame was cached under ("" for a frame made by hand).
    const std::string& getName() const { return name_; }
    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

    void setRect(const Rect& rect) { rect_ = rect; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    void setOffset(const Vec2& offset) { offset_ = offset; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }
    void setTexture(Texture2D* texture);
    void setName(const std::string& name) { name_ = name; }

private:
    friend class SpriteFrameCache;
    SpriteFrame() = default;

    std::string name_;
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Reads an atlas description (a name resolved through FileUtils) and caches its frames. A file is
    // read once: adding it again while its frames are cached does nothing and returns true, and adding
    // it again after its frames were dropped takes them from the description read before (unless the
    // file changed since). A frame name already cached is replaced by the new file's frame. Returns
    // false (with a warning, nothing added) when the file is missing or malformed, or its texture larger
    // than a texture may be (kMaxTextureSide, kMaxTexturePixels in Texture.h).
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture file given instead of the one in the metadata.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Caches a frame under a name (the cache retains it). A null frame is refused with a warning.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // The frame of that name, or null. A name that is not cached logs a warning the first time it is
    // asked for. Every call is recorded when recording is on.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // Whether a frame of that name is cached; never warns. Recorded as an existence check.
    bool hasSpriteFrame(const std::string& name);

    // Drops frames that only the cache holds. Returns how many were dropped. The frames of an atlas that
    // gave all its frames and loses them all are put aside without their texture, so that adding the
    // file again (unchanged) puts them back without building them again; they are absent till then.
    int removeUnusedSpriteFrames();
    // What a scene change does before adding its atlases again: removeUnusedSpriteFrames, then
    // TextureCache::removeUnusedTextures, except that the frames of the given atlas files (names as
    // addSpriteFramesWithFile takes them) that still give all their frames stay, so that adding those
    // files again finds them cached. A texture that only the cache and such frames hold lets go of its
    // decoded pixels, as dropping it and reading it again would. Returns how many frames were dropped.
    int removeUnusedSpriteFramesKeeping(const std::vector<std::string>& atlases);
    // Drops every frame and forgets which files were read.
    void removeSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames read from that file.
    void removeSpriteFramesFromFile(const std::string& plist);

    std::size_t getSpriteFrameCount() const { return frames_.size(); }
    std::vector<std::string> getSpriteFrameNames() const;
    // Whether the file's frames are cached (a file whose frames were removed may be read again).
    bool isFileLoaded(const std::string& plist) const;

    // The lookup recorder: every name asked for while recording is on, found or not, in order.
    enum class LookupKind { Get, Check };
    struct Lookup {
        std::string name;
        LookupKind kind;
        bool found;
    };
    void setRecording(bool on) { recording_ = on; }
    bool isRecording() const { return recording_; }
    const std::vector<Lookup>& getLookups() const { return lookups_; }
    void clearLookups() { lookups_.clear(); }
    // The names that were asked for and not found, each once, in the order first asked.
    std::vector<std::string> getMissingNames() const;

    // How many times an atlas description was read from its file.
    std::size_t getFileReads() const { return fileReads_; }

    // Drops every frame, the recorder, the read files and descriptions and the warned names (tests).
    void reset();

private:
    SpriteFrameCache();
    ~SpriteFrameCache() = default;

    struct ParsedAtlas;
    using FrameMap = std::map<std::string, SpriteFrame*>;
    using OriginMap = std::map<std::string, std::string>;
    using FileMap = std::map<std::string, std::set<std::string>>;
    // The frames of a whole atlas dropped at once, out of the cache (each still holds one reference per
    // name, none to its texture): its nodes in the frame and origin maps, by name, and its file entry.
    struct SetAside {
        std::shared_ptr<const ParsedAtlas> atlas;  // what they were built from
        std::vector<FrameMap::node_type> frames;
        std::vector<OriginMap::node_type> origins;
        FileMap::node_type names;
    };
    bool addFromFile(const std::string& plist, const std::string* textureFile);
    std::shared_ptr<const ParsedAtlas> parseAtlas(const std::string& plist, const std::string& fullPath);
    void insertFrame(SpriteFrame* frame, const std::string& name, const std::string& file);
    // Gives a frame what its atlas's description says of it, on that texture.
    template <typename Description>
    static void describe(SpriteFrame* frame, const Description& description, Texture2D* texture);
    void record(const std::string& name, LookupKind kind, bool found);
    void forgetFileOf(const std::string& frameName);
    // Drops the unused frames but those from the given full paths; the textures of the unused frames it
    // keeps, with how many of them hold each.
    int dropUnused(const std::set<std::string>& keptFiles, std::map<Texture2D*, unsigned>* keptHolders);
    // Puts the frames set aside back under their names, as the description and texture give them.
    void restore(SetAside& aside, const ParsedAtlas& atlas, Texture2D* texture, const std::string& file);
    void forgetSetAside();
    // The cached frame of that name, or null: through the names found lately (a screen asks for the same
    // few names again and again), else the map.
    SpriteFrame* findFrame(const std::string& name);
    // Every change of the frames (a name added, replaced or dropped) empties the names found lately.
    void framesChanged() { ++framesVersion_; }

    FrameMap frames_;
    struct Recent {
        std::string name;
        SpriteFrame* frame = nullptr;
        std::uint64_t version = 0;  // the frames' version it was found in (0: never)
    };
    std::array<Recent, 256> recent_;
    std::uint64_t framesVersion_ = 1;
    // Full path of each read atlas -> names of the frames it gave.
    FileMap files_;
    // Frame name -> the atlas it came from ("" when added by hand).
    OriginMap origin_;
    // Full path -> the frames of that atlas set aside.
    std::map<std::string, SetAside> setAside_;
    std::set<std::string> warnedMissing_;
    std::vector<Lookup> lookups_;
    bool recording_ = false;
    // Full path of each atlas read -> its description.
    std::map<std::string, std::shared_ptr<const ParsedAtlas>> parsed_;
    std::size_t fileReads_ = 0;
};

}  // namespace engine
