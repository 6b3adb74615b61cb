#pragma once
// The modal message box, drawn by the game itself inside its window: a title bar, the warning or
// information icon, the text and an OK button over the dimmed canvas. The system's own message box
// on X11 draws with the X core fonts, which seldom have Chinese characters; ours uses the game's
// built-in font, so "老鼠成灾了！" shows as characters.

#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/system/system.h"
#include "platform/ui/letterbox.h"
#include "platform/sdl/sdl_font.h"

class SdlMessageBox {
 public:
  SdlMessageBox() = default;
  ~SdlMessageBox();
  SdlMessageBox(const SdlMessageBox&) = delete;
  SdlMessageBox& operator=(const SdlMessageBox&) = delete;

  /// Gets ready to show a message: opens the built-in font if it has every character of `text` and
  /// `title`. False when it has not (the caller falls back to the system's message box).
  bool Open(const std::string& text, int icon, const std::string& title);
  /// The button's text from the next Open on ("OK" to start with).
  void SetButtonText(std::string text) { button_text_ = std::move(text); }
  /// Draws the box over what the renderer holds, centred on the canvas's place in the window,
  /// the canvas under it dimmed; output pixels. `ok_down`: the button shows pressed.
  void Draw(SDL_Renderer* renderer, const CanvasView& view, bool ok_down);
  /// Whether output pixel (px, py) is on the OK button as last drawn.
  bool HitsOk(int px, int py) const;
  /// Frees what Open and Draw made; the font stays open for the next message.
  void Close();
  /// The renderer lost its textures: the next Draw makes its labels again.
  void RemakeTextures();

  /// The built-in face in use (its path under assets/), empty before the first Open that found one.
  const std::string& FontPath() const { return font_path_; }

 private:
  /// Opens the built-in font, if it has every character of `utf8`.
  bool FindFont(const std::string& utf8);
  /// Renders the text lines, title and button label for `scale`.
  void Layout(SDL_Renderer* renderer, const CanvasView& view, float scale);
  void FreeLabels();

  bool ttf_started_ = false;
  TTF_Font* font_ = nullptr;
  std::string font_path_;
  int font_px_ = 0;

  std::string text_, title_;
  int icon_ = MESSAGE_ICON_INFORMATION;
  bool open_ = false;

  // The layout, made for one window size.
  int laid_out_w_ = -1, laid_out_h_ = -1;
  float scale_ = 1.0f;
  std::vector<TextLabel> lines_;
  TextLabel title_label_, ok_label_;
  std::string button_text_ = "OK";
  SDL_Rect box_{}, ok_{};
};
