/*
 * Starts a headless game, drives it with random input and collects a line of text for each rule
 * found broken. RunSoak puts CheckedGameEvents between the canvas and GameEvents(), then lets a
 * Monkey act until the canvas time is used up or enough violations are found. Events pass through
 * the wrapper to the game, and CheckGameInvariants then compares the canvas with the game's
 * globals (current_level, current_map, kill_count). A message hook judges wins and losses while
 * the message is open. The wrapper must be installed after the game has started, and the globals
 * are reset once the host is gone.
 */
#include "tools/soak/soak.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "level/game_state.h"
#include "mice/spawning.h"
#include "mice/state_tag.h"
#include "platform/headless/headless_platform.h"
#include "platform/system/random.h"
#include "platform/system/system.h"
#include "platform/system/virtual_keys.h"
#include "shell/shell.h"
#include "tools/replay/aimed_player.h"
#include "tools/replay/replay.h"
#include "words/kinds.h"
#include "words/messages.h"
#include "words/screens.h"
#include "words/states.h"

namespace {

// Compared as a whole with the message the game shows. If the game's wording changes and this does
// not, each loss is reported as an unexpected message.
const std::string SOAK_LOSS_TEXT = "老鼠成灾了！";
// Only the start of the victory text. The hook in RunSoak adds kill_count and the closing
// characters to it to get the full text it expects.
const std::string SOAK_VICTORY_PREFIX = "Well Done！灭鼠专业户，你灭了";
// Five bombs alive at once are allowed; a sixth counts as a violation.
constexpr int SOAK_BOMB_LIMIT = 5;
/// A level shows its ground, walls and tunnel covers as three terrain objects.
constexpr int SOAK_TERRAIN_LAYERS = 3;

bool IsMouseKind(int kind) { return kind == KIND_MALE || kind == KIND_FEMALE || kind == KIND_YOUNG; }

// The range test relies on the kinds from KIND_MALE to KIND_BUTTON_LAVA being numbered without
// foreign values between them. Terrain is tested apart, so a new kind outside the range has to be
// added here.
bool IsKnownKind(int kind) {
  return (kind >= KIND_MALE && kind <= KIND_BUTTON_LAVA) || kind == KIND_TERRAIN;
}

// The text holds the object's id and position, so the same fault on another object, or on one that
// has moved, gives a different line and is not merged by Violation.
std::string Describe(const SpriteCanvas& canvas, ObjectId obj) {
  return "object " + std::to_string(obj) + " (kind " + std::to_string(canvas.GetKind(obj)) + " at " +
         std::to_string(canvas.GetLeft(obj)) + "," + std::to_string(canvas.GetTop(obj)) + ", text \"" +
         canvas.GetObjectText(obj) + "\")";
}

}  // namespace

// Walks the canvas once to count mice, bombs, terrain and buttons and to check each mouse, then
// applies the rules of the current screen to the counts. It reads the canvas and the globals and
// changes neither.
void CheckGameInvariants(const SpriteCanvas& canvas, bool in_message, std::vector<std::string>& out) {
  const std::string where = "level " + std::to_string(current_level) + ": ";
  // With a level outside the range no later rule has a meaning, so this is the one violation
  // reported.
  if (current_level < 0 || current_level > LEVEL_COUNT) {
    out.push_back("current_level " + std::to_string(current_level) + " is outside 0 to 40");
    return;
  }
  // An empty tag means play is on and TAG_CLOSED means the level is closed. A message requires the
  // closed tag, and play requires the empty one.
  const bool closed = canvas.Tag() == TAG_CLOSED;
  if (!in_message && !canvas.Tag().empty()) out.push_back(where + "the tag is \"" + canvas.Tag() + "\" while in play");
  if (in_message && !closed) out.push_back(where + "a message is open while the level is open");
  if (kill_count < 0) out.push_back(where + "kill_count is negative");

  int mice = 0, bombs = 0, terrain = 0, buttons = 0;
  const int count = canvas.ObjectCount();
  for (int i = 0; i < count; ++i) {
    const ObjectId obj = canvas.ObjectAt(i);
    const int kind = canvas.GetKind(obj);
    if (!IsKnownKind(kind)) out.push_back(where + "unknown kind: " + Describe(canvas, obj));
    if (kind == KIND_TERRAIN) ++terrain;
    if (kind >= KIND_BUTTON_GRASS && kind <= KIND_BUTTON_LAVA) ++buttons;
    if (kind == KIND_BOMB) ++bombs;
    if (!IsMouseKind(kind)) continue;
    ++mice;
    // On the title screen the map is empty, and under a message the level is closed, so a mouse
    // there is counted but its place and state are not judged.
    if (current_level == 0 || in_message) continue;
    // A mouse stands on, or walks between, walkable cells: its nearest cell corner is walkable.
    int column = 1, row = 1;
    // The order matters: column and row are looked up in the map only after PixelToCell has
    // accepted the position. A position it rejects is reported like one on a wall.
    if (!PixelToCell(canvas.GetLeft(obj), canvas.GetTop(obj), column, row) || current_map(column, row) == CELL_WALL) {
      out.push_back(where + "a mouse off the walkable cells: " + Describe(canvas, obj));
    }
    std::string state;
    std::int32_t value = 0;
    // The number in the tag is checked for a pregnant mouse only, where it must be 0 to 4: a value
    // of 5 is reported as a litter. The other two states accept whatever number was parsed.
    if (!ParseStateTag(canvas.GetObjectText(obj), state, value) ||
        (state != STATE_NORMAL && state != STATE_MATING && state != STATE_PREGNANT)) {
      out.push_back(where + "a mouse with a bad state tag: " + Describe(canvas, obj));
    } else if (state == STATE_PREGNANT && (value < 0 || value > 4)) {
      out.push_back(where + "a litter of " + std::to_string(value) + " still to come: " + Describe(canvas, obj));
    }
  }
  // Exactly POPULATION_LIMIT mice may be alive in an open level. More are accepted only when the
  // level is already closed.
  if (mice > POPULATION_LIMIT && !closed) {
    out.push_back(where + std::to_string(mice) + " mice alive while the level is open");
  }
  if (in_message) return;  // the screen is being left: its objects are no longer the game's concern
  if (current_level == 0) {
    // Both numbers are needed: count catches a stray object beside the buttons, and buttons
    // catches four objects that are not all buttons.
    if (count != 4 || buttons != 4) {
      out.push_back(where + "the title screen shows " + std::to_string(count) + " objects, " +
                    std::to_string(buttons) + " of them buttons");
    }
    if (!current_map.Empty()) out.push_back(where + "current_map is not empty on the title screen");
    if (kill_count != 0) out.push_back(where + "kill_count is not 0 on the title screen");
    return;
  }
  if (current_map.Columns() != MAP_COLUMNS || current_map.Rows() != MAP_ROWS) {
    out.push_back(where + "current_map is " + std::to_string(current_map.Columns()) + " by " +
                  std::to_string(current_map.Rows()));
  }
  if (terrain != SOAK_TERRAIN_LAYERS) out.push_back(where + std::to_string(terrain) + " terrain layers");
  if (buttons != 0) out.push_back(where + "theme buttons in a level");
  if (bombs > SOAK_BOMB_LIMIT) out.push_back(where + std::to_string(bombs) + " bombs alive");
}

void CheckedGameEvents::Violation(const std::string& what) {
  // A linear search is enough because RunSoak stops after a limited number of violations. The
  // comparison is on the full text, so order of discovery is kept and repeats are dropped.
  if (std::find(violations_.begin(), violations_.end(), what) == violations_.end()) violations_.push_back(what);
}

// The caller's label becomes part of the text, so one broken rule seen at "step" and again at
// "after a press" is kept as two violations. The scratch list is emptied first, since the
// invariant check only appends.
void CheckedGameEvents::CheckNow(const char* where) {
  ++checks_;
  scratch_.clear();
  CheckGameInvariants(canvas_, in_message_, scratch_);
  for (const std::string& s : scratch_) Violation(std::string(where) + ": " + s);
}

// Has to run before the event is forwarded, because the handler may itself destroy the object. The
// event is still passed on after a violation.
void CheckedGameEvents::MustExist(ObjectId obj, const char* event) {
  if (!canvas_.ObjectExists(obj)) {
    Violation(std::string(event) + " for object " + std::to_string(obj) + ", which is gone");
  }
}

// Pairs with Enter. If a handler causes a second event before it returns, depth_ goes 1, 2, 1, 0
// and the invariants are checked once, at 0. EventsSeen still counts both, as Enter adds one at
// every depth.
void CheckedGameEvents::Leave(const char* event) {
  --depth_;
  // Only between outermost events is the game at rest: inside one, a handler may be half done.
  if (depth_ == 0) CheckNow(event);
}

void CheckedGameEvents::OnMoveEnded(ObjectId obj) {
  MustExist(obj, "OnMoveEnded");
  Enter();
  GameEvents().OnMoveEnded(obj);
  Leave("after OnMoveEnded");
}

void CheckedGameEvents::OnRotationEnded(ObjectId obj) {
  MustExist(obj, "OnRotationEnded");
  Enter();
  GameEvents().OnRotationEnded(obj);
  Leave("after OnRotationEnded");
}

void CheckedGameEvents::OnCollision(ObjectId first, int unused1, int unused2, ObjectId other) {
  MustExist(first, "OnCollision");
  MustExist(other, "OnCollision");
  // Noted in addition to the two existence checks, which an object paired with itself would pass.
  if (first == other) Violation("OnCollision of an object with itself");
  Enter();
  GameEvents().OnCollision(first, unused1, unused2, other);
  Leave("after OnCollision");
}

void CheckedGameEvents::OnCanvasLeftDown(int x, int y, int unused) {
  Enter();
  GameEvents().OnCanvasLeftDown(x, y, unused);
  Leave("after OnCanvasLeftDown");
}

void CheckedGameEvents::OnObjectDestroying(ObjectId obj) {
  MustExist(obj, "OnObjectDestroying");
  // Looks for the object among the destructions still running, so this finds a second destruction
  // nested in the first. A later one, after the first has finished, is left to MustExist.
  if (std::find(destroying_.begin(), destroying_.end(), obj) != destroying_.end()) {
    Violation("OnObjectDestroying twice for object " + std::to_string(obj));
  }
  // Pushed before forwarding so that a nested event sees it. Nested destructions finish in reverse
  // order, which is why removing the last entry takes off the right object.
  destroying_.push_back(obj);
  Enter();
  GameEvents().OnObjectDestroying(obj);
  destroying_.pop_back();
  Leave("after OnObjectDestroying");
}

void CheckedGameEvents::OnPointerMoved(int x, int y, int unused) {
  Enter();
  GameEvents().OnPointerMoved(x, y, unused);
  Leave("after OnPointerMoved");
}

void CheckedGameEvents::OnObjectLeftDown(ObjectId obj) {
  MustExist(obj, "OnObjectLeftDown");
  Enter();
  GameEvents().OnObjectLeftDown(obj);
  Leave("after OnObjectLeftDown");
}

void CheckedGameEvents::OnWatchedKey(int key, int unused) {
  Enter();
  GameEvents().OnWatchedKey(key, unused);
  Leave("after OnWatchedKey");
}

// Starts at index 1 because index 0 counts the looks at the title screen, which is not a level.
int SoakReport::LevelsVisited() const {
  return static_cast<int>(std::count_if(looks_by_level.begin() + 1, looks_by_level.end(),
                                        [](std::int64_t n) { return n > 0; }));
}

std::string SoakSummary(const SoakReport& r) {
  // snprintf never writes past the buffer; a longer line would be cut short.
  char line[400];
  const double hours = static_cast<double>(r.sim_ms) / 3.6e6;
  // Speed is canvas seconds per wall second: 300000 ms played in 2 s prints as 150x. With a wall
  // time of 0 it prints 0 instead of dividing.
  std::snprintf(line, sizeof line,
                "%.2f h simulated in %.1f s (%.0fx): %lld inputs, %lld jumps, %lld events, %lld checks, "
                "%d levels seen, %d wins, %d losses, peak %d mice / %d objects, %zu violations",
                hours, r.wall_s, r.wall_s > 0 ? static_cast<double>(r.sim_ms) / 1000.0 / r.wall_s : 0.0,
                static_cast<long long>(r.inputs), static_cast<long long>(r.jumps),
                static_cast<long long>(r.events), static_cast<long long>(r.checks), r.LevelsVisited(), r.wins,
                r.losses, r.peak_mice, r.peak_objects, r.violations.size());
  return line;
}

namespace {

/// The monkey: what it does next, at random, with a generator of its own.
class Monkey {
 public:
  // Keeps references, so the host, the wrapper, the report and the options must outlive the
  // monkey. The seed is mixed in unsigned arithmetic, where overflow wraps, so one options.seed
  // gives the same generator each time.
  Monkey(HeadlessHost& host, CheckedGameEvents& checked, SoakReport& report, const SoakOptions& options)
      : host_(host), canvas_(host.canvas()), checked_(checked), report_(report), options_(options),
        random_(options.seed * 2654435761u + 12345u) {}

  /// Runs the clock for `ms`, looking at the game every SOAK_STEP_MS.
  void Wait(std::int64_t ms) {
    const std::int64_t until = canvas_.NowMs() + ms;
    while (canvas_.NowMs() < until) {
      // The last step is cut to what remains: a wait of 250 ms runs 100, 100 and 50, with a look
      // after each.
      host_.Run(std::min(SOAK_STEP_MS, until - canvas_.NowMs()));
      Look("step");
    }
  }

  /// Whatever the monkey does next, then the gap before the following act.
  void Act() {
    // Tested first, so that when a win, a loss or Escape takes the game out of the chosen level,
    // the next act goes back to it.
    if (options_.only_level != 0 && current_level != options_.only_level) {
      Jump(options_.only_level);
    } else if (current_level == 0) {
      ActOnTitle();
    } else if (mood_ == Mood::kPlayer) {
      ActAsPlayer();
      // ActAsPlayer does its own short wait; going on to the pause below would make the player too
      // slow to win.
      return;
    } else if (mood_ == Mood::kChaos) {
      ActInLevel();
    }
    const int pause = random_.Next(1, 100);
    // An idle monkey gives no input and takes the long wait each time. In other moods the long
    // wait comes when the draw is 6 or less.
    if (mood_ == Mood::kIdle || pause <= 6) {
      Wait(random_.Next(5000, 90000));  // the player looks away: the mice breed
    } else {
      Wait(random_.Next(20, 1500));
    }
  }

 private:
  void Look(const char* where) {
    checked_.CheckNow(where);
    // CheckNow has already reported a level outside the range. Here it is counted as the title so
    // that the array index stays valid.
    const int level = current_level >= 0 && current_level <= LEVEL_COUNT ? current_level : 0;
    ++report_.looks_by_level[static_cast<std::size_t>(level)];
    const int objects = canvas_.ObjectCount();
    report_.peak_objects = std::max(report_.peak_objects, objects);
    int mice = 0;
    for (int i = 0; i < objects; ++i) mice += IsMouseKind(canvas_.GetKind(canvas_.ObjectAt(i))) ? 1 : 0;
    report_.peak_mice = std::max(report_.peak_mice, mice);
    // Must come before last_level_ is updated below, or the change of screen would go unnoticed
    // and the player would keep what it remembers of the old one.
    if (level != last_level_) player_.Forget();
    // A new screen, or enough of one mood: the monkey picks how it plays now. A mood does not last
    // for ever: a level can stand still (a lone male never breeds), and an idle monkey would wait
    // on it for good.
    if (level != last_level_ || canvas_.NowMs() >= mood_until_) {
      last_level_ = level;
      const int m = random_.Next(1, 10);
      // Draws 1 to 4 play to win, 5 to 8 play at random, 9 and 10 stay idle. The choice then holds
      // for 60 to 600 seconds of canvas time unless the screen changes.
      mood_ = m <= 4 ? Mood::kPlayer : m <= 8 ? Mood::kChaos : Mood::kIdle;
      mood_until_ = canvas_.NowMs() + random_.Next(60, 600) * 1000;
    }
  }

  void Press(int x, int y) {
    ++report_.inputs;
    canvas_.PressLeft(x, y);
    Look("after a press");
  }
  void Move(int x, int y) {
    ++report_.inputs;
    canvas_.MovePointer(x, y);
    Look("after a pointer move");
  }
  void Escape() {
    ++report_.inputs;
    canvas_.KeyDown(VKEY_ESCAPE, random_.Next(0, 3) == 0);
    Look("after Escape");
  }
  /// Into a level from outside any event, as a tool would; the levels come round in turn so that
  /// every one is visited.
  void Jump(int level) {
    ++report_.jumps;
    EnterScreen(level);
    Look("after EnterScreen");
  }
  void JumpToNext() {
    // Steps through the levels and wraps: from 0 to 1 at the start, and from LEVEL_COUNT back to
    // 1.
    next_jump_ = next_jump_ % LEVEL_COUNT + 1;
    Jump(next_jump_);
  }

  void PressButton() {
    const int button = random_.Next(0, 3);
    // The buttons are taken to stand in one column, 70 pixels apart: button 2 is pressed at a y
    // from 220 to 260. ActInLevel uses the same spots, where they are ordinary presses.
    Press(random_.Next(560, 600), 80 + 70 * button + random_.Next(0, 40));
  }

  // Reached only when the monkey roams, since with only_level set Act jumps away from the title
  // first. That is why the jump here needs no test of that option.
  void ActOnTitle() {
    const int r = random_.Next(1, 100);
    if (r <= 40) {
      PressButton();
    } else if (r <= 55) {
      Press(random_.Next(0, 639), random_.Next(0, 639));
    } else if (r <= 80) {
      for (int n = random_.Next(1, 6); n > 0; --n) Move(random_.Next(520, 639), random_.Next(40, 360));
    } else if (r <= 85) {
      Escape();
    } else {
      JumpToNext();
    }
  }

  /// Plays to win: an aimed press every quarter second, now and then a stray press or a move.
  void ActAsPlayer() {
    const int r = random_.Next(1, 100);
    if (r <= 3) {
      Press(random_.Next(0, 639), random_.Next(0, 639));
    } else if (r <= 4) {
      Move(random_.Next(0, 639), random_.Next(0, 639));
    } else if (const auto p = player_.Choose(canvas_, canvas_.NowMs())) {
      // Offsets of -10 to 9 pixels spread the presses around the chosen point. When the player
      // finds no target nothing is pressed, and only the wait follows.
      Press(p->x + random_.Next(-10, 9), p->y + random_.Next(-10, 9));
    }
    Wait(250);
  }

  void ActInLevel() {
    const int r = random_.Next(1, 100);
    if (r <= 45) {
      if (const auto p = player_.Choose(canvas_, canvas_.NowMs())) {
        Press(p->x + random_.Next(-10, 9), p->y + random_.Next(-10, 9));
      } else {
        // Without a target the press still happens, at a random point, unlike in ActAsPlayer.
        Press(random_.Next(0, 639), random_.Next(0, 639));
      }
    } else if (r <= 65) {
      Press(random_.Next(0, 639), random_.Next(0, 639));
    } else if (r <= 72) {
      PressButton();
    } else if (r <= 82) {
      for (int n = random_.Next(1, 6); n > 0; --n) Move(random_.Next(0, 639), random_.Next(0, 639));
    } else if (r <= 84) {
      Escape();
    } else if (r <= 87 && options_.only_level == 0) {
      // With only_level set this branch is closed, and draws 85 to 87 go to the burst below.
      JumpToNext();
    } else {
      // A burst of presses in one ms: the sixth bomb and every press after it must be refused.
      for (int n = random_.Next(3, 8); n > 0; --n) Press(random_.Next(0, 639), random_.Next(0, 639));
    }
  }

  HeadlessHost& host_;
  SpriteCanvas& canvas_;
  CheckedGameEvents& checked_;
  SoakReport& report_;
  const SoakOptions& options_;
  RandomSource random_;
  AimedPlayer player_;
  int next_jump_ = 0;
  // No real level is -1, so the first look always counts as a new screen and picks a mood.
  int last_level_ = -1;
  /// How the monkey plays the screen it is on: to win, at random, or not at all (a loss).
  enum class Mood { kPlayer, kChaos, kIdle };
  Mood mood_ = Mood::kChaos;
  std::int64_t mood_until_ = 0;  ///< canvas ms at which the monkey picks a mood again
};

}  // namespace

SoakReport RunSoak(const SoakOptions& options) {
  const auto wall_start = std::chrono::steady_clock::now();
  SoakReport report;
  {
    HeadlessHost host;
    // The game binds its own handlers here, so this has to come before the wrapper is set on the
    // canvas.
    StartRecordedGame(host, options.seed, 0);
    SpriteCanvas& canvas = host.canvas();
    CheckedGameEvents checked(canvas);
    // The main window bound the game's handlers; put the check in front of them.
    canvas.SetEvents(&checked);
    // Called while the game shows a message. It captures the wrapper and the report by reference,
    // so it is removed before this block ends.
    host.system().SetMessageHook([&](const RecordedMessage& m) {
      // Set before anything is checked and cleared at the end, so the checks made in between use
      // the rules for an open message.
      checked.SetInMessage(true);
      int mice = 0;
      for (int i = 0; i < canvas.ObjectCount(); ++i) mice += IsMouseKind(canvas.GetKind(canvas.ObjectAt(i))) ? 1 : 0;
      if (m.text == SOAK_LOSS_TEXT && m.icon == MESSAGE_ICON_WARNING) {
        ++report.losses;
        // The level must be lost at the moment the limit is reached, so a count above or below it
        // is wrong. The extra check adds the state of the canvas to the report.
        if (mice != POPULATION_LIMIT) {
          checked.CheckNow("loss");
          report.violations.push_back("a loss with " + std::to_string(mice) + " mice alive");
        }
      } else if (m.text.rfind(SOAK_VICTORY_PREFIX, 0) == 0 && m.icon == MESSAGE_ICON_INFORMATION) {
        ++report.wins;
        // Rebuilds the whole text from kill_count, so a wrong number and a changed ending are both
        // caught.
        if (m.text != SOAK_VICTORY_PREFIX + std::to_string(kill_count) + "只！！！") {
          report.violations.push_back("victory text \"" + m.text + "\" with kill_count " + std::to_string(kill_count));
        }
        // Won: the terrain and the object being destroyed are all that is left.
        if (canvas.ObjectCount() > 4) {
          report.violations.push_back("a victory with " + std::to_string(canvas.ObjectCount()) + " objects");
        }
      } else {
        report.violations.push_back("an unexpected message \"" + m.text + "\"");
      }
      checked.CheckNow("inside a message");
      checked.SetInMessage(false);
    });

    Monkey monkey(host, checked, report, options);
    const std::int64_t start = canvas.NowMs();
    std::int64_t next_progress = options.progress_every_ms;
    // Time is tested between acts only, so the run may pass sim_ms by the length of the last act,
    // whose wait can be up to 90 seconds.
    while (canvas.NowMs() - start < options.sim_ms) {
      monkey.Act();
      // Sounds, messages and random draws are recorded for tests; a hundred hours of them would
      // fill the memory.
      if (host.system().Sounds().size() > 4096) host.system().ClearRecords();
      if (host.system().Draws().size() > 65536) host.system().ClearDraws();
      report.sim_ms = canvas.NowMs() - start;
      report.events = checked.EventsSeen();
      report.checks = checked.Checks();
      // The hook's violations and the wrapper's are kept in two lists, so their sizes are added.
      // The totals above are refreshed first so that an early stop still reports them.
      if (checked.Violations().size() + report.violations.size() >= options.stop_after_violations) break;
      if (options.on_progress && options.progress_every_ms > 0 && report.sim_ms >= next_progress) {
        report.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        options.on_progress(report);
        // Moves on by one interval, not to the present time: after a long wait the next few acts
        // each make a call until the mark has caught up.
        next_progress += options.progress_every_ms;
      }
    }
    host.system().SetMessageHook(nullptr);
    // The wrapper's list is copied before the wrapper is destroyed. Until this point the report
    // holds only what the message hook found.
    report.violations.insert(report.violations.end(), checked.Violations().begin(), checked.Violations().end());
  }
  // Runs after the block has destroyed the host, so that another run in the same process does not
  // inherit this game's level, map or kill count.
  ResetGameGlobals();
  report.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  return report;
}
