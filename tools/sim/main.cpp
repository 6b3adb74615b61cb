// quobble-sim: plays levels of the real game on the headless system, left alone or by a player
// (casual, leading, expert), and prints one JSON line per run; a batch ends with a table per level.
//
//   quobble-sim --level 3 --seed 7 --player leading
//   quobble-sim --levels 1-40 --seeds 20 --player all --minutes 5
//   quobble-sim --levels 1-40 --seeds 101-140 --player all --minutes 5   seeds 101 to 140
//   quobble-sim --levels 1-40 --seeds 20 --player all --speed-scale 1.5   the canvas at another pace
//   quobble-sim --level 3 --seed 7 --player expert --record run.rec   also writes the run down
//   quobble-sim --replay run.rec        plays a recording: one JSON line, exit 1 when it differs
//   quobble-sim --levels-file new_levels.txt --levels 5-5 --seeds 20 --player leading --no-json
//                                       measures levels from a file instead of the built-in ones

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include <malloc.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "level/level_map.h"
#include "tools/sim/levels_file.h"
#include "tools/sim/sim_args.h"
#include "tools/sim/sim_batch.h"
#include "tools/sim/sim_run.h"

namespace {

struct Args {
  int first_level = 1;
  int last_level = 1;
  std::uint32_t first_seed = 1;
  std::uint32_t last_seed = 1;
  bool batch = false;
  std::vector<SimPlayer> players{SimPlayer::kNone};
  double minutes = 30;
  int reaction_ms = 250;
  int click_gap_ms = 334;
  double speed_scale = CANVAS_SPEED_SCALE;
  int spark_frame_ms = CANVAS_PLAY_ONCE_FRAME_MS;
  bool pace_given = false;  ///< --speed-scale or --spark-frame-ms
  int jobs = 0;             ///< 0: one per core
  bool json = true;
  std::string record_path;  ///< --record: write the single run down here
  std::string replay_path;  ///< --replay: play this recording instead of running levels
  std::string levels_path;  ///< --levels-file: levels from this source or block file
};

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr,
               "quobble-sim: %s\n"
               "usage: quobble-sim [--level N | --levels A-B] [--seed S | --seeds K | --seeds A-B]\n"
               "                   [--player none|casual|leading|expert|all[,...]] [--minutes M]\n"
               "                   [--no-json]\n"
               "                   [--reaction-ms MS] [--click-gap-ms MS]   (the expert's pace)\n"
               "                   [--speed-scale X] [--spark-frame-ms MS]   (the canvas's pace)\n"
               "                   [--jobs N]   (processes; default one per core)\n"
               "                   [--record FILE]   (one level, one seed, one player)\n"
               "                   [--levels-file FILE]   (a levels.txt or levels.bin)\n"
               "       quobble-sim --replay FILE [--levels-file FILE]\n",
               why);
  std::exit(2);
}

int ToInt(const std::string& text, const char* what) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < 0 || v > 1000000) Usage(what);
  return static_cast<int>(v);
}

Args Parse(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(("missing value after " + flag).c_str());
      return argv[++i];
    };
    if (flag == "--level") {
      a.first_level = a.last_level = ToInt(value(), "bad --level");
    } else if (flag == "--levels") {
      SimRange levels;
      if (!ParseSimRange(value(), levels)) Usage("bad --levels: A-B or N");
      a.first_level = static_cast<int>(levels.first);
      a.last_level = static_cast<int>(levels.last);
      a.batch = true;
    } else if (flag == "--seed") {
      a.first_seed = a.last_seed = static_cast<std::uint32_t>(ToInt(value(), "bad --seed"));
    } else if (flag == "--seeds") {
      SimRange seeds;
      if (!ParseSimSeeds(value(), seeds)) Usage("bad --seeds: K (the seeds 1 to K) or A-B");
      a.first_seed = seeds.first;
      a.last_seed = seeds.last;
      a.batch = true;
    } else if (flag == "--player") {
      // A list, comma-separated; bot is the expert's old name, both the old pair of nobody and
      // the bot.
      const std::string v = value();
      a.players.clear();
      std::size_t at = 0;
      while (at <= v.size()) {
        const std::size_t comma = std::min(v.find(',', at), v.size());
        const std::string name = v.substr(at, comma - at);
        at = comma + 1;
        std::vector<SimPlayer> named;
        if (name == "none") {
          named = {SimPlayer::kNone};
        } else if (name == "casual") {
          named = {SimPlayer::kCasual};
        } else if (name == "leading") {
          named = {SimPlayer::kLeading};
        } else if (name == "expert" || name == "bot") {
          named = {SimPlayer::kExpert};
        } else if (name == "both") {
          named = {SimPlayer::kNone, SimPlayer::kExpert};
        } else if (name == "all") {
          named = {SimPlayer::kNone, SimPlayer::kCasual, SimPlayer::kLeading, SimPlayer::kExpert};
        } else {
          Usage("--player is none, casual, leading, expert (or bot), all or both, or a list of them");
        }
        for (const SimPlayer p : named) {
          if (std::find(a.players.begin(), a.players.end(), p) == a.players.end()) a.players.push_back(p);
        }
      }
    } else if (flag == "--speed-scale") {
      a.speed_scale = std::strtod(value().c_str(), nullptr);
      if (!(a.speed_scale > 0 && a.speed_scale <= 20)) Usage("bad --speed-scale");
      a.pace_given = true;
    } else if (flag == "--spark-frame-ms") {
      a.spark_frame_ms = ToInt(value(), "bad --spark-frame-ms");
      if (a.spark_frame_ms < 1) Usage("bad --spark-frame-ms");
      a.pace_given = true;
    } else if (flag == "--jobs") {
      a.jobs = ToInt(value(), "bad --jobs");
      if (a.jobs < 1) Usage("bad --jobs");
    } else if (flag == "--minutes") {
      a.minutes = std::strtod(value().c_str(), nullptr);
      if (!(a.minutes > 0)) Usage("bad --minutes");
    } else if (flag == "--reaction-ms") {
      a.reaction_ms = ToInt(value(), "bad --reaction-ms");
    } else if (flag == "--click-gap-ms") {
      a.click_gap_ms = ToInt(value(), "bad --click-gap-ms");
    } else if (flag == "--no-json") {
      a.json = false;
    } else if (flag == "--record") {
      a.record_path = value();
    } else if (flag == "--replay") {
      a.replay_path = value();
    } else if (flag == "--levels-file") {
      a.levels_path = value();
    } else {
      Usage(("unknown option " + flag).c_str());
    }
  }
  if (a.first_level < 1 || a.last_level > 40 || a.first_level > a.last_level) Usage("levels are 1 to 40");
  if (a.first_seed > a.last_seed) Usage("no seeds");
  if (!a.record_path.empty() &&
      (a.batch || a.first_level != a.last_level || a.first_seed != a.last_seed || a.players.size() != 1)) {
    Usage("--record writes down a single run: one --level, one --seed, one player");
  }
  if (!a.replay_path.empty() && !a.record_path.empty()) Usage("--record and --replay do not go together");
  // A recording holds presses and hashes, not the pace: it plays back only at the built-in one.
  if (a.pace_given && (!a.record_path.empty() || !a.replay_path.empty())) {
    Usage("--record and --replay use the built-in pace: no --speed-scale or --spark-frame-ms");
  }
  return a;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Seconds(double ms) {
  if (ms < 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
  return text;
}

/// What one player did on one level.
struct PlayerTally {
  int runs = 0, wins = 0;
  std::vector<double> win_ms, births;
};

struct LevelTally {
  std::map<SimPlayer, PlayerTally> players;
  int none_runs = 0, none_losses = 0;
  std::vector<double> loss_ms;
};

void PrintTable(const std::map<int, LevelTally>& tally, const Args& args) {
  std::string head = "| Level |";
  std::string rule = "|---:|";
  for (const SimPlayer p : args.players) {
    if (p == SimPlayer::kNone) continue;
    const std::string name = SimPlayerName(p);
    head += " " + name + " wins | " + name + " median win | " + name + " median births |";
    rule += "---:|---:|---:|";
  }
  const bool none = std::find(args.players.begin(), args.players.end(), SimPlayer::kNone) != args.players.end();
  if (none) {
    head += " Median time to loss, no player |";
    rule += "---:|";
  }
  std::printf("\n%s\n%s\n", head.c_str(), rule.c_str());
  for (const auto& [level, t] : tally) {
    std::string line = "| " + std::to_string(level) + " |";
    for (const SimPlayer p : args.players) {
      if (p == SimPlayer::kNone) continue;
      const auto it = t.players.find(p);
      const PlayerTally empty;
      const PlayerTally& pt = it == t.players.end() ? empty : it->second;
      char text[96];
      std::snprintf(text, sizeof text, " %d/%d | %s | %s |", pt.wins, pt.runs, Seconds(Median(pt.win_ms)).c_str(),
                    pt.births.empty() ? "-" : std::to_string(static_cast<int>(Median(pt.births))).c_str());
      line += text;
    }
    if (none) {
      std::string loss = Seconds(Median(t.loss_ms));
      if (t.none_losses < t.none_runs) {
        char text[48];
        std::snprintf(text, sizeof text, " (%d/%d lost)", t.none_losses, t.none_runs);
        loss += text;
      }
      line += " " + loss + " |";
    }
    std::printf("%s\n", line.c_str());
  }
}

/// --replay: plays the recording, prints one JSON line; 0 when every hash agreed, 1 when one did
/// not, 2 when the file cannot be read.
int Replay(const std::string& path) {
  Recording recording;
  std::string error;
  if (!ReadRecordingFile(path, recording, error)) {
    std::fprintf(stderr, "quobble-sim: %s\n", error.c_str());
    return 2;
  }
  const ReplayResult r = PlayRecording(recording);
  std::printf("%s\n", ReplayJson(recording, r).c_str());
  return r.matched ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Every level entry makes its terrain pictures (some 8 MB in all) and frees them again. Above
  // glibc's default threshold each of those blocks is a fresh mapping, and touching it costs a page
  // fault per 4 KB: about 2,400 faults a game, more system time than the game itself. Kept in the
  // heap, the next level reuses the same pages.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  const Args args = Parse(argc, argv);
  std::vector<std::uint8_t> levels_block;
  if (!args.levels_path.empty()) {
    std::string error;
    if (!ReadLevelsFile(args.levels_path, levels_block, error)) {
      std::fprintf(stderr, "quobble-sim: %s\n", error.c_str());
      return 2;
    }
    UseLevelBlock(levels_block);
  }
  if (!args.replay_path.empty()) return Replay(args.replay_path);
  SimBatch batch;
  batch.first_level = args.first_level;
  batch.last_level = args.last_level;
  batch.first_seed = args.first_seed;
  batch.last_seed = args.last_seed;
  batch.players = args.players;
  batch.options.cap_ms = static_cast<std::int64_t>(args.minutes * 60 * 1000);
  batch.options.reaction_ms = args.reaction_ms;
  batch.options.click_gap_ms = args.click_gap_ms;
  batch.options.speed_scale = args.speed_scale;
  batch.options.spark_frame_ms = args.spark_frame_ms;
  batch.options.record = !args.record_path.empty();
  const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
  const int jobs = args.jobs > 0 ? args.jobs : static_cast<int>(std::max(1L, cores));

  std::map<int, LevelTally> tally;
  double wall_total = 0;
  int status = 0;
  const auto wall_start = std::chrono::steady_clock::now();
  const bool complete = RunBatch(batch, batch.options.record ? 1 : jobs, [&](const SimRunResult& r) {
    wall_total += r.wall_ms;
    if (args.json) std::printf("%s\n", ResultJson(r).c_str());
    std::fflush(stdout);
    if (r.outcome == "no-level") {
      std::fprintf(stderr, "quobble-sim: level %d is not in the level block\n", r.level);
      status = 1;
      return false;
    }
    if (batch.options.record) {
      std::string error;
      if (!WriteRecordingFile(args.record_path, r.recording, error)) {
        std::fprintf(stderr, "quobble-sim: %s\n", error.c_str());
        status = 1;
        return false;
      }
    }
    LevelTally& t = tally[r.level];
    if (r.player == SimPlayer::kNone) {
      ++t.none_runs;
      if (r.outcome == "loss") {
        ++t.none_losses;
        t.loss_ms.push_back(static_cast<double>(r.sim_ms));
      }
    } else {
      PlayerTally& pt = t.players[r.player];
      ++pt.runs;
      pt.births.push_back(r.births);
      if (r.outcome == "win") {
        ++pt.wins;
        pt.win_ms.push_back(static_cast<double>(r.sim_ms));
      }
    }
    return true;
  });
  if (status != 0) return status;
  if (!complete) {
    std::fprintf(stderr, "quobble-sim: a worker process failed\n");
    return 1;
  }
  if (args.batch) {
    PrintTable(tally, args);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    std::printf("\nwall time %.1f s (%.1f s in the runs, %d jobs)\n", wall, wall_total / 1000.0, jobs);
  }
  return 0;
}
