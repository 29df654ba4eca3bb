// HTTP requests sent by libcurl on a worker thread; completions run on the main thread.
// TLS peer and host verification are always on; the CA bundle can be set so tests can
// trust a local certificate. Request bodies are never logged.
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

private:
    std::string url_, tag_;
    Type type_ = Type::GET;
    std::vector<char> data_;
    std::vector<std::string> headers_;
    Callback callback_;
};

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
    static void destroyInstance();
    void send(HttpRequest* request);  // retains the request until its completion ran
    void setTimeoutForConnect(int seconds);
    void setTimeoutForRead(int seconds);
    void setSSLVerification(const std::string& caBundlePath);  // "" = system bundle
    size_t pendingCount() const;
    void waitIdle(double maxSeconds);  // for tests: wait until the worker is idle

private:
    HttpClient();
    ~HttpClient();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::network
