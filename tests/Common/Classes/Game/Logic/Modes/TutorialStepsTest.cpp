// Rows of the tutorials' step script that the lessons depend on: the arrival that decides nothing in
// the first lesson, the perfect throw that shows 4 and 5, the even-odd counters, the sieges shown only
// at the lessons' steps, and the targets the artifice lessons allow.
#include <algorithm>

#include "Common/Classes/Game/Logic/Modes/TutorialRig.h"

namespace {

using namespace modestest;
using EAction = PlayerLogic::EAction;

class TutorialSteps : public TutorialRig {
public:
    // A tutorial at the local player's first throw, guided, with the dice board's tutorial side.
    void AtTheThrow(int overlayType, int gameId) {
        modeUI->tutorialDice = &tutorialDice;
        MakeTutorial(overlayType, gameId);
        Guided();
        ASSERT_TRUE(RunToStatus(S::DiceAction));
        ASSERT_EQ(logic->GetCurrentPlayer(), kLocal);
    }
    FakeTutorialDice tutorialDice;
};

TEST_F(TutorialSteps, EveryTutorialShowsThePiecesWhenItsOpeningEnds) {
    // The pieces are hidden while the match loads; each tutorial's opening rows show them.
    for (const int gameId : {1001, 1002, 1003, 1004}) {
        SCOPED_TRACE(gameId);
        pieces.calls.clear();
        AtTheThrow(0, gameId);
        EXPECT_NE(std::find(pieces.calls.begin(), pieces.calls.end(), "shown"), pieces.calls.end());
    }
}

TEST_F(TutorialSteps, InTheFirstLessonsFirstWalkAnArrivalDecidesNothing) {
    AtTheThrow(0, 1001);
    ASSERT_EQ(tutorial->GetTutorialStatus(), 4);
    DiceReply(Walk(0, 1));  // onto fortress 101, which the seat could buy
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetTutorialStatus() == 6; }));
    ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() == S::CellAction; }));
    ASSERT_FALSE(Reporting(kLocal).given.empty());
    EXPECT_EQ(Reporting(kLocal).given.back().action.kind, EAction::None);
    for (const auto& given : Reporting(kLocal).given)
        EXPECT_NE(given.action.kind, EAction::FortressManagement);
}

TEST_F(TutorialSteps, ThePerfectThrowShowsFourAndFiveAndTheSamePlayerThrowsAgain) {
    AtTheThrow(0, 1001);
    tutorial->ChangeTutorialStatus(25);
    DiceReply(Walk(0, 3));  // the reply's own dice are 1 and 2
    ASSERT_TRUE(RunUntil([&] { return dice.throws > 0; }));
    EXPECT_EQ(dice.die1, 4);
    EXPECT_EQ(dice.die2, 5);
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetTutorialStatus() == 26; }));
    EXPECT_EQ(modeUI->overlay.shown.back(), 111);
    ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() == S::DiceAction; }));
    EXPECT_EQ(logic->GetCurrentPlayer(), kLocal) << "the same player throws again";
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetTutorialStatus() == 27; }));
    EXPECT_FLOAT_EQ(tutorialDice.needleAngle, -7.0f);
}

TEST_F(TutorialSteps, TheEvenOddBetIsFreeAndItsCountersGoThreeTwoOne) {
    AtTheThrow(43, 1002);
    // The three bets of the lesson, each reached at the local player's throw.
    const int steps[] = {51, 55, 59};
    for (int step : steps) {
        tutorial->ChangeTutorialStatus(step);
        tutorialDice.price = -1;
        ASSERT_TRUE(RunUntil([&] { return tutorialDice.price == 0; })) << step;
    }
    const std::vector<std::pair<int, int>> expected = {{3, 3}, {2, 3}, {1, 3}};
    EXPECT_EQ(tutorialDice.counters, expected);
    // The first bet waits for the even choice before the throw button is offered.
    tutorial->ChangeTutorialStatus(53);
    Frames(10);
    EXPECT_EQ(tutorial->GetTutorialStatus(), 53);
    tutorialDice.evenChosen = true;
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetTutorialStatus() == 54; }));
    EXPECT_EQ(modeUI->overlay.shown.back(), 122);
}

// The step before the local player's siege question waits for his pay-or-fight popup; a cell action
// of another seat in that step (a computer seat's duel with another computer seat) goes on as usual
// instead of waiting for a popup that only the local player's turn brings.
TEST_F(TutorialSteps, WhileTheSiegeQuestionIsAwaitedAnotherSeatsCellActionGoesOn) {
    AtTheThrow(79, 1003);
    tutorial->ChangeTutorialStatus(156);  // no lesson row: the local player's turn is the base's
    PlayTurn();
    ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() == S::DiceAction; }));
    ASSERT_NE(logic->GetCurrentPlayer(), kLocal);
    tutorial->ChangeTutorialStatus(132);
    DiceReply(Walk(0, 28));
    EXPECT_TRUE(RunUntil([&] {
        return logic->GetStatus() == S::ReadyForNext || logic->GetStatus() == S::CheckGameFinish;
    })) << "the computer seat's turn stopped in status "
        << logic->GetStatus();
    EXPECT_EQ(tutorial->GetTutorialStatus(), 132) << "the step still waits for the local player";
}

struct SiegeCase {
    int step;
    bool shown;
    int next;
};

class TutorialSiege : public TutorialSteps, public ::testing::WithParamInterface<SiegeCase> {};

// A siege's result at a lesson's siege step is shown and moves the step on; elsewhere it is resolved
// without its show.
TEST_P(TutorialSiege, IsShownOnlyAtTheLessonsSteps) {
    const SiegeCase c = GetParam();
    AtTheThrow(0, 1001);
    tutorial->ChangeTutorialStatus(c.step);
    ReportingPlayer& seat = Reporting(kLocal);
    seat.answers[EAction::ChooseGeneral] = [](turntest::ScriptedPlayer& p, const PlayerLogic::Action&) {
        p.Wait();
    };
    seat.Progress(PlayerLogic::Action(EAction::ChooseGeneral, kLocal, 2, 101, EBattle::Siege));
    SiegeBattleResultReplyData reply(kLocal, 101, 0, 0, 10, 10, 50, 40, 1, 100, 200, 1000, 0, 0, 3, {}, 0);
    seat.UpdateCommunicationData(EReply::SiegeBattleResult, &reply);
    ASSERT_EQ(seat.GetResultKind(), PlayerLogic::EResult::SiegeResult);
    const int before = popUps.Count(4);
    tutorial->CellEventOccur();
    EXPECT_EQ(popUps.Count(4) - before, c.shown ? 1 : 0);
    EXPECT_EQ(tutorial->GetTutorialStatus(), c.next);
    EXPECT_EQ(logic->GetStatus(), S::CellEvent);
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialSiege,
                         ::testing::Values(SiegeCase{37, true, 38}, SiegeCase{63, true, 64},
                                           SiegeCase{117, true, 118}, SiegeCase{120, true, 121},
                                           SiegeCase{144, true, 145}, SiegeCase{36, false, 36},
                                           SiegeCase{118, false, 118}, SiegeCase{4, false, 4}));

struct LessonCase {
    int step;
    int firstType;  // the overlay type the lesson starts from
    std::vector<int> targets;
};

class TutorialLesson : public TutorialSteps, public ::testing::WithParamInterface<LessonCase> {};

// Each artifice lesson keeps the card disabled while its text shows, then allows only its target; the
// player's choice moves the lesson on.
TEST_P(TutorialLesson, AllowsOnlyItsTargetsInOrder) {
    const LessonCase c = GetParam();
    AtTheThrow(88, 1004);
    tutorial->ChangeTutorialStatus(c.step);
    modeUI->overlay.Show(c.firstType);
    modeUI->overlay.TapThrough();
    ReportingPlayer& seat = Reporting(kLocal);
    auto card = std::make_shared<::Artifice>(1);
    seat.Hold(card);
    seat.Wait();  // the seat holds its card and chooses
    logic->ChangeStatus(S::CellAction);
    for (std::size_t i = 0; i < c.targets.size(); ++i) {
        ASSERT_TRUE(RunUntil([&] { return tutorial->GetLessonTargets().size() == i + 1; }))
            << i << " status " << logic->GetStatus() << " step " << tutorial->GetTutorialStatus() << " type "
            << modeUI->overlay.type;
        EXPECT_EQ(tutorial->GetLessonTargets().back(), c.targets[i]);
        EXPECT_TRUE(card->IsEnable());
        if (c.step != 148) {
            // (The second lesson's card is limited by player: TutorialSecondLesson below.)
            EXPECT_EQ(card->GetLimitTargetIndex(), c.targets[i]);
        }
        Frames(5);
        EXPECT_EQ(tutorial->GetLessonTargets().size(), i + 1) << "the lesson waits for the choice";
        card->SetChooseDone(true);
        if (i + 1 < c.targets.size()) {
            // The next text: the card is disabled until it was read.
            ASSERT_TRUE(RunUntil([&] { return !card->IsEnable(); })) << i;
        }
    }
    const std::size_t shown = modeUI->overlay.shown.size();
    Frames(3);
    EXPECT_EQ(tutorial->GetLessonTargets(), c.targets);
    EXPECT_EQ(modeUI->overlay.shown.size(), shown) << "no further text after the last choice";
    EXPECT_EQ(tutorial->GetTutorialStatus(), c.step);
}

INSTANTIATE_TEST_SUITE_P(Lessons, TutorialLesson,
                         ::testing::Values(LessonCase{147, 133, {2004}}, LessonCase{148, 136, {1}},
                                           LessonCase{149, 142, {2001, 2009}}));

struct PanelCase {
    std::vector<int> panels;  // the panel position of players 1, 2 and 3 (1 is the local player)
    int allowed;              // the player the second lesson's card allows
};

class TutorialSecondLesson : public TutorialSteps, public ::testing::WithParamInterface<PanelCase> {};

// The second lesson allows the player-target popup's top-left slot. The card is limited by player: it
// gets the player on the first panel that is not the local player's own, so that one slot takes the
// touch (the slot number 1 read as a player would name the local player, and nothing could be chosen).
TEST_P(TutorialSecondLesson, AllowsThePlayerOnTheFirstPanelOfAnotherSeat) {
    const PanelCase c = GetParam();
    AtTheThrow(88, 1004);
    for (int player = 1; player <= 3; ++player)
        mf.match->GetPlayerData_NConst(player)->SetUiPosition(c.panels[static_cast<std::size_t>(player - 1)]);
    tutorial->ChangeTutorialStatus(148);
    modeUI->overlay.Show(136);
    modeUI->overlay.TapThrough();
    ReportingPlayer& seat = Reporting(kLocal);
    auto card = std::make_shared<::Artifice>(EArtifice::Steal);
    seat.Hold(card);
    seat.Wait();
    logic->ChangeStatus(S::CellAction);
    ASSERT_TRUE(RunUntil([&] { return !tutorial->GetLessonTargets().empty(); }));
    EXPECT_EQ(tutorial->GetLessonTargets(), std::vector<int>{1}) << "the lesson's own target";
    EXPECT_TRUE(card->IsEnable());
    EXPECT_EQ(card->GetLimitTargetIndex(), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(Panels, TutorialSecondLesson,
                         ::testing::Values(PanelCase{{0, 1, 2}, 2}, PanelCase{{2, 0, 1}, 2},
                                           PanelCase{{1, 2, 0}, 3}));

}  // namespace
