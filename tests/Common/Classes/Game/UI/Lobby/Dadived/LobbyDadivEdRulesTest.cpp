// The unification map screen's rules: the total progress in percent kept within 0..100 (and no division
// by a goal of 0), where the container stands to show a cell in the middle, and the reset notices with
// the one answer that sends the reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivEdRules.h"
#include "Common/Classes/Util/AccountRecords.h"

namespace unification_ui_test {
namespace {

// A "conquest" table of the given goals, regions 1..n.
class GoalTable : public ConquestData {
public:
    explicit GoalTable(const std::vector<int>& goals) {
        int id = 0;
        for (int goal : goals) {
            _CONQUEST_DATA& row = AddRecord();
            row.id = ++id;
            row.goal = goal;
        }
    }
};

std::vector<std::shared_ptr<_UnificationInfo>> Entries(const std::vector<std::pair<int, int>>& values) {
    std::vector<std::shared_ptr<_UnificationInfo>> list;
    for (const auto& each : values) {
        auto entry = std::make_shared<_UnificationInfo>();
        entry->id = each.first;
        entry->value = each.second;
        list.push_back(entry);
    }
    return list;
}

TEST(UnificationScreenRulesTest, TheTotalProgressIsTheMeanRatioInPercentKeptWithinZeroAndHundred) {
    const GoalTable table({2, 4, 5, 0});
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> entries;
        float rate;
    };
    const std::vector<Case> cases = {
        {"no entries", {}, 0.0f},
        {"one region half way", {{1, 1}}, 12.5f},
        {"two regions", {{1, 2}, {2, 1}}, 31.25f},
        {"every region at its goal", {{1, 2}, {2, 4}, {3, 5}, {4, 0}}, 100.0f},
        {"values past the goals", {{1, 20}, {2, 40}, {3, 50}}, 100.0f},
        {"negative values", {{1, -8}, {2, -1}}, 0.0f},
        {"a goal of 0 counts as complete", {{4, 0}}, 25.0f},
        {"a goal of 0 with a value", {{4, 7}}, 25.0f},
        {"regions the table does not hold", {{0, 5}, {5, 5}, {-1, 5}}, 0.0f},
        {"a region listed twice adds twice", {{3, 5}, {3, 5}}, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(DadivEd::TotalProgressRate(Entries(c.entries), &table), c.rate);
    }
    EXPECT_FLOAT_EQ(DadivEd::TotalProgressRate(Entries({{1, 2}}), nullptr), 0.0f);
    const GoalTable empty({});
    EXPECT_FLOAT_EQ(DadivEd::TotalProgressRate(Entries({{1, 2}}), &empty), 0.0f);
    std::vector<std::shared_ptr<_UnificationInfo>> withHole = Entries({{1, 2}});
    withHole.push_back(nullptr);
    EXPECT_FLOAT_EQ(DadivEd::TotalProgressRate(withHole, &table), 25.0f);
}

TEST(UnificationScreenRulesTest, ACellIsPlacedInTheViewsMiddleWithTheMapAlwaysFillingTheView) {
    // A view 400 high over a map 1400 high: the container's y runs from -1000 (the map's top in view)
    // to 0 (its bottom in view).
    struct Case {
        float cellY, viewHeight, mapHeight, containerY;
    };
    const Case cases[] = {
        {700.0f, 400.0f, 1400.0f, -500.0f},    // the map's middle
        {200.0f, 400.0f, 1400.0f, 0.0f},       // exactly at the bottom limit
        {50.0f, 400.0f, 1400.0f, 0.0f},        // near the bottom: clamped to 0
        {1200.0f, 400.0f, 1400.0f, -1000.0f},  // exactly at the top limit
        {1390.0f, 400.0f, 1400.0f, -1000.0f},  // near the top: clamped to view - map
        {201.0f, 400.0f, 1400.0f, -1.0f},
        {300.0f, 480.0f, 400.0f, 0.0f},  // a map lower than the view stays at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cellY);
        EXPECT_FLOAT_EQ(DadivEd::PlacedContainerY(c.cellY, c.viewHeight, c.mapHeight), c.containerY);
    }
}

TEST(UnificationScreenRulesTest, AResetPressOpensTheNoticeOfTheCampaignsStateAndOnlyOkOnTheQuestionSends) {
    struct Case {
        bool unifiedOnce;
        int used, perDay;
        int tag;
        std::string key;
        int buttons;
    };
    const Case cases[] = {
        {false, 0, 3, DadivEd::kResetEnableGuide, "ui_unification_init_enable_guide", 1},
        {false, 3, 3, DadivEd::kResetEnableGuide, "ui_unification_init_enable_guide", 1},
        {true, 0, 3, DadivEd::kResetQuestion, "ui_unification_question_record_init", 2},
        {true, 2, 3, DadivEd::kResetQuestion, "ui_unification_question_record_init", 2},
        {true, 3, 3, DadivEd::kResetLimit, "ui_unification_init_limit_per_day", 1},
        {true, 5, 3, DadivEd::kResetLimit, "ui_unification_init_limit_per_day", 1},
        {true, 0, 0, DadivEd::kResetLimit, "ui_unification_init_limit_per_day", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unifiedOnce << " " << c.used << "/" << c.perDay);
        const DadivEd::ResetNotice notice = DadivEd::ResetNoticeFor(c.unifiedOnce, c.used, c.perDay);
        EXPECT_EQ(notice.tag, c.tag);
        EXPECT_EQ(std::string(notice.textKey), c.key);
        EXPECT_EQ(notice.buttons, c.buttons);
    }

    // held tag x answer: sends, closes.
    struct Answer {
        int heldTag, answer;
        bool sends, closes;
    };
    const Answer answers[] = {
        {DadivEd::kResetQuestion, 1, true, true},     {DadivEd::kResetQuestion, 2, false, true},
        {DadivEd::kResetQuestion, 0, false, false},   {DadivEd::kResetQuestion, 3, false, false},
        {DadivEd::kResetEnableGuide, 1, false, true}, {DadivEd::kResetEnableGuide, 2, false, true},
        {DadivEd::kResetLimit, 1, false, true},       {DadivEd::kResetLimit, 2, false, true},
        {DadivEd::kNoResetNotice, 1, false, false},   {DadivEd::kNoResetNotice, 2, false, false},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(testing::Message() << "tag " << a.heldTag << " answer " << a.answer);
        EXPECT_EQ(DadivEd::AnswerSendsReset(a.heldTag, a.answer), a.sends);
        EXPECT_EQ(DadivEd::AnswerClosesNotice(a.heldTag, a.answer), a.closes);
    }
}

}  // namespace
}  // namespace unification_ui_test
