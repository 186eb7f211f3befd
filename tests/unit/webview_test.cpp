#include "FakeHttpClient.h"
#include "GameFixture.h"

#include "app/GameSetup.h"
#include "platform/core/HttpClient.h"
#include "platform/standins/DesktopWebView.h"
#include "publisher/MbWebViewMng.h"
#include "publisher/Mibrac.h"
#include "screens/LoadMng.h"
#include "shell/AppConfig.h"
#include "shell/CmnMng.h"
#include "shell/UiMng.h"

namespace qb::test {
namespace {

// The publisher's queries answered normally; every other GET is a page, answered with a title unless
// pages are set to fail.
class FakePublisher final : public HttpClient {
  public:
    FakePublisher() { queries.answerNormally(); }

    std::shared_ptr<HttpOperation> get(const std::string& url, int timeoutSeconds) override {
        if (url.find("ipcheck") != std::string::npos) {
            return queries.get(url, timeoutSeconds);
        }
        auto op = std::make_shared<HttpOperation>();
        if (failPages) {
            op->error = "Connection refused";
        } else {
            op->ok = true;
            op->status = 200;
            op->body = "<html><head><title>\n  Policy &amp; terms </title></head><body></body></html>";
        }
        pages_.push_back(op);
        return op;
    }
    std::shared_ptr<HttpOperation> post(const std::string& url, const HttpFields& fields,
                                        int timeoutSeconds) override {
        return queries.post(url, fields, timeoutSeconds);
    }
    void poll() override {
        queries.poll();
        for (auto& op : pages_) {
            op->done = true;
        }
        pages_.clear();
    }
    [[nodiscard]] bool busy() const override { return queries.busy() || !pages_.empty(); }

    FakeHttpClient queries;
    bool failPages = false;

  private:
    std::vector<std::shared_ptr<HttpOperation>> pages_;
};

class WebViewTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        http = &server;
    }

    // Starts the app on a screen of that size and waits until the loading screen takes taps.
    void startOn(int width, int height) {
        makeEngine();
        engine->setScreenSize(width, height);
        ASSERT_NE(engine->instantiate("Main"), nullptr);
        step(3.0);
        ASSERT_NE(Mibrac::mng, nullptr);
        ASSERT_NE(Mibrac::mng->WebViewObj, nullptr);
        screen = Mibrac::mng->WebViewObj->getComponent<MbWebViewMng>();
        ASSERT_NE(screen, nullptr);
    }

    void tapPrivacy() {
        ASSERT_NE(LoadMng::mng, nullptr);
        tap(LoadMng::mng->PrivacyButton->name);
    }

    [[nodiscard]] DesktopWebView* view() const {
        return dynamic_cast<DesktopWebView*>(MbWebViewMng::webView);
    }
    [[nodiscard]] float panelY() const { return screen->Content->localPosition.y; }
    [[nodiscard]] float slide() const {
        return static_cast<float>(engine->scene().camera().screenHeight) * 0.5F;
    }

    FakePublisher server;
    MbWebViewMng* screen = nullptr;
};

struct PageCase {
    const char* kind;
    bool japanese;
    bool kids;
    const char* path;
    const char* page;
    const char* title;
    const char* url; // after the host
    bool web;        // the web site rather than the information server
    const char* pageTitle;
};

TEST(WebViewPage, AddressAndTitleByKindLanguageAndKids) {
    AppConfig config;
    config.publisherServer = "https://info.test/";
    config.publisherWeb = "https://www.test";
    const PageCase cases[] = {
        {"help", false, true, "quibbet", "", "", "/appli/quibbet/help.php?Lang=En", false, "HELP"},
        {"help", true, false, "quibbet", "", "", "/appli/quibbet/help.php?Lang=Ja", false, "ヘルプ"},
        {"privacy", true, true, "quibbet", "", "", "/appli/privacy/kidsjp/", true, "プライバシーポリシー"},
        {"privacy", false, false, "quibbet", "", "", "/appli/privacy/en/", true, "PRIVACY POLICY"},
        {"privacy", false, true, "quibbet", "", "", "/appli/privacy/kidsen/", true, "PRIVACY POLICY"},
        {"privacy", true, false, "quibbet", "", "", "/appli/privacy/jp/", true, "プライバシーポリシー"},
        {"other", true, false, "quibbet", "about", "遊び方", "/appli/quibbet/about.php?Lang=Ja", false,
         "遊び方"},
        {"other", false, false, "quibbet", "about", "About", "/appli/quibbet/about.php?Lang=En", false,
         "About"},
        // Outside names stay inside their own path segment.
        {"other", false, false, "my app", "../x?y", "T", "/appli/my%20app/..%2Fx%3Fy.php?Lang=En", false,
         "T"},
    };
    for (const auto& c : cases) {
        std::string url;
        std::string title;
        ASSERT_TRUE(
            MbWebViewMng::choosePage(config, c.kind, c.japanese, c.kids, c.path, c.page, c.title, url, title))
            << c.kind;
        EXPECT_EQ(url, std::string(c.web ? "https://www.test" : "https://info.test") + c.url)
            << c.kind << " ja=" << c.japanese << " kids=" << c.kids;
        EXPECT_EQ(title, c.pageTitle);
    }
    std::string url = "unchanged";
    std::string title;
    EXPECT_FALSE(MbWebViewMng::choosePage(config, "settings", false, false, "quibbet", "", "", url, title));
    EXPECT_EQ(url, "unchanged");
}

TEST(WebViewPage, TitleOfAPage) {
    EXPECT_EQ(DesktopWebView::titleOf("<TITLE lang=en>  A &lt;b&gt;\n c </TITLE>"), "A <b> c");
    EXPECT_EQ(DesktopWebView::titleOf("<html><body>no title</body></html>"), "");
    EXPECT_EQ(DesktopWebView::titleOf("<title>never closed"), "");
}

// The loading screen's privacy button slides the panel in over 0.2 s with a hidden, loading web view,
// which shows at the end of the slide, when the lock is released.
TEST_F(WebViewTest, PrivacyButtonSlidesThePanelIn) {
    startOn(720, 1280);
    CmnMng::processFlag = true; // the slide-in does not wait for the lock, it releases it
    tapPrivacy();
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(Mibrac::mng->canvas->activeInHierarchy());
    EXPECT_FLOAT_EQ(Mibrac::mng->BackgroundObj->image->color.a, 0.0F);
    EXPECT_EQ(view()->url(), AppConfig::of(*engine).publisherWeb + "/appli/privacy/" +
                                 (Mibrac::mng->KidsFlag ? "kids" : "") + "en/");
    EXPECT_EQ(screen->TitleText->text, "PRIVACY POLICY");
    EXPECT_FALSE(view()->visible());
    EXPECT_FALSE(view()->backKeyHandled());

    frames(6); // 0.1 s
    EXPECT_GT(panelY(), -slide());
    EXPECT_LT(panelY(), 0.0F);
    EXPECT_FALSE(view()->visible());
    EXPECT_TRUE(CmnMng::processFlag);

    step(0.12);
    EXPECT_FLOAT_EQ(panelY(), 0.0F);
    EXPECT_TRUE(view()->visible());
    EXPECT_FALSE(CmnMng::processFlag);

    // The desktop view shows the page's title and hands the page to the browser once it has loaded.
    EXPECT_EQ(view()->pageTitle(), "Policy & terms");
    ASSERT_FALSE(platform->openedUrls().empty());
    EXPECT_EQ(platform->openedUrls().back(), view()->url());
    EXPECT_FALSE(view()->spinnerShown());

    // It covers the page area of the panel.
    const PixelRect area = engine->scene().screenRect(*screen->WebviewObjRect);
    const PixelRect page = engine->scene().screenRect(*view()->gameObject().findPath("View/Page"));
    EXPECT_NEAR(page.y, area.y, 0.5F);
    EXPECT_NEAR(page.h, area.h, 0.5F);
    EXPECT_NEAR(page.w, area.w, 0.5F);
}

// Two quick taps on close start one slide-out, which holds the lock and ends with the view destroyed and
// the screen closed; the next opening makes a new view and loads the page again.
TEST_F(WebViewTest, CloseSlidesOutOnceAndAReopenLoadsAgain) {
    startOn(720, 1280);
    tapPrivacy();
    step(0.3);
    SceneObject* first = &view()->gameObject();
    const std::size_t tweens = engine->scene().tweens().count();

    tap("CloseBtn");
    EXPECT_TRUE(CmnMng::processFlag);
    tap("CloseBtn");
    EXPECT_EQ(engine->scene().tweens().count(), tweens + 1);
    EXPECT_LT(panelY(), 0.0F);

    step(0.2);
    EXPECT_EQ(MbWebViewMng::webView, nullptr);
    EXPECT_FALSE(engine->scene().isAlive(first));
    EXPECT_FALSE(CmnMng::processFlag);
    EXPECT_FALSE(Mibrac::mng->canvas->activeSelf());
    EXPECT_FALSE(Mibrac::mng->WebViewObj->activeSelf());

    const std::size_t opened = platform->openedUrls().size();
    tapPrivacy();
    step(0.3);
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(view()->visible());
    EXPECT_EQ(platform->openedUrls().size(), opened + 1);
}

// A close tap while something else holds the lock is ignored.
TEST_F(WebViewTest, CloseWaitsForTheLock) {
    startOn(720, 1280);
    tapPrivacy();
    step(0.3);
    CmnMng::processFlag = true;
    tap("CloseBtn");
    step(0.3);
    EXPECT_FLOAT_EQ(panelY(), 0.0F);
    EXPECT_NE(view(), nullptr);
    EXPECT_TRUE(Mibrac::mng->WebViewObj->activeSelf());
}

// A page that does not load leaves the view saying so; nothing goes to the browser and close still works.
TEST_F(WebViewTest, FailedPageCanStillBeClosed) {
    server.failPages = true;
    startOn(720, 1280);
    const std::size_t opened = platform->openedUrls().size();
    tapPrivacy();
    step(0.3);
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(view()->failed());
    EXPECT_EQ(view()->statusText(), "This page could not be loaded.");
    EXPECT_EQ(platform->openedUrls().size(), opened);
    tap("CloseBtn");
    step(0.3);
    EXPECT_EQ(MbWebViewMng::webView, nullptr);
}

// The web view leaves the back key to the app: on Android it still quits.
TEST_F(WebViewTest, BackKeyReachesTheApp) {
    info.kind = PlatformKind::Android;
    startOn(720, 1280);
    tapPrivacy();
    step(0.3);
    ASSERT_NE(view(), nullptr);
    engine->pressBack();
    frames(2);
    EXPECT_TRUE(engine->quitRequested());
}

struct LayoutCase {
    int width;
    int height;
    bool safeArea;
};

// The page area runs from the top bar's lower edge to 102 units plus the bottom inset above the panel's
// lower edge; on a very tall screen the bar sits 40 units lower.
TEST_F(WebViewTest, LayoutFollowsTheSafeArea) {
    for (const LayoutCase c : {LayoutCase{720, 1280, false}, LayoutCase{1080, 2340, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        resetGameStatics();
        startOn(c.width, c.height);
        EXPECT_EQ(UiMng::safeArea, c.safeArea);
        tapPrivacy();
        step(0.3);
        Scene& scene = engine->scene();
        const float unitPx = scene.layerScale(*Mibrac::mng->canvas) * scene.camera().pixelsPerUnit();
        const PixelRect bar = scene.screenRect(*screen->TopObj);
        const PixelRect area = scene.screenRect(*screen->WebviewObjRect);
        EXPECT_NEAR(bar.y, (c.safeArea ? 40.0F : 0.0F) * unitPx, 0.5F);
        EXPECT_NEAR(area.y, bar.y + bar.h, 0.5F);
        const float bottomGap = static_cast<float>(c.height) - (area.y + area.h);
        EXPECT_NEAR(bottomGap, (102.0F + static_cast<float>(UiMng::addBot)) * unitPx, 0.5F);
        const PixelRect page = scene.screenRect(*view()->gameObject().findPath("View/Page"));
        EXPECT_NEAR(page.y + page.h, area.y + area.h, 0.5F);
    }
}

} // namespace
} // namespace qb::test
