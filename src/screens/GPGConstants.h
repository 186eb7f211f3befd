// The leaderboard service's identifiers of the two solo boards.
#pragma once

#include "shell/AppConfig.h"

#include <string>

namespace qb {

// The leaderboard service's identifiers of the two solo boards (configuration values).
class GPGConstants {
  public:
    static const std::string& leaderboard_8(const Engine& engine) {
        return AppConfig::of(engine).leaderboard_8;
    }
    static const std::string& leaderboard_16(const Engine& engine) {
        return AppConfig::of(engine).leaderboard_16;
    }
};

} // namespace qb
