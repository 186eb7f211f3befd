// CmnMng's advertising operations, kept apart from the rest of the common manager.
#include "ads/AppOpenAdMng.h"
#include "ads/MediationAdMng.h"
#include "platform/core/Log.h"
#include "screens/LoadMng.h"
#include "shell/CmnMng.h"

namespace qb {

void CmnMng::AdInit() {
    if (AppOpenAdMng::mng != nullptr) {
        AppOpenAdMng::mng->Init();
    }
}

void CmnMng::InitializedAds() {
    // Ads start only after the consent chain, and only once; the tracking prompt's answer may call again.
    if (adsStarted || AppOpenAdMng::mng == nullptr || !AppOpenAdMng::mng->isInitialized) {
        Log::info("InitializedAds: ad start-up not due");
        return;
    }
    adsStarted = true;
    AppOpenAdMng::mng->InitAppOpen();
    if (MediationAdMng::mng != nullptr) {
        MediationAdMng::mng->Init();
    }
    if (LoadMng::mng != nullptr) {
        LoadMng::mng->ChangeStart();
    }
}

void CmnMng::AdsUnavailable() {
    // Silent: the consent chain has logged its error, and a refusal is no error at all.
    if (LoadMng::mng != nullptr) {
        LoadMng::mng->ChangeStart();
    }
}

void CmnMng::LoadAds() {
    ShowBannerAd();
    if (MediationAdMng::mng != nullptr) {
        MediationAdMng::mng->LoadInterstitial();
    }
}

void CmnMng::ShowBannerAd() {
    if (MediationAdMng::mng != nullptr) {
        MediationAdMng::mng->LoadBanner(MediationAdMng::bannerPlacementName);
    }
}

void CmnMng::LoadedBannerAd() {
    if (!AdInitFlag) {
        AdInitFlag = true;
    }
}

void CmnMng::FailedBannerAd() {
    if (!AdInitFlag) {
        AdInitFlag = true;
    }
}

void CmnMng::HideBannerAd() {
    if (MediationAdMng::mng != nullptr) {
        MediationAdMng::mng->DestroyBanner();
    }
}

void CmnMng::ShowRectangleAd() {
    if (MediationAdMng::mng != nullptr) {
        MediationAdMng::mng->LoadBanner(MediationAdMng::rectanglePlacementName);
    }
}

void CmnMng::HideRectangleAd() {
    HideBannerAd();
}

void CmnMng::ShowAppOpen() {
    if (AppOpenAdMng::mng != nullptr) {
        AppOpenAdMng::mng->ShowAppOpenAd();
    }
}

void CmnMng::ShowInterstitial() {
    if (MediationAdMng::mng != nullptr) {
        MediationAdMng::mng->ShowInterstitial();
    }
}

// Hooks the ad managers call; this app does nothing on them.
void CmnMng::CloseInterstitial() {}
void CmnMng::FailedInterstisial() {}
void CmnMng::FailedRewardVideo() {}
void CmnMng::GetReward() {}

} // namespace qb
