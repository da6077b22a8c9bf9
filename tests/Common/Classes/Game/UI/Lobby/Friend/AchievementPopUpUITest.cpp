// The achievement banner driven by the alarm queue over a running layer: its texts and reward, the
// playing flag from Play() to the end of its timeline, two alarms one after the other, the platform
// unlock of a row that has a platform id and none for "none", and an id the table lacks.
#include "Common/Classes/Game/UI/Lobby/Achievement/AchievementPopUpUI.h"
#include "Common/Classes/Game/UI/Lobby/Friend/FriendScreensFixture.h"
#include "Common/Classes/Game/UI/Lobby/LobbyAlarmToasts.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

class AchievementPopUpUITest : public FriendScreensTest {
public:
    void SetUp() override {
        FriendScreensTest::SetUp();
        if (HasFatalFailure()) return;
        AchievementAlarmManager::Instance()->Initialize();
        LobbyToastFactory::Install();
        engine::Scene* scene = engine::Scene::create();
        layer_ = engine::Layer::create();
        scene->addChild(layer_);
        harness_.runScene(scene);
        AchievementAlarmManager::Instance()->Enter(layer_);
    }
    void TearDown() override {
        AchievementAlarmManager::Instance()->Exit();
        AchievementAlarmManager::Instance()->SetToastFactory(nullptr);
        AchievementAlarmManager::DestroyInstance();
        FriendScreensTest::TearDown();
    }
    // One frame of the screen and of the queue it ticks.
    void Tick() {
        harness_.step();
        AchievementAlarmManager::Instance()->Update(engine::testing::EngineHarness::kFrameTime);
    }
    AchievementPopUpUI* banner() const {
        return dynamic_cast<AchievementPopUpUI*>(
            AchievementAlarmManager::Instance()->GetToast(AchievementAlarmManager::KindAchievement));
    }
    int Unlocks() const {
        int n = 0;
        for (const std::string& call : services_.calls)
            if (call.rfind("Unlock ", 0) == 0) ++n;
        return n;
    }

    engine::Layer* layer_ = nullptr;
};

TEST_F(AchievementPopUpUITest, TwoAlarmsPlayOneAfterTheOther) {
    AchievementAlarmManager* alarms = AchievementAlarmManager::Instance();
    alarms->Push(6);  // cash, with a platform counterpart
    alarms->Push(1);  // cash, "none"
    Tick();
    AchievementPopUpUI* shown = banner();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getParent(), layer_);
    EXPECT_TRUE(shown->IsPlaying());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(engine::testing::labelText(shown->GetMember("_tAchievementTitle")), "Champion 3");
    EXPECT_EQ(engine::testing::labelText(shown->GetMember("_tAchievementDesc")), "Reach 50: Champion");
    EXPECT_TRUE(shown->GetMember("_nodeRewardCash")->isVisible());
    EXPECT_EQ(engine::testing::labelText(shown->GetMember("_vRewardCashCount")), "x300");
    EXPECT_EQ(services_.calls, std::vector<std::string>{"Unlock champion_step_3"});
    EXPECT_EQ(alarms->GetCurrent().id, 6);

    // The second waits while the first plays.
    for (int i = 0; i < 30; ++i)
        Tick();
    EXPECT_EQ(alarms->GetCurrent().id, 6);
    EXPECT_EQ(alarms->GetQueue().size(), 1u);
    // The timeline ends: the banner hides, and the next alarm plays on a later tick.
    ASSERT_TRUE(harness_.stepUntil([&] {
        AchievementAlarmManager::Instance()->Update(engine::testing::EngineHarness::kFrameTime);
        return alarms->GetCurrent().id == 1;
    }));
    EXPECT_TRUE(banner()->IsPlaying());
    EXPECT_EQ(engine::testing::labelText(banner()->GetMember("_tAchievementTitle")), "Stage Hunter 1");
    EXPECT_EQ(Unlocks(), 1) << "no platform call for a row without a platform id";
    ASSERT_TRUE(harness_.stepUntil([&] {
        AchievementAlarmManager::Instance()->Update(engine::testing::EngineHarness::kFrameTime);
        return !banner()->IsPlaying();
    }));
    EXPECT_FALSE(banner()->isVisible());
}

// A reward that is neither cash, cube nor coin leaves the reward nodes as they were; a cube shows its
// cube, coin its amount.
TEST_F(AchievementPopUpUITest, TheRewardNodesFollowTheRewardType) {
    struct Case {
        int id;
        bool cash, cube, coin;
    };
    AchievementPopUpUI* shown = AchievementPopUpUI::Load(layer_);
    ASSERT_NE(shown, nullptr);
    layer_->addChild(shown);
    EXPECT_FALSE(shown->isVisible()) << "hidden until played";
    EXPECT_FALSE(shown->IsPlaying());
    const Case cases[] = {
        {2, false, true, false},  // cube
        {4, false, true, false},  // jade: as the cube left them
        {5, false, false, true},  // coin
        {3, false, false, true},  // peach: as the coin left them
        {1, true, false, false},  // cash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("achievement " + std::to_string(c.id));
        shown->Set(c.id);
        EXPECT_EQ(shown->GetMember("_nodeRewardCash")->isVisible(), c.cash);
        EXPECT_EQ(shown->GetMember("_nodeRewardCube")->isVisible(), c.cube);
        EXPECT_EQ(shown->GetMember("_nodeRewardCoin")->isVisible(), c.coin);
    }
    EXPECT_EQ(engine::testing::labelText(shown->GetMember("_vRewardCoinCount")), "x200");
    // Achievements 4 and 5 have platform counterparts, 1 to 3 none.
    EXPECT_EQ(services_.calls,
              (std::vector<std::string>{"Unlock champion_step_1", "Unlock champion_step_2"}));
    // An id the table lacks changes nothing and unlocks nothing.
    shown->Set(2);
    shown->Set(999);  // the table's lookup would give its first row
    EXPECT_EQ(engine::testing::labelText(shown->GetMember("_tAchievementTitle")), "Stage Hunter 2");
    EXPECT_EQ(Unlocks(), 2);
}

}  // namespace
}  // namespace lobby_ui_test
