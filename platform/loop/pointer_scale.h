#pragma once
// The bomb pointer at the scale the canvas is shown: a picture drawn for 20-pixel cells is shown
// as many pixels wide as a cell is on screen, its hot spot scaled with it, so the bomb still falls
// on the cell under the middle of the picture.

/// A pointer picture's size and hot spot, pixels.
struct PointerSize {
  int w = 0, h = 0;
  int hot_x = 0, hot_y = 0;
};

/// `picture` shown at `scale` (screen pixels per canvas pixel, > 0): its size rounded to whole
/// pixels (at least 1), and its hot spot scaled with it and rounded, inside the picture. A scale
/// that leaves the size as it is keeps the picture as it is; a bad scale or size changes nothing.
PointerSize ScalePointer(const PointerSize& picture, double scale);
