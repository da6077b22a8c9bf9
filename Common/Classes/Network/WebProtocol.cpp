/*
 * Builds the web layer's addresses from the deployment's settings and checks or escapes the pieces
 * that go into them. VersionPageUrl() goes through BaseUrl(), which reads the setting again at
 * each call, so no address is kept here.
 */
#include "Common/Classes/Network/WebProtocol.h"

#include "Common/Classes/Util/DeploymentConfig.h"
#include "Engine/Network/HttpClient.h"

namespace WebUrls {

std::string BaseUrl() {
    std::string address = DeploymentConfig::Current().webBaseUrl;
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address + "/morvel";
}

std::string VersionPageUrl(const std::string& versionName) {
    return BaseUrl() + "/version/version_" + versionName + ".html";
}

bool IsSecureUrl(const std::string& url) {
    static const char kScheme[] = "https://";
    // At least one character must follow the 8 of the scheme; this also keeps the loop's reads
    // inside url.
    if (url.size() <= sizeof(kScheme) - 1) return false;
    for (std::size_t i = 0; i < sizeof(kScheme) - 1; ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[i]) return false;
    }
    return true;
}

std::string EscapeQueryValue(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // Byte 0xE9 is written as "%E9"; the unsigned type keeps c >> 4 within 0 to 15.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void ApplyTrustedCertificates() {
    engine::HttpClient::getInstance()->setCACertificateFile(
        DeploymentConfig::Current().webTrustedCertificates);
}

}  // namespace WebUrls
