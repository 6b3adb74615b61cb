/*
 * Turns a number or a dashed pair into an inclusive range, the seed reading building on the plain
 * one. Each parser fills a local and copies it out only on success.
 */
#include "tools/sim/sim_args.h"

#include <charconv>

namespace {

constexpr std::uint32_t SIM_RANGE_MAX = 1000000;

bool ParseNumber(std::string_view text, std::uint32_t& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  std::uint32_t v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The digits must reach the end, so "5x" fails, as does "5000000000", which overflows 32 bits.
  if (error != std::errc() || end != text.data() + text.size() || v > SIM_RANGE_MAX) return false;
  value = v;
  return true;
}

}  // namespace

bool ParseSimRange(std::string_view text, SimRange& range) {
  const std::size_t dash = text.find('-');
  SimRange r;
  if (dash == std::string_view::npos) {
    if (!ParseNumber(text, r.first)) return false;
    r.last = r.first;
  } else if (!ParseNumber(text.substr(0, dash), r.first) || !ParseNumber(text.substr(dash + 1), r.last) ||
             r.first > r.last) {
    return false;
  }
  range = r;
  return true;
}

bool ParseSimSeeds(std::string_view text, SimRange& range) {
  SimRange r;
  if (!ParseSimRange(text, r)) return false;
  // "5" arrives as 5 to 5 and leaves as 1 to 5; "0-5" keeps its 0.
  if (text.find('-') == std::string_view::npos) {
    if (r.last < 1) return false;  // a count of none
    r.first = 1;
  }
  range = r;
  return true;
}
