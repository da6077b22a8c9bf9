// The throw and the move: the tribute of the seat's own fortresses shown as the piece passes them and
// added once on arrival, the salary at the recruiting centre with the double-lap item, a reply without
// a path, the fortune faces that change the walk, and the cell numbers before the local throw.
#include <fstream>
#include <sstream>

#include "Common/Classes/Game/Logic/TurnRig.h"

namespace {

using namespace turntest;
using S = GameLogicBase::EGameStatus;

// Follows a move from the dice reply to the arrival and checks what is shown on the way against
// what is added to the seat. Replies come with a path, without one, or with one that cannot be
// used; in the last two cases the walk is built from the dice and the fortune face. Items, lords
// and die faces are set before StartToThrow. The tests then stop at the Moving status to look at
// the path or at half-finished payments, and once more after it for the totals.
class TurnMove : public TurnRig {
public:
    // A dice reply with the dice given and no path: the machine walks the steps itself.
    void DiceWithoutPath(int die1, int die2, int face = 0) {
        comm.OnRepliedFromListener(EReply::DiceNumber,
                                   std::make_shared<DiceNumberReplyData>(die1, die2, face, 0, -1, 0, 0,
                                                                         ReplyPath{}, 0, 0, 0, 0, 20, 0, 0));
    }
    // A file that cannot be opened counts as 0 lines. The trace may hold lines from earlier tests,
    // so callers compare counts taken before and after instead of expecting a total.
    int TraceLines(const MatchTrace& trace) {
        std::ifstream in(trace.FullPath());
        std::string line;
        int lines = 0;
        while (std::getline(in, line))
            ++lines;
        return lines;
    }
};

TEST_F(TurnMove, TheTributeIsShownPerFortressAndAddedOnceOnArrival) {
    mf.tables->AddLord(ELordPassiveKind::InterestBonus, 0);
    mf.match->GetPlayerData_NConst(1)->SetLordData(GameLordData(1, 0, 1, 1));
    Own(101, 1, 2000);
    Own(102, 1, 4000);
    const int tribute = mf.match->GetFortressData(101)->GetTributeMilitary() +
                        mf.match->GetFortressData(102)->GetTributeMilitary();
    // With a tribute of 0 the soldier checks below would hold even if nothing were ever added.
    ASSERT_GT(tribute, 0);
    const int before = Soldiers(1);
    const int traced = TraceLines(GameLogicBase::TributeTrace());
    StartToThrow();
    // Step 7 lies behind both fortresses and is a plain cell, so no cell Action changes the
    // soldiers after the tribute.
    DiceReply(WalkFromStart(7));
    ASSERT_TRUE(RunUntil([&] { return effects.Count("soldiers") == 2; }));
    EXPECT_EQ(logic->GetStatus(), S::Moving) << "both fortresses are shown while the piece still walks";
    EXPECT_EQ(Soldiers(1), before) << "nothing is added on the way";
    EXPECT_EQ(logic->GetTotalTribute(), tribute);
    ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() != S::Moving; }));
    EXPECT_EQ(Soldiers(1), before + tribute);
    // Extra frames after arrival would reveal a tribute that is added again on each update.
    Frames(20);
    EXPECT_EQ(Soldiers(1), before + tribute) << "the tribute is added once";
    EXPECT_EQ(effects.Count("soldiers"), 2);
    // Two fortresses are passed, but the lord's line belongs to the move and not to each fortress.
    EXPECT_EQ(std::count(pieces.calls.begin(), pieces.calls.end(), "speak 1 lordpassive_speak_interestbonus"),
              1)
        << "the passive speaks once per move";
    // Each fortress passed writes one line to the trace.
    EXPECT_EQ(TraceLines(GameLogicBase::TributeTrace()), traced + 2);
}

TEST_F(TurnMove, TheDoubleLapItemDoublesOneSalaryAndIsUsedUp) {
    mf.match->GetPlayerData_NConst(1)->SetDoubleLapBonus(true);
    const int before = Soldiers(1);
    StartToThrow();
    // The board is a loop of 28 cells, so step 37 is step 9 again one lap later and a single move
    // collects two salaries.
    DiceReply(WalkFromStart(38));  // passes the recruiting centre at steps 9 and 37
    ASSERT_TRUE(RunUntil([&] { return effects.Count("salary") == 1; }));
    // Only the first pass has happened here: 2 x 5000 = 10000, paid at once, unlike the tribute,
    // which waits for arrival.
    EXPECT_EQ(Soldiers(1), before + 10000) << "the salary is paid as the piece passes";
    ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() != S::Moving; }));
    const auto doubled = std::find(effects.calls.begin(), effects.calls.end(), "salary 10000");
    const auto single = std::find(effects.calls.begin(), effects.calls.end(), "salary 5000");
    // Both iterators point into the same call list, so the smaller one came first. A missing entry
    // would give the end iterator; the counts below rule that out.
    EXPECT_LT(doubled, single) << "the first pass is doubled, the second is not";
    EXPECT_EQ(effects.Count("salary 10000"), 1);
    EXPECT_EQ(effects.Count("salary 5000"), 1);
    EXPECT_EQ(Soldiers(1), before + 15000);
    EXPECT_FALSE(mf.match->GetPlayerData(1)->HasDoubleLapBonus());
    EXPECT_EQ(std::count(ui.items.begin(), ui.items.end(), std::make_pair(1, int{IInGameUI::kItemDoubleLap})),
              1);
}

struct WalkCase {
    const char* name;
    int die1, die2;
    int fortuneKind;  // the kind of every face of the seat's die; -1 for no fortune face
    int faceValue;
    std::vector<std::string> rows;  // the board; empty for the rig's
    int steps;                      // cells the piece walks
};

// Lets each row bring its own board, because the shop's position decides how far the artifice face
// carries the piece.
class TurnWalk : public TurnMove, public ::testing::WithParamInterface<WalkCase> {
public:
    std::vector<std::string> BoardRows() const override {
        return GetParam().rows.empty() ? TurnMove::BoardRows() : GetParam().rows;
    }
};

TEST_P(TurnWalk, AReplyWithoutAPathWalksTheDiceAndTheFortuneSteps) {
    const WalkCase& c = GetParam();
    if (c.fortuneKind >= 0) tables.AddDie(1, c.fortuneKind, c.faceValue);
    StartToThrow();
    // Face 1 picks the face just added to the seat's die, and 0 stands for a throw without a
    // fortune face.
    DiceWithoutPath(c.die1, c.die2, c.fortuneKind >= 0 ? 1 : 0);
    ASSERT_TRUE(RunToStatus(S::Moving));
    ASSERT_FALSE(pieces.moves.empty());
    EXPECT_EQ(pieces.moves.back(), WalkFromStart(c.steps)) << c.name;
    // The extra steps can be negative: 4 and 2 with a movement of 3 give 9 - 6 = 3, 1 and 2 to the
    // shop at step 10 give 7, and 6 and 6 give 10 - 12 = -2.
    EXPECT_EQ(logic->GetDiceEvent().GetExtraSteps(), c.steps - c.die1 - c.die2) << c.name;
}

// The walk runs clockwise from S, and step 10 is the plain # between 3 and 5 on the right edge,
// where the shop would otherwise stand.
const std::vector<std::string> kNoArtificeShop = {
    "..........", ".SF#F1FF#.", ".#......2.", ".#......3.", ".#......#.",
    ".#......5.", ".#......6.", ".#......7.", ".8#######.", "..........",
};

INSTANTIATE_TEST_SUITE_P(
    Walks, TurnWalk,
    ::testing::Values(
        WalkCase{"the dice alone", 3, 4, -1, 0, {}, 7},
        WalkCase{"4 and 2 with a movement face of 3", 4, 2, DiceEvent::kMovement, 3, {}, 9},
        WalkCase{"the artifice face ends on the artifice shop", 1, 2, DiceEvent::kArtifice, 0, {}, 10},
        WalkCase{
            "the artifice face ends on the shop behind the dice too", 6, 6, DiceEvent::kArtifice, 0, {}, 10},
        WalkCase{"no artifice shop: the artifice face adds nothing", 1, 2, DiceEvent::kArtifice, 0,
                 kNoArtificeShop, 3}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return "Case" + std::to_string(info.index); });

// The reply's single cell is off the board, so its path is dropped and the dice alone count: 2 + 1
// gives three steps from the start.
TEST_F(TurnMove, APathThatLeavesTheBoardIsWalkedLocally) {
    StartToThrow();
    comm.OnRepliedFromListener(EReply::DiceNumber,
                               std::make_shared<DiceNumberReplyData>(
                                   2, 1, 0, 0, -1, 0, 0, ReplyPath{Cell(40, 40)}, 0, 0, 0, 0, 20, 0, 0));
    ASSERT_TRUE(RunToStatus(S::Moving));
    EXPECT_EQ(pieces.moves.back(), WalkFromStart(3));
}

// User 9 matches none of the seats, so the throw is a remote one and no cell is numbered.
struct NumbersCase {
    int localUser;
    std::size_t shown;
};

class TurnCellNumbers : public TurnMove, public ::testing::WithParamInterface<NumbersCase> {};

TEST_P(TurnCellNumbers, TwelveCellsAheadAreNumberedForTheLocalThrowOnly) {
    mf.match->SetLocalUserId(GetParam().localUser);
    StartToThrow();
    // The numbers stand before any dice reply has arrived, so they depend on whose throw is
    // awaited and not on the result.
    EXPECT_EQ(board->getDiceCountMarkers().size(), GetParam().shown);
    DiceReply(WalkFromStart(2));
    ASSERT_TRUE(RunToStatus(S::Moving));
    EXPECT_TRUE(board->getDiceCountMarkers().empty()) << "the numbers go when the move starts";
}

INSTANTIATE_TEST_SUITE_P(Seats, TurnCellNumbers, ::testing::Values(NumbersCase{1, 12}, NumbersCase{9, 0}));

}  // namespace
