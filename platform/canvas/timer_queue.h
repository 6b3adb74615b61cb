#pragma once
// The canvas's timer queue: every armed timer as an entry (due, object, kind, arm sequence) in a
// heap, the entry that fires first on top. Disarming a timer, or arming it again, leaves its old
// entry behind; only the canvas knows which entries are still current, so it says so when it
// prunes the top, and it rebuilds the queue from its objects when leftovers pile up.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/canvas/canvas_types.h"

/// An armed timer: object `id`'s timer of `kind`, due at canvas ms `due`, armed as number `seq`.
struct TimerEntry {
  std::int64_t due;
  ObjectId id;
  int kind;
  std::uint64_t seq;
};

class TimerQueue {
 public:
  /// Adds an entry.
  void Push(const TimerEntry& entry) {
    heap_.push_back(entry);
    std::push_heap(heap_.begin(), heap_.end(), FiresLater{});
  }
  /// The entry that fires first: the least (due, id, kind). The queue must not be empty.
  const TimerEntry& Top() const { return heap_.front(); }
  /// Takes the top entry off the queue and returns it. The queue must not be empty.
  TimerEntry Pop() {
    std::pop_heap(heap_.begin(), heap_.end(), FiresLater{});
    const TimerEntry entry = heap_.back();
    heap_.pop_back();
    return entry;
  }
  /// Drops entries from the top for as long as `is_current(entry)` says they are leftovers.
  template <class IsCurrent>
  void Prune(const IsCurrent& is_current) {
    while (!heap_.empty() && !is_current(heap_.front())) Pop();
  }
  /// Makes the queue anew from what `collect(std::vector<TimerEntry>&)` appends, in any order.
  template <class Collect>
  void Rebuild(const Collect& collect) {
    heap_.clear();
    collect(heap_);
    std::make_heap(heap_.begin(), heap_.end(), FiresLater{});
  }
  void Clear() { heap_.clear(); }
  bool Empty() const { return heap_.empty(); }
  /// Entries held, leftovers included.
  std::size_t Size() const { return heap_.size(); }

 private:
  // Heap order: the entry that fires first on top, by (due, id, kind).
  struct FiresLater {
    bool operator()(const TimerEntry& a, const TimerEntry& b) const {
      if (a.due != b.due) return a.due > b.due;
      if (a.id != b.id) return a.id > b.id;
      return a.kind > b.kind;
    }
  };
  std::vector<TimerEntry> heap_;
};
