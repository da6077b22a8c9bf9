#include "Engine/Network/HttpClient.h"

#include <curl/curl.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Scene/Director.h"

namespace engine {

// What the worker needs of a request, copied on the GL thread when it is sent.
struct HttpClient::Job {
    HttpRequest* request = nullptr;  // opaque on the worker: only carried back to the GL thread
    std::uint64_t sequence = 0;      // the order of sending
    std::string url;
    HttpRequest::Type type = HttpRequest::Type::Get;
    std::vector<std::string> headers;
    std::vector<char> body;
    long timeoutMs = 0;
    long connectTimeoutMs = 0;
    std::size_t maxResponseSize = 0;
    long lowSpeedBytes = 0;
    long lowSpeedSeconds = 0;
    std::string caFile;
    std::shared_ptr<HttpTransferProgress> progress;
};

struct HttpClient::Result {
    HttpRequest* request = nullptr;
    std::uint64_t sequence = 0;
    bool succeed = false;
    long code = 0;
    std::vector<char> data;
    std::string header;
    std::string error;
};

// One transfer under way on the worker: its easy handle and what the handle writes into.
struct HttpClient::Transfer {
    std::unique_ptr<Job> job;
    std::unique_ptr<Result> result;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    bool overLimit = false;        // the body went past the job's limit: the transfer was stopped
    bool headerOverLimit = false;  // so did the header block

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {

HttpClient* instance = nullptr;

// The header block a response may have.
constexpr std::size_t kMaxHeaderBytes = 256u << 10;

long toMilliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    double ms = std::ceil(seconds * 1000.0);
    return ms > 2147483647.0 ? 2147483647L : static_cast<long>(ms);
}

}  // namespace

// Worker thread. The body as the library decodes it; a piece that would take it past the limit stops the
// transfer (a count short of the piece makes the library end it with a write error).
std::size_t HttpClient::appendBody(char* data, std::size_t size, std::size_t count, void* transfer) {
    Transfer& t = *static_cast<Transfer*>(transfer);
    std::vector<char>& body = t.result->data;
    const std::size_t n = size * count;
    if (n > t.job->maxResponseSize || body.size() > t.job->maxResponseSize - n) {
        t.overLimit = true;
        return n == 0 ? 1 : 0;
    }
    body.insert(body.end(), data, data + n);
    return n;
}

// Worker thread. A new status line starts a new header block (after a redirect or a 100 Continue); a
// block past kMaxHeaderBytes stops the transfer.
std::size_t HttpClient::appendHeader(char* data, std::size_t size, std::size_t count, void* transfer) {
    Transfer& t = *static_cast<Transfer*>(transfer);
    std::string& header = t.result->header;
    const std::size_t n = size * count;
    if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) header.clear();
    if (n > kMaxHeaderBytes - header.size()) {
        t.headerOverLimit = true;
        return 0;
    }
    header.append(data, n);
    return n;
}

HttpClient* HttpClient::getInstance() {
    ENGINE_ASSERT_GL_THREAD();
    if (!instance) instance = new HttpClient();
    return instance;
}

void HttpClient::destroyInstance() {
    ENGINE_ASSERT_GL_THREAD();
    delete instance;
    instance = nullptr;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    if (!multi_) logError("HttpClient: cannot create the transfer set; every request will fail");
    frameHandler_ = Director::getInstance().addFrameStartHandler([this] { dispatchCompletions(); });
    worker_ = std::thread([this] { workerLoop(); });
}

HttpClient::~HttpClient() {
    *alive_ = false;
    Director::getInstance().removeHandler(frameHandler_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    // Nothing is delivered any more: drop what is left, on the GL thread where the references live.
    for (auto& job : jobs_)
        job->request->release();
    for (auto& result : completions_)
        result->request->release();
    jobs_.clear();
    completions_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    curl_global_cleanup();
}

void HttpClient::send(HttpRequest* request) {
    ENGINE_ASSERT_GL_THREAD();
    if (!request) return;
    request->retain();
    auto job = std::make_unique<Job>();
    job->request = request;
    job->sequence = sent_++;
    job->url = request->getUrl();
    job->type = request->getRequestType();
    job->headers = request->getHeaders();
    job->body = request->getRequestData();
    job->timeoutMs = toMilliseconds(request->getTimeout() > 0 ? request->getTimeout() : readTimeout_);
    job->connectTimeoutMs = toMilliseconds(connectTimeout_);
    job->maxResponseSize =
        request->getMaxResponseSize() > 0 ? request->getMaxResponseSize() : maxResponseSize_;
    const bool ownLowSpeed = request->getLowSpeedBytes() > 0 && request->getLowSpeedSeconds() > 0;
    job->lowSpeedBytes = ownLowSpeed ? request->getLowSpeedBytes() : lowSpeedBytes_;
    job->lowSpeedSeconds = ownLowSpeed ? request->getLowSpeedSeconds() : lowSpeedSeconds_;
    job->caFile = caFile_;
    job->progress = request->progress_;
    job->progress->received = 0;
    job->progress->expected = 0;
    ++pending_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

std::size_t HttpClient::getReadyCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return completions_.size();
}

void HttpClient::dispatchCompletions() {
    ENGINE_ASSERT_GL_THREAD();
    std::vector<std::unique_ptr<Result>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (completions_.empty()) return;
        ready.reserve(completions_.size());
        for (auto& result : completions_)
            ready.push_back(std::move(result));
        completions_.clear();
    }
    // The frame's order is the order of sending, whichever transfer finished first.
    std::sort(ready.begin(), ready.end(),
              [](const std::unique_ptr<Result>& a, const std::unique_ptr<Result>& b) {
                  return a->sequence < b->sequence;
              });
    // A callback may destroy the client (destroyInstance): the destructor clears the flag this dispatch
    // shares, and what is left of the batch is dropped without callbacks, as destroyInstance promises,
    // touching nothing of the client.
    const std::shared_ptr<bool> alive = alive_;
    for (std::unique_ptr<Result>& result : ready) {
        if (!*alive) {
            result->request->release();
            continue;
        }
        HttpRequest* request = result->request;
        HttpResponse* response = new HttpResponse(request);
        response->setSucceed(result->succeed);
        response->setResponseCode(result->code);
        response->setResponseData(std::move(result->data));
        response->setResponseHeader(std::move(result->header));
        response->setErrorBuffer(std::move(result->error));
        --pending_;
        HttpResponseCallback callback = request->getResponseCallback();
        if (callback) callback(this, response);
        response->release();
        request->release();  // the hold taken by send()
    }
}

// Worker thread.
void HttpClient::workerLoop() {
    // The transfers run without signals: a peer that hangs up during a TLS write must give an
    // error, not SIGPIPE.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    if (isGLThread()) logAssert("HttpClient: the worker runs on the GL thread");

    CURLM* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Transfer>> transfers;
    while (true) {
        std::vector<std::unique_ptr<Job>> starting;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
            while (!jobs_.empty() && transfers.size() + starting.size() < kMaxTransfers) {
                starting.push_back(std::move(jobs_.front()));
                jobs_.pop_front();
            }
        }
        for (std::unique_ptr<Job>& job : starting)
            start(std::move(job), transfers);
        running_ = transfers.size();
        if (!multi) {
            // Nothing can run: every request has been answered as failed by start(); wait for more.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(
                transfers.begin(), transfers.end(),
                [&](const std::unique_ptr<Transfer>& t) { return t->easy == message->easy_handle; });
            if (it == transfers.end()) continue;
            std::unique_ptr<Result> result = finish(**it, message->data.result);
            transfers.erase(it);
            std::lock_guard<std::mutex> lock(mutex_);
            completions_.push_back(std::move(result));
        }
        running_ = transfers.size();
        // Until a socket is ready, a transfer's time-out is due, or send() or the destructor wakes it.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    // Stopping: the transfers under way are aborted; the destructor releases their requests on the GL
    // thread.
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::unique_ptr<Transfer>& transfer : transfers) {
        curl_multi_remove_handle(multi, transfer->easy);
        jobs_.push_front(std::move(transfer->job));
    }
    transfers.clear();
    running_ = 0;
}

// Worker thread.
int HttpClient::progressCallback(void* transfer, std::int64_t dlTotal, std::int64_t dlNow, std::int64_t,
                                 std::int64_t) {
    HttpTransferProgress& progress = *static_cast<Transfer*>(transfer)->job->progress;
    progress.received = dlNow;
    progress.expected = dlTotal;
    return 0;
}

// Worker thread. Adds the job's transfer to the set; a transfer that cannot even be made is answered as
// failed at once (false).
bool HttpClient::start(std::unique_ptr<Job> job, std::vector<std::unique_ptr<Transfer>>& transfers) {
    auto transfer = std::make_unique<Transfer>();
    transfer->result = std::make_unique<Result>();
    transfer->result->request = job->request;
    transfer->result->sequence = job->sequence;
    transfer->job = std::move(job);
    Job& j = *transfer->job;
    CURLM* multi = static_cast<CURLM*>(multi_);
    CURL* curl = multi ? curl_easy_init() : nullptr;
    if (!curl) {
        transfer->result->error = "cannot create a transfer";
        std::lock_guard<std::mutex> lock(mutex_);
        completions_.push_back(std::move(transfer->result));
        return false;
    }
    transfer->easy = curl;
    for (const std::string& h : j.headers)
        transfer->headers = curl_slist_append(transfer->headers, h.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, j.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves https, whatever the first address was.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!j.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, j.caFile.c_str());
    if (j.timeoutMs > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, j.timeoutMs);
    if (j.connectTimeoutMs > 0) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, j.connectTimeoutMs);
    if (j.lowSpeedBytes > 0 && j.lowSpeedSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, j.lowSpeedBytes);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, j.lowSpeedSeconds);
    }
    // An announced length past the limit fails before any of the body is taken.
    if (j.maxResponseSize < static_cast<std::size_t>(INT64_MAX))
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(j.maxResponseSize));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // whatever the library can decode
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpClient::appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HttpClient::appendHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progressCallback);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, transfer.get());
    if (j.type == HttpRequest::Type::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // An empty body must still be a valid pointer, or the library would read the body elsewhere.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, j.body.empty() ? "" : j.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(j.body.size()));
    }

    const CURLMcode added = curl_multi_add_handle(multi, curl);
    if (added != CURLM_OK) {
        transfer->result->error = std::string("cannot start the transfer: ") + curl_multi_strerror(added);
        std::lock_guard<std::mutex> lock(mutex_);
        completions_.push_back(std::move(transfer->result));
        return false;
    }
    transfers.push_back(std::move(transfer));
    return true;
}

// Worker thread. The result of a transfer that ended with code; takes the transfer out of the set.
std::unique_ptr<HttpClient::Result> HttpClient::finish(Transfer& transfer, int code) {
    Result& result = *transfer.result;
    const CURLcode rc = static_cast<CURLcode>(code);
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.code);
    if (transfer.overLimit || rc == CURLE_FILESIZE_EXCEEDED) {
        result.error = "the reply is larger than its limit of " +
                       std::to_string(transfer.job->maxResponseSize) + " bytes";
        result.succeed = false;
        result.data.clear();
        result.data.shrink_to_fit();
    } else if (transfer.headerOverLimit) {
        result.error = "the reply's headers are larger than " + std::to_string(kMaxHeaderBytes) + " bytes";
        result.succeed = false;
    } else if (rc == CURLE_UNSUPPORTED_PROTOCOL && result.code >= 300 && result.code <= 399) {
        result.error = "refused a redirect to an address that is not https";
        result.succeed = false;
    } else if (rc == CURLE_TOO_MANY_REDIRECTS) {
        result.error = "more than " + std::to_string(kMaxRedirects) + " redirects";
        result.succeed = false;
    } else if (rc == CURLE_OPERATION_TIMEDOUT && transfer.job->lowSpeedBytes > 0 &&
               std::string(transfer.errorBuffer).find("too slow") != std::string::npos) {
        result.error = "the transfer stalled: slower than " + std::to_string(transfer.job->lowSpeedBytes) +
                       " bytes a second for " + std::to_string(transfer.job->lowSpeedSeconds) + " s";
        result.succeed = false;
    } else if (rc != CURLE_OK) {
        result.error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(rc);
        result.succeed = false;
    } else if (result.code < 200 || result.code > 299) {
        result.error = "HTTP status " + std::to_string(result.code);
        result.succeed = false;
    } else {
        result.succeed = true;
    }
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
    return std::move(transfer.result);
}

}  // namespace engine
