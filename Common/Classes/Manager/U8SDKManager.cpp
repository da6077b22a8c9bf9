#include "Common/Classes/Manager/U8SDKManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Platform/JavaCallbackTarget.h"
#include "Common/Classes/Platform/JavaCalls.h"

namespace {
constexpr int kCashShop = 3;
}

U8SDKManager::U8SDKManager() {
    JavaCallbacks::Target<U8SDKManager>::Publish(this);
}

U8SDKManager::~U8SDKManager() {
    JavaCallbacks::Target<U8SDKManager>::Publish(nullptr);
}

void U8SDKManager::Purchase(const std::string& a, const std::string& b, const std::string& c,
                            const std::string& d, const std::string& e, const std::string& f) {
    SetPurchaseStatus(kRequested);
    CallJavaU8Purchase(a, b, c, d, e, f);
}

void U8SDKManager::SetProductInfo() {
    const ShopData* shop = DataManager::Instance()->GetTable<ShopData>("shop");
    if (!shop) {
        m_productList.clear();
        return;
    }
    SetProductInfo(*shop);
}

void U8SDKManager::SetProductInfo(const ShopData& shop) {
    m_productList.clear();
    for (const auto& row : shop.GetContainer()) {
        if (row->shopType == kCashShop) m_productList.emplace_back(row->productKey, PriceText(row->price));
    }
}

std::string U8SDKManager::PriceText(float price) {
    if (!std::isfinite(price)) return "0";
    if (price == 0.0f) return "0";
    char text[64];
    // The fewest decimals that read back as the same float; very large values in exponent form.
    const bool fixed = std::fabs(price) < 1e9f;
    for (int digits = fixed ? 0 : 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, fixed ? "%.*f" : "%.*g", digits, static_cast<double>(price));
        if (std::strtof(text, nullptr) == price) break;
    }
    return text;
}
