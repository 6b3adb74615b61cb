#include "platform/sdl/sdl_overlay.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_shapes.h"
#include "platform/ui/drawn_texts.h"
#include "platform/ui/notice_texts.h"
#include "platform/ui/overlay_layout.h"
#include "platform/ui/ui_texts.h"

namespace {

/// The shared colours as SDL takes them.
constexpr SDL_Color Sdl(UiColour c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

/// Labels kept at most; past this the cache starts afresh (a window resized again and again).
constexpr std::size_t OVERLAY_MAX_LABELS = 256;
/// Widths kept at most: every piece the line breaker measured, at every size shown.
constexpr std::size_t OVERLAY_MAX_WIDTHS = 8192;

float Scaled(int units, float scale) { return static_cast<float>(units) * scale; }

SDL_Rect Sdl(const UiRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

/// A rounded panel with its rim, as the notices show.
void DrawPanel(SDL_Renderer* r, const UiRect& panel, float scale) {
  const float rim = Scaled(OVERLAY_RIM, scale);
  const float radius = Scaled(OVERLAY_PANEL_RADIUS, scale);
  FillRoundedRect(r, static_cast<float>(panel.x), static_cast<float>(panel.y), static_cast<float>(panel.w),
                  static_cast<float>(panel.h), radius, Sdl(OVERLAY_PANEL_RIM));
  FillRoundedRect(r, static_cast<float>(panel.x) + rim, static_cast<float>(panel.y) + rim,
                  static_cast<float>(panel.w) - 2 * rim, static_cast<float>(panel.h) - 2 * rim, radius - rim,
                  Sdl(OVERLAY_PANEL));
}

/// Black at `alpha` over `r`.
void Dim(SDL_Renderer* renderer, const UiRect& r, Uint8 alpha) {
  const SDL_Rect rect = Sdl(r);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, alpha);
  SDL_RenderFillRect(renderer, &rect);
}

/// The sound badge in the square `at`; nothing for none.
void DrawBadge(SDL_Renderer* renderer, const UiRect& at, SoundBadge badge) {
  if (badge == SoundBadge::NONE || at.w <= 0) return;
  DrawSpeakerBadge(renderer, static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w),
                   badge == SoundBadge::MUTED);
}

}  // namespace

SdlOverlay::~SdlOverlay() { Close(); }

void SdlOverlay::Close() {
  FreeLabels();
  for (TTF_Font** font : {&heading_font_, &text_font_}) {
    if (*font != nullptr) TTF_CloseFont(*font);
    *font = nullptr;
  }
  widths_.clear();
  font_px_.clear();
  if (ttf_started_) TTF_Quit();
  ttf_started_ = false;
  fonts_tried_ = false;
}

void SdlOverlay::RemakeTextures() { FreeLabels(); }

void SdlOverlay::FreeLabels() {
  for (auto& [key, label] : labels_) FreeTextLabel(label);
  labels_.clear();
}

void SdlOverlay::SizeFont(TTF_Font* font, int px) {
  const auto found = font_px_.find(font);
  if (found != font_px_.end() && found->second == px) return;
  TTF_SetFontSize(font, px);
  font_px_[font] = px;
}

int SdlOverlay::TextWidth(TTF_Font* font, int px, std::string_view text) {
  if (font == nullptr) return 0;
  std::string key(reinterpret_cast<const char*>(&font), sizeof font);
  key.append(reinterpret_cast<const char*>(&px), sizeof px);
  key.append(text);
  const auto found = widths_.find(key);
  if (found != widths_.end()) return found->second;
  if (widths_.size() >= OVERLAY_MAX_WIDTHS) widths_.clear();
  SizeFont(font, px);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0) w = 0;
  widths_.emplace(std::move(key), w);
  return w;
}

bool SdlOverlay::OpenFonts() {
  if (fonts_tried_) return heading_font_ != nullptr && text_font_ != nullptr;
  fonts_tried_ = true;
  if (TTF_Init() != 0) return false;
  ttf_started_ = true;
  std::string path;
  heading_font_ = OpenFontWithAll(NOTICE_PAUSE_HEADING, OVERLAY_HEADING_PX, true, path);
  std::string all;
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

void SdlOverlay::TrimLabels() {
  if (labels_.size() >= OVERLAY_MAX_LABELS) FreeLabels();
}

const TextLabel& SdlOverlay::Label(SDL_Renderer* renderer, TTF_Font* font, int px, const std::string& text,
                                   SDL_Color colour, int wrap_px) {
  static const TextLabel none;
  if (font == nullptr) return none;
  const std::uint32_t rgba = (std::uint32_t{colour.r} << 24) | (std::uint32_t{colour.g} << 16) |
                             (std::uint32_t{colour.b} << 8) | colour.a;
  const LabelKey key{font, px, text, rgba, wrap_px};
  const auto found = labels_.find(key);
  if (found != labels_.end()) return found->second;
  SizeFont(font, px);
  return labels_.emplace(key, MakeWrappedTextLabel(renderer, font, text, colour, wrap_px)).first->second;
}

/// Measures with the overlay's labels (made once, kept for the draw that follows).
class SdlOverlay::Measurer final : public TextMeasure {
 public:
  Measurer(SdlOverlay& overlay, SDL_Renderer* renderer) : overlay_(overlay), renderer_(renderer) {}
  UiRect Measure(const std::string& text, const TextStyle& style) override {
    const TextLabel& label = overlay_.LabelFor(renderer_, text, style);
    return UiRect{0, 0, label.w, label.h};
  }
  int Width(std::string_view text, const TextStyle& style) override {
    return overlay_.TextWidth(style.face == UiFace::HEADING ? overlay_.heading_font_ : overlay_.text_font_, style.px, text);
  }

 private:
  SdlOverlay& overlay_;
  SDL_Renderer* renderer_;
};

const TextLabel& SdlOverlay::LabelFor(SDL_Renderer* renderer, const std::string& text, const TextStyle& style) {
  return Label(renderer, style.face == UiFace::HEADING ? heading_font_ : text_font_, style.px, text, Sdl(style.colour),
               style.wrap_w);
}

void SdlOverlay::DrawTexts(SDL_Renderer* renderer, const std::vector<PlacedText>& texts) {
  for (const PlacedText& t : texts) {
    const TextLabel& label = LabelFor(renderer, t.text, t.style);
    if (label.texture == nullptr) continue;
    const SDL_Rect at = Sdl(t.at);
    // A text squeezed narrower than its label (the status line in a very small window) is smoothed.
    if (at.w != label.w || at.h != label.h) SDL_SetTextureScaleMode(label.texture, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer, label.texture, nullptr, &at);
  }
}

void SdlOverlay::DrawPause(SDL_Renderer* renderer, const CanvasView& view) {
  if (renderer == nullptr) return;
  OpenFonts();
  TrimLabels();
  Measurer measure(*this, renderer);
  const PauseLayout layout = LayOutPause(view, measure);
  panel_ = Sdl(layout.panel);
  if (layout.panel.w <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  Dim(renderer, layout.dim, OVERLAY_DIM_ALPHA);
  DrawPanel(renderer, layout.panel, layout.scale);
  for (const UiRect& bar : layout.bars) {
    FillRoundedRect(renderer, static_cast<float>(bar.x), static_cast<float>(bar.y), static_cast<float>(bar.w),
                    static_cast<float>(bar.h), static_cast<float>(bar.w) / 3, Sdl(OVERLAY_WHITE));
  }
  DrawTexts(renderer, layout.texts);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}

void SdlOverlay::DrawStatusLine(SDL_Renderer* renderer, const CanvasView& view, const std::vector<StatusItem>& items,
                                const std::string& hint, SoundBadge badge) {
  strip_ = SDL_Rect{};
  if (renderer == nullptr) return;
  OpenFonts();
  TrimLabels();
  Measurer measure(*this, renderer);
  const StatusLayout layout = LayOutStatusLine(view, items, hint, badge != SoundBadge::NONE, measure);
  strip_ = Sdl(layout.strip);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  if (layout.strip.h > 0) Dim(renderer, layout.strip, OVERLAY_STRIP_ALPHA);
  DrawTexts(renderer, layout.texts);
  DrawBadge(renderer, layout.badge, badge);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}

void SdlOverlay::DrawTitleStrip(SDL_Renderer* renderer, const CanvasView& view, SoundBadge badge, bool help_label) {
  if (renderer == nullptr) return;
  OpenFonts();
  TrimLabels();
  Measurer measure(*this, renderer);
  const TitleStripLayout layout = LayOutTitleStrip(view, help_label, badge != SoundBadge::NONE, measure);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  if (layout.plate.w > 0) {
    const float h = static_cast<float>(layout.plate.h);
    FillRoundedRect(renderer, static_cast<float>(layout.plate.x), static_cast<float>(layout.plate.y),
                    static_cast<float>(layout.plate.w), h, h / 3, SDL_Color{0, 0, 0, OVERLAY_STRIP_ALPHA});
  }
  DrawTexts(renderer, layout.texts);
  DrawBadge(renderer, layout.badge, badge);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}

void SdlOverlay::DrawHelp(SDL_Renderer* renderer, const CanvasView& view, const std::vector<HelpLine>& lines) {
  help_ = SDL_Rect{};
  if (renderer == nullptr) return;
  OpenFonts();
  TrimLabels();
  Measurer measure(*this, renderer);
  const HelpLayout layout = LayOutHelp(view, lines, measure);
  help_ = Sdl(layout.panel);
  if (layout.panel.w <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  Dim(renderer, layout.dim, OVERLAY_HELP_DIM_ALPHA);
  DrawPanel(renderer, layout.panel, layout.scale);
  DrawTexts(renderer, layout.texts);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}
