#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/assets/assets.h"
#include "platform/assets/front_assets.h"
#include "platform/loop/front_loop.h"
#include "platform/loop/pad_input.h"
#include "platform/loop/window_limits.h"
#include "platform/overlay/measure_cache.h"
#include "platform/overlay/message_panel.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_cursor.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_locale.h"
#include "platform/sdl/sdl_overlay.h"
#include "platform/sdl/sdl_pad.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/text/ui_texts.h"

namespace {

/// How long start-up waits for the window manager to frame the window, ms.
constexpr std::uint64_t FRONT_FRAME_WAIT_MS = 1500;
/// After the window shows, how long without a frame means there is no window manager, ms.
constexpr std::uint64_t FRONT_NO_WM_MS = 300;

/// The window's icon: the game's icon at 64 pixels, as the desktop menu shows it.
constexpr const char* FRONT_ICON_ASSET = "icons/quobble_64.png";

bool IsDriver(const char* name) {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, name) == 0;
}

/// Drivers without a screen or a player (tests, benchmarks): a message box cannot be answered.
bool HasNoPlayer() { return IsDriver("dummy") || IsDriver("offscreen"); }

/// Gives `window` the game's icon; without the PNG decoder or the data it keeps the system's.
void SetGameIcon(SDL_Window* window) {
  const std::span<const std::uint8_t> png = AssetBytes(FRONT_ICON_ASSET);
  if (png.empty()) return;
  SDL_Surface* const icon = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

/// The game cannot start: says why on the console and, where a player may be looking, in a box.
[[noreturn]] void Fail(const char* what) {
  char text[512];
  std::snprintf(text, sizeof text, "Quobble cannot start: %s (%s)", what, SDL_GetError());
  std::fprintf(stderr, "%s\n", text);
  // A player who started the game from a menu sees no stderr: say it in a box too (where there is
  // no display at all, the box cannot show either and stderr is all there is).
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quobble", text, nullptr);
  std::exit(EXIT_FAILURE);
}

}  // namespace

struct SdlBackend::Sdl {
  bool video_started = false;
  bool image_started = false;
  SDL_Window* window = nullptr;
  SdlRenderer renderer;
  SdlAudio audio;
  SdlCursors cursors;
  SdlOverlayPainter overlay;
  SdlPads pads;
  /// The message the box shows (its button's label from ShowLanguage).
  MessageContent message{"", "", MESSAGE_ICON_INFORMATION, UiString(UiText::MESSAGE_OK, Language::ENGLISH)};

  /// Tears down in the order SDL needs: what lives on the window first, the video system last.
  ~Sdl() { Close(); }
  void Close() {
    pads.Close();
    overlay.Close();
    renderer.Close();
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    audio.Close();
  }
};

SdlBackend::SdlBackend() : sdl_(std::make_unique<Sdl>()) {}

SdlBackend::~SdlBackend() {
  const bool video = sdl_->video_started;
  const bool image = sdl_->image_started;
  sdl_.reset();  // cursors, fonts, textures, window and audio before the video system goes
  if (image) IMG_Quit();
  if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

// --- the window -------------------------------------------------------------------------------

void SdlBackend::OpenWindow(const WindowLayout& layout, FrontLoop& loop) {
  loop_ = &loop;
  layout_ = layout;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("no video");
    sdl_->video_started = true;
  }
  // A click that brings the window to the front also counts as a press on the canvas.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  sdl_->image_started = (IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG) != 0);
  // Controllers plugged in now and later come as added events.
  sdl_->pads.Start();

  const int outer_w = std::max(layout.outer_width, 1);
  const int outer_h = std::max(layout.outer_height, 1);
  sdl_->window = SDL_CreateWindow(layout.title.c_str(), layout.left, layout.top, outer_w, outer_h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (sdl_->window == nullptr) Fail("no window");
  SetGameIcon(sdl_->window);
  SDL_SetWindowMinimumSize(sdl_->window, UI_MIN_WINDOW_W, UI_MIN_WINDOW_H);
  if (!sdl_->renderer.Create(sdl_->window, software_only_)) Fail("no renderer");
  sdl_->audio.Open();  // silence when there is no device
  SDL_StopTextInput();
  FitOuterSize(outer_w, outer_h);
  sdl_->renderer.SetBackground(AssetBytes(FRONT_BACKGROUND_ASSET));
}

bool SdlBackend::WindowOpen() const { return sdl_->window != nullptr; }

void SdlBackend::CloseWindow() { sdl_->Close(); }

void SdlBackend::Borders(int& horizontal, int& vertical) const {
  horizontal = vertical = 0;
  if (sdl_->window == nullptr) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(sdl_->window, &top, &left, &bottom, &right) != 0) return;
  horizontal = left + right;
  vertical = top + bottom;
}

void SdlBackend::FitOuterSize(int outer_w, int outer_h) {
  // Only a window manager frames the window, and on X11 it says how thick the frame is only after
  // it has mapped the window. Wait for that, briefly; without one the borders stay 0.
  if (IsDriver("x11")) {
    const std::uint64_t start = SDL_GetTicks64();
    std::uint64_t shown_at = 0;
    while (SDL_GetTicks64() - start < FRONT_FRAME_WAIT_MS) {
      int h = 0, v = 0;
      Borders(h, v);
      if (h != 0 || v != 0) break;
      SDL_Event e;
      while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) loop_->Quit();
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_EXPOSED) &&
            shown_at == 0) {
          shown_at = SDL_GetTicks64();
        }
      }
      if (shown_at != 0 && SDL_GetTicks64() - shown_at > FRONT_NO_WM_MS) break;
      SDL_Delay(5);
    }
  }
  int h = 0, v = 0;
  Borders(h, v);
  SDL_SetWindowSize(sdl_->window, std::max(outer_w - h, 1), std::max(outer_h - v, 1));
  if (loop_ != nullptr) loop_->Resized();
}

int SdlBackend::ClientWidth() {
  int w = 0, h = 0;
  if (sdl_->window != nullptr) SDL_GetWindowSize(sdl_->window, &w, &h);
  return w;
}

int SdlBackend::ClientHeight() {
  int w = 0, h = 0;
  if (sdl_->window != nullptr) SDL_GetWindowSize(sdl_->window, &w, &h);
  return h;
}

int SdlBackend::OuterWidth() {
  int bh = 0, bv = 0;
  Borders(bh, bv);
  return ClientWidth() + bh;
}

int SdlBackend::OuterHeight() {
  int bh = 0, bv = 0;
  Borders(bh, bv);
  return ClientHeight() + bv;
}

void SdlBackend::SetOuterWidth(int width) {
  if (sdl_->window == nullptr) return;
  int bh = 0, bv = 0;
  Borders(bh, bv);
  SDL_SetWindowSize(sdl_->window, std::max(width - bh, 1), ClientHeight());
  if (loop_ != nullptr) loop_->Resized();
}

void SdlBackend::SetOuterHeight(int height) {
  if (sdl_->window == nullptr) return;
  int bh = 0, bv = 0;
  Borders(bh, bv);
  SDL_SetWindowSize(sdl_->window, ClientWidth(), std::max(height - bv, 1));
  if (loop_ != nullptr) loop_->Resized();
}

std::uint32_t SdlBackend::WindowId() const {
  return sdl_->window != nullptr ? SDL_GetWindowID(sdl_->window) : 0;
}

bool SdlBackend::AudioOpen() const { return sdl_->audio.IsOpen(); }

void SdlBackend::ForceBatching() { sdl_->renderer.SetBatching(true); }

std::string SdlBackend::RendererName() const { return sdl_->renderer.Name(); }

bool SdlBackend::HasVsync() const { return sdl_->renderer.HasVsync(); }

int SdlBackend::BackdropBuilds() const { return sdl_->renderer.BackdropBuilds(); }

PointerSize SdlBackend::PointerShown() const { return sdl_->cursors.AskedSize(); }

void SdlBackend::ToggleFullScreen() {
  SDL_Window* const window = sdl_->window;
  if (window == nullptr) return;
  if (FullScreen()) {
    SDL_SetWindowFullscreen(window, 0);
    if (windowed_w_ > 0 && windowed_h_ > 0) SDL_SetWindowSize(window, windowed_w_, windowed_h_);
  } else {
    SDL_GetWindowSize(window, &windowed_w_, &windowed_h_);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

bool SdlBackend::FullScreen() const {
  return sdl_->window != nullptr && (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlBackend::SoundMuted() const { return sdl_->audio.Muted(); }

// --- the loop's system side --------------------------------------------------------------------

std::uint64_t SdlBackend::WallMs() const { return wall_clock_ ? wall_clock_() : SDL_GetTicks64(); }

std::uint32_t SdlBackend::EntropySeed() {
  const auto wall = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const std::uint64_t mixed = wall ^ SDL_GetPerformanceCounter() ^ (wall >> 32);
  return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

void SdlBackend::WaitForEvents(int ms, FrontLoop& loop) {
  if (sdl_->window == nullptr) return;
  SDL_Event event;
  if ((ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, ms)) == 0) return;
  Translate(&event, loop);
  PollEvents(loop);
}

void SdlBackend::PollEvents(FrontLoop& loop) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Translate(&event, loop);
}

void SdlBackend::Translate(const void* sdl_event, FrontLoop& loop) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
  std::vector<FrontEvent> pad_events;
  if (sdl_->pads.Translate(e, pad_events)) {
    for (const FrontEvent& event : pad_events) loop.Post(event);
    return;
  }
  FrontEvent out;
  switch (e.type) {
    case SDL_QUIT:
      out.kind = FrontEvent::Kind::QUIT;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          out.kind = FrontEvent::Kind::QUIT;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          out.kind = FrontEvent::Kind::FOCUS_LOST;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          out.kind = FrontEvent::Kind::REDRAW;
          break;
        default:
          return;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      sdl_->renderer.InvalidateTargets();
      out.kind = FrontEvent::Kind::REDRAW;
      break;
    case SDL_RENDER_DEVICE_RESET:
      sdl_->renderer.RemakeTextures();
      sdl_->overlay.RemakeTextures();
      out.kind = FrontEvent::Kind::REDRAW;
      break;
    case SDL_MOUSEBUTTONDOWN:
      out = FrontEvent{FrontEvent::Kind::PRESS, e.button.x, e.button.y, 0, false, e.button.button == SDL_BUTTON_LEFT};
      break;
    case SDL_MOUSEMOTION:
      out = FrontEvent{FrontEvent::Kind::MOVE, e.motion.x, e.motion.y};
      break;
    case SDL_KEYDOWN: {
      const int key = VirtualKeyFromSdl(e.key.keysym.sym);
      if (key == 0) return;
      out = FrontEvent{FrontEvent::Kind::KEY, 0, 0, key, e.key.repeat != 0};
      out.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;  // Shift+Tab moves the highlight back
      break;
    }
    case SDL_KEYUP: {
      const int key = VirtualKeyFromSdl(e.key.keysym.sym);
      if (key == 0) return;
      out = FrontEvent{FrontEvent::Kind::KEY_UP, 0, 0, key};
      break;
    }
    default:
      return;
  }
  loop.Post(out);
}

CanvasView SdlBackend::View() const { return sdl_->renderer.View(layout_.canvas_width, layout_.canvas_height); }

void SdlBackend::DrawCanvas(const SpriteCanvas& canvas, const CanvasView& view) {
  sdl_->renderer.DrawCanvas(canvas, view);
}

OverlayPainter& SdlBackend::BeginOverlay() {
  sdl_->overlay.Target(sdl_->renderer.Get());
  return sdl_->overlay;
}

void SdlBackend::Present() { sdl_->renderer.Present(); }

void SdlBackend::PlayGameSound(std::span<const std::uint8_t> wav) { sdl_->audio.PlayGameSound(wav); }

void SdlBackend::PlayEffect(std::span<const std::uint8_t> wav) { sdl_->audio.PlayEffect(wav); }

void SdlBackend::StopSounds() { sdl_->audio.StopAll(); }

void SdlBackend::SetMuted(bool muted) { sdl_->audio.SetMuted(muted); }

double SdlBackend::PointerScale(const CanvasView& view) const {
  // The bomb pointer is as large as a cell is on the screen.
  return view.w > 0 && view.canvas_w > 0 ? static_cast<double>(view.w) / view.canvas_w : 1.0;
}

void SdlBackend::ShowPointer(const PointerChoice& pointer) {
  if (sdl_->window == nullptr) return;
  sdl_->cursors.Show(pointer);
}

std::vector<std::string> SdlBackend::PreferredLanguages() { return SdlPreferredLanguages(); }

void SdlBackend::ShowLanguage(Language language) { sdl_->message.button = UiString(UiText::MESSAGE_OK, language); }

void SdlBackend::RunMessage(const std::string& text, int icon, const std::string& title, FrontLoop& loop) {
  if (sdl_->window == nullptr) return;
  // The game draws the box itself in its built-in font (the system's box on X11 seldom has the
  // Chinese characters); the system's box stands in for a text the font cannot draw.
  sdl_->message.title = title;
  sdl_->message.text = text;
  sdl_->message.icon = icon;
  if (sdl_->overlay.CanDraw(title + text + sdl_->message.button)) {
    RunMessageDialog(loop);
  } else if (!HasNoPlayer()) {
    const Uint32 flags = icon == MESSAGE_ICON_WARNING ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), sdl_->window);
  }
}

void SdlBackend::RunMessageDialog(FrontLoop& loop) {
  bool ok_down = false;
  bool redraw = true;
  MeasureCache measures;
  MessageLayout shown;  // as last drawn: what a press hits
  for (;;) {
    if (redraw) {
      const CanvasView view = View();
      loop.Compose(view);
      OverlayPainter& painter = BeginOverlay();
      shown = LayOutMessage(view, sdl_->message, measures.Over(painter));
      DrawMessage(painter, shown, ok_down);
      sdl_->renderer.Present();
      loop.CountFrame();
      redraw = false;
    }
    if (HasNoPlayer()) return;  // nobody could answer it
    SDL_Event e;
    if (SDL_WaitEvent(&e) == 0) return;
    const CanvasView view = View();
    // Controllers come and go while the box is open; their buttons answer it as its keys do.
    std::vector<FrontEvent> pad_events;
    if (sdl_->pads.Translate(e, pad_events)) {
      if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        PadButton button = PadButton::X;
        if (PadButtonFromSdl(e.cbutton.button, button) && PadAnswersMessage(button)) {
          return;
        }
      }
      continue;
    }
    switch (e.type) {
      case SDL_QUIT:
        loop.Quit();
        return;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          loop.Quit();
          return;
        }
        redraw = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
        sdl_->renderer.InvalidateTargets();
        redraw = true;
        break;
      case SDL_RENDER_DEVICE_RESET:
        sdl_->renderer.RemakeTextures();
        sdl_->overlay.RemakeTextures();
        redraw = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          int px = 0, py = 0;
          OutputPointFromWindow(view, e.button.x, e.button.y, px, py);
          if (HitsMessageButton(shown, px, py)) {
            ok_down = true;
            redraw = true;
          }
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && ok_down) {
          // Like a push button: it acts when released over it.
          int px = 0, py = 0;
          OutputPointFromWindow(view, e.button.x, e.button.y, px, py);
          if (HitsMessageButton(shown, px, py)) return;
          ok_down = false;
          redraw = true;
        }
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode key = e.key.keysym.sym;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE) return;
        break;
      }
      default:
        break;
    }
  }
}
