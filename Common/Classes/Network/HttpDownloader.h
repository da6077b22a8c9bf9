// The HTTP downloader: fetches one URL with the engine's HTTP client and announces the result under a
// notification name that the caller chooses, with the downloader as the notification's object.
//
//     HttpDownloader* d = HttpDownloader::SharedInstance();
//     d->Initialize();
//     d->SetURL(url);
//     d->SetNotifyTag("request_res_ver");
//     d->StartDownload();
//     ... the observer of "request_res_ver" reads d->GetResponseData() while the post is delivered.
//
// The downloader writes no file: it hands the received bytes and the caller's bookkeeping (target
// path, relative path, expected MD5) to the observer. A failed transfer still posts, with succeeded
// false and the HTTP client's error text; nothing is retried here.
//
// Each download keeps the settings it was started with: a second StartDownload while one is in flight
// does not change what the first one posts (its tag, paths and digest), and every post fills the
// response record from its own download's settings just before it is delivered. The received bytes
// are valid only while the notification is delivered.
//
// Every download carries its own time-out (kReadTimeout unless SetTimeout says otherwise), its own
// low-speed abort (the deployment's "downloadLowSpeedBytes" a second for "downloadLowSpeedSeconds": a
// stalled server ends the download) and its own size limit (kDefaultMaxSize unless SetMaxSize says
// otherwise, counted after decoding: a reply past it fails at once); the HTTP client's own settings, and
// so any later request, are left as they are. Only https:// addresses are fetched, redirects included;
// any other is answered as a failure on the next frame.
//
// GL thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "Engine/Base/Ref.h"

namespace engine {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace engine

struct _RESPONSE_DATA {
    bool succeeded = false;
    std::string relativePath;
    std::string targetFilePath;
    std::string md5;
    const char* data = nullptr;  // the response's bytes, valid only while the notification is delivered
    std::size_t length = 0;
    std::string errorText;
};

class HttpDownloader : public engine::Ref {
public:
    static constexpr double kReadTimeout = 3600.0;
    // What a download keeps unless told otherwise: enough for a list or a page, never a patch archive.
    static constexpr std::size_t kDefaultMaxSize = 1u << 20;

    // The shared downloader, created on first use.
    static HttpDownloader* SharedInstance();
    // Releases the shared downloader (application shutdown); downloads in flight keep it alive until
    // their completion.
    static void DestroyInstance();

    // Releases the request still held, empties URL, paths and digest, zeroes the counters and puts the
    // time-out and the size limit back to their defaults. The notify tag is kept.
    virtual void Initialize();
    virtual void Destroy() {}

    void SetURL(const std::string& url) { m_url = url; }
    void SetTargetFilePath(const std::string& path) { m_targetFilePath = path; }
    void SetRelativePath(const std::string& path) { m_relativePath = path; }
    void SetNotifyTag(const std::string& name) { m_notifyTag = name; }
    void SetMd5(const std::string& hex) { m_md5 = hex; }
    // The time-out of the next download in seconds (0: kReadTimeout).
    void SetTimeout(double seconds) { m_timeout = seconds > 0 ? seconds : kReadTimeout; }
    // The most bytes the next download may bring (0: kDefaultMaxSize).
    void SetMaxSize(std::size_t bytes) { m_maxSize = bytes > 0 ? bytes : kDefaultMaxSize; }
    double GetTimeout() const { return m_timeout; }
    std::size_t GetMaxSize() const { return m_maxSize; }

    const std::string& GetURL() const { return m_url; }
    const std::string& GetTargetFilePath() const { return m_targetFilePath; }
    const std::string& GetRelativePath() const { return m_relativePath; }
    const std::string& GetNotifyTag() const { return m_notifyTag; }
    const std::string& GetMd5() const { return m_md5; }

    // Sends a GET of the URL tagged with RequestTag(). Returns 0; -1 when the URL is refused (the
    // failure is still posted, on the next frame).
    int StartDownload();
    // The request of the download started last while it is in flight (null after Initialize and once
    // it completed).
    engine::HttpRequest* GetRequest() const { return m_request; }
    // Downloads started and not yet posted.
    std::size_t GetInFlightCount() const { return m_inFlight.size(); }

    // Fills the response record from the response and its download's settings, then posts the
    // download's notification with this downloader as the object.
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    const _RESPONSE_DATA& GetResponseData() const { return m_response; }

    // The request tag: the relative path when it is not empty, else the file name of the target path.
    static std::string RequestTag(const std::string& relativePath, const std::string& targetFilePath);
    // The last non-empty piece of the path split at "/"; "" for an empty path.
    static std::string getFileName(const std::string& path);

private:
    struct Settings {
        std::string url;
        std::string targetFilePath;
        std::string relativePath;
        std::string notifyTag;
        std::string md5;
    };

    HttpDownloader() = default;
    ~HttpDownloader() override;
    void Post(const Settings& settings, bool succeeded, const char* data, std::size_t length,
              const std::string& error);
    void PostRefused();

    static constexpr const char* kRefusedKey = "http_downloader_refused";

    engine::HttpRequest* m_request = nullptr;  // retained
    _RESPONSE_DATA m_response;
    std::string m_url;
    std::string m_targetFilePath;
    std::string m_relativePath;
    std::string m_notifyTag;
    std::string m_md5;
    double m_timeout = kReadTimeout;
    std::size_t m_maxSize = kDefaultMaxSize;
    int m_count = 0;
    int m_total = 0;
    std::map<const engine::HttpRequest*, Settings> m_inFlight;
    std::deque<Settings> m_refused;  // refused downloads, posted on the next frame
};
