// The browser tests' view of the match board, added to the page's test hooks.
#include "app/web/WebBoardHook.h"

#include "match/CardMng.h"
#include "match/GmMng.h"
#include "platform/web/WebHost.h"
#include "shell/CmnMng.h"

#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

namespace qb {

namespace {

// Lets page scripts read the state of the match board. install() stores the host here and adds
// board() to the page; each call to it runs qb_test_board(), which walks the scene and writes the
// counters and cards as JSON. Until the host is set, the answer is empty text, which the page
// turns into null.
WebHost* boardHost = nullptr;

// clang-format off
EM_JS(void, qb_page_install_board_hook, (), {
    window.quibbetTest.board = function() {
        const text = UTF8ToString(_qb_test_board());
        return text ? JSON.parse(text) : null;
    };
});
// clang-format on

void collectCards(const Scene& scene, const SceneObject& obj, float k, std::string& out, std::size_t first) {
    // Stopping here also leaves out cards below an inactive parent.
    if (!obj.activeSelf()) {
        return;
    }
    if (const auto* card = obj.getComponent<CardMng>()) {
        // A card without a collider falls back to its picture's rectangle and is reported as not
        // tappable.
        const PixelRect r = obj.collider ? scene.colliderRect(obj) : scene.screenRect(obj);
        const bool tappable = obj.collider && obj.collider->enabled;
        // `first` is the text's length before any card, so the comma appears from the second card
        // on, at whatever depth it is found.
        out += out.size() > first ? "," : "";
        out += "{\"name\":" + nlohmann::json(obj.name).dump() + ",\"no\":" + std::to_string(card->No) +
               ",\"faceUp\":" + (card->faceUp() ? "true" : "false") +
               ",\"tappable\":" + (tappable ? "true" : "false") + ",\"x\":" + std::to_string(r.x / k) +
               ",\"y\":" + std::to_string(r.y / k) + ",\"w\":" + std::to_string(r.w / k) +
               ",\"h\":" + std::to_string(r.h / k) + "}";
    }
    for (const auto& child : obj.children()) {
        collectCards(scene, *child, k, out, first);
    }
}

} // namespace

extern "C" {

// The deal as the board shows it, as JSON.
EMSCRIPTEN_KEEPALIVE const char* qb_test_board() {
    // Static so that the returned pointer outlives the call; the next call overwrites the text.
    static std::string text;
    text.clear();
    if (boardHost == nullptr) {
        return "";
    }
    Scene& scene = boardHost->engine().scene();
    text = "{\"found\":" + std::to_string(GmMng::FindCnt) + ",\"open\":" + std::to_string(GmMng::OpenCnt) +
           ",\"busy\":" + (CmnMng::processFlag ? "true" : "false") + ",\"cards\":[";
    const std::size_t first = text.size();
    collectCards(scene, scene.root(), boardHost->pixelRatio(), text, first);
    text += "]}";
    return text.c_str();
}

} // extern "C"

void WebBoardHook::install(WebHost& host) {
    boardHost = &host;
    qb_page_install_board_hook();
}

} // namespace qb
