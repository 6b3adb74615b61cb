/*
 * Lays out and paints a modal message box with an OK button. Open only picks a font and stores the
 * texts, since it has no renderer; the first Draw after it calls Layout, which makes the label
 * textures and the rectangles. Later Draws reuse them until the output size changes, or until
 * Close or RemakeTextures sets the remembered size back to -1. HitsOk tests against the button
 * rectangle that Layout left, so input and picture agree. The destructor frees textures, so it
 * must run while the renderer still exists.
 */
#include "platform/sdl/sdl_message.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "platform/sdl/sdl_font.h"
#include "platform/ui/utf8.h"

namespace {

/// Sizes at scale 1, pixels.
constexpr int MESSAGE_FONT_PX = 15;
constexpr int MESSAGE_PAD = 16;
constexpr int MESSAGE_ICON = 32;
constexpr int MESSAGE_TITLE_H = 28;
constexpr int MESSAGE_BUTTON_W = 88;
constexpr int MESSAGE_BUTTON_H = 30;
constexpr int MESSAGE_MIN_W = 260;
constexpr int MESSAGE_MAX_TEXT_W = 420;
/// Room kept between the box and the canvas's edges.
constexpr int MESSAGE_MARGIN = 20;
/// Alpha of the black laid over the canvas behind the box.
constexpr Uint8 MESSAGE_DIM_ALPHA = 110;

constexpr SDL_Color MESSAGE_TITLE_BAR{46, 84, 148, 255};
constexpr SDL_Color MESSAGE_TITLE_TEXT{255, 255, 255, 255};
constexpr SDL_Color MESSAGE_FACE{240, 240, 240, 255};
constexpr SDL_Color MESSAGE_FRAME{64, 64, 64, 255};
constexpr SDL_Color MESSAGE_TEXT{20, 20, 20, 255};
constexpr SDL_Color MESSAGE_BUTTON{225, 225, 225, 255};
constexpr SDL_Color MESSAGE_BUTTON_DOWN{196, 196, 196, 255};
constexpr SDL_Color MESSAGE_WARNING_FILL{250, 200, 30, 255};
constexpr SDL_Color MESSAGE_INFO_FILL{30, 100, 210, 255};
constexpr SDL_Color MESSAGE_BLACK{0, 0, 0, 255};
constexpr SDL_Color MESSAGE_WHITE{255, 255, 255, 255};

// Scales a size and rounds it to whole pixels, never below 1, so that no part vanishes or gives
// SDL_ttf a zero size. At scale 0.75 a font of 15 becomes 11 (from 11.25); at 2.0 it becomes 30.
int Px(int units, float scale) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(units) * scale))); }

void SetColour(SDL_Renderer* r, SDL_Color c) { SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a); }

void FillRect(SDL_Renderer* r, const SDL_Rect& rect, SDL_Color c) {
  SetColour(r, c);
  SDL_RenderFillRect(r, &rect);
}

void FrameRect(SDL_Renderer* r, const SDL_Rect& rect, SDL_Color c) {
  SetColour(r, c);
  SDL_RenderDrawRect(r, &rect);
}

SDL_Vertex Vertex(float x, float y, SDL_Color c) { return SDL_Vertex{SDL_FPoint{x, y}, c, SDL_FPoint{0, 0}}; }

/// The warning sign: a yellow triangle with a black rim and an exclamation mark.
void DrawWarningIcon(SDL_Renderer* r, const SDL_Rect& at) {
  const float x = static_cast<float>(at.x), y = static_cast<float>(at.y);
  const float w = static_cast<float>(at.w), h = static_cast<float>(at.h);
  const SDL_Vertex rim[3] = {Vertex(x + w / 2, y, MESSAGE_BLACK), Vertex(x, y + h, MESSAGE_BLACK),
                             Vertex(x + w, y + h, MESSAGE_BLACK)};
  SDL_RenderGeometry(r, nullptr, rim, 3, nullptr, 0);
  // The yellow triangle is drawn over the black one and pulled in from its edges, and what stays
  // uncovered is the rim. For a 32 pixel icon the inset is about 2.3 pixels.
  const float inset = std::max(1.5f, w / 14);
  const SDL_Vertex fill[3] = {Vertex(x + w / 2, y + inset * 2.2f, MESSAGE_WARNING_FILL),
                              Vertex(x + inset * 1.8f, y + h - inset, MESSAGE_WARNING_FILL),
                              Vertex(x + w - inset * 1.8f, y + h - inset, MESSAGE_WARNING_FILL)};
  SDL_RenderGeometry(r, nullptr, fill, 3, nullptr, 0);
  const int bar_w = std::max(2, at.w / 9);
  // Positions are in 32nds of the icon, multiplied before dividing so that integer division loses
  // little. At 32 pixels the bar is 3 wide and covers rows 11 to 21, and the dot starts at row 25.
  const SDL_Rect bar{at.x + (at.w - bar_w) / 2, at.y + at.h * 11 / 32, bar_w, at.h * 11 / 32};
  const SDL_Rect dot{bar.x, at.y + at.h * 25 / 32, bar_w, bar_w};
  FillRect(r, bar, MESSAGE_BLACK);
  FillRect(r, dot, MESSAGE_BLACK);
}

/// The information sign: a blue disc with a white "i".
void DrawInformationIcon(SDL_Renderer* r, const SDL_Rect& at) {
  constexpr int SEGMENTS = 40;
  const float cx = static_cast<float>(at.x) + static_cast<float>(at.w) / 2;
  const float cy = static_cast<float>(at.y) + static_cast<float>(at.h) / 2;
  const float radius = static_cast<float>(std::min(at.w, at.h)) / 2;
  // Each segment is a separate triangle of centre and two rim points, which needs no index list:
  // 40 segments make 120 vertices.
  SDL_Vertex fan[SEGMENTS * 3];
  for (int i = 0; i < SEGMENTS; ++i) {
    const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / SEGMENTS;
    const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / SEGMENTS;
    fan[i * 3] = Vertex(cx, cy, MESSAGE_INFO_FILL);
    fan[i * 3 + 1] = Vertex(cx + radius * std::cos(a0), cy + radius * std::sin(a0), MESSAGE_INFO_FILL);
    fan[i * 3 + 2] = Vertex(cx + radius * std::cos(a1), cy + radius * std::sin(a1), MESSAGE_INFO_FILL);
  }
  SDL_RenderGeometry(r, nullptr, fan, SEGMENTS * 3, nullptr, 0);
  const int bar_w = std::max(2, at.w / 8);
  // At 32 pixels the strokes are 4 wide, the dot starts at row 7 and the bar covers rows 13 to 25.
  const SDL_Rect dot{at.x + (at.w - bar_w) / 2, at.y + at.h * 7 / 32, bar_w, bar_w};
  const SDL_Rect bar{dot.x, at.y + at.h * 13 / 32, bar_w, at.h * 13 / 32};
  FillRect(r, dot, MESSAGE_WHITE);
  FillRect(r, bar, MESSAGE_WHITE);
}

/// Characters `from` to `to` (not included) of `chars`, as UTF-8.
std::string Utf8Span(const std::vector<char32_t>& chars, std::size_t from, std::size_t to) {
  return EncodeUtf8(std::span<const char32_t>(chars).subspan(from, to - from));
}

}  // namespace

SdlMessageBox::~SdlMessageBox() {
  Close();
  if (font_ != nullptr) TTF_CloseFont(font_);
  font_ = nullptr;
  // TTF_Quit comes after the font is closed, and only if this object's own TTF_Init succeeded,
  // since SDL_ttf counts the two against each other.
  if (ttf_started_) TTF_Quit();
}

// Keeps the open font as long as it covers the text, and otherwise looks for another. The old font
// is closed only once a new one is found, so a failure leaves the earlier font and its path in
// place.
bool SdlMessageBox::FindFont(const std::string& utf8) {
  if (font_ != nullptr && FontHasAll(font_, utf8)) return true;
  if (!ttf_started_) {
    if (TTF_Init() != 0) return false;
    ttf_started_ = true;
  }
  std::string path;
  TTF_Font* font = OpenFontWithAll(utf8, MESSAGE_FONT_PX, false, path);
  if (font == nullptr) return false;
  if (font_ != nullptr) TTF_CloseFont(font_);
  font_ = font;
  font_path_ = path;
  font_px_ = MESSAGE_FONT_PX;
  return true;
}

bool SdlMessageBox::Open(const std::string& text, int icon, const std::string& title) {
  Close();
  // The button text is tested along with the message, because Layout draws all three strings with
  // this one font. On failure the box stays closed.
  if (!FindFont(text + title + button_text_)) return false;
  text_ = text;
  title_ = title;
  icon_ = icon;
  open_ = true;
  return true;
}

void SdlMessageBox::Close() {
  FreeLabels();
  open_ = false;
  // No real output size is -1, so the next Draw is certain to lay the box out again.
  laid_out_w_ = laid_out_h_ = -1;
}

// Unlike Close, this leaves the message open with its texts, so the box comes back by itself at
// the next Draw.
void SdlMessageBox::RemakeTextures() {
  FreeLabels();
  laid_out_w_ = laid_out_h_ = -1;
}

void SdlMessageBox::FreeLabels() {
  for (TextLabel& l : lines_) FreeTextLabel(l);
  lines_.clear();
  for (TextLabel* l : {&title_label_, &ok_label_}) FreeTextLabel(*l);
}

void SdlMessageBox::Layout(SDL_Renderer* renderer, const CanvasView& view, float scale) {
  FreeLabels();
  scale_ = scale;
  const int px = Px(MESSAGE_FONT_PX, scale);
  // The font stays open between messages at the size last set, so its size is compared here. If
  // SDL_ttf refuses the new size, font_px_ keeps the old one and the next Layout tries again.
  if (px != font_px_ && TTF_SetFontSize(font_, px) == 0) font_px_ = px;

  const int pad = Px(MESSAGE_PAD, scale);
  const int icon = Px(MESSAGE_ICON, scale);
  // The three pads are those left of the icon, between icon and text, and right of the text. A
  // view 400 wide at scale 1 leaves 400 - 40 - 32 - 48 = 280 pixels; the floor of 40 keeps the
  // limit positive in a tiny window.
  const int room = std::max(view.w - 2 * Px(MESSAGE_MARGIN, scale) - icon - 3 * pad, 40);
  const int max_text_w = std::min(Px(MESSAGE_MAX_TEXT_W, scale), room);

  // Greedy wrap by characters: the Chinese texts have no spaces to break at.
  const std::vector<char32_t> chars = DecodeUtf8(text_);
  std::size_t start = 0;
  while (start < chars.size()) {
    std::size_t end = start;
    while (end < chars.size() && chars[end] != U'\n') {
      int w = 0, h = 0;
      TTF_SizeUTF8(font_, Utf8Span(chars, start, end + 1).c_str(), &w, &h);
      // A line takes at least one character even if that alone is too wide. Without the second
      // test, start would never move on and the outer loop would not end.
      if (w > max_text_w && end > start) break;
      ++end;
    }
    lines_.push_back(MakeTextLabel(renderer, font_, Utf8Span(chars, start, end), MESSAGE_TEXT));
    start = end;
    // A newline is skipped and not drawn, while a wrap leaves start on the character that did not
    // fit. "ab\ncd" gives the lines "ab" and "cd".
    if (start < chars.size() && chars[start] == U'\n') ++start;
  }
  title_label_ = MakeTextLabel(renderer, font_, title_, MESSAGE_TITLE_TEXT);
  ok_label_ = MakeTextLabel(renderer, font_, button_text_, MESSAGE_TEXT);

  int text_w = 0, text_h = 0;
  for (const TextLabel& l : lines_) {
    text_w = std::max(text_w, l.w);
    text_h += l.h;
  }
  const int title_h = Px(MESSAGE_TITLE_H, scale);
  const int button_w = Px(MESSAGE_BUTTON_W, scale);
  const int button_h = Px(MESSAGE_BUTTON_H, scale);
  const int body_h = std::max(icon, text_h);
  // The widest of the text row, the button, the title and the minimum wins. At scale 1 a text 420
  // wide gives 16 + 32 + 16 + 420 + 16 = 500.
  int box_w = std::max({pad + icon + pad + text_w + pad, button_w + 2 * pad, title_label_.w + 2 * pad,
                        Px(MESSAGE_MIN_W, scale)});
  box_w = std::min(box_w, std::max(view.output_w - 2, 1));
  const int box_h = title_h + pad + body_h + pad + button_h + pad;
  box_ = SDL_Rect{view.x + (view.w - box_w) / 2, view.y + (view.h - box_h) / 2, box_w, box_h};
  ok_ = SDL_Rect{box_.x + (box_w - button_w) / 2, box_.y + box_h - pad - button_h, button_w, button_h};
}

void SdlMessageBox::Draw(SDL_Renderer* renderer, const CanvasView& view, bool ok_down) {
  if (!open_ || font_ == nullptr) return;
  // The box grows with the canvas: a canvas 480 high shown 960 high gives scale 2. The limits keep
  // the text legible in a small window and the box moderate in a huge one.
  const float scale = std::clamp(static_cast<float>(view.h) / static_cast<float>(std::max(view.canvas_h, 1)), 0.75f, 4.0f);
  if (view.output_w != laid_out_w_ || view.output_h != laid_out_h_) {
    Layout(renderer, view, scale);
    laid_out_w_ = view.output_w;
    laid_out_h_ = view.output_h;
  }

  // Dim the canvas: the game waits for the player.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const SDL_Rect canvas_rect{view.x, view.y, view.w, view.h};
  FillRect(renderer, canvas_rect, SDL_Color{0, 0, 0, MESSAGE_DIM_ALPHA});
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);

  // These use the stored scale_ and not the one just computed, so that they match the labels and
  // rectangles Layout made.
  const int pad = Px(MESSAGE_PAD, scale_);
  const int title_h = Px(MESSAGE_TITLE_H, scale_);
  const int icon = Px(MESSAGE_ICON, scale_);
  FillRect(renderer, box_, MESSAGE_FACE);
  const SDL_Rect bar{box_.x, box_.y, box_.w, title_h};
  FillRect(renderer, bar, MESSAGE_TITLE_BAR);
  if (title_label_.texture != nullptr) {
    const SDL_Rect at{box_.x + pad / 2 + 2, box_.y + (title_h - title_label_.h) / 2, title_label_.w, title_label_.h};
    SDL_RenderCopy(renderer, title_label_.texture, nullptr, &at);
  }
  FrameRect(renderer, box_, MESSAGE_FRAME);

  int text_h = 0;
  for (const TextLabel& l : lines_) text_h += l.h;
  const int body_top = box_.y + title_h + pad;
  const int body_h = std::max(icon, text_h);
  const SDL_Rect icon_at{box_.x + pad, body_top + (body_h - icon) / 2, icon, icon};
  if (icon_ == MESSAGE_ICON_WARNING) {
    DrawWarningIcon(renderer, icon_at);
  } else {
    DrawInformationIcon(renderer, icon_at);
  }
  // The icon and the text block are each centred in the taller of the two, so a single line sits
  // level with the middle of the icon.
  int y = body_top + (body_h - text_h) / 2;
  for (const TextLabel& l : lines_) {
    if (l.texture != nullptr) {
      const SDL_Rect at{icon_at.x + icon + pad, y, l.w, l.h};
      SDL_RenderCopy(renderer, l.texture, nullptr, &at);
    }
    // The line's height counts even when it has no texture, as it did in text_h.
    y += l.h;
  }

  FillRect(renderer, ok_, ok_down ? MESSAGE_BUTTON_DOWN : MESSAGE_BUTTON);
  FrameRect(renderer, ok_, MESSAGE_FRAME);
  if (ok_label_.texture != nullptr) {
    // The pressed label moves one pixel right and down with the darker face.
    const int shift = ok_down ? 1 : 0;
    const SDL_Rect at{ok_.x + (ok_.w - ok_label_.w) / 2 + shift, ok_.y + (ok_.h - ok_label_.h) / 2 + shift,
                      ok_label_.w, ok_label_.h};
    SDL_RenderCopy(renderer, ok_label_.texture, nullptr, &at);
  }
}

bool SdlMessageBox::HitsOk(int px, int py) const {
  // The right and bottom edges are outside, so a button at x 100 and 88 wide takes 100 to 187. A
  // closed box is never hit.
  return open_ && px >= ok_.x && py >= ok_.y && px < ok_.x + ok_.w && py < ok_.y + ok_.h;
}
