#pragma once
// The SDL renderer's OverlayPainter: fills and shapes as triangles (sdl_shapes.h), texts as labels
// in the built-in fonts, made once and kept. What the overlay shows and where is platform/overlay's
// (overlay_draw.h); this file only paints it, in output pixels.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/overlay/overlay_painter.h"
#include "platform/sdl/sdl_font.h"

class SdlOverlayPainter final : public OverlayPainter {
 public:
  SdlOverlayPainter() = default;
  ~SdlOverlayPainter() override;
  SdlOverlayPainter(const SdlOverlayPainter&) = delete;
  SdlOverlayPainter& operator=(const SdlOverlayPainter&) = delete;

  /// Paints on `renderer` from now on; null paints nothing and measures every text 0 by 0.
  void Target(SDL_Renderer* renderer) { renderer_ = renderer; }
  /// The renderer lost its textures: the labels are made again as they are next needed.
  void RemakeTextures();
  /// Frees the labels and the fonts (before the renderer goes).
  void Close();

  /// The size of the label `text` makes in `style`; 0 by 0 when the built-in font lacks one of
  /// its characters (the pause notice then shows its sign alone).
  UiRect Measure(const std::string& text, const TextStyle& style) override;
  /// The width of one line of `text`, asked of the font without making its label (the line breaker
  /// measures many pieces; the loop's MeasureCache keeps what it asked).
  int Width(std::string_view text, const TextStyle& style) override;
  /// Whether the text face has every character of `utf8` (opening the fonts if need be).
  bool CanDraw(const std::string& utf8);
  void Text(const PlacedText& text) override;
  void FillRect(const UiRect& r, UiColour colour) override;
  void RoundedRect(float x, float y, float w, float h, float radius, UiColour colour) override;
  void Quad(ShapePoint a, ShapePoint b, ShapePoint c, ShapePoint d, UiColour colour) override;
  void Line(ShapePoint from, ShapePoint to, float width, UiColour colour) override;
  void Arc(ShapePoint centre, float radius, float from, float to, float width, UiColour colour) override;

 private:
  /// The label of `text` in `style` (its face's font), made once and kept until the textures go;
  /// valid until the next call. An empty label when there is no font.
  const TextLabel& LabelFor(const std::string& text, const TextStyle& style);
  /// Opens the built-in fonts once; false when they lack a character of the texts.
  bool OpenFonts();
  void FreeLabels();
  /// Sets `font` to `px` pixels unless it is already (a change of size empties its glyph cache).
  void SizeFont(TTF_Font* font, int px);

  SDL_Renderer* renderer_ = nullptr;
  bool ttf_started_ = false;
  bool fonts_tried_ = false;
  TTF_Font* heading_font_ = nullptr;
  TTF_Font* text_font_ = nullptr;
  using LabelKey = std::tuple<const TTF_Font*, int, std::string, std::uint32_t>;
  std::map<LabelKey, TextLabel> labels_;
  std::map<const TTF_Font*, int> font_px_;  ///< the size each font was last set to
};
