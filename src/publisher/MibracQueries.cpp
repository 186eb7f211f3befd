// The four start-up queries to the publisher's information server.
#include "publisher/Mibrac.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/core/WallClock.h"
#include "publisher/MbProtocol.h"
#include "shell/AppConfig.h"
#include "shell/DataMng.h"
#include "shell/UiMng.h"

#include <algorithm>
#include <optional>

namespace qb {

namespace {

constexpr const char* countryPath = "/appli/ipcheck_v2.php";
constexpr const char* dataPath = "/appli/AppProperty/mysql_GetData.php";
// A failed answer is read as no answer: the query then fails as on an unreadable one.
bool answerFailed(const std::string& body, bool emptyFails) {
    return body.find("Error") != std::string::npos || (emptyFails && body.empty());
}

} // namespace

std::string Mibrac::serverUrl(const char* path) const {
    std::string base = AppConfig::of(engine()).publisherServer;
    // The paths begin with a slash, so any number of slashes at the end of the base is dropped to
    // leave just one at the join.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + path;
}

std::shared_ptr<HttpOperation> Mibrac::send(const char* path, const HttpFields& fields) {
    HttpClient* http = engine().http();
    if (http == nullptr) {
        auto op = std::make_shared<HttpOperation>();
        // Already done, so the caller's wait on it ends and the chain goes on to its decision
        // instead of hanging without a client.
        op->done = true;
        op->error = "No network connection";
        return op;
    }
    // The country check is the only GET; it has no fields.
    if (fields.empty()) {
        return http->get(serverUrl(path), timeOut);
    }
    return http->post(serverUrl(path), fields, timeOut);
}

// Call it only once `op` is done. An empty result means the request itself failed; a body the
// server sent is returned even when it is empty, and judging it is left to the caller.
std::optional<std::string> Mibrac::takeAnswer(std::shared_ptr<HttpOperation>& op) {
    std::optional<std::string> body;
    if (op->ok) {
        body = op->body;
    } else {
        Log::error(Log::excerpt(op->error));
        NonNetworkFlag = true;
    }
    op.reset();
    return body;
}

// First link of the chain. A failure here does not raise NonNetworkFlag, since the time zone can
// stand in for the answer.
Routine Mibrac::CountryCode() {
    std::shared_ptr<HttpOperation> op = send(countryPath, {});
    co_await WaitUntil{&op->done};
    // An error page is no answer, however short it is.
    const std::string body = op->ok ? op->body : std::string();
    op.reset();
    // Any answer of two characters is taken as the area; everything else, including the empty body
    // of a failed request, goes to the time-zone guess.
    if (MbProtocol::characters(body) == 2) {
        DataMng::Area = body;
        Log::info("country_code: " + Log::excerpt(body));
    } else {
        // Without a clock there is no time-zone guess: the area stays as it was.
        const WallClock* clock = engine().service<WallClock>();
        const int d = clock == nullptr
                          ? 0
                          : MbProtocol::hourDifference(clock->utcSeconds(),
                                                       engine().platform().timeZoneOffsetSeconds());
        // Both values mean nine hours ahead, as they differ by 24: when it is 20:00 in UTC it is
        // 05:00 the next day there, and 5 - 20 is -15.
        if (clock != nullptr && (d == 9 || d == -15)) {
            DataMng::Area = "JP";
        }
        Log::info("LanguageSetting: " + Log::excerpt(DataMng::Area));
    }
    startRoutine(GetCommonInfo());
}

Routine Mibrac::GetCommonInfo() {
    std::shared_ptr<HttpOperation> op = send(dataPath, {{"Mode", "CommonInfo"}});
    co_await WaitUntil{&op->done};
    const std::optional<std::string> answer = takeAnswer(op);
    const std::string body = answer.value_or(std::string());
    if (!answer) {
        // takeAnswer has logged it.
    } else if (const auto info = answerFailed(body, true) ? std::nullopt : MbProtocol::readCommonInfo(body)) {
        for (const auto& m : info->iPadModels) {
            // The list is class-wide and outlives a single run, so without this search each retry
            // would append the same models again.
            if (std::find(iPadModelList.begin(), iPadModelList.end(), m) == iPadModelList.end()) {
                iPadModelList.push_back(m);
                Log::info(Log::excerpt(m));
            }
        }
        for (const auto& s : info->iPhoneSizes) {
            if (std::find(iPhoneList.begin(), iPhoneList.end(), s) == iPhoneList.end()) {
                iPhoneList.push_back(s);
            }
        }
    } else {
        Log::error("Failed: " + Log::excerpt(body));
        NonNetworkFlag = true;
    }
    // Runs after the lists are merged, and also when the query failed, in which case they hold
    // what they held before.
    if (UiMng::mng != nullptr) {
        UiMng::mng->UIControl();
    }
    // Started whatever the outcome: a query that stopped here would leave `querying_` set, and
    // Init would then refuse every retry.
    startRoutine(GetProperty());
}

Routine Mibrac::GetProperty() {
    std::shared_ptr<HttpOperation> op = send(dataPath, {{"Mode", "Property"}, {"Bundle", Bundle}});
    co_await WaitUntil{&op->done};
    const std::optional<std::string> answer = takeAnswer(op);
    const std::string body = answer.value_or(std::string());
    if (!answer) {
        // takeAnswer has logged it.
    } else if (const auto rows =
                   answerFailed(body, true) ? std::nullopt : MbProtocol::readProperty(body, OS)) {
        for (const auto& row : *rows) {
            // A server-wide row carries only the maintenance state; its other columns must not
            // overwrite the app's values.
            if (row.serverWide) {
                MaintenanceFlag = row.maintenance;
                continue;
            }
            // A missing column empties the value here; it does not keep the one from Init.
            AppID = row.appId.value_or(std::string());
            Version = row.version.value_or(std::string());
            ReviewVer = row.reviewVer.value_or(std::string());
            MobileAdsFlag = row.mobileAds;
            MobileAdsVideoFlag = row.mobileAdsVideo;
            // The app's own row can raise the flag but not lower it: after a server-wide true, a
            // false in this row leaves maintenance on.
            if (!MaintenanceFlag) {
                MaintenanceFlag = row.maintenance;
            }
        }
    } else {
        Log::error("Failed: " + Log::excerpt(body));
        NonNetworkFlag = true;
    }
    if (MbProtocol::needsUpdate(engine().platform().appVersion(), Version)) {
        UpdateFlag = true;
    }
    startRoutine(GetNortification());
}

Routine Mibrac::GetNortification() {
    std::shared_ptr<HttpOperation> op =
        send(dataPath, {{"Mode", "Nortification"}, {"OS", OS}, {"Bundle", Bundle}});
    co_await WaitUntil{&op->done};
    const std::optional<std::string> answer = takeAnswer(op);
    const std::string body = answer.value_or(std::string());
    if (!answer) {
        // takeAnswer has logged it.
    } else if (body == "null") {
        Log::info("Notification is " + Log::excerpt(body));
    } else if (const auto news = answerFailed(body, false)
                                     ? std::nullopt
                                     : MbProtocol::readNotification(body, engine().platform().isJapanese())) {
        // Raised even when the notice has no text or link. ShowAlert shows the "Check" button only
        // if NewsLinkFlag is set as well, and that button opens LinkURL.
        NewsFlag = true;
        if (news->text && NewsDiscript != nullptr) {
            NewsDiscript->text = *news->text;
        }
        if (news->linkUrl) {
            NewsLinkFlag = true;
            LinkURL = *news->linkUrl;
        }
    } else {
        Log::error("Failed: " + Log::excerpt(body));
        NonNetworkFlag = true;
    }
    // Must come last, after all flags are in place; it also releases `querying_`.
    decide();
}

} // namespace qb
