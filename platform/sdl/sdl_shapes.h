#pragma once
// The shapes the overlay painter (sdl_overlay.h) fills: panels, badges, signs, as triangles
// through SDL_RenderGeometry; output pixels, colours with their alpha.

#include <SDL.h>

/// A vertex of colour `c` at (x, y), untextured.
SDL_Vertex ShapeVertex(float x, float y, SDL_Color c);
/// A filled rectangle with corners rounded by `radius` (clamped to half the shorter side).
void FillRoundedRect(SDL_Renderer* r, float x, float y, float w, float h, float radius, SDL_Color c);
/// A straight stroke `width` wide from (x0, y0) to (x1, y1).
void ThickLine(SDL_Renderer* r, float x0, float y0, float x1, float y1, float width, SDL_Color c);
/// An arc `width` wide of radius `radius` around (cx, cy), from `from` to `to` radians (0 points
/// right, angles grow clockwise on the screen).
void ThickArc(SDL_Renderer* r, float cx, float cy, float radius, float from, float to, float width, SDL_Color c);
/// The convex quadrilateral with the corners `p` in order, filled.
void FillQuad(SDL_Renderer* r, const SDL_FPoint (&p)[4], SDL_Color c);
