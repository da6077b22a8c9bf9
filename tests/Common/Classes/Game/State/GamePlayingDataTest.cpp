#include <gtest/gtest.h>

#include "Common/Classes/Game/State/GamePlayingData.h"
#include "StateFakes.h"

namespace {

using EWinning = GamePlayingData::EWinning;

TEST(GamePlayingData, GeneralKeysComparedAsPairs) {
    // With keys folded into player x 10000 + general in 32 bits, players 1 and 268435457 collide.
    GamePlayingData match;
    const int small = 1;
    const int large = 268435457;
    match.AddGeneralData(small, GameGeneralData(5, 11, 0, 0, 0));
    match.AddGeneralData(large, GameGeneralData(5, 22, 0, 0, 0));
    match.AddGeneralData(large, GameGeneralData(6, 33, 0, 0, 0));
    ASSERT_EQ(match.GetGeneralDataMap().size(), 3u);
    EXPECT_EQ(match.GetGeneralData(small, 5)->GetStrength(), 11);
    EXPECT_EQ(match.GetGeneralData(large, 5)->GetStrength(), 22);
    EXPECT_EQ(match.GetGeneralData(large, 6)->GetStrength(), 33);
    EXPECT_FALSE(match.ExistentGeneralData(small, 6));
    EXPECT_EQ(match.GetGeneralData(2147483647, 5), nullptr);
}

struct OrderCase {
    int first;
    int current;
    std::vector<int> bankrupt;
    int expectedPosition;
    int expectedRound;
    bool expectedNewRound;
};

class UpdateOrderTable : public ::testing::TestWithParam<OrderCase> {};

TEST_P(UpdateOrderTable, SkipsBankruptSeats) {
    const OrderCase& c = GetParam();
    MatchFixture m;
    for (int player : {11, 12, 13, 14})
        m.AddSeat(player, 100);
    for (int player : c.bankrupt) {
        m.match->GetPlayerData_NConst(player)->SetMilitary(0);
        m.match->GetPlayerData_NConst(player)->UpdateBankruptcy();
    }
    m.SetOrder({11, 12, 13, 14}, c.first, c.current);
    EXPECT_EQ(m.match->UpdateOrder(), c.expectedNewRound);
    EXPECT_EQ(m.match->GetGameStatus().GetCurrentOrder(), c.expectedPosition);
    EXPECT_EQ(m.match->GetGameStatus().GetRound(), c.expectedRound);
    EXPECT_EQ(m.match->GetPreviousOrder(), c.current);
    EXPECT_EQ(m.match->IsNewRound(), c.expectedNewRound);
}

INSTANTIATE_TEST_SUITE_P(Table, UpdateOrderTable,
                         ::testing::Values(
                             //        first cur bankrupt        pos round new
                             OrderCase{0, 0, {}, 1, 1, false},        // plain step
                             OrderCase{0, 3, {}, 0, 2, true},         // wraps to the first seat
                             OrderCase{0, 3, {11}, 1, 2, true},       // wraps past a bankrupt first seat
                             OrderCase{2, 0, {12}, 2, 2, true},       // skips into the first-order seat
                             OrderCase{0, 0, {12, 13}, 3, 1, false},  // two skipped
                             OrderCase{1, 1, {11, 12, 13, 14}, 1, 2, true}
                             // all bankrupt: stops after 4 steps
                             ));

TEST(GamePlayingData, UpdateOrderOnEmptyOrderDoesNothing) {
    MatchFixture m;
    m.AddSeat(11, 100);
    EXPECT_FALSE(m.match->UpdateOrder());
    EXPECT_EQ(m.match->GetCurrentPlayerIndex(), 0);
    EXPECT_EQ(m.match->GetCurrentPlayerData(), nullptr);
}

TEST(GamePlayingData, CheckTurnOnlyAtNewRound) {
    MatchFixture m;
    for (int player : {11, 12})
        m.AddSeat(player, 100);
    m.SetOrder({11, 12}, 0, 1);
    m.match->GetGameStatus().SetRound(25);
    m.match->UpdateOrder();  // round 26 begins
    EXPECT_EQ(m.match->CheckTurn(), 0);
    m.match->UpdateOrder();  // mid-round
    EXPECT_EQ(m.match->CheckTurn(), 2);
    m.match->GetGameStatus().SetRound(29);
    m.match->UpdateOrder();  // round 30 begins
    EXPECT_EQ(m.match->CheckTurn(), 1);
}

TEST(GamePlayingData, OrderPriorityBreaksTies) {
    MatchFixture m;
    for (int player : {11, 12, 13})
        m.AddSeat(player, 500);
    m.SetOrder({11, 12, 13}, 1, 1);
    const GameStatus& status = m.match->GetGameStatus();
    EXPECT_EQ(status.GetPlayerOrderPriority(12), 3);
    EXPECT_EQ(status.GetPlayerOrderPriority(13), 2);
    EXPECT_EQ(status.GetPlayerOrderPriority(11), 1);
    EXPECT_EQ(status.GetPlayerOrderPriority(99), 0);
    EXPECT_TRUE(m.match->ComparePlayerProperty(12, 13));
    EXPECT_TRUE(m.match->ComparePlayerProperty(13, 11));
    EXPECT_FALSE(m.match->ComparePlayerProperty(11, 12));
    m.match->GetPlayerData_NConst(11)->AddMilitary(1);  // more soldiers beat priority
    EXPECT_TRUE(m.match->ComparePlayerProperty(11, 12));

    SetRunningPlayingData(m.match);
    EXPECT_TRUE(Compare_LessPlayerProperty(11, 12));
    SetRunningPlayingData(nullptr);
    EXPECT_FALSE(Compare_LessPlayerProperty(11, 12));
}

TEST(GamePlayingData, RankingPutsWinnerThenLivingThenBankruptInOrder) {
    MatchFixture m;
    for (int player : {11, 12, 13, 14})
        m.AddSeat(player, 100);
    m.SetOrder({11, 12, 13, 14});
    for (int player : {11, 12}) {
        m.match->GetPlayerData_NConst(player)->SetMilitary(0);
        m.match->GetPlayerData_NConst(player)->UpdateBankruptcy();
        m.match->AddBankruptcyPlayer(player);
    }
    EXPECT_FALSE(m.match->AddBankruptcyPlayer(11));  // listed once
    std::vector<int> ranking{99};
    m.match->FillPlayersRanking(13, &ranking);
    EXPECT_EQ(ranking, (std::vector<int>{13, 14, 11, 12}));
    m.match->FillPlayersRanking(0, &ranking);  // no winner: untouched
    EXPECT_EQ(ranking, (std::vector<int>{13, 14, 11, 12}));
}

TEST(GamePlayingData, CurrentLeadPlayer) {
    MatchFixture m;
    for (int player : {11, 12, 13})
        m.AddSeat(player, 500);
    m.SetOrder({11, 12, 13}, 2, 2);
    EXPECT_EQ(m.match->GetCurrentLeadPlayer(13), 11);  // tie: 11 follows the first-order seat 13
    m.match->GetPlayerData_NConst(12)->AddMilitary(1);
    EXPECT_EQ(m.match->GetCurrentLeadPlayer(13), 12);
    m.match->GetPlayerData_NConst(12)->SetMilitary(0);
    m.match->GetPlayerData_NConst(12)->UpdateBankruptcy();
    EXPECT_EQ(m.match->GetCurrentLeadPlayer(11), 13);
}

// Conditions that can be switched on at once, to check which winning check comes first.
struct WinningCase {
    const char* name;
    bool bankruptcy;  // all but seat 12 bankrupt
    bool important;   // seat 13 owns both important fortresses
    bool zone;        // seat 14's colour has a zone count of 3
    bool xlarge;      // seat 11 owns five fortresses of the largest size
    int round;
    bool boardWithoutImportant;
    EWinning::Type expected;
    int expectedWinner;
};

class WinningOrder : public ::testing::TestWithParam<WinningCase> {};

TEST_P(WinningOrder, FirstCheckThatHoldsWins) {
    const WinningCase& c = GetParam();
    MatchFixture m;
    const bool important = !c.boardWithoutImportant;
    m.tables->AddFortress(1, 100, 200, 300, 400, important);
    m.tables->AddFortress(2, 100, 200, 300, 400, important);
    for (int id = 3; id <= 7; ++id)
        m.tables->AddFortress(id, 100, 200, 300, 400);
    m.AddSeat(11, 100, EPlayerColor::Red);
    m.AddSeat(12, 100, EPlayerColor::Blue);
    m.AddSeat(13, 100, EPlayerColor::Yellow);
    m.AddSeat(14, 100, EPlayerColor::Green);
    m.SetOrder({11, 12, 13, 14});
    for (int id = 1; id <= 7; ++id)
        m.AddFortress(id);
    m.match->UpdateMapData({1, 2, 3, 4, 5, 6, 7});
    if (c.important) {
        m.match->GetFortressData_NConst(1)->ChangeOwnerPlayerIndex(13);
        m.match->GetFortressData_NConst(1)->AddMilitary(10);
        m.match->GetFortressData_NConst(2)->ChangeOwnerPlayerIndex(13);
        m.match->GetFortressData_NConst(2)->AddMilitary(10);
    }
    if (c.zone) m.match->SetZoneCount(EPlayerColor::Green, 3);
    if (c.xlarge) {
        for (int id = 3; id <= 7; ++id) {
            m.match->GetFortressData_NConst(id)->ChangeOwnerPlayerIndex(11);
            m.match->GetFortressData_NConst(id)->AddMilitary(500);
        }
    }
    m.match->GetGameStatus().SetRound(c.round);
    if (c.bankruptcy) {
        for (int player : {11, 13, 14}) {
            m.match->GetPlayerData_NConst(player)->SetMilitary(0);
            m.match->GetPlayerData_NConst(player)->UpdateBankruptcy();
            m.match->AddBankruptcyPlayer(player);
        }
    }
    std::vector<int> ranking;
    EXPECT_EQ(m.match->CheckGameWinner(&ranking), c.expected) << c.name;
    if (c.expectedWinner != 0) {
        ASSERT_FALSE(ranking.empty()) << c.name;
        EXPECT_EQ(ranking.front(), c.expectedWinner) << c.name;
        EXPECT_EQ(ranking.size(), 4u) << c.name;
    } else {
        EXPECT_TRUE(ranking.empty()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WinningOrder,
    ::testing::Values(
        //          name              bankr  import zone   xlarge round noImp  expected                 winner
        WinningCase{"bankruptcy", true, true, true, true, 31, false, EWinning::Bankruptcy, 12},
        WinningCase{"important", false, true, true, true, 31, false, EWinning::ImportantFortress, 13},
        WinningCase{"zone", false, false, true, true, 31, false, EWinning::NearThreeFortress, 14},
        WinningCase{"xlarge", false, false, false, true, 31, false, EWinning::XLargeFortress, 11},
        WinningCase{"round 31", false, false, false, false, 31, false, EWinning::Turn, 11},
        WinningCase{"round 30", false, false, false, false, 30, false, EWinning::None, 0},
        WinningCase{"no important fortress on the board", false, false, false, false, 5, true, EWinning::None,
                    0}));

TEST(GamePlayingData, RoundWinnerIsRichestLivingSeat) {
    MatchFixture m;
    m.AddSeat(11, 100);
    m.AddSeat(12, 900);
    m.AddSeat(13, 5000);
    m.SetOrder({11, 12, 13});
    m.match->GetPlayerData_NConst(13)->SetMilitary(0);
    m.match->GetPlayerData_NConst(13)->UpdateBankruptcy();
    m.match->AddBankruptcyPlayer(13);
    m.match->GetGameStatus().SetRound(30);
    EXPECT_EQ(m.match->GetWinnerFromTurn(nullptr), 0);
    m.match->GetGameStatus().SetRound(31);
    EXPECT_EQ(m.match->GetWinnerFromTurn(nullptr), 12);
    std::vector<int> ranking;
    EXPECT_EQ(m.match->GetWinnerFromTurn(&ranking), 12);
    EXPECT_EQ(ranking, (std::vector<int>{12, 11, 13}));
}

TEST(GamePlayingData, AllSeatsBankruptStillEndsTheMatch) {
    MatchFixture m;
    m.AddSeat(11, 100);
    m.AddSeat(12, 100);
    m.SetOrder({11, 12});
    for (int player : {12, 11}) {
        m.match->GetPlayerData_NConst(player)->SetMilitary(0);
        m.match->GetPlayerData_NConst(player)->UpdateBankruptcy();
        m.match->AddBankruptcyPlayer(player);
    }
    std::vector<int> ranking;
    EXPECT_EQ(m.match->CheckGameWinner(&ranking), EWinning::Bankruptcy);
    EXPECT_EQ(ranking, (std::vector<int>{11, 12}));  // the last to fall first, no duplicate
}

class WarningFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (int id = 1; id <= 5; ++id)
            m.tables->AddFortress(id, 100, 200, 300, 400, true);
        for (int id = 6; id <= 10; ++id)
            m.tables->AddFortress(id, 100, 200, 300, 400, false);
        m.AddSeat(11, 100, EPlayerColor::Red);
        m.AddSeat(12, 100, EPlayerColor::Blue);
        m.SetOrder({11, 12}, 0, 0);
        for (int id = 1; id <= 10; ++id)
            m.AddFortress(id);
        m.match->UpdateMapData({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        m.match->SetBoard(&board);
    }
    void Give(int id, int player, int soldiers = 10) {
        GameFortressData* fortress = m.match->GetFortressData_NConst(id);
        fortress->ChangeOwnerPlayerIndex(player);
        fortress->AddMilitary(soldiers);
    }
    void Take(int id) { m.match->GetFortressData_NConst(id)->AddMilitary(-100000); }

    MatchFixture m;
    FakeBoard board;
};

TEST_F(WarningFixture, ImportantFortressWarnedOncePerApproach) {
    ASSERT_EQ(m.match->GetImportantFortressCount(), 5);
    for (int id = 1; id <= 4; ++id)
        Give(id, 12);
    EXPECT_EQ(m.match->CheckWinningChance(EWinning::ImportantFortress), 12);
    EXPECT_EQ(m.match->CheckWinningChance(EWinning::ImportantFortress), 0);  // already warned
    Take(4);
    EXPECT_EQ(m.match->CheckWinningChance(EWinning::ImportantFortress), 0);  // resets the warning
    Give(4, 12);
    EXPECT_EQ(m.match->CheckWinningChance(EWinning::ImportantFortress), 12);  // warned again
    Give(5, 12);
    EXPECT_EQ(m.match->CheckGameWinner(nullptr), EWinning::ImportantFortress);
}

TEST_F(WarningFixture, LargestSizeWarnedAtFourWinsAtFive) {
    for (int id = 6; id <= 9; ++id)
        Give(id, 11, 500);
    EXPECT_EQ(m.match->CheckWinningChance(EWinning::XLargeFortress), 11);
    EXPECT_EQ(m.match->CheckGameWinner(nullptr), EWinning::None);
    Give(10, 11, 500);
    EXPECT_EQ(m.match->CheckWinningChance(EWinning::XLargeFortress), 0);
    EXPECT_EQ(m.match->CheckGameWinner(nullptr), EWinning::XLargeFortress);
}

TEST_F(WarningFixture, MoverIsPreferredAmongWarnedSeats) {
    m.match->SetZoneCount(EPlayerColor::Red, 2);
    m.match->SetZoneCount(EPlayerColor::Blue, 2);
    // Seat 11 (position 0) has just played: it is named although 12 was warned too.
    m.match->UpdateOrder();
    EXPECT_EQ(m.match->CheckWinningChance(EWinning::NearThreeFortress), 11);
    m.match->SetZoneCount(EPlayerColor::Red, 1);
    m.match->SetZoneCount(EPlayerColor::Blue, 1);
    EXPECT_EQ(m.match->CheckWinningChance(EWinning::NearThreeFortress), 0);
    m.match->SetZoneCount(EPlayerColor::Blue, 2);
    EXPECT_EQ(m.match->CheckWinningChance(EWinning::NearThreeFortress), 12);  // only 12: the last warned
}

TEST_F(WarningFixture, PairWarningNeedsZoneWarning) {
    board.nearTwo[EPlayerColor::Blue] = {7};
    EXPECT_EQ(m.match->CheckWinningChance(EWinning::NearTwoFortress), 0);  // entry 2 not set
    m.match->SetZoneCount(EPlayerColor::Blue, 2);
    EXPECT_EQ(m.match->CheckWinningChance(EWinning::NearThreeFortress), 12);
    EXPECT_EQ(m.match->CheckWinningChance(EWinning::NearTwoFortress), 12);
    EXPECT_EQ(m.match->CheckWinningChance(EWinning::NearTwoFortress), 0);
    EXPECT_EQ(m.match->CheckWinningChance(EWinning::Turn), 0);  // not a warning kind
    ASSERT_EQ(m.match->GetWarnings().at(12).size(), 8u);
    EXPECT_EQ(m.match->GetWarnings().at(12)[7], 1);
}

struct LibraryCase {
    long kindDraw;
    long rollDraw;
    int kind;
    int amount;
};

class LibraryRoll : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(LibraryRoll, WeightedAmounts) {
    const LibraryCase& c = GetParam();
    ScriptedRandom random;
    random.draws = {c.kindDraw, c.rollDraw};
    ScopedRandomSource scope(&random);
    GamePlayingData match;
    GamePlayingData::_GAMELIBRARYDATA library{42, -1, -1};
    match.SetLibraryInfo(&library);
    EXPECT_EQ(library.cell, 42);
    EXPECT_EQ(library.kind, c.kind);
    EXPECT_EQ(library.amount, c.amount);
}

INSTANTIATE_TEST_SUITE_P(Table, LibraryRoll,
                         ::testing::Values(LibraryCase{0, 0, 0, 5}, LibraryCase{1, 10, 1, 5},
                                           LibraryCase{2, 11, 0, 4}, LibraryCase{3, 30, 1, 4},
                                           LibraryCase{0, 31, 0, 3}, LibraryCase{0, 70, 0, 3},
                                           LibraryCase{0, 71, 0, 2}, LibraryCase{0, 100, 0, 2},
                                           LibraryCase{0, 132, 0, 3}));  // the roll is taken modulo 101

TEST(GamePlayingData, ClearKeepsCollaboratorsAndLimits) {
    MatchFixture m;
    m.AddSeat(11, 100);
    m.match->SetLocalUserId(11);
    m.match->GetGameStatus().SetTurnLimit(30);
    m.match->GetGameStatus().SetRound(7);
    EXPECT_EQ(m.match->GetLocalPlayerData()->GetPlayerIndex(), 11);
    m.match->Initialize();
    EXPECT_TRUE(m.match->GetPlayerDataMap().empty());
    EXPECT_EQ(m.match->GetGameStatus().GetRound(), 1);
    EXPECT_EQ(m.match->GetGameStatus().GetTurnLimit(), 30);
    EXPECT_EQ(m.match->GetImportantFortressCount(), -1);
    EXPECT_EQ(m.match->GetLocalUserId(), 11);
    EXPECT_NE(m.match->Tables(), nullptr);
}

}  // namespace
