// Fetching a page for its title, the view's texts and spinner, and opening the loaded page in the browser.
#include "platform/standins/DesktopWebView.h"

#include "platform/core/Engine.h"
#include "platform/core/HttpClient.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace qb {

namespace {

// Fetches a web address for its title, then hands the same address to the platform's browser; the
// view's own objects show only the title, address, status text and spinner. load() resets the
// state and starts the fetch routine, finishLoad() settles it, and both call refresh(), which
// derives what is drawn from the state fields. The scene objects exist only from awake() on, hence
// the null checks in methods that can run earlier. A generation number ties each routine to the
// load that started it.
bool isWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find('?'));
}

std::string lower(std::string s) {
    // Works byte for byte, so the result keeps the length and offsets titleOf() relies on;
    // unsigned char avoids passing tolower() a negative value.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement is not itself searched again.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
}

SceneObject& textChild(SceneObject& parent, const char* name, float fontSize, const Color& color, int sort) {
    SceneObject& o = parent.scene().createObject(name, &parent);
    o.text = std::make_unique<TextElement>();
    o.text->fontSize = fontSize;
    o.text->color = color;
    o.text->wrap = true;
    o.text->autoHeight = true;
    o.text->sortOrder = sort;
    return o;
}

} // namespace

void DesktopWebView::awake() {
    SceneObject& self = gameObject();
    view_ = &scene().createObject("View", &self);
    page_ = &scene().createObject("Page", view_);
    page_->image = std::make_unique<ImageSlot>();
    page_->image->solid = true;
    page_->image->color = Color{0.98F, 0.98F, 0.99F, 1.0F};
    // Drawing order from the back: page 1080, texts 1081, spinner 1082.
    page_->image->sortOrder = sortBase;
    spinner_ = &scene().createObject("Spinner", view_);
    spinner_->image = std::make_unique<ImageSlot>();
    spinner_->image->image = engine().images().find("web/spinner@2x");
    spinner_->image->sortOrder = sortBase + 2;
    title_ = &textChild(*view_, "Title", 0.34F, Color{0.23F, 0.16F, 0.29F, 1.0F}, sortBase + 1);
    address_ = &textChild(*view_, "Address", 0.22F, Color{0.16F, 0.43F, 0.69F, 1.0F}, sortBase + 1);
    status_ = &textChild(*view_, "Status", 0.24F, Color{0.42F, 0.42F, 0.48F, 1.0F}, sortBase + 1);
    // showNow() may have run before the objects existed; its wish is applied here, and refresh()
    // likewise catches up with an earlier load().
    view_->setActive(visible_);
    refresh();
}

void DesktopWebView::update(float dt) {
    if (!spinnerShown()) {
        return;
    }
    // The engine draws no rotation: the spinner breathes instead.
    spin_ = std::fmod(spin_ + dt, 1.0F);
    const float s = 0.9F + 0.1F * std::fabs(std::sin(spin_ * 3.14159265F));
    spinner_->localScale = Vec3{s, s, 1.0F};
    scene().requestFrames();
}

void DesktopWebView::followRect(const SceneObject& rect) {
    const PixelRect r = scene().screenRect(rect);
    const Camera& cam = scene().camera();
    const float ppu = cam.pixelsPerUnit();
    const Vec2 centre = cam.screenToWorld(r.x + r.w * 0.5F, r.y + r.h * 0.5F);
    gameObject().setWorldPosition(Vec3{centre.x, centre.y, 0.0F});
    // Pixels become world units: 320 pixels at 100 per unit give 3.2, and a text width of 2.6
    // below. A zero scale gives size 0 instead of a division by zero.
    const float w = ppu > 0.0F ? r.w / ppu : 0.0F;
    const float h = ppu > 0.0F ? r.h / ppu : 0.0F;
    if (page_ == nullptr) {
        return;
    }
    page_->size = Vec2{w, h};
    const float textWidth = std::max(0.0F, w - 0.6F);
    title_->size.x = textWidth;
    address_->size.x = textWidth;
    status_->size.x = textWidth;
}

void DesktopWebView::setSpinner(bool shown) {
    spinnerWanted_ = shown;
    refresh();
}

bool DesktopWebView::spinnerShown() const {
    // Asking for the spinner while nothing loads shows nothing yet, but the wish is kept for the
    // next load.
    return spinnerWanted_ && loading_;
}

const std::string& DesktopWebView::statusText() const {
    static const std::string none;
    return status_ != nullptr ? status_->text->text : none;
}

void DesktopWebView::load(const std::string& url) {
    url_ = url;
    pageTitle_.clear();
    failed_ = false;
    // Raised before the address is checked, so even loading a blank placeholder outdates a fetch
    // still under way.
    ++generation_;
    stopAllRoutines();
    if (!isWebAddress(url)) {
        // A blank or local placeholder: nothing to fetch and nothing to hand to the browser.
        loading_ = false;
        refresh();
        return;
    }
    loading_ = true;
    refresh();
    startRoutine(fetch(url, generation_));
}

// The address is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the first co_await.
Routine DesktopWebView::fetch(std::string url, long generation) {
    HttpClient* http = engine().http();
    if (http == nullptr) {
        // Without a client of our own the browser still can: the title stays unknown.
        co_await NextFrame{};
        if (generation == generation_) {
            finishLoad(true, "");
        }
        co_return;
    }
    // Holding the operation in the routine keeps `done` alive while WaitUntil has its address.
    const std::shared_ptr<HttpOperation> op = http->get(url, loadTimeoutSeconds);
    co_await WaitUntil{&op->done};
    // By now the fields may describe a newer load, which this result must not overwrite.
    if (generation != generation_) {
        co_return;
    }
    if (!op->ok) {
        Log::error("Web view: the page did not load: " + Log::excerpt(withoutQuery(url)) + " (" +
                   Log::excerpt(op->error) + ")");
        finishLoad(false, "");
        co_return;
    }
    finishLoad(true, titleOf(op->body));
}

void DesktopWebView::finishLoad(bool ok, const std::string& title) {
    loading_ = false;
    failed_ = !ok;
    pageTitle_ = title;
    refresh();
    if (ok) {
        // The browser opens only after a successful load. url_ still belongs to this load, since
        // fetch() has just compared the generations.
        engine().platform().openURL(url_);
    }
}

void DesktopWebView::showNow() {
    visible_ = true;
    if (view_ != nullptr) {
        view_->setActive(true);
    }
}

void DesktopWebView::refresh() {
    if (view_ == nullptr) {
        return;
    }
    const bool ja = engine().platform().isJapanese();
    spinner_->setActive(spinnerShown());
    spinner_->localPosition = Vec3{0.0F, 0.4F, 0.0F};
    title_->text->text = pageTitle_;
    title_->setActive(!loading_ && !pageTitle_.empty());
    title_->localPosition = Vec3{0.0F, 1.1F, 0.0F};
    address_->text->text = url_;
    address_->setActive(!url_.empty() && !loading_);
    address_->localPosition = Vec3{0.0F, 0.3F, 0.0F};
    std::string status;
    // Loading is tested first, then failure; an address that is not a web one leaves the status
    // text empty.
    if (loading_) {
        status = ja ? "読み込み中…" : "Loading…";
    } else if (failed_) {
        status = ja ? "ページを読み込めませんでした。" : "This page could not be loaded.";
    } else if (isWebAddress(url_)) {
        status = ja ? "ブラウザで開きました。" : "Opened in your web browser.";
    }
    status_->text->text = status;
    status_->localPosition = Vec3{0.0F, -0.6F, 0.0F};
}

// Tags are found in a lowercase copy, but the title is cut from the original at the same offsets,
// so its case survives. For example, `<TITLE id="a"> A  &amp; B </title>` gives "A & B".
std::string DesktopWebView::titleOf(const std::string& html) {
    const std::string low = lower(html);
    const auto open = low.find("<title");
    if (open == std::string::npos) {
        return {};
    }
    const auto start = low.find('>', open);
    if (start == std::string::npos) {
        return {};
    }
    const auto end = low.find("</title", start);
    if (end == std::string::npos) {
        return {};
    }
    std::string raw = html.substr(start + 1, end - start - 1);
    std::string folded;
    bool space = false;
    for (const char c : raw) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // A run of whitespace only sets the flag, and the next other character writes one
            // space. Leading blanks are dropped because `folded` is still empty, trailing ones
            // because nothing follows.
            space = !folded.empty();
            continue;
        }
        if (space) {
            folded += ' ';
            space = false;
        }
        folded += c;
    }
    replaceAll(folded, "&lt;", "<");
    replaceAll(folded, "&gt;", ">");
    replaceAll(folded, "&quot;", "\"");
    replaceAll(folded, "&#39;", "'");
    // Must come last: "&amp;lt;" then ends as "&lt;", whereas decoding the ampersand first would
    // turn it into "<".
    replaceAll(folded, "&amp;", "&");
    return folded;
}

} // namespace qb
