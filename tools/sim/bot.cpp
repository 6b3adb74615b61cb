#include "tools/sim/bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

// How the bot plays: for every mouse it saw (reaction_ms ago) it guesses where the mouse will be
// when a bomb pressed now would blow, by walking the mouse on along the corridors a few dozen times
// the way mice wander (on through a corner, a random branch at a junction, back out of a dead end).
// Each guess that a blast still to come would already take is dropped; the others vote, with the
// mouse's weight, for every cell whose spark would cover them. The bot presses on the best cell if
// its vote is worth a bomb.

namespace {

constexpr int CELL = 20;
/// Guessed walks per mouse.
constexpr int BOT_GUESSES = 24;
/// A spark covers a mouse whose left (top) lies within this many pixels of the bomb's left (top):
/// the 64-pixel spark centred on the 20-pixel bomb reaches 22 pixels out, the mouse is 20 wide.
constexpr int BOT_REACH_PX = 41;
/// The look at the screen used to see which way a mouse runs, this long before the decisive look.
constexpr int BOT_MOTION_LOOK_MS = 100;
/// How much a kill is worth, by look: a female breeds, a young one will grow into a breeder.
constexpr double BOT_WEIGHT_FEMALE = 1.3;
constexpr double BOT_WEIGHT_YOUNG = 1.15;
constexpr double BOT_WEIGHT_MALE = 1.0;
/// The least expected worth (in weighted mice) of a bomb, by how many bombs are still free. With a
/// few mice left every chance is taken.
constexpr std::array<double, BOT_BOMB_LIMIT + 1> BOT_MIN_WORTH = {99, 0.8, 0.6, 0.45, 0.35, 0.3};
constexpr double BOT_MIN_WORTH_FEW = 0.12;
constexpr int BOT_FEW_MICE = 4;
/// Least time between two looks that weigh up a press, ms.
constexpr int BOT_THINK_GAP_MS = 100;
/// Steps of a wander path (the mouse's own cell, then up to this many more).
constexpr int BOT_PATH_STEPS = 15;

constexpr std::array<std::pair<int, int>, 4> DIRECTIONS = {{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}};

int CellOf(double px) { return static_cast<int>(std::floor((px + 10) / CELL)) + 1; }
double PixelOf(int cell) { return (cell - 1) * CELL; }

}  // namespace

const SeenMouse* SameMouseEarlier(const Sight& before, const SeenMouse& mouse, double reach_px) {
  double best = reach_px * reach_px;
  const SeenMouse* match = nullptr;
  for (const SeenMouse& p : before.mice) {
    if (p.kind != mouse.kind) continue;
    const double ex = mouse.left - p.left;
    const double ey = mouse.top - p.top;
    const double d = ex * ex + ey * ey;
    if (d <= best) {
      best = d;
      match = &p;
    }
  }
  return match;
}

/// A mouse as the bot understands it from two looks: where, how fast, which way (0, 0 standing).
struct Bot::Mover {
  double x = 0, y = 0;
  int dx = 0, dy = 0;
  bool standing = false;  ///< seen not to move between the two looks
  bool known = false;     ///< found in the earlier look
  SeenKind kind = SeenKind::kYoung;
  double speed = 0;       ///< pixels per ms
  double weight = 1;
};

Bot::Bot(LevelMap terrain, BotPace pace, std::uint32_t seed)
    : terrain_(std::move(terrain)), pace_(pace), random_state_(seed) {
  const int columns = terrain_.Columns();
  const int rows = terrain_.Rows();
  exits_.assign(static_cast<std::size_t>(columns * rows), 0);
  for (int c = 1; c <= columns; ++c) {
    for (int r = 1; r <= rows; ++r) {
      int bits = 0;
      for (int d = 0; d < 4; ++d) {
        if (Walkable(c + DIRECTIONS[static_cast<std::size_t>(d)].first, r + DIRECTIONS[static_cast<std::size_t>(d)].second)) {
          bits |= 1 << d;
        }
      }
      exits_[static_cast<std::size_t>((c - 1) * rows + (r - 1))] = static_cast<std::uint8_t>(bits);
    }
  }
}

int Bot::Exits(int column, int row) const {
  return exits_[static_cast<std::size_t>((column - 1) * terrain_.Rows() + (row - 1))];
}

double Bot::Unit() { return PlayerDice(random_state_); }

double PlayerDice(std::uint64_t& state) {
  // splitmix64: plenty for guesses, and cheap.
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

bool Bot::Walkable(int column, int row) const {
  return column >= 1 && row >= 1 && column <= terrain_.Columns() && row <= terrain_.Rows() &&
         terrain_(column, row) != CELL_WALL;
}

bool Bot::Floor(int column, int row) const {
  return column >= 1 && row >= 1 && column <= terrain_.Columns() && row <= terrain_.Rows() &&
         terrain_(column, row) == CELL_FLOOR;
}

const Sight* Bot::SightAtOrBefore(std::int64_t ms) const {
  for (auto it = sights_.rbegin(); it != sights_.rend(); ++it) {
    if (it->at_ms <= ms) return &*it;
  }
  return nullptr;
}

std::optional<Click> Bot::See(const Sight& sight) {
  sights_.push_back(sight);
  const std::int64_t now = sight.at_ms;
  // Keep what the decisive look and the look before it need, and a little more.
  const std::int64_t keep_from = now - pace_.reaction_ms - BOT_MOTION_LOOK_MS - 200;
  while (sights_.size() > 2 && sights_[1].at_ms <= keep_from) sights_.pop_front();

  if (now - last_click_ms_ < pace_.click_gap_ms) return std::nullopt;
  const int burning = static_cast<int>(std::count_if(
      bombs_.begin(), bombs_.end(), [&](const Bomb& b) { return now - b.at_ms < pace_.fuse_ms; }));
  if (burning >= BOT_BOMB_LIMIT) return std::nullopt;
  if (now - last_thought_ms_ < BOT_THINK_GAP_MS) return std::nullopt;
  last_thought_ms_ = now;
  const Sight* decisive = SightAtOrBefore(now - pace_.reaction_ms);
  if (decisive == nullptr) return std::nullopt;
  const std::optional<Click> click = Decide(now, *decisive);
  if (click) last_click_ms_ = now;
  return click;
}

std::vector<Bot::Mover> Bot::Movers(const Sight& sight) const {
  const Sight* before = SightAtOrBefore(sight.at_ms - BOT_MOTION_LOOK_MS);
  std::vector<Mover> movers;
  movers.reserve(sight.mice.size());
  for (const SeenMouse& m : sight.mice) {
    Mover v;
    v.x = m.left;
    v.y = m.top;
    v.kind = m.kind;
    const bool young = m.kind == SeenKind::kYoung;
    v.speed = (young ? pace_.young_px_per_s : pace_.adult_px_per_s) / 1000.0;
    v.weight = m.kind == SeenKind::kFemale ? BOT_WEIGHT_FEMALE : young ? BOT_WEIGHT_YOUNG : BOT_WEIGHT_MALE;
    if (before != nullptr && before != &sight) {
      // The same mouse in the earlier look: the nearest of the same look within a run's reach.
      const double elapsed = static_cast<double>(sight.at_ms - before->at_ms);
      const SeenMouse* match = SameMouseEarlier(*before, m, v.speed * elapsed * 1.5 + 3);
      if (match != nullptr) {
        v.known = true;
        const int ex = m.left - match->left;
        const int ey = m.top - match->top;
        if (ex == 0 && ey == 0) {
          v.standing = true;
        } else if (std::abs(ex) >= std::abs(ey)) {
          v.dx = ex > 0 ? 1 : -1;
        } else {
          v.dy = ey > 0 ? 1 : -1;
        }
      }
    }
    movers.push_back(v);
  }
  return movers;
}

std::optional<Click> Bot::Decide(std::int64_t now, const Sight& sight) {
  if (sight.mice.empty()) return std::nullopt;
  const std::vector<Mover> movers = Movers(sight);

  // Blasts still to come, and when (ms after the decisive look).
  struct Blast {
    double at = 0;
    double left = 0, top = 0;
    int column = 0, row = 0;
  };
  std::vector<Blast> blasts;
  for (const Bomb& b : bombs_) {
    const std::int64_t at = b.at_ms + pace_.blast_ms;
    if (at > sight.at_ms) {
      blasts.push_back({static_cast<double>(at - sight.at_ms), PixelOf(b.column), PixelOf(b.row), b.column, b.row});
    }
  }
  const double new_blast = static_cast<double>(now + pace_.blast_ms - sight.at_ms);

  const int columns = terrain_.Columns();
  const int rows = terrain_.Rows();
  std::vector<double> worth(static_cast<std::size_t>(columns * rows), 0.0);
  auto add_worth = [&](double x, double y, double w) {
    const int c0 = std::max(1, static_cast<int>(std::ceil((x - BOT_REACH_PX) / CELL)) + 1);
    const int c1 = std::min(columns, static_cast<int>(std::floor((x + BOT_REACH_PX) / CELL)) + 1);
    const int r0 = std::max(1, static_cast<int>(std::ceil((y - BOT_REACH_PX) / CELL)) + 1);
    const int r1 = std::min(rows, static_cast<int>(std::floor((y + BOT_REACH_PX) / CELL)) + 1);
    for (int c = c0; c <= c1; ++c) {
      for (int r = r0; r <= r1; ++r) worth[static_cast<std::size_t>((c - 1) * rows + (r - 1))] += w;
    }
  };

  std::vector<double> times;  // the blasts to come, then the new one
  for (const Blast& b : blasts) times.push_back(b.at);
  times.push_back(new_blast);
  const double horizon = *std::max_element(times.begin(), times.end());
  std::vector<std::pair<double, double>> where(times.size());
  std::vector<std::uint32_t> on_path(static_cast<std::size_t>(columns * rows), 0);
  std::uint32_t path_number = 0;

  for (const Mover& m : movers) {
    for (int g = 0; g < BOT_GUESSES; ++g) {
      // One guessed walk: where the mouse stands at each time of `times`.
      double t = 0;
      double x = m.x;
      double y = m.y;
      // A mouse seen standing may be resting (mating, giving birth, a newborn litter spinning).
      if (m.standing) {
        const double rest = m.kind == SeenKind::kFemale ? 2000 + Unit() * 6000
                            : m.kind == SeenKind::kMale ? Unit() * 3000
                                                        : Unit() * 2500;
        t = rest;
      }
      // The cells of the path walked so far carry this guess's path number: a path never enters
      // a cell twice.
      ++path_number;
      auto cell_index = [rows](int c, int r) { return static_cast<std::size_t>((c - 1) * rows + (r - 1)); };
      if (Walkable(CellOf(x), CellOf(y))) on_path[cell_index(CellOf(x), CellOf(y))] = path_number;
      int steps_left = 1 + static_cast<int>(Unit() * BOT_PATH_STEPS);
      int column = CellOf(x);
      int row = CellOf(y);
      // Where it heads first: on the way it runs, else a snap to its own cell.
      double tx = PixelOf(column);
      double ty = PixelOf(row);
      int dx = m.dx;
      int dy = m.dy;
      if (!m.known && !m.standing) {
        const auto [ddx, ddy] = DIRECTIONS[static_cast<std::size_t>(Unit() * 4) % 4];
        dx = ddx;
        dy = ddy;
      }
      if (dx != 0 || dy != 0) {
        const int ahead_c = dx > 0 ? static_cast<int>(std::floor(x / CELL)) + 2
                            : dx < 0 ? static_cast<int>(std::ceil(x / CELL))
                                     : column;
        const int ahead_r = dy > 0 ? static_cast<int>(std::floor(y / CELL)) + 2
                            : dy < 0 ? static_cast<int>(std::ceil(y / CELL))
                                     : row;
        if (Walkable(ahead_c, ahead_r)) {
          column = ahead_c;
          row = ahead_r;
          tx = PixelOf(column);
          ty = PixelOf(row);
        }
      }
      std::size_t next_time = 0;
      while (next_time < times.size()) {
        const double dist = std::abs(tx - x) + std::abs(ty - y);
        const double dt = m.speed > 0 ? dist / m.speed : 1e18;
        while (next_time < times.size() && times[next_time] <= t + dt) {
          const double q = times[next_time];
          const double f = q <= t || dt <= 0 ? 0.0 : (q - t) / dt;
          where[next_time] = {x + (tx - x) * f, y + (ty - y) * f};
          ++next_time;
        }
        if (next_time >= times.size() || t > horizon) break;
        t += dt;
        x = tx;
        y = ty;
        // At a waypoint: on along the path, or a new path from here.
        on_path[cell_index(column, row)] = path_number;
        std::array<int, 4> options{};
        int count = 0;
        const int exits = Exits(column, row);
        if (steps_left > 0) {
          for (int d = 0; d < 4; ++d) {
            if ((exits & (1 << d)) == 0) continue;
            const int c = column + DIRECTIONS[static_cast<std::size_t>(d)].first;
            const int r = row + DIRECTIONS[static_cast<std::size_t>(d)].second;
            if (on_path[cell_index(c, r)] != path_number) options[static_cast<std::size_t>(count++)] = d;
          }
        }
        if (count == 0) {
          // The path is over (spent or stuck): a fresh one may go any way, back included.
          on_path[cell_index(column, row)] = ++path_number;
          steps_left = BOT_PATH_STEPS;
          for (int d = 0; d < 4; ++d) {
            if ((exits & (1 << d)) != 0) options[static_cast<std::size_t>(count++)] = d;
          }
          if (count == 0) {
            t = horizon + 1;  // walled in: it stays
            tx = x;
            ty = y;
            continue;
          }
        }
        const int pick = options[static_cast<std::size_t>(static_cast<int>(Unit() * count) % count)];
        --steps_left;
        column += DIRECTIONS[static_cast<std::size_t>(pick)].first;
        row += DIRECTIONS[static_cast<std::size_t>(pick)].second;
        tx = PixelOf(column);
        ty = PixelOf(row);
      }
      while (next_time < times.size()) where[next_time++] = {x, y};

      bool taken = false;
      for (std::size_t i = 0; i < blasts.size() && !taken; ++i) {
        taken = std::abs(where[i].first - blasts[i].left) <= BOT_REACH_PX &&
                std::abs(where[i].second - blasts[i].top) <= BOT_REACH_PX;
      }
      if (!taken) add_worth(where.back().first, where.back().second, m.weight / BOT_GUESSES);
    }
  }

  // The best open floor cell clear of every blast to come.
  double best = 0;
  int best_c = 0;
  int best_r = 0;
  for (int c = 1; c <= columns; ++c) {
    for (int r = 1; r <= rows; ++r) {
      const double w = worth[static_cast<std::size_t>((c - 1) * rows + (r - 1))];
      if (w <= best || !Floor(c, r)) continue;
      bool clear = true;
      for (const Blast& b : blasts) {
        if (b.at > static_cast<double>(now - sight.at_ms) && std::abs(b.column - c) < BOT_BOMB_SPACING_CELLS &&
            std::abs(b.row - r) < BOT_BOMB_SPACING_CELLS) {
          clear = false;
          break;
        }
      }
      if (!clear) continue;
      best = w;
      best_c = c;
      best_r = r;
    }
  }
  if (best_c == 0) return std::nullopt;
  const int burning = static_cast<int>(std::count_if(
      bombs_.begin(), bombs_.end(), [&](const Bomb& b) { return now - b.at_ms < pace_.fuse_ms; }));
  const int free = BOT_BOMB_LIMIT - burning;
  const double need = static_cast<int>(sight.mice.size()) <= BOT_FEW_MICE
                          ? BOT_MIN_WORTH_FEW
                          : BOT_MIN_WORTH[static_cast<std::size_t>(std::clamp(free, 0, BOT_BOMB_LIMIT))];
  if (best < need) return std::nullopt;
  bombs_.push_back({now, best_c, best_r});
  // A press a few pixels into the cell lands on it (the game takes the nearest top-left corner).
  return Click{static_cast<int>(PixelOf(best_c)) + 4, static_cast<int>(PixelOf(best_r)) + 4};
}
