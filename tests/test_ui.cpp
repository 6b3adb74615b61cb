// The front-end rules every front end shares (platform/loop, overlay, text), without SDL: the
// status line's texts, the help's texts and the bomb's delay they state, the first-level hint, the
// pause and help rules, the sound mix rule and the pointer's scale; and the shell's read-only view
// of a headless game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ios>
#include <string>
#include <vector>

#include "bombs/bomb_placement.h"
#include "mice/spawning.h"
#include "platform/audio/mix_limiter.h"
#include "platform/canvas/sprite_canvas.h"
#include "platform/loop/drawn_texts.h"
#include "platform/loop/first_level_hint.h"
#include "platform/loop/front_input.h"
#include "platform/loop/loop_wait.h"
#include "platform/loop/play_state.h"
#include "platform/loop/pointer_choice.h"
#include "platform/loop/pointer_scale.h"
#include "platform/loop/sound_mix.h"
#include "platform/loop/window_limits.h"
#include "platform/overlay/help_panel.h"
#include "platform/overlay/letterbox.h"
#include "platform/overlay/notice_texts.h"
#include "platform/overlay/overlay_layout.h"
#include "platform/overlay/status_line.h"
#include "platform/system/virtual_keys.h"
#include "platform/text/ui_texts.h"
#include "platform/text/utf8.h"
#include "shell/game_view.h"
#include "tests/fixed_text.h"
#include "tests/game_fixture.h"
#include "tools/replay/replay.h"
#include "words/kinds.h"
#include "words/pointers.h"
#include "words/screens.h"
#include "words/states.h"

namespace {

// --- the status line's texts ----------------------------------------------------------------------

TEST(StatusLine, NamesTheLevelAndItsPlaceInTheTheme) {
  const std::pair<int, const char*> cases[] = {
      {1, "Level 1 \u00B7 Grass 1/10"},   {10, "Level 10 \u00B7 Grass 10/10"}, {11, "Level 11 \u00B7 Desert 1/10"},
      {12, "Level 12 \u00B7 Desert 2/10"}, {21, "Level 21 \u00B7 Snow 1/10"},   {40, "Level 40 \u00B7 Lava 10/10"},
      {0, ""},                             {41, ""},                           {-3, ""},
  };
  for (const auto& [level, text] : cases) EXPECT_EQ(LevelText(level), text) << level;
}

TEST(StatusLine, CountsMiceOfTheLimitWarnsFromFortyAndBombsReadyNeverBelowZero) {
  struct Case {
    int alive, burning, kills;
    const char* mice;
    bool warning;
    const char* bombs;
  };
  const Case cases[] = {
      {0, 0, 0, "Mice 0/50", false, "Bombs ready 5/5"},   {39, 4, 7, "Mice 39/50", false, "Bombs ready 1/5"},
      {40, 5, 7, "Mice 40/50", true, "Bombs ready 0/5"},  {50, 7, 0, "Mice 50/50", true, "Bombs ready 0/5"},
  };
  for (const Case& c : cases) {
    GameFigures f;
    f.level = 3;
    f.alive = c.alive;
    f.bombs_burning = c.burning;
    f.kills = c.kills;
    const std::vector<StatusItem> items = StatusItems(f);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, "Level 3 \u00B7 Grass 3/10");
    EXPECT_EQ(items[1].text, c.mice);
    EXPECT_EQ(items[1].warning, c.warning) << c.alive;
    EXPECT_EQ(items[2].text, c.bombs);
    EXPECT_EQ(items[3].text, "Kills " + std::to_string(c.kills));
    EXPECT_FALSE(items[0].warning || items[2].warning || items[3].warning);
  }
  EXPECT_TRUE(StatusItems(GameFigures{}).empty()) << "no status line on the title screen";
}

// --- help, hint, drawn texts ----------------------------------------------------------------------

TEST(HelpPanel, FormatsSecondsAndStatesTheBombDelayFromTheTimingsItIsGiven) {
  const std::pair<int, const char*> seconds[] = {{5960, "5.96"}, {5000, "5"}, {960, "0.96"}, {1500, "1.5"},
                                                 {0, "0"},       {-20, "0"},  {6004, "6"},   {6006, "6.01"}};
  for (const auto& [ms, text] : seconds) EXPECT_EQ(FormatSeconds(ms), text) << ms;

  // The countdown as it is, the kill at the fireball's end to the nearest second, in the help
  // and in the hint; other timings, other figures.
  struct Timing {
    int countdown_ms, fireball_ms;
    const char *countdown, *kill;
  };
  const Timing timings[] = {
      {5000, 960, "counts down 5 s", "about 6 s after the click"},
      {5000, 2600, "counts down 5 s", "about 8 s after the click"},  // a slower spark
      {4200, 1300, "counts down 4.2 s", "about 6 s after the click"},
      {4000, 400, "counts down 4 s", "about 4 s after the click"},
  };
  for (const Timing& t : timings) {
    GameFigures f;
    f.countdown_ms = t.countdown_ms;
    f.fireball_ms = t.fireball_ms;
    std::string help;
    for (const HelpLine& line : HelpLines(f)) help += line.left + "\n";
    EXPECT_NE(help.find(t.countdown), std::string::npos) << help;
    EXPECT_NE(help.find(t.kill), std::string::npos) << help;
    EXPECT_NE(HintText(f).find(std::string(t.kill).substr(0, 11)), std::string::npos) << HintText(f);
  }

  const std::vector<HelpLine> lines = HelpLines(GameFigures{});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().kind, HelpLineKind::TITLE);
  EXPECT_EQ(lines.back().kind, HelpLineKind::FOOTER);
  for (const char* chinese : {"老鼠成灾了！", "暂停", "ESC返回主界面"}) {
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const HelpLine& l) { return l.left == chinese; })) << chinese;
  }
  for (const char* key : {"Esc", "P", "M", "H", "F11", "F1"}) {
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const HelpLine& l) { return l.kind == HelpLineKind::PAIR && l.left == key; }))
        << key;
  }
  // A page names its own full-screen key in place of F11.
  const std::vector<HelpLine> page = HelpLines(GameFigures{}, "F");
  EXPECT_TRUE(std::any_of(page.begin(), page.end(), [](const HelpLine& l) { return l.left == "F"; }));
  EXPECT_FALSE(std::any_of(page.begin(), page.end(), [](const HelpLine& l) { return l.left == "F11"; }));
}

TEST(HelpPanel, NoPlaceholderIsLeftUnfilledInEitherLanguage) {
  GameFigures busy;
  busy.level = 23;
  busy.theme = 2;
  busy.alive = 47;
  busy.alive_limit = 60;
  busy.bombs_burning = 2;
  busy.bomb_limit = 3;
  busy.kills = 12;
  busy.countdown_ms = 4200;
  busy.fireball_ms = 1300;
  const auto filled = [](const std::string& text) { return text.find_first_of("{}") == std::string::npos; };
  for (const GameFigures& figures : {GameFigures{}, busy}) {
    for (const Language language : {Language::ENGLISH, Language::CHINESE}) {
      SCOPED_TRACE(std::string(language == Language::CHINESE ? "Chinese" : "English") + ", level " +
                   std::to_string(figures.level));
      for (const char* key : {"F11", "F"}) {
        for (const HelpLine& line : HelpLines(figures, key, language)) {
          EXPECT_TRUE(filled(line.left)) << line.left;
          EXPECT_TRUE(filled(line.right)) << line.right;
        }
      }
      for (const bool touch : {false, true}) EXPECT_TRUE(filled(HintText(figures, language, touch)));
      for (const StatusItem& item : StatusItems(figures, language)) EXPECT_TRUE(filled(item.text)) << item.text;
    }
  }
}

TEST(DrawnTexts, ListEveryFixedTextTheFrontEndDraws) {
  const std::vector<std::string> texts = UiDrawnTexts();
  std::string all;
  for (const std::string& t : texts) {
    EXPECT_FALSE(t.empty());
    all += t;
  }
  for (const char* needed : {"0123456789", "Grass", "Desert", "Snow", "Lava", "\u00B7", "暂停", "PAUSED",
                             "P or click to resume", "F1 Help", "OK", "老鼠成灾了！", "灭鼠专业户", "Bombs ready",
                             "Mice", "Kills", "aim where the mice are going"}) {
    EXPECT_NE(all.find(needed), std::string::npos) << needed;
  }
}

TEST(FirstLevelHint, ShowsSixSecondsInTheRunsFirstLevelOnly) {
  // Each case: the screens seen at canvas times, and whether the hint shows after each.
  struct Step {
    int level;
    std::int64_t ms;
    bool showing;
  };
  const std::vector<std::vector<Step>> cases = {
      {{0, 0, false}, {0, 900, false}, {1, 1000, true}, {1, 6999, true}, {1, 7000, false}, {1, 9000, false}},
      // leaving the level ends the hint, and the next level brings none
      {{11, 500, true}, {0, 2000, false}, {11, 2100, false}, {12, 8000, false}},
      // won within the six seconds: the next level shows none
      {{1, 0, true}, {2, 3000, false}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    FirstLevelHint hint;
    for (const Step& s : cases[i]) {
      hint.Observe(s.level, s.ms);
      EXPECT_EQ(hint.Showing(s.ms), s.showing) << "case " << i << " at " << s.ms;
    }
  }
  FirstLevelHint hint;
  hint.Observe(3, 100);
  EXPECT_EQ(hint.EndsAtMs(), 100 + HINT_SHOW_MS);
}

// --- pause and help -------------------------------------------------------------------------------

/// Counts what reaches the canvas's handlers.
class InputSpy final : public CanvasEvents {
 public:
  void OnMoveEnded(ObjectId) override {}
  void OnRotationEnded(ObjectId) override {}
  void OnCollision(ObjectId, int, int, ObjectId) override {}
  void OnCanvasLeftDown(int x, int y, int) override { presses.push_back({x, y}); }
  void OnObjectDestroying(ObjectId) override {}
  void OnPointerMoved(int, int, int) override { ++moves; }
  void OnObjectLeftDown(ObjectId) override {}
  void OnWatchedKey(int, int) override {}
  std::vector<std::pair<int, int>> presses;
  int moves = 0;
};

TEST(FrontInput, PressesMovesAndThePauseReachTheCanvasAsThePlayerSeesThem) {
  SpriteCanvas canvas;
  InputSpy spy;
  canvas.SetEvents(&spy);
  canvas.SetPointer(Bytes(32, 1));  // a cursor file: a level is in play
  PlayState play;
  FrontInput input(play, canvas);
  const CanvasView doubled = FitCanvasView(640, 640, 1280, 1280, 1280, 1280);
  EXPECT_FALSE(input.Sync().pause_changed);

  input.Press(doubled, 400, 200, true);
  ASSERT_EQ(spy.presses.size(), 1u);
  EXPECT_EQ(spy.presses[0], std::make_pair(200, 100)) << "window to canvas by the letterbox";
  input.Press(doubled, 400, 200, false);
  EXPECT_EQ(spy.presses.size(), 1u) << "only the left button drops a bomb";

  input.Move(doubled, 100, 100);
  input.Move(doubled, 101, 101);  // the same canvas pixel
  EXPECT_EQ(spy.moves, 1);

  EXPECT_EQ(input.Key(VKEY_P, false), FrontKey::PAUSE);
  play.TogglePause();
  const PlayChange paused = input.Sync();
  EXPECT_TRUE(paused.pause_changed);
  EXPECT_TRUE(paused.canvas_runs_changed);
  EXPECT_TRUE(input.PauseShown());
  input.Move(doubled, 300, 300);
  EXPECT_EQ(spy.moves, 1) << "a paused canvas hears no pointer";
  input.Press(doubled, 400, 200, true);
  EXPECT_EQ(spy.presses.size(), 1u) << "the press that wakes the level drops no bomb";
  EXPECT_TRUE(input.Sync().canvas_runs_changed);
  input.Move(doubled, 101, 101);
  EXPECT_EQ(spy.moves, 2) << "after the pause the next move reaches the canvas, wherever it is";

  EXPECT_EQ(input.Key(VKEY_F1, false), FrontKey::REDRAW);
  EXPECT_TRUE(play.HelpOpen());
  EXPECT_EQ(input.Key(VKEY_F1, true), FrontKey::NOTHING) << "a held key switches once";
  EXPECT_EQ(input.Key(VKEY_M, false), FrontKey::REDRAW) << "any key only closes the help";
  EXPECT_FALSE(play.HelpOpen());
  EXPECT_EQ(input.Key(VKEY_M, false), FrontKey::MUTE);
  EXPECT_EQ(input.Key(VKEY_F11, false), FrontKey::FULL_SCREEN);
}

TEST(LoopWait, TheLoopSleepsUntilTheFirstThingThatNeedsItAndAStoppedCanvasNeedsNothing) {
  struct Case {
    const char* what;
    LoopWake wake;
    int ms;
  };
  const auto wake = [](double frame, bool draw, bool runs, std::int64_t next, std::int64_t hint, double badge) {
    LoopWake w;
    w.frame_wait = frame;
    w.needs_draw = draw;
    w.canvas_runs = runs;
    w.canvas_now = 1000;
    w.canvas_next = next;
    w.hint_end = hint;
    w.badge_wait = badge;
    return w;
  };
  const Case cases[] = {
      {"nothing at all: until input", wake(5, false, true, -1, -1, -1), -1},
      {"the canvas's next timer", wake(5, false, true, 1040, -1, -1), 40},
      {"a timer due at once waits for the frame", wake(12, false, true, 1000, -1, -1), 12},
      {"something to draw", wake(7, true, true, 1040, -1, -1), 7},
      {"the hint's end", wake(5, false, true, 1500, 1200, -1), 200},
      {"the speaker's moment", wake(5, false, true, -1, -1, 300), 300},
      {"paused: no timer, no hint", wake(5, false, false, 1040, 1200, -1), -1},
      {"paused, the badge still ends", wake(5, false, false, 1040, 1200, 90), 90},
      {"never more than a minute", wake(5, false, true, 1000 + 120000, -1, -1), 60000},
  };
  for (const Case& c : cases) EXPECT_EQ(LoopWaitMs(c.wake), c.ms) << c.what;
}

// --- the play state and the clock mapper ----------------------------------------------------------

/// Plays `inputs` on `play`, one letter an input: L a level comes into play, T the title screen,
/// P the pause key, F the focus lost, M the mute key, H the help key, K a key while the help shows
/// (it must close it), C a left click, R a right click. Returns, per click, whether it reached the
/// canvas ('y') or not ('n').
std::string DrivePlayState(PlayState& play, const char* inputs) {
  std::string passed;
  for (const char* in = inputs; *in != '\0'; ++in) {
    switch (*in) {
      case 'L': play.SetLevelInPlay(true); break;
      case 'T': play.SetLevelInPlay(false); break;
      case 'P': play.TogglePause(); break;
      case 'F': play.LoseFocus(); break;
      case 'M': play.ToggleMute(); break;
      case 'H': play.ToggleHelp(); break;
      case 'K':
        EXPECT_EQ(play.Route(27), KeyRoute::CLOSE_HELP) << inputs;
        play.CloseHelp();
        break;
      case 'C': passed += play.TakePress(true) ? 'y' : 'n'; break;
      case 'R': passed += play.TakePress(false) ? 'y' : 'n'; break;
      default: ADD_FAILURE() << "no input '" << *in << "' in " << inputs;
    }
  }
  return passed;
}

TEST(PlayState, PausesOnlyALevelAndWakesOnPOrAClick) {
  // Inputs, one letter each: L a level is in play, T the title screen, P the P key, F the focus
  // lost (or the window minimised), C a left click, M the M key. `passed` lists, per click,
  // whether it reached the canvas.
  struct Case {
    const char* inputs;
    bool paused;
    const char* passed;
    bool muted;
  };
  const Case cases[] = {
      {"TPFC", false, "y", false},   // the title screen never pauses; its clicks count
      {"LP", true, "", false},
      {"LPC", false, "n", false},    // the click that wakes the game drops nothing
      {"LPCC", false, "ny", false},  // the next one does
      {"LPP", false, "", false},
      {"LF", true, "", false},
      {"LFF", true, "", false},      // a second focus loss does not resume
      {"LPF", true, "", false},
      {"LFP", false, "", false},     // coming back is the player's own P
      {"LFC", false, "n", false},
      {"LPT", false, "", false},     // Escape to the title screen ends the pause
      {"LPTP", false, "", false},
      {"LPTL", false, "", false},    // and the next level starts running
      {"TFL", false, "", false},     // a focus lost on the title screen is not kept for later
      {"LMPM", true, "", false},     // mute and pause are independent
      {"LPM", true, "", true},
      {"TM", false, "", true},
  };
  for (const Case& c : cases) {
    PlayState play;
    const std::string passed = DrivePlayState(play, c.inputs);
    EXPECT_EQ(play.Paused(), c.paused) << c.inputs;
    EXPECT_EQ(play.CanvasRuns(), !c.paused) << c.inputs;
    EXPECT_EQ(passed, c.passed) << c.inputs;
    EXPECT_EQ(play.Muted(), c.muted) << c.inputs;
  }
}

TEST(PlayState, KeepsPMF11F1AndHAndPassesEveryOtherKey) {
  EXPECT_EQ(RouteKey(80), KeyRoute::PAUSE);
  EXPECT_EQ(RouteKey(77), KeyRoute::MUTE);
  EXPECT_EQ(RouteKey(122), KeyRoute::FULL_SCREEN);
  EXPECT_EQ(RouteKey(112), KeyRoute::HELP);
  EXPECT_EQ(RouteKey(72), KeyRoute::STATUS);
  for (const int key : {27, 13, 32, 65, 79, 81, 113, 121, 123, 0}) EXPECT_EQ(RouteKey(key), KeyRoute::CANVAS) << key;
}

TEST(PlayState, TellsALevelByItsCursorFilePointer) {
  EXPECT_FALSE(IsLevelPointer(PTR_DEFAULT));
  EXPECT_FALSE(IsLevelPointer(PTR_HOVER));
  EXPECT_FALSE(IsLevelPointer(Bytes{}));
  ASSERT_GT(CUR_BOMB.size(), 1u);
  EXPECT_TRUE(IsLevelPointer(CUR_BOMB));
}

TEST(CanvasClockMapper, LeavesOutPausedAndMessageTimeAndCapsASingleStep) {
  CanvasClockMapper clock(250);
  clock.Start(1000, 40);
  EXPECT_EQ(clock.Tick(1100, true), 140);
  EXPECT_EQ(clock.Tick(1300, false), 140) << "paused: the canvas stands";
  EXPECT_EQ(clock.Tick(9000, false), 140);
  EXPECT_EQ(clock.Tick(9050, true), 190) << "resumed: only the time since the last tick counts";
  clock.LeaveOut(20000);  // a message box stood open until then
  EXPECT_EQ(clock.Tick(20010, true), 200);
  EXPECT_EQ(clock.Tick(60000, true), 450) << "after a long sleep the game goes on, it does not jump";
  EXPECT_EQ(clock.Tick(59000, true), 450) << "a wall clock that goes back moves nothing";
  EXPECT_EQ(clock.Tick(60010, true), 460);
  clock.CatchUp(1000);
  EXPECT_EQ(clock.CanvasMs(), 1000);
  clock.CatchUp(10);
  EXPECT_EQ(clock.Tick(60020, true), 1010);
}

TEST(PlayStateHelp, F1PausesAndAnyKeyOrClickOnlyClosesIt) {
  // Inputs: L a level in play, T the title screen, P the P key, F the focus lost, H F1, K any key
  // while the help shows (it closes it), C a left click, R a right click, S the H key.
  struct Case {
    const char* inputs;
    bool help, paused, runs;
    const char* passed;  ///< per click: whether it reached the canvas
  };
  const Case cases[] = {
      {"LH", true, false, false, ""},
      {"LHC", false, false, true, "n"},      // the closing click drops no bomb
      {"LHCC", false, false, true, "ny"},    // the next one does
      {"LHK", false, false, true, ""},       // a level that help paused runs again
      {"LHH", false, false, true, ""},
      {"LPH", true, true, false, ""},
      {"LPHK", false, true, false, ""},      // one paused before stays paused
      {"LPHC", false, true, false, "n"},
      {"LPHCC", false, false, true, "nn"},   // and the next click wakes it
      {"LHFK", false, true, false, ""},      // the focus lost under the help: paused afterwards
      {"TH", true, false, false, ""},        // over the title screen too
      {"THC", false, false, true, "n"},
      {"LHR", false, false, true, "n"},      // any button closes it
      {"LR", false, false, true, "n"},       // a right click never reaches the canvas
      {"LHT", true, false, false, ""},       // help stays over a screen change
  };
  for (const Case& c : cases) {
    PlayState play;
    const std::string passed = DrivePlayState(play, c.inputs);
    EXPECT_EQ(play.HelpOpen(), c.help) << c.inputs;
    EXPECT_EQ(play.Paused(), c.paused) << c.inputs;
    EXPECT_EQ(play.CanvasRuns(), c.runs) << c.inputs;
    EXPECT_EQ(passed, c.passed) << c.inputs;
  }
}

TEST(PlayStateHelp, RoutesF1AndHAndEveryKeyToTheHelpWhileItShows) {
  PlayState play;
  EXPECT_EQ(play.Route(112), KeyRoute::HELP);
  EXPECT_EQ(play.Route(72), KeyRoute::STATUS);
  EXPECT_EQ(play.Route(27), KeyRoute::CANVAS);
  EXPECT_TRUE(play.StatusShown()) << "the status line shows when the game starts";
  play.ToggleStatus();
  EXPECT_FALSE(play.StatusShown());
  play.ToggleHelp();
  for (const int key : {112, 72, 27, 80, 77, 122, 65, 13}) EXPECT_EQ(play.Route(key), KeyRoute::CLOSE_HELP) << key;
}

TEST(KeyTable, FullScreenIsF11OrFWhereTheSystemKeepsF11AndOnlyTheFrontEndsKeysAndEscapeAreKept) {
  struct Case {
    bool system_keeps_f11;
    int key;
    KeyRoute route;
    bool kept;  ///< a page keeps it from the browser
  };
  const Case cases[] = {
      {false, VKEY_F11, KeyRoute::FULL_SCREEN, true}, {false, VKEY_F, KeyRoute::CANVAS, false},
      {true, VKEY_F, KeyRoute::FULL_SCREEN, true},    {true, VKEY_F11, KeyRoute::CANVAS, false},
      {true, VKEY_P, KeyRoute::PAUSE, true},          {true, VKEY_M, KeyRoute::MUTE, true},
      {true, VKEY_F1, KeyRoute::HELP, true},          {true, VKEY_H, KeyRoute::STATUS, true},
      {true, VKEY_L, KeyRoute::LANGUAGE, true},       {true, VKEY_ESCAPE, KeyRoute::CANVAS, true},
      {true, 65, KeyRoute::CANVAS, false},            {true, 13, KeyRoute::CANVAS, false},
  };
  for (const Case& c : cases) {
    const KeyTable keys(c.system_keeps_f11);
    EXPECT_EQ(keys.Route(c.key), c.route) << c.key << (c.system_keeps_f11 ? " on a page" : " on a desktop");
    EXPECT_EQ(keys.Keeps(c.key), c.kept) << c.key << (c.system_keeps_f11 ? " on a page" : " on a desktop");
  }
  EXPECT_STREQ(KeyTable(false).FullScreenName(), "F11");
  EXPECT_STREQ(KeyTable(true).FullScreenName(), "F") << "the help names the key that works";
  PlayState play;
  play.SetKeys(KeyTable(true));
  EXPECT_EQ(play.Route(VKEY_F), KeyRoute::FULL_SCREEN);
  play.ToggleHelp();
  EXPECT_EQ(play.Route(VKEY_F), KeyRoute::CLOSE_HELP) << "while the help shows, F only closes it";
}

// --- the sound mix and the pointer ----------------------------------------------------------------

TEST(SoundMix, OneSoundStartedManyTimesInOneStepPlaysOnce) {
  SoundMixGate gate;
  EXPECT_TRUE(gate.Admit(2, 1000));
  for (int i = 0; i < 13; ++i) EXPECT_FALSE(gate.Admit(2, 1000)) << "a litter of young mice: one sound";
  EXPECT_TRUE(gate.Admit(4, 1000)) << "another sound in the same step plays";
  EXPECT_FALSE(gate.Admit(2, 1000 + CANVAS_STEP_MS - 1)) << "still the same step";
  EXPECT_TRUE(gate.Admit(2, 1000 + CANVAS_STEP_MS)) << "the next step plays it again";
  EXPECT_TRUE(gate.Admit(2, -5));
  EXPECT_FALSE(gate.Admit(2, -1));
  EXPECT_TRUE(gate.Admit(2, 0)) << "steps before 0 are steps of their own";
  gate.Clear();
  EXPECT_TRUE(gate.Admit(2, 0)) << "a stop forgets what played";
}

// A sound as the mixer makes it at MIX_CHANNEL_VOLUME: a sine of `peak` (full-scale units) on
// both channels, `frames` long, added into `mix` from frame `from`.
void AddQuietSine(std::vector<std::int16_t>& mix, int from, int frames, double peak, double hz) {
  for (int f = 0; f < frames; ++f) {
    const double v = peak * MIX_CHANNEL_VOLUME / 128.0 * std::sin(2 * 3.14159265358979 * hz * f / 44100.0);
    for (int c = 0; c < 2; ++c) {
      const std::size_t i = static_cast<std::size_t>(2 * (from + f) + c);
      mix[i] = static_cast<std::int16_t>(std::clamp<long>(mix[i] + std::lround(v), -32768, 32767));
    }
  }
}

int Peak(const std::vector<std::int16_t>& mix, std::size_t from, std::size_t to) {
  int peak = 0;
  for (std::size_t i = from; i < to && i < mix.size(); ++i) peak = std::max(peak, std::abs(int{mix[i]}));
  return peak;
}

TEST(Utf8, DecodesCharactersAndMarksEachBrokenPlaceOnce) {
  constexpr char32_t BAD = UTF8_REPLACEMENT;
  const struct {
    std::string bytes;
    std::vector<char32_t> chars;
    const char* what;
  } cases[] = {
      {"", {}, "nothing"},
      {"老鼠!", {U'老', U'鼠', U'!'}, "three bytes, three bytes, one"},
      {"\xC3\xA9\xF0\x9F\x90\xAD", {0xE9, 0x1F42D}, "two bytes, four bytes"},
      {"\xF4\x8F\xBF\xBF", {0x10FFFF}, "the last code point"},
      {"a\xE8\x80", {U'a', BAD}, "cut off by the end of the text"},
      {"\xFF" "b", {BAD, U'b'}, "a byte that begins nothing"},
      {"\x80" "b", {BAD, U'b'}, "a continuation byte alone"},
      {"\xE8" "bc", {BAD, U'b', U'c'}, "a sequence broken by a character"},
      {"\xE8" "b", {BAD, U'b'}, "broken at the very end: the character after it still counts"},
      {"\xF6\x80\x80\x80", {BAD, BAD, BAD, BAD}, "past the last code point"},
      {"\xF4\x90\x80\x80", {BAD, BAD, BAD, BAD}, "past the last code point, with a lead byte UTF-8 uses"},
      {"\xC0\xAF", {BAD, BAD}, "an overlong slash"},
      {"\xE0\x80\xAF", {BAD, BAD, BAD}, "an overlong slash in three bytes"},
      {"\xED\xA0\x80", {BAD, BAD, BAD}, "a surrogate half"},
      {"\xF0\x9F\x90" "x", {BAD, U'x'}, "the start of a four-byte character is one mark"},
      {"\xE8\x80\xE8\x80\x81", {BAD, 0x8001}, "a broken character, then a whole one"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.chars) << c.what;
}

TEST(Utf8, EncodesEachCodePointInItsShortestFormAndReadsBackTheGameTexts) {
  const struct {
    char32_t c;
    const char* bytes;
  } cases[] = {
      {0x7F, "\x7F"},          {0x80, "\xC2\x80"},         {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"}, {0xFFFF, "\xEF\xBF\xBF"}, {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x110000, "\xEF\xBF\xBD"},  // no such code point: the replacement character
      {0xD800, "\xEF\xBF\xBD"},    // a surrogate half: the same
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeUtf8(std::vector<char32_t>{c.c}), c.bytes) << std::hex << static_cast<std::uint32_t>(c.c);
  }
  for (const std::string& text : UiDrawnTexts()) EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text) << text;
}

TEST(MixLimiter, OneSoundKeepsItsLoudnessAndManyTogetherNeverClip) {
  struct Case {
    const char* what;
    int sounds;        // sines of 85% of full scale, the loudness of the game's own sounds
    int stagger;       // frames between their starts
    bool limited;      // whether the sum must be held under the limit
  };
  const Case cases[] = {
      {"one sound", 1, 0, false},
      {"two sparks 50 ms apart", 2, 2205, true},
      {"five sparks at once", 5, 0, true},
      {"a litter's fourteen starts let through", 14, 10, true},
  };
  for (const Case& c : cases) {
    const int frames = 44100;
    std::vector<std::int16_t> mix(2 * static_cast<std::size_t>(frames + c.sounds * c.stagger), 0);
    for (int s = 0; s < c.sounds; ++s) AddQuietSine(mix, s * c.stagger, frames, 0.85 * 32767, 440.0 + 3 * s);
    MixLimiter limiter(44100);
    limiter.Process(mix.data(), mix.size(), 2);
    const int peak = Peak(mix, 0, mix.size());
    EXPECT_LE(peak, MIX_LIMIT) << c.what;
    if (!c.limited) {
      EXPECT_NEAR(peak, 0.85 * 32767, 0.85 * 32767 * 0.01) << c.what << ": as loud as it was made";
      EXPECT_DOUBLE_EQ(limiter.Reduction(), 1.0) << c.what;
    } else {
      EXPECT_GT(peak, 0.85 * 32767) << c.what << ": still loud, only not clipped";
    }
  }
}

TEST(MixLimiter, TheGainComesBackAfterALoudMoment) {
  const int loud = 4410, quiet = 44100;
  std::vector<std::int16_t> mix(2 * static_cast<std::size_t>(loud + quiet), 0);
  for (int s = 0; s < 5; ++s) AddQuietSine(mix, 0, loud, 0.85 * 32767, 440.0);  // in phase: the worst sum
  AddQuietSine(mix, loud, quiet, 0.5 * 32767, 440.0);
  MixLimiter limiter(44100);
  limiter.Process(mix.data(), mix.size(), 2);
  EXPECT_LE(Peak(mix, 0, mix.size()), MIX_LIMIT);
  // Half a second after the burst, the quiet sound is back at its own level.
  EXPECT_NEAR(Peak(mix, 2 * static_cast<std::size_t>(loud + 22050), mix.size()), 0.5 * 32767, 0.5 * 32767 * 0.02);
  EXPECT_GT(limiter.Reduction(), 0.99);
}

TEST(MixLimiter, ALoudSumKeepsItsShapeWithoutFlatTops) {
  // Four sounds in phase: a sine that fits the mixer's 16 bits but is four times too loud once
  // brought back to full scale. A limiter turns it down as a whole; a clip would cut its tops off.
  const int frames = 22050;
  std::vector<std::int16_t> mix(2 * static_cast<std::size_t>(frames), 0);
  for (int s = 0; s < 4; ++s) AddQuietSine(mix, 0, frames, 0.85 * 32767, 440.0);
  const std::vector<std::int16_t> dry = mix;
  MixLimiter limiter(44100);
  limiter.Process(mix.data(), mix.size(), 2);
  EXPECT_LT(limiter.Reduction(), 0.35) << "the gain came down";
  EXPECT_GT(limiter.Reduction(), 0.25) << "just enough";
  // From the second cycle on, the output is the input at one gain: what is left after taking out
  // the best such gain is small.
  double cross = 0, dry_energy = 0, out_energy = 0;
  for (std::size_t i = 2 * 200; i < mix.size(); i += 2) {
    cross += static_cast<double>(mix[i]) * dry[i];
    dry_energy += static_cast<double>(dry[i]) * dry[i];
    out_energy += static_cast<double>(mix[i]) * mix[i];
  }
  const double gain = cross / dry_energy;
  double residual = 0;
  for (std::size_t i = 2 * 200; i < mix.size(); i += 2) {
    const double e = mix[i] - gain * dry[i];
    residual += e * e;
  }
  EXPECT_LT(std::sqrt(residual / out_energy), 0.02) << "the sine keeps its shape";
  // Past the first rise (which the gain follows down, frame by frame), a peak touches the ceiling
  // for a few samples, where the gain has come back a little since the last, and leaves it.
  int run = 0, longest = 0;
  for (std::size_t i = 2 * 200; i < mix.size(); i += 2) {
    run = std::abs(int{mix[i]}) >= MIX_LIMIT - 2 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_LE(longest, 5) << "flat tops";
  EXPECT_GT(Peak(mix, 0, mix.size()), MIX_LIMIT * 0.97) << "still as loud as the ceiling allows";
}

// --- the letterbox --------------------------------------------------------------------------------

TEST(Letterbox, APressOnEitherSideOfACellsEdgeLandsOnThatSide) {
  struct Window {
    int w, h;
    double density;  ///< output pixels per window coordinate
  };
  const Window windows[] = {{384, 384, 1}, {400, 400, 1}, {480, 480, 1}, {500, 500, 1}, {640, 640, 1},
                            {1000, 1000, 1}, {1366, 768, 1}, {384, 600, 1}, {800, 480, 1}, {1000, 700, 1},
                            {333, 333, 1}, {640, 640, 2}, {384, 384, 2}, {683, 384, 2}, {500, 500, 1.5}};
  for (const Window& win : windows) {
    const int out_w = static_cast<int>(win.w * win.density), out_h = static_cast<int>(win.h * win.density);
    const CanvasView view = FitCanvasView(640, 640, win.w, win.h, out_w, out_h);
    // The first window point along one axis whose output pixel is drawn at or past canvas pixel c.
    const auto first_point = [](int c, int canvas, int at, int size, int window, int output) {
      const int pixel = at + (c * size + canvas - 1) / canvas;
      return (pixel * window + output - 1) / output;
    };
    for (int edge = 0; edge < 640; edge += 20) {
      SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h) + " at density " + std::to_string(win.density) +
                   ", the cell edge at " + std::to_string(edge));
      const int wx = first_point(edge, 640, view.x, view.w, win.w, out_w);
      const int wy = first_point(edge, 640, view.y, view.h, win.h, out_h);
      int cx = -1, cy = -1;
      ASSERT_TRUE(CanvasPointFromWindow(view, wx, wy, cx, cy));
      EXPECT_EQ(cx / 20, edge / 20) << "x " << wx << " maps to canvas " << cx;
      EXPECT_EQ(cy / 20, edge / 20) << "y " << wy << " maps to canvas " << cy;
      if (edge == 0) continue;
      // One window point before: the cell before.
      ASSERT_TRUE(CanvasPointFromWindow(view, wx - 1, wy - 1, cx, cy));
      EXPECT_EQ(cx / 20, edge / 20 - 1) << "x " << wx - 1 << " maps to canvas " << cx;
      EXPECT_EQ(cy / 20, edge / 20 - 1) << "y " << wy - 1 << " maps to canvas " << cy;
    }
  }
}

TEST(PointerScale, TheBombPointerIsACellWideAndKeepsItsHotSpotsPlace) {
  struct Case {
    double scale;
    int size;
  };
  const Case cases[] = {{1.0, 20}, {0.5, 10}, {1080.0 / 640, 34}, {2.0, 40}, {2160.0 / 640, 68}, {1.02, 20}};
  for (const Case& c : cases) {
    for (const int hot : {0, 10, 19}) {
      const PointerSize out = ScalePointer(PointerSize{20, 20, hot, hot}, c.scale);
      EXPECT_EQ(out.w, c.size) << c.scale;
      EXPECT_EQ(out.h, c.size) << c.scale;
      // In canvas pixels the picture keeps its place around the point: off by under a screen pixel.
      const double ratio = static_cast<double>(out.w) / 20;
      EXPECT_LE(std::abs(out.hot_x - hot * ratio), 0.5) << c.scale << " hot " << hot;
      EXPECT_LE(std::abs(out.hot_y - hot * ratio), 0.5) << c.scale << " hot " << hot;
      EXPECT_LT(out.hot_x, out.w);
    }
    // The bomb pointer points with its top-left pixel: the bomb falls on the cell under the
    // middle of the picture at every scale.
    const PointerSize bomb = ScalePointer(PointerSize{20, 20, 0, 0}, c.scale);
    EXPECT_EQ(bomb.hot_x, 0);
    EXPECT_EQ(bomb.hot_y, 0);
  }
  const PointerSize same = ScalePointer(PointerSize{20, 20, 3, 4}, 0);
  EXPECT_EQ(same.w, 20);
  EXPECT_EQ(same.hot_y, 4) << "a bad scale changes nothing";
}

TEST(ChoosePointer, TheLoopsOverrideThenTheHandTheArrowOrTheScaledCursorFile) {
  const Bytes cursor = CUR_BOMB;
  ASSERT_GT(cursor.size(), 1u);
  const Bytes broken(cursor.begin(), cursor.begin() + 10);
  struct Case {
    const char* what;
    Bytes pointer;
    PointerOverride override;
    PointerShape shape;
  };
  const Case cases[] = {
      {"the hand", Bytes{POINTER_STANDARD_HAND}, PointerOverride::NONE, PointerShape::HAND},
      {"the arrow", Bytes{0}, PointerOverride::NONE, PointerShape::ARROW},
      {"another standard pointer", Bytes{7}, PointerOverride::NONE, PointerShape::ARROW},
      {"no pointer", Bytes{}, PointerOverride::NONE, PointerShape::ARROW},
      {"the bomb", cursor, PointerOverride::NONE, PointerShape::PICTURE},
      {"a cursor file that does not read", broken, PointerOverride::NONE, PointerShape::ARROW},
      {"the hand on a stopped canvas", Bytes{POINTER_STANDARD_HAND}, PointerOverride::ARROW, PointerShape::ARROW},
      {"the bomb on a stopped level", cursor, PointerOverride::ARROW, PointerShape::ARROW},
      {"the bomb while a level is built", cursor, PointerOverride::WAIT, PointerShape::WAIT},
      {"the arrow while busy", Bytes{0}, PointerOverride::WAIT, PointerShape::WAIT},
  };
  for (const Case& c : cases) EXPECT_EQ(ChoosePointer(c.pointer, 1.0, c.override).shape, c.shape) << c.what;

  // The picture comes at its own size with its hot spot, and the size to show it at is scaled.
  const PointerChoice bomb = ChoosePointer(cursor, 1080.0 / 640, PointerOverride::NONE);
  ASSERT_EQ(bomb.shape, PointerShape::PICTURE);
  EXPECT_EQ(bomb.picture.width, 20);
  EXPECT_EQ(bomb.picture.argb.size(), 20u * 20u);
  EXPECT_EQ(bomb.shown.w, 34);
  EXPECT_EQ(bomb.shown.h, 34);
  EXPECT_EQ(bomb.shown.hot_x, bomb.picture.hot_x);
}

// --- where the comforts go: the shared layout, with texts of a known size ---------------------

/// Texts measured as FixedTextSize, a line the size plus 3 high.
class FixedMeasure final : public TextMeasure {
 public:
  UiRect Measure(const std::string& text, const TextStyle& style) override {
    return FixedTextSize(text, style, style.px + 3);
  }
};

bool Inside(const UiRect& inner, const UiRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

TEST(OverlayLayout, TheStatusLineFitsItsTextsLeftToRightBesideTheBadgeAtAnySize) {
  FixedMeasure measure;
  GameFigures figures;
  figures.level = 12;
  figures.alive = 44;
  const std::vector<StatusItem> items = StatusItems(figures);
  // The canvas 1:1, shown large on a dense screen, and squeezed into a window far too small.
  for (const CanvasView& view : {FitCanvasView(640, 640, 640, 640, 640, 640), FitCanvasView(640, 640, 800, 600, 1600, 1200),
                                 FitCanvasView(640, 640, 200, 120, 200, 120)}) {
    SCOPED_TRACE(view.w);
    const StatusLayout line = LayOutStatusLine(view, items, "", true, measure);
    const UiRect field{view.x, view.y, view.w, view.h};
    EXPECT_TRUE(Inside(line.strip, field));
    EXPECT_EQ(line.strip.y, view.y);
    // The top row of cells, whole pixels: the last one shows it, the next one would not.
    const double row_end = view.y + static_cast<double>(STATUS_LINE_H) * view.h / view.canvas_h;
    EXPECT_LT(line.strip.y + line.strip.h - 0.5, row_end);
    EXPECT_GE(line.strip.y + line.strip.h + 0.5, row_end);
    ASSERT_EQ(line.texts.size(), items.size());
    EXPECT_TRUE(Inside(line.badge, line.strip)) << "the badge stands in the strip";
    EXPECT_EQ(line.badge.w, line.badge.h);
    int right = view.x;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const PlacedText& t = line.texts[i];
      // Word spaces too narrow to see at the smallest sizes are doubled; the words stay.
      std::string shown = t.text, written = items[i].text;
      std::erase(shown, ' ');
      std::erase(written, ' ');
      EXPECT_EQ(shown, written);
      EXPECT_EQ(t.style.colour.g, items[i].warning ? OVERLAY_STATUS_WARNING.g : OVERLAY_STATUS_TEXT.g);
      EXPECT_GT(t.at.x, right) << "left to right, never overlapping";
      EXPECT_TRUE(Inside(t.at, line.strip));
      right = t.at.x + t.at.w;
    }
    EXPECT_LE(right, line.badge.x) << "the last text ends before the badge";
  }
  // The hint stands alone in the line; with neither (H) only the badge shows.
  const CanvasView view = FitCanvasView(640, 640, 640, 640, 640, 640);
  const StatusLayout hint = LayOutStatusLine(view, items, HintText(figures), false, measure);
  ASSERT_EQ(hint.texts.size(), 1u);
  EXPECT_EQ(hint.badge.w, 0);
  const StatusLayout hidden = LayOutStatusLine(view, {}, "", true, measure);
  EXPECT_TRUE(hidden.texts.empty());
  EXPECT_EQ(hidden.strip.h, 0);
  EXPECT_GT(hidden.badge.w, 0);
}

TEST(OverlayLayout, TheHelpPanelFitsTheWindowAndAWideKeyPutsItsMeaningBelow) {
  FixedMeasure measure;
  const std::vector<HelpLine> lines = HelpLines(GameFigures{});
  for (const CanvasView& view : {FitCanvasView(640, 640, 640, 640, 640, 640), FitCanvasView(640, 640, 480, 400, 480, 400)}) {
    SCOPED_TRACE(view.output_w);
    const HelpLayout help = LayOutHelp(view, lines, measure);
    const UiRect room{OVERLAY_HELP_MARGIN, OVERLAY_HELP_MARGIN, view.output_w - 2 * OVERLAY_HELP_MARGIN,
                      view.output_h - 2 * OVERLAY_HELP_MARGIN};
    EXPECT_TRUE(Inside(help.panel, room)) << help.panel.w << " by " << help.panel.h;
    for (const PlacedText& t : help.texts) EXPECT_TRUE(Inside(t.at, help.panel)) << t.text;
  }
  // The least window: too small for every line even at the least text size, so the last sections
  // give way, the goal and the bomb stay, and a line says what happened.
  const CanvasView least = FitCanvasView(640, 640, UI_MIN_WINDOW_W, UI_MIN_WINDOW_H, UI_MIN_WINDOW_W, UI_MIN_WINDOW_H);
  const HelpLayout small = LayOutHelp(least, lines, measure);
  const UiRect room{OVERLAY_HELP_MARGIN, OVERLAY_HELP_MARGIN, least.output_w - 2 * OVERLAY_HELP_MARGIN,
                    least.output_h - 2 * OVERLAY_HELP_MARGIN};
  EXPECT_TRUE(Inside(small.panel, room)) << small.panel.w << " by " << small.panel.h;
  const auto shows = [&](const std::string& text) {
    return std::any_of(small.texts.begin(), small.texts.end(), [&](const PlacedText& t) { return t.text == text; });
  };
  EXPECT_TRUE(shows("Goal"));
  EXPECT_TRUE(shows("Bombs"));
  EXPECT_TRUE(shows(UiString(UiText::HELP_CUT_NOTE, Language::ENGLISH)));
  EXPECT_FALSE(shows("The Chinese texts"));
  // The footer stays, broken over as many lines as it needs.
  std::string shown;
  for (const PlacedText& t : small.texts) shown += t.text;
  std::string footer = lines.back().left;
  std::erase(footer, ' ');
  std::erase(shown, ' ');
  EXPECT_NE(shown.find(footer), std::string::npos) << "the footer stays";
  const HelpLayout whole = LayOutHelp(FitCanvasView(640, 640, 640, 640, 640, 640), lines, measure);
  EXPECT_FALSE(std::any_of(whole.texts.begin(), whole.texts.end(), [](const PlacedText& t) { return t.text == UiString(UiText::HELP_CUT_NOTE, Language::ENGLISH); }))
      << "nothing is left out where the whole help fits";
  const std::string wide(HELP_COLUMN_MAX / 4, 'w');  // 6 pixels a letter at 12: wider than the column
  const std::vector<HelpLine> pairs = {{HelpLineKind::PAIR, "Esc", "back"}, {HelpLineKind::PAIR, wide, "meaning"}};
  const HelpLayout help = LayOutHelp(FitCanvasView(640, 640, 640, 640, 640, 640), pairs, measure);
  ASSERT_EQ(help.texts.size(), 4u);
  EXPECT_EQ(help.texts[0].at.y, help.texts[1].at.y) << "a key and its meaning side by side";
  EXPECT_EQ(help.texts[3].at.x, help.texts[1].at.x) << "the meaning in the second column";
  EXPECT_GE(help.texts[3].at.y, help.texts[2].at.y + help.texts[2].at.h) << "below the wide key";
}

TEST(OverlayLayout, ThePauseNoticeSaysPausedOnceInEitherLanguage) {
  // 暂停 heads the notice; English says it again under it, Chinese would only repeat it, so its
  // notice is the heading and how to go on, and no taller than it needs.
  FixedMeasure measure;
  const CanvasView view = FitCanvasView(640, 640, 640, 640, 640, 640);
  const PauseLayout english = LayOutPause(view, measure, Language::ENGLISH);
  const PauseLayout chinese = LayOutPause(view, measure, Language::CHINESE);
  const auto texts = [](const PauseLayout& pause) {
    std::vector<std::string> out;
    for (const PlacedText& t : pause.texts) out.push_back(t.text);
    return out;
  };
  EXPECT_EQ(texts(english), (std::vector<std::string>{"暂停", "PAUSED", "P or click to resume"}));
  EXPECT_EQ(texts(chinese), (std::vector<std::string>{"暂停", "按 P 或点击继续"}));
  EXPECT_LT(chinese.panel.h, english.panel.h) << "no room kept for a line that is not there";
  ASSERT_EQ(chinese.texts.size(), 2u);
  EXPECT_GE(chinese.texts[1].at.y, chinese.texts[0].at.y + chinese.texts[0].at.h);
  EXPECT_LE(chinese.texts[1].at.y + chinese.texts[1].at.h, chinese.panel.y + chinese.panel.h);
}

TEST(OverlayLayout, TheTitleStripCentresFOneHelpUnderTheButtonsAndTheBadgeBelowIt) {
  FixedMeasure measure;
  const CanvasView view = FitCanvasView(640, 640, 1000, 800, 1000, 800);  // scale 1.25, bars 100 wide
  const TitleStripLayout strip = LayOutTitleStrip(view, true, true, measure);
  ASSERT_EQ(strip.texts.size(), 1u);
  const UiRect& label = strip.texts[0].at;
  EXPECT_NEAR(label.x + label.w / 2.0, 100 + NOTICE_STRIP_CENTRE_X * 1.25, 1.0);
  EXPECT_EQ(label.y, static_cast<int>(NOTICE_STRIP_LABEL_TOP * 1.25 + 0.5));
  EXPECT_TRUE(Inside(label, strip.plate));
  EXPECT_GE(strip.badge.y, label.y + label.h);
  EXPECT_NEAR(strip.badge.x + strip.badge.w / 2.0, label.x + label.w / 2.0, 1.0);
  const TitleStripLayout bare = LayOutTitleStrip(view, false, false, measure);
  EXPECT_TRUE(bare.texts.empty());
  EXPECT_EQ(bare.plate.w + bare.badge.w, 0) << "no figures, no sound badge: nothing";
}

// --- the shell's read-only view of a headless game ------------------------------------------------

class GameViewTest : public GameTest {};

TEST_F(GameViewTest, FollowsTheLevelTheMiceTheBombsAndTheKillsAsTheyChange) {
  GameFigures v = ReadGameView();
  EXPECT_EQ(v.level, 0);
  EXPECT_EQ(v.alive_limit, POPULATION_LIMIT);
  EXPECT_EQ(v.bomb_limit, BOMB_LIMIT);
  EXPECT_EQ(v.countdown_ms, 5 * BOMB_FRAME_MS) << "five frames of countdown";
  EXPECT_EQ(v.fireball_ms, 8 * CANVAS_PLAY_ONCE_FRAME_MS) << "the spark's eight frames";

  EnterTinyLevel({"######", "#....#", "#....#", "######"}, 12);
  AddTerrainLayers();
  PlaceMouse(动画物体_小老鼠, 20, 20, STATE_NORMAL, 0);
  PlaceMouse(动画物体_公老鼠, 40, 20, STATE_NORMAL, 0);
  PlaceMouse(动画物体_母老鼠, 80, 40, STATE_NORMAL, 0);
  v = ReadGameView();
  EXPECT_EQ(v.level, 12);
  EXPECT_EQ(v.theme, 1);
  EXPECT_EQ(LevelText(v.level), "Level 12 \u00B7 Desert 2/10");
  EXPECT_EQ(v.alive, 3);
  EXPECT_EQ(v.bombs_burning, 0);
  EXPECT_EQ(v.kills, 0);

  // A bomb on the first two: it burns, bursts, and its blast kills them when the fireball ends.
  const std::int64_t pressed = canvas().NowMs();
  canvas().PressLeft(20, 20);
  v = ReadGameView();
  EXPECT_EQ(v.bombs_burning, 1);
  EXPECT_EQ(StatusItems(v)[2].text, "Bombs ready 4/5");
  const int delay = BlastDelayMs(v);
  std::int64_t burst_at = -1, killed_at = -1;
  while (canvas().NowMs() < pressed + 2 * delay && killed_at < 0) {
    Run(1);
    v = ReadGameView();
    if (burst_at < 0 && v.bombs_burning == 0) burst_at = canvas().NowMs();
    if (v.kills > 0) killed_at = canvas().NowMs();
  }
  EXPECT_EQ(burst_at - pressed, v.countdown_ms) << "the bomb bursts when its countdown is done";
  EXPECT_EQ(killed_at - pressed, delay) << "the delay the help states is the game's";
  EXPECT_EQ(v.kills, 2);
  EXPECT_EQ(v.alive, 1);
  EXPECT_EQ(v.bombs_burning, 0);

  // Escape: the title screen, and the figures of a fresh screen.
  OnWatchedKey(27, 0);
  v = ReadGameView();
  EXPECT_EQ(v.level, 0);
  EXPECT_EQ(v.alive, 0);
  EXPECT_EQ(v.kills, 0);
}

TEST(GameView, ReadingItChangesNothingInTheGame) {
  // The same seed and presses in two fresh games; the second is read every 10 ms. Same hash.
  auto play = [](bool read) {
    HeadlessHost host;
    host.system().SetSeed(7);
    host.Install();
    OpenMainWindow();
    EnterScreen(1);
    int most = 0;
    for (int t = 0; t < 40000; t += 10) {
      if (t % 2000 == 1000) host.canvas().PressLeft(200, 603);
      host.Run(10);
      if (read) most = std::max(most, ReadGameView().alive);
    }
    EXPECT_TRUE(!read || most >= 10);
    const std::uint64_t hash = GameStateHash();
    current_level = 0;
    current_map = LevelMap();
    kill_count = 0;
    return hash;
  };
  const std::uint64_t plain = play(false);
  EXPECT_EQ(play(true), plain);
}

}  // namespace
