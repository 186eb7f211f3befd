// The configuration file: any bytes as the run's own file over the built-in one must load or be refused
// with reasons, never crash; a loaded configuration keeps its promises (an https publisher or none, a
// time-out in range).
#include "FuzzApp.h"

#include "app/StandIns.h"
#include "shell/AppConfig.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using qb::AppConfig;
    const std::string overlay = qb::fuzz::FuzzApp::scratchDir() + "/config.json";
    {
        std::ofstream out(overlay, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    AppConfig config;
    std::vector<std::string> errors;
    const bool ok = AppConfig::load(std::string(QUIBBET_SOURCE_CONTENT) + "/config.json", overlay, config,
                                    errors, qb::checkAdStandIns);
    if (ok != errors.empty()) {
        qb::fuzz::fail("a load that " + std::string(ok ? "passed with" : "failed without") + " errors");
    }
    if (ok) {
        if (!config.publisherServer.empty() && config.publisherServer.rfind("https://", 0) != 0) {
            qb::fuzz::fail("publisher address " + config.publisherServer + " taken");
        }
        if (config.publisherTimeOut < 0 || config.publisherTimeOut > 600) {
            qb::fuzz::fail("time-out " + std::to_string(config.publisherTimeOut) + " taken");
        }
    }
    return 0;
}
