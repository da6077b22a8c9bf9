// The story stage popup, opened from the area map by a tap on a cell: its progress cases, the price
// rounding, the challenge dispatch, the gold flow, the progress bar's animation; and the checked
// formatter every table text used as a format goes through.
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeFixture.h"

namespace story_ui_test {
namespace {

// The kinds must form one of the four value lists written out in the test below: none, a number, a
// text, or a text then a number. Another list reaches no call and leaves fits false.
struct FitCase {
    const char* format;
    std::vector<int> kinds;  // 0 number, 1 text
    bool fits;
};
class StoryFormatTest : public ::testing::TestWithParam<FitCase> {};
TEST_P(StoryFormatTest, AFormatFitsOnlyTheValuesItTakes) {
    const FitCase& c = GetParam();
    bool fits = false;
    if (c.kinds.empty()) fits = StoryMode::FormatFits(c.format, {});
    if (c.kinds == std::vector<int>{0}) fits = StoryMode::FormatFits(c.format, {7});
    if (c.kinds == std::vector<int>{1}) fits = StoryMode::FormatFits(c.format, {"Aldric"});
    if (c.kinds == std::vector<int>{1, 0}) fits = StoryMode::FormatFits(c.format, {"Aldric", 7});
    EXPECT_EQ(fits, c.fits) << c.format;
}
// A format fits when its conversions match the values in count and kind. A doubled percent sign
// takes no value, while a single one at the end is an unfinished conversion. The star in %*d asks
// for a width as a further argument, so one number does not fill it, and %n writes through a
// pointer instead of printing. The integer 7 also fits %ld and %5.1f, so a number may fill a
// floating conversion.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoryFormatTest,
    ::testing::Values(FitCase{"Win %d games", {0}, true}, FitCase{"%s wins %d", {1, 0}, true},
                      FitCase{"%s wins %d", {0}, false},  // the lord's format filled with the target only
                      FitCase{"Win %d games", {1, 0}, false},  // one value too many
                      FitCase{"Win %s games", {0}, false}, FitCase{"%n", {0}, false},
                      FitCase{"%*d", {0}, false}, FitCase{"100%% done", {}, true},
                      FitCase{"%5.1f%%", {0}, true}, FitCase{"dangling %", {}, false},
                      FitCase{"%ld left", {0}, true}));

TEST(StoryFormatChecked, ABadFormatShowsTheFallbackInsteadOfFilling) {
    EXPECT_EQ(StoryMode::FormatChecked("%s has %d", {"Aldric", 3}, "key"), "Aldric has 3");
    EXPECT_EQ(StoryMode::FormatChecked("%s has %d", {3}, "key"), "key");
}

struct PriceCase {
    int full, target, counter, price;
};
class StoryPriceTest : public ::testing::TestWithParam<PriceCase> {};
// The price is full * (target - counter) / target, rounded up. For 100, 3, 1 that is 200 / 3 =
// 66.67, so 67; for 7, 2, 1 it is 3.5, so 4. With the counter at the target nothing is left and
// the price is 0.
TEST_P(StoryPriceTest, ThePriceIsTheFullPriceForWhatIsLeftRoundedUp) {
    const PriceCase& c = GetParam();
    EXPECT_EQ(StoryStagePopUp::PriceOf(c.full, c.target, c.counter), c.price);
}
INSTANTIATE_TEST_SUITE_P(Cases, StoryPriceTest,
                         ::testing::Values(PriceCase{130, 2, 1, 65}, PriceCase{100, 3, 1, 67},
                                           PriceCase{100, 3, 2, 34}, PriceCase{10, 3, 0, 10},
                                           PriceCase{10, 3, 3, 0}, PriceCase{7, 2, 1, 4},
                                           PriceCase{50, 0, 0, 0},  // no target: nothing to pay, no division
                                           PriceCase{0, 4, 1, 0}));

struct DispatchCase {
    int type;
    StoryStagePopUp::Challenge challenge;
};
class StoryDispatchTest : public ::testing::TestWithParam<DispatchCase> {};
TEST_P(StoryDispatchTest, TheMissionTypeDecidesTheChallenge) {
    EXPECT_EQ(StoryStagePopUp::ChallengeOf(GetParam().type), GetParam().challenge);
}
// The cases sit at the edges of the type ranges, where a shifted bound would show: 9 and 15 start
// a match but 8 and 16 open a lobby page, and 19 and 29 start a match but 18 and 30 do not. Type 7
// does nothing, although 4 and 8 lead to the lobby.
INSTANTIATE_TEST_SUITE_P(Cases, StoryDispatchTest,
                         ::testing::Values(DispatchCase{0, StoryStagePopUp::CHALLENGE_TUTORIAL},
                                           DispatchCase{3, StoryStagePopUp::CHALLENGE_TUTORIAL},
                                           DispatchCase{4, StoryStagePopUp::CHALLENGE_LOBBY_PAGE},
                                           DispatchCase{7, StoryStagePopUp::CHALLENGE_NOTHING},
                                           DispatchCase{8, StoryStagePopUp::CHALLENGE_LOBBY_PAGE},
                                           DispatchCase{9, StoryStagePopUp::CHALLENGE_MATCH},
                                           DispatchCase{15, StoryStagePopUp::CHALLENGE_MATCH},
                                           DispatchCase{16, StoryStagePopUp::CHALLENGE_LOBBY_PAGE},
                                           DispatchCase{18, StoryStagePopUp::CHALLENGE_LOBBY_PAGE},
                                           DispatchCase{19, StoryStagePopUp::CHALLENGE_MATCH},
                                           DispatchCase{29, StoryStagePopUp::CHALLENGE_MATCH},
                                           DispatchCase{30, StoryStagePopUp::CHALLENGE_NOTHING},
                                           DispatchCase{-1, StoryStagePopUp::CHALLENGE_NOTHING}));

class StoryStageTest : public StoryTest {
public:
    // A fatal assertion inside EnterLobbyAs leaves only that helper, so the failure has to be
    // looked up here before going on. The result is null when signing in, the area or the cell
    // fails, and callers assert on it before use.
    StoryStagePopUp* Open(int world, int step, const testsupport::TestAccount& account = StoryAccount()) {
        EnterLobbyAs(account);
        if (HasFatalFailure()) return nullptr;
        EnterWorld();
        if (EnterArea(world) == nullptr) return nullptr;
        return OpenStage(step);
    }
};

struct StageCase {
    int storyStage;
    int world, step;
    const char* progress;
    bool stamp, close, ok, single;
    float bar;
};
class StoryStageCaseTest : public StoryStageTest, public ::testing::WithParamInterface<StageCase> {};
TEST_P(StoryStageCaseTest, TheProgressAndTheButtonsFollowWhereTheStageLies) {
    const StageCase& c = GetParam();
    testsupport::TestAccount account = StoryAccount();
    // Only the stage is replaced, so storyValue stays 1. That value counts for the stage the
    // account stands on and not for the others here: earlier stages show a full count such as 3/3,
    // and the later one shows 0/1.
    account.user.storyStage = c.storyStage;
    StoryStagePopUp* popup = Open(c.world, c.step, account);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(popup->GetMember("_tProgress")), c.progress);
    EXPECT_EQ(Shown(popup->GetMember("_nStamp")), c.stamp);
    EXPECT_EQ(Shown(popup->GetMember("_nClose")), c.close);
    EXPECT_EQ(Shown(popup->GetMember("_nOK")), c.ok);
    EXPECT_EQ(Shown(popup->GetMember("_nOneButton")), c.single);
    EXPECT_FLOAT_EQ(popup->GetMember("_layerGradientProgress")->getScaleX(), c.bar);
    EXPECT_EQ(TextOf(popup->GetMember("_tStage")),
              StoryMode::WorldName(c.world) + " - " + std::to_string(c.step));
    // Only the current area's challenge and completion can be pressed.
    EXPECT_EQ(popup->GetButton("_btnOK")->isEnabled(), c.storyStage == 22 && c.step == 4);
}
// The bar is the done count over the target, so 1/2 gives 0.5. The later area shows _nOK just as
// the current one does, but its button stays disabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoryStageCaseTest,
    // Stage 22 is world 3's step 4 (1 of its 2 counts done); past the last stage every world lies before.
    ::testing::Values(StageCase{22, 2, 3, "1/1", true, true, false, false, 1.0f},   // an earlier world
                      StageCase{22, 3, 2, "3/3", true, true, false, false, 1.0f},   // an earlier area
                      StageCase{22, 3, 4, "1/2", false, false, true, false, 0.5f},  // the current area
                      StageCase{22, 3, 6, "0/1", false, false, true, false,
                                0.0f},  // a later area, full price
                      StageCase{62, 7, 6, "3/3", true, true, false, false, 1.0f},
                      StageCase{62, 7, 7, "1/1", true, false, false, true, 1.0f}));  // stage 60: one button

// The account has 1 of 2 counts on stage 13, so the mission text names the target 2 and the price
// x65 covers the one count left.
TEST_F(StoryStageTest, TheCurrentStageShowsTheLordsMissionTheRewardAndBothButtons) {
    StoryStagePopUp* popup = Open(2, 4);
    ASSERT_NE(popup, nullptr);
    // Stage 13: "Mission 13: kingfortress (%d)" with lord 13 named, a lord card reward.
    EXPECT_TRUE(Shown(popup->GetMember("_nLordDescription")));
    EXPECT_FALSE(Shown(popup->GetMember("_tDescription")));
    EXPECT_EQ(TextOf(popup->GetMember("_tLordDescription")), "Mission 13: kingfortress (2)");
    EXPECT_TRUE(Shown(popup->GetMember("_nCardReward")));
    EXPECT_EQ(TextOf(popup->GetMember("_tCardLevel")), "1");
    EXPECT_EQ(TextOf(popup->GetMember("_tNeedCash")), "x65");
    EXPECT_TRUE(popup->GetButton("_btnOK")->isEnabled());
    EXPECT_TRUE(popup->GetButton("_btnComplete")->isEnabled());
    EXPECT_EQ(TextOf(popup->GetMember("_tOK")), "Go");
    Tap(popup->GetButton("_btnExit"));
    ASSERT_TRUE(Frames([] { return Area()->GetStagePopUp() == nullptr; }));
}

// Stage 4's reward is cube 1, whose picture the table names without its extension.
TEST_F(StoryStageTest, ACubeRewardShowsTheCubesPicture) {
    StoryStagePopUp* popup = Open(1, 4);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(popup->GetMember("_nReward")));
    auto* picture = dynamic_cast<engine::Sprite*>(popup->GetMember("_sReward"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getDisplayFrameName(), "icon_reward_cube_01.png");
}

// In world 1 the popup shows _nOneButton in place of _nOK and _nClose, even for a finished stage.
// With the account on stage 3, stage 1 can be played again, while stage 5 still lies ahead and its
// button is disabled.
TEST_F(StoryStageTest, WorldOneShowsOnlyTheSingleButtonUpToTheStoryStageAndRetriesTheFirstTutorials) {
    testsupport::TestAccount account = StoryAccount();
    account.user.storyStage = 3;
    EnterLobbyAs(account);
    EnterWorld();
    ASSERT_NE(EnterArea(1), nullptr);
    StoryStagePopUp* done = OpenStage(1);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(Shown(done->GetMember("_nOneButton")));
    EXPECT_FALSE(Shown(done->GetMember("_nOK")));
    EXPECT_FALSE(Shown(done->GetMember("_nClose")));
    EXPECT_TRUE(done->GetButton("_btnOneButton")->isEnabled());
    EXPECT_EQ(TextOf(done->GetMember("_tOneButton")), "Play again");
    // A tutorial mission starts its tutorial match.
    Tap(done->GetButton("_btnOneButton"));
    // The fixture's tutorial starter only records the id, so no match starts and the popup stays
    // open for the exit tap.
    EXPECT_EQ(tutorials_, (std::vector<int>{1001}));
    Tap(done->GetButton("_btnExit"));
    // The old popup has to go first. OpenStage waits only until the area has a popup, so the old
    // one would satisfy it at once and be returned in place of stage 5's.
    ASSERT_TRUE(Frames([] { return Area()->GetStagePopUp() == nullptr; }));
    StoryStagePopUp* later = OpenStage(5);
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->GetButton("_btnOneButton")->isEnabled());
}

TEST_F(StoryStageTest, ALobbyMissionStoresTheGuidedStageAndLeavesForTheLobby) {
    testsupport::TestAccount account = StoryAccount();
    account.user.storyStage = 5;  // stage 5: LORD_COMPOSE
    EnterLobbyAs(account);
    EnterWorld();
    ASSERT_NE(EnterArea(1), nullptr);
    StoryStagePopUp* popup = OpenStage(5);
    ASSERT_NE(popup, nullptr);
    Tap(popup->GetButton("_btnOneButton"));
    // The manager carries the stage from the story scene to the lobby. The empty tutorials_ below
    // shows that the mission did not go the tutorial way.
    EXPECT_EQ(StoryModeManager::Instance()->m_lobbyPageStage, 5);
    ASSERT_TRUE(Frames([] { return dynamic_cast<LobbyScene*>(Running()) != nullptr; }));
    EXPECT_TRUE(tutorials_.empty());
}

// The price on stage 13 is 65 with one of two counts done, so 10 is short and 340 is enough. With
// neither leavesForLobby nor skipSent set, the popup must return to its state before the question.
struct GoldCase {
    std::uint32_t cash;
    bool ok;
    int callbackPage;  // the page stored for the lobby, 35 none
    bool leavesForLobby, skipSent;
};
class StoryGoldTest : public StoryStageTest, public ::testing::WithParamInterface<GoldCase> {};
TEST_P(StoryGoldTest, TheGoldFlowAsksAndFollowsTheAnswer) {
    const GoldCase& c = GetParam();
    testsupport::TestAccount account = StoryAccount();
    account.user.cash = c.cash;
    StoryStagePopUp* popup = Open(2, 4, account);
    ASSERT_NE(popup, nullptr);
    Tap(popup->GetButton("_btnComplete"));
    NoticePopUpUI* notice = popup->GetNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsTwoButtons());
    EXPECT_FALSE(popup->GetButton("_btnOK")->isEnabled());
    Tap(c.ok ? notice->GetOkButton() : notice->GetCancelButton());
    if (c.leavesForLobby) {
        ASSERT_TRUE(Frames([] { return dynamic_cast<LobbyScene*>(Running()) != nullptr; }));
        // The lobby scene has replaced the story scene by now, so the page is read from the
        // manager and not from the popup.
        EXPECT_EQ(StoryModeManager::Instance()->m_lobbyPageToOpen, c.callbackPage);
    } else if (c.skipSent) {
        ASSERT_TRUE(Frames([this] { return Received(244) == 1; }));
    } else {
        ASSERT_TRUE(Frames([popup] { return popup->GetNotice() == nullptr; }));
        EXPECT_EQ(Area()->GetStagePopUp(), popup);
        EXPECT_EQ(popup->GetStoredPage(), StoryStagePopUp::kNoPage);
        EXPECT_TRUE(popup->GetButton("_btnOK")->isEnabled());
        // More frames run before the count is read, so that a request sent after a cancel would
        // have had time to arrive.
        FramesFor(0.2);
        EXPECT_EQ(Received(244), 0);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, StoryGoldTest,
    ::testing::Values(GoldCase{10, true, StoryStagePopUp::kCashShopPage, true, false},  // short
                      GoldCase{340, true, StoryStagePopUp::kNoPage, false, true},       // enough
                      GoldCase{10, false, StoryStagePopUp::kNoPage, false, false},      // cancel
                      GoldCase{340, false, StoryStagePopUp::kNoPage, false, false}));

// The bar starts at before / 2 and runs to after / 2, held at 1: counts 1 and 9 would give 4.5,
// which becomes 1.0. With 2 and 1 it runs backwards from 1.0 to 0.5.
struct BarCase {
    int before, after;  // the two counts of the story update, of a target of 2
    float target;
};
class StoryBarTest : public StoryStageTest, public ::testing::WithParamInterface<BarCase> {};
TEST_P(StoryBarTest, TheBarMovesAtItsRateAndStopsAtItsTargetEitherWay) {
    const BarCase& c = GetParam();
    EnterLobbyAs(StoryAccount());
    EnterWorld();
    StoryAreaMap* area = EnterArea(2);
    ASSERT_NE(area, nullptr);
    // The counts go into the manager first, because the call that opens the popup takes no
    // arguments and works from what is stored there.
    StoryModeManager::Instance()->SetUpdateMessage(13, c.before, c.after, false);
    area->SetStoryStagePopUpWithProgress();
    StoryStagePopUp* popup = area->GetStagePopUp();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(popup->GetMember("_tProgress")), std::to_string(c.before) + "/2");
    EXPECT_FLOAT_EQ(popup->GetTargetScale(), c.target);
    // Update is called by hand with no frames in between, so exactly one step of 0.1 s is
    // measured. A move of 0.075 in that time is a rate of 0.75 a second.
    popup->Update(0.1f);
    const float moved = popup->GetCurrentScale() - c.before / 2.0f;
    if (c.target != c.before / 2.0f) {
        EXPECT_NEAR(std::fabs(moved), 0.075f, 1e-5f);
    }
    // Six more seconds are far more than the 0.67 s that half the bar, the longest way here, takes
    // at that rate. A bar that ran past its target would show it by now.
    for (int i = 0; i < 60; ++i)
        popup->Update(0.1f);
    EXPECT_FALSE(popup->IsAnimating());
    EXPECT_FLOAT_EQ(popup->GetCurrentScale(), c.target);
    EXPECT_FLOAT_EQ(popup->GetMember("_layerGradientProgress")->getScaleX(), c.target);
}
INSTANTIATE_TEST_SUITE_P(Cases, StoryBarTest,
                         ::testing::Values(BarCase{0, 1, 0.5f}, BarCase{1, 2, 1.0f}, BarCase{2, 1, 0.5f},
                                           BarCase{1, 9, 1.0f}, BarCase{1, 1, 0.5f}));

}  // namespace
}  // namespace story_ui_test
