#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Base/Context.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileStamp.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Sprites/PropertyList.h"
#include "Engine/Sprites/Texture.h"

namespace engine {

// --- SpriteFrame ----------------------------------------------------------------------------------

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->setTexture(texture);
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance().addImage(textureFile), rect);
}

SpriteFrame::~SpriteFrame() {
    safeRelease(texture_);
}

void SpriteFrame::setTexture(Texture2D* texture) {
    safeAssign(texture_, texture);
}

// --- Reading atlases ------------------------------------------------------------------------------

namespace {

struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

// Releases the frames held by set-aside nodes (one reference per name).
template <typename Aside>
void releaseFrames(Aside& aside) {
    for (auto& node : aside.frames)
        if (node) node.mapped()->release();
    aside.frames.clear();
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string replaceExtension(const std::string& path, const char* extension) {
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
    return path.substr(0, dot) + extension;
}

bool readNumber(const PlistValue& dict, const char* key, float& out, std::string& error) {
    const PlistValue* v = dict.find(key);
    if (!v) {
        error = std::string("no '") + key + "'";
        return false;
    }
    double d = v->asNumber(std::nan(""));
    if (std::isnan(d)) {
        error = std::string("'") + key + "' is not a number";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

template <typename T, typename Parse>
bool readShape(const PlistValue& dict, const char* key, bool required, T& out, Parse parse,
               std::string& error) {
    const PlistValue* v = dict.find(key);
    if (!v) {
        if (required) error = std::string("no '") + key + "'";
        return !required;
    }
    if (v->type() != PlistValue::Type::String || !parse(v->text(), out)) {
        error = std::string("'") + key + "' is malformed";
        return false;
    }
    return true;
}

bool parseFrame(const std::string& name, const PlistValue& dict, int format, ParsedFrame& out,
                std::string& error) {
    out.name = name;
    if (!dict.isDict()) {
        error = "not a dictionary";
        return false;
    }
    bool haveOriginal = false;
    if (format < 0) {  // no metadata: tell the layout from the keys
        format = dict.find("textureRect") ? 3 : dict.find("frame") ? 2 : 0;
    }
    if (format == 0) {
        float x, y, w, h, ox = 0, oy = 0, ow = 0, oh = 0;
        if (!readNumber(dict, "x", x, error) || !readNumber(dict, "y", y, error) ||
            !readNumber(dict, "width", w, error) || !readNumber(dict, "height", h, error)) {
            return false;
        }
        if (dict.find("offsetX") && !readNumber(dict, "offsetX", ox, error)) return false;
        if (dict.find("offsetY") && !readNumber(dict, "offsetY", oy, error)) return false;
        if (dict.find("originalWidth") || dict.find("originalHeight")) {
            if (!readNumber(dict, "originalWidth", ow, error) ||
                !readNumber(dict, "originalHeight", oh, error)) {
                return false;
            }
            haveOriginal = true;
        }
        out.rect = Rect(x, y, w, h);
        out.offset = Vec2(ox, oy);
        out.originalSize = Size(std::fabs(ow), std::fabs(oh));
    } else if (format == 1 || format == 2) {
        if (!readShape(dict, "frame", true, out.rect, parsePlistRect, error)) return false;
        if (!readShape(dict, "offset", false, out.offset, parsePlistPoint, error)) return false;
        haveOriginal = dict.find("sourceSize") != nullptr;
        if (!readShape(dict, "sourceSize", false, out.originalSize, parsePlistSize, error)) return false;
        if (format == 2) {
            if (const PlistValue* r = dict.find("rotated")) {
                if (r->type() != PlistValue::Type::Bool) {
                    error = "'rotated' is not true or false";
                    return false;
                }
                out.rotated = r->asBool();
            }
        }
    } else {  // 3
        if (!readShape(dict, "textureRect", true, out.rect, parsePlistRect, error)) return false;
        if (!readShape(dict, "spriteOffset", false, out.offset, parsePlistPoint, error)) return false;
        haveOriginal = dict.find("spriteSourceSize") != nullptr;
        if (!readShape(dict, "spriteSourceSize", false, out.originalSize, parsePlistSize, error))
            return false;
        if (const PlistValue* r = dict.find("textureRotated")) out.rotated = r->asBool();
        if (const PlistValue* aliases = dict.find("aliases")) {
            for (const PlistValue& a : aliases->values()) {
                if (a.type() == PlistValue::Type::String && !a.text().empty())
                    out.aliases.push_back(a.text());
            }
        }
    }
    if (out.rect.size.width < 0 || out.rect.size.height < 0) {
        error = "negative frame size";
        return false;
    }
    if (!haveOriginal) out.originalSize = out.rect.size;
    out.originalSize = Size(std::fabs(out.originalSize.width), std::fabs(out.originalSize.height));
    return true;
}

}  // namespace

// --- SpriteFrameCache -----------------------------------------------------------------------------

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static ContextLocal<SpriteFrameCache*> instances;
    SpriteFrameCache*& instance = instances.get();
    if (instance == nullptr) {
        detail::registerSpriteCachePurge();
        instance = new SpriteFrameCache();  // never destroyed: frames may outlive main
    }
    return *instance;
}

SpriteFrameCache::SpriteFrameCache() = default;

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addFromFile(plist, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return addFromFile(plist, &textureFile);
}

// An atlas description as read from its file, kept (by its full path and stamp) so that a file whose
// frames were dropped, at a scene change or a purge, is added again without reading it.
struct SpriteFrameCache::ParsedAtlas {
    FileStamp stamp;
    std::string textureName;  // from the metadata ("" = none)
    Size textureSize;
    std::vector<ParsedFrame> frames;
    std::size_t names = 0;              // the frames' names and aliases
    std::vector<std::uint32_t> byName;  // the frames in name order
};

std::shared_ptr<const SpriteFrameCache::ParsedAtlas> SpriteFrameCache::parseAtlas(
    const std::string& plist, const std::string& fullPath) {
    FileStamp stamp;
    const bool stamped = readFileStamp(fullPath, &stamp);
    auto cached = parsed_.find(fullPath);
    if (cached != parsed_.end()) {
        if (stamped && cached->second->stamp == stamp) return cached->second;
        parsed_.erase(cached);
    }
    FileUtils& files = FileUtils::getInstance();
    std::vector<unsigned char> bytes;
    ++fileReads_;
    if (!files.getFileData(fullPath, "r", bytes)) {
        logWarning("SpriteFrameCache: atlas '%s' could not be read", plist.c_str());
        return nullptr;
    }
    PlistValue root;
    std::string error;
    if (!parsePropertyList(reinterpret_cast<const char*>(bytes.data()), bytes.size(), root, error)) {
        logWarning("SpriteFrameCache: atlas '%s' is malformed: %s", plist.c_str(), error.c_str());
        return nullptr;
    }
    const PlistValue* framesDict = root.find("frames");
    if (!framesDict || !framesDict->isDict()) {
        logWarning("SpriteFrameCache: atlas '%s' is malformed: no frames dictionary", plist.c_str());
        return nullptr;
    }

    auto atlas = std::make_shared<ParsedAtlas>();
    atlas->stamp = stamp;
    int format = -1;
    if (const PlistValue* meta = root.find("metadata")) {
        if (!meta->isDict()) {
            logWarning("SpriteFrameCache: atlas '%s' is malformed: metadata is not a dictionary",
                       plist.c_str());
            return nullptr;
        }
        if (const PlistValue* f = meta->find("format")) {
            double d = f->asNumber(-1.0);
            if (d != 0.0 && d != 1.0 && d != 2.0 && d != 3.0) {
                logWarning("SpriteFrameCache: atlas '%s' has unknown format '%s'", plist.c_str(),
                           f->text().c_str());
                return nullptr;
            }
            format = static_cast<int>(d);
        }
        for (const char* key : {"realTextureFileName", "textureFileName"}) {
            const PlistValue* t = meta->find(key);
            if (t && t->type() == PlistValue::Type::String && !t->text().empty()) {
                atlas->textureName = t->text();
                break;
            }
        }
        if (const PlistValue* size = meta->find("size")) {
            if (size->type() != PlistValue::Type::String ||
                !parsePlistSize(size->text(), atlas->textureSize)) {
                logWarning("SpriteFrameCache: atlas '%s' is malformed: metadata size '%s'", plist.c_str(),
                           size->text().c_str());
                return nullptr;
            }
        }
    }

    atlas->frames.reserve(framesDict->keys().size());
    for (std::size_t i = 0; i < framesDict->keys().size(); ++i) {
        ParsedFrame frame;
        if (framesDict->keys()[i].empty() ||
            !parseFrame(framesDict->keys()[i], framesDict->values()[i], format, frame, error)) {
            if (framesDict->keys()[i].empty()) error = "empty frame name";
            logWarning("SpriteFrameCache: atlas '%s' is malformed: frame '%s': %s", plist.c_str(),
                       framesDict->keys()[i].c_str(), error.c_str());
            return nullptr;
        }
        atlas->names += 1 + frame.aliases.size();
        atlas->frames.push_back(std::move(frame));
    }
    atlas->byName.resize(atlas->frames.size());
    for (std::size_t i = 0; i < atlas->byName.size(); ++i)
        atlas->byName[i] = static_cast<std::uint32_t>(i);
    std::sort(atlas->byName.begin(), atlas->byName.end(), [&](std::uint32_t a, std::uint32_t b) {
        return atlas->frames[a].name < atlas->frames[b].name;
    });
    if (stamped) parsed_[fullPath] = atlas;
    return atlas;
}

template <typename Description>
void SpriteFrameCache::describe(SpriteFrame* frame, const Description& p, Texture2D* texture) {
    frame->setTexture(texture);
    frame->rect_ = p.rect;
    frame->rotated_ = p.rotated;
    frame->offset_ = p.offset;
    frame->originalSize_ = p.originalSize;
    frame->name_ = p.name;
}

bool SpriteFrameCache::addFromFile(const std::string& plist, const std::string* textureFile) {
    ENGINE_ASSERT_GL_THREAD();
    FileUtils& files = FileUtils::getInstance();
    if (plist.empty() || !files.isFileExist(plist)) {
        logWarning("SpriteFrameCache: atlas '%s' not found", plist.c_str());
        return false;
    }
    std::string fullPath = files.fullPathForFilename(plist);
    if (files_.count(fullPath)) return true;
    const std::shared_ptr<const ParsedAtlas> atlas = parseAtlas(plist, fullPath);
    auto aside = setAside_.find(fullPath);
    if (aside != setAside_.end() && aside->second.atlas != atlas) {
        // The file changed (or is gone): what was set aside describes what it was.
        releaseFrames(aside->second);
        setAside_.erase(aside);
        aside = setAside_.end();
    }
    if (!atlas) return false;

    // The texture is named relative to the atlas's folder.
    std::string texturePath;
    if (textureFile) {
        texturePath = *textureFile;
    } else if (!atlas->textureName.empty()) {
        texturePath = FileUtils::isAbsolutePath(atlas->textureName) ? atlas->textureName
                                                                    : directoryOf(plist) + atlas->textureName;
    } else {
        texturePath = replaceExtension(plist, ".png");
    }
    Texture2D* texture = TextureCache::getInstance().addImageForAtlas(texturePath, atlas->textureSize);
    if (texture && texture->isOversized()) {
        logWarning(
            "SpriteFrameCache: atlas '%s' is refused: its texture '%s' is %d x %d, larger than a texture "
            "may be (%d pixels a side, %ld in all)",
            plist.c_str(), texturePath.c_str(), texture->getPixelsWide(), texture->getPixelsHigh(),
            kMaxTextureSide, kMaxTexturePixels);
        return false;
    }
    if (aside != setAside_.end()) {
        restore(aside->second, *atlas, texture, fullPath);
        setAside_.erase(aside);
        return true;
    }

    std::set<std::string> names;
    for (const ParsedFrame& p : atlas->frames) {
        auto* frame = new SpriteFrame();  // released below, once the cache holds it
        describe(frame, p, texture);
        insertFrame(frame, p.name, fullPath);
        names.insert(names.end(), p.name);  // the names come sorted from most files
        for (const std::string& alias : p.aliases) {
            insertFrame(frame, alias, fullPath);
            names.insert(alias);
        }
        frame->release();
    }
    files_[fullPath] = std::move(names);
    return true;
}

void SpriteFrameCache::restore(SetAside& aside, const ParsedAtlas& atlas, Texture2D* texture,
                               const std::string& file) {
    // Each frame as its description gives it, in case it was changed while cached. The set-aside
    // nodes are in name order, aliases among them: the two are walked side by side.
    std::size_t cursor = 0;
    for (std::uint32_t index : atlas.byName) {
        const ParsedFrame& p = atlas.frames[index];
        while (cursor < aside.frames.size() && aside.frames[cursor].key() != p.name)
            ++cursor;
        if (cursor == aside.frames.size()) break;  // every name was set aside: never
        describe(aside.frames[cursor].mapped(), p, texture);
        ++cursor;
    }
    // Back under their names, each next to the one before. A name cached since is replaced, as
    // adding the file replaces it.
    framesChanged();
    auto frameHint = frames_.end();
    auto originHint = origin_.end();
    for (std::size_t i = 0; i < aside.frames.size(); ++i) {
        FrameMap::node_type& node = aside.frames[i];
        const auto placed = frames_.insert(frameHint, std::move(node));
        if (node) {  // the name is taken: the node was left as it was
            placed->second->release();
            placed->second = node.mapped();
            forgetFileOf(placed->first);
            node = FrameMap::node_type();
            originHint = origin_.end();  // forgetting may have erased where it pointed
        }
        frameHint = std::next(placed);
        OriginMap::node_type& origin = aside.origins[i];
        const auto at = origin_.insert(originHint, std::move(origin));
        if (origin) at->second = file;
        originHint = std::next(at);
        if (!warnedMissing_.empty()) warnedMissing_.erase(placed->first);
    }
    aside.frames.clear();
    files_.insert(std::move(aside.names));
}

void SpriteFrameCache::forgetSetAside() {
    for (auto& entry : setAside_)
        releaseFrames(entry.second);
    setAside_.clear();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        logWarning("SpriteFrameCache: refused to cache %s under '%s'", frame ? "a frame" : "a null frame",
                   name.c_str());
        return;
    }
    if (frame->name_.empty()) frame->name_ = name;
    insertFrame(frame, name, "");
}

void SpriteFrameCache::insertFrame(SpriteFrame* frame, const std::string& name, const std::string& file) {
    framesChanged();
    frame->retain();
    const auto [it, inserted] = frames_.try_emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
        forgetFileOf(name);
    }
    origin_.insert_or_assign(name, file);
    if (!warnedMissing_.empty()) warnedMissing_.erase(name);
}

void SpriteFrameCache::record(const std::string& name, LookupKind kind, bool found) {
    if (recording_) lookups_.push_back({name, kind, found});
}

SpriteFrame* SpriteFrameCache::findFrame(const std::string& name) {
    Recent& slot = recent_[std::hash<std::string>{}(name) % recent_.size()];
    if (slot.version == framesVersion_ && slot.name == name) return slot.frame;
    auto it = frames_.find(name);
    if (it == frames_.end()) return nullptr;  // a missing name is not remembered
    slot.name = name;
    slot.frame = it->second;
    slot.version = framesVersion_;
    return it->second;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    ENGINE_ASSERT_GL_THREAD();
    SpriteFrame* frame = findFrame(name);
    bool found = frame != nullptr;
    record(name, LookupKind::Get, found);
    if (found) return frame;
    if (warnedMissing_.insert(name).second) {
        logWarning("SpriteFrameCache: frame '%s' not found", name.c_str());
    }
    return nullptr;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) {
    ENGINE_ASSERT_GL_THREAD();
    bool found = findFrame(name) != nullptr;
    record(name, LookupKind::Check, found);
    return found;
}

void SpriteFrameCache::forgetFileOf(const std::string& frameName) {
    auto o = origin_.find(frameName);
    if (o == origin_.end()) return;
    if (!o->second.empty()) {
        // The file no longer gives all its frames; reading it again restores them.
        auto f = files_.find(o->second);
        if (f != files_.end()) files_.erase(f);
    }
    origin_.erase(o);
}

int SpriteFrameCache::removeUnusedSpriteFrames() {
    return dropUnused({}, nullptr);
}

int SpriteFrameCache::removeUnusedSpriteFramesKeeping(const std::vector<std::string>& atlases) {
    FileUtils& files = FileUtils::getInstance();
    std::set<std::string> kept;
    for (const std::string& atlas : atlases) {
        if (atlas.empty() || !files.isFileExist(atlas)) continue;
        std::string fullPath = files.fullPathForFilename(atlas);
        if (files_.count(fullPath)) kept.insert(std::move(fullPath));
    }
    std::map<Texture2D*, unsigned> keptHolders;
    const int removed = dropUnused(kept, &keptHolders);
    TextureCache::getInstance().removeUnusedTextures();
    for (const auto& holders : keptHolders) {
        // Only the cache and the kept frames nobody uses hold it: it would have been dropped.
        if (holders.first->getReferenceCount() == 1 + holders.second) holders.first->releasePixels();
    }
    return removed;
}

int SpriteFrameCache::dropUnused(const std::set<std::string>& keptFiles,
                                 std::map<Texture2D*, unsigned>* keptHolders) {
    // A frame cached under several names (aliases) holds one cache reference per name: only one held
    // more than once may be held by something else.
    std::unordered_map<const SpriteFrame*, unsigned> cacheRefs;
    for (const auto& entry : frames_) {
        if (entry.second->getReferenceCount() > 1) ++cacheRefs[entry.second];
    }
    std::unordered_set<const SpriteFrame*> keptAliased;
    struct Drop {
        FrameMap::iterator frame;
        OriginMap::iterator origin;  // origin_.end() when the name has none
    };
    std::vector<Drop> drops;
    // Per atlas that gives all its frames: how many of its names go.
    std::unordered_map<std::string, std::size_t> going;
    std::size_t* goingOfLast = nullptr;  // the names of one file mostly come together
    const std::string* lastFile = nullptr;
    std::string keptOfLast;  // the file of the frame before, and whether it is kept
    bool lastKept = false;
    // The origins are kept under the same names as the frames: the two are walked side by side.
    auto origin = origin_.begin();
    for (auto it = frames_.begin(); it != frames_.end(); ++it) {
        SpriteFrame* frame = it->second;
        const unsigned refs = frame->getReferenceCount();
        while (origin != origin_.end() && origin->first < it->first)
            ++origin;
        const bool known = origin != origin_.end() && origin->first == it->first;
        if (refs > 1 && refs > cacheRefs[frame]) continue;
        if (known && !keptFiles.empty() && origin->second != keptOfLast) {
            keptOfLast = origin->second;
            lastKept = keptFiles.count(keptOfLast) != 0;
        }
        if (known && !keptFiles.empty() && lastKept) {
            if (frame->getTexture() && (refs == 1 || keptAliased.insert(frame).second))
                ++(*keptHolders)[frame->getTexture()];
            continue;
        }
        drops.push_back({it, known ? origin : origin_.end()});
        if (known && !origin->second.empty()) {
            if (lastFile == nullptr || *lastFile != origin->second) {
                lastFile = &origin->second;
                goingOfLast = &going[origin->second];
            }
            ++*goingOfLast;
        }
    }
    // An atlas whose frames all go, each name its own frame as its description gives them, is set
    // aside whole; the other frames are dropped.
    std::unordered_map<std::string, SetAside*> asides;
    for (const auto& counted : going) {
        auto file = files_.find(counted.first);
        auto parsed = parsed_.find(counted.first);
        if (file == files_.end() || file->second.size() != counted.second || parsed == parsed_.end() ||
            parsed->second->names != counted.second) {
            continue;
        }
        SetAside& aside = setAside_[counted.first];
        releaseFrames(aside);
        aside.origins.clear();
        aside.atlas = parsed->second;
        aside.names = files_.extract(file);
        aside.frames.reserve(counted.second);
        aside.origins.reserve(counted.second);
        asides.emplace(counted.first, &aside);
    }
    int removed = 0;
    std::string last;  // the file of the frame before
    SetAside* asideOfLast = nullptr;
    if (!drops.empty()) framesChanged();
    for (const Drop& drop : drops) {
        SpriteFrame* frame = drop.frame->second;
        ++removed;
        if (drop.origin != origin_.end() && !drop.origin->second.empty()) {
            if (drop.origin->second != last) {
                last = drop.origin->second;
                auto aside = asides.find(last);
                asideOfLast = aside != asides.end() ? aside->second : nullptr;
            }
            if (asideOfLast != nullptr) {
                frame->setTexture(nullptr);
                asideOfLast->origins.push_back(origin_.extract(drop.origin));
                asideOfLast->frames.push_back(frames_.extract(drop.frame));
                continue;
            }
            // As removeSpriteFrameByName: the file no longer gives all its frames.
            files_.erase(drop.origin->second);
        }
        if (drop.origin != origin_.end()) origin_.erase(drop.origin);
        frames_.erase(drop.frame);
        frame->release();
    }
    return removed;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    SpriteFrame* frame = it->second;
    framesChanged();
    frames_.erase(it);
    forgetFileOf(name);
    frame->release();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    FileUtils& files = FileUtils::getInstance();
    std::string fullPath = files.isFileExist(plist) ? files.fullPathForFilename(plist) : plist;
    std::vector<std::string> names;
    for (const auto& entry : origin_) {
        if (entry.second == fullPath) names.push_back(entry.first);
    }
    for (const std::string& name : names)
        removeSpriteFrameByName(name);
    files_.erase(fullPath);
    auto aside = setAside_.find(fullPath);
    if (aside != setAside_.end()) {
        releaseFrames(aside->second);
        setAside_.erase(aside);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    std::map<std::string, SpriteFrame*> old;
    framesChanged();
    old.swap(frames_);
    files_.clear();
    origin_.clear();
    forgetSetAside();
    for (auto& entry : old)
        entry.second->release();
}

std::vector<std::string> SpriteFrameCache::getSpriteFrameNames() const {
    std::vector<std::string> names;
    names.reserve(frames_.size());
    for (const auto& entry : frames_)
        names.push_back(entry.first);
    return names;
}

bool SpriteFrameCache::isFileLoaded(const std::string& plist) const {
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(plist)) return false;
    return files_.count(files.fullPathForFilename(plist)) != 0;
}

std::vector<std::string> SpriteFrameCache::getMissingNames() const {
    std::vector<std::string> missing;
    std::set<std::string> seen;
    for (const Lookup& l : lookups_) {
        if (!l.found && seen.insert(l.name).second) missing.push_back(l.name);
    }
    return missing;
}

void SpriteFrameCache::reset() {
    removeSpriteFrames();
    parsed_.clear();
    fileReads_ = 0;
    warnedMissing_.clear();
    lookups_.clear();
    recording_ = false;
}

}  // namespace engine
