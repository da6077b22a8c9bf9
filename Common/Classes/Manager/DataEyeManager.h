// Game events for the DataEye analytics service: each operation goes one to one to the DataEye bridge in
// Java, its arguments in the same order; 64-bit amounts stay 64-bit. Nothing is kept, returned or
// reported; while the bridge has not registered nothing is sent.
// GL thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Common/Classes/Util/Singleton.h"

class DataEyeManager : public Singleton<DataEyeManager> {
public:
    void Initialize() override {}
    void Destroy() override {}

    void InitDataEye() {}
    void LoginDataEye(const std::string& accountId);
    void LogoutDataEye();
    void SetUserLevel(int level);
    void SetUserTag(const std::string& a, const std::string& b);
    void BeginStageEvent(const std::string& stage);
    void CompleteStageEvent(const std::string& stage);
    void FailStageEvent(const std::string& stage);
    void BuyItem(const std::string& id, const std::string& kind, int count, std::int64_t price,
                 const std::string& currency, const std::string& reason);
    void GetItem(const std::string& id, const std::string& kind, int count, const std::string& reason);
    void ConsumeItem(const std::string& id, const std::string& kind, int count, const std::string& reason);
    void SetCoinNum(std::int64_t balance, const std::string& currency);
    void LostCoin(const std::string& reason, const std::string& currency, std::int64_t amount,
                  std::int64_t balance);
    void GainCoin(const std::string& reason, const std::string& currency, std::int64_t amount,
                  std::int64_t balance);
    void PaymentSuccessInLevel(const std::string& a, const std::string& b, double amount,
                               const std::string& c, const std::string& d, const std::string& e);

private:
    friend class Singleton<DataEyeManager>;
    DataEyeManager() = default;
};
