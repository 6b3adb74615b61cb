// quobble-soak: the monkey on the real game for hours of canvas time, with the game's invariants
// checked all the way; prints its progress and every broken rule, exits 1 when any was found.
//
//   quobble-soak --hours 100 [--seed S]          roams all forty levels
//   quobble-soak --level 5 --minutes 3           stays in one level (for valgrind)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/soak/soak.h"

namespace {

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr,
               "quobble-soak: %s\n"
               "usage: quobble-soak [--hours H | --minutes M] [--seed S] [--level N] [--quiet]\n",
               why);
  std::exit(2);
}

double ToNumber(const char* text, const char* what) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(v >= 0) || v > 1e6) Usage(what);
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  SoakOptions options;
  options.sim_ms = 60 * 60 * 1000;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--quiet") {
      quiet = true;
      continue;
    }
    if (i + 1 >= argc) Usage(("missing value after " + flag).c_str());
    const char* value = argv[++i];
    if (flag == "--hours") {
      options.sim_ms = static_cast<std::int64_t>(ToNumber(value, "bad --hours") * 3600000.0);
    } else if (flag == "--minutes") {
      options.sim_ms = static_cast<std::int64_t>(ToNumber(value, "bad --minutes") * 60000.0);
    } else if (flag == "--seed") {
      options.seed = static_cast<std::uint32_t>(ToNumber(value, "bad --seed"));
    } else if (flag == "--level") {
      options.only_level = static_cast<int>(ToNumber(value, "bad --level"));
      if (options.only_level < 1 || options.only_level > 40) Usage("--level takes 1 to 40");
    } else {
      Usage(("unknown flag " + flag).c_str());
    }
  }
  if (!quiet) {
    // Every simulated hour, or every tenth of the run when it is shorter.
    options.progress_every_ms = std::min<std::int64_t>(3600000, std::max<std::int64_t>(options.sim_ms / 10, 1));
    options.on_progress = [](const SoakReport& r) {
      std::printf("%s\n", SoakSummary(r).c_str());
      std::fflush(stdout);
    };
  }
  const SoakReport report = RunSoak(options);
  std::printf("done: %s\n", SoakSummary(report).c_str());
  for (const std::string& v : report.violations) std::printf("VIOLATION: %s\n", v.c_str());
  return report.violations.empty() ? 0 : 1;
}
