// The desktop stand-ins of the phone services, installed by the composition wherever a host has none.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace qb {

class ComponentRegistry;
class Engine;

// The component types of the stand-ins that templates may name (the review dialog and its button, the
// ads' placeholder buttons).
void registerStandInComponents(ComponentRegistry& registry);

// Installs a stand-in for every service the host did not provide: share sheet, leaderboard, review,
// tracking, web view, the two ad SDKs, and the wall clock. The ad stand-ins read the configuration's
// "adStandIns" when they start; the leaderboard knows the configured boards.
void provideStandIns(Engine& engine);

// Checks the configuration's "adStandIns" object, appending "where: key: what" for each problem.
void checkAdStandIns(const nlohmann::json& value, const std::string& where, std::vector<std::string>& errors);

} // namespace qb
