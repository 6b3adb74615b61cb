// SpriteCanvas: objects, the clock, walks, rotations, animations, timed removals, meetings, input.
//
// How it stays safe under re-entrancy (handlers may create, destroy, clear, nest):
// - Objects live in `order`, a vector of owned objects sorted by id (ids only grow, so creation
//   order and id order agree). Lookup is a binary search by id. No Object* or reference is held
//   across a call that raises an event: every loop that raises events walks a list of ids and
//   looks each object up again after every event.
// - Ids are never reused, so an id left in a list after its object is gone just finds nothing.
// - Advance is not re-entrant (nested calls are ignored); its scratch lists belong to it alone.
//
// Time (all exact milliseconds on one clock):
// - Timers (rotation steps and end, animation frames and self-removal, DestroyAfter) fire at their
//   due time. Ties: by object id, then by the fixed order rotation step, rotation end, frame,
//   timed removal. A timer armed while the instant T is being processed with a due time <= T fires
//   at T + 1 (so a zero delay cannot loop forever at one instant).
// - Walks and meetings run in steps at multiples of CANVAS_STEP_MS. At such an instant the timers
//   due then fire first, then the step: queued move ends (StopMoving, empty paths, and those queued
//   by handlers since the previous step) are delivered, all walks advance one step (a walk started
//   at this very ms waits for the next step), the walks that reached their last waypoint get
//   OnMoveEnded (id order), then meetings are tested.
//   A move end queued by a handler during a step is delivered at the next step, so the result does
//   not depend on how the caller slices time into Advance calls.
// - Meetings: every step in which a collidable object moved to another whole pixel or was made,
//   every collidable pair is tested at whole pixels. A pair that overlaps now and did not at the
//   previous test is reported once, in pair order (lower id, then higher id), the lower kind
//   first. An object born overlapping another counts as a meeting at the next test. Which pairs
//   are looked at, and how, is the meeting list's business (meeting_list.h).
//
// Timers wait in a TimerQueue (timer_queue.h) ordered by (due, id, kind); a timer disarmed or armed
// again leaves its old entry behind, which is dropped when it reaches the top (or when leftovers
// pile up).
//
// Walks: the object keeps its route (the waypoints and the one walked to); the walk under way is a
// Walker, one per walking object in a dense list: the segment (start, unit vector, length), the
// distance d walked along it and the distance per step. A step adds the step's distance to d and
// works out the whole pixel from the walker (only whole pixels matter for meetings, GetLeft and
// GetTop; DrawList computes the fractional position from d). The object is read when that pixel is
// its own already, written when it changes, and looked at in full only when its segment ends. No
// allocation happens in a step once the scratch lists have grown.

#include "platform/canvas/sprite_canvas.h"

#include "platform/canvas/meeting_list.h"
#include "platform/canvas/timer_queue.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>

namespace {

struct SpriteCanvasObject;

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// Per-object timers, in the order in which timers of one object due at the same ms fire.
enum TimerKind : int { TIMER_ROTATION_STEP = 0, TIMER_ROTATION_END, TIMER_FRAME, TIMER_DESTROY, TIMER_COUNT };

struct Timer {
  std::int64_t due = kNever;  ///< kNever: not armed
  std::uint64_t seq = 0;      ///< when it was armed, for the "armed during this instant" rule
};

struct Waypoint {
  double x = 0, y = 0;
};

// Positions are kept within +-POSITION_LIMIT and sizes within 0..SIZE_LIMIT pixels, so that every
// edge (position + size) fits an int.
constexpr double POSITION_LIMIT = 1e9;
constexpr int SIZE_LIMIT = 1 << 20;

// Nearest whole pixel, halves up: floor(v + 0.5) without a library call.
int RoundPos(double v) {
  const double t = v + 0.5;
  if (t >= 0) return t < POSITION_LIMIT ? static_cast<int>(t) : static_cast<int>(POSITION_LIMIT);
  if (!(t > -POSITION_LIMIT)) return -static_cast<int>(POSITION_LIMIT);
  const int i = static_cast<int>(t);
  return i > t ? i - 1 : i;
}

double NormalizeAngle(double a) {
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360.0;
  if (r >= 360.0) r -= 360.0;
  return r;
}

// Clockwise degrees from "up" of a walk by (dx, dy); exact for the four axis directions.
double Heading(double dx, double dy) {
  if (dx == 0 && dy < 0) return 0;
  if (dy == 0 && dx > 0) return 90;
  if (dx == 0 && dy > 0) return 180;
  if (dy == 0 && dx < 0) return 270;
  return NormalizeAngle(std::atan2(dx, -dy) * 180.0 / 3.14159265358979323846);
}

// The walk under way of one object, kept densely so that a step touches little memory. The object
// keeps its route (waypoints, next_waypoint) and its position; everything else about the walk is
// here and only here.
struct Walker {
  double d;                 ///< distance walked along the current segment, pixels
  double step_px;           ///< distance walked per step, pixels
  std::int64_t first_step;  ///< index of the first step that moves it (the one after MoveAlongPath)
  SpriteCanvasObject* obj;
  bool on_segment;          ///< a segment to the object's next waypoint is under way
  double sx, sy, ux, uy;    ///< the segment's start and unit vector
  double len;               ///< the segment's length, pixels
};

// A waypoint counts as reached this close before it, pixels: exact multiples of the step then do
// not need one step more.
constexpr double WALK_TOLERANCE = 1e-9;

struct WatchedKey {
  int key = 0;
  int repeat_ms = 0;
  bool reported = false;
  std::int64_t last_ms = 0;
};

struct SpriteCanvasObject {
  ObjectId id = 0;
  int ix = 0, iy = 0;   ///< the position rounded to whole pixels (GetLeft, GetTop), always current
  double x = 0, y = 0;  ///< top-left; while walking on a segment only as of its last check
  int width = 0, height = 0;
  bool collidable = false;
  bool rotating = false;
  int box = -1;  ///< its slot in the meeting list; -1 when not collidable

  // Walk: the route; the walk under way is its Walker.
  int walk_slot = -1;  ///< index in Impl::walkers while walking, -1 otherwise

  TemplateId tmpl = -1;
  int kind = 0, layer = 0;
  bool visible = true;
  bool destroying = false;       ///< OnObjectDestroying raised, removal under way
  bool move_end_queued = false;  ///< an OnMoveEnded is owed (in pending_move_ends or arrivals)
  std::string text;
  std::vector<int> options;
  std::shared_ptr<const ObjectPicture> picture;

  std::vector<Waypoint> waypoints;
  std::size_t next_waypoint = 0;  ///< the waypoint walked to

  bool Walking() const { return walk_slot >= 0; }

  // Angle = facing + turn.
  double facing = 0;
  double turn = 0;
  int rot_step_degrees = 0;
  int rot_step_ms = 0;

  // Animation.
  int frame = 0;
  int anim_step = 1;
  int frame_ms = 0;
  bool remove_at_end = false;

  Timer timers[TIMER_COUNT];
};

}  // namespace

struct SpriteCanvas::Impl {
  using Object = SpriteCanvasObject;

  CanvasEvents* events = nullptr;
  CanvasSoundSink* sound_sink = nullptr;
  double speed_scale = CANVAS_SPEED_SCALE;  // pixels per second per speed value
  int play_once_frame_ms = CANVAS_PLAY_ONCE_FRAME_MS;
  std::deque<TemplateDesc> templates;  // deque: Template() pointers stay valid as templates are added

  std::vector<std::unique_ptr<Object>> order;  // sorted by id = creation order
  mutable std::size_t find_hint = 0;           // index in `order` of the last object looked up
  ObjectId next_id = 1;
  std::int64_t now = 0;
  std::uint64_t seq = 1;  // arm sequence for timers
  std::uint64_t revision = 1;
  std::uint64_t picture_serial = 1;
  bool in_advance = false;
  bool meeting_dirty = false;         // a collidable object was made or moved to another pixel
  std::vector<Walker> walkers;        // one per walking object, in no particular order
  // Every armed timer, and leftovers of disarmed ones. An entry is current while its object
  // exists and that object's timer of its kind still carries the same arm sequence (IsCurrent);
  // leftovers are dropped when they come to the top, and the queue is rebuilt when they pile up
  // (see Arm).
  mutable TimerQueue timer_queue;
  std::vector<TimerEntry> deferred_timers;  // scratch of FireTimers

  std::vector<ObjectId> pending_move_ends;  // queued outside a step's own arrivals; may hold stale ids

  // One box per collidable object, in a slot (Object::box) that stays put while the object lives;
  // PixelMoved keeps the boxes current, AddBox and RemoveBox the set.
  MeetingList meetings;

  // Scratch lists of Advance (never touched by anything a handler can call).
  std::vector<ObjectId> delivering;
  std::vector<ObjectId> arrivals;
  std::vector<MeetingPair> new_pairs;

  std::string tag;
  Bytes pointer{0};
  std::uint64_t pointer_revision = 0;
  std::vector<WatchedKey> watched_keys;

  // --- lookup -----------------------------------------------------------------------------------
  std::size_t IndexOf(ObjectId id) const {
    const auto it = std::lower_bound(order.begin(), order.end(), id,
                                     [](const std::unique_ptr<Object>& o, ObjectId v) { return o->id < v; });
    if (it == order.end() || (*it)->id != id) return order.size();
    return static_cast<std::size_t>(it - order.begin());
  }
  Object* Find(ObjectId id) const {
    if (id == 0) return nullptr;
    // The game mostly walks the objects in order (ObjectAt(i), then GetKind of it) or asks twice
    // about one object: the place of the last lookup is tried before the search. A stale hint just
    // misses, since it is checked by id.
    if (find_hint < order.size() && order[find_hint]->id == id) return order[find_hint].get();
    const std::size_t i = IndexOf(id);
    if (i >= order.size()) return nullptr;
    find_hint = i;
    return order[i].get();
  }

  void Arm(Object& o, int kind, std::int64_t due) {
    o.timers[kind] = Timer{due, seq};
    if (timer_queue.Size() >= 2 * TIMER_COUNT * order.size() + 64) RebuildTimerQueue();
    timer_queue.Push(TimerEntry{due, o.id, kind, seq});
    ++seq;
  }
  static void Disarm(Object& o, int kind) { o.timers[kind] = Timer{}; }
  bool IsCurrent(const TimerEntry& e) const {
    const Object* o = Find(e.id);
    return o != nullptr && o->timers[e.kind].seq == e.seq && o->timers[e.kind].due == e.due;
  }
  // Drops the leftovers: the queue holds exactly the armed timers again. Long delays that are
  // armed again and again (a rest replaced before its far-off turn step) would otherwise pile up.
  void RebuildTimerQueue() {
    timer_queue.Rebuild([this](std::vector<TimerEntry>& entries) {
      for (const auto& up : order) {
        for (int k = 0; k < TIMER_COUNT; ++k) {
          const Timer& t = up->timers[k];
          if (t.due != kNever) entries.push_back(TimerEntry{t.due, up->id, k, t.seq});
        }
      }
    });
  }
  // Drops leftovers from the top of the queue.
  void PruneTimerQueue() const {
    timer_queue.Prune([this](const TimerEntry& e) { return IsCurrent(e); });
  }
  static void SetPosition(Object& o, double x, double y) {
    o.x = x;
    o.y = y;
    o.ix = RoundPos(x);
    o.iy = RoundPos(y);
  }
  // Sets the position and notes whether a collidable object moved to another pixel.
  void MoveTo(Object& o, double x, double y) {
    const int ix = o.ix, iy = o.iy;
    SetPosition(o, x, y);
    if (o.collidable && (o.ix != ix || o.iy != iy)) PixelMoved(o);
  }
  // A collidable object stands on another whole pixel: its box follows, and the candidate list is
  // made again once it has left its skin.
  void PixelMoved(const Object& o) {
    meeting_dirty = true;
    if (o.box >= 0) meetings.Place(o.box, o.ix, o.iy, o.width, o.height);
  }
  // The same for a walker's box, shifted by whole pixels.
  void BoxMoved(int slot, int dx, int dy) {
    meeting_dirty = true;
    meetings.Shift(slot, dx, dy);
  }

  // The walk under way of a walking object.
  const Walker& WalkerOf(const Object& o) const { return walkers[static_cast<std::size_t>(o.walk_slot)]; }

  // The exact position now (a walker on a segment is between checks).
  double CurrentX(const Object& o) const {
    if (!o.Walking()) return o.x;
    const Walker& w = WalkerOf(o);
    return w.on_segment ? w.sx + w.ux * w.d : o.x;
  }
  double CurrentY(const Object& o) const {
    if (!o.Walking()) return o.y;
    const Walker& w = WalkerOf(o);
    return w.on_segment ? w.sy + w.uy * w.d : o.y;
  }

  // Starts walking o.waypoints from where the object stands, `step_px` pixels a step, at the first
  // step after now. The object walks nowhere yet (EndWalk came first), so o.x and o.y are current.
  void StartWalk(Object& o, double step_px) {
    o.next_waypoint = 0;
    Walker w{};
    w.step_px = step_px;
    w.first_step = now / CANVAS_STEP_MS + 1;
    w.obj = &o;
    w.on_segment = false;  // its first step begins the segment
    o.walk_slot = static_cast<int>(walkers.size());
    walkers.push_back(w);
  }
  // Ends a walk where the object stands, and forgets its route.
  void EndWalk(Object& o) {
    if (o.Walking()) {
      MoveTo(o, CurrentX(o), CurrentY(o));
      const std::size_t i = static_cast<std::size_t>(o.walk_slot);
      walkers[i] = walkers.back();
      walkers[i].obj->walk_slot = static_cast<int>(i);
      walkers.pop_back();
      o.walk_slot = -1;
    }
    o.waypoints.clear();
    o.next_waypoint = 0;
  }

  void QueueMoveEnd(Object& o) {
    if (o.move_end_queued) return;
    o.move_end_queued = true;
    pending_move_ends.push_back(o.id);
  }

  int FrameCount(const Object& o) const {
    if (o.tmpl < 0 || o.tmpl >= static_cast<int>(templates.size())) return 1;
    return std::max(1, templates[static_cast<std::size_t>(o.tmpl)].frame_count);
  }

  // Removes the object without an event (it may already be gone).
  void Remove(ObjectId id) {
    const std::size_t i = IndexOf(id);
    if (i >= order.size()) return;
    EndWalk(*order[i]);
    RemoveBox(*order[i]);
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
    ++revision;
  }

  void Clear() {
    // No event is raised here, so nothing can make objects while the canvas is cleared; the loop
    // is only a guard in case an object's destruction ever calls out.
    meetings.Clear();
    while (!order.empty()) {
      std::vector<std::unique_ptr<Object>> gone;
      gone.swap(order);
    }
    walkers.clear();
    timer_queue.Clear();
    pending_move_ends.clear();
    meeting_dirty = false;
    ++revision;
  }

  void Destroy(ObjectId id) {
    Object* o = Find(id);
    if (o == nullptr || o->destroying) return;
    o->destroying = true;
    for (int k = 0; k < TIMER_COUNT; ++k) Disarm(*o, k);
    if (events != nullptr) events->OnObjectDestroying(id);
    Remove(id);  // nothing if the handler cleared the canvas meanwhile
  }

  // --- the clock --------------------------------------------------------------------------------
  static std::int64_t NextBoundary(std::int64_t t) {
    const std::int64_t q = t >= 0 ? t / CANVAS_STEP_MS : (t - CANVAS_STEP_MS + 1) / CANVAS_STEP_MS;
    return (q + 1) * CANVAS_STEP_MS;
  }

  // Earliest armed timer, kNever if none.
  std::int64_t EarliestTimer() const {
    PruneTimerQueue();
    return timer_queue.Empty() ? kNever : timer_queue.Top().due;
  }
  bool NeedsSteps() const { return !walkers.empty() || meeting_dirty || !pending_move_ends.empty(); }

  // The next instant to process after `now`, kNever if none.
  std::int64_t NextInstant(std::int64_t earliest) const {
    std::int64_t next = earliest == kNever ? kNever : std::max(earliest, now + 1);
    if (NeedsSteps()) next = std::min(next, NextBoundary(now));
    return next;
  }

  std::int64_t NextWake() const {
    const std::int64_t next = NextInstant(EarliestTimer());
    return next == kNever ? -1 : next;
  }

  void Advance(std::int64_t to) {
    if (in_advance || to <= now) return;
    struct Guard {
      bool& flag;
      explicit Guard(bool& f) : flag(f) { flag = true; }
      ~Guard() { flag = false; }
    } guard(in_advance);
    for (;;) {
      const std::int64_t earliest = EarliestTimer();
      const std::int64_t next = NextInstant(earliest);
      if (next > to) break;
      now = next;
      const std::uint64_t limit = seq;
      if (earliest <= now) FireTimers(limit);
      if (now % CANVAS_STEP_MS == 0) Step();
    }
    now = to;
  }

  // Fires every timer due by `now` that was armed before this instant, in (due, id, kind) order.
  // Those armed during this instant wait aside and go back into the queue for the next one.
  void FireTimers(std::uint64_t limit) {
    deferred_timers.clear();
    for (;;) {
      PruneTimerQueue();
      if (timer_queue.Empty() || timer_queue.Top().due > now) break;
      const TimerEntry e = timer_queue.Pop();
      if (e.seq >= limit) {
        deferred_timers.push_back(e);
        continue;
      }
      Fire(e.id, e.kind);
    }
    for (const TimerEntry& e : deferred_timers) timer_queue.Push(e);
  }

  void Fire(ObjectId id, int kind) {
    Object* o = Find(id);
    if (o == nullptr) return;
    const std::int64_t due = o->timers[kind].due;
    Disarm(*o, kind);
    switch (kind) {
      case TIMER_ROTATION_STEP:
        o->turn += o->rot_step_degrees;
        ++revision;
        Arm(*o, TIMER_ROTATION_STEP, due + o->rot_step_ms);
        break;
      case TIMER_ROTATION_END:
        o->rotating = false;
        Disarm(*o, TIMER_ROTATION_STEP);
        if (events != nullptr) events->OnRotationEnded(id);
        break;
      case TIMER_FRAME: {
        const int last = FrameCount(*o) - 1;
        const int next = o->frame + o->anim_step;
        if (next < 0 || next > last) {
          if (o->remove_at_end) Destroy(id);
        } else {
          o->frame = next;
          ++revision;
          Arm(*o, TIMER_FRAME, due + o->frame_ms);
        }
        break;
      }
      case TIMER_DESTROY:
        Destroy(id);
        break;
      default:
        break;
    }
  }

  void DeliverMoveEnds(std::vector<ObjectId>& ids) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const ObjectId id = ids[i];
      Object* o = Find(id);
      if (o == nullptr || !o->move_end_queued) continue;
      o->move_end_queued = false;
      if (events != nullptr) events->OnMoveEnded(id);
    }
    ids.clear();
  }

  // Passes the waypoints where the object stands (o.x, o.y): a path may repeat a point, or begin
  // where the object is. Whether a waypoint is left to walk to.
  static bool SkipWaypointsHere(Object& o) {
    const std::size_t n = o.waypoints.size();
    while (o.next_waypoint < n && o.waypoints[o.next_waypoint].x == o.x &&
           o.waypoints[o.next_waypoint].y == o.y) {
      ++o.next_waypoint;
    }
    return o.next_waypoint < n;
  }

  // Begins the segment from where the object stands (o.x, o.y) to the next waypoint elsewhere;
  // false when none is left. The object faces the way it walks.
  bool BeginSegment(Object& o, Walker& w) {
    if (!SkipWaypointsHere(o)) return false;
    const Waypoint wp = o.waypoints[o.next_waypoint];
    const double dx = wp.x - o.x, dy = wp.y - o.y;
    w.len = std::sqrt(dx * dx + dy * dy);
    w.sx = o.x;
    w.sy = o.y;
    w.ux = dx / w.len;
    w.uy = dy / w.len;
    w.on_segment = true;
    o.facing = Heading(dx, dy);
    if (!o.rotating) o.turn = 0;
    ++revision;
    return true;
  }

  // One step of a walker whose segment ends in this step or has not begun; true when the last
  // waypoint was reached.
  // Leftover distance at a waypoint carries on to the next segment within the step (a waypoint
  // reached exactly ends the step there: the next segment, and the new facing, begin at the next).
  bool WalkChecked(Object& o, Walker& w) {
    double d = w.d + w.step_px;
    if (!w.on_segment) {
      if (!BeginSegment(o, w)) return true;
      d = w.step_px;
    }
    while (d >= w.len - WALK_TOLERANCE) {
      double leftover = d - w.len;
      if (leftover < WALK_TOLERANCE) leftover = 0;
      const Waypoint wp = o.waypoints[o.next_waypoint];
      ++o.next_waypoint;
      w.on_segment = false;
      MoveTo(o, wp.x, wp.y);
      if (leftover == 0) {
        w.d = 0;
        return !SkipWaypointsHere(o);
      }
      if (!BeginSegment(o, w)) return true;
      d = leftover;
    }
    // Along the segment. Only the axes it moves on change (x == sx exactly when ux == 0).
    w.d = d;
    const int ix = o.ix, iy = o.iy;
    if (w.ux != 0) {
      o.x = w.sx + w.ux * d;
      o.ix = RoundPos(o.x);
    }
    if (w.uy != 0) {
      o.y = w.sy + w.uy * d;
      o.iy = RoundPos(o.y);
    }
    if (o.collidable && (o.ix != ix || o.iy != iy)) PixelMoved(o);
    return false;
  }

  void Step() {
    // Move ends queued since the previous step.
    if (!pending_move_ends.empty()) {
      delivering.clear();
      delivering.swap(pending_move_ends);
      std::sort(delivering.begin(), delivering.end());
      DeliverMoveEnds(delivering);
    }
    // Walks. No event is raised in this loop, so holding slots and objects is safe.
    const std::int64_t k = now / CANVAS_STEP_MS;
    arrivals.clear();
    if (!walkers.empty()) {
      ++revision;
      std::size_t i = 0;
      for (;;) {
        // The common case first, in a tight loop: on along the segment, from the walker and the
        // object's pixel alone (the same sums as WalkChecked, so the same pixels). When the axis is
        // not walked, sx + 0 * d is sx exactly, whose pixel the object already has.
        Walker* const ws = walkers.data();
        const std::size_t n = walkers.size();
        for (; i < n; ++i) {
          Walker& w = ws[i];
          if (k < w.first_step) continue;
          const double d = w.d + w.step_px;
          if (!(w.on_segment && d < w.len - WALK_TOLERANCE)) break;
          w.d = d;
          const int ix = RoundPos(w.sx + w.ux * d);
          const int iy = RoundPos(w.sy + w.uy * d);
          Object& o = *w.obj;
          if (ix == o.ix && iy == o.iy) continue;
          if (o.box >= 0) BoxMoved(o.box, ix - o.ix, iy - o.iy);
          o.ix = ix;  // o.x and o.y wait for the segment's end: CurrentX and CurrentY use d meanwhile
          o.iy = iy;
        }
        if (i >= n) break;
        Object& o = *ws[i].obj;
        if (!WalkChecked(o, ws[i])) {
          ++i;
          continue;
        }
        EndWalk(o);  // the last slot moves into i: it is visited next
        if (!o.move_end_queued) {
          o.move_end_queued = true;
          arrivals.push_back(o.id);
        }
      }
      std::sort(arrivals.begin(), arrivals.end());
    }
    DeliverMoveEnds(arrivals);
    if (meeting_dirty) TestMeetings();
  }

  // A new collidable object gets a box.
  void AddBox(Object& o) {
    if (o.collidable) o.box = meetings.Add(o.id, o.ix, o.iy, o.width, o.height);
  }
  // The box of an object that goes; the box that takes its slot tells its object.
  void RemoveBox(Object& o) {
    if (o.box < 0) return;
    const int gone = o.box;
    o.box = -1;
    const ObjectId moved_id = meetings.Remove(gone);
    Object* const moved = Find(moved_id);
    if (moved == nullptr) return;
    moved->box = gone;
  }

  // The pairs that overlap now and did not at the last test, reported in pair order.
  void TestMeetings() {
    meeting_dirty = false;
    new_pairs = meetings.NewMeetings();
    // Events last: from here on handlers may change anything, so every pair is looked up again.
    for (std::size_t i = 0; i < new_pairs.size(); ++i) {
      const MeetingPair p = new_pairs[i];
      const Object* a = Find(p.a);
      const Object* b = Find(p.b);
      if (a == nullptr || b == nullptr) continue;
      const bool a_first = a->kind <= b->kind;  // a has the lower id, so it wins a tie
      if (events != nullptr) events->OnCollision(a_first ? p.a : p.b, 0, 0, a_first ? p.b : p.a);
    }
  }
};

SpriteCanvas::SpriteCanvas() : impl_(std::make_unique<Impl>()) {}
SpriteCanvas::~SpriteCanvas() = default;

void SpriteCanvas::SetEvents(CanvasEvents* events) { impl_->events = events; }
void SpriteCanvas::SetSoundSink(CanvasSoundSink* sink) { impl_->sound_sink = sink; }

void SpriteCanvas::SetSpeedScale(double pixels_per_second) { impl_->speed_scale = pixels_per_second; }
double SpriteCanvas::SpeedScale() const { return impl_->speed_scale; }
void SpriteCanvas::SetPlayOnceFrameMs(int frame_ms) { impl_->play_once_frame_ms = std::max(1, frame_ms); }
int SpriteCanvas::PlayOnceFrameMs() const { return impl_->play_once_frame_ms; }

TemplateId SpriteCanvas::AddTemplate(TemplateDesc desc) {
  impl_->templates.push_back(std::move(desc));
  return static_cast<TemplateId>(impl_->templates.size() - 1);
}
int SpriteCanvas::TemplateCount() const { return static_cast<int>(impl_->templates.size()); }
const TemplateDesc* SpriteCanvas::Template(TemplateId tmpl) const {
  if (tmpl < 0 || tmpl >= TemplateCount()) return nullptr;
  return &impl_->templates[static_cast<std::size_t>(tmpl)];
}
TemplateDesc* SpriteCanvas::MutableTemplate(TemplateId tmpl) {
  if (tmpl < 0 || tmpl >= TemplateCount()) return nullptr;
  return &impl_->templates[static_cast<std::size_t>(tmpl)];
}

std::int64_t SpriteCanvas::NowMs() const { return impl_->now; }
void SpriteCanvas::Advance(std::int64_t to_ms) { impl_->Advance(to_ms); }
std::int64_t SpriteCanvas::NextWakeMs() const { return impl_->NextWake(); }

ObjectId SpriteCanvas::CreateObject(TemplateId tmpl, int left, int top, bool visible) {
  const TemplateDesc* t = Template(tmpl);
  if (t == nullptr) return 0;
  auto o = std::make_unique<SpriteCanvasObject>();
  o->id = impl_->next_id++;
  o->tmpl = tmpl;
  o->kind = t->kind;
  o->width = std::clamp(t->width, 0, SIZE_LIMIT);
  o->height = std::clamp(t->height, 0, SIZE_LIMIT);
  o->layer = t->layer;
  o->collidable = t->collidable;
  o->visible = visible;
  Impl::SetPosition(*o, left, top);
  if (t->play_once) {
    o->anim_step = 1;
    o->frame_ms = impl_->play_once_frame_ms;
    o->remove_at_end = true;
    impl_->Arm(*o, TIMER_FRAME, impl_->now + o->frame_ms);
  }
  const ObjectId id = o->id;
  if (o->collidable) impl_->meeting_dirty = true;
  SpriteCanvasObject& made = *o;
  impl_->order.push_back(std::move(o));
  impl_->AddBox(made);
  ++impl_->revision;
  if (!t->sound.empty() && impl_->sound_sink != nullptr) impl_->sound_sink->PlayTemplateSound(tmpl);
  return id;
}

void SpriteCanvas::DestroyObject(ObjectId obj) { impl_->Destroy(obj); }

void SpriteCanvas::DestroyAfter(ObjectId obj, int ms) {
  Impl::Object* o = impl_->Find(obj);
  if (o == nullptr || o->destroying) return;
  impl_->Arm(*o, TIMER_DESTROY, impl_->now + std::max(0, ms));
}

void SpriteCanvas::DestroyAllObjects() { impl_->Clear(); }

int SpriteCanvas::ObjectCount() const { return static_cast<int>(impl_->order.size()); }
ObjectId SpriteCanvas::ObjectAt(int i) const {
  if (i < 0 || i >= ObjectCount()) return 0;
  impl_->find_hint = static_cast<std::size_t>(i);
  return impl_->order[static_cast<std::size_t>(i)]->id;
}
bool SpriteCanvas::ObjectExists(ObjectId obj) const { return impl_->Find(obj) != nullptr; }
int SpriteCanvas::CountOfKind(int kind) const {
  int n = 0;
  for (const auto& up : impl_->order) n += up->kind == kind ? 1 : 0;
  return n;
}

int SpriteCanvas::GetKind(ObjectId obj) const {
  const auto* o = impl_->Find(obj);
  return o != nullptr ? o->kind : 0;
}
int SpriteCanvas::GetLeft(ObjectId obj) const {
  const auto* o = impl_->Find(obj);
  return o != nullptr ? o->ix : 0;
}
int SpriteCanvas::GetTop(ObjectId obj) const {
  const auto* o = impl_->Find(obj);
  return o != nullptr ? o->iy : 0;
}
int SpriteCanvas::GetWidth(ObjectId obj) const {
  const auto* o = impl_->Find(obj);
  return o != nullptr ? o->width : 0;
}
int SpriteCanvas::GetHeight(ObjectId obj) const {
  const auto* o = impl_->Find(obj);
  return o != nullptr ? o->height : 0;
}
TemplateId SpriteCanvas::GetTemplate(ObjectId obj) const {
  const auto* o = impl_->Find(obj);
  return o != nullptr ? o->tmpl : -1;
}

void SpriteCanvas::SetObjectText(ObjectId obj, const std::string& text) {
  if (auto* o = impl_->Find(obj)) o->text = text;
}
std::string SpriteCanvas::GetObjectText(ObjectId obj) const {
  const auto* o = impl_->Find(obj);
  return o != nullptr ? o->text : std::string();
}

void SpriteCanvas::SetPicture(ObjectId obj, const Bytes& bytes, Rgb transparent) {
  auto* o = impl_->Find(obj);
  if (o == nullptr) return;
  auto picture = std::make_shared<ObjectPicture>();
  picture->bytes = bytes;
  picture->transparent = transparent;
  picture->serial = impl_->picture_serial++;
  o->picture = std::move(picture);
  ++impl_->revision;
}

void SpriteCanvas::SetLayer(ObjectId obj, int layer) {
  auto* o = impl_->Find(obj);
  if (o == nullptr || o->layer == layer) return;
  o->layer = layer;
  ++impl_->revision;
}
int SpriteCanvas::GetLayer(ObjectId obj) const {
  const auto* o = impl_->Find(obj);
  return o != nullptr ? o->layer : 0;
}
void SpriteCanvas::SetVisible(ObjectId obj, bool visible) {
  auto* o = impl_->Find(obj);
  if (o == nullptr || o->visible == visible) return;
  o->visible = visible;
  ++impl_->revision;
}
bool SpriteCanvas::IsVisible(ObjectId obj) const {
  const auto* o = impl_->Find(obj);
  return o != nullptr && o->visible;
}
void SpriteCanvas::SetObjectOption(ObjectId obj, int option) {
  auto* o = impl_->Find(obj);
  if (o == nullptr) return;
  if (std::find(o->options.begin(), o->options.end(), option) == o->options.end())
    o->options.push_back(option);
}
bool SpriteCanvas::HasObjectOption(ObjectId obj, int option) const {
  const auto* o = impl_->Find(obj);
  return o != nullptr && std::find(o->options.begin(), o->options.end(), option) != o->options.end();
}

void SpriteCanvas::MoveAlongPath(ObjectId obj, int /*mode*/, int speed, int /*a*/, int /*b*/, bool /*c*/,
                                 int /*d*/, bool /*e*/, const std::vector<std::int32_t>& path) {
  auto* o = impl_->Find(obj);
  if (o == nullptr) return;
  // Offsets are taken from the position the caller sees (GetLeft, GetTop), so a path planned from
  // them lands on whole pixels even when a walk was stopped between two.
  const double base_x = o->ix, base_y = o->iy;
  impl_->EndWalk(*o);  // a walk under way ends where it is, without an event
  for (std::size_t i = 0; i + 2 < path.size(); i += 3) {
    o->waypoints.push_back(Waypoint{base_x + path[i + 1], base_y + path[i + 2]});
  }
  if (o->waypoints.empty() || speed <= 0) {
    // Nothing to walk (or no speed to walk it at): the move ends at the next step, in place.
    o->waypoints.clear();
    impl_->QueueMoveEnd(*o);
    return;
  }
  impl_->StartWalk(*o, speed * impl_->speed_scale * CANVAS_STEP_MS / 1000.0);
}

void SpriteCanvas::StopMoving(ObjectId obj) {
  auto* o = impl_->Find(obj);
  if (o == nullptr) return;
  impl_->EndWalk(*o);
  impl_->QueueMoveEnd(*o);
}
bool SpriteCanvas::IsMoving(ObjectId obj) const {
  const auto* o = impl_->Find(obj);
  return o != nullptr && o->Walking();
}

void SpriteCanvas::StartRotation(ObjectId obj, int step_degrees, int step_ms, int /*unused*/,
                                 int duration_ms) {
  auto* o = impl_->Find(obj);
  if (o == nullptr || o->destroying) return;
  o->rotating = true;
  o->rot_step_degrees = step_degrees;
  o->rot_step_ms = step_ms;
  impl_->Disarm(*o, TIMER_ROTATION_STEP);
  if (step_ms > 0 && step_degrees != 0) impl_->Arm(*o, TIMER_ROTATION_STEP, impl_->now + step_ms);
  impl_->Arm(*o, TIMER_ROTATION_END, impl_->now + std::max(0, duration_ms));
}
bool SpriteCanvas::IsRotating(ObjectId obj) const {
  const auto* o = impl_->Find(obj);
  return o != nullptr && o->rotating;
}
double SpriteCanvas::GetAngle(ObjectId obj) const {
  const auto* o = impl_->Find(obj);
  return o != nullptr ? NormalizeAngle(o->facing + o->turn) : 0.0;
}

void SpriteCanvas::PrepareObject(ObjectId obj) {
  auto* o = impl_->Find(obj);
  if (o == nullptr) return;
  impl_->Disarm(*o, TIMER_FRAME);
  o->frame = 0;
  ++impl_->revision;
}

void SpriteCanvas::StartFuse(ObjectId obj, int step, bool remove_at_end, int frame_ms, int /*unused*/) {
  auto* o = impl_->Find(obj);
  if (o == nullptr || o->destroying) return;
  o->anim_step = step == 0 ? 1 : step;
  o->remove_at_end = remove_at_end;
  o->frame_ms = std::max(1, frame_ms);
  impl_->Arm(*o, TIMER_FRAME, impl_->now + o->frame_ms);
}
int SpriteCanvas::GetFrame(ObjectId obj) const {
  const auto* o = impl_->Find(obj);
  return o != nullptr ? o->frame : 0;
}

bool SpriteCanvas::HitsRect(ObjectId obj, int left, int top, int width, int height) const {
  const auto* o = impl_->Find(obj);
  if (o == nullptr || width <= 0 || height <= 0 || o->width <= 0 || o->height <= 0) return false;
  const std::int64_t ol = o->ix, ot = o->iy;
  const std::int64_t or_ = ol + o->width - 1, ob = ot + o->height - 1;
  const std::int64_t r = std::int64_t{left} + width - 1, b = std::int64_t{top} + height - 1;
  return ol <= r && left <= or_ && ot <= b && top <= ob;
}

void SpriteCanvas::WatchKey(int repeat_ms, int key) {
  for (WatchedKey& w : impl_->watched_keys) {
    if (w.key == key) {
      w.repeat_ms = repeat_ms;
      return;
    }
  }
  impl_->watched_keys.push_back(WatchedKey{key, repeat_ms, false, 0});
}

const std::string& SpriteCanvas::Tag() const { return impl_->tag; }
void SpriteCanvas::SetTag(const std::string& text) { impl_->tag = text; }
const Bytes& SpriteCanvas::Pointer() const { return impl_->pointer; }
void SpriteCanvas::SetPointer(const Bytes& bytes) {
  if (bytes == impl_->pointer) return;
  impl_->pointer = bytes;
  ++impl_->pointer_revision;
}
std::uint64_t SpriteCanvas::PointerRevision() const { return impl_->pointer_revision; }

void SpriteCanvas::PressLeft(int x, int y) {
  // The topmost object under the point that takes presses: highest layer, newest on a tie.
  ObjectId hit = 0;
  int hit_layer = 0;
  for (const auto& up : impl_->order) {
    const SpriteCanvasObject& o = *up;
    if (!o.visible || std::find(o.options.begin(), o.options.end(), CANVAS_OPTION_NO_PRESS) != o.options.end()) continue;
    const int l = o.ix, t = o.iy;
    if (x < l || y < t || x >= l + o.width || y >= t + o.height) continue;
    if (hit == 0 || o.layer >= hit_layer) {
      hit = o.id;
      hit_layer = o.layer;
    }
  }
  if (impl_->events == nullptr) return;
  impl_->events->OnCanvasLeftDown(x, y, 0);
  if (hit != 0 && impl_->events != nullptr && ObjectExists(hit)) impl_->events->OnObjectLeftDown(hit);
}

void SpriteCanvas::MovePointer(int x, int y) {
  if (impl_->events != nullptr) impl_->events->OnPointerMoved(x, y, 0);
}

void SpriteCanvas::KeyDown(int key, bool repeat) {
  for (WatchedKey& w : impl_->watched_keys) {
    if (w.key != key) continue;
    if (repeat && w.reported && impl_->now - w.last_ms < w.repeat_ms) return;
    w.reported = true;
    w.last_ms = impl_->now;
    if (impl_->events != nullptr) impl_->events->OnWatchedKey(key, 0);
    return;
  }
}

std::vector<DrawItem> SpriteCanvas::DrawList() const {
  std::vector<DrawItem> items;
  items.reserve(impl_->order.size());
  for (const auto& up : impl_->order) {
    const SpriteCanvasObject& o = *up;
    if (!o.visible) continue;
    DrawItem d;
    d.id = o.id;
    d.tmpl = o.tmpl;
    d.picture = o.picture.get();
    d.frame = o.frame;
    d.x = impl_->CurrentX(o);
    d.y = impl_->CurrentY(o);
    d.width = o.width;
    d.height = o.height;
    d.angle = NormalizeAngle(o.facing + o.turn);
    d.layer = o.layer;
    items.push_back(d);
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.layer < b.layer; });
  return items;
}

std::uint64_t SpriteCanvas::Revision() const { return impl_->revision; }
