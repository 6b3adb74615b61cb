// One frame of a level as the SDL front end draws it, with the software renderer under the dummy
// video driver: the background, three 640 by 640 magenta-keyed terrain layers and 60 sprites that
// walk and turn. Beside it, the floor we are measured against: a bare SDL program that copies one
// 640 by 640 picture and presents it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include <SDL.h>

#include "platform/bitmap/bitmap.h"
#include "platform/canvas/sprite_canvas.h"
#include "platform/loop/front_end.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/system/platform.h"

namespace {

class NoEvents final : public CanvasEvents {
 public:
  void OnMoveEnded(ObjectId obj) override {
    // Walk on, back and forth, so the sprites never rest.
    SpriteCanvas& c = Canvas();
    const int dx = c.GetLeft(obj) < 320 ? 120 : -120;
    c.MoveAlongPath(obj, 1, 40, 0, 0, false, 0, false, {0, dx, 0, 0, dx, 60});
  }
  void OnRotationEnded(ObjectId) override {}
  void OnCollision(ObjectId, int, int, ObjectId) override {}
  void OnCanvasLeftDown(int, int, int) override {}
  void OnObjectDestroying(ObjectId) override {}
  void OnPointerMoved(int, int, int) override {}
  void OnObjectLeftDown(ObjectId) override {}
  void OnWatchedKey(int, int) override {}
};

void UseDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

/// A 640 by 640 layer: magenta with `blocks` coloured rectangles (more blocks, less magenta).
Bytes Layer(int blocks, std::uint32_t colour) {
  Bitmap bmp, block;
  CreateBlankBitmap(bmp, 640, 640, BITMAP_FORMAT_TRUE_COLOUR, RGB_MAGENTA);
  CreateBlankBitmap(block, 40, 40, BITMAP_FORMAT_TRUE_COLOUR, colour);
  for (int i = 0; i < blocks; ++i) CopyBitmapRect(block, 0, 0, 40, 40, bmp, (i * 97) % 600, (i * 61) % 600);
  return BitmapToBytes(bmp);
}

Bytes Sprite() {
  Bitmap bmp, body;
  CreateBlankBitmap(bmp, 20, 20, BITMAP_FORMAT_TRUE_COLOUR, RGB_GREEN);
  CreateBlankBitmap(body, 10, 16, BITMAP_FORMAT_TRUE_COLOUR, 0x208080);
  CopyBitmapRect(body, 0, 0, 10, 16, bmp, 5, 2);
  return BitmapToBytes(bmp);
}

void BM_SdlLevelFrame(benchmark::State& state) {
  UseDummyDrivers();
  SdlBackend backend;
  FrontEnd fe(backend);
  fe.Install();
  backend.UseSoftwareRenderer(true);
  NoEvents events;
  WindowLayout layout;
  layout.title = "bench";
  layout.outer_width = 640;
  layout.outer_height = 640;
  TemplateDesc mouse;
  mouse.name = "mouse";
  mouse.width = mouse.height = 20;
  mouse.picture = Sprite();
  mouse.transparent = RGB_GREEN;
  TemplateDesc terrain;
  terrain.name = "terrain";
  terrain.width = terrain.height = 640;
  layout.templates = {mouse, terrain};
  const int sprites = static_cast<int>(state.range(0));
  fe.CreateMainWindow(layout, &events, [sprites] {
    SpriteCanvas& c = Canvas();
    const int layers[3] = {0, 1, 3};
    const int blocks[3] = {400, 120, 30};  // ground nearly full, walls, a few covers
    for (int i = 0; i < 3; ++i) {
      const ObjectId o = c.CreateObject(1, 0, 0, true);
      c.SetPicture(o, Layer(blocks[i], 0x406020u + static_cast<std::uint32_t>(i) * 0x202020u), RGB_MAGENTA);
      c.SetLayer(o, layers[i]);
    }
    for (int i = 0; i < sprites; ++i) {
      const ObjectId m = c.CreateObject(0, 40 + (i * 53) % 560, 40 + (i * 31) % 560, true);
      if (i % 5 == 0) {
        c.StartRotation(m, 90, 70, 0, 1000000);
      } else {
        c.MoveAlongPath(m, 1, 40, 0, 0, false, 0, false, {0, 120, 0});
      }
    }
  });
  for (auto _ : state) {
    fe.canvas().Advance(fe.canvas().NowMs() + 16);
    fe.loop().RenderFrame();
  }
  state.counters["backdrop_builds"] = backend.BackdropBuilds();
}
BENCHMARK(BM_SdlLevelFrame)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);

/// The floor: what any SDL program that shows a 640 by 640 picture pays per frame.
void BM_BarePictureFrame(benchmark::State& state) {
  UseDummyDrivers();
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 640, 640, 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* picture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 640, 640);
  std::vector<std::uint32_t> pixels(640 * 640, 0xFF4FCC57u);
  SDL_UpdateTexture(picture, nullptr, pixels.data(), 640 * 4);
  for (auto _ : state) {
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_BarePictureFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
