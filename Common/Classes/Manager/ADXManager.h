// ADX tracking events: kept so that callers stay unchanged; every operation does nothing.
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Util/Singleton.h"

class ADXManager : public Singleton<ADXManager> {
public:
    void Initialize() override {}
    void Destroy() override {}

    void ReportAppOpen() {}
    void SendEventADX(const std::string& name, const std::string& value) {}
    void SendEventADX(const std::string& name, const std::string& value, const std::string& text) {}

private:
    friend class Singleton<ADXManager>;
    ADXManager() = default;
};
