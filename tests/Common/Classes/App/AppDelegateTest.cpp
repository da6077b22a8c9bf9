// The application delegate: the fixed start-up and teardown orders, the director's configuration, and
// the time away handed to the account once per absence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Manager/AchievementAlarmManager.h"
#include "Common/Classes/Manager/EffectManager.h"
#include "Common/Classes/Manager/HSPManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/PlatformManager.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Common/Classes/Manager/PurchaseManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/U8SDKManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Scene/Director.h"

namespace {

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDelegate::ResetManagers();
        config_.hasTextureKey = true;
        config_.textureKey = {0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u};
        DeploymentConfig::Install(config_);
    }
    void TearDown() override {
        AppDelegate::ResetManagers();
        DeploymentConfig::Install(DeploymentConfig());
        SoundManager::DestroyInstance();
        GameManager::DestroyInstance();
        ServiceSystem::DestroyInstance();
        MessageManager::DestroyInstance();
    }

    // Every slot records its steps (in place of the managers).
    void RecordEverySlot() {
        std::vector<std::string> names = AppDelegate::StartupOrder();
        for (const std::string& name : AppDelegate::TeardownOrder())
            names.push_back(name);
        for (const std::string& name : names) {
            AppDelegate::SetManager(
                name, [this, name] { started_.push_back(name); },
                [this, name] { tornDown_.push_back(name); });
        }
    }

    engine::testing::EngineHarness harness_;
    ui_test::ScopedServices services_;
    DeploymentConfig config_;
    std::vector<std::string> started_;
    std::vector<std::string> tornDown_;
};

TEST_F(AppDelegateTest, LaunchConfiguresTheDirectorAndStartsTheManagersInOrder) {
    RecordEverySlot();
    {
        AppDelegate app;
        ASSERT_EQ(app.run(), 0);
        EXPECT_EQ(started_, AppDelegate::StartupOrder());
        engine::Director& director = engine::Director::getInstance();
        EXPECT_EQ(director.getDesignResolutionSize(), engine::kDesignSize);
        EXPECT_FALSE(director.isDisplayStats());
        EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 45.0);
        EXPECT_EQ(director.getPVRTextureKey(), config_.textureKey);
        EXPECT_TRUE(director.getPVRImagesHavePremultipliedAlpha());
        harness_.step(1);
        EXPECT_NE(dynamic_cast<LoginScene*>(director.getRunningScene()), nullptr);
        EXPECT_TRUE(tornDown_.empty());
    }
    EXPECT_EQ(tornDown_, AppDelegate::TeardownOrder());
}

TEST_F(AppDelegateTest, TheLaunchRegistersTheThreeServicesWithTheMessageManager) {
    AppDelegate app;
    ASSERT_EQ(app.run(), 0);
    ASSERT_TRUE(ServiceSystem::HasInstance());
    ASSERT_TRUE(MessageManager::HasInstance());
    ServiceSystem* services = ServiceSystem::Instance();
    const MessageManager* messages = MessageManager::Instance();
    EXPECT_EQ(messages->GetRegistrationCount(&services->GetAccount()), 1u);
    EXPECT_EQ(messages->GetRegistrationCount(&services->GetLobby()), 1u);
    EXPECT_EQ(messages->GetRegistrationCount(&services->GetRoom()), 1u);
    EXPECT_EQ(services->GetLobby().command, GameLobbyType::kIdleCommand) << "cleared";
}

TEST_F(AppDelegateTest, TheOrdersAreTheFixedOnes) {
    EXPECT_EQ(
        AppDelegate::StartupOrder(),
        (std::vector<std::string>{"PopUpManager", "GameManager", "MessageManager", "IndicatorManager",
                                  "HSPManager", "AchievementAlarmManager", "DataManager", "PlatformManager",
                                  "StoryModeManager", "PurchaseManager", "U8SDKManager", "ServiceSystem"}));
    EXPECT_EQ(
        AppDelegate::TeardownOrder(),
        (std::vector<std::string>{
            "SoundManager", "PopUpManager", "GameManager", "ServiceSystem", "MessageManager", "EffectManager",
            "IndicatorManager", "HttpDownloader", "DataManager", "TextManager", "PurchaseManager",
            "HSPManager", "AchievementAlarmManager", "PlatformManager", "StoryModeManager", "U8SDKManager"}));
}

TEST_F(AppDelegateTest, TeardownDestroysEveryBuiltManagerEvenOneNeverUsed) {
    {
        AppDelegate app;
        ASSERT_EQ(app.run(), 0);
        EXPECT_TRUE(GameManager::HasInstance());
        EXPECT_FALSE(EffectManager::HasInstance()) << "never used during this run";
        // Made at the launch, before any Java callback can arrive.
        EXPECT_TRUE(HSPManager::HasInstance());
        EXPECT_TRUE(PlatformManager::HasInstance());
        EXPECT_TRUE(PurchaseManager::HasInstance());
        EXPECT_TRUE(U8SDKManager::HasInstance());
    }
    EXPECT_FALSE(HSPManager::HasInstance());
    EXPECT_FALSE(PlatformManager::HasInstance());
    EXPECT_FALSE(PurchaseManager::HasInstance());
    EXPECT_FALSE(U8SDKManager::HasInstance());
    EXPECT_FALSE(SoundManager::HasInstance());
    EXPECT_FALSE(PopUpManager::HasInstance());
    EXPECT_FALSE(GameManager::HasInstance());
    EXPECT_FALSE(EffectManager::HasInstance());
    EXPECT_FALSE(IndicatorManager::HasInstance());
    EXPECT_FALSE(DataManager::HasInstance());
    EXPECT_FALSE(TextManager::HasInstance());
    EXPECT_FALSE(AchievementAlarmManager::HasInstance());
    EXPECT_FALSE(StoryModeManager::HasInstance());
    EXPECT_FALSE(MessageManager::HasInstance());
}

TEST_F(AppDelegateTest, TheEndOfTheApplicationTakesTheLobbysNetworkServicesAway) {
    {
        AppDelegate app;
        ASSERT_EQ(app.run(), 0);
        LobbyServices::InstallNetwork();  // as a login entering the lobby does
        ASSERT_TRUE(LobbyServices::IsNetworkInstalled());
        ASSERT_EQ(&LobbyServices::Get()->GetAccount(), &ServiceSystem::Instance()->GetAccount());
    }
    EXPECT_FALSE(LobbyServices::IsNetworkInstalled());
    EXPECT_EQ(LobbyServices::Get(), &LobbyServices::Offline()) << "the offline services are back";
}

TEST_F(AppDelegateTest, TheLaunchStartsTheMessageManagerWithQueuedDelivery) {
    {
        AppDelegate app;
        ASSERT_EQ(app.run(), 0);
        ASSERT_TRUE(MessageManager::HasInstance());
        EXPECT_TRUE(MessageManager::Instance()->IsInitialized());
        EXPECT_FALSE(MessageManager::Instance()->IsDirectDelivery());
    }
    EXPECT_FALSE(MessageManager::HasInstance());
}

TEST_F(AppDelegateTest, TwoAbsencesAreHandedOnSeparately) {
    RecordEverySlot();
    AppDelegate app;
    std::int64_t now = 1000;
    app.SetClock([&now] { return now; });
    ASSERT_EQ(app.run(), 0);
    app.applicationWillEnterForeground();  // no absence yet: nothing handed on
    EXPECT_TRUE(services_.account.delays.empty());
    app.enterBackground();
    now = 4000;
    app.enterForeground();
    now = 5000;
    app.enterBackground();
    now = 5500;
    app.enterForeground();
    EXPECT_EQ(services_.account.delays, (std::vector<float>{3.0f, 0.5f}));
}

TEST_F(AppDelegateTest, AClockThatRunsBackHandsOnNoNegativeTime) {
    RecordEverySlot();
    AppDelegate app;
    std::int64_t now = 9000;
    app.SetClock([&now] { return now; });
    ASSERT_EQ(app.run(), 0);
    app.enterBackground();
    now = 2000;
    app.enterForeground();
    EXPECT_EQ(services_.account.delays, (std::vector<float>{0.0f}));
}

TEST_F(AppDelegateTest, BackgroundPausesEverythingAndMutedMusicStaysStopped) {
    RecordEverySlot();
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    for (bool muted : {false, true}) {
        AppDelegate app;
        ASSERT_EQ(app.run(), 0);
        SoundManager::Instance()->m_bgmMute = muted;
        audio.playBackgroundMusic("common/sound/bgm_lobby.ogg", true);
        harness_.clearNotifications();
        app.enterBackground();
        engine::Director& director = engine::Director::getInstance();
        EXPECT_TRUE(director.isPaused());
        EXPECT_FALSE(director.isAnimating());
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        EXPECT_EQ(harness_.notificationNames(), (std::vector<std::string>{"close_webview"}));
        app.enterForeground();
        EXPECT_FALSE(director.isPaused());
        EXPECT_TRUE(director.isAnimating());
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), !muted) << (muted ? "muted" : "not muted");
    }
}

}  // namespace
