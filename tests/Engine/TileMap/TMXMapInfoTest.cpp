// The TMX model: every layer-data encoding reads to the same map, and malformed files fail loudly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Base/Log.h"
#include "Engine/TileMap/TMXMapInfo.h"
#include "TileMapTestSupport.h"

namespace engine {
namespace {

using test::ErrorCapture;
using test::fixtureDir;

const std::vector<std::uint32_t> kBaseground = {1, 2, 2, 1, 2, 0, 0, 2, 1, 2, 2, 1};
const std::vector<std::uint32_t> kStart = {0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0};
const std::vector<std::uint32_t> kDirectionRaw = {1 | kTMXFlippedHorizontally, 3, 0, 0, 0, 0, 0,
                                                  3 | kTMXFlippedVertically,   0, 0, 6, 0};

class TMXEncodingTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TMXEncodingTest, ReadsTheSameMap) {
    ErrorCapture errors;
    TMXMapInfo info;
    std::string path = fixtureDir() + "board_" + GetParam() + ".tmx";
    ASSERT_TRUE(info.parseFile(path)) << errors.text();
    EXPECT_TRUE(errors.lines.empty()) << errors.text();

    EXPECT_EQ(info.orientation, TMXOrientation::Isometric);
    EXPECT_EQ(info.mapSize, Size(4, 3));
    EXPECT_EQ(info.tileSize, Size(64, 32));
    EXPECT_EQ(info.properties, (TMXProperties{{"stage", "7"}, {"title", "fixture board"}}));

    ASSERT_EQ(info.tilesets.size(), 2u);
    const TMXTilesetInfo& ground = info.tilesets[0];
    EXPECT_EQ(ground.name, "ground");
    EXPECT_EQ(ground.firstGid, 1u);
    EXPECT_EQ(ground.tileSize, Size(64, 32));
    EXPECT_EQ(ground.imageSource, "ground.png");
    EXPECT_EQ(ground.imageSize, Size(128, 64));
    EXPECT_EQ(ground.tileCount, 4);
    const TMXTilesetInfo& props = info.tilesets[1];  // from the external .tsx
    EXPECT_EQ(props.name, "props");
    EXPECT_EQ(props.firstGid, 5u);
    EXPECT_EQ(props.tileSize, Size(64, 64));

    ASSERT_EQ(info.layers.size(), 3u);
    const TMXLayerInfo& base = info.layers[0];
    EXPECT_EQ(base.name, "baseground");
    EXPECT_EQ(base.width, 4);
    EXPECT_EQ(base.height, 3);
    EXPECT_TRUE(base.visible);
    EXPECT_FLOAT_EQ(base.opacity, 1.0f);
    EXPECT_EQ(base.gids, kBaseground);
    EXPECT_EQ(base.properties, (TMXProperties{{"offsetx", "3"}, {"offsety", "-2"}}));
    EXPECT_EQ(info.layers[1].gids, kStart);
    EXPECT_EQ(info.layers[1].properties.at("tilecenteroffsety"), "-8");
    EXPECT_EQ(info.layers[1].properties.at("name with space"), "a b");

    const TMXLayerInfo& direction = info.layers[2];
    EXPECT_FALSE(direction.visible);
    EXPECT_FLOAT_EQ(direction.opacity, 0.5f);
    EXPECT_EQ(direction.gids, kDirectionRaw);  // flags kept in the raw data
    EXPECT_EQ(direction.gidAt(0, 0), 1u);      // and masked when asked for a GID
    EXPECT_EQ(direction.gidAt(3, 1), 3u);
    EXPECT_EQ(direction.gidAt(2, 2), 6u);
    EXPECT_EQ(direction.gidAt(4, 0), 0u);
    EXPECT_EQ(direction.gidAt(0, -1), 0u);

    // Tile properties by GID: ground ids 0 and 2, the external set's id 1 (GID 6); flags ignored.
    ASSERT_NE(info.propertiesForGID(1), nullptr);
    EXPECT_EQ(info.propertiesForGID(1)->at("direction"), "east");
    ASSERT_NE(info.propertiesForGID(3 | kTMXFlippedVertically), nullptr);
    EXPECT_EQ(*info.propertiesForGID(3), (TMXProperties{{"cost", "12"}, {"direction", "north"}}));
    EXPECT_EQ(info.propertiesForGID(2), nullptr);
    EXPECT_EQ(info.propertiesForGID(0), nullptr);
    ASSERT_NE(info.propertiesForGID(6), nullptr);
    EXPECT_EQ(info.propertiesForGID(6)->at("kind"), "castle");
    EXPECT_EQ(info.tilesetForGID(4), &ground);
    EXPECT_EQ(info.tilesetForGID(5), &props);

    EXPECT_EQ(info.layerNamed("startposition"), &info.layers[1]);
    EXPECT_EQ(info.layerNamed("nothing"), nullptr);

    const TMXObjectGroupInfo* spawns = info.objectGroupNamed("spawns");
    ASSERT_NE(spawns, nullptr);
    ASSERT_EQ(spawns->objects.size(), 2u);
    const TMXObjectInfo& dice = spawns->objects[0];
    EXPECT_EQ(dice.id, 1);
    EXPECT_EQ(dice.name, "dice");
    EXPECT_EQ(dice.type, "marker");
    EXPECT_FLOAT_EQ(dice.x, 32);
    EXPECT_FLOAT_EQ(dice.y, 48);
    EXPECT_FLOAT_EQ(dice.width, 16);
    EXPECT_FLOAT_EQ(dice.height, 8);
    EXPECT_EQ(dice.properties, (TMXProperties{{"seat", "2"}}));
    EXPECT_EQ(spawns->objects[1].name, "npc");
    EXPECT_FLOAT_EQ(spawns->objects[1].x, 100.5f);
    EXPECT_FLOAT_EQ(spawns->objects[1].width, 0);
}

INSTANTIATE_TEST_SUITE_P(AllEncodings, TMXEncodingTest,
                         ::testing::Values("base64", "zlib", "gzip", "csv", "xml"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

// A 2 x 1 orthogonal map whose single layer's <data> element is given by the case.
std::string mapWithData(const std::string& data) {
    return "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
           "<tileset firstgid=\"1\" tilewidth=\"8\" tileheight=\"8\"/>"
           "<layer name=\"l\" width=\"2\" height=\"1\">" +
           data + "</layer></map>";
}

struct BadMap {
    const char* label;
    std::string xml;
    const char* logged;  // a fragment of the error line
};

TEST(TMXMalformedTest, FailsWithALoggedError) {
    // "AQAAAAIAAAA=" is the two GIDs 1, 2; "eNpjZGBgYAJiAAAYAAQ=" is them zlib-compressed.
    const std::vector<BadMap> cases = {
        {"not xml", "<map width=\"2\" <<", "XML error"},
        {"unclosed element", "<map width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><layer>",
         "XML error"},
        {"no map element", "<tileset/>", "no <map>"},
        {"bad base64 symbol", mapWithData("<data encoding=\"base64\">AQAA*AIAAAA=</data>"), "bad base64"},
        {"base64 after padding", mapWithData("<data encoding=\"base64\">AQ==AAAA</data>"), "bad base64"},
        {"base64 too short", mapWithData("<data encoding=\"base64\">AQAAAA==</data>"), "wrong length"},
        {"base64 too long", mapWithData("<data encoding=\"base64\">AQAAAAIAAAADAAAA</data>"), "wrong length"},
        {"bad zlib stream", mapWithData("<data encoding=\"base64\" compression=\"zlib\">AQAAAAIAAAA=</data>"),
         "bad compressed"},
        {"zlib stream without its checksum",
         mapWithData("<data encoding=\"base64\" compression=\"zlib\">eNpjZGBgYAJiAA==</data>"),
         "bad compressed"},
        {"gzip with a corrupted block",
         mapWithData(
             "<data encoding=\"base64\" compression=\"gzip\">H4sIAAAAAAACA2Nkn2BgAmIAfBeBAwgAAAA=</data>"),
         "bad compressed"},
        {"gzip holding one tile too many",
         mapWithData("<data encoding=\"base64\" "
                     "compression=\"gzip\">H4sIAAAAAAACA2NkYGBgAmJmIAYAkyLgsAwAAAA=</data>"),
         "bad compressed"},
        {"unknown compression",
         mapWithData("<data encoding=\"base64\" compression=\"lzma\">AQAAAAIAAAA=</data>"),
         "unsupported compression"},
        {"csv too short", mapWithData("<data encoding=\"csv\">1</data>"), "wrong length"},
        {"csv too long", mapWithData("<data encoding=\"csv\">1,2,3</data>"), "wrong length"},
        {"csv not a number", mapWithData("<data encoding=\"csv\">1,x</data>"), "bad CSV"},
        {"csv negative", mapWithData("<data encoding=\"csv\">1,-2</data>"), "bad CSV"},
        {"csv beyond 32 bits", mapWithData("<data encoding=\"csv\">1,4294967296</data>"), "bad CSV"},
        {"xml tiles too few", mapWithData("<data><tile gid=\"1\"/></data>"), "wrong length"},
        {"xml tiles too many", mapWithData("<data><tile/><tile/><tile/></data>"), "wrong length"},
        {"xml tile gid not a number", mapWithData("<data><tile gid=\"a\"/><tile/></data>"), "bad tile gid"},
        {"layer without data", mapWithData(""), "without <data>"},
        {"unknown encoding", mapWithData("<data encoding=\"hex\">00</data>"), "unsupported encoding"},
        {"unsupported orientation",
         "<map orientation=\"hexagonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"/>",
         "unsupported orientation"},
        {"missing width", "<map height=\"1\" tilewidth=\"8\" tileheight=\"8\"/>", "missing attribute"},
        {"zero tile width", "<map width=\"1\" height=\"1\" tilewidth=\"0\" tileheight=\"8\"/>",
         "bad attribute"},
        {"negative height", "<map width=\"1\" height=\"-3\" tilewidth=\"8\" tileheight=\"8\"/>",
         "bad attribute"},
        {"huge map", "<map width=\"100000\" height=\"100000\" tilewidth=\"8\" tileheight=\"8\"/>",
         "bad attribute"},
        {"width not a number", "<map width=\"4x\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"/>",
         "bad attribute"},
        {"missing external tileset",
         "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"1\" "
         "source=\"/nonexistent/none.tsx\"/></map>",
         "external tileset"},
        {"tileset without firstgid",
         "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><tileset/></map>",
         "missing attribute"},
        {"unknown element", "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><wall/></map>",
         "unsupported element (<wall>)"},
        {"unknown element in a group",
         "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><group><tileset "
         "firstgid=\"1\" tilewidth=\"8\" tileheight=\"8\"/></group></map>",
         "unsupported element (<tileset>)"},
        {"chunked layer data", mapWithData("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\"/></data>"),
         "unsupported element (<chunk>"},
        {"group opacity out of range",
         "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><group name=\"g\" "
         "opacity=\"2\"/></map>",
         "opacity out of range"},
        {"image layer without a source",
         "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><imagelayer name=\"i\"><image "
         "width=\"4\"/></imagelayer></map>",
         "without an image source"},
    };
    for (const BadMap& c : cases) {
        SCOPED_TRACE(c.label);
        ErrorCapture errors;
        TMXMapInfo info;
        EXPECT_FALSE(info.parseXML(c.xml.data(), c.xml.size()));
        ASSERT_FALSE(errors.lines.empty());
        EXPECT_NE(errors.text().find(c.logged), std::string::npos) << errors.text();
        // A failed parse leaves nothing half-read behind.
        EXPECT_TRUE(info.layers.empty());
        EXPECT_TRUE(info.tilesets.empty());
        EXPECT_EQ(info.mapSize, Size());
    }
}

TEST(TMXMalformedTest, MissingFileFails) {
    ErrorCapture errors;
    TMXMapInfo info;
    EXPECT_FALSE(info.parseFile("/nonexistent/board.tmx"));
    EXPECT_NE(errors.text().find("cannot read"), std::string::npos) << errors.text();
}

TEST(TMXMalformedTest, ValidInlineDataInEveryFormReadsTwoGids) {
    // The counterpart of the table above: the same small map is accepted when its data is right.
    for (const char* data :
         {"<data encoding=\"base64\">AQAAAAIAAAA=</data>",
          "<data encoding=\"base64\">AQAAAAIAAAA</data>",  // unpadded
          "<data encoding=\"base64\" compression=\"zlib\">eNpjZGBgYAJiAAAYAAQ=</data>",
          "<data encoding=\"base64\" compression=\"gzip\">H4sIAAAAAAACA2NkYGBgAmIAfBeBAwgAAAA=</data>",
          "<data encoding=\"csv\"> 1 ,\n 2 </data>", "<data><tile gid=\"1\"/><tile gid=\"2\"/></data>"}) {
        SCOPED_TRACE(data);
        ErrorCapture errors;
        TMXMapInfo info;
        std::string xml = mapWithData(data);
        ASSERT_TRUE(info.parseXML(xml.data(), xml.size())) << errors.text();
        ASSERT_EQ(info.layers.size(), 1u);
        EXPECT_EQ(info.layers[0].gids, (std::vector<std::uint32_t>{1, 2}));
    }
}

struct Base64Case {
    const char* text;
    bool ok;
    std::string bytes;
};

TEST(TMXBase64Test, DecodesAndRejects) {
    const std::vector<Base64Case> cases = {
        {"", true, ""},          {"TQ==", true, "M"},       {"TWE=", true, "Ma"},
        {"TWFu", true, "Man"},   {" TW\nFu ", true, "Man"}, {"TWE", true, "Ma"},
        {"T", false, ""},        {"TQ=", false, ""},        {"TQ===", false, ""},
        {"TQ==TQ==", false, ""}, {"TW-u", false, ""},       {"////", true, "\xff\xff\xff"},
    };
    for (const Base64Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<unsigned char> out;
        EXPECT_EQ(tmx::decodeBase64(c.text, out), c.ok);
        if (c.ok) {
            EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes);
        }
    }
}

// Layers, object groups and image layers inside nested groups, between two top-level layers.
const char* const kGroupedMap =
    R"(<map orientation="orthogonal" width="2" height="1" tilewidth="8" tileheight="8">
 <tileset firstgid="1" tilewidth="8" tileheight="8"/>
 <layer name="top"><data encoding="csv">1,0</data></layer>
 <group name="outer" offsetx="10" offsety="5" opacity="0.5">
  <properties><property name="zone" value="a"/><property name="kind" value="group"/></properties>
  <layer name="inner" offsetx="1" opacity="0.5">
   <properties><property name="kind" value="own"/></properties>
   <data encoding="csv">0,1</data>
  </layer>
  <group name="deep" offsety="2" visible="0">
   <objectgroup name="things" offsetx="3"><object id="1" name="a" x="1" y="2"/></objectgroup>
   <imagelayer name="picture" offsetx="4" repeatx="1"><image source="bg.png" width="16" height="8"/></imagelayer>
  </group>
 </group>
 <layer name="last"><data encoding="csv">1,1</data></layer>
</map>)";

TEST(TMXGroupTest, GroupsAreFlattenedInOrderWithTheirOffsetsOpacityVisibilityAndProperties) {
    ErrorCapture errors;
    TMXMapInfo info;
    ASSERT_TRUE(info.parseXML(kGroupedMap, std::strlen(kGroupedMap), "maps/")) << errors.text();
    EXPECT_TRUE(errors.lines.empty()) << errors.text();

    struct LayerCase {
        const char* name;
        int order;
        Vec2 offset;
        float opacity;
        bool visible;
        TMXProperties properties;
        std::vector<std::uint32_t> gids;
    };
    const LayerCase layers[] = {
        {"top", 0, {0, 0}, 1.0f, true, {}, {1, 0}},
        {"inner", 1, {11, 5}, 0.25f, true, {{"kind", "own"}, {"zone", "a"}}, {0, 1}},
        {"last", 3, {0, 0}, 1.0f, true, {}, {1, 1}},
    };
    ASSERT_EQ(info.layers.size(), 3u);
    for (std::size_t i = 0; i < info.layers.size(); ++i) {
        const LayerCase& c = layers[i];
        const TMXLayerInfo& layer = info.layers[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layer.name, c.name);
        EXPECT_EQ(layer.order, c.order);
        EXPECT_EQ(layer.offset, c.offset);
        EXPECT_FLOAT_EQ(layer.opacity, c.opacity);
        EXPECT_EQ(layer.visible, c.visible);
        EXPECT_EQ(layer.properties, c.properties);
        EXPECT_EQ(layer.gids, c.gids);
    }

    ASSERT_EQ(info.objectGroups.size(), 1u);
    const TMXObjectGroupInfo& things = info.objectGroups[0];
    EXPECT_EQ(things.name, "things");
    EXPECT_EQ(things.offset, Vec2(13, 7));
    EXPECT_EQ(things.properties, (TMXProperties{{"kind", "group"}, {"zone", "a"}}));
    ASSERT_EQ(things.objects.size(), 1u);
    EXPECT_EQ(things.objects[0].name, "a");

    ASSERT_EQ(info.imageLayers.size(), 1u);
    const TMXImageLayerInfo& picture = info.imageLayers[0];
    EXPECT_EQ(picture.name, "picture");
    EXPECT_EQ(picture.order, 2);
    EXPECT_EQ(picture.offset, Vec2(14, 7));
    EXPECT_FLOAT_EQ(picture.opacity, 0.5f);
    EXPECT_FALSE(picture.visible);
    EXPECT_EQ(picture.imageSource, "bg.png");
    EXPECT_EQ(picture.imagePath, "maps/bg.png");
    EXPECT_EQ(picture.imageSize, Size(16, 8));
    EXPECT_TRUE(picture.repeatX);
    EXPECT_FALSE(picture.repeatY);
}

// Objects made from the fixture templates: chest.tx (a tile object of props.tsx) and marker.tx.
std::string mapWithObjects(const std::string& tilesets, const std::string& objects) {
    return "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">" +
           tilesets + "<objectgroup name=\"objects\">" + objects + "</objectgroup></map>";
}

TEST(TMXTemplateTest, TemplateObjectsAreFilledFromTheTemplateAndTheirOwnAttributesWin) {
    const std::string xml = mapWithObjects(
        "<tileset firstgid=\"1\" tilewidth=\"8\" tileheight=\"8\"/><tileset firstgid=\"5\" "
        "source=\"props.tsx\"/>",
        "<object id=\"3\" template=\"chest.tx\" x=\"10\" y=\"20\"/>"
        "<object id=\"4\" template=\"chest.tx\" name=\"special\" width=\"32\" x=\"1\" y=\"2\">"
        "<properties><property name=\"value\" value=\"20\"/></properties></object>"
        "<object id=\"5\" template=\"marker.tx\" type=\"exit\" x=\"5\" y=\"6\"/>"
        "<object id=\"6\" name=\"plain\" x=\"7\" y=\"8\"/>");
    ErrorCapture errors;
    TMXMapInfo info;
    ASSERT_TRUE(info.parseXML(xml.data(), xml.size(), fixtureDir())) << errors.text();
    EXPECT_TRUE(errors.lines.empty()) << errors.text();
    ASSERT_EQ(info.objectGroups.size(), 1u);
    const std::vector<TMXObjectInfo>& objects = info.objectGroups[0].objects;
    ASSERT_EQ(objects.size(), 4u);

    struct ObjectCase {
        int id;
        const char* name;
        const char* type;
        float x, y, width, height;
        std::uint32_t gid;
        TMXProperties properties;
        const char* templateSource;
    };
    const ObjectCase cases[] = {
        // The template's tile 1 of props.tsx is the map's GID 5 + 1.
        {3, "chest", "treasure", 10, 20, 64, 64, 6, {{"kind", "chest"}, {"value", "10"}}, "chest.tx"},
        {4, "special", "treasure", 1, 2, 32, 64, 6, {{"kind", "chest"}, {"value", "20"}}, "chest.tx"},
        {5, "marker", "exit", 5, 6, 16, 8, 0, {}, "marker.tx"},
        {6, "plain", "", 7, 8, 0, 0, 0, {}, ""},
    };
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const ObjectCase& c = cases[i];
        const TMXObjectInfo& o = objects[i];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(o.id, c.id);
        EXPECT_EQ(o.name, c.name);
        EXPECT_EQ(o.type, c.type);
        EXPECT_FLOAT_EQ(o.x, c.x);
        EXPECT_FLOAT_EQ(o.y, c.y);
        EXPECT_FLOAT_EQ(o.width, c.width);
        EXPECT_FLOAT_EQ(o.height, c.height);
        EXPECT_EQ(o.gid, c.gid);
        EXPECT_EQ(o.properties, c.properties);
        EXPECT_EQ(o.templateSource, c.templateSource);
    }
    EXPECT_EQ(info.propertiesForGID(objects[0].gid)->at("kind"), "castle")
        << "the template's tile in the map";
}

TEST(TMXTemplateTest, UnusableTemplatesRefuseTheMapNamingThem) {
    struct Case {
        const char* label;
        std::string tilesets;
        std::string objects;
        const char* logged;
    };
    const std::string props = "<tileset firstgid=\"5\" source=\"props.tsx\"/>";
    const std::vector<Case> cases = {
        {"missing template", props, "<object template=\"absent.tx\"/>", "cannot read object template"},
        {"tileset not in the map", "", "<object template=\"chest.tx\"/>",
         "the template's tileset is not in the map (props.tsx)"},
        {"not a template", props, "<object template=\"props.tsx\"/>", "no <template> with an <object>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string xml = mapWithObjects(c.tilesets, c.objects);
        ErrorCapture errors;
        TMXMapInfo info;
        EXPECT_FALSE(info.parseXML(xml.data(), xml.size(), fixtureDir()));
        EXPECT_NE(errors.text().find(c.logged), std::string::npos) << errors.text();
        EXPECT_TRUE(info.objectGroups.empty());
    }
}

// What a map info holds, as text, to compare two of them whole.
std::string describe(const TMXMapInfo& info) {
    std::ostringstream out;
    const auto props = [&](const TMXProperties& p) {
        for (const auto& e : p)
            out << " " << e.first << "=" << e.second;
        out << ";";
    };
    out << static_cast<int>(info.orientation) << " " << info.mapSize.width << "x" << info.mapSize.height
        << " " << info.tileSize.width << "x" << info.tileSize.height;
    props(info.properties);
    for (const TMXTilesetInfo& t : info.tilesets) {
        out << "\nset " << t.name << " " << t.firstGid << " " << t.tileSize.width << "x" << t.tileSize.height
            << " " << t.imagePath << " " << t.sourcePath << " " << t.tileCount;
        for (const auto& tile : t.tileProperties) {
            out << " tile " << tile.first;
            props(tile.second);
        }
    }
    for (const TMXLayerInfo& l : info.layers) {
        out << "\nlayer " << l.name << " " << l.width << "x" << l.height << " " << l.visible << " "
            << l.opacity << " " << l.order << " " << l.offset.x << "," << l.offset.y;
        props(l.properties);
        for (std::uint32_t gid : l.gids)
            out << " " << gid;
    }
    for (const TMXImageLayerInfo& l : info.imageLayers)
        out << "\nimage " << l.name << " " << l.imagePath << " " << l.order;
    for (const TMXObjectGroupInfo& g : info.objectGroups) {
        out << "\ngroup " << g.name;
        for (const TMXObjectInfo& o : g.objects) {
            out << " [" << o.id << " " << o.name << " " << o.x << "," << o.y << " " << o.gid;
            props(o.properties);
            out << "]";
        }
    }
    return out.str();
}

// A map file read before is copied while its file stays the same: what a caller does with its copy
// does not reach the next one, and a map changed, removed or naming another file is read again.
TEST(TMXFileCacheTest, AMapReadAgainIsWhatReadingItFirstGaveUntilItsFileChanges) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("morvel-tmx-cache-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::trunc) << text;
    };
    const auto map = [](const std::string& tileset, const char* gids) {
        return "<map orientation=\"isometric\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"4\">"
               "<properties><property name=\"stage\" value=\"3\"/></properties>" +
               tileset + "<layer name=\"ground\" width=\"2\" height=\"1\"><data encoding=\"csv\">" + gids +
               "</data></layer><objectgroup name=\"spawns\"><object id=\"1\" name=\"dice\" x=\"4\" "
               "y=\"2\"/></objectgroup></map>";
    };
    const std::string inlineSet =
        "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"8\" tileheight=\"4\"><tile id=\"0\">"
        "<properties><property name=\"kind\" value=\"start\"/></properties></tile></tileset>";
    const std::string path = (dir / "board.tmx").string();
    ErrorCapture errors;

    write("board.tmx", map(inlineSet, "1,2"));
    const std::size_t reads = TMXMapInfo::getFileReads();
    TMXMapInfo first;
    ASSERT_TRUE(first.parseFile(path)) << errors.text();
    const std::string firstText = describe(first);
    EXPECT_NE(firstText.find("kind=start"), std::string::npos) << firstText;
    first.layers.clear();  // as a tile map takes the layers' tiles over
    first.properties.clear();
    TMXMapInfo second;
    ASSERT_TRUE(second.parseFile(path));
    EXPECT_EQ(describe(second), firstText);
    EXPECT_EQ(TMXMapInfo::getFileReads(), reads + 1) << "the file is read once";
    const std::string xml = map(inlineSet, "1,2");
    TMXMapInfo parsed;
    ASSERT_TRUE(parsed.parseXML(xml.data(), xml.size(), dir.string() + "/"));
    EXPECT_EQ(describe(second), describe(parsed));

    write("board.tmx", map(inlineSet, "2, 1"));  // another size: another stamp
    ASSERT_TRUE(second.parseFile(path));
    EXPECT_EQ(second.layers.at(0).gids, (std::vector<std::uint32_t>{2, 1}));
    EXPECT_EQ(TMXMapInfo::getFileReads(), reads + 2);

    fs::remove(dir / "board.tmx");
    EXPECT_FALSE(second.parseFile(path));
    EXPECT_TRUE(second.layers.empty());
    EXPECT_NE(errors.text().find("cannot read the file"), std::string::npos) << errors.text();
    errors.lines.clear();
    write("board.tmx", map(inlineSet, "2, 1"));
    ASSERT_TRUE(second.parseFile(path));
    EXPECT_EQ(second.layers.at(0).gids, (std::vector<std::uint32_t>{2, 1}));

    // A map naming an external tileset is read each time: the tileset may have changed alone.
    const auto tileset = [](const char* tileWidth) {
        return std::string("<tileset name=\"outside\" tilewidth=\"") + tileWidth +
               "\" tileheight=\"4\"></tileset>";
    };
    write("outside.tsx", tileset("8"));
    write("board.tmx", map("<tileset firstgid=\"1\" source=\"outside.tsx\"/>", "1,1"));
    ASSERT_TRUE(second.parseFile(path)) << errors.text();
    EXPECT_EQ(second.tilesets.at(0).tileSize, Size(8, 4));
    write("outside.tsx", tileset("16"));
    const std::size_t before = TMXMapInfo::getFileReads();
    ASSERT_TRUE(second.parseFile(path)) << errors.text();
    EXPECT_EQ(second.tilesets.at(0).tileSize, Size(16, 4));
    EXPECT_EQ(TMXMapInfo::getFileReads(), before + 1);
    EXPECT_TRUE(errors.lines.empty()) << errors.text();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
