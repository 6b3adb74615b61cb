#pragma once
// Helpers for the bomb, blast and victory tests: open maps, presses that report the bomb they
// made, and the times a bomb takes to burn down and its spark to play.

#include <cstdint>
#include <string>
#include <vector>

#include "bombs/bomb_placement.h"
#include "bombs/destruction.h"
#include "game_fixture.h"
#include "mice/spawning.h"
#include "mice/state_tag.h"
#include "words/kinds.h"

/// The victory message after `kills` kills.
inline std::string VictoryText(int kills) {
  return "Well Done！灭鼠专业户，你灭了" + std::to_string(kills) + "只！！！";
}

/// A 32 by 32 map of open floor: every press inside the canvas but for the last ten pixel columns
/// and rows lands on floor.
inline std::vector<std::string> OpenFloorMap() { return std::vector<std::string>(32, std::string(32, '.')); }

class BombTest : public GameTest {
 protected:
  explicit BombTest(std::uint32_t seed = 1) : GameTest(seed) {}

  /// The bomb's five frames of 1000 ms.
  static constexpr int FUSE_MS = 5000;

  std::int64_t Now() { return canvas().NowMs(); }
  /// Moves the clock to canvas time `t` (nothing if it is already there).
  void RunTo(std::int64_t t) {
    if (t > Now()) Run(t - Now());
  }

  /// How long a spark plays before it is removed, in ms: its frames, once.
  int SparkMs() { return canvas().Template(动画物体_火花)->frame_count * CANVAS_PLAY_ONCE_FRAME_MS; }
  /// From the press that drops a bomb to its blast, in ms.
  int BlastDelayMs() { return FUSE_MS + SparkMs(); }

  /// Presses the left button at (x, y); the bomb the press made, or 0.
  ObjectId Press(int x, int y) {
    const std::vector<ObjectId> before = ObjectsOfKind(KIND_BOMB);
    canvas().PressLeft(x, y);
    const std::vector<ObjectId> after = ObjectsOfKind(KIND_BOMB);
    if (after.size() != before.size() + 1) return 0;
    return after.back();
  }

  /// Sounds the game itself played (PlaySound), not the templates' own.
  int GameSoundsPlayed() {
    int n = 0;
    for (const RecordedSound& s : sys().Sounds()) n += s.kind == RecordedSound::Kind::PLAY ? 1 : 0;
    return n;
  }

  /// Victory messages shown so far.
  int Victories() {
    int n = 0;
    for (const RecordedMessage& m : sys().Messages()) {
      if (m.icon == 64 && m.text.rfind("Well Done", 0) == 0) ++n;
    }
    return n;
  }

  /// A tiny level with the three terrain stand-ins, so the count of four means what it does in
  /// play. Level 10 by default: a win there leads back to the title screen.
  void EnterTinyLevelWithTerrain(const std::vector<std::string>& rows, int level = 10) {
    EnterTinyLevel(rows, level);
    AddTerrainLayers();
  }
};
