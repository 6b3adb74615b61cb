// The message box's UTF-8 decoder over any bytes: never more characters than bytes, nothing past
// the last code point, and text that is valid UTF-8 decodes to what it encodes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/sdl_message.h"

namespace {

/// The strict encoding of code points (no surrogates, nothing past 0x10FFFF), to compare against.
std::string Encode(const std::vector<char32_t>& chars) {
  std::string out;
  for (const char32_t c : chars) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<char32_t> chars = DecodeUtf8(text);
  if (chars.size() > size) std::abort();
  bool replaced = false;
  for (const char32_t c : chars) {
    if (c > 0x10FFFF) std::abort();
    replaced = replaced || c == 0xFFFD;
  }
  // Without a replacement character, the bytes were whole characters: encoding them again gives
  // the same bytes, unless the input spelt a character the long way round (an overlong form).
  if (!replaced) {
    const std::string again = Encode(chars);
    if (again.size() == text.size() && again != text) std::abort();
  }
  return 0;
}
