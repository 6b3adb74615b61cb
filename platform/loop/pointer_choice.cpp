/*
 * Picks the pointer in order: the override first, then a one-byte standard number, then a cursor
 * file, with the arrow as the default.
 */
#include "platform/loop/pointer_choice.h"

#include <utility>

PointerChoice ChoosePointer(const Bytes& pointer, double scale, PointerOverride override) {
  PointerChoice choice;
  if (override == PointerOverride::WAIT) {
    choice.shape = PointerShape::WAIT;
    return choice;
  }
  if (override == PointerOverride::ARROW) return choice;
  if (pointer.size() <= 1) {
    if (pointer.size() == 1 && pointer[0] == POINTER_STANDARD_HAND) choice.shape = PointerShape::HAND;
    return choice;
  }
  CursorImage image;
  // A failed parse returns before shape is set, so the arrow stays.
  if (!ParseCursorFile(pointer, image)) return choice;
  choice.shape = PointerShape::PICTURE;
  choice.shown = ScalePointer(PointerSize{image.width, image.height, image.hot_x, image.hot_y}, scale);
  choice.picture = std::move(image);
  return choice;
}
