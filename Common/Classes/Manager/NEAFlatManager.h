// NEAFlat tracking events: kept so that callers stay unchanged; every operation does nothing.
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Util/Singleton.h"

class NEAFlatManager : public Singleton<NEAFlatManager> {
public:
    void Initialize() override {}
    void Destroy() override {}

    // The empty body ignores its argument, but a caller that passes a string literal still builds
    // a temporary std::string for the reference parameter.
    void SetLoggingUserID(const std::string& id) {}
    void SendTracePurchase(const std::string& a, const std::string& b, const std::string& c,
                           const std::string& d) {}
    void SendTraceItemAcquisition(const std::string& a, const std::string& b, const std::string& c) {}
    void SendTraceItemConsumption(const std::string& a, const std::string& b, const std::string& c) {}
    void SendTraceLevelUp() {}
    void SendTraceFriendCount(const std::string& count) {}
    void SendTraceEvent(const std::string& a, const std::string& b, const std::string& c,
                        const std::string& d, const std::string& e) {}

private:
    // The constructor is private, so the base template needs this friendship to construct the
    // object; without it that construction would not compile.
    friend class Singleton<NEAFlatManager>;
    NEAFlatManager() = default;
};
