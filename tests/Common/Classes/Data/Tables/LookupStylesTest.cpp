// The lookup styles of GetData, one table per style: duplicates, positions outside the table and empty
// tables; and every table class answers null on an empty table.
#include <gtest/gtest.h>

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "TableFixtures.h"

using namespace tables_test;

namespace {

struct StyleCase {
    const char* name;
    int key;
    int expected;  // the record's marker (column 2 of the rows below); 0 for null
};

// Rows "key, marker": the keys 5, 7, 7, 9 in column 0 (column 1 for style E), markers 1..4 in column 2.
std::vector<tagValueSet> StyleRows(bool keyInColumnOne = false) {
    std::vector<tagValueSet> rows;
    const char* keys[] = {"5", "7", "7", "9"};
    for (int i = 0; i < 4; ++i) {
        if (keyInColumnOne) {
            rows.push_back(Cells({"0", keys[i], std::to_string(i + 1)}));
        } else {
            rows.push_back(Cells({keys[i], "0", std::to_string(i + 1)}));
        }
    }
    return rows;
}

template <typename T, typename Marker>
void Check(const T& table, const std::vector<StyleCase>& cases, Marker marker) {
    for (const StyleCase& c : cases) {
        auto* r = table.GetData(c.key);
        if (c.expected == 0) {
            EXPECT_EQ(r, nullptr) << c.name;
        } else {
            ASSERT_NE(r, nullptr) << c.name;
            EXPECT_EQ(marker(*r), c.expected) << c.name;
        }
    }
}

}  // namespace

TEST(LookupStyles, A_Position) {
    // LordStatUpData: column 2 is value2.
    auto t = Build<LordStatUpData>(StyleRows());
    Check(t, {{"first", 1, 1}, {"last", 4, 4}, {"zero", 0, 1}, {"past the end", 5, 1}, {"negative", -3, 1}},
          [](const _LORD_STATUP_DATA& r) { return r.value2; });
    Check(LordStatUpData(), {{"empty", 1, 0}}, [](const _LORD_STATUP_DATA& r) { return r.value2; });
}

TEST(LookupStyles, APrime_PositionMinusOne) {
    std::vector<tagValueSet> rows;
    for (int i = 1; i <= 4; ++i)
        rows.push_back(Cells({"0", std::to_string(i)}));
    auto t = Build<MixCostData>(rows);
    Check(t, {{"key 2", 2, 1}, {"key 5", 5, 4}, {"key 1", 1, 1}, {"key 6", 6, 1}},
          [](const _MIXCOST_DATA& r) { return r.coin; });
    Check(MixCostData(), {{"empty", 2, 0}}, [](const _MIXCOST_DATA& r) { return r.coin; });
}

TEST(LookupStyles, B_PositionPlusOne) {
    std::vector<tagValueSet> rows;
    for (int i = 1; i <= 4; ++i)
        rows.push_back(Cells({"0", "", std::to_string(i)}));
    auto t = Build<RecommendItemData>(rows);
    Check(t, {{"key 0", 0, 1}, {"key 3", 3, 4}, {"key 4", 4, 1}, {"key -1", -1, 1}},
          [](const _RECOMMENDITEM_DATA& r) { return r.value2; });
    Check(RecommendItemData(), {{"empty", 0, 0}}, [](const _RECOMMENDITEM_DATA& r) { return r.value2; });
}

TEST(LookupStyles, C_AlwaysTheFirst) {
    auto t = Build<BGImageData>(StyleRows());
    Check(t, {{"key 1", 1, 0 + 5}, {"key 99", 99, 5}}, [](const _BGIMAGE_DATA& r) { return r.id; });
    Check(BGImageData(), {{"empty", 1, 0}}, [](const _BGIMAGE_DATA& r) { return r.id; });
}

TEST(LookupStyles, D_LastMatchOnColumnZero) {
    // GeneralData: column 2 is the name.
    auto t = Build<GeneralData>(StyleRows());
    auto marker = [](const _GENERAL_DATA& r) { return std::atoi(r.name.c_str()); };
    Check(t, {{"duplicate", 7, 3}, {"first key", 5, 1}, {"last key", 9, 4}, {"missing", 6, 1}}, marker);
    Check(GeneralData(), {{"empty", 7, 0}}, marker);
}

TEST(LookupStyles, E_LastMatchOnColumnOne) {
    auto t = Build<GeneralTrainNewData>(StyleRows(true));
    auto marker = [](const _GENERALTRAIN_NEW_DATA& r) { return r.hpBonus; };
    Check(t, {{"duplicate", 7, 3}, {"first key", 5, 1}, {"last key", 9, 4}, {"missing", 0, 1}}, marker);
    Check(GeneralTrainNewData(), {{"empty", 7, 0}}, marker);
}

TEST(LookupStyles, F_FirstMatchOnColumnZero) {
    auto t = Build<ComposeCostData>(StyleRows());
    auto marker = [](const _COMPOSE_COST_DATA& r) { return r.sameMaterialExp; };
    Check(t, {{"duplicate", 7, 2}, {"first key", 5, 1}, {"last key", 9, 4}, {"missing", 8, 1}}, marker);
    Check(ComposeCostData(), {{"empty", 7, 0}}, marker);
}

TEST(LookupStyles, G_FirstMatchElsePosition) {
    auto t = Build<ScenarioThirdDiceChanceData>(StyleRows());
    auto marker = [](const _SCENARIO_THIRDDICECHANCE_DATA& r) { return static_cast<int>(r.chances[1]); };
    Check(t,
          {{"duplicate", 7, 2},
           {"last key", 9, 4},
           {"not a key: position 3", 3, 3},
           {"not a key, outside", 6, 1},
           {"zero", 0, 1}},
          marker);
    Check(ScenarioThirdDiceChanceData(), {{"empty", 7, 0}}, marker);
}

TEST(LookupStyles, KeywordColumnsSearchTheirValue) {
    // Style D on a keyword column: the key is the keyword's value.
    auto colours = Build<ItemColorData>({Cells({"coin", "1"}), Cells({"cash", "2"}), Cells({"coin", "3"})});
    EXPECT_EQ(colours.GetData(1)->values[0], 3);
    EXPECT_EQ(colours.GetData(0)->values[0], 2);
    EXPECT_EQ(colours.GetData(5)->values[0], 1);
}

TEST(LookupStyles, CountryLookupByStringOnEmptyTable) {
    EXPECT_EQ(CountryData().GetData("KR"), nullptr);
    EXPECT_EQ(CountryData().GetcsStr(0), nullptr);
    EXPECT_EQ(HelpData().GetDataFromScene(1), nullptr);
}

// Every table class: an empty table answers null, and one short row builds a record.
template <typename T>
class EveryTable : public ::testing::Test {};

using TablesA =
    ::testing::Types<GameConfigData, FortressData, ArtificeData, GoodFortuneData, MisfortuneData,
                     FortuneDiceData, BattlePatternSiegeData, BattlePatternManToManData, BattleVarsData,
                     EvenOddPriceData, TreasureChestData, NationalbuffData, VoiceTypeData, RoomEmoticonData,
                     BGImageData, ScenarioArtificeChanceData, ScenarioThirdDiceChanceData, SingleScenarioData,
                     SystemTutorialData, TutorialQuizData, LordData, LordStatUpData, ExpLordData, ExpUserData,
                     GeneralData, GeneralTrainData, GeneralTrainMaxData, GeneralTrainNewData,
                     GeneralPromotionData, GeneralChargeData, ComposeCostData>;
using TablesB =
    ::testing::Types<MixCostData, CubeData, CupData, CupLevelData, CupUpgradeData, ItemColorData, ShopData,
                     RecommendItemData, PromotionPopUpData, PromotionPopUpTermsData, PromotionBonusData,
                     VipData, VipListData, ChargeEnergyData, EmblemData, RankRewardData, AchievementData,
                     AttendanceRewardData, Attendance28Data, Attendance_specialData, ConquestData,
                     ConquestCompleteData, StoryWorldData, StoryAreaData, CountryData, HelpData, GuideData,
                     LoadingTipData, LoadingImageData, TermsData, ShelfLordData, ShelfGeneralData>;

template <typename T>
void EmptyAndShort() {
    T empty;
    for (int key : {-1, 0, 1, 2})
        EXPECT_EQ(empty.GetData(key), nullptr) << key;
    EXPECT_TRUE(empty.GetContainer().empty());
    T one;
    one.ConstructFrom(Table({Cells({"1"}), Cells({})}));
    ASSERT_EQ(one.GetContainer().size(), 2u);
    EXPECT_NE(one.GetData(1), nullptr);
}

TYPED_TEST_SUITE(EveryTable, TablesA);
TYPED_TEST(EveryTable, EmptyGivesNullShortRowsBuild) {
    EmptyAndShort<TypeParam>();
}

template <typename T>
class EveryTableB : public ::testing::Test {};
TYPED_TEST_SUITE(EveryTableB, TablesB);
TYPED_TEST(EveryTableB, EmptyGivesNullShortRowsBuild) {
    EmptyAndShort<TypeParam>();
}
