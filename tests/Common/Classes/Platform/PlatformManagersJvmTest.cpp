// The platform managers against the Java stubs on the real VM: which Java call each operation makes and
// what it leaves in the manager (the login and access-token table, the device questions, the HSP login
// and re-mapping table, the store purchase's developer payload and price requests, the analytics events).
#include <jni.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Manager/ADXManager.h"
#include "Common/Classes/Manager/CustomFunctionManager.h"
#include "Common/Classes/Manager/DataEyeManager.h"
#include "Common/Classes/Manager/GoogleAnalyticsManager.h"
#include "Common/Classes/Manager/NEAFlatManager.h"
#include "Common/Classes/Manager/TQManager.h"
#include "Common/Classes/Platform/InAppPurchaseController.h"
#include "PlatformTables.h"

namespace bridge {
namespace {

using platform_test::BindTables;
using platform_test::ShopRow;

class PlatformManagersTest : public PlatformBridgeTest {
protected:
    void SetUp() override {
        PlatformBridgeTest::SetUp();
        if (HasFatalFailure()) return;
        MakeManagers();
        RegisterAll();
    }
    void TearDown() override {
        DataManager::DestroyInstance();
        DataCryptor::ClearUserKey();
        PlatformBridgeTest::TearDown();
    }
};

// (platform kind, linking kind, linking?) → the U8 login and token calls made and the token returned.
TEST_F(PlatformManagersTest, LoginAndAccessTokenFollowTheKindInQuestion) {
    struct Case {
        int platform;
        int linking;
        bool argument;
        bool asksU8;  // the kind in question is the U8 SDK
    };
    const std::vector<Case> cases = {
        {5, 6, false, true},  {5, 6, true, false},  {6, 5, true, true}, {6, 5, false, false},
        {0, 6, false, false}, {1, 5, false, false}, {5, 5, true, true}, {4, 4, true, false},
    };
    PlatformManager* platform = PlatformManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.platform << "/" << c.linking << "/" << c.argument);
        calls::Reset();
        calls::Answer("MainActivity.GetU8AccessToken", "u8-token");
        platform->m_platformType = c.platform;
        platform->m_linkingType = c.linking;
        platform->SetLoginStatus(PlatformManager::kLoginIdle);
        platform->Login(c.argument);
        EXPECT_EQ(calls::Log(), c.asksU8 ? "MainActivity.U8Login()" : "");
        EXPECT_EQ(platform->GetLoginStatus(), PlatformManager::kLoginIdle) << "the outcome comes from Java";
        calls::Reset();
        calls::Answer("MainActivity.GetU8AccessToken", "u8-token");
        EXPECT_EQ(platform->GetAccessToken(c.argument), c.asksU8 ? "u8-token" : "");
        EXPECT_EQ(calls::Log(), c.asksU8 ? "MainActivity.GetU8AccessToken()" : "");
    }
    calls::Reset();
    calls::Answer("MainActivity.GetU8UID", "uid-1");
    calls::Answer("MainActivity.GetU8Channel", "channel-2");
    EXPECT_EQ(platform->GetU8UserID(), "uid-1");
    EXPECT_EQ(platform->GetU8Channel(), "channel-2");
    EXPECT_EQ(platform->GetKakaoUserID(), "");
    EXPECT_FALSE(platform->IsGoogleSignedIn());
    platform->SetGooglePlayServiceLogin();
    platform->ShowGoogleAchievement();
    platform->UnLockGoogleAchievement("a");
    platform->FacebookInviteFriend();
    platform->GetAccessUserInfomation();
    platform->Logout();
    EXPECT_EQ(calls::Log(), "MainActivity.GetU8UID()\nMainActivity.GetU8Channel()")
        << "the others call nothing";
}

TEST_F(PlatformManagersTest, DeviceQuestionsAskJava) {
    CustomFunctionManager* device = CustomFunctionManager::Instance();
    calls::Answer("DeviceInfo.GetLanguage", "EN_us-\xC3\x89");
    calls::Answer("DeviceInfo.GetCountry", "KR");
    calls::Answer("DeviceInfo.GetUUID", "uuid-7");
    calls::Answer("DeviceInfo.GetDay", "17");
    calls::Answer("AppInfo.GetVersionName", "1.0.3");
    EXPECT_EQ(device->CMGetLanguage(), "en_us-\xC3\x89") << "ASCII letters only are lowered";
    EXPECT_EQ(device->CMGetcountryCode(), "CN");
    EXPECT_EQ(device->CMGetUUID(), "uuid-7");
    EXPECT_EQ(device->CMGetDay(), 17);
    EXPECT_EQ(device->CMGetVersionName(), "1.0.3");
    device->CMAppInstall("market://review");
    device->CMAppInstallForU8SDK("https://example.test/app.apk");
    EXPECT_TRUE(device->IsValidNickName("anything"));
    EXPECT_EQ(
        calls::Log(),
        "DeviceInfo.GetLanguage()\nDeviceInfo.GetUUID()\nDeviceInfo.GetDay()\nAppInfo.GetVersionName()\n"
        "AppInfo.AppInstall(\"market://review\")\n"
        "AppInfo.AppInstallForU8SDK(\"https://example.test/app.apk\")");
    CustomFunctionManager::DestroyInstance();
}

// Each HSP operation: the state before, the Java call it makes and the state after.
TEST_F(PlatformManagersTest, HSPLoginAndRemappingTable) {
    struct Case {
        const char* label;
        bool pending;
        int remapping;
        std::function<void(HSPManager&)> operation;
        const char* logged;
        int status;  // process status after (it was 0 before)
        int remappingAfter;
        bool pendingAfter;
    };
    const std::vector<Case> cases = {
        {"auto, none pending", false, 4, [](HSPManager& m) { m.AutoLoginHSP(); }, "HSPController.HSPLogin()",
         1, 4, false},
        {"auto, Google pending", true, 3, [](HSPManager& m) { m.AutoLoginHSP(); },
         "HSPController.GoogleLogin()", 1, 0, false},
        {"manual, Facebook pending", true, 4, [](HSPManager& m) { m.ManualLoginHSP(); },
         "HSPController.FacebookLogin()", 1, 0, false},
        {"manual, Google pending", true, 3, [](HSPManager& m) { m.ManualLoginHSP(); },
         "HSPController.GoogleLogin()", 1, 0, false},
        {"manual, none pending", false, 4, [](HSPManager& m) { m.ManualLoginHSP(); },
         "HSPController.HSPLogin()", 1, 0, false},
        {"manual, guest pending", true, 1, [](HSPManager& m) { m.ManualLoginHSP(); },
         "HSPController.HSPLogin()", 1, 0, false},
        {"select guest", false, 0, [](HSPManager& m) { m.SelectLoginHSP(1); }, "HSPController.GuestLogin()",
         1, 0, false},
        {"select Google", false, 0, [](HSPManager& m) { m.SelectLoginHSP(3); }, "HSPController.GoogleLogin()",
         1, 0, false},
        {"select Facebook", true, 4, [](HSPManager& m) { m.SelectLoginHSP(4); },
         "HSPController.FacebookLogin()", 1, 4, true},
        {"select Game Center: nothing to wait for", false, 0, [](HSPManager& m) { m.SelectLoginHSP(2); }, "",
         0, 0, false},
        {"select none", false, 0, [](HSPManager& m) { m.SelectLoginHSP(0); }, "", 0, 0, false},
        {"re-map Google", false, 0, [](HSPManager& m) { m.MappingHSP(3, true); },
         "HSPController.RemappingGoogle(true)", 1, 3, false},
        {"re-map Facebook", false, 0, [](HSPManager& m) { m.MappingHSP(4, false); },
         "HSPController.RemappingFacebook(false)", 1, 4, false},
        {"re-map guest: nothing to wait for", false, 0, [](HSPManager& m) { m.MappingHSP(1, true); }, "", 0,
         1, false},
        {"terms", false, 0, [](HSPManager& m) { m.TermsInitHSP(); }, "HSPController.TermInit()", 1, 0, false},
        {"logout", false, 0, [](HSPManager& m) { m.LogoutHSP(); }, "HSPController.HSPLogout()", 1, 0, false},
        {"withdraw", false, 0, [](HSPManager& m) { m.WithDrawHSP(); }, "HSPController.HSPWithDraw()", 1, 0,
         false},
        {"nickname", false, 0, [](HSPManager& m) { m.ChangeNickNameHSP("Lord \xE4\xB8\xBB"); },
         "HSPController.ReportNickname(\"Lord \xE4\xB8\xBB\")", 1, 0, false},
        {"invite", false, 0, [](HSPManager& m) { m.FacebookInviteHSP(); },
         "HSPController.HSPFacebookInvite()", 1, 0, false},
        {"payment page: nothing to wait for", false, 0, [](HSPManager& m) { m.GetPaymentHSP("x"); }, "", 0, 0,
         false},
    };
    HSPManager* hsp = HSPManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        calls::Reset();
        hsp->SetProcessStatus(0);
        hsp->SetRemappingPending(c.pending);
        hsp->SetRemappingType(c.remapping);
        c.operation(*hsp);
        EXPECT_EQ(calls::Log(), c.logged);
        EXPECT_EQ(hsp->GetProcessStatus(), c.status);
        EXPECT_EQ(hsp->GetRemappingType(), c.remappingAfter);
        EXPECT_EQ(hsp->IsRemappingPending(), c.pendingAfter);
    }
}

TEST_F(PlatformManagersTest, HSPOperationsWithoutAStatus) {
    platform_test::TableFile countries{
        "countrycode",
        {{"KR", "kr", "cs-kor", "Nation_kor"}, {"US", "us", "cs-eng", "Nation_eng"}},
        std::make_shared<CountryData>()};
    BindTables(folder_ + "resources/", {countries});
    HSPManager* hsp = HSPManager::Instance();
    hsp->SetProcessStatus(0);
    calls::Answer("HSPController.GetHSPPushStatus", "true");
    hsp->RequestProductInfoHSP();
    hsp->RequestItemDeliveryHSP();
    EXPECT_TRUE(hsp->GetPushStatusHSP());
    hsp->SetPushStatusHSP(false);
    hsp->GetNoticeHSP();
    hsp->GetForumHSP();
    hsp->CheckPromotionHSP();
    hsp->GetCSCenterHSP(3);
    hsp->GetCSCenterHSP(4);  // no row: the first row's text
    hsp->GetRankingHSP();
    hsp->PurchaseHSP("gem.10", 77);
    EXPECT_EQ(calls::Log(),
              "HSPController.RequestProductInfo()\nHSPController.RequestItemDelivery()\n"
              "HSPController.GetHSPPushStatus()\nHSPController.SetHSPPushStatus(false)\n"
              "HSPController.GetHSPNotice()\nHSPController.GetHSPForum()\nHSPController.HSPCheckPromotion()\n"
              "HSPController.GetHSPCSCenter(\"cs-eng\")\nHSPController.GetHSPCSCenter(\"cs-kor\")\n"
              "HSPController.HSPPurchase(\"gem.10\")");
    EXPECT_EQ(hsp->GetProcessStatus(), 0);
    EXPECT_EQ(hsp->GetPurchaseStatus(), HSPManager::kPurchaseRequested);
    EXPECT_EQ(hsp->GetPurchaseValue(), 77);
}

// The developer payload: product id, "_", payload, "_", the clock's seconds; nothing else in between.
TEST_F(PlatformManagersTest, AStorePurchaseCarriesItsDeveloperPayload) {
    struct Case {
        const char* product;
        const char* payload;
        std::int64_t now;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"gold.100", "u42", 1700000000, "MainActivity.BuyProduct(\"gold.100\",\"gold.100_u42_1700000000\")"},
        {"p", "a_b", 0, "MainActivity.BuyProduct(\"p\",\"p_a_b_0\")"},
        {"gem", "", 4102444800, "MainActivity.BuyProduct(\"gem\",\"gem__4102444800\")"},
    };
    PurchaseManager* purchase = PurchaseManager::Instance();
    purchase->SetStoreController(std::make_unique<InAppPurchaseController>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        calls::Reset();
        purchase->SetOrderId("old-order");
        purchase->PurchaseSuccessed();
        purchase->SetClock([&c] { return c.now; });
        purchase->MakePurchase(c.product, c.payload);
        EXPECT_EQ(calls::Log(), c.logged);
        EXPECT_EQ(purchase->GetOrderId(), "");
        EXPECT_EQ(purchase->GetProductId(), c.product);
        EXPECT_EQ(purchase->GetPayload(), c.payload);
        EXPECT_FALSE(purchase->IsFinished());
        EXPECT_EQ(purchase->GetResult(), PurchaseManager::kIdle);
    }
    // A product reset clears the current purchase.
    purchase->SetReceiptTexts("r1", "r2");
    purchase->ResetProduct();
    EXPECT_EQ(purchase->GetProductId(), "");
    EXPECT_EQ(purchase->GetPayload(), "");
    EXPECT_EQ(purchase->GetReceipt1(), "");
}

// Price requests: every cash row of "shop" and every "promotionpopup" row after the first, by product key,
// each carrying the number of products asked for.
TEST_F(PlatformManagersTest, PriceRequestsAskForEveryCashAndPromotionProduct) {
    std::vector<std::string> promotion1(13), promotion2(13), promotion3(13);
    promotion1[0] = "1";
    promotion1[5] = "promo.popup";
    promotion2[0] = "2";
    promotion2[1] = "502";
    promotion2[5] = "promo.two";
    promotion3[0] = "3";
    promotion3[1] = "503";
    promotion3[5] = "promo.three";
    BindTables(
        folder_ + "resources/",
        {{"shop",
          {ShopRow("1", "coin", "100", "coin.key"), ShopRow("2", "cash", "6.99", "cash.small"),
           ShopRow("3", "cash", "30", "cash.big")},
          std::make_shared<ShopData>()},
         {"promotionpopup", {promotion1, promotion2, promotion3}, std::make_shared<PromotionPopUpData>()}});
    PurchaseManager* purchase = PurchaseManager::Instance();
    purchase->RequestPurchaseInfo();
    EXPECT_EQ(calls::Count(), 0) << "no store controller: no request";
    purchase->SetStoreController(std::make_unique<InAppPurchaseController>());
    purchase->RequestPurchaseInfo();
    EXPECT_EQ(calls::Log(),
              "MainActivity.RequestPurchaseInfo(4,\"cash.small\")\nMainActivity.RequestPurchaseInfo(4,\"cash."
              "big\")\n"
              "MainActivity.RequestPurchaseInfo(4,\"promo.two\")\nMainActivity.RequestPurchaseInfo(4,\"promo."
              "three\")");
}

// Every DataEye event goes one to one to Java; amounts above 2^31 arrive unchanged as Java longs.
TEST_F(PlatformManagersTest, AnalyticsEventsGoOneToOneWithWideAmountsWhole) {
    DataEyeManager* eye = DataEyeManager::Instance();
    const std::int64_t big = 3000000000LL;
    const std::int64_t bigger = 9007199254740993LL;  // not a double
    eye->InitDataEye();
    eye->LoginDataEye("acc-1");
    eye->SetCoinNum(big, "coin");
    eye->SetCoinNum(-big, "gold");
    eye->BuyItem("null", "lordcard", 2, bigger, "jade", "consumePoint");
    eye->GetItem("item", "dice", 3, "reward");
    eye->ConsumeItem("item", "cup", 4, "use");
    eye->LostCoin("shop", "coin", big, bigger);
    eye->GainCoin("mail", "gold", 2147483648LL, 4294967296LL);
    eye->SetUserLevel(60);
    eye->SetUserTag("tag", "sub");
    eye->BeginStageEvent("stage-1");
    eye->CompleteStageEvent("stage-1");
    eye->FailStageEvent("stage-2");
    eye->PaymentSuccessInLevel("order", "iap", 6.99, "CNY", "u8", "lv10");
    eye->LogoutDataEye();
    EXPECT_EQ(calls::Log(),
              "DataEyeManager.LoginDataEye(\"acc-1\")\n"
              "DataEyeManager.SetCoinNum(3000000000L,\"coin\")\n"
              "DataEyeManager.SetCoinNum(-3000000000L,\"gold\")\n"
              "DataEyeManager.BuyItem(\"null\",\"lordcard\",2,9007199254740993L,\"jade\",\"consumePoint\")\n"
              "DataEyeManager.GetItem(\"item\",\"dice\",3,\"reward\")\n"
              "DataEyeManager.ConsumeItem(\"item\",\"cup\",4,\"use\")\n"
              "DataEyeManager.LostCoin(\"shop\",\"coin\",3000000000L,9007199254740993L)\n"
              "DataEyeManager.GainCoin(\"mail\",\"gold\",2147483648L,4294967296L)\n"
              "DataEyeManager.SetUserLevel(60)\n"
              "DataEyeManager.SetUserTag(\"tag\",\"sub\")\n"
              "DataEyeManager.BeginStageEvent(\"stage-1\")\n"
              "DataEyeManager.CompleteStageEvent(\"stage-1\")\n"
              "DataEyeManager.FailStageEvent(\"stage-2\")\n"
              "DataEyeManager.PaymentSuccessInLevel(\"order\",\"iap\",6.99D,\"CNY\",\"u8\",\"lv10\")\n"
              "DataEyeManager.LogoutDataEye()");
    DataEyeManager::DestroyInstance();
}

TEST_F(PlatformManagersTest, TheEmptyAnalyticsManagersCallNothing) {
    GoogleAnalyticsManager* ga = GoogleAnalyticsManager::Instance();
    ga->ReportAppOpen();
    ga->SendEventGA("c", "a", "l", 5);
    ga->SendEventGA("c", "a", "l");
    ga->SendEventGA("c", "a");
    ga->SetOpt();
    ADXManager* adx = ADXManager::Instance();
    adx->ReportAppOpen();
    adx->SendEventADX("tutorial_end", "");
    adx->SendEventADX("login_level", "3", "x");
    NEAFlatManager* nea = NEAFlatManager::Instance();
    nea->SetLoggingUserID("u");
    nea->SendTracePurchase("a", "b", "c", "d");
    nea->SendTraceItemAcquisition("a", "b", "c");
    nea->SendTraceItemConsumption("a", "b", "c");
    nea->SendTraceLevelUp();
    nea->SendTraceFriendCount("3");
    nea->SendTraceEvent("a", "b", "c", "d", "e");
    TQManager::Instance()->ShowTQ();
    EXPECT_EQ(calls::Count(), 0);
    GoogleAnalyticsManager::DestroyInstance();
    ADXManager::DestroyInstance();
    NEAFlatManager::DestroyInstance();
    TQManager::DestroyInstance();
}

}  // namespace
}  // namespace bridge
