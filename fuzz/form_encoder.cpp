// The form encoder on any typed text: the body uses only the form alphabet and decodes
// back to exactly the pairs it was made from, so no text can add or split a value.
#include <cstddef>
#include <cstdint>
#include <cctype>
#include <string>

#include "personal/FormRequest.h"

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%') {
            if (i + 2 >= s.size()) __builtin_trap();
            const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi < 0 || lo < 0) __builtin_trap();
            out += char(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string comment = input.substr(0, cut);
    const std::string contact = cut == std::string::npos ? "" : input.substr(cut + 1);
    const formpost::Pairs pairs = {{"packge", "com.vantor.plmtly"}, {"comment", comment}, {"phone", contact},
                                   {"userid", "1767225600"}};
    const std::string body = formpost::body(pairs);
    for (char c : body)
        if (!(isalnum(static_cast<unsigned char>(c)) || c == '*' || c == '-' || c == '.' || c == '_' || c == '%' ||
              c == '+' || c == '=' || c == '&'))
            __builtin_trap();
    size_t start = 0;
    for (const auto& [name, value] : pairs) {
        const size_t end = body.find('&', start);
        const std::string field = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t eq = field.find('=');
        if (eq == std::string::npos || field.substr(0, eq) != name || decode(field.substr(eq + 1)) != value)
            __builtin_trap();
        start = end == std::string::npos ? body.size() + 1 : end + 1;
    }
    if (start != body.size() + 1) __builtin_trap();  // no pair more than was given
    return 0;
}
