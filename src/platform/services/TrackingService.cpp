// The names of the tracking statuses.
#include "platform/services/TrackingService.h"

namespace qb {

// Turns a status into a string literal, which callers may keep and must not free.
const char* TrackingService::statusName(TrackingStatus status) {
    switch (status) {
    case TrackingStatus::NotSupported:
        return "NOT_SUPPORTED";
    case TrackingStatus::NotDetermined:
        return "NOT_DETERMINED";
    case TrackingStatus::Restricted:
        return "RESTRICTED";
    case TrackingStatus::Denied:
        return "DENIED";
    case TrackingStatus::Authorized:
        return "AUTHORIZED";
    }
    // Reached only by a value cast from outside the enumerators, such as 7; without a default,
    // compilers can warn when a new status lacks a case.
    return "NOT_SUPPORTED";
}

} // namespace qb
