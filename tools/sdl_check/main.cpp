// sdl_check: opens a window laid out like the game's and exercises the SDL front end by hand.
//   M  the loss message (warning)      V  the victory message (information)
//   H  the hand pointer   A  the arrow   C  a cursor file (the bomb's, or a drawn cross)
//   B  the busy pointer on / off       Esc  reported on stdout (watched key)
// Presses and pointer moves are printed in canvas pixels.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/bitmap/bitmap.h"
#include "platform/canvas/sprite_canvas.h"
#include "platform/sdl/sdl_front_end.h"
#include "platform/system/platform.h"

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

class CheckEvents final : public CanvasEvents {
 public:
  void OnMoveEnded(ObjectId obj) override {
    SpriteCanvas& c = Canvas();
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
        ShowMessage("老鼠成灾了！", 48, "Quobble");
        break;
      case 'V':
        ShowMessage("Well Done！灭鼠专业户，你灭了12只！！！", 64, "Quobble");
        break;
      case 'H':
        Canvas().SetPointer(Bytes{14});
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

}  // namespace

int main() {
  SdlFrontEnd front_end;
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
    SpriteCanvas& c = Canvas();
    // The game's arithmetic: make the client area exactly 640 by 640.
    const int cw = front_end.ClientWidth();
    front_end.SetOuterWidth(front_end.OuterWidth() - cw + 640);
    const int ch = front_end.ClientHeight();
    front_end.SetOuterHeight(front_end.OuterHeight() - ch + 640);
    std::printf("client %dx%d outer %dx%d\n", front_end.ClientWidth(), front_end.ClientHeight(),
                front_end.OuterWidth(), front_end.OuterHeight());
    std::fflush(stdout);
    for (const int key : {27, int{'M'}, int{'V'}, int{'H'}, int{'A'}, int{'C'}, int{'B'}}) c.WatchKey(500, key);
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

  std::printf("renderer %s%s\n", front_end.RendererName().c_str(), front_end.HasVsync() ? " (vsync)" : "");
  std::fflush(stdout);
  front_end.RunMessageLoop();
  return 0;
}
