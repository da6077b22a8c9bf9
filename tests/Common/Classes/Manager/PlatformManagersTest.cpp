// The platform managers without a Java VM: the cash price list from the "shop" table, the store
// purchase's states without a controller, the login state's reset, and the HSP payment's delivery by the
// lobby service.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Manager/HSPManager.h"
#include "Common/Classes/Manager/PlatformManager.h"
#include "Common/Classes/Manager/PurchaseManager.h"
#include "Common/Classes/Manager/U8SDKManager.h"
#include "Common/Classes/Platform/JavaBridge.h"
#include "Common/Classes/Platform/PlatformTables.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"

namespace {

// The managers are singletons, so a status set in one test would be seen by the next; TearDown
// destroys each of them. The temporary folder holds the tables a test binds.
class PlatformManagersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No engine loop runs here, so the test's own thread takes the part of the GL thread.
        engine::markGLThread();
        std::string pattern = (std::filesystem::temp_directory_path() / "morvel-platform-XXXXXX").string();
        // mkdtemp replaces the six X's in the buffer itself, which is why the string is writable
        // and is read again afterwards for the folder's name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
    }
    void TearDown() override {
        U8SDKManager::DestroyInstance();
        PurchaseManager::DestroyInstance();
        PlatformManager::DestroyInstance();
        HSPManager::DestroyInstance();
        DataManager::DestroyInstance();
        DataCryptor::ClearUserKey();
        engine::FileUtils::getInstance().reset();
        // With an error code the removal reports a failure instead of throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string folder_;
};

TEST_F(PlatformManagersTest, PricesAreWrittenAsTheTableHoldsThem) {
    // The cases rule out the simple ways of printing a float. 6.99f is really about 6.98999977, so
    // full digits would be wrong; six significant digits would turn 12345.67 into 12345.7; a fixed
    // number of decimals would give 30 a tail.
    const std::vector<std::pair<float, const char*>> cases = {
        {6.99f, "6.99"}, {30.0f, "30"},     {0.5f, "0.5"},   {0.001f, "0.001"}, {12345.67f, "12345.67"},
        {0.0f, "0"},     {-1.25f, "-1.25"}, {198.0f, "198"}, {1e20f, "1e+20"},  {0.1f, "0.1"},
    };
    for (const auto& [price, text] : cases) {
        SCOPED_TRACE(text);
        const std::string written = U8SDKManager::PriceText(price);
        EXPECT_EQ(written, text);
        // Exact equality is meant: the text must carry enough digits to give the very same float.
        EXPECT_EQ(std::strtof(written.c_str(), nullptr), price) << "reads back as the same price";
    }
    // Kept out of the loop because NaN is not equal to itself and would fail the read-back check.
    EXPECT_EQ(U8SDKManager::PriceText(std::numeric_limits<float>::quiet_NaN()), "0");
}

TEST_F(PlatformManagersTest, TheCashPriceListComesFromTheShopTable) {
    using platform_test::ShopRow;
    U8SDKManager* u8 = U8SDKManager::Instance();
    u8->SetProductInfo();
    EXPECT_TRUE(u8->GetProductInfo().empty()) << "no table";
    // The rows mix kinds to show the selection: rows 1 and 3 are passed over, and rows 2, 4 and 5
    // come out in table order as product and price text.
    platform_test::BindTables(
        folder_, {{"shop",
                   {ShopRow("1", "coin", "100", "coin.100"), ShopRow("2", "cash", "6.99", "cash.small"),
                    ShopRow("3", "lord_card", "3", "lord"), ShopRow("4", "cash", "30", "cash.big"),
                    ShopRow("5", "cash", "648", "cash.huge")},
                   std::make_shared<ShopData>()}});
    u8->SetProductInfo();
    EXPECT_EQ(u8->GetProductInfo(),
              (ProductInfoList{{"cash.small", "6.99"}, {"cash.big", "30"}, {"cash.huge", "648"}}));
    // A table with rows but no cash among them, bound over the first, so that a list merely added
    // to would still show the three earlier products.
    platform_test::BindTables(
        folder_, {{"shop", {ShopRow("1", "coin", "100", "coin.100")}, std::make_shared<ShopData>()}});
    u8->SetProductInfo();
    EXPECT_TRUE(u8->GetProductInfo().empty()) << "no cash rows: the earlier list is gone";
}

TEST_F(PlatformManagersTest, AU8PaymentIsRequestedThenReset) {
    U8SDKManager* u8 = U8SDKManager::Instance();
    EXPECT_EQ(u8->GetPurchaseStatus(), U8SDKManager::kNone);
    // The manager sets the requested status itself and does not wait for Java to confirm that the
    // call arrived.
    u8->Purchase("order", "text", "12", "name", "desc", "6");  // no bridge registered: nothing reaches Java
    EXPECT_EQ(u8->GetPurchaseStatus(), U8SDKManager::kRequested);
    u8->SetPurchaseStatus(U8SDKManager::kComplete);
    // Destroy resets the state but leaves the object usable, as the next line shows;
    // DestroyInstance in TearDown is what removes it.
    u8->Destroy();
    EXPECT_EQ(u8->GetPurchaseStatus(), U8SDKManager::kNone);
}

TEST_F(PlatformManagersTest, WithoutAStoreControllerTheStoreRequestsChangeNothing) {
    PurchaseManager* purchase = PurchaseManager::Instance();
    ASSERT_FALSE(purchase->HasStoreController());
    // Filled in first, so that the checks below can tell values left alone from values cleared.
    purchase->SetOrderId("order");
    purchase->SetReceiptTexts("r1", "r2");
    purchase->PurchaseFailed(5);
    // Comes after the failure on purpose: without a controller it must neither store the product
    // and payload nor wipe the finished, failed result.
    purchase->MakePurchase("product", "payload");
    EXPECT_EQ(purchase->GetProductId(), "");
    EXPECT_EQ(purchase->GetPayload(), "");
    EXPECT_EQ(purchase->GetOrderId(), "order");
    EXPECT_TRUE(purchase->IsFinished());
    EXPECT_EQ(purchase->GetResult(), PurchaseManager::kFailed) << "whatever the reason";
    // Neither call clears the order, the receipts or the result here; it takes EndPurchase to
    // bring the state back to idle.
    purchase->ResetProduct();
    purchase->RequestPurchaseInfo();
    EXPECT_EQ(purchase->GetOrderId(), "order");
    EXPECT_EQ(purchase->GetReceipt1(), "r1");
    EXPECT_EQ(purchase->GetResult(), PurchaseManager::kFailed);
    purchase->EndPurchase();
    EXPECT_FALSE(purchase->IsFinished());
    EXPECT_EQ(purchase->GetResult(), PurchaseManager::kIdle);
    // Starts from idle, so the finished state and the success seen next come from this call and
    // not from the earlier failure.
    purchase->PurchaseSuccessed();
    EXPECT_TRUE(purchase->IsFinished());
    EXPECT_EQ(purchase->GetResult(), PurchaseManager::kSuccess);
}

TEST_F(PlatformManagersTest, TheLoginStateResetsToItsFirstValues) {
    PlatformManager* platform = PlatformManager::Instance();
    // The first values are checked before anything changes, so the end of the test compares the
    // reset with the same numbers.
    EXPECT_EQ(platform->m_platformType, 6);
    EXPECT_EQ(platform->GetLoginStatus(), 4);
    EXPECT_EQ(platform->GetInviteStatus(), 3);
    // Each field gets a value different from its first one; a field that the reset missed would
    // show below.
    platform->m_platformType = 5;
    platform->m_linkingType = 1;
    platform->m_nickname = "Lord";
    platform->m_linkingChoice = 77;
    platform->m_linkingFlag = true;
    platform->SetLoginStatus(1);
    platform->SetInviteStatus(2);
    platform->Login(false);  // no bridge: nothing reaches Java, the status waits for it
    EXPECT_EQ(platform->GetLoginStatus(), 1);
    platform->Destroy();
    EXPECT_EQ(platform->m_platformType, 6);
    EXPECT_EQ(platform->m_linkingType, 6);
    EXPECT_EQ(platform->m_nickname, "");
    EXPECT_EQ(platform->m_linkingChoice, 0);
    EXPECT_FALSE(platform->m_linkingFlag);
    EXPECT_EQ(platform->GetLoginStatus(), 4);
    EXPECT_EQ(platform->GetInviteStatus(), 3);
}

TEST_F(PlatformManagersTest, LoginTypeTextsAndKinds) {
    const std::vector<std::pair<int, const char*>> named = {{0, "Guest"},      {1, "Facebook"}, {2, "Google"},
                                                            {3, "GameCenter"}, {4, "Kakao"},    {5, "U8SDK"}};
    for (const auto& [kind, text] : named) {
        // Both directions are checked for each pair, so a text changed on one side alone fails.
        EXPECT_STREQ(EPlatformType::ToLoginType(kind), text);
        EXPECT_EQ(EPlatformType::FromLoginType(text), kind);
    }
    // The numbers just outside 0 to 5 both give an empty text. Reading an empty text gives 6,
    // which is also the platform type the login state starts with, so -1 does not survive the
    // round trip.
    EXPECT_STREQ(EPlatformType::ToLoginType(6), "");
    EXPECT_STREQ(EPlatformType::ToLoginType(-1), "");
    EXPECT_EQ(EPlatformType::FromLoginType(""), 6);
    EXPECT_EQ(EPlatformType::FromLoginType("u8sdk"), 6) << "the texts are exact";
}

// The lobby service as the HSP delivery sees it: one ticket per request, each settled by the test.
class FakeDelivery : public IHSPPurchaseDelivery {
public:
    // The ticket is the number of requests so far, so tickets count from 1: the first request
    // returns 1 and keeps its state in states[0].
    int BuyHSPCashProduct(std::int64_t memberNumber, int value) override {
        requests.emplace_back(memberNumber, value);
        states.push_back(Pending);
        return static_cast<int>(states.size());
    }
    // The range is checked before indexing. Ticket 0, a negative one or one beyond the last
    // request counts as Failed.
    int GetDeliveryState(int ticket) const override {
        return ticket >= 1 && ticket <= static_cast<int>(states.size()) ? states[ticket - 1] : Failed;
    }
    std::vector<std::pair<std::int64_t, int>> requests;
    std::vector<int> states;
};

TEST_F(PlatformManagersTest, APaidHSPPurchaseIsDeliveredForTheWholeMemberNumber) {
    HSPManager* hsp = HSPManager::Instance();
    FakeDelivery lobby;
    hsp->SetPurchaseDelivery(&lobby);
    // 2^33 + 5 is 8589934597. Cut to 32 bits it would become 5, so a narrowing anywhere on the way
    // to the lobby shows up in the recorded request.
    const std::int64_t member = (std::int64_t{1} << 33) + 5;  // past 32 bits
    hsp->SetMemberNumber(member);
    hsp->PurchaseHSP("gem.10", 9);
    hsp->UpdatePurchaseStatus(0.1f);
    EXPECT_TRUE(lobby.requests.empty()) << "requested: Java has not answered";
    hsp->SetPurchaseStatus(HSPManager::kPurchasePaid);  // the success callback
    hsp->UpdatePurchaseStatus(0.1f);
    // One update after the payment makes exactly one request, which holds ticket 1; the purchase
    // then waits in the delivering state.
    ASSERT_EQ(lobby.requests.size(), 1u);
    EXPECT_EQ(lobby.requests[0], std::make_pair(member, 9));
    EXPECT_EQ(hsp->GetPurchaseStatus(), HSPManager::kPurchaseDelivering);
    // Another request of the lobby answered meanwhile: not this delivery's answer.
    lobby.BuyHSPCashProduct(1, 1);
    // The foreign request holds ticket 2, so its state is states[1]. The updates that follow must
    // go on waiting for ticket 1, which is still pending.
    lobby.states[1] = IHSPPurchaseDelivery::Succeeded;
    for (int i = 0; i < 5; ++i)
        hsp->UpdatePurchaseStatus(0.1f);
    EXPECT_EQ(hsp->GetPurchaseStatus(), HSPManager::kPurchaseDelivering);
    EXPECT_FALSE(hsp->IsDelivered());
    lobby.states[0] = IHSPPurchaseDelivery::Succeeded;
    hsp->UpdatePurchaseStatus(0.1f);
    EXPECT_EQ(hsp->GetPurchaseStatus(), HSPManager::kPurchaseNone);
    EXPECT_TRUE(hsp->IsDelivered());
    // The fake is a local of this test while the manager lives until TearDown, so its pointer is
    // taken back first.
    hsp->SetPurchaseDelivery(nullptr);
}

TEST_F(PlatformManagersTest, AnHSPPurchaseThatFailsOrCannotBeDeliveredEnds) {
    struct Case {
        const char* label;
        bool lobby;
        int answer;  // the lobby's answer to the delivery
        int status;  // the purchase status the callback stored
    };
    // In the first case the first update asks the lobby, the refusal is written, and a later
    // update ends the purchase. In the second nothing is asked, as the payment itself failed. In
    // the third the payment is good but there is nobody to ask. All three end undelivered.
    const std::vector<Case> cases = {
        {"the lobby refused", true, IHSPPurchaseDelivery::Failed, HSPManager::kPurchasePaid},
        {"the payment failed", true, IHSPPurchaseDelivery::Pending, HSPManager::kPurchaseFailed},
        {"no lobby service to ask", false, IHSPPurchaseDelivery::Pending, HSPManager::kPurchasePaid},
    };
    // The hook is global: it swallows the log lines for the length of the loop and is taken off
    // after it.
    engine::setLogHook([](engine::LogLevel, const std::string&) {}, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HSPManager* hsp = HSPManager::Instance();
        FakeDelivery lobby;
        hsp->SetPurchaseDelivery(c.lobby ? &lobby : nullptr);
        hsp->PurchaseHSP("gem", 1);
        hsp->SetPurchaseStatus(c.status);
        for (int i = 0; i < 3; ++i) {
            hsp->UpdatePurchaseStatus(0.1f);
            // Just the first case makes a request; in the others states stays empty and index 0
            // would be out of range.
            if (!lobby.states.empty()) lobby.states[0] = c.answer;
        }
        EXPECT_EQ(hsp->GetPurchaseStatus(), HSPManager::kPurchaseNone);
        EXPECT_FALSE(hsp->IsDelivered());
        hsp->SetPurchaseDelivery(nullptr);
        // A new manager for each round, so that no status or delivered flag carries over into the
        // next case.
        HSPManager::DestroyInstance();
    }
    engine::setLogHook(nullptr);
}

TEST_F(PlatformManagersTest, HSPDestroyResetsTheStatusesAndTheLoginKindOnly) {
    HSPManager* hsp = HSPManager::Instance();
    // Values other than 0 throughout, so that a reset is visible for each one.
    hsp->SetProcessStatus(2);
    hsp->SetPurchaseStatus(3);
    hsp->SetHSPLoginType(4);
    hsp->SetRemappingType(3);
    hsp->SetMemberNumber(12);
    hsp->SetHSPID("id");
    // The remapping kind, the member number and the HSP id outlast this call, so code that changes
    // the member has to set them itself.
    hsp->Destroy();
    EXPECT_EQ(hsp->GetProcessStatus(), 0);
    EXPECT_EQ(hsp->GetPurchaseStatus(), 0);
    EXPECT_EQ(hsp->GetHSPLoginType(), 0);
    EXPECT_EQ(hsp->GetRemappingType(), 3);
    EXPECT_EQ(hsp->GetMemberNumber(), 12);
    EXPECT_EQ(hsp->GetHSPID(), "id");
}

}  // namespace
