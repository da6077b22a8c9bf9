/*
 * Chooses the object that answers the start-up's platform questions and decides which store
 * addresses may be opened. One file-wide pointer holds the installed platform, and a built-in host
 * object answers while that pointer is null. A caller that asks through Get after an Install sees
 * the new object at once.
 */
#include "Common/Classes/Game/UI/Login/LoginPlatform.h"

#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/WebProtocol.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Director.h"

namespace {

class HostLoginPlatform : public ILoginPlatform {
public:
    std::string GetVersionName() override { return MORVEL_APP_VERSION_NAME; }
    std::string GetUUID() override { return std::string(); }
    std::string GetDeviceLanguage() override { return "zh"; }
    std::string GetCountryCode() override { return "CN"; }
    std::string GetU8Channel() override { return std::string(); }
    std::string GetVersionCheckUrl() override { return WebUrls::VersionPageUrl(GetVersionName()); }
    // The country code is not a parameter: it comes from GetCountryCode, so this host stores "CN"
    // beside the two values passed in.
    void SetDeviceInformation(const std::string& versionName, const std::string& uuid) override {
        MessageManager* messages = MessageManager::Instance();
        messages->SetAppVersion(versionName);
        messages->SetDeviceUUID(uuid);
        messages->SetCountryCode(GetCountryCode());
    }
    void SetReviewMarkets(const std::vector<Market_Info>&) override {}
    void OpenStorePage(const std::string& url) override {
        engine::log("start-up: this host has no store; the store page is %s", url.c_str());
    }
    void EndApplication() override { engine::Director::getInstance().end(); }
};

ILoginPlatform* g_installed = nullptr;

}  // namespace

namespace LoginPlatform {

// The host object is built on the first call and lives until the program ends. An installed object
// is neither copied nor deleted here, so it must outlive its installation.
ILoginPlatform* Get() {
    static HostLoginPlatform host;
    return g_installed != nullptr ? g_installed : &host;
}

ILoginPlatform* Install(ILoginPlatform* platform) {
    ILoginPlatform* previous = g_installed;
    g_installed = platform;
    return previous;
}

bool IsKnownStoreUrl(const std::string& url) {
    if (!WebUrls::IsSecureUrl(url)) return false;
    // An empty prefix is skipped because it would match every address. An address shorter than the
    // prefix compares as different, so it needs no length check.
    for (const std::string& prefix : DeploymentConfig::Current().storeUrls) {
        if (!prefix.empty() && url.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

}  // namespace LoginPlatform
