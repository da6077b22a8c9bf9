/*
 * Builds the web requests, hands them to the engine's HTTP client and brings their outcomes to one
 * delegate. Send chooses method, query and body by the request's type and attaches the type as a
 * text tag, which HttpResponseMessenger turns back into a number when the response arrives. The
 * messenger stands between the HTTP client and WebClient so that a late response finds a cleared
 * pointer instead of a destroyed object. Requests refused before sending go through Fail into a
 * queue that a scheduled task empties. The counter and the queue have no lock and rely on
 * everything running on the GL thread.
 */
#include "Common/Classes/Network/WebClient.h"

#include <cstdlib>

#include "Common/Classes/Util/DeploymentConfig.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Scene/Director.h"

// The new object is autoreleased, so whoever keeps it must retain it, as Send does.
HttpResponseMessenger* HttpResponseMessenger::create() {
    auto* messenger = new HttpResponseMessenger();
    messenger->autorelease();
    return messenger;
}

void HttpResponseMessenger::OnHttpResponse(engine::HttpClient* client, engine::HttpResponse* response) {
    ENGINE_ASSERT_GL_THREAD();
    if (response == nullptr) return;
    const std::string& tag = response->getTag();
    char* end = nullptr;
    const long parsed = std::strtol(tag.c_str(), &end, 10);
    int type = -1;
    // The whole tag must be a number from 0 to 999: "3" gives type 3, while an empty tag or "3x"
    // leaves -1. The reply is passed on even then, so that the request still leaves the in-flight
    // count.
    if (!tag.empty() && end != nullptr && *end == '\0' && parsed >= 0 && parsed < 1000) {
        type = static_cast<int>(parsed);
    } else {
        engine::logWarning("HttpResponseMessenger: a web reply without a request type");
    }
    const bool succeeded = response->isSucceed();
    std::string text =
        succeeded ? response->getResponseDataString() : std::string(response->getErrorBuffer());
    if (m_client != nullptr) m_client->OnHttpResponse(type, std::move(text), !succeeded);
}

WebClient::WebClient() = default;

WebClient::~WebClient() {
    // The scheduled task captures this and must not outlive it. Fail schedules the task whenever
    // it queues something and DeliverFailures empties the queue, so an empty queue means that no
    // task is waiting.
    if (!m_failures.empty()) engine::Director::getInstance().getScheduler().unschedule(kFailureKey, this);
    // Requests still in flight hold the messenger; they must not report to a client that is gone.
    if (m_messenger != nullptr) m_messenger->SetClient(nullptr);
    engine::safeRelease(m_messenger);
}

void WebClient::Initalize(INetworkDelegate* delegate, IWebParameterSource* parameters) {
    m_delegate = delegate;
    m_parameters = parameters;
}

// The key is looked up on each call. Its length is not checked here; Send does that before it
// calls.
std::string WebClient::DataEncrypt(const std::string& text) {
    return WebCipher::EncodeBody(text, DeploymentConfig::Current().webParameterKey);
}

// Depends on nothing but its arguments. A value that is not filled in still gets its pair, for
// example "uid=", so the number and order of the pairs stay fixed for a type.
WebCipher::Pairs WebClient::MakeParameters(int type, const WebRequestParameters& v) {
    using std::to_string;
    switch (type) {
        case HTTPProtocol::PlatformLogin:
            return {{"code", to_string(v.platformKind)},
                    {"token", v.accessToken},
                    {"version", v.versionName},
                    {"uid", v.u8UserId},
                    {"channel", v.u8Channel}};
        case HTTPProtocol::PlatformJoin:
            return {{"code", to_string(v.platformKind)},
                    {"token", v.accessToken},
                    {"name", v.nickname},
                    {"lan", v.languageCode},
                    {"ctr", v.countryCode},
                    {"version", v.versionName},
                    {"uid", v.u8UserId},
                    {"channel", v.u8Channel}};
        case HTTPProtocol::PlatformMapping:
            return {
                {"id", to_string(v.userId)}, {"code", to_string(v.linkingKind)}, {"token", v.linkingToken}};
        case HTTPProtocol::PlatformMappingSelect:
            return {
                {"select_id", to_string(v.linkingChoice)}, {"key1", v.changeKey1}, {"key2", v.changeKey2}};
        case HTTPProtocol::CustomerCenter: {
            const _POST_TO_CUSTOMER_CENTER_DATA& cs = v.customerCenter;
            return {{"category", to_string(cs.category)},
                    {"email1", cs.email1},
                    {"email2", cs.email2},
                    {"title", cs.title},
                    {"content", cs.content},
                    {"id", cs.id},
                    {"se", cs.se},
                    {"lan", cs.language}};
        }
        default:
            return {};
    }
}

void WebClient::Send(const std::string& baseUrl, const std::string& path, int type) {
    ENGINE_ASSERT_GL_THREAD();
    if (baseUrl.empty()) return;
    std::string url = baseUrl + "/" + path;
    // Tested before the parameter source is asked, so no token is even fetched for a refused
    // address.
    if (!WebUrls::IsSecureUrl(url)) {
        Fail(type, "refused: the web server's address is not https");
        return;
    }
    // Without a parameter source the request is built from the defaults of WebRequestParameters.
    WebRequestParameters values;
    if (m_parameters != nullptr) values = m_parameters->GetWebRequestParameters();

    auto* request = engine::HttpRequest::create();
    // There are three shapes of request: the lobby query is a GET with its values in the URL, the
    // types after it and below Count are POSTs with an enciphered body, and any other number is a
    // plain GET of the path.
    if (type == HTTPProtocol::LobbyServerInfo) {
        url += "?os=1&version=" + WebUrls::EscapeQueryValue(values.versionName);
        request->setRequestType(engine::HttpRequest::Type::Get);
    } else if (type > HTTPProtocol::LobbyServerInfo && type < HTTPProtocol::Count) {
        const WebCipher::Pairs pairs = MakeParameters(type, values);
        if (!WebCipher::ValuesAreJoinable(pairs)) {
            Fail(type, "refused: a parameter holds the character '|'");
            return;
        }
        // Xor returns the text unchanged for an empty key, so without this test a deployment
        // lacking the key would send the parameters merely Base64-encoded.
        if (DeploymentConfig::Current().webParameterKey.size() != kParameterKeyLength) {
            engine::logError("WebClient: the deployment's web parameter key is not %zu characters",
                             kParameterKeyLength);
            Fail(type, "refused: no valid web parameter key");
            return;
        }
        const std::string body = DataEncrypt(WebCipher::JoinPairs(pairs));
        request->setRequestType(engine::HttpRequest::Type::Post);
        request->setRequestData(body);
    } else {
        request->setRequestType(engine::HttpRequest::Type::Get);
    }
    request->setUrl(url);
    request->setTag(std::to_string(type));
    request->setTimeout(m_requestTimeout);
    request->setMaxResponseSize(kMaxReplySize);
    // One messenger serves all requests of this client. The retain outlasts the autorelease from
    // create() and is given back in the destructor.
    if (m_messenger == nullptr) {
        m_messenger = HttpResponseMessenger::create();
        m_messenger->retain();
        m_messenger->SetClient(this);
    }
    request->setResponseCallback(m_messenger, &HttpResponseMessenger::OnHttpResponse);
    WebUrls::ApplyTrustedCertificates();
    // Counted before the hand-over, so that a completion can never find its own request uncounted.
    ++m_inFlight;
    engine::HttpClient::getInstance()->send(request);
}

void WebClient::Fail(int type, const std::string& reason) {
    engine::logWarning("WebClient: request %d not sent: %s", type, reason.c_str());
    m_failures.emplace_back(type, reason);
    auto& scheduler = engine::Director::getInstance().getScheduler();
    // One task serves all failures waiting for a frame: of three refusals in a row, the first
    // schedules it and the other two only join the queue.
    if (!scheduler.isScheduled(kFailureKey, this))
        scheduler.schedule([this](float) { DeliverFailures(); }, this, kFailureKey, 0.0f, 0, 0.0f, false);
}

void WebClient::DeliverFailures() {
    // A failure reported from inside a delivery schedules the next round itself.
    engine::Director::getInstance().getScheduler().unschedule(kFailureKey, this);
    std::deque<std::pair<int, std::string>> failures;
    // Emptying the member first lets a delegate call Send from inside the loop: a new failure goes
    // into m_failures and waits for the next round, while the deque being walked stays unchanged.
    failures.swap(m_failures);
    for (auto& failure : failures) {
        // The delegate is read again for each failure, since a callback may replace it through
        // Initalize. m_inFlight is left alone because refused requests were never counted.
        if (m_delegate != nullptr) m_delegate->OnHttpResponse(failure.first, std::move(failure.second), true);
    }
}

void WebClient::OnHttpResponse(int httpType, std::string text, bool failed) {
    // Lowered before the delegate runs, so a delegate that sends the next request from its
    // callback sees the count go from 1 to 0 and back to 1.
    if (m_inFlight > 0) --m_inFlight;
    if (m_delegate != nullptr) m_delegate->OnHttpResponse(httpType, std::move(text), failed);
}
