// Where the tracking stand-in's status comes from, and how a request answers and keeps it.
#include "platform/standins/DesktopTrackingService.h"

#include "platform/core/Engine.h"
#include "platform/core/Platform.h"
#include "platform/services/SettingsStore.h"

namespace qb {

// Gives a tracking status only while the platform kind is the iPhone; otherwise reading and
// requesting both yield NotSupported. A read prefers the value held in `current` and falls back to
// parsing the stored setting anew, while a request fills `current` and so overrides the setting
// without writing to it.
bool DesktopTrackingService::available(Engine& engine) {
    return engine.platform().kind() == PlatformKind::IPhone;
}

TrackingStatus DesktopTrackingService::parseStatus(const std::string& text) {
    if (text == "denied") {
        return TrackingStatus::Denied;
    }
    if (text == "authorized") {
        return TrackingStatus::Authorized;
    }
    if (text == "restricted") {
        return TrackingStatus::Restricted;
    }
    // Matching is exact, so "Denied" with a capital also ends here.
    return TrackingStatus::NotDetermined;
}

TrackingStatus DesktopTrackingService::status(Engine& engine) {
    if (!available(engine)) {
        return TrackingStatus::NotSupported;
    }
    if (current) {
        return *current;
    }
    return parseStatus(engine.settings().getString(statusKey));
}

void DesktopTrackingService::requestAuthorization(Engine& engine, std::function<void(TrackingStatus)> done) {
    // Counted before the availability check, so unsupported requests count too.
    ++requests;
    const TrackingStatus result = available(engine) ? answer : TrackingStatus::NotSupported;
    if (available(engine)) {
        current = result;
    }
    // `current` is already set, so a status() call inside the callback sees the new answer.
    if (done) {
        done(result);
    }
}

} // namespace qb
