// Registering the subsystems' components, checking the configuration, installing stand-ins, applying options.
#include "app/GameSetup.h"

#include "app/StandIns.h"

#include "ads/AdsSetup.h"
#include "match/BoardFit.h"
#include "match/CardMng.h"
#include "match/GmMenu.h"
#include "match/GmMng.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/script/AppOptions.h"
#include "publisher/PublisherSetup.h"
#include "screens/ScreensSetup.h"
#include "shell/AppConfig.h"
#include "shell/CmnMng.h"
#include "shell/DataMng.h"
#include "shell/ScreenFit.h"
#include "shell/UiMng.h"

namespace qb {

void registerGameComponents(ComponentRegistry& registry) {
    registry.add<DataMng>();
    registry.add<UiMng>();
    registry.add<CmnMng>();
    registry.add<GmMng>();
    registry.add<CardMng>();
    registry.add<GmMenu>();
    registry.add<BoardFit>();
    registry.add<ScreenFit>();
    registerScreensComponents(registry);
    registerPublisherComponents(registry);
    registerAdsComponents(registry);
    registerStandInComponents(registry);
}

bool prepareGame(Engine& engine, const std::string& configFile, std::vector<std::string>& errors) {
    // The ad stand-ins' settings are checked with the rest, so a wrong value stops the start instead of
    // being dropped later.
    bool ok = AppConfig::load(engine.contentDir() + "/config.json", configFile, AppConfig::of(engine), errors,
                              checkAdStandIns);
    const auto faces = engine.images().folder("Cards").size();
    if (faces < static_cast<std::size_t>(DataMng::minimumFaces)) {
        errors.push_back(engine.contentDir() + "/Cards: " + std::to_string(faces) +
                         " card faces found; the two-sided board needs at least " +
                         std::to_string(DataMng::minimumFaces));
        ok = false;
    }
    provideStandIns(engine);
    return ok;
}

void applyOptions(Engine& engine, const AppOptions& options) {
    AppConfig& config = AppConfig::of(engine);
    if (!options.publisherUrl.empty()) {
        // A development server serves both the information queries and the web pages.
        config.publisherServer = options.publisherUrl;
        config.publisherWeb = options.publisherUrl;
    }
    if (!options.adsFill.empty()) {
        config.adStandIns["fill"] = options.adsFill;
    }
}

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
