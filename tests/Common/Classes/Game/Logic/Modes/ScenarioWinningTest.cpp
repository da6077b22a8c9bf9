// The winning conditions of a single-player stage: bankruptcy first, then the three slots in order, the
// counts the conditions popup shows, and which seat a condition names.
#include <algorithm>

#include "Common/Classes/Game/Logic/Modes/ScenarioRig.h"

namespace {

using namespace modestest;
using K = ScenarioGameLogic::EWinningType;
using Slot = GameLogicBase::WinningSlot;

// One row of the winning table. The arrange step gets the rig after the stage has been built and
// started, and kind is what CheckGameWinner must return. Counts may be left empty when a row makes
// no claim about the numbers shown.
struct WinCase {
    const char* name;
    std::vector<Slot> slots;
    std::function<void(ScenarioRig&)> arrange;
    int kind;
    int winner;                               // 0: nobody won
    std::vector<std::pair<int, int>> counts;  // (kind, count shown)
};

// ScenarioRig already is a test fixture, so only the parameter interface is mixed in. This lets
// TEST_F cases use the same rig without parameters.
class ScenarioWinning : public ScenarioRig, public ::testing::WithParamInterface<WinCase> {};

TEST_P(ScenarioWinning, DecidesTheMatchAndShowsTheReachedCounts) {
    const WinCase& c = GetParam();
    // Stage fills the slots a row leaves out with {16, 0}, so a row with an empty list plays with
    // three of those. The match is started here, before arrange changes owners, seats or
    // bankruptcies.
    MakeScenario(Stage(c.slots));
    c.arrange(*this);
    std::vector<int> winners;
    EXPECT_EQ(scenario->CheckGameWinner(&winners), c.kind);
    // Seats are numbered from 1, so 0 is free to mean that the winner list must stay empty.
    if (c.winner == 0) {
        EXPECT_TRUE(winners.empty());
    } else {
        // This has to be an ASSERT, because front() on an empty vector is undefined. Only the
        // first entry is compared; further winners in the list would go unnoticed.
        ASSERT_FALSE(winners.empty());
        EXPECT_EQ(winners.front(), c.winner);
    }
    // The counts are read after CheckGameWinner has run, so a row checks what is shown once the
    // rules have been evaluated.
    for (const auto& [kind, count] : c.counts)
        EXPECT_EQ(scenario->GetWinningCount(kind), count) << "count of kind " << kind;
}

// Flags the given fortresses in the tables. Ids start at 101 and the table index at 0, so 103
// becomes index 2; an id below 101 would wrap to a huge index.
void Important(ScenarioRig& r, std::vector<int> ids) {
    for (int id : ids)
        r.mf.tables->fortresses[static_cast<std::size_t>(id - 101)].important = true;
    // The map data is updated after the flags are set and with all four ids, so a fortress left
    // out of ids is still on the board, only not flagged.
    r.mf.match->UpdateMapData({101, 102, 103, 104});
}

// The account's seat is the second of the turn order (player index 2), whatever the first is called.
void SecondSeatIsTheAccounts(ScenarioRig& r) {
    // Undoes the rig's SetUp, which made seat 1 local. Type and local user id must move together
    // to seat 2, while the name "Me" stays on seat 1 as a decoy that must not decide whose seat it
    // is.
    r.mf.match->GetPlayerData_NConst(1)->SetType(EPlayerType::AI);
    r.mf.match->GetPlayerData_NConst(1)->SetName("Me");
    r.mf.match->GetPlayerData_NConst(2)->SetType(EPlayerType::Local);
    r.mf.match->SetLocalUserId(2);
}

// The last argument turns each row's name into the test's name suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioWinning,
    ::testing::Values(WinCase{"TheFirstSeatsFortressIsNotTheAccountsWhenItSitsSecond",
                              {{K::SmallFortress, 1}},
                              [](ScenarioRig& r) {
                                  SecondSeatIsTheAccounts(r);
                                  // Seat 1 is now a computer. Its fortress neither wins the slot
                                  // that asks for one nor shows up in the count, which stays 0 for
                                  // the account in seat 2.
                                  r.Own(101, 1, 2000);
                              },
                              K::None,
                              0,
                              {{K::SmallFortress, 0}}},
                      WinCase{"TheAccountsSeatWinsByItsPlayerIndex",
                              {{K::SmallFortress, 1}},
                              [](ScenarioRig& r) {
                                  SecondSeatIsTheAccounts(r);
                                  // The same slot is met once the fortress belongs to seat 2, and
                                  // the winner is reported as player index 2.
                                  r.Own(102, 2, 2000);
                              },
                              K::SmallFortress,
                              2,
                              {}},
                      WinCase{"TwoOfThreeFortressesShowTwo",
                              {{K::SmallFortress, 3}},
                              [](ScenarioRig& r) {
                                  r.Own(101, 1, 2000);
                                  r.Own(102, 1, 2000);
                              },
                              K::None,
                              0,
                              {{K::SmallFortress, 2}}},
                      WinCase{"TheThirdFortressOfAnySizeWins",
                              {{K::SmallFortress, 3}},
                              [](ScenarioRig& r) {
                                  // One fortress each of Small (the default of Own), Medium and
                                  // XLarge adds up to the 3 the slot asks for, so the
                                  // SmallFortress kind does not filter by size.
                                  r.Own(101, 1, 2000);
                                  r.Own(102, 1, 2000, EFortressSize::Medium);
                                  r.Own(103, 1, 2000, EFortressSize::XLarge);
                              },
                              K::SmallFortress,
                              1,
                              {}},
                      WinCase{"OneKingFortressOfTwoShowsOne",
                              {{K::KingFortress, 2}},
                              [](ScenarioRig& r) {
                                  // Only the XLarge fortress counts as a king fortress. The Large
                                  // one does not, so the count is 1 of 2 and the slot stays open.
                                  r.Own(101, 1, 9000, EFortressSize::XLarge);
                                  r.Own(102, 1, 7000, EFortressSize::Large);
                              },
                              K::None,
                              0,
                              {{K::KingFortress, 1}}},
                      WinCase{"AComputerWithEveryImportantFortressWins",
                              {{K::ImportantFortress, 0}},
                              [](ScenarioRig& r) {
                                  Important(r, {101, 102, 103});
                                  // The slot's own number is 0 here; the goal is the set of
                                  // flagged fortresses. Seat 2 holds all three and wins without
                                  // 104, yet the count shown stays 0 because it follows the local
                                  // seat.
                                  for (int id : {101, 102, 103})
                                      r.Own(id, 2, 2000);
                              },
                              K::ImportantFortress,
                              2,
                              {{K::ImportantFortress, 0}}},
                      WinCase{"TheLocalPlayersOwnImportantCountIsShown",
                              {{K::ImportantFortress, 0}},
                              [](ScenarioRig& r) {
                                  Important(r, {101, 102, 103});
                                  r.Own(101, 1, 2000);
                                  r.Own(102, 1, 2000);
                                  // Seat 3 keeps one of the three flagged fortresses, so nobody
                                  // holds the full set and the local seat shows 2.
                                  r.Own(103, 3, 2000);
                              },
                              K::None,
                              0,
                              {{K::ImportantFortress, 2}}},
                      WinCase{"ABoardWithoutImportantFortressesGivesNobodyTheCondition",
                              {{K::ImportantFortress, 0}},
                              [](ScenarioRig& r) {
                                  // No fortress is flagged, so owning all of them would hold
                                  // trivially for every seat, 0 of 0. The row pins that this empty
                                  // set wins for nobody.
                                  r.mf.match->UpdateMapData({101, 102, 103, 104});
                              },
                              K::None,
                              0,
                              {}},
                      WinCase{"TakingAllButOneStartingFortressDoesNotWin",
                              {{K::DespoilFortress, 0}},
                              [](ScenarioRig& r) {
                                  // The starting colours go into the tables before
                                  // ShowWinningRequirement, and the take-over comes after it. With
                                  // 101 taken and 102 not, one of two starting fortresses is left
                                  // and the condition is not met.
                                  for (int id : {101, 102})
                                      r.mf.tables->fortresses[static_cast<std::size_t>(id - 101)].color =
                                          EPlayerColor::Blue;
                                  r.scenario->ShowWinningRequirement();
                                  r.Own(101, 1, 2000);
                              },
                              K::None,
                              0,
                              {}},
                      WinCase{"TakingEveryStartingFortressWins",
                              {{K::DespoilFortress, 0}},
                              [](ScenarioRig& r) {
                                  for (int id : {101, 102})
                                      r.mf.tables->fortresses[static_cast<std::size_t>(id - 101)].color =
                                          EPlayerColor::Blue;
                                  r.scenario->ShowWinningRequirement();
                                  r.Own(101, 1, 2000);
                                  // Taking 102 as well completes the set of two. 103 and 104 have
                                  // no starting colour set here and are not needed.
                                  r.Own(102, 1, 2000);
                              },
                              K::DespoilFortress,
                              1,
                              {}},
                      WinCase{"NoStartingFortressesNeverDespoils",
                              {{K::DespoilFortress, 0}},
                              [](ScenarioRig& r) { r.scenario->ShowWinningRequirement(); },
                              K::None,
                              0,
                              {}},
                      WinCase{"AnotherSeatsBankruptcyIsNotTheTarget",
                              {{K::BankruptcyTarget, 22}},
                              [](ScenarioRig& r) {
                                  // The slot's 22 is a lord id, not an amount. Seat 2 carries lord
                                  // 22 and seat 3 lord 33, so the bankruptcy of seat 3 misses the
                                  // target, and two seats still stand.
                                  r.mf.match->GetPlayerData_NConst(2)->SetLordData(GameLordData(22, 0, 1, 1));
                                  r.mf.match->GetPlayerData_NConst(3)->SetLordData(GameLordData(33, 0, 1, 1));
                                  r.Bankrupt(3);
                              },
                              K::None,
                              0,
                              {}},
                      WinCase{"TheTargetLordsBankruptcyWins",
                              {{K::BankruptcyTarget, 22}},
                              [](ScenarioRig& r) {
                                  r.mf.match->GetPlayerData_NConst(2)->SetLordData(GameLordData(22, 0, 1, 1));
                                  // Seat 3 is still in the match, so the win comes from the slot
                                  // and not from being the last seat standing. That is why the
                                  // kind is BankruptcyTarget rather than Bankruptcy.
                                  r.Bankrupt(2);
                              },
                              K::BankruptcyTarget,
                              1,
                              {}},
                      WinCase{"TheLocalPlayerBankruptWithSlotsOpenLosesAtOnce",
                              {{K::SmallFortress, 3}},
                              [](ScenarioRig& r) { r.Bankrupt(1); },
                              K::Bankruptcy,
                              2,
                              {}},
                      WinCase{"TheLastSeatStandingWinsWhateverTheSlots",
                              {},
                              [](ScenarioRig& r) {
                                  // Both computers are out and seat 1 alone remains, which decides
                                  // the match although no slot holds a condition.
                                  r.Bankrupt(2);
                                  r.Bankrupt(3);
                              },
                              K::Bankruptcy,
                              1,
                              {}},
                      WinCase{"SlotsOfNoConditionDecideNothing",
                              {},
                              [](ScenarioRig& r) {
                                  // Seat 1 owns the whole board at the largest size used here, and
                                  // still nothing is decided, because ownership matters only
                                  // through a slot that asks for it.
                                  for (int id : {101, 102, 103, 104})
                                      r.Own(id, 1, 9000, EFortressSize::XLarge);
                              },
                              K::None,
                              0,
                              {}},
                      WinCase{"TwoSlotsMetTogetherRecordTheEarlierKind",
                              {{K::MiddleFortress, 1}, {K::SmallFortress, 1}},
                              [](ScenarioRig& r) { r.Own(101, 1, 3000, EFortressSize::Medium); },
                              K::MiddleFortress,
                              1,
                              {}},
                      WinCase{"TheGatheredSoldiersAreShownAlways",
                              {{K::RecruitMilitary, 60000}},
                              [](ScenarioRig& r) {
                                  // 52000 is short of the 60000 asked for, so nobody wins, but the
                                  // full progress is still shown.
                                  r.mf.match->GetPlayerData_NConst(1)->SetTotalMilitary(52000);
                              },
                              K::None,
                              0,
                              {{K::RecruitMilitary, 52000}}}),
    [](const ::testing::TestParamInfo<WinCase>& info) { return std::string(info.param.name); });

// Duels count whoever fights them; the casino counts the local player's exact prize steps only.
TEST_F(ScenarioRig, ThePiecesAreShownWhenTheOpeningEnds) {
    // Hidden while the match loads and through the turn-order show; shown for the first throw.
    MakeScenario(Stage({{K::SmallFortress, 1}}));
    // MakeScenario has called Start but no frame has run yet, so the call log must not contain
    // "shown" at this point.
    EXPECT_EQ(std::find(pieces.calls.begin(), pieces.calls.end(), "shown"), pieces.calls.end());
    ASSERT_TRUE(RunToStatus(S::DiceAction));
    EXPECT_NE(std::find(pieces.calls.begin(), pieces.calls.end(), "shown"), pieces.calls.end());
}

TEST_F(ScenarioRig, DuelsOfComputerSeatsCount) {
    MakeScenario(Stage({{K::MtomBattle, 3}}));
    for (int player : {2, 3}) {
        // The current order counts from 0 and seats from 1, so seat 2 is order 1. It is set before
        // the report so that CellEventOccur handles the result of the seat that fought.
        mf.match->GetGameStatus().SetCurrentOrder(player - 1);
        Reporting(player).Report(PlayerLogic::EResult::DuelResult, 0);
        logic->CellEventOccur();
    }
    std::vector<int> winners;
    EXPECT_EQ(scenario->CheckGameWinner(&winners), K::None);
    // Two duels of computer seats already count towards the 3, though the local player has fought
    // none.
    EXPECT_EQ(scenario->GetWinningCount(K::MtomBattle), 2);
    mf.match->GetGameStatus().SetCurrentOrder(0);
    // The local seat's duel is the third, 2 + 1 = 3, and closes the slot in the local player's
    // favour.
    Reporting(1).Report(PlayerLogic::EResult::DuelResult, 0);
    logic->CellEventOccur();
    EXPECT_EQ(scenario->CheckGameWinner(&winners), K::MtomBattle);
    EXPECT_EQ(winners.front(), kLocal);
}

// The seat that plays the casino, the prizes it reports in order, and the casino level expected
// after the last one.
struct CasinoCase {
    int player;
    std::vector<int> prizes;
    int level;
};

class ScenarioCasino : public ScenarioRig, public ::testing::WithParamInterface<CasinoCase> {};

TEST_P(ScenarioCasino, TheBestExactPrizeStepOfTheLocalPlayerCounts) {
    // The scenario is built but not started, because the seat to move must be chosen before Start
    // for the first dice action to belong to it.
    MakeScenario(Stage({{K::Casino, 3}}), false);
    mf.match->GetGameStatus().SetCurrentOrder(GetParam().player - 1);
    logic->Start();
    ASSERT_TRUE(RunToStatus(S::DiceAction));
    ASSERT_EQ(logic->GetCurrentPlayer(), GetParam().player);
    // All prizes are reported within the same turn without running frames, so the level read
    // afterwards is the result of the whole sequence.
    for (int prize : GetParam().prizes) {
        Reporting(GetParam().player).Report(PlayerLogic::EResult::Casino, prize);
        logic->CellEventOccur();
    }
    EXPECT_EQ(scenario->GetCasinoLevel(), GetParam().level);
}

// Prizes of 5000, 10000 and 20000 give levels 1, 2 and 3. A later 5000 does not lower level 2,
// 7000 matches no step and leaves level 1, and a loss or zero gives 0. Seat 2's 20000 also gives
// 0, as it is not the local seat.
INSTANTIATE_TEST_SUITE_P(Prizes, ScenarioCasino,
                         ::testing::Values(CasinoCase{1, {5000}, 1}, CasinoCase{1, {10000, 5000}, 2},
                                           CasinoCase{1, {20000}, 3}, CasinoCase{1, {5000, 7000}, 1},
                                           CasinoCase{1, {-3000, 0}, 0}, CasinoCase{2, {20000}, 0}));

}  // namespace
