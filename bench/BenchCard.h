#pragma once
// A hidden window's accelerated renderer for the drawing benches, where there is a display with
// one; finish() reads a pixel back so that the card has really drawn the frame before the clock stops.

#include "zge/SdlRenderer.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>

namespace bench {

struct Card {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Card()
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        window = SDL_CreateWindow("bench", 0, 0, 960, 640, SDL_WINDOW_HIDDEN);
        if (window)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    ~Card()
    {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
    }
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;
    void finish(zge::SdlRenderer& r)
    {
        r.flush();
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
};

} // namespace bench
