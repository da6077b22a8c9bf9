// The shipped sample set, as the build makes it: every table name is bound and holds rows, every text
// key a table cell references has a text in every language folder, and the ids with fixed roles exist.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Data/Tables/SampleDataCheck.h"
#include "Common/Classes/Data/Tables/TableCatalog.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Platform/FileUtils.h"

namespace {

class ShippedData : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment names the build folder; the build also records its asset folder.
        const char* build = std::getenv("MORVEL_BUILD_DIR");
        root_ = build != nullptr ? std::string(build) + "/assets/" : std::string(MORVEL_TABLES_ASSET_ROOT);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.reset();
        files.setResourceRoot(root_);
        std::string error;
        ASSERT_TRUE(DeploymentConfig::LoadAtStartup(root_, &error)) << error;
        ReleaseParserManager();
        ASSERT_TRUE(
            TextManager::Instance()->InitializeFromJSON("strings/", "systext.kxd", NOTIONAL_ENG, true));
        DataManager* data = DataManager::Instance();
        data->Destroy();
        data->Initialize();
        ASSERT_TRUE(data->InitializeFromJSON());
        ASSERT_TRUE(data->InitializeData());
    }

    void TearDown() override {
        ReleaseParserManager();
        TextManager::DestroyInstance();
        DataManager::DestroyInstance();
        engine::FileUtils::getInstance().reset();
    }

    template <typename T>
    const T& Get(const char* name) {
        const T* table = DataManager::Instance()->GetTable<T>(name);
        EXPECT_NE(table, nullptr) << name;
        static const T empty;
        return table != nullptr ? *table : empty;
    }

    std::string root_;
};

}  // namespace

TEST_F(ShippedData, EveryNameIsBoundAndHoldsRows) {
    ASSERT_EQ(GameTableNames().size(), 63u);
    EXPECT_EQ(GameTableBindingCount(), 65);
    for (const std::string& name : GameTableNames()) {
        EXPECT_NE(DataManager::Instance()->GetData(name), nullptr) << name;
        const tagDataTable* raw = DataManager::Instance()->GetRawTable(name);
        ASSERT_NE(raw, nullptr) << name;
        EXPECT_FALSE(raw->rows.empty()) << name;
    }
    EXPECT_EQ(DataManager::Instance()->GetTables().size(), 63u);
}

TEST_F(ShippedData, CheckReportsComplete) {
    std::ostringstream out;
    EXPECT_EQ(CheckSampleData(out), 0) << out.str();
    EXPECT_EQ(out.str(), "sample data complete\n");
}

TEST_F(ShippedData, CheckReportsMissingTextsAndUnboundTables) {
    TextManager::Instance()->Destroy();
    std::ostringstream out;
    EXPECT_GT(CheckSampleData(out), 0);
    EXPECT_NE(out.str().find("text \"lord_name_1\" is missing"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("sample data complete"), std::string::npos);

    DataManager::Instance()->Destroy();
    std::ostringstream unbound;
    EXPECT_GE(CheckSampleData(unbound), 63);
    EXPECT_NE(unbound.str().find("table \"genral_train_max\" is not bound"), std::string::npos);
}

TEST_F(ShippedData, EveryLanguageFolderHasEveryReferencedKey) {
    // Keys as the table cells reference them, from the loaded English texts' point of view.
    std::ostringstream english;
    ASSERT_EQ(CheckSampleData(english), 0) << english.str();
    const NOTIONALCODE codes[] = {NOTIONAL_KOR, NOTIONAL_CHN, NOTIONAL_TWN, NOTIONAL_JPN};
    for (NOTIONALCODE code : codes) {
        ASSERT_TRUE(TextManager::Instance()->InitializeFromJSON("strings/", "systext.kxd", code, true))
            << code;
        std::ostringstream out;
        EXPECT_EQ(CheckSampleData(out), 0) << TextManager::GetNationalPath(code) << "\n" << out.str();
    }
}

TEST_F(ShippedData, IdsWithFixedRolesExist) {
    const auto& stages = Get<SingleScenarioData>("singlescenario");
    for (int id : {1001, 1002, 1003, 1004}) {
        const _SINGLESCENARIO_DATA* s = stages.GetDataByIndex(id);
        ASSERT_EQ(s->id, id);
        EXPECT_EQ(s->kind, 2) << id;
    }
    for (int id : {101, 102, 103, 104})
        EXPECT_EQ(stages.GetDataByIndex(id)->kind, 0) << id;
    EXPECT_GT(stages.GetSingleScenarioCount(), 0);
    EXPECT_EQ(stages.GetTutorialScenarioCount(), 4);
    // Single stages run 1..n.
    for (int id = 1; id <= stages.GetSingleScenarioCount(); ++id)
        EXPECT_EQ(stages.GetDataByIndex(id)->kind, 1) << id;
    for (const auto& s : stages.GetContainer()) {
        EXPECT_NE(s->mapFile.find(".tmx"), std::string::npos) << s->id;
        EXPECT_NE(s->winningCondition[0], 16) << s->id;
        EXPECT_GE(s->playerNum, 2) << s->id;
    }

    const auto& fortresses = Get<FortressData>("fortress");
    for (int id : {1063, 1064, 2001, 2003, 2004, 2009, 2012, 2015, 2016, 2017, 2018, 2021, 2022, 2023}) {
        EXPECT_EQ(fortresses.GetDataByIndex(id)->id, id);
    }
    int important = 0;
    for (const auto& f : fortresses.GetContainer())
        important += f->important ? 1 : 0;
    EXPECT_GE(important, 4);

    // Tutorial decks: the computer seats that name generals 40, 58, 59 and 31 have them.
    const auto& lords = Get<LordData>("lord");
    auto seatHas = [&](int stage, int seat, int general) {
        const _LORD_DATA* lord = lords.GetData(stages.GetDataByIndex(stage)->seatLord[seat]);
        for (int g : lord->defaultGeneral) {
            if (g == general) return true;
        }
        return false;
    };
    EXPECT_TRUE(seatHas(1001, 1, 40));
    for (int stage : {1002, 1003}) {
        EXPECT_TRUE(seatHas(stage, 2, 58)) << stage;
        EXPECT_TRUE(seatHas(stage, 2, 59)) << stage;
        EXPECT_TRUE(seatHas(stage, 3, 31)) << stage;
    }
    const auto& cups = Get<CupData>("cup");
    EXPECT_EQ(cups.GetData(7)->id, 7);  // the computer seats' cup in tutorial 2
}

TEST_F(ShippedData, ContentIsAPlayableGame) {
    EXPECT_GE(Get<GeneralData>("general").GetContainer().size(), 40u);
    const auto& lords = Get<LordData>("lord");
    std::set<int> uniques;
    for (const auto& lord : lords.GetContainer()) {
        uniques.insert(lord->uniqueId);
        EXPECT_EQ(lords.GetData(lord->id), lord.get());  // lord ids are their positions
        for (int g : lord->defaultGeneral)
            EXPECT_EQ(Get<GeneralData>("general").GetData(g)->id, g);
    }
    EXPECT_GE(uniques.size(), 8u);
    EXPECT_TRUE(uniques.count(11) && uniques.count(13));

    const auto& artifices = Get<ArtificeData>("artifice");
    ASSERT_EQ(artifices.GetContainer().size(), 17u);
    const int kinds[] = {0, 0, 0, 2, 2, 2, 1, 1, 1, 1, 2, 1, 0, 1, 0, 0, 2};
    for (int id = 1; id <= 17; ++id) {
        EXPECT_EQ(artifices.GetData(id)->id, id);
        EXPECT_EQ(artifices.GetData(id)->kind, kinds[id - 1]) << id;
        EXPECT_NE(artifices.GetData(id)->invocationTime, 8) << id;
    }
    const int defenceTimes[][2] = {{1, 1}, {2, 2}, {3, 3}, {13, 5}, {15, 6}, {16, 7}};
    for (const auto& t : defenceTimes)
        EXPECT_EQ(artifices.GetData(t[0])->invocationTime, t[1]) << t[0];

    const auto& expLord = Get<ExpLordData>("exp_lord");
    for (int grade = 1; grade <= 5; ++grade)
        EXPECT_GT(expLord.GetMaxLevelFromGrade(grade), 1) << grade;
    EXPECT_GE(Get<ExpUserData>("exp_user").GetContainer().size(), 30u);

    std::set<int> shopKinds;
    for (const auto& row : Get<ShopData>("shop").GetContainer())
        shopKinds.insert(row->shopType);
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 13})
        EXPECT_TRUE(shopKinds.count(kind)) << kind;

    for (const auto& dice : Get<FortuneDiceData>("fortunedice").GetContainer()) {
        for (int kind : dice->faceKind)
            EXPECT_LT(kind, 8) << dice->id;
    }
    EXPECT_EQ(Get<StoryAreaData>("conquest_new_stage").GetContainer().size(), 62u);
    EXPECT_EQ(Get<StoryAreaData>("conquest_new_stage").GetData(62)->region, 8);
    EXPECT_EQ(Get<StoryAreaData>("conquest_new_stage").GetData(62)->step, 1);
    EXPECT_EQ(Get<AchievementData>("achievement").GetDailyData()->type, 41);
}
