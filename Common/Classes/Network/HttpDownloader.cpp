/*
 * Fetches https addresses and hands each outcome to observers as a notification with this object
 * attached. StartDownload copies the current settings and files them under the new request,
 * onHttpRequestCompleted finds them again by that request, and Post loads them into the one shared
 * response record and announces it. A refused address takes a second path: it waits in a queue
 * that a scheduled call empties into the same Post. Setters and Initialize therefore shape only
 * downloads started afterwards.
 */
#include "Common/Classes/Network/HttpDownloader.h"

#include "Common/Classes/Network/WebProtocol.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Thread.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Scene/Director.h"

namespace {
HttpDownloader* g_sharedDownloader = nullptr;
}

HttpDownloader* HttpDownloader::SharedInstance() {
    ENGINE_ASSERT_GL_THREAD();
    if (g_sharedDownloader == nullptr) g_sharedDownloader = new HttpDownloader();
    return g_sharedDownloader;
}

void HttpDownloader::DestroyInstance() {
    ENGINE_ASSERT_GL_THREAD();
    if (g_sharedDownloader == nullptr) return;
    g_sharedDownloader->Destroy();
    // The request held names the downloader as its callback's target: let go of it first.
    engine::safeRelease(g_sharedDownloader->m_request);
    engine::safeRelease(g_sharedDownloader);
}

HttpDownloader::~HttpDownloader() {
    // The scheduled call captures this object, so it has to be withdrawn before the object is
    // gone.
    engine::Director::getInstance().getScheduler().unschedule(kRefusedKey, this);
    engine::safeRelease(m_request);
}

// m_inFlight and m_refused are left alone, so downloads started earlier still post with their own
// settings.
void HttpDownloader::Initialize() {
    engine::safeRelease(m_request);
    m_relativePath.clear();
    m_url.clear();
    m_targetFilePath.clear();
    m_md5.clear();
    m_timeout = kReadTimeout;
    m_maxSize = kDefaultMaxSize;
    m_count = 0;
    m_total = 0;
}

std::string HttpDownloader::getFileName(const std::string& path) {
    std::string last;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        // Empty pieces do not replace the last one found: "a/b/" gives "a", then "b", then an
        // empty piece at position 4, so the answer is "b".
        if (end > start) last = path.substr(start, end - start);
        start = end + 1;
    }
    return last;
}

std::string HttpDownloader::RequestTag(const std::string& relativePath, const std::string& targetFilePath) {
    return relativePath.empty() ? getFileName(targetFilePath) : relativePath;
}

int HttpDownloader::StartDownload() {
    ENGINE_ASSERT_GL_THREAD();
    Settings settings{m_url, m_targetFilePath, m_relativePath, m_notifyTag, m_md5};
    if (!WebUrls::IsSecureUrl(m_url)) {
        engine::logWarning("HttpDownloader: refused a download that is not over https");
        // Queued instead of posted here, so that the caller's observer does not run inside
        // StartDownload.
        m_refused.push_back(std::move(settings));
        auto& scheduler = engine::Director::getInstance().getScheduler();
        // One scheduled call serves all refusals queued before it runs.
        if (!scheduler.isScheduled(kRefusedKey, this))
            scheduler.schedule([this](float) { PostRefused(); }, this, kRefusedKey, 0.0f, 0, 0.0f, false);
        return -1;
    }
    auto* request = engine::HttpRequest::create();
    request->setUrl(m_url);
    request->setRequestType(engine::HttpRequest::Type::Get);
    request->setTag(RequestTag(m_relativePath, m_targetFilePath));
    request->setTimeout(m_timeout);
    request->setMaxResponseSize(m_maxSize);
    const DeploymentConfig& config = DeploymentConfig::Current();
    request->setLowSpeedLimit(config.downloadLowSpeedBytes, config.downloadLowSpeedSeconds);
    request->setResponseCallback(this, &HttpDownloader::onHttpRequestCompleted);
    engine::safeAssign(m_request, request);
    // Filed before the send, so that the completion finds its settings however early it comes.
    m_inFlight[request] = std::move(settings);
    WebUrls::ApplyTrustedCertificates();
    engine::HttpClient::getInstance()->send(request);
    return 0;
}

void HttpDownloader::onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response) {
    ENGINE_ASSERT_GL_THREAD();
    if (response == nullptr) return;
    // These current settings are used only when the request has no entry in m_inFlight.
    Settings settings{m_url, m_targetFilePath, m_relativePath, m_notifyTag, m_md5};
    auto it = m_inFlight.find(response->getHttpRequest());
    if (it != m_inFlight.end()) {
        settings = std::move(it->second);
        m_inFlight.erase(it);
    }
    // The request is done (the client holds it until this call returns); holding it longer would keep
    // this downloader alive through the request's hold on its callback target.
    if (m_request == response->getHttpRequest()) engine::safeRelease(m_request);
    const std::vector<char>& data = response->getResponseData();
    // Keeps this downloader alive while its observers run, whatever they release.
    retain();
    Post(settings, response->isSucceed(), data.empty() ? nullptr : data.data(), data.size(),
         response->getErrorBuffer());
    release();
}

void HttpDownloader::PostRefused() {
    // Unscheduled first, so that an observer whose own new download is refused during these posts
    // can schedule a fresh call.
    engine::Director::getInstance().getScheduler().unschedule(kRefusedKey, this);
    std::deque<Settings> refused;
    // Posting from a local queue keeps the loop below valid when an observer's refused download
    // adds to m_refused.
    refused.swap(m_refused);
    retain();
    for (const Settings& settings : refused)
        Post(settings, false, nullptr, 0, "refused: not an https address");
    release();
}

void HttpDownloader::Post(const Settings& settings, bool succeeded, const char* data, std::size_t length,
                          const std::string& error) {
    m_response.succeeded = succeeded;
    m_response.relativePath = settings.relativePath;
    m_response.targetFilePath = settings.targetFilePath;
    m_response.md5 = settings.md5;
    m_response.data = data;
    m_response.length = length;
    m_response.errorText = error;
    engine::NotificationCenter::getInstance().postNotification(settings.notifyTag, this);
    // The bytes belong to the response, so the pointer is dropped once the observers have run; the
    // strings stay readable until the next post.
    m_response.data = nullptr;
    m_response.length = 0;
}
