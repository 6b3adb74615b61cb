// The simulator's players and its counting: the bot sees only the mice that show, waits a human
// moment before it acts, clicks at a human rate within the bomb limit, never puts a bomb where an
// earlier blast would take it; the casual and leading players press where a person would, on what
// they saw 400 ms before, two presses a second at most, never beside a bomb of their own that
// burns, and the leading one leads no further than the corridor plainly goes; a batch on several
// processes gives what one process gives; a run's counts add up the way the game's rules say they must, and a
// run written down plays back to the same game, and levels can come from a file instead of the
// built-in block.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "game_fixture.h"
#include "level/level_map.h"
#include "tools/sim/bot.h"
#include "tools/sim/eye.h"
#include "tools/sim/human_player.h"
#include "tools/sim/levels_file.h"
#include "tools/sim/sim_args.h"
#include "tools/replay/replay.h"
#include "tools/sim/sim_batch.h"
#include "tools/sim/sim_run.h"
#include "words/kinds.h"
#include "words/states.h"

namespace {

// --- the eye ------------------------------------------------------------------------------------

/// Floor on the left, a tunnel running right from its mouth at column 4, walls around it.
std::vector<std::string> TunnelMap() {
  return {
      "...#####",
      "...oooo#",
      "...#####",
      "........",
  };
}

using EyeTest = GameTest;

TEST_F(EyeTest, SeesMiceOnFloorAndOnMouthsButNotUnderTheCover) {
  EnterTinyLevel(TunnelMap());
  struct Case {
    int left, top;
    bool shows;
    const char* where;
  };
  const Case cases[] = {
      {0, 0, true, "floor"},
      {60, 20, true, "the tunnel's mouth, beside floor"},
      {80, 20, false, "under the cover"},
      {120, 20, false, "the tunnel's closed end"},
      {69, 20, true, "walking in: still nearest the mouth's corner"},
      {70, 20, false, "walking in: nearest the covered cell"},
      {140, 60, true, "floor below the walls"},
  };
  for (const Case& c : cases) {
    canvas().DestroyAllObjects();
    PlaceMouse(动画物体_公老鼠, c.left, c.top, STATE_NORMAL, 0);
    const Sight sight = LookAtCanvas(canvas(), current_map);
    EXPECT_EQ(sight.mice.size(), c.shows ? 1u : 0u) << c.where;
    EXPECT_EQ(MouseShows(current_map, c.left, c.top), c.shows) << c.where;
  }
}

TEST_F(EyeTest, TellsTheThreeLooksApartAndIgnoresEverythingElse) {
  EnterTinyLevel(TunnelMap());
  PlaceMouse(动画物体_公老鼠, 0, 0, STATE_NORMAL, 0);
  PlaceMouse(动画物体_母老鼠, 20, 0, STATE_PREGNANT, 3);
  PlaceMouse(动画物体_小老鼠, 40, 0, STATE_NORMAL, 0);
  canvas().CreateObject(动画物体_死亡标, 0, 60, true);
  canvas().CreateObject(动画物体_炸弹, 20, 60, true);
  Run(10);
  const Sight sight = LookAtCanvas(canvas(), current_map);
  ASSERT_EQ(sight.mice.size(), 3u);
  EXPECT_EQ(sight.mice[0].kind, SeenKind::kMale);
  EXPECT_EQ(sight.mice[1].kind, SeenKind::kFemale);
  EXPECT_EQ(sight.mice[2].kind, SeenKind::kYoung);
  EXPECT_EQ(sight.mice[1].left, 20);
  EXPECT_EQ(sight.at_ms, canvas().NowMs());
}

// --- the bot ------------------------------------------------------------------------------------

LevelMap OpenFloor() { return LevelMap(MAP_COLUMNS, MAP_ROWS); }

/// Feeds the bot a look every `tick` ms from `from` to `to`, made by `scene`; returns the presses
/// with their times.
struct TimedClick {
  std::int64_t at_ms;
  Click click;
};
template <typename Scene>
std::vector<TimedClick> Feed(Bot& bot, std::int64_t from, std::int64_t to, std::int64_t tick, Scene scene) {
  std::vector<TimedClick> clicks;
  for (std::int64_t t = from; t <= to; t += tick) {
    Sight sight = scene(t);
    sight.at_ms = t;
    if (const std::optional<Click> c = bot.See(sight)) clicks.push_back({t, *c});
  }
  return clicks;
}

/// The cell the game drops a bomb on for a press, as the game's own rule takes it.
std::pair<int, int> CellOfPress(const Click& c) { return {(c.x + 10) / 20 + 1, (c.y + 10) / 20 + 1}; }

TEST(BotTest, ActsOnlyAHumanMomentAfterAMouseShows) {
  Bot bot(OpenFloor(), BotPace{}, 1);
  const std::int64_t shows_at = 1000;
  const auto clicks = Feed(bot, 0, 3000, 10, [&](std::int64_t t) {
    Sight s;
    if (t >= shows_at) s.mice.push_back({SeenKind::kYoung, 300, 300});
    return s;
  });
  ASSERT_FALSE(clicks.empty()) << "a young mouse standing in the open is worth a bomb";
  EXPECT_GE(clicks.front().at_ms, shows_at + BotPace{}.reaction_ms);
  EXPECT_LE(clicks.front().at_ms, shows_at + BotPace{}.reaction_ms + 200);
  const auto [column, row] = CellOfPress(clicks.front().click);
  EXPECT_LE(std::abs(column - 16), 2) << "the bomb's spark reaches the mouse";
  EXPECT_LE(std::abs(row - 16), 2);
}

/// Checks a run of presses against the rules a player must live with: the click rate, the five
/// bombs, and no bomb inside the spark of an earlier one that blows first (it would vanish).
void ExpectFairPresses(const std::vector<TimedClick>& clicks, const BotPace& pace) {
  for (std::size_t i = 0; i < clicks.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(clicks[i].at_ms - clicks[i - 1].at_ms, pace.click_gap_ms);
    }
    int burning = 0;
    for (std::size_t j = 0; j < i; ++j) {
      const std::int64_t age = clicks[i].at_ms - clicks[j].at_ms;
      if (age < pace.fuse_ms) ++burning;
      if (age < pace.blast_ms) {
        const auto [c1, r1] = CellOfPress(clicks[i].click);
        const auto [c0, r0] = CellOfPress(clicks[j].click);
        EXPECT_TRUE(std::abs(c1 - c0) > 2 || std::abs(r1 - r0) > 2)
            << "press " << i << " lies inside the spark of press " << j << ", which blows first";
      }
    }
    EXPECT_LT(burning, BOT_BOMB_LIMIT) << "press " << i << " would be refused";
  }
}

TEST(BotTest, ClicksAtAHumanRateWithinTheBombLimit) {
  // Mice everywhere, standing still: the bot would bomb all of them at once if it could.
  const BotPace pace;
  Bot bot(OpenFloor(), pace, 7);
  const auto clicks = Feed(bot, 0, 30000, 10, [](std::int64_t) {
    Sight s;
    for (int x = 0; x < 640; x += 60) {
      for (int y = 0; y < 640; y += 60) s.mice.push_back({SeenKind::kFemale, x, y});
    }
    return s;
  });
  ASSERT_GE(clicks.size(), 20u);
  ExpectFairPresses(clicks, pace);
}

/// One row of floor across the map (row 10), walls elsewhere.
LevelMap Corridor() {
  LevelMap corridor(MAP_COLUMNS, MAP_ROWS);
  for (int c = 1; c <= MAP_COLUMNS; ++c) {
    for (int r = 1; r <= MAP_ROWS; ++r) corridor(c, r) = r == 10 ? CELL_FLOOR : CELL_WALL;
  }
  return corridor;
}

TEST(BotTest, NeverDropsABombIntoTheSparkOfOneThatBlowsFirst) {
  // A young mouse standing in column 5 draws the first bomb. Then a grown mouse runs down the
  // corridor towards it and will reach column 5 only after that bomb has blown: the best place for
  // the next bomb lies inside the first one's spark, where it would vanish unexploded.
  const BotPace pace;
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    Bot bot(Corridor(), pace, seed);
    const auto clicks = Feed(bot, 0, 4000, 10, [](std::int64_t t) {
      Sight s;
      if (t < 2000) s.mice.push_back({SeenKind::kYoung, 80, 180});
      const double left = 360 - 40.0 * static_cast<double>(t - 1000) / 1000;
      if (t >= 1000) s.mice.push_back({SeenKind::kMale, static_cast<int>(left), 180});
      return s;
    });
    ASSERT_GE(clicks.size(), 2u);
    ASSERT_LT(clicks.front().at_ms, 1000) << "the first bomb is for the young one";
    ExpectFairPresses(clicks, pace);
  }
}

TEST(BotTest, LeadsAMouseRunningDownAStraightCorridor) {
  // One row of floor across the map: a grown mouse running right can only go on right (or turn
  // back at a new path). The bomb belongs ahead of it, not where it was seen.
  BotPace pace;
  pace.adult_px_per_s = 20;
  Bot bot(Corridor(), pace, 3);
  const auto clicks = Feed(bot, 0, 600, 10, [&](std::int64_t t) {
    Sight s;
    s.mice.push_back({SeenKind::kMale, 100 + static_cast<int>(t * 20 / 1000), 180});
    return s;
  });
  ASSERT_FALSE(clicks.empty());
  const auto [column, row] = CellOfPress(clicks.front().click);
  EXPECT_EQ(row, 10);
  const int seen_column = (100 + 10) / 20 + 1;
  EXPECT_GT(column, seen_column + 2) << "a bomb where the mouse was seen would come six seconds late";
}

TEST(BotTest, DoesNotPressWithNothingInSight) {
  Bot bot(OpenFloor(), BotPace{}, 1);
  EXPECT_TRUE(Feed(bot, 0, 5000, 10, [](std::int64_t) { return Sight{}; }).empty());
}

// --- the people ---------------------------------------------------------------------------------

/// The same feed for a person.
template <typename Scene>
std::vector<TimedClick> FeedPerson(HumanPlayer& person, std::int64_t from, std::int64_t to, Scene scene) {
  std::vector<TimedClick> clicks;
  for (std::int64_t t = from; t <= to; t += 10) {
    Sight sight = scene(t);
    sight.at_ms = t;
    if (const std::optional<Click> c = person.See(sight)) clicks.push_back({t, *c});
  }
  return clicks;
}

TEST_F(EyeTest, NoPlayerAimsAtAMouseUnderATunnelCover) {
  // The real canvas, the real eye: a grown mouse standing under the cover, nothing else in sight.
  EnterTinyLevel(TunnelMap());
  canvas().DestroyAllObjects();
  PlaceMouse(动画物体_公老鼠, 80, 20, STATE_NORMAL, 0);
  Bot expert(current_map, BotPace{}, 1);
  HumanPlayer casual(current_map, HumanPace{}, false, 1);
  HumanPlayer leading(current_map, HumanPace{}, true, 1);
  for (int tick = 0; tick < 500; ++tick) {
    Run(10);
    const Sight sight = LookAtCanvas(canvas(), current_map);
    EXPECT_FALSE(expert.See(sight)) << "at " << sight.at_ms;
    EXPECT_FALSE(casual.See(sight)) << "at " << sight.at_ms;
    EXPECT_FALSE(leading.See(sight)) << "at " << sight.at_ms;
  }
}

TEST(HumanPlayerTest, PressesOnTheMouseItSawAMomentAgoWithinItsScatter) {
  // A young mouse wanders a square of open floor; the casual hand lands on where it stood 400 ms
  // before, give or take 6 pixels, and the leading one does too on a mouse standing still.
  const HumanPace pace;
  const auto at = [](std::int64_t t) {
    const int lap = static_cast<int>(t / 40 % 200);  // 8 s round a 200-pixel square
    const int side = lap / 50, along = lap % 50;
    const int x = side == 0 ? 200 + along : side == 1 ? 250 : side == 2 ? 250 - along : 200;
    const int y = side == 0 ? 200 : side == 1 ? 200 + along : side == 2 ? 250 : 250 - along;
    return std::pair{x, y};
  };
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    HumanPlayer casual(OpenFloor(), pace, false, seed);
    const auto clicks = FeedPerson(casual, 0, 20000, [&](std::int64_t t) {
      Sight s;
      s.mice.push_back({SeenKind::kYoung, at(t).first, at(t).second});
      return s;
    });
    ASSERT_GE(clicks.size(), 5u);
    for (const TimedClick& c : clicks) {
      const auto [x, y] = at(c.at_ms - pace.reaction_ms);
      EXPECT_LE(std::abs(c.click.x - x), pace.scatter_px) << "at " << c.at_ms;
      EXPECT_LE(std::abs(c.click.y - y), pace.scatter_px) << "at " << c.at_ms;
    }
    EXPECT_GE(clicks.front().at_ms, pace.reaction_ms) << "nothing was seen 400 ms before the start";
  }
  HumanPlayer leading(OpenFloor(), pace, true, 1);
  const auto clicks = FeedPerson(leading, 0, 3000, [](std::int64_t) {
    Sight s;
    s.mice.push_back({SeenKind::kMale, 300, 300});
    return s;
  });
  ASSERT_FALSE(clicks.empty());
  EXPECT_LE(std::abs(clicks.front().click.x - 300), pace.scatter_px) << "a mouse standing still is not led";
}

TEST(HumanPlayerTest, PressesTwiceASecondAtMostAndNeverBesideItsOwnBurningBomb) {
  // Mice all over the floor, standing: plenty to press on at every moment.
  const HumanPace pace;
  for (const bool leads : {false, true}) {
    HumanPlayer person(OpenFloor(), pace, leads, 5);
    const auto clicks = FeedPerson(person, 0, 30000, [](std::int64_t) {
      Sight s;
      for (int x = 0; x < 620; x += 20) {
        for (int y = 0; y < 620; y += 60) s.mice.push_back({SeenKind::kFemale, x, y});
      }
      return s;
    });
    ASSERT_GE(clicks.size(), 25u) << "leads " << leads << ": five bombs every five seconds";
    for (std::size_t i = 0; i < clicks.size(); ++i) {
      int burning = 0;
      for (std::size_t j = 0; j < i; ++j) {
        if (clicks[i].at_ms - clicks[j].at_ms >= AIM_FUSE_MS) continue;
        ++burning;
        const auto [c1, r1] = CellOfPress(clicks[i].click);
        const auto [c0, r0] = CellOfPress(clicks[j].click);
        EXPECT_TRUE(std::abs(c1 - c0) > 1 || std::abs(r1 - r0) > 1) << "press " << i << " beside press " << j;
      }
      EXPECT_LT(burning, BOT_BOMB_LIMIT) << "press " << i << " would be refused";
      if (i > 0) {
        EXPECT_GE(clicks[i].at_ms - clicks[i - 1].at_ms, pace.click_gap_ms);
      }
    }
  }
}

/// Floor along row 10 from column 1 to `last`, walls elsewhere, and floor at the cells `open`.
LevelMap CorridorTo(int last, std::vector<std::pair<int, int>> open) {
  LevelMap map(MAP_COLUMNS, MAP_ROWS);
  for (int c = 1; c <= MAP_COLUMNS; ++c) {
    for (int r = 1; r <= MAP_ROWS; ++r) map(c, r) = r == 10 && c <= last ? CELL_FLOOR : CELL_WALL;
  }
  for (const auto& [c, r] : open) map(c, r) = CELL_FLOOR;
  return map;
}

TEST(HumanPlayerTest, TheLeadingPlayerLeadsAlongTheCorridorToTheFirstWallOrSideWay) {
  // A grown mouse runs right along row 10 at 40 pixels a second, from left 80 (column 5). The first
  // press, at 400 ms, cannot lead: there is no earlier look. The second, at 900 ms, rests on the
  // look of 500 ms (left 100, column 6) and the one of 400 ms, and 1.5 s of lead reach left 160
  // (column 9) where the corridor allows.
  HumanPace pace;
  pace.adult_px_per_s = 40;
  pace.scatter_px = 0;
  struct Case {
    const char* what;
    LevelMap map;
    int column;  ///< where the second press lands
  };
  const Case cases[] = {
      {"an open corridor", CorridorTo(32, {}), 9},
      {"a wall after column 7", CorridorTo(7, {}), 7},
      {"a way up at column 8", CorridorTo(32, {{8, 9}}), 8},
      {"a way down at column 7", CorridorTo(32, {{7, 11}}), 7},
      {"a way off behind it does not stop it", CorridorTo(32, {{5, 9}}), 9},
  };
  const auto scene = [](std::int64_t t) {
    Sight s;
    s.mice.push_back({SeenKind::kMale, 80 + static_cast<int>(t * 40 / 1000), 180});
    return s;
  };
  for (const Case& c : cases) {
    HumanPlayer leading(c.map, pace, true, 1);
    const auto clicks = FeedPerson(leading, 0, 910, scene);
    ASSERT_EQ(clicks.size(), 2u) << c.what;
    EXPECT_EQ(clicks[1].at_ms, 900) << c.what;
    EXPECT_EQ(CellOfPress(clicks[0].click), std::pair(5, 10)) << c.what << ": the first press is not led";
    EXPECT_EQ(CellOfPress(clicks[1].click), std::pair(c.column, 10)) << c.what;
  }
  // The casual player presses where it saw the mouse, and not beside its first bomb: so not at 900 ms.
  HumanPlayer casual(CorridorTo(32, {}), pace, false, 1);
  const auto clicks = FeedPerson(casual, 0, 910, scene);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(CellOfPress(clicks[0].click), std::pair(5, 10));
}

// --- batches --------------------------------------------------------------------------------------

/// A result line without its wall time, the one figure that differs from run to run.
std::string WithoutWallTime(const SimRunResult& r) {
  const std::string line = ResultJson(r);
  return line.substr(0, line.find(",\"wall_ms\""));
}

TEST(SimBatchTest, SeveralProcessesGiveWhatOneGivesInTheSameOrder) {
  SimBatch batch;
  batch.first_level = 1;
  batch.last_level = 2;
  batch.first_seed = 2;
  batch.last_seed = 3;
  batch.players = {SimPlayer::kNone, SimPlayer::kCasual, SimPlayer::kLeading, SimPlayer::kExpert};
  batch.options.cap_ms = 20000;
  const auto lines = [&](int jobs, std::size_t stop_after) {
    std::vector<std::string> out;
    EXPECT_TRUE(RunBatch(batch, jobs, [&](const SimRunResult& r) {
      out.push_back(WithoutWallTime(r));
      return out.size() < stop_after;
    }));
    return out;
  };
  const std::vector<std::string> serial = lines(1, 1000);
  ASSERT_EQ(serial.size(), 16u);
  EXPECT_NE(serial[0].find("\"level\":1,\"seed\":2,\"player\":\"none\""), std::string::npos) << serial[0];
  EXPECT_NE(serial[15].find("\"level\":2,\"seed\":3,\"player\":\"expert\""), std::string::npos) << serial[15];
  for (const int jobs : {2, 3, 40}) EXPECT_EQ(lines(jobs, 1000), serial) << jobs << " jobs";
  // A batch stopped by its reader hands over no more, and the rest of the workers end.
  const std::vector<std::string> first = lines(3, 5);
  EXPECT_EQ(first, std::vector<std::string>(serial.begin(), serial.begin() + 5));
}

TEST(SimArgsTest, SeedsAreACountFromOneOrARangeAndAnythingElseIsRefused) {
  // --seeds K is 1 to K, as it always was; --seeds A-B measures on seeds a table never saw.
  // --levels reads the same ranges, but a lone number is that level alone.
  struct Case {
    const char* text;
    bool seeds_ok;
    SimRange seeds;
    bool range_ok;
    SimRange range;
  };
  const Case cases[] = {
      {"20", true, {1, 20}, true, {20, 20}},
      {"1", true, {1, 1}, true, {1, 1}},
      {"101-320", true, {101, 320}, true, {101, 320}},
      {"7-7", true, {7, 7}, true, {7, 7}},
      {"0-3", true, {0, 3}, true, {0, 3}},
      {"1000000", true, {1, 1000000}, true, {1000000, 1000000}},
      {"0", false, {}, true, {0, 0}},  // no seeds at all
      {"320-101", false, {}, false, {}},
      {"", false, {}, false, {}},
      {"-", false, {}, false, {}},
      {"5-", false, {}, false, {}},
      {"-5", false, {}, false, {}},
      {"1-2-3", false, {}, false, {}},
      {"+5", false, {}, false, {}},
      {" 5", false, {}, false, {}},
      {"5 ", false, {}, false, {}},
      {"1e3", false, {}, false, {}},
      {"1000001", false, {}, false, {}},
      {"99999999999", false, {}, false, {}},
  };
  for (const Case& c : cases) {
    SimRange seeds{77, 88};
    EXPECT_EQ(ParseSimSeeds(c.text, seeds), c.seeds_ok) << '"' << c.text << '"';
    const SimRange want_seeds = c.seeds_ok ? c.seeds : SimRange{77, 88};  // a refusal leaves it alone
    EXPECT_EQ(seeds.first, want_seeds.first) << '"' << c.text << '"';
    EXPECT_EQ(seeds.last, want_seeds.last) << '"' << c.text << '"';
    SimRange range{77, 88};
    EXPECT_EQ(ParseSimRange(c.text, range), c.range_ok) << '"' << c.text << '"';
    const SimRange want_range = c.range_ok ? c.range : SimRange{77, 88};
    EXPECT_EQ(range.first, want_range.first) << '"' << c.text << '"';
    EXPECT_EQ(range.last, want_range.last) << '"' << c.text << '"';
  }
}

TEST(SimRunTest, TheCanvasPaceOfARunIsTheOneAsked) {
  // Two unattended runs of one seed for 20 s: the same pace gives the same game (the same hash),
  // another speed scale another game; the built-in pace is what a run gets unless told.
  const auto hash = [](double scale, int spark_ms) {
    SimRunOptions options;
    options.level = 1;
    options.seed = 4;
    options.cap_ms = 20000;
    options.speed_scale = scale;
    options.spark_frame_ms = spark_ms;
    options.record = true;
    return RunLevel(options).recording.end_hash;
  };
  EXPECT_EQ(hash(1.5, 120), hash(1.5, 120));
  EXPECT_NE(hash(1.5, 120), hash(3.0, 120));
  SimRunOptions plain;
  plain.level = 1;
  plain.seed = 4;
  plain.cap_ms = 20000;
  plain.record = true;
  EXPECT_EQ(RunLevel(plain).recording.end_hash, hash(CANVAS_SPEED_SCALE, CANVAS_PLAY_ONCE_FRAME_MS));
  EXPECT_NE(RunLevel(plain).recording.end_hash, hash(1.5, 120));
}

// --- whole runs ---------------------------------------------------------------------------------

TEST(SimRunTest, LeftAloneALevelIsLostWithTheCountsTheRulesDemand) {
  for (const std::uint32_t seed : {1u, 2u}) {
    SimRunOptions options;
    options.level = 1;
    options.seed = seed;
    const SimRunResult r = RunLevel(options);
    ASSERT_EQ(r.outcome, "loss") << "seed " << seed;
    // Nobody kills: the loss comes when a birth is due with fifty alive.
    EXPECT_EQ(r.first_litter + r.births, 50);
    EXPECT_EQ(r.peak_population, 50);
    EXPECT_GE(r.first_litter, 10);
    EXPECT_LE(r.first_litter, 14);
    EXPECT_EQ(r.bombs, 0);
    EXPECT_EQ(r.kills, 0);
    // Every litter has two to four young; the last one may be cut short by the loss.
    EXPECT_GE(r.matings * 4, r.births);
    EXPECT_LE(r.growths, 50);
    EXPECT_GT(r.growths, 0);
    EXPECT_GT(r.sim_ms, 0);
  }
}

TEST(SimRunTest, TheBotClearsTheFirstLevelAndEveryMouseIsAKill) {
  SimRunOptions options;
  options.level = 1;
  options.seed = 3;
  options.player = SimPlayer::kExpert;
  const SimRunResult r = RunLevel(options);
  ASSERT_EQ(r.outcome, "win");
  EXPECT_EQ(r.kills, r.first_litter + r.births) << "a level is won only when no mouse is left";
  EXPECT_GE(r.bombs, 1);
  // The victory waits for the last death mark to go.
  EXPECT_GE(r.sim_ms, 5000 + 2000);
}

// --- recorded runs ------------------------------------------------------------------------------

/// A recording written to a file of its own and read back.
Recording ThroughFile(const Recording& recording, const std::string& name) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("quobble_test_sim_" + std::to_string(::getpid()) + "_" + name);
  std::string error;
  EXPECT_TRUE(WriteRecordingFile(path.string(), recording, error)) << error;
  Recording back;
  EXPECT_TRUE(ReadRecordingFile(path.string(), back, error)) << error;
  std::filesystem::remove(path);
  return back;
}

TEST(SimRecordTest, ARecordedRunPlaysBackToTheSameHashes) {
  struct Case {
    SimPlayer player;
    std::int64_t cap_ms;
    const char* outcome;
  };
  // A stretch of an unattended level, and a whole bot game that ends in the victory message.
  const Case cases[] = {{SimPlayer::kNone, 12000, "timeout"}, {SimPlayer::kExpert, 30 * 60 * 1000, "win"}};
  for (const Case& c : cases) {
    SimRunOptions options;
    options.level = 1;
    options.seed = 3;
    options.player = c.player;
    options.cap_ms = c.cap_ms;
    options.record = true;
    const SimRunResult r = RunLevel(options);
    ASSERT_EQ(r.outcome, c.outcome);
    const Recording& rec = r.recording;
    EXPECT_EQ(rec.seed, 3u);
    EXPECT_EQ(rec.level, 1);
    EXPECT_TRUE(rec.has_end_hash);
    const auto is = [&](ReplayStep::Kind kind) {
      return static_cast<int>(std::count_if(rec.steps.begin(), rec.steps.end(),
                                            [&](const ReplayStep& s) { return s.kind == kind; }));
    };
    EXPECT_EQ(is(ReplayStep::Kind::kPress), r.bombs) << "every bomb the bot dropped is a recorded press";
    EXPECT_EQ(is(ReplayStep::Kind::kCheck), static_cast<int>(r.sim_ms / SIM_CHECK_MS));

    const Recording back = ThroughFile(rec, c.outcome);
    ASSERT_EQ(back, rec);
    const ReplayResult played = PlayRecording(back);
    EXPECT_TRUE(played.matched) << c.outcome << ": differs from " << played.first_mismatch_ms << " ms";
    EXPECT_EQ(played.end_hash, rec.end_hash);
    EXPECT_EQ(ReplayJson(back, played), "{\"level\":1,\"seed\":3,\"matched\":true,\"end_hash\":\"" +
                                            HashToHex(rec.end_hash) + "\",\"first_mismatch_ms\":null}");
  }
}

TEST(SimRecordTest, ARecordingWithOnePressMovedDoesNotMatch) {
  SimRunOptions options;
  options.level = 1;
  options.seed = 3;
  options.player = SimPlayer::kExpert;
  options.cap_ms = 25000;
  options.record = true;
  const SimRunResult r = RunLevel(options);
  Recording tampered = r.recording;
  auto press = std::find_if(tampered.steps.begin(), tampered.steps.end(),
                            [](const ReplayStep& s) { return s.kind == ReplayStep::Kind::kPress; });
  ASSERT_NE(press, tampered.steps.end());
  // One cell to the side: the bomb lands elsewhere, or on a wall and not at all.
  press->x += CELL_PIXELS;
  const std::int64_t moved_at = press->at_ms;

  const Recording back = ThroughFile(tampered, "tampered");
  const ReplayResult played = PlayRecording(back);
  EXPECT_FALSE(played.matched);
  EXPECT_GE(played.first_mismatch_ms, moved_at);
  EXPECT_LE(played.first_mismatch_ms, moved_at + SIM_CHECK_MS) << "the next check already differs";
  EXPECT_NE(played.mismatch_got, played.mismatch_expected);
  EXPECT_EQ(ReplayJson(back, played), "{\"level\":1,\"seed\":3,\"matched\":false,\"end_hash\":\"" +
                                          HashToHex(played.end_hash) +
                                          "\",\"first_mismatch_ms\":" + std::to_string(played.first_mismatch_ms) + "}");
}

// --- levels from a file -------------------------------------------------------------------------

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path WriteTemp(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("quobble_test_sim_" + std::to_string(::getpid()) + "_" + name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string LevelSourceText() {
  const char* root = std::getenv("QUOBBLE_SOURCE_DIR");
  const std::filesystem::path dir =
      root ? std::filesystem::path(root) : std::filesystem::path(__FILE__).parent_path() / "..";
  return ReadText(dir / "tools" / "levels" / "levels.txt");
}

/// The 32 drawing lines of level `level` in a level source: [first, first + 32).
std::size_t FirstRowOf(const std::vector<std::string>& lines, int level) {
  std::size_t i = std::find(lines.begin(), lines.end(), "level " + std::to_string(level)) - lines.begin();
  while (i < lines.size() && (lines[i].starts_with("level") || lines[i].starts_with(";"))) ++i;
  return i;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t eol = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, eol - at));
    at = eol + 1;
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

/// Level 2 of the source turned upside down: the same counts, another level.
std::string SourceWithLevelTwoUpsideDown() {
  std::vector<std::string> lines = Lines(LevelSourceText());
  const std::size_t first = FirstRowOf(lines, 2);
  const auto top = lines.begin() + static_cast<std::ptrdiff_t>(first);
  std::reverse(top, top + MAP_ROWS);
  return Joined(lines);
}

class LevelsFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    UseLevelBlock({});
    for (const auto& p : made_) std::filesystem::remove(p);
  }
  std::filesystem::path Make(const std::string& name, const std::string& bytes) {
    made_.push_back(WriteTemp(name, bytes));
    return made_.back();
  }
  std::vector<std::filesystem::path> made_;
};

TEST_F(LevelsFileTest, TheSourceAndTheBlockBothReadAsTheBuiltInLevels) {
  const std::span<const std::uint8_t> built_in = LEVEL_BLOCK();
  const std::string source = LevelSourceText();
  ASSERT_FALSE(source.empty());
  for (const std::string& bytes : {source, std::string(built_in.begin(), built_in.end())}) {
    std::vector<std::uint8_t> block;
    std::string error;
    ASSERT_TRUE(ReadLevelsFile(Make("levels", bytes).string(), block, error)) << error;
    EXPECT_TRUE(std::equal(block.begin(), block.end(), built_in.begin(), built_in.end()));
  }
}

TEST_F(LevelsFileTest, ARunPlaysTheLevelFromTheFileAndTheBuiltInOneAgainAfter) {
  std::vector<std::uint8_t> block;
  std::string error;
  const std::filesystem::path path = Make("upside_down.txt", SourceWithLevelTwoUpsideDown());
  ASSERT_TRUE(ReadLevelsFile(path.string(), block, error)) << error;
  LevelMap built_in, from_file;
  ASSERT_TRUE(LoadLevelMap(2, built_in));
  UseLevelBlock(block);
  ASSERT_TRUE(LoadLevelMap(2, from_file));
  ASSERT_NE(from_file, built_in);
  for (int column = 1; column <= MAP_COLUMNS; ++column) {
    for (int row = 1; row <= MAP_ROWS; ++row) {
      ASSERT_EQ(from_file(column, row), built_in(column, MAP_ROWS + 1 - row)) << column << "," << row;
    }
  }
  // The game itself plays the other level: a run recorded on it (the hash covers the map) plays
  // back the same on it and differently on the built-in level.
  SimRunOptions options;
  options.level = 2;
  options.cap_ms = 6000;
  options.record = true;
  const Recording rec = RunLevel(options).recording;
  EXPECT_TRUE(PlayRecording(rec).matched);
  UseLevelBlock({});
  EXPECT_FALSE(PlayRecording(rec).matched);
  LevelMap again;
  ASSERT_TRUE(LoadLevelMap(2, again));
  EXPECT_EQ(again, built_in);
}

TEST_F(LevelsFileTest, RefusesAFileThatBreaksALevelRule) {
  const std::string source = LevelSourceText();
  const std::span<const std::uint8_t> built_in = LEVEL_BLOCK();
  const auto in_level = [&](int level, const std::function<void(std::string&)>& touch) {
    std::vector<std::string> lines = Lines(source);
    touch(lines[FirstRowOf(lines, level) + 5]);
    return Joined(lines);
  };
  std::string block_with_a_hole(built_in.begin(), built_in.end());
  block_with_a_hole[LEVEL_SIZE_BYTES * 2 + 5 * MAP_COLUMNS + 5] ^= 1;  // level 3: a wall made floor, or back
  struct Case {
    const char* what;
    std::string bytes;
    const char* names;
  };
  const Case cases[] = {
      {"a floor cell walled up", in_level(4, [](std::string& row) { row[row.find('.')] = '#'; }), "level 4: holds"},
      {"level 1 touched", in_level(1, [](std::string& row) { std::swap(row[1], row[11]); }), "level 1: differs"},
      {"an unknown cell", in_level(9, [](std::string& row) { row[3] = 'x'; }), "unknown cell 'x'"},
      {"a level left out", source.substr(0, source.find("level 40")), "39 levels, wants 40"},
      {"a block with a cell changed", block_with_a_hole, "level 3:"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> block = {7};
    std::string error;
    const std::filesystem::path path = Make("bad", c.bytes);
    EXPECT_FALSE(ReadLevelsFile(path.string(), block, error)) << c.what;
    EXPECT_NE(error.find(c.names), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.rfind(path.string(), 0), 0u) << c.what << ": the message names the file";
    EXPECT_EQ(block, std::vector<std::uint8_t>{7}) << c.what;
  }
  std::vector<std::uint8_t> block;
  std::string error;
  EXPECT_FALSE(ReadLevelsFile("/nonexistent/levels.txt", block, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
