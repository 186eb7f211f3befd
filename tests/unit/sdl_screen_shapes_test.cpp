// Every screen on every portrait shape from 3:4 tablets to 9:21 phones: each tap area lies whole inside the
// view, clear of the bottom banner and of every other tap area of the screen in front, pictures and texts
// are whole, and every card and every tap area is at least 48 x 48 dp. Screenshots of the main shapes are
// written to screen-shapes/WxH/ in the test's working folder, to be looked at. Both matches are played to
// their result by tapping the cards, so a card whose tap another button takes ends the tour early.
//
// Density assumption: a phone's shorter side is taken as 360 dp wide and a tablet's as 768 dp (the usual
// smallest of each kind), whatever its pixels; the in-between shapes carry their device's own width.
#include "ScreensFixture.h"

#include "match/CardMng.h"
#include "platform/sdl/SdlRenderer.h"
#include "publisher/Mibrac.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <functional>
#include <sstream>

namespace qb::test {
namespace {

struct Shape {
    int w;
    int h;
    float dpWide; // the shorter side in dp
    bool shots;
};

std::ostream& operator<<(std::ostream& os, const Shape& s) {
    return os << s.w << "x" << s.h;
}

constexpr float phone = 360.0F;
constexpr float tablet = 768.0F;
constexpr float minCardDp = 48.0F;
constexpr float minTapDp = 48.0F;

const std::vector<Shape> shapes = {
    // The shapes looked at: tablets 3:4 and a little taller, a 2:3 phone, 9:16 and the tall phones.
    {1536, 2048, tablet, true},
    {1668, 2388, tablet, true},
    {2048, 2732, tablet, true},
    {640, 960, phone, true},
    {720, 1280, phone, true},
    {1080, 2340, phone, true},
    {1284, 2778, phone, true},
    {1080, 2520, phone, true},
    // In between, with their devices' own widths: nothing is refused.
    {1620, 2160, 810.0F, false},
    {1488, 2266, 744.0F, false},
    {1600, 2560, 800.0F, false},
    {1200, 1920, 600.0F, false},
    {750, 1334, 375.0F, false},
    {1080, 1920, phone, false},
    {1170, 2532, 390.0F, false},
    {1440, 3200, phone, false},
};

bool overlaps(const PixelRect& a, const PixelRect& b, float eps = 0.5F) {
    return a.x + eps < b.x + b.w && b.x + eps < a.x + a.w && a.y + eps < b.y + b.h && b.y + eps < a.y + a.h;
}

std::string describe(const PixelRect& r) {
    std::ostringstream os;
    os << "(" << static_cast<int>(r.x) << "," << static_cast<int>(r.y) << " " << static_cast<int>(r.w) << "x"
       << static_cast<int>(r.h) << ")";
    return os.str();
}

class ScreenShapes : public ScreensFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    // Texts are drawn and measured with the game's font, as in a window.
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
    static void TearDownTestSuite() { TTF_Quit(); }

    void SetUp() override {
        ScreensFixture::SetUp();
        info.language = "ja";
        const Shape& s = GetParam();
        sdl = std::make_unique<SdlRenderer>(
            s.w, s.h, std::string(QUIBBET_TEST_SOURCE_DIR) + "/content/fonts/MTLmr3m.ttf");
        ASSERT_TRUE(sdl->ok());
        sdl->setOnlyCaptures(true);
        renderer = sdl.get();
        std::ostringstream dir;
        dir << "screen-shapes/" << s;
        shotDir = dir.str();
        if (s.shots) {
            std::filesystem::create_directories(shotDir);
        }
    }
    void TearDown() override {
        ScreensFixture::TearDown();
        renderer = nullptr;
        sdl.reset();
    }

    void startOnShape() {
        makeEngine();
        engine->setScreenSize(GetParam().w, GetParam().h);
        ASSERT_NE(engine->instantiate("Main"), nullptr);
        for (int i = 0; i < 600 && !active("StartButton"); ++i) {
            frames(1);
        }
        ASSERT_TRUE(active("StartButton"));
        frames(1);
    }

    // The banner where it is shown, else where it will be: the stand-in's height across the bottom.
    [[nodiscard]] PixelRect banner() const {
        const Scene& sc = engine->scene();
        if (const SceneObject* b = sc.findActive("AdBanner")) {
            return sc.screenRect(*b);
        }
        const float h =
            engine->templates().find("AdBanner")->nodes.front().size.y * sc.camera().pixelsPerUnit();
        const auto W = static_cast<float>(GetParam().w);
        const auto H = static_cast<float>(GetParam().h);
        return {0.0F, H - h, W, h};
    }

    static std::string pathOf(const SceneObject& o, const SceneObject& root) {
        std::string p = o.name;
        for (const SceneObject* q = o.parent(); q != nullptr && &o != &root && q != &root; q = q->parent()) {
            p = q->name + "/" + p;
        }
        return p;
    }

    // The checks on the screen in front, `front` being its root; a screenshot where the shape has them.
    // Every tap area must be at least 48 dp each way.
    void check(const std::string& what, const SceneObject* front) {
        ASSERT_NE(front, nullptr) << what;
        const Scene& sc = engine->scene();
        const Shape& s = GetParam();
        const auto W = static_cast<float>(s.w);
        const auto H = static_cast<float>(s.h);
        const PixelRect ad = banner();
        const float minCardPx = minCardDp * static_cast<float>(s.w) / s.dpWide;
        const float minTapPx = minTapDp * static_cast<float>(s.w) / s.dpWide;
        auto inside = [&](const PixelRect& r) {
            return r.x >= -0.5F && r.y >= -0.5F && r.x + r.w <= W + 0.5F && r.y + r.h <= H + 0.5F;
        };
        auto covers = [&](const PixelRect& r) {
            return r.x <= 0.5F && r.x + r.w >= W - 0.5F && r.h >= H * 0.8F;
        };
        std::vector<std::pair<std::string, PixelRect>> taps;
        std::vector<std::string> problems;
        std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
            if (!o.activeSelf() || o.destroyRequested()) {
                return;
            }
            const std::string name = pathOf(o, *front);
            if (o.collider && o.collider->enabled) {
                const PixelRect r = sc.colliderRect(o);
                // A full-screen collider only keeps taps from the screens behind.
                if (!covers(r)) {
                    if (!inside(r)) {
                        problems.push_back(name + " tap area " + describe(r) + " is not inside the view");
                    }
                    if (overlaps(r, ad)) {
                        problems.push_back(name + " tap area " + describe(r) + " lies under the banner " +
                                           describe(ad));
                    }
                    if (r.w < minTapPx - 0.5F || r.h < minTapPx - 0.5F) {
                        problems.push_back(name + " tap area " + describe(r) + " is under 48 dp (" +
                                           std::to_string(static_cast<int>(minTapPx)) + " px)");
                    }
                    for (const auto& [other, rect] : taps) {
                        if (overlaps(r, rect)) {
                            problems.push_back(name + " tap area " + describe(r) + " overlaps " + other +
                                               " " + describe(rect));
                        }
                    }
                    taps.emplace_back(name, r);
                }
            }
            if (o.image && o.image->enabled && o.image->color.a > 0.0F &&
                (o.image->image != nullptr || o.image->solid)) {
                const PixelRect r = sc.screenRect(o);
                if (!covers(r)) {
                    if (!inside(r)) {
                        problems.push_back(name + " picture " + describe(r) + " is cut by the view's edge");
                    }
                    if (overlaps(r, ad)) {
                        problems.push_back(name + " picture " + describe(r) + " lies under the banner");
                    }
                }
            }
            if (o.text && o.text->enabled && !o.text->text.empty()) {
                const PixelRect r = sc.screenRect(o);
                const float px = o.text->fontSize * std::fabs(o.worldScale().y) * sc.camera().pixelsPerUnit();
                const Vec2 m = engine->measureText(o.text->text, px, o.text->wrap ? r.w : 0.0F);
                if (!inside(r) || overlaps(r, ad)) {
                    problems.push_back(name + " text box " + describe(r) + " is cut or under the banner");
                }
                if (m.x > r.w + 1.0F || m.y > r.h + 1.0F) {
                    problems.push_back(name + " text \"" + o.text->text + "\" needs " +
                                       std::to_string(static_cast<int>(m.x)) + "x" +
                                       std::to_string(static_cast<int>(m.y)) + " px, its box " + describe(r));
                }
            }
            if (o.getComponent<CardMng>() != nullptr) {
                const PixelRect r = sc.colliderRect(o);
                if (r.w < minCardPx || r.h < minCardPx) {
                    problems.push_back(name + " card " + describe(r) + " is under 48 dp (" +
                                       std::to_string(static_cast<int>(minCardPx)) + " px)");
                }
            }
            for (const auto& c : o.children()) {
                walk(*c);
            }
        };
        walk(*front);
        for (const auto& p : problems) {
            ADD_FAILURE() << what << ": " << p;
        }
        if (s.shots) {
            const std::string file = shotDir + "/" + what + ".png";
            engine->requestCapture(file);
            frames(1);
            EXPECT_TRUE(engine->lastCaptureOk()) << file;
        }
    }

    void tapPairs(std::size_t limit) {
        const auto n = GmMng::CardBox.size();
        std::vector<bool> done(n, false);
        std::size_t played = 0;
        for (std::size_t i = 0; i < n && played < limit; ++i) {
            for (std::size_t j = i + 1; j < n && !done[i]; ++j) {
                if (!done[j] && GmMng::CardBox[i] == GmMng::CardBox[j]) {
                    tapCard(i);
                    tapCard(j);
                    done[i] = done[j] = true;
                    ++played;
                    step(2.0);
                }
            }
        }
    }

    void alerts(const std::string& lang) {
        Mibrac& m = *Mibrac::mng;
        SceneObject* alertObj = m.AlertObj;
        auto show = [&](const std::string& what, const std::function<void()>& raise) {
            raise();
            m.ShowAlertModal("");
            step(0.3);
            check("alert-" + what + "-" + lang, alertObj);
            m.OnClose();
            step(0.5);
        };
        show("network", [&] { m.NonNetworkFlag = true; });
        m.NonNetworkFlag = false;
        show("update", [&] { m.UpdateFlag = true; });
        m.UpdateFlag = false;
        show("maintenance", [&] { Mibrac::MaintenanceFlag = true; });
        Mibrac::MaintenanceFlag = false;
        show("news", [&] {
            m.NewsFlag = true;
            m.NewsLinkFlag = true;
            m.NewsDiscript->text = lang == "ja" ? "あたらしいカードが ふえました！\nあそんでみてね。"
                                                : "New cards have arrived!\nCome and play with them.";
        });
        // A long notice: the panel grows with it, as far as the view lets it (English lines are set in the
        // Latin face, whose lines stand further apart).
        show("news-long", [&] {
            m.NewsFlag = true;
            m.NewsLinkFlag = true;
            std::string text;
            for (int i = 0; i < (lang == "ja" ? 20 : 16); ++i) {
                text += lang == "ja" ? "あたらしいカードが ふえました！\n" : "New cards have arrived!\n";
            }
            m.NewsDiscript->text = text;
        });
        m.NewsFlag = false;
        // The tracking prompt, as the tracking check shows it.
        m.canvas->setActive(true);
        alertObj->setActive(true);
        m.AlertAtt->setActive(true);
        step(0.3);
        check("alert-tracking-" + lang, alertObj);
        m.OnClose();
        step(0.5);
    }

    std::unique_ptr<SdlRenderer> sdl;
    std::string shotDir;
};

TEST_P(ScreenShapes, EveryScreenFits) {
    startOnShape();
    check("title", find("LoadScene"));
    tap("PrivacyButton");
    step(2.0);
    check("webview", find("WebViewObj"));
    tap("CloseBtn");
    step(2.0);
    tap("StartButton");
    step(2.6);
    check("start", find("StartScene(Clone)"));

    tap("HowtoBtn");
    frames(2);
    check("howto", find("HowtoScene(Clone)"));
    tap("BackBtn");
    frames(2);
    for (int i = 0; i < 12; i += 3) {
        settings.setInt("recClctCard" + std::to_string(i), 1);
    }
    tap("ClctBtn");
    frames(2);
    check("collection", find("ClctScene(Clone)"));
    tap("BackBtn");
    frames(2);

    tap("ModeBtn0");
    frames(2);
    check("board8", find("GameScene0(Clone)"));
    tapPairs(4);
    step(3.0);
    closeAds();
    step(2.5); // the leaderboard's notice goes
    check("result-solo", find("ResultScene(Clone)"));
    tap("BackBtn");
    frames(2);

    tap("ModeBtn1");
    frames(2);
    check("board16", find("GameScene1(Clone)"));
    tap("BackBtn");
    frames(2);

    tap("ModeBtn2");
    frames(2);
    check("board36", find("GameScene2(Clone)"));
    // A miss passes the turn: the second side's character stands raised.
    std::size_t other = 1;
    while (GmMng::CardBox[other] == GmMng::CardBox[0]) {
        ++other;
    }
    tapCard(0);
    tapCard(other);
    step(3.0);
    check("board36-turn", find("GameScene2(Clone)"));
    tapPairs(18);
    step(3.0);
    closeAds();
    check("result-versus", find("ResultScene(Clone)"));
    tap("BackBtn");
    frames(2);

    alerts("ja");
    Mibrac::mng->TextLocarize();
    alerts("en");

    // The stand-ins' own dialogs: the review sheet and the consent form.
    ASSERT_NE(engine->instantiate("MibracReviewDialog"), nullptr);
    frames(1);
    check("review", find("MibracReviewDialog(Clone)"));
    tap("LaterButton");
    step(0.5);
    SceneObject* consent = engine->instantiate("ConsentForm");
    ASSERT_NE(consent, nullptr);
    frames(1);
    check("consent", consent);
    engine->scene().destroy(consent);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(shapes),
                         [](const ::testing::TestParamInfo<Shape>& p) {
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

} // namespace
} // namespace qb::test
