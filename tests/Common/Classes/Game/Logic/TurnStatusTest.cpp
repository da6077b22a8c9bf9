// The turn state machine's statuses: each status, the event that leaves it, the status that follows;
// the extra throw, the round limit, popup waits, system messages and the reply routing.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/TurnRig.h"
#include "Engine/Base/Log.h"

namespace {

using namespace turntest;
using S = GameLogicBase::EGameStatus;

// Seats here keep the controllers the machine makes for remote seats, so a turn advances by the
// replies and frames a test supplies. The hand-over helper expects the machine to be waiting for a
// throw already, so StartToThrow, or an earlier turn that came back to DiceAction, has to come
// first.
class TurnStatus : public TurnRig {
public:
    // Runs one whole turn of the current seat landing on a plain cell, to the hand-over (status 17).
    void PlainTurnToHandOver() {
        // Two steps end on (3,1), which has no fortress or special cell, so no popup or extra
        // request holds up the end of the turn.
        ThrowAndLand(WalkFromStart(2));
        ASSERT_TRUE(RunToStatus(S::ReadyForNext));
    }
};

// One row of the transition table. The setup brings the machine into the status under test and the
// event does the one thing that should end it. The event runs its own frames, because the status
// is compared right after it returns. The check may be null.
struct TransitionCase {
    const char* name;
    std::function<void(TurnStatus&)> setup;
    std::function<void(TurnStatus&)> event;
    int next;
    std::function<void(TurnStatus&)> check;
};

// The table's callbacks take a TurnStatus reference, so they reach the rig's public members and
// helpers without knowing about the parameter.
class TurnTransitionTest : public TurnStatus, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TurnTransitionTest, LeavesTheStatusOnlyByItsEvent) {
    const TransitionCase& c = GetParam();
    c.setup(*this);
    // An ASSERT inside a setup lambda returns from that lambda alone. Without this test the event
    // would run from the wrong status and report a second, misleading failure.
    if (HasFatalFailure()) return;
    c.event(*this);
    EXPECT_EQ(logic->GetStatus(), c.next) << c.name;
    if (c.check) c.check(*this);
}

// The reply is queued while the machine waits for the throw and is taken on a later frame.
// RunToStatus looks before each frame, so it stops on the first frame that shows DiceThrowing,
// before the dice have finished.
void ToThrowing(TurnStatus& t) {
    t.StartToThrow();
    t.DiceReply(WalkFromStart(2));
    ASSERT_TRUE(t.RunToStatus(S::DiceThrowing));
}

// Goes on through the dice show and the DiceEvent status, stopping while the piece is still on its
// way.
void ToMoving(TurnStatus& t) {
    ToThrowing(t);
    ASSERT_TRUE(t.RunToStatus(S::Moving));
}

// ThrowAndLand accepts CellAction or any later status, so the exact status is asserted here. A row
// that starts from this point would otherwise test a different transition.
void ToCellAction(TurnStatus& t) {
    t.StartToThrow();
    t.ThrowAndLand(WalkFromStart(2));
    ASSERT_EQ(t.logic->GetStatus(), S::CellAction);
}

// The rows follow a turn from loading to hand-over, then take the endings: finish, system message
// and bankruptcy. A row must set up all it needs, since each test gets a fresh rig.
const TransitionCase kTransitions[] = {
    {"waiting for loading ends when the session is ready",
     [](TurnStatus& t) {
         // The flag has to be cleared before Start. Three frames then show that the wait does not
         // run out by itself.
         t.session.preGameDone = false;
         t.logic->Start();
         t.Frames(3);
         ASSERT_EQ(t.logic->GetStatus(), S::WaitingForLoading);
     },
     [](TurnStatus& t) {
         // One frame is enough to leave loading and open seat 1's throw, with no status left
         // visible in between.
         t.session.preGameDone = true;
         t.Frame();
     },
     S::DiceAction, [](TurnStatus& t) { EXPECT_EQ(t.logic->GetCurrentPlayer(), 1); }},
    {"the dice reply starts the dice board", [](TurnStatus& t) { t.StartToThrow(); },
     [](TurnStatus& t) {
         // A path of two cells gives dice of 1 and 1, since the second die is the number of steps
         // minus one.
         t.DiceReply(WalkFromStart(2));
         t.Frame();
     },
     S::DiceThrowing, [](TurnStatus& t) { EXPECT_EQ(t.dice.throws, 1); }},
    {"a seat with pass-out turns skips its throw",
     [](TurnStatus& t) { t.mf.match->GetPlayerData_NConst(1)->SetPassOutCount(2); },
     [](TurnStatus& t) {
         // The count of 2 set before the start drops to 1 as the turn is skipped, and no dice
         // request goes out.
         t.logic->Start();
         t.Frame();
     },
     S::PassOut,
     [](TurnStatus& t) {
         EXPECT_EQ(t.mf.match->GetPlayerData(1)->GetPassOutCount(), 1);
         EXPECT_EQ(t.effects.Count("label 9 2"), 1);
         EXPECT_EQ(t.listener->Count("dice"), 0);
     }},
    {"a skipped turn ends after one second",
     [](TurnStatus& t) {
         t.mf.match->GetPlayerData_NConst(1)->SetPassOutCount(1);
         t.logic->Start();
         t.Frame();
         // At 45 frames a second, 44 frames are about 0.98 s, just short of the second. The
         // event's two more frames take it past.
         t.Frames(44);
         ASSERT_EQ(t.logic->GetStatus(), S::PassOut);
     },
     [](TurnStatus& t) { t.Frames(2); }, S::ReadyForNext,
     [](TurnStatus& t) { EXPECT_EQ(t.listener->Count("sync"), 1); }},
    {"the end of the dice board's show starts the fortune event", ToThrowing,
     [](TurnStatus& t) {
         // Frame updates the machine before it ticks the dice, so a board that becomes hidden in
         // one frame is noticed in the next. That is why one more Frame follows.
         ASSERT_TRUE(t.RunUntil([&] { return t.dice.state == IDiceBoard::kHidden; }));
         t.Frame();
     },
     S::DiceEvent, nullptr},
    {"a throw without a fortune face moves on the next frame",
     [](TurnStatus& t) {
         // DiceReply leaves the face at 0 here, so DiceEvent has nothing to play and passes on
         // after a single frame.
         ToThrowing(t);
         ASSERT_TRUE(t.RunToStatus(S::DiceEvent));
     },
     [](TurnStatus& t) { t.Frame(); }, S::Moving,
     [](TurnStatus& t) { EXPECT_EQ(t.pieces.moves.back(), WalkFromStart(2)); }},
    {"the landing gives the cell's action", ToMoving,
     [](TurnStatus& t) {
         // The pieces also tick after the machine, so the piece has landed while the status is
         // still Moving. The next frame sees the landing.
         ASSERT_TRUE(t.RunUntil([&] { return t.pieces.GetStatus(1) == IGamePieces::kLanded; }));
         ASSERT_EQ(t.logic->GetStatus(), S::Moving) << "the machine waits for the landing";
         t.Frame();
     },
     S::CellAction, [](TurnStatus& t) { EXPECT_EQ(t.pieces.getCurCellTileCoord(1), StepCell(2)); }},
    {"a controller that is done leads to the cell event", ToCellAction, [](TurnStatus& t) { t.Frame(); },
     S::CellEvent, nullptr},
    {"the applied result ends the turn with a hand-over request",
     [](TurnStatus& t) {
         // ToCellAction stops at CellAction and this extra frame reaches CellEvent. The event's
         // own frame then applies the result.
         ToCellAction(t);
         t.Frame();
     },
     [](TurnStatus& t) { t.Frame(); }, S::ReadyForNext,
     [](TurnStatus& t) {
         EXPECT_EQ(t.listener->Count("sync 9"), 1) << "the hand-over names the local account";
         // The order moves from 0 to 1 when the turn ends, before any sync reply arrives. The
         // reply merely releases seat 2's throw.
         EXPECT_EQ(t.mf.match->GetGameStatus().GetCurrentOrder(), 1);
     }},
    {"the turn sync starts the next seat's throw",
     [](TurnStatus& t) {
         t.StartToThrow();
         t.PlainTurnToHandOver();
     },
     [](TurnStatus& t) {
         // Three zeros, one for each seat in the order, let the turn pass without any recovery.
         t.Reply<TurnSyncReplyData>(EReply::TurnSync, std::vector<int>{0, 0, 0});
         t.Frame();
     },
     S::DiceAction, [](TurnStatus& t) { EXPECT_EQ(t.logic->GetCurrentPlayer(), 2); }},
    {"a finish reply during the hand-over shows the result",
     [](TurnStatus& t) {
         t.StartToThrow();
         t.PlainTurnToHandOver();
     },
     [](TurnStatus& t) {
         t.Reply<GameFinishData>(EReply::GameFinish, 1, std::vector<int>{1, 2, 3});
         t.Frame();
     },
     S::End, [](TurnStatus& t) { EXPECT_EQ(t.popUps.Count(45), 1); }},
    {"a winner makes the machine wait for the finish reply",
     [](TurnStatus& t) {
         for (int seat : {2, 3}) {
             // Each seat starts with 50000, so this leaves seats 2 and 3 with nothing. Both are
             // also marked bankrupt, which makes seat 1 the winner when its turn ends.
             t.writer->AddPlayerMilitary(seat, -50000);
             t.mf.match->AddBankruptcyPlayer(seat);
         }
         t.StartToThrow();
         t.ThrowAndLand(WalkFromStart(2));
         ASSERT_TRUE(t.RunToStatus(S::CheckGameFinish));
         EXPECT_EQ(t.listener->Count("finish"), 1);
     },
     [](TurnStatus& t) {
         t.Reply<GameFinishData>(EReply::GameFinish, 1, std::vector<int>{1, 2, 3});
         t.Frame();
     },
     S::End, [](TurnStatus& t) { EXPECT_EQ(t.popUps.resultKind, 0); }},
    {"a system message leaves any status", [](TurnStatus& t) { t.StartToThrow(); },
     [](TurnStatus& t) {
         // The message arrives in the middle of a throw's wait and is taken on the next frame,
         // without the turn being finished first.
         t.Reply<SystemMessageData>(EReply::SystemMessage, 3, 0);
         t.Frame();
     },
     S::SystemMessage, [](TurnStatus& t) { EXPECT_EQ(t.popUps.Count(10), 1); }},
    {"a bankruptcy waits for its defeat popup, then ends the turn",
     [](TurnStatus& t) {
         t.writer->AddPlayerMilitary(1, -49900);  // 100 soldiers against a toll of 300
         // Seat 2 holds fortress 101, the first cell of the walk, so a one-step throw lands seat 1
         // on a toll it cannot pay.
         t.Own(101, 2, 1000);
         t.StartToThrow();
         t.ThrowAndLand(WalkFromStart(1));
         ASSERT_TRUE(t.RunToStatus(S::BankruptcyChecking));
     },
     [](TurnStatus& t) {
         // Runs until the status changes at all, so a wrong successor shows up in the comparison
         // instead of being run past.
         ASSERT_TRUE(t.RunUntil([&] { return t.logic->GetStatus() != S::BankruptcyChecking; }));
     },
     S::ReadyForNext,
     [](TurnStatus& t) {
         EXPECT_EQ(t.popUps.Count(34), 1);
         EXPECT_FALSE(t.popUps.Last(34)->open) << "the turn went on only once the defeat popup closed";
         EXPECT_TRUE(t.mf.match->IsBankruptcyPlayerIndex(1));
     }},
};

INSTANTIATE_TEST_SUITE_P(Statuses, TurnTransitionTest, ::testing::ValuesIn(kTransitions),
                         [](const ::testing::TestParamInfo<TransitionCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the row's sentence is printed on failure instead. The
                             // index follows the table, so inserting a row renumbers the later
                             // ones: the system message row is Case12.
                             return "Case" + std::to_string(info.index);
                         });

// ---------------------------------------------------------------------------------------------------

TEST_F(TurnStatus, IdleMachineRunsNothingButStillTakesSystemMessages) {
    // Start is not called, so these frames must send no request. The system message below is taken
    // all the same, because it is handled in any status.
    Frames(3);
    EXPECT_EQ(logic->GetStatus(), S::Idle);
    EXPECT_EQ(listener->requests.size(), 0u);
    Reply<SystemMessageData>(EReply::SystemMessage, 2, 0);
    Frame();
    EXPECT_EQ(logic->GetStatus(), S::SystemMessage);
}

// Die face 1 is registered as the extra throw, and the first reply carries that face.
TEST_F(TurnStatus, AnExtraThrowKeepsTheSeatAndSendsNoTurnSync) {
    tables.AddDie(1, DiceEvent::kOneMore);
    StartToThrow();
    DiceReply(WalkFromStart(2), 1);
    // DiceAction alone would already hold before the throw. One finished throw and a cleared dice
    // reply show that the machine went round the whole turn and came back to wait.
    ASSERT_TRUE(RunUntil([&] {
        return logic->GetStatus() == S::DiceAction && logic->GetDiceReply() == nullptr && dice.throws == 1;
    })) << logic->GetStatus()
        << " " << dice.throws;
    // The landing, the cell event and the end of the turn hand the throw straight back.
    EXPECT_EQ(logic->GetCurrentPlayer(), 1);
    EXPECT_EQ(mf.match->GetGameStatus().GetCurrentOrder(), 0);
    EXPECT_EQ(listener->Count("sync"), 0);
    EXPECT_EQ(ui.Count("onemore 1"), 1);
    // The next throw without the face ends the turn as usual.
    DiceReply(Walk(2, 5));
    // The second walk runs from step 2, where the seat stands, to step 7, a plain corner. The sync
    // count of 1 below therefore covers both throws together.
    ASSERT_TRUE(RunToStatus(S::ReadyForNext));
    EXPECT_EQ(listener->Count("sync"), 1);
}

// The round the match is set to, the status its last turn should end in, and the request that
// should go out with it.
struct RoundCase {
    int round;
    int next;
    const char* request;
};

class TurnRoundLimit : public TurnStatus, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(TurnRoundLimit, TheLastSeatOfRound30EndsTheMatch) {
    const RoundCase& c = GetParam();
    mf.SetOrder({1, 2, 3}, 0, 2);  // seat 3 throws last in the round
    mf.match->GetGameStatus().SetRound(c.round);
    StartToThrow();
    ASSERT_EQ(logic->GetCurrentPlayer(), 3);
    ThrowAndLand(WalkFromStart(2));
    // The threshold stops the run at either outcome, so the exact status can be compared next.
    // This relies on ReadyForNext being numbered no lower than CheckGameFinish.
    ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() >= S::CheckGameFinish; }));
    EXPECT_EQ(logic->GetStatus(), c.next);
    // The round counter goes up in both cases: 29 becomes 30 and play goes on, while 30 becomes 31
    // and the finish is requested.
    EXPECT_EQ(mf.match->GetGameStatus().GetRound(), c.round + 1);
    EXPECT_EQ(listener->Count(c.request), 1);
}

INSTANTIATE_TEST_SUITE_P(Rounds, TurnRoundLimit,
                         ::testing::Values(RoundCase{29, S::ReadyForNext, "sync"},
                                           RoundCase{30, S::CheckGameFinish, "finish"}));

// ---------------------------------------------------------------------------------------------------
// Popup waits

TEST_F(TurnStatus, OnlyTheHeldPopupsOwnCloseNumberEndsItsWait) {
    popUps.closeFrames[34] = -1;  // the defeat popup stays until closed here
    writer->AddPlayerMilitary(1, -49900);
    Own(101, 2, 1000);
    StartToThrow();
    ThrowAndLand(WalkFromStart(1));
    ASSERT_TRUE(RunToStatus(S::BankruptcyChecking));
    const std::shared_ptr<FakePopUp> defeat = popUps.Last(34);
    ASSERT_NE(defeat, nullptr);
    PostPopUp(defeat->code);      // its own opening number again
    PostPopUp(defeat->code + 3);  // another popup closing
    PostPopUp(23);                // a library result closing somewhere else
    // Gives the machine time to take all three numbers. If one of them matched the held popup, the
    // status would have changed by now.
    Frames(5);
    EXPECT_EQ(logic->GetStatus(), S::BankruptcyChecking);
    defeat->Close();
    Frame();
    EXPECT_EQ(logic->GetStatus(), S::ReadyForNext);
}

// The counterpart of the test above: the popup closes without posting a number, so the machine has
// to notice that it is no longer open. Waiting for the number alone would hang the turn.
TEST_F(TurnStatus, APopupThatWentAwayWithoutItsNumberEndsItsWait) {
    popUps.closeFrames[34] = -1;
    writer->AddPlayerMilitary(1, -49900);
    Own(101, 2, 1000);
    StartToThrow();
    ThrowAndLand(WalkFromStart(1));
    ASSERT_TRUE(RunToStatus(S::BankruptcyChecking));
    Frames(3);
    ASSERT_EQ(logic->GetStatus(), S::BankruptcyChecking);
    popUps.Last(34)->doCloseWithoutNoti();
    Frame();
    EXPECT_EQ(logic->GetStatus(), S::ReadyForNext);
}

// ---------------------------------------------------------------------------------------------------
// System messages

TEST_F(TurnStatus, ASystemMessageLeavesTheMatchForTheLoginSceneOnce) {
    StartToThrow();
    Reply<SystemMessageData>(EReply::SystemMessage, 0, 77);
    Frame();
    ASSERT_EQ(logic->GetStatus(), S::SystemMessage);
    ASSERT_TRUE(RunUntil([&] { return session.endGames > 0; }));
    // The extra frames would expose a second exit. The session must still show one end of game,
    // one disconnect and one scene change.
    Frames(5);
    EXPECT_EQ(session.endGames, 1);
    EXPECT_EQ(session.disconnects, 1);
    EXPECT_EQ(session.scenes, std::vector<int>{3});
}

TEST_F(TurnStatus, SystemMessagesAfterTheFinishReplyAreIgnored) {
    StartToThrow();
    PlainTurnToHandOver();
    Reply<GameFinishData>(EReply::GameFinish, 1, std::vector<int>{1, 2, 3});
    // Both replies are queued before a frame runs, so the finish is taken first and the message
    // must then open no popup.
    Reply<SystemMessageData>(EReply::SystemMessage, 3, 0);
    Frames(3);
    EXPECT_EQ(logic->GetStatus(), S::End);
    EXPECT_EQ(popUps.Count(10), 0);
}

// ---------------------------------------------------------------------------------------------------
// Routing

struct RouteCase {
    EReply::Type kind;
    int target;
};

// Reads the routing table without starting a match. The target is the number GetCommunicorType
// gives for a kind; replies such as the dice number, turn sync and finish share 0.
class TurnRouting : public TurnStatus, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(TurnRouting, EachKindHasOneTaker) {
    EXPECT_EQ(logic->GetCommunicorType(GetParam().kind), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TurnRouting,
                         ::testing::Values(RouteCase{static_cast<EReply::Type>(1), 2},
                                           RouteCase{EReply::DiceNumber, 0},
                                           RouteCase{EReply::PlayerConflict, 0}, RouteCase{EReply::Cancel, 1},
                                           RouteCase{EReply::CasinoStart, 1},
                                           RouteCase{EReply::Invalidate, 0}, RouteCase{EReply::Replay, 2},
                                           RouteCase{EReply::TurnSync, 0}, RouteCase{EReply::GameReward, 2},
                                           RouteCase{EReply::GameFinish, 0}, RouteCase{EReply::Emoticon, 2},
                                           RouteCase{EReply::DegradeFortress, 1},
                                           RouteCase{EReply::Empty, 2}));

TEST_F(TurnStatus, RepliesThatNothingTakesOfflineNeverBlockTheQueue) {
    StartToThrow();
    Reply<ReplayReplyData>(EReply::Replay);
    Reply<GameRewardReplyData>(EReply::GameReward);
    // The dice reply stands behind two replies that nothing uses here. One frame has to clear both
    // and still start the throw, or a single unused reply would stop the match.
    DiceReply(WalkFromStart(2));
    Frame();
    EXPECT_EQ(logic->GetStatus(), S::DiceThrowing);
    EXPECT_TRUE(logic->GetReplyQueue().IsEmpty());
}

TEST_F(TurnStatus, EmoticonsShowAtOnceAndMismatchedRecordsAreDropped) {
    StartToThrow();
    Reply<EmoticonData>(EReply::Emoticon, 2, 5);
    // The kind says dice number but the record is a cancel reply. It must leave the queue without
    // starting a throw or cancelling the turn, so the status stays at DiceAction.
    comm.OnRepliedFromListener(EReply::DiceNumber, std::make_shared<CancelReplyData>());
    Frame();
    EXPECT_EQ(ui.Count("emoticon 2 5"), 1);
    EXPECT_TRUE(logic->GetReplyQueue().IsEmpty());
    EXPECT_EQ(logic->GetStatus(), S::DiceAction);
}

TEST_F(TurnStatus, AnInvalidationIsCheckedBeforeItNamesTheDefender) {
    StartToThrow();
    // The target stays 0 and the queue is emptied, so a reply naming an unknown seat neither picks
    // a defender nor holds up the valid one sent next.
    Reply<InvalidateReplyData>(EReply::Invalidate, 1, 8, 7);  // seat 8 is not in the match
    Frame();
    EXPECT_EQ(logic->GetTargetPlayer(), 0);
    EXPECT_TRUE(logic->GetReplyQueue().IsEmpty());
    Reply<InvalidateReplyData>(EReply::Invalidate, 1, 2, 7);
    Frame();
    EXPECT_EQ(logic->GetTargetPlayer(), 2);
    // Read only after the target is set to 2. That seat's controller now holds the defence action,
    // with the 7 from the reply as its first argument.
    const PlayerLogic::Action& defence = logic->TargetPlayerLogic()->GetAction();
    EXPECT_EQ(defence.kind, PlayerLogic::EAction::DefenceArtifice);
    EXPECT_EQ(defence.args[0], 7);
}

TEST_F(TurnStatus, ARefusedThrowEndsTheTurnInsteadOfWaiting) {
    StartToThrow();
    // The cancel arrives in place of the dice reply. One frame goes straight to the hand-over,
    // with no throw and no walk.
    Reply<CancelReplyData>(EReply::Cancel);
    Frame();
    EXPECT_EQ(logic->GetStatus(), S::ReadyForNext);
}

TEST_F(TurnStatus, TheTurnSyncWaitsForTheCamera) {
    StartToThrow();
    PlainTurnToHandOver();
    // The reply is in hand while the camera is busy for four frames. Three frames are too few and
    // six are enough, which also shows that the waiting reply is not lost.
    camera.busyFrames = 4;
    Reply<TurnSyncReplyData>(EReply::TurnSync, std::vector<int>{0, 0, 0});
    Frames(3);
    EXPECT_EQ(logic->GetStatus(), S::ReadyForNext);
    Frames(3);
    EXPECT_EQ(logic->GetStatus(), S::DiceAction);
}

TEST_F(TurnStatus, ATurnSyncShorterThanTheOrderRecoversWhatItNames) {
    mf.SetOrder({1, 2, 3}, 0, 2);
    // The first general in the map is seat 1's number 11. It falls from 100 to 50 here, and the
    // reply's 7 brings it to 57.
    mf.match->GetGeneralDataMap().begin()->second.AddHP(-50);
    StartToThrow();
    PlainTurnToHandOver();
    // Seat 3 threw last, so this hand-over opens a new round, the point at which the recovery
    // amounts are applied.
    ASSERT_TRUE(mf.match->IsNewRound());
    // One amount for an order of three seats: the first seat gets 7 and the other two count as 0
    // instead of being read past the end of the list.
    Reply<TurnSyncReplyData>(EReply::TurnSync, std::vector<int>{7});
    Frame();
    EXPECT_EQ(logic->GetStatus(), S::DiceAction);
    EXPECT_EQ(effects.Count("life up 7"), 1);
    EXPECT_EQ(effects.Count("life up 0"), 2) << "the seats the reply does not name recover nothing";
    EXPECT_EQ(mf.match->GetGeneralData(1, 11)->GetHP(), 57);
}

TEST_F(TurnStatus, ANoHandOverReplyStillStartsTheNextTurnAfterItsWait) {
    StartToThrow();
    PlainTurnToHandOver();
    // Stops five frames short of the reply wait, and the ten frames after it end five past. The
    // margin keeps the test from depending on the exact frame.
    Frames(static_cast<int>(GameLogicBase::kReplyWaitSeconds * 45) - 5);
    EXPECT_EQ(logic->GetStatus(), S::ReadyForNext);
    Frames(10);
    EXPECT_EQ(logic->GetStatus(), S::DiceAction);
    EXPECT_EQ(logic->GetCurrentPlayer(), 2);
}

// ---------------------------------------------------------------------------------------------------
// Traces

TEST_F(TurnStatus, EveryEndOfTurnAppendsTheStatusBlock) {
    // Asking for the index also uses it up, so the turn's own block carries before + 1. The trace
    // is shared by the whole process, so a fixed number would depend on which tests ran earlier.
    const int before = GameLogicBase::StatusTrace().NextIndex();
    StartToThrow();
    PlainTurnToHandOver();
    std::ifstream in(GameLogicBase::StatusTrace().FullPath());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(
        text.str().find("Index " + std::to_string(before + 1) + "(CurrentPlayer 1, Turn 1, Recruiting 0)\n"),
        std::string::npos)
        << text.str();
    // General 21 is seat 2's, from player * 10 + 1. The block lists seats that did not play this
    // turn too, with their starting 50000 soldiers.
    EXPECT_NE(text.str().find("Player 2 : Military(50000), TotalMilitary(50000)\n    General 21 : HP(100)"),
              std::string::npos);
}

TEST(MatchTraceTest, TheFileStartsOverInsteadOfGrowingPastItsLimit) {
    engine::testing::EngineHarness harness;
    // Each block is a little over 20 bytes, so four fit into 100 and a fifth would pass the limit.
    // Thirty blocks make the file start over several times.
    MatchTrace trace("bounded.txt", 100);
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(trace.Append("block " + std::to_string(trace.NextIndex()) + " .............\n"));
        ASSERT_LE(std::filesystem::file_size(trace.FullPath()), 100u);
    }
    std::ifstream in(trace.FullPath());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("block 30 "), std::string::npos);
    // The space after the 1 matters: without it, "block 10" to "block 19" would match as well.
    EXPECT_EQ(text.str().find("block 1 "), std::string::npos);
    EXPECT_FALSE(trace.Append(std::string(101, 'x'))) << "a block larger than the limit is not written";
}

TEST(MatchTraceTest, ALinkOrPipePlantedUnderTheTracesNameIsRefusedAndLeftAlone) {
    engine::testing::EngineHarness harness;
    const std::string victim = harness.writableDir() + "victim.txt";
    std::ofstream(victim) << "keep me";
    // The plant function puts something other than a regular file at the trace's path and tells
    // whether that worked, so a failed setup is not mistaken for a refusal.
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> plant;
    };
    const Case cases[] = {
        {"a link to a file", [&](const std::string& p) { return ::symlink(victim.c_str(), p.c_str()) == 0; }},
        {"a dangling link",
         [&](const std::string& p) {
             // The target does not exist. A check that follows links would find nothing there, and
             // opening the path to create a file would make "nowhere" through the link.
             return ::symlink((harness.writableDir() + "nowhere").c_str(), p.c_str()) == 0;
         }},
        {"a link to a device", [](const std::string& p) { return ::symlink("/dev/null", p.c_str()) == 0; }},
        {"a named pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new trace for each case, because the single warning is counted per trace object.
        MatchTrace trace("status.txt", 1000);
        // The previous case's link or pipe must go first, since symlink and mkfifo fail on a name
        // that exists. Removing a link leaves its target in place.
        std::filesystem::remove(trace.FullPath());
        ASSERT_TRUE(c.plant(trace.FullPath()));
        std::vector<std::string> warnings;
        engine::setLogHook([&](engine::LogLevel, const std::string& line) { warnings.push_back(line); },
                           true);
        EXPECT_FALSE(trace.Append("block\n"));
        EXPECT_FALSE(trace.Append("block\n"));
        // The hook holds a reference to this pass's warnings list, so it is taken off before the
        // list goes out of scope.
        engine::setLogHook(nullptr);
        ASSERT_EQ(warnings.size(), 1u) << "one warning, not one a block";
        EXPECT_NE(warnings.front().find(trace.FullPath()), std::string::npos) << warnings.front();
        EXPECT_NE(warnings.front().find("not a regular file"), std::string::npos) << warnings.front();
        std::ifstream in(victim);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "keep me");
        // symlink_status looks at the name itself. Following the link would find victim.txt in the
        // first case and wrongly report a regular file.
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(trace.FullPath())));
    }
}

}  // namespace
