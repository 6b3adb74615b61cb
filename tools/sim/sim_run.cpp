#include "tools/sim/sim_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

#include "level/game_state.h"
#include "mice/spawning.h"
#include "platform/headless/headless_platform.h"
#include "shell/shell.h"
#include "tools/sim/bot.h"
#include "tools/sim/eye.h"
#include "tools/sim/human_player.h"
#include "words/kinds.h"
#include "words/sounds.h"

namespace {

/// The game is looked at (and the bot asked) this often, canvas ms.
constexpr std::int64_t SIM_TICK_MS = 50;
constexpr std::int64_t SIM_TICK_UNATTENDED_MS = 200;
const std::string SIM_LOSS_TEXT = "老鼠成灾了！";
const std::string SIM_VICTORY_PREFIX = "Well Done";

/// Counts what the canvas shows and plays while a level runs.
class Spectator {
 public:
  explicit Spectator(HeadlessSystem& sys) : sys_(sys) {}

  /// Takes in the sounds played since the last call.
  void Listen() {
    const std::vector<RecordedSound>& sounds = sys_.Sounds();
    for (; heard_ < sounds.size(); ++heard_) {
      const RecordedSound& s = sounds[heard_];
      if (s.kind == RecordedSound::Kind::PLAY) {
        if (s.data == SND_MATING.data()) ++matings;
      } else if (s.kind == RecordedSound::Kind::TEMPLATE) {
        // Every object made from these templates announces itself with the template's sound.
        if (s.tmpl == 动画物体_小老鼠) ++young_made;
        if (s.tmpl == 动画物体_炸弹) ++bombs;
        if (s.tmpl == 动画物体_死亡标) ++kills;
      }
    }
  }

  /// Looks at the canvas: the population, and grown mice not seen before.
  void Look(const SpriteCanvas& canvas) {
    int mice = 0;
    const int count = canvas.ObjectCount();
    for (int i = 0; i < count; ++i) {
      const ObjectId obj = canvas.ObjectAt(i);
      const int kind = canvas.GetKind(obj);
      if (kind == KIND_YOUNG) ++mice;
      if (kind == KIND_MALE || kind == KIND_FEMALE) {
        ++mice;
        if (adults_.insert(obj).second) ++growths;
      }
    }
    peak = std::max(peak, mice);
  }

  int matings = 0;
  int young_made = 0;
  int bombs = 0;
  int kills = 0;
  int growths = 0;
  int peak = 0;

 private:
  HeadlessSystem& sys_;
  std::size_t heard_ = 0;
  std::unordered_set<ObjectId> adults_;
};

}  // namespace

const char* SimPlayerName(SimPlayer player) {
  switch (player) {
    case SimPlayer::kNone: return "none";
    case SimPlayer::kCasual: return "casual";
    case SimPlayer::kLeading: return "leading";
    case SimPlayer::kExpert: return "expert";
  }
  return "none";
}

SimRunResult RunLevel(const SimRunOptions& options) {
  const auto wall_start = std::chrono::steady_clock::now();
  SimRunResult result;
  result.level = options.level;
  result.seed = options.seed;
  result.player = options.player;

  HeadlessHost host;
  host.canvas().SetSpeedScale(options.speed_scale);
  host.canvas().SetPlayOnceFrameMs(options.spark_frame_ms);
  // The way every recorded game starts, so that a recording of this run plays back the same.
  StartRecordedGame(host, options.seed, options.level);
  GameRecorder recorder(host, options.seed, options.level);
  SpriteCanvas& canvas = host.canvas();
  const std::int64_t start = canvas.NowMs();

  if (current_level != options.level || current_map.Empty()) {
    result.outcome = "no-level";
  } else {
    const LevelMap terrain = current_map;
    Spectator spectator(host.system());
    spectator.Listen();
    spectator.Look(canvas);
    result.first_litter = CountObjectsOfKind(KIND_YOUNG);

    // The run ends at the first message: the game shows one only for a loss or a victory.
    bool ended = false;
    host.system().SetMessageHook([&](const RecordedMessage& message) {
      if (ended) return;
      ended = true;
      spectator.Listen();
      spectator.Look(canvas);
      result.sim_ms = message.at_ms - start;
      result.outcome = message.text == SIM_LOSS_TEXT                 ? "loss"
                       : message.text.rfind(SIM_VICTORY_PREFIX, 0) == 0 ? "win"
                                                                       : "message";
    });

    // The player: the look it is given, the press it gives back (none when nobody plays).
    std::function<std::optional<Click>(const Sight&)> player;
    const std::uint32_t player_seed = options.seed * 2654435761u + 17u;
    // How fast mice walk, as anyone can see by watching.
    const double young_px_per_s = SPEED_YOUNG * options.speed_scale;
    const double adult_px_per_s = SPEED_ADULT * options.speed_scale;
    if (options.player == SimPlayer::kExpert) {
      BotPace pace;
      pace.young_px_per_s = young_px_per_s;
      pace.adult_px_per_s = adult_px_per_s;
      // Five countdown frames of a second each, then the spark's eight frames.
      pace.fuse_ms = 5 * 1000;
      pace.blast_ms = pace.fuse_ms + 8 * options.spark_frame_ms;
      pace.reaction_ms = options.reaction_ms;
      pace.click_gap_ms = options.click_gap_ms;
      player = [bot = std::make_shared<Bot>(terrain, pace, player_seed)](const Sight& s) { return bot->See(s); };
    } else if (options.player != SimPlayer::kNone) {
      HumanPace pace;
      pace.young_px_per_s = young_px_per_s;
      pace.adult_px_per_s = adult_px_per_s;
      player = [person = std::make_shared<HumanPlayer>(terrain, pace, options.player == SimPlayer::kLeading,
                                                       player_seed)](const Sight& s) { return person->See(s); };
    }
    const std::int64_t tick = player ? SIM_TICK_MS : SIM_TICK_UNATTENDED_MS;
    std::int64_t next_check = start + SIM_CHECK_MS;
    while (!ended && canvas.NowMs() - start < options.cap_ms) {
      host.Run(tick);
      if (ended) break;
      if (options.record && canvas.NowMs() >= next_check) {
        recorder.Check();
        next_check += SIM_CHECK_MS;
      }
      spectator.Listen();
      spectator.Look(canvas);
      if (player) {
        const std::optional<Click> click = player(LookAtCanvas(canvas, terrain));
        if (click) recorder.Press(click->x, click->y);
      }
    }
    host.system().SetMessageHook(nullptr);
    if (!ended) {
      spectator.Listen();
      result.outcome = "timeout";
      result.sim_ms = canvas.NowMs() - start;
    }
    result.births = spectator.young_made - result.first_litter;
    result.growths = spectator.growths;
    result.matings = spectator.matings;
    result.bombs = spectator.bombs;
    result.kills = spectator.kills;
    result.peak_population = spectator.peak;
  }
  if (options.record) result.recording = recorder.Finish();

  // Leave the game as a fresh process would find it.
  ResetGameGlobals();
  result.wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_start).count();
  return result;
}

std::string ResultJson(const SimRunResult& r) {
  char line[512];
  std::snprintf(line, sizeof line,
                "{\"level\":%d,\"seed\":%u,\"player\":\"%s\",\"outcome\":\"%s\",\"sim_ms\":%lld,"
                "\"first_litter\":%d,\"births\":%d,\"growths\":%d,\"matings\":%d,\"bombs\":%d,"
                "\"kills\":%d,\"peak_population\":%d,\"wall_ms\":%.1f}",
                r.level, r.seed, SimPlayerName(r.player), r.outcome.c_str(),
                static_cast<long long>(r.sim_ms), r.first_litter, r.births, r.growths, r.matings,
                r.bombs, r.kills, r.peak_population, r.wall_ms);
  return line;
}

std::string ReplayJson(const Recording& recording, const ReplayResult& result) {
  const std::string mismatch =
      result.matched ? "null" : std::to_string(static_cast<long long>(result.first_mismatch_ms));
  char line[256];
  std::snprintf(line, sizeof line,
                "{\"level\":%d,\"seed\":%u,\"matched\":%s,\"end_hash\":\"%s\",\"first_mismatch_ms\":%s}",
                recording.level, recording.seed, result.matched ? "true" : "false",
                HashToHex(result.end_hash).c_str(), mismatch.c_str());
  return line;
}
