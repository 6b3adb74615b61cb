#pragma once
// A batch of simulated runs: every level of a range, every seed of a range, every player asked
// for, in that order (levels outermost). It may run on several processes: the game keeps its state
// in globals, so one process plays one game at a time, and a batch over N processes hands each a
// share of the runs and gathers the results back into the serial order.

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/sim/sim_run.h"

struct SimBatch {
  int first_level = 1, last_level = 1;              ///< 1 to 40, first <= last
  std::uint32_t first_seed = 1, last_seed = 1;      ///< first <= last
  std::vector<SimPlayer> players{SimPlayer::kNone};  ///< the players of each (level, seed), in order
  SimRunOptions options;                            ///< everything else of a run (level, seed, player are set per run)
};

/// The runs of `batch` in serial order.
std::vector<SimRunOptions> BatchRuns(const SimBatch& batch);

/// Plays every run of `batch` on `jobs` processes (1: in this process) and hands each result to
/// `each` in the serial order, as soon as it and all before it are in. `each` returns false to stop
/// the batch (the remaining processes are ended). Returns false when a worker process failed; the
/// results handed over until then stand. Results equal a serial batch's except for wall_ms.
bool RunBatch(const SimBatch& batch, int jobs, const std::function<bool(const SimRunResult&)>& each);
