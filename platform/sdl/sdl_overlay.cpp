/*
 * Paints overlay texts and shapes through an SDL renderer. Measure and Text both go through
 * LabelFor, which opens the fonts on first use and keeps each rendered text as a texture, so
 * measuring a text and then drawing it renders it once. Width asks the font alone and works
 * without a renderer. Shapes hold a Blending object while they draw. The two faces are resized as
 * styles ask, so SizeFont must run before each use of a font. Close must run while the renderer
 * whose textures the labels hold is alive.
 */
#include "platform/sdl/sdl_overlay.h"

#include <string>

#include "platform/loop/drawn_texts.h"
#include "platform/overlay/notice_texts.h"
#include "platform/overlay/overlay_layout.h"
#include "platform/sdl/sdl_shapes.h"
#include "platform/text/ui_texts.h"

namespace {

/// Labels kept at most; past this the cache starts afresh (a window resized again and again).
constexpr std::size_t OVERLAY_MAX_LABELS = 256;

constexpr SDL_Color Sdl(UiColour c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

/// The overlay blends over the frame; the renderer's other users expect no blending, so it is
/// set back after each shape.
class Blending {
 public:
  explicit Blending(SDL_Renderer* r) : r_(r) { SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND); }
  ~Blending() { SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE); }
  Blending(const Blending&) = delete;
  Blending& operator=(const Blending&) = delete;

 private:
  SDL_Renderer* r_;
};

}  // namespace

SdlOverlayPainter::~SdlOverlayPainter() { Close(); }

// Labels and remembered sizes go with the fonts because both are keyed by font pointer, and a font
// opened later could get the same address. Clearing fonts_tried_ lets the next use open the fonts
// again.
void SdlOverlayPainter::Close() {
  font_px_.clear();
  FreeLabels();
  for (TTF_Font** font : {&heading_font_, &text_font_}) {
    if (*font != nullptr) TTF_CloseFont(*font);
    *font = nullptr;
  }
  font_px_.clear();
  if (ttf_started_) TTF_Quit();
  ttf_started_ = false;
  fonts_tried_ = false;
}

void SdlOverlayPainter::RemakeTextures() { FreeLabels(); }

void SdlOverlayPainter::FreeLabels() {
  for (auto& [key, label] : labels_) FreeTextLabel(label);
  labels_.clear();
}

void SdlOverlayPainter::SizeFont(TTF_Font* font, int px) {
  const auto found = font_px_.find(font);
  // A font not yet in the map always gets its size set, whatever size it was opened with.
  if (found != font_px_.end() && found->second == px) return;
  TTF_SetFontSize(font, px);
  font_px_[font] = px;
}

int SdlOverlayPainter::Width(std::string_view text, const TextStyle& style) {
  // The result is not needed here: one face may be missing while the other works, so the chosen
  // font is tested itself.
  OpenFonts();
  TTF_Font* const font = style.face == UiFace::HEADING ? heading_font_ : text_font_;
  if (font == nullptr) return 0;
  SizeFont(font, style.px);
  int w = 0, h = 0;
  // The string_view need not end in a zero byte, so it is copied into a string for SDL_ttf. A text
  // that cannot be measured counts as 0 wide.
  if (TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0) w = 0;
  return w;
}

bool SdlOverlayPainter::CanDraw(const std::string& utf8) {
  OpenFonts();
  return text_font_ != nullptr && FontHasAll(text_font_, utf8);
}

bool SdlOverlayPainter::OpenFonts() {
  // One attempt only: after a failure the fonts are not searched for again at every call, until
  // Close resets the flag.
  if (fonts_tried_) return heading_font_ != nullptr && text_font_ != nullptr;
  fonts_tried_ = true;
  if (TTF_Init() != 0) return false;
  ttf_started_ = true;
  std::string path;
  heading_font_ = OpenFontWithAll(NOTICE_PAUSE_HEADING, OVERLAY_HEADING_PX, true, path);
  std::string all;
  // One string of all the texts makes the search ask for a single face that covers every character
  // in them.
  for (const std::string& text : UiDrawnTexts()) all += text;
  text_font_ = OpenFontWithAll(all, OVERLAY_HINT_PX, false, path);
  if (text_font_ == nullptr) {
    // A font without some of the help's characters still serves the notice.
    text_font_ = OpenFontWithAll(std::string(UiString(UiText::PAUSE_SUBHEADING, Language::ENGLISH)) +
                                     UiString(UiText::PAUSE_HINT, Language::ENGLISH),
                                 OVERLAY_HINT_PX, false, path);
  }
  return heading_font_ != nullptr && text_font_ != nullptr;
}

const TextLabel& SdlOverlayPainter::LabelFor(const std::string& text, const TextStyle& style) {
  static const TextLabel none;
  if (renderer_ == nullptr) return none;
  OpenFonts();
  TTF_Font* const font = style.face == UiFace::HEADING ? heading_font_ : text_font_;
  if (font == nullptr) return none;
  const SDL_Color colour = Sdl(style.colour);
  // The colour is part of the key since it is baked into the texture. Red 46, green 84, blue 148,
  // alpha 255 pack to 0x2E5494FF.
  const std::uint32_t rgba = (std::uint32_t{colour.r} << 24) | (std::uint32_t{colour.g} << 16) |
                             (std::uint32_t{colour.b} << 8) | colour.a;
  const LabelKey key{font, style.px, text, rgba};
  const auto found = labels_.find(key);
  if (found != labels_.end()) return found->second;
  // No caller holds a label past its next call, so the cache may start afresh here.
  if (labels_.size() >= OVERLAY_MAX_LABELS) FreeLabels();
  SizeFont(font, style.px);
  // Whatever MakeTextLabel gives is kept, even a label without a texture, so a text that fails is
  // not rendered anew each frame.
  return labels_.emplace(key, MakeTextLabel(renderer_, font, text, colour)).first->second;
}

UiRect SdlOverlayPainter::Measure(const std::string& text, const TextStyle& style) {
  const TextLabel& label = LabelFor(text, style);
  return UiRect{0, 0, label.w, label.h};
}

void SdlOverlayPainter::Text(const PlacedText& text) {
  const TextLabel& label = LabelFor(text.text, text.style);
  if (label.texture == nullptr) return;
  // The rectangle comes from the caller's layout, not from the label, so the texture is stretched
  // or squeezed to fit it. No Blending is needed: the draw blend mode does not govern texture
  // copies.
  const SDL_Rect at{text.at.x, text.at.y, text.at.w, text.at.h};
  // A text squeezed narrower than its label (the status line in a very small window) is smoothed.
  if (at.w != label.w || at.h != label.h) SDL_SetTextureScaleMode(label.texture, SDL_ScaleModeLinear);
  SDL_RenderCopy(renderer_, label.texture, nullptr, &at);
}

void SdlOverlayPainter::FillRect(const UiRect& r, UiColour colour) {
  if (renderer_ == nullptr || r.w <= 0 || r.h <= 0) return;
  // Lives to the end of the function, so blending is switched back only after the fill.
  const Blending blend(renderer_);
  const SDL_Rect rect{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
  SDL_RenderFillRect(renderer_, &rect);
}

void SdlOverlayPainter::RoundedRect(float x, float y, float w, float h, float radius, UiColour colour) {
  if (renderer_ == nullptr) return;
  const Blending blend(renderer_);
  FillRoundedRect(renderer_, x, y, w, h, radius, Sdl(colour));
}

void SdlOverlayPainter::Quad(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d, UiColour colour) {
  if (renderer_ == nullptr) return;
  const Blending blend(renderer_);
  const SDL_FPoint corners[4] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {d.x, d.y}};
  FillQuad(renderer_, corners, Sdl(colour));
}

void SdlOverlayPainter::Line(ShapePoint from, ShapePoint to, float width, UiColour colour) {
  if (renderer_ == nullptr) return;
  const Blending blend(renderer_);
  ThickLine(renderer_, from.x, from.y, to.x, to.y, width, Sdl(colour));
}

void SdlOverlayPainter::Arc(ShapePoint centre, float radius, float from, float to, float width, UiColour colour) {
  if (renderer_ == nullptr) return;
  const Blending blend(renderer_);
  ThickArc(renderer_, centre.x, centre.y, radius, from, to, width, Sdl(colour));
}
