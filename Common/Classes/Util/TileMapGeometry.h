// Board geometry on the isometric tile map: pixel positions to tile coordinates and back, and the
// drawing order of pieces.
//
// The helpers read the map registered with setGlobalTileMap(): its size in tiles (W, H) and its tile
// size in pixels (w, h). The registration holds one reference on the map, so a late read never finds a
// deleted map; the map layer registers the board when it builds it and clears it (clearGlobalTileMap)
// when the match ends. With no map registered the conversions answer (0, 0) and the z-orders those of
// tile column 0, and log a warning.
//
//   tilePosFromLocation(p):  u = p.x / w, v = p.y / h; x = trunc((H - v) + u - W / 2),
//                            y = trunc((H - v) - u + W / 2), clamped to 0..W-1 and 0..H-1.
//   tilePosFromTileCoord(t): x = trunc(W / 2 * w + w * t.x / 2 - w * t.y / 2);
//                            y = trunc(trunc(H / 2 * h + h * trunc(H - t.y) / 2 - h * t.x / 2) + offset y)
//                            (offset: TILE_OFFSET, from the map's "startposition" layer property
//                            "tilecenteroffsety").
//   getZOrderFromCoord(c):   trunc(c.x * 100 + 5 + 3001) in single precision;
//   getZOrderFromLocation(p): that of tilePosFromLocation(p), plus 5.
// GL thread only.
#pragma once

#include "Engine/Base/Geometry.h"

namespace engine {
class TMXTiledMap;
}

// The vertical shift of every tile centre; (0, 0) at start, kept when a map without the property is
// registered.
extern engine::Vec2 TILE_OFFSET;

// Registers the board's map (retained until cleared or replaced; null clears) and reads its tile
// offset. Returns the map.
engine::TMXTiledMap* setGlobalTileMap(engine::TMXTiledMap* map);
// Releases and forgets the registered map (TILE_OFFSET keeps its value).
void clearGlobalTileMap();
// The registered map, or null.
engine::TMXTiledMap* getGlobalTileMap();

engine::Vec2 tilePosFromLocation(const engine::Vec2& location);
engine::Vec2 tilePosFromTileCoord(const engine::Vec2& tile);
int getZOrderFromCoord(const engine::Vec2& tile);
int getZOrderFromLocation(const engine::Vec2& location);
