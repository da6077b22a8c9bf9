// Small synthetic boards for the board tests: a grid of characters turned into an isometric TMX map with
// the layers the board reads, recording fakes for the board's tables and presentation, and a fixture that
// builds a MapLogic on a clean engine.
//
// Grid characters: '.' empty, '#' path, 'S' start (path), 'F' fortress (path with its own fortress layer;
// ids 101, 102, ... in tile index order), '1'..'8' a shop cell of that id (path), 'x' a direction tile
// without a path cell. Directions come from a second grid: 'e', 'w', 's', 'n', '?' (a tile with a
// property of another value), '.' none.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Game/Logic/Map/BoardSeams.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Base/Ref.h"
#include "Engine/Testing/EngineHarness.h"
#include "Engine/TileMap/TMXTiledMap.h"

namespace boardtest {

using engine::Vec2;

// The tileset image in BuildTmx depends on these sizes: 512 by 96 pixels hold 8 columns of 64 and
// 3 rows of 32, which makes the 24 tiles it declares. Change them together.
constexpr int kTileW = 64;
constexpr int kTileH = 32;

// All rows must be as long as the first one, because BuildTmx takes the width from it and indexes
// every row up to that width.
struct SyntheticBoard {
    std::vector<std::string> rows;
    // Left empty, the map gets no direction layer at all; a grid of dots gives a layer without
    // tiles.
    std::vector<std::string> directions;          // optional, same shape
    std::map<int, std::pair<int, int>> preOwned;  // fortress id -> (colour, size) layer properties
    // These (x, y) cells go on the fortress's layer only and add no path tile to the ground.
    std::map<int, std::vector<std::pair<int, int>>> extraFortressTiles;  // more tiles on a fortress layer
};

inline SyntheticBoard Rows(std::vector<std::string> rows) {
    SyntheticBoard board;
    board.rows = std::move(rows);
    return board;
}

// Writes a sparse map of (x, y) to gid as a full grid, with 0 for cells that have no entry. Each
// number but the last is followed by a comma, also at the end of a row: a 2 by 2 grid with 21 at
// (1, 0) becomes "0,21," and then "0,0".
inline std::string Csv(int w, int h, const std::map<std::pair<int, int>, int>& gids) {
    std::ostringstream out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto it = gids.find({x, y});
            out << (it == gids.end() ? 0 : it->second);
            if (x + 1 < w || y + 1 < h) out << ",";
        }
        out << "\n";
    }
    return out.str();
}

// Names and values go into the XML unescaped, so they must not contain quotes, ampersands or angle
// brackets. Without properties the whole block is left out.
inline std::string Layer(const std::string& name, int w, int h,
                         const std::map<std::pair<int, int>, int>& gids,
                         const std::vector<std::pair<std::string, std::string>>& props = {}) {
    std::ostringstream out;
    out << "<layer name=\"" << name << "\" width=\"" << w << "\" height=\"" << h << "\">\n";
    if (!props.empty()) {
        out << "<properties>\n";
        for (const auto& p : props)
            out << "<property name=\"" << p.first << "\" value=\"" << p.second << "\"/>\n";
        out << "</properties>\n";
    }
    out << "<data encoding=\"csv\">\n" << Csv(w, h, gids) << "</data>\n</layer>\n";
    return out.str();
}

// Sorts the characters into one sparse gid map per layer first and writes the text afterwards,
// since a layer has to be complete before its CSV can be produced.
inline std::string BuildTmx(const SyntheticBoard& board) {
    const int h = static_cast<int>(board.rows.size());
    const int w = h > 0 ? static_cast<int>(board.rows[0].size()) : 0;
    std::map<std::pair<int, int>, int> ground, start, directions;
    std::map<int, std::map<std::pair<int, int>, int>> shops;
    std::vector<std::pair<int, std::pair<int, int>>> fortresses;
    // Ids are handed out row by row, left to right: an 'F' at (4, 0) becomes 101 and one at (1, 2)
    // becomes 102. Inserting a fortress earlier in the grid renumbers the later ones, including
    // the keys of preOwned and extraFortressTiles.
    int nextId = 101;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const char c = board.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // An 'x' is treated like an empty cell here; its direction tile has to be given in the
            // second grid.
            if (c == '.' || c == 'x') continue;
            ground[{x, y}] = c == 'F' ? 2 : 1;
            if (c == 'S') start[{x, y}] = 21;
            if (c == 'F') fortresses.push_back({nextId++, {x, y}});
            // Cells with the same digit share one layer, so a shop may cover several cells.
            if (c >= '1' && c <= '8') shops[c - '0'][{x, y}] = 21;
        }
    }
    for (std::size_t y = 0; y < board.directions.size(); ++y) {
        for (std::size_t x = 0; x < board.directions[y].size(); ++x) {
            const char c = board.directions[y][x];
            // The tileset starts at gid 1, so a gid is the tile id plus one: 'e' gives 17, which
            // is tile 16 with the value "east", and '?' gives 22, tile 21 with the value "up".
            // Other characters give 0 and place nothing.
            const int gid = c == 'e' ? 17 : c == 'w' ? 18 : c == 's' ? 19 : c == 'n' ? 20 : c == '?' ? 22 : 0;
            if (gid != 0) directions[{static_cast<int>(x), static_cast<int>(y)}] = gid;
        }
    }
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.2\" orientation=\"isometric\" width=\"" << w << "\" height=\"" << h
        << "\" tilewidth=\"" << kTileW << "\" tileheight=\"" << kTileH << "\">\n"
        << "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"" << kTileW << "\" tileheight=\"" << kTileH
        << "\" tilecount=\"24\" columns=\"8\">\n"
        << "<image source=\"t.png\" width=\"512\" height=\"96\"/>\n"
        << "<tile id=\"16\"><properties><property name=\"direction\" value=\"east\"/></properties></tile>\n"
        << "<tile id=\"17\"><properties><property name=\"direction\" value=\"west\"/></properties></tile>\n"
        << "<tile id=\"18\"><properties><property name=\"direction\" value=\"south\"/></properties></tile>\n"
        << "<tile id=\"19\"><properties><property name=\"direction\" value=\"north\"/></properties></tile>\n"
        << "<tile id=\"21\"><properties><property name=\"direction\" value=\"up\"/></properties></tile>\n"
        << "</tileset>\n";
    out << Layer("baseground", w, h, ground);
    if (!directions.empty()) out << Layer("direction", w, h, directions);
    out << Layer("startposition", w, h, start,
                 {{"touchoffsetx", "0"}, {"touchoffsety", "0"}, {"tilecenteroffsety", "0"}});
    for (const auto& f : fortresses) {
        std::vector<std::pair<std::string, std::string>> props{{"fortressid", std::to_string(f.first)}};
        const auto owned = board.preOwned.find(f.first);
        // The colour and size properties are written only for fortresses listed in preOwned; the
        // others have just their id.
        if (owned != board.preOwned.end()) {
            props.push_back({"color", std::to_string(owned->second.first)});
            props.push_back({"size", std::to_string(owned->second.second)});
        }
        // Gid 21 is tile 20, which carries no property, so it only marks the cell. Keyed by cell,
        // an extra tile that repeats the fortress's own cell changes nothing.
        std::map<std::pair<int, int>, int> tiles{{f.second, 21}};
        const auto extra = board.extraFortressTiles.find(f.first);
        if (extra != board.extraFortressTiles.end()) {
            for (const auto& t : extra->second)
                tiles[t] = 21;
        }
        out << Layer("prop_fortress_" + std::to_string(f.first), w, h, tiles, props);
    }
    for (const auto& s : shops) {
        out << Layer("prop_shop_" + std::to_string(s.first), w, h, s.second,
                     {{"shopid", std::to_string(s.first)}});
    }
    out << "</map>\n";
    return out.str();
}

class FakeTables : public IBoardTables {
public:
    // Ids that FindFortress reports as important; the rest are ordinary.
    std::set<int> important;
    // Every fortress id exists unless it is listed here, so a test names only the ones that should
    // be absent.
    std::set<int> missing;
    std::map<int, StageRow> stages;

    bool FindFortress(int fortressId, FortressRow* out) const override {
        if (missing.count(fortressId) != 0) return false;
        // A null pointer is accepted and just asks whether the row exists.
        if (out != nullptr) {
            out->name = "fortress " + std::to_string(fortressId);
            out->important = important.count(fortressId) != 0;
        }
        return true;
    }
    bool FindStage(int stageId, StageRow* out) const override {
        // Unlike fortresses, stages are unknown until the test adds them.
        const auto it = stages.find(stageId);
        if (it == stages.end()) return false;
        if (out != nullptr) *out = it->second;
        return true;
    }
    std::string BackgroundOfMap(int mapId) const override {
        // Map 3 gives "bg_3.png"; zero and negative ids give an empty name.
        return mapId > 0 ? "bg_" + std::to_string(mapId) + ".png" : std::string();
    }
};

// Turns calls into short texts in one list, so a test can compare both their content and their
// order. Changing a wording here breaks the tests that expect it.
class RecordingPresentation : public IBoardPresentation {
public:
    std::vector<std::string> calls;

    void AddCastle(int id, const Vec2& cell, const Vec2& pixel, int direction, bool first) override {
        // The pixel position is kept apart from the text, which names only the cell, so it can be
        // checked on its own.
        castlePixels[id] = pixel;
        calls.push_back("castle " + std::to_string(id) + " at " + Cell(cell) + " dir " +
                        std::to_string(direction) + (first ? " first" : ""));
    }
    void ChangeCastleColor(int id, int colour, int size, int oldColour, int oldSize, bool animate) override {
        // Reads new state first, then old, each as colour/size: "paint 101 2/1 from 0/0 animated".
        calls.push_back("paint " + std::to_string(id) + " " + std::to_string(colour) + "/" +
                        std::to_string(size) + " from " + std::to_string(oldColour) + "/" +
                        std::to_string(oldSize) + (animate ? " animated" : ""));
    }
    void PlayBoardEffect(int kind, const Vec2&, float scale) override {
        // Keeps the first three characters of the scale, cut and not rounded: 1.25 is recorded as
        // "1.2". The position is not recorded.
        calls.push_back("effect " + std::to_string(kind) + " scale " + std::to_string(scale).substr(0, 3));
    }
    void PlayCloseFortress(const Vec2&, int direction, int groupSize) override {
        calls.push_back("close dir " + std::to_string(direction) + " group " + std::to_string(groupSize));
    }
    void PlaySound(int soundId, float delay) override {
        calls.push_back("sound " + std::to_string(soundId) + " after " + std::to_string(delay).substr(0, 3));
    }
    void RunCastleAnimation(int id, int state) override {
        calls.push_back("castle animation " + std::to_string(id) + " " + std::to_string(state));
    }
    void TintCastle(int id, const engine::Color3B& tint, bool reset) override {
        // Of the tint only the red value is recorded, so a change in green or blue alone does not
        // show.
        calls.push_back("tint " + std::to_string(id) + " " + std::to_string(tint.r) +
                        (reset ? " reset" : ""));
    }
    engine::Node* CreateSoldierCounter(bool fewPlayers) override {
        calls.push_back(std::string("counter") + (fewPlayers ? " few" : ""));
        // Null by default, so the board must cope without a counter; set makeCounter to give it a
        // real node.
        return makeCounter ? engine::Node::create() : nullptr;
    }
    void SetSoldierTurn(int turn) override { calls.push_back("soldier turn " + std::to_string(turn)); }
    bool makeCounter = false;
    std::map<int, Vec2> castlePixels;  // where each castle was placed
    static std::string Cell(const Vec2& c) {
        // Coordinates are cut to whole numbers, so a cell off by a fraction reads the same as the
        // exact one.
        return "(" + std::to_string(static_cast<int>(c.x)) + "," + std::to_string(static_cast<int>(c.y)) +
               ")";
    }
    // Calls starting with a prefix.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            // Matches at the start of the text only. The prefix "castle " picks up the animation
            // calls as well as the placements, since both begin with it.
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        }
        return out;
    }
};

// A random source that answers a fixed value for every draw.
class ConstantRandom : public IRandomSource {
public:
    explicit ConstantRandom(long value) : value_(value) {}
    long Lrand48() override {
        // Counts the draws, so a test can check how often the code asked for a number and not just
        // what it did with it.
        ++draws;
        return value_;
    }
    // Seeding has no effect; the value stays the one given to the constructor.
    void Srand48(long) override {}
    std::time_t Time() override { return 0; }
    int GetTimeOfDay(timeval* out) override {
        *out = timeval{};
        return 0;
    }
    int draws = 0;

private:
    long value_;
};

class BoardTest : public ::testing::Test {
public:
    // A file of the source tree, read whole ("" when missing).
    static std::string SourceFileText(const std::string& relative) {
        // Falls back to the current directory when the variable is unset, whereas SetUp insists on
        // it.
        const char* root = std::getenv("MORVEL_SOURCE_DIR");
        std::ifstream in(std::string(root != nullptr ? root : ".") + "/" + relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

protected:
    // Serves the map objects' layouts from a resource folder of the test.
    void SetUp() override {
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        // A fatal check, because the path below is built from this pointer.
        ASSERT_NE(source, nullptr);
        const std::string root = harness_.writableDir() + "resources/";
        // The folder must exist before the copies, as copy_file does not create it.
        std::filesystem::create_directories(root + "common/ccbi");
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(source) + "/assets/ccbi/MapObjects")) {
            std::filesystem::copy_file(entry.path(), root + "common/ccbi/" + entry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // Set once the layouts have been copied, so lookups find them from the start.
        harness_.setResourceRoot(root);
    }
    void TearDown() override {
        // The pointer and the global map are dropped before the pool is cleared, so neither still
        // refers to an object that the clearing may free.
        board_ = nullptr;
        clearGlobalTileMap();
        engine::AutoreleasePool::getInstance().clear();
    }

    // Builds a board from TMX text; fails the test when it cannot.
    MapLogic* BuildFromXml(const std::string& xml, bool matchStarted = false) {
        engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(xml);
        // A function that returns a value cannot use the fatal ASSERT macros, so the failure is
        // recorded and null returned; callers should check for it.
        EXPECT_NE(map, nullptr);
        if (map == nullptr) return nullptr;
        setGlobalTileMap(map);
        // The board gets the addresses of the fixture's fakes, so tests can fill tables_ before
        // building and read presentation_ afterwards.
        board_ = MapLogic::create(1, -1, &tables_, &presentation_);
        // Set before the map is read, so that initialising already sees whether the match has
        // started. If it fails, the test is marked as failed but the board is still returned.
        board_->setMatchStarted(matchStarted);
        EXPECT_TRUE(board_->initializeTileMap(map));
        return board_;
    }
    MapLogic* Build(const SyntheticBoard& board, bool matchStarted = false) {
        return BuildFromXml(BuildTmx(board), matchStarted);
    }
    // The nodes of a cell other than its path tile's sprite (which every path cell has).
    static std::vector<engine::Node*> CellNodesBesideTheGround(const MapLogic* board,
                                                               const engine::Vec2& cell) {
        engine::TMXLayer* ground = board->getTileMap()->layerNamed("baseground");
        // Without a ground layer the tile is null and no node is filtered out.
        const engine::Node* tile = ground != nullptr ? ground->getTileAt(cell) : nullptr;
        std::vector<engine::Node*> nodes;
        for (engine::Node* node : board->getCellNodes(cell)) {
            if (node != tile) nodes.push_back(node);
        }
        return nodes;
    }

    engine::testing::EngineHarness harness_;
    FakeTables tables_;
    RecordingPresentation presentation_;
    // The latest board built; a second Build in one test replaces it.
    MapLogic* board_ = nullptr;
};

// A plain ring of 28 cells (an 8 by 8 square outline) with the start on the top edge.
inline SyntheticBoard Ring28() {
    // The outline has 4 * 8 - 4 = 28 cells, the corners counted once. With the empty margin the
    // grid is 10 by 10, the ring runs from 1 to 8 on both axes, and the start is at (4, 1).
    return Rows({
        "..........",
        ".###S####.",
        ".#......#.",
        ".#......#.",
        ".#......#.",
        ".#......#.",
        ".#......#.",
        ".#......#.",
        ".########.",
        "..........",
    });
}

// Lets tests write expected cells as plain integer pairs and compare them with the board's float
// vectors.
inline std::vector<Vec2> Cells(std::initializer_list<std::pair<int, int>> list) {
    std::vector<Vec2> out;
    for (const auto& p : list)
        out.push_back(Vec2(static_cast<float>(p.first), static_cast<float>(p.second)));
    return out;
}

}  // namespace boardtest
