#include "tools/sim/human_player.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

/// The game's rule for the cell of a point: the nearest top-left corner.
int CellOfPixel(int px) { return static_cast<int>(std::floor((px + 10) / static_cast<double>(CELL_PIXELS))) + 1; }
int PixelOfCell(int cell) { return (cell - 1) * CELL_PIXELS; }

}  // namespace

HumanPlayer::HumanPlayer(LevelMap terrain, HumanPace pace, bool leads, std::uint32_t seed)
    : terrain_(std::move(terrain)), pace_(pace), leads_(leads), random_state_(seed) {}

bool HumanPlayer::Walkable(int column, int row) const {
  return column >= 1 && row >= 1 && column <= terrain_.Columns() && row <= terrain_.Rows() &&
         terrain_(column, row) != CELL_WALL;
}

int HumanPlayer::Scatter() {
  const int span = 2 * pace_.scatter_px + 1;
  return static_cast<int>(PlayerDice(random_state_) * span) - pace_.scatter_px;
}

bool HumanPlayer::Pressable(const Click& press) const {
  const int column = CellOfPixel(press.x);
  const int row = CellOfPixel(press.y);
  if (column < 1 || row < 1 || column > terrain_.Columns() || row > terrain_.Rows()) return false;
  if (terrain_(column, row) != CELL_FLOOR) return false;
  return !bombs_.Near(PixelOfCell(column), PixelOfCell(row), CELL_PIXELS);
}

Click HumanPlayer::Aim(const Sight& sight, const SeenMouse& mouse) const {
  const Click at{mouse.left, mouse.top};
  if (!leads_) return at;
  // Which way it runs: the same mouse a moment earlier.
  const Sight* before = nullptr;
  for (auto it = sights_.rbegin(); it != sights_.rend(); ++it) {
    if (it->at_ms <= sight.at_ms - pace_.motion_look_ms) {
      before = &*it;
      break;
    }
  }
  if (before == nullptr) return at;
  const double px_per_ms =
      (mouse.kind == SeenKind::kYoung ? pace_.young_px_per_s : pace_.adult_px_per_s) / 1000.0;
  const double elapsed = static_cast<double>(sight.at_ms - before->at_ms);
  const SeenMouse* earlier = SameMouseEarlier(*before, mouse, px_per_ms * elapsed * 1.5 + 3);
  if (earlier == nullptr) return at;
  const int ex = mouse.left - earlier->left;
  const int ey = mouse.top - earlier->top;
  if (ex == 0 && ey == 0) return at;
  const int dx = std::abs(ex) >= std::abs(ey) ? (ex > 0 ? 1 : -1) : 0;
  const int dy = dx != 0 ? 0 : (ey > 0 ? 1 : -1);

  // On along that heading, cell by cell, no further than it walks in lead_ms: up to the last cell
  // before a wall, or up to the first cell with a way off to the side.
  const double lead = px_per_ms * pace_.lead_ms;
  const int pos = dx != 0 ? mouse.left : mouse.top;
  const int step = dx != 0 ? dx : dy;
  int column = CellOfPixel(mouse.left);
  int row = CellOfPixel(mouse.top);
  int reached = pos;  // along the heading's axis, pixels
  for (;;) {
    const int next_column = column + dx;
    const int next_row = row + dy;
    if (!Walkable(next_column, next_row)) {
      // The wall ahead: no further than the corner of the cell it is in, in the way it runs.
      const int corner = PixelOfCell(dx != 0 ? column : row);
      if ((corner - pos) * step > 0) reached = corner;
      break;
    }
    const int corner = PixelOfCell(dx != 0 ? next_column : next_row);
    if (std::abs(corner - pos) >= lead) {
      reached = pos + static_cast<int>(std::lround(lead)) * step;
      break;
    }
    column = next_column;
    row = next_row;
    reached = corner;
    if (Walkable(column + dy, row + dx) || Walkable(column - dy, row - dx)) break;
  }
  return dx != 0 ? Click{reached, mouse.top} : Click{mouse.left, reached};
}

std::optional<Click> HumanPlayer::See(const Sight& sight) {
  sights_.push_back(sight);
  const std::int64_t now = sight.at_ms;
  const std::int64_t keep_from = now - pace_.reaction_ms - pace_.motion_look_ms - 200;
  while (sights_.size() > 2 && sights_[1].at_ms <= keep_from) sights_.pop_front();

  if (now - last_press_ms_ < pace_.click_gap_ms) return std::nullopt;
  bombs_.Tidy(now);
  if (bombs_.Burning() >= BOT_BOMB_LIMIT) return std::nullopt;
  const Sight* decisive = nullptr;
  for (auto it = sights_.rbegin(); it != sights_.rend(); ++it) {
    if (it->at_ms <= now - pace_.reaction_ms) {
      decisive = &*it;
      break;
    }
  }
  if (decisive == nullptr || decisive->mice.empty()) return std::nullopt;

  // The hand's scatter for this press, whichever mouse it goes to.
  const int sx = Scatter();
  const int sy = Scatter();
  std::optional<Click> best;
  double best_distance = std::numeric_limits<double>::max();
  for (const SeenMouse& mouse : decisive->mice) {
    const Click aim = Aim(*decisive, mouse);
    Click press{aim.x + sx, aim.y + sy};
    if (!Pressable(press)) {
      // Ahead lies a tunnel or a bomb of its own: then on the mouse itself.
      press = Click{mouse.left + sx, mouse.top + sy};
      if (!Pressable(press)) continue;
    }
    const double ex = mouse.left - last_press_.x;
    const double ey = mouse.top - last_press_.y;
    const double distance = ex * ex + ey * ey;
    if (distance < best_distance) {
      best_distance = distance;
      best = press;
    }
  }
  if (!best) return std::nullopt;
  last_press_ = *best;
  last_press_ms_ = now;
  bombs_.Drop(PixelOfCell(CellOfPixel(best->x)), PixelOfCell(CellOfPixel(best->y)), now);
  return best;
}
