// The local seat's automatic play: pay or fight at twice the fortress, the fortress management table,
// the casino that always stops, the general choice, the warp, upgrade and recruiting cells, and the
// switch that takes effect at the next Action.
#include <gtest/gtest.h>

#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Common/Classes/Game/Logic/AutoLocalPlayerLogicState.h"
#include "Common/Classes/Game/Logic/LocalPlayerLogicWithAI.h"
#include "Common/Classes/Game/Logic/Players/SeatRig.h"

namespace {

using namespace seattest;
using A = PlayerLogic::EAction;
using R = PlayerLogic::EResult;
using St = PlayerLogic::EState;

// Fixture with the automatic seat 1 standing on fortress 101. A test starts an Action with
// Progress, steps it with ControllerFrame where a choice takes more than one call, and compares
// the texts in Requests().
class AutoPlay : public SeatRig {
public:
    void SetUp() override {
        SeatRig::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so this check
        // keeps the lines below from using a half-built rig.
        if (HasFatalFailure()) return;
        mf.match->SetLocalUserId(1);
        session.autoDice = true;
        pieces.Place(1, StepCell(1), StepCell(28));  // on fortress 101
        seat = std::make_shared<LocalPlayerLogicWithAI>(LocalPlayerLogicWithAI::EAIPlayer::Basic, &set,
                                                        logic->GetArtificeEvent());
        seat->SetPlayerIndex(1);
    }
    void TearDown() override {
        // The seat was built from the rig's set and artifice event, so it is released before the
        // base takes the rig down.
        seat.reset();
        SeatRig::TearDown();
    }
    void SetSoldiers(int soldiers) {
        Player().SetMilitary(soldiers);
        Player().SetTotalMilitary(soldiers);
    }
    // Returns a reference into the rig's own table, so a test can change a row in place. An id
    // that is not found gives the first row, which requires a table that is not empty.
    _FORTRESS_DATA& Row(int id) {
        for (auto& row : mf.tables->fortresses) {
            if (row.id == id) return row;
        }
        return mf.tables->fortresses.front();
    }
    // Runs one cell Action for a fake cell interface and returns its decision as text. With no
    // decision or several, the text is the count, such as "decisions: 0", so a failed comparison
    // shows what happened.
    std::string CellChoice(int action, ECellInterface::Type kind) {
        auto choice = std::make_shared<FakeChoice>(kind, 1);
        seat->Clear();
        seat->SetCellInterface(choice);
        seat->Progress(PlayerLogic::Action(action));
        ControllerFrame(*seat);
        return choice->decisions.size() == 1
                   ? choice->decisions.front()
                   : "decisions: " + Str(static_cast<int>(choice->decisions.size()));
    }

    std::shared_ptr<LocalPlayerLogicWithAI> seat;
};

TEST_F(AutoPlay, FightsAtTwiceTheFortressSoldiers) {
    // Fortress 101 belongs to seat 2 and holds 100 soldiers, which puts the limit at 2 * 100 =
    // 200: 199 soldiers pay and rest, while 200 already besiege.
    Give(101, 2, 100);
    struct Case {
        int soldiers;
        std::string request;
    };
    for (const Case& c : {Case{199, "rest 1"}, Case{200, "siege 1 101"}, Case{201, "siege 1 101"}}) {
        // The request list grows across Actions, so it is emptied for each case; otherwise the
        // comparison with a single request would fail from the second case on.
        Requests().clear();
        SetSoldiers(c.soldiers);
        seat->Clear();
        seat->Progress(PlayerLogic::Action(A::PayOrFight));
        EXPECT_EQ(Requests(), std::vector<std::string>{c.request}) << c.soldiers;
        EXPECT_TRUE(seatPopUps.shown.empty()) << "no popup while playing automatically";
    }
}

// One row of the management table. Owner 0 is a free fortress and 1 the seat itself; size is the
// fortress's present size, while defaultSize goes into the fortress table and matters for a free
// fortress that is not still.
struct AutoManageCase {
    const char* name;
    int owner;
    int size;
    bool still;
    int soldiers;
    int defaultSize;
    std::string request;
};

// GoogleTest finds this overload through the namespace of the case type and prints the name in
// failures instead of the raw bytes.
void PrintTo(const AutoManageCase& c, std::ostream* out) {
    *out << c.name;
}

class AutoManagement : public AutoPlay, public ::testing::WithParamInterface<AutoManageCase> {};

TEST_P(AutoManagement, RaisesOnlyWhatItCouldPayToTheLargestSize) {
    // Soldiers needed for sizes 0-3: 1000, 3000, 6000, 10000.
    const AutoManageCase& c = GetParam();
    // The default size is read from the table and not from the fortress, so it has to be set
    // before the Action starts.
    Row(101).initialSize = c.defaultSize;
    Give(101, c.owner, 50, c.size);
    Fortress(101).SetIsStill(c.still);
    SetSoldiers(c.soldiers);
    seat->Progress(PlayerLogic::Action(A::FortressManagement));
    EXPECT_EQ(Requests(), std::vector<std::string>{c.request}) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoManagement,
    ::testing::Values(
        AutoManageCase{"own 1 with the way to 3", 1, 1, false, 7000, 0, "manage 1 101 size 2"},
        AutoManageCase{"own 1 one short", 1, 1, false, 6999, 0, "rest 1"},
        AutoManageCase{"own 0", 1, 0, false, 9000, 0, "manage 1 101 size 1"},
        AutoManageCase{"own 2", 1, 2, false, 4000, 0, "manage 1 101 size 3"},
        AutoManageCase{"own 3", 1, 3, false, 90000, 0, "rest 1"},
        AutoManageCase{"free at its default size", 0, 0, false, 6000, 1, "manage 1 101 size 1"},
        AutoManageCase{"free one short of size 2", 0, 0, false, 5999, 1, "rest 1"},
        AutoManageCase{"free of default size 3", 0, 0, false, 90000, 3, "rest 1"},
        AutoManageCase{"still: raised with the price of size 3", 0, 1, true, 10000, 0, "manage 1 101 size 2"},
        AutoManageCase{"still: kept with the price of size 2", 0, 1, true, 9999, 0, "manage 1 101 size 1"},
        AutoManageCase{"still of size 3", 0, 3, true, 90000, 0, "rest 1"},
        AutoManageCase{"still, too poor", 0, 1, true, 5999, 0, "rest 1"}),
    CaseName());

TEST_F(AutoPlay, TheCasinoAlwaysStopsAtOnce) {
    seat->Progress(PlayerLogic::Action(A::Casino));
    // The leading 0 marks the popup as not interactive; a person's seat shows "casino 1 lord 0"
    // for the same Action.
    ASSERT_EQ(seatPopUps.shown, std::vector<std::string>{"casino 0 lord 0"});
    // Several frames pass without a reply to show that the stop, sent as bowl 0, goes out once and
    // is not repeated while it is pending.
    for (int i = 0; i < 5; ++i)
        ControllerFrame(*seat);
    EXPECT_EQ(Requests(), std::vector<std::string>{"casino 1 bowl 0"});
    Answer<CasinoReplyData>(EReply::Casino, 1, 0, 0, std::uint8_t{1}, 0, 0);
    ASSERT_TRUE(RunControllerUntil(*seat, [&] { return seat->GetState() == St::Done; }));
    EXPECT_EQ(seat->GetResultKind(), R::Casino);
    EXPECT_EQ(seat->GetResult().value1, 0);
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(seatPopUps.casinos.back()->calls, std::vector<std::string>{"stop"});
    EXPECT_TRUE(seat->CurrentAIPlayerLogicState()->GetCasinoFlag()) << "the next casino stops at once too";
}

TEST_F(AutoPlay, AutomaticPlaySwitchesAtTheNextAction) {
    session.autoDice = false;
    seat->Progress(PlayerLogic::Action(A::FortressManagement));
    ASSERT_EQ(seatPopUps.managements.size(), 1u) << "a person's Action: the popup";
    EXPECT_FALSE(seat->IsAutomatic());
    session.autoDice = true;  // switched on while the popup is open
    ControllerFrame(*seat);
    EXPECT_TRUE(Requests().empty()) << "the open Action still waits for the player";
    // Button 0 cancels and the sizes start at button 1, so button 2 asks for size 1.
    harness.tap(ButtonPanel::Point(2));
    ASSERT_TRUE(RunControllerUntil(*seat, [&] { return !Requests().empty(); }));
    EXPECT_EQ(Requests(), std::vector<std::string>{"manage 1 101 size 1"});

    Requests().clear();
    seat->Clear();
    // Enough soldiers for any size, so the automatic choice takes the free fortress, and at its
    // default size 0 rather than the largest it could pay for.
    SetSoldiers(90000);
    seat->Progress(PlayerLogic::Action(A::FortressManagement));
    EXPECT_TRUE(seat->IsAutomatic());
    EXPECT_EQ(seatPopUps.managements.size(), 1u) << "the next Action plays automatically";
    EXPECT_EQ(Requests(), std::vector<std::string>{"manage 1 101 size 0"});

    session.autoDice = false;
    seat->Clear();
    seat->Progress(PlayerLogic::Action(A::FortressManagement));
    EXPECT_EQ(seatPopUps.managements.size(), 2u) << "switched off: the popup again";
}

TEST_F(AutoPlay, TheGaugeStopsByItselfAndTheThrowFollows) {
    gauge.zone = 3;
    seat->Progress(PlayerLogic::Action(A::Throw));
    ASSERT_EQ(gauge.shows.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // that leaves the rest of the gauge's text open.
    EXPECT_EQ(gauge.shows.front().rfind("show 1 interactive auto", 0), 0u) << gauge.shows.front();
    EXPECT_TRUE(Requests().empty());
    // Nobody calls StopGauge here: the throw has to follow within 20 frames on its own.
    ASSERT_TRUE(RunControllerUntil(
        *seat, [&] { return !Requests().empty(); }, 20));
    EXPECT_EQ(Requests(), std::vector<std::string>{"dice 1 perfect 0 bet 0 zone 3"});
}

TEST_F(AutoPlay, TheBestGeneralFightsAndTheHeldCardIsKept) {
    // Without general 11 the deck is 12 in slot 0 and 13 in slot 1. Defending a siege picks slot
    // 1, where the second value is 90; attacking, or defending man to man, picks slot 0, where the
    // first value is 90.
    Player().RemoveGeneralIndex(11);
    mf.AddGeneral(1, 12, 90, 10, 100);
    mf.AddGeneral(1, 13, 10, 90, 100);
    struct Case {
        PlayerLogic::Action action;
        std::string request;
    };
    for (const Case& c :
         {Case{PlayerLogic::Action(A::ChooseGeneral, 2, 1, 101, EBattle::Siege), "nominate 2 1 slot 1 101"},
          Case{PlayerLogic::Action(A::ChooseGeneral, 1, 2, 101, EBattle::Siege), "battle 2 1 slot 0 101"},
          Case{PlayerLogic::Action(A::ChooseGeneral, 2, 1, 101, EBattle::ManToMan),
               "nominate 0 1 slot 0 101"},
          Case{PlayerLogic::Action(A::ReplaceArtifice, 5), "change 1 0"},
          Case{PlayerLogic::Action(A::SiegeDefence, 101), "no impregnable 1"},
          Case{PlayerLogic::Action(A::UseArtifice, 99), "rest 1"}}) {
        Requests().clear();
        seat->Clear();
        seat->Progress(c.action);
        EXPECT_EQ(Requests(), std::vector<std::string>{c.request}) << c.request;
    }
}

TEST_F(AutoPlay, TheUpgradeAndRecruitingCellsTakeTheFortressWithMostSoldiers) {
    // 101 (2,1), 102 (4,1), 103 (6,1).
    Give(101, 1, 300, EFortressSize::Small);
    Give(102, 1, 500, EFortressSize::XLarge);
    Give(103, 1, 300, EFortressSize::Medium);
    // Fortress 102 has the most soldiers but is already at the largest size, so 101 and 103 tie at
    // 300 and 101 wins by coming first.
    EXPECT_EQ(CellChoice(A::UpgradeCell, ECellInterface::Upgrade), "(2,1)")
        << "size 3 left out; a tie: the first";
    EXPECT_EQ(CellChoice(A::RecruitingCell, ECellInterface::Recruiting), "(4,1)");
    // With both smaller fortresses given up, 102 is the only one left. The seat still reports
    // exactly one decision, and the far negative cell stands for no choice.
    for (int id : {101, 103})
        Give(id, 0, 0);
    EXPECT_EQ(CellChoice(A::UpgradeCell, ECellInterface::Upgrade), "(-10000,-10000)") << "only size 3 left";
}

TEST_F(AutoPlay, TheWarpCellGoesToTheLibraryOrTheUpgradeCell) {
    // On the warp cell (step 11): the upgrade cell 1 step ahead, the library 24.
    pieces.Place(1, StepCell(11), StepCell(10));
    struct Case {
        long draw;
        std::string cell;
    };
    for (const Case& c : {Case{0, "(8,2)"}, Case{1, "(8,6)"}}) {
        // The script is declared before the scope that points to it, so the scope is destroyed
        // first and the random source never refers to a dead object.
        DrawScript draws;
        draws.fallback = c.draw;  // every draw, the walks' and the choice's
        ScopedRandomSource scope(&draws);
        EXPECT_EQ(CellChoice(A::WarpCell, ECellInterface::Warp), c.cell) << c.draw;
    }
}

// The same seat on a board whose library cell is blocked, and the upgrade cell too when noUpgrade
// is set. Rows are indexed by y and then x, so rows[2][8] is cell (8,2).
class AutoPlayWithoutLibrary : public AutoPlay {
public:
    std::vector<std::string> BoardRows() const override {
        std::vector<std::string> rows = AutoPlay::BoardRows();
        rows[2][8] = '#';  // the library
        if (noUpgrade) rows[6][8] = '#';
        return rows;
    }
    bool noUpgrade = false;
};

TEST_F(AutoPlayWithoutLibrary, TheWarpReadsNoCellBeforeThePathWhenAShopIsMissing) {
    pieces.Place(1, StepCell(11), StepCell(10));
    // A missing shop has distance -1. Used as an index into the path it would read before the
    // first cell, so the choice has to rule it out first.
    ASSERT_EQ(board->getShopDistance(StepCell(11), StepCell(10), MapLogic::kShopLibrary), -1);
    // Draw 0 picks the library when both shops exist; here it must end at the upgrade cell just as
    // draw 1 does.
    for (long draw : {0L, 1L}) {
        DrawScript draws;
        draws.fallback = draw;
        ScopedRandomSource scope(&draws);
        EXPECT_EQ(CellChoice(A::WarpCell, ECellInterface::Warp), "(8,6)")
            << "the upgrade cell whatever the draw";
    }
}

class AutoPlayWithoutShops : public AutoPlayWithoutLibrary {
public:
    // Set in the constructor because GoogleTest constructs the fixture before it calls SetUp, so
    // the flag is in place when the board is built.
    AutoPlayWithoutShops() { noUpgrade = true; }
};

TEST_F(AutoPlayWithoutShops, TheWarpWithNeitherShopAheadMakesNoChoice) {
    pieces.Place(1, StepCell(11), StepCell(10));
    // Having no target still counts as one decision, the far negative cell, so the Action does not
    // hang waiting for a choice.
    EXPECT_EQ(CellChoice(A::WarpCell, ECellInterface::Warp), "(-10000,-10000)");
}

}  // namespace
