// HTTP requests in the browser: the page's fetch API instead of libcurl and its worker
// thread. The interface, the bodies and the main-thread completions stay the desktop's.
// Only HTTPS is sent (the page may itself be served over plain HTTP from localhost); the
// browser verifies the certificate. The service must answer CORS for the page's origin
// (docs/web.md). Time-outs: the connect and read limits added up, as one abort.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Scheduler.h"
#include "engine/net/HttpClient.h"

namespace eng::network {

namespace {

bool isHttps(const std::string& url) { return url.compare(0, 8, "https://") == 0; }

// clang-format off
EM_JS(void, start_fetch, (int id, const char* method, const char* url, const char* headers, const char* body,
                          int bodyLength, int timeoutMs), {
    const init = { method: UTF8ToString(method), headers: {}, cache: "no-store", credentials: "omit" };
    for (const line of UTF8ToString(headers).split("\n")) {
        const colon = line.indexOf(":");
        if (colon > 0) init.headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
    }
    if (bodyLength > 0 || init.method === "POST" || init.method === "PUT")
        init.body = HEAPU8.slice(body, body + bodyLength);
    const abort = new AbortController();
    init.signal = abort.signal;
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    const done = (status, bytes, error) => {
        clearTimeout(timer);
        const data = _malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, data);
        const text = allocateUTF8(error);
        _engine_fetch_done(id, status, data, bytes.length, text);
        _free(data);
        _free(text);
    };
    fetch(UTF8ToString(url), init)
        .then(r => r.arrayBuffer().then(b => done(r.status, new Uint8Array(b), r.ok ? "" : "HTTP status " + r.status)))
        .catch(e => done(0, new Uint8Array(0), abort.signal.aborted ? "timed out" : String(e && e.message || e)));
});
// clang-format on

}  // namespace

struct HttpClient::Impl {
    int connectTimeout = 10;
    int totalTimeout = 30;
    int nextId = 1;
    std::map<int, HttpRequest*> inFlight;
    size_t pending = 0;

    void complete(HttpRequest* request, HttpResponse* response) {
        if (request->getSettledHook()) request->getSettledHook()(*response);
        if (!response->succeed_)
            std::fprintf(stderr, "%s %s failed: %s\n", methodName(request->getRequestType()), request->getUrl().c_str(),
                         response->error_.c_str());
        // Completions run where the desktop's do: at the start of the next frame.
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        scheduler->performFunctionInMainThread([this, request, response] {
            if (request->getCallback()) request->getCallback()(request, response);
            response->release();
            request->release();
            if (pending > 0) --pending;
        });
    }
};

namespace {
HttpClient* gInstance = nullptr;
// The page's answer to request `id`, routed to the client that sent it.
std::function<void(int, int, const char*, int, const char*)> gFetchDone;
}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!gInstance) gInstance = new HttpClient();
    return gInstance;
}

// Posts under way belong to the browser; a page that ends lets them finish on their own.
void HttpClient::destroyInstance(double) {}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    gFetchDone = [impl = impl_.get()](int id, int status, const char* data, int length, const char* error) {
        auto it = impl->inFlight.find(id);
        if (it == impl->inFlight.end()) return;
        HttpRequest* request = it->second;
        impl->inFlight.erase(it);
        auto* response = new HttpResponse();
        response->request_ = request;
        response->code_ = status;
        response->data_.assign(data, data + length);
        response->error_ = error ? error : "";
        response->succeed_ = status > 0 && status < 400 && response->error_.empty();
        impl->complete(request, response);
    };
}
HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    request->retain();
    EventLog::instance().add("http", std::string(methodName(request->getRequestType())) + " " + request->getUrl() + " " +
                                         std::to_string(request->getRequestData().size()) + " bytes");
    ++impl_->pending;
    if (!isHttps(request->getUrl())) {
        auto* response = new HttpResponse();
        response->request_ = request;
        response->error_ = "only HTTPS is sent";
        impl_->complete(request, response);
        return;
    }
    std::string headers;
    for (const std::string& h : request->getHeaders()) headers += h + "\n";
    const int id = impl_->nextId++;
    impl_->inFlight[id] = request;
    const std::vector<char>& body = request->getRequestData();
    start_fetch(id, methodName(request->getRequestType()), request->getUrl().c_str(), headers.c_str(), body.data(),
                int(body.size()), (impl_->connectTimeout + impl_->totalTimeout) * 1000);
}

void HttpClient::setTimeoutForConnect(int seconds) { impl_->connectTimeout = seconds > 0 ? seconds : 10; }
void HttpClient::setTimeoutForRead(int seconds) { impl_->totalTimeout = seconds > 0 ? seconds : 30; }
int HttpClient::getTimeoutForConnect() const { return impl_->connectTimeout; }
int HttpClient::getTimeoutForRead() const { return impl_->totalTimeout; }
// The browser's own certificate store decides; a CA bundle has no meaning in a page.
void HttpClient::setSSLVerification(const std::string&) {}
size_t HttpClient::pendingCount() const { return impl_->pending; }
bool HttpClient::waitIdle(double) { return impl_->inFlight.empty(); }

}  // namespace eng::network

extern "C" EMSCRIPTEN_KEEPALIVE void engine_fetch_done(int id, int status, const char* data, int length,
                                                          const char* error) {
    if (eng::network::gFetchDone) eng::network::gFetchDone(id, status, data, length, error);
}
