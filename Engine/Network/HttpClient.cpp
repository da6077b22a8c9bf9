#include "Engine/Network/HttpClient.h"

#include <curl/curl.h>
#include <pthread.h>
#include <signal.h>

#include <cmath>
#include <cstring>

#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Scene/Director.h"

namespace engine {

// What the worker needs of a request, copied on the GL thread when it is sent.
struct HttpClient::Job {
    HttpRequest* request = nullptr;  // opaque on the worker: only carried back to the GL thread
    std::string url;
    HttpRequest::Type type = HttpRequest::Type::Get;
    std::vector<std::string> headers;
    std::vector<char> body;
    long timeoutMs = 0;
    long connectTimeoutMs = 0;
    std::string caFile;
};

struct HttpClient::Result {
    HttpRequest* request = nullptr;
    bool succeed = false;
    long code = 0;
    std::vector<char> data;
    std::string header;
    std::string error;
};

namespace {

HttpClient* instance = nullptr;

// Worker thread.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::vector<char>*>(out)->insert(static_cast<std::vector<char>*>(out)->end(), data,
                                                 data + size * count);
    return size * count;
}

// Worker thread. A new status line starts a new header block (after a redirect or a 100 Continue).
std::size_t appendHeader(char* data, std::size_t size, std::size_t count, void* out) {
    std::string& header = *static_cast<std::string*>(out);
    std::size_t n = size * count;
    if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) header.clear();
    header.append(data, n);
    return n;
}

long toMilliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    double ms = std::ceil(seconds * 1000.0);
    return ms > 2147483647.0 ? 2147483647L : static_cast<long>(ms);
}

}  // namespace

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
    wake_.notify_all();
    worker_.join();
    // Nothing is delivered any more: drop what is left, on the GL thread where the references live.
    for (auto& job : jobs_)
        job->request->release();
    for (auto& result : completions_)
        result->request->release();
    jobs_.clear();
    completions_.clear();
    curl_global_cleanup();
}

void HttpClient::send(HttpRequest* request) {
    ENGINE_ASSERT_GL_THREAD();
    if (!request) return;
    request->retain();
    auto job = std::make_unique<Job>();
    job->request = request;
    job->url = request->getUrl();
    job->type = request->getRequestType();
    job->headers = request->getHeaders();
    job->body = request->getRequestData();
    job->timeoutMs = toMilliseconds(request->getTimeout() > 0 ? request->getTimeout() : readTimeout_);
    job->connectTimeoutMs = toMilliseconds(connectTimeout_);
    job->caFile = caFile_;
    ++pending_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::size_t HttpClient::getReadyCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return completions_.size();
}

void HttpClient::dispatchCompletions() {
    ENGINE_ASSERT_GL_THREAD();
    std::deque<std::unique_ptr<Result>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready.swap(completions_);
    }
    // A callback may destroy the client (destroyInstance): the destructor clears the flag this dispatch
    // shares, and what is left of the batch is dropped without callbacks, as destroyInstance promises,
    // touching nothing of the client.
    const std::shared_ptr<bool> alive = alive_;
    while (!ready.empty()) {
        std::unique_ptr<Result> result = std::move(ready.front());
        ready.pop_front();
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
    while (true) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        auto result = std::make_unique<Result>();
        result->request = job->request;
        perform(*job, *result);
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            // The destructor releases it on the GL thread.
            jobs_.push_front(std::move(job));
            return;
        }
        completions_.push_back(std::move(result));
    }
}

// Worker thread.
int HttpClient::progressCallback(void* self, std::int64_t dlTotal, std::int64_t dlNow, std::int64_t,
                                 std::int64_t) {
    HttpClient* client = static_cast<HttpClient*>(self);
    client->received_ = dlNow;
    client->expected_ = dlTotal;
    return client->stopping_ ? 1 : 0;  // non-zero aborts the transfer
}

// Worker thread.
void HttpClient::perform(Job& job, Result& result) {
    if (isGLThread()) logAssert("HttpClient::perform on the GL thread");
    received_ = 0;
    expected_ = 0;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot create a transfer";
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const std::string& h : job.headers)
        headers = curl_slist_append(headers, h.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!job.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, job.caFile.c_str());
    if (job.timeoutMs > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.timeoutMs);
    if (job.connectTimeoutMs > 0) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // whatever the library can decode
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.data);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.header);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progressCallback);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    if (job.type == HttpRequest::Type::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // An empty body must still be a valid pointer, or the library would read the body elsewhere.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.empty() ? "" : job.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    }

    CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.code);
    if (rc != CURLE_OK) {
        result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
        result.succeed = false;
    } else if (result.code < 200 || result.code > 299) {
        result.error = "HTTP status " + std::to_string(result.code);
        result.succeed = false;
    } else {
        result.succeed = true;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}

}  // namespace engine
