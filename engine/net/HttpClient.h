// HTTP requests sent by libcurl on one worker thread; completions run on the main thread
// (through the scheduler's main-thread queue), so callbacks may touch scenes freely.
// TLS peer and host verification are always on; the CA bundle can be set (or taken from
// <PREFIX>_CA_BUNDLE, the prefix being the app's) so tests can trust a local certificate. Connect and total
// time-outs default to 10 s and 30 s. Bodies are never logged: the EventLog ("http")
// gets the method, the URL and the byte count. A response succeeds only when the
// transfer completed and the status is below 400.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace eng::network {

class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, PUT, DELETE };
    HttpRequest() = default;
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setRequestType(Type t) { type_ = t; }
    Type getRequestType() const { return type_; }
    void setRequestData(const char* data, size_t len) { data_.assign(data, data + len); }
    const std::vector<char>& getRequestData() const { return data_; }
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    using Callback = std::function<void(HttpRequest*, HttpResponse*)>;
    void setResponseCallback(Callback cb) { callback_ = std::move(cb); }
    const Callback& getCallback() const { return callback_; }
    // Runs on the HTTP worker as soon as the transfer is over, before the completion is
    // queued for the main thread: for work that must not be lost when the app ends before
    // the completion runs (it must not touch scenes).
    using SettledHook = std::function<void(const HttpResponse&)>;
    void setSettledHook(SettledHook hook) { settled_ = std::move(hook); }
    const SettledHook& getSettledHook() const { return settled_; }

private:
    std::string url_, tag_;
    Type type_ = Type::GET;
    std::vector<char> data_;
    std::vector<std::string> headers_;
    Callback callback_;
    SettledHook settled_;
};

// "GET", "POST", ... as sent on the wire.
inline const char* methodName(HttpRequest::Type t) {
    switch (t) {
        case HttpRequest::Type::GET: return "GET";
        case HttpRequest::Type::POST: return "POST";
        case HttpRequest::Type::PUT: return "PUT";
        case HttpRequest::Type::DELETE: return "DELETE";
    }
    return "GET";
}

class HttpResponse : public Ref {
public:
    bool isSucceed() const { return succeed_; }
    long getResponseCode() const { return code_; }
    const std::vector<char>& getResponseData() const { return data_; }
    const std::string& getErrorBuffer() const { return error_; }
    HttpRequest* getHttpRequest() const { return request_; }
    // filled by the client
    bool succeed_ = false;
    long code_ = 0;
    std::vector<char> data_;
    std::string error_;
    HttpRequest* request_ = nullptr;
};

class HttpClient {
public:
    static HttpClient* getInstance();
    // Stops the worker and frees the client. Requests queued or in flight get up to
    // `graceSeconds` (real time) to finish; then the transfer is aborted and the rest are
    // dropped. Every way out of the program comes through here before the TLS library's
    // own exit clean-up, which would otherwise pull its state from under a running post.
    static void destroyInstance(double graceSeconds = 2.0);
    void send(HttpRequest* request);  // retains the request until its completion ran
    void setTimeoutForConnect(int seconds);
    void setTimeoutForRead(int seconds);
    void setSSLVerification(const std::string& caBundlePath);  // "" = <PREFIX>_CA_BUNDLE or the system bundle
    int getTimeoutForConnect() const;
    int getTimeoutForRead() const;
    // Requests sent whose completion has not run yet on the main thread.
    size_t pendingCount() const;
    // For tests: waits (real time) until the worker has nothing queued or in flight;
    // completions then wait in the main-thread queue. Returns false on time-out.
    bool waitIdle(double maxSeconds);

private:
    HttpClient();
    ~HttpClient();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::network
