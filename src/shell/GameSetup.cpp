/*
 * Gets a game run ready: component names are bound to their classes, the configuration is read
 * into AppConfig::current, and class-wide state is put back to its starting values. prepareGame
 * gathers its complaints in the caller's list and returns false, so a broken file and a short card
 * folder are reported by one call.
 */
#include "shell/GameSetup.h"

#include "ads/AdsSetup.h"
#include "match/CardMng.h"
#include "match/GmMenu.h"
#include "match/GmMng.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "publisher/PublisherSetup.h"
#include "screens/ScreensSetup.h"
#include "shell/AppConfig.h"
#include "shell/CmnMng.h"
#include "shell/DataMng.h"
#include "shell/UiMng.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace qb {

void registerGameComponents(ComponentRegistry& registry) {
    registry.add<DataMng>("DataMng");
    registry.add<UiMng>("UiMng");
    registry.add<CmnMng>("CmnMng");
    registry.add<GmMng>("GmMng");
    registry.add<CardMng>("CardMng");
    registry.add<GmMenu>("GmMenu");
    registerScreensComponents(registry);
    registerPublisherComponents(registry);
    registerAdsComponents(registry);
}

namespace {

bool readJson(const std::string& file, nlohmann::json& out, std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) {
        errors.push_back(file + ": cannot be read");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    out = nlohmann::json::parse(ss.str(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        errors.push_back(file + ": not a JSON object");
        return false;
    }
    return true;
}

} // namespace

bool prepareGame(Engine& engine, const std::string& configFile, std::vector<std::string>& errors) {
    const std::string base = engine.contentDir() + "/config.json";
    nlohmann::json doc;
    bool ok = readJson(base, doc, errors);
    if (ok && !configFile.empty()) {
        // The run's own values go over the built-in ones; keys it does not name keep their value.
        nlohmann::json overlay;
        ok = readJson(configFile, overlay, errors);
        if (ok) {
            // Nested objects merge key by key, arrays are replaced whole and a null removes its
            // key: {"a":{"b":3}} over {"a":{"b":1,"c":2}} leaves b 3 and c 2.
            doc.merge_patch(overlay);
        }
    }
    // A failed read short-circuits this, so parse never sees a half-built document.
    ok = ok && AppConfig::parse(doc, configFile.empty() ? base : configFile, AppConfig::current, errors);
    const auto faces = engine.images().folder("Cards").size();
    if (faces < static_cast<std::size_t>(DataMng::minimumFaces)) {
        errors.push_back(engine.contentDir() + "/Cards: " + std::to_string(faces) +
                         " card faces found; the two-sided board needs at least " +
                         std::to_string(DataMng::minimumFaces));
        ok = false;
    }
    return ok;
}

// DataMng and UiMng only drop pointers and values here; no component is destroyed.
void resetGameStatics() {
    DataMng::resetStatics();
    UiMng::resetStatics();
    CmnMng::resetStatics();
    GmMng::resetStatics();
    resetScreensStatics();
    resetPublisherStatics();
    resetAdsStatics();
}

} // namespace qb
