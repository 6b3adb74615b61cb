#include "platform/loop/field_cursor.h"

#include <algorithm>

namespace {

int Clamp(int cell) { return std::clamp(cell, 1, FIELD_CELLS); }

/// The cell a press at canvas coordinate `v` takes the bomb to, as the game counts: 10 pixels on,
/// then whole cells (the bomb pointer's hot spot is its top-left corner).
int CellOf(int v) { return Clamp((v + FIELD_CELL_PX / 2) / FIELD_CELL_PX + 1); }

}  // namespace

void FieldCursor::Show(bool over_field, int x, int y) {
  shown_ = true;
  if (over_field) {
    column_ = CellOf(x);
    row_ = CellOf(y);
  } else {
    column_ = row_ = FIELD_CELLS / 2;
  }
}

void FieldCursor::Move(int dx, int dy) {
  column_ = Clamp(column_ + dx);
  row_ = Clamp(row_ + dy);
}
