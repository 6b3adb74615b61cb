#include "platform/web/web_front_end.h"

#include <algorithm>
#include <iterator>
#include <random>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/assets/assets.h"
#include "platform/bitmap/cursor_file.h"
#include "platform/system/platform.h"
#include "platform/system/virtual_keys.h"
#include "platform/ui/front_assets.h"
#include "platform/ui/message_panel.h"
#include "platform/ui/page_buttons.h"
#include "platform/ui/mix_limiter.h"
#include "platform/ui/pointer_scale.h"
#include "platform/web/web_locale.h"
#include "platform/web/web_page.h"

namespace {

/// The page's element that holds the field (the field and its bars), as html5.h names targets:
/// pointer positions are relative to it.
constexpr const char* WEB_STAGE = "#stage";
/// Standard pointer numbers of the canvas's pointer property, and the page's wait pointer.
constexpr int WEB_POINTER_ARROW = 0;
constexpr int WEB_POINTER_HAND = 14;
constexpr int WEB_POINTER_WAIT = 1;
constexpr int WEB_POINTER_PICTURE = 2;
/// Keys the page keeps from the browser (no Ctrl, Alt or Meta held): Escape, H, M, P, L, F, F1.
constexpr int WEB_PAGE_KEYS[] = {VKEY_ESCAPE, VKEY_H, VKEY_M, VKEY_P, VKEY_L, WEB_KEY_FULL_SCREEN, VKEY_F1};

bool IsPageKey(int key) {
  return std::find(std::begin(WEB_PAGE_KEYS), std::end(WEB_PAGE_KEYS), key) != std::end(WEB_PAGE_KEYS);
}

/// The front end the page's test hook describes.
WebFrontEnd* g_front_end = nullptr;

WebFrontEnd* Self(void* user) { return static_cast<WebFrontEnd*>(user); }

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
  if (Self(user)->MessageOpen()) return EM_FALSE;  // the dialog's keys: Escape, Enter, Space
  const int key = static_cast<int>(e->keyCode);
  qb_unlock_audio();
  // While the help shows, F only closes it, as every key does.
  if (key == WEB_KEY_FULL_SCREEN && !Self(user)->HelpOpen()) {
    // Full screen must be asked for inside the key's own handler, not later in the loop.
    if (!e->repeat) qb_toggle_full_screen();
    return EM_TRUE;
  }
  Self(user)->Post({FrontEvent::Kind::KEY, 0, 0, key, e->repeat != 0});
  return IsPageKey(key) ? EM_TRUE : EM_FALSE;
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

WebFrontEnd::WebFrontEnd() { loop_.SetFullScreenKeyName(WEB_KEY_FULL_SCREEN_NAME); }

WebFrontEnd::~WebFrontEnd() {
  if (g_front_end == this) g_front_end = nullptr;
  InstallPlatform(nullptr, nullptr);
  InstallWindowHost(nullptr);
}

void WebFrontEnd::Install() {
  g_front_end = this;
  InstallWindowHost(this);
  loop_.Install();
}

// --- the window -------------------------------------------------------------------------------

void WebFrontEnd::CreateMainWindow(const WindowLayout& layout, CanvasEvents* events,
                                   const std::function<void()>& on_created) {
  layout_ = layout;
  qb_page_init(layout.canvas_width, layout.canvas_height);
  WebMakeButtons();
  qb_set_title(layout.title.c_str());
  const std::span<const std::uint8_t> background = AssetBytes(FRONT_BACKGROUND_ASSET);
  if (!background.empty()) qb_background(background.data(), static_cast<int>(background.size()));
  for (const char* asset : {FRONT_FONT_ASSET, FRONT_BOLD_FONT_ASSET}) {
    const std::span<const std::uint8_t> font = AssetBytes(asset);
    if (!font.empty()) qb_use_font(font.data(), static_cast<int>(font.size()), asset == FRONT_BOLD_FONT_ASSET ? 1 : 0);
  }
  qb_audio_mix(MIX_CHANNEL_VOLUME / 128.0, MIX_MAKEUP_GAIN, MIX_LIMIT / 32767.0, MIX_RELEASE_MS / 1000.0,
               static_cast<double>(MIX_BUFFER_FRAMES) / MIX_RATE);

  emscripten_set_mousedown_callback(WEB_STAGE, this, EM_FALSE, OnMouseDown);
  emscripten_set_mousemove_callback(WEB_STAGE, this, EM_FALSE, OnMouseMove);
  emscripten_set_touchstart_callback(WEB_STAGE, this, EM_FALSE, OnTouchStart);
  emscripten_set_touchend_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnTouchEnd);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKeyDown);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnBlur);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);

  touch_ = qb_touch_page() != 0;
  loop_.SetTouch(touch_);
  loop_.Start(layout, events, on_created);
}

std::vector<std::string> WebFrontEnd::PreferredLanguages() { return WebPreferredLanguages(); }

void WebFrontEnd::ShowLanguage(Language language) { WebSetLanguage(language); }

PageButtonsLayout WebFrontEnd::Page(double& device_per_css) const {
  int size[4] = {0, 0, 0, 0};
  qb_page_size(size);
  device_per_css = size[0] > 0 ? static_cast<double>(size[2]) / size[0] : 1.0;
  return LayOutPageButtons(size[0], size[1], layout_.canvas_width, layout_.canvas_height,
                           static_cast<int>(std::size(PAGE_BUTTONS)), touch_ ? PAGE_BUTTON_TOUCH : PAGE_BUTTON_MOUSE);
}

CanvasView WebFrontEnd::View() const {
  // The field is letterboxed into what the buttons leave of the page, from its top-left.
  double ratio = 1.0;
  const UiRect area = Page(ratio).field_area;
  return FitCanvasView(layout_.canvas_width, layout_.canvas_height, area.w, area.h,
                       static_cast<int>(area.w * ratio + 0.5), static_cast<int>(area.h * ratio + 0.5));
}

void WebFrontEnd::DrawCanvas(const SpriteCanvas& canvas, const CanvasView& view) {
  double ratio = 1.0;
  const PageButtonsLayout page = Page(ratio);
  std::vector<int> rects;
  for (const UiRect& r : page.buttons) rects.insert(rects.end(), {r.x, r.y, r.w, r.h});
  if (rects != buttons_placed_) {
    qb_place_buttons(rects.data(), static_cast<int>(page.buttons.size()));
    buttons_placed_ = std::move(rects);
  }
  renderer_.Draw(canvas, view);
}

// --- the loop's system side --------------------------------------------------------------------

void WebFrontEnd::RunMessageLoop() {
  for (;;) loop_.Turn();
}

void WebFrontEnd::Post(const FrontEvent& event) {
  if (loop_.MessageOpen()) return;
  loop_.Post(event);
  qb_wake();
}

std::uint64_t WebFrontEnd::WallMs() const { return static_cast<std::uint64_t>(emscripten_get_now()); }

std::uint32_t WebFrontEnd::EntropySeed() {
  std::random_device device;  // the browser's crypto.getRandomValues
  return device() ^ static_cast<std::uint32_t>(WallMs());
}

void WebFrontEnd::WaitForEvents(int ms, FrontLoop& loop) {
  // The page's listeners post their inputs as they come; the wait ends at the first.
  qb_wait(ms);
  PollEvents(loop);
}

void WebFrontEnd::PollEvents(FrontLoop& loop) {
  if (qb_background_changed() != 0) {  // the background or a font arrived
    renderer_.InvalidateBackdrop();
    loop.Redraw();
  }
}

OverlayPainter& WebFrontEnd::BeginOverlay() {
  overlay_.Begin();
  return overlay_;
}

double WebFrontEnd::PointerScale(const CanvasView& view) const {
  // The bomb pointer is as large as a cell is on the page: the field's scale in CSS pixels, which
  // is what a pointer's size is given in (the page draws it sharp at the screen's density).
  return view.w > 0 && view.output_w > 0
             ? static_cast<double>(view.w) * view.window_w / (static_cast<double>(view.output_w) * view.canvas_w)
             : 1.0;
}

void WebFrontEnd::ShowPointer(const Bytes& pointer, double scale, PointerOverride override) {
  CursorImage image;
  if (override == PointerOverride::WAIT) {
    qb_set_cursor(WEB_POINTER_WAIT, 0, 0, nullptr, 0, 0, 0, 0);
  } else if (override == PointerOverride::ARROW || pointer.size() <= 1) {
    const bool hand = override == PointerOverride::NONE && pointer.size() == 1 && pointer[0] == WEB_POINTER_HAND;
    qb_set_cursor(hand ? WEB_POINTER_HAND : WEB_POINTER_ARROW, 0, 0, nullptr, 0, 0, 0, 0);
  } else if (ParseCursorFile(pointer, image)) {
    const PointerSize shown = ScalePointer(PointerSize{image.width, image.height, image.hot_x, image.hot_y}, scale);
    qb_set_cursor(WEB_POINTER_PICTURE, image.width, image.height, image.argb.data(), shown.w, shown.h, shown.hot_x,
                  shown.hot_y);
  } else {
    qb_set_cursor(WEB_POINTER_ARROW, 0, 0, nullptr, 0, 0, 0, 0);
  }
}

// --- sound and the message --------------------------------------------------------------------------

void WebFrontEnd::PlayGameSound(std::span<const std::uint8_t> wav) {
  qb_play_game_sound(wav.data(), static_cast<int>(wav.size()));
}

void WebFrontEnd::PlayEffect(std::span<const std::uint8_t> wav) {
  qb_play_effect(wav.data(), static_cast<int>(wav.size()), MIX_EFFECT_VOICES);
}

void WebFrontEnd::StopSounds() { qb_stop_sounds(); }

void WebFrontEnd::SetMuted(bool muted) { qb_set_muted(muted ? 1 : 0); }

namespace {

/// The message dialog's text measured in its own font, CSS pixels.
class WebMessageMeasure final : public TextMeasure {
 public:
  UiRect Measure(const std::string& text, const TextStyle&) override {
    return UiRect{0, 0, qb_message_text_width(text.c_str()), 0};
  }
};

}  // namespace

void WebFrontEnd::RunMessage(const std::string& text, int icon, const std::string& title, FrontLoop& loop) {
  loop.RenderFrame();  // the field as it stands behind the message
  // The page's dialog shows the text in the lines the shared breaker makes of it.
  WebMessageMeasure measure;
  const std::vector<std::string> broken = MessageLines(text, qb_message_room(), measure, TextStyle{});
  std::string lines;
  for (std::size_t i = 0; i < broken.size(); ++i) lines += (i == 0 ? "" : "\n") + broken[i];
  qb_show_message(lines.c_str(), icon == MESSAGE_ICON_WARNING ? 1 : 0, title.c_str());
}

std::string WebFrontEnd::Describe() const {
  const PlayState& play = loop_.Play();
  const SpriteCanvas& canvas = loop_.canvas();
  std::string out = "{\"level\":";
  out += play.LevelInPlay() ? "true" : "false";
  out += ",\"paused\":";
  out += play.Paused() ? "true" : "false";
  out += ",\"muted\":";
  out += play.Muted() ? "true" : "false";
  out += ",\"message\":";
  out += loop_.MessageOpen() ? "true" : "false";
  out += ",\"help\":";
  out += play.HelpOpen() ? "true" : "false";
  out += ",\"running\":";
  out += play.CanvasRuns() ? "true" : "false";
  // What the overlay drew last, device pixels high: the status strip (0: hidden), the help panel.
  out += ",\"strip\":" + std::to_string(loop_.OverlayShown().strip.h);
  out += ",\"helpPanel\":" + std::to_string(loop_.OverlayShown().help_panel.h);
  out += ",\"frames\":" + std::to_string(loop_.FramesDrawn());
  out += ",\"turns\":" + std::to_string(loop_.Turns());
  out += ",\"objects\":[";
  for (int i = 0; i < canvas.ObjectCount(); ++i) {
    const TemplateDesc* desc = canvas.Template(canvas.GetTemplate(canvas.ObjectAt(i)));
    out += i == 0 ? "\"" : ",\"";
    out += desc != nullptr ? desc->name : "";
    out += "\"";
  }
  out += "]}";
  return out;
}

/// A page button was pressed: the key it stands for (classic virtual-key number) goes to the loop
/// as a key from the keyboard would.
extern "C" EMSCRIPTEN_KEEPALIVE void quobble_page_key(int key) {
  if (g_front_end != nullptr && !g_front_end->MessageOpen()) g_front_end->Post({FrontEvent::Kind::KEY, 0, 0, key, false});
}

/// For the page's test: what the front end shows, as JSON (see WebFrontEnd::Describe).
extern "C" EMSCRIPTEN_KEEPALIVE const char* quobble_describe() {
  static std::string text;
  text = g_front_end != nullptr ? g_front_end->Describe() : "{}";
  return text.c_str();
}
