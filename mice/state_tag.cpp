#include "mice/state_tag.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>

#include "platform/system/platform.h"

namespace {

/// The number a text stands for, truncated toward zero and held within 32 bits; 0 for a text
/// that is not a number. No writer produces one, but a tag is outside input to its reader.
std::int32_t TextToInt32(const std::string& text) {
  double number = 0.0;
#if defined(__cpp_lib_to_chars)
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto result = std::from_chars(first, last, number);
  if (result.ec != std::errc() || std::isnan(number)) return 0;
#else
  // The web build's library has no from_chars for doubles. strtod reads the same numbers once
  // what from_chars refuses is refused first: leading space or '+', and a value out of range.
  // (A "0x" prefix reads as 0 to from_chars and truncates to 0 either way.)
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) != 0 || text[0] == '+') return 0;
  const std::size_t sign = text[0] == '-' ? 1 : 0;
  if (text.compare(sign, 2, "0x") == 0 || text.compare(sign, 2, "0X") == 0) return 0;
  char* end = nullptr;
  errno = 0;
  number = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || errno == ERANGE || std::isnan(number)) return 0;
#endif
  const double truncated = std::trunc(number);
  if (truncated <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (truncated >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(truncated);
}

}  // namespace

bool WriteStateTag(ObjectId obj, const std::string& state, std::int32_t value) {
  if (!Canvas().ObjectExists(obj)) return false;
  Canvas().SetObjectText(obj, state + ":" + std::to_string(value));
  return true;
}

bool ParseStateTag(const std::string& text, std::string& state, std::int32_t& value) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) {
    state.clear();
    return false;
  }
  state = text.substr(0, colon);
  value = TextToInt32(text.substr(colon + 1));
  return true;
}

bool ReadStateTag(ObjectId obj, std::string& state, std::int32_t& value) {
  if (!Canvas().ObjectExists(obj)) {
    state.clear();
    return false;
  }
  return ParseStateTag(Canvas().GetObjectText(obj), state, value);
}
