// Floor of the game's first painted frame in a window: SDL's video started, the game's window opened with
// SDL's default renderer, one clear and one present, and nothing else.
// Usage: window_floor
#include "Floor.h"

int main() {
    using namespace floor_bench;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = openWindow("Quibbet floor");
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "cannot open a window with a renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 24, 20, 32, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    firstFrameDone();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
