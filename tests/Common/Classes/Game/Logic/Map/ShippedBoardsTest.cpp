// The shipped boards: every stage's map loads, its fortress and shop ids exist in the sample tables, and
// the boards between them have rings of different lengths, a fork, every kind of shop cell and zones.
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "BoardTestSupport.h"
#include "Common/Classes/Game/Logic/Map/BoardReport.h"

namespace {

using boardtest::BoardTest;
using engine::Vec2;

rapidjson::Document ReadJson(const std::string& relative) {
    rapidjson::Document doc;
    const std::string text = boardtest::BoardTest::SourceFileText(relative);
    doc.Parse(text.c_str());
    return doc;
}

std::set<int> Ids(const rapidjson::Document& table) {
    std::set<int> ids;
    if (!table.IsArray()) return ids;
    for (const auto& row : table.GetArray()) {
        if (row.IsObject() && row.HasMember("id") && row["id"].IsInt()) ids.insert(row["id"].GetInt());
    }
    return ids;
}

// Stage id -> map name ("map/board_01.tmx").
std::map<int, std::string> StageMaps() {
    std::map<int, std::string> maps;
    const rapidjson::Document stages = ReadJson("assets/data/singlescenario.json");
    if (!stages.IsArray()) return maps;
    for (const auto& row : stages.GetArray())
        maps[row["id"].GetInt()] = row["map"].GetString();
    return maps;
}

// "map/board_01.tmx" -> the committed source "assets/maps/board_01.tmx".
std::string SourceOfMap(const std::string& name) {
    return "assets/maps/" + std::filesystem::path(name).filename().string();
}

class ShippedBoardsTest : public BoardTest {
protected:
    MapLogic* BuildShipped(const std::string& mapName) {
        const std::string xml = SourceFileText(SourceOfMap(mapName));
        EXPECT_FALSE(xml.empty()) << mapName;
        return BuildFromXml(xml);
    }
};

TEST_F(ShippedBoardsTest, EveryStageBoardLoadsWithKnownFortressesAndShops) {
    const std::map<int, std::string> maps = StageMaps();
    ASSERT_FALSE(maps.empty());
    const std::set<int> fortressIds = Ids(ReadJson("assets/data/fortress.json"));
    ASSERT_FALSE(fortressIds.empty());
    std::set<std::string> seen;
    for (const auto& stage : maps) {
        if (!seen.insert(stage.second).second) continue;
        SCOPED_TRACE(stage.second);
        MapLogic* board = BuildShipped(stage.second);
        ASSERT_NE(board, nullptr);
        EXPECT_GE(board->getPathLength(), 20);
        EXPECT_EQ(board->getPathList().size(), static_cast<std::size_t>(board->getPathLength()));
        EXPECT_TRUE(board->isPathCell(board->getStartCell()));
        EXPECT_EQ(board->getPlayerStartCells().size(), 4u);
        EXPECT_EQ(board->getPlayerPrevCells().size(), 4u);
        for (const Vec2& cell : board->getPlayerStartCells())
            EXPECT_TRUE(board->isPathCell(cell));
        EXPECT_FALSE(board->getFortressIds().empty());
        for (int id : board->getFortressIds()) {
            EXPECT_EQ(fortressIds.count(id), 1u) << "fortress " << id;
            EXPECT_TRUE(board->isPathCell(board->getTilePos(id))) << "fortress " << id;
        }
        for (const Vec2& cell : board->getPathCells()) {
            const int shop = board->getShopIDForCharacter(cell);
            if (shop == 0) continue;
            // Shop ids are the board's fixed cell kinds; no game table lists them (the "shop" table is
            // the item shop's products), so the check is against the kinds the board presents.
            EXPECT_GE(shop, MapLogic::kShopCasino) << "shop " << shop;
            EXPECT_LE(shop, MapLogic::kShopVolcano) << "shop " << shop;
            EXPECT_EQ(board->getFortressIDForCharacter(cell), 0) << "a cell is a shop or a fortress";
        }
        // Every cell has a way on in both directions, and every walk of a lap comes back to the start.
        for (const Vec2& cell : board->getPathCells())
            EXPECT_GE(board->getNeighbours(cell).size(), 2u);
        // Warp, upgrade and recruiting cells are on every board.
        for (int shop : {MapLogic::kShopRecruiting, MapLogic::kShopWarp, MapLogic::kShopUpgrade}) {
            EXPECT_GT(board->getShopDistance(board->getStartCell(), MapLogic::kNoCell, shop), 0) << shop;
        }
        clearGlobalTileMap();
        engine::AutoreleasePool::getInstance().clear();
    }
    // The three boards, the tutorial board and the second, third and fourth tutorials' own.
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(ShippedBoardsTest, BoardsDifferInRingLengthAndTogetherHoldEveryShopAForkAndZones) {
    std::set<int> lengths, shops;
    int forks = 0;
    for (const char* name :
         {"map/board_01.tmx", "map/board_02.tmx", "map/board_03.tmx", "map/board_tutorial.tmx"}) {
        SCOPED_TRACE(name);
        MapLogic* board = BuildShipped(name);
        ASSERT_NE(board, nullptr);
        lengths.insert(board->getPathLength());
        for (const Vec2& cell : board->getPathCells()) {
            if (board->getNeighbours(cell).size() >= 3) ++forks;
            if (board->getShopIDForCharacter(cell) != 0) shops.insert(board->getShopIDForCharacter(cell));
        }
        // Fortresses form zones: owning them all gives a zone count above one.
        for (int id : board->getFortressIds())
            board->changeFortressColor(id, 0, 0, false);
        EXPECT_GE(board->getNearThreeFortressCount(0), 2);
        clearGlobalTileMap();
        engine::AutoreleasePool::getInstance().clear();
    }
    EXPECT_EQ(lengths, (std::set<int>{20, 28, 40, 44}));
    EXPECT_EQ(forks, 2);
    EXPECT_EQ(shops, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// The tutorial's scripted turns name these fortresses: they must stand on the tutorial board.
TEST_F(ShippedBoardsTest, TutorialBoardHoldsTheFortressesTheTutorialNames) {
    for (const char* name : {"map/board_tutorial.tmx", "map/board_tutorial_2.tmx"}) {
        SCOPED_TRACE(name);
        MapLogic* board = BuildShipped(name);
        ASSERT_NE(board, nullptr);
        const std::vector<int> ids = board->getFortressIds();
        const std::set<int> onBoard(ids.begin(), ids.end());
        for (int id : {1063, 1064, 2001, 2004, 2009, 2016, 2017, 2018, 2019, 2020, 2021, 2022, 2023}) {
            EXPECT_EQ(onBoard.count(id), 1u) << "fortress " << id;
        }
        clearGlobalTileMap();
        engine::AutoreleasePool::getInstance().clear();
    }
}

// The fourth tutorial's ring of 24: the local player's scripted throws (4, 9, 8, 12 and 12 steps from
// the start, the way his previous cell leaves it) land on his buy of 2001, the siege of 2012, two
// artifice shops and the first shop again; 2004 and 2009 (the lessons' targets) stand on the board.
TEST_F(ShippedBoardsTest, FourthTutorialBoardPutsTheLessonsWhereTheScriptedThrowsLand) {
    MapLogic* board = BuildShipped("map/board_tutorial_4.tmx");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getPathLength(), 24);
    ASSERT_FALSE(board->getPlayerPrevCells().empty());
    Vec2 at = board->getStartCell();
    Vec2 previous = board->getPlayerPrevCells().front();
    struct Landing {
        int steps;
        int fortress;  // 0: the artifice shop
    };
    const Landing landings[] = {{4, 2001}, {9, 2012}, {8, 0}, {12, 0}, {12, 0}};
    int round = 0;
    for (const Landing& l : landings) {
        ++round;
        const std::vector<Vec2> path = board->movePath(at, previous, l.steps);
        ASSERT_EQ(path.size(), static_cast<std::size_t>(l.steps)) << "round " << round;
        previous = path.size() >= 2 ? path[path.size() - 2] : at;
        at = path.back();
        if (l.fortress != 0) {
            EXPECT_EQ(board->getFortressIDForCharacter(at), l.fortress) << "round " << round;
        } else {
            EXPECT_EQ(board->getFortressIDForCharacter(at), 0) << "round " << round;
            EXPECT_EQ(board->getShopIDForCharacter(at), MapLogic::kShopArtifice) << "round " << round;
        }
    }
    const std::vector<int> ids = board->getFortressIds();
    for (int id : {2004, 2009, 2017})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << "fortress " << id;
    clearGlobalTileMap();
    engine::AutoreleasePool::getInstance().clear();
}

// The third tutorial's ring: every seat leaves the one start, and the scripted throws of each seat
// (the steps of one throw; a warp cell ends the throw and the seat goes on from where it warped to)
// land where the lesson needs them. Only the fortresses the computer's warp looks for (free, standing
// at size 2) stand at size 2 before anybody buys them, and they stand on this board alone, so the
// walk reaches them in order: the fourth seat's warp from cell 5 finds 2024 first, the second seat's
// (2024 is the local player's by then) 2014, and 2013 is conquered at size 2 and raised at once.
TEST_F(ShippedBoardsTest, ThirdTutorialBoardPutsTheLessonsWhereTheScriptedThrowsLand) {
    MapLogic* board = BuildShipped("map/board_tutorial_3.tmx");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getPathLength(), 20);
    ASSERT_EQ(board->getPlayerPrevCells().size(), 4u);
    for (const Vec2& cell : board->getPlayerStartCells())
        EXPECT_EQ(cell, board->getStartCell());
    constexpr int kWarp = -MapLogic::kShopWarp;
    constexpr int kUpgrade = -MapLogic::kShopUpgrade;
    constexpr int kNothing = 0;
    struct Throw {
        int steps;
        int lands;   // the fortress id, or minus the shop id, or 0 for a plain cell
        int warpTo;  // after a warp cell: the fortress the seat goes on from
    };
    struct Seat {
        const char* name;
        std::vector<Throw> throws;
    };
    const Seat seats[] = {
        {"local player", {{7, 2009, 0}, {4, 2024, 0}, {2, 2013, 0}, {3, 2016, 0}, {2, kUpgrade, 0}}},
        {"second seat", {{2, 2004, 0}, {3, kWarp, 2014}, {3, 2005, 0}}},
        {"third seat", {{3, 2001, 0}, {4, 2009, 0}, {6, 2013, 0}, {8, 2018, 0}}},
        {"fourth seat", {{5, kWarp, 2024}, {2, 2013, 0}, {7, kNothing, 0}}},
    };
    for (const Seat& seat : seats) {
        SCOPED_TRACE(seat.name);
        Vec2 at = board->getStartCell();
        Vec2 previous = board->getPlayerPrevCells().front();
        int round = 0;
        for (const Throw& t : seat.throws) {
            ++round;
            const std::vector<Vec2> path = board->movePath(at, previous, t.steps);
            ASSERT_EQ(path.size(), static_cast<std::size_t>(t.steps)) << "round " << round;
            previous = path.size() >= 2 ? path[path.size() - 2] : at;
            at = path.back();
            const int fortress = board->getFortressIDForCharacter(at);
            const int lands = fortress != 0 ? fortress : -board->getShopIDForCharacter(at);
            EXPECT_EQ(lands, t.lands) << "round " << round;
            if (t.warpTo == 0) continue;
            const std::vector<Vec2> warp = board->directMovePath(at, previous, board->getTilePos(t.warpTo));
            ASSERT_FALSE(warp.empty()) << "round " << round;
            previous = warp.size() >= 2 ? warp[warp.size() - 2] : at;
            at = warp.back();
        }
    }
    // The fortresses standing at size 2: those three, none of them on another board.
    std::set<int> standing;
    const rapidjson::Document fortresses = ReadJson("assets/data/fortress.json");
    ASSERT_TRUE(fortresses.IsArray());
    for (const auto& row : fortresses.GetArray())
        if (row["size"].GetInt() != 0) standing.insert(row["id"].GetInt());
    EXPECT_EQ(standing, (std::set<int>{2013, 2014, 2024}));
    const std::vector<int> ids = board->getFortressIds();
    for (int id : standing)
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << "fortress " << id;
    // The lesson's opening fortresses, the upgrade lesson's 2016 and the important two are all here.
    for (int id : {2017, 2022, 2021, 2004, 2003, 2018, 2001, 2015, 2023, 2016, 1063})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << "fortress " << id;
    clearGlobalTileMap();
    engine::AutoreleasePool::getInstance().clear();
    for (const char* other :
         {"map/board_01.tmx", "map/board_02.tmx", "map/board_03.tmx", "map/board_tutorial.tmx",
          "map/board_tutorial_2.tmx", "map/board_tutorial_4.tmx"}) {
        SCOPED_TRACE(other);
        MapLogic* elsewhere = BuildShipped(other);
        ASSERT_NE(elsewhere, nullptr);
        for (int id : elsewhere->getFortressIds())
            EXPECT_EQ(standing.count(id), 0u) << "fortress " << id << " stands at size 2 on another board";
        clearGlobalTileMap();
        engine::AutoreleasePool::getInstance().clear();
    }
}

TEST_F(ShippedBoardsTest, FirstBoardRingWalkedBothWays) {
    MapLogic* board = BuildShipped("map/board_01.tmx");
    ASSERT_NE(board, nullptr);
    const Vec2 start = board->getStartCell();
    const std::vector<Vec2> forward = board->movePath(start, MapLogic::kNoCell, 28);
    const std::vector<Vec2> backward = board->movePath(start, forward.front(), 28);
    ASSERT_EQ(forward.size(), 28u);
    ASSERT_EQ(backward.size(), 28u);
    EXPECT_EQ(forward.back(), start);
    EXPECT_EQ(backward.back(), start);
    for (std::size_t i = 0; i + 1 < backward.size(); ++i)
        EXPECT_EQ(backward[i], forward[26 - i]) << i;
    // The seats leave the start away from their previous cell.
    EXPECT_EQ(board->movePath(start, board->getPlayerPrevCells()[0], 1).front(), forward.front());
}

TEST_F(ShippedBoardsTest, ForkedBoardTakesBothBranchesUnderAFixedSeed) {
    MapLogic* board = BuildShipped("map/board_02.tmx");
    ASSERT_NE(board, nullptr);
    Vec2 fork = MapLogic::kNoCell;
    for (const Vec2& cell : board->getPathCells()) {
        if (board->getNeighbours(cell).size() == 3) {
            fork = cell;
            break;
        }
    }
    ASSERT_FALSE(MapLogic::IsNoCell(fork));
    const Vec2 before = board->getNeighbours(fork)[0];
    MatchRandom::Srand48(424242);
    std::set<std::pair<float, float>> branches;
    for (int i = 0; i < 40; ++i) {
        const std::vector<Vec2> path = board->movePath(before, before - (fork - before), 3);
        ASSERT_EQ(path.size(), 3u);
        EXPECT_EQ(path[0], fork);
        branches.insert({path[1].x, path[1].y});
    }
    EXPECT_EQ(branches.size(), 2u);
}

TEST_F(ShippedBoardsTest, ReportPrintsTheRingZonesAndStartCells) {
    // The stage table names maps under "map/": serve the committed boards from there.
    const std::string root = harness_.writableDir() + "resources/";
    std::filesystem::create_directories(root + "map");
    std::filesystem::copy_file(
        std::string(std::getenv("MORVEL_SOURCE_DIR")) + "/assets/maps/board_tutorial.tmx",
        root + "map/board_tutorial.tmx");
    harness_.setResourceRoot(root);
    tables_.stages[1001].mapFile = "map/board_tutorial.tmx";
    std::ostringstream out;
    ASSERT_EQ(PrintStageBoard(1001, out, tables_), 0) << out.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("stage 1001: map/board_tutorial.tmx"), std::string::npos) << text;
    EXPECT_NE(text.find("ring (20 steps"), std::string::npos) << text;
    EXPECT_NE(text.find(" fortress 1063 size unset colour none"), std::string::npos) << text;
    EXPECT_NE(text.find(" shop 5 warp"), std::string::npos) << text;
    EXPECT_NE(text.find(" path"), std::string::npos) << text;
    EXPECT_NE(text.find("(start)"), std::string::npos) << text;
    EXPECT_NE(text.find("zone 1: 2004 1064"), std::string::npos) << text;
    EXPECT_NE(text.find("seat start cells: (5, 3) (5, 3) (5, 3) (5, 3)"), std::string::npos) << text;
    EXPECT_NE(text.find("zone counts: red 0 blue 0 yellow 0 green 0"), std::string::npos) << text;

    std::ostringstream missing;
    EXPECT_EQ(PrintStageBoard(77, missing, tables_), 1);
    EXPECT_NE(missing.str().find("no stage 77"), std::string::npos);
}

}  // namespace
