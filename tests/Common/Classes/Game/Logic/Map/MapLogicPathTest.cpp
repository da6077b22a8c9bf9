// The path graph, walking, directions and coordinates of the board on small synthetic maps.
#include <algorithm>
#include <set>

#include "BoardTestSupport.h"

namespace {

using boardtest::BoardTest;
using boardtest::Cells;
using boardtest::Rows;
using boardtest::SyntheticBoard;
using engine::Vec2;

// A ring with a bridge down the middle: forks at (4,1) and (4,4).
SyntheticBoard ForkBoard() {
    return Rows({
        ".........",
        ".S######.",
        ".#..#..#.",
        ".#..#..#.",
        ".#######.",
        ".........",
    });
}

class MapLogicPathTest : public BoardTest {};

TEST_F(MapLogicPathTest, GraphListsNeighboursUpperLeftRightLower) {
    MapLogic* board = Build(ForkBoard());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getPathLength(), 20);
    EXPECT_EQ(board->getNeighbours(Vec2(4, 1)), Cells({{3, 1}, {5, 1}, {4, 2}}));
    EXPECT_EQ(board->getNeighbours(Vec2(4, 4)), Cells({{4, 3}, {3, 4}, {5, 4}}));
    EXPECT_EQ(board->getNeighbours(Vec2(1, 2)), Cells({{1, 1}, {1, 3}}));
    EXPECT_TRUE(board->getNeighbours(Vec2(2, 2)).empty());
    EXPECT_TRUE(board->getNeighbours(Vec2(-1, 40)).empty());
    // Path area: columns 1..7 and rows 1..4.
    EXPECT_EQ(board->getPathAreaSize(), engine::Size(7 * boardtest::kTileW, 4 * boardtest::kTileH));
}

TEST_F(MapLogicPathTest, RingIsWalkedBothWays) {
    MapLogic* board = Build(boardtest::Ring28());
    ASSERT_NE(board, nullptr);
    const Vec2 start = board->getStartCell();
    ASSERT_EQ(start, Vec2(4, 1));
    ASSERT_EQ(board->getPathLength(), 28);

    // No previous cell: leave towards the first listed neighbour (the left one).
    const std::vector<Vec2> forward = board->movePath(start, MapLogic::kNoCell, 28);
    ASSERT_EQ(forward.size(), 28u);
    EXPECT_EQ(forward.front(), Vec2(3, 1));
    EXPECT_EQ(forward[3], Vec2(1, 2));
    EXPECT_EQ(forward.back(), start);
    std::set<std::pair<float, float>> distinct;
    for (const Vec2& c : forward)
        distinct.insert({c.x, c.y});
    EXPECT_EQ(distinct.size(), 28u);

    // Coming from that neighbour, the same call walks the other way: the same lap reversed.
    const std::vector<Vec2> backward = board->movePath(start, Vec2(3, 1), 28);
    ASSERT_EQ(backward.size(), 28u);
    EXPECT_EQ(backward.front(), Vec2(5, 1));
    EXPECT_EQ(backward.back(), start);
    for (std::size_t i = 0; i + 1 < backward.size(); ++i)
        EXPECT_EQ(backward[i], forward[26 - i]) << i;

    // The ring order is the first walk.
    EXPECT_EQ(board->getPathList(), forward);
    // The last walk is kept until the next one.
    EXPECT_EQ(board->getLastPath(), backward);
}

TEST_F(MapLogicPathTest, ThrowTowardsAForkTakesBothBranchesUnderAFixedSeed) {
    MapLogic* board = Build(ForkBoard());
    ASSERT_NE(board, nullptr);
    MatchRandom::Srand48(20261227);
    int bridge = 0, edge = 0;
    for (int throwIndex = 0; throwIndex < 60; ++throwIndex) {
        const std::vector<Vec2> path = board->movePath(Vec2(2, 1), Vec2(1, 1), 5);
        ASSERT_EQ(path.size(), 5u);
        EXPECT_EQ(path[0], Vec2(3, 1));
        EXPECT_EQ(path[1], Vec2(4, 1));
        if (path[2] == Vec2(4, 2)) {
            ++bridge;
            EXPECT_EQ(path[4], Vec2(4, 4));
        } else {
            ASSERT_EQ(path[2], Vec2(5, 1)) << "never back onto the cell it came from";
            ++edge;
            EXPECT_EQ(path[4], Vec2(7, 1));
        }
    }
    EXPECT_GT(bridge, 0);
    EXPECT_GT(edge, 0);
}

TEST_F(MapLogicPathTest, WalkStartingOnAForkChoosesAmongTheOtherBranches) {
    MapLogic* board = Build(ForkBoard());
    ASSERT_NE(board, nullptr);
    MatchRandom::Srand48(7);
    std::set<std::pair<float, float>> firsts;
    for (int i = 0; i < 40; ++i) {
        const std::vector<Vec2> path = board->movePath(Vec2(4, 1), Vec2(3, 1), 1);
        ASSERT_EQ(path.size(), 1u);
        firsts.insert({path[0].x, path[0].y});
    }
    EXPECT_EQ(firsts, (std::set<std::pair<float, float>>{{5, 1}, {4, 2}}));
}

TEST_F(MapLogicPathTest, DirectMovePathStopsOnTheTarget) {
    MapLogic* board = Build(boardtest::Ring28());
    ASSERT_NE(board, nullptr);
    const Vec2 start = board->getStartCell();
    EXPECT_EQ(board->directMovePath(start, MapLogic::kNoCell, Vec2(3, 1)), Cells({{3, 1}}));
    const std::vector<Vec2> toCorner = board->directMovePath(start, Vec2(3, 1), Vec2(8, 1));
    EXPECT_EQ(toCorner, Cells({{5, 1}, {6, 1}, {7, 1}, {8, 1}}));
    // The start itself is reached after a full lap.
    EXPECT_EQ(board->directMovePath(start, MapLogic::kNoCell, start).size(), 28u);
}

// A walk that must arrive: on the fork board the cell down the bridge and the far corner are each
// reached by their own branch, whatever a random walk would draw, and never by stepping back.
TEST_F(MapLogicPathTest, ReachPathTakesTheBranchThatArrivesAndDrawsNothing) {
    MapLogic* board = Build(ForkBoard());
    ASSERT_NE(board, nullptr);
    MatchRandom::Srand48(5);
    const long before = MatchRandom::Lrand48();
    MatchRandom::Srand48(5);
    struct Case {
        Vec2 target;
        int maxSteps;
        std::vector<Vec2> path;
    };
    for (const Case& c : {Case{Vec2(4, 3), 12, Cells({{3, 1}, {4, 1}, {4, 2}, {4, 3}})},
                          Case{Vec2(7, 2), 12, Cells({{3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {7, 2}})},
                          Case{Vec2(7, 2), 5, {}}, Case{Vec2(1, 1), 3, {}}, Case{Vec2(0, 0), 30, {}}}) {
        EXPECT_EQ(board->reachPath(Vec2(2, 1), Vec2(1, 1), c.target, c.maxSteps), c.path)
            << c.target.x << "," << c.target.y << " in " << c.maxSteps;
    }
    // Back to the cell it came from only round the ring: never straight back.
    EXPECT_EQ(board->reachPath(Vec2(2, 1), Vec2(1, 1), Vec2(1, 1), 30).size(), 11u) << "over the bridge";
    EXPECT_EQ(MatchRandom::Lrand48(), before) << "no draw was taken";
}

TEST_F(MapLogicPathTest, WalkTowardsAnUnreachableTargetStopsAfterOneLap) {
    MapLogic* board = Build(boardtest::Ring28());
    ASSERT_NE(board, nullptr);
    for (const Vec2& target : {Vec2(0, 0), Vec2(3, 3), MapLogic::kNoCell}) {
        const std::vector<Vec2> path =
            board->directMovePath(board->getStartCell(), MapLogic::kNoCell, target);
        EXPECT_EQ(path.size(), 28u);
        EXPECT_EQ(path.back(), board->getStartCell());
    }
}

TEST_F(MapLogicPathTest, WalkStopsAtADeadEnd) {
    MapLogic* board = Build(Rows({".....", ".S##.", "....."}));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->movePath(Vec2(1, 1), MapLogic::kNoCell, 10), Cells({{2, 1}, {3, 1}}));
    EXPECT_EQ(board->directMovePath(Vec2(1, 1), MapLogic::kNoCell, Vec2(0, 0)), Cells({{2, 1}, {3, 1}}));
    EXPECT_EQ(board->getShopDistance(Vec2(1, 1), MapLogic::kNoCell, 5), -1);
    // A lone cell has no way on at all.
    MapLogic* lone = Build(Rows({"...", ".S.", "..."}));
    ASSERT_NE(lone, nullptr);
    EXPECT_TRUE(lone->movePath(Vec2(1, 1), MapLogic::kNoCell, 5).empty());
    EXPECT_TRUE(lone->getPathList().empty());
}

TEST_F(MapLogicPathTest, WalkEndsEvenWhenEveryDrawHitsThePreviousCell) {
    MapLogic* board = Build(boardtest::Ring28());
    ASSERT_NE(board, nullptr);
    // Every draw answers 0, and neighbour 0 of a left-edge cell is the one above it (where it came from).
    boardtest::ConstantRandom zero(0);
    ScopedRandomSource scoped(&zero);
    const std::vector<Vec2> path = board->movePath(board->getStartCell(), MapLogic::kNoCell, 28);
    ASSERT_EQ(path.size(), 28u);
    EXPECT_EQ(path.back(), board->getStartCell());
    EXPECT_LT(zero.draws, 28 * 65);
}

TEST_F(MapLogicPathTest, ShopDistanceFoundAndNotFound) {
    SyntheticBoard ring = boardtest::Ring28();
    ring.rows[1] = ".##5S####.";
    ring.rows[8] = ".###7####.";
    MapLogic* board = Build(ring);
    ASSERT_NE(board, nullptr);
    const Vec2 start = board->getStartCell();
    struct Case {
        Vec2 previous;
        int shop;
        int expected;
    } cases[] = {
        {MapLogic::kNoCell, 5, 1},   // the next cell
        {Vec2(3, 1), 5, 27},         // the other way round, the last cell before the start
        {MapLogic::kNoCell, 7, 13},  // (4, 8) on the bottom edge
        {MapLogic::kNoCell, 2, -1},  // no such shop on the board
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board->getShopDistance(start, c.previous, c.shop), c.expected) << c.shop;
    }
    EXPECT_EQ(board->getStartPoint(Vec2(3, 1), Vec2(2, 1)), 1);
    EXPECT_EQ(board->getStartPoint(start, MapLogic::kNoCell), 28);
}

TEST_F(MapLogicPathTest, TwoDirectionEncodings) {
    SyntheticBoard ring = boardtest::Ring28();
    ring.directions = {
        "..........",
        ".wes?n....",
        "..........",
    };
    MapLogic* board = Build(ring);
    ASSERT_NE(board, nullptr);
    struct Case {
        Vec2 cell;
        int forMap;
        int forCell;
    } cases[] = {
        {Vec2(1, 1), 1, 0},  // west
        {Vec2(2, 1), 0, 1},  // east
        {Vec2(3, 1), 2, 3},  // south
        {Vec2(4, 1), 3, 3},  // another word
        {Vec2(5, 1), 3, 2},  // north
        {Vec2(6, 1), 3, 3},  // no direction tile
        {Vec2(1, 4), 3, 3},  // no direction tile
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board->getTileDirectionForMap(c.cell), c.forMap) << c.cell.x;
        EXPECT_EQ(board->getCellDirection(c.cell), c.forCell) << c.cell.x;
    }
}

TEST_F(MapLogicPathTest, PathDirectionAlongTheRing) {
    MapLogic* board = Build(boardtest::Ring28());
    ASSERT_NE(board, nullptr);
    struct Case {
        Vec2 cell;
        int expected;
    } cases[] = {
        {Vec2(2, 1), 0},  // the ring runs to smaller columns on the top edge
        {Vec2(1, 4), 2},  // down the left edge
        {Vec2(5, 8), 3},  // to larger columns on the bottom edge
        {Vec2(8, 4), 1},  // up the right edge
        {Vec2(1, 1), 4},  // a corner
        {Vec2(8, 8), 4},  // a corner
        {Vec2(4, 1), 0},  // the start: in from (5,1), out to (3,1)
        {Vec2(3, 3), 4},  // not on the path
    };
    for (const Case& c : cases)
        EXPECT_EQ(board->GetPathDirection(c.cell), c.expected) << c.cell.x << "," << c.cell.y;
}

TEST_F(MapLogicPathTest, CharacterOffsets) {
    SyntheticBoard ring = boardtest::Ring28();
    ring.directions = {"..........", ".we......."};
    MapLogic* board = Build(ring);
    ASSERT_NE(board, nullptr);
    const Vec2 west(1, 1), east(2, 1);
    struct Case {
        int count, place;
        Vec2 cell, expected;
    } cases[] = {
        {1, 1, west, Vec2(0, -3)}, {2, 1, west, Vec2(-14, 2)}, {2, 2, west, Vec2(14, 4)},
        {3, 1, west, Vec2(0, -3)}, {3, 3, west, Vec2(14, 4)},  {4, 4, west, Vec2(0, 8)},
        {2, 2, east, Vec2(0, 0)},  {5, 1, west, Vec2(0, 0)},   {0, 1, west, Vec2(0, 0)},
        {2, 3, west, Vec2(0, 0)},  {2, 0, west, Vec2(0, 0)},   {1, 1, Vec2(4, 4), Vec2(0, -3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board->charOffset(c.count, c.place, c.cell), c.expected) << c.count << "/" << c.place;
    }
}

TEST_F(MapLogicPathTest, TouchOffThePathIsNoCell) {
    // (0, 0) is a real path cell here, so a clamped off-map touch would wrongly land on it.
    MapLogic* board = Build(Rows({"S###.", "#..#.", "####.", "....."}));
    ASSERT_NE(board, nullptr);
    auto centre = [](const Vec2& cell) {
        return tilePosFromTileCoord(cell) - Vec2(0, boardtest::kTileH / 2.0f);
    };
    EXPECT_EQ(board->getTilePos(centre(Vec2(0, 0))), Vec2(0, 0));
    EXPECT_EQ(board->getTilePos(centre(Vec2(3, 1))), Vec2(3, 1));
    EXPECT_EQ(board->getTilePos(centre(Vec2(1, 1))), MapLogic::kNoCell);  // inside the map, off the path
    for (const Vec2& far : {Vec2(-4000, -4000), Vec2(100000, 100000), Vec2(-1, 10000), Vec2(0, 0)}) {
        EXPECT_TRUE(MapLogic::IsNoCell(board->getTilePos(far))) << far.x << "," << far.y;
    }
    // What the callers do with it: no fortress, no shop, no walk, no painting.
    const Vec2 none = MapLogic::kNoCell;
    EXPECT_FALSE(board->isPathCell(none));
    EXPECT_EQ(board->getFortressIDForTouch(none), 0);
    EXPECT_EQ(board->getShopIDForTouch(none), 0);
    EXPECT_TRUE(board->movePath(none, MapLogic::kNoCell, 3).empty());
    EXPECT_TRUE(board->changeFortressColor(none, 0, 0, false).empty());
}

TEST_F(MapLogicPathTest, TileIndexConversions) {
    MapLogic* board = Build(boardtest::Ring28());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getTileIndex(0), Vec2(0, 0));
    EXPECT_EQ(board->getTileIndex(14), Vec2(4, 1));
    EXPECT_EQ(board->getMapIndexFromTileCoord(Vec2(4, 1)), 14);
    EXPECT_EQ(board->getMapIndexFromTileCoord(board->getTileIndex(87)), 87);
}

}  // namespace
