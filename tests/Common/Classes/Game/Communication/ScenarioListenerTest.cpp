// The stage and tutorial rules: weighted artifice draws, the third die, the weighted fortune die, the
// stage's empty finish, and the scripted tutorial throws by tutorial, round and seat.
#include "Common/Classes/Game/Communication/ScenarioListener.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Common/Classes/Game/Communication/TutorialListener.h"
#include "Common/Classes/Game/Logic/Battle.h"
#include "ListenerFakes.h"

namespace {

class FakeScenarioTables : public IScenarioTables {
public:
    std::map<int, ScenarioStageRows> stages;
    std::map<int, int> cups;
    // An unknown stage gives false and leaves the output row untouched, so the caller must test
    // the result before it uses the row. The call with stage 99 further down takes this path.
    bool GetStage(int stageId, ScenarioStageRows* out) const override {
        auto it = stages.find(stageId);
        if (it == stages.end()) return false;
        *out = it->second;
        return true;
    }
    // A cup without an entry counts as 0 and so gives no boost. The lookup uses find because
    // operator[] would insert an entry, which a const method cannot do.
    int GetCupValue(int cupId) const override {
        auto it = cups.find(cupId);
        return it == cups.end() ? 0 : it->second;
    }
};

// The shared ground for stage and tutorial tests: stage 7 with weights that add up to 100, and a
// fortune die row whose weights also add up to 100. A scripted draw from 0 to 99 can therefore be
// read straight off the running sums.
class ScenarioRulesTest : public LocalListenerTest {
protected:
    ScenarioRulesTest() {
        mf.AddSeat(4, 100);
        pieces.cells[4] = {C(7), C(6)};
        mf.match->GetPlayerData_NConst(1)->SetDiceID(2);
        mf.match->GetPlayerData_NConst(2)->SetDiceID(2);
        mf.match->GetPlayerData_NConst(1)->SetCup(5, 1);
        // Faces are numbered from 1 in the order of this list. Face 1 is the only OneMore face,
        // which the streak cases depend on. The running sums are 30, 60, 80, 90, 95 and 100.
        tables.dice.push_back(DiceRow(2, {{EFortune::OneMore, 30.0f},
                                          {EFortune::Draw, 30.0f},
                                          {EFortune::Draw, 20.0f},
                                          {EFortune::Draw, 10.0f},
                                          {EFortune::Artifice, 5.0f},
                                          {EFortune::Draw, 5.0f}}));
        tables.dice.back().cupBoostFace = 5;
        ScenarioStageRows& stage = stages.stages[7];
        // A row other than 0 switches the third die on. Setting it to 0 makes the human player use
        // the weighted fortune die like the others.
        stage.thirdDiceRow = 3;
        // Draws 0 to 9 give face 1, 10 to 29 give face 3 and 30 to 99 give face 6. Faces 2, 4 and
        // 5 have no weight and are passed over.
        stage.thirdDice = {10.0f, 0.0f, 20.0f, 0.0f, 0.0f, 70.0f};
        // Position 0 stands for artifice 1, so the human player gets artifice 2 for draws 0 to 29
        // and artifice 4 for 30 to 99. The computer row splits evenly between artifices 1 and 2.
        stage.humanArtifice = {0.0f, 30.0f, 0.0f, 70.0f};
        stage.computerArtifice = {50.0f, 50.0f};
        // The callback makes seat 1 the human player. Seats 2 and 3 are judged by the computer's
        // chances.
        scenario = std::make_unique<ScenarioListener>(&comm, MakeContext(), &stages, [] { return 1; });
    }

    FakeScenarioTables stages;
    std::unique_ptr<ScenarioListener> scenario;
};

TEST_F(ScenarioRulesTest, ArtificeIndexFollowsTheSeatsChances) {
    struct Case {
        int player;
        long draw;
        int index;
    };
    // The draws sit on both sides of each boundary: 29 and 30 for the human player, 49 and 50 for
    // a computer seat. Seat 3 with draw 99 shows that the computer row is not tied to seat 2.
    const std::vector<Case> cases = {
        {1, 0, 2}, {1, 29, 2}, {1, 30, 4}, {1, 99, 4}, {2, 49, 1}, {2, 50, 2}, {3, 99, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << " draw " << c.draw);
        Draws({c.draw});
        EXPECT_EQ(scenario->GenerateArtificeIndex(7, c.player), c.index);
        // An empty queue proves that the choice took its one draw. A skipped draw would shift the
        // later values of a whole throw.
        EXPECT_TRUE(rnd.draws.empty());
    }
    Draws({13});  // a stage without chances falls back to a uniform artifice
    // Stage 99 has no row, so the draw is folded into 1 to 5: 13 % 5 is 3, plus 1 gives artifice
    // 4.
    EXPECT_EQ(scenario->GenerateArtificeIndex(99, 1), 13 % 5 + 1);
}

TEST_F(ScenarioRulesTest, ThirdDieWeightsAndCupBoost) {
    struct Case {
        const char* name;
        int cupValue;
        int streak;
        std::vector<long> draws;
        int face;
    };
    // Without a streak or a cup, draw 9 would still be face 1. At streak 3 the weight of face 1
    // drops out, so face 3 starts at 0 and takes the 9. At streak 2 its 10 becomes 1, which leaves
    // draw 0 alone on face 1. The plain weights end at draw 99, so the 100 in the cup case needs
    // the larger total.
    const std::vector<Case> cases = {
        {"first face", 0, 0, {5}, 1},
        {"a running sum boundary", 0, 0, {10}, 3},
        {"last face", 0, 0, {99}, 6},
        {"the cup raises the boosted face", 1000, 0, {100}, 6},
        {"onemore left out at streak 3", 0, 3, {9}, 3},
        {"onemore a tenth at streak 2", 0, 2, {0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stages.cups[5] = c.cupValue;
        // The streak lives in the listener and a generated face can change it, so every case sets
        // it afresh instead of inheriting the one before.
        scenario->SetOneMoreStreak(c.streak);
        Draws(c.draws);
        EXPECT_EQ(scenario->GenerateThirdDiceOption(7, 2, 5), c.face);
        EXPECT_TRUE(rnd.draws.empty());
    }
}

TEST_F(ScenarioRulesTest, ThirdDieBelowOneFallsBackToAUniformFace) {
    // The weights add up to 0.5, too little for a whole-number draw, so the listener has to pick
    // evenly among the six faces. The kinds still come from die row 2, where face 1 is OneMore.
    stages.stages[7].thirdDice = {0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    Draws({0, 6, 3});  // face 1 (onemore) and again face 1 are skipped, then face 4
    EXPECT_EQ(scenario->GenerateThirdDiceOption(7, 2, 5), 4);
    // The accepted face 4 is a Draw face, so the streak ends at 0. The two rejected OneMore faces
    // must not count towards it.
    EXPECT_EQ(scenario->GetOneMoreStreak(), 0);
    EXPECT_TRUE(rnd.draws.empty());

    // With all six kinds set to OneMore the fallback could reject faces for ever. It has to notice
    // this before it draws, and it answers 0, which is not a valid face.
    for (int& kind : tables.dice.back().faceKind)
        kind = EFortune::OneMore;
    EXPECT_EQ(scenario->GenerateThirdDiceOption(7, 2, 5), 0);  // no face to fall back on, no endless draw
    EXPECT_TRUE(rnd.draws.empty());
}

TEST_F(ScenarioRulesTest, WeightedFaceWithoutWeightDoesNotDivideByZero) {
    // Both weights are 0, so the total cannot serve as the range of the draw. The draw of 1 must
    // still lead to a real face, here face 2.
    _FORTUNEDICE_DATA row = DiceRow(9, {{EFortune::Draw, 0.0f}, {EFortune::Movement, 0.0f}});
    Draws({1});
    EXPECT_EQ(scenario->GenerateWeightedFace(row), 2);
    Draws({50});  // the weighted row of seat 2: total 100, roll 51
    // Face 1 covers rolls 1 to 30 and face 2 rolls 31 to 60, so 51 lands on face 2.
    EXPECT_EQ(scenario->GenerateWeightedFace(tables.dice.back()), 2);
}

TEST_F(ScenarioRulesTest, DiceUseTheThirdDieOnlyForTheHumanPlayer) {
    struct Case {
        const char* name;
        int player;
        bool perfect;
        std::vector<long> draws;  // artifice, dice, face roll, variant, hint check
        int dice1, dice2, face, artifice, value;
    };
    // In the first row draw 30 gives artifice 4, 2 and 3 become dice 3 and 4, and 99 on the third
    // die gives face 6. In the second, 45 on the weighted die is roll 46, hence face 2; the third
    // die would have given 6. Without a perfect stop no face is rolled, so the list is one draw
    // shorter, the face is 0 and the value is -1.
    const std::vector<Case> cases = {
        {"human, third die", 1, true, {30, 2, 3, 99, 1, 100}, 3, 4, 6, 4, 0},
        {"computer, weighted die", 2, true, {0, 0, 0, 45, 0, 100}, 1, 1, 2, 1, 0},
        {"no perfect stop", 1, false, {0, 5, 5, 0, 100}, 6, 6, 0, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The board collects steps across throws, so it is cleared to make the later emptiness
        // check speak for this throw alone.
        board.moveSteps.clear();
        Draws(c.draws);
        scenario->DiceNumber(c.player, c.perfect, 0, 0);
        auto dice = One<DiceNumberReplyData>(EReply::DiceNumber);
        ASSERT_NE(dice, nullptr);
        EXPECT_EQ(dice->dice1, c.dice1);
        EXPECT_EQ(dice->dice2, c.dice2);
        EXPECT_EQ(dice->fortuneFace, c.face);
        EXPECT_EQ(dice->nextArtificeIndex, c.artifice);
        EXPECT_EQ(dice->fortuneValue, c.value);
        EXPECT_TRUE(dice->path.empty());  // the turn walks the throw itself
        EXPECT_EQ(dice->laps, 0);
        EXPECT_TRUE(board.moveSteps.empty());
        EXPECT_TRUE(rnd.draws.empty());
    }

    // With this lord the listener walks the throw itself and reports the cells. Draws 2 and 3
    // become dice 3 and 4, so the path has seven cells, and that walk completes no lap.
    SetLord(1, lapLord);
    Draws({30, 2, 3, 1, 100});
    scenario->DiceNumber(1, false, 0, 0);
    auto walked = One<DiceNumberReplyData>(EReply::DiceNumber);
    ASSERT_NE(walked, nullptr);
    EXPECT_EQ(walked->path.size(), 7u);
    EXPECT_EQ(walked->laps, 0);
}

TEST_F(ScenarioRulesTest, WithoutAThirdDieEverybodyUsesTheWeightedDie) {
    // The third die's weights stay filled in, so the row number alone decides. Draw 45 would be
    // face 6 on the third die but is face 2 on the weighted one.
    stages.stages[7].thirdDiceRow = 0;
    Draws({30, 0, 0, 45, 0, 100});
    scenario->DiceNumber(1, true, 0, 0);
    auto dice = One<DiceNumberReplyData>(EReply::DiceNumber);
    ASSERT_NE(dice, nullptr);
    EXPECT_EQ(dice->fortuneFace, 2);
}

TEST_F(ScenarioRulesTest, FinishIsLeftToTheStage) {
    // The stage decides who has won, so the reply is only a signal with winner kind 0 and no
    // ranking. It must not use up random numbers either.
    scenario->WaitForGameFinish();
    auto finish = One<GameFinishData>(EReply::GameFinish);
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->winnerKind, 0);
    EXPECT_TRUE(finish->ranking.empty());
    EXPECT_EQ(rnd.drawsTaken, 0);
}

// --- Tutorials: user id 1, so seats 1-4 are P, C1, C2, C3 ---

class TutorialRulesTest : public ScenarioRulesTest {
protected:
    // The base constructor has already run and given seats 1 and 2 die 2, so all four seats are
    // moved to die 3 here. The scripted faces then have known effects.
    TutorialRulesTest() {
        for (int player = 3; player <= 4; ++player)
            mf.match->GetPlayerData_NConst(player)->SetDiceID(3);
        mf.match->GetPlayerData_NConst(1)->SetDiceID(3);
        mf.match->GetPlayerData_NConst(2)->SetDiceID(3);
        // Only face 5 walks; every other face is a draw, so an applied fortune gives value 0.
        tables.dice.push_back(DiceRow(3, {{EFortune::Draw, 1.0f},
                                          {EFortune::Draw, 1.0f},
                                          {EFortune::Draw, 1.0f},
                                          {EFortune::Draw, 1.0f},
                                          {EFortune::Artifice, 1.0f},
                                          {EFortune::Draw, 1.0f}}));
        // The walk of face 5 covers this distance. That is where the 20 steps in the table of
        // throws come from, in place of the sum of the dice.
        board.shopDistance = 20;
        // The second callback captures the fixture and reads the presentation value when it is
        // called, so a test can change it after the listener has been built.
        tutorial = std::make_unique<TutorialListener>(
            &comm, MakeContext(), [] { return 1; }, [this] { return presentation; });
    }
    std::unique_ptr<TutorialListener> tutorial;
    int presentation = 0;
};

// Each row fixes one scripted throw and its whole reply. Perfect-stop rows often pair with a plain
// row for the same seat and round, which shows what the perfect stop adds.
TEST_F(TutorialRulesTest, ScriptedThrowsByTutorialRoundAndSeat) {
    struct Case {
        int tutorial, round, player;
        bool perfect;
        int dice1, dice2, face, card, value, artifice, variant, steps;
    };
    constexpr int kSame = -1;  // the artifice index stays as it was
    // In tutorial 2, round 1, seat 1 throws 1 and 5 and walks 6 steps with value -1. With a
    // perfect stop the same dice get face 5 and value 0, and the walk is 20. Rounds outside the
    // script, such as round 9 of tutorial 1, fall back to dice 1 and 1 and keep the artifice
    // index.
    const std::vector<Case> cases = {
        {1, 1, 1, true, 2, 5, 0, 0, -1, 1, 0, 7},
        {1, 4, 1, false, 3, 2, 0, 0, -1, 1, 1, 5},
        {1, 5, 3, false, 5, 5, 0, 0, -1, 1, 0, 10},
        {2, 1, 1, false, 1, 5, 0, 1, -1, 1, 0, 6},
        {2, 1, 1, true, 1, 5, 5, 1, 0, 1, 0, 20},
        {2, 1, 2, false, 5, 4, 4, 2, 0, 1, 0, 9},  // round 1 applies its fortune without a perfect stop
        {2, 2, 2, true, 1, 1, 0, 1, -1, 1, 0, 2},
        {2, 2, 1, false, 4, 6, 0, 1, -1, 1, 0, 10},
        {2, 4, 2, true, 0, 0, 0, 0, -1, kSame, 0, 0},
        {3, 4, 3, false, 4, 4, 0, 1, -1, 5, 0, 8},
        {3, 5, 1, true, 1, 1, 5, 1, 0, 1, 0, 20},
        {3, 2, 4, false, 1, 1, 0, 1, -1, 1, 0, 2},
        {4, 2, 1, false, 5, 4, 0, 1, -1, 10, 0, 9},
        {4, 2, 1, true, 5, 4, 5, 1, 0, 10, 0, 20},
        {4, 4, 1, false, 6, 6, 0, 1, -1, 7, 0, 12},
        {4, 5, 1, false, 6, 6, 0, 1, -1, 12, 0, 12},
        {4, 3, 3, false, 2, 4, 0, 1, -1, 1, 0, 6},
        {4, 1, 4, false, 0, 0, 0, 0, -1, kSame, 0, 0},
        {4, 6, 1, true, 1, 1, 0, 0, -1, kSame, 0, 2},
        {1, 9, 2, false, 1, 1, 0, 0, -1, kSame, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "T" << c.tutorial << " R" << c.round << " seat " << c.player
                                        << (c.perfect ? " perfect" : ""));
        // Game ids run on from the first tutorial's id, so tutorial 1 is the first id itself and
        // tutorial 4 is three above it.
        gameId = TutorialListener::kFirstTutorialGameId + c.tutorial - 1;
        mf.match->GetGameStatus().SetRound(c.round);
        board.moveSteps.clear();
        // The throw may overwrite the index, so it has to be read beforehand for the rows that
        // expect no change.
        const int before = tutorial->GetNextArtificeIndex();
        tutorial->DiceNumber(c.player, c.perfect, 0, 0);
        auto dice = One<DiceNumberReplyData>(EReply::DiceNumber);
        ASSERT_NE(dice, nullptr);
        EXPECT_EQ(dice->dice1, c.dice1);
        EXPECT_EQ(dice->dice2, c.dice2);
        EXPECT_EQ(dice->fortuneFace, c.face);
        EXPECT_EQ(dice->fortuneCard, c.card);
        EXPECT_EQ(dice->fortuneValue, c.value);
        EXPECT_EQ(dice->fortuneTarget, 0);
        EXPECT_EQ(dice->nextArtificeIndex, c.artifice == kSame ? before : c.artifice);
        EXPECT_EQ(dice->variant, c.variant);
        EXPECT_EQ(dice->tollArtifice, 0);
        // The board is asked exactly once even for dice 0 and 0, where the entry is 0 steps. The
        // assertion also guards the index access below.
        ASSERT_EQ(board.moveSteps.size(), 1u);
        EXPECT_EQ(board.moveSteps[0], c.steps);
    }
    // A tutorial must play the same way each time, so no throw in the table may touch the random
    // source.
    EXPECT_EQ(rnd.drawsTaken, 0);
}

TEST_F(TutorialRulesTest, ThirdComputerSeatAlternatesInTutorialThreeRoundOne) {
    gameId = 1003;
    mf.match->GetGameStatus().SetRound(1);
    struct Expect {
        int dice1, dice2, face;
    };
    // This seat switches between two throws on every call: 2 and 3 with face 3, then 4 and 4
    // without a face. Face 3 appears although no perfect stop is reported. Four calls show that
    // the pair repeats.
    const std::vector<Expect> expected = {{2, 3, 3}, {4, 4, 0}, {2, 3, 3}, {4, 4, 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        tutorial->DiceNumber(4, false, 0, 0);
        auto dice = One<DiceNumberReplyData>(EReply::DiceNumber);
        ASSERT_NE(dice, nullptr);
        EXPECT_EQ(dice->dice1, expected[i].dice1);
        EXPECT_EQ(dice->dice2, expected[i].dice2);
        EXPECT_EQ(dice->fortuneFace, expected[i].face);
    }
    tutorial->DiceNumber(4, false, 0, 0);  // third throw of the pair: 2, 3
    // The reply of this extra throw is taken away so that the next lookup finds the replay's
    // reply.
    Take();
    tutorial->Activate();  // a replayed tutorial starts at the first branch
    EXPECT_EQ(tutorial->GetAlternation(), 0);
    tutorial->DiceNumber(4, false, 0, 0);
    auto replay = One<DiceNumberReplyData>(EReply::DiceNumber);
    ASSERT_NE(replay, nullptr);
    // Without the reset in Activate this would be the second throw of the pair, and the first die
    // would show 4.
    EXPECT_EQ(replay->dice1, 2);
}

TEST_F(TutorialRulesTest, OutsideATutorialTheThrowIsRefused) {
    // Game 7 is not a tutorial, so there is no script to follow. The second half uses a valid
    // tutorial with seat 9, so that refusal comes from the seat.
    gameId = 7;
    tutorial->DiceNumber(1, false, 0, 0);
    EXPECT_NE(One<CancelReplyData>(EReply::Cancel), nullptr);
    gameId = 1002;
    tutorial->DiceNumber(9, false, 0, 0);
    EXPECT_NE(One<CancelReplyData>(EReply::Cancel), nullptr);
}

TEST_F(TutorialRulesTest, ScriptedDuelAlwaysEndsWithAnAttackerLoss) {
    gameId = 1003;
    const GameFortressData* f101 = mf.match->GetFortressData(101);
    struct Case {
        int presentation;
        int result;
        std::vector<int> blows;
        int toll;
    };
    // The reply's result is 0 either way; a loss shows in the whole tax paid.
    for (const Case& c : {Case{5, 0, {8, 1, 11}, f101->GetTax()}, Case{0, 0, {}, 0}}) {
        SCOPED_TRACE(c.presentation);
        presentation = c.presentation;
        // The zeros are a supply for whatever the duel draws. How many are used is not checked,
        // since the two presentations may differ.
        Draws(std::vector<long>(20, 0));
        // A battle takes two calls: the attacker opens it with his general, then the defender
        // names his. The result is read after the second one.
        tutorial->Battle(EBattle::ManToMan, 1, 0, 101);
        tutorial->Nomination(EBattle::ManToMan, 2, 0, 101);
        auto duel = One<ManToManBattleResultReplyData>(EReply::ManToManBattleResult);
        ASSERT_NE(duel, nullptr);
        EXPECT_EQ(duel->result, c.result);
        // The blows are scripted for presentation 5. For the other value the case makes no claim
        // about them, so its empty list is not compared.
        if (c.presentation == 5) {
            EXPECT_EQ(duel->blows, c.blows);
        }
        EXPECT_EQ(duel->toll, c.toll);
        // Both cases count from 1000 soldiers although the first one reports a full tax. The
        // listener reports the new strength but does not write it into the match.
        EXPECT_EQ(duel->attackerMilitary, 1000 - c.toll);
        EXPECT_EQ(duel->attackerHpLoss, 40);
        EXPECT_EQ(duel->defenderHpLoss, 25);
        EXPECT_EQ(duel->attackerPower, 80);
        EXPECT_EQ(duel->defenderPower, 50);
        EXPECT_EQ(duel->undefended, 0);
        EXPECT_EQ(tutorial->GetBattleAttacker(), 1);
    }
    // A poor attacker still owes the whole tax (the state writer pays the defender what he had).
    presentation = 5;
    mf.match->GetPlayerData_NConst(1)->SetMilitary(3);
    // Guards the setup: if the tax were 3 or less, the attacker could pay it and the case would
    // prove nothing.
    ASSERT_GT(f101->GetTax(), 3);
    Draws(std::vector<long>(20, 0));
    tutorial->Battle(EBattle::ManToMan, 1, 0, 101);
    tutorial->Nomination(EBattle::ManToMan, 2, 0, 101);
    auto poor = One<ManToManBattleResultReplyData>(EReply::ManToManBattleResult);
    ASSERT_NE(poor, nullptr);
    EXPECT_EQ(poor->result, 0);
    EXPECT_EQ(poor->toll, f101->GetTax());
    // The reported strength goes below zero by what he cannot pay and is not cut off at 0.
    EXPECT_EQ(poor->attackerMilitary, 3 - f101->GetTax());
}

TEST_F(TutorialRulesTest, SecondTutorialSiegesFollowTheScript) {
    gameId = TutorialListener::kSiegeTutorialGameId;
    mf.AddGeneral(3, 31, 70, 40, 100);
    mf.match->GetFortressData_NConst(101)->AddMilitary(5000);
    struct Case {
        const char* name;
        int round, attacker, soldiers;
        int result, damage, rounds;
        std::vector<int> losses;
    };
    // In round 2 the losses are 3 times 17000, or 51000. With 40000 soldiers the total is capped
    // at 39500, which leaves 500, but the round losses keep their scripted values and no longer
    // add up to it.
    const std::vector<Case> cases = {
        {"C2 in round 2", 2, 3, 60000, 1, 51000, 3, {17000, 17000, 17000}},
        {"C2 in round 2 with fewer soldiers", 2, 3, 40000, 1, 39500, 3, {17000, 17000, 17000}},
        // Round 3: the human player's sieges take 3 scripted rounds, then 1, then 3 again; one that would
        // cost all his soldiers leaves him 500 (the split then ends in the first round).
        {"the human player keeps 500", 3, 1, 600, 1, 100, 1, {100}},
        {"the next one takes a single round", 3, 1, 100000, 1, 1770, 1, {1770}},
        {"then three again", 3, 1, 100000, 1, 5312, 3, {1770, 1770, 1772}},
    };
    // The cases share one listener and must run in this order, because the human player's sieges
    // in round 3 switch between the long and the short script.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mf.match->GetGameStatus().SetRound(c.round);
        mf.match->GetPlayerData_NConst(c.attacker)->SetMilitary(c.soldiers);
        Draws(std::vector<long>(20, 0));
        tutorial->Battle(EBattle::Siege, c.attacker, 0, 101);
        tutorial->Nomination(EBattle::Siege, 2, 0, 101);
        auto siege = One<SiegeBattleResultReplyData>(EReply::SiegeBattleResult);
        ASSERT_NE(siege, nullptr);
        EXPECT_EQ(siege->result, c.result);
        EXPECT_EQ(siege->attackerLoss, c.damage);
        EXPECT_EQ(siege->attackerMilitary, c.soldiers - c.damage);
        EXPECT_EQ(siege->rounds, c.rounds);
        EXPECT_EQ(siege->roundLosses, c.losses);
        // The extra is 30 percent of the attacker's loss with the fraction dropped: 5312 gives
        // 1593.6 and so 1593.
        EXPECT_EQ(siege->extra, static_cast<int>(c.damage * 0.3));
        EXPECT_EQ(siege->defenderMilitary, 200);  // the fortress's soldiers are not returned to him
        EXPECT_EQ(siege->attackerHpLoss, 40);
        EXPECT_EQ(siege->defenderHpLoss, 25);
    }
    // The counter moved once for each of the human player's three sieges. The two by seat 3 left
    // it alone.
    EXPECT_EQ(tutorial->GetAlternation(), 3);
}

TEST_F(TutorialRulesTest, OtherSiegesUseThePlainFormula) {
    gameId = 1004;
    mf.match->GetGameStatus().SetRound(3);
    Draws(std::vector<long>(20, 0));
    // A separate battle object works out the expected result, so the test follows the plain
    // formula instead of fixed numbers. Its arguments must match what the listener reads from the
    // fixture.
    CBattle plain;
    int damage = 0;
    int rounds = 0;
    int extra = 0;
    std::vector<int> losses;
    const int result =
        plain.SiegeBattle(80, 100, 1000, 0, 60, 100, 150, 0, 1, &damage, &rounds, &losses, &extra);
    // The first calculation may have used up some draws. Refilling the queue gives the listener
    // the same random sequence.
    Draws(std::vector<long>(20, 0));
    tutorial->Battle(EBattle::Siege, 1, 0, 101);
    tutorial->Nomination(EBattle::Siege, 2, 0, 101);
    auto siege = One<SiegeBattleResultReplyData>(EReply::SiegeBattleResult);
    ASSERT_NE(siege, nullptr);
    EXPECT_EQ(siege->result, result);
    EXPECT_EQ(siege->attackerLoss, damage);
    EXPECT_EQ(siege->rounds, rounds);
    EXPECT_EQ(siege->roundLosses, losses);
    // The listener reports 30 percent of the damage here as well, so the formula's own extra value
    // is not what gets compared.
    EXPECT_EQ(siege->extra, static_cast<int>(damage * 0.3));
    // A siege outside the script must not advance the counter that picks the long or the short
    // one.
    EXPECT_EQ(tutorial->GetAlternation(), 0);
}

TEST_F(TutorialRulesTest, TutorialBattleWithoutADefendingGeneralIsRefused) {
    gameId = 1002;
    Draws({});
    tutorial->Battle(EBattle::Siege, 1, 0, 101);
    // The -1 means that the defender names no general. A tutorial battle cannot go on without one
    // and ends in a Cancel reply.
    tutorial->Nomination(EBattle::Siege, 2, -1, 101);
    EXPECT_NE(One<CancelReplyData>(EReply::Cancel), nullptr);
    // Here a general is named, yet the Normal kind of battle is refused all the same; sieges and
    // duels with general 0 go through.
    tutorial->Battle(EBattle::Normal, 1, 0, 101);
    tutorial->Nomination(EBattle::Normal, 2, 0, 101);
    EXPECT_NE(One<CancelReplyData>(EReply::Cancel), nullptr);
}

}  // namespace
