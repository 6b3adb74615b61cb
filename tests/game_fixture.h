#pragma once
// A whole game on the headless system: the real shell, mice, bombs and canvas, a clock moved by
// hand, every sound and message recorded. Each test starts on the title screen.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "level/game_state.h"
#include "platform/headless/headless_platform.h"
#include "platform/system/platform.h"
#include "platform/system/properties.h"
#include "shell/shell.h"
#include "words/kinds.h"
#include "words/pointers.h"
#include "words/screens.h"

class GameTest : public ::testing::Test {
 protected:
  explicit GameTest(std::uint32_t seed = 1) { host_.system().SetSeed(seed); }

  void SetUp() override {
    host_.Install();
    host_.system().KeepDrawLog(true);  // tests look at the draws the game made
    OpenMainWindow();
  }

  void TearDown() override {
    current_level = 0;
    current_map = LevelMap();
    kill_count = 0;
  }

  SpriteCanvas& canvas() { return host_.canvas(); }
  HeadlessSystem& sys() { return host_.system(); }

  /// Moves the clock forward by `ms`.
  void Run(std::int64_t ms) { host_.Run(ms); }

  /// Live objects of a kind, oldest first.
  std::vector<ObjectId> ObjectsOfKind(int kind) {
    std::vector<ObjectId> found;
    for (int i = 0; i < canvas().ObjectCount(); ++i) {
      const ObjectId obj = canvas().ObjectAt(i);
      if (canvas().GetKind(obj) == kind) found.push_back(obj);
    }
    return found;
  }
  int CountKind(int kind) { return static_cast<int>(ObjectsOfKind(kind).size()); }
  int MiceAlive() { return CountKind(KIND_MALE) + CountKind(KIND_FEMALE) + CountKind(KIND_YOUNG); }

  /// Plays a small hand-drawn level: clears the canvas as EnterScreen does, then makes `rows`
  /// ('#' wall, '.' floor, 'o' tunnel; all rows the same length) the current map of level
  /// `level`, with no terrain objects and no mice. The tag is open.
  void EnterTinyLevel(const std::vector<std::string>& rows, int level = 1) {
    EnterScreen(0);
    canvas().DestroyAllObjects();
    const int columns = static_cast<int>(rows.front().size());
    LevelMap map(columns, static_cast<int>(rows.size()));
    for (int r = 1; r <= map.Rows(); ++r) {
      for (int c = 1; c <= columns; ++c) {
        const char ch = rows[r - 1][c - 1];
        map(c, r) = ch == '#' ? CELL_WALL : ch == 'o' ? CELL_TUNNEL : CELL_FLOOR;
      }
    }
    current_map = map;
    current_level = level;
    WriteProperty(PROP_TAG, std::string());
    WriteProperty(PROP_POINTER, CUR_BOMB);
  }

  /// Three stand-ins for the terrain layers, so the victory count of four works on a tiny level.
  void AddTerrainLayers() {
    for (int layer : {3, 1, 0}) {
      const ObjectId obj = canvas().CreateObject(动画物体_环境图, 0, 0, true);
      canvas().SetLayer(obj, layer);
    }
  }

  /// A mouse placed by hand, tagged as given.
  ObjectId PlaceMouse(TemplateId tmpl, int left, int top, const std::string& state, std::int32_t value) {
    const ObjectId obj = canvas().CreateObject(tmpl, left, top, true);
    canvas().SetObjectText(obj, state + ":" + std::to_string(value));
    return obj;
  }

  /// Sounds played with PlaySound (not template sounds, not stops), by their bytes.
  int PlayedCount(std::span<const std::uint8_t> wav) {
    int n = 0;
    for (const RecordedSound& s : sys().Sounds()) {
      if (s.kind == RecordedSound::Kind::PLAY && s.data == wav.data() && s.size == wav.size()) ++n;
    }
    return n;
  }

  HeadlessHost host_;
};
