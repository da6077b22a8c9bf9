// The end of a single-player stage: the finish steps as a transition table (every step with a way out:
// a refused or lost reply, a declined question, a failed extension), the turn limit with its warnings and
// its paid extension, and the faults mended on the way.
#include <filesystem>
#include <fstream>

#include "Common/Classes/Game/Logic/Modes/ScenarioRig.h"
#include "Common/Classes/Manager/TextManager.h"

namespace {

using namespace modestest;
using K = ScenarioGameLogic::EWinningType;
using A = FakeSinglePlay::Answer;
using EWinning = GamePlayingData::EWinning;

// Seconds turned into frames at 45 a second. The cast cuts off a fraction of a frame, and the two
// added frames make up for that and for the frame on which the wait begins or ends.
constexpr int kReplyWaitFrames = static_cast<int>(GameLogicBase::kReplyWaitSeconds * 45.0f) + 2;

// The three ways into the finish: both computer seats out, the local seat out, or the round past
// the stage's limit. The first two take the path of a bankruptcy; the last is the one that offers
// more rounds.
enum class Decided { LocalWins, LocalBankrupt, TurnLimit };

// One path through the finish: what the service answers, what the player answers, and what must be
// seen at the end. Fields are filled by position in the table, so a new field has to be added to
// each row in the same place.
struct FinishCase {
    const char* name;
    Decided decided;
    // Answers by request kind, in the order they are used. A kind left out succeeds, so a row
    // names just the requests that go wrong and any retry after them.
    std::map<std::string, std::vector<A>> plan;
    // One answer is needed for each question that opens: a question beyond the list fails the
    // test. What cancelling means depends on the step: leaving the match, doing without the
    // reward, or declining more rounds.
    std::vector<bool> cancels;  // the answers to the questions in order: true cancels
    // Set against the service's price of 10: 9 is one short, 10 is exactly enough, and 50 keeps
    // gold out of the matter.
    int gold;
    int playsToday;
    // The whole history in order, with repeats: a retried login reads 1, 2, 1. A step entered
    // twice or left out fails the comparison even when the match ends the same way.
    std::vector<int> steps;  // the finish steps taken
    // Also -1 for the extended case, where the match goes on and there is no result to look at.
    int resultKind;          // -1: the match was left without its result
    bool won;
    int rewardRequests;
    bool extended;  // ten more rounds and the match goes on
};

class ScenarioFinish : public ScenarioRig, public ::testing::WithParamInterface<FinishCase> {
public:
    // Brings a fresh stage with a limit of ten rounds to its first throw, then forces the chosen
    // end. The service must be planned before this call, since the finish starts inside it.
    void Decide(Decided decided) {
        MakeScenario(Stage({}, 10));
        ASSERT_TRUE(RunToStatus(S::DiceAction));
        switch (decided) {
            case Decided::LocalWins:
                // With seats 2 and 3 out, the local seat 1 is the last one alive. Bankrupt by
                // itself does not end the match here; the check that follows finds the winner and
                // starts the finish.
                Bankrupt(2);
                Bankrupt(3);
                logic->CheckGameFinish(false);
                break;
            case Decided::LocalBankrupt:
                Bankrupt(1);
                logic->CheckGameFinish(false);
                break;
            case Decided::TurnLimit:
                // Round 11 is the first one past the limit of ten. The limit is noticed at the
                // hand-over to the next turn, so setting the round is not enough without the
                // ReadyForNext below.
                mf.match->GetGameStatus().SetRound(11);
                logic->ReadyForNext();
                break;
        }
    }
    // Frames until the match was left or went on, answering each question a few frames after it opened.
    void RunTheEnd(std::vector<bool> cancels) {
        // answered is the place in the list of planned answers; openFor counts the frames the
        // present question has been open.
        std::size_t answered = 0;
        int openFor = 0;
        for (int frame = 0; frame < 6000; ++frame) {
            // A scene change means the match was left. Otherwise any status outside the two finish
            // ones means it was extended and is being played again. Both are looked at before the
            // next frame, so an end already reached runs no further.
            if (!session.scenes.empty()) return;
            if (logic->GetStatus() != S::CheckGameFinish && logic->GetStatus() != S::End) return;
            if (auto question = modeUI->OpenQuestion()) {
                // The question is left open for two frames and answered on the third, so the rules
                // also have to hold still while the player thinks. The count then goes back to 0
                // to give the next question the same time.
                if (++openFor == 3) {
                    // This check stands before the read of cancels, which would otherwise run past
                    // its end. On failure it returns from this function, which is possible because
                    // the function returns void.
                    ASSERT_LT(answered, cancels.size()) << "a question nobody planned to answer";
                    question->Answer(cancels[answered++]);
                    openFor = 0;
                }
            }
            Frame();
        }
        // The bound turns a step without a way out into a failure instead of an endless loop. It
        // has to stay longer than the longest path, one that sits out a lost reply.
        FAIL() << "the end did not come within 6000 frames";
    }
};

// Plays one row of the table from the decision to the end, then compares the steps, the requests
// and what the player was shown.
TEST_P(ScenarioFinish, EveryStepHasAWayOut) {
    const FinishCase& c = GetParam();
    service.gold = c.gold;
    service.plays = c.playsToday;
    // Rows hold plain vectors so that they are easy to write; the service takes answers off the
    // front, so each list is copied into a queue.
    for (const auto& [kind, answers] : c.plan)
        service.plan[kind] = std::deque<A>(answers.begin(), answers.end());
    Decide(c.decided);
    RunTheEnd(c.cancels);
    EXPECT_EQ(scenario->GetFinishStepHistory(), c.steps);
    // The fake logs the stage number with the request, and the rig's stage is number 7. Sent
    // requests are counted, not granted ones: a refusal followed by a retry gives 2.
    EXPECT_EQ(service.Count("reward 7"), c.rewardRequests);
    EXPECT_FALSE(modeUI->spinning) << "the spinner is stopped whatever the way out";
    // An extended match must show no trace of an ending: no scene change, no result popup, and ten
    // extra turns on the limit. The checks after this block are for a match that was left, hence
    // the return.
    if (c.extended) {
        EXPECT_TRUE(session.scenes.empty());
        EXPECT_EQ(mf.match->GetGameStatus().GetExtraTurns(), 10);
        EXPECT_NE(logic->GetStatus(), S::CheckGameFinish);
        EXPECT_EQ(modeUI->Count(46), 0);
        return;
    }
    // The comparison with the whole list also rules out a second scene change, and the count below
    // a second end of the match.
    EXPECT_EQ(session.scenes, std::vector<int>{1}) << "back to the lobby";
    EXPECT_EQ(session.endGames, 1);
    // Popup kind 46 is the result. A row with -1 must not show it at all, which is how leaving
    // after a failed login differs from a defeat.
    if (c.resultKind < 0) {
        EXPECT_EQ(modeUI->Count(46), 0) << "left without the result";
    } else {
        EXPECT_EQ(modeUI->Count(46), 1);
        EXPECT_EQ(modeUI->resultKind, c.resultKind);
        EXPECT_EQ(modeUI->resultWon, c.won);
    }
}

// After a bankruptcy, a failed login leads from 1 to the question at 2, and a failed reward from 3
// to 4; accepting goes back, cancelling leaves at 2 and goes on to 11 at 4. At the turn limit, a
// failed login leads from 5 to 6, and 7 is the offer. Too little gold goes from 7 to 9, a failed
// payment from 8 to 9, and both end by 3 and 11. Step 3 there sends no reward request, as the
// match is lost.
INSTANTIATE_TEST_SUITE_P(Steps, ScenarioFinish,
                         ::testing::Values(FinishCase{"WonLoggedInRewarded",
                                                      Decided::LocalWins,
                                                      {},
                                                      {},
                                                      0,
                                                      0,
                                                      {0, 1, 3, 11},
                                                      K::Bankruptcy,
                                                      true,
                                                      1,
                                                      false},
                                           FinishCase{"LoginRefusedAndLeft",
                                                      Decided::LocalWins,
                                                      {{"login", {A::Fail}}},
                                                      {true},
                                                      0,
                                                      0,
                                                      {0, 1, 2},
                                                      -1,
                                                      false,
                                                      0,
                                                      false},
                                           FinishCase{"LoginRefusedThenRetried",
                                                      Decided::LocalWins,
                                                      {{"login", {A::Fail, A::Ok}}},
                                                      {false},
                                                      0,
                                                      0,
                                                      {0, 1, 2, 1, 3, 11},
                                                      K::Bankruptcy,
                                                      true,
                                                      1,
                                                      false},
                                           FinishCase{"LoginLostAndLeft",
                                                      Decided::LocalWins,
                                                      {{"login", {A::Lost}}},
                                                      {true},
                                                      0,
                                                      0,
                                                      {0, 1, 2},
                                                      -1,
                                                      false,
                                                      0,
                                                      false},
                                           FinishCase{"RewardRefusedEndsWithoutIt",
                                                      Decided::LocalWins,
                                                      {{"reward", {A::Fail}}},
                                                      {true},
                                                      0,
                                                      0,
                                                      {0, 1, 3, 4, 11},
                                                      K::Bankruptcy,
                                                      true,
                                                      1,
                                                      false},
                                           FinishCase{"RewardRefusedThenRetried",
                                                      Decided::LocalWins,
                                                      {{"reward", {A::Fail, A::Ok}}},
                                                      {false},
                                                      0,
                                                      0,
                                                      {0, 1, 3, 4, 3, 11},
                                                      K::Bankruptcy,
                                                      true,
                                                      2,
                                                      false},
                                           FinishCase{"RewardLostEndsWithoutIt",
                                                      Decided::LocalWins,
                                                      {{"reward", {A::Lost}}},
                                                      {true},
                                                      0,
                                                      0,
                                                      {0, 1, 3, 4, 11},
                                                      K::Bankruptcy,
                                                      true,
                                                      1,
                                                      false},
                                           FinishCase{"ALossByBankruptcyAsksNoReward",
                                                      Decided::LocalBankrupt,
                                                      {},
                                                      {},
                                                      0,
                                                      0,
                                                      {0, 1, 11},
                                                      K::Bankruptcy,
                                                      false,
                                                      0,
                                                      false},
                                           FinishCase{"NoRewardAtTheDaysLimit",
                                                      Decided::LocalWins,
                                                      {},
                                                      {},
                                                      0,
                                                      5,
                                                      {0, 1, 11},
                                                      K::Bankruptcy,
                                                      true,
                                                      0,
                                                      false},
                                           FinishCase{"MoreRoundsDeclined",
                                                      Decided::TurnLimit,
                                                      {},
                                                      {true},
                                                      50,
                                                      0,
                                                      {3, 5, 7, 3, 11},
                                                      K::Turn,
                                                      false,
                                                      0,
                                                      false},
                                           FinishCase{"MoreRoundsWithoutGold",
                                                      Decided::TurnLimit,
                                                      {},
                                                      {false},
                                                      9,
                                                      0,
                                                      {3, 5, 7, 9, 3, 11},
                                                      K::Turn,
                                                      false,
                                                      0,
                                                      false},
                                           FinishCase{"MoreRoundsForExactlyThePrice",
                                                      Decided::TurnLimit,
                                                      {},
                                                      {false},
                                                      10,
                                                      0,
                                                      {3, 5, 7, 8, 11},
                                                      -1,
                                                      false,
                                                      0,
                                                      true},
                                           FinishCase{"MoreRoundsRefused",
                                                      Decided::TurnLimit,
                                                      {{"retry", {A::Fail}}},
                                                      {false},
                                                      50,
                                                      0,
                                                      {3, 5, 7, 8, 9, 3, 11},
                                                      K::Turn,
                                                      false,
                                                      0,
                                                      false},
                                           FinishCase{"MoreRoundsLost",
                                                      Decided::TurnLimit,
                                                      {{"retry", {A::Lost}}},
                                                      {false},
                                                      50,
                                                      0,
                                                      {3, 5, 7, 8, 9, 3, 11},
                                                      K::Turn,
                                                      false,
                                                      0,
                                                      false},
                                           FinishCase{"TurnLoginRefusedAndDeclined",
                                                      Decided::TurnLimit,
                                                      {{"login", {A::Fail}}},
                                                      {true},
                                                      50,
                                                      0,
                                                      {3, 5, 6, 3, 11},
                                                      K::Turn,
                                                      false,
                                                      0,
                                                      false},
                                           FinishCase{"TurnLoginRefusedThenRetried",
                                                      Decided::TurnLimit,
                                                      {{"login", {A::Fail, A::Ok}}},
                                                      {false, true},
                                                      50,
                                                      0,
                                                      {3, 5, 6, 5, 7, 3, 11},
                                                      K::Turn,
                                                      false,
                                                      0,
                                                      false}),
                         [](const ::testing::TestParamInfo<FinishCase>& info) {
                             // The name becomes part of the test's own name, so it must be unique
                             // in the table and made of letters and digits, without spaces.
                             return std::string(info.param.name);
                         });

// A request's wait ends only on that request's own reply: the login that succeeded before it does not
// end the reward's wait, which gives up after its time limit.
TEST_F(ScenarioRig, AStaleReplyDoesNotEndTheWaitForAnotherRequest) {
    // The login has no plan and so succeeds. That leaves a finished ticket behind while the
    // reward's ticket stays Pending, which is the mix this test needs.
    service.plan["reward"] = {A::Lost};
    MakeScenario(Stage({}));
    ASSERT_TRUE(RunToStatus(S::DiceAction));
    Bankrupt(2);
    Bankrupt(3);
    logic->CheckGameFinish(false);
    ASSERT_TRUE(RunUntil([&] { return scenario->GetFinishStep() == ScenarioGameLogic::kFinishRewardWait; }));
    // Ten frames short of the limit the wait must still hold, with neither a result nor a question
    // shown. A wait ended by the old login reply would have moved on long before.
    Frames(kReplyWaitFrames - 10);
    EXPECT_EQ(scenario->GetFinishStep(), ScenarioGameLogic::kFinishRewardWait);
    EXPECT_EQ(modeUI->Count(46), 0);
    EXPECT_EQ(modeUI->OpenQuestion(), nullptr);
    // Twenty more frames end ten past the limit, a margin wide enough that the exact frame of
    // giving up does not matter.
    Frames(20);
    EXPECT_EQ(scenario->GetFinishStep(), ScenarioGameLogic::kFinishRewardRetry);
    ASSERT_NE(modeUI->OpenQuestion(), nullptr) << "the lost reply is a failure: the retry question";
}

// A limit of ten rounds: the warnings at rounds 6 and 10 show 5 and 1 rounds left, round 11 is won by
// the first computer seat by player index and the extension is offered; ten more rounds move the
// warnings and the limit.
TEST_F(ScenarioRig, TenRoundsWarnAtSixAndTenAndTheFirstComputerWinsAtEleven) {
    // Well above the price of 10, so the offer made at round 11 can be accepted.
    service.gold = 100;
    // The lead also makes the winner check below tell something: seat 3 holds more, yet seat 2
    // must win at the limit, so the standing plays no part in it.
    writer->AddPlayerMilitary(3, 5000);  // seat 3 leads: the warning is shown for it
    MakeScenario(Stage({}, 10));
    std::vector<std::pair<int, int>> warnings;  // (round, rounds left)
    // The round bound stops the loop if the limit fails to end the match; the checks after it then
    // report where play stood.
    while (mf.match->GetGameStatus().GetRound() <= 11 && logic->GetStatus() != S::CheckGameFinish) {
        // The alarms of the whole match pile up in one list, so the size before the turn marks
        // where this turn's own begin.
        const std::size_t before = ui.alarms.size();
        PlayTurn();
        for (std::size_t i = before; i < ui.alarms.size(); ++i) {
            // Other winning warnings may come up during play and are not counted here.
            if (ui.alarms[i].kind != EWinning::Turn) continue;
            EXPECT_EQ(ui.alarms[i].player, 3);
            warnings.emplace_back(mf.match->GetGameStatus().GetRound(), ui.alarms[i].count);
        }
    }
    // The count includes the round being played: with a limit of 10, round 6 leaves 10 - 6 + 1 = 5
    // and round 10 leaves 1. Comparing the whole list also proves that a round with several turns
    // warns once.
    EXPECT_EQ(warnings, (std::vector<std::pair<int, int>>{{6, 5}, {10, 1}}));
    ASSERT_EQ(logic->GetStatus(), S::CheckGameFinish);
    EXPECT_EQ(mf.match->GetGameStatus().GetRound(), 11);
    // Must stop the test here, because front() on an empty list is undefined.
    ASSERT_FALSE(logic->GetWinners().empty());
    EXPECT_EQ(logic->GetWinners().front(), 2) << "the first computer seat by player index";
    EXPECT_EQ(scenario->GetWinningKind(), K::Turn);
    // The offer does not open at once: the finish first goes through its login, so the test runs
    // frames until a question is there.
    ASSERT_TRUE(RunUntil([&] { return modeUI->OpenQuestion() != nullptr; }));
    // false means not cancelled, so the extension is accepted and the retry request goes out.
    modeUI->OpenQuestion()->Answer(false);
    ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() != S::CheckGameFinish; }));
    EXPECT_EQ(mf.match->GetGameStatus().GetExtraTurns(), 10);
    EXPECT_EQ(service.gold, 100) << "the server takes the price, not the device";
    EXPECT_EQ(service.Count("retry"), 1);
    // Emptied so that the second list holds the warnings of the added rounds alone.
    warnings.clear();
    // The same loop with everything ten rounds later: the limit is now 20, so 16 leaves 5, 20
    // leaves 1, and round 21 is the first past it.
    while (mf.match->GetGameStatus().GetRound() <= 21 && logic->GetStatus() != S::CheckGameFinish) {
        const std::size_t before = ui.alarms.size();
        PlayTurn();
        for (std::size_t i = before; i < ui.alarms.size(); ++i) {
            if (ui.alarms[i].kind == EWinning::Turn)
                warnings.emplace_back(mf.match->GetGameStatus().GetRound(), ui.alarms[i].count);
        }
    }
    EXPECT_EQ(warnings, (std::vector<std::pair<int, int>>{{16, 5}, {20, 1}}));
    EXPECT_EQ(mf.match->GetGameStatus().GetRound(), 21);
    EXPECT_EQ(logic->GetStatus(), S::CheckGameFinish) << "the new limit ends the match again";
}

// The offer's text comes from the patchable table: it is a format taken through the checked formatter.
TEST_F(ScenarioRig, ThePatchableOfferTextIsFormattedSafely) {
    // The table is written under the harness's writable folder, in the subfolder of the language
    // that is loaded below.
    const std::string folder = harness.writableDir() + "strings/";
    std::filesystem::create_directories(folder + "eng");
    // The text asks for more values than an offer has and holds %n, which in printf writes to
    // memory. The unnamed stream is destroyed at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(folder + "eng/systext.json")
        << R"({"scenario_answer_addturn": "Gold %s left %n%d of %s%s%s"})";
    ASSERT_TRUE(
        TextManager::Instance()->InitializeFromJSON(folder.c_str(), "systext.json", NOTIONAL_ENG, false));
    // A number that does not occur in the format itself, so finding it in the question proves that
    // the first %s was filled with the gold.
    service.gold = 1234;
    MakeScenario(Stage({}, 10));
    ASSERT_TRUE(RunToStatus(S::DiceAction));
    // Goes straight to the first round past the limit, as the turn-limit cases of the table do,
    // since the offer's text is all that matters here.
    mf.match->GetGameStatus().SetRound(11);
    logic->ReadyForNext();
    ASSERT_TRUE(RunUntil([&] { return modeUI->OpenQuestion() != nullptr; }));
    const std::string text = modeUI->OpenQuestion()->text;
    EXPECT_NE(text.find("1234"), std::string::npos) << text;
    // The question must open at all, which shows that the surplus conversions did no harm, and %n
    // must come through as plain characters.
    EXPECT_NE(text.find("%n"), std::string::npos) << "a conversion that would write is shown as text";
    // The text manager is shared by the whole process; dropping it keeps this test's table from
    // reaching later tests.
    TextManager::DestroyInstance();
}

// The exit question answers on "NoticePopUpUI", which every notice dialog posts on: only the answer to
// the exit question leaves the match.
TEST_F(ScenarioRig, OnlyTheExitQuestionsAnswerLeavesTheMatch) {
    MakeScenario(Stage({}));
    ASSERT_TRUE(RunToStatus(S::DiceAction));
    auto post = [](const char* value) {
        engine::NotificationCenter::getInstance().postNotification("NoticePopUpUI",
                                                                   engine::String::create(value));
    };
    // With scenarioExitAsked still false this answer belongs to no exit question, and the match
    // must go on.
    post("1");  // another dialog's OK
    Frames(2);
    EXPECT_TRUE(session.scenes.empty());
    // Raised by hand in place of opening the exit question; from here on, an answer on the shared
    // name is meant for the stage.
    modeSession.scenarioExitAsked = true;
    // The values seen on this name are "0", "1" for OK and "2" for a refusal. After "0" and "2"
    // the match must still be running and the flag must be down.
    post("0");  // the question shown
    post("2");  // declined
    Frames(2);
    EXPECT_TRUE(session.scenes.empty());
    EXPECT_FALSE(modeSession.scenarioExitAsked);
    // The refusal took the flag down, so it has to be raised again; without it the "1" below would
    // be ignored like the first one.
    modeSession.scenarioExitAsked = true;
    post("1");
    Frames(2);
    EXPECT_EQ(logic->GetStatus(), S::CheckGameFinish) << "leaving ends the match as lost";
    EXPECT_FALSE(modeSession.scenarioExitAsked);
    // Leaving runs through the finish steps and does not jump to the lobby, so the scene change
    // comes some frames after the answer.
    ASSERT_TRUE(RunUntil([&] { return !session.scenes.empty(); }));
    EXPECT_EQ(session.scenes, std::vector<int>{1});
    EXPECT_EQ(modeUI->Count(46), 1) << "the result of a defeat, as after any loss";
    EXPECT_FALSE(modeUI->resultWon);
    EXPECT_EQ(service.Count("reward 7"), 0) << "no reward for a stage left";
}

// A stage left by its player counts as lost: he is ranked last, after the others in their standing,
// whatever he held; the end runs as after a bankrupt loss (no interlude, the login, the defeat).
TEST_F(ScenarioRig, AStageLeftByItsPlayerIsLostWithTheLeaverRankedLast) {
    MakeScenario(Stage({}));
    ASSERT_TRUE(RunToStatus(S::DiceAction));
    // By standing alone this seat would be ranked first, so finding it last shows that leaving
    // outweighs what it holds.
    mf.match->GetPlayerData_NConst(kLocal)->SetTotalMilitary(900000);  // the richest seat leaves
    modeSession.scenarioExitAsked = true;
    engine::NotificationCenter::getInstance().postNotification("NoticePopUpUI", engine::String::create("1"));
    Frames(2);
    // The kind is Left and not Bankruptcy, though the path is the same; the result popup below is
    // given this kind as well.
    EXPECT_EQ(scenario->GetWinningKind(), K::Left);
    EXPECT_EQ(scenario->GetLeaver(), kLocal);
    ASSERT_FALSE(logic->GetWinners().empty());
    EXPECT_EQ(logic->GetWinners().back(), kLocal);
    // Every seat in the turn order must be in the ranking: the leaver is moved to its end, and
    // nobody is dropped.
    EXPECT_EQ(logic->GetWinners().size(), mf.match->GetGameStatus().GetTurnOrder().size());
    ASSERT_TRUE(RunUntil([&] { return !session.scenes.empty(); }));
    // Kind 39 is the interlude popup made by ShowGameResultEvent. The login that follows is still
    // asked for, once, while the reward is not.
    EXPECT_EQ(modeUI->Count(39), 0) << "no interlude";
    EXPECT_EQ(modeUI->Count(46), 1);
    EXPECT_EQ(modeUI->resultKind, K::Left);
    EXPECT_FALSE(modeUI->resultWon);
    EXPECT_EQ(service.Count("login"), 1);
    EXPECT_EQ(service.Count("reward 7"), 0);
    EXPECT_EQ(session.endGames, 1);
}

// The stage's dice hint opens once, at the local player's first throw, and never again.
TEST_F(ScenarioRig, TheDiceHintShowsOnceAtTheLocalPlayersFirstThrow) {
    // Makes the hint due. The fake turns this back to true when the hint is shown, so a second
    // hint would mean that the rules did not ask whether it was done.
    modeUI->diceDone = false;
    // false keeps the match from starting, so the turn order can still be changed before Start is
    // called below.
    MakeScenario(Stage({}), false);
    // The order counts from 0, so 1 is the second seat. A computer then throws first, which shows
    // that the hint waits for the local player and not just for the first throw of the match.
    mf.match->GetGameStatus().SetCurrentOrder(1);  // seat 2 opens the round
    logic->Start();
    ASSERT_TRUE(RunToStatus(S::DiceAction));
    EXPECT_EQ(modeUI->Count(43), 0) << "not on a computer's throw";
    // Two turns, those of seats 2 and 3, bring the hand-over to the local seat.
    PlayTurn();
    PlayTurn();
    ASSERT_TRUE(RunUntil([&] { return logic->GetCurrentPlayer() == kLocal; }));
    EXPECT_EQ(modeUI->Count(43), 1);
    // The throw is held back while the hint is open: the status stays in the presentation and
    // reaches DiceAction once the popup has closed by itself.
    EXPECT_EQ(logic->GetStatus(), S::DicePresentation);
    ASSERT_TRUE(RunToStatus(S::DiceAction));
    // Three turns take the three seats once round, past the local player's first throw, and the
    // count must not have moved.
    for (int turn = 0; turn < 3; ++turn)
        PlayTurn();
    EXPECT_EQ(modeUI->Count(43), 1);
}

}  // namespace
