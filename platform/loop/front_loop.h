#pragma once
// The loop every front end runs, the same on the desktop, in the page and in tests: it maps the
// wall clock to the canvas clock, holds the player's comforts (pause, help, status line, hint,
// mute and its badge), routes presses, moves and keys to the game, gates the sound mix, decides
// what to draw and when, and how long to sleep. A backend (FrontBackend) only talks to its system:
// it hands the loop its inputs and draws, plays and shows what the loop asks.
//
//   FrontEnd (front_end.h, the WindowHost) owns a FrontLoop over a backend:
//     CreateMainWindow: backend.OpenWindow(layout, loop), then loop.Start(layout, events, on_created)
//     RunMessageLoop:   while (loop.Turn()) {}
//
// The loop is the System the game calls (InstallPlatform): the game never sees the backend.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/canvas/sprite_canvas.h"
#include "platform/loop/first_level_hint.h"
#include "platform/loop/front_backend.h"
#include "platform/loop/front_event.h"
#include "platform/loop/front_input.h"
#include "platform/loop/play_state.h"
#include "platform/loop/sound_mix.h"
#include "platform/overlay/game_figures.h"
#include "platform/overlay/measure_cache.h"
#include "platform/overlay/overlay_draw.h"
#include "platform/system/random.h"
#include "platform/system/system.h"
#include "platform/system/window_host.h"
#include "platform/loop/field_cursor.h"
#include "platform/overlay/measure_cache.h"
#include "platform/loop/pad_input.h"
#include "platform/loop/title_focus.h"

/// Least time between two frames, ms: at most about 60 frames per second.
inline constexpr std::uint64_t FRONT_FRAME_MS = 16;
/// Most canvas time one turn of the loop may take, ms: after the machine slept, the process was
/// stopped or the browser froze the tab, the game goes on where it was instead of playing the
/// lost time at once.
inline constexpr std::int64_t FRONT_MAX_STEP_MS = 250;
/// How long the speaker with its waves shows after the sound comes back, ms.
inline constexpr std::uint64_t FRONT_SOUND_BADGE_MS = 1000;
/// After the window changed size, frames keep coming this long, ms: a window system may apply a
/// size later than it reports it, and a frame drawn in between would stay shifted or cut.
inline constexpr std::uint64_t FRONT_SETTLE_MS = 500;

/// What the front end shows at one moment, as plain data: what every backend's test hook exposes
/// or serialises (the page's quobble_describe).
struct FrontSnapshot {
  bool level_in_play = false;  ///< a level is in play (its bomb pointer shows)
  bool paused = false;         ///< the level stands paused (PlayState::Paused)
  bool muted = false;
  bool message_open = false;
  bool help_open = false;
  bool canvas_runs = true;     ///< the canvas clock moves (PlayState::CanvasRuns)
  bool hint_shown = false;     ///< the first-level hint stood in the status line, last frame
  UiRect status_strip;         ///< the status strip as last drawn, output pixels; 0 when hidden
  UiRect help_panel;           ///< the help panel as last drawn, output pixels; 0 when closed
  int help_page = 0;           ///< the page of the help shown, of help_pages (0 when closed)
  int help_pages = 0;
  int help_pictures = 0;       ///< the page buttons' pictures on the help's page
  /// The smallest text of the overlay as last drawn, window units (CSS pixels on a page): the
  /// painter's size over the density; 0 when it drew none.
  double least_text = 0;
  int frames = 0;              ///< frames presented so far, a message's included
  std::uint64_t turns = 0;     ///< turns of the loop so far
  Language language = Language::ENGLISH;
  int highlight = -1;          ///< the title screen's highlighted item (TitleItems' order); -1 none
  bool cursor_shown = false;   ///< the level's cell cursor shows
  std::vector<std::string> objects;  ///< the template name of every object, in creation order
};

class FrontLoop final : public System, public CanvasSoundSink {
 public:
  /// A loop over `backend` (not owned; outlives the loop) with an empty canvas of its own.
  explicit FrontLoop(FrontBackend& backend);
  ~FrontLoop() override;
  FrontLoop(const FrontLoop&) = delete;
  FrontLoop& operator=(const FrontLoop&) = delete;

  /// Installs the canvas and this loop as the platform the game calls.
  void Install();
  /// Where the status line and the help read the game's figures; null (the default) shows no
  /// figures, no help label on the title screen and the help with its standard timings. Not
  /// owned; outlives the loop.
  void SetFiguresSource(const GameFiguresSource* source) { figures_source_ = source; }
  /// SeedRandom uses `seed` instead of the system's entropy from now on (tests replay a game).
  void SetSeed(std::uint32_t seed) { fixed_seed_ = seed; has_fixed_seed_ = true; }

  /// The window is open: takes the system's traits (its keys, touch), adds the layout's templates
  /// to the canvas, binds `events`, installs the platform, runs `on_created` (start-up time is not
  /// play time) and draws the first frame.
  void Start(const WindowLayout& layout, CanvasEvents* events, const std::function<void()>& on_created);
  /// One turn: draws what is due, sleeps until an input, the next canvas timer or the next frame
  /// (at most `max_wait_ms`; -1 no limit), moves the canvas clock to now, handles the inputs and
  /// draws what changed. False once the window was closed.
  bool Turn(int max_wait_ms = -1);

  /// An input from the backend; handled in order in the turn's input step. Ignored while a
  /// message is open (its dialog has the inputs).
  void Post(const FrontEvent& event);
  /// The window was closed: the loop ends at the end of the turn.
  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }
  /// The backend lost what it drew, or something it draws from arrived (a font): draw everything
  /// again at the next frame, the overlay included.
  void Redraw();
  /// The window changed size: draw until it has settled.
  void Resized();

  /// Draws the canvas and the overlay into the frame being made, without presenting it (the field
  /// behind a message).
  void Compose(const CanvasView& view);
  /// Draws and presents a frame now, changed or not.
  void RenderFrame();
  /// The backend presented a frame of its own over Compose (a message box over the field).
  void CountFrame() { ++frames_drawn_; }

  /// Where `key` (classic virtual-key number) goes now: the front end's, the canvas's, or only
  /// closing the help (PlayState::Route with this system's key table).
  KeyRoute RouteKeyNow(int key) const { return play_.Route(key); }
  /// Whether the system should not act on `key` itself (KeyTable::Keeps, and the keys that move
  /// the highlight or the cursor and choose): a page keeps it from the browser.
  bool KeepsKey(int key) const { return play_.Keys().Keeps(key) || NavActionOfKey(key) != NavAction::NONE; }
  /// On a system with controls of its own beside the field (the page's buttons), whether Tab
  /// (Shift+Tab when `back`) leaves the field for them now instead of moving the title screen's
  /// highlight: past the last item (before the first, going back) and in a level, where Tab moves
  /// nothing. Over the help a Tab only closes it, as any key. The system then moves its focus
  /// itself, does not hand the loop that Tab, and posts KEYS_LEFT. A desktop never asks: there,
  /// Tab goes around the items.
  bool TabLeavesField(bool back) const;

  // --- what the player sees, for tests, tools and the backends ---------------------------------------
  SpriteCanvas& canvas() { return *canvas_; }
  const SpriteCanvas& canvas() const { return *canvas_; }
  /// Pause, help, status line and mute as the player left them.
  const PlayState& Comforts() const { return play_; }
  /// PlayState::CanvasRuns as last synced: whether the player sees the canvas run.
  bool CanvasRunsShown() const { return input_.CanvasRunsShown(); }
  /// Whether a message is open.
  bool MessageOpen() const { return modal_; }
  /// The language of the front end's texts: the player's, or what L made it.
  Language CurrentLanguage() const { return language_; }
  /// Whether the first-level hint stood in the status line in the frame last drawn.
  bool HintShown() const { return hint_shown_; }
  /// The overlay's scene and what it drew, as last drawn.
  const OverlayScene& SceneShown() const { return scene_shown_; }
  const OverlayDrawn& OverlayShown() const { return overlay_drawn_; }
  /// Frames presented, messages shown and turns of the loop so far (an idle loop makes no turns).
  int FramesDrawn() const { return frames_drawn_; }
  int MessagesShown() const { return messages_shown_; }
  std::uint64_t Turns() const { return turns_; }
  /// The level's cell cursor and the title screen's highlight, as keys and controllers left them.
  const FieldCursor& Cursor() const { return cursor_; }
  const TitleFocus& Highlight() const { return title_focus_; }
  /// The input the player used last (the hint names its keys or buttons).
  InputMethod LastInput() const { return input_method_; }
  /// What the loop last put over the canvas's pointer.
  PointerOverride PointerOverrideShown() const { return applied_override_; }
  /// What the front end shows now (FrontSnapshot).
  FrontSnapshot Snapshot() const;

  // System
  void SeedRandom() override;
  int RandomInt(int lo, int hi) override { return random_.Next(lo, hi); }
  /// The canvas clock, ms; time spent paused or in a message is left out.
  std::int32_t UptimeMs() override { return static_cast<std::int32_t>(canvas_->NowMs()); }
  void PlaySound(std::span<const std::uint8_t> wav, bool flag) override;
  void StopSound() override;
  /// Presses made on a level that is ending are dropped (it is closed: they would only buzz over its
  /// end sound), then the backend's dialog; the time it stays open is left out of the canvas clock.
  void ShowMessage(const std::string& text, int icon, const std::string& title) override;
  void BeginBusy() override;
  void EndBusy() override;
  int ClientWidth() override { return backend_.ClientWidth(); }
  int ClientHeight() override { return backend_.ClientHeight(); }
  int OuterWidth() override { return backend_.OuterWidth(); }
  int OuterHeight() override { return backend_.OuterHeight(); }
  void SetOuterWidth(int width) override { backend_.SetOuterWidth(width); }
  void SetOuterHeight(int height) override { backend_.SetOuterHeight(height); }

  // CanvasSoundSink
  /// Many objects of one template made in one step (a litter, a row of death marks) sound once.
  void PlayTemplateSound(TemplateId tmpl) override;

 private:
  std::uint64_t WallMs() const { return backend_.WallMs(); }
  void AdvanceClock();
  void HandleEvents();
  void HandleEvent(const FrontEvent& event);
  void HandleKey(int key, bool repeat);
  /// A controller's button went down or up.
  void HandlePad(PadButton button, bool down);
  /// A key's or a button's action on the highlight or the cursor; moves repeat while held.
  void Navigate(NavAction action);
  /// The repeats of a held direction that are due.
  void RepeatHeld();
  /// The mouse is back: the highlight and the cursor go until the next key or button.
  void HideFocus();
  /// The frame around the highlighted item or the cursor's cell at `view`; empty when none shows.
  FocusTarget FocusNow(const CanvasView& view) const;
  /// The theme the title prompt names: the highlighted button's, else the one under the pointer;
  /// -1 for none (a level in play, the help label, or no button there).
  int TitleThemeNow() const;
  /// A press on the title screen's help label opens the help; true when (x, y) fell on it.
  bool PressesHelpLabel(const FrontEvent& event);
  /// A tap near a theme button or the help label, on a touch screen, is the press at its middle
  /// (TitleItemAt); true when it was one. A tap on the button itself goes on as it is.
  bool PressesTitleTarget(const FrontEvent& event);
  /// While the help shows a page that has more after it, a press or a key shows the next page
  /// instead of closing it; true when it did.
  bool TurnHelpPage();
  void SwitchLanguage(Language language);
  /// Presses waiting in the queue (and the keys and buttons that stand in for them) are dropped;
  /// other inputs stay queued.
  void DropPendingPresses();
  /// Tells the play state whether a level is in play and shows what a change of pause means.
  void SyncPlayState();
  void ToggleMute();
  /// The sound badge's moment is over: draw without it.
  void ExpireBadge();
  GameFigures Figures() const;
  /// The overlay as it should look now; follows the first-level hint.
  OverlayScene Scene(const CanvasView& view);
  bool NeedsDraw() const;
  void DrawIfDue();
  int WaitMs() const;
  void ApplyPointer();

  FrontBackend& backend_;
  std::unique_ptr<SpriteCanvas> canvas_;
  CanvasClockMapper clock_{FRONT_MAX_STEP_MS};
  PlayState play_;
  FrontInput input_{play_, *canvas_};  ///< presses, moves and keys on their way to the game
  SoundMixGate mix_;
  FirstLevelHint hint_;
  FieldCursor cursor_;
  TitleFocus title_focus_;
  NavRepeat repeat_;
  InputMethod input_method_ = InputMethod::MOUSE;
  bool level_seen_ = false;           ///< LevelInPlay at the last sync: a change moves the focus
  bool pointer_on_field_ = false;     ///< the pointer's last move fell on the canvas, at:
  int pointer_cx_ = 0, pointer_cy_ = 0;  ///< canvas pixels
  int move_wx_ = -1, move_wy_ = -1;   ///< the pointer's last move, window coordinates
  RandomSource random_;
  const GameFiguresSource* figures_source_ = nullptr;
  Language language_ = Language::ENGLISH;
  bool touch_ = false;
  bool small_screen_ = false;  ///< SystemTraits::small_screen
  bool full_screen_ = true;    ///< SystemTraits::full_screen
  int help_page_ = 0;          ///< the page of the help the player turned to
  std::deque<FrontEvent> events_;
  bool has_fixed_seed_ = false;
  std::uint32_t fixed_seed_ = 0;
  bool quit_ = false;
  bool modal_ = false;         ///< a message is open
  int busy_depth_ = 0;
  bool dirty_ = true;          ///< something changed that the canvas's revision does not tell
  bool overlay_stale_ = true;  ///< a retained overlay must be drawn again
  std::uint64_t drawn_revision_ = 0;
  std::uint64_t last_present_ = 0;   ///< wall clock at the start of the last frame, ms
  std::uint64_t settle_until_ = 0;   ///< wall clock until which frames keep coming, ms
  std::uint64_t badge_until_ = 0;    ///< wall clock until which the unmuted speaker shows; 0 not
  bool hint_shown_ = false;
  OverlayScene scene_shown_;
  CanvasView overlay_view_;
  OverlayDrawn overlay_drawn_;
  MeasureCache measures_;  ///< the overlay's texts, measured once through the backend's painter
  std::uint64_t applied_pointer_ = ~std::uint64_t{0};
  double applied_pointer_scale_ = 0;
  PointerOverride applied_override_ = PointerOverride::NONE;
  int frames_drawn_ = 0;
  int messages_shown_ = 0;
  std::uint64_t turns_ = 0;
};
