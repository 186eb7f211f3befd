// The platform's tracking-authorisation service interface and the statuses it reports.
#pragma once

#include <functional>

namespace qb {

class Engine;

// The tracking permission as the platform reports it.
enum class TrackingStatus {
    NotSupported = -1,
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3
};

// The platform's tracking-authorisation service.
class TrackingService {
  public:
    TrackingService() = default;
    virtual ~TrackingService() = default;
    TrackingService(const TrackingService&) = delete;
    TrackingService& operator=(const TrackingService&) = delete;
    TrackingService(TrackingService&&) = delete;
    TrackingService& operator=(TrackingService&&) = delete;

    [[nodiscard]] virtual bool available(Engine& engine) = 0;
    [[nodiscard]] virtual TrackingStatus status(Engine& engine) = 0;
    // Calls back once, on the main thread, with the resulting status.
    virtual void requestAuthorization(Engine& engine, std::function<void(TrackingStatus)> done) = 0;

    static const char* statusName(TrackingStatus status);
};

} // namespace qb
