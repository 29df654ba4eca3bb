#include "personal/FormRequest.h"

#include "app/Settings.h"
#include "engine/net/HttpClient.h"

namespace formpost {

std::string urlEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (unsigned char c : value) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
            c == '.' || c == '_') {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string body(const Pairs& pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        if (!out.empty()) out += '&';
        out += name;
        out += '=';
        out += urlEncode(value);
    }
    return out;
}

void post(const std::string& path, const Pairs& pairs) {
    using namespace eng::network;
    const std::string data = body(pairs);
    auto* request = new (std::nothrow) HttpRequest();
    if (!request) return;
    request->setUrl(Settings::get().serviceEndpoint + path);
    request->setRequestType(HttpRequest::Type::POST);
    request->setRequestData(data.data(), data.size());
    // The reply is not read; the form that sent it may be long gone when it comes.
    request->setResponseCallback([](HttpRequest*, HttpResponse*) {});
    HttpClient* client = HttpClient::getInstance();
    client->setSSLVerification(Settings::get().caBundle);
    client->send(request);
    request->release();
}

}  // namespace formpost
