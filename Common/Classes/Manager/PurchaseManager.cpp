/*
 * Tracks one store purchase at a time and keeps pending ones in an encrypted file. MakePurchase
 * notes the product and payload, puts the state to idle and calls the store controller; the order
 * id, receipts and outcome are then set through their own methods. One mutex guards the texts and
 * the product list, while the state is atomic and is stored without it. The pending file goes from
 * map to text lines to encrypted bytes, and back the same way on loading. Adding or removing an
 * entry loads the file, changes the map and writes everything again.
 */
#include "Common/Classes/Manager/PurchaseManager.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Platform/InAppPurchaseController.h"
#include "Common/Classes/Platform/JavaCallbackTarget.h"
#include "Common/Classes/Util/DataCryptor.h"
#include "Engine/Base/Log.h"
#include "Engine/Platform/AtomicFile.h"
#include "Engine/Platform/FileUtils.h"

namespace {

constexpr int kCashShop = 3;
constexpr int kFields = 5;

std::int64_t SystemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

bool NeedsEscape(unsigned char c) {
    // Space separates fields, newline ends a line and % starts an escape, so none of them may
    // appear raw in a token. Bytes from 0x80 up pass unchanged, which leaves UTF-8 text as it is.
    return c <= 0x20 || c == 0x7F || c == '%';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A whole token in decimal within 32 bits.
bool ParseNumber(const std::string& token, std::int32_t& out) {
    if (token.empty()) return false;
    // strtoll sets errno on overflow but never clears it, so an old error would reject a good
    // number. The end check refuses tokens such as 12x, and the limits refuse 2147483648.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(token.c_str(), &end, 10);
    if (errno != 0 || end != token.c_str() + token.size() || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

// The fields of one line, split at runs of spaces.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        // Runs of spaces give no empty fields, so an empty text could not survive the split;
        // EncodeReciptText therefore writes it as %.
        while (at < line.size() && line[at] == ' ')
            ++at;
        if (at >= line.size()) break;
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        fields.push_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

// A cryptor on the data-file key; false (logged) without one.
bool MakeCryptor(DataCryptor& cryptor) {
    if (cryptor.Initialize()) return true;
    engine::logWarning("purchases: no data-file key, the pending-purchase file cannot be used");
    return false;
}

}  // namespace

PurchaseManager::PurchaseManager() {
    JavaCallbacks::Target<PurchaseManager>::Publish(this);
}

PurchaseManager::~PurchaseManager() {
    JavaCallbacks::Target<PurchaseManager>::Publish(nullptr);
}

void PurchaseManager::SetStoreController(std::unique_ptr<InAppPurchaseController> controller) {
    // The manager owns the controller, and a former one is destroyed here. With null,
    // RequestPurchaseInfo, MakePurchase and ResetProduct return at once.
    m_storeController = std::move(controller);
}

void PurchaseManager::SetClock(Clock clock) {
    m_clock = std::move(clock);
}

std::int64_t PurchaseManager::Now() const {
    // An empty clock falls back to the system's seconds since 1970; a set one replaces it, which
    // makes the time in MakePurchase's payload predictable.
    return m_clock ? m_clock() : SystemSeconds();
}

void PurchaseManager::RequestPurchaseInfo() {
    if (!m_storeController) return;
    DataManager* data = DataManager::Instance();
    std::vector<std::string> products;
    if (const ShopData* shop = data->GetTable<ShopData>("shop")) {
        for (const auto& row : shop->GetContainer()) {
            if (row->shopType == kCashShop) products.push_back(row->productKey);
        }
    }
    if (const auto* promotions = data->GetTable<PromotionPopUpData>("promotionpopup")) {
        const auto& rows = promotions->GetContainer();
        // The first row is the promotion popup's own; the products start at the second.
        for (std::size_t i = 1; i < rows.size(); ++i)
            products.push_back(rows[i]->texts[1]);  // the product key (column 5)
    }
    // Taken after both tables are gathered, because each call carries the full count: 4 shop
    // products and 2 promotion products give six calls that each say 6. An empty list gives no
    // call.
    const int count = static_cast<int>(products.size());
    for (const std::string& product : products)
        m_storeController->CallJavaRequestPurchaseInfo(count, product);
}

void PurchaseManager::MakePurchase(const std::string& productId, const std::string& payload) {
    if (!m_storeController) return;
    {
        // The braces end the lock before the controller is called; a controller that answered at
        // once through SetOrderId would otherwise block on the same mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_orderId.clear();
        m_productId = productId;
        m_payload = payload;
    }
    // Set before the call, so that an outcome stored while the controller runs is not overwritten
    // by idle.
    m_state.store(kIdle, std::memory_order_release);
    // Product gem1 with payload 7 at second 1000 gives gem1_7_1000.
    const std::string developerPayload = productId + "_" + payload + "_" + std::to_string(Now());
    m_storeController->MakePurchase(productId, developerPayload);
}

void PurchaseManager::PurchaseSuccessed() {
    // The finished flag and the outcome go out in one store, so a poll cannot see the one without
    // the other.
    m_state.store(kFinishedFlag | kSuccess, std::memory_order_release);
}

void PurchaseManager::PurchaseFailed(int reason) {
    m_state.store(kFinishedFlag | kFailed, std::memory_order_release);
}

void PurchaseManager::EndPurchase() {
    m_state.store(kIdle, std::memory_order_release);
}

void PurchaseManager::ResetProduct() {
    if (!m_storeController) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_orderId.clear();
        m_productId.clear();
        m_payload.clear();
        m_receipt1.clear();
        m_receipt2.clear();
    }
    m_state.store(kIdle, std::memory_order_release);
}

void PurchaseManager::SetOrderId(const std::string& orderId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_orderId = orderId;
}

std::string PurchaseManager::GetOrderId() const {
    // Returns a copy made under the lock, since another thread may replace the string right after;
    // the getters below do the same.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_orderId;
}

std::string PurchaseManager::GetProductId() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_productId;
}

std::string PurchaseManager::GetPayload() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_payload;
}

void PurchaseManager::SetReceiptTexts(const std::string& receipt1, const std::string& receipt2) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_receipt1 = receipt1;
    m_receipt2 = receipt2;
}

std::string PurchaseManager::GetReceipt1() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_receipt1;
}

std::string PurchaseManager::GetReceipt2() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_receipt2;
}

ProductInfoList PurchaseManager::GetProductInfo() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_productList;
}

std::string PurchaseManager::GetSymbol() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_symbol;
}

void PurchaseManager::SetProductInfo(const ProductInfoList& list, const std::string& symbol) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_productList = list;
    m_symbol = symbol;
}

// ---- the pending-purchase file

std::string PurchaseManager::EncodeReciptText(const std::string& text) {
    // A lone % cannot be mistaken for text, because a real percent sign is written as %25. In the
    // same way "a b" becomes a%20b.
    if (text.empty()) return "%";
    static const char kHex[] = "0123456789ABCDEF";
    std::string token;
    token.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (NeedsEscape(c)) {
            token.push_back('%');
            token.push_back(kHex[c >> 4]);
            token.push_back(kHex[c & 0x0F]);
        } else {
            token.push_back(ch);
        }
    }
    return token;
}

bool PurchaseManager::DecodeReciptText(const std::string& token, std::string& text) {
    text.clear();
    if (token == "%") return true;
    if (token.empty()) return false;
    text.reserve(token.size());
    for (std::size_t i = 0; i < token.size(); ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        if (c == '%') {
            // Both digits must lie inside the token: in %41 the index 0 plus 2 is below the size
            // 3, while %4 fails. On a false return, text may hold the part decoded so far.
            const bool whole = i + 2 < token.size();
            const int high = whole ? HexValue(token[i + 1]) : -1;
            const int low = whole ? HexValue(token[i + 2]) : -1;
            if (high < 0 || low < 0) return false;
            text.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (NeedsEscape(c)) {
            return false;
        } else {
            text.push_back(static_cast<char>(c));
        }
    }
    return true;
}

std::string PurchaseManager::FormatReciptInfo(const IgnoredPurchaseMap& purchases) {
    std::string text;
    for (const auto& [orderId, purchase] : purchases) {
        text += std::to_string(purchase.first);
        text += ' ';
        text += EncodeReciptText(purchase.receipt1);
        text += ' ';
        text += EncodeReciptText(purchase.receipt2);
        text += ' ';
        text += EncodeReciptText(orderId);
        text += ' ';
        text += std::to_string(purchase.second);
        // The newline also marks the line as complete, which ParseReciptInfo relies on to spot a
        // cut file. First 1, receipts "a b" and empty, order X1 and second 2 give the line: 1
        // a%20b % X1 2
        text += '\n';
    }
    return text;
}

int PurchaseManager::ParseReciptInfo(const std::string& text, IgnoredPurchaseMap& purchases) {
    int skipped = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t newline = text.find('\n', at);
        if (newline == std::string::npos) {  // the text ends inside this line: it was cut
            ++skipped;
            break;
        }
        const std::string line = text.substr(at, newline - at);
        at = newline + 1;
        const std::vector<std::string> fields = SplitFields(line);
        if (fields.empty()) continue;  // a blank line holds nothing
        IGNOREDPURCHASEDATA purchase;
        std::string orderId;
        // The count is tested first, so the reads of fields after it stay in range. One bad field
        // drops that line, and parsing goes on with the next.
        if (fields.size() != kFields || !ParseNumber(fields[0], purchase.first) ||
            !DecodeReciptText(fields[1], purchase.receipt1) ||
            !DecodeReciptText(fields[2], purchase.receipt2) || !DecodeReciptText(fields[3], orderId) ||
            !ParseNumber(fields[4], purchase.second)) {
            ++skipped;
            continue;
        }
        purchases.emplace(orderId, purchase);  // an order already there keeps its entry
    }
    return skipped;
}

std::string PurchaseManager::ReciptInfoPath() {
    const std::string& folder = engine::FileUtils::getInstance().getWritablePath();
    return folder.empty() ? std::string() : folder + RECIPTINFO;
}

// Adds to the map without clearing it. The result counts skipped lines, so 0 also covers no
// folder, no file, no key and a file that could not be decrypted.
int PurchaseManager::LoadIgnoredReciptInfo(IgnoredPurchaseMap& purchases) {
    const std::string path = ReciptInfoPath();
    if (path.empty()) return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;  // no pending purchases
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (file.empty()) return 0;
    DataCryptor cryptor;
    if (!MakeCryptor(cryptor)) return 0;
    std::vector<unsigned char> plain;
    if (!cryptor.Decrypt(file.data(), file.size(), plain)) {
        engine::logWarning("purchases: the pending-purchase file is damaged and was not read");
        return 0;
    }
    const int skipped = ParseReciptInfo(std::string(plain.begin(), plain.end()), purchases);
    if (skipped > 0)
        engine::logWarning("purchases: %d damaged line(s) of the pending-purchase file skipped", skipped);
    return skipped;
}

bool PurchaseManager::SaveIgnoredReciptInfo(const IgnoredPurchaseMap& purchases) {
    const std::string path = ReciptInfoPath();
    if (path.empty()) {
        engine::logWarning("purchases: no writable directory for the pending-purchase file");
        return false;
    }
    DataCryptor cryptor;
    if (!MakeCryptor(cryptor)) return false;
    // An empty map gives an empty text, which is still passed on to be encrypted and written, so
    // that removing the last order also reaches the file.
    const std::string text = FormatReciptInfo(purchases);
    const std::vector<unsigned char> file =
        cryptor.Encrypt(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    std::string error;
    if (!engine::writeFileAtomically(path, file.data(), file.size(), engine::kPrivateFileMode, &error)) {
        engine::logWarning("purchases: the pending-purchase file was not written (%s)", error.c_str());
        return false;
    }
    return true;
}

bool PurchaseManager::SaveCurrentReciptInfo(int first, int second) {
    IGNOREDPURCHASEDATA purchase;
    purchase.first = first;
    purchase.second = second;
    std::string orderId;
    {
        // Order id and receipts are taken together under the lock, so they belong to the same
        // moment. The file work runs after it is released, and the setters need not wait for the
        // disk.
        std::lock_guard<std::mutex> lock(m_mutex);
        orderId = m_orderId;
        purchase.receipt1 = m_receipt1;
        purchase.receipt2 = m_receipt2;
    }
    return SavePendingPurchase(orderId, purchase);
}

bool PurchaseManager::RemoveCurrentReciptInfo() {
    return RemovePendingPurchase(GetOrderId());
}

bool PurchaseManager::SavePendingPurchase(const std::string& orderId, const IGNOREDPURCHASEDATA& purchase) {
    IgnoredPurchaseMap purchases;
    LoadIgnoredReciptInfo(purchases);
    // emplace leaves an order that was loaded from the file as it was, so saving it twice keeps
    // the first entry.
    purchases.emplace(orderId, purchase);
    return SaveIgnoredReciptInfo(purchases);
}

bool PurchaseManager::RemovePendingPurchase(const std::string& orderId) {
    IgnoredPurchaseMap purchases;
    LoadIgnoredReciptInfo(purchases);
    // Erasing an unknown order changes nothing in the map, and the file is written again all the
    // same.
    purchases.erase(orderId);
    return SaveIgnoredReciptInfo(purchases);
}
