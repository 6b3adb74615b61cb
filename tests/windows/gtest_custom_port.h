// GoogleTest's own hook for a platform's needs (gtest/internal/custom/gtest-port.h), as
// scripts/windows puts it into the GoogleTest it cross-builds for the Windows tests.
//
// mingw-w64's win32 thread variant has no std::mutex, and GoogleTest's Notification (a flag its own
// thread tests wait on) is built on one. Quobble's tests start no threads, so a flag read in a loop
// stands in for it; everything else in GoogleTest keeps its Windows locks.
#ifndef QUOBBLE_GTEST_CUSTOM_PORT_H_
#define QUOBBLE_GTEST_CUSTOM_PORT_H_

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

/// A one-way flag: Notify() sets it, WaitForNotification() returns once it is set.
class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified_.store(true, std::memory_order_release); }
  void WaitForNotification() {
    while (!notified_.load(std::memory_order_acquire)) {
    }
  }

 private:
  std::atomic<bool> notified_{false};
};

}  // namespace internal
}  // namespace testing

#endif  // QUOBBLE_GTEST_CUSTOM_PORT_H_
