#include "platform/sdl/sdl_overlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/sdl/sdl_font.h"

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

/// The sound badge: a square this big, this far in from the canvas's corner.
constexpr int OVERLAY_BADGE = 30;
constexpr int OVERLAY_BADGE_MARGIN = 8;
constexpr int OVERLAY_BADGE_RADIUS = 7;

/// Alpha of the black laid over a paused canvas.
constexpr Uint8 OVERLAY_DIM_ALPHA = 120;
constexpr SDL_Color OVERLAY_PANEL{26, 34, 50, 255};
constexpr SDL_Color OVERLAY_PANEL_RIM{128, 150, 186, 255};
constexpr SDL_Color OVERLAY_WHITE{255, 255, 255, 255};
constexpr SDL_Color OVERLAY_SUBHEADING_COLOUR{168, 198, 236, 255};
constexpr SDL_Color OVERLAY_HINT_COLOUR{196, 200, 208, 255};
constexpr SDL_Color OVERLAY_BADGE_FACE{0, 0, 0, 180};
constexpr SDL_Color OVERLAY_CROSS{238, 64, 54, 255};

/// Segments of a quarter circle: enough to look round at four times the size.
constexpr int OVERLAY_ARC_SEGMENTS = 8;

float Scaled(int units, float scale) { return static_cast<float>(units) * scale; }
int Px(int units, float scale) { return std::max(1, static_cast<int>(std::lround(Scaled(units, scale)))); }

SDL_Vertex Vertex(float x, float y, SDL_Color c) { return SDL_Vertex{SDL_FPoint{x, y}, c, SDL_FPoint{0, 0}}; }

/// A filled rectangle with rounded corners, as a fan of triangles around its centre.
void FillRoundedRect(SDL_Renderer* r, float x, float y, float w, float h, float radius, SDL_Color c) {
  radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  std::vector<SDL_Vertex> v;
  v.push_back(Vertex(x + w / 2, y + h / 2, c));
  // Corners clockwise from the top-right one, each a quarter turn of its own circle.
  const float centres[4][2] = {
      {x + w - radius, y + radius}, {x + w - radius, y + h - radius}, {x + radius, y + h - radius}, {x + radius, y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s <= OVERLAY_ARC_SEGMENTS; ++s) {
      const float a = std::numbers::pi_v<float> / 2 * (static_cast<float>(corner) - 1.0f +
                                                       static_cast<float>(s) / OVERLAY_ARC_SEGMENTS);
      v.push_back(Vertex(centres[corner][0] + radius * std::cos(a), centres[corner][1] + radius * std::sin(a), c));
    }
  }
  std::vector<int> indices;
  const int rim = static_cast<int>(v.size()) - 1;
  for (int i = 1; i <= rim; ++i) {
    indices.push_back(0);
    indices.push_back(i);
    indices.push_back(i == rim ? 1 : i + 1);
  }
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), indices.data(), static_cast<int>(indices.size()));
}

/// A straight stroke `width` wide from (x0, y0) to (x1, y1).
void ThickLine(SDL_Renderer* r, float x0, float y0, float x1, float y1, float width, SDL_Color c) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0) return;
  const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  const SDL_Vertex v[4] = {Vertex(x0 + nx, y0 + ny, c), Vertex(x1 + nx, y1 + ny, c), Vertex(x1 - nx, y1 - ny, c),
                           Vertex(x0 - nx, y0 - ny, c)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, nullptr, v, 4, indices, 6);
}

/// An arc `width` wide of radius `radius` around (cx, cy), from `from` to `to` radians (0 points
/// right, angles grow clockwise on the screen).
void ThickArc(SDL_Renderer* r, float cx, float cy, float radius, float from, float to, float width, SDL_Color c) {
  constexpr int SEGMENTS = 10;
  std::vector<SDL_Vertex> v;
  std::vector<int> indices;
  for (int s = 0; s <= SEGMENTS; ++s) {
    const float a = from + (to - from) * static_cast<float>(s) / SEGMENTS;
    v.push_back(Vertex(cx + (radius - width / 2) * std::cos(a), cy + (radius - width / 2) * std::sin(a), c));
    v.push_back(Vertex(cx + (radius + width / 2) * std::cos(a), cy + (radius + width / 2) * std::sin(a), c));
    if (s > 0) {
      const int i = 2 * s;
      for (const int k : {i - 2, i - 1, i + 1, i - 2, i + 1, i}) indices.push_back(k);
    }
  }
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), indices.data(), static_cast<int>(indices.size()));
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
  for (TextLabel* l : {&heading_, &subheading_, &hint_}) FreeTextLabel(*l);
  laid_out_scale_ = -1.0f;
}

bool SdlOverlay::OpenFonts() {
  if (fonts_tried_) return heading_font_ != nullptr && text_font_ != nullptr;
  fonts_tried_ = true;
  if (TTF_Init() != 0) return false;
  ttf_started_ = true;
  std::string path;
  heading_font_ = OpenFontWithAll(OVERLAY_HEADING, OVERLAY_HEADING_PX, true, path);
  text_font_ = OpenFontWithAll(std::string(OVERLAY_SUBHEADING) + OVERLAY_HINT, OVERLAY_HINT_PX, false, path);
  return heading_font_ != nullptr && text_font_ != nullptr;
}

void SdlOverlay::Layout(SDL_Renderer* renderer, float scale) {
  FreeLabels();
  laid_out_scale_ = scale;
  if (!OpenFonts()) return;
  TTF_SetFontSize(heading_font_, Px(OVERLAY_HEADING_PX, scale));
  heading_ = MakeTextLabel(renderer, heading_font_, OVERLAY_HEADING, OVERLAY_WHITE);
  TTF_SetFontSize(text_font_, Px(OVERLAY_SUBHEADING_PX, scale));
  subheading_ = MakeTextLabel(renderer, text_font_, OVERLAY_SUBHEADING, OVERLAY_SUBHEADING_COLOUR);
  TTF_SetFontSize(text_font_, Px(OVERLAY_HINT_PX, scale));
  hint_ = MakeTextLabel(renderer, text_font_, OVERLAY_HINT, OVERLAY_HINT_COLOUR);
}

void SdlOverlay::DrawPause(SDL_Renderer* renderer, const CanvasView& view) {
  if (renderer == nullptr || view.w <= 0 || view.h <= 0) return;
  const float scale =
      std::clamp(static_cast<float>(view.h) / static_cast<float>(std::max(view.canvas_h, 1)), 0.5f, 4.0f);
  if (scale != laid_out_scale_) Layout(renderer, scale);

  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const SDL_Rect canvas_rect{view.x, view.y, view.w, view.h};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, OVERLAY_DIM_ALPHA);
  SDL_RenderFillRect(renderer, &canvas_rect);

  // The heading row is the sign beside "暂停"; the line under it and the hint are centred below.
  const int sign_w = Px(2 * OVERLAY_BAR_W + OVERLAY_BAR_GAP, scale);
  const int sign_h = Px(OVERLAY_BAR_H, scale);
  const int row_w = sign_w + Px(OVERLAY_SIGN_GAP, scale) + heading_.w;
  const int row_h = std::max(sign_h, heading_.h);
  const int pad = Px(OVERLAY_PANEL_PAD, scale);
  const int content_h = row_h + Px(OVERLAY_LINE_GAP, scale) + subheading_.h + Px(OVERLAY_HINT_GAP, scale) + hint_.h;
  const int panel_w = std::max({Px(OVERLAY_PANEL_W, scale), row_w + 2 * pad, hint_.w + 2 * pad});
  const int panel_h = content_h + 2 * pad;
  panel_ = SDL_Rect{view.x + (view.w - panel_w) / 2, view.y + (view.h - panel_h) / 2, panel_w, panel_h};

  const float rim = Scaled(OVERLAY_RIM, scale);
  const float radius = Scaled(OVERLAY_PANEL_RADIUS, scale);
  FillRoundedRect(renderer, static_cast<float>(panel_.x), static_cast<float>(panel_.y), static_cast<float>(panel_.w),
                  static_cast<float>(panel_.h), radius, OVERLAY_PANEL_RIM);
  FillRoundedRect(renderer, static_cast<float>(panel_.x) + rim, static_cast<float>(panel_.y) + rim,
                  static_cast<float>(panel_.w) - 2 * rim, static_cast<float>(panel_.h) - 2 * rim, radius - rim,
                  OVERLAY_PANEL);

  int y = panel_.y + pad;
  const int row_x = panel_.x + (panel_.w - row_w) / 2;
  DrawPauseSign(renderer, static_cast<float>(row_x), static_cast<float>(y + (row_h - sign_h) / 2), scale);
  auto copy = [renderer](const TextLabel& label, int x, int at_y) {
    if (label.texture == nullptr) return;
    const SDL_Rect at{x, at_y, label.w, label.h};
    SDL_RenderCopy(renderer, label.texture, nullptr, &at);
  };
  copy(heading_, row_x + sign_w + Px(OVERLAY_SIGN_GAP, scale), y + (row_h - heading_.h) / 2);
  y += row_h + Px(OVERLAY_LINE_GAP, scale);
  copy(subheading_, panel_.x + (panel_.w - subheading_.w) / 2, y);
  y += subheading_.h + Px(OVERLAY_HINT_GAP, scale);
  copy(hint_, panel_.x + (panel_.w - hint_.w) / 2, y);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}

void SdlOverlay::DrawSoundBadge(SDL_Renderer* renderer, const CanvasView& view, bool muted) {
  if (renderer == nullptr || view.w <= 0 || view.h <= 0) return;
  const float s =
      std::clamp(static_cast<float>(view.h) / static_cast<float>(std::max(view.canvas_h, 1)), 0.5f, 4.0f);
  const float size = Scaled(OVERLAY_BADGE, s);
  const float x = static_cast<float>(view.x + view.w) - Scaled(OVERLAY_BADGE_MARGIN, s) - size;
  const float y = static_cast<float>(view.y) + Scaled(OVERLAY_BADGE_MARGIN, s);
  auto px = [x, s](float u) { return x + u * s; };
  auto py = [y, s](float u) { return y + u * s; };

  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  FillRoundedRect(renderer, x, y, size, size, Scaled(OVERLAY_BADGE_RADIUS, s), OVERLAY_BADGE_FACE);
  // The speaker, in badge units (30 by 30): a box and its cone opening to the right.
  const SDL_Vertex speaker[6] = {Vertex(px(6), py(12), OVERLAY_WHITE),  Vertex(px(11), py(12), OVERLAY_WHITE),
                                 Vertex(px(17), py(6), OVERLAY_WHITE),  Vertex(px(17), py(24), OVERLAY_WHITE),
                                 Vertex(px(11), py(18), OVERLAY_WHITE), Vertex(px(6), py(18), OVERLAY_WHITE)};
  const int fan[12] = {0, 1, 4, 0, 4, 5, 1, 2, 3, 1, 3, 4};
  SDL_RenderGeometry(renderer, nullptr, speaker, 6, fan, 12);
  const float stroke = std::max(1.5f, 2.2f * s);
  if (muted) {
    ThickLine(renderer, px(19.5f), py(11), px(26.5f), py(19), stroke, OVERLAY_CROSS);
    ThickLine(renderer, px(19.5f), py(19), px(26.5f), py(11), stroke, OVERLAY_CROSS);
  } else {
    const float quarter = std::numbers::pi_v<float> / 4;
    ThickArc(renderer, px(16), py(15), 5 * s, -quarter, quarter, stroke, OVERLAY_WHITE);
    ThickArc(renderer, px(16), py(15), 9.5f * s, -quarter, quarter, stroke, OVERLAY_WHITE);
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}
