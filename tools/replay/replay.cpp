/*
 * Records a headless game as timed inputs and state hashes, stores it as text, and plays it back
 * to see whether the game still behaves the same. GameRecorder notes each input with the canvas
 * time and passes it on to the canvas; PlayRecording starts an equal game, advances the clock to
 * each step and repeats it, comparing hashes at the checks and at the end. Both sides rely on
 * StartRecordedGame for the same start and on GameStateHash for the same measure. The game keeps
 * part of its state in globals, so ResetGameGlobals has to run between games.
 */
#include "tools/replay/replay.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "level/game_state.h"
#include "platform/headless/headless_platform.h"
#include "platform/system/platform.h"
#include "shell/shell.h"
#include "words/screens.h"

namespace {

// The standard 64-bit FNV-1a parameters. Changing either one makes the hashes in stored recordings
// mismatch.
constexpr std::uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;
constexpr std::string_view REPLAY_MAGIC = "quobble-recording";
// The parser accepts exactly this version, so raising it shuts out existing files.
constexpr int REPLAY_VERSION = 1;

class Fnv1a {
 public:
  void Byte(std::uint8_t b) {
    // FNV-1a mixes the byte in before it multiplies; the other order is a different hash. The
    // product wraps modulo 2^64, which unsigned arithmetic defines.
    hash_ ^= b;
    hash_ *= FNV_PRIME;
  }
  /// Every integer as 8 little-endian bytes, so the hash does not depend on the machine.
  void Int(std::int64_t v) {
    // Made unsigned so that negative values shift in a defined way: -1 gives eight 0xff bytes.
    const std::uint64_t u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  /// Length first, so that ("ab", "c") and ("a", "bc") differ.
  void Text(const std::string& s) {
    Int(static_cast<std::int64_t>(s.size()));
    for (const char c : s) Byte(static_cast<std::uint8_t>(c));
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = FNV_OFFSET;
};

// Splits at runs of blanks and tabs, so no field is ever empty. The fields are views into `line`
// and last only as long as its text.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Accepts a number only if it fills the whole field: "12x", "+5" and values too large for T fail.
// from_chars ignores the locale, so files read the same everywhere. In base 16 no "0x" prefix is
// taken.
template <typename T>
bool ParseNumber(std::string_view text, T& out, int base = 10) {
  if (text.empty()) return false;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out, base);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

/// Canvas coordinates a recording may hold: a little past the canvas on every side.
bool PlausiblePoint(int x, int y) { return x >= -10000 && x <= 10000 && y >= -10000 && y <= 10000; }

}  // namespace

// Hashes the objects in canvas order, then the level, the map and the kill count. The order of
// objects counts: two that swap places change the hash even if each stays the same. Adding,
// dropping or reordering a value here makes stored hashes differ until they are measured again.
// Canvas time is not included.
std::uint64_t GameStateHash(const SpriteCanvas& canvas) {
  Fnv1a h;
  const int count = canvas.ObjectCount();
  h.Int(count);
  for (int i = 0; i < count; ++i) {
    const ObjectId obj = canvas.ObjectAt(i);
    h.Int(canvas.GetKind(obj));
    h.Int(canvas.GetLeft(obj));
    h.Int(canvas.GetTop(obj));
    h.Int(canvas.GetLayer(obj));
    h.Text(canvas.GetObjectText(obj));
  }
  h.Int(current_level);
  // The size goes in before the cells, so that maps of different shape with the same run of cells
  // still differ.
  h.Int(current_map.Columns());
  h.Int(current_map.Rows());
  for (int column = 1; column <= current_map.Columns(); ++column) {
    for (int row = 1; row <= current_map.Rows(); ++row) h.Int(current_map(column, row));
  }
  h.Int(kill_count);
  return h.Value();
}

std::uint64_t GameStateHash() { return GameStateHash(Canvas()); }

std::string HashToHex(std::uint64_t hash) {
  // Sixteen digits and the closing zero. The zero padding matters, since the parser rejects a hash
  // of any other length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Writes the lines in the order the parser demands: header, seed and level, steps, end. Steps are
// written as they stand, so they must already be in time order for the text to read back.
std::string RecordingToText(const Recording& r) {
  std::ostringstream out;
  out << REPLAY_MAGIC << ' ' << REPLAY_VERSION << '\n';
  out << "seed " << r.seed << '\n';
  out << "level " << r.level << '\n';
  for (const ReplayStep& s : r.steps) {
    switch (s.kind) {
      case ReplayStep::Kind::kPress: out << "press " << s.at_ms << ' ' << s.x << ' ' << s.y; break;
      case ReplayStep::Kind::kMove: out << "move " << s.at_ms << ' ' << s.x << ' ' << s.y; break;
      case ReplayStep::Kind::kKey: out << "key " << s.at_ms << ' ' << s.key << (s.repeat ? " repeat" : ""); break;
      case ReplayStep::Kind::kCheck: out << "check " << s.at_ms << ' ' << HashToHex(s.hash); break;
    }
    out << '\n';
  }
  out << "end " << r.end_ms;
  if (r.has_end_hash) out << ' ' << HashToHex(r.end_hash);
  out << '\n';
  return out.str();
}

// Parses line by line and stops at the first fault. The result is built in `r` and moved to `out`
// only at the end, so a failed parse leaves `out` as it was.
bool RecordingFromText(std::string_view text, Recording& out, std::string& error) {
  Recording r;
  bool have_header = false, have_seed = false, have_level = false, have_end = false;
  std::int64_t last_ms = 0;
  int line_number = 0;
  // Returns false so that a fault can be reported and returned in one statement. The line number
  // counts comments and blank lines too, matching what an editor shows.
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(line_number) + ": " + why;
    return false;
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = text.substr(pos, eol - pos);
    // With no newline after the last line, eol is the text size and pos goes one past it, which
    // ends the loop.
    pos = eol + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> f = Fields(line);
    if (f.empty() || f[0].front() == '#') continue;
    if (!have_header) {
      int version = 0;
      if (f.size() != 2 || f[0] != REPLAY_MAGIC || !ParseNumber(f[1], version)) {
        return fail("not a recording (no \"quobble-recording 1\" first)");
      }
      if (version != REPLAY_VERSION) return fail("unknown version " + std::string(f[1]));
      have_header = true;
      continue;
    }
    if (have_end) return fail("nothing may follow \"end\"");
    const std::string_view word = f[0];
    if (word == "seed") {
      if (have_seed || f.size() != 2 || !ParseNumber(f[1], r.seed)) return fail("bad seed");
      have_seed = true;
      continue;
    }
    if (word == "level") {
      if (have_level || f.size() != 2 || !ParseNumber(f[1], r.level) || r.level < 0 || r.level > LEVEL_COUNT) {
        return fail("bad level (0 to 40)");
      }
      have_level = true;
      continue;
    }
    // Seed and level may come in either order, but a step or "end" before both is refused.
    if (!have_seed || !have_level) return fail("seed and level come before the steps");
    std::int64_t at = 0;
    if (f.size() < 2 || !ParseNumber(f[1], at) || at < 0) return fail("bad time");
    // Equal times are allowed: several inputs can fall in the same millisecond, and their order in
    // the file is then the order of play.
    if (at < last_ms) return fail("time goes backwards");
    last_ms = at;
    if (word == "end") {
      if (f.size() != 2 && f.size() != 3) return fail("end takes a time and a hash");
      r.end_ms = at;
      if (f.size() == 3) {
        if (f[2].size() != 16 || !ParseNumber(f[2], r.end_hash, 16)) return fail("bad hash");
        r.has_end_hash = true;
      }
      have_end = true;
      continue;
    }
    ReplayStep s;
    s.at_ms = at;
    if (word == "press" || word == "move") {
      s.kind = word == "press" ? ReplayStep::Kind::kPress : ReplayStep::Kind::kMove;
      if (f.size() != 4 || !ParseNumber(f[2], s.x) || !ParseNumber(f[3], s.y) || !PlausiblePoint(s.x, s.y)) {
        return fail("bad point");
      }
    } else if (word == "key") {
      s.kind = ReplayStep::Kind::kKey;
      if (f.size() < 3 || f.size() > 4 || !ParseNumber(f[2], s.key)) return fail("bad key");
      if (f.size() == 4) {
        if (f[3] != "repeat") return fail("a key ends with \"repeat\" or nothing");
        s.repeat = true;
      }
    } else if (word == "check") {
      s.kind = ReplayStep::Kind::kCheck;
      if (f.size() != 3 || f[2].size() != 16 || !ParseNumber(f[2], s.hash, 16)) return fail("bad hash");
    } else {
      return fail("unknown step \"" + std::string(word) + "\"");
    }
    r.steps.push_back(s);
  }
  if (!have_header) return fail("not a recording (empty)");
  if (!have_seed || !have_level) return fail("no seed or level");
  if (!have_end) return fail("no \"end\" line");
  out = std::move(r);
  return true;
}

bool ReadRecordingFile(const std::string& path, Recording& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!RecordingFromText(text.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool WriteRecordingFile(const std::string& path, const Recording& recording, std::string& error) {
  std::ofstream outf(path, std::ios::binary | std::ios::trunc);
  outf << RecordingToText(recording);
  // Closing flushes the buffer, so the test after it also catches bytes that could not be written.
  outf.close();
  if (!outf) {
    error = path + ": cannot write";
    return false;
  }
  return true;
}

// Recording and playback both start here, so any change to these steps affects the two alike. The
// seed is set before the host is installed and the window opened, so that random draws from then
// on follow it. Level 0 stays on the title screen.
void StartRecordedGame(HeadlessHost& host, std::uint32_t seed, int level) {
  host.system().SetSeed(seed);
  host.Install();
  OpenMainWindow();
  if (level != 0) EnterScreen(level);
}

// Clears the same three globals that GameStateHash reads. Left over from one game, they would be
// part of the next one's starting state.
void ResetGameGlobals() {
  current_level = 0;
  current_map = LevelMap();
  kill_count = 0;
}

// Keeps a reference, so the host must outlive the recorder. It does not start the game:
// StartRecordedGame must have run on this host with the same seed and level, or playback would
// begin from another state.
GameRecorder::GameRecorder(HeadlessHost& host, std::uint32_t seed, int level) : host_(host) {
  recording_.seed = seed;
  recording_.level = level;
}

std::int64_t GameRecorder::Now() const { return host_.canvas().NowMs(); }

void GameRecorder::Press(int x, int y) {
  ReplayStep s;
  s.kind = ReplayStep::Kind::kPress;
  s.at_ms = Now();
  s.x = x;
  s.y = y;
  // Noted before the canvas acts on it, so the step carries the time at which the input was given.
  recording_.steps.push_back(s);
  host_.canvas().PressLeft(x, y);
}

void GameRecorder::Move(int x, int y) {
  ReplayStep s;
  s.kind = ReplayStep::Kind::kMove;
  s.at_ms = Now();
  s.x = x;
  s.y = y;
  recording_.steps.push_back(s);
  host_.canvas().MovePointer(x, y);
}

void GameRecorder::Key(int key, bool repeat) {
  ReplayStep s;
  s.kind = ReplayStep::Kind::kKey;
  s.at_ms = Now();
  s.key = key;
  s.repeat = repeat;
  recording_.steps.push_back(s);
  host_.canvas().KeyDown(key, repeat);
}

// Feeds nothing to the game; the hash covers what the steps recorded so far have done, including
// those of the same millisecond.
void GameRecorder::Check() {
  ReplayStep s;
  s.kind = ReplayStep::Kind::kCheck;
  s.at_ms = Now();
  s.hash = GameStateHash(host_.canvas());
  recording_.steps.push_back(s);
}

// Works on a copy, so the recorder is unchanged and could go on. The end time and hash are those
// of this moment.
Recording GameRecorder::Finish() const {
  Recording r = recording_;
  r.end_ms = Now();
  r.end_hash = GameStateHash(host_.canvas());
  r.has_end_hash = true;
  return r;
}

// Plays up to `stop_ms`, or to the recorded end when it is negative. The observer is called after
// each step and once more at the end with a null step, while the host is still alive.
ReplayResult PlayRecording(const Recording& recording, std::int64_t stop_ms, const ReplayObserver& observer) {
  ReplayResult result;
  const std::int64_t stop = stop_ms >= 0 ? stop_ms : recording.end_ms;
  {
    HeadlessHost host;
    StartRecordedGame(host, recording.seed, recording.level);
    SpriteCanvas& canvas = host.canvas();
    auto compare = [&](std::int64_t at, std::uint64_t expected) {
      const std::uint64_t got = GameStateHash(canvas);
      // Keeps the first mismatch only, since later ones usually follow from it. Play goes on
      // regardless, so end_hash and messages still describe the whole run.
      if (got == expected || !result.matched) return;
      result.matched = false;
      result.first_mismatch_ms = at;
      result.mismatch_expected = expected;
      result.mismatch_got = got;
    };
    for (const ReplayStep& s : recording.steps) {
      // Steps are in time order, so the first one past the stop ends the loop; a step exactly at
      // the stop is still played.
      if (s.at_ms > stop) break;
      // Advance does nothing for a time that is not later than now: steps of one ms share it.
      canvas.Advance(s.at_ms);
      switch (s.kind) {
        case ReplayStep::Kind::kPress: canvas.PressLeft(s.x, s.y); break;
        case ReplayStep::Kind::kMove: canvas.MovePointer(s.x, s.y); break;
        case ReplayStep::Kind::kKey: canvas.KeyDown(s.key, s.repeat); break;
        case ReplayStep::Kind::kCheck: compare(s.at_ms, s.hash); break;
      }
      if (observer) observer(host, &s);
    }
    canvas.Advance(stop);
    result.end_hash = GameStateHash(canvas);
    // The recorded end hash holds for the recorded end time alone, so a run stopped elsewhere is
    // not compared with it.
    if (stop == recording.end_ms && recording.has_end_hash) compare(stop, recording.end_hash);
    result.messages = static_cast<int>(host.system().Messages().size());
    if (observer) observer(host, nullptr);
  }
  // Runs after the block has destroyed the host, so the globals are cleared once that game is
  // gone.
  ResetGameGlobals();
  return result;
}

// Plays the old recording and replaces the hashes in a copy; inputs and times stay as they were.
// Mismatches with the old hashes do not matter here, so the play's result is ignored.
Recording RehashRecording(const Recording& recording) {
  Recording out = recording;
  std::size_t next = 0;
  PlayRecording(recording, -1, [&](HeadlessHost& host, const ReplayStep* step) {
    if (step == nullptr) {
      out.end_hash = GameStateHash(host.canvas());
      out.has_end_hash = true;
      return;
    }
    // Steps are played in order, one call each: `next` follows them.
    while (next < out.steps.size() && &recording.steps[next] != step) ++next;
    // The observer's pointer refers to the old recording's steps, so its index is used to reach
    // the matching step in the copy. A check changes nothing in the game, so hashing after it
    // gives the value that playback will compare.
    if (next < out.steps.size() && out.steps[next].kind == ReplayStep::Kind::kCheck) {
      out.steps[next].hash = GameStateHash(host.canvas());
    }
  });
  return out;
}
