// One HTTP request and its response, as the HTTP client takes and delivers them.
//
// Both are reference-counted engine objects used on the GL thread only. The client copies what it
// needs from a request when it is sent, so changing a request afterwards has no effect on that
// transfer (only the response callback is read at delivery); the worker thread never touches either
// object. It only updates the request's progress record (HttpTransferProgress), which the request
// shares with it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

// How far a request's transfer got: the body bytes received so far and the size the server announced
// (0 when unknown). Written by the HTTP client's worker thread while the transfer runs, read on any
// thread; both start at 0 when the request is sent and keep their last values after it completed.
struct HttpTransferProgress {
    std::atomic<std::int64_t> received{0};
    std::atomic<std::int64_t> expected{0};
};

// Called on the GL thread, at the start of a frame, once per sent request.
using HttpResponseCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

class HttpRequest : public Ref {
public:
    enum class Type { Get, Post };

    // Autoreleased; GET with no URL, headers, body or tag, and the client's time-outs.
    static HttpRequest* create();

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    // Each entry is one "Name: value" line.
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    // The POST body (bytes; may contain NULs).
    void setRequestData(const char* data, std::size_t size) { body_.assign(data, data + size); }
    void setRequestData(const std::string& data) { body_.assign(data.begin(), data.end()); }
    const std::vector<char>& getRequestData() const { return body_; }
    // A caller's label, handed back with the response.
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    // Limit for the whole transfer in seconds; 0 uses the client's read time-out.
    void setTimeout(double seconds) { timeout_ = seconds; }
    double getTimeout() const { return timeout_; }
    // The most body bytes the response may keep, counted after decoding (a compressed reply is counted
    // as it inflates); 0 uses the client's limit. A reply that goes past it fails at once.
    void setMaxResponseSize(std::size_t bytes) { maxResponseSize_ = bytes; }
    std::size_t getMaxResponseSize() const { return maxResponseSize_; }
    // The transfer is aborted when it moves fewer than bytesPerSecond for seconds in a row; 0 for either
    // uses the client's setting.
    void setLowSpeedLimit(long bytesPerSecond, long seconds) {
        lowSpeedBytes_ = bytesPerSecond;
        lowSpeedSeconds_ = seconds;
    }
    long getLowSpeedBytes() const { return lowSpeedBytes_; }
    long getLowSpeedSeconds() const { return lowSpeedSeconds_; }
    void setResponseCallback(HttpResponseCallback callback) {
        callback_ = std::move(callback);
        safeRelease(target_);
    }
    // Calls target->method(client, response); the request retains target until it is destroyed.
    template <typename T>
    void setResponseCallback(T* target, void (T::*method)(HttpClient*, HttpResponse*)) {
        static_assert(std::is_base_of_v<Ref, T>, "the target is a reference-counted object");
        callback_ = [target, method](HttpClient* client, HttpResponse* response) {
            (target->*method)(client, response);
        };
        safeAssign(target_, static_cast<Ref*>(target));
    }
    const HttpResponseCallback& getResponseCallback() const { return callback_; }

    // The progress of this request's transfer (of its last sending). The record may be kept beyond the
    // request's life.
    std::shared_ptr<const HttpTransferProgress> getProgress() const { return progress_; }
    std::int64_t getReceivedBytes() const { return progress_->received.load(); }
    std::int64_t getExpectedBytes() const { return progress_->expected.load(); }

    ~HttpRequest() override { safeRelease(target_); }

private:
    HttpRequest() = default;

    std::string url_;
    Type type_ = Type::Get;
    std::vector<std::string> headers_;
    std::vector<char> body_;
    std::string tag_;
    double timeout_ = 0;
    std::size_t maxResponseSize_ = 0;
    long lowSpeedBytes_ = 0;
    long lowSpeedSeconds_ = 0;
    HttpResponseCallback callback_;
    Ref* target_ = nullptr;
    std::shared_ptr<HttpTransferProgress> progress_ = std::make_shared<HttpTransferProgress>();

    friend class HttpClient;  // shares the progress record with its worker
};

class HttpResponse : public Ref {
public:
    // Retains the request for its own lifetime.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return request_; }
    const std::string& getTag() const { return request_->getTag(); }

    // True when the transfer completed and the server answered with a 2xx status.
    bool isSucceed() const { return succeed_; }
    // The HTTP status; 0 when no answer was received.
    long getResponseCode() const { return responseCode_; }
    const std::vector<char>& getResponseData() const { return data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    // The raw header block of the (last) answer, status line included.
    const std::string& getResponseHeader() const { return header_; }
    // Why the request failed ("" on success): the transfer error, or the HTTP status.
    const std::string& getErrorBuffer() const { return error_; }

    // Filled by the client.
    void setSucceed(bool succeed) { succeed_ = succeed; }
    void setResponseCode(long code) { responseCode_ = code; }
    void setResponseData(std::vector<char> data) { data_ = std::move(data); }
    void setResponseHeader(std::string header) { header_ = std::move(header); }
    void setErrorBuffer(std::string error) { error_ = std::move(error); }

private:
    HttpRequest* request_;
    bool succeed_ = false;
    long responseCode_ = 0;
    std::vector<char> data_;
    std::string header_;
    std::string error_;
};

}  // namespace engine
