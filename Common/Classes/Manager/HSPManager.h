// The client state of the HSP platform: terms, the account's login (guest, Google or Facebook),
// nickname, deletion and re-mapping, payments and their product list, the push setting and the notice,
// forum and customer-centre pages.
//
// An operation that waits for an answer sets process status 1 (running) and calls Java; the HSP
// callbacks later store 2 (done) or 3 (failed), the member number and the HSP id; the screen that started
// it polls the status each frame and puts it back to 0 once it has acted. An operation that has nothing
// to call (a login or re-mapping kind HSP does not offer, GetPaymentHSP) leaves the status as it was, so
// nothing waits for an answer that cannot come. Process status: 0 idle, 1 running, 2 done, 3 failed.
//
// Payments: PurchaseHSP sets purchase status 1; the callbacks store 2 (paid), 5 (failed) or 0;
// UpdatePurchaseStatus, called each frame by the screen that bought, then has the lobby server deliver a
// paid purchase (status 3 while it waits) through the installed IHSPPurchaseDelivery, and ends with
// status 0 and the delivered flag. Purchase status: 0 none, 1 requested, 2 paid, 3 waiting for the lobby
// server, 5 failed.
//
// Threads: the callbacks (any Java thread) write the two statuses, the login and re-mapping kinds, the
// member numbers, the HSP id and the product list; the statuses, kinds and numbers are atomic, the HSP id
// and the product list guarded by the manager's mutex. The member number and the HSP id are stored
// before Java reports the login's end. Everything else is GL thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "Common/Classes/Manager/ProductInfo.h"
#include "Common/Classes/Util/Singleton.h"

namespace _HSP_TYPE {
enum Type { None = 0, Guest = 1, GameCenter = 2, Google = 3, Facebook = 4 };
}  // namespace _HSP_TYPE

// The lobby service's side of an HSP payment: the request that has the lobby server deliver it, and the
// state of that very request. The lobby service installs itself (HSPManager::SetPurchaseDelivery).
class IHSPPurchaseDelivery {
public:
    enum State { Pending = 0, Succeeded = 1, Failed = 2 };
    virtual ~IHSPPurchaseDelivery() = default;
    // Asks the lobby server to deliver the member's purchase (the member number whole, 64 bits) with the
    // caller's value; returns a ticket for this request.
    virtual int BuyHSPCashProduct(std::int64_t memberNumber, int value) = 0;
    // Pending until the answer to that very request is in; a ticket that is unknown or was replaced by a
    // later request reads as failed.
    virtual int GetDeliveryState(int ticket) const = 0;
};

class HSPManager : public Singleton<HSPManager> {
public:
    static constexpr int kIdle = 0;
    static constexpr int kRunning = 1;
    static constexpr int kDone = 2;
    static constexpr int kFailed = 3;

    static constexpr int kPurchaseNone = 0;
    static constexpr int kPurchaseRequested = 1;
    static constexpr int kPurchasePaid = 2;
    static constexpr int kPurchaseDelivering = 3;
    static constexpr int kPurchaseFailed = 5;

    ~HSPManager() override;

    void Initialize() override {}
    // Process status, purchase status and login kind 0; the other fields keep their values.
    void Destroy() override;

    // Operations with a status (see the file comment).
    void TermsInitHSP();
    // With a re-mapping pending: ManualLoginHSP(); otherwise the plain HSP login.
    void AutoLoginHSP();
    // With a re-mapping pending to Google (3) or Facebook (4): that platform's login; otherwise the plain
    // HSP login. Afterwards no re-mapping is pending and its kind is 0.
    void ManualLoginHSP();
    // 1 guest, 3 Google, 4 Facebook; other kinds call nothing and leave the status.
    void SelectLoginHSP(int kind);
    void LogoutHSP();
    // Re-mapping kind := kind; 3 Google, 4 Facebook re-map with the flag; other kinds call nothing and
    // leave the status.
    void MappingHSP(int kind, bool value);
    void WithDrawHSP();
    void ChangeNickNameHSP(const std::string& name);
    void FacebookInviteHSP();
    // Calls nothing: the status stays as it was.
    void GetPaymentHSP(const std::string& text) {}
    // Purchase status 1, the value kept, delivered false; then the HSP purchase of the product.
    void PurchaseHSP(const std::string& productId, int value);

    // Operations without a status.
    void RequestProductInfoHSP();
    ProductInfoList GetProductInfo() const;
    std::string GetSymbol() const;
    void SetProductInfo(const ProductInfoList& list, const std::string& symbol);  // any thread
    void RequestItemDeliveryHSP();
    bool GetPushStatusHSP();
    void SetPushStatusHSP(bool on);
    void GetNoticeHSP();
    void GetForumHSP();
    void CheckPromotionHSP();
    // The customer-centre text of the language ("countrycode" table) to the HSP page.
    void GetCSCenterHSP(int language);
    void GetRankingHSP() {}
    // Stored setting "CheckTerms" (GL thread; the callback hands it over).
    void SetTerms(bool value);
    void SetHSPLoginType(int kind) { m_loginType.store(kind, std::memory_order_release); }
    int GetHSPLoginType() const { return m_loginType.load(std::memory_order_acquire); }

    // One step of a payment (see the file comment).
    void UpdatePurchaseStatus(float dt);
    // The lobby service's delivery (not owned; null takes it away).
    void SetPurchaseDelivery(IHSPPurchaseDelivery* delivery) { m_delivery = delivery; }

    // Any thread.
    int GetProcessStatus() const { return m_processStatus.load(std::memory_order_acquire); }
    void SetProcessStatus(int status) { m_processStatus.store(status, std::memory_order_release); }
    int GetPurchaseStatus() const { return m_purchaseStatus.load(std::memory_order_acquire); }
    void SetPurchaseStatus(int status) { m_purchaseStatus.store(status, std::memory_order_release); }
    int GetRemappingType() const { return m_remappingType.load(std::memory_order_acquire); }
    void SetRemappingType(int kind) { m_remappingType.store(kind, std::memory_order_release); }
    std::int64_t GetMemberNumber() const { return m_memberNumber.load(std::memory_order_acquire); }
    void SetMemberNumber(std::int64_t number) { m_memberNumber.store(number, std::memory_order_release); }
    std::int64_t GetPrevMemberNumber() const { return m_prevMemberNumber.load(std::memory_order_acquire); }
    void SetPrevMemberNumber(std::int64_t number) {
        m_prevMemberNumber.store(number, std::memory_order_release);
    }
    std::string GetHSPID() const;
    void SetHSPID(const std::string& id);

    // GL thread.
    bool IsRemappingPending() const { return m_remappingPending; }
    void SetRemappingPending(bool pending) { m_remappingPending = pending; }
    int GetPurchaseValue() const { return m_purchaseValue; }
    bool IsDelivered() const { return m_delivered; }

private:
    friend class Singleton<HSPManager>;
    HSPManager();

    std::atomic<int> m_processStatus{kIdle};
    std::atomic<int> m_purchaseStatus{kPurchaseNone};
    std::atomic<int> m_loginType{_HSP_TYPE::None};
    std::atomic<int> m_remappingType{_HSP_TYPE::None};
    std::atomic<std::int64_t> m_memberNumber{0};
    std::atomic<std::int64_t> m_prevMemberNumber{0};
    bool m_remappingPending = false;
    int m_purchaseValue = 0;
    bool m_delivered = false;

    mutable std::mutex m_mutex;  // guards the HSP id, the product list and the symbol
    std::string m_hspId;
    ProductInfoList m_productList;
    std::string m_symbol;

    IHSPPurchaseDelivery* m_delivery = nullptr;
    int m_deliveryTicket = 0;
};
