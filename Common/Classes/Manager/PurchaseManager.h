// The store purchase path and the purchases the game server has not confirmed yet.
//
// A store purchase runs through the store's Java bridge (InAppPurchaseController, when the manager has
// one; nothing in the current flow gives it one, and its store requests then do nothing): MakePurchase
// asks the store, the store's natives report success (the order id first, then finished with result 0)
// or failure (finished with result 1), the shop reads finished and result and calls EndPurchase once it
// has acted. Result: 0 success, 1 failed, 2 idle. Finished and result are one word, stored at once and
// after the order id, so a reader that sees finished sees its result and its order id.
//
// The pending-purchase file "recipt_info.txt" in the writable directory keeps every purchase the store
// reported and the lobby server has not delivered yet: the shop adds the current order before it asks
// the lobby server to deliver (SaveCurrentReciptInfo) and removes it once the server answered
// (RemoveCurrentReciptInfo); the lobby reads the rest back at its start-up.
//
// File form: the data-file framing (DataCryptor) around one line per purchase, in order-id order,
//     <first number> <receipt text 1> <receipt text 2> <order id> <second number>\n
// numbers in decimal, texts as one token each: every byte that is a space, a control character, DEL or
// '%' written as '%' and two upper-case hex digits, and an empty text as a lone '%' (texts without such
// bytes are written as they are). Reading skips a line that does not hold exactly these five fields (a
// cut or damaged line) and keeps every other one; a line without its newline at the end of the text is a
// cut line. Writing replaces the file atomically (a temporary file, synced, renamed over the old one, the
// folder synced): a crash at any moment leaves the old list or the new one, whole. A write that fails
// leaves the old file and returns false, so the shop can stop before asking for a delivery it could not
// record.
//
// Threads: the natives (any Java thread) call SetOrderId, PurchaseSuccessed, PurchaseFailed and
// SetProductInfo; the texts and the product list are guarded by the manager's mutex. Everything else is
// GL thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Common/Classes/Manager/ProductInfo.h"
#include "Common/Classes/Util/Singleton.h"

class InAppPurchaseController;

// One pending purchase.
struct IGNOREDPURCHASEDATA {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::string receipt1;
    std::string receipt2;

    bool operator==(const IGNOREDPURCHASEDATA& o) const {
        return first == o.first && second == o.second && receipt1 == o.receipt1 && receipt2 == o.receipt2;
    }
};

// Pending purchases by order id.
using IgnoredPurchaseMap = std::map<std::string, IGNOREDPURCHASEDATA>;

class PurchaseManager : public Singleton<PurchaseManager> {
public:
    static constexpr const char* RECIPTINFO = "recipt_info.txt";
    static constexpr int kSuccess = 0;
    static constexpr int kFailed = 1;
    static constexpr int kIdle = 2;

    using Clock = std::function<std::int64_t()>;  // seconds since 1970

    ~PurchaseManager() override;

    void Initialize() override {}
    void Destroy() override {}
    void FinishPurchase() {}

    // The store's controller (owned); null takes it away.
    void SetStoreController(std::unique_ptr<InAppPurchaseController> controller);
    bool HasStoreController() const { return m_storeController != nullptr; }
    // The clock of the developer payload (the system clock when never set; null restores it).
    void SetClock(Clock clock);

    // With a controller: asks the store for the price of every cash row of "shop" and of the
    // "promotionpopup" rows after the first, by their product keys, each request carrying the count of
    // products asked for. Without one: nothing.
    void RequestPurchaseInfo();
    // With a controller: a new purchase (order id cleared, product id and payload kept, finished false,
    // result 2) asked of the store with the developer payload productId + "_" + payload + "_" + the
    // clock's seconds. Without one: nothing changes.
    void MakePurchase(const std::string& productId, const std::string& payload);
    // Any thread: finished, with result 0 or 1.
    void PurchaseSuccessed();
    void PurchaseFailed(int reason);
    // finished false, result 2.
    void EndPurchase();
    // With a controller: order id, product id, payload and both receipt texts cleared, result 2,
    // finished false. Without one: nothing.
    void ResetProduct();

    // Any thread.
    bool IsFinished() const { return (m_state.load(std::memory_order_acquire) & kFinishedFlag) != 0; }
    int GetResult() const { return m_state.load(std::memory_order_acquire) & ~kFinishedFlag; }
    void SetOrderId(const std::string& orderId);
    std::string GetOrderId() const;
    std::string GetProductId() const;
    std::string GetPayload() const;
    void SetReceiptTexts(const std::string& receipt1, const std::string& receipt2);
    std::string GetReceipt1() const;
    std::string GetReceipt2() const;

    // Any thread: a copy of the store's product list and its currency symbol; SetProductInfo replaces both.
    ProductInfoList GetProductInfo() const;
    std::string GetSymbol() const;
    void SetProductInfo(const ProductInfoList& list, const std::string& symbol);

    // The pending-purchase file (see above).
    // Adds the file's purchases to the map (an order id already there keeps its entry). A missing, empty
    // or unreadable file adds nothing. Returns how many lines were skipped as damaged.
    int LoadIgnoredReciptInfo(IgnoredPurchaseMap& purchases);
    // Replaces the file with the map; false (the old file kept) when it could not be written.
    bool SaveIgnoredReciptInfo(const IgnoredPurchaseMap& purchases);
    // The file's purchases plus the current order (unless its order id is there already), written back.
    bool SaveCurrentReciptInfo(int first, int second);
    // The file's purchases without the current order, written back (also when it was not there).
    bool RemoveCurrentReciptInfo();
    // The same for a purchase named by its order id (the payment SDK's orders, which are not the store's
    // current order).
    bool SavePendingPurchase(const std::string& orderId, const IGNOREDPURCHASEDATA& purchase);
    bool RemovePendingPurchase(const std::string& orderId);

    // The file's path ("" without a writable directory) and its text form.
    static std::string ReciptInfoPath();
    static std::string FormatReciptInfo(const IgnoredPurchaseMap& purchases);
    // Adds the lines of text to the map; returns how many lines were skipped.
    static int ParseReciptInfo(const std::string& text, IgnoredPurchaseMap& purchases);
    // One text as a token of the file, and back (false for a token no text gives).
    static std::string EncodeReciptText(const std::string& text);
    static bool DecodeReciptText(const std::string& token, std::string& text);

private:
    friend class Singleton<PurchaseManager>;
    PurchaseManager();

    std::int64_t Now() const;

    std::unique_ptr<InAppPurchaseController> m_storeController;
    Clock m_clock;

    mutable std::mutex m_mutex;  // guards the texts and the product list
    std::string m_orderId;
    std::string m_productId;
    std::string m_payload;
    std::string m_receipt1;
    std::string m_receipt2;
    ProductInfoList m_productList;
    std::string m_symbol;

    // The finished flag and the result in one word.
    static constexpr int kFinishedFlag = 0x100;
    std::atomic<int> m_state{kIdle};
};
