/*
 * Turns keys, controller buttons and stick positions into the few actions the front end knows, and
 * times the repeat of a held direction. Key and button meanings are stateless lookups. PadPoller
 * compares each reading with the last one and passes the axes to PadStick, so polled input becomes
 * button-down and button-up events. NavRepeat keeps one held action and its next due time, which
 * Due advances and WaitMs only reads.
 */
#include "platform/loop/pad_input.h"

#include "platform/system/virtual_keys.h"

namespace {

struct KeyAction {
  int key;
  NavAction action;
};

// Letters are reached by their distance from A, which works because virtual-key letters run in
// alphabetical order: 'W' - 'A' is 22.
constexpr KeyAction NAV_KEYS[] = {
    {VKEY_UP, NavAction::UP},         {VKEY_A + ('W' - 'A'), NavAction::UP},
    {VKEY_DOWN, NavAction::DOWN},     {VKEY_A + ('S' - 'A'), NavAction::DOWN},
    {VKEY_LEFT, NavAction::LEFT},     {VKEY_A, NavAction::LEFT},
    {VKEY_RIGHT, NavAction::RIGHT},   {VKEY_A + ('D' - 'A'), NavAction::RIGHT},
    {VKEY_TAB, NavAction::NEXT},      {VKEY_RETURN, NavAction::CHOOSE},
    {VKEY_SPACE, NavAction::CHOOSE},
};

}  // namespace

NavAction NavActionOfKey(int key, bool shift) {
  for (const KeyAction& row : NAV_KEYS) {
    if (row.key != key) continue;
    return row.action == NavAction::NEXT && shift ? NavAction::PREVIOUS : row.action;
  }
  return NavAction::NONE;
}

bool ControlTakesKey(int key) { return key == VKEY_TAB || key == VKEY_RETURN || key == VKEY_SPACE; }

PadMeaning MeaningOfPad(PadButton button) {
  switch (button) {
    case PadButton::UP: return {NavAction::UP, 0, false};
    case PadButton::DOWN: return {NavAction::DOWN, 0, false};
    case PadButton::LEFT: return {NavAction::LEFT, 0, false};
    case PadButton::RIGHT: return {NavAction::RIGHT, 0, false};
    case PadButton::A: return {NavAction::CHOOSE, 0, false};
    case PadButton::B: return {NavAction::NONE, 0, true};
    case PadButton::X: return {};
    case PadButton::Y: return {NavAction::NONE, VKEY_F1, false};
    case PadButton::START: return {NavAction::NONE, VKEY_P, false};
    case PadButton::BACK: return {NavAction::NONE, VKEY_ESCAPE, false};
  }
  return {};
}

bool PadAnswersMessage(PadButton button) {
  return button == PadButton::A || button == PadButton::B || button == PadButton::START;
}

int PadMessageAnswerBits() {
  int bits = 0;
  // BACK bounds the loop, so a button numbered above it would be left out of the set.
  for (int n = 0; n <= static_cast<int>(PadButton::BACK); ++n) {
    if (PadAnswersMessage(static_cast<PadButton>(n))) bits |= 1 << n;
  }
  return bits;
}

void NavRepeat::Hold(NavAction action, int source, std::uint64_t now_ms) {
  // Choosing never repeats: a held Space drops one bomb.
  if (action == NavAction::CHOOSE || action == NavAction::NONE) return;
  // A newer direction replaces the older one, which does not resume when the newer is released.
  // Held at 1000, the first repeat is due at 1250.
  action_ = action;
  source_ = source;
  next_ms_ = now_ms + NAV_REPEAT_DELAY_MS;
}

void NavRepeat::Release(int source) {
  if (source == source_) action_ = NavAction::NONE;
}

NavAction NavRepeat::Due(std::uint64_t now_ms) {
  if (action_ == NavAction::NONE || now_ms < next_ms_) return NavAction::NONE;
  // Stepping from the due time rather than from now keeps the rhythm when a call comes late: due
  // at 1250 and asked at 1260, the next is still 1375.
  next_ms_ += NAV_REPEAT_EVERY_MS;
  // After a long sleep the repeats that were missed are not played at once.
  if (next_ms_ <= now_ms) next_ms_ = now_ms + NAV_REPEAT_EVERY_MS;
  return action_;
}

std::vector<FrontEvent> PadStick::Axis(bool vertical, double value) {
  int& lean = vertical ? y_ : x_;
  int now = lean;
  // Between the two thresholds no branch matches and the old lean stays: 0.6 presses, 0.4 holds,
  // 0.3 releases.
  if (value <= -PAD_STICK_PRESS) now = -1;
  else if (value >= PAD_STICK_PRESS) now = 1;
  else if (value > -PAD_STICK_RELEASE && value < PAD_STICK_RELEASE) now = 0;
  std::vector<FrontEvent> out;
  if (now == lean) return out;
  const auto button = [vertical](int way) {
    return vertical ? (way < 0 ? PadButton::UP : PadButton::DOWN) : (way < 0 ? PadButton::LEFT : PadButton::RIGHT);
  };
  FrontEvent event{FrontEvent::Kind::PAD};
  // `lean` still holds the old side here, so the up event names the button that went down earlier.
  if (lean != 0) {
    event.pad = button(lean);
    event.down = false;
    out.push_back(event);
  }
  if (now != 0) {
    event.pad = button(now);
    event.down = true;
    out.push_back(event);
  }
  lean = now;
  return out;
}

std::vector<FrontEvent> PadPoller::Read(unsigned buttons, double x, double y) {
  std::vector<FrontEvent> out;
  for (int n = 0; n <= static_cast<int>(PadButton::BACK); ++n) {
    const unsigned bit = 1u << n;
    // XOR leaves only the bits that differ from the last reading, so a button that stays down
    // makes no event.
    if (((buttons ^ buttons_) & bit) == 0) continue;
    FrontEvent event{FrontEvent::Kind::PAD};
    event.pad = static_cast<PadButton>(n);
    event.down = (buttons & bit) != 0;
    out.push_back(event);
  }
  buttons_ = buttons;
  for (const bool vertical : {false, true}) {
    for (const FrontEvent& event : stick_.Axis(vertical, vertical ? y : x)) out.push_back(event);
  }
  return out;
}

int NavRepeat::WaitMs(std::uint64_t now_ms) const {
  if (action_ == NavAction::NONE) return -1;
  // Compared before subtracting, since the unsigned difference would wrap once the repeat is
  // overdue.
  return next_ms_ > now_ms ? static_cast<int>(next_ms_ - now_ms) : 0;
}
