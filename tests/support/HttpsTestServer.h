// A real HTTPS server on 127.0.0.1 for tests: a port chosen by the OS and a self-signed
// certificate made when the server starts. It records every request (method, path,
// headers, exact body bytes) and answers each with a set status and body. Point the
// client's CA bundle at caFile() to trust it. cpp-httplib refuses (413) url-encoded form
// bodies above 8 KB; send larger bodies with another Content-Type.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct RecordedRequest {
    std::string method;
    std::string path;    // without the query
    std::string query;   // raw, without '?'
    std::multimap<std::string, std::string> headers;
    std::string body;    // the bytes as received
    std::string header(const std::string& name) const;  // first value, case-insensitive name; "" if absent
};

class HttpsTestServer {
public:
    // `names`: the subject alternative names of the certificate; the default covers both
    // names the server is reached by.
    explicit HttpsTestServer(const std::string& names = "IP:127.0.0.1,DNS:localhost");
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    bool isRunning() const;
    int port() const;
    std::string baseUrl() const;  // "https://127.0.0.1:PORT"
    std::string caFile() const;   // PEM file of the server's certificate
    // Status and body of every later reply (default 200, "ok").
    void setResponse(int status, const std::string& body);
    // Holds every later reply this long (real time) after the request was recorded.
    void setReplyDelay(double seconds);
    std::vector<RecordedRequest> requests() const;
    // Waits (real time) until at least `count` requests have arrived.
    bool waitForRequests(size_t count, double seconds) const;
    void clear();

    // A TCP port on 127.0.0.1 that nothing listens on (connections are refused).
    static int closedPort();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testsupport
