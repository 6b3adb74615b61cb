#pragma once
// The canvas's meeting test: which collidable boxes begin to overlap.
//
// Each collidable object has a box (its rectangle with CANVAS_MEETING_INSET taken off every side)
// in a slot that stays put while the object lives. Only candidate pairs are tested: those whose
// boxes lay within 2 * MEETING_SKIN pixels of each other when the list was made (sweep and prune
// on x). The list is made again once any box has moved more than MEETING_SKIN pixels on either
// axis from where it stood then, so no pair outside it can overlap. A new box gets its own
// candidates at once, and a removed one takes its candidates with it.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/canvas/canvas_types.h"

/// Two objects, the lower id first.
struct MeetingPair {
  ObjectId a = 0, b = 0;
  bool operator<(const MeetingPair& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool operator==(const MeetingPair& o) const { return a == o.a && b == o.b; }
};

/// How far a box may move before the candidate list is made again, pixels. A wider skin means
/// fewer rebuilds and more candidates; with fifty mice (adults walk a pixel a step) 16 was the
/// fastest of 2, 4, 8 and 16 (bench_game).
inline constexpr int MEETING_SKIN = 16;

class MeetingList {
 public:
  /// Adds the box of object `id`, whose top-left is (x, y) and size w by h pixels; `id` is higher
  /// than every id held. Returns its slot, or -1 when the inset leaves no box.
  int Add(ObjectId id, int x, int y, int w, int h);
  /// Removes the box in `slot`; the last box moves into the freed slot. Returns the id of the
  /// object whose box moved into `slot`, 0 when none did.
  ObjectId Remove(int slot);
  /// The object of the box in `slot` now has its top-left at (x, y) and is w by h pixels.
  void Place(int slot, int x, int y, int w, int h);
  /// The box in `slot` moved by (dx, dy) whole pixels. The walk step's way of saying it.
  void Shift(int slot, int dx, int dy) {
    Box& b = boxes_[static_cast<std::size_t>(slot)];
    b.l += dx;
    b.r += dx;
    b.t += dy;
    b.b += dy;
    NoteSkin(b);
  }
  /// Forgets every box.
  void Clear();
  /// Tests the candidates: the pairs that overlap now and did not at the last test, sorted. A
  /// box added overlapping another counts as a meeting at the first test after. Valid until the
  /// next call.
  const std::vector<MeetingPair>& NewMeetings();

 private:
  struct Box {
    int l, t, r, b;  ///< inclusive pixel ranges, the inset taken off
    int x0, y0;      ///< l and t when the candidate list was made
  };
  // A pair of boxes near enough to meet before the candidate list is made again.
  struct Candidate {
    ObjectId a, b;     ///< a < b
    int ia, ib;        ///< their slots
    bool overlapping;  ///< they overlapped at the last test
  };

  static void Fill(Box& box, int x, int y, int w, int h);
  static bool WithinReach(const Box& a, const Box& b);
  // The candidate list must be made again once a box has left its skin.
  void NoteSkin(const Box& b) {
    if (std::abs(std::int64_t{b.l} - b.x0) > MEETING_SKIN || std::abs(std::int64_t{b.t} - b.y0) > MEETING_SKIN)
      stale_ = true;
  }
  void MakeCandidates();

  std::vector<Box> boxes_;
  std::vector<ObjectId> owners_;        // by slot
  std::vector<int> slots_by_left_;      // the slots, sorted by left edge as of the last candidate list
  std::vector<Candidate> candidates_;   // in no particular order: new meetings are sorted when found
  bool stale_ = true;                   // the candidate list must be made again
  std::vector<MeetingPair> overlapping_;  // scratch of MakeCandidates: pairs overlapping at the last test
  std::vector<MeetingPair> new_pairs_;
};
