/*
 * Runs HTTP requests one at a time on a worker thread and passes their results to the main thread
 * through the director's scheduler. send() retains a request and queues it, run() takes it off,
 * perform() does the blocking libcurl transfer, and deliver() hands request and response to a
 * Delivery, which runs the callback and releases both. The queue, stop flag and settings are
 * shared under Impl::mutex; the pending count is an atomic that completions keep alive after the
 * client. Shutdown has a fixed order: optional grace wait, stop and abort, join the worker, drop
 * what is still queued, then libcurl's global clean-up.
 */
#include "engine/net/HttpClient.h"
#include "engine/core/AppNames.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/SharedLibrary.h"

namespace eng::network {

namespace {

// libcurl's functions, from the library opened with the first client (see SharedLibrary):
// a run that sends nothing never maps it.
struct CurlApi {
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

    // Stops at the first function that cannot be bound and returns false, so true means that every
    // pointer above may be called.
    bool load(SharedLibrary& lib) {
        return lib.open() &&
               lib.bind(easy_cleanup, "curl_easy_cleanup") &&
               lib.bind(easy_getinfo, "curl_easy_getinfo") &&
               lib.bind(easy_init, "curl_easy_init") &&
               lib.bind(easy_perform, "curl_easy_perform") &&
               lib.bind(easy_setopt, "curl_easy_setopt") &&
               lib.bind(easy_strerror, "curl_easy_strerror") &&
               lib.bind(global_cleanup, "curl_global_cleanup") &&
               lib.bind(global_init, "curl_global_init") &&
               lib.bind(slist_append, "curl_slist_append") &&
               lib.bind(slist_free_all, "curl_slist_free_all");
    }
};

const CurlApi* loadCurl() { return loadOnce<CurlApi>(ENG_CURL_LIBRARY); }

// libcurl calls this for each piece of the body as it arrives, so it appends. Returning anything
// but the full byte count would make libcurl fail the transfer with a write error.
size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* out = static_cast<std::vector<char>*>(user);
    out->insert(out->end(), data, data + size * count);
    return size * count;
}

}  // namespace

struct HttpClient::Impl {
    mutable std::mutex mutex;
    std::condition_variable wake;  // work arrived or stop
    std::condition_variable idle;  // queue drained and nothing in flight
    std::deque<HttpRequest*> queue;
    bool inFlight = false;
    bool stop = false;
    // Atomic because progress() reads it in the middle of a transfer, when the worker does not
    // hold the mutex.
    std::atomic<bool> abortTransfer{false};
    // Shared with completions still queued for the main thread, which may outlive the client.
    std::shared_ptr<std::atomic<size_t>> pending = std::make_shared<std::atomic<size_t>>(0);
    int connectTimeout = 10;
    int totalTimeout = 30;
    std::string caBundle;
    std::thread worker;

    void run() {
        for (;;) {
            HttpRequest* request = nullptr;
            int connectS, totalS;
            std::string ca;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return stop || !queue.empty(); });
                // Stop is tested before the queue is touched, so requests still waiting stay there
                // for the destructor to release.
                if (stop) return;
                request = queue.front();
                queue.pop_front();
                // Set under the same lock as the pop; otherwise waitIdle() could see an empty
                // queue and nothing in flight while this request was about to start.
                inFlight = true;
                // The settings are copied so the transfer runs without the lock. A setter called
                // meanwhile affects the next request, not this one.
                connectS = connectTimeout;
                totalS = totalTimeout;
                ca = caBundle;
            }
            auto* response = new HttpResponse();
            response->request_ = request;
            perform(request, response, connectS, totalS, ca);
            // The hook runs on the worker thread, for failures too. It must come before deliver(),
            // after which the main thread may release the response at any moment.
            if (request->getSettledHook()) request->getSettledHook()(*response);
            deliver(request, response);
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Cleared only after delivery, so an idle client has already handed over its last
                // completion, though the callback may not have run yet.
                inFlight = false;
                if (queue.empty()) idle.notify_all();
            }
        }
    }

    static int progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // Non-zero aborts the transfer: ends a request still running when the grace time
        // of a shutdown is over.
        return static_cast<Impl*>(self)->abortTransfer.load() ? 1 : 0;
    }

    void perform(HttpRequest* request, HttpResponse* response, int connectS, int totalS, const std::string& ca) {
        const CurlApi* api = loadCurl();
        CURL* curl = api ? api->easy_init() : nullptr;
        if (!curl) {
            response->error_ = "cannot start a transfer";
            return;
        }
        // Zeroed so that an empty buffer after a failure means libcurl wrote no detail, and the
        // general text for the error code is used instead.
        char errorBuffer[CURL_ERROR_SIZE] = {0};
        curl_slist* headers = nullptr;
        for (const std::string& h : request->getHeaders()) headers = api->slist_append(headers, h.c_str());
        // Bodies go out in one piece; no "100-continue" round trip for large ones.
        headers = api->slist_append(headers, "Expect:");

        api->easy_setopt(curl, CURLOPT_URL, request->getUrl().c_str());
        api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
        // several threads.
        api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        api->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        api->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        api->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!ca.empty()) api->easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
        // The option call is variadic and reads a long here, so the int has to be widened
        // explicitly.
        api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(connectS));
        api->easy_setopt(curl, CURLOPT_TIMEOUT, long(totalS));
        api->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        api->easy_setopt(curl, CURLOPT_WRITEDATA, &response->data_);
        // libcurl calls the progress function only when this is 0; without it a shutdown could not
        // interrupt a running transfer.
        api->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        api->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
        api->easy_setopt(curl, CURLOPT_XFERINFODATA, this);

        const std::vector<char>& body = request->getRequestData();
        switch (request->getRequestType()) {
            case HttpRequest::Type::GET: api->easy_setopt(curl, CURLOPT_HTTPGET, 1L); break;
            case HttpRequest::Type::POST:
                api->easy_setopt(curl, CURLOPT_POST, 1L);
                // libcurl keeps this pointer and does not copy the body. The request is retained
                // until its delivery finishes, so the bytes outlast the transfer. The explicit
                // size lets the body contain zero bytes.
                api->easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
                api->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
                break;
            case HttpRequest::Type::PUT:
            case HttpRequest::Type::DELETE:
                api->easy_setopt(curl, CURLOPT_CUSTOMREQUEST, methodName(request->getRequestType()));
                // A PUT sets its body even when empty, while a DELETE without data goes out with
                // no body at all.
                if (!body.empty() || request->getRequestType() == HttpRequest::Type::PUT) {
                    api->easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
                    api->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
                }
                break;
        }

        const CURLcode rc = api->easy_perform(curl);
        long code = 0;
        api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        response->code_ = code;
        if (rc != CURLE_OK) {
            response->error_ = errorBuffer[0] ? errorBuffer : api->easy_strerror(rc);
            // A completed exchange with an error status also counts as failed: 404 gives "HTTP
            // status 404", with any received body still in data_. Redirects are not followed, so a
            // 302 ends as a success with code 302.
            response->succeed_ = false;
        } else if (code >= 400) {
            response->error_ = "HTTP status " + std::to_string(code);
            response->succeed_ = false;
        } else {
            response->succeed_ = true;
        }
        if (!response->succeed_)
            std::fprintf(stderr, "%s %s failed: %s\n", methodName(request->getRequestType()), request->getUrl().c_str(),
                         response->error_.c_str());
        api->slist_free_all(headers);
        api->easy_cleanup(curl);
    }

    // A completion waiting in the main-thread queue owns its request and response: when the
    // queue is dropped unrun (the director resets, the app ends), its destruction still
    // releases both and settles the pending count.
    struct Delivery {
        HttpRequest* request;
        HttpResponse* response;
        std::shared_ptr<std::atomic<size_t>> counter;
        Delivery(HttpRequest* q, HttpResponse* r, std::shared_ptr<std::atomic<size_t>> c)
            : request(q), response(r), counter(std::move(c)) {}
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
        ~Delivery() { finish(false); }

        void finish(bool runCallback) {
            // A null request marks a finished delivery. After finish(true) has run, the
            // destructor's finish(false) returns here, so nothing is released or counted twice.
            if (!request) return;
            HttpRequest* q = request;
            HttpResponse* r = response;
            request = nullptr;
            response = nullptr;
            // The callback runs before the releases, so both objects are alive during it, and its
            // own request is still included in the pending count.
            if (runCallback && q->getCallback()) q->getCallback()(q, r);
            r->release();
            q->release();
            if (*counter > 0) --*counter;
        }
    };

    void deliver(HttpRequest* request, HttpResponse* response) {
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        auto delivery = std::make_shared<Delivery>(request, response, pending);
        if (!scheduler) {
            delivery->finish(false);
            return;
        }
        // Delivery cannot be copied, so the lambda holds it by shared pointer; dropping the last
        // copy unrun triggers its destructor.
        scheduler->performFunctionInMainThread([delivery = std::move(delivery)] { delivery->finish(true); });
    }
};

namespace {
HttpClient* gInstance = nullptr;
std::mutex gInstanceMutex;
}  // namespace

HttpClient* HttpClient::getInstance() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (!gInstance) {
        gInstance = new HttpClient();
        // Registered after curl_global_init has registered the TLS library's exit clean-up,
        // so at exit this runs first (exit handlers run in reverse order): a program that
        // leaves through exit() without stopping the client still stops it in time.
        static bool registered = false;
        if (!registered) {
            registered = true;
            std::atexit([] { HttpClient::destroyInstance(); });
        }
    }
    return gInstance;
}

// With a positive grace time, queued and running requests may still finish; whatever remains is
// then aborted or dropped. Zero or less skips the wait.
void HttpClient::destroyInstance(double graceSeconds) {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (!gInstance) return;
    if (graceSeconds > 0) gInstance->waitIdle(graceSeconds);
    delete gInstance;
    gInstance = nullptr;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    // Global set-up is done before the worker starts, so no transfer can overlap it. If the
    // library cannot be loaded the client still works, and its requests complete with an error.
    if (const CurlApi* api = loadCurl()) api->global_init(CURL_GLOBAL_DEFAULT);
    if (const char* env = setting("CA_BUNDLE"); env && *env) impl_->caBundle = env;
    impl_->worker = std::thread([this] { impl_->run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stop = true;
        impl_->abortTransfer = true;
    }
    impl_->wake.notify_all();
    // After the join no other thread takes from the queue, so it is emptied below without the
    // lock.
    if (impl_->worker.joinable()) impl_->worker.join();
    // Requests never sent are dropped without a completion; those already completed
    // still run theirs on the main thread.
    for (HttpRequest* r : impl_->queue) {
        r->release();
        if (*impl_->pending > 0) --*impl_->pending;
    }
    impl_->queue.clear();
    if (const CurlApi* api = loadCurl()) api->global_cleanup();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    request->retain();
    EventLog::instance().add("http", std::string(methodName(request->getRequestType())) + " " + request->getUrl() + " " +
                                         std::to_string(request->getRequestData().size()) + " bytes");
    // Counted before the push: a fast worker could otherwise settle the request first, skip the
    // decrement at zero, and leave the count stuck at 1.
    ++*impl_->pending;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->queue.push_back(request);
    }
    impl_->wake.notify_one();
}

void HttpClient::setTimeoutForConnect(int seconds) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->connectTimeout = seconds > 0 ? seconds : 10;
}

// This limits the whole transfer, connecting included: with 30 seconds, a connect that takes 8
// leaves 22 for the rest. Zero or a negative value restores the default.
void HttpClient::setTimeoutForRead(int seconds) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->totalTimeout = seconds > 0 ? seconds : 30;
}

int HttpClient::getTimeoutForConnect() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->connectTimeout;
}

int HttpClient::getTimeoutForRead() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->totalTimeout;
}

// An empty path goes back to the CA_BUNDLE setting, and if that is empty too, libcurl's own
// default certificates apply. Verification stays on in every case.
void HttpClient::setSSLVerification(const std::string& caBundlePath) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!caBundlePath.empty()) {
        impl_->caBundle = caBundlePath;
    } else {
        const char* env = setting("CA_BUNDLE");
        impl_->caBundle = env && *env ? env : "";
    }
}

// Covers requests queued, in flight, or completed with their callback still waiting, so it can be
// above zero when waitIdle() has returned true.
size_t HttpClient::pendingCount() const { return *impl_->pending; }

// Returns false if the time runs out first.
bool HttpClient::waitIdle(double maxSeconds) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->idle.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                                [&] { return impl_->queue.empty() && !impl_->inFlight; });
}

}  // namespace eng::network
