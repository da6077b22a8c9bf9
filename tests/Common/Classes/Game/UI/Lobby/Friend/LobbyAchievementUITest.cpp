// The achievements and daily missions pages over the hub, against the loopback lobby server: the next
// step of each type from its progress, the listed and daily filters, completed rows after the rows in
// progress and their places, an unknown completed id left out, and the daily page's shortcut (the
// achievements page drops it).
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/Achievement/LobbyAchievementItem.h"
#include "Common/Classes/Game/UI/Lobby/Achievement/LobbyAchievementUI.h"
#include "Common/Classes/Game/UI/Lobby/Friend/FriendScreensFixture.h"
#include "Engine/Base/Value.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

// Progress by type (the position in the list is the type; 42 positions cover every type).
std::vector<Replies::U32Entry> Progress(const std::map<int, std::uint32_t>& byType) {
    std::vector<Replies::U32Entry> list(42);
    for (const auto& [type, value] : byType)
        list[static_cast<std::size_t>(type)].value = value;
    return list;
}

class LobbyAchievementUITest : public FriendScreensTest {
public:
    LobbyAchievementUI* OpenPage(int index) {
        testsupport::TestAccount sample = HubAccount();
        // Friend count (type 33): step 1 (goal 5) done, progress 12; quick wins (16) at 0; an id the
        // table lacks among the completed ones.
        sample.completedAchievements = {{10}, {999}};
        sample.achievementProgress = Progress({{33, 12}, {0, 0}, {16, 0}});
        sample.completedDailyAchievements = {};
        sample.dailyAchievementProgress = Progress({{34, 1}, {41, 2}});
        LogIn(sample);
        if (HasFatalFailure()) return nullptr;
        EnterIdleLobby();
        // The buttons are shown and on as with a review-exception value.
        const bool feats = index == SCENEINDEX_ACHIEVEMENT;
        hub_->GetMember(feats ? "_achievementNode" : "_nDailyAchievement")->setVisible(true);
        Button(feats ? "_btnAchievement" : "_btnMission")->setEnabled(true);
        TapMember(feats ? "_btnAchievement" : "_btnMission");
        EXPECT_TRUE(Frames([this] {
            auto* page = dynamic_cast<LobbyAchievementUI*>(hub_->GetCurrentPage());
            return page != nullptr && page->getPositionX() == 0.0f && Idle();
        }));
        return dynamic_cast<LobbyAchievementUI*>(hub_->GetCurrentPage());
    }
    static std::vector<int> Ids(const std::vector<std::pair<int, int>>& list) {
        std::vector<int> ids;
        for (const auto& entry : list)
            ids.push_back(entry.first);
        return ids;
    }
};

TEST_F(LobbyAchievementUITest, EachTypeListsItsNextStepThenTheCompletedOnes) {
    LobbyAchievementUI* page = OpenPage(SCENEINDEX_ACHIEVEMENT);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->IsDaily());
    // Every type with rows shows its first open step; friend count its step 2 (goal 20) with 12 done;
    // the daily types (34, 41) stay off this page.
    EXPECT_EQ(Ids(page->GetInProgress()), (std::vector<int>{1, 4, 7, 11, 13, 16}));
    EXPECT_EQ(page->GetInProgress()[3].second, 12);
    EXPECT_EQ(page->GetCompleted(), std::vector<int>{10}) << "999 is no achievement of the table";
    const std::vector<LobbyAchievementItem*>& rows = page->GetRows();
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->getPositionY(), 82.0f * static_cast<float>(rows.size() - 1 - i)) << "row " << i;
    EXPECT_EQ(page->GetScrollView()->getContainer()->getContentSize().height, 82.0f * 7 + 5);
    EXPECT_EQ(page->GetScrollView()->getContainer()->getContentSize().width, 714.0f);
    LobbyAchievementItem* friends = rows[3];
    EXPECT_EQ(engine::testing::labelText(friends->GetMember("_tProgress")), "12 / 20");
    EXPECT_FALSE(friends->GetMember("_nodeComplete")->isVisible());
    EXPECT_TRUE(friends->GetMember("_nodeRewardCash")->isVisible()) << "step 2 pays cash";
    LobbyAchievementItem* done = rows[6];
    EXPECT_TRUE(done->GetMember("_nodeComplete")->isVisible());
    EXPECT_EQ(engine::testing::labelText(done->GetMember("_tProgress")), "5");
    EXPECT_FALSE(done->GetMember("_nodeDailyAchivement")->isVisible());
    EXPECT_EQ(engine::testing::labelText(hub_->GetTopBar()->GetTitle(5)), "Feats");
}

// Progress at or above the goal of every open step lists nothing for that type.
TEST(LobbyAchievementTableTest, TheNextStepIsTheSmallestGoalAboveTheProgress) {
    engine::testing::EngineHarness harness;
    ui_test::LoadShippedData(harness);
    const auto* table = DataManager::Instance()->GetTable<AchievementData>("achievement");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetLastCompleteFromProgress(33, 12, 1), 11);
    EXPECT_EQ(table->GetLastCompleteFromProgress(33, 12, 0), 11) << "goal 5 is passed: the next is 20";
    EXPECT_EQ(table->GetLastCompleteFromProgress(33, 3, 0), 10);
    ui_test::UnloadShippedData();
}

TEST_F(LobbyAchievementUITest, TheDailyPageListsTheDailyMissionsAndItsShortcutReachesTheHub) {
    LobbyAchievementUI* page = OpenPage(SCENEINDEX_DAILY_MISSION);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsDaily());
    EXPECT_EQ(Ids(page->GetInProgress()), (std::vector<int>{19, 20}));
    ASSERT_EQ(page->GetRows().size(), 2u);
    LobbyAchievementItem* battles = page->GetRows()[0];
    LobbyAchievementItem* missions = page->GetRows()[1];
    EXPECT_TRUE(battles->GetMember("_nodeDailyAchivement")->isVisible());
    EXPECT_FALSE(battles->GetMember("_nodeAchivement")->isVisible());
    EXPECT_EQ(engine::testing::labelText(battles->GetMember("_tDailyProgress")), "1 / 3");
    EXPECT_FALSE(missions->GetMember("_btnMission")->isVisible()) << "the mission count has no page";
    ASSERT_TRUE(battles->GetMember("_btnMission")->isVisible());
    // Type 34: the shortcut asks the hub for a quick match, which closes the page first.
    Tap(battles->GetMember("_btnMission"));
    EXPECT_TRUE(Frames([this] { return services_.Called("QuickMatch 0 0") || !hub_->IsPageOpen(); }));
    EXPECT_FALSE(hub_->IsPageOpen());
}

TEST_F(LobbyAchievementUITest, TheAchievementsPageDropsTheShortcut) {
    LobbyAchievementUI* page = OpenPage(SCENEINDEX_ACHIEVEMENT);
    ASSERT_NE(page, nullptr);
    page->Callback(LobbyAchievementItem::kShortcutCallback, engine::Integer::create(SCENEINDEX_LORD_COMPOSE));
    FramesFor(0.5);
    EXPECT_TRUE(hub_->IsPageOpen());
    EXPECT_EQ(hub_->GetCurrentPage(), page);
}

TEST(LobbyAchievementShortcutTest, DailyTypesOpenTheirPages) {
    const std::pair<int, int> cases[] = {{34, SCENEINDEX_QUICK_MATCH},
                                         {35, SCENEINDEX_NONE},
                                         {36, SCENEINDEX_NONE},
                                         {37, SCENEINDEX_SHOP_25},
                                         {38, SCENEINDEX_GENERAL_COMPOSE},
                                         {39, SCENEINDEX_SHOP_LORD_CARD},
                                         {40, SCENEINDEX_LORD_COMPOSE},
                                         {41, SCENEINDEX_NONE}};
    for (const auto& [type, page] : cases)
        EXPECT_EQ(LobbyAchievementItem::ShortcutPage(type), page) << "type " << type;
}

}  // namespace
}  // namespace lobby_ui_test
