// The players' pieces: the walk's pace by piece class, the move handshake with the figure's timelines,
// the cell index on long frames and long jumps, the fan-out of pieces sharing a cell, the drawing depth
// between cells, ignored moves, event moves, after-images, and what the rules and the volcano read.
#include <gtest/gtest.h>

#include <algorithm>

#include "Common/Classes/Game/Models/Map/MapVolcano.h"
#include "Common/Classes/Game/Models/TargetFlag.h"
#include "tests/Common/Classes/Game/Models/PiecesTestSupport.h"

namespace {

using engine::Vec2;
using piecestest::PiecesFixture;
using Status = PlayerLayer::Status;

// Moves pieces over the 28-cell ring and checks their pace, status, place on a cell, drawing depth
// and the side effects of a move. A move runs in stages: GamePlayers::MoveBy picks the piece and
// sets it to Moving, the figure's start timeline ends, the piece walks, MoveFinished holds while
// the landing timeline plays, then Landed, which TurnEnd brings back to Idle. Tests that need
// timelines step the harness, whose driver updates the pieces; a few call Update by hand to choose
// the frame length or to reorder with no time passing. A plain MoveBy needs a current player, set
// beforehand.
class PlayerPiecesTest : public PiecesFixture {
protected:
    // Steps until the piece walks; false when it never starts.
    bool WaitForWalk(PlayerLayer* piece) {
        // FramesUntil gives -1 when its cap of 900 frames runs out; 0 frames still counts as
        // success.
        return FramesUntil([piece] { return piece->IsMoving(); }) >= 0;
    }
};

// One row of the pace table. perCell is seconds / cells, kept apart because the pace can be read
// at once while the duration has to be measured in frames.
struct PaceCase {
    int lordId;
    int cells;
    bool horse;
    float seconds;  // from the first step to the last cell
    float perCell;
};

TEST_F(PlayerPiecesTest, WalkTimeByClassCellsAndHorse) {
    // Grades 1 and 4 take 0.2 s and 0.16 s a cell up to seven cells; beyond that the total stays
    // at the seven-cell time, so 12 cells of grade 1 take 1.4 s and not 2.4 s. With the horse, two
    // cells are stretched over that same seven-cell time: 1.4 / 2 = 0.7 s each. Grade 5 walks like
    // grade 4 up to six cells, and from seven on covers the whole path in 0.3 s.
    const PaceCase cases[] = {
        {piecestest::kLordGrade1, 6, false, 1.2f, 0.2f},
        {piecestest::kLordGrade1, 7, false, 1.4f, 0.2f},
        {piecestest::kLordGrade1, 2, true, 1.4f, 0.7f},
        {piecestest::kLordGrade1, 12, false, 1.4f, 1.4f / 12},
        {piecestest::kLordGrade4, 6, false, 0.96f, 0.16f},
        {piecestest::kLordGrade4, 7, false, 1.12f, 0.16f},
        {piecestest::kLordGrade4, 2, true, 1.12f, 0.56f},
        {piecestest::kLordGrade5, 6, false, 0.96f, 0.16f},
        {piecestest::kLordGrade5, 7, false, 0.3f, 0.3f / 7},
        {piecestest::kLordGrade5, 20, false, 0.3f, 0.015f},
        {piecestest::kLordGrade5, 2, true, 1.12f, 0.56f},
    };
    AddPlayer(1, 1, 0);
    SetCurrent(1);
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "lord " << c.lordId << ", " << c.cells << " cells, horse " << c.horse);
        players_->Clear();
        // The index must be the current player's, since the MoveBy below names no event player.
        // The lord of the hand-made piece sets its pace, not the lord in the match record.
        PlayerLayer* piece = MakePiece(1, c.lordId);
        piece->SetIsMatengPassive(c.horse);
        const std::vector<Vec2> cells = Walk(c.cells);
        players_->MoveBy(cells, 0, 0);
        // The pace is settled when the move is accepted, before the start timeline has ended.
        EXPECT_NEAR(piece->GetMoveTimePerCell(), c.perCell, 1e-5);
        ASSERT_TRUE(WaitForWalk(piece));
        // Counted from the first walking frame, so the start timeline is not part of the measured
        // time.
        const int frames = FramesUntil([piece] { return piece->GetStatus() == Status::MoveFinished; });
        ASSERT_GT(frames, 0);
        // The walk ends on the first frame at or past its time, hence a window one frame wide: 0.3
        // s is 13.5 frames of 1/45 s, so the jump ends on the 14th, at 0.311 s.
        EXPECT_GE(frames * kFrame, c.seconds - 1e-4f);
        EXPECT_LT(frames * kFrame, c.seconds + kFrame + 1e-4f);
        EXPECT_EQ(piece->GetTileCoord(), cells.back());
        EXPECT_FALSE(piece->GetIsMatengPassive()) << "the passive is over with the move";
        // The map holds the piece as a child, and Clear alone would leave it there for the next
        // row.
        map_->removeChild(piece);
    }
}

TEST_F(PlayerPiecesTest, TheMoveHandshakeFollowsTheFiguresTimelines) {
    AddPlayer(1, piecestest::kLordGrade1, 1);
    SetCurrent(1);
    LoadPieces();
    PlayerLayer* piece = players_->GetPlayer(1);
    ASSERT_NE(piece, nullptr);
    Avatar3D* figure = piece->GetAvatar();
    ASSERT_NE(figure, nullptr);
    const std::vector<Vec2> cells = Walk(3);

    EXPECT_EQ(piece->GetStatus(), Status::Idle);
    players_->MoveBy(cells, 0, 0);
    EXPECT_EQ(piece->GetStatus(), Status::Moving);
    EXPECT_EQ(figure->GetCurrentTimeline(), Avatar::kStart);
    EXPECT_TRUE(piece->GetTargetFlag()->isVisible()) << "the flag marks the destination";
    EXPECT_EQ(players_->getTileCoord(1), cells.back()) << "the destination while it moves";

    // Status by frame until it has landed: 1 while the start timeline plays and the piece walks, then 2
    // while the landing timeline plays, then 3; never back, never skipped.
    std::vector<int> statuses;
    // The loop index at which the walk is first seen, which equals the number of frames completed
    // before that step; -1 until then.
    int startFrames = -1;
    // Stops at five seconds if the piece does not land; the assertion after the loop reports that
    // case.
    for (int frame = 0; frame < 45 * 5 && piece->GetStatus() != Status::Landed; ++frame) {
        harness_.step(1);
        statuses.push_back(piece->GetStatus());
        if (startFrames < 0 && piece->IsMoving()) startFrames = frame;
    }
    ASSERT_EQ(piece->GetStatus(), Status::Landed);
    // Sorted statuses show that none went back. That the landing stage was not skipped follows
    // from the count of twos, which must cover the landing timeline.
    EXPECT_TRUE(std::is_sorted(statuses.begin(), statuses.end()));
    const auto twos = std::count(statuses.begin(), statuses.end(), Status::MoveFinished);
    const float start = figure->GetAnimations()->getSequenceLength(Avatar::kStart);
    const float landing = figure->GetAnimations()->getSequenceLength(Avatar::kMoveEnd);
    EXPECT_GE(startFrames * kFrame, start - 1e-4f) << "it steps only once the start timeline has ended";
    EXPECT_GE(twos * kFrame, landing - 1e-4f) << "it lands only once the landing timeline has ended";
    // Three frames of slack for the ticks between a timeline's end and the status that follows it.
    EXPECT_LE(twos * kFrame, landing + 3 * kFrame);
    EXPECT_FALSE(piece->GetTargetFlag()->isVisible());
    EXPECT_EQ(players_->getTileCoord(1), cells.back());
    // The path is cells[0], cells[1], cells[2], so the cell before the destination is cells[1].
    EXPECT_EQ(players_->getPrevTileCoord(1), cells[1]);

    // Landed does not turn into Idle by itself here; the end of the turn does it.
    piece->TurnEnd();
    EXPECT_EQ(piece->GetStatus(), Status::Idle);
    EXPECT_EQ(figure->GetState(), Avatar::AvatarState::Idle);
    EXPECT_EQ(figure->GetCurrentTimeline(), Avatar::kIdle);
}

TEST_F(PlayerPiecesTest, AMoveWithoutCellsStillWaitsForTheStartTimeline) {
    AddPlayer(1, piecestest::kLordGrade1, 0);
    SetCurrent(1);
    LoadPieces();
    PlayerLayer* piece = players_->GetPlayer(1);
    // With no cells there is no distance to cover, yet the stages stay the same: the status is
    // Moving at once, the walk begins after the start timeline, and the next frame finishes it on
    // the cell where the piece stood.
    players_->MoveBy({}, 0, 0);
    EXPECT_EQ(piece->GetStatus(), Status::Moving);
    ASSERT_TRUE(WaitForWalk(piece));
    EXPECT_EQ(piece->GetStatus(), Status::Moving);
    harness_.step(1);
    EXPECT_EQ(piece->GetStatus(), Status::MoveFinished) << "ends on the next frame";
    EXPECT_EQ(piece->GetTileCoord(), Start());
}

TEST_F(PlayerPiecesTest, TheCellIndexStaysOnThePathOnALongFrameOrALongJump) {
    // The harness is not stepped in this test, so the frame given to Update is the only time the
    // walk sees. 0.29 s is just short of the 0.3 s jump: 0.29 / 0.0075 is 38.7, still among the 40
    // cells. The 100 s frame passes the whole walk at once.
    struct Case {
        int lordId;
        int cells;
        float frame;
    };
    // A 5 s frame for a walk, and a 40-cell jump (0.0075 s a cell, a third of a frame).
    for (const Case& c :
         {Case{piecestest::kLordGrade1, 5, 5.0f}, Case{piecestest::kLordGrade5, 40, kFrame},
          Case{piecestest::kLordGrade5, 40, 0.29f}, Case{piecestest::kLordGrade4, 27, 100.0f}}) {
        SCOPED_TRACE(testing::Message() << c.cells << " cells, frames of " << c.frame);
        players_->Clear();
        PlayerLayer* piece = MakePiece(2, c.lordId);
        // Stands for the end of the start timeline, which cannot play here because no harness
        // frame runs. Without it the Update below would not begin the walk.
        piece->GetAvatar()->SetReady(true);
        std::vector<Vec2> cells = Walk(c.cells);
        // Called on the piece itself: the match has no players in this test, so GamePlayers could
        // not pick a current one.
        piece->MoveBy(cells, 0, false);
        piece->Update(c.frame);  // begins walking
        ASSERT_TRUE(piece->IsMoving());
        // However far the time has run, the walk has reached at most the last cell.
        const std::size_t last = static_cast<std::size_t>(c.cells);
        // The index must be held to the path even for absurd times: 1e9 s at 0.0075 s a cell is
        // about 1.3e11 cells, more than a 32-bit integer can hold.
        for (float elapsed : {0.0f, c.frame, 2 * c.frame, 1e3f, 1e9f})
            EXPECT_LE(piece->StepIndex(elapsed), last) << elapsed;
        EXPECT_EQ(piece->StepIndex(1e9f), last);
        // One and a half cell times means one cell completed, so the index is rounded down.
        EXPECT_EQ(piece->StepIndex(piece->GetMoveTimePerCell() * 1.5f), std::min<std::size_t>(1, last));
        int frames = 0;
        // The cap of 1000 updates ends the loop if the walk does not; the status check after it
        // then fails.
        while (piece->GetStatus() == Status::Moving && frames++ < 1000) {
            piece->Update(c.frame);
            const auto& path = piece->GetTilePath();
            EXPECT_NE(std::find(path.begin(), path.end(), piece->GetStepFromTile()), path.end());
        }
        EXPECT_EQ(piece->GetStatus(), Status::MoveFinished);
        EXPECT_EQ(piece->GetTileCoord(), cells.back());
        // Exactly the cell's centre: the fan-out offset belongs to GamePlayers, which takes no
        // part in this move.
        EXPECT_EQ(piece->getPosition(), tilePosFromTileCoord(cells.back()));
        map_->removeChild(piece);
    }
}

TEST_F(PlayerPiecesTest, MoveByIsIgnoredWhileMovingAndAfterGivingUp) {
    AddPlayer(1, piecestest::kLordGrade1, 0);
    SetCurrent(1);
    LoadPieces();
    PlayerLayer* piece = players_->GetPlayer(1);
    const std::vector<Vec2> first = Walk(4);
    players_->MoveBy(first, 0, 0);
    // Still on the way: four cells at 0.2 s are 0.8 s of walking, not counting the start timeline.
    harness_.stepSeconds(0.4);
    const std::vector<Vec2> path = piece->GetTilePath();
    const float perCell = piece->GetMoveTimePerCell();
    // Nine cells would change the pace as well, to 1.4 / 9 = 0.156 s a cell, so a move accepted by
    // mistake would show in both checks below.
    players_->MoveBy(Walk(9), 0, 0);
    EXPECT_EQ(piece->GetTilePath(), path);
    EXPECT_EQ(piece->GetMoveTimePerCell(), perCell);
    ASSERT_GT(FramesUntil([piece] { return piece->GetStatus() == Status::Landed; }), 0);
    EXPECT_EQ(piece->GetTileCoord(), first.back());

    piece->TurnEnd();
    players_->GiveUpPlayer(1);
    EXPECT_EQ(piece->GetStatus(), Status::GaveUp);
    EXPECT_FALSE(piece->isVisible());
    // The fifth and sixth cells from the start, which follow on from where the piece stands. The
    // path is a proper one, so giving up is what stops the move.
    players_->MoveBy(Walk(2, 4), 0, 0);
    harness_.stepSeconds(2.0);
    EXPECT_EQ(piece->GetStatus(), Status::GaveUp) << "gave up for good";
    EXPECT_EQ(piece->GetTileCoord(), first.back());
    // The refusal comes before any path is laid out, so nothing is left for a later frame to walk.
    EXPECT_TRUE(piece->GetPixelPath().empty());
}

struct FanCase {
    std::vector<int> onCell;  // players standing on the cell
    int current;
    std::map<int, Vec2> offsets;  // expected offset of each player from the cell's centre
};

TEST_F(PlayerPiecesTest, PiecesSharingACellFanOutInTurnOrderFromTheCurrentPlayer) {
    const Vec2 p0(0, -3), p1(-14, 2), p2(14, 4), p3(0, 8);  // the board's four places on a cell
    // The places depend on how many pieces share the cell: one takes p0, two take p1 and p2, three
    // take p0 to p2, four take all. They are handed out in turn order starting at the current
    // player and going round, so with four pieces and current 2 the order is 2, 3, 4, 1. A current
    // player who is elsewhere takes no place: with 2 and 4 on the cell and current 1, 2 comes
    // first.
    const FanCase cases[] = {
        {{1}, 1, {{1, p0}}},
        {{1, 3}, 3, {{3, p1}, {1, p2}}},
        {{1, 3}, 1, {{1, p1}, {3, p2}}},
        {{2, 4}, 1, {{2, p1}, {4, p2}}},
        {{1, 2, 4}, 4, {{4, p0}, {1, p1}, {2, p2}}},
        {{1, 2, 3, 4}, 2, {{2, p0}, {3, p1}, {4, p2}, {1, p3}}},
    };
    // Added in index order, so the turn order is 1, 2, 3, 4.
    for (int index = 1; index <= 4; ++index)
        AddPlayer(index, piecestest::kLordGrade1, index - 1);
    LoadPieces();
    const Vec2 shared = Walk(5).back();
    // Pieces that are not part of a row go to another cell, so that they do not count towards the
    // shared one.
    const Vec2 elsewhere = Walk(9).back();
    for (const FanCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.onCell.size() << " pieces, current " << c.current);
        SetCurrent(c.current);
        for (int index = 1; index <= 4; ++index) {
            const bool here = std::find(c.onCell.begin(), c.onCell.end(), index) != c.onCell.end();
            players_->GetPlayer(index)->SetTileCoord(here ? shared : elsewhere);
        }
        // Runs after all four pieces are put down, because it places the pieces it finds on the
        // cell at that moment.
        players_->RefreshPlayerOrder(shared);
        for (const auto& expected : c.offsets)
            EXPECT_EQ(players_->getPosition(expected.first), tilePosFromTileCoord(shared) + expected.second)
                << "player " << expected.first;
    }
}

TEST_F(PlayerPiecesTest, WhenOnePieceLeavesTheOneLeftBehindTakesTheFirstPlace) {
    AddPlayer(1, piecestest::kLordGrade1, 0);
    AddPlayer(2, piecestest::kLordGrade1, 1);
    SetCurrent(1);
    LoadPieces();
    players_->RefreshPlayerOrder(Start());
    EXPECT_EQ(players_->getPosition(1), tilePosFromTileCoord(Start()) + Vec2(-14, 2));
    EXPECT_EQ(players_->getPosition(2), tilePosFromTileCoord(Start()) + Vec2(14, 4));
    const std::vector<Vec2> cells = Walk(2);
    // RefreshPlayerOrder is not called again after this: the move itself must regroup both the
    // cell it leaves and the cell it reaches. Each then holds one piece, which belongs at (0, -3).
    players_->MoveBy(cells, 0, 0);
    ASSERT_GT(FramesUntil([this] { return players_->GetStatus(1) == Status::MoveFinished; }), 0);
    EXPECT_EQ(players_->getPosition(2), tilePosFromTileCoord(Start()) + Vec2(0, -3));
    EXPECT_EQ(players_->getPosition(1), tilePosFromTileCoord(cells.back()) + Vec2(0, -3));
}

TEST_F(PlayerPiecesTest, AWalkingPieceIsDrawnWithTheGreaterDepthOfItsTwoCellsAndTheOrderFollowsScreenDepth) {
    AddPlayer(1, piecestest::kLordGrade1, 0);
    AddPlayer(2, piecestest::kLordGrade1, 1);
    SetCurrent(1);
    LoadPieces();
    PlayerLayer* walker = players_->GetPlayer(1);
    PlayerLayer* standing = players_->GetPlayer(2);
    // Two cells beyond the walker's destination, so the pieces do not meet on a cell and no
    // fan-out shifts the heights being compared.
    standing->SetTileCoord(Walk(14).back());
    players_->MoveBy(Walk(12), 0, 0);
    ASSERT_TRUE(WaitForWalk(walker));
    // Counts the frames in which the walker's two cells differ in depth. Were it zero, taking the
    // greater depth would not have been tested at all.
    int betweenColumns = 0;
    while (walker->GetStatus() == Status::Moving) {
        harness_.step(1);
        // The walker's rank in the order (1 = drawn under the other: the greater screen y; a tie keeps
        // player-index order).
        const bool walkerAbove = walker->getPosition().y >= standing->getPosition().y;
        const int k = walkerAbove ? 1 : 2;
        // The step above may have ended the walk. The piece then has no pair of cells and its
        // depth comes from the cell it stands on.
        const int expected = walker->GetStatus() == Status::Moving
                                 ? std::max(getZOrderFromCoord(walker->GetStepFromTile()),
                                            getZOrderFromCoord(walker->GetStepToTile())) +
                                       k
                                 : getZOrderFromCoord(walker->GetTileCoord()) + k;
        ASSERT_EQ(walker->getZOrder(), expected);
        // With two pieces the ranks are 1 and 2, so the standing one gets whichever the walker
        // does not have.
        EXPECT_EQ(standing->getZOrder(),
                  getZOrderFromCoord(standing->GetTileCoord()) + (walkerAbove ? 2 : 1));
        if (walker->GetStatus() == Status::Moving &&
            getZOrderFromCoord(walker->GetStepFromTile()) != getZOrderFromCoord(walker->GetStepToTile()))
            ++betweenColumns;
    }
    EXPECT_GT(betweenColumns, 0) << "the walk crossed from one column to another";
}

// Standing pieces are drawn in screen depth order: the greater screen y first (under the others), pieces
// at the same y in player-index order; each piece's depth is its cell's plus its rank in that order.
TEST_F(PlayerPiecesTest, StandingPiecesAreRankedByScreenDepthWithTiesInPlayerOrder) {
    // Each row gives the screen y of players 1 to 4. For {10, 30, 10, 30} the ranks are: player 2
    // first, 4 second, 1 third, 3 fourth.
    const float heights[][4] = {
        {10, 20, 30, 40}, {40, 30, 20, 10}, {5, 5, 5, 5}, {10, 30, 10, 30}, {30, 10, 30, 20}, {7, 9, 9, 7},
    };
    for (int index = 1; index <= 4; ++index)
        AddPlayer(index, piecestest::kLordGrade1, index - 1);
    SetCurrent(1);
    LoadPieces();
    const Vec2 cell = Walk(9).back();
    for (const auto& ys : heights) {
        SCOPED_TRACE(testing::Message() << ys[0] << " " << ys[1] << " " << ys[2] << " " << ys[3]);
        for (int index = 1; index <= 4; ++index) {
            PlayerLayer* piece = players_->GetPlayer(index);
            // All four share one cell and so one base depth, which leaves the rank as the sole
            // difference. RefreshPlayerOrder is not called, as it would replace the heights set
            // here.
            piece->SetTileCoord(cell);
            piece->setPosition(Vec2(100.0f * index, ys[index - 1]));
        }
        // A frame of zero length: the pieces are ordered again but nothing moves.
        players_->Update(0.0f);
        for (int index = 1; index <= 4; ++index) {
            PlayerLayer* piece = players_->GetPlayer(index);
            ASSERT_EQ(piece->getPosition().y, ys[index - 1]) << "a standing piece stays where it was put";
            // Worked out apart from the sort: one more than the number of pieces that are higher
            // on the screen, or level with a lower player index.
            int rank = 1;
            for (int other = 1; other <= 4; ++other)
                if (ys[other - 1] > ys[index - 1] || (ys[other - 1] == ys[index - 1] && other < index))
                    ++rank;
            EXPECT_EQ(piece->getZOrder(), getZOrderFromCoord(cell) + rank) << "player " << index;
        }
    }
}

TEST_F(PlayerPiecesTest, AnEventMoveFliesStraightInHalfASecondWithoutTheFlag) {
    AddPlayer(1, piecestest::kLordGrade1, 0);
    AddPlayer(2, piecestest::kLordGrade4, 1);
    SetCurrent(1);
    LoadPieces();
    PlayerLayer* flyer = players_->GetPlayer(2);
    const Vec2 from = flyer->getPosition();
    const std::vector<Vec2> cells = Walk(11);
    // The last argument names the player to move whatever the turn is; here 2, while 1 is the
    // current player.
    players_->MoveBy(cells, 0, 2);
    EXPECT_EQ(players_->GetEventMovedPlayer(), 2);
    EXPECT_EQ(players_->GetCurrentMover(), flyer);
    EXPECT_TRUE(flyer->IsEventMove());
    EXPECT_FALSE(flyer->GetTargetFlag()->isVisible());
    EXPECT_EQ(flyer->GetAvatar()->GetCurrentTimeline(), Avatar::kJumpStart);
    EXPECT_EQ(players_->GetPlayer(1)->GetStatus(), Status::Idle) << "the current player's piece stays";
    ASSERT_TRUE(WaitForWalk(flyer));
    EXPECT_EQ(flyer->GetAvatar()->GetCurrentTimeline(), Avatar::kJump);
    const Vec2 to = tilePosFromTileCoord(cells.back());
    int frames = 0;
    while (flyer->GetStatus() == Status::Moving && frames < 100) {
        harness_.step(1);
        ++frames;
        // On the frame that ends the flight the piece may already have been given its place on the
        // cell, a few pixels off the centre, so this frame is left out of the line check.
        if (flyer->GetStatus() != Status::Moving) break;
        // On the straight line from the first cell to the last.
        const Vec2 d = to - from, p = flyer->getPosition() - from;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        ASSERT_GT(length, 0.0f);
        // The cross product divided by the length is the signed distance from the line: for d =
        // (3, 4) and p = (3, 0) it is (3 * 0 - 4 * 3) / 5 = -2.4. Dividing makes the tolerance a
        // distance, whatever the length of the flight.
        EXPECT_NEAR((d.x * p.y - d.y * p.x) / length, 0.0f, 0.01f) << "off the line";
    }
    // 0.5 s is 22.5 frames of 1/45 s, so the flight ends on the 23rd, at 0.511 s.
    EXPECT_GE(frames * kFrame, 0.5f - 1e-4f);
    EXPECT_LT(frames * kFrame, 0.5f + kFrame + 1e-4f);
    EXPECT_EQ(flyer->GetTileCoord(), cells.back());
    EXPECT_EQ(flyer->GetAvatar()->GetCurrentTimeline(), Avatar::kJumpEnd);
    // The event player is cleared when the flight ends, before the piece has landed.
    EXPECT_EQ(players_->GetEventMovedPlayer(), 0);
    ASSERT_GT(FramesUntil([flyer] { return flyer->GetStatus() == Status::Landed; }), 0);
}

TEST_F(PlayerPiecesTest, FastPiecesLeaveFadingAfterImagesButNotOnAFlight) {
    AddPlayer(1, piecestest::kLordGrade4, 0);
    AddPlayer(2, piecestest::kLordGrade5, 1);
    SetCurrent(1);
    LoadPieces();
    // The casts also check which class CreatePlayer picks for a grade: after-images for grade 4,
    // the jump for grade 5.
    auto* runner = dynamic_cast<PlayerLayerWithAfterImage*>(players_->GetPlayer(1));
    auto* jumper = dynamic_cast<PlayerLayerMoveJump*>(players_->GetPlayer(2));
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(jumper, nullptr);

    players_->MoveBy(Walk(5), 0, 0);
    ASSERT_TRUE(WaitForWalk(runner));
    // Five cells at 0.16 s are 0.8 s, so the runner is still walking when its images are counted.
    harness_.stepSeconds(0.5);
    const std::size_t alive = runner->GetAfterImages().size();
    // 0.5 / 0.05 gives ten images, eleven with one at each end. The lower bound leaves room for
    // frames that do not fall on multiples of 0.05 s.
    EXPECT_GE(alive, 6u);
    EXPECT_LE(alive, 11u) << "one every 0.05 s, each living 0.5 s";
    for (AfterImage* image : runner->GetAfterImages()) {
        // The images are siblings of the runner and not its children; as children they would be
        // carried along with it.
        EXPECT_EQ(image->getParent(), runner->getParent());
        // Opacity is twice the remaining life, cut to a byte: 0.5 s gives 255, and 0.25 s gives
        // 127.5, stored as 127.
        EXPECT_EQ(image->GetBody()->getOpacity(),
                  static_cast<std::uint8_t>(std::clamp(2.0f * image->GetLife() * 255.0f, 0.0f, 255.0f)));
    }
    ASSERT_GT(FramesUntil([runner] { return runner->GetStatus() == Status::Landed; }), 0);
    // Longer than the 0.5 s an image lives, so even the last one dropped must be gone.
    harness_.stepSeconds(0.6);
    EXPECT_TRUE(runner->GetAfterImages().empty()) << "all faded and gone";

    SetCurrent(2);
    // Nine cells is past the six that a grade 5 piece walks, so this move is made as one jump.
    players_->MoveBy(Walk(9), 0, 0);
    ASSERT_TRUE(WaitForWalk(jumper));
    EXPECT_TRUE(jumper->IsWholeMove());
    EXPECT_FALSE(jumper->GetAvatar()->isVisible()) << "hidden in flight";
    EXPECT_TRUE(Camera::Instance()->IsActionMode()) << "the camera comes back over the board";
    ASSERT_GT(FramesUntil([jumper] { return jumper->GetStatus() != Status::Moving; }), 0);
    EXPECT_TRUE(jumper->GetAfterImages().empty());
    EXPECT_TRUE(jumper->GetAvatar()->isVisible()) << "shown again on landing";
}

TEST_F(PlayerPiecesTest, TheRulesReadEachSeatsCellAndTheCellBefore) {
    AddPlayer(1, piecestest::kLordGrade1, 0);
    AddPlayer(2, piecestest::kLordGrade1, 1);
    SetCurrent(1);
    LoadPieces();
    // Reads go through the interface the rules use, on the same object that moves the pieces.
    const ILocalRulesPieces& rules = *players_;
    Vec2 cell, previous;
    // Before the first move the previous cell is not checked, since the piece has not come from
    // anywhere.
    ASSERT_TRUE(rules.GetCells(1, &cell, &previous));
    EXPECT_EQ(cell, Start());
    const std::vector<Vec2> cells = Walk(4);
    players_->MoveBy(cells, 0, 0);
    ASSERT_GT(FramesUntil([this] { return players_->GetStatus(1) == Status::Landed; }), 0);
    ASSERT_TRUE(rules.GetCells(1, &cell, &previous));
    EXPECT_EQ(cell, cells[3]);
    EXPECT_EQ(previous, cells[2]);
    EXPECT_FALSE(rules.GetCells(3, &cell, &previous)) << "no piece, no cells";

    // The board's next walk from there never steps back onto the previous cell.
    const std::vector<Vec2>& next = board_->movePath(cell, previous, 3);
    ASSERT_FALSE(next.empty());
    EXPECT_NE(next.front(), previous);
}

TEST_F(PlayerPiecesTest, RequestsForAPlayerWithoutAPieceChangeNothing) {
    AddPlayer(1, piecestest::kLordGrade1, 0);
    SetCurrent(1);
    LoadPieces();
    // No piece is held under any of these ids. As an event player, however, 0 stands for the
    // current player, so the first pass does set player 1 moving.
    for (int missing : {0, 7, -1}) {
        players_->ReadyPlayer(missing);
        players_->ExplodePlayer(missing);
        players_->TakeCasino(missing, 100);
        players_->Speak(missing, "x", 1.0f, 0.0f);
        players_->MoveBy(Walk(2), 0, missing == 0 ? 0 : missing);
        // A missing piece is reported by value, kNoCell and -1, so callers can ask without
        // checking first.
        EXPECT_EQ(players_->getTileCoord(missing), GamePlayers::kNoCell);
        EXPECT_EQ(players_->GetStatus(missing), -1);
    }
    // The one real move above (event player 0 is the current player's normal move).
    EXPECT_EQ(players_->GetStatus(1), Status::Moving);
    EXPECT_TRUE(SpeechManager::Instance()->GetRunningIds().empty());

    // An empty turn order leaves no current player, and Clear takes the pieces away as well.
    match_.GetGameStatus().SetTurnOrder({});
    players_->Clear();
    players_->MoveBy(Walk(2), 0, 0);  // no current player, no piece: nothing happens
    EXPECT_EQ(players_->GetCurrentMover(), nullptr);
}

TEST_F(PlayerPiecesTest, TheVolcanoExplodesTheRememberedPlayersPiece) {
    AddPlayer(1, piecestest::kLordGrade1, 0);
    AddPlayer(2, piecestest::kLordGrade1, 1);
    SetCurrent(2);
    LoadPieces();
    int hud = 0;
    // Counts the calls that reach the HUD; showing the volcano must make exactly one.
    players_->SetHudVolcano([&hud] { ++hud; });
    MapVolcano* volcano = MapVolcano::Load(map_);
    ASSERT_NE(volcano, nullptr);
    map_->addChild(volcano);
    // The volcano reaches the pieces through this listener, so it must be set before ShowVolcano.
    volcano->setListener(players_.get());
    volcano->ShowVolcano();
    EXPECT_EQ(hud, 1);
    // Chosen when the volcano is shown, from the player whose turn it is then.
    EXPECT_EQ(volcano->getPlayerToExplode(), 2);
    SetCurrent(1);  // the turn moves on before the explosion comes
    ASSERT_GT(FramesUntil([this] {
                  return players_->GetPlayer(2)->GetAvatar()->GetState() == Avatar::AvatarState::Volcano;
              }),
              0);
    EXPECT_EQ(players_->GetPlayer(2)->GetAvatar()->GetCurrentTimeline(), Avatar::kVolcano);
    EXPECT_NE(players_->GetPlayer(1)->GetAvatar()->GetState(), Avatar::AvatarState::Volcano);
    // TearDown lets players_ go while the volcano is still in the map, so the listener is taken
    // off first.
    volcano->setListener(nullptr);
}

TEST_F(PlayerPiecesTest, AnEruptionAfterThePieceSetOffLeavesItsWalkAlone) {
    // Thrown again before the eruption (a double, a fortune die): the explosion would replace the start
    // of the move, which the walk waits for, and the walk would never begin.
    AddPlayer(1, piecestest::kLordGrade1, 0);
    SetCurrent(1);
    LoadPieces();
    MapVolcano* volcano = MapVolcano::Load(map_);
    ASSERT_NE(volcano, nullptr);
    map_->addChild(volcano);
    volcano->setListener(players_.get());
    volcano->ShowVolcano();
    // 60 frames are about 1.33 s, which leaves some 0.17 s until the eruption.
    harness_.step(60);  // the eruption comes at 1.5 s, while the figure starts its move
    PlayerLayer* piece = players_->GetPlayer(1);
    // A single cell beside the start, given directly and not taken from the ring.
    players_->MoveBy({Start() + Vec2(1, 0)}, 0, 0);
    ASSERT_EQ(piece->GetStatus(), Status::Moving);
    ASSERT_GT(FramesUntil([piece] { return piece->GetStatus() != Status::Moving; }), 0)
        << "the walk ends, eruption or not";
    // The eruption falls within the move, and the figure must come out of it without the volcano
    // state.
    EXPECT_NE(piece->GetAvatar()->GetState(), Avatar::AvatarState::Volcano);
    volcano->setListener(nullptr);
}

TEST_F(PlayerPiecesTest, ABubbleOverAPieceOutlivesThePiece) {
    AddPlayer(1, piecestest::kLordGrade1, 0);
    SetCurrent(1);
    LoadPieces();
    players_->Speak(1, "Onward!", 1.0f, 0.0f);
    ASSERT_EQ(SpeechManager::Instance()->GetRunningIds().size(), 1u);
    Speech* bubble =
        SpeechManager::Instance()->GetRunning(SpeechManager::Instance()->GetRunningIds().front());
    EXPECT_EQ(bubble->GetOwner(), players_->GetPlayer(1));
    EXPECT_TRUE(bubble->IsAutoClose());
    // The match lets its pieces go while the bubble is up.
    PlayerLayer* piece = players_->GetPlayer(1);
    // Both the map and the set hold the piece, so both must let go before the bubble is the one
    // keeping it alive. The local pointer holds nothing itself.
    piece->removeFromParent();
    players_->Clear();
    harness_.step(5);  // the bubble follows a piece nobody else holds
    EXPECT_EQ(bubble->GetOwner(), piece);
    // The bubble closes by itself once its time is up, though its owner has left the scene.
    ASSERT_GT(FramesUntil([] { return SpeechManager::Instance()->GetRunningIds().empty(); }), 0);
}

// The drawing order: greater screen y first, pieces at the same height in the order given (player
// index), for any arrangement of heights.
TEST_F(PlayerPiecesTest, TheDrawingOrderSortsByHeightAndKeepsTiesInPlayerOrder) {
    // Includes no piece, a single piece, and rows of five and six, more than a match of four has.
    const std::vector<std::vector<float>> arrangements = {
        {},           {5},          {1, 2, 3, 4},    {4, 3, 2, 1},
        {2, 2, 2, 2}, {1, 3, 3, 1}, {3, 1, 3, 1, 2}, {0, -4, 7, 7, -4, 0},
    };
    for (const std::vector<float>& heights : arrangements) {
        std::vector<PlayerLayer*> pieces;
        for (float y : heights) {
            // Bare pieces without player data or a parent, because the order depends on the
            // position alone.
            PlayerLayer* piece = PlayerLayer::create();
            ASSERT_NE(piece, nullptr);
            piece->setPosition(Vec2(0, y));
            pieces.push_back(piece);
        }
        std::vector<PlayerLayer*> sorted = pieces;
        GamePlayers::SortDrawingOrder(sorted);
        std::vector<PlayerLayer*> expected = pieces;
        // A stable sort with the same comparison is the reference: pieces that compare equal keep
        // their given order, so {1, 3, 3, 1} becomes the second, third, first and fourth piece.
        std::stable_sort(expected.begin(), expected.end(), &GamePlayers::tagCompareZOrder);
        EXPECT_EQ(sorted, expected) << heights.size() << " pieces";
        // Checks the heights themselves, since a comparison that was wrong in both sorts would
        // pass the check above. Starting at 1 skips rows of no piece or one.
        for (std::size_t i = 1; i < sorted.size(); ++i)
            EXPECT_GE(sorted[i - 1]->getPosition().y, sorted[i]->getPosition().y);
    }
}

// Each frame walks and orders the pieces the set holds then: a piece put in a player's place instead of the
// one it replaces, a piece added for a new player as well, and after a clear none at all.
TEST_F(PlayerPiecesTest, EachFrameWalksThePiecesHeldThen) {
    AddPlayer(1, piecestest::kLordGrade1, 0);
    AddPlayer(2, piecestest::kLordGrade1, 1);
    SetCurrent(1);
    LoadPieces();
    const Vec2 cell = Walk(9).back();
    PlayerLayer* replaced = players_->GetPlayer(2);
    ASSERT_NE(replaced, nullptr);
    // A frame of the two pieces first, at the heights the pieces taking their places will stand at.
    players_->GetPlayer(1)->SetTileCoord(cell);
    players_->GetPlayer(1)->setPosition(Vec2(0, 30));
    replaced->SetTileCoord(cell);
    replaced->setPosition(Vec2(50, 10));
    // Orders the old pair once, so that anything kept from one frame to the next would still refer
    // to the replaced piece.
    players_->Update(0.0f);
    EXPECT_EQ(replaced->getZOrder(), getZOrderFromCoord(cell) + 2);
    // Keeps the piece valid until its depth is read further down; the release at the end of the
    // test matches it.
    replaced->retain();  // the map still holds it too
    // Index 2 is taken, so this piece replaces the old one, while index 5 is new and makes the set
    // grow.
    PlayerLayer* newcomer = MakePiece(2, piecestest::kLordGrade1);
    PlayerLayer* added = MakePiece(5, piecestest::kLordGrade1);
    ASSERT_EQ(players_->GetPlayer(2), newcomer);
    PlayerLayer* first = players_->GetPlayer(1);
    // Ranks by height: player 1 at 30 first, player 5 at 20 second, player 2 at 10 third.
    const float heights[] = {30, 10, 20};  // players 1, 2 (the newcomer), 5
    PlayerLayer* held[] = {first, newcomer, added};
    for (int i = 0; i < 3; ++i) {
        held[i]->SetTileCoord(cell);
        held[i]->setPosition(Vec2(50.0f * static_cast<float>(i), heights[i]));
    }
    replaced->SetTileCoord(cell);
    // A depth that ordering would not give here. The piece stands on the same cell as the others,
    // so if it were still ordered the mark would be overwritten.
    replaced->setZOrder(-77);
    players_->Update(0.0f);
    EXPECT_EQ(first->getZOrder(), getZOrderFromCoord(cell) + 1);
    EXPECT_EQ(added->getZOrder(), getZOrderFromCoord(cell) + 2);
    EXPECT_EQ(newcomer->getZOrder(), getZOrderFromCoord(cell) + 3);
    EXPECT_EQ(replaced->getZOrder(), -77) << "the replaced piece is no longer ordered";
    // The same heights again, then two pieces changing places.
    players_->Update(0.0f);
    EXPECT_EQ(first->getZOrder(), getZOrderFromCoord(cell) + 1);
    EXPECT_EQ(added->getZOrder(), getZOrderFromCoord(cell) + 2);
    EXPECT_EQ(newcomer->getZOrder(), getZOrderFromCoord(cell) + 3);
    // The heights become 30, 25 and 5, so the newcomer and the added piece swap ranks while the
    // set itself stays the same.
    newcomer->setPosition(Vec2(50, 25));
    added->setPosition(Vec2(100, 5));
    players_->Update(0.0f);
    EXPECT_EQ(first->getZOrder(), getZOrderFromCoord(cell) + 1);
    EXPECT_EQ(newcomer->getZOrder(), getZOrderFromCoord(cell) + 2);
    EXPECT_EQ(added->getZOrder(), getZOrderFromCoord(cell) + 3);

    players_->Clear();  // the map keeps the pieces
    // Marked again, so that a write by the Update below would show.
    for (PlayerLayer* piece : held)
        piece->setZOrder(-5);
    players_->Update(0.0f);
    for (PlayerLayer* piece : held)
        EXPECT_EQ(piece->getZOrder(), -5) << "a cleared set orders nothing";
    EXPECT_EQ(players_->GetPlayer(1), nullptr);
    replaced->release();
}

}  // namespace
