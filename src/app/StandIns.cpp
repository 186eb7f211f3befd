// Which stand-in serves each phone service on a host that has none of its own.
#include "app/StandIns.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SystemWallClock.h"
#include "platform/standins/DesktopLeaderboard.h"
#include "platform/standins/DesktopReviewButton.h"
#include "platform/standins/DesktopReviewDialog.h"
#include "platform/standins/DesktopReviewService.h"
#include "platform/standins/DesktopShareSheet.h"
#include "platform/standins/DesktopTrackingService.h"
#include "platform/standins/DesktopWebViewFactory.h"
#include "platform/standins/ads/AdButton.h"
#include "platform/standins/ads/AdStandInOptions.h"
#include "platform/standins/ads/DesktopMediationSdk.h"
#include "platform/standins/ads/DesktopMobileAds.h"
#include "shell/AppConfig.h"

#include <memory>
#include <set>

namespace qb {

namespace {

template <class Service, class StandIn, class... Args> void provideIfMissing(Engine& engine, Args&&... args) {
    if (engine.service<Service>() == nullptr) {
        engine.provide<Service>(std::make_shared<StandIn>(std::forward<Args>(args)...));
    }
}

} // namespace

void registerStandInComponents(ComponentRegistry& registry) {
    registry.add<DesktopReviewDialog>();
    registry.add<DesktopReviewButton>();
    registry.add<AdButton>();
}

void checkAdStandIns(const nlohmann::json& value, const std::string& where,
                     std::vector<std::string>& errors) {
    // The parsed options are dropped; this call is made for the messages it appends to `errors`.
    AdStandInOptions::fromJson(value, where, errors);
}

void provideStandIns(Engine& engine) {
    const AppConfig& config = AppConfig::of(engine);
    provideIfMissing<WallClock, SystemWallClock>(engine);
    provideIfMissing<ShareSheet, DesktopShareSheet>(engine);
    provideIfMissing<Leaderboard, DesktopLeaderboard>(
        engine, std::set<std::string>{config.leaderboard_8, config.leaderboard_16});
    provideIfMissing<ReviewService, DesktopReviewService>(engine);
    provideIfMissing<TrackingService, DesktopTrackingService>(engine);
    provideIfMissing<WebViewFactory, DesktopWebViewFactory>(engine);
    // The engine outlives the services it holds.
    const AdStandInOptionsSource options = [&engine] { return AppConfig::of(engine).adStandIns; };
    provideIfMissing<MobileAdsSdk, DesktopMobileAds>(engine, options);
    provideIfMissing<MediationSdk, DesktopMediationSdk>(engine, options);
}

} // namespace qb
