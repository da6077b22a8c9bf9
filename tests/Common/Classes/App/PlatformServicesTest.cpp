// The screens' platform interface at the launch: the platform managers behind it, unless something else
// was installed first; gone again at the teardown.
#include <gtest/gtest.h>

#include <cstdint>

#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/App/PlatformServices.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Manager/HSPManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/U8SDKManager.h"

namespace {

class PlatformServicesTest : public ::testing::Test {
protected:
    void SetUp() override { AppDelegate::ResetManagers(); }
    void TearDown() override {
        AppDelegate::ResetManagers();
        SoundManager::DestroyInstance();
        GameManager::DestroyInstance();
    }
    engine::testing::EngineHarness harness_;
};

TEST_F(PlatformServicesTest, TheLaunchPutsThePlatformManagersBehindTheScreens) {
    {
        AppDelegate app;
        ASSERT_EQ(app.run(), 0);
        IPlatformServices* platform = OnlineServices::Platform();
        ASSERT_EQ(platform, &PlatformServices::Shared());
        // The notice dialog's account deletion reaches the HSP manager, and its answer comes back.
        platform->WithDrawHSP();
        EXPECT_EQ(HSPManager::Instance()->GetProcessStatus(), HSPManager::kRunning);
        HSPManager::Instance()->SetProcessStatus(HSPManager::kDone);  // the HSP callback
        EXPECT_EQ(platform->GetHSPProcessStatus(), HSPManager::kDone);
        platform->SetHSPProcessStatus(0);
        EXPECT_EQ(HSPManager::Instance()->GetProcessStatus(), 0);
        HSPManager::Instance()->SetMemberNumber(INT64_C(9007199254740993));
        EXPECT_EQ(platform->GetHSPMemberNumber(), "9007199254740993");
        // The lobby layer's payment-complete push.
        platform->SetPurchaseStatus(U8SDKManager::kComplete);
        EXPECT_EQ(U8SDKManager::Instance()->GetPurchaseStatus(), U8SDKManager::kComplete);
        platform->NotifyNetwork();  // no message manager in this build's launch yet: nothing
        platform->SetLobbyInitialized(true);
        EXPECT_TRUE(PlatformServices::Shared().IsLobbyInitialized());
    }
    EXPECT_NE(OnlineServices::Platform(), &PlatformServices::Shared()) << "taken away at the teardown";
}

TEST_F(PlatformServicesTest, AnInterfaceInstalledBeforeTheLaunchStays) {
    ui_test::ScopedServices services;
    {
        AppDelegate app;
        ASSERT_EQ(app.run(), 0);
        EXPECT_EQ(OnlineServices::Platform(), &services.platform);
    }
    EXPECT_EQ(OnlineServices::Platform(), &services.platform);
}

}  // namespace
