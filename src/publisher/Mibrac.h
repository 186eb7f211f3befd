// The publisher's service: start-up queries, alerts, review and tracking prompts, and the web view screen.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/HttpClient.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qb {

class MbWebViewMng;
struct TextElement;

// The publisher's service: start-up queries to the information server, the alerts, the review and
// tracking prompts, and the host of the in-app web view screen.
class Mibrac final : public Component {
  public:
    Mibrac() = default;
    // A scene torn down as a whole frees its objects without onDestroy: `mng` must not outlive this.
    ~Mibrac() override;
    Mibrac(const Mibrac&) = delete;
    Mibrac& operator=(const Mibrac&) = delete;
    Mibrac(Mibrac&&) = delete;
    Mibrac& operator=(Mibrac&&) = delete;

    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): class-wide by design
    static Mibrac* mng;
    static MbWebViewMng* webviewMng;
    static std::vector<std::string> iPadModelList;
    static std::vector<std::pair<float, float>> iPhoneList;
    static std::string AppID;
    static std::string Version;
    static std::string ReviewVer;
    static bool MobileAdsFlag;
    static bool MobileAdsVideoFlag;
    static bool MaintenanceFlag;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    std::string Bundle;
    std::string Path;
    bool KidsFlag = false;
    SceneObject* boxCollider = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* BackgroundObj = nullptr;
    SceneObject* AlertObj = nullptr;
    SceneObject* AlertNetwork = nullptr;
    TextElement* NetworkIndex = nullptr;
    TextElement* NetworkDiscript = nullptr;
    TextElement* NetworkLink = nullptr;
    SceneObject* AlertMaintenance = nullptr;
    TextElement* MaintenanceIndex = nullptr;
    TextElement* MaintenanceDiscript = nullptr;
    TextElement* MaintenanceLink = nullptr;
    SceneObject* AlertUpdate = nullptr;
    TextElement* UpdateIndex = nullptr;
    TextElement* UpdateDiscript = nullptr;
    TextElement* UpdateLink = nullptr;
    SceneObject* AlertNews = nullptr;
    TextElement* NewsIndex = nullptr;
    TextElement* NewsDiscript = nullptr;
    TextElement* NewsCheck = nullptr;
    TextElement* NewsClose = nullptr;
    SceneObject* NewsDiscriptObj = nullptr;
    SceneObject* NewsCheckObj = nullptr;
    SceneObject* NewsCloseObj = nullptr;
    std::string LinkURL;
    SceneObject* AlertAtt = nullptr;
    TextElement* AttIndex = nullptr;
    TextElement* AttDiscript = nullptr;
    TextElement* AttAppName = nullptr;
    TextElement* AttCaution = nullptr;
    TextElement* AttAllow = nullptr;
    TextElement* AttExtend = nullptr;
    TextElement* AttNotAllow = nullptr;
    SceneObject* WebViewObj = nullptr;
    std::string OS;
    bool NonNetworkFlag = false;
    bool UpdateFlag = false;
    bool NewsFlag = false;
    bool NewsLinkFlag = false;
    int timeOut = 60;
    int RequirePlayCount = 5;
    int AttDefCheckCount = 5;
    int AttMaxCheckCount = 10;

    void fields(FieldBinder& b) override;
    void onEnable() override;
    void onDestroy() override;
    [[nodiscard]] const char* typeName() const override { return "Mibrac"; }

    // Start-up chain.
    void Init();
    Routine CountryCode();
    Routine GetCommonInfo();
    Routine GetProperty();
    Routine GetNortification();
    void ProcessContinue();
    // True from Init until the chain's decision.
    [[nodiscard]] bool querying() const { return querying_; }

    // Alerts.
    void TextLocarize();
    Routine ShowAlert();
    void ShowAlertModal(const std::string& type);
    void ButtonControl(const std::string& type);
    void OnClose();
    Routine OnCloseEnd();

    // Review and tracking prompts.
    void RequestReview();
    Routine RequestReviewAndroid(int cnt);
    void RequestATT();
    void CheckATT();

    static void resetStatics();

  private:
    void decide();
    void setCanvas(bool on);
    void setBlocker(bool on);
    void openLink(const std::string& url);
    [[nodiscard]] std::string serverUrl(const char* path) const;
    std::shared_ptr<HttpOperation> send(const char* path, const HttpFields& fields);
    // A finished request's body; a failed one is logged and marks the network as down. Lets go of `op`.
    std::optional<std::string> takeAnswer(std::shared_ptr<HttpOperation>& op);

    void layOutNews();
    // While a retried chain runs, the retry button's label is a row of dots that grows and starts again.
    Routine ShowChecking();

    bool querying_ = false;
    bool closeThenContinue_ = false;
};

} // namespace qb
