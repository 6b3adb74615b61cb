#pragma once
// One level played on the headless system by the real game: left alone, or by the bot. What
// happened is counted by watching the canvas and the sounds, as a spectator would.

#include <cstdint>
#include <string>

#include "platform/canvas/sprite_canvas.h"
#include "tools/replay/replay.h"

/// Who plays a run: nobody, the casual or the leading person (human_player.h), or the expert bot
/// (bot.h), which predicts where each mouse will be when its blast comes.
enum class SimPlayer { kNone, kCasual, kLeading, kExpert };

/// The player's name on the command line and in the JSON lines: none, casual, leading, expert.
const char* SimPlayerName(SimPlayer player);

struct SimRunOptions {
  int level = 1;                            ///< 1 to 40
  std::uint32_t seed = 1;                   ///< the game's random seed
  SimPlayer player = SimPlayer::kNone;
  std::int64_t cap_ms = 30 * 60 * 1000;     ///< simulated time after which the run is a timeout
  int reaction_ms = 250;                    ///< the expert acts on what the screen showed this long ago
  int click_gap_ms = 334;                   ///< least time between two of the expert's presses
  double speed_scale = CANVAS_SPEED_SCALE;  ///< the canvas's pixels per second per speed value
  int spark_frame_ms = CANVAS_PLAY_ONCE_FRAME_MS;  ///< the canvas's play-once frame time, ms
  bool record = false;                      ///< write the run down (SimRunResult::recording)
};

struct SimRunResult {
  int level = 0;
  std::uint32_t seed = 0;
  SimPlayer player = SimPlayer::kNone;
  std::string outcome;        ///< "win", "loss", "timeout", or "no-level" when the level is missing
  std::int64_t sim_ms = 0;    ///< from entering the level to the message (or the cap)
  int first_litter = 0;
  int births = 0;             ///< young mice born after the first litter
  int growths = 0;            ///< young mice that grew up
  int matings = 0;
  int bombs = 0;              ///< bombs dropped
  int kills = 0;              ///< mice taken by blasts
  int peak_population = 0;
  double wall_ms = 0;
  /// With SimRunOptions::record: the seed, the level, every press at its canvas time, the state
  /// hash every SIM_CHECK_MS of play and at the end. Empty otherwise.
  Recording recording;
};

/// How often a recorded run notes the state hash, canvas ms: a replay that goes astray shows within
/// this much play.
inline constexpr std::int64_t SIM_CHECK_MS = 5000;

/// Plays one level as the game would enter it from the previous level (the main window opened,
/// then EnterScreen(level)), with `seed` given to the random generator before the window opens.
SimRunResult RunLevel(const SimRunOptions& options);

/// The result as one line of JSON.
std::string ResultJson(const SimRunResult& result);

/// What playing `recording` gave, as one line of JSON: level, seed, matched, end_hash (hex) and
/// first_mismatch_ms (null when every hash agreed).
std::string ReplayJson(const Recording& recording, const ReplayResult& result);
