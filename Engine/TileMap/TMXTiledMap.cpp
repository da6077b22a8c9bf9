/*
 * Turns a parsed TMX map into a node tree and answers tile queries on it. The map's create methods
 * parse into info_, and initWithInfo then moves each tile layer's GIDs into a TMXLayer, adds image
 * layers among them by file order, and keeps object groups beside the tree as plain retained
 * objects. A TMXLayer copies what it needs of the map and tilesets, so later calls work from its
 * own state. Its GID array, hidden flags and sprite table share one row-by-row index, which
 * indexOf checks before any access. Sprites are made on request and reshaped by later GID writes.
 */
#include "Engine/TileMap/TMXTiledMap.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "Engine/Base/Log.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Sprites/Texture.h"

namespace engine {
namespace {

// Returns a copy, and gives the same empty string for a missing property as for one stored empty.
std::string lookup(const TMXProperties& properties, const std::string& name) {
    auto it = properties.find(name);
    return it == properties.end() ? std::string() : it->second;
}

// The fallback serves only a missing name. A value that is present but does not start with a
// number gives 0, because strtol converts nothing.
int lookupInt(const TMXProperties& properties, const std::string& name, int fallback) {
    auto it = properties.find(name);
    if (it == properties.end()) return fallback;
    long v = std::strtol(it->second.c_str(), nullptr, 10);
    // Where long is wider than int, the clamp keeps the cast below from changing the value.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// An isometric map of 10 x 6 tiles of 64 x 32 pixels spans (10 + 6) / 2 = 8 tiles each way, so 512
// x 256; the same map laid out orthogonally is 640 x 192.
Size contentSizeOf(const TMXMapInfo& map) {
    float w = map.mapSize.width, h = map.mapSize.height;
    if (map.orientation == TMXOrientation::Isometric) {
        return Size((w + h) / 2 * map.tileSize.width, (w + h) / 2 * map.tileSize.height);
    }
    return Size(w * map.tileSize.width, h * map.tileSize.height);
}

}  // namespace

// --- TMXLayer ---

TMXLayer* TMXLayer::create(const TMXLayerInfo& layer, const TMXMapInfo& map) {
    // The explicit copy picks the rvalue overload and leaves the caller's GIDs in place.
    return create(TMXLayerInfo(layer), map);
}

// On failure the release drops the reference that new gave; on success autorelease hands it to the
// pool, so a caller that keeps the node must retain it or add it to a parent.
TMXLayer* TMXLayer::create(TMXLayerInfo&& layer, const TMXMapInfo& map) {
    TMXLayer* node = new TMXLayer();
    if (!node->initWithInfo(std::move(layer), map)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

TMXLayer::~TMXLayer() {
    // Balances the retain made in getTileAt for each sprite still in the table.
    for (auto& entry : tileSprites_)
        entry.second->release();
}

// Of the map, only orientation, sizes and tilesets are read here. TMXTiledMap relies on this,
// since it passes its own info while moving layers out of it.
bool TMXLayer::initWithInfo(TMXLayerInfo layer, const TMXMapInfo& map) {
    if (!init()) return false;
    info_ = std::move(layer);
    orientation_ = map.orientation;
    mapSize_ = map.mapSize;
    tileSize_ = map.tileSize;
    // 0 stands for no tileset seen yet. If it stays 0, setTileGID refuses every GID except an
    // empty one.
    lowestFirstGid_ = 0;
    tileImages_.clear();
    for (const TMXTilesetInfo& ts : map.tilesets) {
        if (lowestFirstGid_ == 0 || ts.firstGid < lowestFirstGid_) lowestFirstGid_ = ts.firstGid;
        TileImage image;
        image.firstGid = ts.firstGid;
        image.tileSize = ts.tileSize;
        image.margin = ts.margin;
        image.spacing = ts.spacing;
        image.columns = ts.columns;
        image.imagePath = ts.imagePath;
        image.imageSize = ts.imageSize;
        tileImages_.push_back(std::move(image));
    }
    // One flag per GID, so an index accepted for the GIDs also fits here.
    hidden_.assign(info_.gids.size(), false);
    setName(info_.name);
    setVisible(info_.visible);
    // Adding 0.5 rounds to nearest instead of truncating: an opacity of 0.5 gives 128.
    setOpacity(static_cast<std::uint8_t>(info_.opacity * 255.0f + 0.5f));
    setPosition(info_.offset.x, -info_.offset.y);  // the file's y grows downwards
    setContentSize(contentSizeOf(map));
    return true;
}

// The range test is written as a negated conjunction so that NaN fails it too, and it comes first
// so that only in-range values are cast to long. In a layer 10 tiles wide, tile (3, 2) gives 2 *
// 10 + 3 = 23.
long TMXLayer::indexOf(const Vec2& tile, const char* caller) const {
    // Whole tile numbers only; a fractional coordinate is a caller's mistake.
    if (!(tile.x >= 0 && tile.y >= 0 && tile.x < static_cast<float>(info_.width) &&
          tile.y < static_cast<float>(info_.height)) ||
        tile.x != static_cast<float>(static_cast<long>(tile.x)) ||
        tile.y != static_cast<float>(static_cast<long>(tile.y))) {
        logWarning("TMXLayer %s: %s: tile (%g, %g) is outside the %dx%d layer", info_.name.c_str(), caller,
                   static_cast<double>(tile.x), static_cast<double>(tile.y), info_.width, info_.height);
        return -1;
    }
    return static_cast<long>(tile.y) * info_.width + static_cast<long>(tile.x);
}

std::uint32_t TMXLayer::tileGIDAt(const Vec2& tile, std::uint32_t* flags) const {
    // Cleared before the range check, so the caller reads 0 rather than a stale value when the
    // tile is refused.
    if (flags) *flags = 0;
    long i = indexOf(tile, "tileGIDAt");
    if (i < 0) return 0;
    std::uint32_t raw = info_.gids[static_cast<std::size_t>(i)];
    if (flags) *flags = raw & kTMXFlagsMask;
    return raw & kTMXGIDMask;
}

void TMXLayer::setTileGID(std::uint32_t gid, const Vec2& tile) {
    long i = indexOf(tile, "setTileGID");
    if (i < 0) return;
    std::uint32_t plain = gid & kTMXGIDMask;
    // The comparison uses the GID without its flags, since a flip bit would make any number look
    // large enough.
    if (plain != 0 && (lowestFirstGid_ == 0 || plain < lowestFirstGid_)) {
        logWarning("TMXLayer %s: setTileGID: GID %u belongs to no tileset", info_.name.c_str(), plain);
        return;
    }
    info_.gids[static_cast<std::size_t>(i)] = gid;
    // Counts every accepted write, even one that stores the GID already there; refused writes
    // leave it alone.
    ++gidWrites_;
    auto made = tileSprites_.find(i);
    // Without a sprite there is nothing to update, as getTileAt reads the stored GID when it makes
    // one.
    if (made == tileSprites_.end()) return;
    if (plain == 0) {
        // The sprite leaves the layer first, then the table's own reference goes, and the entry is
        // erased so that no later lookup finds the pointer.
        made->second->removeFromParentAndCleanup(true);
        made->second->release();
        tileSprites_.erase(made);
    } else {
        shapeTileSprite(made->second, i, gid);
    }
}

Sprite* TMXLayer::getTileAt(const Vec2& tile) {
    const long i = indexOf(tile, "getTileAt");
    if (i < 0) return nullptr;
    auto made = tileSprites_.find(i);
    if (made != tileSprites_.end()) return made->second;
    const std::uint32_t raw = info_.gids[static_cast<std::size_t>(i)];
    if ((raw & kTMXGIDMask) == 0) return nullptr;
    Sprite* sprite = Sprite::create();
    shapeTileSprite(sprite, i, raw);
    // Applies a visibility that setTileVisible may have recorded before the sprite existed.
    sprite->setVisible(!hidden_[static_cast<std::size_t>(i)]);
    addChild(sprite, static_cast<int>(i));
    // The table's own reference, separate from the parent's, keeps the stored pointer valid even
    // if the sprite is taken off the layer.
    sprite->retain();
    tileSprites_.emplace(i, sprite);
    return sprite;
}

void TMXLayer::shapeTileSprite(Sprite* sprite, long index, std::uint32_t raw) const {
    const std::uint32_t gid = raw & kTMXGIDMask;
    const TileImage* image = nullptr;
    for (const TileImage& candidate : tileImages_) {
        // Picks the largest first GID not above this one, whatever order the tilesets come in.
        // With first GIDs 1 and 101, GID 120 belongs to the second and has local id 19.
        if (candidate.firstGid <= gid && (!image || candidate.firstGid > image->firstGid)) image = &candidate;
    }
    Rect rect(0, 0, tileSize_.width, tileSize_.height);
    Texture2D* texture = nullptr;
    if (image != nullptr) {
        const float tw = image->tileSize.width, th = image->tileSize.height;
        const float spacing = static_cast<float>(image->spacing), margin = static_cast<float>(image->margin);
        long columns = image->columns;
        if (columns <= 0 && tw + spacing > 0) {
            // The last column has no spacing after it, so one spacing is added back before
            // dividing. An image 138 wide with margin 2, spacing 2 and 32-pixel tiles gives (138 -
            // 4 + 2) / 34 = 4 columns.
            columns = static_cast<long>((image->imageSize.width - 2 * margin + spacing) / (tw + spacing));
        }
        // Keeps the modulo and division below from dividing by zero.
        if (columns <= 0) columns = 1;
        const long local = static_cast<long>(gid - image->firstGid);
        // With those 4 columns, local id 6 is column 2, row 1, so the rectangle starts at (2 + 2 *
        // 34, 2 + 1 * 34) = (70, 36).
        rect = Rect(margin + static_cast<float>(local % columns) * (tw + spacing),
                    margin + static_cast<float>(local / columns) * (th + spacing), tw, th);
        FileUtils& files = FileUtils::getInstance();
        if (!image->imagePath.empty() && files.isFileExist(image->imagePath))
            texture = TextureCache::getInstance().addImage(image->imagePath);
    }
    if (texture != nullptr) sprite->setTexture(texture);
    sprite->setTextureRect(rect);
    sprite->setFlippedX((raw & kTMXFlippedHorizontally) != 0);
    sprite->setFlippedY((raw & kTMXFlippedVertically) != 0);
    sprite->setAnchorPoint(Vec2(0, 0));
    const Vec2 tile(static_cast<float>(index % info_.width), static_cast<float>(index / info_.width));
    // positionAt includes the layer's position, but the sprite is a child of the layer, so that
    // part is taken off again.
    sprite->setPosition(positionAt(tile) - getPosition());
}

Vec2 TMXLayer::positionAt(const Vec2& tile) const {
    float w = tileSize_.width, h = tileSize_.height;
    float W = mapSize_.width, H = mapSize_.height;
    Vec2 p;
    if (orientation_ == TMXOrientation::Isometric) {
        // For 10 x 6 tiles of 64 x 32, tile (0, 0) lands at (160, 224), its top edge at the
        // content height of 256. Tile (0, 5) touches the left edge at x = 0, and tile (9, 5) the
        // bottom at y = 0.
        p = Vec2(H * w / 2 + (tile.x - tile.y - 1) * w / 2,
                 ((W + H) / 2 - 1) * h - (tile.x + tile.y) * h / 2);
    } else {
        p = Vec2(tile.x * w, (H - 1 - tile.y) * h);
    }
    return p + getPosition();
}

void TMXLayer::setTileVisible(const Vec2& tile, bool visible) {
    long i = indexOf(tile, "setTileVisible");
    if (i < 0) return;
    hidden_[static_cast<std::size_t>(i)] = !visible;
    auto made = tileSprites_.find(i);
    if (made != tileSprites_.end()) made->second->setVisible(visible);
}

bool TMXLayer::isTileVisible(const Vec2& tile) const {
    long i = indexOf(tile, "isTileVisible");
    return i >= 0 && !hidden_[static_cast<std::size_t>(i)];
}

std::string TMXLayer::getProperty(const std::string& name) const {
    return lookup(info_.properties, name);
}

int TMXLayer::getPropertyInt(const std::string& name, int fallback) const {
    return lookupInt(info_.properties, name, fallback);
}

// --- TMXImageLayer ---

TMXImageLayer* TMXImageLayer::create(const TMXImageLayerInfo& layer, const TMXMapInfo& map) {
    TMXImageLayer* node = new TMXImageLayer();
    if (!node->initWithInfo(layer, map)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool TMXImageLayer::initWithInfo(const TMXImageLayerInfo& layer, const TMXMapInfo& map) {
    if (!init()) return false;
    info_ = layer;
    FileUtils& files = FileUtils::getInstance();
    Texture2D* texture = nullptr;
    if (!info_.imagePath.empty() && files.isFileExist(info_.imagePath))
        texture = TextureCache::getInstance().addImage(info_.imagePath);
    if (texture != nullptr) setTexture(texture);
    Size size = info_.imageSize;
    // Must run after setTexture and before setTextureRect, while the content size still comes from
    // the texture.
    if ((size.width <= 0 || size.height <= 0) && texture != nullptr) size = getContentSize();
    setTextureRect(Rect(0, 0, size.width, size.height));
    setAnchorPoint(Vec2(0, 0));
    setName(info_.name);
    setVisible(info_.visible);
    setOpacity(static_cast<std::uint8_t>(info_.opacity * 255.0f + 0.5f));
    // The file places the top-left corner, y down from the map's top.
    setPosition(info_.offset.x, contentSizeOf(map).height - info_.offset.y - size.height);
    return true;
}

std::string TMXImageLayer::getProperty(const std::string& name) const {
    return lookup(info_.properties, name);
}

// --- TMXObjectGroup ---

TMXObjectGroup* TMXObjectGroup::create(const TMXObjectGroupInfo& info) {
    TMXObjectGroup* group = new TMXObjectGroup(info);
    group->autorelease();
    return group;
}

std::string TMXObjectGroup::getProperty(const std::string& name) const {
    return lookup(info_.properties, name);
}

const TMXObjectInfo* TMXObjectGroup::objectNamed(const std::string& name) const {
    for (const TMXObjectInfo& object : info_.objects) {
        // The pointer refers into the group's own list, so it lasts no longer than the group.
        if (object.name == name) return &object;
    }
    return nullptr;
}

// --- TMXTiledMap ---

TMXTiledMap* TMXTiledMap::create(const std::string& file) {
    TMXTiledMap* map = new TMXTiledMap();
    // The steps run in this order and stop at the first failure, since initWithInfo builds from
    // what the parser left in info_.
    if (!map->init() || !map->info_.parseFile(file) || !map->initWithInfo()) {
        logError("TMXTiledMap: cannot load %s", file.c_str());
        map->release();
        return nullptr;
    }
    map->autorelease();
    return map;
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml, const std::string& resourceDir) {
    TMXTiledMap* map = new TMXTiledMap();
    std::string dir = resourceDir;
    // Makes a plain folder name usable as a prefix; an empty one stays empty, which the parser
    // takes as the search paths.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    if (!map->init() || !map->info_.parseXML(xml.data(), xml.size(), dir) || !map->initWithInfo()) {
        logError("TMXTiledMap: cannot load the map from memory");
        map->release();
        return nullptr;
    }
    map->autorelease();
    return map;
}

TMXTiledMap::~TMXTiledMap() {
    for (TMXObjectGroup* group : objectGroups_)
        group->release();
}

bool TMXTiledMap::initWithInfo() {
    setContentSize(contentSizeOf(info_));
    // Tile and image layers together, in file order; each tile layer node takes its GIDs over, so the
    // map's tiles are held once.
    std::vector<std::pair<int, Node*>> layers;
    for (TMXLayerInfo& layerInfo : info_.layers) {
        const int order = layerInfo.order;
        TMXLayer* layer = TMXLayer::create(std::move(layerInfo), info_);
        if (!layer) return false;
        layers.emplace_back(order, layer);
    }
    // The moved-from entries have handed over their GIDs; from here on the tile data is reached
    // through the layer nodes.
    info_.layers.clear();
    info_.layers.shrink_to_fit();
    for (const TMXImageLayerInfo& imageInfo : info_.imageLayers) {
        TMXImageLayer* layer = TMXImageLayer::create(imageInfo, info_);
        if (!layer) return false;
        layers.emplace_back(imageInfo.order, layer);
    }
    // Tile layers were all collected before image layers, so sorting by order restores the
    // sequence of the file.
    std::stable_sort(
        layers.begin(), layers.end(),
        [](const std::pair<int, Node*>& a, const std::pair<int, Node*>& b) { return a.first < b.first; });
    int z = 0;
    for (const auto& entry : layers)
        addChild(entry.second, z++);
    for (const TMXObjectGroupInfo& groupInfo : info_.objectGroups) {
        TMXObjectGroup* group = TMXObjectGroup::create(groupInfo);
        // Groups are not nodes and have no parent to hold them, so this reference keeps them alive
        // until the map's destructor releases it.
        group->retain();
        objectGroups_.push_back(group);
    }
    return true;
}

std::string TMXTiledMap::getProperty(const std::string& name) const {
    return lookup(info_.properties, name);
}

int TMXTiledMap::getPropertyInt(const std::string& name, int fallback) const {
    return lookupInt(info_.properties, name, fallback);
}

TMXLayer* TMXTiledMap::layerNamed(const std::string& name) const {
    for (Node* child : getChildren()) {
        // Children may be of other types, which the cast skips. The match is on the layer's stored
        // name, so renaming the node with setName does not affect it.
        auto* layer = dynamic_cast<TMXLayer*>(child);
        if (layer && layer->getLayerName() == name) return layer;
    }
    return nullptr;
}

std::size_t TMXTiledMap::getTileIdCount() const {
    std::size_t count = 0;
    // Adds nothing once initWithInfo has emptied the list; the count then comes from the layer
    // nodes.
    for (const TMXLayerInfo& layer : info_.layers)
        count += layer.gids.size();
    for (Node* child : getChildren()) {
        if (auto* layer = dynamic_cast<TMXLayer*>(child)) count += layer->getTiles().size();
    }
    return count;
}

TMXImageLayer* TMXTiledMap::imageLayerNamed(const std::string& name) const {
    for (Node* child : getChildren()) {
        auto* layer = dynamic_cast<TMXImageLayer*>(child);
        if (layer && layer->getLayerName() == name) return layer;
    }
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::objectGroupNamed(const std::string& name) const {
    for (TMXObjectGroup* group : objectGroups_) {
        if (group->getGroupName() == name) return group;
    }
    return nullptr;
}

}  // namespace engine
