#include "platform/sdl/sdl_front_end.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/assets/assets.h"
#include "platform/ui/letterbox.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_cursor.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_message.h"
#include "platform/sdl/sdl_overlay.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/system/platform.h"
#include "platform/system/random.h"
#include "platform/ui/help_panel.h"
#include "platform/ui/loop_wait.h"
#include "platform/ui/status_line.h"
#include "platform/ui/window_limits.h"

namespace {

/// Least time between two frames, ms: at most about 60 frames per second.
constexpr std::uint64_t FRONT_FRAME_MS = 16;
/// Most canvas time one turn of the loop may take, ms: after the machine slept, or the process was
/// stopped, the game goes on where it was instead of playing the lost time at once.
constexpr std::uint64_t FRONT_MAX_STEP_MS = 250;
/// How long start-up waits for the window manager to frame the window, ms.
constexpr std::uint64_t FRONT_FRAME_WAIT_MS = 1500;
/// After the window shows, how long without a frame means there is no window manager, ms.
constexpr std::uint64_t FRONT_NO_WM_MS = 300;
/// After the game sizes the window, frames keep coming this long, ms: the window system applies a
/// size later than SDL reports it, and a frame drawn in between would stay shifted or cut.
constexpr std::uint64_t FRONT_SETTLE_MS = 500;
/// How long the speaker with its waves shows after the sound comes back, ms.
constexpr std::uint64_t FRONT_SOUND_BADGE_MS = 1000;

/// The background picture of the canvas (the title picture).
constexpr const char* FRONT_BACKGROUND_ASSET = "title.jpg";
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

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "Quobble: %s: %s\n", what, SDL_GetError());
  std::exit(EXIT_FAILURE);
}

}  // namespace

struct SdlFrontEnd::Sdl {
  bool video_started = false;
  bool image_started = false;
  SDL_Window* window = nullptr;
  SdlRenderer renderer;
  SdlAudio audio;
  SdlCursors cursors;
  SdlMessageBox message;
  SdlOverlay overlay;
  RandomSource random;

  /// Tears down in the order SDL needs: what lives on the window first, the video system last.
  ~Sdl() { Close(); }
  void Close() {
    message.Close();
    overlay.Close();
    renderer.Close();
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    audio.Close();
  }
};

SdlFrontEnd::SdlFrontEnd()
    : canvas_(std::make_unique<SpriteCanvas>()), sdl_(std::make_unique<Sdl>()), clock_(FRONT_MAX_STEP_MS) {
  canvas_->SetSoundSink(this);
}

SdlFrontEnd::~SdlFrontEnd() {
  InstallPlatform(nullptr, nullptr);
  InstallWindowHost(nullptr);
  const bool video = sdl_->video_started;
  const bool image = sdl_->image_started;
  sdl_.reset();  // cursors, fonts, textures, window and audio before the video system goes
  if (image) IMG_Quit();
  if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

void SdlFrontEnd::Install() {
  InstallWindowHost(this);
  InstallPlatform(canvas_.get(), this);
}

// --- the window -------------------------------------------------------------------------------

void SdlFrontEnd::CreateMainWindow(const WindowLayout& layout, CanvasEvents* events,
                                   const std::function<void()>& on_created) {
  layout_ = layout;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("no video");
    sdl_->video_started = true;
  }
  // A click that brings the window to the front also counts as a press on the canvas.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  sdl_->image_started = (IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG) != 0);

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

  for (const TemplateDesc& t : layout.templates) canvas_->AddTemplate(t);
  canvas_->SetEvents(events);
  canvas_->SetSoundSink(this);
  sdl_->renderer.SetBackground(AssetBytes(FRONT_BACKGROUND_ASSET));
  InstallPlatform(canvas_.get(), this);

  clock_.Start(WallMs(), canvas_->NowMs());
  if (on_created) on_created();
  // Start-up time (the window manager's framing, the first screen's building) is not play time.
  clock_.LeaveOut(WallMs());
  clock_.CatchUp(canvas_->NowMs());
  SyncPlayState();
  ApplyPointer();
  RenderFrame();
}

void SdlFrontEnd::Borders(int& horizontal, int& vertical) const {
  horizontal = vertical = 0;
  if (sdl_->window == nullptr) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(sdl_->window, &top, &left, &bottom, &right) != 0) return;
  horizontal = left + right;
  vertical = top + bottom;
}

void SdlFrontEnd::FitOuterSize(int outer_w, int outer_h) {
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
        if (e.type == SDL_QUIT) quit_ = true;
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
  Resized();
}

void SdlFrontEnd::Resized() {
  dirty_ = true;
  settle_until_ = WallMs() + FRONT_SETTLE_MS;
}

int SdlFrontEnd::ClientWidth() {
  int w = 0, h = 0;
  if (sdl_->window != nullptr) SDL_GetWindowSize(sdl_->window, &w, &h);
  return w;
}

int SdlFrontEnd::ClientHeight() {
  int w = 0, h = 0;
  if (sdl_->window != nullptr) SDL_GetWindowSize(sdl_->window, &w, &h);
  return h;
}

int SdlFrontEnd::OuterWidth() {
  int bh = 0, bv = 0;
  Borders(bh, bv);
  return ClientWidth() + bh;
}

int SdlFrontEnd::OuterHeight() {
  int bh = 0, bv = 0;
  Borders(bh, bv);
  return ClientHeight() + bv;
}

void SdlFrontEnd::SetOuterWidth(int width) {
  if (sdl_->window == nullptr) return;
  int bh = 0, bv = 0;
  Borders(bh, bv);
  SDL_SetWindowSize(sdl_->window, std::max(width - bh, 1), ClientHeight());
  Resized();
}

void SdlFrontEnd::SetOuterHeight(int height) {
  if (sdl_->window == nullptr) return;
  int bh = 0, bv = 0;
  Borders(bh, bv);
  SDL_SetWindowSize(sdl_->window, ClientWidth(), std::max(height - bv, 1));
  Resized();
}

std::uint32_t SdlFrontEnd::WindowId() const {
  return sdl_->window != nullptr ? SDL_GetWindowID(sdl_->window) : 0;
}

bool SdlFrontEnd::AudioOpen() const { return sdl_->audio.IsOpen(); }

void SdlFrontEnd::ForceBatching() { sdl_->renderer.SetBatching(true); }

std::string SdlFrontEnd::RendererName() const { return sdl_->renderer.Name(); }

bool SdlFrontEnd::HasVsync() const { return sdl_->renderer.HasVsync(); }

int SdlFrontEnd::BackdropBuilds() const { return sdl_->renderer.BackdropBuilds(); }

SdlFrontEnd::DrawnRect SdlFrontEnd::StatusStripShown() const {
  const SDL_Rect r = sdl_->overlay.StatusStrip();
  return DrawnRect{r.x, r.y, r.w, r.h};
}

SdlFrontEnd::DrawnRect SdlFrontEnd::HelpPanelShown() const {
  const SDL_Rect r = sdl_->overlay.HelpPanel();
  return DrawnRect{r.x, r.y, r.w, r.h};
}

GameFigures SdlFrontEnd::Figures() const {
  return figures_source_ != nullptr ? figures_source_->Read() : GameFigures{};
}

void SdlFrontEnd::ShutDown() {
  quit_ = true;
  sdl_->Close();
}

// --- the loop ------------------------------------------------------------------------------------

void SdlFrontEnd::RunMessageLoop() {
  while (PumpOnce(-1)) {
  }
  ShutDown();
}

std::uint64_t SdlFrontEnd::WallMs() const { return wall_clock_ ? wall_clock_() : SDL_GetTicks64(); }

void SdlFrontEnd::AdvanceClock() {
  // Paused, the canvas stands still: no timer fires, nothing walks, and the time is left out.
  const std::int64_t to = clock_.Tick(WallMs(), play_.CanvasRuns());
  if (to > canvas_->NowMs()) canvas_->Advance(to);
  // A handler may have changed the screen (a loss returns to the title screen).
  SyncPlayState();
}

bool SdlFrontEnd::NeedsDraw() const {
  return dirty_ || canvas_->Revision() != drawn_revision_ || WallMs() < settle_until_;
}

int SdlFrontEnd::WaitMs() const {
  const std::uint64_t now = WallMs();
  LoopWake wake;
  wake.frame_wait = static_cast<double>(last_present_ + FRONT_FRAME_MS > now ? last_present_ + FRONT_FRAME_MS - now : 0);
  wake.needs_draw = NeedsDraw();
  wake.canvas_runs = play_.CanvasRuns();  // a paused level sleeps until the player comes back
  wake.canvas_now = canvas_->NowMs();
  wake.canvas_next = canvas_->NextWakeMs();
  wake.hint_end = hint_.EndsAtMs();
  if (sound_badge_until_ != 0) wake.badge_wait = static_cast<double>(sound_badge_until_ > now ? sound_badge_until_ - now : 0);
  return LoopWaitMs(wake);
}

bool SdlFrontEnd::PumpOnce(int max_wait_ms) {
  if (quit_ || sdl_->window == nullptr) return false;
  if (sound_badge_until_ != 0 && WallMs() >= sound_badge_until_) {
    sound_badge_until_ = 0;  // the speaker's moment is over: draw the canvas without it
    dirty_ = true;
  }
  DrawIfDue();
  int wait = WaitMs();
  if (max_wait_ms >= 0) wait = wait < 0 ? max_wait_ms : std::min(wait, max_wait_ms);
  SDL_Event event;
  const bool got = (wait < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, wait)) != 0;
  AdvanceClock();
  if (got) {
    HandleEvent(&event);
    while (!quit_ && SDL_PollEvent(&event) != 0) HandleEvent(&event);
  }
  if (quit_) return false;
  ApplyPointer();
  DrawIfDue();
  return !quit_;
}

void SdlFrontEnd::HandleEvent(const void* sdl_event) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        quit_ = true;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        // The player looks elsewhere: a level waits for them. Coming back does not resume it by
        // itself; they do, with P or a click.
        play_.LoseFocus();
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                 e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
        dirty_ = true;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      sdl_->renderer.InvalidateTargets();
      dirty_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      sdl_->renderer.RemakeTextures();
      sdl_->overlay.RemakeTextures();
      dirty_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      input_.Press(sdl_->renderer.View(layout_.canvas_width, layout_.canvas_height), e.button.x, e.button.y,
                   e.button.button == SDL_BUTTON_LEFT);
      break;
    case SDL_MOUSEMOTION:
      input_.Move(sdl_->renderer.View(layout_.canvas_width, layout_.canvas_height), e.motion.x, e.motion.y);
      break;
    case SDL_KEYDOWN: {
      const int key = VirtualKeyFromSdl(e.key.keysym.sym);
      if (key != 0) HandleKey(key, e.key.repeat != 0);
      break;
    }
    default:
      break;
  }
  SyncPlayState();
}

void SdlFrontEnd::HandleKey(int key, bool repeat) {
  switch (input_.Key(key, repeat)) {
    case FrontKey::REDRAW:
      dirty_ = true;
      break;
    case FrontKey::PAUSE:
      SyncPlayState();  // the screen the player sees is the one that pauses
      play_.TogglePause();
      break;
    case FrontKey::MUTE:
      ToggleMute();
      break;
    case FrontKey::FULL_SCREEN:
      ToggleFullScreen();
      break;
    case FrontKey::NOTHING:
      break;
  }
}

void SdlFrontEnd::SyncPlayState() {
  const PlayChange change = input_.Sync();
  if (change.notice) dirty_ = true;
  if (!change.stopped) return;
  if (input_.Stopped()) {
    // The bomb pointer would promise a bomb; the click that resumes drops none.
    sdl_->cursors.BeginArrow();
  } else {
    sdl_->cursors.EndArrow();
    clock_.LeaveOut(WallMs());
  }
  dirty_ = true;
}

void SdlFrontEnd::ToggleMute() {
  play_.ToggleMute();
  sdl_->audio.SetMuted(play_.Muted());
  sound_badge_until_ = play_.Muted() ? 0 : WallMs() + FRONT_SOUND_BADGE_MS;
  dirty_ = true;
}

void SdlFrontEnd::ToggleFullScreen() {
  SDL_Window* const window = sdl_->window;
  if (window == nullptr) return;
  if (FullScreen()) {
    SDL_SetWindowFullscreen(window, 0);
    if (windowed_w_ > 0 && windowed_h_ > 0) SDL_SetWindowSize(window, windowed_w_, windowed_h_);
  } else {
    SDL_GetWindowSize(window, &windowed_w_, &windowed_h_);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  Resized();
}

bool SdlFrontEnd::FullScreen() const {
  return sdl_->window != nullptr && (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlFrontEnd::SoundMuted() const { return sdl_->audio.Muted(); }

void SdlFrontEnd::DrawIfDue() {
  if (!NeedsDraw() || sdl_->window == nullptr) return;
  // The loop paces itself even with vsync, which some drivers claim and do not do (a virtual X
  // server); WaitMs wakes it when the frame is due.
  if (WallMs() < last_present_ + FRONT_FRAME_MS) return;
  RenderFrame();
}

void SdlFrontEnd::RenderFrame() {
  if (sdl_->window == nullptr) return;
  // Frames are paced from their start, so the time a frame takes does not lower the rate.
  last_present_ = WallMs();
  const CanvasView view = sdl_->renderer.View(layout_.canvas_width, layout_.canvas_height);
  sdl_->renderer.DrawCanvas(*canvas_, view);
  DrawComforts(view);
  sdl_->renderer.Present();
  drawn_revision_ = canvas_->Revision();
  dirty_ = false;
  ++frames_drawn_;
}

void SdlFrontEnd::DrawComforts(const CanvasView& view) {
  SDL_Renderer* const renderer = sdl_->renderer.Get();
  const GameFigures figures = Figures();
  const SoundBadge badge = play_.Muted()              ? SoundBadge::MUTED
                           : sound_badge_until_ != 0 ? SoundBadge::SOUND_ON
                                                     : SoundBadge::NONE;
  hint_.Observe(figures.level, canvas_->NowMs());
  hint_shown_ = false;
  if (play_.LevelInPlay()) {
    std::vector<StatusItem> items;
    std::string hint;
    if (play_.StatusShown()) {
      hint_shown_ = hint_.Showing(canvas_->NowMs());
      if (hint_shown_) {
        hint = HintText(figures);
      } else {
        items = StatusItems(figures);
      }
    }
    sdl_->overlay.DrawStatusLine(renderer, view, items, hint, badge);
  } else {
    // Without the game's figures (a bare canvas in a test or tool) there is no game to help with.
    sdl_->overlay.DrawTitleStrip(renderer, view, badge, figures_source_ != nullptr);
  }
  if (play_.HelpOpen()) {
    sdl_->overlay.DrawHelp(renderer, view, HelpLines(figures));
  } else if (input_.PauseShown()) {
    sdl_->overlay.DrawPause(renderer, view);
  }
}

void SdlFrontEnd::ApplyPointer() {
  if (sdl_->window == nullptr) return;
  // The bomb pointer is as large as a cell is on the screen.
  const CanvasView view = sdl_->renderer.View(layout_.canvas_width, layout_.canvas_height);
  const double scale = view.w > 0 && view.canvas_w > 0 ? static_cast<double>(view.w) / view.canvas_w : 1.0;
  if (canvas_->PointerRevision() == applied_pointer_ && scale == applied_pointer_scale_) return;
  applied_pointer_ = canvas_->PointerRevision();
  applied_pointer_scale_ = scale;
  sdl_->cursors.SetPointer(canvas_->Pointer(), scale);
  pointer_shown_ = sdl_->cursors.AskedSize();
}

// --- services ------------------------------------------------------------------------------------

void SdlFrontEnd::SeedRandom() {
  if (has_fixed_seed_) {
    sdl_->random.Seed(fixed_seed_);
    return;
  }
  const auto wall = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const std::uint64_t mixed = wall ^ SDL_GetPerformanceCounter() ^ (wall >> 32);
  sdl_->random.Seed(static_cast<std::uint32_t>(mixed ^ (mixed >> 32)));
}

int SdlFrontEnd::RandomInt(int lo, int hi) { return sdl_->random.Next(lo, hi); }

std::int32_t SdlFrontEnd::UptimeMs() { return static_cast<std::int32_t>(canvas_->NowMs()); }

void SdlFrontEnd::PlaySound(std::span<const std::uint8_t> wav, bool /*flag: always once, at once*/) {
  sdl_->audio.PlayGameSound(wav);
}

void SdlFrontEnd::StopSound() {
  // Every channel: a screen change leaves silence, and the mating tune plays alone.
  sdl_->audio.StopAll();
  mix_.Clear();
}

void SdlFrontEnd::PlayTemplateSound(TemplateId tmpl) {
  const TemplateDesc* desc = canvas_->Template(tmpl);
  if (desc == nullptr || desc->sound.empty()) return;
  // Many objects of one template made in one step (a litter, a row of death marks) sound once.
  if (mix_.Admit(tmpl, canvas_->NowMs())) sdl_->audio.PlayEffect(desc->sound);
}

void SdlFrontEnd::BeginBusy() {
  ApplyPointer();
  sdl_->cursors.BeginBusy();
}

void SdlFrontEnd::EndBusy() {
  ApplyPointer();
  sdl_->cursors.EndBusy();
}

void SdlFrontEnd::ShowMessage(const std::string& text, int icon, const std::string& title) {
  ++messages_shown_;
  if (sdl_->window == nullptr || quit_) return;
  sdl_->cursors.BeginArrow();
  if (sdl_->message.Open(text, icon, title)) {
    RunMessageDialog();
    sdl_->message.Close();
  } else if (!HasNoPlayer()) {
    const Uint32 flags = icon == MESSAGE_ICON_WARNING ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), sdl_->window);
  }
  sdl_->cursors.EndArrow();
  // The time the player spent reading does not count: the canvas clock goes on from here.
  clock_.LeaveOut(WallMs());
  dirty_ = true;
}

void SdlFrontEnd::RunMessageDialog() {
  bool ok_down = false;
  bool redraw = true;
  for (;;) {
    if (redraw) {
      const CanvasView view = sdl_->renderer.View(layout_.canvas_width, layout_.canvas_height);
      sdl_->renderer.DrawCanvas(*canvas_, view);
      DrawComforts(view);
      sdl_->message.Draw(sdl_->renderer.Get(), view, ok_down);
      sdl_->renderer.Present();
      ++frames_drawn_;
      redraw = false;
    }
    if (HasNoPlayer()) return;  // nobody could answer it
    SDL_Event e;
    if (SDL_WaitEvent(&e) == 0) return;
    const CanvasView view = sdl_->renderer.View(layout_.canvas_width, layout_.canvas_height);
    auto to_output = [&view](int wx, int wy, int& px, int& py) {
      px = view.window_w > 0 ? static_cast<int>(std::int64_t{wx} * view.output_w / view.window_w) : wx;
      py = view.window_h > 0 ? static_cast<int>(std::int64_t{wy} * view.output_h / view.window_h) : wy;
    };
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        return;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          quit_ = true;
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
        sdl_->message.RemakeTextures();
        sdl_->overlay.RemakeTextures();
        redraw = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          int px = 0, py = 0;
          to_output(e.button.x, e.button.y, px, py);
          if (sdl_->message.HitsOk(px, py)) {
            ok_down = true;
            redraw = true;
          }
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && ok_down) {
          // Like a push button: it acts when released over it.
          int px = 0, py = 0;
          to_output(e.button.x, e.button.y, px, py);
          if (sdl_->message.HitsOk(px, py)) return;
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
