#include "Support/Web/WebTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Common/Classes/Network/WebCipher.h"
#include "Support/TestAccounts.h"

namespace morvel::test {
namespace {

std::atomic<long> g_serial{1};

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

X509* NewCertificate(EVP_PKEY* key, const char* commonName) {
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), g_serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    return cert;
}

void AddExtensions(X509* cert, X509* issuer, const std::vector<std::pair<int, std::string>>& extensions) {
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, issuer, cert, nullptr, nullptr, 0);
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value.c_str());
        if (ext == nullptr) std::abort();
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
}

// Reads or writes through the TLS session, or the bare socket when there is none.
struct Connection {
    int fd;
    SSL* ssl;
    long read(char* buffer, std::size_t size) {
        if (ssl == nullptr) return static_cast<long>(::recv(fd, buffer, size, 0));
        return SSL_read(ssl, buffer, static_cast<int>(size));
    }
    bool writeAll(const char* data, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const long n = ssl != nullptr
                               ? SSL_write(ssl, data + done, static_cast<int>(size - done))
                               : static_cast<long>(::send(fd, data + done, size - done, MSG_NOSIGNAL));
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool writeAll(const std::string& data) { return writeAll(data.data(), data.size()); }
};

std::string HeaderValue(const std::string& headers, const std::string& name) {
    std::size_t pos = 0;
    while (pos < headers.size()) {
        std::size_t end = headers.find("\r\n", pos);
        if (end == std::string::npos) end = headers.size();
        const std::string line = headers.substr(pos, end - pos);
        const std::size_t colon = line.find(':');
        if (colon == name.size() && strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
            const std::size_t v = line.find_first_not_of(' ', colon + 1);
            return v == std::string::npos ? "" : line.substr(v);
        }
        pos = end + 2;
    }
    return "";
}

// A listening socket on an ephemeral port of 127.0.0.1; its port in *port.
int Listen(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        std::perror("web test server");
        std::abort();
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

WebServerReply WebServerReply::Redirect(int status, const std::string& location) {
    WebServerReply reply;
    reply.status = status;
    reply.headers.push_back("Location: " + location);
    return reply;
}

TestAuthority::TestAuthority(const std::string& serverName) {
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    X509* ca = NewCertificate(caKey, "morvel test authority");
    X509_set_issuer_name(ca, X509_get_subject_name(ca));
    AddExtensions(ca, ca,
                  {{NID_basic_constraints, "critical,CA:TRUE"},
                   {NID_key_usage, "critical,keyCertSign,cRLSign"},
                   {NID_subject_key_identifier, "hash"}});
    X509_sign(ca, caKey, EVP_sha256());

    EVP_PKEY* serverKey = EVP_EC_gen("P-256");
    X509* server = NewCertificate(serverKey, "morvel test server");
    X509_set_issuer_name(server, X509_get_subject_name(ca));
    AddExtensions(server, ca,
                  {{NID_subject_alt_name, serverName},
                   {NID_basic_constraints, "critical,CA:FALSE"},
                   {NID_key_usage, "critical,digitalSignature"},
                   {NID_ext_key_usage, "serverAuth"},
                   {NID_authority_key_identifier, "keyid:always"}});
    X509_sign(server, caKey, EVP_sha256());

    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context_, server);
    SSL_CTX_use_PrivateKey(context_, serverKey);

    char pattern[] = "/tmp/morvel_web_ca_XXXXXX";
    const int fd = mkstemp(pattern);
    pemPath_ = pattern;
    FILE* f = fdopen(fd, "w");
    PEM_write_X509(f, ca);
    std::fclose(f);
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
}

TestAuthority::~TestAuthority() {
    SSL_CTX_free(context_);
    std::remove(pemPath_.c_str());
}

std::string WebServerRequest::pair(const std::string& name) const {
    for (const auto& p : pairs) {
        if (p.first == name) return p.second;
    }
    return "";
}

WebTestServer::WebTestServer(const TestAuthority& authority, std::string parameterKey)
    : tls_(authority.serverContext()), key_(std::move(parameterKey)) {
    listenFd_ = Listen(&port_);
    plainListenFd_ = Listen(&plainPort_);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

WebTestServer::~WebTestServer() {
    stop_ = true;
    acceptThread_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connections.swap(connections_);
    }
    for (std::thread& t : connections)
        t.join();
    ::close(listenFd_);
    ::close(plainListenFd_);
}

std::string WebTestServer::address() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

std::string WebTestServer::url(const std::string& path) const {
    return address() + path;
}

std::string WebTestServer::plainAddress() const {
    return "http://127.0.0.1:" + std::to_string(plainPort_);
}

std::string WebTestServer::plainUrl(const std::string& path) const {
    return plainAddress() + path;
}

void WebTestServer::route(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(handler);
}

void WebTestServer::serve(const std::string& path, WebServerReply reply) {
    route(path, [reply](const WebServerRequest&) { return reply; });
}

void WebTestServer::serveFile(const std::string& path, const std::string& body) {
    WebServerReply reply;
    reply.body = body;
    serve(path, reply);
}

void WebTestServer::serveLoadBalancer(const std::string& ip, int port) {
    serveFile("/morvel/lb/lb.php", R"({"ip":")" + ip + R"(","port":")" + std::to_string(port) + R"("})");
}

void WebTestServer::serveSequence(const std::string& path, std::vector<WebServerReply> replies) {
    auto shared = std::make_shared<std::vector<WebServerReply>>(std::move(replies));
    auto next = std::make_shared<std::size_t>(0);
    // Handlers run under no lock of ours, one connection at a time per path in these tests; the
    // counter is still guarded, connections being concurrent.
    auto guard = std::make_shared<std::mutex>();
    route(path, [shared, next, guard](const WebServerRequest&) {
        std::lock_guard<std::mutex> lock(*guard);
        const std::size_t i = *next < shared->size() ? (*next)++ : shared->size() - 1;
        return (*shared)[i];
    });
}

namespace {

// A JSON object of string members, in order.
std::string JsonOf(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string json = "{";
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i != 0) json += ",";
        json += "\"" + members[i].first + "\":\"";
        for (char c : members[i].second) {
            if (c == '"' || c == '\\') json += '\\';
            json += c;
        }
        json += "\"";
    }
    return json + "}";
}

WebServerReply JsonReply(const std::vector<std::pair<std::string, std::string>>& members) {
    WebServerReply reply;
    reply.body = JsonOf(members);
    return reply;
}

WebServerReply Identity(const testsupport::TestAccount& account) {
    return JsonReply({{"code", "0"}, {"userID", std::to_string(account.uid)}, {"key", account.sessionKey}});
}

std::uint32_t UidOf(const std::string& text) {
    return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

}  // namespace

void WebTestServer::serveAccountCalls(std::shared_ptr<testsupport::TestAccountBook> book) {
    using testsupport::TestAccount;
    const WebServerReply refused = JsonReply({{"code", "1"}});
    route("/morvel/platform/plogin.php", [book, refused](const WebServerRequest& request) {
        if (!request.deciphered) return refused;
        const auto account = book->FindByToken(request.pair("token"));
        if (!account) return JsonReply({{"code", "0"}, {"userID", "0"}, {"key", ""}});
        return Identity(*account);
    });
    route("/morvel/platform/pjoin.php", [book, refused](const WebServerRequest& request) {
        if (!request.deciphered || request.pair("token").empty()) return refused;
        if (const auto account = book->FindByToken(request.pair("token"))) return Identity(*account);
        if (book->FindByNickname(request.pair("name"))) return JsonReply({{"code", "5"}});
        return Identity(book->Create(request.pair("name"), request.pair("token")));
    });
    route("/morvel/platform/pmapping.php", [book, refused](const WebServerRequest& request) {
        if (!request.deciphered) return refused;
        const std::uint32_t id = UidOf(request.pair("id"));
        const std::string token = request.pair("token");
        if (!book->FindByUid(id) || token.empty()) return refused;
        const auto other = book->FindByToken(token);
        if (other && other->uid != id) {
            return JsonReply({{"code", "0"},
                              {"complete", "0"},
                              {"oldID", std::to_string(other->uid)},
                              {"oldName", other->user.nickname},
                              {"oldLevel", std::to_string(other->user.level)},
                              {"changeKey1", "change-" + std::to_string(id)},
                              {"changeKey2", "change-" + std::to_string(other->uid)}});
        }
        book->Update(id, [&](TestAccount& account) { account.linkedToken = token; });
        const auto linked = book->FindByUid(id);
        return JsonReply({{"code", "0"},
                          {"complete", "1"},
                          {"userID", std::to_string(linked->uid)},
                          {"key", linked->sessionKey}});
    });
    route("/morvel/platform/pmapping_select.php", [book, refused](const WebServerRequest& request) {
        if (!request.deciphered) return refused;
        const std::string key1 = request.pair("key1");
        const std::string key2 = request.pair("key2");
        const std::uint32_t chosen = UidOf(request.pair("select_id"));
        const bool handedOut = key1.rfind("change-", 0) == 0 && key2.rfind("change-", 0) == 0;
        const bool oneOfThem =
            key1 == "change-" + std::to_string(chosen) || key2 == "change-" + std::to_string(chosen);
        const auto account = book->FindByUid(chosen);
        if (!handedOut || !oneOfThem || !account) return refused;
        return Identity(*account);
    });
}

std::vector<WebServerRequest> WebTestServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<WebServerRequest> WebTestServer::requestsFor(const std::string& path) const {
    std::vector<WebServerRequest> out;
    for (const WebServerRequest& r : requests()) {
        if (r.path == path) out.push_back(r);
    }
    return out;
}

int WebTestServer::countFor(const std::string& path) const {
    return static_cast<int>(requestsFor(path).size());
}

void WebTestServer::acceptLoop() {
    while (!stop_) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {plainListenFd_, POLLIN, 0}};
        if (::poll(p, 2, 20) <= 0) continue;
        for (const pollfd& ready : p) {
            if ((ready.revents & POLLIN) == 0) continue;
            const int fd = ::accept4(ready.fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            const bool tls = ready.fd == listenFd_;
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.emplace_back([this, fd, tls] {
                serveConnection(fd, tls);
                ::close(fd);
            });
        }
    }
}

void WebTestServer::serveConnection(int fd, bool tls) {
    // A client that hangs up while we write must not end the test with SIGPIPE.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    timeval tv{2, 0};  // a silent client cannot hold the connection
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);

    SSL* ssl = nullptr;
    if (tls) {
        ssl = SSL_new(tls_);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {  // e.g. the client refused our certificate
            ERR_clear_error();
            SSL_free(ssl);
            ++failedHandshakes_;
            return;
        }
    }
    Connection c{fd, ssl};
    std::string in;
    char buffer[4096];
    std::size_t headerEnd;
    while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos) {
        const long n = c.read(buffer, sizeof buffer);
        if (n <= 0 || in.size() > (1u << 20)) break;
        in.append(buffer, static_cast<std::size_t>(n));
    }
    if (headerEnd == std::string::npos) {
        SSL_free(ssl);
        return;
    }
    WebServerRequest request;
    const std::size_t lineEnd = in.find("\r\n");
    const std::string line = in.substr(0, lineEnd);
    const std::size_t s1 = line.find(' '), s2 = line.find(' ', s1 + 1);
    request.method = line.substr(0, s1);
    request.target = line.substr(s1 + 1, s2 - s1 - 1);
    const std::size_t question = request.target.find('?');
    request.path = request.target.substr(0, question);
    request.query = question == std::string::npos ? "" : request.target.substr(question + 1);
    request.headers = in.substr(lineEnd + 2, headerEnd - lineEnd - 2);
    const std::size_t length =
        static_cast<std::size_t>(std::atol(HeaderValue(request.headers, "Content-Length").c_str()));
    request.body = in.substr(headerEnd + 4);
    while (request.body.size() < length) {
        const long n = c.read(buffer, sizeof buffer);
        if (n <= 0) break;
        request.body.append(buffer, static_cast<std::size_t>(n));
    }
    if (request.body.compare(0, 2, "a=") == 0)
        request.deciphered = WebCipher::DecodeWebBody(request.body, key_, request.pairs);

    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        auto it = routes_.find(request.path);
        if (it != routes_.end()) handler = it->second;
    }
    WebServerReply reply;
    if (handler) {
        reply = handler(request);
    } else {
        reply.status = 404;
        reply.body = "no route for " + request.path;
    }

    // Waits until the time passes, the client hangs up (it sends nothing more after its request, so
    // anything readable means it left) or the server stops; true when the client is still there.
    auto waitFor = [&](std::chrono::steady_clock::time_point until) {
        while (!stop_ && std::chrono::steady_clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 5) > 0) return false;
        }
        return !stop_;
    };
    const auto now = std::chrono::steady_clock::now();
    bool present = true;
    if (reply.mode == WebServerReply::Mode::Stall) {
        present = waitFor(now + std::chrono::hours(1));
    } else if (reply.delayMs > 0 && reply.mode != WebServerReply::Mode::Pause) {
        present = waitFor(now + std::chrono::milliseconds(reply.delayMs));
    }
    if (present && reply.mode != WebServerReply::Mode::Drop && reply.mode != WebServerReply::Mode::Stall) {
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
        for (const std::string& h : reply.headers)
            head += h + "\r\n";
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        const std::size_t bodyBytes = reply.mode == WebServerReply::Mode::CutShort
                                          ? std::min(reply.cutAfter, reply.body.size())
                                          : reply.body.size();
        if (reply.mode == WebServerReply::Mode::Pause) {
            const std::size_t first = std::min(reply.cutAfter, reply.body.size());
            if (c.writeAll(head) && c.writeAll(reply.body.data(), first) &&
                waitFor(std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs)))
                c.writeAll(reply.body.data() + first, reply.body.size() - first);
        } else if (reply.mode == WebServerReply::Mode::Trickle) {
            const std::size_t piece = std::max<std::size_t>(1, reply.trickleBytes);
            bool going = c.writeAll(head);
            for (std::size_t sent = 0; going && sent < reply.body.size(); sent += piece) {
                going = c.writeAll(reply.body.data() + sent, std::min(piece, reply.body.size() - sent)) &&
                        waitFor(std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs));
            }
        } else if (c.writeAll(head)) {
            c.writeAll(reply.body.data(), bodyBytes);
        }
    }
    if (ssl != nullptr) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
}

std::string MakeZip(const std::vector<ZipItem>& items) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    if (archive == nullptr) std::abort();
    zip_source_keep(source);
    for (const ZipItem& item : items) {
        zip_int64_t index;
        if (item.directory) {
            index = zip_dir_add(archive, item.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* data = zip_source_buffer(archive, item.data.data(), item.data.size(), 0);
            index = zip_file_add(archive, item.name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        }
        if (index < 0) std::abort();
        if (item.symlink) {
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
    }
    if (zip_close(archive) != 0) std::abort();
    std::string out;
    zip_stat_t st;
    if (zip_source_stat(source, &st) == 0 && zip_source_open(source) == 0) {
        out.resize(static_cast<std::size_t>(st.size));
        zip_source_read(source, out.data(), st.size);
        zip_source_close(source);
    }
    zip_source_free(source);
    return out;
}

std::string Gzip(const std::string& bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

}  // namespace morvel::test
