// The recorded-game reader over any text: a text that reads is written out again and reads back
// as the same recording.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/replay/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Recording rec;
  std::string error;
  if (!RecordingFromText(text, rec, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  Recording again;
  if (!RecordingFromText(RecordingToText(rec), again, error)) std::abort();
  if (!(again == rec)) std::abort();
  return 0;
}
