// What each start menu button does, the app list and franchise addresses, and the mode in a button's name.
#include "screens/StartMenu.h"

#include "match/GmMng.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/Log.h"
#include "platform/services/SettingsStore.h"
#include "screens/RankingMng.h"
#include "screens/StartMng.h"
#include "shell/AppConfig.h"

namespace qb {

// Turns a tap on a start menu button into an action chosen by the name of its object, so renaming
// the object changes what the button does. A mode button hands its number to the match through the
// static GmMng::StgNo; the others flip the music setting, show the leaderboard, create a screen or
// open a web address. The address builders and the name parser are static and work from their
// arguments alone.
void StartMenu::fields(FieldBinder& b) {
    b.field("startMng", startMng);
    b.field("InstGameObj", InstGameObj);
}

std::string StartMenu::appListUrl(const AppConfig& config, PlatformKind kind) {
    if (kind == PlatformKind::IPhone) {
        return {};
    }
    return config.publisherWeb + "/applist/fennow.php?Name=quibbet";
}

std::string StartMenu::franchiseUrl(const AppConfig& config, PlatformKind kind) {
    std::string url = config.franchiseSite + "/sp/";
    if (kind == PlatformKind::IPhone) {
        url += "?access_from=mbapp_i12";
    } else if (kind == PlatformKind::Android) {
        url += "?access_from=mbapp_i11";
    }
    // Any other platform gets the plain "/sp/" address without a query.
    return url;
}

int StartMenu::modeFromName(const std::string& name) {
    static const std::string prefix = "ModeBtn";
    const auto at = name.find(prefix);
    if (at == std::string::npos) {
        return -1;
    }
    std::string rest = name;
    // The prefix is cut out wherever it stands, and everything left must be the number: "ModeBtn1"
    // leaves "1", while "ModeBtn1(Clone)" leaves "1(Clone)" and is refused.
    rest.erase(at, prefix.size());
    // At most two characters, all digits, so std::stoi can neither throw nor overflow.
    if (rest.empty() || rest.size() > 2 || rest.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    const int mode = std::stoi(rest);
    // "ModeBtn02" gives 2, "ModeBtn10" gives -1.
    return mode <= 2 ? mode : -1;
}

void StartMenu::onTap() {
    const std::string& name = gameObject().name;
    if (name.find("ModeBtn") != std::string::npos) {
        const int mode = modeFromName(name);
        // A misnamed button must not start a match with a mode the game screen cannot deal.
        if (mode < 0) {
            Log::error("Not a mode button: " + name);
        } else {
            // Set before the template is created, so that its components find the chosen mode from
            // the start.
            GmMng::StgNo = mode;
            engine().instantiate(InstGameObj);
        }
    }
    if (name == "SoundBtn") {
        SettingsStore& store = engine().settings();
        // 0 means on, and any other value flips back to 0. The new value has to be stored before
        // SoundCtr runs, which reads it from the store.
        store.setInt("setBgmFlag", store.getInt("setBgmFlag") == 0 ? 1 : 0);
        if (startMng != nullptr) {
            startMng->SoundCtr();
        }
    }
    if (name == "RankBtn") {
        RankingMng::ShowLeaderboardUI(10);
    }
    if (name == "HowtoBtn" || name == "ClctBtn") {
        engine().instantiate(InstGameObj);
    }
    if (name == "MibracBtn") {
        const std::string url = appListUrl(AppConfig::of(engine()), engine().platform().kind());
        if (!url.empty()) {
            engine().platform().openURL(url);
        }
    }
    if (name == "FennowBtn") {
        engine().platform().openURL(franchiseUrl(AppConfig::of(engine()), engine().platform().kind()));
    }
}

} // namespace qb
