/*
 * Hands each analytics event to its Java call at once, without checking, queueing or storing it.
 * Nothing here pairs a stage's start with its end or a login with a logout, so the order of events
 * is the order in which callers make these calls.
 */
#include "Common/Classes/Manager/DataEyeManager.h"

#include "Common/Classes/Platform/JavaCalls.h"

void DataEyeManager::LoginDataEye(const std::string& accountId) {
    CallJavaLoginDataEye(accountId);
}

void DataEyeManager::LogoutDataEye() {
    CallJavaLogoutDataEye();
}

void DataEyeManager::SetUserLevel(int level) {
    CallJavaSetUserLevel(level);
}

void DataEyeManager::SetUserTag(const std::string& a, const std::string& b) {
    CallJavaSetUserTag(a, b);
}

void DataEyeManager::BeginStageEvent(const std::string& stage) {
    CallJavaBeginStageEvent(stage);
}

void DataEyeManager::CompleteStageEvent(const std::string& stage) {
    CallJavaCompleteStageEvent(stage);
}

void DataEyeManager::FailStageEvent(const std::string& stage) {
    CallJavaFailStageEvent(stage);
}

// count is a plain int while price is 64-bit; the four strings look alike to the compiler, so
// their order must be kept by hand.
void DataEyeManager::BuyItem(const std::string& id, const std::string& kind, int count, std::int64_t price,
                             const std::string& currency, const std::string& reason) {
    CallJavaBuyItem(id, kind, count, price, currency, reason);
}

void DataEyeManager::GetItem(const std::string& id, const std::string& kind, int count,
                             const std::string& reason) {
    CallJavaGetItem(id, kind, count, reason);
}

void DataEyeManager::ConsumeItem(const std::string& id, const std::string& kind, int count,
                                 const std::string& reason) {
    CallJavaConsumeItem(id, kind, count, reason);
}

void DataEyeManager::SetCoinNum(std::int64_t balance, const std::string& currency) {
    CallJavaSetCoinNum(balance, currency);
}

// amount comes before balance. Both are 64-bit integers, so a swapped pair would compile and send
// wrong figures; the same holds for reason and currency, and for GainCoin.
void DataEyeManager::LostCoin(const std::string& reason, const std::string& currency, std::int64_t amount,
                              std::int64_t balance) {
    CallJavaLostCoin(reason, currency, amount, balance);
}

void DataEyeManager::GainCoin(const std::string& reason, const std::string& currency, std::int64_t amount,
                              std::int64_t balance) {
    CallJavaGainCoin(reason, currency, amount, balance);
}

// The amount is a double here, unlike the integer coin amounts above.
void DataEyeManager::PaymentSuccessInLevel(const std::string& a, const std::string& b, double amount,
                                           const std::string& c, const std::string& d, const std::string& e) {
    CallJavaPaymentSuccessInLevel(a, b, amount, c, d, e);
}
