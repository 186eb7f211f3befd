// What each result screen button does, and the share's capture and message with its times.
#include "screens/ResultMenu.h"

#include "match/GmMng.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/services/ShareSheet.h"
#include "screens/RankingMng.h"
#include "screens/StartMenu.h"
#include "shell/AppConfig.h"

#include <cstdio>
#include <vector>

namespace qb {

void ResultMenu::fields(FieldBinder& b) {
    b.field("ResultScene", ResultScene);
    b.field("InstGameObj", InstGameObj);
    b.field("ClctScene", ClctScene);
}

// Gives two decimals with commas between thousands, so 1234.5 becomes "1,234.50".
std::string ResultMenu::formatSeconds(float seconds) {
    const auto value = static_cast<double>(seconds);
    // The first call only measures the text; the buffer then gets one more byte for the
    // terminator.
    const int n = std::snprintf(nullptr, 0, "%.2f", value);
    if (n <= 0) {
        return {};
    }
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), "%.2f", value);
    const std::string plain(buf.data(), static_cast<std::size_t>(n));
    const std::size_t dot = plain.find('.');
    // Infinity and NaN print without a point, so the whole text then counts as the integer part.
    const std::size_t intEnd = dot == std::string::npos ? plain.size() : dot;
    // The sign is kept out of the grouping; otherwise -123 would come out as "-,123".
    const std::size_t intStart = !plain.empty() && plain[0] == '-' ? 1 : 0;
    std::string out = plain.substr(0, intStart);
    for (std::size_t i = intStart; i < intEnd; ++i) {
        out.push_back(plain[i]);
        // Digits still to come before the point: in 1234 three are left after the 1, so a comma
        // follows, and none are left after the 4.
        const std::size_t left = intEnd - i - 1;
        if (left > 0 && left % 3 == 0) {
            out.push_back(',');
        }
    }
    out += plain.substr(intEnd);
    return out;
}

// Mode 2 reports the two card counts and ignores the time; the other modes report the time and
// ignore the counts. Each language has its own branch with the same cases.
std::string ResultMenu::shareMessage(int mode, float scrTime, int taviCnt, int tomuCnt, bool japanese) {
    if (!japanese) {
        if (mode == 2) {
            std::string verdict;
            if (taviCnt == tomuCnt) {
                verdict = "it's a draw!";
            } else if (taviCnt > tomuCnt) {
                verdict = "the first player wins!";
            } else {
                verdict = "the second player wins!";
            }
            // Only the first count switches between "card" and "cards"; zero takes the plural.
            return "We played Quibbet together! First player " + std::to_string(taviCnt) +
                   (taviCnt == 1 ? " card" : " cards") + ", second player " + std::to_string(tomuCnt) + ": " +
                   verdict + " #Fennow #Quibbet";
        }
        // Any mode other than 0 and 2 is named as the 16-card mode.
        const std::string modeName = mode == 0 ? "8-card mode" : "16-card mode";
        return "I cleared Quibbet [" + modeName + "] in " + formatSeconds(scrTime) +
               " seconds! #Fennow #Quibbet";
    }
    if (mode == 2) {
        std::string verdict;
        if (taviCnt == tomuCnt) {
            verdict = "引き分け！";
        } else if (taviCnt > tomuCnt) {
            verdict = "先攻の勝ち！";
        } else {
            verdict = "後攻の勝ち！";
        }
        return "クイベットで対戦したよ！先攻 " + std::to_string(taviCnt) + "枚：" + "後攻" + " " +
               std::to_string(tomuCnt) + "で" + verdict + " #フェノウ #Fennow #Quibbet";
    }
    const std::string modeName = mode == 0 ? "8まいモード" : "16まいモード";
    return "クイベット【" + modeName + "】を" + formatSeconds(scrTime) +
           "秒でクリアしたよ！ #フェノウ #Fennow #Quibbet";
}

void ResultMenu::onTap() {
    const std::string& name = gameObject().name;
    if (name == "RankBtn") {
        RankingMng::ShowLeaderboardUI(GmMng::StgNo);
    }
    if (name == "ShareBtn") {
        // The share runs as a routine because it has to wait for the capture; the tap itself
        // returns without waiting.
        startRoutine(ShareCtr());
    }
    if (name == "BackBtn") {
        scene().destroy(ResultScene);
    }
    if (name == "ClctBtn") {
        // The collection is opened before the result screen is destroyed, while this button's
        // fields are still there to read.
        engine().instantiate(ClctScene);
        scene().destroy(ResultScene);
    }
    if (name == "MibracBtn") {
        const std::string url = StartMenu::appListUrl(AppConfig::of(engine()), engine().platform().kind());
        // An empty address means there is no list to open for this platform, and the tap does
        // nothing.
        if (!url.empty()) {
            engine().platform().openURL(url);
        }
    }
}

Routine ResultMenu::ShareCtr() {
    // Both results are cleared first, so an earlier share's picture is not sent again on a
    // platform that takes no capture.
    imagePath.clear();
    TwitMsg.clear();
    if (InstGameObj != nullptr) {
        InstGameObj->setActive(true);
    }
    Platform& platform = engine().platform();
    // Two names for what must be one file: `captureName` is relative and gets resolved for
    // writing, `shareFile` is the full path handed to the share sheet. Change them together. On
    // other platforms both stay empty and the share goes out with an empty picture path.
    std::string captureName;
    std::string shareFile;
    if (platform.kind() == PlatformKind::Android) {
        captureName = "screenshotR.png";
        shareFile = platform.persistentDataPath() + "/screenshotR.png";
    } else if (platform.kind() == PlatformKind::IPhone) {
        captureName = "../Library/Caches/screenshotR.png";
        shareFile = platform.temporaryCachePath() + "/screenshotR.png";
    }
    if (!captureName.empty()) {
        const std::string target = platform.resolveCapturePath(captureName);
        // A refused capture name writes nothing; the path handed on stays the platform's own place.
        if (!target.empty()) {
            engine().requestCapture(target);
        }
        imagePath = shareFile;
    }
    // The message is built before the wait, so it keeps the result as it stood at the tap even if
    // the match values change meanwhile.
    TwitMsg =
        shareMessage(GmMng::StgNo, GmMng::ScrTime, GmMng::TaviCnt, GmMng::TomuCnt, platform.isJapanese());
    // The capture is only requested above; the half second leaves time for it to be written before
    // the path is passed on.
    co_await WaitSeconds{0.5F};
    auto* sheet = engine().service<ShareSheet>();
    if (sheet == nullptr) {
        Log::error("ResultMenu: no share sheet on this platform");
        co_return;
    }
    sheet->share(scene(), TwitMsg, AppConfig::of(engine()).shareLink, imagePath);
}

} // namespace qb
