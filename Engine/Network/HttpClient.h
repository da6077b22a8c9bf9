// The HTTP client: requests run side by side on one worker thread with libcurl's multi interface; their
// completions are queued and delivered on the GL thread by dispatchCompletions(), which the client
// registers as a director frame-start handler, so callbacks arrive at the start of a frame.
//
// Transfers do not wait for one another: a long download never holds back a request sent after it. At
// most kMaxTransfers run at once; requests beyond that wait, in the order sent, for one to finish (a
// request's time-out counts from the moment its transfer starts). Completions that arrived between two
// frames are delivered in the order their requests were sent, so a frame's callbacks come in an order
// that does not depend on which transfer happened to finish first.
//
// TLS peer and host verification are always on (the system's CA store, or the file given to
// setCACertificateFile). Redirects are followed (at most kMaxRedirects) only to https addresses: a reply
// that redirects anywhere else fails the request with that reason, so nothing of it (a POST body, a
// download) is sent off https. Each transfer is bounded by its request's time-out, or the client's read
// time-out, by the connect time-out, by its low-speed limit (aborted when it moves fewer than so many
// bytes a second for so many seconds), and by the most body bytes it may keep after decoding (the
// request's limit, or the client's): a reply past its limit fails at once, without growing further.
// Failures (no connection, time-out, TLS, a refused redirect, a reply over its limit, non-2xx status)
// are delivered like successes, with isSucceed() false and an error text. Each request's progress is its
// own (HttpRequest::getProgress).
//
// Threads: every public function is for the GL thread; the functions marked "worker thread" in the
// implementation run on the client's own thread and touch no engine object.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Network/HttpRequest.h"

namespace engine {

class HttpClient {
public:
    // Transfers running at the same time.
    static constexpr std::size_t kMaxTransfers = 8;
    // Redirects followed by one request.
    static constexpr long kMaxRedirects = 5;
    // The body bytes a response may keep unless the client or the request says otherwise.
    static constexpr std::size_t kDefaultMaxResponseSize = 16u << 20;

    // Created on first use (starts the worker and registers the frame-start handler).
    static HttpClient* getInstance();
    // Stops the worker (transfers in progress are aborted), drops the requests not yet delivered
    // without calling their callbacks, and removes the frame-start handler. A completion callback may
    // call it: the completions still waiting in that frame are dropped the same way.
    static void destroyInstance();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the request (retained until its completion has been delivered) and starts its transfer
    // at once unless kMaxTransfers are running.
    void send(HttpRequest* request);

    // Delivers every completion that has arrived, in the order the requests were sent.
    void dispatchCompletions();

    // Seconds; apply to requests sent afterwards.
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }
    int getTimeoutForRead() const { return readTimeout_; }
    // The most body bytes a response keeps after decoding, for requests that do not set their own.
    void setMaxResponseSize(std::size_t bytes) { maxResponseSize_ = bytes; }
    std::size_t getMaxResponseSize() const { return maxResponseSize_; }
    // The low-speed abort of requests that do not set their own (0 for either: none).
    void setLowSpeedLimit(long bytesPerSecond, long seconds) {
        lowSpeedBytes_ = bytesPerSecond;
        lowSpeedSeconds_ = seconds;
    }
    long getLowSpeedBytes() const { return lowSpeedBytes_; }
    long getLowSpeedSeconds() const { return lowSpeedSeconds_; }
    // A PEM file of trusted certificates used instead of the system store ("" = system store).
    void setCACertificateFile(const std::string& path) { caFile_ = path; }
    const std::string& getCACertificateFile() const { return caFile_; }

    // Requests sent and not yet delivered.
    std::size_t getPendingCount() const { return pending_; }
    // Transfers finished and waiting for the next dispatchCompletions().
    std::size_t getReadyCount() const;
    // Transfers under way on the worker (started and not finished).
    std::size_t getRunningCount() const { return running_.load(); }

private:
    struct Job;
    struct Result;
    struct Transfer;

    HttpClient();
    ~HttpClient();

    void workerLoop();
    bool start(std::unique_ptr<Job> job, std::vector<std::unique_ptr<Transfer>>& transfers);
    std::unique_ptr<Result> finish(Transfer& transfer, int code);
    static std::size_t appendHeader(char* data, std::size_t size, std::size_t count, void* transfer);
    static std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* transfer);
    static int progressCallback(void* transfer, std::int64_t dlTotal, std::int64_t dlNow, std::int64_t,
                                std::int64_t);

    int connectTimeout_ = 30;
    int readTimeout_ = 60;
    std::size_t maxResponseSize_ = kDefaultMaxResponseSize;
    long lowSpeedBytes_ = 0;
    long lowSpeedSeconds_ = 0;
    std::string caFile_;
    std::size_t pending_ = 0;
    std::uint64_t sent_ = 0;  // requests sent so far: the next one's sequence number
    int frameHandler_ = 0;
    // Cleared by the destructor; a dispatch under way holds it, so a callback that destroys the client
    // ends the dispatch.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    void* multi_ = nullptr;  // the libcurl multi handle; driven by the worker only (woken from any thread)
    mutable std::mutex mutex_;
    std::deque<std::unique_ptr<Job>> jobs_;            // guarded by mutex_: sent, not started
    std::deque<std::unique_ptr<Result>> completions_;  // guarded by mutex_
    bool stopping_ = false;                            // guarded by mutex_
    std::atomic<std::size_t> running_{0};
    std::thread worker_;
};

}  // namespace engine
