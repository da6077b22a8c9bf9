// The tutorial rules around the step script: the first step by overlay type, the skip question, the end
// of a tutorial with its completion question, and the skip as the way out of a step that never ends.
#include "Common/Classes/Game/Logic/Modes/TutorialRig.h"
#include "Common/Classes/Game/Scene/GameLogicFactory.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Engine/Platform/UserDefault.h"

namespace {

using namespace modestest;
using A = FakeSinglePlay::Answer;

struct StartCase {
    int overlayType;
    int step;
};

class TutorialStart : public TutorialRig, public ::testing::WithParamInterface<StartCase> {};

TEST_P(TutorialStart, TheFirstStepFollowsTheOverlayType) {
    MakeTutorial(GetParam().overlayType);
    ASSERT_TRUE(RunUntil([&] { return !tutorial->GetStepHistory().empty(); }));
    EXPECT_EQ(tutorial->GetStepHistory().front(), GetParam().step);
    EXPECT_TRUE(modeUI->overlay.loaded) << "the overlay is loaded with the opening";
}

INSTANTIATE_TEST_SUITE_P(Types, TutorialStart,
                         ::testing::Values(StartCase{0, 0}, StartCase{43, 39}, StartCase{79, 112},
                                           StartCase{88, 135}, StartCase{5, 0}, StartCase{-1, 0}));

TEST_F(TutorialRig, TheSkipQuestionCancelledLetsTheMatchGoOnAndMayBeAskedAgain) {
    MakeTutorial(88, 1004);
    Guided();
    ASSERT_TRUE(RunToStatus(S::DiceAction));
    const int step = tutorial->GetTutorialStatus();
    modeUI->skipRequested = true;
    modeSession.exitAsked = true;
    Frame();
    ASSERT_TRUE(tutorial->IsSkipQuestionOpen());
    ASSERT_NE(modeUI->OpenNotice(), nullptr);
    EXPECT_EQ(modeUI->OpenNotice()->kind, TutorialGameLogic::kSkipNotice);
    // The match stands still while the question is open: a throw reply is not taken.
    DiceReply(Walk(0, 2));
    Frames(20);
    EXPECT_EQ(logic->GetStatus(), S::DiceAction);
    EXPECT_EQ(logic->GetDiceReply(), nullptr);
    modeUI->OpenNotice()->Answer(false);
    EXPECT_FALSE(tutorial->IsSkipQuestionOpen());
    EXPECT_FALSE(modeUI->skipRequested);
    EXPECT_FALSE(modeSession.exitAsked);
    ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() != S::DiceAction; }));
    EXPECT_EQ(tutorial->GetTutorialStatus(), step);
    EXPECT_TRUE(session.scenes.empty());
    // Asked again later.
    modeUI->skipRequested = true;
    ASSERT_TRUE(RunUntil([&] { return tutorial->IsSkipQuestionOpen(); }));
    EXPECT_EQ(modeUI->notices.size(), 2u);
}

TEST_F(TutorialRig, TheSkipQuestionConfirmedStoresTheStateAndLeavesForTheLobbyWithoutCompletion) {
    engine::UserDefault::getInstance().setIntegerForKey(TutorialGameLogic::kTutorialStateKey, 23);
    MakeTutorial(88, 1004);
    Guided();
    ASSERT_TRUE(RunToStatus(S::DiceAction));
    modeUI->skipRequested = true;
    Frame();
    ASSERT_NE(modeUI->OpenNotice(), nullptr);
    modeUI->OpenNotice()->Answer(true);
    Frames(2);
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey(TutorialGameLogic::kTutorialStateKey), -1);
    EXPECT_EQ(session.scenes, std::vector<int>{1});
    EXPECT_EQ(session.endGames, 1);
    EXPECT_EQ(service.Count("tutorial 4"), 0) << "a skipped tutorial is not recorded as finished";
    EXPECT_EQ(modeUI->overlay.type, -1) << "the overlay ended";
}

TEST_F(TutorialRig, ASkipRequestWhileAHelpOrPopUpIsOpenIsDropped) {
    MakeTutorial(0);
    // The winning conditions popup is open at the start.
    ASSERT_TRUE(RunToStatus(S::WinningRequirement));
    modeUI->skipRequested = true;
    modeSession.exitAsked = true;
    Frame();
    EXPECT_FALSE(tutorial->IsSkipQuestionOpen());
    EXPECT_FALSE(modeUI->skipRequested) << "dropped, not kept for later";
    EXPECT_FALSE(modeSession.exitAsked);
    EXPECT_TRUE(modeUI->notices.empty());
}

// A step whose condition never comes (here: the management popup never opens) holds the match, and the
// skip question is still the way out.
TEST_F(TutorialRig, AStepThatNeverEndsCanStillBeLeftByTheSkip) {
    MakeTutorial(0);
    ASSERT_TRUE(RunToStatus(S::DiceAction));
    tutorial->ChangeTutorialStatus(16);
    logic->ChangeStatus(S::CellAction);
    Frames(300);
    EXPECT_EQ(logic->GetStatus(), S::CellAction);
    EXPECT_EQ(tutorial->GetTutorialStatus(), 16);
    modeUI->skipRequested = true;
    Frame();
    ASSERT_NE(modeUI->OpenNotice(), nullptr);
    modeUI->OpenNotice()->Answer(true);
    Frames(2);
    EXPECT_EQ(session.scenes, std::vector<int>{1});
}

// The end of a tutorial: a fresh login, then the completion request; a failure asks whether to try
// again, one question at a time.
TEST_F(TutorialRig, OneCompletionQuestionAtATimeAndEachFailedRetryAsksAgain) {
    service.plan["login"] = {A::Fail, A::Ok};
    service.plan["tutorial"] = {A::Lost, A::Fail};
    MakeTutorial(43, 1002);
    Guided();
    ASSERT_TRUE(RunToStatus(S::DiceAction));
    logic->Finish();
    ASSERT_TRUE(RunUntil([&] { return modeUI->OpenNotice() != nullptr; }));
    EXPECT_EQ(modeUI->OpenNotice()->kind, TutorialGameLogic::kRetryNotice);
    EXPECT_TRUE(modeSession.exitAsked) << "the overlay holds while the question is open";
    Frames(100);
    EXPECT_EQ(tutorial->GetQuestionsShown(), 1) << "no second question while the first is open";
    modeUI->OpenNotice()->Answer(true);  // the login again: it succeeds; the completion is lost
    ASSERT_TRUE(RunUntil([&] { return modeUI->OpenNotice() != nullptr; }, 3000));
    EXPECT_EQ(tutorial->GetQuestionsShown(), 2);
    EXPECT_EQ(service.Count("tutorial 2"), 1);
    modeUI->OpenNotice()->Answer(true);  // tried again: the login, then the completion fails
    ASSERT_TRUE(RunUntil([&] { return modeUI->OpenNotice() != nullptr; }));
    EXPECT_EQ(tutorial->GetQuestionsShown(), 3);
    EXPECT_EQ(service.Count("tutorial 2"), 2);
    EXPECT_TRUE(session.scenes.empty());
    modeUI->OpenNotice()->Answer(false);  // declined: the login scene, not recorded
    Frames(2);
    EXPECT_EQ(session.scenes, std::vector<int>{3});
    EXPECT_FALSE(service.tutorialStarted);
    EXPECT_FALSE(service.tutorialProgress);
    EXPECT_FALSE(modeSession.exitAsked);
}

TEST_F(TutorialRig, ARecordedTutorialLeavesForTheLobby) {
    MakeTutorial(79, 1003);
    ASSERT_TRUE(RunToStatus(S::DiceAction));
    logic->Finish();
    ASSERT_TRUE(RunUntil([&] { return !session.scenes.empty(); }));
    EXPECT_EQ(session.scenes, std::vector<int>{1});
    EXPECT_EQ(service.Count("login"), 1);
    EXPECT_EQ(service.Count("tutorial 3"), 1);
    EXPECT_TRUE(modeUI->notices.empty());
    EXPECT_FALSE(modeUI->spinning);
    EXPECT_EQ(tutorial->GetTutorialStatus(), TutorialGameLogic::kNoStep);
}

// The session's factory makes the tutorial rules with the overlay at the tutorial's own type, whether
// or not the start of the tutorial set it; a type already running keeps its place.
TEST_F(TutorialRig, TheSessionsFactoryStartsTheTutorialsOverlayType) {
    const int types[] = {0, 43, 79, 88};
    for (int i = 0; i < 4; ++i) {
        SystemTutorialUI::Finish();
        session.gameId = 1001 + i;
        auto rules = MakeGameLogic(IGameSession::EGameType::Tutorial, &set);
        EXPECT_NE(std::dynamic_pointer_cast<TutorialGameLogic>(rules), nullptr);
        EXPECT_EQ(SystemTutorialUI::_tutorialType, types[i]) << session.gameId;
    }
    SystemTutorialUI::Start(79);
    SystemTutorialUI::_step = 2;
    session.gameId = 1003;
    MakeGameLogic(IGameSession::EGameType::Tutorial, &set);
    EXPECT_EQ(SystemTutorialUI::_step, 2);
    SystemTutorialUI::Finish();
}

}  // namespace
