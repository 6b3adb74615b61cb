// How fast the canvas engine simulates: 50 collidable 20x20 objects walking random self-avoiding
// paths of up to 16 cells on an open 32 by 32 grid of 20-pixel cells at the adults' speed value
// 40, a new path at every OnMoveEnded as the game does, for 60 simulated seconds per iteration.
// The counter `sim_s_per_wall_s` is simulated seconds per second of wall time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/canvas/sprite_canvas.h"

namespace {

constexpr int GRID = 32;
constexpr int CELL = 20;
constexpr int WALKERS = 50;
constexpr int PATH_CELLS = 16;
constexpr std::int64_t SIM_MS = 60000;

class Walkers : public CanvasEvents {
 public:
  explicit Walkers(std::uint32_t seed) : rng_(seed) {
    canvas_.SetEvents(this);
    TemplateDesc male;
    male.width = male.height = CELL;
    male.kind = 1;
    male.collidable = true;
    TemplateDesc female = male;
    female.kind = 2;
    const TemplateId tm = canvas_.AddTemplate(male);
    const TemplateId tf = canvas_.AddTemplate(female);
    std::vector<int> cells(GRID * GRID);
    for (int i = 0; i < GRID * GRID; ++i) cells[static_cast<std::size_t>(i)] = i;
    std::shuffle(cells.begin(), cells.end(), rng_);
    for (int i = 0; i < WALKERS; ++i) {
      const int cell = cells[static_cast<std::size_t>(i)];
      // Off the cell by a random -9..10 pixels, as mice stand after a stop: the first waypoint snaps
      // them to the cell, so the walkers are not all in step with each other.
      std::uniform_int_distribution<int> off(-9, 10);
      const int left = std::clamp((cell % GRID) * CELL + off(rng_), 0, (GRID - 1) * CELL);
      const int top = std::clamp((cell / GRID) * CELL + off(rng_), 0, (GRID - 1) * CELL);
      const ObjectId obj = canvas_.CreateObject(i % 2 == 0 ? tm : tf, left, top, true);
      NewPath(obj);
    }
  }

  SpriteCanvas& Canvas() { return canvas_; }
  std::int64_t Meetings() const { return meetings_; }
  std::int64_t Walks() const { return walks_; }

  void OnMoveEnded(ObjectId obj) override { NewPath(obj); }
  void OnRotationEnded(ObjectId) override {}
  void OnCollision(ObjectId, int, int, ObjectId) override { ++meetings_; }
  void OnCanvasLeftDown(int, int, int) override {}
  void OnObjectDestroying(ObjectId) override {}
  void OnPointerMoved(int, int, int) override {}
  void OnObjectLeftDown(ObjectId) override {}
  void OnWatchedKey(int, int) override {}

 private:
  // A self-avoiding random walk of up to PATH_CELLS cells from the object's cell, as offsets.
  void NewPath(ObjectId obj) {
    const int left = canvas_.GetLeft(obj), top = canvas_.GetTop(obj);
    int col = (left + CELL / 2) / CELL, row = (top + CELL / 2) / CELL;
    visited_.fill(false);
    visited_[static_cast<std::size_t>(row * GRID + col)] = true;
    path_.clear();
    path_.insert(path_.end(), {0, col * CELL - left, row * CELL - top});  // snap to the cell
    static constexpr int DC[4] = {1, -1, 0, 0}, DR[4] = {0, 0, 1, -1};
    for (int n = 0; n < PATH_CELLS; ++n) {
      int options[4], count = 0;
      for (int d = 0; d < 4; ++d) {
        const int c = col + DC[d], r = row + DR[d];
        if (c >= 0 && c < GRID && r >= 0 && r < GRID && !visited_[static_cast<std::size_t>(r * GRID + c)]) {
          options[count++] = d;
        }
      }
      if (count == 0) break;
      const int d = options[std::uniform_int_distribution<int>(0, count - 1)(rng_)];
      col += DC[d];
      row += DR[d];
      visited_[static_cast<std::size_t>(row * GRID + col)] = true;
      path_.insert(path_.end(), {0, col * CELL - left, row * CELL - top});
    }
    ++walks_;
    canvas_.MoveAlongPath(obj, 1, 40, 0, 0, false, 0, false, path_);
  }

  SpriteCanvas canvas_;
  std::mt19937 rng_;
  std::array<bool, GRID * GRID> visited_{};
  std::vector<std::int32_t> path_;
  std::int64_t meetings_ = 0;
  std::int64_t walks_ = 0;
};

// One Advance call for the whole minute (a tool or a test).
void BM_CanvasWalkers(benchmark::State& state) {
  std::int64_t meetings = 0, walks = 0;
  for (auto _ : state) {
    Walkers w(42);
    w.Canvas().Advance(SIM_MS);
    meetings += w.Meetings();
    walks += w.Walks();
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["sim_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(SIM_MS) / 1000.0 * iterations, benchmark::Counter::kIsRate);
  state.counters["meetings_per_min"] = static_cast<double>(meetings) / iterations;
  state.counters["walks_per_min"] = static_cast<double>(walks) / iterations;
}
BENCHMARK(BM_CanvasWalkers)->Unit(benchmark::kMillisecond)->UseRealTime();

// Advance in 16 ms frames, as the SDL front end does at 60 frames per second.
void BM_CanvasWalkersInFrames(benchmark::State& state) {
  for (auto _ : state) {
    Walkers w(42);
    for (std::int64_t t = 16; t < SIM_MS; t += 16) w.Canvas().Advance(t);
    w.Canvas().Advance(SIM_MS);
    benchmark::DoNotOptimize(w.Meetings());
  }
  state.counters["sim_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(SIM_MS) / 1000.0 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CanvasWalkersInFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
