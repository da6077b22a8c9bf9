// The warnings shown before a throw, the first-time alarms, the scenario alarms and the result rows.
#include "Common/Classes/Game/Logic/TurnRig.h"

namespace {

using namespace turntest;
using S = GameLogicBase::EGameStatus;
using EWinning = GamePlayingData::EWinning;

// Covers what happens between turns and at the end of a match: round and victory warnings, alarms
// given once, and the result list. The warning tests go through EndTheRoundFrom, which plays the
// last turn of a round and stops one frame after the sync reply, when a warning is either showing
// or has been skipped. The first-time alarm tests call the check directly while the throw is
// awaited, and the last two tests deliver a finish reply and run to the End status.
class TurnFinish : public TurnRig {
public:
    // Seat 3 throws last in the round; its turn ends the round.
    void EndTheRoundFrom(int round) {
        // The last number is a position in the order, so 2 puts seat 3 on turn, and the round
        // closes with its move.
        mf.SetOrder({1, 2, 3}, 0, 2);
        mf.match->GetGameStatus().SetRound(round);
        StartToThrow();
        ThrowAndLand(WalkFromStart(2));
        ASSERT_TRUE(RunToStatus(S::ReadyForNext));
        // The machine stays at ReadyForNext until the sync reply arrives; the single frame after
        // it makes the transition and no more, so callers see the very first status.
        Reply<TurnSyncReplyData>(EReply::TurnSync, std::vector<int>{0, 0, 0});
        Frame();
    }
};

// The two numbers add up to 30 in both rows: leaving round 25 shows 5 rounds left, and leaving
// round 29 shows 1.
struct RoundWarningCase {
    int roundBefore;
    int roundsLeft;
};

class TurnRoundWarning : public TurnFinish, public ::testing::WithParamInterface<RoundWarningCase> {};

TEST_P(TurnRoundWarning, TheRoundsLeftAreShownForTheRichestSeatForThreeSeconds) {
    writer->AddPlayerMilitary(2, 1000);  // seat 2 leads
    EndTheRoundFrom(GetParam().roundBefore);
    ASSERT_EQ(logic->GetStatus(), S::GameFinishWarning);
    ASSERT_EQ(ui.alarms.size(), 1u);
    EXPECT_EQ(ui.alarms[0].kind, EWinning::Turn);
    EXPECT_EQ(ui.alarms[0].player, 2);
    EXPECT_EQ(ui.alarms[0].count, GetParam().roundsLeft);
    // The warning still stands after 130 further frames and is gone after 140, so its end may fall
    // anywhere within those last ten.
    Frames(130);
    EXPECT_EQ(logic->GetStatus(), S::GameFinishWarning);
    Frames(10);
    EXPECT_EQ(logic->GetStatus(), S::DiceAction);
    EXPECT_EQ(logic->GetCurrentPlayer(), 1);
}

INSTANTIATE_TEST_SUITE_P(Rounds, TurnRoundWarning,
                         ::testing::Values(RoundWarningCase{25, 5}, RoundWarningCase{29, 1}));

TEST_F(TurnFinish, NoWarningInOtherRounds) {
    // Round 26 lies between the two warning rounds, so the turn passes straight to the next throw.
    EndTheRoundFrom(26);
    EXPECT_EQ(logic->GetStatus(), S::DiceAction);
    EXPECT_TRUE(ui.alarms.empty());
}

TEST_F(TurnFinish, OnlyTheFirstOfTwoWarningsIsShownAndTheSecondIsNotShownLater) {
    for (int id : {101, 102})
        mf.tables->fortresses[static_cast<std::size_t>(id - 101)].important = true;
    // Comes after the flags are changed, so that the map data is built from the important
    // fortresses.
    mf.match->UpdateMapData({101, 102, 103, 104});
    Own(101, 1, 1000);  // one important fortress short of winning
    // Leaving round 25 brings a rounds-left warning of its own, so two warnings are due at once
    // and the fortress warning has to win.
    EndTheRoundFrom(25);
    ASSERT_EQ(ui.alarms.size(), 1u);
    EXPECT_EQ(ui.alarms[0].kind, EWinning::ImportantFortress);
    EXPECT_EQ(ui.alarms[0].player, 1);
    EXPECT_EQ(ui.alarms[0].count, 1);
    EXPECT_EQ(presentation.With("castle animation 102 3").size(), 1u)
        << "the fortress still to take is highlighted";
    EXPECT_TRUE(presentation.With("castle animation 101 3").empty());
    ASSERT_TRUE(RunToStatus(S::DiceAction));
    // Seat 1 is now on turn and still stands on the start cell. Its turn gives the suppressed
    // round warning a chance to appear late.
    ThrowAndLand(Walk(0, 2));
    ASSERT_TRUE(RunToStatus(S::ReadyForNext));
    Reply<TurnSyncReplyData>(EReply::TurnSync, std::vector<int>{0, 0, 0});
    Frame();
    EXPECT_EQ(logic->GetStatus(), S::DiceAction) << "no warning in the next turn";
    EXPECT_EQ(ui.alarms.size(), 1u);
}

// The limit is strict: 9999 soldiers raise the alarm, exactly 10000 do not.
struct LowSoldierCase {
    int soldiers;
    bool shown;
};

class TurnFirstAlarm : public TurnFinish, public ::testing::WithParamInterface<LowSoldierCase> {};

TEST_P(TurnFirstAlarm, TheLowSoldierAlarmComesBelow10000AndOnce) {
    writer->AddPlayerMilitary(1, GetParam().soldiers - Soldiers(1));
    StartToThrow();
    // The check gathers the alarms that are due, and the call after it shows one and tells whether
    // it did.
    logic->CheckFirstWinningCondition();
    EXPECT_EQ(logic->FirstWinningShowAlarm(), GetParam().shown);
    EXPECT_EQ(ui.alarms.size(), GetParam().shown ? 1u : 0u);
    if (GetParam().shown) {
        EXPECT_EQ(ui.alarms[0].kind, 5);
        EXPECT_EQ(ui.alarms[0].player, 1);
        // The alarm carries the limit and not the seat's own count, so it is 10000 for 9999
        // soldiers and for 1.
        EXPECT_EQ(ui.alarms[0].value, 10000);
    }
    logic->CheckFirstWinningCondition();
    EXPECT_FALSE(logic->FirstWinningShowAlarm()) << "given once per colour";
}

INSTANTIATE_TEST_SUITE_P(Soldiers, TurnFirstAlarm,
                         ::testing::Values(LowSoldierCase{9999, true}, LowSoldierCase{10000, false},
                                           LowSoldierCase{1, true}));

TEST_F(TurnFinish, TheFirstImportantFortressAlarmIsNotGivenOnceSomebodyWon) {
    mf.tables->fortresses[0].important = true;
    mf.match->UpdateMapData({101, 102, 103, 104});
    Own(101, 1, 1000);
    StartToThrow();
    // With both rivals bankrupt, seat 1 has won while holding the important fortress, so the
    // condition is met but its alarm is pointless.
    for (int seat : {2, 3}) {
        writer->AddPlayerMilitary(seat, -50000);
        mf.match->AddBankruptcyPlayer(seat);
    }
    logic->CheckFirstWinningCondition();
    for (const auto& alarm : logic->GetFirstAlarms())
        EXPECT_NE(alarm.second, EWinning::ImportantFortress);
}

// Seat 1 holds an important fortress and an XLarge one, so two slots are met at the same time. The
// second call uses the same slots and would show the other alarm if the first had marked only the
// one it displayed.
TEST_F(TurnFinish, TwoScenarioSlotsThatHoldShowOneAlarmAndMarkBoth) {
    mf.tables->fortresses[0].important = true;
    mf.match->UpdateMapData({101, 102, 103, 104});
    Own(101, 1, 1000);
    Own(102, 1, 1000, EFortressSize::XLarge);
    mf.match->SetLocalUserId(1);
    StartToThrow();
    const std::vector<GameLogicBase::WinningSlot> slots{{2, 1}, {7, 3}, {11, 900000}};
    logic->CheckFirstWinningCondition(slots);
    ASSERT_EQ(ui.alarms.size(), 1u);
    EXPECT_EQ(ui.alarms[0].kind, EWinning::ImportantFortress);
    logic->CheckFirstWinningCondition(slots);
    EXPECT_EQ(ui.alarms.size(), 1u) << "the large-fortress slot was marked by the first call";
}

TEST_F(TurnFinish, TheResultRowsFollowTheRankingAndTheOwnValueGoesToTheLocalSeatByIndex) {
    mf.match->SetLocalUserId(2);
    mf.match->GetPlayerData_NConst(3)->SetName("seat 2");  // the local account's name on another seat
    StartToThrow();
    // The ranking gives seat 3 rank 1, seat 2 rank 2, the absent seat 7 rank 3 and seat 1 rank 4.
    // Dropping seat 7 does not move seat 1 up, and its row, beyond the coin list, gets 0.
    auto finish = std::make_shared<GameFinishData>(2, std::vector<int>{3, 2, 7, 1});
    finish->value1 = 42;
    finish->perPlayerLists[0] = {100, 200};  // coins for the first two rows only
    // Delivered before the throw, the finish reply does not cut the turn short: the move is still
    // played before the status becomes End.
    comm.OnRepliedFromListener(EReply::GameFinish, finish);
    ThrowAndLand(WalkFromStart(2));
    ASSERT_TRUE(RunToStatus(S::End));
    EXPECT_EQ(popUps.resultKind, 1);
    const std::vector<RANKLIST>& rows = popUps.resultRows;
    ASSERT_EQ(rows.size(), 3u) << "the seat 7 the ranking names does not exist";
    EXPECT_EQ(rows[0].name, "seat 2");
    // Seat 3 bears the local account's name, so matching by name would put the 42 in this row.
    EXPECT_EQ(rows[0].ownValue, 0);
    EXPECT_EQ(rows[1].rank, 2);
    EXPECT_EQ(rows[1].ownValue, 42);
    EXPECT_EQ(rows[1].coin, 200);
    EXPECT_EQ(rows[2].rank, 4);
    EXPECT_EQ(rows[2].coin, 0);
}

TEST_F(TurnFinish, LeavingTheMatchWaitsForTheResultAndTheCubeReward) {
    session.cubePending = true;
    StartToThrow();
    ThrowAndLand(WalkFromStart(2));
    ASSERT_TRUE(RunToStatus(S::ReadyForNext));
    Reply<GameFinishData>(EReply::GameFinish, 1, std::vector<int>{1, 2, 3});
    ASSERT_TRUE(RunToStatus(S::End));
    // Closing the result popup is only the first condition; the pending cube reward still holds
    // the match for the frames that follow.
    ASSERT_TRUE(RunUntil([&] { return !popUps.Last(45)->open; }));
    Frames(5);
    EXPECT_EQ(session.endGames, 0);
    session.cubePending = false;
    Frames(2);
    // Exactly one end call is expected, although the machine keeps running for another frame after
    // the reward is cleared.
    EXPECT_EQ(session.endGames, 1);
    EXPECT_EQ(session.scenes, std::vector<int>{1});
    EXPECT_EQ(logic->GetStatus(), S::Idle);
}

}  // namespace
