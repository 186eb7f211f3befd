// CmnMng's advertising operations, kept apart from the rest of the common manager.
#include "shell/CmnMng.h"

#include "platform/Log.h"
#include "screens/LoadMng.h"

namespace qb {

// TEMPORARY start-up path until the ad networks exist: the ad start-up is taken as finished at once.
void CmnMng::AdInit() {
    Log::info("Ad start-up skipped: no ad networks in this build");
    InitializedAds();
}

void CmnMng::ShowInterstitial() { Log::info("Interstitial requested: no ad networks in this build"); }

void CmnMng::InitializedAds() {
    if (LoadMng::mng != nullptr) {
        LoadMng::mng->ChangeStart();
    }
}

} // namespace qb
