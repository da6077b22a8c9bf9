// The seat a person plays here: each popup answered by a tap through the engine's touch dispatch, the
// answer read back once the popup's own close number came, the casino's buttons one at a time, the
// exhausted defender, and the pay-or-fight question asked while the piece walks (through the machine).
#include <gtest/gtest.h>

#include "Common/Classes/Game/Logic/LocalPlayerLogic.h"
#include "Common/Classes/Game/Logic/Players/SeatRig.h"

namespace {

using namespace seattest;
using A = PlayerLogic::EAction;
using R = PlayerLogic::EResult;
using St = PlayerLogic::EState;

// Fixture for a person's seat 1 on fortress 101. The tests drive the controller alone: Progress
// opens the popup, Tap or a posted number answers it, and ControllerFrame lets the seat read that
// answer.
class LocalSeat : public SeatRig {
public:
    void SetUp() override {
        SeatRig::SetUp();
        if (HasFatalFailure()) return;
        mf.match->SetLocalUserId(1);
        pieces.Place(1, StepCell(1), StepCell(28));  // on fortress 101
        seat = std::make_shared<LocalPlayerLogic>(&set, logic->GetArtificeEvent());
        seat->SetPlayerIndex(1);
    }
    void TearDown() override {
        seat.reset();
        SeatRig::TearDown();
    }
    // Only delivers the touch. The seat does not react until a later ControllerFrame, so tests run
    // frames after each tap.
    void Tap(int button) { harness.tap(ButtonPanel::Point(button)); }
    // Frames until the seat sent a request or finished; false after the cap.
    bool RunToAnswer() {
        // Sending a request or finishing both leave the Acting state, so either one ends the wait.
        return RunControllerUntil(*seat, [&] { return seat->GetState() != St::Acting; });
    }

    std::shared_ptr<LocalPlayerLogic> seat;
};

// One popup, the button tapped in it and the request expected. Button 9 is no real button: it
// marks the case where the seat defends, and the test then taps button 1.
struct TapCase {
    const char* name;
    int action;
    int button;
    std::string request;
};

void PrintTo(const TapCase& c, std::ostream* out) {
    *out << c.name;
}

class LocalSeatTaps : public LocalSeat, public ::testing::WithParamInterface<TapCase> {};

TEST_P(LocalSeatTaps, TheTappedAnswerIsSentAfterThePopUpClosed) {
    const TapCase& c = GetParam();
    // The deck becomes 11, 12 and 13 in slots 0 to 2. In the general choice the button number is
    // the slot itself, so button 2 sends slot 2.
    mf.AddGeneral(1, 12, 80, 20, 100);
    mf.AddGeneral(1, 13, 20, 80, 100);
    Give(101, 2, 100);
    // Seat 1 is the attacker except in the button 9 case, where seat 2 attacks and seat 1 has to
    // nominate a defender.
    const int attacker = c.action == A::ChooseGeneral && c.button == 9 ? 2 : 1;
    seat->Progress(PlayerLogic::Action(c.action, attacker, attacker == 1 ? 2 : 1, 101, EBattle::Siege));
    ASSERT_NE(seat->GetPopUp(), nullptr) << c.name;
    ControllerFrame(*seat);
    Tap(c.button == 9 ? 1 : c.button);
    // The answer counts only once the popup has closed, a few frames later.
    ControllerFrame(*seat);
    // The tap has been delivered but the popup is still closing; a request at this point would
    // mean the seat read the answer too early.
    EXPECT_TRUE(Requests().empty()) << c.name;
    EXPECT_TRUE(RunToAnswer()) << c.name;
    EXPECT_EQ(Requests(), std::vector<std::string>{c.request}) << c.name;
    EXPECT_EQ(seat->GetPopUp(), nullptr) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalSeatTaps,
    ::testing::Values(TapCase{"management cancel", A::FortressManagement, 0, "rest 1"},
                      TapCase{"management size 0", A::FortressManagement, 1, "manage 1 101 size 0"},
                      TapCase{"management size 2", A::FortressManagement, 3, "manage 1 101 size 2"},
                      TapCase{"management size 3", A::FortressManagement, 4, "manage 1 101 size 3"},
                      TapCase{"pay the toll", A::PayOrFight, 0, "rest 1"},
                      TapCase{"fight for the fortress", A::PayOrFight, 1, "siege 1 101"},
                      TapCase{"the attacker's general", A::ChooseGeneral, 2, "battle 2 1 slot 2 101"},
                      TapCase{"the defender's general", A::ChooseGeneral, 9, "nominate 2 1 slot 1 101"}),
    CaseName());

TEST_F(LocalSeat, ThePopUpsAreFilledForTheSeatAndItsCell) {
    Give(101, 2, 100);
    seat->Progress(PlayerLogic::Action(A::FortressManagement));
    seat->Progress(PlayerLogic::Action(A::PayOrFight));
    seat->Progress(PlayerLogic::Action(A::ChooseGeneral, 2, 1, 101, EBattle::ManToMan));
    // The number of near fortresses is taken from the board, so the expected text stays right if
    // the rig's board changes.
    const std::string near = Str(static_cast<int>(board->getNearFortressList(101).size()));
    EXPECT_EQ(seatPopUps.shown,
              (std::vector<std::string>{"management 1 101 0", "pay 101 1 " + near, "select 1 101 0"}));
    // The Actions above follow each other without Clear, so Progress itself has to let go of the
    // previous popup.
    EXPECT_FALSE(seatPopUps.managements.back()->IsOpen()) << "a new Action drops the popup left open";
}

// A popup reports its closing as its own code plus 1. Numbers belonging to other popups travel the
// same way and must leave the held one open and unanswered.
TEST_F(LocalSeat, OnlyTheHeldPopUpsOwnCloseNumberAnswers) {
    seat->Progress(PlayerLogic::Action(A::FortressManagement));
    const int code = seat->GetPopUp()->GetPopUpCode();
    // None of these equals code + 1, the one number that answers, although two of them lie close
    // to it.
    for (int other : {131, code - 1, code + 3}) {
        PostPopUp(other);
        ControllerFrame(*seat);
    }
    EXPECT_FALSE(seat->IsAnswered());
    EXPECT_TRUE(Requests().empty());
    // The number is posted without a tap, so the popup holds no choice and the seat treats it as a
    // cancel.
    PostPopUp(code + 1);
    ControllerFrame(*seat);
    EXPECT_EQ(Requests(), std::vector<std::string>{"rest 1"}) << "closed without a choice: cancelled";
}

// Whether the popup vanished or never opened, the Action must still end: management and
// pay-or-fight rest, and the general choice sends slot 0.
TEST_F(LocalSeat, APopUpThatWentAwayOrCouldNotBeShownGivesItsDefaultAnswer) {
    struct Case {
        const char* name;
        int action;
        bool shown;
        std::string request;
    };
    Give(101, 2, 100);
    for (const Case& c :
         {Case{"management removed", A::FortressManagement, true, "rest 1"},
          Case{"pay-or-fight removed", A::PayOrFight, true, "rest 1"},
          Case{"general choice removed", A::ChooseGeneral, true, "battle 2 1 slot 0 101"},
          Case{"management not shown", A::FortressManagement, false, "rest 1"},
          Case{"pay-or-fight not shown", A::PayOrFight, false, "rest 1"},
          Case{"general choice not shown", A::ChooseGeneral, false, "battle 2 1 slot 0 101"}}) {
        Requests().clear();
        // The cast gives both branches of the conditional one common pointer type. Changing the
        // set after the seat was built works because the seat looks up the popups through the set
        // when an Action starts.
        set.popUps = c.shown ? static_cast<IMatchPopUps*>(&seatPopUps) : &popUps;  // the plain set has none
        seat->Clear();
        seat->Progress(PlayerLogic::Action(c.action, 1, 2, 101, EBattle::Siege));
        // Closes the popup without posting its close number, so the seat has to notice by itself
        // in the next frame that the popup is gone.
        if (c.shown) seat->GetPopUp()->doCloseWithoutNoti();
        ControllerFrame(*seat);
        EXPECT_EQ(Requests(), std::vector<std::string>{c.request}) << c.name;
    }
}

TEST_F(LocalSeat, AGeneralMissingFromTheDeckSendsTheFirstSlotNotMinusOne) {
    seat->Progress(PlayerLogic::Action(A::ChooseGeneral, 1, 2, 101, EBattle::Siege));
    // The deck holds no general 77, so looking up its slot fails. Slot -1 is what an exhausted
    // defender sends, so the first slot goes out instead.
    seatPopUps.selects.back()->chosen = 77;
    seatPopUps.selects.back()->Close();
    ControllerFrame(*seat);
    EXPECT_EQ(Requests(), std::vector<std::string>{"battle 2 1 slot 0 101"});
}

TEST_F(LocalSeat, AnExhaustedDefenderNominatesNoneWithoutAPopUp) {
    // General 11 is the seat's only one, and removing it is what makes the seat exhausted.
    Player().RemoveGeneralIndex(11);
    ASSERT_TRUE(mf.match->CheckExhaustion(1));
    seat->Progress(PlayerLogic::Action(A::ChooseGeneral, 2, 1, 101, EBattle::Siege));
    EXPECT_TRUE(seatPopUps.shown.empty());
    // Progress only prepares the answer; the nomination with slot -1, meaning no general, goes out
    // in the next frame.
    EXPECT_TRUE(Requests().empty());
    ControllerFrame(*seat);
    EXPECT_EQ(Requests(), std::vector<std::string>{"nominate 2 1 slot -1 101"});
    EXPECT_EQ(ui.Count("wait 2"), 1);
    // An attacker without generals is not exhausted in this sense: he is asked.
    Requests().clear();
    seat->Clear();
    seat->Progress(PlayerLogic::Action(A::ChooseGeneral, 1, 2, 101, EBattle::Siege));
    EXPECT_EQ(seatPopUps.shown.size(), 1u);
}

TEST_F(LocalSeat, TheDiceAreThrownWhenThePlayerStopsTheGauge) {
    // The gauge's outcome is fixed in advance, and the request must carry both values: perfect 1
    // and zone 2.
    gauge.perfect = true;
    gauge.zone = 2;
    seat->Progress(PlayerLogic::Action(A::Throw));
    EXPECT_EQ(gauge.shows, std::vector<std::string>{"show 1 interactive chance 0"});
    for (int i = 0; i < 10; ++i)
        ControllerFrame(*seat);
    EXPECT_TRUE(Requests().empty()) << "the gauge runs until the player stops it";
    // Stands in for the player's press. The throw is sent in the frame that follows, not from
    // within the stop.
    gauge.StopGauge();
    ControllerFrame(*seat);
    EXPECT_EQ(Requests(), std::vector<std::string>{"dice 1 perfect 1 bet 0 zone 2"});
}

TEST_F(LocalSeat, TheReplaceQuestionAndTheDrawnArtificeEnd) {
    seat->Progress(PlayerLogic::Action(A::ReplaceArtifice, 5));
    // No tap is needed: one frame is enough for the question to be answered with 0, which keeps
    // the held card.
    ControllerFrame(*seat);
    EXPECT_EQ(Requests(), std::vector<std::string>{"change 1 0"}) << "the question answered: keep the card";
    Requests().clear();
    seat->Clear();
    seat->Progress(PlayerLogic::Action(A::UseArtifice, 99));
    EXPECT_EQ(Requests(), std::vector<std::string>{"rest 1"}) << "no usable card: the Action still ends";
    // Sending the rest does not finish the Action. The seat becomes Done only after the reply has
    // arrived and a frame has handled it.
    Answer<CancelReplyData>(EReply::Cancel);
    ControllerFrame(*seat);
    EXPECT_EQ(seat->GetState(), St::Done);
}

// ---------------------------------------------------------------------------------------------------
// The casino

class LocalCasino : public LocalSeat {
public:
    // The casino popup opened last. Valid only once a casino Action has started, because back()
    // needs a list that is not empty.
    FakeCasino& Casino() { return *seatPopUps.casinos.back(); }
    // Waits for a state of the popup, not of the seat, since the seat stays in the same Action
    // through all the rounds.
    void RunToCasinoState(int state) {
        ASSERT_TRUE(RunControllerUntil(*seat, [&] { return Casino().GetState() == state; }));
    }
    // Answers a bowl request. The round is won when bowl equals winning, as in 1 and 1, and lost
    // when they differ, as in 1 and 2; reward is what the seat later reports in value1.
    void ReplyBowl(int bowl, int winning, bool ends = false, int reward = 0) {
        Answer<CasinoReplyData>(EReply::Casino, 1, bowl, winning, std::uint8_t{ends}, reward, 0);
    }
};

// Button 0 goes on, 1 stops, and from 2 on a button picks the bowl one below it. Only one request
// may be open, so a press made meanwhile stays in the popup until the reply is in.
TEST_F(LocalCasino, ButtonsGoOneAtATimeAndAStopSendsBowl0) {
    seat->Progress(PlayerLogic::Action(A::Casino));
    EXPECT_EQ(seatPopUps.shown, std::vector<std::string>{"casino 1 lord 0"});
    EXPECT_FALSE(Casino().hidden);
    RunToCasinoState(ICasinoPopUp::kWaitBowl);
    Tap(2);  // bowl 1
    ControllerFrame(*seat);
    Tap(1);  // stop, before the reply
    // Two frames pass with the stop already pressed, to show that it is held back and not merely
    // late.
    ControllerFrame(*seat);
    ControllerFrame(*seat);
    EXPECT_EQ(Requests(), std::vector<std::string>{"casino 1 bowl 1"});
    EXPECT_FALSE(seat->IsCasinoInputReady());
    EXPECT_EQ(Casino().GetPressedButton(), ICasinoPopUp::kStop) << "the press waits in the popup";
    ReplyBowl(1, 1);
    ASSERT_TRUE(RunControllerUntil(*seat, [&] { return Requests().size() == 2; }));
    EXPECT_EQ(Requests().back(), "casino 1 bowl 0") << "the press made before the reply goes after it";
    EXPECT_EQ(Casino().GetPressedButton(), ICasinoPopUp::kNone);
    // The reply to the stop ends the game and pays 5000, which becomes the result's value.
    ReplyBowl(0, 0, true, 5000);
    ASSERT_TRUE(RunControllerUntil(*seat, [&] { return seat->GetState() == St::Done; }));
    EXPECT_EQ(seat->GetResultKind(), R::Casino);
    EXPECT_EQ(seat->GetResult().value1, 5000);
    EXPECT_EQ(Casino().calls, (std::vector<std::string>{"bowl 1", "stop"}));
}

TEST_F(LocalCasino, GoingOnStartsTheNextRound) {
    seat->Progress(PlayerLogic::Action(A::Casino));
    RunToCasinoState(ICasinoPopUp::kWaitBowl);
    Tap(3);
    ControllerFrame(*seat);
    // Bowl 2 was picked and wins, so the popup moves on to the question of going on or stopping
    // instead of ending the Action.
    ReplyBowl(2, 2);
    RunToCasinoState(ICasinoPopUp::kWaitGoOnOrStop);
    Tap(0);  // go on
    ControllerFrame(*seat);
    EXPECT_EQ(Requests().back(), "casino start 1");
    // The next round begins only after the start reply; until then no bowl can be chosen.
    Answer<CasinoStartReplyData>(EReply::CasinoStart);
    RunToCasinoState(ICasinoPopUp::kWaitBowl);
    Tap(2);
    ControllerFrame(*seat);
    // The ends flag stays false here: losing is by itself enough to finish the Action, and with a
    // result of 0.
    ReplyBowl(1, 2);  // lost
    ASSERT_TRUE(RunControllerUntil(*seat, [&] { return seat->GetState() == St::Done; }));
    EXPECT_EQ(seat->GetResult().value1, 0);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"casino 1 bowl 2", "casino start 1", "casino 1 bowl 1"}));
}

TEST_F(LocalCasino, ARestWhileABowlIsAwaitedIsTheBasesAndEndsTheAction) {
    seat->Progress(PlayerLogic::Action(A::Casino));
    RunToCasinoState(ICasinoPopUp::kWaitBowl);
    // No bowl has been tapped, so this cancel reply answers no casino request. The result is
    // therefore Nothing and not Casino.
    Answer<CancelReplyData>(EReply::Cancel);
    ControllerFrame(*seat);
    EXPECT_EQ(seat->GetState(), St::Done);
    EXPECT_EQ(seat->GetResultKind(), R::Nothing);
}

// ---------------------------------------------------------------------------------------------------
// The pay-or-fight question during the walk, through the machine

class LocalWalk : public SeatRig {
public:
    void SetUp() override {
        SeatRig::SetUp();
        if (HasFatalFailure()) return;
        mf.match->SetLocalUserId(1);
        // The type has to be set before the turn starts, because the machine picks the seat's
        // logic from it; the dynamic_cast below confirms that choice.
        mf.match->GetPlayerData_NConst(1)->SetType(EPlayerType::Local);
        // Fortress 102 lies on step 3 and belongs to seat 2, and the dice reply below walks
        // exactly 3 steps, so the walk ends on another seat's fortress.
        Give(102, 2, 100);  // step 3
        StartToThrow();
        ASSERT_NE(dynamic_cast<LocalPlayerLogic*>(logic->CurrentPlayerLogic().get()), nullptr);
        gauge.StopGauge();
        MachineFrame();
        ASSERT_EQ(Requests(), std::vector<std::string>{"dice 1 perfect 0 bet 0 zone 0"});
        // The dice request is dropped so that the tests can compare the whole list with the answer
        // alone.
        Requests().clear();
        DiceReply(WalkFromStart(3));
        ASSERT_TRUE(RunMachineUntil([&] { return !seatPopUps.pays.empty(); }, 20));
        // A walk that had already ended would let the tests below pass without covering an answer
        // given before the arrival.
        ASSERT_EQ(pieces.GetStatus(1), IGamePieces::kMoving) << "asked while the piece walks";
    }
    void Tap(int button) { harness.tap(ButtonPanel::Point(button)); }
};

TEST_F(LocalWalk, FightingBeforeTheArrivalIsTheRulesEnginesAnswerNotARequest) {
    MachineFrame();
    Tap(1);
    // The popup needs a few frames to close after the tap, and its answer cannot be read before
    // that.
    ASSERT_TRUE(RunMachineUntil([&] { return !seatPopUps.pays.back()->IsOpen(); }, 10));
    MachineFrame();
    EXPECT_TRUE(Requests().empty()) << "the controller sends nothing for the answer";
    // The siege begins once the piece has arrived, and its single request comes from the rules
    // engine, which kept the answer given on the way.
    ASSERT_TRUE(RunMachineUntil([&] { return log->Count("siege") > 0; }));
    EXPECT_NE(pieces.GetStatus(1), IGamePieces::kMoving);
    EXPECT_EQ(Requests(), std::vector<std::string>{"siege 1 102"});
    // Still one question in total: the arrival must not ask again when an answer is already known.
    EXPECT_EQ(seatPopUps.pays.size(), 1u);
}

TEST_F(LocalWalk, PayingBeforeTheArrivalRests) {
    MachineFrame();
    Tap(0);
    // Paying leads to a rest once the walk is over, again without a second question.
    ASSERT_TRUE(RunMachineUntil([&] { return log->Count("rest") > 0; }));
    EXPECT_EQ(Requests(), std::vector<std::string>{"rest 1"});
    EXPECT_EQ(seatPopUps.pays.size(), 1u);
}

TEST_F(LocalWalk, AQuestionStillOpenAtTheArrivalHoldsTheTollUntilItIsAnswered) {
    // Taken before the arrival, so that a toll charged too early would show as a difference.
    const int soldiers = Player().GetMilitary();
    ASSERT_TRUE(RunMachineUntil([&] { return pieces.GetStatus(1) != IGamePieces::kMoving; }));
    // Sixty frames after the arrival give the machine ample time to go on by mistake; it has to
    // stay in the cell event with the soldiers untouched.
    for (int i = 0; i < 60; ++i)
        MachineFrame();
    EXPECT_EQ(logic->GetStatus(), GameLogicBase::EGameStatus::CellEvent);
    EXPECT_EQ(Player().GetMilitary(), soldiers) << "the toll waits for the answer";
    EXPECT_TRUE(seatPopUps.pays.back()->IsOpen());
    EXPECT_TRUE(Requests().empty());
    Tap(1);
    ASSERT_TRUE(RunMachineUntil([&] { return log->Count("siege") > 0; }));
    EXPECT_EQ(Requests(), std::vector<std::string>{"siege 1 102"});
    // The soldiers go down only now, after the answer, which shows that the waiting machine picked
    // the turn up again.
    EXPECT_LT(Player().GetMilitary(), soldiers);
}

TEST_F(LocalWalk, AQuestionThatWentAwayUnansweredPays) {
    MachineFrame();
    // The popup disappears without a tap or a close number. The machine must not wait for it
    // forever, so the question falls back to paying and the turn rests.
    seatPopUps.pays.back()->doCloseWithoutNoti();
    ASSERT_TRUE(RunMachineUntil([&] { return log->Count("rest") > 0; }));
    EXPECT_EQ(Requests(), std::vector<std::string>{"rest 1"});
}

}  // namespace
