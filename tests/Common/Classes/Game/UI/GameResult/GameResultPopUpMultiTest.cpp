// The multiplayer result: the page and sound by the local player's place, the local row found by player
// index, each row's own nation, the lord gauge on the frame clock, the order of the stages after the
// timeline, the cube reward and the result-pending flag, the buttons' lobby targets, the captions, the
// winning panels and the result of a player who left.
#include <gtest/gtest.h>

#include <cmath>

#include "Common/Classes/Game/UI/GameResult/ResultTestSupport.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/CubeRewardPopUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpCasino.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpCasinoItem.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpMulti.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultRankUp.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"

namespace {

using result_test::ResultTest;
using Multi = GameResultPopUpMulti;

// It must differ from the player indices that Rows gives to others. Those start at 20, so 7 cannot
// collide with them.
constexpr int kLocal = 7;  // the account's user id (ResultTest)

// Coins and rank points grow with the rank, so two rows never carry the same figures: rank 3 gets
// 300 coins and 30 points. Fields not set here, such as cubeA or fifthListValue, keep what
// RANKLIST gives them, and a test that depends on one sets it on the row itself.
RANKLIST Row(int rank, int player, const std::string& name, int lord = 1, int colour = 0) {
    RANKLIST row;
    row.rank = rank;
    row.player = player;
    row.name = name;
    row.lord = lord;
    row.colour = colour;
    row.coin = 100 * rank;
    row.score.rankPoint = 10 * rank;
    row.score.boostScore = 3;
    row.score.countryScore = 4;
    row.clientText = "KR";
    row.clientValue = 2;
    return row;
}

// Rows for n players with the local player at index local (-1: none of them).
std::vector<RANKLIST> Rows(int n, int local) {
    // Ranks count from 1 while local counts from 0. Rows(3, 1) gives ranks 1, 2, 3 with players
    // 20, 7, 22, so the local player comes second at index 1. With -1 the comparison never holds
    // and the players are 20, 21, 22.
    std::vector<RANKLIST> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(Row(i + 1, i == local ? kLocal : 20 + i, "player " + std::to_string(i)));
    return rows;
}

// The order matters as well as the content: the casino picks its reward by index into this list,
// and a leaver's record with index 2 is expected to yield the peach.
const std::vector<_RewardItem> kItems = {
    {GIFTTYPE::Coin, 0, 300}, {GIFTTYPE::Jade, 0, 3}, {GIFTTYPE::Peach, 0, 2}};

// Holds one result popup per test. A test first sets up the card, rewards and rows, then opens the
// popup once, then steps frames and taps. A second Open in the same test would overwrite popup_
// while TearDown releases a single reference.
class MultiResultTest : public ResultTest {
protected:
    // The popup goes before the base fixture tears down what it was opened on. Tests that never
    // open one arrive here with a null popup_.
    void TearDown() override {
        engine::safeRelease(popup_);
        ResultTest::TearDown();
    }

    // The defaults describe the plain course: no new grade, so the casino follows without a
    // notice, no game life needed and no oak mode. Returns null when the popup cannot be made,
    // which callers assert on before they touch popup_.
    Multi* Open(const std::vector<RANKLIST>& rows, int kind = 1, bool needGameLife = false, int newGrade = 0,
                bool oak = false) {
        popup_ = Make<Multi>(Multi::kKind);
        if (popup_ == nullptr) return nullptr;
        // The extra reference keeps the popup readable after a button closes it and takes it off
        // its parent. Tests still ask for getParent() at that point.
        popup_->retain();
        popup_->SetPopUp(kind, rows, needGameLife, 0, 77, kItems, newGrade, oak);
        popup_->setParentWithDefaultPosition(playLayer_);
        return popup_;
    }
    // The same steps as Open, but the popup is filled from the single reward record of a player
    // who left and no ranking rows are passed.
    Multi* OpenLeaver(const GameRewardReplyData& reward) {
        popup_ = Make<Multi>(Multi::kKind);
        if (popup_ == nullptr) return nullptr;
        popup_->retain();
        popup_->SetPopUp(reward);
        popup_->setParentWithDefaultPosition(playLayer_);
        return popup_;
    }
    // A popup without an animation manager gives an empty name, so a comparison with a timeline
    // name fails instead of crashing.
    std::string Running() const {
        return popup_->GetAnimations() != nullptr ? popup_->GetAnimations()->getRunningSequenceName() : "";
    }
    // From the casino's bowls to its finish, as the player does it.
    void FinishCasino() {
        // ASSERT_TRUE returns without a value, so this helper has to be void. It waits for the
        // casino to open by itself. When a rank-up notice is up, its OK must be tapped first, or
        // the casino does not come.
        ASSERT_TRUE(StepUntil([&] { return popup_->GetCasino() != nullptr; }));
        GameResultPopUpCasino* casino = popup_->GetCasino();
        // The bowl and the finish button are off at first, and each tap has to wait until its
        // control is enabled. The finish button comes on only after a bowl has been chosen.
        ASSERT_TRUE(StepUntil([&] { return casino->GetBowl(1)->IsButtonEnabled(); }));
        Tap(casino->GetBowl(1)->GetSelectButton());
        ASSERT_TRUE(StepUntil([&] { return casino->GetFinishWithOnemoreButton()->isEnabled(); }));
        Tap(casino->GetFinishWithOnemoreButton());
    }
    // Call it before Open. The experience is the card's total after the match, not before: the
    // gauge's start is found by taking the match's lord experience off this total.
    void SetCard(int level, int experience) {
        services_.account.lordCard.level = level;
        rewards_.lordCardExp = experience;
    }

    // Null until Open or OpenLeaver succeeds. From then on the fixture owns one reference, which
    // TearDown gives back.
    Multi* popup_ = nullptr;
};

// ---- the page and the sound

struct PageCase {
    // local is a zero-based place, so 0 is the winner and players - 1 the last. sound is the
    // number handed to EffectOf, here 4 for a win and 5 for a defeat.
    int players;
    int local;
    int sound;
    const char* timeline;
};

class MultiPage : public MultiResultTest, public ::testing::WithParamInterface<PageCase> {};

// The place selects the page, and the page, the first sound and the running timeline have to agree
// on it.
TEST_P(MultiPage, ThePageAndTheSoundFollowTheLocalPlayersPlace) {
    const PageCase& c = GetParam();
    const std::string expected = EffectOf(c.sound);
    ASSERT_NE(Open(Rows(c.players, c.local)), nullptr);
    EXPECT_EQ(popup_->GetPageIndex(), c.local);
    const std::vector<std::string> played = PlayedEffects();
    // Stops here when nothing was played, because front() on an empty vector is undefined.
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), expected);
    EXPECT_EQ(Running(), c.timeline);
    // Walks through each row of each page, so a row left visible on a wrong page is caught too.
    // With two players and local 1, page 1 shows rows 0 and 1, while its further rows and the rows
    // of the other pages stay hidden.
    for (int p = 0; p < Multi::kPages; ++p) {
        for (int r = 0; r < Multi::kRows; ++r) {
            const bool shown = p == c.local && r < c.players;
            EXPECT_EQ(Visible(popup_->GetPage(p).rank[r]), shown) << "page " << p << " row " << r;
        }
    }
    // The lists are numbered from 1 to match the losing places, so for the winner, place 0, none
    // of the three may show.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Visible(harness_.find("_nLoseList" + std::to_string(i))), i == c.local) << i;
    // Page and row use the same index, because the page is chosen by place and the rows are in
    // place order. For local 3 this reads row 3 of page 3, which must say "player 3".
    EXPECT_EQ(TextOf(popup_->GetPage(c.local).userName[c.local]), "player " + std::to_string(c.local));
}

// Place 0 is the single winning case. The others include the last place at tables of two, three
// and four players, where the index is 1, 2 and 3, to show that the number of players does not
// shift the page.
INSTANTIATE_TEST_SUITE_P(Places, MultiPage,
                         ::testing::Values(PageCase{4, 0, 4, "BattlePopupResult"},
                                           PageCase{4, 1, 5, "BattlePopupResultLose"},
                                           PageCase{4, 3, 5, "BattlePopupResultLose"},
                                           PageCase{2, 1, 5, "BattlePopupResultLose"},
                                           PageCase{3, 2, 5, "BattlePopupResultLose"}));

struct LeaverCase {
    int place;
    const char* frame;
};

class MultiLeaver : public MultiResultTest, public ::testing::WithParamInterface<LeaverCase> {};

// The server's reward record in its field order (ten ints, two flags, the VIP level, four bytes, the
// second-pick id, the items, the oak mode and count).
GameRewardReplyData Reward(int place, bool needGameLife = false) {
    // The values differ so that mixed-up fields show: 25 comes back as the rank points, 6 as the
    // "+6" boost score, 420 as the coins and 90 as "+90 Exp". The place is the ninth int.
    return GameRewardReplyData({1500, 25, 6, 7, 420, 90, 0, 0, place, 0}, {false, needGameLife}, 0,
                               {0, 0, 9, 2}, 88, kItems, false, 0, nullptr);
}

// The place alters the rank icon alone here: page, sound, timeline and texts are the same for all
// three cases.
TEST_P(MultiLeaver, APlayerWhoLeftGetsPageFiveAndTheIconOfHisPlace) {
    const std::string lost = EffectOf(5);
    ASSERT_NE(OpenLeaver(Reward(GetParam().place)), nullptr);
    EXPECT_EQ(popup_->GetPageIndex(), Multi::kLeavePage);
    EXPECT_EQ(PlayedEffects().front(), lost);
    EXPECT_EQ(Running(), "BattlePopupResultLoseMe");
    EXPECT_EQ(FrameOf(harness_.find("_sLeaveRank")), GetParam().frame);
    for (const WinningPanel& panel : popup_->GetPanels().panels)
        EXPECT_FALSE(Visible(panel.panel));
    EXPECT_FALSE(Visible(harness_.find("_nWinSpeech")));
    const Multi::Page& page = popup_->GetPage(Multi::kLeavePage);
    // A leaver has one row, and it is row 0 whatever his place. Its name is the account's own,
    // "Tester", since the record is built without a name.
    EXPECT_TRUE(Visible(page.rank[0]));
    EXPECT_EQ(TextOf(page.userName[0]), "Tester");
    EXPECT_EQ(TextOf(page.rankPoint[0]), "25");
    EXPECT_EQ(TextOf(page.coin[0]), "420");
    EXPECT_EQ(TextOf(page.boostScore[0]), "+6");
    EXPECT_EQ(TextOf(page.rewardExp), "+90 Exp");
    EXPECT_EQ(popup_->GetLocalRow(), 0) << "the leaver's row is the local player's";
}

INSTANTIATE_TEST_SUITE_P(Places, MultiLeaver,
                         ::testing::Values(LeaverCase{2, "icon_label_3rd.png"},
                                           LeaverCase{3, "icon_game_3rd.png"},
                                           LeaverCase{4, "icon_game_4th.png"}));

// The record has to reach the casino through the popup. The first bowl opened must hold kItems[2],
// the peach. A casino that started from index 0 would show the coin instead.
TEST_F(MultiResultTest, TheLeaversCasinoGetsTheRecordsRewardValues) {
    SetCard(3, 400);
    ASSERT_NE(OpenLeaver(Reward(3)), nullptr);
    ASSERT_TRUE(StepUntil([&] { return popup_->GetCasino() != nullptr; }));
    GameResultPopUpCasino* casino = popup_->GetCasino();
    ASSERT_TRUE(StepUntil([&] { return casino->GetBowl(0)->IsButtonEnabled(); }));
    Tap(casino->GetBowl(0)->GetSelectButton());
    EXPECT_EQ(casino->GetBowl(0)->GetKind(), GIFTTYPE::Peach) << "the record's first reward index is 2";
}

// ---- the local row

TEST_F(MultiResultTest, TheLocalRowIsFoundByPlayerIndexNeverByName) {
    // The local player is last, at index 2, while row 0 carries his name and a cube. A search by
    // name would stop at row 0, open page 0 and mark a cube as pending, so each of the three
    // checks below would fail.
    std::vector<RANKLIST> rows = Rows(3, 2);
    rows[0].name = "Tester";  // the account's name on another player's row
    rows[0].cubeA = 4;
    ASSERT_NE(Open(rows), nullptr);
    EXPECT_EQ(popup_->GetLocalRow(), 2);
    EXPECT_EQ(popup_->GetPageIndex(), 2);
    EXPECT_FALSE(popup_->IsCubePending()) << "the other row's cube is not the local player's";
}

TEST_F(MultiResultTest, WithoutTheLocalPlayersRowNoRowIsTakenForHis) {
    // None of the players 20, 21 and 22 is the account. The cube and the experience on row 0 are
    // bait: if the popup fell back to the first row as the local one, the gauge would run and a
    // cube would be pending.
    std::vector<RANKLIST> rows = Rows(3, -1);
    rows[0].cubeA = 4;
    rows[0].fifthListValue = 200;  // lord experience of the winner
    const std::string lost = EffectOf(5);
    ASSERT_NE(Open(rows), nullptr);
    EXPECT_EQ(popup_->GetLocalRow(), -1);
    // Page 0 is also the winner's page, so win or defeat cannot be read from the page index alone.
    // The local row, -1 here, has to be asked.
    EXPECT_EQ(popup_->GetPageIndex(), 0) << "the ranking is still shown by place";
    EXPECT_EQ(PlayedEffects().front(), lost) << "no win for a row that is not his";
    EXPECT_EQ(Running(), "BattlePopupResultLose");
    EXPECT_EQ(popup_->GetGaugePhase(), Multi::GAUGE_IDLE);
    EXPECT_FALSE(popup_->IsCubePending());
    EXPECT_EQ(TextOf(popup_->GetPage(0).rewardExp), "") << "no gauge captions";
}

TEST_F(MultiResultTest, EachRowShowsItsOwnPlayersNation) {
    std::vector<RANKLIST> rows = Rows(3, 1);
    rows[0].lord = 1;   // nation 1
    rows[1].lord = 6;   // the local player's lord: nation 2, but his own nation counts
    rows[2].lord = 11;  // nation 3
    // Nation 4 belongs to none of the three lords, so the middle icon can come only from the
    // account's nation and not from any row's lord.
    rewards_.nation = 4;
    ASSERT_NE(Open(rows), nullptr);
    const Multi::Page& page = popup_->GetPage(1);
    EXPECT_EQ(FrameOf(page.countryIcon[0]), "icon_general_chock.png");
    EXPECT_EQ(FrameOf(page.countryIcon[1]), "icon_general_nu.png");
    EXPECT_EQ(FrameOf(page.countryIcon[2]), "icon_general_oh.png");
}

// ---- the gauge

struct GaugeCase {
    const char* name;
    // Level and experience are the card's state after the match. The start lies lordExp before it:
    // 400 - 330 = 70 falls into level 1, which spans 140, so the gauge starts at 70 / 140.
    int cardLevel;
    int cardExp;
    int lordExp;
    // Start and target are shares of a full gauge from 0 to 1. The test multiplies them by
    // kGaugeScale to compare them with the sprite's scale.
    float start;
    float target;  // where the gauge stops
    int levelUps;
    float seconds;  // from the timeline's end to the stop
};

class MultiGauge : public MultiResultTest, public ::testing::WithParamInterface<GaugeCase> {};

// Grade-1 lord levels of the sample data: 1 from 0 (span 140), 2 from 140 (180), 3 from 320 (220), ...,
// 19 from 8640 (860), 20 from 9500 (the top level).
TEST_P(MultiGauge, TheGaugeFillsAtOneGaugePerSecondAndThenTheNextStageOpens) {
    // The experience goes on row 1, the local player's. The test then lets the opening timeline
    // run out, counts frames until the casino appears and compares that count with the expected
    // filling time.
    const GaugeCase& c = GetParam();
    SetCard(c.cardLevel, c.cardExp);
    std::vector<RANKLIST> rows = Rows(3, 1);
    rows[1].fifthListValue = c.lordExp;
    ASSERT_NE(Open(rows), nullptr);
    const Multi::Page& page = popup_->GetPage(1);
    EXPECT_NEAR(page.lordGauge->getScaleX(), c.start * Multi::kGaugeScale, 0.05f);
    ASSERT_TRUE(StepUntil([&] { return popup_->IsTimelineEnded(); }));
    // Counting starts when the timeline has ended, because the gauge does not fill before that and
    // the opening time must not enter the measurement.
    int frames = 0;
    // Read before the loop, since the counter goes down while the gauge runs. The difference
    // afterwards is the number of level-ups that were really passed.
    const int levelUpsBefore = popup_->GetGauge().GetLevelUpsLeft();
    // One step is 1/45 of a second. The limit of 450 frames, ten seconds, makes a gauge that never
    // stops fail at the assertion below instead of looping for ever.
    while (popup_->GetCasino() == nullptr && frames < 45 * 10) {
        // Checked on each frame, so a button that comes on for a moment while the gauge fills is
        // noticed as well.
        EXPECT_FALSE(popup_->GetButton(EAutoMovingTarget::Lobby)->isEnabled());
        harness_.step(1);
        ++frames;
    }
    ASSERT_NE(popup_->GetCasino(), nullptr);
    EXPECT_EQ(levelUpsBefore - popup_->GetGauge().GetLevelUpsLeft(), c.levelUps);
    EXPECT_EQ(Visible(page.levelUp), c.levelUps > 0);
    EXPECT_NEAR(page.lordGauge->getScaleX(), c.target * Multi::kGaugeScale, 0.1f);
    // Without experience the gauge has no way to go. One frame is allowed, because the stage may
    // change on the step after the one that ended the timeline.
    if (c.lordExp == 0) {
        EXPECT_LE(frames, 1) << "the casino opens as the timeline ends";
        EXPECT_FLOAT_EQ(harness_.find("_sLordEffect")->getRotation(), 0.0f) << "nothing animates";
    } else {
        // Two frames of tolerance cover the rounding to whole steps at both ends. For two
        // level-ups 1.864 seconds are expected, which is about 84 frames.
        EXPECT_NEAR(frames / 45.0f, c.seconds, 2.0f / 45.0f);
        // The effect turns 30 degrees per second of effect time. Comparing with the popup's own
        // clock avoids guessing the frame on which the turning began.
        EXPECT_NEAR(harness_.find("_sLordEffect")->getRotation(), popup_->GetEffectTime() * 30.0f, 0.01f);
        EXPECT_GT(popup_->GetEffectTime(), 0.0f) << "a player who did not win sees the effects turn";
    }
}

// Each gauge takes one second to fill whatever its span. Two level-ups: half of level 1, the whole
// of level 2 and 80 / 220 of level 3, so 0.5 + 1 + 0.364 seconds. Top level: 9600 - 200 = 9400
// lies 760 into level 19, the rest of that gauge fills, and at level 20 it stays full instead of
// starting again.
INSTANTIATE_TEST_SUITE_P(
    Runs, MultiGauge,
    ::testing::Values(GaugeCase{"no experience", 3, 400, 0, 80.0f / 220, 80.0f / 220, 0, 0.0f},
                      GaugeCase{"two level-ups", 3, 400, 330, 70.0f / 140, 80.0f / 220, 2,
                                0.5f + 1.0f + 80.0f / 220},
                      GaugeCase{"top level", 20, 9600, 200, 760.0f / 860, 1.0f, 1, 1.0f - 760.0f / 860}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "two level-ups" becomes
        // "two_level_ups". Another sign in a case's name would have to be replaced here too.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ' || ch == '-') ch = '_';
        return name;
    });

// ---- the stages

TEST_F(MultiResultTest, WithoutANewGradeTheCasinoComesAndOnlyItsEndSwitchesTheButtonsOn) {
    // Nothing but the casino's end may switch the buttons on, so they are checked straight after
    // opening and again after the finish.
    ASSERT_NE(Open(Rows(2, 0)), nullptr);
    for (int target : {0, 1, 2, 3, 5})
        EXPECT_FALSE(popup_->GetButton(target)->isEnabled()) << target;
    FinishCasino();
    EXPECT_EQ(popup_->GetRankUp(), nullptr) << "no notice without a new grade";
    EXPECT_EQ(popup_->GetCasino(), nullptr) << "the finished casino is removed";
    for (int target : {0, 1, 2, 3, 5})
        EXPECT_TRUE(popup_->GetButton(target)->isEnabled()) << target;
}

TEST_F(MultiResultTest, ANewGradeShowsTheRankUpNoticeFirstAndTheCasinoAfterItsOk) {
    // A new grade other than 0 puts the notice between the gauge and the casino.
    ASSERT_NE(Open(Rows(2, 0), 1, false, 3), nullptr);
    ASSERT_TRUE(StepUntil([&] { return popup_->GetRankUp() != nullptr; }));
    GameResultRankUp* notice = popup_->GetRankUp();
    EXPECT_EQ(popup_->GetCasino(), nullptr);
    EXPECT_FALSE(notice->GetOkButton()->isEnabled()) << "OK waits for the notice's timeline";
    ASSERT_TRUE(StepUntil([&] { return notice->GetOkButton()->isEnabled(); }));
    EXPECT_EQ(popup_->GetCasino(), nullptr);
    // The casino is expected right after this tap, without waiting for further frames. The notice
    // pointer is not used again, because the popup has let go of the notice by then.
    Tap(notice->GetOkButton());
    EXPECT_EQ(popup_->GetRankUp(), nullptr);
    EXPECT_NE(popup_->GetCasino(), nullptr);
    FinishCasino();
    EXPECT_TRUE(popup_->GetButton(EAutoMovingTarget::Lobby)->isEnabled());
}

TEST_F(MultiResultTest, NeitherASecondNoticeNorASecondCasinoIsStacked) {
    // The notification asks the popup to move on and is posted at three moments: while the notice
    // is up, while the casino is up, and after the casino has finished. None of them may open a
    // stage a second time.
    ASSERT_NE(Open(Rows(2, 0), 1, false, 2), nullptr);
    ASSERT_TRUE(StepUntil([&] { return popup_->GetRankUp() != nullptr; }));
    // The count of children reveals a second notice even when GetRankUp() returns only the newest
    // one.
    const std::size_t children = popup_->getChildrenCount();
    harness_.clearNotifications();
    engine::NotificationCenter::getInstance().postNotification(Multi::kGeneralUseNotification, nullptr);
    EXPECT_EQ(popup_->getChildrenCount(), children) << "no second notice";
    ASSERT_TRUE(StepUntil([&] { return popup_->GetRankUp()->GetOkButton()->isEnabled(); }));
    Tap(popup_->GetRankUp()->GetOkButton());
    GameResultPopUpCasino* casino = popup_->GetCasino();
    ASSERT_NE(casino, nullptr);
    engine::NotificationCenter::getInstance().postNotification(Multi::kGeneralUseNotification, nullptr);
    EXPECT_EQ(popup_->GetCasino(), casino) << "no second casino over the first";
    FinishCasino();
    engine::NotificationCenter::getInstance().postNotification(Multi::kGeneralUseNotification, nullptr);
    EXPECT_EQ(popup_->GetCasino(), nullptr) << "a finished casino is not opened again";
    EXPECT_EQ(popup_->GetRankUp(), nullptr);
}

TEST_F(MultiResultTest, AGeneralUsePopUpDuringTheCasinoOpensNoSecondCasino) {
    // Here no notice came before, so the casino was opened by the stage change itself and not by
    // the notice's OK. That way has to refuse a second casino as well.
    ASSERT_NE(Open(Rows(2, 0)), nullptr);
    ASSERT_TRUE(StepUntil([&] { return popup_->GetCasino() != nullptr; }));
    GameResultPopUpCasino* casino = popup_->GetCasino();
    const std::size_t children = popup_->getChildrenCount();
    engine::NotificationCenter::getInstance().postNotification(Multi::kGeneralUseNotification, nullptr);
    EXPECT_EQ(popup_->GetCasino(), casino);
    EXPECT_EQ(popup_->getChildrenCount(), children) << "nothing stacked over the casino";
}

TEST_F(MultiResultTest, OneMoreGameStaysOffWhileGameLifeIsNeeded) {
    // The need for game life holds back one button. The casino's end switches the lobby button on
    // as usual but has to leave out OneMoreGame.
    ASSERT_NE(Open(Rows(2, 0), 1, true), nullptr);
    EXPECT_TRUE(Visible(harness_.find("_nodeNeedGameLife")));
    FinishCasino();
    EXPECT_TRUE(popup_->GetButton(EAutoMovingTarget::Lobby)->isEnabled());
    EXPECT_FALSE(popup_->GetButton(EAutoMovingTarget::OneMoreGame)->isEnabled());
}

// ---- closing: the cube, the pending flag and the lobby target

struct CubeCase {
    // The two counts go to cubeA and cubeB of the local row. When both are set, as in {2, 1}, the
    // win title is the one shown. With cubeB alone it is the reward title.
    int winCube;
    int firstPlayCube;
    // Expected both for the popup's appearance and for the pending flag after closing, since the
    // flag must be up exactly while a cube popup is open.
    bool popup;
    const char* titleKey;
};

class MultiCube : public MultiResultTest, public ::testing::WithParamInterface<CubeCase> {};

TEST_P(MultiCube, TheLocalPlayersCubeOpensTheCubePopupAndKeepsTheEndWaiting) {
    const CubeCase& c = GetParam();
    std::vector<RANKLIST> rows = Rows(2, 1);
    rows[1].cubeA = c.winCube;
    rows[1].cubeB = c.firstPlayCube;
    session_.pending = true;  // left from before: a result without a cube clears it
    ASSERT_NE(Open(rows), nullptr);
    // The lobby button stays off until the casino is done, so a tap before this would close
    // nothing.
    FinishCasino();
    Tap(popup_->GetButton(EAutoMovingTarget::Lobby));
    EXPECT_EQ(session_.pending, c.popup);
    CubeRewardPopUp* cube = nullptr;
    // The cube popup hangs on the play layer and not on the result, which has just been closed, so
    // it is looked for among the layer's children.
    for (engine::Node* child : playLayer_->getChildren())
        if (auto* found = dynamic_cast<CubeRewardPopUp*>(child)) cube = found;
    ASSERT_EQ(cube != nullptr, c.popup);
    // Without a cube there is no popup to look into, and the checks below would follow a null
    // pointer.
    if (!c.popup) return;
    EXPECT_TRUE(cube->IsMultiPrize());
    EXPECT_EQ(TextOf(harness_.find("_tTitle")), Text(c.titleKey));
    // The OK tap comes after the cube popup's own timeline. Its close is what takes the pending
    // flag down.
    ASSERT_TRUE(StepUntil([&] { return cube->IsTimelineEnded(); }));
    Tap(cube->GetOkButton());
    EXPECT_FALSE(session_.pending) << "the cube popup's close lets the match end";
}

INSTANTIATE_TEST_SUITE_P(Cubes, MultiCube,
                         ::testing::Values(CubeCase{2, 1, true, "cubereward_popup_title_win"},
                                           CubeCase{0, 3, true, "cubereward_popup_title_reward"},
                                           CubeCase{0, 0, false, ""}));

TEST_F(MultiResultTest, ACubePopupThatCannotBeShownLeavesNothingWaiting) {
    std::vector<RANKLIST> rows = Rows(2, 0);
    rows[0].cubeA = 2;
    ASSERT_NE(Open(rows), nullptr);
    FinishCasino();
    // Taken away only now, because the result itself needed the layer to open and to run through
    // the casino.
    session_.layer = nullptr;  // the play layer is gone
    Tap(popup_->GetButton(EAutoMovingTarget::Lobby));
    EXPECT_FALSE(session_.pending);
    // Exactly one write, and it is false. Had the flag gone up and down again, the last value
    // would be the same but the list would hold more entries.
    EXPECT_EQ(session_.pendingWrites, std::vector<bool>{false});
}

struct TargetCase {
    int target;
};

class MultiButton : public MultiResultTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(MultiButton, EachButtonStoresItsLobbyTargetAndClosesWith41) {
    // A start value that stands for no button, so the comparison below proves that the tap wrote
    // the target, even when that target is 0.
    rewards_.target = -1;
    ASSERT_NE(Open(Rows(2, 0)), nullptr);
    FinishCasino();
    // Drops what the opening and the casino posted, so that the one "41" expected below can come
    // only from the closing tap.
    harness_.clearNotifications();
    const std::string confirm = EffectOf(0);
    Tap(popup_->GetButton(GetParam().target));
    EXPECT_EQ(rewards_.target, GetParam().target);
    EXPECT_EQ(Posts("PopUp"), std::vector<std::string>{"41"});
    EXPECT_EQ(PlayedEffects(), std::vector<std::string>{confirm});
    // Closing takes the popup off the play layer. The fixture's own reference is why it can still
    // be asked.
    EXPECT_EQ(popup_->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Targets, MultiButton,
                         ::testing::Values(TargetCase{EAutoMovingTarget::LordCard},
                                           TargetCase{EAutoMovingTarget::GeneralCard},
                                           TargetCase{EAutoMovingTarget::StrengthenItem},
                                           TargetCase{EAutoMovingTarget::OneMoreGame},
                                           TargetCase{EAutoMovingTarget::Lobby}));

// ---- captions

struct BoostCase {
    bool boosted;
    int exp;
    const char* shown;
};

class MultiBoost : public MultiResultTest, public ::testing::WithParamInterface<BoostCase> {};

// The row's experience includes the boost's 400, which has a caption of its own. 500 with a boost
// therefore shows "+100 Exp". 0 with a boost stops at "+0 Exp" and does not become negative.
// Without a boost 500 is shown whole.
TEST_P(MultiBoost, TheExperienceCaptionLeavesOutTheBoostsShare) {
    std::vector<RANKLIST> rows = Rows(2, 0);
    rows[0].sixthListFlag = GetParam().boosted;
    rows[0].secondListValue = GetParam().exp;
    ASSERT_NE(Open(rows), nullptr);
    const Multi::Page& page = popup_->GetPage(0);
    EXPECT_EQ(TextOf(page.rewardExp), GetParam().shown);
    // The boost's caption reads the same with and without a boost. What tells the two apart is the
    // cover and the faded icon.
    EXPECT_EQ(TextOf(page.boostText), "+400 Exp");
    EXPECT_EQ(Visible(page.boostDisable), !GetParam().boosted);
    EXPECT_EQ(page.boostIcon->getOpacity(), GetParam().boosted ? 255 : 80);
}

INSTANTIATE_TEST_SUITE_P(Boosts, MultiBoost,
                         ::testing::Values(BoostCase{true, 500, "+100 Exp"}, BoostCase{true, 0, "+0 Exp"},
                                           BoostCase{false, 500, "+500 Exp"}));

TEST_F(MultiResultTest, OakModeShowsTheOakCountInPlaceOfTheScores) {
    std::vector<RANKLIST> rows = Rows(2, 0);
    // A number above a thousand, so that the grouping comma in "x12,345" is tested too.
    rows[0].seventhListValue = 12345;
    ASSERT_NE(Open(rows, 1, false, 0, true), nullptr);
    const Multi::Page& page = popup_->GetPage(0);
    EXPECT_EQ(TextOf(page.oakCount[0]), "x12,345");
    EXPECT_TRUE(Visible(page.oak[0]));
    EXPECT_FALSE(Visible(page.rankPoint[0]));
    EXPECT_FALSE(Visible(page.country[0]));
    EXPECT_FALSE(Visible(page.boost[0]));
}

TEST_F(MultiResultTest, TheGaugeCaptionsAndCoversFollowTheBonuses) {
    std::vector<RANKLIST> rows = Rows(2, 0);
    // One bonus is present and the other is zero, so the same popup shows both looks: the VIP part
    // uncovered with its gauge, the level part covered with its caption faded to 80.
    rows[0].ownValue = 2;         // VIP level 2: +4 %
    rows[0].fifthListValue = 35;  // lord experience
    rewards_.userLevel = 1;       // no user-level bonus
    ASSERT_NE(Open(rows), nullptr);
    const Multi::Page& page = popup_->GetPage(0);
    EXPECT_EQ(TextOf(page.vipText), "VIP bonus +4%");
    EXPECT_FALSE(Visible(page.vipDisable));
    EXPECT_TRUE(Visible(page.vipGauge));
    EXPECT_EQ(TextOf(page.bonusText), "Level bonus +0%");
    EXPECT_TRUE(Visible(page.bonusDisable));
    EXPECT_EQ(page.bonusText->getOpacity(), 80);
    EXPECT_EQ(TextOf(page.lordGaugeText), "+35");
}

// ---- the winning panels

struct PanelCase {
    // For kinds 0 to 4 the panel has the kind's own number. The title is separate: kind 4 has a
    // panel but an empty key, which means no speech, and kind 8 has neither.
    int kind;
    int panel;  // -1: none
    const char* titleKey;
};

class MultiPanel : public MultiResultTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(MultiPanel, TheWinningKindChoosesThePanelAndTheTitle) {
    const PanelCase& c = GetParam();
    // The local player is second and the winner is row 0, so the portrait and the colour checked
    // below have to come from the winner's row and not from the local one.
    std::vector<RANKLIST> rows = Rows(3, 1);
    rows[0].colour = 2;
    ASSERT_NE(Open(rows, c.kind), nullptr);
    const WinningPanels& panels = popup_->GetPanels();
    // Goes over all panels, so a second panel left visible beside the right one fails as well.
    for (int k = 0; k < WinningPanels::kPanels; ++k)
        EXPECT_EQ(Visible(panels.panels[k].panel), k == c.panel) << k;
    EXPECT_EQ(Visible(harness_.find("_nWinSpeech")), c.titleKey[0] != '\0');
    if (c.titleKey[0] != '\0') {
        EXPECT_EQ(TextOf(harness_.find("_tWinSpeech")), Text(c.titleKey));
    }
    if (c.panel >= 0) {
        EXPECT_EQ(FrameOf(panels.panels[c.panel].portrait), "UI_char_2_aldric.png");
    }
    // Only three kinds have extra figures to check. The others are done with the panel, the title
    // and the portrait.
    switch (c.kind) {
        case EResultWinning::Bankruptcy:
            EXPECT_TRUE(Visible(panels.rank2nd));
            EXPECT_TRUE(Visible(panels.rank3rd));
            EXPECT_FALSE(Visible(panels.rank4th)) << "three players, no fourth figure";
            EXPECT_EQ(FrameOf(panels.rank2nd), "ingame_char_aldric.png");
            break;
        case EResultWinning::LargeFortress:
            EXPECT_EQ(FrameOf(panels.fortress[0]), "UI_cas_03_c.png") << "the winner's colour 2";
            EXPECT_EQ(FrameOf(panels.fortress[4]), "UI_cas_04_c.png");
            break;
        case EResultWinning::Turn:
            // The turn count is split into two digit pictures, here 3 and 0, so the panel reads
            // 30.
            EXPECT_EQ(FrameOf(panels.num10), "UI_game_num_3.png");
            EXPECT_EQ(FrameOf(panels.num1), "UI_game_num_0.png");
            break;
        default:
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MultiPanel,
                         ::testing::Values(PanelCase{0, 0, "gameresultmulti_popup_bankruptcy"},
                                           PanelCase{1, 1, "gameresultmulti_popup_important"},
                                           PanelCase{2, 2, "gameresultmulti_popup_near"},
                                           PanelCase{3, 3, "gameresultmulti_popup_kingfortress"},
                                           PanelCase{4, 4, ""}, PanelCase{8, -1, ""}));

// The suffix counts from 1 while the colour counts from 0, so colour 3 gives "_color4". Numbers on
// either side of 0 to 3 give an empty string.
TEST_F(MultiResultTest, GetBankruptcyPlayerColorNamesTheFourColoursOnly) {
    EXPECT_EQ(Multi::GetBankruptcyPlayerColor(0), "_color1");
    EXPECT_EQ(Multi::GetBankruptcyPlayerColor(3), "_color4");
    EXPECT_EQ(Multi::GetBankruptcyPlayerColor(4), "");
    EXPECT_EQ(Multi::GetBankruptcyPlayerColor(-1), "");
}

}  // namespace
