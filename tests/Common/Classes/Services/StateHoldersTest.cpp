// The small state holders: the battle being set up, story-mode progress and the top-bar holder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Manager/BattleManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/UserInfoManager.h"
#include "Engine/Base/Log.h"
#include "ServicesTestSupport.h"

namespace {

class FakeAccount : public IStoryProgressSource {
public:
    int GetStoryStage() const override { return stage; }
    int GetStoryProgress() const override { return progress; }
    bool IsStoryStageDone() const override { return done; }
    int stage = 0;
    int progress = 0;
    bool done = false;
};

class StoryModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        services_test::LoadShippedData(harness_);
        StoryModeManager::DestroyInstance();
        StoryModeManager::SetStoryProgressSource(&account_);
        stages_ = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
        ASSERT_NE(stages_, nullptr);
    }
    void TearDown() override {
        StoryModeManager::SetStoryProgressSource(nullptr);
        StoryModeManager::DestroyInstance();
        services_test::UnloadShippedData();
    }
    const _STORY_AREA_DATA& Row(int stage) const { return *stages_->GetData(stage); }

    engine::testing::EngineHarness harness_;
    FakeAccount account_;
    const StoryAreaData* stages_ = nullptr;
};

TEST(BattleManagerTest, HoldsTheBattleBeingSetUp) {
    engine::testing::EngineHarness harness;
    BattleManager::DestroyInstance();
    BattleManager* battle = BattleManager::Instance();
    EXPECT_EQ(battle->GetBattleType(), 3) << "no battle before one is set";
    EXPECT_EQ(battle->GetBattleOffenseGeneral(), 0);
    battle->SetBattleType(2);
    battle->SetBattleOffenseGeneral(17);
    EXPECT_EQ(battle->GetBattleType(), 2);
    EXPECT_EQ(battle->GetBattleOffenseGeneral(), 17);
    BattleManager::DestroyInstance();
}

TEST_F(StoryModeTest, FillReadsTheStageRowUpToTheLastStage) {
    StoryModeManager* story = StoryModeManager::Instance();
    struct Case {
        int stage;
        bool done;
        int stageOut;
        int progressOut;
    };
    const Case cases[] = {{1, false, 1, 4}, {30, true, 30, 0}, {61, false, 61, 4}};
    for (const Case& c : cases) {
        account_.stage = c.stage;
        account_.progress = 4;
        account_.done = c.done;
        story->FillStoryModeData();
        EXPECT_EQ(story->m_currentStage, c.stageOut) << c.stage;
        EXPECT_EQ(story->m_world, Row(c.stage).region) << c.stage;
        EXPECT_EQ(story->m_area, Row(c.stage).step) << c.stage;
        EXPECT_EQ(story->m_stageProgress, c.progressOut) << c.stage;
    }
}

// A new account's stage 0 is not a row of the table: the first row's region and step, without the
// out-of-range warning a debug build gives for a position outside the table.
TEST_F(StoryModeTest, ANewAccountsStageZeroReadsTheFirstRowQuietly) {
    std::vector<std::string> warnings;
    engine::setLogHook(
        [&warnings](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) warnings.push_back(line);
        },
        true);
    StoryModeManager* story = StoryModeManager::Instance();
    account_.stage = 0;
    story->FillStoryModeData();
    engine::setLogHook(nullptr);
    EXPECT_EQ(story->m_currentStage, 0);
    EXPECT_EQ(story->m_world, Row(1).region);
    EXPECT_EQ(story->m_area, Row(1).step);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(StoryModeTest, PastTheLastStageNeedsNoTable) {
    DataManager::Instance()->Destroy();  // no table: only stages past 61 still give their values
    StoryModeManager* story = StoryModeManager::Instance();
    for (const int stage : {62, 63, 500}) {
        account_.stage = stage;
        account_.progress = 9;
        story->FillStoryModeData();
        EXPECT_EQ(story->m_currentStage, 62) << stage;
        EXPECT_EQ(story->m_world, 8) << stage;
        EXPECT_EQ(story->m_area, 1) << stage;
        EXPECT_EQ(story->m_stageProgress, 0) << stage;
    }
    account_.stage = 61;
    story->FillStoryModeData();
    EXPECT_EQ(story->m_world, 0) << "a missing table reads as 0";
}

TEST_F(StoryModeTest, ClickedWorldAndAreaFallBacks) {
    StoryModeManager* story = StoryModeManager::Instance();
    account_.stage = 20;
    EXPECT_EQ(story->GetClickedWorldIndex(), Row(20).region) << "nothing clicked: the current stage's region";
    story->SetClickedWorldIndex(3);
    story->m_clickedAreaIndex = 5;
    EXPECT_EQ(story->GetClickedWorldIndex(), 3);
    EXPECT_EQ(story->GetClickedAreaIndex(), 5);

    story->SetUpdateMessage(45, 1, 2, true);
    EXPECT_TRUE(story->GetUpdateMessage());
    EXPECT_EQ(story->m_reportedStage, 45);
    EXPECT_EQ(story->m_reportedValue, 1);
    EXPECT_EQ(story->m_reportedProgress, 2);
    EXPECT_TRUE(story->m_reportedDone);
    EXPECT_EQ(story->m_currentStage, 20) << "SetUpdateMessage refreshes from the account";
    EXPECT_EQ(story->GetClickedWorldIndex(), Row(45).region);
    EXPECT_EQ(story->GetClickedAreaIndex(), Row(45).step);
    story->ChangeUpdateMessage(false);
    EXPECT_EQ(story->GetClickedWorldIndex(), 3);
    EXPECT_EQ(story->GetClickedAreaIndex(), 5);
}

TEST_F(StoryModeTest, ClearKeepsTheCurrentStage) {
    StoryModeManager* story = StoryModeManager::Instance();
    EXPECT_EQ(story->m_lobbyPageToOpen, 35) << "starts cleared";
    account_.stage = 12;
    story->FillStoryModeData();
    story->SetUpdateMessage(12, 1, 1, false);
    story->m_lobbyPageStage = 6;
    story->m_lobbyPageToOpen = 4;
    story->SetClickedWorldIndex(2);
    story->Clear();
    EXPECT_EQ(story->m_currentStage, 12);
    EXPECT_EQ(story->m_world, 0);
    EXPECT_EQ(story->m_area, 0);
    EXPECT_EQ(story->m_clickedWorldIndex, 0);
    EXPECT_EQ(story->m_lobbyPageStage, 0);
    EXPECT_FALSE(story->GetUpdateMessage());
    EXPECT_EQ(story->m_reportedStage, 0);
    EXPECT_EQ(story->m_lobbyPageToOpen, 35);
}

class FakeBar : public IUserInfoBar {
public:
    void SetEnableButton(bool enable) override { calls.push_back(enable ? "buttons on" : "buttons off"); }
    void SetEnableBack(bool enable) override { calls.push_back(enable ? "back on" : "back off"); }
    std::vector<std::string> calls;
};

TEST(UserInfoManagerTest, ForwardsToTheHeldBarOnly) {
    engine::testing::EngineHarness harness;
    UserInfoManager* holder = UserInfoManager::Instance();
    holder->Clear();
    holder->Enable();
    holder->Disable();
    holder->DisableWithoutBack();
    holder->SetEnableBack(true);  // nothing held: nothing happens

    FakeBar bar;
    holder->SetUserInfoUI(&bar);
    EXPECT_EQ(holder->GetUserInfoUI(), &bar);
    holder->Enable();
    holder->Disable();
    holder->DisableWithoutBack();
    holder->SetEnableBack(false);
    EXPECT_EQ(bar.calls,
              (std::vector<std::string>{"buttons on", "buttons off", "buttons off", "back on", "back off"}));
    holder->Clear();
    holder->Enable();
    EXPECT_EQ(bar.calls.size(), 5u);
    EXPECT_EQ(holder->GetUserInfoUI(), nullptr);
    UserInfoManager::DestroyInstance();
}

}  // namespace
