#pragma once
// What the front end draws over the canvas by itself, never as canvas objects: the pause notice
// (the canvas dimmed, a rounded panel with "暂停", "PAUSED" and how to go on), the status line over
// the top row of cells with the sound badge at its end, the title screen's strip under the theme
// buttons ("F1 Help" and the sound badge), and the help panel. Everything scales with the canvas's
// place in the window; what they say comes from platform/ui.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/sdl/sdl_font.h"
#include "platform/ui/help_panel.h"
#include "platform/ui/letterbox.h"
#include "platform/ui/overlay_layout.h"
#include "platform/ui/status_line.h"

class SdlOverlay {
 public:
  SdlOverlay() = default;
  ~SdlOverlay();
  SdlOverlay(const SdlOverlay&) = delete;
  SdlOverlay& operator=(const SdlOverlay&) = delete;

  /// Draws the pause notice over the canvas's place in the window; output pixels. Should the
  /// built-in font lack a character, the panel shows the pause sign alone.
  void DrawPause(SDL_Renderer* renderer, const CanvasView& view);
  /// Draws the status line over the canvas's top row, translucent: `hint` when not empty, else
  /// `items` left to right; `badge` at its right end. With no hint and no items only the badge
  /// shows, in the same place (the status line hidden with H).
  void DrawStatusLine(SDL_Renderer* renderer, const CanvasView& view, const std::vector<StatusItem>& items,
                      const std::string& hint, SoundBadge badge);
  /// Draws the title screen's strip under the theme buttons: "F1 Help" (when `help_label`) and,
  /// under it, `badge`.
  void DrawTitleStrip(SDL_Renderer* renderer, const CanvasView& view, SoundBadge badge, bool help_label);
  /// Draws the help panel, `lines` top to bottom, over the dimmed window; it may use the whole
  /// window when the canvas is shown small.
  void DrawHelp(SDL_Renderer* renderer, const CanvasView& view, const std::vector<HelpLine>& lines);
  /// The renderer lost its textures: the labels are made again as they are next needed.
  void RemakeTextures();
  /// Frees the labels and the fonts (before the renderer goes).
  void Close();

  /// As last drawn, output pixels (empty before the first draw): the pause panel, the status
  /// strip, the help panel.
  SDL_Rect PausePanel() const { return panel_; }
  SDL_Rect StatusStrip() const { return strip_; }
  SDL_Rect HelpPanel() const { return help_; }

 private:
  class Measurer;
  /// The label of `text` in `style` (its face's font).
  const TextLabel& LabelFor(SDL_Renderer* renderer, const std::string& text, const TextStyle& style);
  /// Draws each text's label into its rectangle.
  void DrawTexts(SDL_Renderer* renderer, const std::vector<PlacedText>& texts);
  /// Opens the built-in fonts once; false when they lack a character of the texts.
  bool OpenFonts();
  /// Starts the label cache afresh when it has grown past its bound; only at the start of a draw,
  /// so the labels a draw holds stay valid until it ends.
  void TrimLabels();
  /// `text` drawn in `font` at `px` pixels and `colour`, wrapped at `wrap_px` when above 0; made
  /// once and kept until the textures go (or TrimLabels). An empty label when there is no font.
  const TextLabel& Label(SDL_Renderer* renderer, TTF_Font* font, int px, const std::string& text, SDL_Color colour,
                         int wrap_px = 0);
  void FreeLabels();
  /// The width of one line of `text` in `font` at `px`, as its label would be; kept, so a layout
  /// that measures the same pieces every frame (the line breaker) asks the font once.
  int TextWidth(TTF_Font* font, int px, std::string_view text);
  /// Sets `font` to `px` pixels unless it is already (a change of size empties its glyph cache).
  void SizeFont(TTF_Font* font, int px);

  bool ttf_started_ = false;
  bool fonts_tried_ = false;
  TTF_Font* heading_font_ = nullptr;
  TTF_Font* text_font_ = nullptr;
  using LabelKey = std::tuple<const TTF_Font*, int, std::string, std::uint32_t, int>;
  std::map<LabelKey, TextLabel> labels_;
  std::unordered_map<std::string, int> widths_;  ///< by font, size and text (WidthKey)
  std::map<const TTF_Font*, int> font_px_;       ///< the size each font was last set to
  SDL_Rect panel_{}, strip_{}, help_{};
};
