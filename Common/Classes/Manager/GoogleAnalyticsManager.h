// Google Analytics events: kept so that callers stay unchanged; every operation does nothing.
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Util/Singleton.h"

class GoogleAnalyticsManager : public Singleton<GoogleAnalyticsManager> {
public:
    void Initialize() override {}
    void Destroy() override {}

    void ReportAppOpen() {}
    void SendEventGA(const std::string& category, const std::string& action, const std::string& label,
                     int value) {}
    void SendEventGA(const std::string& category, const std::string& action, const std::string& label) {}
    void SendEventGA(const std::string& category, const std::string& action) {}
    void SetOpt() {}

private:
    friend class Singleton<GoogleAnalyticsManager>;
    GoogleAnalyticsManager() = default;
};
