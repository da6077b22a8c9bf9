// The web requests: the endpoint table, the six requests of the web server and their replies.
//
// WebClient is the web half of the network layer. The message manager registers the endpoint
// "HTTP" -> WebUrls::BaseUrl() when it initialises and asks for requests by HTTPProtocol::Type; every
// reply comes back through IWebResponseDelegate::OnHttpResponse(type, text, failed) on the GL thread
// (the reply body, or the reason of the failure).
//
//   type 0  GET  base/lb/lb.php?os=1&version=<version name>        no body
//   type 1  POST base/platform/plogin.php          code, token, version, uid, channel
//   type 2  POST base/platform/pjoin.php           code, token, name, lan, ctr, version, uid, channel
//   type 3  POST base/platform/pmapping.php        id, code, token (of the platform being linked)
//   type 4  POST base/platform/pmapping_select.php select_id, key1, key2
//   type 5  POST base/cscenter/cs_submit.php       category, email1, email2, title, content, id, se, lan
//
// A POST body is WebCipher::EncodeBody of the pairs joined by "||" with the web parameter key.
// Integers are written in decimal, texts as they are; the version name in the GET's query is
// percent-escaped.
//
// Failures are answered as failed replies of the request's type, never in the call that asked
// (the caller may hold a lock it would take again): a value holding "|", an endpoint whose address is
// not https, or a web parameter key that is not 20 characters sends nothing and is answered on the
// next frame. Transport failures and unsuccessful statuses arrive with the HTTP client's error text.
// An unknown endpoint name sends nothing and answers nothing.
//
// Each request carries its own time-out (GetRequestTimeout), independent of the HTTP client's.
// GL thread only.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>

#include "Common/Classes/Network/WebCipher.h"
#include "Common/Classes/Network/WebProtocol.h"
#include "Engine/Base/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// Receives the web replies (the message manager).
class IWebResponseDelegate {
public:
    virtual ~IWebResponseDelegate() = default;
    // httpType: the request's HTTPProtocol::Type; text: the reply body, or the error text when failed.
    virtual void OnHttpResponse(int httpType, std::string text, bool failed) = 0;
};

// Supplies the values of a request when it is built (platform layer, device information, texts,
// account).
class IWebParameterSource {
public:
    virtual ~IWebParameterSource() = default;
    virtual WebRequestParameters GetWebRequestParameters() = 0;
};

// Takes the HTTP client's completion and reports it to the delegate.
class HttpResponseMessenger : public engine::Ref {
public:
    static HttpResponseMessenger* create();
    void SetDelegate(IWebResponseDelegate* delegate) { m_delegate = delegate; }
    IWebResponseDelegate* GetDelegate() const { return m_delegate; }
    // Reads the tag as the request's type; the body when the response succeeded, else the error text.
    void OnHttpResponse(engine::HttpClient* client, engine::HttpResponse* response);

private:
    HttpResponseMessenger() = default;
    IWebResponseDelegate* m_delegate = nullptr;
};

class WebClient : private IWebResponseDelegate {
public:
    static constexpr double kDefaultRequestTimeout = 45.0;
    static constexpr std::size_t kParameterKeyLength = 20;
    static constexpr const char* kFailureKey = "web_client_failures";

    WebClient();
    ~WebClient() override;
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Where replies go and where request values come from (neither owned).
    void Initalize(IWebResponseDelegate* delegate, IWebParameterSource* parameters);

    void AddHttpClient(const std::string& name, const std::string& url);
    void RemoveHttpClient(const std::string& name);
    bool HasHttpClient(const std::string& name) const { return m_endpoints.count(name) != 0; }
    // The URL registered under a name ("" when none).
    std::string GetHttpClientUrl(const std::string& name) const;

    // Builds and sends the request of the type to the endpoint's URL + "/" + path (see above).
    void Request(const std::string& name, const std::string& path, int type);

    // "a=" + Base64 of the text XORed with the deployment's web parameter key.
    static std::string DataEncrypt(const std::string& text);
    // The pairs of a POST type (1-5) from the given values, in the order the server reads them; empty
    // for other types.
    static WebCipher::Pairs MakeParameters(int type, const WebRequestParameters& values);

    void SetRequestTimeout(double seconds) { m_requestTimeout = seconds; }
    double GetRequestTimeout() const { return m_requestTimeout; }

    // Requests sent and not yet answered, and failures waiting for the next frame.
    int GetInFlightCount() const { return m_inFlight; }
    std::size_t GetPendingFailureCount() const { return m_failures.size(); }

private:
    void Fail(int type, const std::string& reason);
    void DeliverFailures();
    // The messenger's report: counts the request as answered and passes it on.
    void OnHttpResponse(int httpType, std::string text, bool failed) override;

    std::map<std::string, std::string> m_endpoints;
    HttpResponseMessenger* m_messenger = nullptr;  // retained; every request retains it while in flight
    IWebResponseDelegate* m_delegate = nullptr;
    IWebParameterSource* m_parameters = nullptr;
    double m_requestTimeout = kDefaultRequestTimeout;
    int m_inFlight = 0;
    std::deque<std::pair<int, std::string>> m_failures;
};
