#pragma once
// What the front end draws over the canvas by itself, never as canvas objects: the pause notice
// (the canvas dimmed, a rounded panel with "暂停", "PAUSED" and how to go on) and the sound badge
// in the canvas's top-right corner (a speaker crossed out while muted; with its waves for a moment
// after the sound comes back). Everything scales with the canvas's place in the window.

#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_font.h"

/// The pause notice's texts (UTF-8), drawn with the built-in font.
inline constexpr const char* OVERLAY_HEADING = "暂停";
inline constexpr const char* OVERLAY_SUBHEADING = "PAUSED";
inline constexpr const char* OVERLAY_HINT = "P or click to resume";

class SdlOverlay {
 public:
  SdlOverlay() = default;
  ~SdlOverlay();
  SdlOverlay(const SdlOverlay&) = delete;
  SdlOverlay& operator=(const SdlOverlay&) = delete;

  /// Draws the pause notice over the canvas's place in the window; output pixels. Should the
  /// built-in font lack a character, the panel shows the pause sign alone.
  void DrawPause(SDL_Renderer* renderer, const CanvasView& view);
  /// Draws the sound badge in the canvas's top-right corner: the speaker crossed out when `muted`,
  /// else the speaker with its waves.
  void DrawSoundBadge(SDL_Renderer* renderer, const CanvasView& view, bool muted);
  /// The renderer lost its textures: the next DrawPause makes its labels again.
  void RemakeTextures();
  /// Frees the labels and the fonts (before the renderer goes).
  void Close();

  /// The pause panel as last drawn, output pixels; empty before the first DrawPause.
  SDL_Rect PausePanel() const { return panel_; }

 private:
  /// Opens the built-in fonts once; false when they lack a character of the notice.
  bool OpenFonts();
  void Layout(SDL_Renderer* renderer, float scale);
  void FreeLabels();

  bool ttf_started_ = false;
  bool fonts_tried_ = false;
  TTF_Font* heading_font_ = nullptr;
  TTF_Font* text_font_ = nullptr;
  float laid_out_scale_ = -1.0f;
  TextLabel heading_, subheading_, hint_;
  SDL_Rect panel_{};
};
