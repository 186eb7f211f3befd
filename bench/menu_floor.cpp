// Floor of the game's window at its start menu: the game's window with SDL's default renderer, the start
// menu's pictures read with SDL_image into textures and its texts set with SDL_ttf, drawn where the menu's
// template puts them, one present, and nothing else. With --surface, drawn as the game draws: by SDL's
// software renderer into a picture of the phone screen, stretched into the window's own pixels.
// Usage: menu_floor [--surface] [CONTENT_DIR]
#include "Floor.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace floor_bench;
    std::string content = QUIBBET_SOURCE_CONTENT;
    bool surface = false;
    // Anything that is not --surface is taken as the content folder, and the last one given wins.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--surface") {
            surface = true;
        } else {
            content = argv[i];
        }
    }
    // IMG_Init returns the formats it has ready, so zero is its failure, while the other two fail
    // with a non-zero value.
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = openWindow("Quibbet floor");
    SDL_Surface* shown = nullptr;
    SDL_Surface* screen = nullptr;
    if (surface && window != nullptr) {
        // The hint has to be set before the window surface is first asked for, as SDL reads it
        // when it makes that surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        shown = SDL_GetWindowSurface(window);
        // Taking the window's own pixel format lets the final stretch run without converting
        // colours.
        screen = shown != nullptr
                     ? SDL_CreateRGBSurfaceWithFormat(0, screenWidth, screenHeight, 32, shown->format->format)
                     : nullptr;
    }
    // A missing window or screen surface also ends as a null renderer, so the one check below
    // covers them all.
    SDL_Renderer* renderer = surface ? (screen != nullptr ? SDL_CreateSoftwareRenderer(screen) : nullptr)
                             : window != nullptr ? SDL_CreateRenderer(window, -1, 0)
                                                 : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "cannot open a window with a renderer: %s\n", SDL_GetError());
        return 1;
    }
    if (!surface) {
        // Everything is placed on the phone screen; the renderer scales it to the window.
        SDL_RenderSetLogicalSize(renderer, screenWidth, screenHeight);
    }
    std::vector<Picture> pictures = {
        {"bg/start", 0, 0, 1, 1, true},
        {"ui/logo@2x", 0, 5.3, 1, 1, false},
        {"ui/btn_mode0@2x", 0, 2.55, 0.95, 0.95, false},
        {"ui/btn_mode1@2x", 0, 0.3, 0.95, 0.95, false},
        {"ui/btn_mode2@2x", 0, -1.95, 0.95, 0.95, false},
    };
    // Each row sits 1.05 units below one of the first two mode buttons (2.55 to 1.5, 0.3 to
    // -0.75). Pictures are drawn in list order, so the panel goes in before its digits.
    const double bestRows[] = {1.5, -0.75};
    for (const double y : bestRows) {
        pictures.push_back({"game/hud_panel@2x", 0, y, 0.62, 0.56, false});
        for (const double x : {0.8, 0.46, 0.12, -0.22}) {
            pictures.push_back({"nums/best_9@2x", x, y, 1, 1, false});
        }
    }
    const char* menus[] = {"ui/btn_sound@2x", "ui/btn_rank@2x",    "ui/btn_howto@2x",
                           "ui/btn_clct@2x",  "ui/btn_applist@2x", "ui/btn_site@2x"};
    for (int i = 0; i < 6; ++i) {
        // The six centres run evenly from -2.55 to 2.55, which is x = 73 to 647 on the 720-pixel
        // screen.
        pictures.push_back({menus[i], -2.55 + 1.02 * i, -4.2, 0.92, 0.92, false});
    }
    std::map<std::string, SDL_Texture*> textures;
    for (const Picture& p : pictures) {
        // The reference is to the map's own entry, null on first use, so each file is decoded once
        // however often it is drawn: the digit picture is loaded once for its eight places.
        SDL_Texture*& t = textures[p.file];
        if (t == nullptr) {
            t = IMG_LoadTexture(renderer, (content + "/images/" + p.file + ".png").c_str());
            if (t == nullptr) {
                std::fprintf(stderr, "cannot read %s: %s\n", p.file, IMG_GetError());
                return 1;
            }
        }
        int w = 0;
        int h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        const SDL_Rect to = placed(p, w, h);
        SDL_RenderCopy(renderer, t, nullptr, &to);
    }
    const SDL_Color ink{0x3b, 0x2a, 0x4a, 0xff};
    std::vector<Text> texts;
    for (const double y : bestRows) {
        texts.push_back({"ベスト", -1.22, y, 0.3, ink});
        // Units go upwards, so taking off 0.03 lowers this text: in the first row its centre is at
        // y = 475, against 471 for the other.
        texts.push_back({"びょう", 1.42, y - 0.03, 0.22, ink});
    }
    TTF_Font* font = TTF_OpenFont((content + "/fonts/MTLmr3m.ttf").c_str(), fontPixels(texts[0]));
    if (font == nullptr) {
        std::fprintf(stderr, "cannot open the font: %s\n", TTF_GetError());
        return 1;
    }
    for (const Text& t : texts) {
        // The font was opened at the first text's 34 pixels (0.3 x 112.5, rounded); the smaller
        // texts need 25.
        TTF_SetFontSize(font, fontPixels(t));
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, t.text, t.color);
        SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, s);
        const SDL_Rect to = placedText(t, s->w, s->h);
        SDL_RenderCopy(renderer, tex, nullptr, &to);
        SDL_DestroyTexture(tex);
        SDL_FreeSurface(s);
    }
    // SDL may hold draws back until the present, so this comes before the screen surface is
    // copied.
    SDL_RenderPresent(renderer);
    if (surface) {
        // The whole phone screen is stretched over the window's surface, and only the update after
        // it makes the result visible.
        SDL_Rect all{0, 0, shown->w, shown->h};
        SDL_BlitScaled(screen, nullptr, shown, &all);
        SDL_UpdateWindowSurface(window);
    }
    // Reported before the clean-up, so that a timing or instruction count up to here leaves it
    // out.
    firstFrameDone();
    TTF_CloseFont(font);
    // Textures go before their renderer, which would otherwise free them itself and leave these
    // pointers dangling.
    for (auto& [file, t] : textures) {
        SDL_DestroyTexture(t);
    }
    SDL_DestroyRenderer(renderer);
    // Freed only after the renderer that draws into it; without --surface it is null, which SDL
    // ignores. The window's surface belongs to the window and is not freed here.
    SDL_FreeSurface(screen);
    SDL_DestroyWindow(window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
