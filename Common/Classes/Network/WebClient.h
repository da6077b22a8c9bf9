// The web requests: the endpoint table, the six requests of the web server and their replies.
//
// WebClient is the web half of the network layer. The endpoint "HTTP" -> the web base URL is registered
// when the message manager initialises, and requests are asked for by HTTPProtocol::Type with the
// path of the message manager's protocol table; every reply comes back through the delegate's
// OnHttpResponse(type, text, failed) on the GL thread (the reply body, or the reason of the failure).
// The delegate is the network layer's INetworkDelegate (the message manager), which queues replies
// as notifications 4 and 5.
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
// The endpoint table stays with the network layer (NetworkManager::AddHttpClient); its Request(name,
// path, type) looks the name up and hands the URL to Send. An unknown name sends and answers nothing.
//
// Each request carries its own time-out (GetRequestTimeout), independent of the HTTP client's, and a
// reply may bring at most kMaxReplySize bytes (counted after decoding; a larger one fails at once).
// GL thread only.
#pragma once

#include <deque>
#include <string>
#include <utility>

#include "Common/Classes/Network/NetworkDefinitions.h"
#include "Common/Classes/Network/WebCipher.h"
#include "Common/Classes/Network/WebProtocol.h"
#include "Engine/Base/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class WebClient;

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
    // Where the messenger reports: the web client that owns it.
    void SetClient(WebClient* client) { m_client = client; }
    // Reads the tag as the request's type; the body when the response succeeded, else the error text.
    void OnHttpResponse(engine::HttpClient* client, engine::HttpResponse* response);

private:
    HttpResponseMessenger() = default;
    WebClient* m_client = nullptr;
};

class WebClient {
public:
    static constexpr double kDefaultRequestTimeout = 45.0;
    // The web server's replies are short JSON texts.
    static constexpr std::size_t kMaxReplySize = 256u << 10;
    static constexpr std::size_t kParameterKeyLength = 20;
    static constexpr const char* kFailureKey = "web_client_failures";

    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Where replies go and where request values come from (neither owned). Replies of requests in flight
    // and failures not yet delivered go to the delegate in force when they arrive (none when null).
    void Initalize(INetworkDelegate* delegate, IWebParameterSource* parameters);

    // Builds and sends the request of the type to baseUrl + "/" + path (see above). An empty base URL
    // (an endpoint name the caller does not know) sends and answers nothing.
    void Send(const std::string& baseUrl, const std::string& path, int type);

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
    friend class HttpResponseMessenger;
    // The messenger's report: counts the request as answered and passes it on.
    void OnHttpResponse(int httpType, std::string text, bool failed);

    // Made with the first request and retained; every request retains it while in flight.
    HttpResponseMessenger* m_messenger = nullptr;
    INetworkDelegate* m_delegate = nullptr;
    IWebParameterSource* m_parameters = nullptr;
    double m_requestTimeout = kDefaultRequestTimeout;
    int m_inFlight = 0;
    std::deque<std::pair<int, std::string>> m_failures;
};
