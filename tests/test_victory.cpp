// Winning a level: when the victory comes, in what order it is announced, that it comes once,
// where it leads, and a scripted player that clears a level from the title screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bomb_fixture.h"
#include "level/level_map.h"
#include "words/kinds.h"
#include "words/screens.h"
#include "words/sounds.h"
#include "words/states.h"

namespace {

using VictoryTest = BombTest;

/// Open floor, 32 by 32.
std::vector<std::string> Floor() { return OpenFloorMap(); }

TEST_F(VictoryTest, WonWhenTheLastDeathMarkGoesTwoSecondsAfterTheLastKill) {
  EnterTinyLevelWithTerrain(Floor());
  PlaceMouse(动画物体_小老鼠, 200, 200, STATE_NORMAL, 1 << 30);
  ASSERT_NE(Press(200, 200), 0u);
  Run(BlastDelayMs());
  ASSERT_EQ(kill_count, 1);
  EXPECT_EQ(Victories(), 0) << "the blast that kills the last mouse does not win by itself";
  Run(DEATH_MARK_MS - 1);
  EXPECT_EQ(Victories(), 0);
  EXPECT_EQ(current_level, 10);
  Run(1);
  ASSERT_EQ(Victories(), 1);
  EXPECT_EQ(sys().Messages().back().at_ms, BlastDelayMs() + DEATH_MARK_MS);
  EXPECT_EQ(sys().Messages().back().text, VictoryText(1));
  EXPECT_EQ(current_level, 0) << "level 10 leads back to the title screen";
  EXPECT_EQ(CountKind(KIND_BUTTON_GRASS), 1);
  EXPECT_EQ(kill_count, 0);
  EXPECT_EQ(ReadProperty(PROP_TAG), "");
}

TEST_F(VictoryTest, ABombDroppedMeanwhilePutsTheVictoryOffUntilItsSparkEnds) {
  EnterTinyLevelWithTerrain(Floor());
  PlaceMouse(动画物体_小老鼠, 200, 200, STATE_NORMAL, 1 << 30);
  ASSERT_NE(Press(200, 200), 0u);
  Run(BlastDelayMs());
  ASSERT_EQ(kill_count, 1);
  const std::int64_t killed_at = Now();
  Run(1000);
  ASSERT_NE(Press(500, 500), 0u);
  const std::int64_t dropped_at = Now();
  RunTo(killed_at + DEATH_MARK_MS);
  EXPECT_EQ(CountKind(KIND_DEATH_MARK), 0);
  EXPECT_EQ(Victories(), 0) << "the bomb is still burning";
  RunTo(dropped_at + FUSE_MS);
  EXPECT_EQ(Victories(), 0) << "the bomb's own removal leaves its spark";
  RunTo(dropped_at + BlastDelayMs() - 1);
  EXPECT_EQ(Victories(), 0);
  Run(1);
  ASSERT_EQ(Victories(), 1) << "won when the spark ends";
  EXPECT_EQ(sys().Messages().back().text, VictoryText(1));
}

TEST_F(VictoryTest, TheLevelClosesThenTheSoundThenTheMessageThenTheNextScreen) {
  EnterTinyLevelWithTerrain(Floor());
  PlaceMouse(动画物体_公老鼠, 200, 200, STATE_NORMAL, 0);
  ASSERT_NE(Press(200, 200), 0u);
  Run(BlastDelayMs());
  ASSERT_EQ(CountKind(KIND_DEATH_MARK), 1);
  sys().ClearRecords();

  bool hooked = false;
  sys().SetMessageHook([&](const RecordedMessage& m) {
    if (hooked) return;  // a second victory is looked for below, not here
    hooked = true;
    EXPECT_EQ(m.icon, 64);
    EXPECT_EQ(m.title, "Quobble");
    EXPECT_EQ(m.text, VictoryText(1));
    EXPECT_EQ(ReadProperty(PROP_TAG), TAG_CLOSED) << "closed before the message";
    EXPECT_EQ(current_level, 10) << "the next screen comes after the message";
    EXPECT_EQ(CountKind(KIND_TERRAIN), 3);
    ASSERT_EQ(sys().Sounds().size(), 1u) << "the victory sound alone, with no stop before it";
    EXPECT_EQ(sys().Sounds()[0].kind, RecordedSound::Kind::PLAY);
    EXPECT_EQ(PlayedCount(SND_VICTORY), 1);
    EXPECT_FALSE(sys().Sounds()[0].flag);

    // While the message is open the level is closed: a press is refused, and a destruction that
    // leaves four objects declares no second victory.
    EXPECT_EQ(Press(400, 400), 0u);
    EXPECT_EQ(PlayedCount(SND_REFUSE), 1);
    canvas().DestroyObject(ObjectsOfKind(KIND_TERRAIN)[0]);
    EXPECT_EQ(current_level, 10);
  });
  Run(DEATH_MARK_MS);
  EXPECT_TRUE(hooked);
  EXPECT_EQ(Victories(), 1);
  EXPECT_EQ(PlayedCount(SND_VICTORY), 1);
  ASSERT_FALSE(sys().Sounds().empty());
  EXPECT_EQ(sys().Sounds().back().kind, RecordedSound::Kind::STOP) << "the next screen stops the sound";
  EXPECT_EQ(current_level, 0);
  EXPECT_EQ(canvas().ObjectCount(), 4) << "the title screen's four buttons";
}

TEST_F(VictoryTest, TheMessageCountsTwelveKills) {
  EnterTinyLevelWithTerrain(Floor());
  // Twelve young mice in a block of four by three, all under one spark.
  for (int left = 160; left <= 220; left += 20) {
    for (int top = 180; top <= 220; top += 20) PlaceMouse(动画物体_小老鼠, left, top, STATE_NORMAL, 1 << 30);
  }
  ASSERT_EQ(MiceAlive(), 12);
  ASSERT_NE(Press(200, 200), 0u);
  Run(BlastDelayMs());
  EXPECT_EQ(kill_count, 12);
  Run(DEATH_MARK_MS);
  ASSERT_EQ(Victories(), 1);
  EXPECT_EQ(sys().Messages().back().text, "Well Done！灭鼠专业户，你灭了12只！！！");
}

TEST_F(VictoryTest, LeavingALevelWhileBombsBurnAndSparksPlayDeclaresNoVictory) {
  EnterTinyLevelWithTerrain(Floor());
  PlaceMouse(动画物体_公老鼠, 200, 200, STATE_NORMAL, 0);
  ASSERT_NE(Press(200, 200), 0u);
  Run(1000);
  ASSERT_NE(Press(400, 400), 0u);
  Run(FUSE_MS - 1000 + 100);
  ASSERT_EQ(CountKind(KIND_SPARK), 1);
  ASSERT_EQ(CountKind(KIND_BOMB), 1);
  canvas().KeyDown(27, false);  // Escape
  EXPECT_EQ(current_level, 0);
  EXPECT_EQ(canvas().ObjectCount(), 4);
  Run(20000);
  EXPECT_EQ(Victories(), 0);
  EXPECT_EQ(PlayedCount(SND_VICTORY), 0);
  EXPECT_TRUE(sys().Messages().empty());
}

TEST_F(VictoryTest, ALevelWonInsideABlastEndsTheBlast) {
  // No terrain layers, only four death marks under one spark: the blast wins the level while it
  // takes the third mark, inside its sweep. Neither the rest of the sweep nor the spark's own
  // victory test may go on over the next screen, whose four buttons would win again.
  EnterTinyLevel(Floor(), 10);
  for (int left = 180; left <= 240; left += 20) {
    const ObjectId mark = canvas().CreateObject(动画物体_死亡标, left, 200, true);
    canvas().DestroyAfter(mark, 2 * BlastDelayMs());
  }
  ASSERT_NE(Press(200, 200), 0u);
  Run(BlastDelayMs() - 1);
  ASSERT_EQ(Victories(), 0);
  Run(1);
  EXPECT_EQ(Victories(), 1);
  EXPECT_EQ(current_level, 0);
  EXPECT_EQ(canvas().ObjectCount(), 4);
  EXPECT_EQ(CountKind(KIND_BUTTON_GRASS), 1);
}

/// The levels a win leads to: the next one, or the title screen after the tenth of a theme.
int NextScreen(int level) { return level % 10 == 0 ? 0 : level + 1; }

TEST_F(VictoryTest, EveryBuiltInLevelLeadsToTheNextOrAfterItsTenthToTheTitle) {
  // Each level is entered and cleared at once: every mouse is tagged dead and destroyed, as a
  // blast does, and its death marks run out. The win of one level enters the next.
  EnterScreen(1);
  for (int level = 1; level <= 40; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(current_level, level);
    const std::vector<ObjectId> mice = ObjectsOfKind(KIND_YOUNG);
    ASSERT_GE(mice.size(), 10u);
    ASSERT_EQ(static_cast<int>(mice.size()), MiceAlive());
    for (const ObjectId mouse : mice) {
      WriteStateTag(mouse, STATE_DEAD, 0);
      canvas().DestroyObject(mouse);
    }
    EXPECT_EQ(kill_count, static_cast<int>(mice.size()));
    EXPECT_EQ(Victories(), level - 1);
    Run(DEATH_MARK_MS);
    ASSERT_EQ(Victories(), level);
    EXPECT_EQ(sys().Messages().back().text, VictoryText(static_cast<int>(mice.size())))
        << "the kills of this level only";
    EXPECT_EQ(current_level, NextScreen(level));
    if (current_level == 0) {
      EXPECT_EQ(CountKind(KIND_BUTTON_GRASS), 1);
      if (level < 40) EnterScreen(level + 1);
    }
  }
}


/// A simple player. It looks at the canvas only for where the mice are (objects of the three mouse
/// kinds) and at the terrain it can see, and presses on the floor cell whose blast would cover the
/// most mice where they stand now (the nearest such cell on a tie), at most one press per
/// PLAYER_LOOK_MS. It remembers its own presses, so it never presses for a sixth bomb nor twice
/// into the same blast. It does not guess where a mouse will walk.
class SimplePlayer {
 public:
  static constexpr int PLAYER_LOOK_MS = 250;

  explicit SimplePlayer(SpriteCanvas& canvas) : canvas_(canvas) {}

  int presses() const { return presses_made_; }

  /// One look at the canvas at canvas time `now`, and at most one press.
  void Act(std::int64_t now) {
    std::erase_if(recent_, [&](const Drop& d) { return now - d.at >= 5000; });
    if (recent_.size() >= 5) return;
    struct Spot {
      int left, top;
    };
    std::vector<Spot> mice;
    for (int i = 0; i < canvas_.ObjectCount(); ++i) {
      const ObjectId obj = canvas_.ObjectAt(i);
      const int kind = canvas_.GetKind(obj);
      if (kind == KIND_MALE || kind == KIND_FEMALE || kind == KIND_YOUNG) {
        mice.push_back({canvas_.GetLeft(obj), canvas_.GetTop(obj)});
      }
    }
    // Candidate cells: the floor cells whose blast covers a mouse where it stands now, that is
    // up to two cells away from it; a mouse in a tunnel is reached from the floor beside it.
    int best = 0;
    int best_distance = 0;
    int best_x = 0;
    int best_y = 0;
    for (const Spot& m : mice) {
      int column = 1;
      int row = 1;
      if (!PixelToCell(m.left, m.top, column, row)) continue;
      for (int dc = -2; dc <= 2; ++dc) {
        for (int dr = -2; dr <= 2; ++dr) {
          const int c = column + dc;
          const int r = row + dr;
          if (!IsInsideMap(c, r) || current_map(c, r) != CELL_FLOOR) continue;
          const int cx = (c - 1) * 20;
          const int cy = (r - 1) * 20;
          if (std::abs(m.left - cx) > 41 || std::abs(m.top - cy) > 41) continue;
          bool taken = false;
          for (const Drop& d : recent_) taken = taken || (std::abs(d.x - cx) <= 40 && std::abs(d.y - cy) <= 40);
          if (taken) continue;
          int covered = 0;
          for (const Spot& o : mice) covered += std::abs(o.left - cx) <= 41 && std::abs(o.top - cy) <= 41 ? 1 : 0;
          const int distance = std::abs(m.left - cx) + std::abs(m.top - cy);
          if (covered > best || (covered == best && distance < best_distance)) {
            best = covered;
            best_distance = distance;
            best_x = cx;
            best_y = cy;
          }
        }
      }
    }
    if (best == 0) return;
    canvas_.PressLeft(best_x, best_y);
    recent_.push_back({best_x, best_y, now});
    ++presses_made_;
  }

 private:
  struct Drop {
    int x, y;
    std::int64_t at;
  };
  SpriteCanvas& canvas_;
  std::vector<Drop> recent_;
  int presses_made_ = 0;
};

/// How a played game ended.
struct Outcome {
  bool won = false;
  bool lost = false;
  std::int64_t ms = 0;  ///< game time from the start of the level to its end
  int kills = 0;
  int presses = 0;
};

class PlayerTest : public BombTest, public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  PlayerTest() : BombTest(GetParam()) {}

  /// Lets the player play the level on the canvas until it is won or lost, or `limit_ms` passes.
  Outcome Play(std::int64_t limit_ms) {
    SimplePlayer player(canvas());
    const std::int64_t start = Now();
    const std::size_t messages = sys().Messages().size();
    while (sys().Messages().size() == messages && Now() - start < limit_ms) {
      player.Act(Now());
      Run(SimplePlayer::PLAYER_LOOK_MS);
    }
    Outcome out;
    out.ms = Now() - start;
    out.presses = player.presses();
    if (sys().Messages().size() > messages) {
      const RecordedMessage& m = sys().Messages().back();
      out.won = m.icon == 64;
      out.lost = m.icon == 48;
      out.ms = m.at_ms - start;
      const std::string prefix = VictoryText(0).substr(0, VictoryText(0).find('0'));
      if (out.won) out.kills = std::stoi(m.text.substr(prefix.size()));
    }
    return out;
  }
};

/// A small level: three channels across, four down, walls between.
std::vector<std::string> LatticeMap() {
  return {
      "#############",
      "#...........#",
      "#.###.#.###.#",
      "#.###.#.###.#",
      "#...........#",
      "#.###.#.###.#",
      "#.###.#.###.#",
      "#...........#",
      "#############",
  };
}

TEST_P(PlayerTest, ASimplePlayerClearsASmallLevelFromTheTitleScreen) {
  ASSERT_EQ(current_level, 0);
  EnterTinyLevelWithTerrain(LatticeMap());
  const int litter[][2] = {{2, 2}, {12, 2}, {7, 5}, {2, 8}, {12, 8}};
  for (const auto& cell : litter) SpawnYoungMouse(cell[0], cell[1], 2000);
  const Outcome out = Play(10 * 60 * 1000);
  ASSERT_TRUE(out.won) << "after " << out.ms << " ms, " << MiceAlive() << " mice alive";
  EXPECT_GE(out.kills, 5);
  EXPECT_EQ(current_level, 0) << "level 10 leads back to the title screen";
  EXPECT_EQ(canvas().ObjectCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayerTest, ::testing::Values(1u, 2u, 3u));

/// The same player on the real level 1, entered from the grass button, for a few seeds: it wins
/// every one of them (measured: 100 seeds out of 100, in 57 to 239 s of game time, 110 s median).
class LevelOnePlayerTest : public PlayerTest {};

TEST_P(LevelOnePlayerTest, TheSimplePlayerClearsLevelOne) {
  ASSERT_EQ(current_level, 0);
  canvas().PressLeft(580, 100);  // the grass button
  ASSERT_EQ(current_level, 1);
  const int litter = MiceAlive();
  const Outcome out = Play(15 * 60 * 1000);
  const char* how = out.won ? "won" : out.lost ? "lost" : "undecided";
  RecordProperty("outcome", how);
  RecordProperty("game_ms", std::to_string(out.ms));
  ASSERT_TRUE(out.won) << how << " after " << out.ms << " ms of game time; litter " << litter << ", "
                       << out.presses << " presses";
  EXPECT_GE(out.kills, litter);
  EXPECT_EQ(current_level, 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LevelOnePlayerTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

}  // namespace
