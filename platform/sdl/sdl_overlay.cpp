#include "platform/sdl/sdl_overlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_shapes.h"
#include "platform/ui/drawn_texts.h"
#include "platform/ui/notice_texts.h"

namespace {

/// Sizes at scale 1 (the canvas shown 640 pixels high), pixels.
constexpr int OVERLAY_HEADING_PX = 40;
constexpr int OVERLAY_SUBHEADING_PX = 17;
constexpr int OVERLAY_HINT_PX = 15;
constexpr int OVERLAY_PANEL_W = 300;
constexpr int OVERLAY_PANEL_RADIUS = 18;
constexpr int OVERLAY_PANEL_PAD = 24;
constexpr int OVERLAY_RIM = 2;
/// The pause sign: two bars, each this wide and tall, this far apart.
constexpr int OVERLAY_BAR_W = 9;
constexpr int OVERLAY_BAR_H = 34;
constexpr int OVERLAY_BAR_GAP = 8;
constexpr int OVERLAY_SIGN_GAP = 16;  ///< between the sign and the heading
constexpr int OVERLAY_LINE_GAP = 6;   ///< between the heading and the line under it
constexpr int OVERLAY_HINT_GAP = 18;  ///< above the hint

/// Alpha of the black laid over a paused canvas.
constexpr Uint8 OVERLAY_DIM_ALPHA = 120;
constexpr SDL_Color OVERLAY_PANEL{26, 34, 50, 255};
constexpr SDL_Color OVERLAY_PANEL_RIM{128, 150, 186, 255};
constexpr SDL_Color OVERLAY_WHITE{255, 255, 255, 255};
constexpr SDL_Color OVERLAY_SUBHEADING_COLOUR{168, 198, 236, 255};
constexpr SDL_Color OVERLAY_HINT_COLOUR{196, 200, 208, 255};
/// The status line: a black strip of this alpha, its texts in these colours.
constexpr Uint8 OVERLAY_STRIP_ALPHA = 150;
constexpr SDL_Color OVERLAY_STATUS_TEXT{236, 240, 246, 255};
constexpr SDL_Color OVERLAY_STATUS_WARNING{255, 128, 64, 255};
constexpr SDL_Color OVERLAY_STATUS_HINT{255, 226, 120, 255};
/// Least gap between two texts of the status line, output pixels, however small the window.
constexpr int OVERLAY_STATUS_MIN_GAP = 6;
/// The help panel: its colours, and the least text size in output pixels.
constexpr Uint8 OVERLAY_HELP_DIM_ALPHA = 160;
constexpr SDL_Color OVERLAY_HELP_TITLE{255, 255, 255, 255};
constexpr SDL_Color OVERLAY_HELP_SECTION{255, 214, 110, 255};
constexpr SDL_Color OVERLAY_HELP_TEXT{222, 228, 238, 255};
constexpr SDL_Color OVERLAY_HELP_KEY{168, 210, 255, 255};
constexpr SDL_Color OVERLAY_HELP_FOOTER{170, 178, 192, 255};
constexpr int OVERLAY_HELP_MIN_PX = 8;
/// Space kept between the help panel and the window's edge, output pixels.
constexpr int OVERLAY_HELP_MARGIN = 6;

/// Labels kept at most; past this the cache starts afresh (a window resized again and again).
constexpr std::size_t OVERLAY_MAX_LABELS = 256;

float Scaled(int units, float scale) { return static_cast<float>(units) * scale; }
int Px(int units, float scale) { return std::max(1, static_cast<int>(std::lround(Scaled(units, scale)))); }

/// The canvas's scale in the window: output pixels per canvas pixel.
float ViewScale(const CanvasView& view) {
  return static_cast<float>(view.h) / static_cast<float>(std::max(view.canvas_h, 1));
}

/// Text size for `units` at `scale`, never below `least` pixels.
int TextPx(int units, float scale, int least) { return std::max(least, Px(units, scale)); }

/// The label with its top-left at (x, y), its own size; nothing for an empty label.
void CopyLabel(SDL_Renderer* r, const TextLabel& label, int x, int y) {
  if (label.texture == nullptr) return;
  const SDL_Rect at{x, y, label.w, label.h};
  SDL_RenderCopy(r, label.texture, nullptr, &at);
}

/// The label squeezed to `w` by `h` at (x, y): a text a little too wide for a small window.
void CopyLabelScaled(SDL_Renderer* r, const TextLabel& label, int x, int y, int w, int h) {
  if (label.texture == nullptr) return;
  const SDL_Rect at{x, y, w, h};
  SDL_SetTextureScaleMode(label.texture, SDL_ScaleModeLinear);
  SDL_RenderCopy(r, label.texture, nullptr, &at);
}

/// A rounded panel with its rim, as the notices show.
void DrawPanel(SDL_Renderer* r, const SDL_Rect& panel, float scale) {
  const float rim = Scaled(OVERLAY_RIM, scale);
  const float radius = Scaled(OVERLAY_PANEL_RADIUS, scale);
  FillRoundedRect(r, static_cast<float>(panel.x), static_cast<float>(panel.y), static_cast<float>(panel.w),
                  static_cast<float>(panel.h), radius, OVERLAY_PANEL_RIM);
  FillRoundedRect(r, static_cast<float>(panel.x) + rim, static_cast<float>(panel.y) + rim,
                  static_cast<float>(panel.w) - 2 * rim, static_cast<float>(panel.h) - 2 * rim, radius - rim,
                  OVERLAY_PANEL);
}

/// The pause sign with its top-left corner at (x, y).
void DrawPauseSign(SDL_Renderer* r, float x, float y, float scale) {
  const float w = Scaled(OVERLAY_BAR_W, scale), h = Scaled(OVERLAY_BAR_H, scale);
  const float gap = Scaled(OVERLAY_BAR_GAP, scale);
  const float round = w / 3;
  FillRoundedRect(r, x, y, w, h, round, OVERLAY_WHITE);
  FillRoundedRect(r, x + w + gap, y, w, h, round, OVERLAY_WHITE);
}

}  // namespace

SdlOverlay::~SdlOverlay() { Close(); }

void SdlOverlay::Close() {
  FreeLabels();
  for (TTF_Font** font : {&heading_font_, &text_font_}) {
    if (*font != nullptr) TTF_CloseFont(*font);
    *font = nullptr;
  }
  if (ttf_started_) TTF_Quit();
  ttf_started_ = false;
  fonts_tried_ = false;
}

void SdlOverlay::RemakeTextures() { FreeLabels(); }

void SdlOverlay::FreeLabels() {
  for (auto& [key, label] : labels_) FreeTextLabel(label);
  labels_.clear();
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
    text_font_ = OpenFontWithAll(std::string(NOTICE_PAUSE_SUBHEADING) + NOTICE_PAUSE_HINT, OVERLAY_HINT_PX, false, path);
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
  TTF_SetFontSize(font, px);
  return labels_.emplace(key, MakeWrappedTextLabel(renderer, font, text, colour, wrap_px)).first->second;
}

void SdlOverlay::DrawPause(SDL_Renderer* renderer, const CanvasView& view) {
  if (renderer == nullptr || view.w <= 0 || view.h <= 0) return;
  const float scale =
      std::clamp(static_cast<float>(view.h) / static_cast<float>(std::max(view.canvas_h, 1)), 0.5f, 4.0f);
  OpenFonts();
  TrimLabels();
  const TextLabel& heading =
      Label(renderer, heading_font_, Px(OVERLAY_HEADING_PX, scale), NOTICE_PAUSE_HEADING, OVERLAY_WHITE);
  const TextLabel& subheading = Label(renderer, text_font_, Px(OVERLAY_SUBHEADING_PX, scale),
                                       NOTICE_PAUSE_SUBHEADING, OVERLAY_SUBHEADING_COLOUR);
  const TextLabel& hint =
      Label(renderer, text_font_, Px(OVERLAY_HINT_PX, scale), NOTICE_PAUSE_HINT, OVERLAY_HINT_COLOUR);

  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const SDL_Rect canvas_rect{view.x, view.y, view.w, view.h};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, OVERLAY_DIM_ALPHA);
  SDL_RenderFillRect(renderer, &canvas_rect);

  // The heading row is the sign beside "暂停"; the line under it and the hint are centred below.
  const int sign_w = Px(2 * OVERLAY_BAR_W + OVERLAY_BAR_GAP, scale);
  const int sign_h = Px(OVERLAY_BAR_H, scale);
  const int row_w = sign_w + Px(OVERLAY_SIGN_GAP, scale) + heading.w;
  const int row_h = std::max(sign_h, heading.h);
  const int pad = Px(OVERLAY_PANEL_PAD, scale);
  const int content_h = row_h + Px(OVERLAY_LINE_GAP, scale) + subheading.h + Px(OVERLAY_HINT_GAP, scale) + hint.h;
  const int panel_w = std::max({Px(OVERLAY_PANEL_W, scale), row_w + 2 * pad, hint.w + 2 * pad});
  const int panel_h = content_h + 2 * pad;
  panel_ = SDL_Rect{view.x + (view.w - panel_w) / 2, view.y + (view.h - panel_h) / 2, panel_w, panel_h};

  DrawPanel(renderer, panel_, scale);

  int y = panel_.y + pad;
  const int row_x = panel_.x + (panel_.w - row_w) / 2;
  DrawPauseSign(renderer, static_cast<float>(row_x), static_cast<float>(y + (row_h - sign_h) / 2), scale);
  CopyLabel(renderer, heading, row_x + sign_w + Px(OVERLAY_SIGN_GAP, scale), y + (row_h - heading.h) / 2);
  y += row_h + Px(OVERLAY_LINE_GAP, scale);
  CopyLabel(renderer, subheading, panel_.x + (panel_.w - subheading.w) / 2, y);
  y += subheading.h + Px(OVERLAY_HINT_GAP, scale);
  CopyLabel(renderer, hint, panel_.x + (panel_.w - hint.w) / 2, y);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}


void SdlOverlay::DrawStatusLine(SDL_Renderer* renderer, const CanvasView& view, const std::vector<StatusItem>& items,
                                const std::string& hint, SoundBadge badge) {
  strip_ = SDL_Rect{};
  if (renderer == nullptr || view.w <= 0 || view.h <= 0) return;
  OpenFonts();
  TrimLabels();
  const float scale = ViewScale(view);
  const int px = TextPx(STATUS_TEXT_PX, scale, STATUS_MIN_TEXT_PX);
  std::vector<const TextLabel*> labels;
  if (!hint.empty()) {
    labels.push_back(&Label(renderer, text_font_, px, hint, OVERLAY_STATUS_HINT));
  } else {
    for (const StatusItem& item : items) {
      labels.push_back(&Label(renderer, text_font_, px, item.text,
                              item.warning ? OVERLAY_STATUS_WARNING : OVERLAY_STATUS_TEXT));
    }
  }
  // As tall as the top row of cells, or as the text where the canvas is shown small.
  int strip_h = Px(STATUS_LINE_H, scale);
  for (const TextLabel* label : labels) strip_h = std::max(strip_h, label->h);
  const int inset = Px(1, scale);
  const int badge_size = badge == SoundBadge::NONE ? 0 : strip_h - 2 * inset;

  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  if (!labels.empty()) {
    strip_ = SDL_Rect{view.x, view.y, view.w, strip_h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, OVERLAY_STRIP_ALPHA);
    SDL_RenderFillRect(renderer, &strip_);
    int total = 0;
    for (const TextLabel* label : labels) total += label->w;
    const int n = static_cast<int>(labels.size());
    const int room = view.w - (badge_size > 0 ? badge_size + inset : 0);
    int gap = Px(STATUS_GAP, scale);
    if (total + gap * (n + 1) > room) gap = std::max(OVERLAY_STATUS_MIN_GAP, (room - total) / (n + 1));
    // Still too wide (a very small window): every text a little narrower.
    const float squeeze =
        total + gap * (n + 1) > room ? std::max(0.1f, static_cast<float>(room - gap * (n + 1)) / static_cast<float>(total))
                                     : 1.0f;
    int x = view.x + gap;
    for (const TextLabel* label : labels) {
      const int w = static_cast<int>(static_cast<float>(label->w) * squeeze);
      const int h = static_cast<int>(static_cast<float>(label->h) * squeeze);
      const int y = view.y + (strip_h - h) / 2;
      if (squeeze < 1.0f) {
        CopyLabelScaled(renderer, *label, x, y, w, h);
      } else {
        CopyLabel(renderer, *label, x, y);
      }
      x += w + gap;
    }
  }
  if (badge_size > 0) {
    const float size = static_cast<float>(badge_size);
    DrawSpeakerBadge(renderer, static_cast<float>(view.x + view.w - inset) - size, static_cast<float>(view.y + inset),
                     size, badge == SoundBadge::MUTED);
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}

void SdlOverlay::DrawTitleStrip(SDL_Renderer* renderer, const CanvasView& view, SoundBadge badge, bool help_label) {
  if (renderer == nullptr || view.w <= 0 || view.h <= 0) return;
  OpenFonts();
  TrimLabels();
  const float scale = ViewScale(view);
  const TextLabel& label =
      Label(renderer, text_font_, TextPx(NOTICE_STRIP_TEXT_PX, scale, STATUS_MIN_TEXT_PX), NOTICE_TITLE_HELP, OVERLAY_WHITE);
  const float centre = static_cast<float>(view.x) + Scaled(NOTICE_STRIP_CENTRE_X, scale);
  const int top = view.y + Px(NOTICE_STRIP_LABEL_TOP, scale);
  const int pad = Px(3, scale);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  int bottom = top;
  if (help_label && label.texture != nullptr) {
    const float w = static_cast<float>(label.w + 2 * pad), h = static_cast<float>(label.h);
    FillRoundedRect(renderer, centre - w / 2, static_cast<float>(top), w, h, h / 3, SDL_Color{0, 0, 0, OVERLAY_STRIP_ALPHA});
    CopyLabel(renderer, label, static_cast<int>(std::lround(centre)) - label.w / 2, top);
    bottom = top + label.h;
  }
  if (badge != SoundBadge::NONE) {
    const float size = Scaled(NOTICE_STRIP_BADGE, scale);
    const int badge_top = std::max(view.y + Px(NOTICE_STRIP_BADGE_TOP, scale), bottom + pad);
    DrawSpeakerBadge(renderer, centre - size / 2, static_cast<float>(badge_top), size, badge == SoundBadge::MUTED);
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}

void SdlOverlay::DrawHelp(SDL_Renderer* renderer, const CanvasView& view, const std::vector<HelpLine>& lines) {
  help_ = SDL_Rect{};
  if (renderer == nullptr || view.output_w <= 0 || view.output_h <= 0) return;
  OpenFonts();
  TrimLabels();
  struct Placed {
    const TextLabel* label;
    int x, y;  ///< from the panel's top-left corner
  };
  const int room_w = view.output_w - 2 * OVERLAY_HELP_MARGIN;
  const int room_h = view.output_h - 2 * OVERLAY_HELP_MARGIN;
  std::vector<Placed> placed;
  int panel_w = 0, panel_h = 0;
  // Lays the lines out at scale `s` into `placed`, panel_w and panel_h.
  auto lay_out = [&](float s) {
    placed.clear();
    panel_w = std::min(room_w, Px(HELP_PANEL_W, s));
    const int pad = Px(HELP_PANEL_PAD, s);
    const int content_w = std::max(1, panel_w - 2 * pad);
    const int text_px = TextPx(HELP_TEXT_PX, s, OVERLAY_HELP_MIN_PX);
    const int column_gap = Px(HELP_COLUMN_GAP, s);
    // The first column of the pairs: as wide as its widest text that is not too wide.
    int column = 0;
    for (const HelpLine& line : lines) {
      if (line.kind != HelpLineKind::PAIR) continue;
      const int w = Label(renderer, text_font_, text_px, line.left, OVERLAY_HELP_KEY).w;
      if (w <= Px(HELP_COLUMN_MAX, s)) column = std::max(column, w);
    }
    column = std::min(column, content_w / 2);
    int y = pad;
    for (const HelpLine& line : lines) {
      switch (line.kind) {
        case HelpLineKind::TITLE: {
          const TextLabel& l =
              Label(renderer, heading_font_, TextPx(HELP_TITLE_PX, s, OVERLAY_HELP_MIN_PX + 2), line.left, OVERLAY_HELP_TITLE);
          placed.push_back({&l, (panel_w - l.w) / 2, y});
          y += l.h;
          break;
        }
        case HelpLineKind::SECTION: {
          y += Px(HELP_SECTION_GAP, s);
          const TextLabel& l = Label(renderer, text_font_, TextPx(HELP_SECTION_PX, s, OVERLAY_HELP_MIN_PX + 1),
                                     line.left, OVERLAY_HELP_SECTION);
          placed.push_back({&l, pad, y});
          y += l.h;
          break;
        }
        case HelpLineKind::TEXT: {
          const TextLabel& l = Label(renderer, text_font_, text_px, line.left, OVERLAY_HELP_TEXT, content_w);
          placed.push_back({&l, pad, y});
          y += l.h;
          break;
        }
        case HelpLineKind::PAIR: {
          const TextLabel& left = Label(renderer, text_font_, text_px, line.left, OVERLAY_HELP_KEY);
          const int right_w = std::max(1, content_w - column - column_gap);
          const TextLabel& right = Label(renderer, text_font_, text_px, line.right, OVERLAY_HELP_TEXT, right_w);
          placed.push_back({&left, pad, y});
          if (left.w > column) y += left.h;  // too wide for the column: its meaning goes below
          placed.push_back({&right, pad + column + column_gap, y});
          y += std::max(right.h, left.w > column ? 0 : left.h);
          break;
        }
        case HelpLineKind::FOOTER: {
          y += Px(HELP_SECTION_GAP, s);
          const TextLabel& l = Label(renderer, text_font_, text_px, line.left, OVERLAY_HELP_FOOTER, content_w);
          placed.push_back({&l, (panel_w - l.w) / 2, y});
          y += l.h;
          break;
        }
      }
    }
    panel_h = y + pad;
  };
  const float scale = ViewScale(view);
  lay_out(scale);
  if (panel_h > room_h) lay_out(scale * static_cast<float>(room_h) / static_cast<float>(panel_h));

  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const SDL_Rect canvas_rect{view.x, view.y, view.w, view.h};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, OVERLAY_HELP_DIM_ALPHA);
  SDL_RenderFillRect(renderer, &canvas_rect);
  // Centred on the canvas, kept inside the window.
  const int x = std::clamp(view.x + (view.w - panel_w) / 2, OVERLAY_HELP_MARGIN,
                           std::max(OVERLAY_HELP_MARGIN, view.output_w - OVERLAY_HELP_MARGIN - panel_w));
  const int y = std::clamp(view.y + (view.h - panel_h) / 2, OVERLAY_HELP_MARGIN,
                           std::max(OVERLAY_HELP_MARGIN, view.output_h - OVERLAY_HELP_MARGIN - panel_h));
  help_ = SDL_Rect{x, y, panel_w, panel_h};
  DrawPanel(renderer, help_, std::clamp(scale, 0.5f, 4.0f));
  for (const Placed& p : placed) CopyLabel(renderer, *p.label, x + p.x, y + p.y);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}
