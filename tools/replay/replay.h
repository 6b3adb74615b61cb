#pragma once
// Recorded games: the seed, the screen entered and every input with its canvas time. A recording
// played on a fresh headless game gives the same game every time, so the hash of the game's state
// at the end (and at checkpoints on the way) shows any change to the game's behaviour.
//
// The text form, one step a line, times in canvas ms, lines in the order they are played:
//
//   quobble-recording 1
//   seed 7
//   level 1            the screen entered after the window opened (0: the title screen)
//   press 2300 140 265 a left press at (x, y), canvas pixels
//   move 2310 150 270  the pointer moved to (x, y)
//   key 4000 27        a key went down (classic virtual-key number); "key 4000 27 repeat" for a repeat
//   check 10000 0123456789abcdef   the state hash at that time
//   end 60000 fedcba9876543210     the last time played, and the hash there
//
// A line starting with '#' is a comment. Times never go backwards; steps of the same ms are played
// in the order of the lines.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class HeadlessHost;
class SpriteCanvas;

/// One line of a recording after the header.
struct ReplayStep {
  enum class Kind { kPress, kMove, kKey, kCheck };
  Kind kind = Kind::kPress;
  std::int64_t at_ms = 0;   ///< canvas time, ms
  int x = 0, y = 0;         ///< kPress, kMove: canvas pixels
  int key = 0;              ///< kKey: classic virtual-key number
  bool repeat = false;      ///< kKey: the system repeats a held key
  std::uint64_t hash = 0;   ///< kCheck: GameStateHash() expected at at_ms
  bool operator==(const ReplayStep&) const = default;
};

struct Recording {
  std::uint32_t seed = 1;         ///< given to the headless random generator before the window opens
  int level = 0;                  ///< 0 the title screen, 1 to 40 a level entered with EnterScreen
  std::vector<ReplayStep> steps;  ///< in playing order
  std::int64_t end_ms = 0;        ///< canvas time at which the game is stopped, ms
  std::uint64_t end_hash = 0;     ///< GameStateHash() expected at end_ms
  bool has_end_hash = false;
  bool operator==(const Recording&) const = default;
};

/// FNV-1a 64 over every canvas object in creation order (kind, left, top, layer, text) and the
/// globals current_level, current_map (size and cells) and kill_count. Reads the installed canvas.
std::uint64_t GameStateHash();
/// The same over a given canvas (and the globals).
std::uint64_t GameStateHash(const SpriteCanvas& canvas);

/// The text form above.
std::string RecordingToText(const Recording& recording);
/// Reads the text form. False, with a message naming the line in `error`, for anything else
/// (unknown word, missing or extra field, bad number, time going backwards).
bool RecordingFromText(std::string_view text, Recording& out, std::string& error);
bool ReadRecordingFile(const std::string& path, Recording& out, std::string& error);
bool WriteRecordingFile(const std::string& path, const Recording& recording, std::string& error);

/// Starts a game the way every recording starts: seeds `host`'s random generator with `seed`,
/// installs the host, opens the main window and, unless `level` is 0, calls EnterScreen(level).
void StartRecordedGame(HeadlessHost& host, std::uint32_t seed, int level);
/// Resets the three globals to what a fresh process has, after a game on a host that is going away.
void ResetGameGlobals();

/// Writes down a game while it is played: every input goes through the recorder, which hands it to
/// the canvas at the canvas's current time and notes it. The caller moves the clock (host.Run).
class GameRecorder {
 public:
  /// For a game started with StartRecordedGame(host, seed, level).
  GameRecorder(HeadlessHost& host, std::uint32_t seed, int level);

  void Press(int x, int y);
  void Move(int x, int y);
  void Key(int key, bool repeat = false);
  /// Notes the state hash at the current time.
  void Check();
  /// The recording so far, ended at the current time with the hash there.
  Recording Finish() const;
  /// The recording so far without an end (for looking ahead by replaying it).
  const Recording& SoFar() const { return recording_; }

 private:
  std::int64_t Now() const;
  HeadlessHost& host_;
  Recording recording_;
};

/// What playing a recording gave.
struct ReplayResult {
  bool matched = true;                 ///< every check and the end hash agreed
  std::uint64_t end_hash = 0;          ///< the hash at end_ms
  std::int64_t first_mismatch_ms = -1; ///< time of the first hash that disagreed, -1 if none
  std::uint64_t mismatch_expected = 0, mismatch_got = 0;
  int messages = 0;                    ///< modal messages the game showed
};

/// Called after every step is played (and after the end) with the host the game runs on.
using ReplayObserver = std::function<void(HeadlessHost& host, const ReplayStep* step)>;

/// Plays `recording` on a fresh headless game and compares its hashes. The game is left as a fresh
/// process would find it afterwards. `stop_ms` >= 0 stops early at that time (hashes past it are
/// not compared); `observer` looks at the game after every step.
ReplayResult PlayRecording(const Recording& recording, std::int64_t stop_ms = -1,
                           const ReplayObserver& observer = {});

/// The recording with its check and end hashes measured anew on the current game (after a change
/// of behaviour that was meant).
Recording RehashRecording(const Recording& recording);

/// Hash as 16 lower-case hex digits.
std::string HashToHex(std::uint64_t hash);
