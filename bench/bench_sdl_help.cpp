// The help panel as the SDL front end draws it at every frame while it shows (the level goes on
// under it), with the software renderer: laid out, its lines broken, and drawn from the labels,
// in English and in Chinese, in the window at the canvas's size and full screen. The line breaker
// measures every piece of every text; the loop's MeasureCache keeps their widths, so after the
// first frame a frame costs what the lookups cost.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include "platform/overlay/help_panel.h"
#include "platform/overlay/measure_cache.h"
#include "platform/overlay/overlay_draw.h"
#include "platform/sdl/sdl_overlay.h"

namespace {

void DrawHelp(benchmark::State& state) {
  const auto language = static_cast<Language>(state.range(0));
  const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
  SDL_Surface* const surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* const renderer = SDL_CreateSoftwareRenderer(surface);
  const CanvasView view = FitCanvasView(640, 640, w, h, w, h);
  OverlayScene scene;
  scene.help_open = true;
  scene.help_lines = HelpLines(GameFigures{}, "F11", language);
  scene.language = language;
  {
    SdlOverlayPainter overlay;
    overlay.Target(renderer);
    MeasureCache widths;
    DrawOverlay(overlay, widths.Over(overlay), view, scene);  // the labels and widths made once
    for (auto _ : state) {
      benchmark::DoNotOptimize(DrawOverlay(overlay, widths.Over(overlay), view, scene).help_panel);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(DrawHelp)
    ->ArgNames({"chinese", "w", "h"})
    ->Args({0, 640, 640})
    ->Args({1, 640, 640})
    ->Args({0, 1920, 1080})
    ->Args({1, 1920, 1080})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
