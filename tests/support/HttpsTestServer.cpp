/*
 * Runs a TLS server inside the test process that records each request and answers with a set
 * reply. Construction makes a throwaway key and certificate, writes the certificate to a temporary
 * folder, binds a port and starts a listening thread; the destructor stops the thread before it
 * removes the folder. Library threads enter through the request handler while the test thread uses
 * the accessors, so the request list and reply settings sit behind one mutex, and a condition
 * variable wakes a waiting test. If the certificate, the TLS set-up or the bind fails, the
 * constructor returns early and isRunning() stays false.
 */
#include "HttpsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <strings.h>
#include <thread>

namespace testsupport {

namespace {

// Passes the certificate as both issuer and subject, so values derived from the context, such as
// the "hash" key identifier, come from the certificate itself.
bool addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    // X509_add_ext stores a copy, so the local extension is freed whether or not it was added.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// A one-day self-signed certificate for the given names, good as its own CA.
bool makeCertificate(const std::string& names, EVP_PKEY** keyOut, X509** certOut) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) return false;
    X509* cert = X509_new();
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), long(std::time(nullptr)));
    // Starts a minute in the past, so a client clock slightly behind still finds the certificate
    // valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    // The key must be set before the extensions, because the subject key identifier is hashed from
    // it.
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    // The chain stops at the first failure. Signing comes last because the signature covers
    // everything set before it; X509_sign returns the signature's length, hence the > 0.
    bool ok = addExtension(cert, NID_subject_alt_name, names.c_str()) &&
              addExtension(cert, NID_basic_constraints, "critical,CA:TRUE") &&
              addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
              addExtension(cert, NID_subject_key_identifier, "hash") && X509_sign(cert, key, EVP_sha256()) > 0;
    if (!ok) {
        X509_free(cert);
        EVP_PKEY_free(key);
        return false;
    }
    *keyOut = key;
    *certOut = cert;
    // The caller now owns both objects and must free them; on false the outputs are left
    // untouched.
    return true;
}

}  // namespace

std::string RecordedRequest::header(const std::string& name) const {
    // The map compares names case-sensitively, so a find for "content-type" would miss
    // "Content-Type"; a linear scan with strcasecmp does not.
    for (const auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return "";
}

// The mutex guards requests, status, body and delay. The constructor sets up the other members,
// and the accessors read them without the lock.
struct HttpsTestServer::Impl {
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = -1;
    std::string dir, caFile;
    // Mutable so that const members such as requests() and waitForRequests() can lock and wait.
    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
    std::vector<RecordedRequest> requests;
    int status = 200;
    std::string body = "ok";
    double delay = 0;

    void handle(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest r;
        r.method = req.method;
        r.path = req.path;
        for (const auto& [k, v] : req.headers) r.headers.emplace(k, v);
        r.body = req.body;
        // Cuts the query from the raw target, so escapes stay as sent: "/a?x=1%202" gives
        // "x=1%202".
        const size_t q = req.target.find('?');
        if (q != std::string::npos) r.query = req.target.substr(q + 1);
        int s;
        std::string b;
        double wait;
        {
            // Recording the request and copying the settings under one lock ties the reply to the
            // settings in force at arrival. The lock ends before the sleep, so a delayed reply
            // does not block the test's calls.
            std::lock_guard<std::mutex> lock(mutex);
            requests.push_back(std::move(r));
            s = status;
            b = body;
            wait = delay;
        }
        // Waiters wake before the delay, so a test can act while its client is still waiting for
        // the reply.
        arrived.notify_all();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        res.status = s;
        res.set_content(b, "text/plain");
    }
};

HttpsTestServer::HttpsTestServer(const std::string& names) : impl_(std::make_unique<Impl>()) {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    if (!makeCertificate(names, &key, &cert)) {
        std::fprintf(stderr, "test server: cannot make a certificate\n");
        return;
    }
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/plumtally-tls-XXXXXX";
    if (mkdtemp(tmpl)) {
        impl_->dir = tmpl;
        impl_->caFile = impl_->dir + "/server.pem";
        if (FILE* f = std::fopen(impl_->caFile.c_str(), "w")) {
            PEM_write_X509(f, cert);
            std::fclose(f);
        }
    }
    impl_->server = std::make_unique<httplib::SSLServer>(cert, key);  // takes its own references
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!impl_->server->is_valid()) {
        std::fprintf(stderr, "test server: TLS set-up failed\n");
        return;
    }
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { impl_->handle(req, res); };
    impl_->server->Get(".*", handler);
    impl_->server->Post(".*", handler);
    impl_->server->Put(".*", handler);
    impl_->server->Delete(".*", handler);
    // Binding here, before the thread starts, means port() is known as soon as the constructor
    // returns.
    impl_->port = impl_->server->bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) {
        std::fprintf(stderr, "test server: cannot bind 127.0.0.1\n");
        return;
    }
    impl_->thread = std::thread([this] { impl_->server->listen_after_bind(); });
    // Waits for the listening thread to come up, for about one second at most (500 × 2 ms).
    for (int i = 0; i < 500 && !impl_->server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

HttpsTestServer::~HttpsTestServer() {
    // stop() makes listen_after_bind return, without which the join would block. Both checks cover
    // a constructor that returned early.
    if (impl_->server) impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
    if (!impl_->dir.empty()) {
        // The error_code overload keeps a failed clean-up from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(impl_->dir, ec);
    }
}

bool HttpsTestServer::isRunning() const { return impl_->server && impl_->server->is_running(); }
int HttpsTestServer::port() const { return impl_->port; }
std::string HttpsTestServer::baseUrl() const { return "https://127.0.0.1:" + std::to_string(impl_->port); }
std::string HttpsTestServer::caFile() const { return impl_->caFile; }

void HttpsTestServer::setResponse(int status, const std::string& body) {
    // Status and body change together, so a handler cannot pair the new status with the old body.
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->status = status;
    impl_->body = body;
}

void HttpsTestServer::setReplyDelay(double seconds) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->delay = seconds;
}

std::vector<RecordedRequest> HttpsTestServer::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->requests;
}

// Counts requests since the last clear() and returns at once if enough are already there; false
// means the time ran out first.
bool HttpsTestServer::waitForRequests(size_t count, double seconds) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->arrived.wait_for(lock, std::chrono::duration<double>(seconds),
                                   [&] { return impl_->requests.size() >= count; });
}

void HttpsTestServer::clear() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->requests.clear();
}

// Binding to port 0 lets the OS pick a free port, which getsockname then reads back. Returns -1 if
// any of the socket calls before that fails.
int HttpsTestServer::closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);  // bound but never listening, then closed: connections are refused
    return port;
}

}  // namespace testsupport
