// The dice board read from its shipped layout: the gauge's zones and perfect windows, the needle under
// long frames, the timeline chain, the automatic stop, the even/odd bet, the count-down and its time-out.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>

#include "Common/Classes/Game/Models/DiceInWorld.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/UI/InGame/CountDownUI.h"
#include "Common/Classes/Game/UI/InGame/DiceBoard.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteTesting.h"
#include "HudTestSupport.h"

namespace {

using hud_test::HudTest;

// Events handed straight to the board's handlers, so no touch has to be simulated: the down event
// releases the needle, the up event inside the button stops it or places a bet.
constexpr engine::ControlEvent kDown = engine::control_event::kTouchDown;
constexpr engine::ControlEvent kUp = engine::control_event::kTouchUpInside;

// Draws given by the test, in order; the last one repeats.
class ScriptedDraws : public IRandomSource {
public:
    long Lrand48() override { return Next(lrand, 0); }
    void Srand48(long) override {}
    std::time_t Time() override { return 0; }
    int GetTimeOfDay(timeval* out) override {
        *out = timeval{};
        return 0;
    }
    std::uint32_t Tr1Rand() override { return static_cast<std::uint32_t>(Next(twister, 0)); }

    // Scripted values are 64-bit because raw twister draws go up to 4294967295, which a 32-bit
    // long could not hold.
    std::deque<long long> lrand;
    std::deque<long long> twister;
    // Counts calls of Lrand48 only, whether or not a value was scripted, so a test can check that
    // a draw was made even when its result must not be used.
    int lrandCalls = 0;

private:
    // Takes the front value and drops it only while another one follows, so {5} gives 5 forever
    // and {4294967295, 0} gives the large value once and then 0. An empty script returns the
    // fallback and never blocks a test that does not care about draws.
    long Next(std::deque<long long>& queue, long fallback) {
        // The queue is recognised by its address, which keeps twister draws out of the count.
        if (&queue == &lrand) ++lrandCalls;
        if (queue.empty()) return fallback;
        const long long value = queue.front();
        if (queue.size() > 1) queue.pop_front();
        return static_cast<long>(value);
    }
};

class DiceBoardTest : public HudTest {
protected:
    // Seats a local player 1 and a second player, then loads the board and the dice from their
    // layouts. The values set here are what the tests compare against, so changing one means
    // changing the expectations further down.
    void SetUp() override {
        HudTest::SetUp();
        GamePlayerData& local = session_.AddPlayer(1, 2, 0, 1, 5000, EPlayerType::Local);
        local.SetDiceID(2);
        local.SetSnapshotValue(3);
        // Three bets left gives the "2/3" expected after one bet; BetButtonTest overwrites this
        // number before it shows the board.
        local.SetEvenOddRestCount(3);
        session_.AddPlayer(2, 0, 1, 6, 5000);
        session_.gameType = 2;
        session_.gameId = 105;
        // The flow's holder is the node the board's count-down gets attached to, and HeldCountDown
        // searches its children. It has to exist before any test shows the board.
        flow_.holder = engine::Node::create();
        layer_->addChild(flow_.holder);
        board_ = DiceBoard::Load(nullptr);
        ASSERT_NE(board_, nullptr);
        // The fixture keeps its own reference next to the layer's, so TearDown can detach the
        // board and still hold a valid pointer to release.
        board_->retain();
        layer_->addChild(board_);
        dice_ = DiceInWorld::Load(nullptr);
        ASSERT_NE(dice_, nullptr);
        layer_->addChild(dice_);
        // The board reveals these dice during its opening; ChainTest reads the thrown numbers back
        // from them.
        board_->SetDiceInWorld(dice_);
        harness_.step();
    }
    void TearDown() override {
        // The null check matters because TearDown also runs after a failed assertion in SetUp,
        // when the board may not have loaded. Detaching comes before the release so that the
        // fixture's reference is the last of the two to go.
        if (board_ != nullptr) board_->removeFromParentAndCleanup(true);
        engine::safeRelease(board_);
        HudTest::TearDown();
    }
    // The human throw of the local player: shown with controls, no automatic stop.
    void ShowHuman(int cup = 1) { board_->Show(1, true, 1.0f, cup, 0, 0, false); }
    std::string Running() const { return board_->GetAnimations()->getRunningSequenceName(); }
    // Looks for the count-down in the scene and not through the board's own pointer. The two can
    // differ: after a popup closes, this returns null while GetCountDown still returns the widget.
    CountDownUI* HeldCountDown() const {
        for (engine::Node* child : flow_.holder->getChildren())
            if (auto* widget = dynamic_cast<CountDownUI*>(child)) return widget;
        return nullptr;
    }

    // The flow and the draws are declared before the scoped objects that take their addresses.
    // Members are destroyed in reverse order, so each scoped object ends while its target is still
    // alive.
    ui_test::RecordingFlow flow_;
    ui_test::ScopedFlow scopedFlow_{&flow_};
    ScriptedDraws draws_;
    ScopedRandomSource scopedDraws_{&draws_};
    DiceBoard* board_ = nullptr;
    DiceInWorld* dice_ = nullptr;  // the dice on the board
};

// ---------------------------------------------------------------------------------------------------
// Zones and perfect windows

struct GaugeCase {
    // In degrees; the needle swings between -30 and 30.
    float angle;
    bool human;
    int zone;
    // Number from 1 to 4 of the opening effect that must light up, which is also the number of the
    // perfect window that was hit.
    int window;  // 0: not perfect
};

class GaugeTest : public DiceBoardTest, public ::testing::WithParamInterface<GaugeCase> {};

// A human stop goes through the button handler, the other kind calls BeginThrow directly. The same
// angle can therefore give a different result: -22 lies in the first window, but without a press
// it yields zone 0 and no perfect.
TEST_P(GaugeTest, TheStopTakesTheZoneAndOnlyAHumanPressCountsAsPerfect) {
    const GaugeCase& c = GetParam();
    ShowHuman();
    // The needle is still frozen after ShowHuman, so the angle set here is exactly the one the
    // stop reads.
    board_->SetAngle(c.angle);
    if (c.human) {
        board_->onThrowDice(nullptr, kUp);
    } else {
        board_->BeginThrow();
    }
    EXPECT_TRUE(board_->IsPressed());
    EXPECT_EQ(board_->GetZone(), c.zone);
    EXPECT_EQ(board_->IsPerfect(), c.window != 0);
    // Checks all four effects, so a stop that lights a second window fails as well as one that
    // lights none.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(board_->GetOpenEffect(n)->isVisible(), n == c.window) << "window " << n;
    EXPECT_EQ(Running(), "ButtonClick");
}

INSTANTIATE_TEST_SUITE_P(Angles, GaugeTest,
                         ::testing::Values(GaugeCase{-30.0f, true, 0, 0}, GaugeCase{-15.01f, true, 0, 0},
                                           GaugeCase{-15.0f, true, 1, 0}, GaugeCase{-0.01f, true, 1, 0},
                                           GaugeCase{0.0f, true, 2, 0}, GaugeCase{15.0f, true, 3, 0},
                                           GaugeCase{30.0f, true, 3, 0}, GaugeCase{-24.5f, true, 0, 0},
                                           GaugeCase{-24.4f, true, 0, 1}, GaugeCase{-20.9f, true, 0, 1},
                                           GaugeCase{-20.8f, true, 0, 0}, GaugeCase{-9.4f, true, 1, 2},
                                           GaugeCase{-5.9f, true, 1, 2}, GaugeCase{5.9f, true, 2, 3},
                                           GaugeCase{9.4f, true, 2, 3}, GaugeCase{20.9f, true, 3, 4},
                                           GaugeCase{24.4f, true, 3, 4}, GaugeCase{-22.0f, false, 0, 0},
                                           GaugeCase{7.0f, false, 2, 0}));

// The first stop at -22 gives zone 0 and perfect. The needle is then moved to 10, which would read
// as zone 2, so an accepted second press would show up in the zone.
TEST_F(DiceBoardTest, ASecondStopInTheSameThrowDoesNothing) {
    ShowHuman();
    board_->SetAngle(-22.0f);
    board_->onThrowDice(nullptr, kUp);
    board_->SetAngle(10.0f);
    board_->onThrowDice(nullptr, kUp);
    EXPECT_EQ(board_->GetZone(), 0);
    EXPECT_TRUE(board_->IsPerfect());
}

// ---------------------------------------------------------------------------------------------------
// The needle

// Where a needle ends after moving step degrees on its swing, computed on the unfolded swing.
float Unfolded(float angle, float step, bool rising, bool* endRising) {
    // The swing is laid out as one 120-degree cycle: phases 0 to 60 rise from -30 to 30, phases 60
    // to 120 fall back. An angle of 25 has phase 55 when rising and 65 when falling.
    double phase = rising ? angle + 30.0 : 60.0 + (30.0 - angle);
    // The remainder drops whole swings, however many there are. From -30 rising, 100 seconds make
    // 16000 degrees, which leaves phase 40 and so an angle of 10.
    phase = std::fmod(phase + step, 120.0);
    *endRising = phase < 60.0;
    // Folds the phase back into an angle. Starting at 25 and rising by 16 gives phase 71, past the
    // turn, so the needle falls and stands at 90 - 71 = 19. At phase 60 both formulas give 30, so
    // the turn has no jump.
    return static_cast<float>(phase <= 60.0 ? phase - 30.0 : 90.0 - phase);
}

struct FrameCase {
    float start;
    bool rising;
    float dt;
};

class NeedleTest : public DiceBoardTest, public ::testing::WithParamInterface<FrameCase> {};

// However long a frame is, the needle stays within its range, at the reflected point of its swing.
TEST_P(NeedleTest, ALongFrameCannotCarryTheNeedleOutOfItsRange) {
    const FrameCase& c = GetParam();
    ShowHuman();
    // Show leaves the needle frozen, and a frozen needle would ignore the Update below.
    board_->SetNeedleFrozen(false);
    board_->SetAngle(c.start);
    // The direction is set on the class and not on this board, so it could carry over from an
    // earlier test. Each case sets it explicitly.
    DiceBoard::SetRising(c.rising);
    board_->Update(c.dt);
    const float angle = board_->GetAngle();
    EXPECT_GE(angle, -30.0f);
    EXPECT_LE(angle, 30.0f);
    bool rising = false;
    // The needle turns 160 degrees per second, about 3.6 degrees in a frame of 1/45 second. The
    // longest case makes a step of nearly two million degrees, where neighbouring floats are 0.125
    // apart, far more than the tolerance of 0.01. Computing the step in another order or precision
    // on one side can therefore break that case.
    const float expected = Unfolded(c.start, c.dt * 160.0f, c.rising, &rising);
    EXPECT_NEAR(angle, expected, 0.01f);
    EXPECT_FLOAT_EQ(board_->GetNeedle()->getRotation(), angle);
}

INSTANTIATE_TEST_SUITE_P(Frames, NeedleTest,
                         ::testing::Values(FrameCase{-30.0f, true, 1.0f / 45.0f},
                                           FrameCase{25.0f, true, 0.1f}, FrameCase{-25.0f, false, 0.1f},
                                           FrameCase{0.0f, true, 0.5f}, FrameCase{10.0f, false, 1.3f},
                                           FrameCase{-30.0f, true, 100.0f},
                                           FrameCase{12.5f, true, 12345.6f}));

TEST_F(DiceBoardTest, TheNeedleHoldsUntilTheButtonIsTouched) {
    ShowHuman();
    harness_.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(board_->GetAngle(), -30.0f) << "frozen after Show";
    board_->onThrowDice(nullptr, kDown);
    // A tenth of a second moves the needle at most 16 degrees, too little to reach the far end and
    // return, so it must be above its start.
    harness_.stepSeconds(0.1);
    EXPECT_GT(board_->GetAngle(), -30.0f);
}

// The needle turns on a frame exactly while the board shows the button or a gold timeline, through a
// whole throw: the button, the click, the shake, its end and the opening.
TEST_F(DiceBoardTest, TheNeedleTurnsOnlyInTheButtonAndGoldTimelines) {
    const auto turns = [](const std::string& timeline) {
        return timeline == "Button" || timeline == "UseGold" || timeline == "GetGold";
    };
    ShowHuman();
    std::set<std::string> seen;
    // Checks one frame. The timeline is read first, the needle is unfrozen and parked well inside
    // its range, and one Update follows. That moves a turning needle by about 3.6 degrees without
    // reaching an end, so any change of the angle means that it turned.
    const auto frame = [&](int k) {
        const std::string timeline = board_->GetTimeline();
        seen.insert(timeline);
        board_->SetNeedleFrozen(false);
        board_->SetAngle(k % 2 == 0 ? -10.0f : 10.0f);
        board_->Update(1.0f / 45.0f);
        if (turns(timeline))
            EXPECT_NE(board_->GetAngle(), k % 2 == 0 ? -10.0f : 10.0f) << timeline << " frame " << k;
        else
            EXPECT_EQ(board_->GetAngle(), k % 2 == 0 ? -10.0f : 10.0f) << timeline << " frame " << k;
        // The harness advances the timelines only after the check, so the name read above is the
        // one that was in force during Update.
        harness_.step(1);
    };
    for (int k = 0; k < 5; ++k)
        frame(k);
    board_->onThrowDice(nullptr, kUp);
    for (int k = 5; k < 60; ++k)
        frame(k);
    board_->Throw(4, 5, 1, false);
    for (int k = 60; k < 200; ++k)
        frame(k);
    // Without these two checks the test could pass having seen a single timeline, and so only one
    // side of the rule.
    EXPECT_TRUE(seen.count("Button")) << "a timeline it turns in was seen";
    EXPECT_GE(seen.size(), 3u) << "and others it does not turn in";
}

// ---------------------------------------------------------------------------------------------------
// The timeline chain

struct ChainCase {
    // The cup picks the timeline that ends the shake, but only when the face is not 0.
    int cup;
    int face;
    const char* shakeEnd;
    const char* open;
};

class ChainTest : public DiceBoardTest, public ::testing::WithParamInterface<ChainCase> {};

// The shake loops until the result arrives, then the cup's end and the opening, then the board hides.
TEST_P(ChainTest, TheShakeLoopsUntilTheResultThenOpensAndHides) {
    const ChainCase& c = GetParam();
    // Clear gives a known idle state, so the change to kStopped seen later must come from this
    // throw.
    board_->Clear();
    EXPECT_EQ(board_->GetThrowState(), IDiceBoard::kIdle);
    ShowHuman(c.cup);
    board_->onThrowDice(nullptr, kUp);
    // The press only starts the click timeline; the state becomes kStopped in a later frame, which
    // is why the test steps the harness before looking for it.
    EXPECT_EQ(board_->GetThrowState(), IDiceBoard::kIdle) << "not within the call";
    ASSERT_TRUE(harness_.stepUntil([this]() { return board_->GetThrowState() == IDiceBoard::kStopped; }, 45));
    EXPECT_EQ(Running(), "Shake");
    harness_.stepSeconds(2.0);
    EXPECT_EQ(Running(), "Shake") << "no result yet";
    EXPECT_EQ(session_.Count("ShakeView"), 0);
    // The result ends the loop: the state changes within this call, while the timelines follow
    // over the next frames.
    board_->Throw(4, 5, c.face, false);
    EXPECT_EQ(board_->GetThrowState(), IDiceBoard::kThrowing);
    ASSERT_TRUE(harness_.stepUntil([&]() { return board_->GetTimeline() == c.shakeEnd; }, 45));
    ASSERT_TRUE(harness_.stepUntil([&]() { return board_->GetTimeline() == c.open; }, 45));
    EXPECT_EQ(session_.Count("ShakeView"), 1);
    EXPECT_TRUE(dice_->isVisible()) << "the dice show on the board";
    EXPECT_EQ(dice_->GetDie1(), 4);
    EXPECT_EQ(dice_->GetDie2(), 5);
    EXPECT_EQ(dice_->GetFortune(), c.face);
    EXPECT_EQ(dice_->GetDiceKind(), 2);
    EXPECT_EQ(board_->GetThrowState(), IDiceBoard::kThrowing);
    ASSERT_TRUE(harness_.stepUntil([this]() { return board_->GetThrowState() == IDiceBoard::kHidden; }, 90));
    EXPECT_FALSE(board_->isVisible());
    EXPECT_TRUE(board_->IsOpenFinished());
    // The thrown numbers outlive the hiding, so they can still be read from the board after the
    // throw.
    EXPECT_EQ(board_->GetDice1(), 4);
    EXPECT_EQ(board_->GetDice2(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Cups, ChainTest,
    ::testing::Values(ChainCase{1, 0, "ShakeEndShort", "OpenShort"},
                      ChainCase{4, 0, "ShakeEndShort", "OpenShort"}, ChainCase{1, 3, "ShakeEnd", "Open"},
                      ChainCase{4, 3, "ShakeEnd4", "Open"}, ChainCase{5, 1, "ShakeEnd5", "Open"},
                      ChainCase{6, 2, "ShakeEnd6", "Open"}, ChainCase{7, 6, "ShakeEnd7", "Open"}));

// Another seat's throw runs hidden and presses itself when its result arrives; the opening shows.
TEST_F(DiceBoardTest, AnotherSeatsThrowPressesItselfAndOpensOnTheBoard) {
    // Shows the board for player 2 and without controls; no button handler is called in this test.
    board_->Show(2, false, 1.0f, 1, 0, 0, false);
    EXPECT_FALSE(board_->isVisible());
    EXPECT_FALSE(board_->GetThrowButton()->isVisible());
    EXPECT_EQ(HeldCountDown(), nullptr) << "no count-down for it";
    harness_.stepSeconds(1.0);
    // With nobody pressing, the arriving result makes the press itself. The last argument is what
    // makes the dice-control node visible in the opening.
    board_->Throw(2, 2, 4, true);
    EXPECT_TRUE(board_->IsPressed());
    EXPECT_TRUE(board_->IsPerfect()) << "a fortune face";
    EXPECT_TRUE(board_->GetOpenPerfectEffect()->isVisible());
    EXPECT_EQ(Running(), "ButtonClick");
    ASSERT_TRUE(harness_.stepUntil([this]() { return board_->GetTimeline() == "ShakeEnd"; }, 90));
    EXPECT_TRUE(board_->isVisible());
    ASSERT_TRUE(harness_.stepUntil([this]() { return board_->GetTimeline() == "Open"; }, 45));
    EXPECT_TRUE(board_->GetDiceControlNode()->isVisible()) << "the dice-control flag";
    ASSERT_TRUE(harness_.stepUntil([this]() { return board_->GetThrowState() == IDiceBoard::kHidden; }, 90));
}

struct MoveCase {
    int die1, die2, face;
    const char* first;
    const char* second;  // "" hidden
};

class MoveCountTest : public DiceBoardTest, public ::testing::WithParamInterface<MoveCase> {};

// The number shown is the sum of both dice plus the cells of a movement face: 5 and 6 give 11, and
// so do 4 and 4 with a face worth three.
TEST_P(MoveCountTest, ShowsOneDigitBelowTenAndAddsAMovementFace) {
    const MoveCase& c = GetParam();
    ShowHuman();
    board_->SetDice(c.die1, c.die2, c.face);
    EXPECT_EQ(engine::testing::displayedFrameName(board_->GetMoveCountFirst()), c.first);
    // The second digit is checked for its picture only when it is expected to show, since a hidden
    // sprite's frame means nothing here.
    EXPECT_EQ(board_->GetMoveCountSecond()->isVisible(), *c.second != '\0');
    if (*c.second != '\0') {
        EXPECT_EQ(engine::testing::displayedFrameName(board_->GetMoveCountSecond()), c.second);
    }
    // The perfect effect follows any face other than 0, including face 3, which adds no cells.
    EXPECT_EQ(board_->GetOpenPerfectEffect()->isVisible(), c.face != 0);
}

// Dice 2: face 2 moves three more cells, face 3 is no movement.
INSTANTIATE_TEST_SUITE_P(Counts, MoveCountTest,
                         ::testing::Values(MoveCase{2, 3, 0, "UI_game_num_5.png", ""},
                                           MoveCase{5, 6, 0, "UI_game_num_1.png", "UI_game_num_1.png"},
                                           MoveCase{4, 4, 2, "UI_game_num_1.png", "UI_game_num_1.png"},
                                           MoveCase{3, 3, 3, "UI_game_num_6.png", ""}));

// ---------------------------------------------------------------------------------------------------
// The automatic stop

struct AutoCase {
    int chance;
    // Raw 32-bit draws. They are scaled to thousandths before they are compared with the chance.
    std::vector<long long> twister;
    // The zone expected in each case is the remainder of this draw divided by 4: 5 gives zone 1, 7
    // gives zone 3, and 4 gives zone 0.
    long lrand;
    bool perfect;
    int zone;
};

class AutoDiceTest : public DiceBoardTest, public ::testing::WithParamInterface<AutoCase> {};

// One second after an automatic show the board stops by itself: perfect when the draw (0-999) is below
// the chance in thousandths; a draw of 1000 is drawn again. The needle plays no part.
TEST_P(AutoDiceTest, StopsAfterOneSecondWithTheDrawnPerfectAndZone) {
    const AutoCase& c = GetParam();
    draws_.twister.assign(c.twister.begin(), c.twister.end());
    draws_.lrand = {c.lrand};
    board_->Show(1, true, 1.0f, 1, 0, c.chance, true);
    EXPECT_FALSE(board_->GetNeedle()->isVisible());
    EXPECT_EQ(Running(), "Shake");
    // The two steps enclose the one-second mark: nothing has stopped at 0.9 seconds, and the stop
    // is done at 1.1.
    harness_.stepSeconds(0.9);
    EXPECT_NE(board_->GetThrowState(), IDiceBoard::kStopped);
    harness_.stepSeconds(0.2);
    EXPECT_EQ(board_->GetThrowState(), IDiceBoard::kStopped);
    EXPECT_EQ(board_->IsPerfect(), c.perfect);
    EXPECT_EQ(board_->GetZone(), c.zone);
    EXPECT_FALSE(board_->IsAuto());
}

// The largest draw scales to 1000 and is repeated, so those cases script a second value to end the
// redraw. At chance 500, 2147483647 counts as 500 and misses, while 2147000000 gives 499 and hits.
// A negative chance behaves like 0, as no draw lies below it.
INSTANTIATE_TEST_SUITE_P(
    Chances, AutoDiceTest,
    ::testing::Values(AutoCase{0, {0}, 0, false, 0}, AutoCase{0, {4294967295LL, 0}, 5, false, 1},
                      AutoCase{1000, {4294967295LL, 4294966000LL}, 2, true, 2},
                      AutoCase{1000, {0}, 3, true, 3}, AutoCase{500, {2147483647LL}, 7, false, 3},
                      AutoCase{500, {2147000000LL}, 4, true, 0}, AutoCase{-5, {0}, 1, false, 1}));

// Across the whole range of draws, chance 0 never gives perfect and 1000 always does.
TEST_F(DiceBoardTest, ChanceZeroIsNeverPerfectAndAThousandAlwaysIs) {
    board_->Show(1, true, 1.0f, 1, 0, 0, true);
    // Takes 44 evenly spaced draws, the last being 4204444411. The counter must be wider than 32
    // bits: the next step gives 4302222188, which an unsigned 32-bit counter would wrap to a small
    // number, and the loop would never end.
    for (long long draw = 0; draw <= 4294967295LL; draw += 97777777LL) {
        draws_.twister = {draw, 0};
        // Each stop needs a fresh Show, because a throw that has already stopped ignores another
        // stop. Calling AutoDice directly then saves the one-second wait.
        board_->Show(1, true, 1.0f, 1, 0, 0, true);
        board_->AutoDice();
        EXPECT_FALSE(board_->IsPerfect()) << draw;
        draws_.twister = {draw, 0};
        board_->Show(1, true, 1.0f, 1, 0, 1000, true);
        board_->AutoDice();
        EXPECT_TRUE(board_->IsPerfect()) << draw;
    }
}

// ---------------------------------------------------------------------------------------------------
// The even/odd bet

struct BetCase {
    // Becomes the suffix of the test's name, so it must be unique in the list and hold only
    // letters and digits.
    const char* name;
    const char* presses;  // 'e' even, 'o' odd
    bool even, odd;
    int bet;
};

class BetTest : public DiceBoardTest, public ::testing::WithParamInterface<BetCase> {};

TEST_P(BetTest, ChoosingTogglesAndTheOtherSideIsUnchosen) {
    const BetCase& c = GetParam();
    ShowHuman();
    // The handlers are called directly below, so this confirms that a player could really have
    // pressed the buttons.
    ASSERT_TRUE(board_->GetEvenButton()->isEnabled());
    for (const char* p = c.presses; *p != '\0'; ++p) {
        if (*p == 'e') board_->onEvenNumber(nullptr, kUp);
        if (*p == 'o') board_->onOddNumber(nullptr, kUp);
    }
    EXPECT_EQ(board_->IsEvenChosen(), c.even);
    EXPECT_EQ(board_->IsOddChosen(), c.odd);
    // The bet is the tag of the chosen button, or 0 for none. Pressing odd, even, even goes from 2
    // to 1 to 0.
    EXPECT_EQ(board_->GetBet(), c.bet);
    EXPECT_EQ(board_->GetEvenButton()->isHighlighted(), c.even);
    EXPECT_EQ(board_->GetOddButton()->isHighlighted(), c.odd);
    EXPECT_EQ(board_->GetEvenCountNode()->isVisible(), c.even);
    EXPECT_EQ(board_->GetOddCountNode()->isVisible(), c.odd);
}

// The layout tags the even button 1 and the odd button 2.
INSTANTIATE_TEST_SUITE_P(
    Presses, BetTest,
    ::testing::Values(BetCase{"even", "e", true, false, 1}, BetCase{"odd", "o", false, true, 2},
                      BetCase{"evenThenOdd", "eo", false, true, 2},
                      BetCase{"oddTwice", "oo", false, false, 0}, BetCase{"evenTwice", "ee", false, false, 0},
                      BetCase{"oddEvenEven", "oee", false, false, 0}, BetCase{"none", "", false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiceBoardTest, TheChosenSideShowsTheBetsLeftAfterThisOne) {
    ShowHuman();
    EXPECT_EQ(board_->GetEvenPriceLabel()->getString(), "x1000");
    board_->onEvenNumber(nullptr, kUp);
    // Three bets were left and this one uses one up, hence 2 of 3. The second press takes the bet
    // back, which plays GetGold where placing it played UseGold.
    EXPECT_EQ(board_->GetEvenCountLabel()->getString(), "2/3");
    EXPECT_EQ(Running(), "UseGold");
    board_->onEvenNumber(nullptr, kUp);
    EXPECT_EQ(Running(), "GetGold");
}

TEST_F(DiceBoardTest, ABetIsForOneThrowOnly) {
    ShowHuman();
    board_->onOddNumber(nullptr, kUp);
    ASSERT_EQ(board_->GetBet(), 2);
    ShowHuman();
    EXPECT_EQ(board_->GetBet(), 0) << "the next throw starts without a bet";
}

struct BetButtonCase {
    int budget;
    int left;
    bool enabled;
    bool red;
};

class BetButtonTest : public DiceBoardTest, public ::testing::WithParamInterface<BetButtonCase> {};

TEST_P(BetButtonTest, TheButtonsNeedTheBudgetAndABetLeft) {
    // Budget and remaining bets are set before the board is shown, since Show is what prepares the
    // buttons from them.
    session_.betBudget = GetParam().budget;
    session_.Player(1).SetEvenOddRestCount(GetParam().left);
    ShowHuman();
    for (engine::ControlButton* button : {board_->GetEvenButton(), board_->GetOddButton()}) {
        EXPECT_EQ(button->isEnabled(), GetParam().enabled);
        EXPECT_EQ(button->getOpacity(), GetParam().enabled ? 255 : 100);
    }
    // The price turns red only when the budget is short: 999 does not cover the price of 1000.
    // With no bets left the buttons are disabled too, but the price keeps its colour.
    EXPECT_EQ(board_->GetEvenPriceLabel()->getColor() == engine::Color3B(255, 80, 80), GetParam().red);
}

INSTANTIATE_TEST_SUITE_P(Budgets, BetButtonTest,
                         ::testing::Values(BetButtonCase{5000, 3, true, false},
                                           BetButtonCase{999, 3, false, true},
                                           BetButtonCase{5000, 0, false, false}));

// ---------------------------------------------------------------------------------------------------
// The count-down

// Ten seconds without a press: the gauge stops where the needle stands, and never as perfect.
TEST_F(DiceBoardTest, TheTimeOutStopsTheGaugeWithoutPerfect) {
    // If the drawn value decided the zone, this 3 would give zone 3, while the needle at -22
    // stands in zone 0. The two sources can thus be told apart.
    draws_.lrand = {3};
    ShowHuman();
    CountDownUI* widget = HeldCountDown();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->GetType(), CountDownUI::kDiceBoard);
    EXPECT_EQ(board_->GetEvenOddNode()->isVisible(), true);
    board_->SetAngle(-22.0f);  // inside a perfect window; the needle stays frozen
    // Ten ticks have passed and the counter shows 0, but it expires on the eleventh, so the gauge
    // must still be open here.
    harness_.stepSeconds(10.5);
    EXPECT_FALSE(board_->IsPressed());
    harness_.stepSeconds(1.0);
    EXPECT_TRUE(board_->IsPressed());
    EXPECT_EQ(board_->GetZone(), 0) << "the zone of the needle, not the draw";
    EXPECT_FALSE(board_->IsPerfect());
    // The time-out does make one draw, although the zone comes from the needle. Removing the draw
    // would shift the sequence for whatever draws next.
    EXPECT_EQ(draws_.lrandCalls, 1);
    EXPECT_EQ(board_->GetCountDown(), nullptr);
}

TEST_F(DiceBoardTest, APressInTimeRemovesTheCountDown) {
    ShowHuman();
    ASSERT_NE(HeldCountDown(), nullptr);
    board_->onThrowDice(nullptr, kUp);
    EXPECT_EQ(HeldCountDown(), nullptr);
    // Twelve seconds is longer than the eleven ticks a ten-second counter needs, so one that was
    // still running would have posted by now.
    harness_.stepSeconds(12.0);
    EXPECT_TRUE(Posts("CountDown").empty());
}

// Another popup closing removes the count-down under the board; the board still holds it and hiding it
// again when the player presses is harmless.
TEST_F(DiceBoardTest, ACountDownRemovedUnderTheBoardIsNeverTouchedAgain) {
    ShowHuman();
    CountDownUI* widget = board_->GetCountDown();
    ASSERT_NE(widget, nullptr);
    // An odd code means that a popup closed, which makes the counter leave its holder without the
    // board taking part.
    Post("PopUp", "13");
    EXPECT_EQ(HeldCountDown(), nullptr);
    harness_.step(3);  // the autorelease pool is drained: only the board's reference is left
    EXPECT_EQ(board_->GetCountDown(), widget);
    board_->onThrowDice(nullptr, kUp);
    EXPECT_TRUE(board_->IsPressed());
    EXPECT_EQ(board_->GetCountDown(), nullptr);
    harness_.stepSeconds(12.0);
    EXPECT_TRUE(Posts("CountDown").empty());
}

// Another board's or popup's "CountDown" is not this board's time-out.
TEST_F(DiceBoardTest, OnlyItsOwnCountDownStopsTheGauge) {
    // Both posts carry the right notification name but do not come from the widget this board
    // holds, so the name alone must not stop the gauge.
    ShowHuman();
    Post("CountDown", "1");
    Post("CountDown", "0");
    EXPECT_FALSE(board_->IsPressed());
}

TEST_F(DiceBoardTest, ATutorialThrowHasNoCountDownAndTheFirstTutorialItsGauge) {
    // The game type and id are changed before the board is shown, because Show decides on the
    // count-down, the bet area and the gauge picture.
    session_.gameType = 0;
    session_.gameId = 1001;
    ShowHuman();
    EXPECT_EQ(HeldCountDown(), nullptr);
    EXPECT_FALSE(board_->GetEvenOddNode()->isVisible());
    EXPECT_EQ(engine::testing::displayedFrameName(board_->GetGauge()), "UI_game_gage_tutorial.png");
    board_->SetFirstTutorialDice(true);
    board_->SetTutorialNeedleAngle(-7.0f);
    board_->SetFirstTutorialDice(true);
    // In an ordinary throw this touch sets the needle moving; here it must stay at the tutorial's
    // angle. That angle, -7, lies in zone 1 and inside the second perfect window, so the press
    // counts as perfect.
    board_->onThrowDice(nullptr, kDown);
    harness_.stepSeconds(0.3);
    EXPECT_FLOAT_EQ(board_->GetAngle(), -7.0f) << "the tutorial holds the needle";
    board_->onThrowDice(nullptr, kUp);
    EXPECT_EQ(board_->GetZone(), 1);
    EXPECT_TRUE(board_->IsPerfect());
}

TEST_F(DiceBoardTest, ShowPreparesTheBoardForTheThrowingPlayer) {
    ShowHuman(3);
    EXPECT_TRUE(board_->isVisible());
    EXPECT_EQ(session_.Count("DiceView"), 1);
    // The dice id is not an argument of Show; it matches the one SetUp gave to player 1.
    EXPECT_EQ(board_->GetDiceId(), 2);
    EXPECT_EQ(board_->GetPlayer(), 1);
    EXPECT_EQ(board_->GetCupId(), 3);
    EXPECT_EQ(board_->GetBetsAllowed(), 3);
    EXPECT_EQ(board_->GetBetsLeft(), 3);
    EXPECT_EQ(engine::testing::displayedFrameName(board_->GetGauge()), "UI_game_gage_bg_03.png");
    EXPECT_FLOAT_EQ(board_->GetAngle(), -30.0f);
    EXPECT_TRUE(board_->IsNeedleFrozen());
    EXPECT_EQ(Running(), "Button");
    // Hiding takes effect within the call, without stepping the harness through any timeline.
    board_->Hide();
    EXPECT_EQ(board_->GetThrowState(), IDiceBoard::kHidden);
    EXPECT_FALSE(board_->isVisible());
}

}  // namespace
