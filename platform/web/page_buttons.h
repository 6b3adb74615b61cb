#pragma once
// Where a page puts the field and its row of buttons: in a letterbox bar when one is thick enough
// for them (below the field on a page held upright, beside it on a wide one), or else in a strip
// the field gives up along the page's longer side. Either way no button ever lies over the field.
// Pure arithmetic in CSS pixels, so every page size can be checked without a browser. The buttons
// themselves, their keys, names and pictures, are listed in platform/loop/page_button_list.h.

#include <vector>

/// A rectangle in CSS pixels, from the page's top-left.
struct CssRect {
  int x = 0, y = 0, w = 0, h = 0;
};

/// Space between two buttons and around the row, CSS pixels; down to the least where the row
/// would otherwise shrink its buttons below half their size.
inline constexpr int PAGE_BUTTON_GAP = 6;
inline constexpr int PAGE_BUTTON_GAP_LEAST = 2;
/// A button's side where the page has a pointer and keys, and where it has touch (the least a
/// finger hits surely), CSS pixels.
inline constexpr int PAGE_BUTTON_MOUSE = 32;
inline constexpr int PAGE_BUTTON_TOUCH = 44;

/// The field's area and the buttons' squares, CSS pixels from the page's top-left.
struct PageButtonsLayout {
  CssRect field_area;            ///< the part of the page the field is letterboxed into
  std::vector<CssRect> buttons;  ///< in order; empty when the page is too small for any
};

/// Lays out `count` square buttons of `button_px` beside a `canvas_w` by `canvas_h` field on a
/// `page_w` by `page_h` page. The row runs along the bar (or strip) it sits in, centred; when the
/// bar is too short for the whole row the buttons shrink to fit, never below half their size (the
/// gaps narrow first).
PageButtonsLayout LayOutPageButtons(int page_w, int page_h, int canvas_w, int canvas_h, int count, int button_px);
