// The HTTP client: requests run one after another on a worker thread with libcurl; their
// completions are queued and delivered on the GL thread by dispatchCompletions(), which the client
// registers as a director frame-start handler, so callbacks arrive at the start of a frame.
//
// TLS peer and host verification are always on (the system's CA store, or the file given to
// setCACertificateFile). Each transfer is bounded by its request's time-out, or the client's read
// time-out, and by the connect time-out. Failures (no connection, time-out, TLS, non-2xx status) are
// delivered like successes, with isSucceed() false and an error text.
//
// Threads: every public function is for the GL thread; the functions marked "worker thread" in the
// implementation run on the client's own thread and touch no engine object.
#pragma once

#include <atomic>
#include <condition_variable>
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
    // Created on first use (starts the worker and registers the frame-start handler).
    static HttpClient* getInstance();
    // Stops the worker (a transfer in progress is aborted), drops the requests not yet delivered
    // without calling their callbacks, and removes the frame-start handler. A completion callback may
    // call it: the completions still waiting in that frame are dropped the same way.
    static void destroyInstance();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the request (retained until its completion has been delivered).
    void send(HttpRequest* request);

    // Delivers every completion that has arrived, in the order the transfers finished.
    void dispatchCompletions();

    // Seconds; apply to requests sent afterwards.
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }
    int getTimeoutForRead() const { return readTimeout_; }
    // A PEM file of trusted certificates used instead of the system store ("" = system store).
    void setCACertificateFile(const std::string& path) { caFile_ = path; }
    const std::string& getCACertificateFile() const { return caFile_; }

    // Requests sent and not yet delivered.
    std::size_t getPendingCount() const { return pending_; }
    // Transfers finished and waiting for the next dispatchCompletions().
    std::size_t getReadyCount() const;
    // Bytes of the current (or last) transfer's body received so far, and the size the server
    // announced (0 when unknown).
    std::int64_t getReceivedBytes() const { return received_.load(); }
    std::int64_t getExpectedBytes() const { return expected_.load(); }

private:
    struct Job;
    struct Result;

    HttpClient();
    ~HttpClient();

    void workerLoop();
    void perform(Job& job, Result& result);
    static int progressCallback(void* self, std::int64_t dlTotal, std::int64_t dlNow, std::int64_t,
                                std::int64_t);

    int connectTimeout_ = 30;
    int readTimeout_ = 60;
    std::string caFile_;
    std::size_t pending_ = 0;
    int frameHandler_ = 0;
    // Cleared by the destructor; a dispatch under way holds it, so a callback that destroys the client
    // ends the dispatch.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<Job>> jobs_;            // guarded by mutex_
    std::deque<std::unique_ptr<Result>> completions_;  // guarded by mutex_
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> received_{0};
    std::atomic<std::int64_t> expected_{0};
    std::thread worker_;
};

}  // namespace engine
