// The collection toast under the alarm queue: filled for its lord, shown for its timeline and hidden
// again, hidden between alarms and when it enters a screen, and one toast for two pushes of a lord that
// is still queued (a push for the lord showing queues another); the application's factory makes either
// toast by kind, so that an achievement alarm and a collection alarm play one after the other.
#include "Common/Classes/Game/UI/Lobby/LobbyBookShelfAchievementPopup.h"

#include <gtest/gtest.h>

#include "Common/Classes/Game/Scene/GameResourceLoader.h"
#include "Common/Classes/Game/UI/Lobby/Achievement/AchievementPopUpUI.h"
#include "Common/Classes/Game/UI/Lobby/LobbyAlarmToasts.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace {

class CollectionToastTest : public ui_test::ScreenTest {
public:
    void SetUp() override {
        ScreenTest::SetUp();
        GameResourceLoader::LoadInterfaceAtlases();
        AchievementAlarmManager::DestroyInstance();
        alarms()->SetToastFactory(&factory_);
        alarms()->Enter(layer_);
    }
    void TearDown() override {
        AchievementAlarmManager::DestroyInstance();
        ScreenTest::TearDown();
    }
    static AchievementAlarmManager* alarms() { return AchievementAlarmManager::Instance(); }
    LobbyBookShelfAchievementPopup* Toast() const {
        return dynamic_cast<LobbyBookShelfAchievementPopup*>(
            alarms()->GetToast(AchievementAlarmManager::KindCollection));
    }
    // Ticks of the queue with frames between them, for that long.
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds / engine::testing::EngineHarness::kFrameTime) + 1;
        for (int i = 0; i < frames; ++i) {
            alarms()->Update(static_cast<float>(engine::testing::EngineHarness::kFrameTime));
            harness_.step();
        }
    }
    // The lord ids the toast was filled with, in order, while the queue runs for that long.
    std::vector<std::string> Shown(double seconds) {
        std::vector<std::string> names;
        const int frames = static_cast<int>(seconds / engine::testing::EngineHarness::kFrameTime) + 1;
        bool was = false;
        for (int i = 0; i < frames; ++i) {
            alarms()->Update(static_cast<float>(engine::testing::EngineHarness::kFrameTime));
            harness_.step();
            LobbyBookShelfAchievementPopup* toast = Toast();
            const bool now = toast != nullptr && toast->IsPlaying();
            if (now && !was) names.push_back(engine::testing::labelText(toast->GetMember("_vGrade")));
            was = now;
        }
        return names;
    }
    LobbyToastFactory factory_;
};

TEST_F(CollectionToastTest, TheToastShowsTheLordForItsTimelineAndHidesAgain) {
    alarms()->PushCollect(25);  // grade 5
    Run(0.1);
    LobbyBookShelfAchievementPopup* toast = Toast();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->GetUnboundMembers().empty());
    EXPECT_EQ(toast->getParent(), layer_);
    EXPECT_TRUE(toast->IsPlaying());
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(engine::testing::labelText(toast->GetMember("_vGrade")), "5");
    EXPECT_EQ(engine::testing::labelText(toast->GetMember("_tTitle")), "Collection");
    auto* picture = dynamic_cast<engine::Sprite*>(toast->GetMember("_sLordImage"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getDisplayFrameName(), "ingame_char_elric.png");
    Run(3.0);
    EXPECT_FALSE(toast->IsPlaying());
    EXPECT_FALSE(toast->isVisible());
    EXPECT_EQ(alarms()->GetCurrent().id, 0) << "the alarm ended";
}

TEST_F(CollectionToastTest, TheApplicationsFactoryPlaysAnAchievementThenACollectionInArrivalOrder) {
    LobbyToastFactory::Install();
    EXPECT_EQ(LobbyToastFactory().Load(AchievementAlarmManager::KindNone, layer_), nullptr);
    alarms()->Push(1);
    alarms()->PushCollect(25);
    Run(0.1);
    auto* banner =
        dynamic_cast<AchievementPopUpUI*>(alarms()->GetToast(AchievementAlarmManager::KindAchievement));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getParent(), layer_);
    EXPECT_TRUE(banner->IsPlaying());
    EXPECT_EQ(engine::testing::labelText(banner->GetMember("_tAchievementTitle")), "Stage Hunter 1");
    EXPECT_EQ(Toast(), nullptr) << "the collection waits for the banner";
    EXPECT_EQ(alarms()->GetQueue().size(), 1u);
    // The banner ends, then the collection toast plays on the same layer.
    for (int i = 0; i < 600 && (Toast() == nullptr || !Toast()->IsPlaying()); ++i)
        Run(0.0);
    LobbyBookShelfAchievementPopup* toast = Toast();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->IsPlaying());
    EXPECT_FALSE(banner->IsPlaying());
    EXPECT_EQ(toast->getParent(), layer_);
    EXPECT_EQ(engine::testing::labelText(toast->GetMember("_vGrade")), "5");
    EXPECT_EQ(alarms()->GetCurrent().kind, AchievementAlarmManager::KindCollection);
    EXPECT_TRUE(alarms()->GetQueue().empty());
}

TEST_F(CollectionToastTest, TwoPushesOfAQueuedLordShowOneToastAndAPushOfTheShownLordAnother) {
    alarms()->PushCollect(25);
    alarms()->PushCollect(8);  // grade 3
    alarms()->PushCollect(8);
    EXPECT_EQ(alarms()->GetQueue().size(), 2u);
    Run(0.1);
    alarms()->PushCollect(25);  // the lord showing: queued again
    // The one showing, the queued lord once, then the showing one again.
    EXPECT_EQ(Shown(9.0), (std::vector<std::string>{"5", "3", "5"}));
    EXPECT_TRUE(alarms()->GetQueue().empty());
}

TEST_F(CollectionToastTest, AToastMadeForANewScreenStaysHiddenUntilItPlays) {
    LobbyBookShelfAchievementPopup* toast = LobbyBookShelfAchievementPopup::Load(layer_);
    ASSERT_NE(toast, nullptr);
    toast->setVisible(true);
    layer_->addChild(toast);
    EXPECT_FALSE(toast->isVisible());
    EXPECT_FALSE(toast->IsPlaying());
    toast->Set(3);
    EXPECT_FALSE(toast->isVisible()) << "filling it shows nothing";
    toast->Play();
    EXPECT_TRUE(toast->isVisible());
}

}  // namespace
