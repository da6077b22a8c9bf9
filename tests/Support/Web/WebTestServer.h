// A loopback HTTPS server that plays the web server in tests: the load-balancer reply, the web
// account replies, the version file, the patch list and the patch archives, each of which can also
// fail, stall or be cut short.
//
// The web account calls (serveAccountCalls) are answered from a TestAccountBook shared with the loopback
// lobby server: each post is deciphered with the parameter key and answered as the web server does, in
// JSON with every value a string:
//   plogin  (code, token, version, uid, channel)   {"code":"0","userID":U,"key":K} of the account of
//           the token; userID "0" (no game account yet) for an unknown token
//   pjoin   (code, token, name, lan, ctr, ...)      a new account of the token and nickname (the one the
//           token already has, if any): code 0 with its userID and key; code 5 for a nickname in use
//   pmapping (id, code, token)                      links the token to account id: complete 1 with its
//           userID and key; complete 0 with the other account (oldID, oldName, oldLevel) and the two
//           change keys when the token is another account's; code 1 for an unknown id
//   pmapping_select (select_id, key1, key2)         code 0 with the chosen account's userID and key when
//           the change keys are those handed out; code 1 otherwise
// A body that does not decipher is answered {"code":"1"}. A test scripts other answers by routing the
// path to a reply of its own.
//
// TLS only. TestAuthority makes, at test time, a certificate authority and a server certificate it
// signs for 127.0.0.1; the client trusts the authority through its PEM file (the deployment setting
// "webTrustedCertificates"), with verification on as always. A second TestAuthority is an authority
// the client does not trust.
//
// Each connection is served on its own thread and closed after one answer, so a stalled transfer
// never holds the others. Every wait is bounded by the server's life: a stalled answer ends when the
// client hangs up or the server stops.
//
// The same routes are also served over plain HTTP on a second port (plainAddress()), so that a test can
// see whether a client was led off https (a redirect to http, say) and what it sent there.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace testsupport {
class TestAccountBook;
}  // namespace testsupport

namespace morvel::test {

class TestAuthority {
public:
    explicit TestAuthority(const std::string& serverName = "IP:127.0.0.1");
    ~TestAuthority();
    TestAuthority(const TestAuthority&) = delete;
    TestAuthority& operator=(const TestAuthority&) = delete;

    // The server side: the signed server certificate and its key.
    SSL_CTX* serverContext() const { return context_; }
    // The authority's certificate as a PEM file, for the client to trust.
    const std::string& certificateFile() const { return pemPath_; }

private:
    SSL_CTX* context_ = nullptr;
    std::string pemPath_;
};

struct WebServerRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::string path;    // without the query
    std::string query;   // after "?", "" when none
    std::string headers;
    std::string body;
    // For a body of the form "a=...": whether it deciphered with the server's key, and its pairs.
    bool deciphered = false;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string pair(const std::string& name) const;
};

struct WebServerReply {
    enum class Mode {
        Answer,    // the status, headers and body
        Stall,     // nothing until the client gives up or the server stops
        CutShort,  // announces the whole body, sends cutAfter bytes of it, then closes
        Drop,      // closes without an answer
        Pause,     // sends cutAfter bytes of the body, waits delayMs, then sends the rest
        Trickle,   // sends the body trickleBytes at a time, one piece every delayMs
    };
    int status = 200;
    std::vector<std::string> headers;
    std::string body;
    Mode mode = Mode::Answer;
    std::size_t cutAfter = 0;
    int delayMs = 0;  // wait before answering, or in the middle for Pause (bounded like a stall)
    std::size_t trickleBytes = 1;

    // A redirect (301, 302, 303, 307 or 308) to the location.
    static WebServerReply Redirect(int status, const std::string& location);
};

class WebTestServer {
public:
    using Handler = std::function<WebServerReply(const WebServerRequest&)>;

    // Listens on an ephemeral port of 127.0.0.1 with the authority's server certificate. The
    // parameter key deciphers request bodies.
    WebTestServer(const TestAuthority& authority, std::string parameterKey);
    ~WebTestServer();
    WebTestServer(const WebTestServer&) = delete;
    WebTestServer& operator=(const WebTestServer&) = delete;

    int port() const { return port_; }
    // "https://127.0.0.1:<port>": the web server's address (the deployment's "webBaseUrl").
    std::string address() const;
    // address() + path.
    std::string url(const std::string& path) const;
    // "http://127.0.0.1:<plain port>": the same routes without TLS.
    std::string plainAddress() const;
    std::string plainUrl(const std::string& path) const;

    // Answers requests of the path (without query) with the handler; replaces an earlier one.
    void route(const std::string& path, Handler handler);
    // The same reply every time.
    void serve(const std::string& path, WebServerReply reply);
    // A body with status 200.
    void serveFile(const std::string& path, const std::string& body);
    // "/morvel/lb/lb.php": {"ip": ip, "port": "<port>"} (every value a string, as the server does).
    void serveLoadBalancer(const std::string& ip, int port);
    // The list of replies answered in turn (the last one repeats).
    void serveSequence(const std::string& path, std::vector<WebServerReply> replies);
    // The four web account calls under "/morvel/platform/", answered from the book (see above).
    void serveAccountCalls(std::shared_ptr<testsupport::TestAccountBook> book);
    // Unrouted paths get 404.

    std::vector<WebServerRequest> requests() const;
    std::vector<WebServerRequest> requestsFor(const std::string& path) const;
    int countFor(const std::string& path) const;
    // Connections whose TLS handshake failed (e.g. the client refused the certificate).
    int failedHandshakes() const { return failedHandshakes_.load(); }

private:
    void acceptLoop();
    void serveConnection(int fd, bool tls);

    SSL_CTX* tls_;
    std::string key_;
    int listenFd_ = -1;
    int port_ = 0;
    int plainListenFd_ = -1;
    int plainPort_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> failedHandshakes_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Handler> routes_;
    std::vector<WebServerRequest> requests_;
    std::vector<std::thread> connections_;  // guarded by mutex_
    std::thread acceptThread_;
};

// A zip archive made at test time.
struct ZipItem {
    std::string name;
    std::string data;
    bool directory = false;
    bool symlink = false;  // a Unix link whose target is data
};
std::string MakeZip(const std::vector<ZipItem>& items);

// The bytes in the gzip format (for a reply sent with "Content-Encoding: gzip").
std::string Gzip(const std::string& bytes);

// MD5 of bytes as 32 lower-case hex digits.
std::string Md5Hex(const std::string& bytes);

}  // namespace morvel::test
