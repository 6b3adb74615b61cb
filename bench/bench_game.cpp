// The whole game on the headless system, as fast as it runs:
// - BM_FiftyMice: a level kept at about fifty mice with no player (young mice fed in by
//   SpawnYoungMouse, the surplus taken away without a kill), one simulated minute per iteration.
//   `sim_s_per_wall_s` is simulated seconds per second of wall time.
// - BM_RenderTerrain: the three terrain pictures of the first level of each theme.
// - BM_EnterScreen: a whole level entry (clearing, map, terrain, layers, first litter).
// - BM_PlanWanderPath: one wander plan from a floor cell of level 1.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "level/game_state.h"
#include "level/level_map.h"
#include "mice/spawning.h"
#include "mice/wander_path.h"
#include "platform/bitmap/bitmap.h"
#include "platform/headless/headless_platform.h"
#include "shell/shell.h"
#include "terrain/render_terrain.h"
#include "words/screens.h"

namespace {

/// The population is trimmed to BENCH_MICE_HIGH and fed up to BENCH_MICE_LOW this often, canvas ms.
/// Births come at most one per mother every 0.8 s, but a crowd has many mothers: a twentieth of a
/// second keeps them below fifty nearly always.
constexpr std::int64_t BENCH_TRIM_MS = 50;
constexpr int BENCH_MICE_LOW = 45;
constexpr int BENCH_MICE_HIGH = 46;
constexpr std::int64_t BENCH_SIM_MS = 60000;

/// A headless game started on the title screen.
struct Game {
  explicit Game(std::uint32_t seed) {
    host.system().SetSeed(seed);
    host.Install();
    OpenMainWindow();
  }
  ~Game() {
    current_level = 0;
    current_map = LevelMap();
    kill_count = 0;
  }
  HeadlessHost host;
};

/// Mice alive. With no player there are no bombs, sparks or death marks: everything but the three
/// terrain layers (the oldest objects) is a mouse, so the count costs nothing to measure.
int MiceAlive(const SpriteCanvas& canvas) { return canvas.ObjectCount() - 3; }

/// Feeds young mice onto random floor cells, or takes the newest mice away (not a kill: their tag
/// is not the dead state), until the population is within the band.
void KeepPopulation(SpriteCanvas& canvas, const std::vector<std::pair<int, int>>& floor, std::uint32_t& draw) {
  for (int n = MiceAlive(canvas); n > BENCH_MICE_HIGH; --n) canvas.DestroyObject(canvas.ObjectAt(canvas.ObjectCount() - 1));
  for (int n = MiceAlive(canvas); n < BENCH_MICE_LOW; ++n) {
    draw = draw * 1664525u + 1013904223u;  // the benchmark's own draws: the game's stay untouched
    const auto& cell = floor[(draw >> 8) % floor.size()];
    SpawnYoungMouse(cell.first, cell.second, 0);
  }
}

void BM_FiftyMice(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Game game(7);
  SpriteCanvas& canvas = game.host.canvas();
  EnterScreen(level);
  std::vector<std::pair<int, int>> floor;
  for (int column = 1; column <= current_map.Columns(); ++column) {
    for (int row = 1; row <= current_map.Rows(); ++row) {
      if (current_map(column, row) == CELL_FLOOR) floor.emplace_back(column, row);
    }
  }
  if (floor.empty()) {
    state.SkipWithError("no level");
    return;
  }
  std::uint32_t draw = 1;
  KeepPopulation(canvas, floor, draw);
  std::int64_t simulated = 0;
  double mice_seen = 0;
  std::int64_t looks = 0;
  int losses = 0;
  for (auto _ : state) {
    const std::int64_t end = canvas.NowMs() + BENCH_SIM_MS;
    while (canvas.NowMs() < end) {
      game.host.Run(BENCH_TRIM_MS);
      if (current_level != level) {  // a loss after all: start again
        ++losses;
        EnterScreen(level);
      }
      KeepPopulation(canvas, floor, draw);
      mice_seen += MiceAlive(canvas);
      ++looks;
    }
    game.host.system().ClearRecords();
    game.host.system().ClearDraws();
    simulated += BENCH_SIM_MS;
  }
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(static_cast<double>(simulated) / 1000.0, benchmark::Counter::kIsRate);
  state.counters["mice"] = looks > 0 ? mice_seen / static_cast<double>(looks) : 0;
  state.counters["losses"] = losses;
}
BENCHMARK(BM_FiftyMice)->Arg(1)->Arg(16)->Arg(21)->Arg(38)->Unit(benchmark::kMillisecond);

void BM_RenderTerrain(benchmark::State& state) {
  const int theme = static_cast<int>(state.range(0));
  Game game(1);
  LevelMap map;
  if (!LoadLevelMap(theme * 10 + 1, map)) {
    state.SkipWithError("no level");
    return;
  }
  current_map = map;
  for (auto _ : state) {
    Bitmap ground, walls, overlay;
    RenderTerrain(map, ground, walls, overlay, theme);
    benchmark::DoNotOptimize(overlay.pixels.data());
  }
}
BENCHMARK(BM_RenderTerrain)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_EnterScreen(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Game game(1);
  for (auto _ : state) {
    EnterScreen(level);
    benchmark::DoNotOptimize(current_map.Columns());
  }
  game.host.system().ClearRecords();
}
BENCHMARK(BM_EnterScreen)->Arg(1)->Arg(11)->Arg(21)->Arg(31)->Unit(benchmark::kMillisecond);

void BM_PlanWanderPath(benchmark::State& state) {
  Game game(1);
  if (!LoadLevelMap(1, current_map)) {
    state.SkipWithError("no level");
    return;
  }
  std::vector<std::pair<int, int>> starts;
  for (int column = 1; column <= current_map.Columns(); ++column) {
    for (int row = 1; row <= current_map.Rows(); ++row) {
      if (current_map(column, row) == CELL_FLOOR) starts.emplace_back((column - 1) * 20, (row - 1) * 20);
    }
  }
  std::size_t i = 0;
  WanderPath path;
  for (auto _ : state) {
    const auto& s = starts[i++ % starts.size()];
    PlanWanderPath(s.first, s.second, path);
    benchmark::DoNotOptimize(path.data());
  }
}
BENCHMARK(BM_PlanWanderPath)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
