// Recorded games: the stored games under tests/replays play to the same hashes (so any change to the
// game's behaviour shows here), the text form reads back and refuses what is not a recording, and
// the state hash sees every field it is meant to cover.
//
// When a change of behaviour is meant, measure the stored hashes anew:
//   build/tools/replay/quobble-replay rehash tests/replays/*.rec

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "level/game_state.h"
#include "platform/headless/headless_platform.h"
#include "tools/replay/aimed_player.h"
#include "tools/replay/replay.h"
#include "words/kinds.h"

namespace {

// The environment variable wins when set. Otherwise the folder is found from the source path the
// compiler recorded in __FILE__, which works only while the sources stay where they were built.
std::string ReplayDir() {
  if (const char* root = std::getenv("QUOBBLE_SOURCE_DIR")) return std::string(root) + "/tests/replays";
  return (std::filesystem::path(__FILE__).parent_path() / "replays").string();
}

// The parameter is a file name inside ReplayDir(), extension included.
class StoredGame : public ::testing::TestWithParam<const char*> {};

TEST_P(StoredGame, PlaysToTheStoredHashes) {
  const std::string path = ReplayDir() + "/" + GetParam();
  Recording rec;
  std::string error;
  // ASSERT ends the test here, so a recording that could not be read is never played.
  ASSERT_TRUE(ReadRecordingFile(path, rec, error)) << error;
  const ReplayResult r = PlayRecording(rec);
  EXPECT_TRUE(r.matched) << path << ": the game differs from " << r.first_mismatch_ms << " ms on (expected "
                         << HashToHex(r.mismatch_expected) << ", got " << HashToHex(r.mismatch_got)
                         << "). If the change was meant: quobble-replay rehash " << path;
  EXPECT_EQ(current_level, 0) << "a replay leaves the globals as a fresh process has them";
}

// Compares the two Recording values and not the texts, so comments and blank lines in a stored
// file may be lost on the way without failing.
TEST_P(StoredGame, TextReadsBackUnchanged) {
  Recording rec;
  std::string error;
  ASSERT_TRUE(ReadRecordingFile(ReplayDir() + "/" + GetParam(), rec, error)) << error;
  Recording again;
  ASSERT_TRUE(RecordingFromText(RecordingToText(rec), again, error)) << error;
  EXPECT_EQ(again, rec);
}

INSTANTIATE_TEST_SUITE_P(Replays, StoredGame,
                         ::testing::Values("title_and_bombs.rec", "desert_loss.rec", "level1_won.rec"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // GoogleTest allows only letters, digits and underscores in a test
                           // name, so the part from the first dot is cut: "level1_won.rec" becomes
                           // "level1_won".
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

// The name ends up in the test's name, so it must be unique and free of spaces and punctuation.
// The error piece is searched for with its case respected.
struct BadText {
  const char* name;
  const char* text;
  const char* error_part;  ///< a piece of the error message
};

class RefusedText : public ::testing::TestWithParam<BadText> {};

TEST_P(RefusedText, IsNotARecording) {
  Recording rec;
  // A seed that none of the texts below contains: those that set one use 1, so a reader that wrote
  // into the recording before finding the fault would show up.
  rec.seed = 77;
  std::string error;
  EXPECT_FALSE(RecordingFromText(GetParam().text, rec, error));
  EXPECT_NE(error.find(GetParam().error_part), std::string::npos) << error;
  EXPECT_EQ(rec.seed, 77u) << "a refused text leaves the recording as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedText,
    ::testing::Values(
        BadText{"Empty", "", "empty"}, BadText{"NoHeader", "seed 1\nlevel 1\nend 5\n", "line 1"},
        BadText{"OtherVersion", "quobble-recording 2\n", "version"},
        BadText{"NoEnd", "quobble-recording 1\nseed 1\nlevel 1\npress 5 1 1\n", "end"},
        BadText{"StepBeforeSeed", "quobble-recording 1\npress 5 1 1\n", "line 2"},
        BadText{"TimeBackwards", "quobble-recording 1\nseed 1\nlevel 0\npress 50 1 1\npress 40 1 1\nend 60\n", "line 5"},
        BadText{"LevelTooHigh", "quobble-recording 1\nseed 1\nlevel 41\nend 0\n", "level"},
        BadText{"ShortHash", "quobble-recording 1\nseed 1\nlevel 0\ncheck 5 abc\nend 6\n", "hash"},
        BadText{"PressWithoutY", "quobble-recording 1\nseed 1\nlevel 0\npress 5 10\nend 6\n", "point"},
        BadText{"NumberWithTail", "quobble-recording 1\nseed 1\nlevel 0\npress 5 10x 3\nend 6\n", "point"},
        BadText{"UnknownStep", "quobble-recording 1\nseed 1\nlevel 0\nwait 5\nend 6\n", "unknown"},
        BadText{"LineAfterEnd", "quobble-recording 1\nseed 1\nlevel 0\nend 6\npress 7 1 1\n", "follow"},
        BadText{"KeyWithJunk", "quobble-recording 1\nseed 1\nlevel 0\nkey 5 27 twice\nend 6\n", "repeat"}),
    [](const ::testing::TestParamInfo<BadText>& info) { return std::string(info.param.name); });

TEST(RecordingText, CommentsBlankLinesAndEveryStepKindRead) {
  // Values at the edges that must still be read: the largest 32-bit seed, level 40 (41 is refused
  // above), a negative x, two steps at the same time 10, and a last line ending in CR LF.
  const char* text =
      "# a comment\n\nquobble-recording 1\nseed 4294967295\nlevel 40\n"
      "move 0 -5 700\npress 10 3 4\nkey 10 27\nkey 11 27 repeat\ncheck 20 00000000000000ff\n"
      "end 30 ffffffffffffffff\r\n";
  Recording rec;
  std::string error;
  ASSERT_TRUE(RecordingFromText(text, rec, error)) << error;
  EXPECT_EQ(rec.seed, 4294967295u);
  EXPECT_EQ(rec.level, 40);
  // The move, the press, two keys and the check. The comment and the blank line add no step, and
  // the end line fills end_ms and end_hash instead.
  ASSERT_EQ(rec.steps.size(), 5u);
  EXPECT_EQ(rec.steps[0].kind, ReplayStep::Kind::kMove);
  EXPECT_EQ(rec.steps[0].x, -5);
  EXPECT_TRUE(rec.steps[3].repeat);
  EXPECT_EQ(rec.steps[4].hash, 0xffu);
  EXPECT_EQ(rec.end_ms, 30);
  // All 64 bits set, from sixteen f digits. The carriage return after them must not spoil the
  // hash.
  EXPECT_EQ(rec.end_hash, ~std::uint64_t{0});
  Recording again;
  ASSERT_TRUE(RecordingFromText(RecordingToText(rec), again, error)) << error;
  EXPECT_EQ(again, rec);
}

/// A game recorded while the clock moves in quarter seconds plays back to the same hashes when the
/// replay moves the clock straight from one input to the next: the game does not depend on how
/// time is sliced, nor on anything but the seed and the inputs.
TEST(RecordAndPlay, AnAimedGamePlaysBackTheSame) {
  Recording rec;
  {
    // The inner block destroys the recorder and its host before the recording is played back.
    HeadlessHost host;
    StartRecordedGame(host, 9, 3);
    // Seed and level must be the same as those given to StartRecordedGame, or the recording would
    // describe another game than the one running.
    GameRecorder recorder(host, 9, 3);
    AimedPlayer player;
    // 120 ticks of 250 ms make 30 seconds of game. Inputs go in before the clock moves and checks
    // are taken after it has moved.
    for (int tick = 0; tick < 120; ++tick) {
      if (const auto p = player.Choose(host.canvas(), host.canvas().NowMs())) recorder.Press(p->x, p->y);
      // Moves fall on ticks 3, 10 and so on up to 115, running from (15, 585) to (575, 25).
      if (tick % 7 == 3) recorder.Move(tick * 5, 600 - tick * 5);
      host.Run(250);
      if (tick % 4 == 0) recorder.Check();
    }
    // Finish has to come before the reset, while the globals still hold the played game.
    rec = recorder.Finish();
    ResetGameGlobals();
  }
  // The 17 moves and 30 checks alone make 47 steps, before any press is counted.
  ASSERT_GT(rec.steps.size(), 40u);
  const ReplayResult r = PlayRecording(rec);
  EXPECT_TRUE(r.matched) << "differs from " << r.first_mismatch_ms << " ms on";
  EXPECT_EQ(r.end_hash, rec.end_hash);

  // Played from the text form too, and a recording with a press taken out does not match.
  Recording from_text;
  std::string error;
  ASSERT_TRUE(RecordingFromText(RecordingToText(rec), from_text, error)) << error;
  EXPECT_TRUE(PlayRecording(from_text).matched);
  // Works on a copy, and leaves the loop straight after the erase because that makes the iterator
  // invalid. Had the player never pressed, the copy would equal the recording and the expectation
  // below would fail.
  Recording changed = rec;
  for (auto it = changed.steps.begin(); it != changed.steps.end(); ++it) {
    if (it->kind == ReplayStep::Kind::kPress) {
      changed.steps.erase(it);
      break;
    }
  }
  EXPECT_FALSE(PlayRecording(changed).matched) << "a missing press must show in the hashes";
}

TEST(RecordAndPlay, RehashMeasuresWhatPlayingFinds) {
  Recording rec;
  rec.seed = 21;
  rec.level = 15;
  // Eight checks and no input at all, so the hashes depend only on the seed, the level and the
  // passing time.
  for (std::int64_t t = 1000; t <= 8000; t += 1000) {
    ReplayStep s;
    s.kind = ReplayStep::Kind::kCheck;
    s.at_ms = t;
    s.hash = 12345;  // wrong on purpose
    rec.steps.push_back(s);
  }
  rec.end_ms = 9000;
  EXPECT_FALSE(PlayRecording(rec).matched);
  const Recording fixed = RehashRecording(rec);
  EXPECT_TRUE(fixed.has_end_hash);
  // Only the first hash is looked at directly; playing the result covers the others.
  EXPECT_NE(fixed.steps.front().hash, 12345u);
  EXPECT_TRUE(PlayRecording(fixed).matched);
  // A different seed is a different game.
  Recording other = fixed;
  other.seed = 22;
  EXPECT_FALSE(PlayRecording(other).matched);
}

/// What the state hash must see: a change of any field it covers changes it, and undoing the
/// change gives the old hash back.
struct HashField {
  const char* name;
  // The mouse is the first young one on the canvas. Entries that change a global ignore both
  // arguments.
  std::function<void(SpriteCanvas&, ObjectId mouse)> change;
  std::function<void(SpriteCanvas&, ObjectId mouse)> undo;
};

class StateHash : public ::testing::TestWithParam<HashField> {};

TEST_P(StateHash, SeesTheField) {
  HeadlessHost host;
  StartRecordedGame(host, 2, 1);
  host.Run(300);
  SpriteCanvas& canvas = host.canvas();
  ObjectId mouse = 0;
  // Id 0 stands for "none found yet", and the search stops at the first match.
  for (int i = 0; i < canvas.ObjectCount() && mouse == 0; ++i) {
    if (canvas.GetKind(canvas.ObjectAt(i)) == KIND_YOUNG) mouse = canvas.ObjectAt(i);
  }
  ASSERT_NE(mouse, 0u) << "level 1 starts with young mice";
  const std::uint64_t before = GameStateHash();
  EXPECT_EQ(GameStateHash(canvas), before);
  // The clock must not run between the change and its undoing, or the game's own progress would
  // alter the hash as well.
  GetParam().change(canvas, mouse);
  EXPECT_NE(GameStateHash(), before);
  GetParam().undo(canvas, mouse);
  EXPECT_EQ(GameStateHash(), before);
  ResetGameGlobals();
}

// Several undo steps write fixed values (layer 2, level 1, a floor cell) and so rely on how level
// 1 starts; a different start makes the last comparison fail. The ObjectCount entry relies on a
// new object being the last in the canvas's order.
INSTANTIATE_TEST_SUITE_P(
    Fields, StateHash,
    ::testing::Values(
        HashField{"Text", [](SpriteCanvas& c, ObjectId m) { c.SetObjectText(m, c.GetObjectText(m) + "0"); },
                  [](SpriteCanvas& c, ObjectId m) {
                    std::string t = c.GetObjectText(m);
                    t.pop_back();
                    c.SetObjectText(m, t);
                  }},
        HashField{"Layer", [](SpriteCanvas& c, ObjectId m) { c.SetLayer(m, 7); },
                  [](SpriteCanvas& c, ObjectId m) { c.SetLayer(m, 2); }},
        HashField{"KillCount", [](SpriteCanvas&, ObjectId) { ++kill_count; }, [](SpriteCanvas&, ObjectId) { --kill_count; }},
        HashField{"Level", [](SpriteCanvas&, ObjectId) { current_level = 2; }, [](SpriteCanvas&, ObjectId) { current_level = 1; }},
        HashField{"MapCell", [](SpriteCanvas&, ObjectId) { current_map(2, 2) = CELL_TUNNEL; },
                  [](SpriteCanvas&, ObjectId) { current_map(2, 2) = CELL_FLOOR; }},
        HashField{"ObjectCount",
                  [](SpriteCanvas& c, ObjectId) { c.CreateObject(动画物体_死亡标, 100, 100, true); },
                  [](SpriteCanvas& c, ObjectId) { c.DestroyObject(c.ObjectAt(c.ObjectCount() - 1)); }}),
    [](const ::testing::TestParamInfo<HashField>& info) { return std::string(info.param.name); });

}  // namespace
