#include "platform/canvas/meeting_list.h"

#include "platform/canvas/sprite_canvas.h"  // CANVAS_MEETING_INSET

#include <algorithm>

void MeetingList::Fill(Box& box, int x, int y, int w, int h) {
  box.l = x + CANVAS_MEETING_INSET;
  box.t = y + CANVAS_MEETING_INSET;
  box.r = x + w - 1 - CANVAS_MEETING_INSET;
  box.b = y + h - 1 - CANVAS_MEETING_INSET;
}

// Whether two boxes, each where it stood when it last joined the candidate list, lay within
// 2 * MEETING_SKIN pixels of each other.
bool MeetingList::WithinReach(const Box& a, const Box& b) {
  constexpr int reach = 2 * MEETING_SKIN;
  return b.x0 <= a.x0 + (a.r - a.l) + reach && a.x0 <= b.x0 + (b.r - b.l) + reach &&
         b.y0 <= a.y0 + (a.b - a.t) + reach && a.y0 <= b.y0 + (b.b - b.t) + reach;
}

// The new box goes in the last slot and gets its candidates at once: the boxes within reach of
// where they stood when the list was made (a whole new list is not needed).
int MeetingList::Add(ObjectId id, int x, int y, int w, int h) {
  if (w <= 2 * CANVAS_MEETING_INSET || h <= 2 * CANVAS_MEETING_INSET) return -1;
  Box b{};
  Fill(b, x, y, w, h);
  b.x0 = b.l;
  b.y0 = b.t;
  const int slot = static_cast<int>(boxes_.size());
  boxes_.push_back(b);
  owners_.push_back(id);
  slots_by_left_.push_back(slot);
  if (stale_) return slot;
  for (int k = 0; k < slot; ++k) {
    // The new object has the highest id: it comes second in its pairs.
    if (WithinReach(boxes_[static_cast<std::size_t>(k)], b))
      candidates_.push_back(Candidate{owners_[static_cast<std::size_t>(k)], id, k, slot, false});
  }
  return slot;
}

// The last slot moves into the freed one; the candidates follow.
ObjectId MeetingList::Remove(int slot) {
  const int gone = slot;
  const int last = static_cast<int>(boxes_.size()) - 1;
  boxes_[static_cast<std::size_t>(gone)] = boxes_.back();
  owners_[static_cast<std::size_t>(gone)] = owners_.back();
  boxes_.pop_back();
  owners_.pop_back();
  slots_by_left_.erase(std::find(slots_by_left_.begin(), slots_by_left_.end(), gone));
  if (gone != last) *std::find(slots_by_left_.begin(), slots_by_left_.end(), last) = gone;
  for (std::size_t i = 0; i < candidates_.size();) {
    Candidate& c = candidates_[i];
    if (c.ia == gone || c.ib == gone) {
      c = candidates_.back();
      candidates_.pop_back();
      continue;
    }
    if (c.ia == last) c.ia = gone;
    if (c.ib == last) c.ib = gone;
    ++i;
  }
  return gone != last ? owners_[static_cast<std::size_t>(gone)] : 0;
}

void MeetingList::Place(int slot, int x, int y, int w, int h) {
  Box& b = boxes_[static_cast<std::size_t>(slot)];
  Fill(b, x, y, w, h);
  NoteSkin(b);
}

void MeetingList::Clear() {
  boxes_.clear();
  owners_.clear();
  slots_by_left_.clear();
  candidates_.clear();
}

// Makes the candidate list anew: sweep and prune on x over the boxes grown by the skin on every
// side (the slots are insertion-sorted by left edge, nearly in order from the last time). Each
// candidate learns from the old list whether it overlapped at the last test.
void MeetingList::MakeCandidates() {
  overlapping_.clear();
  for (const Candidate& c : candidates_) {
    if (c.overlapping) overlapping_.push_back(MeetingPair{c.a, c.b});
  }
  std::sort(overlapping_.begin(), overlapping_.end());
  candidates_.clear();

  Box* const bx = boxes_.data();
  for (Box& b : boxes_) {
    b.x0 = b.l;
    b.y0 = b.t;
  }
  int* const sl = slots_by_left_.data();
  const int n = static_cast<int>(slots_by_left_.size());
  for (int i = 1; i < n; ++i) {
    const int moving = sl[i];
    const int l = bx[moving].l;
    int j = i;
    while (j > 0 && bx[sl[j - 1]].l > l) {
      sl[j] = sl[j - 1];
      --j;
    }
    sl[j] = moving;
  }
  constexpr int reach = 2 * MEETING_SKIN;
  const ObjectId* const owners = owners_.data();
  for (int i = 0; i < n; ++i) {
    const int sa = sl[i];
    const Box& a = bx[sa];
    for (int j = i + 1; j < n && bx[sl[j]].l <= a.r + reach; ++j) {
      const int sb = sl[j];
      const Box& b = bx[sb];
      if (b.t <= a.b + reach && a.t <= b.b + reach) {
        const ObjectId ida = owners[sa], idb = owners[sb];
        const MeetingPair p = ida < idb ? MeetingPair{ida, idb} : MeetingPair{idb, ida};
        // The flag only matters for a pair that overlaps now: one that does not gets no report
        // either way, so only those look up whether they overlapped at the last test.
        const bool overlaps_now = a.l <= b.r && b.l <= a.r && a.t <= b.b && b.t <= a.b;
        const bool was = overlaps_now && std::binary_search(overlapping_.begin(), overlapping_.end(), p);
        candidates_.push_back(ida < idb ? Candidate{ida, idb, sa, sb, was} : Candidate{idb, ida, sb, sa, was});
      }
    }
  }
  stale_ = false;
}

const std::vector<MeetingPair>& MeetingList::NewMeetings() {
  if (stale_) MakeCandidates();
  new_pairs_.clear();
  const Box* const bx = boxes_.data();
  for (Candidate& c : candidates_) {
    const Box& a = bx[c.ia];
    const Box& b = bx[c.ib];
    // Without short cuts: one hard-to-guess branch per pair instead of four.
    const bool now = (a.l <= b.r) & (b.l <= a.r) & (a.t <= b.b) & (b.t <= a.b);
    if (now == c.overlapping) continue;
    c.overlapping = now;
    if (now) new_pairs_.push_back(MeetingPair{c.a, c.b});
  }
  std::sort(new_pairs_.begin(), new_pairs_.end());
  return new_pairs_;
}
