// The loading screen, which is also the title screen.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace qb {

class SceneObject;
struct Template;
struct TextElement;

// The loading screen, which is also the title screen.
class LoadMng final : public Component {
  public:
    LoadMng() = default;
    // A scene torn down as a whole frees its objects without onDestroy: `mng` must not outlive this.
    ~LoadMng() override;
    LoadMng(const LoadMng&) = delete;
    LoadMng& operator=(const LoadMng&) = delete;
    LoadMng(LoadMng&&) = delete;
    LoadMng& operator=(LoadMng&&) = delete;

    static LoadMng* mng; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

    const Template* StartScene = nullptr;
    SceneObject* LoadingTextObj = nullptr;
    SceneObject* StartButton = nullptr;
    SceneObject* PrivacyButton = nullptr;
    SceneObject* ContactButton = nullptr;
    TextElement* VersionText = nullptr;

    void fields(FieldBinder& b) override;
    void onEnable() override;
    void onDestroy() override;
    void update(float dt) override;
    [[nodiscard]] const char* typeName() const override { return "LoadMng"; }

    // While the loading text shows, a dot is added every this many seconds (up to three, then none again),
    // so a slow server or a retry still shows that the app is at work.
    static constexpr double dotSeconds = 0.5;

    void Init();
    void ChangeStart();
    void MenuCtr(const std::string& type);
    void ChangeColor(float trans);
    void DisableEnd();

    // The support mail address with its subject and body, percent-encoded.
    static std::string contactMailUrl(const std::string& address, const std::string& version);

  private:
    std::string loadingText_; // the template's text, without its closing ellipsis
    double loadingTime_ = 0.0;
};

} // namespace qb
