// Floor of the game's headless first frame: SDL started as the game starts it without a window, the title's
// three pictures decoded with SDL_image, the game's font opened and the title's two texts set with SDL_ttf,
// all drawn into a software surface of the phone screen's size, and nothing else.
// Usage: title_floor [CONTENT_DIR] [--capture FILE.bmp]
#include "Floor.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>
#include <string>

int main(int argc, char** argv) {
    using namespace floor_bench;
    std::string content = QUIBBET_SOURCE_CONTENT;
    const char* capture = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--capture") == 0 && i + 1 < argc) {
            capture = argv[++i];
        } else {
            content = argv[i];
        }
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* screen =
        SDL_CreateRGBSurfaceWithFormat(0, screenWidth, screenHeight, 32, SDL_PIXELFORMAT_RGB888);
    const Picture pictures[] = {
        {"bg/title", 0, 0, 1, 1, true},
        {"ui/btn_privacy@2x", -1.3, -4.05, 0.9, 0.9, false},
        {"ui/btn_contact@2x", 1.3, -4.05, 0.9, 0.9, false},
    };
    for (const Picture& p : pictures) {
        SDL_Surface* s = IMG_Load((content + "/images/" + p.file + ".png").c_str());
        if (s == nullptr) {
            std::fprintf(stderr, "cannot read %s: %s\n", p.file, IMG_GetError());
            return 1;
        }
        SDL_Rect to = placed(p, s->w, s->h);
        SDL_BlitScaled(s, nullptr, screen, &to);
        SDL_FreeSurface(s);
    }
    const SDL_Color ink{0x3b, 0x2a, 0x4a, 0xff};
    const Text texts[] = {
        {"よみこみちゅう", 0, -2.95, 0.42, ink},
        {"Ver 1.0.0", 0, -4.68, 0.24, ink},
    };
    TTF_Font* font = TTF_OpenFont((content + "/fonts/MTLmr3m.ttf").c_str(), fontPixels(texts[0]));
    if (font == nullptr) {
        std::fprintf(stderr, "cannot open the font: %s\n", TTF_GetError());
        return 1;
    }
    for (const Text& t : texts) {
        TTF_SetFontSize(font, fontPixels(t));
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, t.text, t.color);
        SDL_Rect to = placedText(t, s->w, s->h);
        SDL_BlitSurface(s, nullptr, screen, &to);
        SDL_FreeSurface(s);
    }
    firstFrameDone();
    if (capture != nullptr) {
        SDL_SaveBMP(screen, capture);
    }
    TTF_CloseFont(font);
    SDL_FreeSurface(screen);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
