#include "platform/sdl/sdl_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

/// Segments of a quarter circle: enough to look round at four times the size.
constexpr int SHAPE_ARC_SEGMENTS = 8;
/// The speaker badge is drawn in units of a 30 by 30 square.
constexpr float SHAPE_BADGE_UNITS = 30.0f;
constexpr float SHAPE_BADGE_RADIUS = 7.0f;
constexpr SDL_Color SHAPE_BADGE_FACE{0, 0, 0, 180};
constexpr SDL_Color SHAPE_WHITE{255, 255, 255, 255};
constexpr SDL_Color SHAPE_CROSS{238, 64, 54, 255};

}  // namespace

SDL_Vertex ShapeVertex(float x, float y, SDL_Color c) { return SDL_Vertex{SDL_FPoint{x, y}, c, SDL_FPoint{0, 0}}; }

// A fan of triangles around the centre.
void FillRoundedRect(SDL_Renderer* r, float x, float y, float w, float h, float radius, SDL_Color c) {
  radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  std::vector<SDL_Vertex> v;
  v.push_back(ShapeVertex(x + w / 2, y + h / 2, c));
  // Corners clockwise from the top-right one, each a quarter turn of its own circle.
  const float centres[4][2] = {
      {x + w - radius, y + radius}, {x + w - radius, y + h - radius}, {x + radius, y + h - radius}, {x + radius, y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s <= SHAPE_ARC_SEGMENTS; ++s) {
      const float a = std::numbers::pi_v<float> / 2 * (static_cast<float>(corner) - 1.0f +
                                                       static_cast<float>(s) / SHAPE_ARC_SEGMENTS);
      v.push_back(ShapeVertex(centres[corner][0] + radius * std::cos(a), centres[corner][1] + radius * std::sin(a), c));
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

void ThickLine(SDL_Renderer* r, float x0, float y0, float x1, float y1, float width, SDL_Color c) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0) return;
  const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  const SDL_Vertex v[4] = {ShapeVertex(x0 + nx, y0 + ny, c), ShapeVertex(x1 + nx, y1 + ny, c),
                           ShapeVertex(x1 - nx, y1 - ny, c),
                           ShapeVertex(x0 - nx, y0 - ny, c)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, nullptr, v, 4, indices, 6);
}

void ThickArc(SDL_Renderer* r, float cx, float cy, float radius, float from, float to, float width, SDL_Color c) {
  constexpr int SEGMENTS = 10;
  std::vector<SDL_Vertex> v;
  std::vector<int> indices;
  for (int s = 0; s <= SEGMENTS; ++s) {
    const float a = from + (to - from) * static_cast<float>(s) / SEGMENTS;
    v.push_back(ShapeVertex(cx + (radius - width / 2) * std::cos(a), cy + (radius - width / 2) * std::sin(a), c));
    v.push_back(ShapeVertex(cx + (radius + width / 2) * std::cos(a), cy + (radius + width / 2) * std::sin(a), c));
    if (s > 0) {
      const int i = 2 * s;
      for (const int k : {i - 2, i - 1, i + 1, i - 2, i + 1, i}) indices.push_back(k);
    }
  }
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), indices.data(), static_cast<int>(indices.size()));
}

void DrawSpeakerBadge(SDL_Renderer* r, float x, float y, float size, bool muted) {
  const float s = size / SHAPE_BADGE_UNITS;
  auto px = [x, s](float u) { return x + u * s; };
  auto py = [y, s](float u) { return y + u * s; };
  FillRoundedRect(r, x, y, size, size, SHAPE_BADGE_RADIUS * s, SHAPE_BADGE_FACE);
  // The speaker: a box and its cone opening to the right.
  const SDL_Vertex speaker[6] = {ShapeVertex(px(6), py(12), SHAPE_WHITE),  ShapeVertex(px(11), py(12), SHAPE_WHITE),
                                 ShapeVertex(px(17), py(6), SHAPE_WHITE),  ShapeVertex(px(17), py(24), SHAPE_WHITE),
                                 ShapeVertex(px(11), py(18), SHAPE_WHITE), ShapeVertex(px(6), py(18), SHAPE_WHITE)};
  const int fan[12] = {0, 1, 4, 0, 4, 5, 1, 2, 3, 1, 3, 4};
  SDL_RenderGeometry(r, nullptr, speaker, 6, fan, 12);
  const float stroke = std::max(1.5f, 2.2f * s);
  if (muted) {
    ThickLine(r, px(19.5f), py(11), px(26.5f), py(19), stroke, SHAPE_CROSS);
    ThickLine(r, px(19.5f), py(19), px(26.5f), py(11), stroke, SHAPE_CROSS);
  } else {
    const float quarter = std::numbers::pi_v<float> / 4;
    ThickArc(r, px(16), py(15), 5 * s, -quarter, quarter, stroke, SHAPE_WHITE);
    ThickArc(r, px(16), py(15), 9.5f * s, -quarter, quarter, stroke, SHAPE_WHITE);
  }
}
