// A cash purchase made by taps with the bridge's stub VM as the platform: the shop's buy button, the
// coming payment reported to the loopback lobby server, the stub's U8Purchase called with the six texts,
// the store answering on its own thread through the game's natives (paid, cancelled or failed), the paid
// purchase on record before the goods are awaited, the payment provider's report to the server, the
// server's push of the order, the account updated and the record removed.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "BridgeJvm.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopButton.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopListUI.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopMenuUI.h"
#include "Common/Classes/Manager/PurchaseManager.h"
#include "Common/Classes/Manager/U8SDKManager.h"
#include "Common/Classes/Platform/GLThreadTasks.h"
#include "Common/Classes/Platform/JavaBridge.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"

namespace lobby_ui_test {
namespace {

constexpr int kGoldRow = 8;  // 550 gold, a cash row: item number 2, price 5900

class ShopStoreTest : public LobbyHubTest {
public:
    void SetUp() override {
        ASSERT_NE(bridge::Vm(), nullptr) << bridge::VmError();
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        engine::markGLThread();
        std::string pattern = (std::filesystem::temp_directory_path() / "morvel-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
        oldWritable_ = engine::FileUtils::getInstance().getWritablePath();
        engine::FileUtils::getInstance().setWritablePath(folder_);
        ledger_ = folder_ + "ledger.txt";
        JNIEnv* env = bridge::Env();
        ASSERT_EQ(env->PushLocalFrame(64), JNI_OK);
        framed_ = true;
        bridge::calls::Reset();
        bridge::ClearVmOutput();
        bridge::CallStaticObject("java/lang/System", "setProperty",
                                 "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                                 bridge::JavaText("morvel.store.ledger"), bridge::JavaText(ledger_));
        bridge::CallStaticObject("java/lang/System", "setProperty",
                                 "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                                 bridge::JavaText("morvel.store.delayMs"), bridge::JavaText("20"));
        U8SDKManager::Instance()->SetPurchaseStatus(U8SDKManager::kNone);
        // The activity registers itself as the U8 SDK's bridge, as the game's Java layer does.
        jobject activity = bridge::New("com/zelto/morvel/MainActivity");
        bridge::CallVoid(activity, "nativeU8Init", "()V");
        GLThreadTasks::RunPending();
        server_.SetPaymentProvider([this](const std::string& order) { return Ledger().count(order) > 0; });
    }
    void TearDown() override {
        if (framed_) {
            JavaBridge::Register(JavaBridge::Family::U8, bridge::Env(), nullptr);
            GLThreadTasks::RunPending();
            bridge::calls::Reset();
            bridge::Env()->PopLocalFrame(nullptr);
            EXPECT_EQ(bridge::VmOutput(), "") << "the VM reported a fault of the natives";
        }
        U8SDKManager::Instance()->SetPurchaseStatus(U8SDKManager::kNone);
        LobbyHubTest::TearDown();
        if (!folder_.empty()) {
            engine::FileUtils::getInstance().setWritablePath(oldWritable_);
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    // The orders the store took money for.
    std::set<std::string> Ledger() const {
        std::ifstream in(ledger_);
        std::set<std::string> orders;
        for (std::string line; std::getline(in, line);)
            orders.insert(line);
        return orders;
    }
    static std::vector<std::string> Pending() {
        IgnoredPurchaseMap purchases;
        PurchaseManager::Instance()->LoadIgnoredReciptInfo(purchases);
        std::vector<std::string> orders;
        for (const auto& entry : purchases)
            orders.push_back(entry.first);
        return orders;
    }
    bool HubEnabled() const { return hub_->GetTopBar()->GetBackButton()->isEnabled(); }

    std::string folder_;
    std::string oldWritable_;
    std::string ledger_;
    bool framed_ = false;
};

TEST_F(ShopStoreTest, ThePaymentGoesThroughTheStoreAndTheServerDeliversItsOrder) {
    struct Case {
        const char* answer;  // the store's
        int notice;
        bool paid;
    };
    const Case cases[] = {{"cancelled", 8, false}, {"failed", 8, false}, {"paid", 9, true}};
    testsupport::TestAccount sample = HubAccount();
    sample.user.level = 10;  // the gold row needs level 8
    LogIn(sample);
    EnterIdleLobby();
    TapMember("_btnShop");
    ASSERT_TRUE(Frames([this] { return dynamic_cast<ShopMenuUI*>(hub_->GetCurrentPage()) != nullptr; }));
    auto* shop = dynamic_cast<ShopMenuUI*>(hub_->GetCurrentPage());
    ASSERT_TRUE(Frames([&] { return HubEnabled() && shop->GetOpenAction() == nullptr; }));
    ASSERT_EQ(shop->GetTab(), ShopMenuUI::TAB_CASH);
    ShopListUI* list = shop->GetList();
    ShopButton* button = list->getShopButton(kGoldRow);
    ASSERT_NE(button, nullptr);
    if (list->GetSelected() != kGoldRow) Tap(button->GetMember("_btnItem"));
    ASSERT_EQ(list->GetSelected(), kGoldRow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        bridge::calls::Reset();
        bridge::calls::Answer("MainActivity.U8Purchase", c.answer);
        const std::uint32_t cash = account().userInfo.cash;
        Tap(list->GetMember("_btnBuy"));
        ASSERT_TRUE(Frames([&] { return button->GetState() != ShopButton::PAYMENT_REPORTED; }));
        const std::string order = button->CashPurchase().Order();
        ASSERT_FALSE(order.empty());
        // The six texts in their order: the server's two order texts, the item number, the row's name
        // and description, the price.
        const _SHOP_DATA* row = button->Row();
        EXPECT_EQ(bridge::calls::Log(), "MainActivity.U8Purchase(\"" + order + "\",\"" +
                                            account().paymentOrder2 + "\",\"2\",\"" + row->name + "\",\"" +
                                            row->description + "\",\"5900\")");
        if (c.paid) {
            ASSERT_TRUE(Frames([&] { return button->GetState() == ShopButton::WAITING_PUSH; }));
            EXPECT_EQ(Ledger().count(order), 1u) << "the store took the money";
            EXPECT_EQ(Pending(), std::vector<std::string>{order}) << "on record before the goods are awaited";
            EXPECT_FALSE(list->IsEnabled()) << "no second purchase can start";
            ASSERT_TRUE(server_.NotifyPaid(order));  // the payment provider reports it to the server
        }
        ASSERT_TRUE(Frames([&] { return button->GetState() == ShopButton::IDLE && button->IsNoticeOpen(); }));
        EXPECT_EQ(button->GetNoticeKind(), c.notice);
        EXPECT_TRUE(list->IsEnabled());
        EXPECT_TRUE(HubEnabled());
        EXPECT_TRUE(Pending().empty());
        EXPECT_EQ(U8SDKManager::Instance()->GetPurchaseStatus(), U8SDKManager::kNone);
        EXPECT_EQ(account().userInfo.cash, cash + (c.paid ? testsupport::LobbyTestServer::kCashOfOrder : 0));
        EXPECT_EQ(account().userInfo.cash, book_->FindByUid(sample_.user.uid)->user.cash);
        for (const auto& state : server_.Orders()) {
            if (state.order == order) {
                EXPECT_EQ(state.deliveries, c.paid ? 1 : 0);
            }
        }
        Tap(button->GetNotice()->GetCenterOkButton());
        ASSERT_TRUE(Frames([button] { return !button->IsNoticeOpen(); }));
    }
}

}  // namespace
}  // namespace lobby_ui_test
