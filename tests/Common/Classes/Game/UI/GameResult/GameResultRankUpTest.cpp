// The rank-up notice: OK is off until its timeline ends, the emblems of the new grade and the grade below
// come from "rank_reward" (the table's first row for a grade it does not have), and OK reports 48.
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/GameResult/ResultTestSupport.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultRankUp.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"

namespace {

using result_test::RecordingOwner;
using result_test::ResultTest;

class RankUpTest : public ResultTest {
protected:
    GameResultRankUp* Open(int grade) {
        GameResultRankUp* notice = GameResultRankUp::Load(scene_);
        if (notice == nullptr) return nullptr;
        scene_->addChild(notice);
        notice->SetOwner(&owner_);
        notice->SetPopUp(grade);
        return notice;
    }
    RecordingOwner owner_;
};

TEST_F(RankUpTest, OkCanBePressedOnlyOnceTheTimelineHasEnded) {
    GameResultRankUp* notice = Open(2);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(TextOf(harness_.find("_tTitle")), Text("ui_unification_complete_title"));
    EXPECT_EQ(TextOf(harness_.find("_tLevelUp")), Text("rankup_gradeup"));
    const float length = engine::LayoutAnimationManager::fromNode(notice)->getSequenceLength("RankUp");
    harness_.stepSeconds(length - 0.1);
    EXPECT_FALSE(notice->GetOkButton()->isEnabled());
    Tap(notice->GetOkButton());
    EXPECT_TRUE(owner_.codes.empty()) << "a tap on the switched-off OK does nothing";
    harness_.stepSeconds(0.2);
    ASSERT_TRUE(notice->GetOkButton()->isEnabled());
    Tap(notice->GetOkButton());
    EXPECT_EQ(owner_.codes, std::vector<int>{CALLBACK_RANKUP_CLOSED});
    EXPECT_TRUE(notice->GetOkButton()->isEnabled()) << "OK stays on";
}

struct EmblemCase {
    int grade;
    const char* before;
    const char* after;
};

class RankUpEmblems : public RankUpTest, public ::testing::WithParamInterface<EmblemCase> {};

// The sample "rank_reward" rows: grade 1 emblems 1 and 2, grade 2 emblems 3 and 4, ... grade 5 9 and 10;
// the last row of a grade counts.
TEST_P(RankUpEmblems, TheEmblemsOfTheNewGradeAndTheOneBelow) {
    ASSERT_NE(Open(GetParam().grade), nullptr);
    EXPECT_EQ(FrameOf(harness_.find("_sBeforEmblem")), GetParam().before);
    EXPECT_EQ(FrameOf(harness_.find("_sAfterEmblem")), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Grades, RankUpEmblems,
    ::testing::Values(EmblemCase{2, "lobby_rank_emblem_02.png", "lobby_rank_emblem_04.png"},
                      EmblemCase{5, "lobby_rank_emblem_08.png", "lobby_rank_emblem_10.png"},
                      // grade 0 below grade 1, and grade 9 above all: the table's first row (emblem 1)
                      EmblemCase{1, "lobby_rank_emblem_01.png", "lobby_rank_emblem_02.png"},
                      EmblemCase{9, "lobby_rank_emblem_01.png", "lobby_rank_emblem_01.png"}));

}  // namespace
