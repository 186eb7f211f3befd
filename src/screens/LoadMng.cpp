#include "screens/LoadMng.h"

#include "platform/Engine.h"
#include "platform/FieldBinder.h"
#include "platform/HttpClient.h"
#include "platform/Platform.h"

namespace qb {

LoadMng* LoadMng::mng = nullptr;

void LoadMng::fields(FieldBinder& b) {
    b.field("StartScene", StartScene);
    b.field("LoadingTextObj", LoadingTextObj);
    b.field("StartButton", StartButton);
    b.field("PrivacyButton", PrivacyButton);
    b.field("ContactButton", ContactButton);
    b.field("VersionText", VersionText);
}

void LoadMng::onEnable() {
    mng = this;
    if (VersionText != nullptr) {
        VersionText->text = "Ver " + engine().platform().appVersion();
        VersionText->enabled = true;
    }
}

void LoadMng::onDestroy() {
    if (mng == this) {
        mng = nullptr;
    }
}

void LoadMng::Init() {
    if (LoadingTextObj != nullptr) {
        LoadingTextObj->setActive(true);
    }
}

void LoadMng::ChangeStart() {
    if (LoadingTextObj != nullptr) {
        LoadingTextObj->setActive(false);
    }
    if (StartButton != nullptr) {
        StartButton->setActive(true);
    }
}

void LoadMng::MenuCtr(const std::string& /*type*/) {}
void LoadMng::ChangeColor(float /*trans*/) {}
void LoadMng::DisableEnd() {}

std::string LoadMng::contactMailUrl(const std::string& address, const std::string& version) {
    return "mailto:" + address + "?subject=" + HttpClient::percentEncode("ドロップル_Android_" + version) +
           "&body=" +
           HttpClient::percentEncode("表示に不具合等がある場合は、スクリーンショットの提供をお願いいたします。\n\n");
}

} // namespace qb
