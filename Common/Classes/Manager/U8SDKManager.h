// The U8 SDK payment path: the price list of the cash products and the status of a payment.
//
// Purchase status: 0 none, 1 requested (Purchase), 2 paid (the SDK reported success), 3 failed, 4
// complete (the game server reported the payment, from the lobby layer). The Java callbacks store 2 and
// 3 from their own threads (release); the shop button and the promotion popup poll it on the GL thread
// (acquire). The price list is built on the GL thread from the "shop" table and read there.
#pragma once

#include <atomic>
#include <string>

#include "Common/Classes/Manager/ProductInfo.h"
#include "Common/Classes/Util/Singleton.h"

class ShopData;

class U8SDKManager : public Singleton<U8SDKManager> {
public:
    static constexpr int kNone = 0;
    static constexpr int kRequested = 1;
    static constexpr int kPaid = 2;
    static constexpr int kFailed = 3;
    static constexpr int kComplete = 4;

    ~U8SDKManager() override;

    void Initialize() override {}
    // Purchase status 0.
    void Destroy() override { SetPurchaseStatus(kNone); }

    // Purchase status 1, then the SDK's payment with the six texts in this order (the account's two order
    // texts, the shop row's item number, two texts of the row, its price).
    void Purchase(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                  const std::string& e, const std::string& f);

    // A copy of the price list.
    ProductInfoList GetProductInfo() const { return m_productList; }
    // Rebuilds the price list from the "shop" table: every cash row (shop kind 3) in table order gives
    // (its product key, its price as PriceText writes it). Without the table the list is empty.
    void SetProductInfo();
    void SetProductInfo(const ShopData& shop);

    // The shortest decimal text that reads back as the same price: 6.99 gives "6.99", 30 gives "30".
    static std::string PriceText(float price);

    // Any thread.
    int GetPurchaseStatus() const { return m_purchaseStatus.load(std::memory_order_acquire); }
    void SetPurchaseStatus(int status) { m_purchaseStatus.store(status, std::memory_order_release); }

private:
    friend class Singleton<U8SDKManager>;
    U8SDKManager();

    std::atomic<int> m_purchaseStatus{kNone};
    ProductInfoList m_productList;
};
