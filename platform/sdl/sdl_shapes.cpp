/*
 * Builds each shape as coloured triangles and hands them to SDL_RenderGeometry without a texture.
 * Corners are shared through index lists, so a vertex used by several triangles is stored once.
 * Nothing is kept between calls. With no texture, SDL blends by the renderer's draw blend mode, so
 * the caller sets that for alpha to count.
 */
#include "platform/sdl/sdl_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

/// Segments of a quarter circle: enough to look round at four times the size.
constexpr int SHAPE_ARC_SEGMENTS = 8;

}  // namespace

SDL_Vertex ShapeVertex(float x, float y, SDL_Color c) { return SDL_Vertex{SDL_FPoint{x, y}, c, SDL_FPoint{0, 0}}; }

// A fan of triangles around the centre.
void FillRoundedRect(SDL_Renderer* r, float x, float y, float w, float h, float radius, SDL_Color c) {
  // Neighbouring corner circles may meet but not cross: 100 by 20 with radius 15 gets 10. Needs w
  // and h of at least 0, since clamp requires ordered bounds.
  radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  std::vector<SDL_Vertex> v;
  // Must stay vertex 0: every triangle of the fan starts there.
  v.push_back(ShapeVertex(x + w / 2, y + h / 2, c));
  // Corners clockwise from the top-right one, each a quarter turn of its own circle.
  const float centres[4][2] = {
      {x + w - radius, y + radius}, {x + w - radius, y + h - radius}, {x + radius, y + h - radius}, {x + radius, y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s <= SHAPE_ARC_SEGMENTS; ++s) {
      // Corner 0 sweeps from -90 to 0 degrees, top to right as y grows downwards. Both ends are
      // included, so joining one corner's last point to the next one's first makes the straight
      // edge.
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
    // The last triangle returns to rim point 1, closing the outline.
    indices.push_back(i == rim ? 1 : i + 1);
  }
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), indices.data(), static_cast<int>(indices.size()));
}

void ThickLine(SDL_Renderer* r, float x0, float y0, float x1, float y1, float width, SDL_Color c) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len = std::sqrt(dx * dx + dy * dy);
  // A zero length has no direction and would divide by zero below.
  if (len <= 0) return;
  // The normal, half the width long: (0, 0) to (10, 0) at width 4 gives (0, 2), so the stroke
  // covers y from -2 to 2.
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
      // Even vertices are inner, odd ones outer. Step 1 joins 0, 1, 3 and 0, 3, 2.
      for (const int k : {i - 2, i - 1, i + 1, i - 2, i + 1, i}) indices.push_back(k);
    }
  }
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), indices.data(), static_cast<int>(indices.size()));
}

void FillQuad(SDL_Renderer* r, const SDL_FPoint (&p)[4], SDL_Color c) {
  const SDL_Vertex v[4] = {ShapeVertex(p[0].x, p[0].y, c), ShapeVertex(p[1].x, p[1].y, c), ShapeVertex(p[2].x, p[2].y, c),
                           ShapeVertex(p[3].x, p[3].y, c)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, nullptr, v, 4, indices, 6);
}
