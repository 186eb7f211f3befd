#include "app/GameSetup.h"

#include "ads/AdsSetup.h"
#include "match/BoardFit.h"
#include "match/CardMng.h"
#include "match/GmMenu.h"
#include "match/GmMng.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "publisher/PublisherSetup.h"
#include "screens/ScreensSetup.h"
#include "shell/AppConfig.h"
#include "shell/CmnMng.h"
#include "shell/DataMng.h"
#include "shell/ScreenFit.h"
#include "shell/UiMng.h"

namespace qb {

void registerGameComponents(ComponentRegistry& registry) {
    registry.add<DataMng>("DataMng");
    registry.add<UiMng>("UiMng");
    registry.add<CmnMng>("CmnMng");
    registry.add<GmMng>("GmMng");
    registry.add<CardMng>("CardMng");
    registry.add<GmMenu>("GmMenu");
    registry.add<BoardFit>("BoardFit");
    registry.add<ScreenFit>("ScreenFit");
    registerScreensComponents(registry);
    registerPublisherComponents(registry);
    registerAdsComponents(registry);
}

bool prepareGame(Engine& engine, const std::string& configFile, std::vector<std::string>& errors) {
    bool ok = AppConfig::load(engine.contentDir() + "/config.json", configFile, AppConfig::edit(), errors);
    const auto faces = engine.images().folder("Cards").size();
    if (faces < static_cast<std::size_t>(DataMng::minimumFaces)) {
        errors.push_back(engine.contentDir() + "/Cards: " + std::to_string(faces) +
                         " card faces found; the two-sided board needs at least " +
                         std::to_string(DataMng::minimumFaces));
        ok = false;
    }
    return ok;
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
