// What the start-up layer asks of the platform layer and of the message manager: the application's
// version name and device identifier, the device language, the U8 channel, the version page's
// address, the store page and the end of the application.
//
// The platform bridge installs its own (Install); until then the default serves this host: the
// version name of the build, no device identifier, the device language "zh" and country "CN", no
// channel (so no store page matches), the version page under the web base URL, the version name,
// identifier and country code stored in the message manager (the web requests carry them), the store
// page logged instead of opened, and the end of the application through the director.
// GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Network/WebReplies.h"

class ILoginPlatform {
public:
    virtual ~ILoginPlatform() = default;
    virtual std::string GetVersionName() = 0;
    virtual std::string GetUUID() = 0;
    // The device language code in lower case, and the country code.
    virtual std::string GetDeviceLanguage() = 0;
    virtual std::string GetCountryCode() = 0;
    // The U8 channel as text (a number).
    virtual std::string GetU8Channel() = 0;
    // The version page of the application version (the message manager's version-check address).
    virtual std::string GetVersionCheckUrl() = 0;
    // Stores the version name and the device identifier for later requests (the message manager).
    virtual void SetDeviceInformation(const std::string& versionName, const std::string& uuid) = 0;
    // The market list of the version reply, for the account's review information.
    virtual void SetReviewMarkets(const std::vector<Market_Info>& markets) = 0;
    // Opens the store page of the U8 channel.
    virtual void OpenStorePage(const std::string& url) = 0;
    virtual void EndApplication() = 0;
};

namespace LoginPlatform {

// The installed platform, or the default described above.
ILoginPlatform* Get();
// nullptr restores the default; returns the previous one (null when it was the default).
ILoginPlatform* Install(ILoginPlatform* platform);

// True when the URL starts with one of the deployment's store addresses (DeploymentConfig::storeUrls)
// and is https: the only store pages the start-up opens.
bool IsKnownStoreUrl(const std::string& url);

}  // namespace LoginPlatform
