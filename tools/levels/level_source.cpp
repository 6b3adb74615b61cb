/*
 * Turns a text drawing of the game's levels into cell values, checks them against the level rules
 * and joins them into one block of bytes. ParseLevelSource builds the list of levels,
 * CheckLevelRules judges that list, and BuildLevelBlock flattens it without checking anything
 * itself, so the first two belong before it. Problems do not stop the work by exception: both
 * append messages to the caller's list, which they never clear, so one run can report many faults.
 * Cells lie row by row from index 0, while At and the messages count columns and rows from 1.
 */
#include "tools/levels/level_source.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <set>

namespace {

/// Floor and tunnel cells each level must hold, level 1 first.
constexpr std::array<std::array<int, 2>, LEVELC_COUNT> LEVELC_COUNTS = {{
    {279, 27},  {246, 58},  {374, 16},  {316, 18},  {284, 30},  {444, 20},  {304, 58},  {232, 96},
    {340, 50},  {197, 141}, {449, 0},   {320, 70},  {304, 88},  {320, 78},  {240, 36},  {140, 148},
    {336, 60},  {372, 36},  {304, 76},  {264, 48},  {276, 81},  {320, 152}, {342, 66},  {281, 160},
    {308, 118}, {352, 28},  {312, 71},  {329, 83},  {333, 88},  {356, 92},  {299, 93},  {244, 112},
    {216, 100}, {368, 88},  {403, 68},  {368, 60},  {294, 144}, {322, 142}, {352, 36},  {288, 150},
}};

/// Level 1 exactly as the game has always shipped it.
constexpr std::array<std::string_view, LEVELC_SIDE> LEVELC_FIRST = {
    "################################", "#..............###.............#",
    "#.####.#######.###.######.####.#", "#.####.#######.###.######.####.#",
    "#.####.#######.###.######.####.#", "#..........###.###.###.........#",
    "#.########.###.###.###.#######.#", "#.########.###.###.###.#######.#",
    "#.########.............#######.#", "#.########.####o#o####.#######.#",
    "#.########.####o#o####.#######.#", "#..........##ooo#ooo##.........#",
    "####.#####.##o#####o##.####.####", "####.#####.##o#####o##.####.####",
    "####.#####.##o#####o##.####.####", "#....#####.##o#####o##.####....#",
    "####.#####.##o#####o##.####.####", "####.#####.##ooooooo##.####.####",
    "####.#####.###########.####.####", "####.#####.###########.####.####",
    "####.###.................##.####", "####.###.####.#####.####.##.####",
    "####.###.####.#####.####.##.####", "#........####.#####.####.......#",
    "#.####.######.......#####.####.#", "#.####.#########.########.####.#",
    "#.####.....#####.#####....####.#", "#.########.#####.#####.#######.#",
    "#.########.#####.#####.#######.#", "#.########.#####.#####.#######.#",
    "#..............................#", "################################",
};

std::string Named(int number, std::string_view rule) {
  return "level " + std::to_string(number) + ": " + std::string(rule);
}

// An unknown character clears `ok` and still yields a wall, so the caller has a valid value to
// store.
std::uint8_t CellOfChar(char c, bool& ok) {
  ok = true;
  if (c == '#') return 1;
  if (c == '.') return 0;
  if (c == 'o') return 2;
  ok = false;
  return 1;
}

using Cells = std::array<std::uint8_t, LEVELC_BYTES>;

// Column c takes the value of column 31 - c in the same row, so column 0 gets column 31. Doing it
// twice restores the original.
Cells MirroredLeftRight(const Cells& cells) {
  Cells out{};
  for (int r = 0; r < LEVELC_SIDE; ++r) {
    for (int c = 0; c < LEVELC_SIDE; ++c) {
      out[r * LEVELC_SIDE + c] = cells[r * LEVELC_SIDE + (LEVELC_SIDE - 1 - c)];
    }
  }
  return out;
}

Cells MirroredTopBottom(const Cells& cells) {
  Cells out{};
  for (int r = 0; r < LEVELC_SIDE; ++r) {
    for (int c = 0; c < LEVELC_SIDE; ++c) {
      out[r * LEVELC_SIDE + c] = cells[(LEVELC_SIDE - 1 - r) * LEVELC_SIDE + c];
    }
  }
  return out;
}

bool Walkable(std::uint8_t v) { return v == 0 || v == 2; }

// Needs a level number from 1 to LEVELC_COUNT, since the number picks the row of the counts table;
// CheckLevelRules makes sure of that before calling.
void CheckOneLevel(const SourceLevel& level, std::vector<std::string>& errors) {
  const int n = level.number;
  int floor = 0;
  int tunnel = 0;
  for (const std::uint8_t v : level.cells) {
    if (v > 2) errors.push_back(Named(n, "holds a value other than 0, 1 and 2"));
    floor += v == 0 ? 1 : 0;
    tunnel += v == 2 ? 1 : 0;
  }
  // Level 3 reads index 2 and so must hold 374 floor and 16 tunnel cells.
  const auto& want = LEVELC_COUNTS[static_cast<std::size_t>(n - 1)];
  if (floor != want[0] || tunnel != want[1]) {
    errors.push_back(Named(n, "holds " + std::to_string(floor) + " floor / " +
                                  std::to_string(tunnel) + " tunnel cells, wants " +
                                  std::to_string(want[0]) + " / " + std::to_string(want[1])));
  }
  // One pass walks all four edges together: position i is a column on the top and bottom rows and
  // a row on the left and right columns. The first gap ends it, so a broken ring gives one
  // message.
  for (int i = 1; i <= LEVELC_SIDE; ++i) {
    if (level.At(i, 1) != 1 || level.At(i, LEVELC_SIDE) != 1 || level.At(1, i) != 1 ||
        level.At(LEVELC_SIDE, i) != 1) {
      errors.push_back(Named(n, "outer ring is not all wall at position " + std::to_string(i)));
      break;
    }
  }
  for (int row = 1; row < LEVELC_SIDE; ++row) {
    for (int column = 1; column < LEVELC_SIDE; ++column) {
      // Floor and tunnel are tested apart, so a two by two square that mixes them passes. The
      // loops stop at 31 because each square also reads the next column and row.
      for (const std::uint8_t v : {std::uint8_t{0}, std::uint8_t{2}}) {
        if (level.At(column, row) == v && level.At(column + 1, row) == v &&
            level.At(column, row + 1) == v && level.At(column + 1, row + 1) == v) {
          errors.push_back(Named(n, std::string(v == 0 ? "floor" : "tunnel") +
                                        " is two cells wide at (" + std::to_string(column) + ", " +
                                        std::to_string(row) + ")"));
        }
      }
    }
  }
  // One network: a flood from the first walkable cell must reach every walkable cell.
  std::vector<int> stack;
  std::array<bool, LEVELC_BYTES> seen{};
  // With no walkable cell there is nowhere to start the flood, hence the early return below.
  const auto first = std::find_if(level.cells.begin(), level.cells.end(), Walkable);
  if (first == level.cells.end()) {
    errors.push_back(Named(n, "has no floor"));
    return;
  }
  stack.push_back(static_cast<int>(first - level.cells.begin()));
  seen[static_cast<std::size_t>(stack.back())] = true;
  int reached = 0;
  while (!stack.empty()) {
    const int at = stack.back();
    stack.pop_back();
    ++reached;
    const int r = at / LEVELC_SIDE;
    const int c = at % LEVELC_SIDE;
    const int next[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
    for (const auto& p : next) {
      // A broken outer ring is reported but does not end the check, so the flood can reach the
      // edge. Without this test, column 31's right neighbour would wrap round to column 0 of the
      // next row.
      if (p[0] < 0 || p[0] >= LEVELC_SIDE || p[1] < 0 || p[1] >= LEVELC_SIDE) continue;
      const int k = p[1] * LEVELC_SIDE + p[0];
      if (!seen[static_cast<std::size_t>(k)] && Walkable(level.cells[static_cast<std::size_t>(k)])) {
        // Marked when pushed, not when popped, so a cell with several reached neighbours enters
        // the stack once and `reached` counts it once.
        seen[static_cast<std::size_t>(k)] = true;
        stack.push_back(k);
      }
    }
  }
  if (reached != floor + tunnel) errors.push_back(Named(n, "floor and tunnel are not one network"));
}

}  // namespace

std::vector<SourceLevel> ParseLevelSource(std::string_view text, std::vector<std::string>& errors) {
  std::vector<SourceLevel> levels;
  // Starting as if a level were complete lets the first header pass without complaint and makes a
  // row before any header an error, so levels.back() is never used on an empty list.
  int rows_read = LEVELC_SIDE;
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline; then `end` is the text's size, and the clamp keeps end + 1
    // from running past it.
    text.remove_prefix(std::min(end + 1, text.size()));
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ';') continue;
    const std::string where = "line " + std::to_string(line_number) + ": ";
    if (line.starts_with("level ")) {
      if (rows_read != LEVELC_SIDE) errors.push_back(where + "previous level is not 32 rows");
      levels.push_back({});
      // A header without a leading number gives 0, which CheckLevelRules then rejects as out of
      // place.
      levels.back().number = std::atoi(std::string(line.substr(6)).c_str());
      rows_read = 0;
      continue;
    }
    if (rows_read >= LEVELC_SIDE) {
      errors.push_back(where + "row outside a level");
      continue;
    }
    if (line.size() != LEVELC_SIDE) {
      errors.push_back(where + "row is not 32 characters");
    }
    // A row of the wrong length is still read as far as it fits, so an overlong one cannot spill
    // into the next row's cells.
    const int width = std::min(static_cast<int>(line.size()), LEVELC_SIDE);
    for (int c = 0; c < width; ++c) {
      bool ok = false;
      const char ch = line[static_cast<std::size_t>(c)];
      levels.back().cells[static_cast<std::size_t>(rows_read * LEVELC_SIDE + c)] = CellOfChar(ch, ok);
      if (!ok) {
        errors.push_back(where + "unknown cell '" + std::string(1, ch) + "'");
        break;
      }
    }
    // Faulty rows count too, so one bad row does not also raise the message about 32 rows.
    ++rows_read;
  }
  if (rows_read != LEVELC_SIDE) errors.push_back("last level is not 32 rows");
  return levels;
}

void CheckLevelRules(const std::vector<SourceLevel>& levels, std::vector<std::string>& errors) {
  if (levels.size() != LEVELC_COUNT) {
    errors.push_back("the source holds " + std::to_string(levels.size()) + " levels, wants 40");
  }
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i].number != static_cast<int>(i) + 1) {
      errors.push_back("level " + std::to_string(levels[i].number) + " stands in place " +
                       std::to_string(i + 1));
      // The remaining checks find levels by their place in the list, so they mean nothing once the
      // order is wrong.
      return;
    }
    if (i < LEVELC_COUNT) CheckOneLevel(levels[i], errors);
  }
  if (!levels.empty()) {
    for (int row = 1; row <= LEVELC_SIDE; ++row) {
      for (int column = 1; column <= LEVELC_SIDE; ++column) {
        bool ok = false;
        const char ch = LEVELC_FIRST[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
        if (levels[0].At(column, row) != CellOfChar(ch, ok)) {
          errors.push_back("level 1: differs from the classic drawing at (" + std::to_string(column) +
                           ", " + std::to_string(row) + ")");
          // The break leaves only the column loop; setting the last row ends the outer loop as
          // well, so only the first difference is reported.
          row = LEVELC_SIDE;
          break;
        }
      }
    }
  }
  // Level 8 is the one laid out as its own mirror image both ways.
  if (levels.size() >= 8) {
    const Cells& eight = levels[7].cells;
    if (MirroredLeftRight(eight) != eight || MirroredTopBottom(eight) != eight) {
      errors.push_back("level 8: is not mirrored both left to right and top to bottom");
    }
  }
  // No level may repeat another, nor be a mirror image of one.
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Cells& a = levels[i].cells;
    // Both mirrorings together make a half turn; quarter turns are not compared. A symmetrical
    // level simply yields fewer distinct images.
    const std::set<Cells> images = {a, MirroredLeftRight(a), MirroredTopBottom(a),
                                    MirroredLeftRight(MirroredTopBottom(a))};
    // Looking only at later levels is enough, because each of these mirrorings undoes itself: if
    // one level is an image of another, the reverse holds too.
    for (std::size_t j = i + 1; j < levels.size(); ++j) {
      if (images.contains(levels[j].cells)) {
        errors.push_back(Named(levels[j].number,
                               "repeats or mirrors level " + std::to_string(levels[i].number)));
      }
    }
  }
}

// Levels follow each other in list order with nothing between them, so level n starts at (n - 1) *
// LEVELC_BYTES. Column 3, row 2 of level 2 is at LEVELC_BYTES + 1 * 32 + 2.
std::vector<std::uint8_t> BuildLevelBlock(const std::vector<SourceLevel>& levels) {
  std::vector<std::uint8_t> block;
  block.reserve(static_cast<std::size_t>(LEVELC_COUNT * LEVELC_BYTES));
  for (const SourceLevel& level : levels) block.insert(block.end(), level.cells.begin(), level.cells.end());
  return block;
}
