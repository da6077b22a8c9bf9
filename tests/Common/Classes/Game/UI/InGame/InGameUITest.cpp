// The match HUD: the soldier count, the ranking, the toll show, warnings and loss marks, the pulse, the
// end button and back key, the popup-open flag and its timers, and the volcano's timeline.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

#include "Common/Classes/Game/Models/GamePlayers.h"
#include "Common/Classes/Game/Models/Map/MapVolcano.h"
#include "Common/Classes/Game/UI/InGame/InGameEmoticon.h"
#include "Common/Classes/Game/UI/InGame/InGameUISpeech.h"
#include "Common/Classes/Game/UI/InGame/InGameUiItemUse.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Text.h"
#include "Common/Classes/Game/UI/PopUp/TwoButtonPopUp.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "HudTestFixture.h"

namespace {

using hud_test::FakeHudSession;
using hud_test::HudMatchTest;

// The notice dialogs in the play layer.
std::vector<NoticePopUpUI*> Notices(engine::Node* layer) {
    // Looks at direct children only, in child order. The result is a snapshot of raw pointers, so
    // a test asks again after a notice has closed.
    std::vector<NoticePopUpUI*> out;
    for (engine::Node* child : layer->getChildren())
        if (auto* notice = dynamic_cast<NoticePopUpUI*>(child)) out.push_back(notice);
    return out;
}

// Whether the node is drawn: it and every node above it are visible.
bool OnScreen(const engine::Node* node) {
    // Walks up to the root, because a node can be flagged visible under a hidden parent. Position
    // and opacity do not count, and a null node yields true since the loop never runs.
    for (; node != nullptr; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------------
// The soldier count

struct CountCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    int change;
};

// Each case moves the soldiers of player 2, who sits at UI position 0, away from the 5,000 every
// seat starts with.
class SoldierCountTest : public HudMatchTest, public ::testing::WithParamInterface<CountCase> {};

// A change counts in 20 steps of a twentieth of it, at least one soldier in its direction, never past the
// true value, and the true value shows on the step after the twentieth.
TEST_P(SoldierCountTest, StepsTowardTheTrueValueAndEndOnIt) {
    // The first update only arms the count and still shows the old number. Updates 2 to 21 show
    // the twenty steps and update 22 ends it. For +1000 the step is 50: 5,050 on update 2, 6,000
    // on update 21. For -1010 the step is -50: 4,000 on update 21, then the missing 10 arrive with
    // 3,990 on update 22.
    ASSERT_NE(MakeHud(), nullptr);
    const int start = 5000;
    const int target = start + GetParam().change;
    session_.Player(2).SetMilitary(target);
    // Integer division drops the remainder toward zero, so a change smaller than 20 gives no step
    // at all and is raised to one soldier in its direction. Without that, +5 would stand still
    // until the last update.
    int step = GetParam().change / 20;
    if (step == 0) step = GetParam().change > 0 ? 1 : -1;
    for (int call = 1; call <= 22; ++call) {
        hud_->updatePlayer(false);
        int expected = start;
        if (call >= 2 && call <= 21) {
            expected = start + step * (call - 1);
            // Clamps in the direction of the change. With +5 the target 5,005 is reached on update
            // 6 and held there; with +19 update 20 shows 5,019 and update 21 must not show 5,020.
            expected = GetParam().change > 0 ? std::min(expected, target) : std::max(expected, target);
        }
        if (call == 22) expected = target;
        ASSERT_EQ(hud_->GetShownMilitary(0), expected) << "call " << call;
        // The count is still running on update 21 even when the number has already arrived; the
        // flag drops on update 22.
        EXPECT_EQ(hud_->IsCounting(0), call < 22) << "call " << call;
    }
    // Panel takes a player index while GetShownMilitary and IsCounting take a UI position: player
    // 2 is position 0, and position 1 is player 3, whose soldiers were not touched.
    EXPECT_EQ(Panel(2)->GetMilitaryLabel()->getString(), IntToStringComma(target));
    EXPECT_EQ(hud_->GetShownMilitary(1), start) << "the other seats did not count";
}

// The values cover an even split, a change below 20 in both directions, a negative change with a
// remainder, and the largest change that still moves by single soldiers.
INSTANTIATE_TEST_SUITE_P(Changes, SoldierCountTest,
                         ::testing::Values(CountCase{"plus1000", 1000}, CountCase{"plus5", 5},
                                           CountCase{"minus5", -5}, CountCase{"minus1010", -1010},
                                           CountCase{"plus19", 19}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudMatchTest, AnImmediateUpdateEndsTheCountOnTheTrueValue) {
    // Player 3 sits at position 1. The first update arms the count and the second shows its first
    // step of 100 (2,000 / 20), so the immediate update arrives in the middle of a count and has
    // to cut it off.
    ASSERT_NE(MakeHud(), nullptr);
    session_.Player(3).SetMilitary(7000);
    hud_->updatePlayer(false);
    hud_->updatePlayer(false);
    ASSERT_TRUE(hud_->IsCounting(1));
    hud_->updatePlayer(true);
    EXPECT_FALSE(hud_->IsCounting(1));
    EXPECT_EQ(hud_->GetShownMilitary(1), 7000);
    EXPECT_EQ(Panel(3)->GetMilitaryLabel()->getString(), "7,000");
}

// Nothing counts while a toll shows; the next update after it starts the count.
TEST_F(HudMatchTest, TheCountWaitsForTheTollToEnd) {
    // 4,400 is 5,000 less the toll of 600. The five updates made during the toll must not even arm
    // the count, so the first update after it arms and the second shows the first step of -30,
    // which is 4,970.
    ASSERT_NE(MakeHud(), nullptr);
    hud_->showPayTax(2, 3, 600, 1);
    session_.Player(2).SetMilitary(4400);
    for (int i = 0; i < 5; ++i)
        hud_->updatePlayer(false);
    EXPECT_EQ(hud_->GetShownMilitary(0), 5000);
    EXPECT_FALSE(hud_->IsCounting(0));
    // The limit is 225 steps, covering the timelines of both seats; a toll that never ends fails
    // here rather than hanging the test.
    ASSERT_TRUE(harness_.stepUntil([this]() { return hud_->IsPayTaxFinished(); }, 45 * 5));
    hud_->updatePlayer(false);
    EXPECT_TRUE(hud_->IsCounting(0));
    hud_->updatePlayer(false);
    EXPECT_EQ(hud_->GetShownMilitary(0), 5000 - 30);
}

TEST_F(HudMatchTest, ABankruptSeatShowsDeadAndItsTotalStays) {
    ASSERT_NE(MakeHud(), nullptr);
    // The soldiers go to zero before the bankruptcy is updated. One ordinary update is then
    // enough: a living seat would only arm a count and still show 5,000, a dead one shows 0 at
    // once and does not count.
    session_.Player(4).SetMilitary(0);
    session_.Player(4).UpdateBankruptcy();
    hud_->updatePlayer(false);
    EXPECT_EQ(Panel(4)->GetMilitaryLabel()->getString(), "0");
    EXPECT_FALSE(Panel(4)->GetRankLabel()->isVisible());
    EXPECT_FALSE(hud_->IsCounting(3));
}

// ---------------------------------------------------------------------------------------------------
// The ranking

struct RankCase {
    const char* name;
    // Both arrays are indexed by place in the turn order, not by player number: index 0 is player
    // 2 and index 2 is player 1.
    int totals[4];  // of players 2, 3, 1, 4 (the turn order)
    int ranks[4];   // their ranks
};

// Each case sets all four totals at once and reads the ranks after one immediate update.
class RankingTest : public HudMatchTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(RankingTest, RanksByTotalWithTiesInTurnOrder) {
    ASSERT_NE(MakeHud(), nullptr);
    // Mirrors the turn order the fixture builds and must change with it, or the expected ranks
    // land on the wrong seats. In "lastTwoTied" players 1 and 4 both hold 900; player 1 moves
    // earlier and ranks 1, player 4 ranks 2, then player 2 with 100 and player 3 with 50.
    const int players[4] = {2, 3, 1, 4};
    for (int i = 0; i < 4; ++i)
        session_.Player(players[i]).SetTotalMilitary(GetParam().totals[i]);
    hud_->updatePlayer(true);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Panel(players[i])->GetRankLabel()->getString(), std::to_string(GetParam().ranks[i]))
            << "player " << players[i];
}

// The cases cover a tie of everyone, which must give the turn order itself, a complete reversal,
// and ties at the top between neighbours and between the two ends of the turn order.
INSTANTIATE_TEST_SUITE_P(Totals, RankingTest,
                         ::testing::Values(RankCase{"allEqual", {100, 100, 100, 100}, {1, 2, 3, 4}},
                                           RankCase{"reverse", {100, 200, 300, 400}, {4, 3, 2, 1}},
                                           RankCase{"lastTwoTied", {100, 50, 900, 900}, {3, 4, 1, 2}},
                                           RankCase{"firstAndLastTied", {700, 300, 500, 700}, {1, 4, 3, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// The toll

struct TollCase {
    // Payer and receiver are player indexes, while the timelines and the poles follow UI
    // positions. Positions 0 and 1 use Player1 and Player2, but position 2 uses Player4 and
    // position 3 uses Player3, so the number in a timeline's name is neither the player index nor
    // simply the position plus one.
    int payer;
    int receiver;
    const char* give;
    const char* get;
    // Which pole and board are tinted depends on the pair of positions and on the role. Positions
    // 0 and 1 give with pole 0 and board 0 and get with pole 1 and board 1; positions 2 and 3 give
    // with pole 2 and board 1 and get with pole 3 and board 0.
    int giveStick;  // tinted with the payer's main colour
    int giveBoard;
    int getStick;  // tinted with the receiver's
    int getBoard;
};

// Across the cases each of the four seats pays once and receives once.
class TollTest : public HudMatchTest, public ::testing::WithParamInterface<TollCase> {};

// The payer's timeline by his UI position, then the receiver's; the toll is done only after the last.
TEST_P(TollTest, RunsTheTimelinesOfBothSeatsAndIsDoneOnlyAfterTheLast) {
    const TollCase& c = GetParam();
    ASSERT_NE(MakeHud(), nullptr);
    // The giving half starts inside this call, so the state, the timeline and the payer's colours
    // can be checked before a frame has run.
    hud_->showPayTax(c.payer, c.receiver, 800, 3);
    EXPECT_EQ(hud_->GetTollState(), InGameUI::kTollGiving);
    EXPECT_EQ(Running(), c.give);
    EXPECT_FALSE(hud_->IsPayTaxFinished());
    EXPECT_TRUE(hud_->GetTaxSoldierNode()->isVisible());
    const engine::Color3B payerColour = HudColors::Main(session_.Player(c.payer).GetColor());
    EXPECT_EQ(hud_->GetStick(c.giveStick)->getColor(), payerColour);
    EXPECT_EQ(hud_->GetBoard(c.giveBoard)->getColor(), payerColour);

    // The receiver's half begins when the giving timeline ends. The toll must not report itself
    // finished in between, or the game would go on while the receiver's soldiers are still moving.
    ASSERT_TRUE(harness_.stepUntil([this]() { return hud_->GetTollState() == InGameUI::kTollGetting; }, 90));
    EXPECT_EQ(Running(), c.get);
    EXPECT_FALSE(hud_->IsPayTaxFinished());
    const engine::Color3B receiverColour = HudColors::Main(session_.Player(c.receiver).GetColor());
    EXPECT_EQ(hud_->GetStick(c.getStick)->getColor(), receiverColour);
    EXPECT_EQ(hud_->GetBoard(c.getBoard)->getColor(), receiverColour);
    // Visibility is checked up to the root here, since a tinted pole under a hidden parent would
    // pass the colour checks without being drawn.
    EXPECT_TRUE(OnScreen(hud_->GetStick(c.getStick)));
    EXPECT_TRUE(OnScreen(hud_->GetBoard(c.getBoard)));

    ASSERT_TRUE(harness_.stepUntil([this]() { return hud_->IsPayTaxFinished(); }, 90));
    EXPECT_EQ(hud_->GetTollState(), InGameUI::kTollIdle);
    EXPECT_FALSE(hud_->GetTaxSoldierNode()->isVisible());
    // One more frame runs before the poles and boards are checked, so that what is tested is the
    // screen after the toll and not the moment its timeline ended.
    harness_.step();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(OnScreen(hud_->GetStick(i))) << "pole " << i << " leaves the board with its toll";
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(OnScreen(hud_->GetBoard(i))) << "board " << i << " leaves the board with its toll";
    // The finished flag is a latch and not the same as being idle: it is down during the toll,
    // goes up when the last timeline ends, and stays up until this call takes it down.
    hud_->hidePayTax();
    EXPECT_FALSE(hud_->IsPayTaxFinished());
}

INSTANTIATE_TEST_SUITE_P(Seats, TollTest,
                         ::testing::Values(TollCase{2, 3, "Player1_Give", "Player2_Get", 0, 0, 1, 1},
                                           TollCase{3, 1, "Player2_Give", "Player4_Get", 0, 0, 3, 0},
                                           TollCase{1, 4, "Player4_Give", "Player3_Get", 2, 1, 3, 0},
                                           TollCase{4, 2, "Player3_Give", "Player1_Get", 2, 1, 1, 1}));

struct RowCase {
    int size;
    // Entry 0 is row 1. The rows fill from the middle outward, not from the top: size 0 shows row
    // 3, size 1 adds row 2, size 2 adds row 4 and size 3 shows all five.
    bool rows[5];
};

// The rows are set by showPayTax itself, so these cases need no frame to run.
class TollRowsTest : public HudMatchTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(TollRowsTest, ShowsTheSoldierRowsOfTheFortressSize) {
    ASSERT_NE(MakeHud(), nullptr);
    hud_->showPayTax(2, 3, 800, GetParam().size);
    for (int line = 1; line <= 5; ++line)
        EXPECT_EQ(hud_->GetTaxLine(line)->isVisible(), GetParam().rows[line - 1]) << "row " << line;
}

INSTANTIATE_TEST_SUITE_P(Sizes, TollRowsTest,
                         ::testing::Values(RowCase{0, {false, false, true, false, false}},
                                           RowCase{1, {false, true, true, false, false}},
                                           RowCase{2, {false, true, true, true, false}},
                                           RowCase{3, {true, true, true, true, true}}));

TEST_F(HudMatchTest, TheTollShowsWhatThePayerCanPayAndTheHelmetSoldiersOfItsLord) {
    ASSERT_NE(MakeHud(), nullptr);
    // The toll asks 900 of a player who holds 350, so the label must show the smaller number.
    session_.Player(4).SetMilitary(350);
    hud_->showPayTax(4, 2, 900, 0);
    EXPECT_EQ(hud_->GetTaxValueLabel()->getString(), "350");
    EXPECT_TRUE(hud_->GetTaxSoldierMeng(1)->isVisible()) << "lord of unique id 13";
    // The number in the frame name is the seat's colour plus one: player 4 has colour 3 and gets
    // soldier 4, and the receiver, player 2 with colour 1, gets soldier 2 once the getting half
    // starts.
    EXPECT_EQ(engine::testing::displayedFrameName(hud_->GetTaxSoldier(1)), "UI_sin_battle_soidier4_01.png");
    ASSERT_TRUE(harness_.stepUntil([this]() { return hud_->GetTollState() == InGameUI::kTollGetting; }, 90));
    // The same soldier nodes serve both halves, so the helmet shown for the payer has to be taken
    // off again when the receiver's half begins.
    EXPECT_FALSE(hud_->GetTaxSoldierMeng(1)->isVisible()) << "the receiver's lord has none";
    EXPECT_EQ(engine::testing::displayedFrameName(hud_->GetTaxSoldier(1)), "UI_sin_battle_soidier2_01.png");
}

// A timeline that replaces a running toll ends the toll when it ends, so the rules never wait for a
// timeline that can no longer end.
TEST_F(HudMatchTest, ATollInterruptedByTheVolcanoStillEnds) {
    ASSERT_NE(MakeHud(), nullptr);
    hud_->showPayTax(2, 3, 800, 1);
    // Five frames bring the toll into its giving half without ending it. The volcano then takes
    // over the running timeline, so the ending the toll was waiting for never comes and the end of
    // the volcano's timeline has to finish it.
    harness_.step(5);
    hud_->SetIngameVolcano();
    EXPECT_EQ(Running(), "InGameUI_Volcano");
    ASSERT_TRUE(harness_.stepUntil([this]() { return hud_->IsPayTaxFinished(); }, 90));
    EXPECT_EQ(hud_->GetTollState(), InGameUI::kTollIdle);
}

// ---------------------------------------------------------------------------------------------------
// Warnings and marks

struct AlarmCase {
    // The kind picks the text, and the texts use their values differently: kinds 1, 2, 3 and 7
    // name the player and both numbers, kind 4 the first number and then the player, kind 5 only
    // the second number, and kind 6 the second number before the first.
    int kind;
    const char* text;
};

// All cases pass the same arguments, player 3 with 2 and 5, so the expected texts differ only by
// kind.
class AlarmTest : public HudMatchTest, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(AlarmTest, FormatsTheKindsTextOnTheWarnedPanel) {
    ASSERT_NE(MakeHud(), nullptr);
    hud_->showAlarm(GetParam().kind, 3, 2, false, 5);
    // The warning appears on the panel of the player it is about. Player 3 at position 1 speaks
    // with the right-hand parts, while player 2 at position 0 uses the left-hand ones.
    InGameUISpeech* speech = Panel(3)->GetSpeech();
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(speech->GetKind(), InGameUISpeech::kWarning);
    EXPECT_EQ(speech->GetDuration(), 3.5f);
    EXPECT_EQ(speech->GetParts(InGameUISpeech::kRight).text->getString(), GetParam().text);
    // The end button is disabled as soon as the warning starts.
    EXPECT_FALSE(hud_->GetEndButton()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Kinds, AlarmTest,
                         ::testing::Values(AlarmCase{1, "Player3 holds 2 of 5 important fortresses!"},
                                           AlarmCase{2, "Player3 has united 2 of 5 neighbouring fortresses!"},
                                           AlarmCase{3, "Player3 holds 2 of 5 large fortresses!"},
                                           AlarmCase{4, "Rounds left: 2. Player3 leads the match!"},
                                           AlarmCase{5, "Defeat 5 players to win!"},
                                           AlarmCase{6, "Recruit 5 soldiers (2 gathered)"},
                                           AlarmCase{7, "Player3 holds 2 of 5 king fortresses!"}));

TEST_F(HudMatchTest, AnAlarmOfAnotherKindShowsNothing) {
    ASSERT_NE(MakeHud(), nullptr);
    // One value just below the range 1 to 7, one just above it and a negative one. The speech node
    // exists on the panel all the same, so its kind shows that nothing was started, and the end
    // button must stay enabled.
    for (int kind : {0, 8, -1})
        hud_->showAlarm(kind, 3, 2, false, 5);
    EXPECT_EQ(Panel(3)->GetSpeech()->GetKind(), InGameUISpeech::kIdleKind);
    EXPECT_TRUE(hud_->GetEndButton()->isEnabled());
}

// Warning texts come from the text table: a text with conversions it has no arguments for (or "%n")
// shows them as text instead of reading or writing memory.
TEST_F(HudMatchTest, AWarningTextWithStrayConversionsIsShownSafely) {
    // The test texts lie in the source tree, so this variable has to point at its root; without it
    // the test fails here instead of running on the shipped texts.
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // The search path has to be added before the texts are read, and the texts before the HUD
    // warns, since the warning takes its format from the table that is loaded then.
    engine::FileUtils::getInstance().addSearchPath(std::string(source) +
                                                   "/tests/Common/Classes/Game/UI/InGame/fixtures/");
    ASSERT_TRUE(TextManager::Instance()->InitializeFromJSON("strings/", "hostile.json", NOTIONAL_ENG, false));
    ASSERT_NE(MakeHud(), nullptr);
    hud_->showAlarm(1, 2, 3, false, 4);
    const std::string text = Panel(2)->GetSpeech()->GetParts(InGameUISpeech::kLeft).text->getString();
    // The name, 3 and 4 fill the conversions that have a value. "%n" is passed over without using
    // one up, and the conversions left when the values run out stay in the text as written.
    EXPECT_EQ(text, "Player2 %n 3 4 %s %d %.*s");
    // Kind 5 supplies a single number, so already the second conversion of its text is left
    // standing.
    hud_->showAlarm(5, 2, 3, false, 4);
    EXPECT_EQ(Panel(2)->GetSpeech()->GetParts(InGameUISpeech::kLeft).text->getString(), "4 %s");
}

struct LossCase {
    int kind;
    // Entry 0 is mark 1. Kind 1 shows the middle mark alone, kind 2 adds the third, kind 3 shows
    // all three and kind 4 none, so the number of marks does not follow from the kind beyond 3.
    bool marks[3];
};

// The loss is announced once for the whole HUD, and the marks of all four seats follow it.
class SiegeLossTest : public HudMatchTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(SiegeLossTest, SetsTheLossMarksOfEverySeat) {
    ASSERT_NE(MakeHud(), nullptr);
    hud_->SiegeBattleLose(GetParam().kind);
    for (int seat = 1; seat <= 4; ++seat)
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(hud_->GetLossMark(seat, n)->isVisible(), GetParam().marks[n - 1]) << seat << "_" << n;
    // The lost mark is a separate flag on a single panel. Player 2 is first in the turn order and
    // no test step has moved the turn, so the flag belongs on that panel, and kind 4 sets it too
    // although it shows no marks.
    EXPECT_TRUE(Panel(2)->IsSiegeLost()) << "the current player's panel";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SiegeLossTest,
                         ::testing::Values(LossCase{1, {false, true, false}},
                                           LossCase{2, {false, true, true}}, LossCase{3, {true, true, true}},
                                           LossCase{4, {false, false, false}}));

TEST_F(HudMatchTest, TheLossRowsTakeTheirSeatsColour) {
    ASSERT_NE(MakeHud(), nullptr);
    // The seat number is the UI position plus one. Seat 1 is player 2 with colour 1, hence soldier
    // 2; seat 3 is player 1 with colour 0, hence soldier 1. Soldiers 1 and 15 are checked so that
    // the tint is seen to reach along the row.
    EXPECT_EQ(engine::testing::displayedFrameName(hud_->GetLossSoldier(1, 1)),
              "UI_sin_battle_soidier2_01.png");
    EXPECT_EQ(engine::testing::displayedFrameName(hud_->GetLossSoldier(3, 15)),
              "UI_sin_battle_soidier1_01.png");
}

// ---------------------------------------------------------------------------------------------------
// The pulse

TEST_F(HudMatchTest, TotalsFadeInForTwoSecondsThenLowSeatsPulse) {
    // An online match is needed here: a scenario skips the fade-in and lets only the local seat
    // pulse.
    session_.gameType = 2;
    ASSERT_NE(MakeHud(), nullptr);
    session_.Player(3).SetMilitary(12000);
    hud_->updatePlayer(true);
    EXPECT_TRUE(hud_->IsFadeIn());
    // Just past the two seconds of the fade. The further 0.3 s give the pulse frames in which to
    // mark the seats.
    harness_.stepSeconds(2.1);
    EXPECT_FALSE(hud_->IsFadeIn());
    harness_.stepSeconds(0.3);
    EXPECT_TRUE(hud_->IsLowSoldier(0)) << "5,000 soldiers pulse";
    EXPECT_FALSE(hud_->IsLowSoldier(1)) << "12,000 do not";
    const engine::Color3B low = Panel(2)->GetMilitaryLabel()->getColor();
    // The pulse keeps red full and moves green and blue together, so the number swings between red
    // and white.
    EXPECT_EQ(low.r, 255);
    EXPECT_EQ(low.g, low.b);

    // The limit is exclusive: 9,999 pulses and 10,000 does not. The immediate update puts the
    // number on the panel without a count, and the frame after it lets the pulse look at the seat
    // again.
    session_.Player(3).SetMilitary(9999);
    hud_->updatePlayer(true);
    harness_.step();
    EXPECT_TRUE(hud_->IsLowSoldier(1)) << "falling to 9,999 starts the pulse";
    session_.Player(3).SetMilitary(10000);
    hud_->updatePlayer(true);
    harness_.step();
    EXPECT_FALSE(hud_->IsLowSoldier(1));
    // On leaving the pulse the label must get its resting colour back, otherwise it would keep
    // whatever shade the pulse had last given it.
    EXPECT_EQ(Panel(3)->GetMilitaryLabel()->getColor(), engine::Color3B(240, 175, 20));
}

TEST_F(HudMatchTest, InAScenarioOnlyTheLocalPlayerPulses) {
    session_.gameType = 1;
    ASSERT_NE(MakeHud(), nullptr);
    EXPECT_FALSE(hud_->IsFadeIn()) << "a scenario starts without the fade-in";
    harness_.stepSeconds(0.5);
    // All four seats hold 5,000, so the soldiers alone would make each of them pulse. Index 2 is
    // the position of player 1, the local one, and index 0 that of player 2, an AI.
    EXPECT_TRUE(hud_->IsLowSoldier(2));
    EXPECT_FALSE(hud_->IsLowSoldier(0));
}

TEST_F(HudMatchTest, NothingPulsesBeforeThePreGameStepIsDone) {
    session_.gameType = 1;
    // The scenario would otherwise let the local seat pulse within half a second, so a full second
    // at the resting value 1 shows that the pulse is held back and not merely late.
    session_.preGameDone = false;
    ASSERT_NE(MakeHud(), nullptr);
    harness_.stepSeconds(1.0);
    EXPECT_EQ(hud_->GetPulse(), 1.0f);
    EXPECT_FALSE(hud_->IsLowSoldier(2));
}

// ---------------------------------------------------------------------------------------------------
// The popup-open flag

TEST_F(HudMatchTest, PopUpCodesOpenAndCloseThePanelsToo) {
    ASSERT_NE(MakeHud(), nullptr);
    // The codes work in pairs: an even code opens a popup and the next odd one closes it, so "11"
    // closes what "10" opened. The panels keep a flag of their own and have to follow both.
    Post("PopUp", "10");
    EXPECT_TRUE(hud_->IsPopUpOpen());
    EXPECT_TRUE(Panel(1)->IsPopUpOpen());
    Post("PopUp", "11");
    EXPECT_FALSE(hud_->IsPopUpOpen());
    EXPECT_FALSE(Panel(1)->IsPopUpOpen());
    hud_->doNotification("40");
    // "1" is not the partner of "40"; it closes the popup regardless of the code that opened it.
    hud_->doNotification("1");
    EXPECT_FALSE(hud_->IsPopUpOpen()) << "the time-out close";
}

struct AlertCase {
    const char* code;
};

// The HUD keeps the open popups apart by code, which is what lets it forget one of them without
// touching the others.
class AlertTimerTest : public HudMatchTest, public ::testing::WithParamInterface<AlertCase> {};

// An alert that may leave without a close is forgotten 2 s later, but a popup still open stays open.
TEST_P(AlertTimerTest, ForgetsOnlyTheAlertAfterTwoSeconds) {
    ASSERT_NE(MakeHud(), nullptr);
    Post("PopUp", GetParam().code);
    // 1.8 s lies before the two-second limit and 2.1 s after it, so the test pins the time from
    // both sides without depending on a single frame.
    harness_.stepSeconds(1.8);
    EXPECT_TRUE(hud_->IsPopUpOpen());
    harness_.stepSeconds(0.3);
    EXPECT_FALSE(hud_->IsPopUpOpen());
    EXPECT_FALSE(Panel(1)->IsPopUpOpen());

    // With popup 40 open as well, the timer may drop only the alert. The close "41" then has to
    // empty the list; had the alert been kept, the HUD would still count as blocked after it.
    Post("PopUp", "40");
    Post("PopUp", GetParam().code);
    harness_.stepSeconds(2.5);
    EXPECT_TRUE(hud_->IsPopUpOpen()) << "popup 40 is still open";
    EXPECT_TRUE(Panel(1)->IsPopUpOpen());
    Post("PopUp", "41");
    EXPECT_FALSE(hud_->IsPopUpOpen());
}

// All three codes get the same two seconds.
INSTANTIATE_TEST_SUITE_P(Codes, AlertTimerTest,
                         ::testing::Values(AlertCase{"22"}, AlertCase{"24"}, AlertCase{"98"}));

// A popup leaves the list of open popups whichever way it closes: the two-button question announces its
// close on its own notification, an alert may close without a word. After it every button of the HUD
// works again: the condition button, a panel's character and toggle buttons, the back key and the end
// button.
struct ClosingCase {
    // Shown in the failure messages only. It contains spaces, so the test's own name is built from
    // the index of the case instead.
    const char* name;
    int kind;  // POPUP_TYPE
    // Runs on the popup once it is on the screen and may destroy it, so the popup must not be used
    // after this call.
    std::function<void(PopUpBase&)> close;
};

// A popup the HUD still believes open blocks its buttons for the rest of the match, which is why
// each way of closing is followed by the full round of buttons.
class PopUpClosingTest : public HudMatchTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(PopUpClosingTest, EveryButtonWorksAfterThePopUpHasGone) {
    const ClosingCase& c = GetParam();
    // A scenario has both the end button and the condition button, so all the controls can be
    // tried in one match.
    session_.gameType = 1;
    ASSERT_NE(MakeHud(), nullptr);
    harness_.stepSeconds(0.5);
    auto* popUp = dynamic_cast<PopUpBase*>(PopUpManager::Instance()->GetSpecificTypePopUp(c.kind, layer_));
    ASSERT_NE(popUp, nullptr) << c.name;
    // The two popups need different texts, so each cast fills its own kind and the other yields
    // null and is skipped.
    if (auto* question = dynamic_cast<TwoButtonPopUp*>(popUp)) question->SetPopUp(0, "Use the card?", 1);
    if (auto* alert = dynamic_cast<AlertPopUp_Text*>(popUp)) alert->SetPopUp_AlertText("A card", 60.0f);
    popUp->setParentWithDefaultPosition(layer_);
    harness_.step();
    // Checks first that the popup was noticed at all. Otherwise the checks after closing would
    // pass for a popup the HUD had never heard of.
    ASSERT_TRUE(hud_->IsPopUpOpen()) << c.name;
    ASSERT_TRUE(Panel(3)->IsPopUpOpen()) << c.name;
    c.close(*popUp);
    // Gives the HUD one frame to notice a popup that has gone without posting its own code.
    harness_.step();
    EXPECT_FALSE(hud_->IsPopUpOpen()) << c.name;
    EXPECT_FALSE(Panel(3)->IsPopUpOpen()) << c.name;

    hud_->onBtn_condition(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(session_.Count("ShowWinningCondition"), 1) << c.name;
    // Needs no closing afterwards: the fake session only records the request and still reports the
    // user information as closed, so the buttons tried next are not blocked by it.
    Panel(3)->onBtn_character(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(session_.Count("MakeUserInformation 3"), 1) << c.name;
    // The test compares with the state before the press rather than with a fixed one, so it does
    // not depend on how the panel starts.
    const int state = Panel(2)->GetState();
    Panel(2)->onBtn_Toggle(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_NE(Panel(2)->GetState(), state) << c.name;
    harness_.backKey();
    auto notices = Notices(layer_);
    ASSERT_EQ(notices.size(), 1u) << c.name << ": the back key asks as the end button does";
    // The question of the back key has to be gone before the end button is pressed. Only then does
    // the single notice found at the end belong to the end button, and the frame in between lets
    // it leave the layer.
    notices[0]->onBtn_cancel(nullptr, engine::control_event::kTouchUpInside);
    harness_.step();
    ASSERT_TRUE(Notices(layer_).empty());
    hud_->onBtn_end(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(Notices(layer_).size(), 1u) << c.name << ": the end button asks";
}

// Two ways answer the question and one removes it without an answer; the alert closes once
// silently and once with its code.
INSTANTIATE_TEST_SUITE_P(
    Closes, PopUpClosingTest,
    ::testing::Values(ClosingCase{"the question answered yes", POPUP_TWO_BUTTON,
                                  [](PopUpBase& p) {
                                      // The cast is valid because the case asks for
                                      // POPUP_TWO_BUTTON, and the test has already checked that
                                      // such a popup was made.
                                      static_cast<TwoButtonPopUp&>(p).onBtn_ok(
                                          nullptr, engine::control_event::kTouchUpInside);
                                  }},
                      ClosingCase{"the question answered no", POPUP_TWO_BUTTON,
                                  [](PopUpBase& p) {
                                      static_cast<TwoButtonPopUp&>(p).onBtn_cancel(
                                          nullptr, engine::control_event::kTouchUpInside);
                                  }},
                      ClosingCase{"the question taken off the screen", POPUP_TWO_BUTTON,
                                  [](PopUpBase& p) { p.removeFromParentAndCleanup(true); }},
                      ClosingCase{"an alert closed silently", POPUP_ALERT_TEXT,
                                  [](PopUpBase& p) { p.doCloseWithoutNoti(); }},
                      ClosingCase{"an alert closed with its code", POPUP_ALERT_TEXT,
                                  [](PopUpBase& p) { p.CloseWithOwnCode(); }}),
    [](const ::testing::TestParamInfo<ClosingCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(HudMatchTest, TheConditionButtonOpensTheConditionsWithTheCountsAndOwnedFortressNames) {
    session_.gameType = 1;
    // Fortresses 1 and 2 are put into the match before the HUD is filled from it.
    session_.match.AddFortressData(GameFortressData(1));
    session_.match.AddFortressData(GameFortressData(2));
    ASSERT_NE(MakeHud(), nullptr);
    hud_->WinningCount(5, 3);
    // The counts have sixteen slots, 0 to 15. Index 16 falls just outside and must be dropped
    // without growing the list, while index 5 keeps its 3.
    hud_->WinningCount(16, 9);
    hud_->onBtn_condition(nullptr, engine::control_event::kTouchUpInside);
    ASSERT_EQ(session_.Count("ShowWinningCondition"), 1);
    ASSERT_EQ(session_.winningCounts.size(), 16u);
    EXPECT_EQ(session_.winningCounts[5], 3);
    const auto* fortresses = DataManager::Instance()->GetTable<FortressData>("fortress");
    std::vector<std::string> expected;
    // The expected names come from the same shipped table, in the order of the ids, so the test
    // does not break when a name changes. Rows of colour 4 are left out of the list.
    for (int id : {1, 2}) {
        const _FORTRESS_DATA* row = fortresses->GetDataByIndex(id);
        if (row->color != 4) expected.push_back(row->name);
    }
    EXPECT_EQ(session_.winningNames, expected);

    // Its popup posts its opening code and no close: forgotten 2.5 s later, unless another is open.
    Post("PopUp", "58");
    // While popup 40 is open the timer may forget only 58. "41" then has to leave nothing open,
    // which would fail if 58 were still on the list.
    Post("PopUp", "40");
    harness_.stepSeconds(2.6);
    EXPECT_TRUE(hud_->IsPopUpOpen());
    Post("PopUp", "41");
    EXPECT_FALSE(hud_->IsPopUpOpen());
    // The second accepted press. This time 58 is the only popup, so the timer alone has to unblock
    // the HUD.
    hud_->onBtn_condition(nullptr, engine::control_event::kTouchUpInside);
    Post("PopUp", "58");
    harness_.stepSeconds(2.6);
    EXPECT_FALSE(hud_->IsPopUpOpen());
    Post("PopUp", "20");
    hud_->onBtn_condition(nullptr, engine::control_event::kTouchUpInside);
    // The count is cumulative: two presses were accepted, and the third, made while popup 20 was
    // open, must not add to it.
    EXPECT_EQ(session_.Count("ShowWinningCondition"), 2) << "nothing while a popup is open";
}

// ---------------------------------------------------------------------------------------------------
// The end button and the back key

TEST_F(HudMatchTest, TheEndButtonOfAScenarioAsksAndMarksTheExitQuestion) {
    session_.gameType = 1;
    ASSERT_NE(MakeHud(), nullptr);
    EXPECT_TRUE(hud_->GetEndNode()->isVisible());
    EXPECT_TRUE(hud_->GetConditionNode()->isVisible());
    hud_->onBtn_end(nullptr, engine::control_event::kTouchUpInside);
    const auto notices = Notices(layer_);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->GetKind(), NoticePopUpUI::kCustomKind);
    EXPECT_EQ(notices[0]->getZOrder(), InGameUI::kNoticeZOrder);
    EXPECT_EQ(notices[0]->getPosition(), engine::Vec2(-400.0f, -240.0f));
    // The session is told as soon as the question appears, before it is answered.
    EXPECT_TRUE(session_.scenarioExitAsked);
    // The answer goes through the notice's own button, so this also covers the way from the notice
    // back to the HUD.
    notices[0]->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_TRUE(hud_->IsLeaveRequested()) << "yes: the player leaves";
}

TEST_F(HudMatchTest, TheEndButtonDoesNothingWhileAPopUpOrTheUserInformationIsOpen) {
    session_.gameType = 1;
    ASSERT_NE(MakeHud(), nullptr);
    // The two obstacles are tried one at a time. "9" closes the popup before the user information
    // opens, so the second press can be stopped only by the user information.
    Post("PopUp", "8");
    hud_->onBtn_end(nullptr, engine::control_event::kTouchUpInside);
    Post("PopUp", "9");
    session_.userInformationOpen = true;
    hud_->onBtn_end(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_TRUE(Notices(layer_).empty());
    EXPECT_FALSE(session_.scenarioExitAsked);
}

TEST_F(HudMatchTest, TheEndButtonOfATutorialAsksTheTutorialRulesToLeave) {
    // In a tutorial the end button puts no question of its own. It requests the leave at once and
    // tells the session, and the tutorial's rules ask the player.
    session_.gameType = 0;
    ASSERT_NE(MakeHud(), nullptr);
    EXPECT_FALSE(hud_->GetConditionNode()->isVisible());
    hud_->onBtn_end(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_TRUE(hud_->IsLeaveRequested());
    EXPECT_TRUE(session_.tutorialExitAsked);
    EXPECT_TRUE(Notices(layer_).empty());
    // The tutorial's skip question declined: the player stays and the back key works again.
    Post("NoticeSkipTutorial", "2");
    // Without this reset a player who chose to stay would still count as leaving.
    EXPECT_FALSE(hud_->IsLeaveRequested());
}

// Online there is no end button: the back key asks whether to quit (notice 100).
TEST_F(HudMatchTest, TheBackKeyAsksToQuitWhenThereIsNoEndButton) {
    session_.gameType = 2;
    ASSERT_NE(MakeHud(), nullptr);
    // The end node is hidden in an online match, which leaves the back key as the way to the
    // question.
    EXPECT_FALSE(hud_->GetEndNode()->isVisible());
    harness_.backKey();
    auto notices = Notices(layer_);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->GetKind(), InGameUI::kQuitNotice);
    // A second press goes to the notice (it cancels), never to a second question.
    harness_.backKey();
    // The cancelled notice leaves the layer during this frame.
    harness_.step();
    EXPECT_TRUE(Notices(layer_).empty());
}

// A cancelled leave question must not leave the back key dead for the rest of the match, and another
// notice's answer must not count as a leave.
TEST_F(HudMatchTest, ACancelledLeaveQuestionLeavesTheBackKeyWorking) {
    session_.gameType = 2;
    ASSERT_NE(MakeHud(), nullptr);
    // Three rounds, because a flag left over from a cancelled question would show only on the next
    // press: each round needs a fresh question and exactly one.
    for (int round = 0; round < 3; ++round) {
        harness_.backKey();
        auto notices = Notices(layer_);
        ASSERT_EQ(notices.size(), 1u) << "round " << round;
        notices[0]->onBtn_cancel(nullptr, engine::control_event::kTouchUpInside);
        harness_.step();
        EXPECT_FALSE(hud_->IsLeaveRequested());
        EXPECT_TRUE(Notices(layer_).empty());
    }
    // Some other notice answered OK.
    NoticePopUpUI* other = NoticePopUpUI::Load(61, false, layer_);
    // A notice the HUD did not ask for. Notices share one notification name, so the HUD has to
    // tell its own question's answer from this one.
    ASSERT_NE(other, nullptr);
    harness_.step();
    Post("NoticePopUpUI", "1");
    // Removed before the last press, so that the one notice counted at the end is the HUD's
    // question.
    other->removeFromParentAndCleanup(true);
    EXPECT_FALSE(hud_->IsLeaveRequested());
    harness_.backKey();
    EXPECT_EQ(Notices(layer_).size(), 1u);
}

TEST_F(HudMatchTest, TheBackKeyIsIgnoredWhileAPopUpOrTheBettingPopUpIsOpen) {
    session_.gameType = 2;
    ASSERT_NE(MakeHud(), nullptr);
    // Both obstacles are tried before the check, the popup first and then the betting flag, which
    // is separate from the popup codes. The last press succeeds once both are cleared, which shows
    // that they were what held the key back.
    Post("PopUp", "30");
    harness_.backKey();
    Post("PopUp", "31");
    hud_->SetBettingOpen(true);
    harness_.backKey();
    EXPECT_TRUE(Notices(layer_).empty());
    hud_->SetBettingOpen(false);
    harness_.backKey();
    EXPECT_EQ(Notices(layer_).size(), 1u);
}

// ---------------------------------------------------------------------------------------------------
// Forwarding, indicator, positions, volcano

TEST_F(HudMatchTest, ShowWaitShowsTheTypesPictureAndIgnoresTheDiceWait) {
    ASSERT_NE(MakeHud(), nullptr);
    InGameIndicator* indicator = hud_->GetIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->isVisible());
    // Type 0 is the dice wait; it leaves the indicator hidden.
    hud_->showWait(0);
    EXPECT_FALSE(indicator->isVisible());
    // The types follow each other without a hideWait between them, so each call also has to hide
    // the picture of the type before it. Exactly one of the pictures 0 to 3 may remain visible.
    for (int type : {2, 3, 1}) {
        hud_->showWait(type);
        EXPECT_TRUE(indicator->isVisible());
        for (int other = 0; other <= 3; ++other)
            EXPECT_EQ(indicator->GetPicture(other)->isVisible(), other == type) << type << "/" << other;
    }
    hud_->hideWait();
    EXPECT_FALSE(indicator->isVisible());
}

TEST_F(HudMatchTest, TheCountDownHolderIsThePlayersPanelsAndMinusOneTheCurrentPlayers) {
    ASSERT_NE(MakeHud(), nullptr);
    EXPECT_EQ(hud_->GetCountDownNode(4), Panel(4)->GetCountDownNode());
    // The current order is an index into the turn order, not a player: index 2 of 2, 3, 1, 4 is
    // player 1. A player without a seat, such as 9, yields null.
    session_.match.GetGameStatus().SetCurrentOrder(2);
    EXPECT_EQ(hud_->GetCountDownNode(-1), Panel(1)->GetCountDownNode());
    EXPECT_EQ(hud_->GetCountDownNode(9), nullptr);
}

TEST_F(HudMatchTest, PlayerScreenPointsLieBesideThePanelsTowardTheMiddle) {
    ASSERT_NE(MakeHud(), nullptr);
    // Player 2 sits at position 0 in the top left and player 1 at position 2 in the bottom right.
    // The offset is the same size for both, 100 across and 30 down or up, with its signs turned so
    // that each point lies toward the middle of the screen.
    const engine::Vec2 topLeft = hud_->GetPlayerUiPos(2);
    const engine::Vec2 bottomRight = hud_->GetPlayerUiPos(1);
    const engine::Vec2 holderTopLeft = hud_->GetPlayerHolder(0)->getPosition();
    EXPECT_EQ(topLeft, holderTopLeft + engine::Vec2(100.0f, -30.0f));
    EXPECT_EQ(bottomRight, hud_->GetPlayerHolder(2)->getPosition() + engine::Vec2(-100.0f, 30.0f));
}

TEST_F(HudMatchTest, TheSelectedPanelFollowsTheCurrentPlayerOnceTheTurnsStarted) {
    ASSERT_NE(MakeHud(), nullptr);
    hud_->updatePlayer(false);
    // The current order already points at player 2, but no panel may be highlighted until the
    // turns have started.
    EXPECT_FALSE(Panel(2)->IsSelected());
    session_.match.GetGameStatus().SetTurnStarted(true);
    // Index 1 of the turn order is player 3, so the highlight has to appear on that panel and not
    // on player 1's.
    session_.match.GetGameStatus().SetCurrentOrder(1);
    hud_->updatePlayer(false);
    EXPECT_TRUE(Panel(3)->IsSelected());
    EXPECT_FALSE(Panel(2)->IsSelected());
    EXPECT_TRUE(Panel(3)->GetTurnB()->isVisible());
}

TEST_F(HudMatchTest, TheRoundGoesToTheBoardsCounterWithinTheTurnLimit) {
    ASSERT_NE(MakeHud(), nullptr);
    session_.match.GetGameStatus().SetTurnLimit(30);
    session_.match.GetGameStatus().SetRound(12);
    // Drops whatever rounds were reported while the HUD was loaded, so the list holds only those
    // of the updates that follow.
    session_.soldierTurns.clear();
    hud_->updatePlayer(false);
    EXPECT_EQ(session_.soldierTurns, (std::vector<int>{12}));
    // Round 31 exceeds the limit of 30 and is held back. Ten extra turns raise the limit to 40,
    // and the same round is then reported on the next update.
    session_.match.GetGameStatus().SetRound(31);
    hud_->updatePlayer(false);
    EXPECT_EQ(session_.soldierTurns, (std::vector<int>{12})) << "beyond the limit";
    session_.match.GetGameStatus().SetExtraTurns(10);
    hud_->updatePlayer(false);
    EXPECT_EQ(session_.soldierTurns, (std::vector<int>{12, 31}));
}

TEST_F(HudMatchTest, AnEmoticonPlaysOnThePanelAndOverThePieceUntilItsTimelineEnds) {
    ASSERT_NE(MakeHud(), nullptr);
    // The first number is the player and the second the emoticon; both appear in that order in the
    // recorded request.
    hud_->showEmoticon(3, 3);
    InGameEmoticon* face = Panel(3)->GetEmoticon();
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->isVisible());
    EXPECT_EQ(session_.Count("ShowPieceEmoticon 3 3"), 1);
    EXPECT_EQ(session_.Count("HidePieceEmoticon"), 0);
    // The piece's emoticon is hidden by the end of the panel's timeline, not by a timer of its
    // own, so it is checked after the face has gone. The limit of 200 steps fails the test if the
    // timeline never ends.
    ASSERT_TRUE(harness_.stepUntil([&]() { return !face->isVisible(); }, 200));
    EXPECT_EQ(session_.Count("HidePieceEmoticon 3"), 1);
}

TEST_F(HudMatchTest, HidingTheAutoPlayOfAPlayerReEnablesJoinAndHidesTheGuide) {
    session_.gameType = 2;
    ASSERT_NE(MakeHud(), nullptr);
    hud_->showAI(1);
    // The join button is switched off by hand first, otherwise finding it enabled after hideAI
    // would prove nothing.
    Panel(1)->EnableJoin(false);
    hud_->hideAI(1);
    EXPECT_TRUE(Panel(1)->GetJoinButton()->isEnabled());
    EXPECT_FALSE(Panel(1)->IsAIVisible());
    EXPECT_EQ(session_.Count("HideGuide"), 1);
}

// The volcano's listener runs the HUD's volcano timeline when it erupts.
TEST_F(HudMatchTest, TheVolcanosEruptionRunsTheHudsVolcanoTimeline) {
    ASSERT_NE(MakeHud(), nullptr);
    GamePlayers pieces;
    // The eruption reaches the HUD in two hops: the volcano tells its listener, and the listener
    // calls this function.
    pieces.SetHudVolcano([this]() { hud_->SetIngameVolcano(); });
    MapVolcano* volcano = MapVolcano::Load(nullptr);
    ASSERT_NE(volcano, nullptr);
    volcano->setListener(&pieces);
    layer_->addChild(volcano);
    // Checked before the eruption, so that the timeline seen afterwards is known to come from it.
    EXPECT_NE(Running(), "InGameUI_Volcano");
    volcano->ShowVolcano();
    EXPECT_EQ(Running(), "InGameUI_Volcano");
    // The volcano stays in the layer after the test body ends, while pieces is a local and is
    // destroyed there. Taking the listener off keeps the volcano from holding a pointer to it.
    volcano->setListener(nullptr);
}

// ---------------------------------------------------------------------------------------------------
// The panels after a run of changes

// What the seat panels show: the soldier numbers, the total, the rank, the turn marks, the artifice tag.
std::vector<std::string> PanelsShown(InGameUI* hud) {
    // Builds one line of text per player, so two HUDs can be compared with a single check and a
    // failure shows which seat differs and in what. A missing node or label becomes "-" and a
    // missing panel a line of its own, so the comparison goes on instead of stopping.
    std::vector<std::string> out;
    auto shown = [](const engine::Node* node) {
        return node == nullptr ? "-" : node->isVisible() ? "on" : "off";
    };
    auto text = [](const engine::Label* label) {
        return label == nullptr ? std::string("-") : label->getString();
    };
    for (int player = 1; player <= 4; ++player) {
        InGameUiItem* panel = hud->GetItemOfPlayer(player);
        if (panel == nullptr) {
            out.push_back("no panel " + std::to_string(player));
            continue;
        }
        // Can be null for a panel without a tag, hence the tests below.
        const InGameUiItemUse* tag = panel->GetArtificeTag();
        std::string line = "player " + std::to_string(player) + ": " + text(panel->GetMilitaryLabel()) + " " +
                           text(panel->GetMilitaryLabelA()) + " total " +
                           text(panel->GetTotalMilitaryLabel()) + " rank " + text(panel->GetRankLabel()) +
                           " " + shown(panel->GetRankLabel()) + " turn " + shown(panel->GetTurnA()) + "/" +
                           shown(panel->GetTurnB()) + " tag " + shown(tag) + " " +
                           (tag != nullptr ? text(tag->GetArtificeLabel()) : "-") + " opacity " +
                           std::to_string(panel->GetMilitaryLabel()->getOpacity());
        out.push_back(line);
    }
    return out;
}

// The rank each seat should show, player 1 to 4: most soldiers in all first, ties in turn order.
std::vector<std::string> RanksByRule(FakeHudSession& s) {
    // Works from the records alone and not from the HUD, so it can serve as the expected value. It
    // needs the seats to be players 1 to 4, since each one writes the slot of its number less one.
    const std::vector<int>& order = s.match.GetGameStatus().GetTurnOrder();
    std::vector<int> seats = order;
    // The list starts in turn order and a stable sort leaves equal totals in place, which is the
    // whole tie rule. With totals 100, 300, 200, 300 for players 1 to 4 the list becomes 2, 4, 3,
    // 1, and the result by player is 4, 1, 3, 2.
    std::stable_sort(seats.begin(), seats.end(), [&s](int a, int b) {
        return s.Player(a).GetTotalMilitary() > s.Player(b).GetTotalMilitary();
    });
    std::vector<std::string> out(4);
    for (std::size_t k = 0; k < seats.size(); ++k)
        out[seats[k] - 1] = std::to_string(k + 1);
    return out;
}

struct ChangeRun {
    const char* name;
    // Each change is applied to the match, then the HUD updates for a few frames as the game does.
    std::vector<std::function<void(FakeHudSession&)>> changes;
};

// The HUD under test goes through every intermediate state, and the fresh one sees only the last.
// Anything a change leaves behind on a panel shows up as a difference between them.
class PanelsAfterChangesTest : public HudMatchTest, public ::testing::WithParamInterface<ChangeRun> {};

// However the match changed and however often the HUD looked at it, once the counts have run out the panels
// show what a HUD made fresh from the final match shows.
TEST_P(PanelsAfterChangesTest, ShowWhatAFreshHudShows) {
    ASSERT_NE(MakeHud(), nullptr);
    // Starts the run from settled numbers, with no count under way.
    hud_->updatePlayer(true);
    int n = 0;
    for (const auto& change : GetParam().changes) {
        change(session_);
        hud_->updatePlayer(false);
        std::vector<std::string> ranks;
        for (int player = 1; player <= 4; ++player)
            ranks.push_back(Panel(player)->GetRankLabel()->getString());
        // One update is enough for the ranks, because they are not counted up like the soldiers
        // and must be right even while the numbers are still moving.
        EXPECT_EQ(ranks, RanksByRule(session_)) << "after change " << n;
        // Two more updates after an even change and three after an odd one. A count needs 22
        // updates, so the next change arrives in the middle of it, and at a varying point.
        for (int frame = 0; frame < 2 + n % 2; ++frame) {
            hud_->updatePlayer(false);
            harness_.step();
        }
        ++n;
    }
    // More than the 22 updates a full count takes, so a count started by the last change has run
    // out as well.
    for (int frame = 0; frame < 25; ++frame)
        hud_->updatePlayer(false);
    for (int player = 1; player <= 4; ++player) {
        const GamePlayerData& record = session_.Player(player);
        if (record.IsBankruptcy()) continue;  // a bankrupt seat's count stops where it was
        ASSERT_FALSE(hud_->IsCounting(record.GetUiPosition())) << "player " << player;
    }
    // Taken before the fresh HUD exists, so nothing that loading the second one does can affect
    // it.
    const std::vector<std::string> changed = PanelsShown(hud_);

    InGameUI* fresh = InGameUI::Load(nullptr);
    ASSERT_NE(fresh, nullptr);
    // Holds a reference of the test's own through the removal from the layer; the release at the
    // end gives it back.
    fresh->retain();
    fresh->setPlayer(session_.match);
    layer_->addChild(fresh);
    harness_.step();
    fresh->updatePlayer(true);
    // A check that does not stop the test, so the fresh HUD is still removed and released when the
    // two differ.
    EXPECT_EQ(changed, PanelsShown(fresh));
    fresh->removeFromParentAndCleanup(true);
    engine::safeRelease(fresh);
}

void Soldiers(FakeHudSession& s, int player, int soldiers) {
    s.Player(player).SetMilitary(soldiers);
}
void Total(FakeHudSession& s, int player, int total) {
    s.Player(player).SetTotalMilitary(total);
}

// In the first run player 2 goes from 5,000 to 6,200 in steps of 60. One update arms the count and
// two more show 5,120 before the target falls to 4,100, so the count has to turn round. The change
// of 3 for player 3 needs the minimum step of one soldier. In "TheLastInTurnOvertakesTiedSeats"
// player 4 leads alone with 9,000, falls to second when player 1 reaches the same total and moves
// earlier, and drops to last when he is back at 5,000 with the others.
INSTANTIATE_TEST_SUITE_P(
    Runs, PanelsAfterChangesTest,
    ::testing::Values(
        ChangeRun{
            "SoldiersUpDownAndBack",
            {[](FakeHudSession& s) { Soldiers(s, 2, 6200); }, [](FakeHudSession& s) { Soldiers(s, 2, 4100); },
             [](FakeHudSession& s) { Soldiers(s, 2, 5000); },
             [](FakeHudSession& s) { Soldiers(s, 3, 5003); }}},
        ChangeRun{"TotalsReorderTheRanks",
                  {[](FakeHudSession& s) { Total(s, 4, 9000); }, [](FakeHudSession& s) { Total(s, 1, 9500); },
                   [](FakeHudSession& s) { Total(s, 4, 1000); }, [](FakeHudSession& s) { Total(s, 1, 5000); },
                   [](FakeHudSession& s) { Total(s, 3, 5000); }}},
        ChangeRun{"TheLastInTurnOvertakesTiedSeats",
                  {[](FakeHudSession& s) { Total(s, 4, 9000); }, [](FakeHudSession& s) { Total(s, 1, 9000); },
                   [](FakeHudSession& s) { Total(s, 4, 5000); }}},
        ChangeRun{"ArtificesComeChangeAndGo",
                  {[](FakeHudSession& s) { s.Player(1).SetArtifice(13); },
                   [](FakeHudSession& s) { s.Player(1).SetArtifice(2); },
                   [](FakeHudSession& s) { s.Player(2).SetArtifice(5); },
                   [](FakeHudSession& s) { s.Player(1).SetArtifice(0); },
                   [](FakeHudSession& s) { s.Player(1).SetArtifice(16); }}},
        // The local seat's tag names its artifice; one the texts have no name for shows no name, as a fresh
        // tag does, not the name of the artifice before it.
        ChangeRun{"TheLocalArtificeChangesToOneWithoutAName",
                  {[](FakeHudSession& s) { s.Player(1).SetArtifice(13); },
                   [](FakeHudSession& s) { s.Player(1).SetArtifice(5); }}},
        ChangeRun{"TheTurnMovesOn",
                  {[](FakeHudSession& s) {
                       // The turn moves from player 2 to player 3, stops, and starts again at
                       // player 4, so the highlight has to leave a panel both when the turn passes
                       // on and when no turn is running.
                       s.match.GetGameStatus().SetCurrentOrder(0);
                       s.match.GetGameStatus().SetTurnStarted(true);
                   },
                   [](FakeHudSession& s) { s.match.GetGameStatus().SetCurrentOrder(1); },
                   [](FakeHudSession& s) { s.match.GetGameStatus().SetTurnStarted(false); },
                   [](FakeHudSession& s) {
                       s.match.GetGameStatus().SetCurrentOrder(3);
                       s.match.GetGameStatus().SetTurnStarted(true);
                   }}},
        ChangeRun{"ASeatGoesBankrupt",
                  {[](FakeHudSession& s) { Soldiers(s, 3, 40); },
                   [](FakeHudSession& s) {
                       // The seat dies while it is still counting down to 40. The dead display has
                       // to replace that count, and the later change of another seat's total must
                       // not bring the old number back.
                       Soldiers(s, 3, 0);
                       s.Player(3).UpdateBankruptcy();
                   },
                   [](FakeHudSession& s) { Total(s, 2, 7000); }}},
        ChangeRun{"EverythingAtOnce",
                  {[](FakeHudSession& s) {
                       // The local seat changes its soldiers, total, artifice and turn state
                       // between two updates, so the changes have to be picked up independently of
                       // each other.
                       Soldiers(s, 1, 90);
                       Total(s, 1, 12000);
                       s.Player(1).SetArtifice(13);
                       s.match.GetGameStatus().SetTurnStarted(true);
                   },
                   [](FakeHudSession& s) {
                       Soldiers(s, 1, 7000);
                       Soldiers(s, 4, 20);
                       Total(s, 4, 13000);
                       s.Player(1).SetArtifice(2);
                       // Index 2 is player 1, the same seat whose soldiers and artifice change in
                       // this step.
                       s.match.GetGameStatus().SetCurrentOrder(2);
                   }}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// Frame after frame

struct RankFrames {
    const char* name;
    // The totals of players 1 to 4 on each frame (the turn order is 2, 3, 1, 4).
    std::vector<std::array<int, 4>> frames;
};

// Unlike the ranking cases above, the totals here are listed by player number and not by turn
// order. Each entry is one frame of the same HUD, so the order left by one frame is the starting
// point of the next.
class RankFramesTest : public HudMatchTest, public ::testing::WithParamInterface<RankFrames> {};

// On every frame the ranks are those of the totals of that frame, ties in turn order, whatever order the
// seats stood in on the frame before (a list left in order is not sorted again, a tie always is).
TEST_P(RankFramesTest, EachFrameRanksItsOwnTotals) {
    ASSERT_NE(MakeHud(), nullptr);
    hud_->updatePlayer(true);
    int n = 0;
    for (const std::array<int, 4>& totals : GetParam().frames) {
        // All four totals are set before the update, so the HUD never sees a half-changed frame.
        for (int player = 1; player <= 4; ++player)
            session_.Player(player).SetTotalMilitary(totals[static_cast<std::size_t>(player - 1)]);
        hud_->updatePlayer(false);
        std::vector<std::string> ranks;
        for (int player = 1; player <= 4; ++player)
            ranks.push_back(Panel(player)->GetRankLabel()->getString());
        EXPECT_EQ(ranks, RanksByRule(session_)) << "frame " << n;
        ++n;
    }
}

// In the first case player 4 leads with 400 and player 2 follows with 300. When player 4 falls to
// 300 the old list 4, 2 still looks sorted by total, but the tie has to put player 2 first. The
// last case makes a tie of players 1 and 2, breaks it with 600 for player 1 and makes it again, so
// player 2 must return to the top; then player 4 passes them all with 700.
INSTANTIATE_TEST_SUITE_P(
    Totals, RankFramesTest,
    ::testing::Values(
        // Player 4 (last in turn) above player 2 (first), then level with him: player 2 goes first.
        RankFrames{"aSeatAboveFallsLevelWithAnEarlierOne", {{100, 300, 200, 400}, {100, 300, 200, 300}}},
        RankFrames{"anEarlierSeatRisesLevelWithOneAbove", {{100, 300, 200, 400}, {100, 400, 200, 400}}},
        RankFrames{"allFallToOneTotal", {{400, 300, 200, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}}},
        RankFrames{"unchangedFramesKeepTheRanks", {{50, 60, 70, 80}, {50, 60, 70, 80}, {50, 60, 70, 80}}},
        RankFrames{"aTieBrokenAndMadeAgain",
                   {{500, 500, 100, 100}, {600, 500, 100, 100}, {500, 500, 100, 100}, {500, 500, 100, 700}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With every seat well supplied the low-soldier pulse has nothing to do, yet the last seat to climb out of
// it gets its colour back, and a seat that falls low later pulses again.
TEST_F(HudMatchTest, TheLastLowSeatGetsItsColourBackAndALaterOnePulses) {
    session_.gameType = 2;
    ASSERT_NE(MakeHud(), nullptr);
    for (int player = 1; player <= 4; ++player)
        session_.Player(player).SetMilitary(player == 3 ? 5000 : 12000);
    hud_->updatePlayer(true);
    // Past the two seconds of the fade-in, with some frames left for the pulse to begin.
    harness_.stepSeconds(2.4);
    ASSERT_FALSE(hud_->IsFadeIn());
    // The low-soldier flags are kept by UI position, so the player numbers are translated once
    // here.
    const int three = session_.Player(3).GetUiPosition();
    const int one = session_.Player(1).GetUiPosition();
    EXPECT_TRUE(hud_->IsLowSoldier(three));
    EXPECT_EQ(Panel(3)->GetMilitaryLabel()->getColor().r, 255);

    session_.Player(3).SetMilitary(12000);
    hud_->updatePlayer(true);
    // The colour has to be put back on the very frame that finds no low seat left. If the pulse
    // stopped working before that, both labels would keep a shade of red.
    harness_.step();
    EXPECT_FALSE(hud_->IsLowSoldier(three));
    EXPECT_EQ(Panel(3)->GetMilitaryLabel()->getColor(), engine::Color3B(240, 175, 20));
    EXPECT_EQ(Panel(3)->GetMilitaryLabelA()->getColor(), engine::Color3B(240, 175, 20));
    // The colour must also stay put on the frames that follow, when the pulse has nothing to do.
    harness_.stepSeconds(0.6);
    EXPECT_EQ(Panel(3)->GetMilitaryLabel()->getColor(), engine::Color3B(240, 175, 20));

    // A different seat falls low after the idle stretch, which shows that the pulse takes up work
    // again and does not depend on the seat it served before.
    session_.Player(1).SetMilitary(9000);
    hud_->updatePlayer(true);
    harness_.stepSeconds(0.3);
    EXPECT_TRUE(hud_->IsLowSoldier(one));
    const engine::Color3B low = Panel(1)->GetMilitaryLabel()->getColor();
    EXPECT_EQ(low.r, 255);
    EXPECT_EQ(low.g, low.b);
    // Green and blue are the pulse value scaled to a byte with the fraction cut off: a pulse of
    // 0.5 gives 127.
    EXPECT_EQ(low.g, static_cast<std::uint8_t>(hud_->GetPulse() * 255.0f));
}

// A bankrupt seat is shown dead on every frame the HUD updates: the defeat's fade of the portrait is held
// at the dead opacity, the numbers at zero, and the character button stays disabled and grey.
TEST_F(HudMatchTest, ABankruptSeatIsShownDeadOnEveryFrame) {
    ASSERT_NE(MakeHud(), nullptr);
    harness_.stepSeconds(0.5);
    session_.Player(4).SetMilitary(0);
    session_.Player(4).UpdateBankruptcy();
    // Starts the defeat on top of the dead record, so the panel's own animation and the HUD's
    // update both act on the portrait during the loop.
    hud_->showBankruptcy(4);
    InGameUiItem* panel = Panel(4);
    for (int frame = 0; frame < 30; ++frame) {
        // The frame runs first and the update second, so the update has the last word: whatever
        // opacity the fade gave the portrait in that frame is set back to 80 before it is checked.
        harness_.step();
        hud_->updatePlayer(false);
        ASSERT_EQ(panel->GetPortrait()->getOpacity(), 80) << "frame " << frame;
        ASSERT_EQ(panel->GetMilitaryLabel()->getString(), "0") << "frame " << frame;
        ASSERT_EQ(panel->GetTotalMilitaryLabel()->getString(), "0") << "frame " << frame;
        // Checked on every frame, because an animation that enabled the button for a moment would
        // let the player open a dead seat's panel.
        ASSERT_FALSE(panel->GetCharacterButton()->isEnabled()) << "frame " << frame;
        ASSERT_EQ(panel->GetCharacterButton()->getColor(), engine::Color3B(128, 128, 128));
    }
    EXPECT_EQ(panel->GetState(), InGameUiItem::kDefeated);
}

// The turn highlight follows the current player on each frame, in the state each panel is in then: a
// panel toggled meanwhile shows the highlight of its new state on the next frame.
TEST_F(HudMatchTest, TheHighlightFollowsTheTurnAndEachPanelsState) {
    ASSERT_NE(MakeHud(), nullptr);
    harness_.stepSeconds(0.5);
    // A reference to the status inside the match, so the changes made through it are what the HUD
    // reads.
    GameStatus& status = session_.match.GetGameStatus();
    status.SetTurnStarted(true);
    const std::vector<int> order = status.GetTurnOrder();
    // Reads each panel's state at the moment of the check, so it holds before, during and after a
    // toggle: a compact panel may show only turn mark A, a full one only mark B, and a panel in
    // any other state neither. A current player of 0 matches no seat and so expects every mark to
    // be off.
    auto check = [this](int current, const char* when) {
        for (int player = 1; player <= 4; ++player) {
            InGameUiItem* panel = Panel(player);
            const bool on = player == current;
            EXPECT_EQ(panel->GetTurnA()->isVisible(), on && panel->GetState() == InGameUiItem::kCompact)
                << when << ", player " << player;
            EXPECT_EQ(panel->GetTurnB()->isVisible(), on && panel->GetState() == InGameUiItem::kFull)
                << when << ", player " << player;
        }
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        status.SetCurrentOrder(static_cast<int>(i));
        hud_->updatePlayer(false);
        check(order[i], "turn");
        // Toggling the highlighted panel changes which of its two marks is due. One update has to
        // move the highlight at once, and the check 0.4 s later catches a mark that the toggle's
        // own animation might have changed.
        Panel(order[i])->onBtn_Toggle(nullptr, engine::control_event::kTouchUpInside);
        hud_->updatePlayer(false);
        check(order[i], "toggled");
        harness_.stepSeconds(0.4);
        hud_->updatePlayer(false);
        check(order[i], "after the toggle");
    }
    // The current order still points at the last seat, so only the stopped turn can account for
    // all the marks being off.
    status.SetTurnStarted(false);
    hud_->updatePlayer(false);
    check(0, "between turns");
}

}  // namespace
