// Golden rows and lookups of the lobby, story and help tables.
#include <gtest/gtest.h>

#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "TableFixtures.h"

using namespace tables_test;

TEST(LobbyTables, AchievementGoldenReordersStepFirst) {
    auto t = Build<AchievementData>({Golden(12, {{1, "cubeOpen"},
                                                 {2, "name"},
                                                 {4, "Open %d cubes"},
                                                 {6, "JADE"},
                                                 {9, "1"},
                                                 {10, "pid"},
                                                 {11, "1"}})});
    const _ACHIEVEMENT_DATA* r = t.GetData(1);
    EXPECT_EQ(r->id, Col(0));
    EXPECT_EQ(r->type, 32);
    EXPECT_EQ(r->step, Col(3));
    EXPECT_EQ(r->name, "name");
    EXPECT_EQ(r->description, "Open %d cubes");
    EXPECT_EQ(r->target, Col(5));
    EXPECT_EQ(r->rewardType, 12);
    EXPECT_EQ(r->rewardId, Col(7));
    EXPECT_EQ(r->rewardAmount, Col(8));
    EXPECT_TRUE(r->hasFormat);
    EXPECT_TRUE(r->daily);
    EXPECT_EQ(r->platformId, "pid");
    EXPECT_TRUE(r->listed);
}

TEST(LobbyTables, AchievementFormatFlag) {
    const std::pair<const char*, bool> cases[] = {{"%%d wins", false}, {"Win %%d", true}, {"%d wins", true},
                                                  {"", true},          {"plain", true},   {"%%x", true}};
    for (const auto& c : cases)
        EXPECT_EQ(AchievementData::DoHaveFormatChar(c.first), c.second) << c.first;
}

TEST(LobbyTables, AchievementProgressLookups) {
    // id, kind, name, step, description, target
    auto row = [](const char* id, const char* kind, const char* step, const char* target) {
        return Cells({id, kind, "", step, "", target});
    };
    auto t =
        Build<AchievementData>({row("1", "diceGet", "1", "5"), row("2", "diceGet", "2", "20"),
                                row("3", "diceGet", "3", "10"), row("4", "diceGet", "4", "10"),
                                row("5", "dailyMissionComplete", "1", "3"), row("6", "cubeOpen", "2", "1")});
    EXPECT_EQ(t.GetLastCompleteFromProgress(31, 0, 0), 1);  // smallest target
    EXPECT_EQ(t.GetLastCompleteFromProgress(31, 5, 1), 3);  // targets 20, 10, 10: the earliest 10
    EXPECT_EQ(t.GetLastCompleteFromProgress(31, 10, 1), 2);
    EXPECT_EQ(t.GetLastCompleteFromProgress(31, 99, 0), 1);  // beyond every target: step 1
    EXPECT_EQ(t.GetLastCompleteFromProgress(32, 99, 0), 0);  // no step 1 either
    EXPECT_EQ(t.GetDataIndex(31, 4), 4);
    EXPECT_EQ(t.GetDataIndex(31, 9), 0);
    EXPECT_EQ(t.GetDailyData()->id, 5);
    EXPECT_EQ(Build<AchievementData>({row("1", "diceGet", "1", "5")}).GetDailyData()->id, 1);
    EXPECT_EQ(AchievementData().GetDailyData(), nullptr);
    EXPECT_EQ(AchievementData::GetType("singleClear16"), 35);
    EXPECT_EQ(AchievementData::GetType("dailyGeneralGacha"), 37);
    EXPECT_EQ(AchievementData::GetType("singleclear3"), -1);
    EXPECT_EQ(AchievementData::GetRewardType("CUBE"), 7);
    EXPECT_EQ(AchievementData::GetRewardType("GLAZE"), -1);
}

// Steps 1 and 2 (goals 5 and 10) done at progress 12: the next is step 3 (goal 20), not step 4 (goal 50).
TEST(LobbyTables, AchievementNextStepAfterTwoCompletedSteps) {
    auto row = [](const char* id, const char* step, const char* target) {
        return Cells({id, "friendCount", "", step, "", target});
    };
    auto t = Build<AchievementData>(
        {row("41", "1", "5"), row("42", "2", "10"), row("43", "3", "20"), row("44", "4", "50")});
    const int type = AchievementData::GetType("friendCount");
    const struct {
        int progress, lastStep, id;
    } cases[] = {{12, 2, 43}, {12, 0, 43}, {10, 2, 43}, {20, 3, 44}, {50, 4, 41}};
    for (const auto& c : cases)
        EXPECT_EQ(t.GetLastCompleteFromProgress(type, c.progress, c.lastStep), c.id)
            << c.progress << " after step " << c.lastStep;
}

TEST(LobbyTables, AttendanceGoldenRegroupsDays) {
    std::map<int, std::string> cells;
    const char* kinds[] = {"COIN", "CASH", "LORD", "GENERAL", "ENERGY", "LORD_RANDOM", "FLAG"};
    for (int d = 0; d < 7; ++d)
        cells[1 + 3 * d] = kinds[d];
    auto t = Build<AttendanceRewardData>({Golden(22, cells)});
    const _ATTENDANCE_REWARD_DATA* r = t.GetData(1);
    EXPECT_EQ(r->id, Col(0));
    const int values[] = {0, 1, 2, 3, 4, 8, 14};  // "FLAG" is not in this table's map
    for (int d = 0; d < 7; ++d) {
        EXPECT_EQ(r->kind[d], values[d]) << d;
        EXPECT_EQ(r->value1[d], Col(2 + 3 * d)) << d;
        EXPECT_EQ(r->value2[d], Col(3 + 3 * d)) << d;
    }

    auto a28 = Build<Attendance28Data>({Golden(5, {{0, "2"}, {1, "FLAG"}}), Cells({"2", "COIN", "9"})});
    EXPECT_EQ(a28.GetData(2)->detail, 9);  // style D: the last
    EXPECT_EQ(a28.GetData(1)->day, 2);
    const _ATTENDANCE_DATA* first = a28.GetData(7);
    EXPECT_EQ(first->rewardType, 13);
    EXPECT_EQ(first->detail, Col(2));
    EXPECT_EQ(first->amount, Col(3));
    EXPECT_EQ(first->vipDoubleRank, Col(4));
    auto special = Build<Attendance_specialData>({Golden(5, {{0, "1"}, {1, "ELIXIR"}})});
    EXPECT_EQ(special.GetData(1)->rewardType, 12);
    EXPECT_EQ(special.GetData(1)->amount, Col(3));
    EXPECT_EQ(Attendance_specialData::GetAttendanceRewardType("EXP_BOOST"), 9);
    EXPECT_EQ(AttendanceRewardData::GetAttendanceRewardType("EXP_BOOST"), 14);
}

TEST(LobbyTables, ConquestGoldenAndLookups) {
    auto t = Build<ConquestData>(
        {Golden(19, {{2, "name"},
                     {3, "GENERAL"},
                     {8, "-1"},
                     {9, "DEFENCE_FORTRESS"},
                     {11, "MATERIAL_CUP"},
                     {14, "FLAG"}}),
         Cells({"2", "3", "", "LORD", "9", "", "", "", "", "", "", "", "", "", "", "", "", "", "7"}),
         Cells({"3", "3", "", "LORD", "9", "", "", "", "", "", "", "", "", "", "", "", "", "", "7"})});
    const _CONQUEST_DATA* r = t.GetData(1);
    EXPECT_EQ(r->id, Col(0));
    EXPECT_EQ(r->step, Col(1));
    EXPECT_EQ(r->name, "name");
    EXPECT_EQ(r->actorType, 1);
    EXPECT_EQ(r->actorId, Col(4));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r->missionValue[i], Col(5 + i));
    EXPECT_FALSE(r->flag8);  // positive flag
    EXPECT_EQ(r->missionType, 7);
    EXPECT_EQ(r->goal, Col(10));
    EXPECT_EQ(r->rewardType, 13);
    EXPECT_EQ(r->rewardId, Col(12));
    EXPECT_EQ(r->rewardAmount, Col(13));
    EXPECT_EQ(r->reward2Type, 11);
    EXPECT_EQ(r->reward2Id, Col(15));
    EXPECT_EQ(r->reward2Amount, Col(16));
    EXPECT_EQ(r->decoration, Col(17));
    EXPECT_EQ(r->uiPosition, Col(18));
    EXPECT_EQ(t.GetDataFromStepAndLord(3, 9), 2);
    EXPECT_EQ(t.GetDataFromStepAndLord(Col(1), Col(4)), 0);  // a general, not a lord
    EXPECT_EQ(t.GetIndexFromUiIndex(7), 2);
    EXPECT_EQ(t.GetIndexFromUiIndex(8), 0);
    EXPECT_EQ(ConquestData::GetMissionType("win"), -1);
    EXPECT_EQ(ConquestData::GetRewardType("CUBE"), 7);
}

TEST(LobbyTables, StoryTablesGoldenAndLookups) {
    auto world = Build<StoryWorldData>({Golden(3, {{2, "w"}})});
    EXPECT_EQ(world.GetData(1)->id, Col(0));
    EXPECT_EQ(world.GetData(1)->value1, Col(1));
    EXPECT_EQ(world.GetData(1)->name, "w");
    auto complete = Build<ConquestCompleteData>({Golden(6)});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(complete.GetData(1)->values[i], Col(i));

    auto golden = Build<StoryAreaData>({Golden(21, {{6, "VISIT_WARP"},
                                                    {7, "m"},
                                                    {9, "DICE_OPEN"},
                                                    {13, "b"},
                                                    {15, "1"},
                                                    {17, "1"},
                                                    {18, "0"},
                                                    {19, "1"},
                                                    {20, "0"}})});
    const _STORY_AREA_DATA* r = golden.GetData(1);
    EXPECT_EQ(r->id, Col(0));
    EXPECT_EQ(r->region, Col(1));
    EXPECT_EQ(r->step, Col(2));
    EXPECT_EQ(r->spot, Col(3));
    EXPECT_EQ(r->line, Col(4));
    EXPECT_EQ(r->decoration, Col(5));
    EXPECT_EQ(r->missionType, 29);
    EXPECT_EQ(r->missionText, "m");
    EXPECT_EQ(r->missionTarget, Col(8));
    EXPECT_EQ(r->rewardType, 22);
    EXPECT_EQ(r->rewardId, Col(10));
    EXPECT_EQ(r->rewardAmount, Col(11));
    EXPECT_EQ(r->rewardClass, Col(12));
    EXPECT_EQ(r->buttonText, "b");
    EXPECT_EQ(r->lordId, Col(14));
    EXPECT_TRUE(r->rewardTitle);
    EXPECT_EQ(r->goldPrice, Col(16));
    EXPECT_TRUE(r->menuLock[0]);
    EXPECT_FALSE(r->menuLock[1]);
    EXPECT_TRUE(r->menuLock[2]);
    EXPECT_FALSE(r->menuLock[3]);

    auto t = Build<StoryAreaData>({Cells({"1", "1", "1", "", "", "", "MULTI_WIN"}),
                                   Cells({"2", "1", "2", "", "", "", "MULTI_WIN"}),
                                   Cells({"3", "2", "1", "", "", "", "CUBE_OPEN"})});
    EXPECT_EQ(t.GetIndexFromRegionAndStep(1, 2), 2);
    EXPECT_EQ(t.GetIndexFromRegionAndStep(3, 1), 0);
    EXPECT_EQ(t.GetRegionSize(1), 2);
    EXPECT_EQ(t.GetRegionSize(4), 0);
    EXPECT_EQ(t.GetDataFromRegionAndMission(1, 11)->id, 2);
    EXPECT_EQ(t.GetDataFromRegionAndMission(2, 11)->id, 1);  // none: the first record
    EXPECT_EQ(StoryAreaData().GetDataFromRegionAndMission(1, 11), nullptr);
    EXPECT_EQ(StoryAreaData::GetRewardType("EXP_BOOST"), 16);
    EXPECT_EQ(StoryAreaData::GetRewardType("ENERGY"), 255);
    EXPECT_EQ(StoryAreaData::GetMissionType("TUTORIAL1_CLEAR"), 0);
    EXPECT_EQ(StoryAreaData::GetMissionType("VISIT_NOWHERE"), 30);
}

TEST(LobbyTables, CountryAndHelp) {
    auto country = Build<CountryData>(
        {Cells({"KR", "kr", "Korea", "Nation_kor"}), Cells({"US", "us", "US", "Nation_eng"}),
         Cells({"GB", "gb", "UK", "Nation_eng"}), Cells({"US", "us2", "US", "Nation_xx"})});
    EXPECT_EQ(country.GetData(7)->code, "KR");  // style C
    EXPECT_EQ(country.GetData("US")->flagCode, "us2");
    EXPECT_EQ(country.GetData("FR")->flagCode, "kr");
    EXPECT_EQ(country.GetcsStr(3)->code, "GB");
    EXPECT_EQ(country.GetcsStr(5)->flagCode, "us2");  // an unknown word reads as 5
    EXPECT_EQ(country.GetcsStr(4)->code, "KR");
    EXPECT_EQ(country.GetData("US")->text2, "US");
    EXPECT_EQ(country.GetData(0)->nationCode, 0);

    auto help = Build<HelpData>({Cells({"VIP", "f1", "b1", "e1"}), Cells({"OTHER", "f2", "b2", "e2"}),
                                 Cells({"VIP", "f3", "b3", "e3"}), Cells({"NONE", "f4", "b4", "e4"})});
    const _HELP_DATA* h = help.GetDataFromScene(14);
    EXPECT_EQ(h->scene, 14);
    EXPECT_EQ(h->keyword, "VIP");
    EXPECT_EQ(h->folder, "f3");
    EXPECT_EQ(h->baseName, "b3");
    EXPECT_EQ(h->extension, "e3");
    EXPECT_EQ(help.GetDataFromScene(0)->folder, "f4");  // the last unknown word
    EXPECT_EQ(help.GetDataFromScene(3)->folder, "f1");
    auto known = Build<HelpData>({Cells({"VIP"}), Cells({"UNIFICATION"})});
    EXPECT_EQ(known.GetDataFromScene(0)->keyword, "VIP");  // all known: the first
    EXPECT_EQ(HelpData::GetSceneFromID("OPTION_CS"), 16);
    EXPECT_EQ(HelpData::GetSceneFromID("vip"), 0);
}

TEST(LobbyTables, SmallTablesGolden) {
    auto guide = Build<GuideData>({Golden(3, {{2, "key"}})});
    EXPECT_EQ(guide.GetData(1)->id, Col(0));
    EXPECT_EQ(guide.GetData(1)->next, Col(1));
    EXPECT_EQ(guide.GetData(1)->key, "key");
    auto tip = Build<LoadingTipData>({Golden(6, {{1, "AUTODICE"}, {2, "t"}, {3, "x"}})});
    EXPECT_EQ(tip.GetData(1)->id, Col(0));
    EXPECT_EQ(tip.GetData(1)->loadingType, 5);
    EXPECT_EQ(tip.GetData(1)->title, "t");
    EXPECT_EQ(tip.GetData(1)->text, "x");
    EXPECT_EQ(tip.GetData(1)->weight, Col(4));
    EXPECT_EQ(tip.GetData(1)->altWeight, Col(5));
    EXPECT_EQ(LoadingTipData::GetLoadingType("lord"), 6);
    auto image = Build<LoadingImageData>({Golden(2, {{1, "f.png"}})});
    EXPECT_EQ(image.GetData(1)->id, Col(0));
    EXPECT_EQ(image.GetData(1)->file, "f.png");
    auto terms = Build<TermsData>({Golden(4, {{1, "a"}, {2, "b"}, {3, "c"}})});
    EXPECT_EQ(terms.GetData(Col(0))->folder, "a");
    EXPECT_EQ(terms.GetData(Col(0))->baseName, "b");
    EXPECT_EQ(terms.GetData(Col(0))->extension, "c");
    auto lord = Build<ShelfLordData>({Golden(4)});
    EXPECT_EQ(lord.GetData(Col(0))->id, Col(0));
    EXPECT_EQ(lord.GetData(Col(0))->order, Col(1));
    EXPECT_EQ(lord.GetData(Col(0))->value2, Col(2));
    EXPECT_EQ(lord.GetData(Col(0))->value3, Col(3));
    auto general = Build<ShelfGeneralData>({Golden(2)});
    EXPECT_EQ(general.GetData(Col(0))->id, Col(0));
    EXPECT_EQ(general.GetData(Col(0))->order, Col(1));
}
