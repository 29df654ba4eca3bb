/*
 * Turns name and value pairs into one encoded form body and hands it to the outbox, whose ticket
 * goes back to the caller.
 */
#include "personal/FormRequest.h"

#include "personal/Outbox.h"

namespace formpost {

std::string urlEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    // Unsigned, so a byte above 127 still gives a valid index into hex: é is C3 A9 in UTF-8 and
    // becomes %C3%A9.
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
        // Names go out unencoded, so they must be plain.
        out += name;
        out += '=';
        out += urlEncode(value);
    }
    return out;
}

unsigned post(const std::string& path, const Pairs& pairs) { return Outbox::get().add(path, body(pairs)); }

}  // namespace formpost
