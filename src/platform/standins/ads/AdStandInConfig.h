// Where the ad stand-ins read their options: the run's configured "adStandIns" object.
#pragma once

#include "platform/standins/ads/AdStandInOptions.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace qb {

// Where a stand-in reads its options when it is attached: the run's configured "adStandIns" object.
using AdStandInOptionsSource = std::function<nlohmann::json()>;

// The stand-in options of `adStandIns` (null: the defaults). Bad values are logged and keep their defaults.
AdStandInOptions adStandInOptionsOf(const nlohmann::json& adStandIns);

} // namespace qb
