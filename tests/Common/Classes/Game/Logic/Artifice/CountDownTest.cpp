// Every choice made by touch runs a count-down on the current player's panel; when it runs out (on the
// scheduler's time) the choice ends as no choice: Rest, once. Another widget's expiry is not this
// choice's, a choice made in time takes its count-down away, and without a widget the choice counts
// the time itself.
#include <gtest/gtest.h>

#include "tests/Common/Classes/Game/Logic/Artifice/ArtificeRig.h"

namespace arttest {
namespace {

using S = EFortressSize::Type;

struct CountDownCase {
    const char* name;
    std::function<void(ArtificeRig&)> open;
    float seconds;
};

// One fortress for each side: 102 on (2, 0) gives take and degrade a target, 103 on (4, 0) can be
// upgraded or recruit, and swap needs both.
void Board(ArtificeRig& r) {
    r.Own(102, 2, S::Medium);
    r.Own(103, ArtificeRig::kLocal, S::Small);
}

template <class Card>
std::function<void(ArtificeRig&)> OpenCard(int id) {
    // Returns the steps instead of running them, since the parameter list is built before there is
    // a rig. The id is captured by value because the function outlives this call.
    return [id](ArtificeRig& r) {
        Board(r);
        r.UseCard<Card>(id)->WaitAction(true);
    };
}

template <class Choice>
std::function<void(ArtificeRig&)> OpenChoice() {
    return [](ArtificeRig& r) {
        Board(r);
        // Only the warp cell choice depends on where the piece stands, but placing it for all of
        // them keeps one helper for the three.
        r.pieces.Place(ArtificeRig::kLocal, Cell(7, 3), Cell(7, 2));
        auto made = r.UseChoice<Choice>();
        made->ShowDescription();
        made->WaitAction(true);
    };
}

class ChoiceCountDownTest : public ArtificeRig, public ::testing::WithParamInterface<CountDownCase> {};

TEST_P(ChoiceCountDownTest, ACountDownThatRunsOutSendsRest) {
    const CountDownCase& c = GetParam();
    c.open(*this);
    const int made = FakeCountDown::made;
    // At least one, not exactly one: the second step of the swap comes after a first step with its
    // own count-down.
    ASSERT_GE(made, 1) << c.name;
    EXPECT_EQ(FakeCountDown::shownSeconds, c.seconds) << c.name;
    EXPECT_EQ(FakeCountDown::shownType, 4) << c.name;
    EXPECT_EQ(FakeCountDown::shownPlayer, -1) << "the current player's panel: " << c.name;
    EXPECT_EQ(ui.countDownPlayers.back(), -1) << c.name;
    // Stops half a second short of the limit. The next step of one second goes half a second past
    // it, so for 10 seconds the checks fall at 9.5 and 10.5.
    harness.stepSeconds(c.seconds - 0.5);
    Frame();
    EXPECT_TRUE(Choices().empty()) << "not yet: " << c.name;
    harness.stepSeconds(1.0);
    Frame();
    EXPECT_EQ(Choices(), (std::vector<std::string>{"rest 1"})) << c.name;
    EXPECT_EQ(FakeCountDown::expired, 1) << c.name;
    // Longer than the longest count-down in the cases, so one that had been started again would
    // have run out by now.
    harness.stepSeconds(12.0);
    Frames(3);
    EXPECT_EQ(ChoiceCount(), 1) << "once: " << c.name;
    EXPECT_FALSE(guide.visible) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ChoiceCountDownTest,
    ::testing::Values(CountDownCase{"take", OpenCard<TakeFortressArtifice>(10), 10.0f},
                      CountDownCase{"degrade", OpenCard<DegradeFortressArtifice>(14), 10.0f},
                      CountDownCase{"swap, first step", OpenCard<SwapFortressArtifice>(12), 8.0f},
                      CountDownCase{"swap, second step",
                                    [](ArtificeRig& r) {
                                        Board(r);
                                        r.UseCard<SwapFortressArtifice>(12)->WaitAction(true);
                                        // Touching the own fortress on (4, 0) must start a fresh 8
                                        // seconds. The test then waits 7.5 more, 12.5 in total, so
                                        // a clock carried over from the first step would send its
                                        // rest too early.
                                        r.harness.stepSeconds(5.0);  // most of the first step's time
                                        r.TapCell(Cell(4, 0));
                                    },
                                    8.0f},
                      CountDownCase{"warp", OpenCard<WarpArtifice>(4), 10.0f},
                      CountDownCase{"upgrade", OpenCard<UpgradeFotressArtifice>(11), 10.0f},
                      CountDownCase{"the warp cell", OpenChoice<WarpCellInterface>(), 10.0f},
                      CountDownCase{"the upgrade cell", OpenChoice<UpgradeCellInterface>(), 10.0f},
                      CountDownCase{"the recruiting centre", OpenChoice<RecruitingCellInterface>(), 10.0f}));

TEST_F(ArtificeRig, AnotherWidgetsExpiryIsNotTheChoices) {
    Board(*this);
    auto card = UseCard<TakeFortressArtifice>(EArtifice::TakeFortress);
    card->WaitAction(true);
    // The text equals the type that the choice's own widget is shown with, so a matching text must
    // not be enough to claim an expiry. The null payload after it must be ignored as well.
    engine::NotificationCenter::getInstance().postNotification("CountDown", engine::String::create("4"));
    engine::NotificationCenter::getInstance().postNotification("CountDown", nullptr);
    Frames(3);
    EXPECT_TRUE(Choices().empty());
    EXPECT_TRUE(card->GetCountDown().IsRunning());
}

TEST_F(ArtificeRig, AChoiceInTimeTakesItsCountDownAway) {
    Board(*this);
    auto card = UseCard<DegradeFortressArtifice>(EArtifice::DegradeFortress);
    card->WaitAction(true);
    ASSERT_EQ(FakeCountDown::made, 1);
    TapCell(Cell(2, 0));
    // Hidden by the touch itself, before any frame runs. Stepping 15 seconds, well past the 10 of
    // this card, then brings neither an expiry nor a rest.
    EXPECT_EQ(FakeCountDown::hidden, 1);
    harness.stepSeconds(15.0);
    Frame();
    EXPECT_EQ(FakeCountDown::expired, 0);
    EXPECT_EQ(Choices(), (std::vector<std::string>{"degrade 1 2 2 0"}));
}

TEST_F(ArtificeRig, WithoutACountDownWidgetTheChoiceCountsTheTimeItself) {
    // Has to be cleared before the card opens, because that is when the count-down looks for a
    // place to go.
    ui.countDownHolder = nullptr;
    Board(*this);
    auto card = UseCard<WarpArtifice>(EArtifice::Warp);
    card->WaitAction(true);
    EXPECT_EQ(FakeCountDown::made, 0);
    EXPECT_TRUE(card->GetCountDown().IsRunning());
    // At 45 frames a second the 10 seconds take 450 frames: after 449 nothing is sent, and two
    // more cross the limit.
    Frames(449);
    EXPECT_TRUE(Choices().empty());
    Frames(2);
    EXPECT_EQ(Choices(), (std::vector<std::string>{"rest 1"}));
}

TEST_F(ArtificeRig, TakeAndSwapCountNothingDownInATutorial) {
    session.gameType = IGameSession::EGameType::Tutorial;
    Board(*this);
    UseCard<TakeFortressArtifice>(EArtifice::TakeFortress)->WaitAction(true);
    UseCard<SwapFortressArtifice>(EArtifice::SwapFortress)->WaitAction(true);
    // The counter adds up over the whole test, so 0 here covers both cards, and the 1 below
    // belongs to the warp alone.
    EXPECT_EQ(FakeCountDown::made, 0);
    UseCard<WarpArtifice>(EArtifice::Warp)->WaitAction(true);
    EXPECT_EQ(FakeCountDown::made, 1) << "the warp counts down in tutorials too";
}

}  // namespace
}  // namespace arttest

namespace arttest {
namespace {

// A widget that never reports that it ran out.
class SilentCountDown : public CountDownWidget {
public:
    static SilentCountDown* create() {
        auto* widget = new SilentCountDown();
        widget->init();
        widget->autorelease();
        return widget;
    }
    // Starts no timer, so time passing has no effect on this widget.
    void show(float, int, int) override {}
    void hide() override { removeFromParentAndCleanup(true); }
    // With no payload to compare, no notification can be recognised as this widget's expiry.
    const engine::Ref* GetExpiryPayload() const override { return nullptr; }
};

TEST_F(ArtificeRig, AWidgetThatNeverReportsItsEndStillEndsTheChoice) {
    // Installed before the card opens so that the card builds this widget; the check below
    // confirms that it has one and is not simply counting for want of it.
    CountDownWidget::SetFactory([]() -> CountDownWidget* { return SilentCountDown::create(); });
    Board(*this);
    auto card = UseCard<WarpArtifice>(EArtifice::Warp);
    card->WaitAction(true);
    ASSERT_NE(card->GetCountDown().GetWidget(), nullptr);
    // The warp's own time is 10 seconds. At 45 frames a second nothing has been sent after 11, and
    // the rest is there by 13, so the fallback leaves a real widget room to report first.
    Frames(45 * 11);
    EXPECT_TRUE(Choices().empty()) << "the widget's time and a little more";
    Frames(45 * 2);
    EXPECT_EQ(Choices(), (std::vector<std::string>{"rest 1"}));
}

}  // namespace
}  // namespace arttest
