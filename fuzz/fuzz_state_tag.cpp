// The state tag of a mouse, read back from any text: a tag that reads has exactly one colon, and a
// tag written from a state word and a value reads back as that word and that value.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mice/state_tag.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string state = "unchanged";
  std::int32_t value = 77;
  const bool ok = ParseStateTag(text, state, value);
  const std::size_t colons = static_cast<std::size_t>(std::count(text.begin(), text.end(), ':'));
  if (ok != (colons == 1)) std::abort();
  if (!ok && (!state.empty() || value != 77)) std::abort();
  if (ok && text.compare(0, state.size() + 1, state + ":") != 0) std::abort();

  // The writer's form: the part before the first colon as the word, the first four bytes as value.
  if (size >= 4) {
    const std::int32_t written = static_cast<std::int32_t>(static_cast<std::uint32_t>(data[0]) |
                                                           static_cast<std::uint32_t>(data[1]) << 8 |
                                                           static_cast<std::uint32_t>(data[2]) << 16 |
                                                           static_cast<std::uint32_t>(data[3]) << 24);
    const std::string word = text.substr(0, text.find(':'));
    std::string back;
    std::int32_t read = 0;
    if (!ParseStateTag(word + ":" + std::to_string(written), back, read)) std::abort();
    if (back != word || read != written) std::abort();
  }
  return 0;
}
