#pragma once
// SpriteCanvas: the sprite engine behind the canvas control. It owns every visible object, moves
// objects along paths, turns them, plays their frame animations, removes them on timers, detects
// meetings, and reports back through CanvasEvents.
//
// Plain C++: no SDL, no wall clock. Time moves only through Advance(), so a test or a tool can play
// minutes of game in microseconds and get the same result every time. The engine knows nothing of
// the game: kinds, states and levels are the game's words; here a kind is just an integer.
//
// Re-entrancy: handlers run inside Advance(), DestroyObject() and the input calls, and may create
// objects, destroy any object, clear the whole canvas or block in a modal message. The engine never
// reuses an id and re-checks that an object exists after every event it raises; every operation on
// an id that is gone does nothing and returns 0, false or empty.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/canvas_types.h"

/// Tunable matters of the canvas, each a named constant (see docs/balance.md).
/// Pixels per second of a path move = speed value * CANVAS_SPEED_SCALE. Measured with quobble-sim's
/// players (40 levels, 40 seeds, runs capped at 5 minutes): at 1.1 a player who presses on the mice
/// it saw 400 ms before wins every first level in at least 90% of the runs and every level in 70%
/// (aiming a little ahead of them), the expert bot wins all, and left alone every level is lost in
/// a median 64 s or more. At 1.15 the leading player wins level 1 in 77.5% of the runs only; at 2.5
/// (the bot's old pace) in 3 runs of 20. SetSpeedScale changes it for one canvas.
inline constexpr double CANVAS_SPEED_SCALE = 1.1;
/// Frame time of a template animation that plays once and removes itself (the spark), in ms.
/// 60 or 200 moved the people's win rates by no more than a seed set does (about 0.03 in the mean),
/// so it stays. SetPlayOnceFrameMs changes it for one canvas.
inline constexpr int CANVAS_PLAY_ONCE_FRAME_MS = 120;
/// Two collidable objects meet when their rectangles, each shrunk by this many pixels on every
/// side, share at least one pixel.
inline constexpr int CANVAS_MEETING_INSET = 0;

/// The eight events of the canvas. Every handler may call back into the canvas, nest, and clear it.
class CanvasEvents {
 public:
  virtual ~CanvasEvents() = default;
  /// An object's path move ended: the last waypoint was reached, or StopMoving was called.
  /// Never raised inside MoveAlongPath or StopMoving; delivered by Advance.
  virtual void OnMoveEnded(ObjectId obj) = 0;
  /// An object's timed rotation has run its duration.
  virtual void OnRotationEnded(ObjectId obj) = 0;
  /// Two collidable objects began to overlap: the one of the lower kind first (creation order on a tie).
  virtual void OnCollision(ObjectId first, int unused1, int unused2, ObjectId other) = 0;
  /// A left press anywhere on the canvas, also over objects; canvas pixels.
  virtual void OnCanvasLeftDown(int x, int y, int unused) = 0;
  /// An object is about to be removed; it still exists and is still counted.
  virtual void OnObjectDestroying(ObjectId obj) = 0;
  /// The pointer moved over the canvas; canvas pixels.
  virtual void OnPointerMoved(int x, int y, int unused) = 0;
  /// A left press on an object (raised after OnCanvasLeftDown for the same press).
  virtual void OnObjectLeftDown(ObjectId obj) = 0;
  /// A watched key was pressed; key is the classic virtual-key number (27 Escape).
  virtual void OnWatchedKey(int key, int unused) = 0;
};

/// What the front end needs to hear of besides drawing: the sounds of templates.
class CanvasSoundSink {
 public:
  virtual ~CanvasSoundSink() = default;
  /// An object was made from a template that has a sound.
  virtual void PlayTemplateSound(TemplateId tmpl) = 0;
};

class SpriteCanvas {
 public:
  SpriteCanvas();
  ~SpriteCanvas();
  SpriteCanvas(const SpriteCanvas&) = delete;
  SpriteCanvas& operator=(const SpriteCanvas&) = delete;

  // --- wiring ---------------------------------------------------------------------------------
  /// Where events go; may be null (no events). Not owned.
  void SetEvents(CanvasEvents* events);
  void SetSoundSink(CanvasSoundSink* sink);
  /// Pixels per second per speed value of the walks started from now on; CANVAS_SPEED_SCALE unless
  /// set (the engine's own tests walk at 1, so a speed value reads as pixels per second).
  void SetSpeedScale(double pixels_per_second);
  double SpeedScale() const;
  /// Frame time, ms (at least 1), of the play-once animations of objects made from now on;
  /// CANVAS_PLAY_ONCE_FRAME_MS unless set.
  void SetPlayOnceFrameMs(int frame_ms);
  int PlayOnceFrameMs() const;

  // --- templates --------------------------------------------------------------------------------
  TemplateId AddTemplate(TemplateDesc desc);
  int TemplateCount() const;
  /// The template, or null for an unknown id.
  const TemplateDesc* Template(TemplateId tmpl) const;
  TemplateDesc* MutableTemplate(TemplateId tmpl);

  // --- the clock --------------------------------------------------------------------------------
  /// Canvas time in ms since the canvas was made.
  std::int64_t NowMs() const;
  /// Processes everything due up to `to_ms`, in time order (ties in creation order), moving
  /// objects and testing meetings every CANVAS_STEP_MS. Raises events as it goes. Does nothing
  /// when `to_ms` is not later than NowMs(). Re-entrant calls from a handler are ignored.
  void Advance(std::int64_t to_ms);
  /// The canvas time of the next thing that will happen by itself (a timer, a step of a moving or
  /// animating object), or -1 when nothing will: the front end may sleep until then.
  std::int64_t NextWakeMs() const;

  // --- objects ----------------------------------------------------------------------------------
  /// A new object from `tmpl` with its top-left at (left, top); 0 for an unknown template.
  ObjectId CreateObject(TemplateId tmpl, int left, int top, bool visible);
  /// Raises OnObjectDestroying(obj) (obj still there and counted), then removes it. Nothing for a
  /// removed object, nor for one whose removal is already under way.
  void DestroyObject(ObjectId obj);
  /// Removes obj `ms` from now (raising OnObjectDestroying then).
  void DestroyAfter(ObjectId obj, int ms);
  /// Removes every object without raising OnObjectDestroying; objects made by handlers while it
  /// runs are gone too when it returns.
  void DestroyAllObjects();
  int ObjectCount() const;
  /// The i-th object in creation order (0 the oldest); 0 when i is out of range.
  ObjectId ObjectAt(int i) const;
  bool ObjectExists(ObjectId obj) const;
  /// How many objects there are of kind `kind`.
  int CountOfKind(int kind) const;

  int GetKind(ObjectId obj) const;
  int GetLeft(ObjectId obj) const;
  int GetTop(ObjectId obj) const;
  int GetWidth(ObjectId obj) const;
  int GetHeight(ObjectId obj) const;
  TemplateId GetTemplate(ObjectId obj) const;  ///< -1 for a removed object

  void SetObjectText(ObjectId obj, const std::string& text);
  std::string GetObjectText(ObjectId obj) const;

  /// The object shows `bytes` (from BitmapToBytes) with `transparent` left out.
  void SetPicture(ObjectId obj, const Bytes& bytes, Rgb transparent);
  void SetLayer(ObjectId obj, int layer);
  int GetLayer(ObjectId obj) const;
  void SetVisible(ObjectId obj, bool visible);
  bool IsVisible(ObjectId obj) const;
  /// Gives the object an option; the engine knows CANVAS_OPTION_NO_PRESS, and keeps any other.
  void SetObjectOption(ObjectId obj, int option);
  bool HasObjectOption(ObjectId obj, int option) const;

  /// Walks obj along `path`, a flat list of triples (0, dx, dy), dx and dy relative to obj's
  /// position when the call is made; straight lines between waypoints at speed value
  /// `speed` (pixels per second = speed * SpeedScale()). The object faces where it walks.
  /// Replaces a walk under way. OnMoveEnded follows the last waypoint (also for an empty path).
  void MoveAlongPath(ObjectId obj, int mode, int speed, int a, int b, bool c, int d, bool e,
                     const std::vector<std::int32_t>& path);
  /// Ends a walk; OnMoveEnded follows from Advance (once, even if the walk had already ended).
  void StopMoving(ObjectId obj);
  bool IsMoving(ObjectId obj) const;
  /// Turns the picture by `step_degrees` every `step_ms`; OnRotationEnded after `duration_ms`.
  /// Replaces a rotation under way.
  void StartRotation(ObjectId obj, int step_degrees, int step_ms, int unused, int duration_ms);
  bool IsRotating(ObjectId obj) const;
  /// Clockwise degrees the picture is turned by.
  double GetAngle(ObjectId obj) const;

  /// Stops the object's animation on its first frame, ready for StartFuse.
  void PrepareObject(ObjectId obj);
  /// Plays the frames from the current one, `frame_ms` each, stepping by `step` frames; after the
  /// last frame has shown `frame_ms`, the object removes itself when `remove_at_end`.
  void StartFuse(ObjectId obj, int step, bool remove_at_end, int frame_ms, int unused);
  int GetFrame(ObjectId obj) const;

  /// Whether obj's rectangle and the given one share at least one pixel.
  bool HitsRect(ObjectId obj, int left, int top, int width, int height) const;

  /// Watch `key` (classic virtual-key number); `repeat_ms` is the least time between two reports
  /// of the key while it is held.
  void WatchKey(int repeat_ms, int key);

  // --- canvas properties ------------------------------------------------------------------------
  const std::string& Tag() const;
  void SetTag(const std::string& text);
  /// One byte: a standard pointer (0 arrow, 14 hand); more bytes: a cursor file.
  const Bytes& Pointer() const;
  void SetPointer(const Bytes& bytes);
  /// Grows by one at every change of the pointer property.
  std::uint64_t PointerRevision() const;

  // --- input from the front end -----------------------------------------------------------------
  void PressLeft(int x, int y);
  void MovePointer(int x, int y);
  /// A key went down (classic virtual-key number); `repeat` when the system repeats a held key.
  void KeyDown(int key, bool repeat);

  // --- drawing ------------------------------------------------------------------------------------
  /// The visible objects in drawing order: layer, then creation order.
  std::vector<DrawItem> DrawList() const;
  /// Grows whenever anything that shows may have changed.
  std::uint64_t Revision() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
