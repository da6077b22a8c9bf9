// The records that the web server's requests carry, and the web layer's address helpers.
//
// The web base URL is the deployment's web server address (DeploymentConfig::webBaseUrl) followed by
// the fixed path "/morvel"; every endpoint is base URL + "/" + its path (HTTPProtocol::Type in
// NetworkDefinitions.h, the paths in the message manager's protocol table).
#pragma once

#include <cstdint>
#include <string>

#include "Common/Classes/Network/NetworkDefinitions.h"

// The customer-centre message that the account service fills before posting it.
struct _POST_TO_CUSTOMER_CENTER_DATA {
    std::int32_t category = 0;
    std::string email1;
    std::string email2;
    std::string title;
    std::string content;
    std::string id;
    std::string se;
    std::string language;
};

// Every value a web request may carry, gathered from the platform layer, the device information, the
// texts and the account when a request is built.
struct WebRequestParameters {
    int platformKind = 0;      // the login platform's kind
    std::string accessToken;   // the login platform's token
    std::string linkingToken;  // the token of the platform being linked
    std::string nickname;
    int linkingKind = 0;
    int linkingChoice = 0;
    std::string u8UserId;
    std::string u8Channel;
    std::string versionName;  // the application's version name
    std::string countryCode;
    std::string languageCode;  // the current language's folder code
    std::int64_t userId = 0;   // the account's user id
    std::string changeKey1;    // the keys of the last linking reply
    std::string changeKey2;
    _POST_TO_CUSTOMER_CENTER_DATA customerCenter;
};

namespace WebUrls {

// The web base URL: the deployment's web server address (a trailing "/" dropped) + "/morvel".
std::string BaseUrl();
// BaseUrl() + "/version/version_" + versionName + ".html": the version page of the application.
std::string VersionPageUrl(const std::string& versionName);
// True for an https:// address: the web layer refuses any other.
bool IsSecureUrl(const std::string& url);
// The text with every byte outside A-Z a-z 0-9 - . _ ~ written as %XX, for a URL's query.
std::string EscapeQueryValue(const std::string& text);
// Applies the deployment's trusted certificates (DeploymentConfig::webTrustedCertificates, "" = the
// system's store) to the engine's HTTP client. Verification itself is never turned off.
void ApplyTrustedCertificates();

}  // namespace WebUrls
