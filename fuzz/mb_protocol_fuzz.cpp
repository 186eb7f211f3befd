// The readers of the information server's answers, on any bytes: none may crash, and an answer a reader
// takes must hold what the reader promises.
#include "FuzzApp.h"
#include "FuzzInput.h"

#include "publisher/MbProtocol.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using qb::MbProtocol;
    const std::string body(reinterpret_cast<const char*>(data), size);
    if (const auto info = MbProtocol::readCommonInfo(body)) {
        for (const auto& [w, h] : info->iPhoneSizes) {
            if (!(w >= 0.0F && h >= 0.0F && std::isfinite(w) && std::isfinite(h))) {
                qb::fuzz::fail("an iPhone size that is not a pair of whole numbers");
            }
        }
    }
    for (const char* os : {"Android", "iOS"}) {
        if (const auto rows = MbProtocol::readProperty(body, os)) {
            for (const auto& row : *rows) {
                // A version the reader took is compared element by element; it must not throw or loop.
                if (row.version) {
                    (void)MbProtocol::needsUpdate("1.0.0", *row.version);
                }
            }
        }
    }
    (void)MbProtocol::readNotification(body, true);
    (void)MbProtocol::readNotification(body, false);
    // The small readers on parts of the same bytes.
    const auto parts = qb::fuzz::FuzzInput(data, size).split("\n", 3);
    const std::string& a = parts[0];
    const std::string b = parts.size() > 1 ? parts[1] : std::string();
    if (MbProtocol::needsUpdate(a, b) && MbProtocol::needsUpdate(b, a)) {
        qb::fuzz::fail("each of two versions newer than the other");
    }
    if (const auto v = MbProtocol::decimal(a); v && *v < 0) {
        qb::fuzz::fail("a negative decimal");
    }
    (void)MbProtocol::truthValue(a);
    if (MbProtocol::characters(body) > body.size()) {
        qb::fuzz::fail("more characters than bytes");
    }
    return 0;
}
