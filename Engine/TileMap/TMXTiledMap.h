// Tile-map nodes: the map, its tile layers and its object groups, built from a TMX file.
//
// TMXTiledMap is a node whose children are its layers: tile layers (TMXLayer) and image layers
// (TMXImageLayer), in file order, z-order = their index among them, named after the layer. Tiles are
// data, not child nodes: a layer keeps the GID of every tile (the map keeps none of its own), can
// change it, and says where a tile sits; it makes a sprite for a tile only when asked for one
// (getTileAt). The renderer draws the tiles.
//
// Coordinates: a tile coordinate (x, y) is the column and row of the tile in the layer data, as in
// the file (index y * W + x). positionAt() answers in the map's node space (origin bottom-left,
// y up): the bottom-left corner of the tile's bounding box, i.e. where a sprite with anchor (0, 0)
// covering the tile goes.
//   orthogonal: content size (W * w, H * h); tile (x, y) at (x * w, (H - 1 - y) * h).
//   isometric:  content size ((W + H) / 2 * w, (W + H) / 2 * h); tile (0, 0) is the top diamond, x runs
//               down-right and y down-left; tile (x, y) at (H * w / 2 + (x - y - 1) * w / 2,
//               ((W + H) / 2 - 1) * h - (x + y) * h / 2).
// Reads and writes at out-of-range tile coordinates are refused with a warning (GID 0, nothing
// written); positionAt() extrapolates the grid for them.
// GL thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/Scene/Node.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/TileMap/TMXMapInfo.h"

namespace engine {

class TMXLayer : public Node {
public:
    // Autoreleased; made by TMXTiledMap (which hands its GIDs over with the second form).
    static TMXLayer* create(const TMXLayerInfo& layer, const TMXMapInfo& map);
    static TMXLayer* create(TMXLayerInfo&& layer, const TMXMapInfo& map);
    ~TMXLayer() override;

    const std::string& getLayerName() const { return info_.name; }
    // In tiles.
    Size getLayerSize() const {
        return Size(static_cast<float>(info_.width), static_cast<float>(info_.height));
    }
    const Size& getMapTileSize() const { return tileSize_; }

    // The GID at a tile, flip flags masked off (flags receives them when given); 0 for an empty or
    // out-of-range tile.
    std::uint32_t tileGIDAt(const Vec2& tile, std::uint32_t* flags = nullptr) const;
    // Writes a GID (flag bits may be included). 0 empties the tile. A GID below every tileset's
    // first GID is refused with a warning.
    void setTileGID(std::uint32_t gid, const Vec2& tile);
    void removeTileAt(const Vec2& tile) { setTileGID(0, tile); }
    // Every tile's GID row by row, as stored (flag bits included).
    const std::vector<std::uint32_t>& getTiles() const { return info_.gids; }
    // How many GIDs setTileGID has written so far: what is worked out from the tiles holds while it
    // stays the same.
    std::uint64_t getGIDWrites() const { return gidWrites_; }

    // Where a tile sits in the map's node space (see the file comment); includes the layer's offset.
    Vec2 positionAt(const Vec2& tile) const;

    // The sprite of a tile, made on the first request and then kept: a child of the layer (z-order: the
    // tile's index) that covers the tile with anchor (0, 0), showing the tile's rectangle of its
    // tileset's image (with the image's texture when the file is found), flipped horizontally or
    // vertically as the GID says and visible as the tile is. A new GID reshapes it; emptying the tile
    // removes it. nullptr for an empty tile, and (with a warning) for one outside the layer.
    Sprite* getTileAt(const Vec2& tile);
    // How many tile sprites were made and are kept.
    std::size_t getTileSpriteCount() const { return tileSprites_.size(); }
    // Whether the tile at this row-by-row index has a sprite (which then draws it as a child node).
    bool hasTileSprite(long index) const { return tileSprites_.count(index) != 0; }

    // Per-tile visibility (an emptied or rewritten tile keeps it).
    void setTileVisible(const Vec2& tile, bool visible);
    bool isTileVisible(const Vec2& tile) const;

    const TMXProperties& getProperties() const { return info_.properties; }
    bool hasProperty(const std::string& name) const { return info_.properties.count(name) != 0; }
    // "" when absent.
    std::string getProperty(const std::string& name) const;
    // The leading decimal number of the value (as atoi reads it); fallback when absent.
    int getPropertyInt(const std::string& name, int fallback = 0) const;

    // Texture filtering (kept for the renderer).
    void setAntiAliasTexParameters() { antiAliased_ = true; }
    void setAliasTexParameters() { antiAliased_ = false; }
    bool isAntiAliased() const { return antiAliased_; }

private:
    // What a tile sprite needs of a tileset.
    struct TileImage {
        std::uint32_t firstGid = 1;
        Size tileSize;
        int margin = 0;
        int spacing = 0;
        int columns = 0;
        std::string imagePath;
        Size imageSize;
    };

    TMXLayer() = default;
    bool initWithInfo(TMXLayerInfo layer, const TMXMapInfo& map);
    // Index of a tile, or -1 (with a warning naming the caller) when out of range.
    long indexOf(const Vec2& tile, const char* caller) const;
    // Gives a tile sprite the picture, flips and place of a GID (flags included).
    void shapeTileSprite(Sprite* sprite, long index, std::uint32_t raw) const;

    TMXLayerInfo info_;
    std::uint64_t gidWrites_ = 0;
    std::vector<TileImage> tileImages_;
    std::map<long, Sprite*> tileSprites_;  // by tile index, retained
    TMXOrientation orientation_ = TMXOrientation::Orthogonal;
    Size mapSize_;
    Size tileSize_;
    std::uint32_t lowestFirstGid_ = 1;
    std::vector<bool> hidden_;
    bool antiAliased_ = false;
};

// An image layer: a sprite of the layer's image, anchor (0, 0), its top-left corner at the layer's
// offset from the map's top-left. The texture is the image's when the file is found; the size is the
// file's or, without one, the texture's.
class TMXImageLayer : public Sprite {
public:
    // Autoreleased; made by TMXTiledMap.
    static TMXImageLayer* create(const TMXImageLayerInfo& layer, const TMXMapInfo& map);

    const std::string& getLayerName() const { return info_.name; }
    const std::string& getImageSource() const { return info_.imageSource; }
    bool isRepeatedX() const { return info_.repeatX; }
    bool isRepeatedY() const { return info_.repeatY; }
    const TMXProperties& getProperties() const { return info_.properties; }
    // "" when absent.
    std::string getProperty(const std::string& name) const;

private:
    TMXImageLayer() = default;
    bool initWithInfo(const TMXImageLayerInfo& layer, const TMXMapInfo& map);

    TMXImageLayerInfo info_;
};

class TMXObjectGroup : public Ref {
public:
    static TMXObjectGroup* create(const TMXObjectGroupInfo& info);

    const std::string& getGroupName() const { return info_.name; }
    const Vec2& getPositionOffset() const { return info_.offset; }
    const TMXProperties& getProperties() const { return info_.properties; }
    std::string getProperty(const std::string& name) const;
    // Objects in file order, coordinates as in the file (pixels from the map's top-left, y down).
    const std::vector<TMXObjectInfo>& getObjects() const { return info_.objects; }
    // The first object with that name, or nullptr.
    const TMXObjectInfo* objectNamed(const std::string& name) const;

private:
    explicit TMXObjectGroup(TMXObjectGroupInfo info) : info_(std::move(info)) {}
    TMXObjectGroupInfo info_;
};

class TMXTiledMap : public Node {
public:
    // Reads a map file (search paths apply). nullptr, with a logged error, when it cannot be read.
    static TMXTiledMap* create(const std::string& file);
    // From map XML in memory; external tilesets are looked for in resourceDir.
    static TMXTiledMap* createWithXML(const std::string& xml, const std::string& resourceDir = "");
    ~TMXTiledMap() override;

    // In tiles.
    const Size& getMapSize() const { return info_.mapSize; }
    // In pixels.
    const Size& getTileSize() const { return info_.tileSize; }
    TMXOrientation getMapOrientation() const { return info_.orientation; }

    const TMXProperties& getProperties() const { return info_.properties; }
    std::string getProperty(const std::string& name) const;
    int getPropertyInt(const std::string& name, int fallback = 0) const;
    // The tile properties of a GID (flags ignored), or nullptr when it has none.
    const TMXProperties* propertiesForGID(std::uint32_t gid) const { return info_.propertiesForGID(gid); }

    TMXLayer* layerNamed(const std::string& name) const;
    TMXImageLayer* imageLayerNamed(const std::string& name) const;
    TMXObjectGroup* objectGroupNamed(const std::string& name) const;
    const std::vector<TMXObjectGroup*>& getObjectGroups() const { return objectGroups_; }
    const std::vector<TMXTilesetInfo>& getTilesets() const { return info_.tilesets; }
    // The tile ids the map holds, its layers' included: one per tile of every layer.
    std::size_t getTileIdCount() const;

private:
    TMXTiledMap() = default;
    bool initWithInfo();

    TMXMapInfo info_;                            // its tile layers' GIDs are handed to the layer nodes
    std::vector<TMXObjectGroup*> objectGroups_;  // retained
};

}  // namespace engine
