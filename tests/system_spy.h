#pragma once
// A System that passes every call on to the headless one and writes down, for the calls whose
// order matters, what the game looked like at that moment (the canvas tag, the object count).

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <span>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/system/platform.h"
#include "platform/system/properties.h"

class SystemSpy final : public System {
 public:
  struct Call {
    std::string what;  ///< "stop", "play", "message", "begin", "end", "random"
    std::string tag;   ///< the canvas tag at the call
    int objects = 0;   ///< canvas objects at the call
    const std::uint8_t* wav = nullptr;
    bool flag = false;
    int lo = 0, hi = 0;
  };

  SystemSpy(HeadlessSystem& inner, SpriteCanvas& canvas) : inner_(inner), canvas_(canvas) {
    InstallPlatform(&canvas_, this);
  }
  ~SystemSpy() override { InstallPlatform(&canvas_, &inner_); }
  SystemSpy(const SystemSpy&) = delete;
  SystemSpy& operator=(const SystemSpy&) = delete;

  const std::vector<Call>& Calls() const { return calls_; }
  /// The next draws of RandomInt(lo, hi), for exactly that range, answer `values` in order; draws
  /// of other ranges are left to the headless generator. Every draw is still recorded by it.
  void Answer(int lo, int hi, const std::vector<int>& values) {
    std::deque<int>& queue = answers_[{lo, hi}];
    queue.insert(queue.end(), values.begin(), values.end());
  }
  void ClearAnswers() { answers_.clear(); }
  /// Answers not yet given.
  std::size_t AnswersLeft() const {
    std::size_t n = 0;
    for (const auto& [range, queue] : answers_) n += queue.size();
    return n;
  }
  /// Runs at every BeginBusy, after it is written down: a test may look at the game then.
  std::function<void()> on_begin_busy;
  /// Runs at every RandomInt, before the value is drawn.
  std::function<void(int lo, int hi)> on_random;

  void SeedRandom() override { inner_.SeedRandom(); }
  int RandomInt(int lo, int hi) override {
    Call& c = Note("random");
    c.lo = lo;
    c.hi = hi;
    if (on_random) on_random(lo, hi);
    const int drawn = inner_.RandomInt(lo, hi);
    const auto it = answers_.find({lo, hi});
    if (it == answers_.end() || it->second.empty()) return drawn;
    const int answer = it->second.front();
    it->second.pop_front();
    return answer;
  }
  std::int32_t UptimeMs() override { return inner_.UptimeMs(); }
  void PlaySound(std::span<const std::uint8_t> wav, bool flag) override {
    Call& c = Note("play");
    c.wav = wav.data();
    c.flag = flag;
    inner_.PlaySound(wav, flag);
  }
  void StopSound() override {
    Note("stop");
    inner_.StopSound();
  }
  void ShowMessage(const std::string& text, int icon, const std::string& title) override {
    Note("message");
    inner_.ShowMessage(text, icon, title);
  }
  void BeginBusy() override {
    Note("begin");
    inner_.BeginBusy();
    if (on_begin_busy) on_begin_busy();
  }
  void EndBusy() override {
    Note("end");
    inner_.EndBusy();
  }
  int ClientWidth() override { return inner_.ClientWidth(); }
  int ClientHeight() override { return inner_.ClientHeight(); }
  int OuterWidth() override { return inner_.OuterWidth(); }
  int OuterHeight() override { return inner_.OuterHeight(); }
  void SetOuterWidth(int width) override { inner_.SetOuterWidth(width); }
  void SetOuterHeight(int height) override { inner_.SetOuterHeight(height); }

 private:
  Call& Note(const char* what) {
    Call c;
    c.what = what;
    c.tag = canvas_.Tag();
    c.objects = canvas_.ObjectCount();
    calls_.push_back(c);
    return calls_.back();
  }

  HeadlessSystem& inner_;
  SpriteCanvas& canvas_;
  std::vector<Call> calls_;
  std::map<std::pair<int, int>, std::deque<int>> answers_;
};
