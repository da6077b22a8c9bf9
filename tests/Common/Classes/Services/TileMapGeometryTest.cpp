// Tile-map geometry on an isometric board of 20 x 20 tiles of 128 x 64 pixels: tile centres, the tile
// under a point, the clamps at the edges, the z-orders and the registration of the global map.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Testing/EngineHarness.h"
#include "Engine/TileMap/TMXTiledMap.h"

namespace {

// An isometric map of w x h tiles with a ground layer and, when startLayer is set, a "startposition"
// layer whose properties are given as XML.
std::string MapXml(int w, int h, bool startLayer, const std::string& startProperties) {
    std::ostringstream xml;
    xml << R"(<?xml version="1.0" encoding="UTF-8"?><map version="1.0" orientation="isometric" width=")" << w
        << R"(" height=")" << h << R"(" tilewidth="128" tileheight="64">)"
        << R"(<tileset firstgid="1" name="ground" tilewidth="128" tileheight="64" tilecount="1" columns="1">)"
        << R"(<image source="ground.png" width="128" height="64"/></tileset>)";
    const auto layer = [&](const char* name, const std::string& properties) {
        xml << "<layer name=\"" << name << "\" width=\"" << w << "\" height=\"" << h << "\">" << properties
            << "<data encoding=\"csv\">";
        for (int i = 0; i < w * h; ++i)
            xml << (i ? "," : "") << 1;
        xml << "</data></layer>";
    };
    layer("ground", "");
    if (startLayer) layer("startposition", startProperties);
    xml << "</map>";
    return xml.str();
}

const std::string kOffsetProperty =
    R"(<properties><property name="tilecenteroffsety" value="12"/></properties>)";

class TileMapGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearGlobalTileMap();
        TILE_OFFSET = engine::Vec2();
    }
    void TearDown() override {
        clearGlobalTileMap();
        TILE_OFFSET = engine::Vec2();
    }
    static engine::TMXTiledMap* Map(int w, int h, bool startLayer = false, const std::string& props = "") {
        engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(MapXml(w, h, startLayer, props));
        EXPECT_NE(map, nullptr);
        return map;
    }

    engine::testing::EngineHarness harness_;
};

TEST_F(TileMapGeometryTest, EveryTileRoundTrips) {
    engine::TMXTiledMap* map = Map(20, 20);
    ASSERT_EQ(setGlobalTileMap(map), map);
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 20; ++y) {
            const engine::Vec2 tile(static_cast<float>(x), static_cast<float>(y));
            const engine::Vec2 centre = tilePosFromTileCoord(tile);
            EXPECT_EQ(tilePosFromLocation(centre), tile) << x << "," << y;
            // Points a little off the centre still fall in the same tile.
            EXPECT_EQ(tilePosFromLocation(centre + engine::Vec2(0, -10)), tile) << x << "," << y;
        }
    }
}

TEST_F(TileMapGeometryTest, TileCentres) {
    setGlobalTileMap(Map(20, 20));
    struct Case {
        engine::Vec2 tile;
        engine::Vec2 centre;
    };
    const Case cases[] = {
        {{0, 0}, {1280, 1280}}, {{1, 0}, {1344, 1248}}, {{0, 1}, {1216, 1248}},
        {{19, 19}, {1280, 64}}, {{19, 0}, {2496, 672}}, {{0, 19}, {64, 672}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tilePosFromTileCoord(c.tile), c.centre) << c.tile.x << "," << c.tile.y;
}

TEST_F(TileMapGeometryTest, LocationsOutsideTheMapAreClamped) {
    setGlobalTileMap(Map(20, 20));
    struct Case {
        engine::Vec2 location;
        engine::Vec2 tile;
    };
    const Case cases[] = {
        {{1280, 2000}, {0, 0}},    // above the top corner
        {{-500, 640}, {0, 19}},    // left of the map
        {{3000, 640}, {19, 0}},    // right of the map
        {{1280, -500}, {19, 19}},  // below the bottom corner
        {{1280, 1279}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tilePosFromLocation(c.location), c.tile) << c.location.x << "," << c.location.y;
    }
}

TEST_F(TileMapGeometryTest, ZOrdersCountTheColumn) {
    setGlobalTileMap(Map(20, 20));
    const struct {
        float x;
        int z;
    } cases[] = {{0, 3006}, {1, 3106}, {7, 3706}, {19, 4906}};
    for (const auto& c : cases) {
        EXPECT_EQ(getZOrderFromCoord(engine::Vec2(c.x, 3)), c.z) << c.x;
        const engine::Vec2 centre = tilePosFromTileCoord(engine::Vec2(c.x, 3));
        EXPECT_EQ(getZOrderFromLocation(centre), c.z + 5) << c.x;
    }
}

TEST_F(TileMapGeometryTest, StartPositionLayerSetsTheTileOffset) {
    setGlobalTileMap(Map(20, 20, true, kOffsetProperty));
    EXPECT_EQ(TILE_OFFSET.y, 12.0f);
    EXPECT_EQ(tilePosFromTileCoord(engine::Vec2(0, 0)), engine::Vec2(1280, 1292));
    // A later map without the property keeps the offset; so does a map without children.
    setGlobalTileMap(Map(20, 20, true, ""));
    EXPECT_EQ(TILE_OFFSET.y, 12.0f);
    setGlobalTileMap(Map(20, 20, false));
    EXPECT_EQ(TILE_OFFSET.y, 12.0f);
    engine::TMXTiledMap* bare = Map(20, 20);
    bare->removeAllChildren();
    setGlobalTileMap(bare);
    EXPECT_EQ(TILE_OFFSET.y, 12.0f);
}

// Fault mended: the helpers read before any map is registered, or after the match dropped its map.
TEST_F(TileMapGeometryTest, NoMapAndDroppedMapAreSafe) {
    EXPECT_EQ(getGlobalTileMap(), nullptr);
    EXPECT_EQ(tilePosFromTileCoord(engine::Vec2(3, 4)), engine::Vec2(0, 0));
    EXPECT_EQ(tilePosFromLocation(engine::Vec2(100, 100)), engine::Vec2(0, 0));
    EXPECT_EQ(getZOrderFromLocation(engine::Vec2(100, 100)), 3011);

    engine::TMXTiledMap* map = Map(20, 20);
    setGlobalTileMap(map);
    EXPECT_EQ(map->getReferenceCount(), 2u) << "the registration holds the map";
    harness_.step();  // the autorelease pool lets go of its reference; the board no longer holds it
    EXPECT_EQ(getGlobalTileMap(), map);
    EXPECT_EQ(tilePosFromTileCoord(engine::Vec2(0, 0)), engine::Vec2(1280, 1280));
    clearGlobalTileMap();  // the end of the match
    EXPECT_EQ(getGlobalTileMap(), nullptr);
    EXPECT_EQ(tilePosFromTileCoord(engine::Vec2(0, 0)), engine::Vec2(0, 0));
}

}  // namespace
