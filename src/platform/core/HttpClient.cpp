// The percent-encoding and form encoding shared by every HTTP client.
#include "platform/core/HttpClient.h"

namespace qb {

// Makes text fit for a URL or form body: formEncode joins the pairs in order and passes each key
// and value through percentEncode, so an '&' inside a value becomes %26 and cannot split the
// field.
std::string HttpClient::percentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Unsigned, because a negative char would give a negative index into hex; byte 0xE3
        // becomes %E3.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4U]);
            out.push_back(hex[c & 0x0FU]);
        }
    }
    return out;
}

std::string HttpClient::formEncode(const HttpFields& fields) {
    std::string out;
    for (const auto& [k, v] : fields) {
        if (!out.empty()) {
            out.push_back('&');
        }
        out += percentEncode(k);
        out.push_back('=');
        out += percentEncode(v);
    }
    return out;
}

} // namespace qb
