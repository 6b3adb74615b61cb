#pragma once
// The cell cursor of a level, for players without a mouse: a frame around one cell of the field,
// moved a cell at a time, and a press where the mouse would make it to drop a bomb on that cell.

/// The field's grid as the front end sees it: 32 by 32 cells of 20 canvas pixels.
inline constexpr int FIELD_CELL_PX = 20;
inline constexpr int FIELD_CELLS = 32;

class FieldCursor {
 public:
  /// Shows the cursor on the cell a press at canvas point (x, y) would drop a bomb on (the cell
  /// under the middle of the bomb pointer), or on the field's middle when `over_field` is false.
  void Show(bool over_field, int x, int y);
  void Hide() { shown_ = false; }
  bool Shown() const { return shown_; }
  /// One cell on by (dx, dy), kept inside the field (walls included: they are cells like others).
  void Move(int dx, int dy);
  /// The cell, (column, row) from 1.
  int Column() const { return column_; }
  int Row() const { return row_; }
  /// The canvas point a left press drops this cell's bomb from: the bomb pointer's hot spot when
  /// its picture stands centred on the cell, which is the cell's top-left pixel (the game takes a
  /// press 10 pixels right and down, to the middle of the pointer's picture).
  int PressX() const { return (column_ - 1) * FIELD_CELL_PX; }
  int PressY() const { return (row_ - 1) * FIELD_CELL_PX; }
  /// The cell's rectangle, canvas pixels.
  int Left() const { return (column_ - 1) * FIELD_CELL_PX; }
  int Top() const { return (row_ - 1) * FIELD_CELL_PX; }

 private:
  bool shown_ = false;
  int column_ = FIELD_CELLS / 2, row_ = FIELD_CELLS / 2;
};
