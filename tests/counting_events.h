#pragma once
// A canvas event sink for tests that play the real game: every event goes on to the game, and the
// sink counts them (and the watched keys apart), so a test can tell that the game heard nothing.

#include "platform/canvas/sprite_canvas.h"
#include "shell/shell.h"

/// Passes every canvas event on to the game; counts them all, and the watched keys apart.
class CountingEvents final : public CanvasEvents {
 public:
  void OnMoveEnded(ObjectId obj) override { ++count; GameEvents().OnMoveEnded(obj); }
  void OnRotationEnded(ObjectId obj) override { ++count; GameEvents().OnRotationEnded(obj); }
  void OnCollision(ObjectId a, int b, int c, ObjectId d) override { ++count; GameEvents().OnCollision(a, b, c, d); }
  void OnCanvasLeftDown(int x, int y, int u) override { ++count; GameEvents().OnCanvasLeftDown(x, y, u); }
  void OnObjectDestroying(ObjectId obj) override { ++count; GameEvents().OnObjectDestroying(obj); }
  void OnPointerMoved(int x, int y, int u) override { ++count; GameEvents().OnPointerMoved(x, y, u); }
  void OnObjectLeftDown(ObjectId obj) override { ++count; GameEvents().OnObjectLeftDown(obj); }
  void OnWatchedKey(int key, int u) override {
    ++count;
    ++keys;
    GameEvents().OnWatchedKey(key, u);
  }
  int count = 0;
  int keys = 0;
};
