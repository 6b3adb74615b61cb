#include "platform/web/web_front_end.h"

#include <algorithm>
#include <random>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/assets/assets.h"
#include "platform/bitmap/cursor_file.h"
#include "platform/system/platform.h"
#include "platform/ui/help_panel.h"
#include "platform/ui/loop_wait.h"
#include "platform/ui/mix_limiter.h"
#include "platform/ui/pointer_scale.h"
#include "platform/ui/status_line.h"
#include "platform/web/web_page.h"

namespace {

/// The page's element that holds the field (the field and its bars), as html5.h names targets:
/// pointer positions are relative to it.
constexpr const char* WEB_STAGE = "#stage";
/// Least time between two frames, ms: at most about 60 frames per second.
constexpr double WEB_FRAME_MS = 16;
/// Most canvas time one turn of the loop may take, ms: a tab the browser froze for a while goes on
/// where it was instead of playing the lost time at once.
constexpr std::int64_t WEB_MAX_STEP_MS = 250;
/// Template sounds that may play at once, as many as the desktop mixer has channels for them.
constexpr int WEB_MAX_EFFECTS = 15;
/// The background picture of the canvas (the title picture).
constexpr const char* WEB_BACKGROUND_ASSET = "title.jpg";
/// The built-in font's two faces, for the page's message and what the page draws over the field;
/// while they load, the page's own fonts stand in.
constexpr const char* WEB_FONT_ASSET = "fonts/quobble_sans.otf";
constexpr const char* WEB_BOLD_FONT_ASSET = "fonts/quobble_sans_bold.otf";
/// How long the speaker with its waves shows after the sound comes back, ms.
constexpr double WEB_SOUND_BADGE_MS = 1000;
/// Standard pointer numbers of the canvas's pointer property, and the page's wait pointer.
constexpr int WEB_POINTER_ARROW = 0;
constexpr int WEB_POINTER_HAND = 14;
constexpr int WEB_POINTER_WAIT = 1;
constexpr int WEB_POINTER_PICTURE = 2;
/// Keys the page keeps from the browser (no Ctrl, Alt or Meta held): Escape, H, M, P, F, F1.
constexpr int WEB_PAGE_KEYS[] = {27, 72, 77, 80, WEB_KEY_FULL_SCREEN, 112};

bool IsPageKey(int key) {
  return std::find(std::begin(WEB_PAGE_KEYS), std::end(WEB_PAGE_KEYS), key) != std::end(WEB_PAGE_KEYS);
}

/// The front end the page's test hook describes.
WebFrontEnd* g_front_end = nullptr;

WebFrontEnd* Self(void* user) { return static_cast<WebFrontEnd*>(user); }

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* user) {
  qb_unlock_audio();
  // Any button closes the help; only the left one goes on to the canvas (PlayState::TakePress).
  const bool left = e->button == 0;
  Self(user)->Post({WebFrontEnd::Input::Kind::PRESS, static_cast<int>(e->targetX), static_cast<int>(e->targetY), 0, false, left});
  return left ? EM_TRUE : EM_FALSE;  // the browser keeps its menu on the right button
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* user) {
  Self(user)->Post({WebFrontEnd::Input::Kind::MOVE, static_cast<int>(e->targetX), static_cast<int>(e->targetY), 0, false});
  return EM_FALSE;
}

/// A tap is a press where the finger went down; the browser makes no mouse events of it then.
EM_BOOL OnTouchStart(int, const EmscriptenTouchEvent* e, void* user) {
  qb_unlock_audio();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = e->touches[i];
    if (!touch.isChanged) continue;
    Self(user)->Post({WebFrontEnd::Input::Kind::MOVE, static_cast<int>(touch.targetX), static_cast<int>(touch.targetY), 0, false});
    Self(user)->Post({WebFrontEnd::Input::Kind::PRESS, static_cast<int>(touch.targetX), static_cast<int>(touch.targetY), 0, false});
  }
  return EM_TRUE;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
  if (e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;  // the browser's shortcuts
  if (Self(user)->MessageOpen()) return EM_FALSE;  // the dialog's keys: Escape, Enter, Space
  const int key = static_cast<int>(e->keyCode);
  qb_unlock_audio();
  // While the help shows, F only closes it, as every key does.
  if (key == WEB_KEY_FULL_SCREEN && !Self(user)->HelpOpen()) {
    // Full screen must be asked for inside the key's own handler, not later in the loop.
    if (!e->repeat) qb_toggle_full_screen();
    return EM_TRUE;
  }
  Self(user)->Post({WebFrontEnd::Input::Kind::KEY, 0, 0, key, e->repeat != 0});
  return IsPageKey(key) ? EM_TRUE : EM_FALSE;
}

/// The page changed size or pixel density (a window resized, zoomed, or going full screen): the
/// field takes its new place at the next frame.
EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
  Self(user)->Post({WebFrontEnd::Input::Kind::RESIZE, 0, 0, 0, false});
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  if (e->hidden) Self(user)->Post({WebFrontEnd::Input::Kind::HIDDEN, 0, 0, 0, false});
  return EM_FALSE;
}

}  // namespace

WebFrontEnd::WebFrontEnd() : canvas_(std::make_unique<SpriteCanvas>()), clock_(WEB_MAX_STEP_MS) {
  canvas_->SetSoundSink(this);
}

WebFrontEnd::~WebFrontEnd() {
  if (g_front_end == this) g_front_end = nullptr;
  InstallPlatform(nullptr, nullptr);
  InstallWindowHost(nullptr);
}

void WebFrontEnd::Install() {
  g_front_end = this;
  InstallWindowHost(this);
  InstallPlatform(canvas_.get(), this);
}

double WebFrontEnd::NowMs() const { return emscripten_get_now(); }

// --- the window -------------------------------------------------------------------------------

void WebFrontEnd::CreateMainWindow(const WindowLayout& layout, CanvasEvents* events,
                                   const std::function<void()>& on_created) {
  layout_ = layout;
  qb_page_init(layout.canvas_width, layout.canvas_height);
  qb_set_title(layout.title.c_str());
  const std::span<const std::uint8_t> background = AssetBytes(WEB_BACKGROUND_ASSET);
  if (!background.empty()) qb_background(background.data(), static_cast<int>(background.size()));
  for (const char* asset : {WEB_FONT_ASSET, WEB_BOLD_FONT_ASSET}) {
    const std::span<const std::uint8_t> font = AssetBytes(asset);
    if (!font.empty()) qb_use_font(font.data(), static_cast<int>(font.size()), asset == WEB_BOLD_FONT_ASSET ? 1 : 0);
  }
  qb_audio_mix(MIX_CHANNEL_VOLUME / 128.0, MIX_MAKEUP_GAIN, MIX_LIMIT / 32767.0, MIX_RELEASE_MS / 1000.0);

  emscripten_set_mousedown_callback(WEB_STAGE, this, EM_FALSE, OnMouseDown);
  emscripten_set_mousemove_callback(WEB_STAGE, this, EM_FALSE, OnMouseMove);
  emscripten_set_touchstart_callback(WEB_STAGE, this, EM_FALSE, OnTouchStart);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKeyDown);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);

  for (const TemplateDesc& t : layout.templates) canvas_->AddTemplate(t);
  canvas_->SetEvents(events);
  InstallPlatform(canvas_.get(), this);

  clock_.Start(static_cast<std::uint64_t>(NowMs()), canvas_->NowMs());
  if (on_created) on_created();
  // The first screen's building is not play time.
  clock_.LeaveOut(static_cast<std::uint64_t>(NowMs()));
  clock_.CatchUp(canvas_->NowMs());
  SyncPlayState();
  ApplyPointer();
  DrawNow();
}

CanvasView WebFrontEnd::View() const {
  int size[4] = {0, 0, 0, 0};
  qb_page_size(size);
  return FitCanvasView(layout_.canvas_width, layout_.canvas_height, size[0], size[1], size[2], size[3]);
}

// --- the loop ------------------------------------------------------------------------------------

void WebFrontEnd::RunMessageLoop() {
  for (;;) PumpOnce();
}

void WebFrontEnd::Post(const Input& input) {
  if (modal_) return;
  inputs_.push_back(input);
  qb_wake();
}

void WebFrontEnd::PumpOnce() {
  ++turns_;
  DrawIfDue();
  qb_wait(WaitMs());
  AdvanceClock();
  // Inputs that come while one is handled (a message opened from a press) wait for the next turn.
  while (!inputs_.empty()) {
    const Input input = inputs_.front();
    inputs_.pop_front();
    HandleInput(input);
  }
  ApplyPointer();
  if (sound_badge_until_ms_ != 0 && NowMs() >= sound_badge_until_ms_) {
    sound_badge_until_ms_ = 0;  // the speaker's moment is over
    dirty_ = true;
  }
  if (qb_background_changed() != 0) {  // the background or a font arrived
    renderer_.InvalidateBackdrop();
    overlay_.Forget();
    dirty_ = true;
  }
  DrawIfDue();
}

void WebFrontEnd::AdvanceClock() {
  // Paused, the canvas stands still: no timer fires, nothing walks, and the time is left out.
  const std::int64_t to = clock_.Tick(static_cast<std::uint64_t>(NowMs()), play_.CanvasRuns());
  if (to > canvas_->NowMs()) canvas_->Advance(to);
  SyncPlayState();  // a handler may have changed the screen
}

int WebFrontEnd::WaitMs() const {
  const double now = NowMs();
  LoopWake wake;
  wake.frame_wait = std::max(0.0, last_draw_ms_ + WEB_FRAME_MS - now);
  wake.needs_draw = NeedsDraw();
  wake.canvas_runs = play_.CanvasRuns();
  wake.canvas_now = canvas_->NowMs();
  wake.canvas_next = canvas_->NextWakeMs();
  wake.hint_end = hint_.EndsAtMs();  // the hint and the speaker's moment end by themselves
  if (sound_badge_until_ms_ != 0) wake.badge_wait = std::max(0.0, sound_badge_until_ms_ - now);
  return LoopWaitMs(wake);
}

void WebFrontEnd::HandleInput(const Input& input) {
  switch (input.kind) {
    case Input::Kind::PRESS:
      input_.Press(View(), input.x, input.y, input.left);
      break;
    case Input::Kind::MOVE:
      input_.Move(View(), input.x, input.y);
      break;
    case Input::Kind::KEY:
      HandleKey(input.key, input.repeat);
      break;
    case Input::Kind::HIDDEN:
      play_.LoseFocus();  // the player looks elsewhere: a level waits for them
      break;
    case Input::Kind::RESIZE:
      dirty_ = true;
      break;
  }
  SyncPlayState();
}

void WebFrontEnd::HandleKey(int key, bool repeat) {
  switch (input_.Key(key, repeat)) {
    case FrontKey::REDRAW:
      dirty_ = true;
      break;
    case FrontKey::PAUSE:
      SyncPlayState();  // the screen the player sees is the one that pauses
      play_.TogglePause();
      break;
    case FrontKey::MUTE:
      play_.ToggleMute();
      qb_set_muted(play_.Muted() ? 1 : 0);
      sound_badge_until_ms_ = play_.Muted() ? 0 : NowMs() + WEB_SOUND_BADGE_MS;
      dirty_ = true;
      break;
    case FrontKey::FULL_SCREEN:  // F11 is the browser's; the page's key is WEB_KEY_FULL_SCREEN
    case FrontKey::NOTHING:
      break;
  }
}

void WebFrontEnd::SyncPlayState() {
  const PlayChange change = input_.Sync();
  if (change.notice) dirty_ = true;
  if (!change.stopped) return;
  applied_pointer_ = ~std::uint64_t{0};  // stopped shows the arrow: the bomb would promise a bomb
  if (!input_.Stopped()) clock_.LeaveOut(static_cast<std::uint64_t>(NowMs()));
  dirty_ = true;
}

GameFigures WebFrontEnd::Figures() const {
  return figures_source_ != nullptr ? figures_source_->Read() : GameFigures{};
}

void WebFrontEnd::ApplyPointer() {
  // The bomb pointer is as large as a cell is on the page: the field's scale in CSS pixels, which
  // is what a pointer's size is given in (the page draws it sharp at the screen's density).
  const CanvasView view = View();
  const double scale = view.w > 0 && view.output_w > 0
                           ? static_cast<double>(view.w) * view.window_w / (static_cast<double>(view.output_w) * view.canvas_w)
                           : 1.0;
  if (canvas_->PointerRevision() == applied_pointer_ && scale == applied_pointer_scale_) return;
  applied_pointer_ = canvas_->PointerRevision();
  applied_pointer_scale_ = scale;
  const Bytes& pointer = canvas_->Pointer();
  CursorImage image;
  if (busy_depth_ > 0) {
    qb_set_cursor(WEB_POINTER_WAIT, 0, 0, nullptr, 0, 0, 0, 0);
  } else if (modal_ || input_.Stopped() || pointer.size() <= 1) {
    const bool hand = !modal_ && !input_.Stopped() && pointer.size() == 1 && pointer[0] == WEB_POINTER_HAND;
    qb_set_cursor(hand ? WEB_POINTER_HAND : WEB_POINTER_ARROW, 0, 0, nullptr, 0, 0, 0, 0);
  } else if (ParseCursorFile(pointer, image)) {
    const PointerSize shown = ScalePointer(PointerSize{image.width, image.height, image.hot_x, image.hot_y}, scale);
    qb_set_cursor(WEB_POINTER_PICTURE, image.width, image.height, image.argb.data(), shown.w, shown.h, shown.hot_x,
                  shown.hot_y);
  } else {
    qb_set_cursor(WEB_POINTER_ARROW, 0, 0, nullptr, 0, 0, 0, 0);
  }
}

bool WebFrontEnd::NeedsDraw() const { return dirty_ || canvas_->Revision() != drawn_revision_; }

void WebFrontEnd::DrawIfDue() {
  if (!NeedsDraw() || NowMs() < last_draw_ms_ + WEB_FRAME_MS) return;
  DrawNow();
}

void WebFrontEnd::DrawNow() {
  last_draw_ms_ = NowMs();
  const CanvasView view = View();
  renderer_.Draw(*canvas_, view);
  DrawComforts(view);
  drawn_revision_ = canvas_->Revision();
  dirty_ = false;
  ++frames_drawn_;
}

void WebFrontEnd::DrawComforts(const CanvasView& view) {
  const GameFigures figures = Figures();
  OverlayScene scene;
  scene.badge = play_.Muted()                  ? SoundBadge::MUTED
                : sound_badge_until_ms_ != 0 ? SoundBadge::SOUND_ON
                                             : SoundBadge::NONE;
  hint_.Observe(figures.level, canvas_->NowMs());
  scene.level_in_play = play_.LevelInPlay();
  if (scene.level_in_play && play_.StatusShown()) {
    if (hint_.Showing(canvas_->NowMs())) {
      scene.hint = HintText(figures);
    } else {
      scene.items = StatusItems(figures);
    }
  }
  // Without the game's figures there is no game to help with.
  scene.help_label = figures_source_ != nullptr;
  scene.help_open = play_.HelpOpen();
  if (scene.help_open) scene.help_lines = HelpLines(figures, WEB_KEY_FULL_SCREEN_NAME);
  scene.pause_shown = input_.PauseShown();
  overlay_.Draw(view, scene);
}

// --- services ------------------------------------------------------------------------------------

void WebFrontEnd::SeedRandom() {
  std::random_device device;  // the browser's crypto.getRandomValues
  random_.Seed(device() ^ static_cast<std::uint32_t>(NowMs()));
}

void WebFrontEnd::PlaySound(std::span<const std::uint8_t> wav, bool /*flag: always once, at once*/) {
  if (!wav.empty()) qb_play_game_sound(wav.data(), static_cast<int>(wav.size()));
}

void WebFrontEnd::StopSound() {
  // Every sound: a screen change leaves silence, and the mating tune plays alone.
  qb_stop_sounds();
  mix_.Clear();
}

void WebFrontEnd::PlayTemplateSound(TemplateId tmpl) {
  const TemplateDesc* desc = canvas_->Template(tmpl);
  // Many objects of one template made in one step (a litter, a row of death marks) sound once.
  if (desc != nullptr && !desc->sound.empty() && mix_.Admit(tmpl, canvas_->NowMs())) {
    qb_play_effect(desc->sound.data(), static_cast<int>(desc->sound.size()), WEB_MAX_EFFECTS);
  }
}

void WebFrontEnd::BeginBusy() {
  ++busy_depth_;
  applied_pointer_ = ~std::uint64_t{0};
  ApplyPointer();
}

void WebFrontEnd::EndBusy() {
  busy_depth_ = std::max(busy_depth_ - 1, 0);
  applied_pointer_ = ~std::uint64_t{0};
  ApplyPointer();
}

void WebFrontEnd::ShowMessage(const std::string& text, int icon, const std::string& title) {
  modal_ = true;
  inputs_.clear();
  DrawNow();  // the field as it stands behind the message
  applied_pointer_ = ~std::uint64_t{0};
  ApplyPointer();
  qb_show_message(text.c_str(), icon, title.c_str());
  modal_ = false;
  // The time the player spent reading does not count: the canvas clock goes on from here.
  clock_.LeaveOut(static_cast<std::uint64_t>(NowMs()));
  applied_pointer_ = ~std::uint64_t{0};
  dirty_ = true;
}

std::string WebFrontEnd::Describe() const {
  std::string out = "{\"level\":";
  out += play_.LevelInPlay() ? "true" : "false";
  out += ",\"paused\":";
  out += play_.Paused() ? "true" : "false";
  out += ",\"muted\":";
  out += play_.Muted() ? "true" : "false";
  out += ",\"message\":";
  out += modal_ ? "true" : "false";
  out += ",\"help\":";
  out += play_.HelpOpen() ? "true" : "false";
  out += ",\"running\":";
  out += play_.CanvasRuns() ? "true" : "false";
  // What the overlay drew last, device pixels high: the status strip (0: hidden), the help panel.
  out += ",\"strip\":" + std::to_string(overlay_.StatusStrip().h);
  out += ",\"helpPanel\":" + std::to_string(overlay_.HelpPanel().h);
  out += ",\"frames\":" + std::to_string(frames_drawn_);
  out += ",\"turns\":" + std::to_string(turns_);
  out += ",\"objects\":[";
  for (int i = 0; i < canvas_->ObjectCount(); ++i) {
    const TemplateDesc* desc = canvas_->Template(canvas_->GetTemplate(canvas_->ObjectAt(i)));
    out += i == 0 ? "\"" : ",\"";
    out += desc != nullptr ? desc->name : "";
    out += "\"";
  }
  out += "]}";
  return out;
}

/// For the page's test: what the front end shows, as JSON (see WebFrontEnd::Describe).
extern "C" EMSCRIPTEN_KEEPALIVE const char* quobble_describe() {
  static std::string text;
  text = g_front_end != nullptr ? g_front_end->Describe() : "{}";
  return text.c_str();
}
