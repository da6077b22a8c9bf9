// The computer seat: its level and policies, the Actions that end at once, and the decisions under
// scripted draws: the dice, the toll, pay or fight, the fortress management of each policy, the despoil
// restriction, the upgrade and recruiting cells, the warp destination, the general choice and the
// hidden casino's pacing.
#include <gtest/gtest.h>

#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/AIPlayerLogicState.h"
#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Common/Classes/Game/Logic/Players/SeatRig.h"
#include "Common/Classes/Game/Logic/PolicyTables.h"

namespace {

using namespace seattest;
using A = PlayerLogic::EAction;
using R = PlayerLogic::EResult;
using St = PlayerLogic::EState;
using L = AIPlayerLogic::EAIPlayer;

// Winning conditions by stage id, filled in by the tests. A stage without an entry gives an empty
// list, not an error, which is how a stage missing from the table is played.
class StageTables : public IPolicyTables {
public:
    std::map<int, std::vector<int>> stages;
    std::vector<int> GetStageWinningKinds(int stageId) const override {
        const auto it = stages.find(stageId);
        return it == stages.end() ? std::vector<int>() : it->second;
    }
};

// The common ground of the computer seat tests: seat 1 stands on fortress 101 and random numbers
// come from a script. A test sets the match state, makes a seat with Seat, hands it an Action
// through Progress and compares the recorded requests, state and result.
class ComputerSeat : public SeatRig {
public:
    void SetUp() override {
        SeatRig::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the lines below would run on a half-built rig.
        if (HasFatalFailure()) return;
        // From here until TearDown the random draws are taken from the script, which is what makes
        // the dice, bowl and warp cases repeatable.
        scripted = std::make_unique<ScopedRandomSource>(&draws);
        pieces.Place(1, StepCell(1), StepCell(28));  // seat 1 on fortress 101
    }
    void TearDown() override {
        // Undoes SetUp in reverse. The seats go first, because they were given pointers to the
        // object set and the stage tables and a reference to the hand; the scripted source goes
        // before the rig it was installed on.
        seats.clear();
        scripted.reset();
        SeatRig::TearDown();
    }
    // Makes a seat of the given level, bound to the rig's objects, the match's hand and the test's
    // stage table. The fixture keeps a pointer to it, so an expression such as
    // Seat(9)->CurrentAIPlayerLogicState() does not outlive its seat.
    std::shared_ptr<AIPlayerLogic> Seat(int level, int player = 1) {
        auto seat = std::make_shared<AIPlayerLogic>(level, &set, logic->GetArtificeEvent());
        seat->SetPlayerIndex(player);
        seat->SetPolicyTables(&stage);
        seats.push_back(seat);
        return seat;
    }
    // Replaces what is left of an earlier script but leaves the draw counter alone; tests that
    // count draws in a loop set draws.draws to 0 themselves.
    void Script(std::vector<long> values) { draws.values.assign(values.begin(), values.end()); }
    // Gives the table row by reference so that a test can change its colour or default size in
    // place. An unknown id records a failure and returns the first row, because a reference has to
    // refer to something; the test then goes on but is already failed.
    _FORTRESS_DATA& Row(int id) {
        for (auto& row : mf.tables->fortresses) {
            if (row.id == id) return row;
        }
        ADD_FAILURE() << "no row " << id;
        return mf.tables->fortresses.front();
    }
    // Sets both soldier counts to the same number, so a case has the same meaning whichever of the
    // two a policy reads.
    void SetSoldiers(int player, int soldiers) {
        Player(player).SetMilitary(soldiers);
        Player(player).SetTotalMilitary(soldiers);
    }

    // Declared before the scoped source that holds its address: members are destroyed in reverse
    // order, so the script outlives the source even if TearDown did not run.
    DrawScript draws;
    std::unique_ptr<ScopedRandomSource> scripted;
    StageTables stage;
    std::vector<std::shared_ptr<AIPlayerLogic>> seats;
};

// ---------------------------------------------------------------------------------------------------
// Level

TEST(ComputerSeatLevel, LevelsOutsideThePoliciesAreClamped) {
    // A plain TEST has no SeatRig beneath it, so it brings its own engine harness.
    engine::testing::EngineHarness harness;
    struct Case {
        int given, level;
    };
    // The policies are numbered 0 to 3. A value below gives 0 and a value above gives 3, so a
    // wrong level still leads to a policy.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{4, 3}, Case{99, 3}})
        EXPECT_EQ(AIPlayerLogic::ClampLevel(c.given), c.level) << c.given;
    // The stage's policy column holds the level + 1.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{4, 3}, Case{0, 0}, Case{5, 3}, Case{-7, 0}})
        EXPECT_EQ(AIPlayerLogic::LevelFromStageColumn(c.given), c.level) << c.given;
}

TEST_F(ComputerSeat, TheLevelPicksThePolicyAndAWrongLevelStillPlaysOne) {
    EXPECT_NE(dynamic_cast<IdiotAIPlayerLogicState*>(Seat(L::Idiot)->CurrentAIPlayerLogicState().get()),
              nullptr);
    EXPECT_NE(dynamic_cast<TutorialAIPlayerLogicState*>(Seat(L::Tutorial)->CurrentAIPlayerLogicState().get()),
              nullptr);
    // Level 9 is clamped to 3, the genius.
    EXPECT_NE(dynamic_cast<GeniusAIPlayerLogicState*>(Seat(9)->CurrentAIPlayerLogicState().get()), nullptr);
    const auto smart = Seat(L::Smart)->CurrentAIPlayerLogicState();
    EXPECT_NE(dynamic_cast<SmartAIPlayerLogicState*>(smart.get()), nullptr);
    // The cast above would also accept a class derived from the smart policy, so the genius type
    // is ruled out separately.
    EXPECT_EQ(dynamic_cast<GeniusAIPlayerLogicState*>(smart.get()), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Actions that need no decision

struct PlainCase {
    // One Action and what must follow from it at once: the requests sent, the seat's state and the
    // kind of result.
    const char* name;
    int action;
    std::vector<std::string> requests;
    int state;
    int result;
    // Passed as the Action's second argument. The rows that leave it out get 7; the row of the
    // refused card gives 99 instead.
    int argument = 7;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const PlainCase& c, std::ostream* out) {
    *out << c.name;
}

class PlainActions : public ComputerSeat, public ::testing::WithParamInterface<PlainCase> {};

// No controller frame is run here, so what is checked has happened inside Progress itself.
TEST_P(PlainActions, EndOrAskAsTheActionSays) {
    const PlainCase& c = GetParam();
    auto seat = Seat(L::Smart);
    seat->Progress(PlayerLogic::Action(c.action, c.argument));
    EXPECT_EQ(Requests(), c.requests) << c.name;
    EXPECT_EQ(seat->GetState(), c.state) << c.name;
    EXPECT_EQ(seat->GetResultKind(), c.result) << c.name;
    // None of these Actions may consume a random number. A stray draw would shift the numbers that
    // later decisions get.
    EXPECT_EQ(draws.draws, 0) << c.name;
}

// Two endings have to be told apart. Done means the seat finished by itself, with a result kind
// where the match must still apply something, as for the recovery centre and the volcano.
// RequestSent means a request went out and the turn now waits for its reply.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainActions,
    ::testing::Values(
        PlainCase{"kind 3", 3, {}, St::Done, R::Nothing}, PlainCase{"kind 10", 10, {}, St::Done, R::Nothing},
        PlainCase{"kind 11", 11, {}, St::Done, R::Nothing},
        PlainCase{"kind 20", A::None, {}, St::Done, R::Nothing},
        PlainCase{"library", A::Library, {"book 1"}, St::RequestSent, R::Nothing},
        PlainCase{"recovery centre", A::RecoveryCenter, {}, St::Done, R::RecoveryCenter},
        PlainCase{"volcano without a fireguard", A::Volcano, {}, St::Done, R::Volcano},
        PlainCase{"replace question: the drawn card is taken",
                  A::ReplaceArtifice,
                  {"change 1 1"},
                  St::RequestSent,
                  R::Nothing},
        PlainCase{
            "defence at time 1 without a card ends unasked", A::DefenceArtifice, {}, St::Done, R::Nothing},
        PlainCase{"siege defence without a card declines",
                  A::SiegeDefence,
                  {"no impregnable 1"},
                  St::RequestSent,
                  R::Nothing},
        PlainCase{"revival without a card", A::Revival, {}, St::Done, R::Nothing},
        PlainCase{"a drawn card the hand refuses ends with a rest",
                  A::UseArtifice,
                  {"rest 1"},
                  St::RequestSent,
                  R::Nothing,
                  99},
        PlainCase{
            "a cell action without its choice rests", A::WarpCell, {"rest 1"}, St::RequestSent, R::Nothing}),
    CaseName());

// Fortress 101, where SetUp put seat 1, belongs to seat 2. The result has to carry the payer, the
// fortress and the amount, since no request goes out that could carry them.
TEST_F(ComputerSeat, TheTollIsPaidAsAResultWithoutARequest) {
    Give(101, 2, 500);
    auto seat = Seat(L::Idiot);
    seat->Progress(PlayerLogic::Action(A::PayTax));
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(seat->GetResultKind(), R::PayToll);
    EXPECT_EQ(seat->GetResult().value1, 1);
    EXPECT_EQ(seat->GetResult().value2, 101);
    EXPECT_EQ(seat->GetResult().value3, Fortress(101).GetTax());
    // Keeps the comparison above from passing with a toll of 0 on both sides.
    EXPECT_GT(seat->GetResult().value3, 0);
}

// ---------------------------------------------------------------------------------------------------
// Dice

struct DiceCase {
    // The level, the two scripted draws and the throw they must produce.
    int level;
    long first, second;
    bool perfect;
    int zone;
};

// Two draws make a throw, in a fixed order: the first decides whether it is perfect, the second
// gives the zone. The chance of a perfect throw depends on the level: a first draw of 3 is perfect
// for the smart seat and not for the idiot. In these rows the zone is the second draw modulo 4, so
// 6 gives 2 and 7 gives 3.
TEST_F(ComputerSeat, PerfectThrowsComeFromTheFirstDrawAndTheZoneFromTheSecond) {
    const DiceCase cases[] = {
        {L::Smart, 3, 6, true, 2},      {L::Smart, 4, 7, false, 3},  {L::Smart, 11, 4, true, 0},
        {L::Idiot, 11, 5, true, 1},     {L::Idiot, 3, 5, false, 1},  {L::Idiot, 10, 0, false, 0},
        {L::Genius, 21, 2, true, 2},    {L::Genius, 5, 2, false, 2}, {L::Tutorial, 1, 3, true, 3},
        {L::Tutorial, 12, 3, false, 3},
    };
    for (const DiceCase& c : cases) {
        // The logs belong to the fixture and grow over the loop, so they are emptied to let each
        // row compare with exactly one entry.
        Requests().clear();
        gauge.shows.clear();
        Script({c.first, c.second});
        draws.draws = 0;
        auto seat = Seat(c.level);
        seat->Progress(PlayerLogic::Action(A::Throw));
        const std::string expected = "dice 1 perfect " + Str(c.perfect) + " bet 0 zone " + Str(c.zone);
        EXPECT_EQ(Requests(), std::vector<std::string>{expected}) << c.level << " " << c.first;
        EXPECT_EQ(gauge.shows, std::vector<std::string>{"show 1 watched chance 0"});
        // Both numbers are drawn even when the throw is not perfect, so the count of draws does
        // not depend on the outcome.
        EXPECT_EQ(draws.draws, 2);
        EXPECT_EQ(seat->GetState(), St::RequestSent);
    }
}

// ---------------------------------------------------------------------------------------------------
// Pay or fight

struct FightCase {
    // The soldiers of seat 1 against a garrison of 100, the scripted draws and how many of them
    // may be used.
    const char* name;
    int level;
    int soldiers;
    std::vector<long> draws;
    bool fights;
    int drawsUsed;
};

// The garrison is 100, so the limit is 300 and lies inside the allowed range: 300 fights and 299
// rests. The idiot adds a draw on top: with enough soldiers an even number fights and an odd one
// rests, even with 900 soldiers.
TEST_F(ComputerSeat, ASiegeNeedsThreeTimesTheFortressSoldiers) {
    Give(101, 2, 100);
    const FightCase cases[] = {
        {"smart at exactly three times", L::Smart, 300, {}, true, 0},
        {"smart one below", L::Smart, 299, {}, false, 0},
        {"genius at exactly three times", L::Genius, 300, {}, true, 0},
        {"genius one below", L::Genius, 299, {}, false, 0},
        {"idiot strong enough, even draw", L::Idiot, 300, {4}, true, 1},
        {"idiot strong enough, odd draw", L::Idiot, 900, {5}, false, 1},
        {"idiot one below: no draw", L::Idiot, 299, {}, false, 0},
    };
    for (const FightCase& c : cases) {
        Requests().clear();
        Script(c.draws);
        draws.draws = 0;
        SetSoldiers(1, c.soldiers);
        auto seat = Seat(c.level);
        seat->Progress(PlayerLogic::Action(A::PayOrFight));
        EXPECT_EQ(Requests(), std::vector<std::string>{c.fights ? "siege 1 101" : "rest 1"}) << c.name;
        // The count shows the order of the tests. The idiot compares strength first and draws only
        // if that succeeds, so 299 soldiers use no number; the smart and the genius seat do not
        // draw at all.
        EXPECT_EQ(draws.draws, c.drawsUsed) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------------
// Fortress management

struct ManageCase {
    // The state of fortress 101, the soldiers of seat 1 and the single request expected.
    const char* name;
    int level;
    int owner;  // of fortress 101; 0 free
    int size;
    // Goes into the fortress's still flag, which selects the rule for a fortress just taken in
    // battle.
    bool still;
    int soldiers;
    // Written to the table row's initialSize. It decides the size at which a free fortress is
    // bought, while the field size above is the fortress's present one.
    int defaultSize;
    std::string request;
};

void PrintTo(const ManageCase& c, std::ostream* out) {
    *out << c.name;
}

class ManagementPerPolicy : public ComputerSeat, public ::testing::WithParamInterface<ManageCase> {};

// Sets up fortress 101 from the row, gives seat 1 its soldiers and asks for one management
// decision. A rest is a request too, so the seat ends in RequestSent whether it builds or not.
TEST_P(ManagementPerPolicy, KeepsTwiceThePriceInHand) {
    // Soldiers needed for sizes 0-3: 1000, 3000, 6000, 10000.
    const ManageCase& c = GetParam();
    // This changes the table itself, so the default size has to be in place before the seat is
    // asked.
    Row(101).initialSize = c.defaultSize;
    if (c.owner != 0) {
        Give(101, c.owner, 50, c.size);
    } else {
        // A free fortress has no owner to give it to, so its size is set directly.
        Fortress(101).SetSize(c.size);
    }
    Fortress(101).SetIsStill(c.still);
    SetSoldiers(1, c.soldiers);
    auto seat = Seat(c.level);
    seat->Progress(PlayerLogic::Action(A::FortressManagement));
    EXPECT_EQ(Requests(), std::vector<std::string>{c.request}) << c.name;
    EXPECT_EQ(seat->GetState(), St::RequestSent) << c.name;
}

// The request text of seat 1 when it declines.
const char* const kRest = "rest 1";

// The limits follow from the prices. Own size 0 to 3 costs 10000 - 1000 = 9000, doubled 18000;
// from size 1 it is 2 x 7000 = 14000, and from size 2 it is 2 x 4000 = 8000. A free fortress needs
// 2 x 6000 = 12000. A fortress just taken goes up a size with 2 x 10000 = 20000, is kept as it
// stands from 12000 on, and is left with a rest below that. Most limits are tried at the exact
// number and at one less.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManagementPerPolicy,
    ::testing::Values(
        // Own fortress: twice the way to size 3 in hand.
        ManageCase{"own 0 smart", L::Smart, 1, 0, false, 18000, 0, "manage 1 101 size 1"},
        ManageCase{"own 0 smart one short", L::Smart, 1, 0, false, 17999, 0, kRest},
        ManageCase{"own 1 idiot", L::Idiot, 1, 1, false, 14000, 0, "manage 1 101 size 2"},
        ManageCase{"own 1 idiot one short", L::Idiot, 1, 1, false, 13999, 0, kRest},
        ManageCase{"own 2 smart", L::Smart, 1, 2, false, 8000, 0, "manage 1 101 size 3"},
        ManageCase{"own 2 smart one short", L::Smart, 1, 2, false, 7999, 0, kRest},
        ManageCase{"own 2 genius", L::Genius, 1, 2, false, 8000, 0, "manage 1 101 size 3"},
        ManageCase{"own 2 idiot never size 3", L::Idiot, 1, 2, false, 90000, 0, kRest},
        ManageCase{"own 2 tutorial never size 3", L::Tutorial, 1, 2, false, 90000, 0, kRest},
        ManageCase{"own 3", L::Smart, 1, 3, false, 90000, 0, kRest},
        ManageCase{"own of unset size rests", L::Smart, 1, 4, false, 90000, 0, kRest},
        // Free fortress: twice the price of size 2, bought at its default size.
        ManageCase{"free default 1", L::Smart, 0, 0, false, 12000, 1, "manage 1 101 size 1"},
        ManageCase{"free default 1 with more to spend", L::Genius, 0, 0, false, 90000, 1,
                   "manage 1 101 size 1"},
        ManageCase{"free one short", L::Smart, 0, 0, false, 11999, 1, kRest},
        ManageCase{"free default 2 idiot", L::Idiot, 0, 0, false, 12000, 2, "manage 1 101 size 2"},
        ManageCase{"free default outside 0-2 rests", L::Smart, 0, 0, false, 90000, 3, kRest},
        // Just taken in battle (still flag): one size up with twice the price of size 3.
        ManageCase{"still 0", L::Idiot, 0, 0, true, 20000, 0, "manage 1 101 size 1"},
        ManageCase{"still 1", L::Smart, 0, 1, true, 20000, 0, "manage 1 101 size 2"},
        ManageCase{"still 2 smart", L::Smart, 0, 2, true, 20000, 0, "manage 1 101 size 3"},
        ManageCase{"still 2 idiot keeps 2", L::Idiot, 0, 2, true, 20000, 0, "manage 1 101 size 2"},
        ManageCase{"still 3 rests", L::Smart, 0, 3, true, 90000, 0, kRest},
        ManageCase{"still, price of size 2 only: kept as it stands", L::Smart, 0, 1, true, 19999, 0,
                   "manage 1 101 size 1"},
        ManageCase{"still, too poor", L::Smart, 0, 1, true, 11999, 0, kRest}),
    CaseName());

// A stage's game type and winning conditions together with the size and starting colour of
// fortress 102. Kind 13 is the despoil condition.
struct RestrictionCase {
    const char* name;
    int gameType;
    std::vector<int> kinds;
    int size;
    int rowColour;
    bool restricted;
};

// The restriction needs four things at once: a scenario, the despoil condition in any of the three
// places, size 2, and a starting colour that belongs to a seated player. The two true rows show
// the condition in the second and in the third place; the false rows break one of the four.
TEST_F(ComputerSeat, ADespoilStageKeepsASeatedPlayersStartingFortressAtSize2) {
    // Seats 1, 2, 3 have colours 0, 1, 2.
    session.gameId = 5;
    const RestrictionCase cases[] = {
        {"despoil stage, seat's colour, size 2", IGameSession::EGameType::Scenario, {1, 13, 0}, 2, 1, true},
        {"despoil as the third condition", IGameSession::EGameType::Scenario, {1, 2, 13}, 2, 0, true},
        {"no despoil condition", IGameSession::EGameType::Scenario, {1, 2, 3}, 2, 1, false},
        {"not a scenario", IGameSession::EGameType::Multiplayer, {13, 13, 13}, 2, 1, false},
        {"size 1", IGameSession::EGameType::Scenario, {13, 0, 0}, 1, 1, false},
        {"no starting colour", IGameSession::EGameType::Scenario, {13, 0, 0}, 2, 4, false},
        {"a colour no seat has", IGameSession::EGameType::Scenario, {13, 0, 0}, 2, 3, false},
    };
    // One seat serves the whole loop, so the policy has to read the session, stage table and row
    // anew at each call and may not keep an earlier answer.
    auto seat = Seat(L::Smart);
    for (const RestrictionCase& c : cases) {
        session.gameType = c.gameType;
        stage.stages[5] = c.kinds;
        Fortress(102).SetSize(c.size);
        Row(102).color = c.rowColour;
        // The policy is asked directly, and fortress 102 has not been given to a seat: the answer
        // comes from the stage, the size and the row's colour.
        EXPECT_EQ(seat->CurrentAIPlayerLogicState()->CheckFortressManagement(102), c.restricted) << c.name;
    }
    session.gameId = 6;  // a stage the table does not have
    EXPECT_FALSE(seat->CurrentAIPlayerLogicState()->CheckFortressManagement(102));
}

// The rule of the test above seen from outside: it must hold back the fortress management as well
// as both cell choices, which reach it by different ways.
TEST_F(ComputerSeat, TheRestrictionStopsTheLargestSizeAndTheCellChoices) {
    session.gameType = IGameSession::EGameType::Scenario;
    session.gameId = 5;
    stage.stages[5] = {13, 0, 0};
    Row(101).color = EPlayerColor::Blue;  // seat 2's colour
    // Fortress 101 is the restricted one, with the starting colour of seat 2 and size 2. It gets
    // 900 soldiers against 100 in fortress 103, so a choice by soldiers alone would take it.
    Give(101, 1, 900, EFortressSize::Large);
    Give(103, 1, 100, EFortressSize::Small);
    // Far above the 8000 that the step from size 2 to 3 asks for, so the rest below cannot come
    // from a lack of soldiers.
    SetSoldiers(1, 90000);
    auto seat = Seat(L::Smart);
    seat->Progress(PlayerLogic::Action(A::FortressManagement));
    EXPECT_EQ(Requests(), std::vector<std::string>{kRest});

    for (auto kind : {ECellInterface::Upgrade, ECellInterface::Recruiting}) {
        auto choice = std::make_shared<FakeChoice>(kind, 1);
        // The same seat has just sent a request. It is cleared before the next Action so that
        // nothing of the finished one carries over.
        seat->Clear();
        // The choice has to be set before Progress: a cell Action that finds none ends in a rest.
        seat->SetCellInterface(choice);
        seat->Progress(
            PlayerLogic::Action(kind == ECellInterface::Upgrade ? A::UpgradeCell : A::RecruitingCell));
        ControllerFrame(*seat);
        EXPECT_EQ(choice->decisions, std::vector<std::string>{"(6,1)"}) << "fortress 103, not 101";
    }
}

// ---------------------------------------------------------------------------------------------------
// Upgrade and recruiting cells

struct CellCase {
    // The fortresses of seat 1 in the order they are given to it, and the cell the seat must
    // decide on.
    const char* name;
    int level;
    int kind;
    std::vector<std::tuple<int, int, int>> own;  // fortress, soldiers, size
    std::string decision;
};

// A fortress has to beat the best so far, which starts at no soldiers. With 0 everywhere nothing
// is chosen, and the decision is the cell (-10000,-10000), which means no choice. The upgrade cell
// passes over size 3, which cannot grow, while the recruiting cell counts it.
TEST_F(ComputerSeat, TheUpgradeAndRecruitingCellsPickTheOwnFortressWithStrictlyMostSoldiers) {
    // Fortress cells: 101 (2,1), 102 (4,1), 103 (6,1), 104 (7,1).
    const CellCase cases[] = {
        {"upgrade: most soldiers",
         L::Smart,
         ECellInterface::Upgrade,
         {{101, 100, 0}, {103, 300, 1}},
         "(6,1)"},
        {"upgrade: size 3 left out",
         L::Smart,
         ECellInterface::Upgrade,
         {{101, 100, 0}, {103, 300, 3}},
         "(2,1)"},
        {"upgrade: a tie goes to the earlier",
         L::Genius,
         ECellInterface::Upgrade,
         {{103, 300, 1}, {101, 300, 0}},
         "(6,1)"},
        {"recruiting: size 3 counts",
         L::Smart,
         ECellInterface::Recruiting,
         {{101, 100, 0}, {103, 300, 3}},
         "(6,1)"},
        {"recruiting: no soldiers anywhere",
         L::Smart,
         ECellInterface::Recruiting,
         {{101, 0, 0}, {103, 0, 1}},
         "(-10000,-10000)"},
        {"upgrade: no fortress", L::Genius, ECellInterface::Upgrade, {}, "(-10000,-10000)"},
        {"the idiot never chooses", L::Idiot, ECellInterface::Upgrade, {{101, 100, 0}}, "(-10000,-10000)"},
        {"the idiot never chooses the recruiting",
         L::Idiot,
         ECellInterface::Recruiting,
         {{101, 100, 0}},
         "(-10000,-10000)"},
    };
    for (const CellCase& c : cases) {
        // The rows share one match, so the four fortresses are taken back first; otherwise a
        // fortress of the row before would still count as the seat's own.
        for (int id = 101; id <= 104; ++id)
            Give(id, 0, 0);
        // The order matters for a tie. In the tie row 103 is given before 101, both with 300
        // soldiers, and 103 wins although its id is higher.
        for (const auto& [id, soldiers, size] : c.own)
            Give(id, 1, soldiers, size);
        auto choice = std::make_shared<FakeChoice>(static_cast<ECellInterface::Type>(c.kind), 1);
        auto seat = Seat(c.level);
        seat->SetCellInterface(choice);
        seat->Progress(
            PlayerLogic::Action(c.kind == ECellInterface::Upgrade ? A::UpgradeCell : A::RecruitingCell));
        ControllerFrame(*seat);
        // A seat that wants nothing still has to decide, and does so with the no-choice cell. An
        // empty list here would mean that the cell action was left unanswered.
        EXPECT_EQ(choice->decisions, std::vector<std::string>{c.decision}) << c.name;
        EXPECT_EQ(seat->GetState(), St::RequestSent) << c.name;
    }
}

// The second argument 0 makes a choice that offers nothing. The seat then ends by itself, without
// a decision or a reply to wait for, and the number in the result differs by cell: 1 for the
// upgrade cell and 0 for the warp and recruiting cells.
TEST_F(ComputerSeat, ACellChoiceThatOffersNothingReportsOneForTheUpgradeCellAndZeroOtherwise) {
    struct Case {
        int action;
        ECellInterface::Type kind;
        int value;
    };
    for (const Case c :
         {Case{A::WarpCell, ECellInterface::Warp, 0}, Case{A::UpgradeCell, ECellInterface::Upgrade, 1},
          Case{A::RecruitingCell, ECellInterface::Recruiting, 0}}) {
        auto choice = std::make_shared<FakeChoice>(c.kind, 0);
        auto seat = Seat(L::Smart);
        seat->SetCellInterface(choice);
        seat->Progress(PlayerLogic::Action(c.action));
        ControllerFrame(*seat);
        EXPECT_EQ(seat->GetState(), St::Done) << c.action;
        EXPECT_EQ(seat->GetResultKind(), R::CellChoiceDone) << c.action;
        EXPECT_EQ(seat->GetResult().value1, c.value) << c.action;
        EXPECT_TRUE(choice->decisions.empty());
    }
}

// ---------------------------------------------------------------------------------------------------
// Warp destination

// The path ahead of a seat: cells (10+i, 0); fortresses on some of them.
struct WarpCase {
    // One path of eight cells with what lies on it, the policy's settings and the expected
    // destination. Path indices count from 0 but distances from 1, so a distance of 6 names index
    // 5.
    const char* name;
    std::vector<std::pair<int, int>> fortresses;     // path index, fortress id
    std::vector<std::tuple<int, int, int>> records;  // fortress, owner, size
    std::map<int, int> defaultSizes;                 // fortress -> default size
    int recruiting, casino, upgrade;                 // 1-based distances, -1 none
    // The soldiers in the recruiting pot and the least number that makes the centre worth the
    // trip.
    int pot, potNeeded;
    // The first flag sends the seat to the upgrade cell instead of to its own size-2 fortress; the
    // second makes the casino a destination.
    bool toUpgrade, passive;
    std::vector<long> draws;
    int target;                // path index; -1 no choice
    std::vector<int> refused;  // path indices the choice cannot take
};

void PrintTo(const WarpCase& c, std::ostream* out) {
    *out << c.name;
}

class WarpTargets : public ComputerSeat, public ::testing::WithParamInterface<WarpCase> {};

// Builds the query by hand, without a board, and calls the rule directly, so distances and
// fortresses can be combined freely.
TEST_P(WarpTargets, FollowThePreferenceOrder) {
    const WarpCase& c = GetParam();
    PolicyRules::WarpQuery query;
    for (int i = 0; i < 8; ++i)
        query.path.push_back(Cell(10 + i, 0));
    // Maps a path index to the fortress on it; the lambda further down looks it up for the rule.
    std::map<int, int> fortressAt;
    for (const auto& [index, id] : c.fortresses)
        fortressAt[index] = id;
    for (const auto& [id, owner, size] : c.records) {
        // A record with owner 0 leaves the fortress free and sets nothing but its size.
        if (owner != 0) Give(id, owner, 100, size);
        Fortress(id).SetSize(size);
    }
    for (const auto& [id, size] : c.defaultSizes)
        Row(id).initialSize = size;
    query.recruitingDistance = c.recruiting;
    query.casinoDistance = c.casino;
    query.upgradeDistance = c.upgrade;
    query.recruitingPotNeeded = c.potNeeded;
    query.ownSize2ToUpgradeCell = c.toUpgrade;
    query.casinoPassive = c.passive;
    // The refused cells are given as indices and turned into the path's cells here, since the rule
    // compares cells.
    for (int index : c.refused)
        query.refused.push_back(query.path[static_cast<std::size_t>(index)]);
    mf.match->SetRecruitingMilitary(c.pot);
    Script(c.draws);
    // The cells start at x = 10, so taking 10 off gives the path index: cell (16,0) is index 6.
    // The answer 0 means that no fortress stands there.
    const Vec2 target = PolicyRules::ChooseWarpTarget(*mf.match, 1, query, [&](const Vec2& cell) {
        const auto it = fortressAt.find(static_cast<int>(cell.x) - 10);
        return it == fortressAt.end() ? 0 : it->second;
    });
    EXPECT_EQ(CellText(target), c.target < 0 ? "(-10000,-10000)" : CellText(Cell(10 + c.target, 0)))
        << c.name;
    // A number left over shows that the rule settled on a destination before it came to the random
    // step, or drew fewer times than the row says.
    EXPECT_TRUE(draws.values.empty()) << c.name << ": every scripted draw is used";
}

// The leading number in a name is the step that decides: the recruiting centre, the own size-2
// fortress or the upgrade cell, the casino, a free fortress of default size 2, a random cell. In
// the random rows the draw is taken modulo the 8 cells. With draws 3 and 13, index 3 is another
// player's fortress and is rejected, then 13 mod 8 = 5 is taken. A destination that is refused or
// lies beyond the path makes the rule go on to the next step.
INSTANTIATE_TEST_SUITE_P(
    Cases, WarpTargets,
    ::testing::Values(
        WarpCase{"1 the recruiting centre with a pot",
                 {{1, 103}},
                 {{103, 1, 2}},
                 {},
                 6,
                 3,
                 -1,
                 1,
                 1,
                 false,
                 false,
                 {},
                 5,
                 {}},
        WarpCase{"1 the genius waits for 10000 in the pot",
                 {},
                 {},
                 {},
                 6,
                 3,
                 -1,
                 9999,
                 10000,
                 true,
                 true,
                 {},
                 2,
                 {}},
        WarpCase{"1 the genius pot reached", {}, {}, {}, 6, 3, -1, 10000, 10000, true, true, {}, 5, {}},
        WarpCase{
            "1 a centre beyond the path is not used", {}, {}, {}, 9, 3, -1, 500, 1, false, true, {}, 2, {}},
        WarpCase{"2 an own size-2 fortress anywhere on the path wins",
                 {{1, 102}, {6, 103}},
                 {{102, 0, 0}, {103, 1, 2}},
                 {{102, 2}},
                 -1,
                 3,
                 -1,
                 0,
                 1,
                 false,
                 true,
                 {},
                 6,
                 {}},
        WarpCase{"2 the genius goes to the upgrade cell instead",
                 {{6, 103}},
                 {{103, 1, 2}},
                 {},
                 -1,
                 -1,
                 2,
                 0,
                 10000,
                 true,
                 false,
                 {},
                 1,
                 {}},
        WarpCase{"2 the genius without an upgrade cell ahead takes the fortress",
                 {{6, 103}},
                 {{103, 1, 2}},
                 {},
                 -1,
                 -1,
                 -1,
                 0,
                 10000,
                 true,
                 false,
                 {},
                 6,
                 {}},
        WarpCase{"3 the casino for a casino lord, before a free fortress",
                 {{1, 102}},
                 {{102, 0, 0}},
                 {{102, 2}},
                 -1,
                 4,
                 -1,
                 0,
                 1,
                 false,
                 true,
                 {},
                 3,
                 {}},
        WarpCase{"4 the first free fortress of default size 2",
                 {{1, 101}, {2, 102}, {5, 104}},
                 {{101, 0, 0}, {102, 0, 0}, {104, 0, 0}},
                 {{101, 1}, {102, 2}, {104, 2}},
                 -1,
                 4,
                 -1,
                 0,
                 1,
                 false,
                 false,
                 {},
                 2,
                 {}},
        WarpCase{"5 a random cell that is not another player's fortress",
                 {{3, 101}, {4, 102}},
                 {{101, 2, 0}, {102, 1, 1}},
                 {},
                 -1,
                 -1,
                 -1,
                 0,
                 1,
                 false,
                 false,
                 {3, 13},
                 5,
                 {}},
        WarpCase{"5 the seat's own fortress may be drawn",
                 {{4, 102}},
                 {{102, 1, 1}},
                 {},
                 -1,
                 -1,
                 -1,
                 0,
                 1,
                 false,
                 false,
                 {4},
                 4,
                 {}},
        WarpCase{"1 a recruiting centre on a refused cell is not used, nor drawn",
                 {},
                 {},
                 {},
                 6,
                 -1,
                 -1,
                 500,
                 1,
                 false,
                 false,
                 {5, 2},
                 2,
                 {5}},
        WarpCase{"2 the genius's upgrade cell on a refused cell leaves it the fortress",
                 {{6, 103}},
                 {{103, 1, 2}},
                 {},
                 -1,
                 -1,
                 2,
                 0,
                 10000,
                 true,
                 false,
                 {},
                 6,
                 {1}},
        WarpCase{"3 a casino on a refused cell gives way to the free fortress",
                 {{1, 102}},
                 {{102, 0, 0}},
                 {{102, 2}},
                 -1,
                 4,
                 -1,
                 0,
                 1,
                 false,
                 true,
                 {},
                 1,
                 {3}},
        WarpCase{"5 a refused cell drawn is drawn again",
                 {},
                 {},
                 {},
                 -1,
                 -1,
                 -1,
                 0,
                 1,
                 false,
                 false,
                 {0, 7, 3},
                 3,
                 {0, 7}}),
    CaseName());

// The random step repeats until it finds a cell it may take, so it has to know beforehand that
// there is one. The three queries have none: an empty path, a path of another player's fortresses,
// and the same path with one more cell that is refused.
TEST_F(ComputerSeat, ARandomWarpThatCouldNeverEndGivesNoChoice) {
    PolicyRules::WarpQuery query;
    // Reads the fortress from the cell's x: (10,0) is 101 and (13,0) is 104.
    const auto fortressOf = [](const Vec2& cell) { return 101 + static_cast<int>(cell.x) - 10; };
    EXPECT_TRUE(MapLogic::IsNoCell(PolicyRules::ChooseWarpTarget(*mf.match, 1, query, fortressOf)))
        << "an empty path";
    for (int id = 101; id <= 104; ++id) {
        Give(id, 2, 100, EFortressSize::Small);
        query.path.push_back(Cell(10 + id - 101, 0));
    }
    // Without a script every draw would give 1, the same rejected cell again and again. If the
    // rule did start to draw, it could not find a way out by luck.
    draws.fallback = 1;
    EXPECT_TRUE(MapLogic::IsNoCell(PolicyRules::ChooseWarpTarget(*mf.match, 1, query, fortressOf)))
        << "every cell another player's fortress";
    // No number is drawn, so the rule gives up before the first draw and not after a number of
    // attempts.
    EXPECT_EQ(draws.draws, 0);
    // This cell maps to 111, which is none of the fortresses given to seat 2, so the refusal alone
    // rules it out.
    query.path.push_back(Cell(20, 0));
    query.refused.push_back(Cell(20, 0));
    EXPECT_TRUE(MapLogic::IsNoCell(PolicyRules::ChooseWarpTarget(*mf.match, 1, query, fortressOf)))
        << "the only other cell refused";
    EXPECT_EQ(draws.draws, 0);
}

// The same board and piece for the three policies, where the pot decides between them. With 1 in
// it the smart seat goes to the recruiting centre (8,3). With 0 the idiot takes its size-2
// fortress 103 at (6,1). The genius wants 10000: at 9999 it goes to the upgrade cell (8,6), at
// 10000 to the centre.
TEST_F(ComputerSeat, TheWarpCellLooksOneLapLessOneStepAhead) {
    // On the warp cell (step 11): the upgrade cell is 1 step ahead, the recruiting centre 26; one lap
    // less one step is 27 cells, so the recruiting centre is within reach and the cell itself is not.
    pieces.Place(1, StepCell(11), StepCell(10));
    struct Case {
        int level;
        int pot;
        std::string decision;
    };
    // An own fortress of size 2 gives the seats that pass over the centre something to want, which
    // brings out the difference between the idiot and the genius.
    Give(103, 1, 100, EFortressSize::Large);
    for (const Case& c : {Case{L::Smart, 1, "(8,3)"}, Case{L::Idiot, 0, "(6,1)"},
                          Case{L::Genius, 9999, "(8,6)"}, Case{L::Genius, 10000, "(8,3)"}}) {
        mf.match->SetRecruitingMilitary(c.pot);
        auto choice = std::make_shared<FakeChoice>(ECellInterface::Warp, 1);
        auto seat = Seat(c.level);
        seat->SetCellInterface(choice);
        seat->Progress(PlayerLogic::Action(A::WarpCell));
        // The seat counts as waiting as soon as the Action has begun, before the controller frame
        // after which the decision is read.
        EXPECT_EQ(seat->GetState(), St::RequestSent);
        ControllerFrame(*seat);
        EXPECT_EQ(choice->decisions, std::vector<std::string>{c.decision}) << c.level << " pot " << c.pot;
    }
}

// A second warp cell at step 20 (2,8): a lap's walk from the first one passes it.
class ComputerSeatTwoWarpCells : public ComputerSeat {
public:
    // Overrides the board before the rig builds it. The rows are indexed by y and then by x, so
    // rows[8][2] is the cell (2,8).
    std::vector<std::string> BoardRows() const override {
        std::vector<std::string> rows = ComputerSeat::BoardRows();
        rows[8][2] = '5';
        return rows;
    }
};

// On the warp cell a random destination (no fortress or shop preference here) is never a warp cell, which
// the choice does not offer; the card's random destination is never the piece's own cell.
TEST_F(ComputerSeatTwoWarpCells, NoWarpDestinationIsACellTheChoiceRefuses) {
    // Makes sure that the changed row reached the board. With one warp cell the checks below would
    // prove nothing.
    ASSERT_EQ(board->getWarpCells().size(), 2u);
    // Size 0 as default takes these free fortresses out of the preference for default size 2, so
    // the seats get as far as the random step.
    for (int id : {101, 102, 103, 104})
        Row(id).initialSize = EFortressSize::Small;
    pieces.Place(1, StepCell(11), StepCell(10));
    // Every draw 8: the walks go on round the ring and the destination would be path cell 8, step 20.
    draws.fallback = 8;
    // The first path cell is step 12, so index 8 is step 20, the other warp cell. As the draw
    // stays 8, drawing again cannot help, and the seat has to fall back to the first cell it may
    // take, step 12, instead of looping.
    for (int level : {L::Idiot, L::Smart, L::Genius}) {
        auto choice = std::make_shared<FakeChoice>(ECellInterface::Warp, 1);
        auto seat = Seat(level);
        seat->SetCellInterface(choice);
        seat->Progress(PlayerLogic::Action(A::WarpCell));
        ControllerFrame(*seat);
        // Fatal, because the next lines read the first element of the list.
        ASSERT_EQ(choice->decisions.size(), 1u) << level;
        EXPECT_NE(choice->decisions.front(), CellText(StepCell(20))) << level << ": the other warp cell";
        EXPECT_EQ(choice->decisions.front(), CellText(StepCell(12)))
            << level << ": the first cell it may take";
    }
    // The card reaches 12 cells: a path that came back onto the piece's cell would not offer it either.
    const PolicyRules::WarpQuery card =
        PolicyRules::WarpQueryOnBoard(*board, StepCell(11), StepCell(10), 12, false, false);
    // For the card the list holds the piece's own cell and nothing else. Step 20 lies 9 steps
    // ahead, within the 12 cells, and is not refused: it is the warp cell's choice that leaves out
    // warp cells, not the card's.
    EXPECT_EQ(card.refused, std::vector<Vec2>{StepCell(11)});
}

// ---------------------------------------------------------------------------------------------------
// General choice

struct GeneralCase {
    // The seat's side in the battle, its deck in order, and the deck slot it has to name.
    const char* name;
    int level;
    bool attacks;
    int kind;
    std::vector<std::tuple<int, int, int, int>> generals;  // id, strength, intellect, hp
    // Whether the opponent, seat 2, is the person at this device.
    bool againstLocal;
    // Counted from 0 in the order of the generals above; -1 names none.
    int slot;
};

void PrintTo(const GeneralCase& c, std::ostream* out) {
    *out << c.name;
}

class GeneralChoice : public ComputerSeat, public ::testing::WithParamInterface<GeneralCase> {};

TEST_P(GeneralChoice, RanksBySideAndBattleKind) {
    const GeneralCase& c = GetParam();
    // Seat 1 starts with general 11. It is removed so that slot 0 is the first general of the row,
    // and so that the row without generals really has an empty deck.
    Player(1).RemoveGeneralIndex(11);
    for (const auto& [id, strength, intellect, hp] : c.generals)
        mf.AddGeneral(1, id, strength, intellect, hp);
    // Seat 2 is the opponent in every row, so making it the local user is enough to turn the
    // battle into one against the person here.
    if (c.againstLocal) mf.match->SetLocalUserId(2);
    auto seat = Seat(c.level);
    // The attacker comes first and the defender second: seat 1 gets 1, 2 when it attacks and 2, 1
    // when it defends.
    const PlayerLogic::Action action(A::ChooseGeneral, c.attacks ? 1 : 2, c.attacks ? 2 : 1, 101, c.kind);
    seat->Progress(action);
    // The side also decides the kind of request: an attacker starts the battle, a defender
    // nominates a general for it.
    const std::string expected =
        std::string(c.attacks ? "battle " : "nominate ") + Str(c.kind) + " 1 slot " + Str(c.slot) + " 101";
    EXPECT_EQ(Requests(), std::vector<std::string>{expected}) << c.name;
    EXPECT_EQ(draws.draws, 0);
}

// A weaker general, then nineteen of equal strength: an unstable sort moves one of the later ones first.
const std::vector<std::tuple<int, int, int, int>> kTies = [] {
    // Twenty entries, since library sorts often handle short ranges by insertion, which keeps ties
    // in order and would hide the mistake. The weak general holds slot 0, so the first of the
    // equal ones, 32, is at slot 1.
    std::vector<std::tuple<int, int, int, int>> generals{{31, 40, 0, 100}};
    for (int id = 32; id <= 50; ++id)
        generals.emplace_back(id, 70, 0, 100);
    return generals;
}();

// By strength the order is 32, 33, 34, 31, 35, so the best is slot 1 and the third is slot 3. By
// intellect it is 34, 33, 31, 35, 32, and the third is slot 0. The different answers show which
// value was ranked and which place was picked.
const std::vector<std::tuple<int, int, int, int>> kFive = {
    {31, 60, 60, 100}, {32, 90, 10, 100}, {33, 80, 80, 100}, {34, 70, 90, 100}, {35, 50, 50, 100}};

// Intellect ranks the defender of a siege or a normal battle; the attacker and both sides of a
// duel go by strength. HP weigh in: strength 100 at 50 HP counts 70 and loses to 75 at 100 HP. The
// idiot and tutorial policies name the third in the ranking against the person here, or the last
// if there are fewer: of two generals with 90 and 50 that is the one with 50, at slot 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralChoice,
    ::testing::Values(
        GeneralCase{"siege defender by intellect",
                    L::Smart,
                    false,
                    EBattle::Siege,
                    {{31, 90, 10, 100}, {32, 10, 90, 100}},
                    false,
                    1},
        GeneralCase{"normal battle defender by intellect",
                    L::Genius,
                    false,
                    EBattle::Normal,
                    {{31, 90, 10, 100}, {32, 10, 90, 100}},
                    false,
                    1},
        GeneralCase{"siege attacker by strength",
                    L::Smart,
                    true,
                    EBattle::Siege,
                    {{31, 10, 90, 100}, {32, 90, 10, 100}},
                    false,
                    1},
        GeneralCase{"duel defender by strength",
                    L::Smart,
                    false,
                    EBattle::ManToMan,
                    {{31, 10, 90, 100}, {32, 90, 10, 100}},
                    false,
                    1},
        GeneralCase{"duel attacker by strength",
                    L::Genius,
                    true,
                    EBattle::ManToMan,
                    {{31, 90, 10, 100}, {32, 10, 90, 100}},
                    false,
                    0},
        GeneralCase{"50 HP with strength 100 loses to 100 HP with strength 75",
                    L::Smart,
                    true,
                    EBattle::Siege,
                    {{31, 100, 0, 50}, {32, 75, 0, 100}},
                    false,
                    1},
        GeneralCase{"equal values keep the deck order", L::Smart, true, EBattle::Siege, kTies, false, 1},
        GeneralCase{"the idiot names the third against the person here", L::Idiot, true, EBattle::Siege,
                    kFive, true, 3},
        GeneralCase{"the idiot names the best against a computer", L::Idiot, true, EBattle::Siege, kFive,
                    false, 1},
        GeneralCase{"the idiot defender's third by intellect", L::Idiot, false, EBattle::Siege, kFive, true,
                    0},
        GeneralCase{"the smart names the best against the person here", L::Smart, true, EBattle::Siege, kFive,
                    true, 1},
        GeneralCase{"the tutorial plays the idiot's pick", L::Tutorial, true, EBattle::Siege, kFive, true, 3},
        GeneralCase{"two generals: the idiot's pick is the last",
                    L::Idiot,
                    true,
                    EBattle::Siege,
                    {{31, 50, 0, 100}, {32, 90, 0, 100}},
                    true,
                    0},
        GeneralCase{"no general: the defender names none", L::Smart, false, EBattle::Siege, {}, false, -1}),
    CaseName());

// The first argument is the general's value, the second its HP. The results fit 40 percent of the
// value plus 0.6 percent for each HP, with HP above 100 counted as 100 and the fraction dropped:
// 100 at 50 HP gives 70, and 80 at 49 HP gives 80 x 0.694 = 55.52, so 55.
TEST(GeniusRealability, IsTheEffectiveStrength) {
    EXPECT_EQ(GeniusAIPlayerLogicState::GetRealability(100, 50), 70);
    EXPECT_EQ(GeniusAIPlayerLogicState::GetRealability(75, 100), 75);
    EXPECT_EQ(GeniusAIPlayerLogicState::GetRealability(75, 150), 75);
    EXPECT_EQ(GeniusAIPlayerLogicState::GetRealability(100, 0), 40);
    EXPECT_EQ(GeniusAIPlayerLogicState::GetRealability(80, 49), 55);
}

// ---------------------------------------------------------------------------------------------------
// The hidden casino

class ComputerCasino : public ComputerSeat {
public:
    // Starts the casino Action for seat 1. The popup then plays on over later frames, which the
    // test has to run itself.
    std::shared_ptr<AIPlayerLogic> OpenCasino(int level = L::Smart) {
        auto seat = Seat(level);
        seat->Progress(PlayerLogic::Action(A::Casino));
        return seat;
    }
    // The casino made last. The list is empty until one has been opened, so this may be called
    // only after an OpenCasino that succeeded.
    FakeCasino& Casino() { return *seatPopUps.casinos.back(); }
    // Frames until the casino waits in that state (it plays its rounds on later frames).
    void RunToCasinoState(PlayerLogic& seat, int state) {
        // A fatal failure here leaves this helper but not the test that called it, so the test's
        // next lines still run.
        ASSERT_TRUE(RunControllerUntil(seat, [&] { return Casino().GetState() == state; }));
    }
    // Queues the reply to a bowl request of seat 1. Bowl 0 answers a stop; ends and reward then
    // close the game with the sum won.
    void ReplyBowl(int bowl, int winning, bool ends = false, int reward = 0) {
        Answer<CasinoReplyData>(EReply::Casino, 1, bowl, winning, std::uint8_t{ends}, reward, 0);
    }
};

// The seat plays through the same kind of popup as a person, but hidden, and the others learn of
// it by the announcement alone.
TEST_F(ComputerCasino, IsHiddenAndAnnouncedToTheInterface) {
    auto seat = OpenCasino();
    ASSERT_EQ(seatPopUps.casinos.size(), 1u);
    EXPECT_EQ(seatPopUps.shown, std::vector<std::string>{"casino 0 lord 0"});
    EXPECT_TRUE(Casino().hidden);
    EXPECT_EQ(ui.Count("announce 1"), 1);
    EXPECT_EQ(seat->GetState(), St::RequestSent);
}

TEST_F(ComputerCasino, PicksABowlThenGoesOnOrStopsByOneDraw) {
    // Seat 1 must not be the poorest here, because the poorest goes on without drawing and the
    // script would get out of step.
    SetSoldiers(2, 100);   // seat 2 is the poorest
    // A bowl draw of 0 picks bowl 1 and 1 picks bowl 2; at the question 1 goes on and 0 stops.
    Script({0, 1, 1, 0});  // bowl 1; go on; bowl 2; stop
    auto seat = OpenCasino();
    RunToCasinoState(*seat, ICasinoPopUp::kWaitBowl);
    // Reaching the waiting state sends nothing yet; the seat makes its pick in the controller
    // frame that follows.
    ControllerFrame(*seat);
    EXPECT_EQ(Requests(), std::vector<std::string>{"casino 1 bowl 1"});
    ReplyBowl(1, 1);
    RunToCasinoState(*seat, ICasinoPopUp::kWaitGoOnOrStop);
    ControllerFrame(*seat);
    EXPECT_EQ(Requests().back(), "casino start 1");
    // Going on is a request of its own. The next bowl can be picked once its reply has started the
    // new round.
    Answer<CasinoStartReplyData>(EReply::CasinoStart);
    RunToCasinoState(*seat, ICasinoPopUp::kWaitBowl);
    ControllerFrame(*seat);
    EXPECT_EQ(Requests().back(), "casino 1 bowl 2");
    ReplyBowl(2, 2);
    RunToCasinoState(*seat, ICasinoPopUp::kWaitGoOnOrStop);
    ControllerFrame(*seat);
    // Stopping is sent as a bowl request with bowl 0.
    EXPECT_EQ(Requests().back(), "casino 1 bowl 0");
    ReplyBowl(0, 0, true, 10000);
    // The seat is not done with the last reply: the casino first has to finish, which takes
    // further frames.
    ASSERT_TRUE(RunControllerUntil(*seat, [&] { return seat->GetState() == St::Done; }));
    EXPECT_EQ(seat->GetResultKind(), R::Casino);
    // The sum comes from the reward of the closing reply.
    EXPECT_EQ(seat->GetResult().value1, 10000);
    EXPECT_EQ(Casino().calls, (std::vector<std::string>{"bowl 1", "start", "bowl 2", "stop"}));
    EXPECT_EQ(Requests().size(), 4u);
    // Two bowls and two questions, one number each.
    EXPECT_EQ(draws.draws, 4);
    EXPECT_TRUE(seat->CurrentAIPlayerLogicState()->GetBowlTurn()) << "the next casino starts with a bowl";
}

TEST_F(ComputerCasino, ThePoorestSeatAlwaysGoesOnWithoutADraw) {
    // Fewer soldiers than the other seats, which makes seat 1 the poorest.
    SetSoldiers(1, 100);
    // One number, for the bowl: 1 picks bowl 2. The count below shows that the question whether to
    // go on drew none, and the request shows that the seat went on.
    Script({1});
    auto seat = OpenCasino(L::Idiot);
    RunToCasinoState(*seat, ICasinoPopUp::kWaitBowl);
    ControllerFrame(*seat);
    ReplyBowl(2, 2);
    RunToCasinoState(*seat, ICasinoPopUp::kWaitGoOnOrStop);
    ControllerFrame(*seat);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"casino 1 bowl 2", "casino start 1"}));
    EXPECT_EQ(draws.draws, 1);
    // Bankrupt seats do not count as poorer.
    SetSoldiers(2, 10);
    // Seat 2 now has less than the 100 soldiers of seat 1, so without the bankruptcy entry it
    // would be the answer.
    Player(2).SetMilitary(0);
    mf.match->AddBankruptcyPlayer(2);
    Player(2).UpdateBankruptcy();
    EXPECT_EQ(PolicyRules::PoorestPlayerInGame(*mf.match), 1);
}

// With seats 2 and 3 out, the search finds nobody poorer and has to come back to the one seat left
// instead of running on.
TEST_F(ComputerCasino, WithEveryOtherSeatBankruptTheWalkStillGivesAPlayer) {
    for (int p : {2, 3}) {
        Player(p).SetMilitary(0);
        Player(p).UpdateBankruptcy();
        mf.match->AddBankruptcyPlayer(p);
    }
    EXPECT_EQ(PolicyRules::PoorestPlayerInGame(*mf.match), 1);
    MatchFixture empty;
    // With no player to find the answer is 0, which is not a seat number, so callers can tell it
    // from a real seat.
    EXPECT_EQ(PolicyRules::PoorestPlayerInGame(*empty.match), 0);
}

// A popup reports through numbers counted from its own code, and code + 1 is the one for closing.
// The seat has to wait through the numbers of other popups and through the casino's other numbers.
TEST_F(ComputerCasino, EndsOnItsOwnCloseNumberOnly) {
    Script({0});
    auto seat = OpenCasino();
    RunToCasinoState(*seat, ICasinoPopUp::kWaitBowl);
    ControllerFrame(*seat);
    ReplyBowl(1, 1);
    RunToCasinoState(*seat, ICasinoPopUp::kWaitGoOnOrStop);
    PostPopUp(131);  // another popup closing
    // Both foreign numbers are posted before a single Update, so neither of them may end the
    // casino or count as its answer.
    PostPopUp(Casino().GetPopUpCode() + 2);
    seat->Update(kDt);
    EXPECT_NE(seat->GetState(), St::Done);
    EXPECT_FALSE(seat->IsPopUpAnswered());
    PostPopUp(Casino().GetPopUpCode() + 1);
    seat->Update(kDt);
    EXPECT_EQ(seat->GetState(), St::Done);
    // No closing reply with a reward has come in this test, so the sum can only be read from the
    // popup itself.
    EXPECT_EQ(seat->GetResult().value1, 5000) << "the winnings the popup shows";
    // The seat lets go of the popup once it has closed, so a later Action does not find the old
    // one.
    EXPECT_EQ(seat->GetCasinoPopUp(), nullptr);
}

TEST_F(ComputerCasino, APopUpThatWentAwayWithoutItsNumberEndsIt) {
    auto seat = OpenCasino();
    // The popup closes without posting its number. The seat has to notice in its next frame that
    // it is gone, or it would wait for a number that does not come.
    Casino().doCloseWithoutNoti();
    ControllerFrame(*seat);
    EXPECT_EQ(seat->GetState(), St::Done);
    EXPECT_EQ(seat->GetResultKind(), R::Casino);
}

TEST_F(ComputerCasino, ACasinoThatCannotBeShownEndsWithNothingWon) {
    // The popup maker now gives no casino. The seat must finish within Progress, as there is
    // nothing whose state or number could end it later.
    seatPopUps.makeCasino = false;
    auto seat = OpenCasino();
    EXPECT_EQ(seat->GetState(), St::Done);
    EXPECT_EQ(seat->GetResultKind(), R::Casino);
    // A result is still delivered, with 0 won, so the match can go on as after a casino played to
    // its end.
    EXPECT_EQ(seat->GetResult().value1, 0);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ComputerCasino, RepliesForAnotherSeatOrAnOddBowlAreHandledSafely) {
    Script({0});
    auto seat = OpenCasino();
    RunToCasinoState(*seat, ICasinoPopUp::kWaitBowl);
    ControllerFrame(*seat);
    // Addressed to player 2 while seat 1 waits for the same kind of reply, so the kind alone must
    // not be enough to take it.
    Answer<CasinoReplyData>(EReply::Casino, 2, 1, 1, std::uint8_t{0}, 0, 0);
    ControllerFrame(*seat);
    EXPECT_EQ(held, std::vector<EReply::Type>{EReply::Casino}) << "another seat's reply stays queued";
    // Removes the reply that was left in the queue, so that the next frame deals with the odd bowl
    // alone.
    pending.clear();
    // Addressed to the right seat but with bowl 7. It has to be taken off the queue, or it would
    // be offered again frame after frame.
    ReplyBowl(7, 1);
    ControllerFrame(*seat);
    EXPECT_EQ(taken.back(), EReply::Casino) << "a bowl other than 0-2 is swallowed";
    EXPECT_EQ(Casino().calls, std::vector<std::string>{}) << "and plays nothing";
    // The casino still waits for a bowl, so the odd reply has not moved the round on.
    EXPECT_EQ(Casino().GetState(), ICasinoPopUp::kWaitBowl);
}

}  // namespace
