// The desktop stand-in of the tracking-authorisation service, available on the emulated iPhone only.
#pragma once

#include "platform/services/TrackingService.h"

#include <optional>
#include <string>

namespace qb {

// Desktop stand-in: available only on the emulated iPhone. The status comes from `status` when a test set
// it, else from the stored setting "setAttStatusMock" ("denied", "authorized", "restricted", or not
// determined). A request answers `answer` and keeps it as the new status.
class DesktopTrackingService final : public TrackingService {
  public:
    static constexpr const char* statusKey = "setAttStatusMock";

    [[nodiscard]] bool available(Engine& engine) override;
    [[nodiscard]] TrackingStatus status(Engine& engine) override;
    void requestAuthorization(Engine& engine, std::function<void(TrackingStatus)> done) override;

    std::optional<TrackingStatus> current;
    TrackingStatus answer = TrackingStatus::Authorized;
    int requests = 0;

    static TrackingStatus parseStatus(const std::string& text);
};

} // namespace qb
