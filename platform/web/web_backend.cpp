#include "platform/web/web_backend.h"

#include <algorithm>
#include <iterator>
#include <random>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/assets/assets.h"
#include "platform/assets/front_assets.h"
#include "platform/audio/mix_limiter.h"
#include "platform/loop/pad_input.h"
#include "platform/loop/page_button_list.h"
#include "platform/overlay/message_panel.h"
#include "platform/system/virtual_keys.h"
#include "platform/web/page_buttons.h"
#include "platform/web/web_locale.h"
#include "platform/web/web_page.h"

namespace {

/// The page's element that holds the field (the field and its bars), as html5.h names targets:
/// pointer positions are relative to it.
constexpr const char* WEB_STAGE = "#stage";

static_assert(static_cast<int>(PointerShape::PICTURE) == 3, "web_library.js's qb_set_cursor numbers the shapes so");

/// The backend the page's buttons and test hook reach; set once its field is taken.
WebBackend* g_backend = nullptr;

WebBackend* Self(void* user) { return static_cast<WebBackend*>(user); }

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* user) {
  qb_unlock_audio();  // a press is a user's activation: sound may start from here
  // Any button closes the help; only the left one goes on to the canvas (PlayState::TakePress).
  const bool left = e->button == 0;
  Self(user)->Post({FrontEvent::Kind::PRESS, static_cast<int>(e->targetX), static_cast<int>(e->targetY), 0, false, left});
  return left ? EM_TRUE : EM_FALSE;  // the browser keeps its menu on the right button
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* user) {
  Self(user)->Post({FrontEvent::Kind::MOVE, static_cast<int>(e->targetX), static_cast<int>(e->targetY)});
  return EM_FALSE;
}

/// A tap is a press where the finger went down; the browser makes no mouse events of it then.
EM_BOOL OnTouchStart(int, const EmscriptenTouchEvent* e, void* user) {
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = e->touches[i];
    if (!touch.isChanged) continue;
    const int x = static_cast<int>(touch.targetX), y = static_cast<int>(touch.targetY);
    Self(user)->Post({FrontEvent::Kind::MOVE, x, y});
    Self(user)->Post({FrontEvent::Kind::PRESS, x, y});
  }
  return EM_TRUE;
}

/// Browsers count a touch as the user's activation only when it ends: sound unlocks here.
EM_BOOL OnTouchEnd(int, const EmscriptenTouchEvent*, void*) {
  qb_unlock_audio();
  return EM_FALSE;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
  if (e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;  // the browser's shortcuts
  const FrontLoop* loop = Self(user)->Loop();
  if (loop == nullptr || loop->MessageOpen()) return EM_FALSE;  // the dialog's keys: Escape, Enter, Space
  const int key = static_cast<int>(e->keyCode);
  qb_unlock_audio();
  if (qb_keyboard_on_button() != 0) {
    // A button of the page has the keyboard: Tab, Return and Space are the browser's (on to the
    // next, press this one); a key that moves the highlight or the cursor is the field's again.
    if (ControlTakesKey(key)) return EM_FALSE;
    if (NavActionOfKey(key) != NavAction::NONE) qb_focus_field();
  } else if (key == VKEY_TAB && loop->TabLeavesField(e->shiftKey != 0)) {
    // Past the title screen's last item (or in a level) Tab leaves the field for the buttons: the
    // browser moves the focus, and the loop hides its highlight.
    Self(user)->Post({FrontEvent::Kind::KEYS_LEFT});
    return EM_FALSE;
  }
  if (loop->RouteKeyNow(key) == KeyRoute::FULL_SCREEN) {
    // Full screen must be asked for inside the key's own handler, not later in the loop.
    if (!e->repeat) qb_toggle_full_screen();
    return EM_TRUE;
  }
  FrontEvent event{FrontEvent::Kind::KEY, 0, 0, key, e->repeat != 0};
  event.shift = e->shiftKey != 0;
  Self(user)->Post(event);
  return loop->KeepsKey(key) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void* user) {
  Self(user)->Post({FrontEvent::Kind::KEY_UP, 0, 0, static_cast<int>(e->keyCode)});
  return EM_FALSE;
}

/// The page changed size or pixel density (a window resized, zoomed, or going full screen): the
/// field takes its new place at the next frame.
EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
  Self(user)->Post({FrontEvent::Kind::REDRAW});
  return EM_FALSE;
}

/// The tab was hidden, or the window lost the focus: the player looks elsewhere.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  if (e->hidden) Self(user)->Post({FrontEvent::Kind::FOCUS_LOST});
  return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  Self(user)->Post({FrontEvent::Kind::FOCUS_LOST});
  return EM_FALSE;
}

}  // namespace

WebBackend::~WebBackend() {
  if (g_backend == this) g_backend = nullptr;
}

// --- the window -------------------------------------------------------------------------------

void WebBackend::OpenWindow(const WindowLayout& layout, FrontLoop& loop) {
  loop_ = &loop;
  g_backend = this;
  layout_ = layout;
  qb_page_init(layout.canvas_width, layout.canvas_height);
  full_screen_ = qb_full_screen_enabled() != 0;
  buttons_ = WebMakeButtons(full_screen_);
  buttons_on_.assign(buttons_.size(), false);  // as the page makes them: not pressed
  qb_set_title(layout.title.c_str());
  // The start is cut into short tasks: on a slow phone one long one would freeze the page.
  qb_yield();
  const std::span<const std::uint8_t> background = AssetBytes(FRONT_BACKGROUND_ASSET);
  if (!background.empty()) qb_background(background.data(), static_cast<int>(background.size()));
  for (const char* asset : {FRONT_FONT_ASSET, FRONT_BOLD_FONT_ASSET}) {
    const std::span<const std::uint8_t> font = AssetBytes(asset);
    if (!font.empty()) qb_use_font(font.data(), static_cast<int>(font.size()), asset == FRONT_BOLD_FONT_ASSET ? 1 : 0);
  }
  qb_audio_mix(MIX_CHANNEL_VOLUME / 128.0, MIX_MAKEUP_GAIN, MIX_LIMIT / 32767.0, MIX_RELEASE_MS / 1000.0,
               static_cast<double>(MIX_BUFFER_FRAMES) / MIX_RATE);
  qb_yield();

  emscripten_set_mousedown_callback(WEB_STAGE, this, EM_FALSE, OnMouseDown);
  emscripten_set_mousemove_callback(WEB_STAGE, this, EM_FALSE, OnMouseMove);
  emscripten_set_touchstart_callback(WEB_STAGE, this, EM_FALSE, OnTouchStart);
  emscripten_set_touchend_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnTouchEnd);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKeyDown);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKeyUp);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnBlur);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);

  touch_ = qb_touch_page() != 0;
  qb_pad_watch();
}

void WebBackend::BetweenSteps() { qb_yield(); }

std::vector<std::string> WebBackend::PreferredLanguages() { return WebPreferredLanguages(); }

void WebBackend::ShowLanguage(Language language) { WebSetLanguage(language, buttons_); }

PageButtonsLayout WebBackend::Page(double& device_per_css) const {
  int size[4] = {0, 0, 0, 0};
  qb_page_size(size);
  device_per_css = size[0] > 0 ? static_cast<double>(size[2]) / size[0] : 1.0;
  return LayOutPageButtons(size[0], size[1], layout_.canvas_width, layout_.canvas_height,
                           static_cast<int>(buttons_.size()), touch_ ? PAGE_BUTTON_TOUCH : PAGE_BUTTON_MOUSE);
}

CanvasView WebBackend::View() const {
  // The field is letterboxed into what the buttons leave of the page, from its top-left.
  double ratio = 1.0;
  const CssRect area = Page(ratio).field_area;
  return FitCanvasView(layout_.canvas_width, layout_.canvas_height, area.w, area.h,
                       static_cast<int>(area.w * ratio + 0.5), static_cast<int>(area.h * ratio + 0.5));
}

void WebBackend::DrawCanvas(const SpriteCanvas& canvas, const CanvasView& view) {
  double ratio = 1.0;
  const PageButtonsLayout page = Page(ratio);
  std::vector<int> rects;
  for (const CssRect& r : page.buttons) rects.insert(rects.end(), {r.x, r.y, r.w, r.h});
  if (rects != buttons_placed_) {
    qb_place_buttons(rects.data(), static_cast<int>(page.buttons.size()));
    buttons_placed_ = std::move(rects);
  }
  // The toggle buttons show what they switch (a mute by M shows on the mute button too).
  if (loop_ != nullptr) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
      if (buttons_[i]->toggle == PageToggle::NONE) continue;
      const bool on = PageButtonOn(*buttons_[i], loop_->Comforts());
      if (buttons_on_[i] == on) continue;
      buttons_on_[i] = on;
      qb_set_button_on(static_cast<int>(i), on ? 1 : 0);
    }
  }
  renderer_.Draw(canvas, view);
}

// --- the loop's system side --------------------------------------------------------------------

void WebBackend::Post(const FrontEvent& event) {
  if (loop_ == nullptr || loop_->MessageOpen()) return;
  loop_->Post(event);
  qb_wake();
}

std::uint64_t WebBackend::WallMs() const { return static_cast<std::uint64_t>(emscripten_get_now()); }

std::uint32_t WebBackend::EntropySeed() {
  std::random_device device;  // the browser's crypto.getRandomValues
  return device() ^ static_cast<std::uint32_t>(WallMs());
}

void WebBackend::WaitForEvents(int ms, FrontLoop& loop) {
  // The page's listeners post their inputs as they come; the wait ends at the first.
  qb_wait(ms);
  PollEvents(loop);
}

void WebBackend::PollEvents(FrontLoop& loop) {
  int pad[3] = {0, 0, 0};
  qb_pad_read(pad);
  for (const FrontEvent& event : pads_.Read(static_cast<unsigned>(pad[0]), pad[1] / 1000.0, pad[2] / 1000.0)) {
    loop.Post(event);
  }
  if (qb_assets_arrived() != 0) {  // the background or a face of the font arrived
    renderer_.InvalidateBackdrop();
    loop.Redraw();
  }
}

OverlayPainter& WebBackend::BeginOverlay() {
  overlay_.Begin();
  return overlay_;
}

double WebBackend::PointerScale(const CanvasView& view) const {
  // The bomb pointer is as large as a cell is on the page: the field's scale in CSS pixels, which
  // is what a pointer's size is given in (the page draws it sharp at the screen's density).
  return view.w > 0 && view.output_w > 0
             ? static_cast<double>(view.w) * view.window_w / (static_cast<double>(view.output_w) * view.canvas_w)
             : 1.0;
}

void WebBackend::ShowPointer(const PointerChoice& pointer) {
  const CursorImage& picture = pointer.picture;
  const PointerSize& shown = pointer.shown;
  qb_set_cursor(static_cast<int>(pointer.shape), picture.width, picture.height,
                picture.argb.empty() ? nullptr : picture.argb.data(), shown.w, shown.h, shown.hot_x, shown.hot_y);
}

// --- sound and the message --------------------------------------------------------------------------

void WebBackend::PlayGameSound(std::span<const std::uint8_t> wav) {
  qb_play_game_sound(wav.data(), static_cast<int>(wav.size()));
}

void WebBackend::PlayEffect(std::span<const std::uint8_t> wav) {
  qb_play_effect(wav.data(), static_cast<int>(wav.size()), MIX_EFFECT_VOICES);
}

void WebBackend::StopSounds() { qb_stop_sounds(); }

void WebBackend::SetMuted(bool muted) { qb_set_muted(muted ? 1 : 0); }

namespace {

/// The message dialog's text measured in its own font, CSS pixels.
class WebMessageMeasure final : public TextMeasure {
 public:
  UiRect Measure(const std::string& text, const TextStyle&) override {
    return UiRect{0, 0, qb_message_text_width(text.c_str()), 0};
  }
};

}  // namespace

void WebBackend::RunMessage(const std::string& text, int icon, const std::string& title, FrontLoop& loop) {
  loop.RenderFrame();  // the field as it stands behind the message
  // The page's dialog shows the text in the lines the shared breaker makes of it.
  WebMessageMeasure measure;
  const std::vector<std::string> broken = MessageLines(text, qb_message_room(), measure, TextStyle{});
  std::string lines;
  for (std::size_t i = 0; i < broken.size(); ++i) lines += (i == 0 ? "" : "\n") + broken[i];
  qb_show_message(lines.c_str(), icon == MESSAGE_ICON_WARNING ? 1 : 0, title.c_str(), PadMessageAnswerBits());
}

namespace {

const char* Json(bool value) { return value ? "true" : "false"; }

/// `shot` as the page's test reads it: JSON with whether a level is in play, paused, muted, a
/// message open, the help open, the canvas running; the heights of the status strip and the help
/// panel as last drawn (device pixels, 0 when not shown); the help's page, its pages and the page
/// buttons' pictures on it; the smallest text drawn (CSS pixels, 0 when none); the frames drawn and
/// the turns of the loop so far, the language, the title screen's highlighted item (-1 none) and
/// whether the cell cursor shows, and the template name of every object in creation order. Template
/// names hold no quotes.
std::string SnapshotJson(const FrontSnapshot& shot) {
  std::string out = "{\"level\":";
  out += Json(shot.level_in_play);
  out += ",\"paused\":";
  out += Json(shot.paused);
  out += ",\"muted\":";
  out += Json(shot.muted);
  out += ",\"message\":";
  out += Json(shot.message_open);
  out += ",\"help\":";
  out += Json(shot.help_open);
  out += ",\"running\":";
  out += Json(shot.canvas_runs);
  out += ",\"strip\":" + std::to_string(shot.status_strip.h);
  out += ",\"helpPanel\":" + std::to_string(shot.help_panel.h);
  out += ",\"helpPage\":" + std::to_string(shot.help_page);
  out += ",\"helpPages\":" + std::to_string(shot.help_pages);
  out += ",\"helpPictures\":" + std::to_string(shot.help_pictures);
  out += ",\"leastText\":" + std::to_string(shot.least_text);
  out += ",\"frames\":" + std::to_string(shot.frames);
  out += ",\"turns\":" + std::to_string(shot.turns);
  out += ",\"language\":\"";
  out += LanguageTag(shot.language);
  out += "\",\"highlight\":" + std::to_string(shot.highlight);
  out += ",\"cursor\":";
  out += Json(shot.cursor_shown);
  out += ",\"objects\":[";
  for (std::size_t i = 0; i < shot.objects.size(); ++i) {
    out += i == 0 ? "\"" : ",\"";
    out += shot.objects[i];
    out += "\"";
  }
  out += "]}";
  return out;
}

}  // namespace

/// A page button was pressed: the key it stands for (classic virtual-key number) goes to the loop
/// as a key from the keyboard would.
extern "C" EMSCRIPTEN_KEEPALIVE void quobble_page_key(int key) {
  if (g_backend != nullptr) g_backend->Post({FrontEvent::Kind::KEY, 0, 0, key, false});
}

/// The part of the page the browser shows changed size without a window resize (a phone's address
/// bar came or went: visualViewport): the field and the buttons take their new places.
extern "C" EMSCRIPTEN_KEEPALIVE void quobble_page_resized() {
  if (g_backend != nullptr) g_backend->Post({FrontEvent::Kind::REDRAW});
}

/// For the page's test: what the front end shows (FrontSnapshot), as JSON (SnapshotJson).
extern "C" EMSCRIPTEN_KEEPALIVE const char* quobble_describe() {
  static std::string text;
  text = g_backend != nullptr && g_backend->Loop() != nullptr ? SnapshotJson(g_backend->Loop()->Snapshot()) : "{}";
  return text.c_str();
}
