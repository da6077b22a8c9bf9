// The model of a TMX tile map and its parser.
//
// TMXMapInfo holds what a map file says, nothing drawn: orientation, map and tile size, map
// properties, tilesets with their per-tile properties, tile layers with their GIDs, image layers and
// object groups. Layer data may be base64 (plain, zlib or gzip compressed), CSV, or one
// <tile gid="..."/> element per tile. Tilesets may be inline or in an external .tsx file next to the map.
//
// Group layers (<group>) are flattened: the tile, image and object layers inside them take their place
// in file order, with the groups' offsets added, their opacities multiplied, their visibility and
// their properties (a layer's own property wins over a group's of the same name). Objects made from a
// template (template="x.tx") start from the template's object, tileset and properties, and their own
// attributes and properties take precedence. An element the loader does not know refuses the map with a
// message that names it, as do infinite, staggered and hexagonal maps and zstd data.
//
// Limits: a layer holds at most 4096 x 4096 and 4 Mi tiles, and all the layers of a map together at most
// kMaxMapTiles; a map past them is refused before its data is read.
//
// GIDs are stored as the file gives them, flip flags included; TMXLayerInfo::gidAt() and the
// layer node mask the flags off. Object coordinates are kept as in the file (pixels, origin at
// the map's top-left corner, y growing downwards).
//
// Parsing never throws: a malformed file logs an error and parse() returns false. GL thread only
// (the parser itself is pure, but file lookup goes through FileUtils).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/Base/Geometry.h"

namespace engine {

using TMXProperties = std::map<std::string, std::string>;

// Flag bits a GID may carry in a layer's data.
constexpr std::uint32_t kTMXFlippedHorizontally = 0x80000000u;
constexpr std::uint32_t kTMXFlippedVertically = 0x40000000u;
constexpr std::uint32_t kTMXFlippedDiagonally = 0x20000000u;
constexpr std::uint32_t kTMXRotatedHexagonal120 = 0x10000000u;
constexpr std::uint32_t kTMXFlagsMask = 0xF0000000u;
constexpr std::uint32_t kTMXGIDMask = ~kTMXFlagsMask;

enum class TMXOrientation { Orthogonal, Isometric };

struct TMXTilesetInfo {
    std::string name;
    std::uint32_t firstGid = 1;
    Size tileSize;
    int spacing = 0;
    int margin = 0;
    int tileCount = 0;
    int columns = 0;
    std::string imageSource;  // as written in the file, relative to the map (or .tsx) folder
    std::string imagePath;    // imageSource under the folder of the file that names it
    std::string sourcePath;   // the external .tsx as named from the map's folder; "" for an inline tileset
    Size imageSize;
    std::map<std::uint32_t, TMXProperties> tileProperties;  // by local tile id
};

struct TMXLayerInfo {
    std::string name;
    int width = 0;
    int height = 0;
    bool visible = true;
    float opacity = 1.0f;  // 0..1
    Vec2 offset;           // pixels, as in the file
    TMXProperties properties;
    std::vector<std::uint32_t> gids;  // width * height, row by row, flags included
    int order = 0;                    // place among the map's tile and image layers, in file order

    // GID at (x, y) with the flip flags masked off; 0 outside the layer.
    std::uint32_t gidAt(int x, int y) const;
};

// An image layer: one picture placed at its offset (its top-left corner, pixels from the map's
// top-left, y down).
struct TMXImageLayerInfo {
    std::string name;
    bool visible = true;
    float opacity = 1.0f;
    Vec2 offset;
    TMXProperties properties;
    std::string imageSource;  // as written in the file
    std::string imagePath;    // imageSource under the map's folder
    Size imageSize;           // as the file gives it (0 x 0 when it does not)
    bool repeatX = false;
    bool repeatY = false;
    int order = 0;  // place among the map's tile and image layers, in file order
};

struct TMXObjectInfo {
    int id = 0;
    std::string templateSource;  // the .tx it was made from, as written; "" for none
    std::string name;
    std::string type;
    float x = 0, y = 0, width = 0, height = 0;
    std::uint32_t gid = 0;  // tile objects only, flags masked off
    TMXProperties properties;
};

struct TMXObjectGroupInfo {
    std::string name;
    Vec2 offset;
    TMXProperties properties;
    std::vector<TMXObjectInfo> objects;
};

class TMXMapInfo {
public:
    // The most tiles all the layers of one map may hold together.
    static constexpr long kMaxMapTiles = 8L * 1024 * 1024;

    // Reads a map file through FileUtils (search paths apply). False, with a logged error, when
    // the file is missing or malformed; the info is left empty then. A map that names no other file is
    // parsed once while its file stays the same (kept by full path and stamp, a few at a time): reading
    // it again copies what was parsed.
    bool parseFile(const std::string& filename);
    // How many times parseFile read a map file.
    static std::size_t getFileReads();
    // Parses map XML already in memory. baseDir is where external tilesets are looked for
    // ("" = the search paths). sourceName only appears in log lines.
    bool parseXML(const char* data, std::size_t size, const std::string& baseDir = "",
                  const std::string& sourceName = "<memory>");

    TMXOrientation orientation = TMXOrientation::Orthogonal;
    Size mapSize;   // in tiles
    Size tileSize;  // in pixels
    TMXProperties properties;
    std::vector<TMXTilesetInfo> tilesets;        // in file order
    std::vector<TMXLayerInfo> layers;            // in file order
    std::vector<TMXImageLayerInfo> imageLayers;  // in file order
    std::vector<TMXObjectGroupInfo> objectGroups;

    // Tile properties of a GID (flags are masked off first); nullptr when the tile has none.
    const TMXProperties* propertiesForGID(std::uint32_t gid) const;
    // The tileset a GID belongs to (the one with the largest firstgid not above it), or nullptr.
    const TMXTilesetInfo* tilesetForGID(std::uint32_t gid) const;
    const TMXLayerInfo* layerNamed(const std::string& name) const;
    const TMXObjectGroupInfo* objectGroupNamed(const std::string& name) const;

    void clear();
};

// Decoding helpers, exposed for tests. Each returns false on malformed input.
namespace tmx {
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out);
// Inflates zlib or gzip data (format detected from the header); expected is the exact size the
// result must have.
bool inflateData(const std::vector<unsigned char>& in, std::size_t expected, std::vector<unsigned char>& out);
}  // namespace tmx

}  // namespace engine
