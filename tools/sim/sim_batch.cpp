/*
 * Spreads a batch of simulated runs over forked workers and puts their results back in order. The
 * list of runs is built before forking, so parent and children agree on what an index means. A
 * worker plays its share and writes fixed-size records to its own pipe; the parent polls the
 * pipes, reassembles the records and holds early results until their turn. At the end it closes
 * the pipes and waits for the workers. A single job skips all this and plays in the calling
 * process.
 */
#include "tools/sim/sim_batch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// One result as it crosses the pipe from a worker: plain numbers, the outcome as text.
struct WireResult {
  std::int64_t index = 0;
  std::int64_t sim_ms = 0;
  double wall_ms = 0;
  std::uint32_t seed = 0;
  std::int32_t level = 0, player = 0;
  std::int32_t first_litter = 0, births = 0, growths = 0, matings = 0, bombs = 0, kills = 0, peak = 0;
  char outcome[16] = {};
};

WireResult ToWire(std::int64_t index, const SimRunResult& r) {
  WireResult w;
  w.index = index;
  w.sim_ms = r.sim_ms;
  w.wall_ms = r.wall_ms;
  w.seed = r.seed;
  w.level = r.level;
  w.player = static_cast<std::int32_t>(r.player);
  w.first_litter = r.first_litter;
  w.births = r.births;
  w.growths = r.growths;
  w.matings = r.matings;
  w.bombs = r.bombs;
  w.kills = r.kills;
  w.peak = r.peak_population;
  // Cuts the text at 15 characters plus the closing zero, so the record keeps its fixed size.
  std::snprintf(w.outcome, sizeof w.outcome, "%s", r.outcome.c_str());
  return w;
}

SimRunResult FromWire(const WireResult& w) {
  SimRunResult r;
  r.sim_ms = w.sim_ms;
  r.wall_ms = w.wall_ms;
  r.seed = w.seed;
  r.level = w.level;
  r.player = static_cast<SimPlayer>(w.player);
  r.first_litter = w.first_litter;
  r.births = w.births;
  r.growths = w.growths;
  r.matings = w.matings;
  r.bombs = w.bombs;
  r.kills = w.kills;
  r.peak_population = w.peak;
  r.outcome.assign(w.outcome, strnlen(w.outcome, sizeof w.outcome));
  return r;
}

// A write may take only part of the bytes, so this goes on from where the last one stopped.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;  ///< bytes of a result not yet whole
};

}  // namespace

// A run's position here is its index on the wire: with levels 1 to 2, seeds 1 to 3 and one player,
// index 4 is level 2, seed 2.
std::vector<SimRunOptions> BatchRuns(const SimBatch& batch) {
  std::vector<SimRunOptions> runs;
  for (int level = batch.first_level; level <= batch.last_level; ++level) {
    for (std::uint32_t seed = batch.first_seed; seed <= batch.last_seed; ++seed) {
      for (const SimPlayer player : batch.players) {
        SimRunOptions o = batch.options;
        o.level = level;
        o.seed = seed;
        o.player = player;
        runs.push_back(o);
      }
    }
  }
  return runs;
}

bool RunBatch(const SimBatch& batch, int jobs, const std::function<bool(const SimRunResult&)>& each) {
  const std::vector<SimRunOptions> runs = BatchRuns(batch);
  // Never more workers than runs: 8 jobs for 3 runs give 3. An empty batch gives 1 and returns
  // true without a call to `each`.
  const int workers_wanted = std::clamp(jobs, 1, std::max(1, static_cast<int>(runs.size())));
  if (workers_wanted == 1) {
    for (const SimRunOptions& o : runs) {
      if (!each(RunLevel(o))) return true;
    }
    return true;
  }

  // Worker k plays the runs k, k + N, k + 2N, ...: long and short runs mix evenly.
  std::fflush(nullptr);  // nothing buffered may be written twice
  std::vector<Worker> workers;
  for (int k = 0; k < workers_wanted; ++k) {
    int fds[2];
    if (::pipe(fds) != 0) break;
    const pid_t pid = ::fork();
    if (pid < 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      break;
    }
    if (pid == 0) {
      ::close(fds[0]);
      // Drops the read ends inherited from earlier forks, so that only the parent holds them and
      // its close ends a sibling's writes.
      for (const Worker& w : workers) ::close(w.fd);
      for (std::size_t i = static_cast<std::size_t>(k); i < runs.size(); i += static_cast<std::size_t>(workers_wanted)) {
        const WireResult w = ToWire(static_cast<std::int64_t>(i), RunLevel(runs[i]));
        if (!WriteAll(fds[1], &w, sizeof w)) ::_exit(1);
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    workers.push_back({pid, fds[0], {}});
  }
  // The stride is fixed at `workers_wanted`, so a missing worker would leave gaps in the order;
  // the batch is then given up before any result is handed over.
  bool ok = static_cast<int>(workers.size()) == workers_wanted;

  std::map<std::size_t, SimRunResult> waiting;
  std::size_t next = 0;
  bool stopped = !ok;
  while (!stopped) {
    std::vector<pollfd> polls;
    for (const Worker& w : workers) {
      if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
    }
    if (polls.empty()) break;
    if (::poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (Worker& w : workers) {
      const auto p = std::find_if(polls.begin(), polls.end(), [&](const pollfd& q) { return q.fd == w.fd; });
      if (w.fd < 0 || p == polls.end() || p->revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // End of input in the middle of a record means the worker died while writing.
        if (!w.pending.empty()) ok = false;
        ::close(w.fd);
        w.fd = -1;
        continue;
      }
      w.pending.append(buffer, static_cast<std::size_t>(n));
      // Reads ignore record borders: with 80-byte records, a full 4096-byte buffer holds 51 and
      // leaves 16 bytes pending.
      while (w.pending.size() >= sizeof(WireResult)) {
        WireResult r;
        std::memcpy(&r, w.pending.data(), sizeof r);
        w.pending.erase(0, sizeof r);
        waiting.emplace(static_cast<std::size_t>(r.index), FromWire(r));
      }
    }
    // With two workers, run 2 may arrive before run 1; it waits here until `next` reaches it.
    while (!stopped && !waiting.empty() && waiting.begin()->first == next) {
      stopped = !each(waiting.begin()->second);
      waiting.erase(waiting.begin());
      ++next;
    }
  }
  for (Worker& w : workers) {
    if (w.fd >= 0) ::close(w.fd);
    if (stopped) ::kill(w.pid, SIGTERM);
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // After a stop the exit status says nothing, since SIGTERM may have ended the worker.
    if (!stopped && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) ok = false;
  }
  if (!stopped && next != runs.size()) ok = false;
  return ok;
}
