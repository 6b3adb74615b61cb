#include "platform/loop/play_state.h"

#include <algorithm>

#include "platform/system/virtual_keys.h"

namespace {

/// One of the front end's own keys.
struct KeyRow {
  int key;
  KeyRoute route;
};

/// The keys every system shares; the full-screen key is the table's own.
constexpr KeyRow KEY_ROWS[] = {
    {VKEY_P, KeyRoute::PAUSE}, {VKEY_M, KeyRoute::MUTE},   {VKEY_F1, KeyRoute::HELP},
    {VKEY_H, KeyRoute::STATUS}, {VKEY_L, KeyRoute::LANGUAGE},
};

}  // namespace

KeyTable::KeyTable(bool system_keeps_f11) : full_screen_key_(system_keeps_f11 ? VKEY_F : VKEY_F11) {}

KeyRoute KeyTable::Route(int key) const {
  if (key == full_screen_key_) return KeyRoute::FULL_SCREEN;
  for (const KeyRow& row : KEY_ROWS) {
    if (row.key == key) return row.route;
  }
  return KeyRoute::CANVAS;
}

bool KeyTable::Keeps(int key) const { return key == VKEY_ESCAPE || Route(key) != KeyRoute::CANVAS; }

const char* KeyTable::FullScreenName() const { return full_screen_key_ == VKEY_F ? "F" : "F11"; }

KeyRoute RouteKey(int key) { return KeyTable().Route(key); }

// The game says nothing to the front end about its screens, but its pointer does: a level always
// shows the bomb cursor (a cursor file, many bytes) and the title screen a standard pointer (one
// byte: the arrow, or the hand over a theme button). So the pointer property is the front end's
// sign of a level in play, read without asking the game anything.
bool IsLevelPointer(std::span<const std::uint8_t> pointer) { return pointer.size() > 1; }

void PlayState::SetLevelInPlay(bool in_play) {
  level_in_play_ = in_play;
  if (!in_play) paused_ = false;
}

void PlayState::TogglePause() {
  if (paused_) {
    paused_ = false;
  } else if (level_in_play_) {
    paused_ = true;
  }
}

void PlayState::LoseFocus() {
  if (level_in_play_) paused_ = true;
}

bool PlayState::TakePress(bool left) {
  if (help_open_) {
    help_open_ = false;
    return false;
  }
  if (!left) return false;
  if (!paused_) return true;
  paused_ = false;
  return false;
}

void CanvasClockMapper::Start(std::uint64_t wall_ms, std::int64_t canvas_ms) {
  last_wall_ms_ = wall_ms;
  canvas_ms_ = canvas_ms;
}

std::int64_t CanvasClockMapper::Tick(std::uint64_t wall_ms, bool running) {
  // A wall clock that went back (it should not) moves nothing.
  const std::uint64_t elapsed = wall_ms > last_wall_ms_ ? wall_ms - last_wall_ms_ : 0;
  last_wall_ms_ = std::max(last_wall_ms_, wall_ms);
  if (running) canvas_ms_ += std::min(static_cast<std::int64_t>(std::min<std::uint64_t>(elapsed, INT64_MAX)), max_step_ms_);
  return canvas_ms_;
}

void CanvasClockMapper::CatchUp(std::int64_t canvas_ms) { canvas_ms_ = std::max(canvas_ms_, canvas_ms); }
