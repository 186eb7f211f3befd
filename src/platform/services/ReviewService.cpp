// The names of the review service's error codes.
#include "platform/services/ReviewService.h"

namespace qb {

// Maps a plain integer code to a string literal, so callers may keep the pointer and must not free
// it.
const char* ReviewService::errorName(int code) {
    switch (code) {
    case NoError:
        return "NoError";
    case ServiceUnavailable:
        return "ServiceUnavailable";
    case StoreMissing:
        return "StoreMissing";
    case NetworkUnavailable:
        return "NetworkUnavailable";
    case InvalidRequest:
        return "InvalidRequest";
    case InternalError:
        return "InternalError";
    // Any int can be passed, so 6 or -1 ends here and the result is never null.
    default:
        return "UnknownError";
    }
}

} // namespace qb
