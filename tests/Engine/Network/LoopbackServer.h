// A tiny HTTP/1.1 server on 127.0.0.1 for the HTTP client tests, optionally over TLS with a
// certificate the test makes itself. One thread; connections are served one at a time and closed
// after one answer. Every wait is bounded so a broken test cannot hang.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace engine::test {

struct ServerRequest {
    std::string method;
    std::string path;
    std::string headers;  // the raw header block
    std::string body;
    // The value of a header (case-insensitive name), "" when absent.
    std::string header(const std::string& name) const;
};

struct ServerReply {
    int status = 200;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    int delayMs = 0;  // wait before answering (stops early when the server stops)
};

class LoopbackServer {
public:
    using Handler = std::function<ServerReply(const ServerRequest&)>;

    // Listens on an ephemeral port of 127.0.0.1. With tls, connections are TLS (the context must
    // outlive the server).
    explicit LoopbackServer(Handler handler, SSL_CTX* tls = nullptr);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    std::vector<ServerRequest> requests() const;
    // Answers fully written so far.
    int answered() const { return answered_.load(); }

private:
    void run();
    void serve(int fd);

    Handler handler_;
    SSL_CTX* tls_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    mutable std::mutex mutex_;
    std::vector<ServerRequest> requests_;
    std::thread thread_;
};

// A port on 127.0.0.1 with nobody listening (bound once, then closed).
int closedPort();

// A self-signed certificate and key for 127.0.0.1 in a server context, and the certificate as a PEM
// file for the client to trust. subjectAltName is e.g. "IP:127.0.0.1" or "DNS:other.example".
struct TestCertificate {
    explicit TestCertificate(const std::string& subjectAltName);
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;
    SSL_CTX* context = nullptr;
    std::string pemPath;
};

}  // namespace engine::test
