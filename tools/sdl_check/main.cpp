// sdl_check: opens a window laid out like the game's and exercises the SDL front end by hand.
//   M  the loss message (warning)      V  the victory message (information)
//   H  the hand pointer   A  the arrow   C  a cursor file (the bomb's, or a drawn cross)
//   B  the busy pointer on / off       Esc  reported on stdout (watched key)
// Presses and pointer moves are printed in canvas pixels.
//
// For measuring the CPU the front end costs (run each under the same X server and compare):
//   sdl_check --level N SECONDS   three terrain layers and N walking mice, then quits
//   sdl_check --bare SECONDS      a bare SDL program presenting one 640 by 640 picture at the same
//                                 frame rate: the floor the front end is held against

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

#include <SDL.h>
#include <SDL_image.h>
#include <string>
#include <vector>

#include "level/game_state.h"
#include "level/level_map.h"
#include "platform/assets/assets.h"
#include "platform/bitmap/bitmap.h"
#include "platform/canvas/sprite_canvas.h"
#include "platform/loop/front_end.h"
#include "platform/loop/pointer_choice.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/system/platform.h"
#include "terrain/render_terrain.h"

namespace {

constexpr TemplateId CHECK_MOUSE = 0;
constexpr TemplateId CHECK_BOMB = 1;
constexpr TemplateId CHECK_TERRAIN = 2;
constexpr TemplateId CHECK_BUTTON = 3;

Bytes PictureOr(const char* asset, int w, int h, std::uint32_t back, std::uint32_t front) {
  Bytes bytes = AssetCopy(asset);
  if (!bytes.empty()) return bytes;
  Bitmap bmp;
  CreateBlankBitmap(bmp, w, h, BITMAP_FORMAT_TRUE_COLOUR, back);
  Bitmap body;
  CreateBlankBitmap(body, w / 2, h - 4, BITMAP_FORMAT_TRUE_COLOUR, front);
  CopyBitmapRect(body, 0, 0, w / 2, h - 4, bmp, w / 4, 2);
  return BitmapToBytes(bmp);
}

/// A 32 by 32 one-bit cursor file: a black cross with a white rim, hot spot in the middle.
Bytes CrossCursor() {
  const int n = 32;
  Bytes b = {0, 0, 2, 0, 1, 0, 32, 32, 2, 0, 16, 0, 16, 0};
  auto u32 = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&b](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  u32(40 + 8 + 128 + 128);
  u32(22);
  u32(40); u32(n); u32(2 * n); u16(1); u16(1); u32(0); u32(256); u32(0); u32(0); u32(2); u32(0);
  u32(0x000000); u32(0xFFFFFF);
  std::vector<std::uint8_t> colour(128, 0), mask(128, 0xFF);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const int row = n - 1 - y;  // bottom-up
      const bool core = (x >= 15 && x <= 16) || (y >= 15 && y <= 16);
      const bool rim = (x >= 14 && x <= 17) || (y >= 14 && y <= 17);
      const int at = row * 4 + x / 8;
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      if (rim) mask[at] &= static_cast<std::uint8_t>(~bit);
      if (rim && !core) colour[at] |= bit;
    }
  }
  b.insert(b.end(), colour.begin(), colour.end());
  b.insert(b.end(), mask.begin(), mask.end());
  return b;
}

bool g_level_mode = false;
int g_level_mice = 50;

/// A random straight walk of 1 to 8 cells along an axis, as flat triples (0, dx, dy).
std::vector<std::int32_t> RandomWalk() {
  const int cells = RandomInt(1, 8);
  const int dir = RandomInt(0, 3);
  const int dx = dir == 0 ? 20 : dir == 1 ? -20 : 0;
  const int dy = dir == 2 ? 20 : dir == 3 ? -20 : 0;
  std::vector<std::int32_t> path;
  for (int i = 1; i <= cells; ++i) path.insert(path.end(), {0, dx * i, dy * i});
  return path;
}

/// Level mode: the three layers of a real level and mice that walk about.
void BuildLevel(int mice) {
  SpriteCanvas& c = Canvas();
  SeedRandom();
  LevelMap map;
  if (!LoadLevelMap(1, map)) {
    // No level block built in yet: blocks of wall with a tunnel through each.
    map = LevelMap(MAP_COLUMNS, MAP_ROWS);
    for (int column = 1; column <= MAP_COLUMNS; ++column) {
      for (int row = 1; row <= MAP_ROWS; ++row) {
        const bool wall = column % 8 >= 4 && row % 8 >= 3;
        map(column, row) = wall ? (row % 8 == 5 ? CELL_TUNNEL : CELL_WALL) : CELL_FLOOR;
      }
    }
  }
  current_map = map;
  Bitmap ground, walls, overlay;
  RenderTerrain(map, ground, walls, overlay, 0);
  const Bitmap* layers[3] = {&ground, &walls, &overlay};
  const int layer_numbers[3] = {0, 1, 3};
  for (int i = 0; i < 3; ++i) {
    const ObjectId o = c.CreateObject(CHECK_TERRAIN, 0, 0, true);
    c.SetPicture(o, BitmapToBytes(*layers[i]), RGB_MAGENTA);
    c.SetLayer(o, layer_numbers[i]);
    c.SetObjectOption(o, 20);
  }
  int placed = 0;
  for (int column = 2; column <= 31 && placed < mice; column += 2) {
    for (int row = 2; row <= 31 && placed < mice; row += 3) {
      if (map(column, row) != CELL_FLOOR) continue;
      int x = 0, y = 0;
      CellToPixel(column, row, x, y);
      const ObjectId m = c.CreateObject(CHECK_MOUSE, x, y, true);
      c.MoveAlongPath(m, 1, 40, 0, 0, false, 0, false, RandomWalk());
      ++placed;
    }
  }
}

class CheckEvents final : public CanvasEvents {
 public:
  void OnMoveEnded(ObjectId obj) override {
    SpriteCanvas& c = Canvas();
    if (g_level_mode) {
      // Keep them on the canvas: turn back towards the middle when near an edge.
      std::vector<std::int32_t> walk = RandomWalk();
      const int x = c.GetLeft(obj) + walk[walk.size() - 2], y = c.GetTop(obj) + walk.back();
      if (x < 0 || y < 0 || x > 620 || y > 620) {
        for (std::size_t i = 0; i < walk.size(); i += 3) {
          walk[i + 1] = -walk[i + 1];
          walk[i + 2] = -walk[i + 2];
        }
      }
      c.MoveAlongPath(obj, 1, 40, 0, 0, false, 0, false, walk);
      return;
    }
    const int dx = c.GetLeft(obj) < 320 ? 200 : -200;
    c.MoveAlongPath(obj, 1, 40, 0, 0, false, 0, false, {0, dx, 0, 0, dx, 100, 0, 0, 100});
  }
  void OnRotationEnded(ObjectId obj) override { Canvas().StartRotation(obj, 90, 70, 0, 2000); }
  void OnCollision(ObjectId, int, int, ObjectId) override {}
  void OnCanvasLeftDown(int x, int y, int) override {
    std::printf("press %d %d\n", x, y);
    std::fflush(stdout);
    if (bombs_) {
      const ObjectId bomb = Canvas().CreateObject(CHECK_BOMB, x - 10, y - 10, true);
      Canvas().PrepareObject(bomb);
      Canvas().StartFuse(bomb, 1, true, 1000, 0);
    }
  }
  void OnObjectDestroying(ObjectId) override {}
  void OnPointerMoved(int x, int y, int) override {
    if (x == 0 || y == 0 || x == 639 || y == 639) std::printf("pointer at the edge %d %d\n", x, y);
  }
  void OnObjectLeftDown(ObjectId obj) override { std::printf("object %llu\n", static_cast<unsigned long long>(obj)); }
  void OnWatchedKey(int key, int) override {
    std::printf("watched key %d\n", key);
    std::fflush(stdout);
    switch (key) {
      case 'M':
        ShowMessage("老鼠成灾了！", MESSAGE_ICON_WARNING, "Quobble");
        break;
      case 'V':
        ShowMessage("Well Done！灭鼠专业户，你灭了12只！！！", MESSAGE_ICON_INFORMATION, "Quobble");
        break;
      case 'H':
        Canvas().SetPointer(Bytes{POINTER_STANDARD_HAND});
        break;
      case 'A':
        Canvas().SetPointer(Bytes{0});
        break;
      case 'C': {
        const Bytes cur = AssetCopy("cursors/bomb.cur");
        Canvas().SetPointer(cur.empty() ? CrossCursor() : cur);
        break;
      }
      case 'B':
        busy_ = !busy_;
        if (busy_) BeginBusy(); else EndBusy();
        break;
      default:
        break;
    }
  }
  bool bombs_ = true;
  bool busy_ = false;
};

/// CPU time of the process so far (user and system), ms.
double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

/// Prints frames and CPU per frame since the start of the measured stretch.
void Report(int frames, double cpu_start, Uint64 wall_start) {
  const double cpu = CpuMs() - cpu_start;
  const double wall = static_cast<double>(SDL_GetTicks64() - wall_start);
  std::printf("measured %d frames in %.0f ms: %.1f fps, %.2f ms CPU per frame, %.1f%% of a core\n", frames, wall,
              frames * 1000.0 / wall, frames > 0 ? cpu / frames : 0.0, 100.0 * cpu / wall);
}

/// The bare program: one picture, copied and presented every 16 ms.
int RunBare(int seconds) {
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Window* window = SDL_CreateWindow("bare", 50, 50, 640, 640, 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  const auto title = AssetBytes("title.jpg");
  SDL_Surface* surface = IMG_Load_RW(SDL_RWFromConstMem(title.data(), static_cast<int>(title.size())), 1);
  if (surface == nullptr) surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 640, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* picture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  std::printf("bare renderer %s\n", info.name);
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds) * 1000;
  Uint64 next = SDL_GetTicks64();
  int frames = 0;
  // The first frames warm the driver up (shader compilation): measure from the tenth on.
  double cpu_start = 0;
  Uint64 wall_start = 0;
  while (SDL_GetTicks64() < end) {
    SDL_Event e;
    const Uint64 now = SDL_GetTicks64();
    if (SDL_WaitEventTimeout(&e, next > now ? static_cast<int>(next - now) : 0) != 0 && e.type == SDL_QUIT) break;
    if (SDL_GetTicks64() < next) continue;
    next = SDL_GetTicks64() + 16;  // paced from the frame's start, like the front end
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    ++frames;
    if (frames == 10) {
      cpu_start = CpuMs();
      wall_start = SDL_GetTicks64();
    }
  }
  std::printf("frames %d\n", frames);
  Report(frames - 10, cpu_start, wall_start);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 0;
  if (argc >= 3 && std::strcmp(argv[1], "--bare") == 0) return RunBare(std::atoi(argv[2]));
  if (argc >= 4 && std::strcmp(argv[1], "--level") == 0) {
    g_level_mode = true;
    g_level_mice = std::atoi(argv[2]);
    seconds = std::atoi(argv[3]);
  }
  SdlBackend backend;
  FrontEnd front_end(backend);
  front_end.Install();
  CheckEvents events;

  WindowLayout layout;
  layout.title = "Quobble V1.0 (ESC返回主界面)";
  layout.left = 50;
  layout.top = 50;
  layout.outer_width = 650;
  layout.outer_height = 671;
  auto make = [](const char* name, int left, int top, int w, int h) {
    TemplateDesc t;
    t.name = name;
    t.left = left;
    t.top = top;
    t.width = w;
    t.height = h;
    return t;
  };
  TemplateDesc mouse = make("动画物体_公老鼠", 16, 16, 20, 20);
  mouse.picture = PictureOr("sprites/male.bmp", 20, 20, RGB_GREEN, 0x208080);
  mouse.transparent = RGB_GREEN;
  mouse.collidable = true;
  TemplateDesc bomb = make("动画物体_炸弹", 88, 16, 20, 20);
  bomb.picture = PictureOr("sprites/bomb.gif", 20, 20, RGB_GREEN, 0x101010);
  bomb.frame_count = 5;
  bomb.transparent = RGB_GREEN;
  bomb.sound = AssetCopy("sounds/bomb.wav");
  TemplateDesc terrain = make("动画物体_环境图", 0, 0, 640, 640);
  terrain.layer = 0;
  TemplateDesc button = make("动画物体_草地模式", 560, 80, 40, 40);
  button.picture = PictureOr("sprites/button_grass.bmp", 40, 40, 0xC0C0C0, 0x40A040);
  layout.templates = {mouse, bomb, terrain, button};

  front_end.CreateMainWindow(layout, &events, [&front_end] {
    FrontLoop& window = front_end.loop();
    SpriteCanvas& c = Canvas();
    // The game's arithmetic: make the client area exactly 640 by 640.
    const int cw = window.ClientWidth();
    window.SetOuterWidth(window.OuterWidth() - cw + 640);
    const int ch = window.ClientHeight();
    window.SetOuterHeight(window.OuterHeight() - ch + 640);
    std::printf("client %dx%d outer %dx%d\n", window.ClientWidth(), window.ClientHeight(),
                window.OuterWidth(), window.OuterHeight());
    std::fflush(stdout);
    for (const int key : {27, int{'M'}, int{'V'}, int{'H'}, int{'A'}, int{'C'}, int{'B'}}) c.WatchKey(500, key);
    if (g_level_mode) {
      BuildLevel(g_level_mice);
      return;
    }
    // A wall layer: magenta everywhere but a few blocks.
    Bitmap wall;
    CreateBlankBitmap(wall, 640, 640, BITMAP_FORMAT_TRUE_COLOUR, RGB_MAGENTA);
    Bitmap block;
    CreateBlankBitmap(block, 100, 60, BITMAP_FORMAT_TRUE_COLOUR, 0x8B5A2B);
    for (int i = 0; i < 4; ++i) CopyBitmapRect(block, 0, 0, 100, 60, wall, 60 + i * 130, 420);
    const ObjectId layer = c.CreateObject(CHECK_TERRAIN, 0, 0, true);
    c.SetPicture(layer, BitmapToBytes(wall), RGB_MAGENTA);
    c.SetLayer(layer, 1);
    c.SetObjectOption(layer, 20);
    c.CreateObject(CHECK_BUTTON, 560, 80, true);
    for (int i = 0; i < 6; ++i) {
      const ObjectId m = c.CreateObject(CHECK_MOUSE, 100 + i * 30, 200 + i * 20, true);
      c.MoveAlongPath(m, 1, 40, 0, 0, false, 0, false, {0, 200, 0, 0, 200, 100});
    }
    const ObjectId spinner = c.CreateObject(CHECK_MOUSE, 300, 100, true);
    c.StartRotation(spinner, 90, 70, 0, 2000);
  });

  std::printf("renderer %s%s\n", backend.RendererName().c_str(), backend.HasVsync() ? " (vsync)" : "");
  std::fflush(stdout);
  if (seconds > 0) {
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds) * 1000;
    double cpu_start = 0;
    Uint64 wall_start = 0;
    int first = 0;
    while (front_end.loop().Turn(100) && SDL_GetTicks64() < end) {
      if (wall_start == 0 && front_end.loop().FramesDrawn() >= 10) {
        cpu_start = CpuMs();
        wall_start = SDL_GetTicks64();
        first = front_end.loop().FramesDrawn();
      }
    }
    std::printf("frames %d\n", front_end.loop().FramesDrawn());
    Report(front_end.loop().FramesDrawn() - first, cpu_start, wall_start);
    return 0;
  }
  front_end.RunMessageLoop();
  return 0;
}
