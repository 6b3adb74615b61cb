// quobble-replay: plays recorded games and checks their hashes, measures the hashes anew after a
// change of behaviour that was meant, and makes the stored games of the tests.
//
//   quobble-replay play FILE...          exit 1 when any hash differs
//   quobble-replay rehash FILE...        rewrites the check and end hashes of each file in place
//   quobble-replay make-samples DIR      writes the three stored games of tests/replays/

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "level/game_state.h"
#include "platform/headless/headless_platform.h"
#include "tools/replay/aimed_player.h"
#include "tools/replay/replay.h"
#include "words/messages.h"

namespace {

/// How often the stored games note the state hash, canvas ms: a change shows within this much play.
constexpr std::int64_t SAMPLE_CHECK_MS = 5000;
/// The aimed player looks this often, canvas ms.
constexpr std::int64_t SAMPLE_LOOK_MS = 250;

int Play(const std::vector<std::string>& files) {
  int failed = 0;
  for (const std::string& path : files) {
    Recording rec;
    std::string error;
    if (!ReadRecordingFile(path, rec, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ++failed;
      continue;
    }
    const ReplayResult r = PlayRecording(rec);
    if (r.matched) {
      std::printf("%s: ok, %zu steps, %lld ms, end %s\n", path.c_str(), rec.steps.size(),
                  static_cast<long long>(rec.end_ms), HashToHex(r.end_hash).c_str());
    } else {
      std::printf("%s: DIFFERS from %lld ms on: expected %s, got %s\n", path.c_str(),
                  static_cast<long long>(r.first_mismatch_ms), HashToHex(r.mismatch_expected).c_str(),
                  HashToHex(r.mismatch_got).c_str());
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}

int Rehash(const std::vector<std::string>& files) {
  for (const std::string& path : files) {
    Recording rec;
    std::string error;
    if (!ReadRecordingFile(path, rec, error) || !WriteRecordingFile(path, RehashRecording(rec), error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("%s: hashes measured anew\n", path.c_str());
  }
  return 0;
}

/// Runs the clock to `until_ms`, noting a check at every multiple of SAMPLE_CHECK_MS on the way.
void RunWithChecks(HeadlessHost& host, GameRecorder& rec, std::int64_t until_ms) {
  while (host.canvas().NowMs() < until_ms) {
    const std::int64_t now = host.canvas().NowMs();
    const std::int64_t next_check = (now / SAMPLE_CHECK_MS + 1) * SAMPLE_CHECK_MS;
    host.Run(std::min(next_check, until_ms) - now);
    if (host.canvas().NowMs() % SAMPLE_CHECK_MS == 0) rec.Check();
  }
}

bool Save(const std::string& path, const Recording& rec, const char* comment) {
  std::string error;
  const std::string text = std::string("# ") + comment + "\n" + RecordingToText(rec);
  Recording check;
  if (!RecordingFromText(text, check, error) || !(check == rec)) {
    std::fprintf(stderr, "%s: the text does not read back\n", path.c_str());
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
    std::fprintf(stderr, "%s: cannot write\n", path.c_str());
    if (f != nullptr) std::fclose(f);
    return false;
  }
  std::fclose(f);
  const ReplayResult r = PlayRecording(rec);
  std::printf("%s: %zu steps, %lld ms, %d messages, replays %s\n", path.c_str(), rec.steps.size(),
              static_cast<long long>(rec.end_ms), r.messages, r.matched ? "the same" : "DIFFERENTLY");
  return r.matched;
}

/// From the title screen: the pointer over the buttons, the grass button, a dozen aimed bombs in
/// level 1, then Escape.
Recording MakeTitleAndBombs() {
  HeadlessHost host;
  const std::uint32_t seed = 11;
  StartRecordedGame(host, seed, 0);
  GameRecorder rec(host, seed, 0);
  host.Run(700);
  for (const int y : {60, 85, 100, 130, 160, 300}) {
    rec.Move(575, y);
    host.Run(40);
  }
  rec.Move(580, 100);
  rec.Press(580, 100);  // the grass button
  rec.Check();
  AimedPlayer player;
  int presses = 0;
  while (presses < 12 && host.canvas().NowMs() < 60000) {
    if (const auto p = player.Choose(host.canvas(), host.canvas().NowMs())) {
      rec.Press(p->x, p->y);
      ++presses;
    }
    RunWithChecks(host, rec, host.canvas().NowMs() + SAMPLE_LOOK_MS);
  }
  RunWithChecks(host, rec, 30000);
  rec.Key(27);
  rec.Check();
  host.Run(500);
  const Recording out = rec.Finish();
  ResetGameGlobals();
  return out;
}

/// A desert level left alone until the mice overrun it, and a moment of the title screen after.
Recording MakeDesertLoss() {
  HeadlessHost host;
  const std::uint32_t seed = 3;
  const int level = 12;
  StartRecordedGame(host, seed, level);
  GameRecorder rec(host, seed, level);
  while (host.system().Messages().empty() && host.canvas().NowMs() < 20 * 60 * 1000) {
    RunWithChecks(host, rec, host.canvas().NowMs() + 1000);
  }
  host.Run(1000);
  const Recording out = rec.Finish();
  ResetGameGlobals();
  return out;
}

/// Level 1 cleared by the aimed player with the first seed from `seed` on for which it wins; the
/// recording ends in level 2.
Recording MakeWonLevel(std::uint32_t seed) {
  HeadlessHost host;
  const int level = 1;
  StartRecordedGame(host, seed, level);
  GameRecorder rec(host, seed, level);
  AimedPlayer player;
  while (host.system().Messages().empty() && host.canvas().NowMs() < 15 * 60 * 1000) {
    if (const auto p = player.Choose(host.canvas(), host.canvas().NowMs())) rec.Press(p->x, p->y);
    RunWithChecks(host, rec, host.canvas().NowMs() + SAMPLE_LOOK_MS);
  }
  const bool won = !host.system().Messages().empty() && host.system().Messages().back().icon == MESSAGE_ICON_INFORMATION;
  host.Run(2000);
  const Recording out = rec.Finish();
  ResetGameGlobals();
  return won ? out : Recording{};
}

int MakeSamples(const std::string& dir) {
  bool ok = Save(dir + "/title_and_bombs.rec", MakeTitleAndBombs(),
                 "Title screen: pointer over the buttons, grass button, a dozen bombs in level 1, Escape.");
  ok = Save(dir + "/desert_loss.rec", MakeDesertLoss(), "Level 12 left alone until the mice overrun it.") && ok;
  Recording won;
  for (std::uint32_t seed = 5; seed < 50 && won.steps.empty(); ++seed) won = MakeWonLevel(seed);
  ok = !won.steps.empty() && Save(dir + "/level1_won.rec", won, "Level 1 cleared by aimed presses; ends in level 2.") && ok;
  return ok ? 0 : 1;
}

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: quobble-replay play FILE...\n"
               "       quobble-replay rehash FILE...\n"
               "       quobble-replay make-samples DIR\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "play") return Play(args);
  if (command == "rehash") return Rehash(args);
  if (command == "make-samples" && args.size() == 1) return MakeSamples(args[0]);
  Usage();
}
