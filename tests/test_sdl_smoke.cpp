// The SDL front end: the letterbox arithmetic, our cursor file reader and the key numbers as pure
// functions, then the real front end under SDL's dummy video and audio drivers: a window with
// templates and objects, rendered frames, synthetic presses under a scaled window, keys, quit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/assets/assets.h"
#include "platform/bitmap/bitmap.h"
#include "platform/bitmap/cursor_file.h"
#include "platform/canvas/sprite_canvas.h"
#include "platform/loop/front_end.h"
#include "platform/overlay/letterbox.h"
#include "platform/overlay/message_panel.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_overlay.h"
#include "platform/system/platform.h"
#include "tests/sdl_events.h"

namespace {

// --- letterbox ------------------------------------------------------------------------------------

TEST(Letterbox, FitsTheCanvasCentredWithItsAspect) {
  struct Case {
    int out_w, out_h;
    int x, y, w, h;
  };
  const Case cases[] = {
      {640, 640, 0, 0, 640, 640},      // natural size
      {1000, 700, 150, 0, 700, 700},   // bars left and right
      {600, 900, 0, 150, 600, 600},    // bars above and below, smaller than the canvas
      {1281, 1280, 0, 0, 1280, 1280},  // an odd pixel left over goes to the right
      {641, 640, 0, 0, 640, 640},
      {650, 671, 5, 15, 640, 640},     // a hair larger: 1:1 with thin bars, not blurred
      {660, 660, 0, 0, 660, 660},      // 3% larger: scaled
      {0, 640, 0, 0, 0, 0},            // a minimised window
  };
  for (const Case& c : cases) {
    const CanvasView v = FitCanvasView(640, 640, c.out_w, c.out_h, c.out_w, c.out_h);
    EXPECT_EQ(v.x, c.x) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(v.y, c.y) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(v.w, c.w) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(v.h, c.h) << c.out_w << "x" << c.out_h;
  }
  EXPECT_TRUE(IsNaturalSize(FitCanvasView(640, 640, 641, 700, 641, 700)));
  EXPECT_TRUE(IsNaturalSize(FitCanvasView(640, 640, 640, 640, 640, 640)));
  EXPECT_FALSE(IsNaturalSize(FitCanvasView(640, 640, 1000, 700, 1000, 700)));
}

TEST(Letterbox, MapsWindowPointsToCanvasPixelsAndIgnoresTheBars) {
  struct Case {
    int win_w, win_h, out_w, out_h;  // window coordinates, drawable pixels
    int wx, wy;
    bool inside;
    int cx, cy;
  };
  const Case cases[] = {
      {640, 640, 640, 640, 0, 0, true, 0, 0},
      {640, 640, 640, 640, 639, 639, true, 639, 639},
      {640, 640, 640, 640, 640, 10, false, 0, 0},  // past the right edge
      {640, 640, 640, 640, -1, 10, false, 0, 0},
      {1000, 700, 1000, 700, 149, 300, false, 0, 0},  // left bar
      {1000, 700, 1000, 700, 150, 0, true, 0, 0},
      {1000, 700, 1000, 700, 500, 350, true, 320, 320},
      {1000, 700, 1000, 700, 849, 699, true, 639, 639},
      {1000, 700, 1000, 700, 850, 300, false, 0, 0},  // right bar
      {600, 900, 600, 900, 300, 149, false, 0, 0},     // top bar
      {600, 900, 600, 900, 300, 450, true, 320, 320},
      {1280, 1280, 1280, 1280, 3, 5, true, 1, 2},      // twice the size
      // A high-density screen: window coordinates are half the drawable pixels.
      {640, 640, 1280, 1280, 320, 320, true, 320, 320},
      {640, 640, 1280, 1280, 639, 639, true, 639, 639},
      {800, 640, 1600, 1280, 79, 10, false, 0, 0},
      {800, 640, 1600, 1280, 80, 10, true, 0, 10},
      {800, 640, 1600, 1280, 719, 639, true, 639, 639},
      {800, 640, 1600, 1280, 720, 10, false, 0, 0},
      {800, 640, 1600, 1280, 400, 320, true, 320, 320},
  };
  for (const Case& c : cases) {
    const CanvasView v = FitCanvasView(640, 640, c.win_w, c.win_h, c.out_w, c.out_h);
    int cx = -7, cy = -7;
    const bool inside = CanvasPointFromWindow(v, c.wx, c.wy, cx, cy);
    EXPECT_EQ(inside, c.inside) << c.win_w << "x" << c.win_h << " at " << c.wx << "," << c.wy;
    if (c.inside) {
      EXPECT_EQ(cx, c.cx) << c.win_w << "x" << c.win_h << " at " << c.wx << "," << c.wy;
      EXPECT_EQ(cy, c.cy) << c.win_w << "x" << c.win_h << " at " << c.wx << "," << c.wy;
    } else {
      EXPECT_EQ(cx, -7);
      EXPECT_EQ(cy, -7);
    }
  }
  int cx = 0, cy = 0;
  EXPECT_FALSE(CanvasPointFromWindow(FitCanvasView(640, 640, 0, 0, 0, 0), 0, 0, cx, cy));
}

// --- the cursor file reader -----------------------------------------------------------------------

void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

/// A 20 by 20 one-bit cursor, 230 bytes, hot spot (5, 7), palette black and 0x4080C0:
///   (3, 2)   mask 0, colour 0: opaque black
///   (12, 15) mask 0, colour 1: opaque 0x4080C0
///   (19, 0)  mask 1, colour 1: the screen inverted
///   all else mask 1, colour 0: clear
constexpr std::size_t CUR_XOR_AT = 70;
constexpr std::size_t CUR_AND_AT = 150;
Bytes HandMadeCursor() {
  Bytes b(230, 0);
  Put16(b, 2, 2);  // type: cursor
  Put16(b, 4, 1);  // one image
  b[6] = 20;
  b[7] = 20;
  b[8] = 2;
  Put16(b, 10, 5);    // hot spot x
  Put16(b, 12, 7);    // hot spot y
  Put32(b, 14, 208);  // image bytes
  Put32(b, 18, 22);   // image offset
  Put32(b, 22, 40);
  Put32(b, 26, 20);
  Put32(b, 30, 40);  // colour bitmap and mask, stacked
  Put16(b, 34, 1);
  Put16(b, 36, 1);  // bits per pixel
  Put32(b, 42, 160);
  Put32(b, 54, 2);  // colours used
  // Palette (B, G, R, 0): black, then R 0x40 G 0x80 B 0xC0.
  b[66] = 0xC0;
  b[67] = 0x80;
  b[68] = 0x40;
  auto set = [&b](std::size_t plane, int x, int y, bool on) {
    const std::size_t at = plane + static_cast<std::size_t>(19 - y) * 4 + static_cast<std::size_t>(x / 8);
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
    b[at] = static_cast<std::uint8_t>(on ? (b[at] | bit) : (b[at] & ~bit));
  };
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) set(CUR_AND_AT, x, y, true);
  }
  set(CUR_AND_AT, 3, 2, false);
  set(CUR_AND_AT, 12, 15, false);
  set(CUR_XOR_AT, 12, 15, true);
  set(CUR_XOR_AT, 19, 0, true);
  return b;
}

TEST(CursorFile, ReadsTheHandMadeCursor) {
  const Bytes file = HandMadeCursor();
  ASSERT_EQ(file.size(), 230u);
  CursorImage image;
  ASSERT_TRUE(ParseCursorFile(file, image));
  EXPECT_EQ(image.width, 20);
  EXPECT_EQ(image.height, 20);
  EXPECT_EQ(image.hot_x, 5);
  EXPECT_EQ(image.hot_y, 7);
  ASSERT_EQ(image.argb.size(), 400u);
  auto at = [&image](int x, int y) { return image.argb[static_cast<std::size_t>(y * 20 + x)]; };
  EXPECT_EQ(at(3, 2), 0xFF000000u);
  EXPECT_EQ(at(12, 15), 0xFF4080C0u);
  EXPECT_EQ(at(19, 0), 0xFF000000u);
  EXPECT_EQ(at(0, 0), 0u);
  EXPECT_EQ(at(2, 3), 0u);  // transposed neighbour of the opaque pixel
  EXPECT_EQ(at(3, 17), 0u);  // its mirror image if rows were read top-down
  int opaque = 0;
  for (const std::uint32_t p : image.argb) opaque += (p >> 24) != 0 ? 1 : 0;
  EXPECT_EQ(opaque, 3);
}

TEST(CursorFile, RefusesTruncatedAndMalformedBytes) {
  const Bytes good = HandMadeCursor();
  CursorImage image;
  image.width = 99;
  for (std::size_t n = 0; n < good.size(); ++n) {
    EXPECT_FALSE(ParseCursorFile(std::span(good.data(), n), image)) << n << " bytes";
  }
  struct Bad {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    int width;  // 2 or 4 bytes
  };
  const Bad bads[] = {
      {"an icon, not a cursor", 2, 1, 2},
      {"reserved word set", 0, 1, 2},
      {"no images", 4, 0, 2},
      {"hot spot right of the image", 10, 20, 2},
      {"hot spot below the image", 12, 20, 2},
      {"image past the end", 18, 23, 4},
      {"image bytes too few for the bitmaps", 14, 100, 4},
      {"header size past the image", 22, 500, 4},
      {"zero width", 26, 0, 4},
      {"too wide", 26, 300, 4},
      {"odd stacked height", 30, 41, 4},
      {"top-down height", 30, 0xFFFFFFD8u, 4},
      {"three bits per pixel", 36, 3, 2},
      {"compressed", 38, 1, 4},
      {"more colours than the depth has", 54, 3, 4},
      {"a PNG image", 22, 0x474E5089u, 4},
  };
  for (const Bad& bad : bads) {
    Bytes b = good;
    if (bad.width == 2) {
      Put16(b, bad.at, static_cast<std::uint16_t>(bad.value));
    } else {
      Put32(b, bad.at, bad.value);
    }
    EXPECT_FALSE(ParseCursorFile(b, image)) << bad.what;
  }
  EXPECT_EQ(image.width, 99) << "a refused file leaves the image alone";
}

TEST(CursorFile, SurvivesMangledBytes) {
  // Under the sanitizers this finds any read out of bounds.
  const Bytes good = HandMadeCursor();
  std::mt19937 rng(20240611u);
  for (int i = 0; i < 20000; ++i) {
    Bytes b = good;
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int f = 0; f < flips; ++f) {
      // Mostly the header, where a wrong number sends reads astray.
      const std::size_t at = (rng() % 3 != 0) ? rng() % 70 : rng() % b.size();
      b[at] = static_cast<std::uint8_t>(rng());
    }
    if (rng() % 5 == 0) b.resize(rng() % b.size());
    CursorImage image;
    if (ParseCursorFile(b, image)) {
      ASSERT_EQ(image.argb.size(), static_cast<std::size_t>(image.width * image.height));
      ASSERT_LT(image.hot_x, image.width);
      ASSERT_LT(image.hot_y, image.height);
    }
  }
}

TEST(CursorFile, KeepsTheAlphaOfA32BitImage) {
  // 2 by 2, 32 bits per pixel, no palette; the top-left pixel half transparent.
  Bytes b(6 + 16 + 40 + 16 + 8, 0);
  Put16(b, 2, 2);
  Put16(b, 4, 1);
  b[6] = 2;
  b[7] = 2;
  Put32(b, 14, 64);
  Put32(b, 18, 22);
  Put32(b, 22, 40);
  Put32(b, 26, 2);
  Put32(b, 30, 4);
  Put16(b, 34, 1);
  Put16(b, 36, 32);
  // Rows bottom-up: the top row is the second one stored.
  const std::size_t top_row = 62 + 8;
  b[top_row + 0] = 0x10;
  b[top_row + 1] = 0x20;
  b[top_row + 2] = 0x30;
  b[top_row + 3] = 0x80;
  CursorImage image;
  ASSERT_TRUE(ParseCursorFile(b, image));
  EXPECT_EQ(image.argb[0], 0x80302010u);
  EXPECT_EQ(image.argb[1] >> 24, 0u);
  EXPECT_EQ(image.argb[3] >> 24, 0u);
}

TEST(CursorFile, ReadsTheBombPointerOfTheGame) {
  const auto file = AssetBytes("cursors/bomb.cur");
  ASSERT_FALSE(file.empty()) << "the bomb pointer is built in";
  CursorImage image;
  ASSERT_TRUE(ParseCursorFile(file, image));
  int shown = 0;
  for (const std::uint32_t p : image.argb) shown += (p >> 24) != 0 ? 1 : 0;
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, image.width * image.height) << "a pointer with no clear pixel hides what it points at";
}

// --- keys ----------------------------------------------------------------------------------------

TEST(SdlInput, GivesTheClassicVirtualKeyNumbers) {
  const std::pair<SDL_Keycode, int> cases[] = {
      {SDLK_ESCAPE, 27}, {SDLK_a, 65},     {SDLK_z, 90},    {SDLK_0, 48},    {SDLK_9, 57},
      {SDLK_F1, 112},    {SDLK_F11, 122},  {SDLK_SPACE, 32}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13},
      {SDLK_LEFT, 37},   {SDLK_UP, 38},    {SDLK_RIGHT, 39}, {SDLK_DOWN, 40},   {SDLK_KP_0, 96},
      {SDLK_KP_9, 105},  {SDLK_MENU, 0},   {SDLK_F13, 0},
  };
  for (const auto& [key, vk] : cases) EXPECT_EQ(VirtualKeyFromSdl(key), vk) << SDL_GetKeyName(key);
}

// --- sound ---------------------------------------------------------------------------------------

TEST(SdlAudio, DecodesTheGameSoundsAndRefusesOtherBytes) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlAudio audio;
  ASSERT_TRUE(audio.Open()) << "the dummy driver always opens";
  for (const char* name : {"sounds/bomb.wav", "sounds/mating.wav", "sounds/plague.wav", "sounds/refuse.wav",
                           "sounds/spark.wav", "sounds/victory.wav", "sounds/young.wav"}) {
    const auto wav = AssetBytes(name);
    ASSERT_FALSE(wav.empty()) << name << " is built in";
    EXPECT_TRUE(audio.Preload(wav)) << name;
    audio.PlayGameSound(wav);
    audio.PlayEffect(wav);
  }
  audio.StopGameSound();
  const Bytes junk = {'R', 'I', 'F', 'F', 1, 2, 3};
  EXPECT_FALSE(audio.Preload(junk));
  audio.PlayGameSound(junk);  // nothing, and no harm

  // Other bytes at the address of a known sound are read afresh, not played as the old one.
  Bytes reused(AssetCopy("sounds/young.wav"));
  ASSERT_TRUE(audio.Preload(reused));
  std::fill(reused.begin(), reused.end(), std::uint8_t{0x55});
  EXPECT_FALSE(audio.Preload(reused));
}

// --- the front end under the dummy drivers --------------------------------------------------------

class Recorder final : public CanvasEvents {
 public:
  void OnMoveEnded(ObjectId) override { ++move_ends; }
  void OnRotationEnded(ObjectId) override {}
  void OnCollision(ObjectId, int, int, ObjectId) override {}
  void OnCanvasLeftDown(int x, int y, int) override { presses.emplace_back(x, y); }
  void OnObjectDestroying(ObjectId) override {}
  void OnPointerMoved(int x, int y, int) override { moves.emplace_back(x, y); }
  void OnObjectLeftDown(ObjectId obj) override { object_presses.push_back(obj); }
  void OnWatchedKey(int key, int) override { keys.push_back(key); }

  int move_ends = 0;
  std::vector<std::pair<int, int>> presses, moves;
  std::vector<ObjectId> object_presses;
  std::vector<int> keys;
};

class SdlFrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ctest sets these; a run by hand gets the same.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  static TemplateDesc Template(const char* name, int w, int h, Bytes picture, Rgb transparent) {
    TemplateDesc t;
    t.name = name;
    t.width = w;
    t.height = h;
    t.picture = std::move(picture);
    t.transparent = transparent;
    return t;
  }

  /// A 20 by 20 figure on pure green: a 10 by 10 red square in the middle.
  static Bytes GreenBackedSprite() {
    Bitmap bmp, red;
    CreateBlankBitmap(bmp, 20, 20, BITMAP_FORMAT_TRUE_COLOUR, RGB_GREEN);
    CreateBlankBitmap(red, 10, 10, BITMAP_FORMAT_TRUE_COLOUR, 0xFF0000);
    CopyBitmapRect(red, 0, 0, 10, 10, bmp, 5, 5);
    return BitmapToBytes(bmp);
  }

  /// A 640 by 640 layer, magenta but for a blue block at (100, 100, 200, 100).
  static Bytes MagentaLayer() {
    Bitmap bmp, block;
    CreateBlankBitmap(bmp, 640, 640, BITMAP_FORMAT_TRUE_COLOUR, RGB_MAGENTA);
    CreateBlankBitmap(block, 200, 100, BITMAP_FORMAT_TRUE_COLOUR, 0x0000FF);
    CopyBitmapRect(block, 0, 0, 200, 100, bmp, 100, 100);
    return BitmapToBytes(bmp);
  }

  static WindowLayout Layout(std::vector<TemplateDesc> templates) {
    WindowLayout layout;
    layout.title = "Quobble V1.0 (ESC返回主界面)";
    layout.left = 50;
    layout.top = 50;
    layout.outer_width = 650;
    layout.outer_height = 671;
    layout.templates = std::move(templates);
    return layout;
  }

  /// The game's own start-up arithmetic: the client area becomes 640 by 640.
  static void MakeClient640(System& sys) {
    sys.SetOuterWidth(sys.OuterWidth() - sys.ClientWidth() + 640);
    sys.SetOuterHeight(sys.OuterHeight() - sys.ClientHeight() + 640);
  }

  /// The frame last drawn, 0xAARRGGBB.
  static std::vector<std::uint32_t> ReadFrame(const SdlBackend& backend, int& w, int& h) {
    SDL_Renderer* r = SDL_GetRenderer(SDL_GetWindowFromID(backend.WindowId()));
    w = h = 0;
    if (r == nullptr) return {};
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) return {};
    return px;
  }
};

TEST_F(SdlFrontEndTest, OpensDrawsAndMapsPressesUnderAScaledWindow) {
  SdlBackend backend;
  FrontEnd fe(backend);
  const std::uint64_t opened_ms = 100000;
  std::uint64_t wall_ms = opened_ms;  // the wall clock, moved by hand
  backend.UseWallClock([&wall_ms] { return wall_ms; });
  fe.Install();
  Recorder events;
  const TemplateId SPRITE = 0, LAYER = 1;
  ObjectId walker = 0;
  bool created = false;
  fe.CreateMainWindow(
      Layout({Template("sprite", 20, 20, GreenBackedSprite(), RGB_GREEN), Template("layer", 640, 640, {}, RGB_NONE)}),
      &events, [&] {
        created = true;
        // The platform is installed before the game's creation handler runs.
        EXPECT_EQ(&Canvas(), &fe.canvas());
        MakeClient640(fe.loop());
        Canvas().WatchKey(500, 27);
        const ObjectId layer = Canvas().CreateObject(LAYER, 0, 0, true);
        Canvas().SetPicture(layer, MagentaLayer(), RGB_MAGENTA);
        Canvas().SetLayer(layer, 1);
        Canvas().SetObjectOption(layer, 20);
        Canvas().CreateObject(SPRITE, 400, 400, true);
        walker = Canvas().CreateObject(SPRITE, 40, 500, true);
        Canvas().MoveAlongPath(walker, 1, 40, 0, 0, false, 0, false, {0, 20, 0});
        const ObjectId spinner = Canvas().CreateObject(SPRITE, 500, 40, true);
        Canvas().StartRotation(spinner, 90, 70, 0, 1000);
      });
  ASSERT_TRUE(created);
  EXPECT_EQ(backend.ClientWidth(), 640);
  EXPECT_EQ(backend.ClientHeight(), 640);
  EXPECT_EQ(backend.OuterWidth(), backend.ClientWidth()) << "no window manager, no borders";

  fe.loop().RenderFrame();
  int w = 0, h = 0;
  std::vector<std::uint32_t> frame = ReadFrame(backend, w, h);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 640);
  auto pixel = [&frame, &w](int x, int y) { return frame[static_cast<std::size_t>(y * w + x)] & 0xFFFFFFu; };
  EXPECT_EQ(pixel(150, 150), 0x0000FFu) << "the layer's block";
  EXPECT_EQ(pixel(410, 410), 0xFF0000u) << "the sprite's figure";
  for (std::size_t i = 0; i < frame.size(); ++i) {
    ASSERT_NE(frame[i] & 0xFFFFFFu, RGB_MAGENTA) << "transparent colour drawn at " << i % 640 << "," << i / 640;
    ASSERT_NE(frame[i] & 0xFFFFFFu, RGB_GREEN) << "transparent colour drawn at " << i % 640 << "," << i / 640;
  }

  // The walk ends by itself as the loop follows the wall clock (20 pixels at speed value 40), at
  // its time: the loop turns every 10 ms of wall time until the walk has ended or had twice its time.
  const double walk_ms = 20 * 1000.0 / (40 * CANVAS_SPEED_SCALE);
  while (events.move_ends == 0 && wall_ms - opened_ms < 2 * walk_ms) {
    wall_ms += 10;
    ASSERT_TRUE(fe.loop().Turn(0));
  }
  EXPECT_EQ(events.move_ends, 1);
  EXPECT_EQ(fe.canvas().GetLeft(walker), 60);
  EXPECT_GE(wall_ms - opened_ms, walk_ms) << "not before its time";
  EXPECT_LE(wall_ms - opened_ms, walk_ms + 30) << "nor long after it";
  EXPECT_EQ(fe.loop().UptimeMs(), wall_ms - opened_ms) << "the canvas clock is the wall clock since the window opened";

  // The player makes the window 1000 by 700: the canvas is 700 by 700 between bars 150 wide.
  SDL_Window* window = SDL_GetWindowFromID(backend.WindowId());
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 1000, 700);
  fe.loop().Turn(0);
  EXPECT_EQ(backend.ClientWidth(), 1000);
  PushClick(backend.WindowId(), 100, 350);  // in the left bar: nothing
  PushClick(backend.WindowId(), 150 + 350, 350);
  PushClick(backend.WindowId(), 150 + 699, 699);
  fe.loop().Turn(0);
  ASSERT_EQ(events.presses.size(), 2u);
  EXPECT_EQ(events.presses[0], std::make_pair(320, 320));
  EXPECT_EQ(events.presses[1], std::make_pair(639, 639));

  fe.loop().RenderFrame();
  frame = ReadFrame(backend, w, h);
  ASSERT_EQ(w, 1000);
  ASSERT_EQ(h, 700);
  EXPECT_EQ(pixel(10, 350), 0u) << "the bars are black";
  EXPECT_EQ(pixel(990, 350), 0u);
  EXPECT_EQ(pixel(150 + 164, 164), 0x0000FFu) << "the block, scaled by 700/640";

  PushKey(backend.WindowId(), SDLK_ESCAPE);
  PushKey(backend.WindowId(), SDLK_F11);  // the front end's own key (full screen): never the canvas's
  fe.loop().Turn(0);
  EXPECT_EQ(events.keys, std::vector<int>{27});

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(fe.loop().Turn(100));
  EXPECT_TRUE(fe.loop().QuitRequested());
}

class SdlDrawPathTest : public SdlFrontEndTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SdlDrawPathTest, CoversHideAWalkingSpriteExactlyWhereTheyAreOpaque) {
  // Ground (layer 0, grey), a sprite walking right on layer 2 through a cover (layer 3, a blue
  // block over two cells), the whole frame compared with what it must show at every step; with
  // direct copies (software) and with batched triangles (what a GPU renderer gets).
  SdlBackend backend;
  FrontEnd fe(backend);
  fe.Install();
  Recorder events;
  auto solid = [](Rgb fill, int bx, int by, int bw, int bh, Rgb block) {
    Bitmap bmp, part;
    CreateBlankBitmap(bmp, 640, 640, BITMAP_FORMAT_TRUE_COLOUR, fill);
    CreateBlankBitmap(part, bw, bh, BITMAP_FORMAT_TRUE_COLOUR, block);
    CopyBitmapRect(part, 0, 0, bw, bh, bmp, bx, by);
    return BitmapToBytes(bmp);
  };
  constexpr Rgb GREY = 0x808080, BLUE = 0x0000FF, RED = 0xFF0000;
  constexpr int COVER_X = 300, COVER_Y = 300, COVER_W = 40, COVER_H = 20;
  ObjectId walker = 0;
  fe.CreateMainWindow(
      Layout({Template("sprite", 20, 20, GreenBackedSprite(), RGB_GREEN), Template("layer", 640, 640, {}, RGB_NONE)}),
      &events, [&] {
        MakeClient640(fe.loop());
        const ObjectId cover = Canvas().CreateObject(1, 0, 0, true);  // made first, drawn last
        Canvas().SetPicture(cover, solid(RGB_MAGENTA, COVER_X, COVER_Y, COVER_W, COVER_H, BLUE), RGB_MAGENTA);
        Canvas().SetLayer(cover, 3);
        const ObjectId ground = Canvas().CreateObject(1, 0, 0, true);
        Canvas().SetPicture(ground, solid(GREY, 0, 0, 1, 1, GREY), RGB_MAGENTA);
        Canvas().SetLayer(ground, 0);
        walker = Canvas().CreateObject(0, 262, 300, true);
        Canvas().MoveAlongPath(walker, 1, 40, 0, 0, false, 0, false, {0, 100, 0});
      });
  if (GetParam()) backend.ForceBatching();
  int checked = 0;
  for (int step = 0; step < 12; ++step) {
    fe.loop().RenderFrame();
    int w = 0, h = 0;
    const std::vector<std::uint32_t> frame = ReadFrame(backend, w, h);
    ASSERT_EQ(w, 640);
    const int sx = fe.canvas().GetLeft(walker), sy = fe.canvas().GetTop(walker);
    for (int y = 0; y < 640; ++y) {
      for (int x = 0; x < 640; ++x) {
        Rgb want = GREY;
        if (x >= sx + 5 && x < sx + 15 && y >= sy + 5 && y < sy + 15) want = RED;
        if (x >= COVER_X && x < COVER_X + COVER_W && y >= COVER_Y && y < COVER_Y + COVER_H) want = BLUE;
        ASSERT_EQ(frame[static_cast<std::size_t>(y * 640 + x)] & 0xFFFFFFu, want)
            << "at " << x << "," << y << " with the sprite at " << sx << "," << sy;
      }
    }
    ++checked;
    fe.canvas().Advance(fe.canvas().NowMs() + 250);  // 10 pixels a step
  }
  EXPECT_EQ(checked, 12);
  EXPECT_EQ(backend.BackdropBuilds(), 1) << "the still layers are composed once";
}

INSTANTIATE_TEST_SUITE_P(CopiesAndBatches, SdlDrawPathTest, ::testing::Bool());

TEST_F(SdlFrontEndTest, MessagesDrawOverTheFieldAndSoundsAndTheWaitPointerComeAndGo) {
  SdlBackend backend;
  FrontEnd fe(backend);
  std::uint64_t wall_ms = 100000;
  backend.UseWallClock([&wall_ms] { return wall_ms; });
  fe.Install();
  Recorder events;
  fe.CreateMainWindow(Layout({Template("sprite", 20, 20, GreenBackedSprite(), RGB_GREEN)}), &events, [] {});
  MakeClient640(fe.loop());
  fe.loop().RenderFrame();
  int w = 0, h = 0;
  const std::vector<std::uint32_t> field = ReadFrame(backend, w, h);
  ASSERT_EQ(field.size(), 640u * 640u);
  // The message box draws itself once under the dummy driver (nobody can answer it) and returns;
  // the time a player spends in it is left out by the loop (test_front_loop). It draws the panel
  // platform/overlay lays out, over the field dimmed.
  const struct {
    const char* text;
    int icon;
    UiColour sign;
  } messages[] = {{"老鼠成灾了！", MESSAGE_ICON_WARNING, MESSAGE_WARNING_FILL},
                  {"Well Done！灭鼠专业户，你灭了12只！！！", MESSAGE_ICON_INFORMATION, MESSAGE_INFO_FILL}};
  int frames = fe.loop().FramesDrawn();
  for (const auto& m : messages) {
    SCOPED_TRACE(m.text);
    ShowMessage(m.text, m.icon, "Quobble");
    EXPECT_GE(fe.loop().FramesDrawn(), frames + 1);
    frames = fe.loop().FramesDrawn();
    const std::vector<std::uint32_t> frame = ReadFrame(backend, w, h);
    ASSERT_EQ(frame.size(), field.size());
    SdlOverlayPainter measure;  // measures in the same font, on the same renderer
    measure.Target(SDL_GetRenderer(SDL_GetWindowFromID(backend.WindowId())));
    const MessageLayout layout = LayOutMessage(backend.View(), MessageContent{"Quobble", m.text, m.icon, "OK"}, measure);
    measure.Close();
    ASSERT_EQ(layout.lines.size(), 1u) << "the text fits one line at this size";
    const auto at = [&](int x, int y) { return frame[static_cast<std::size_t>(y * w + x)] & 0xFFFFFFu; };
    const auto rgb = [](UiColour c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; };
    const UiRect& box = layout.box;
    EXPECT_EQ(at(box.x + box.w - 3, box.y + 3), rgb(MESSAGE_TITLE_BAR));
    EXPECT_EQ(at(box.x, box.y + box.h / 2), rgb(MESSAGE_FRAME));
    EXPECT_EQ(at(box.x + 3, box.y + layout.title_bar.h + 3), rgb(MESSAGE_FACE));
    EXPECT_EQ(at(layout.button.x + 3, layout.button.y + 3), rgb(MESSAGE_BUTTON));
    const UiRect& sign = layout.sign;
    EXPECT_EQ(at(sign.x + sign.w * 9 / 32, sign.y + sign.h * 27 / 32), rgb(m.sign)) << "the sign of kind " << m.icon;
    int ink = 0;
    const UiRect& line = layout.lines[0].at;
    for (int y = line.y; y < line.y + line.h; ++y) {
      for (int x = line.x; x < line.x + line.w; ++x) ink += (at(x, y) & 0xFF) < 100 ? 1 : 0;
    }
    EXPECT_GT(ink, 50) << "the text is drawn";
    // Outside the box the field shows through, dimmed.
    const std::uint32_t before = field[5 * 640 + 5] & 0xFFu, after = at(5, 5) & 0xFFu;
    EXPECT_NEAR(after, before * (255 - MESSAGE_DIM_ALPHA) / 255, 2);
  }
  EXPECT_EQ(fe.loop().MessagesShown(), 2);
  const std::int64_t before = fe.canvas().NowMs();
  wall_ms += 100;
  ASSERT_TRUE(fe.loop().Turn(0));
  EXPECT_EQ(fe.canvas().NowMs(), before + 100) << "the clock goes on after a message";

  // A new game sound replaces the one that plays; a stop silences every channel.
  ASSERT_TRUE(backend.AudioOpen()) << "the dummy audio driver opens";
  const Bytes wav = AssetCopy("sounds/plague.wav");
  ASSERT_FALSE(wav.empty());
  PlaySound(wav);
  PlaySound(wav);
  EXPECT_EQ(Mix_Playing(-1), 1) << "one game channel";
  StopSound();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlFrontEndTest, DrawsTheGameSpritesFromTheAssets) {
  const Bytes male = AssetCopy("sprites/male.bmp");
  const Bytes bomb = AssetCopy("sprites/bomb.gif");
  ASSERT_FALSE(male.empty() || bomb.empty()) << "the sprites are built in";
  SdlBackend backend;
  FrontEnd fe(backend);
  fe.Install();
  Recorder events;
  TemplateDesc bomb_template = Template("动画物体_炸弹", 20, 20, bomb, RGB_GREEN);
  bomb_template.frame_count = 5;
  ObjectId bomb_obj = 0;
  fe.CreateMainWindow(Layout({Template("动画物体_公老鼠", 20, 20, male, RGB_GREEN), bomb_template}), &events, [&] {
    MakeClient640(fe.loop());
    Canvas().CreateObject(0, 100, 100, true);
    bomb_obj = Canvas().CreateObject(1, 200, 100, true);
    Canvas().PrepareObject(bomb_obj);
    Canvas().StartFuse(bomb_obj, 1, false, 50, 0);
  });
  std::vector<std::uint32_t> first_frame;
  for (int i = 0; i < 4; ++i) {
    fe.loop().RenderFrame();
    int w = 0, h = 0;
    const std::vector<std::uint32_t> frame = ReadFrame(backend, w, h);
    ASSERT_EQ(w, 640);
    for (const std::uint32_t p : frame) ASSERT_NE(p & 0xFFFFFFu, RGB_GREEN) << "key colour of a sprite drawn";
    // Count the bomb's pixels that changed from its first frame: the digits appear.
    if (i == 0) first_frame = frame;
    fe.canvas().Advance(fe.canvas().NowMs() + 50);
  }
  int w = 0, h = 0;
  const std::vector<std::uint32_t> last = ReadFrame(backend, w, h);
  int changed = 0;
  for (int y = 100; y < 120; ++y) {
    for (int x = 200; x < 220; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * w + x);
      changed += last[i] != first_frame[i] ? 1 : 0;
    }
  }
  EXPECT_GT(changed, 0) << "the bomb's frames show";
}

}  // namespace
