/*
 * Converts between pixel locations and tile coordinates of a staggered diamond board, and derives
 * draw orders from the tile x. Both conversions read map and tile sizes from the map registered
 * for the current context, so setGlobalTileMap must run first; without a map they warn and return
 * a default Vec2. Registration also reads the vertical tile offset that tilePosFromTileCoord adds.
 */
#include "Common/Classes/Util/TileMapGeometry.h"

#include "Engine/Base/Context.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/TileMap/TMXTiledMap.h"

engine::Vec2 TILE_OFFSET;

namespace {

// The map registered by each application (its match's board).
engine::TMXTiledMap*& TileMapSlot() {
    static engine::ContextLocal<engine::TMXTiledMap*> maps;
    return maps.get();
}

constexpr const char* kStartPositionLayer = "startposition";
constexpr const char* kTileCentreOffsetProperty = "tilecenteroffsety";

// Map and tile size as floats; false (with a warning) when no map is registered.
bool MapMetrics(const char* caller, float& W, float& H, float& w, float& h) {
    if (TileMapSlot() == nullptr) {
        engine::logWarning("%s: no tile map registered", caller);
        return false;
    }
    W = TileMapSlot()->getMapSize().width;
    H = TileMapSlot()->getMapSize().height;
    w = TileMapSlot()->getTileSize().width;
    h = TileMapSlot()->getTileSize().height;
    // A zero tile size also fails, without a warning, because tilePosFromLocation divides by both
    // values.
    return w > 0.0f && h > 0.0f;
}

float Truncate(float v) {
    return static_cast<float>(static_cast<int>(v));
}

}  // namespace

engine::TMXTiledMap* setGlobalTileMap(engine::TMXTiledMap* map) {
    ENGINE_ASSERT_GL_THREAD();
    engine::safeAssign(TileMapSlot(), map);
    if (map != nullptr && map->getChildrenCount() > 0) {
        const engine::TMXLayer* layer = map->layerNamed(kStartPositionLayer);
        if (layer != nullptr && layer->hasProperty(kTileCentreOffsetProperty)) {
            TILE_OFFSET.y = static_cast<float>(layer->getPropertyInt(kTileCentreOffsetProperty));
        }
    }
    return map;
}

void clearGlobalTileMap() {
    ENGINE_ASSERT_GL_THREAD();
    engine::safeRelease(TileMapSlot());
}

engine::TMXTiledMap* getGlobalTileMap() {
    return TileMapSlot();
}

engine::Vec2 tilePosFromLocation(const engine::Vec2& location) {
    float W = 0, H = 0, w = 0, h = 0;
    if (!MapMetrics("tilePosFromLocation", W, H, w, h)) return engine::Vec2();
    const float u = location.x / w;
    const float v = location.y / h;
    // Solves the isometric projection for the tile. With a 10x10 map and 100x50 tiles, (450, 375)
    // gives u 4.5 and v 7.5, hence tile (2, 3).
    float x = Truncate((H - v) + u - W / 2.0f);
    float y = Truncate((H - v) - u + W / 2.0f);
    // Locations off the board snap to the nearest valid index, 0 to W - 1 here and 0 to H - 1
    // below.
    if (x <= 0.0f) {
        x = 0.0f;
    } else if (x >= W - 1.0f) {
        x = W - 1.0f;
    }
    if (y <= 0.0f) {
        y = 0.0f;
    } else if (y >= H - 1.0f) {
        y = H - 1.0f;
    }
    return engine::Vec2(x, y);
}

engine::Vec2 tilePosFromTileCoord(const engine::Vec2& tile) {
    float W = 0, H = 0, w = 0, h = 0;
    if (!MapMetrics("tilePosFromTileCoord", W, H, w, h)) return engine::Vec2();
    const float x = Truncate(W / 2.0f * w + w * tile.x / 2.0f - w * tile.y / 2.0f);
    // Tile y counts down from the top while pixel y grows upwards, hence the flip.
    const float k = Truncate(H - tile.y);
    const float y0 = Truncate(H / 2.0f * h + h * k / 2.0f - h * tile.x / 2.0f);
    const float y = Truncate(y0 + TILE_OFFSET.y);
    return engine::Vec2(x, y);
}

int getZOrderFromCoord(const engine::Vec2& tile) {
    // Only tile x counts: x 2 gives 3206, and each further step adds 100.
    return static_cast<int>(tile.x * 100.0f + 5.0f + 3001.0f);
}

int getZOrderFromLocation(const engine::Vec2& location) {
    // Ends 5 above getZOrderFromCoord for the same tile x, so x 2 gives 3211.
    return static_cast<int>(tilePosFromLocation(location).x * 100.0f + 5.0f + 3001.0f + 5.0f);
}
