// Device and app questions answered by the Java layer: the app's version name, the device's UUID,
// language and day, the country code, and the app-install page. Every answer is empty (or 0) while the
// Java side has not registered its app and device bridges.
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Util/Singleton.h"

class CustomFunctionManager : public Singleton<CustomFunctionManager> {
public:
    void Initialize() override {}
    void Destroy() override {}

    std::string CMGetVersionName();
    std::string CMGetUUID();
    // The device's language code with every ASCII letter in lower case.
    std::string CMGetLanguage();
    int CMGetDay();
    // Always "CN".
    std::string CMGetcountryCode() { return "CN"; }
    void CMAppInstall(const std::string& url);
    void CMAppInstallForU8SDK(const std::string& url);
    bool IsValidNickName(const std::string& name) { return true; }

private:
    friend class Singleton<CustomFunctionManager>;
    CustomFunctionManager() = default;
};
