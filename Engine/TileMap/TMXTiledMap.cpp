#include "Engine/TileMap/TMXTiledMap.h"

#include <cstdlib>

#include "Engine/Base/Log.h"

namespace engine {
namespace {

std::string lookup(const TMXProperties& properties, const std::string& name) {
    auto it = properties.find(name);
    return it == properties.end() ? std::string() : it->second;
}

int lookupInt(const TMXProperties& properties, const std::string& name, int fallback) {
    auto it = properties.find(name);
    if (it == properties.end()) return fallback;
    long v = std::strtol(it->second.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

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
    TMXLayer* node = new TMXLayer();
    if (!node->initWithInfo(layer, map)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool TMXLayer::initWithInfo(const TMXLayerInfo& layer, const TMXMapInfo& map) {
    if (!init()) return false;
    info_ = layer;
    orientation_ = map.orientation;
    mapSize_ = map.mapSize;
    tileSize_ = map.tileSize;
    lowestFirstGid_ = 0;
    for (const TMXTilesetInfo& ts : map.tilesets) {
        if (lowestFirstGid_ == 0 || ts.firstGid < lowestFirstGid_) lowestFirstGid_ = ts.firstGid;
    }
    hidden_.assign(info_.gids.size(), false);
    setName(info_.name);
    setVisible(info_.visible);
    setOpacity(static_cast<std::uint8_t>(info_.opacity * 255.0f + 0.5f));
    setPosition(info_.offset.x, -info_.offset.y);  // the file's y grows downwards
    setContentSize(contentSizeOf(map));
    return true;
}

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
    if (plain != 0 && (lowestFirstGid_ == 0 || plain < lowestFirstGid_)) {
        logWarning("TMXLayer %s: setTileGID: GID %u belongs to no tileset", info_.name.c_str(), plain);
        return;
    }
    info_.gids[static_cast<std::size_t>(i)] = gid;
}

Vec2 TMXLayer::positionAt(const Vec2& tile) const {
    float w = tileSize_.width, h = tileSize_.height;
    float W = mapSize_.width, H = mapSize_.height;
    Vec2 p;
    if (orientation_ == TMXOrientation::Isometric) {
        p = Vec2(H * w / 2 + (tile.x - tile.y - 1) * w / 2,
                 ((W + H) / 2 - 1) * h - (tile.x + tile.y) * h / 2);
    } else {
        p = Vec2(tile.x * w, (H - 1 - tile.y) * h);
    }
    return p + getPosition();
}

void TMXLayer::setTileVisible(const Vec2& tile, bool visible) {
    long i = indexOf(tile, "setTileVisible");
    if (i >= 0) hidden_[static_cast<std::size_t>(i)] = !visible;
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
        if (object.name == name) return &object;
    }
    return nullptr;
}

// --- TMXTiledMap ---

TMXTiledMap* TMXTiledMap::create(const std::string& file) {
    TMXTiledMap* map = new TMXTiledMap();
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
    int z = 0;
    for (const TMXLayerInfo& layerInfo : info_.layers) {
        TMXLayer* layer = TMXLayer::create(layerInfo, info_);
        if (!layer) return false;
        addChild(layer, z++);
    }
    for (const TMXObjectGroupInfo& groupInfo : info_.objectGroups) {
        TMXObjectGroup* group = TMXObjectGroup::create(groupInfo);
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
        auto* layer = dynamic_cast<TMXLayer*>(child);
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
