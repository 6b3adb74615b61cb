// quobble-sim: plays levels of the real game on the headless front end, left alone or by the bot,
// and prints one JSON line per run; a batch ends with a table per level.
//
//   quobble-sim --level 3 --seed 7 --player bot
//   quobble-sim --levels 1-40 --seeds 20 --player both
//   quobble-sim --level 3 --seed 7 --player bot --record run.rec   also writes the run down
//   quobble-sim --replay run.rec        plays a recording: one JSON line, exit 1 when it differs
//   quobble-sim --levels-file new_levels.txt --levels 5-5 --seeds 20 --player bot --no-json
//                                       measures levels from a file instead of the built-in ones

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include <malloc.h>
#include <string>
#include <vector>

#include "level/level_map.h"
#include "tools/sim/levels_file.h"
#include "tools/sim/sim_run.h"

namespace {

struct Args {
  int first_level = 1;
  int last_level = 1;
  std::uint32_t first_seed = 1;
  std::uint32_t last_seed = 1;
  bool batch = false;
  bool run_none = true;
  bool run_bot = false;
  double minutes = 30;
  int reaction_ms = 250;
  int click_gap_ms = 334;
  bool json = true;
  std::string record_path;  ///< --record: write the single run down here
  std::string replay_path;  ///< --replay: play this recording instead of running levels
  std::string levels_path;  ///< --levels-file: levels from this source or block file
};

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr,
               "quobble-sim: %s\n"
               "usage: quobble-sim [--level N | --levels A-B] [--seed S | --seeds K]\n"
               "                   [--player none|bot|both] [--minutes M] [--no-json]\n"
               "                   [--reaction-ms MS] [--click-gap-ms MS]   (the bot's pace)\n"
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
      const std::string v = value();
      const std::size_t dash = v.find('-');
      if (dash == std::string::npos) {
        a.first_level = a.last_level = ToInt(v, "bad --levels");
      } else {
        a.first_level = ToInt(v.substr(0, dash), "bad --levels");
        a.last_level = ToInt(v.substr(dash + 1), "bad --levels");
      }
      a.batch = true;
    } else if (flag == "--seed") {
      a.first_seed = a.last_seed = static_cast<std::uint32_t>(ToInt(value(), "bad --seed"));
    } else if (flag == "--seeds") {
      a.first_seed = 1;
      a.last_seed = static_cast<std::uint32_t>(ToInt(value(), "bad --seeds"));
      a.batch = true;
    } else if (flag == "--player") {
      const std::string v = value();
      if (v == "none") {
        a.run_none = true, a.run_bot = false;
      } else if (v == "bot") {
        a.run_none = false, a.run_bot = true;
      } else if (v == "both") {
        a.run_none = a.run_bot = true;
      } else {
        Usage("--player is none, bot or both");
      }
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
      (a.batch || a.first_level != a.last_level || a.first_seed != a.last_seed || (a.run_none && a.run_bot))) {
    Usage("--record writes down a single run: one --level, one --seed, --player none or bot");
  }
  if (!a.replay_path.empty() && !a.record_path.empty()) Usage("--record and --replay do not go together");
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

struct LevelTally {
  int bot_runs = 0, bot_wins = 0, bot_losses = 0;
  std::vector<double> win_ms, bombs_per_win;
  int none_runs = 0, none_losses = 0;
  std::vector<double> loss_ms;
};

void PrintTable(const std::map<int, LevelTally>& tally, const Args& args) {
  std::printf("\n| Level | Bot win rate | Bot median time to win | Bot losses | Median bombs per win | "
              "Median time to loss, no player |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|\n");
  for (const auto& [level, t] : tally) {
    std::string rate = "-";
    if (t.bot_runs > 0) {
      char text[32];
      std::snprintf(text, sizeof text, "%d/%d", t.bot_wins, t.bot_runs);
      rate = text;
    }
    std::string loss = "-";
    if (t.none_runs > 0) {
      loss = Seconds(Median(t.loss_ms));
      if (t.none_losses < t.none_runs) {
        char text[48];
        std::snprintf(text, sizeof text, " (%d/%d lost)", t.none_losses, t.none_runs);
        loss += text;
      }
    }
    const std::string bombs = t.bombs_per_win.empty() ? "-" : std::to_string(static_cast<int>(Median(t.bombs_per_win)));
    std::printf("| %d | %s | %s | %s | %s | %s |\n", level, rate.c_str(),
                args.run_bot ? Seconds(Median(t.win_ms)).c_str() : "-",
                args.run_bot ? std::to_string(t.bot_losses).c_str() : "-", bombs.c_str(), loss.c_str());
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
  std::map<int, LevelTally> tally;
  double wall_total = 0;
  for (int level = args.first_level; level <= args.last_level; ++level) {
    LevelTally& t = tally[level];
    for (std::uint32_t seed = args.first_seed; seed <= args.last_seed; ++seed) {
      for (const SimPlayer player : {SimPlayer::kNone, SimPlayer::kBot}) {
        if (player == SimPlayer::kNone ? !args.run_none : !args.run_bot) continue;
        SimRunOptions options;
        options.level = level;
        options.seed = seed;
        options.player = player;
        options.cap_ms = static_cast<std::int64_t>(args.minutes * 60 * 1000);
        options.reaction_ms = args.reaction_ms;
        options.click_gap_ms = args.click_gap_ms;
        options.record = !args.record_path.empty();
        const SimRunResult r = RunLevel(options);
        wall_total += r.wall_ms;
        if (args.json) std::printf("%s\n", ResultJson(r).c_str());
        std::fflush(stdout);
        if (r.outcome == "no-level") {
          std::fprintf(stderr, "quobble-sim: level %d is not in the level block\n", level);
          return 1;
        }
        if (options.record) {
          std::string error;
          if (!WriteRecordingFile(args.record_path, r.recording, error)) {
            std::fprintf(stderr, "quobble-sim: %s\n", error.c_str());
            return 1;
          }
        }
        if (player == SimPlayer::kBot) {
          ++t.bot_runs;
          if (r.outcome == "win") {
            ++t.bot_wins;
            t.win_ms.push_back(static_cast<double>(r.sim_ms));
            t.bombs_per_win.push_back(r.bombs);
          }
          if (r.outcome == "loss") ++t.bot_losses;
        } else {
          ++t.none_runs;
          if (r.outcome == "loss") {
            ++t.none_losses;
            t.loss_ms.push_back(static_cast<double>(r.sim_ms));
          }
        }
      }
    }
  }
  if (args.batch) {
    PrintTable(tally, args);
    std::printf("\nwall time %.1f s\n", wall_total / 1000.0);
  }
  return 0;
}
