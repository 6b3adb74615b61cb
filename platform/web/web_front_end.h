#pragma once
// The browser front end: the game in a web page. The field is a <canvas> letterboxed into the
// page at any size and pixel density; the loop moves the canvas clock with the page's clock,
// draws when something changed and otherwise sleeps (Asyncify) until the next canvas timer or an
// input; sound is Web Audio, the two modal messages an in-page dialog the game's handler waits on.
// The player's comforts are the desktop's, drawn over the field from platform/ui: the status line
// (H), the first level's hint, the help (F1), the pause notice (P; hiding the tab pauses too), the
// title screen's "F1 Help" and the sound badge (M). F (or the page's button) switches full screen,
// Escape goes back to the title screen. A tap on a touch screen is a press. The game never sees
// this header.
//
//   WebFrontEnd front_end;
//   front_end.Install();
//   RunProgram();  // Host().CreateMainWindow(...), Host().RunMessageLoop(): never returns

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/canvas/sprite_canvas.h"
#include "platform/ui/letterbox.h"
#include "platform/ui/first_level_hint.h"
#include "platform/ui/game_figures.h"
#include "platform/ui/front_input.h"
#include "platform/ui/play_state.h"
#include "platform/ui/sound_mix.h"
#include "platform/system/random.h"
#include "platform/system/system.h"
#include "platform/system/window_host.h"
#include "platform/web/web_overlay.h"
#include "platform/web/web_renderer.h"

/// The key that switches full screen in the page (F): F11 is the browser's own.
inline constexpr int WEB_KEY_FULL_SCREEN = 70;
/// Its name, as the help gives it.
inline constexpr const char* WEB_KEY_FULL_SCREEN_NAME = "F";

class WebFrontEnd final : public System, public WindowHost, public CanvasSoundSink {
 public:
  WebFrontEnd();
  ~WebFrontEnd() override;
  WebFrontEnd(const WebFrontEnd&) = delete;
  WebFrontEnd& operator=(const WebFrontEnd&) = delete;

  /// Installs this front end as the window host, and its canvas and services as the platform.
  void Install();
  /// Where the status line and the help read the game's figures; null shows no figures and no
  /// "F1 Help" on the title screen. Not owned; must outlive the front end's loop.
  void SetFiguresSource(const GameFiguresSource* source) { figures_source_ = source; }

  // WindowHost
  /// Takes the page's field, listens to its inputs, makes the canvas ready, runs `on_created`.
  void CreateMainWindow(const WindowLayout& layout, CanvasEvents* events,
                        const std::function<void()>& on_created) override;
  /// Runs as long as the page is open.
  void RunMessageLoop() override;

  // System
  void SeedRandom() override;
  int RandomInt(int lo, int hi) override { return random_.Next(lo, hi); }
  /// The canvas clock, ms; time spent paused or in a message is left out.
  std::int32_t UptimeMs() override { return static_cast<std::int32_t>(canvas_->NowMs()); }
  void PlaySound(std::span<const std::uint8_t> wav, bool flag) override;
  void StopSound() override;
  void ShowMessage(const std::string& text, int icon, const std::string& title) override;
  void BeginBusy() override;
  void EndBusy() override;
  /// The page sizes the field, not the game: the window is the field, without borders.
  int ClientWidth() override { return layout_.canvas_width; }
  int ClientHeight() override { return layout_.canvas_height; }
  int OuterWidth() override { return layout_.canvas_width; }
  int OuterHeight() override { return layout_.canvas_height; }
  void SetOuterWidth(int) override {}
  void SetOuterHeight(int) override {}

  // CanvasSoundSink
  void PlayTemplateSound(TemplateId tmpl) override;

  /// What the page's listeners hand the loop; kept until the loop takes it.
  struct Input {
    enum class Kind { PRESS, MOVE, KEY, HIDDEN, RESIZE };
    Kind kind = Kind::PRESS;
    int x = 0, y = 0;  ///< PRESS, MOVE: CSS pixels from the field's top-left
    int key = 0;       ///< KEY: classic virtual-key number
    bool repeat = false;
    bool left = true;  ///< PRESS: the left button (a tap is one); others only close the help
  };
  /// For the page's test and figures: whether a level is in play, paused, muted, a message open,
  /// the help open, the canvas running; the heights of the status strip and the help panel as
  /// last drawn (device pixels, 0 when not shown); the frames drawn and the turns of the loop so far, and the template name of
  /// every object in creation order, as JSON. Template names hold no quotes.
  std::string Describe() const;

  /// Whether the help shows: every key only closes it then.
  bool HelpOpen() const { return play_.HelpOpen(); }
  /// Whether a message is open: its dialog has the keys then.
  bool MessageOpen() const { return modal_; }
  /// Queues an input and wakes the loop; ignored while a message is open (the dialog has them).
  void Post(const Input& input);

 private:
  double NowMs() const;
  CanvasView View() const;
  void PumpOnce();
  void AdvanceClock();
  void HandleInput(const Input& input);
  void HandleKey(int key, bool repeat);
  /// Tells the play state whether a level is in play and shows a change of pause or help.
  void SyncPlayState();
  /// The game's figures now (the defaults without a source).
  GameFigures Figures() const;
  /// Draws the status line or the title strip, the help or the pause notice over the field, when
  /// what they show changed since the last time.
  void DrawComforts(const CanvasView& view);
  void ApplyPointer();
  int WaitMs() const;
  bool NeedsDraw() const;
  void DrawIfDue();
  void DrawNow();

  std::unique_ptr<SpriteCanvas> canvas_;
  WindowLayout layout_;
  WebRenderer renderer_;
  RandomSource random_;
  CanvasClockMapper clock_;
  PlayState play_;
  FrontInput input_{play_, *canvas_};  ///< presses, moves and keys on their way to the game
  const GameFiguresSource* figures_source_ = nullptr;
  WebOverlay overlay_;
  FirstLevelHint hint_;
  SoundMixGate mix_;
  double sound_badge_until_ms_ = 0;  ///< the speaker with its waves shows until then (0: not)
  std::deque<Input> inputs_;
  bool modal_ = false;           ///< a message is open
  bool dirty_ = true;
  std::uint64_t drawn_revision_ = 0;
  std::uint64_t applied_pointer_ = ~std::uint64_t{0};
  double applied_pointer_scale_ = 0;
  int busy_depth_ = 0;
  double last_draw_ms_ = -1e9;
  std::uint64_t frames_drawn_ = 0;
  std::uint64_t turns_ = 0;  ///< turns of the loop: an idle page makes none
};
