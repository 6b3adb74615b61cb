/*
 * Reads the length of a character from its lead byte's top bits and adds six bits for each
 * continuation byte; the encoder splits the number up again the same way. The encoder also writes
 * a surrogate half as three bytes.
 */
#include "platform/ui/utf8.h"

#include <cstddef>

std::vector<char32_t> DecodeUtf8(std::string_view utf8) {
  std::vector<char32_t> out;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    std::size_t extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      extra = 3;
    } else {
      out.push_back(UTF8_REPLACEMENT);
      ++i;
      continue;
    }
    bool broken = false, cut_off = false;
    for (std::size_t k = 1; k <= extra; ++k) {
      // The end is checked before the byte is read, as a string_view need not end in a zero.
      if (i + k >= n) {
        cut_off = true;
        break;
      }
      const unsigned char cont = s[i + k];
      if ((cont & 0xC0) != 0x80) {
        broken = true;
        break;
      }
      // E4 B8 AD starts as 4, becomes 0x138, then 0x4E2D.
      c = (c << 6) | (cont & 0x3F);
    }
    if (cut_off) {
      out.push_back(UTF8_REPLACEMENT);  // the text ends inside the character: its bytes are one mark
      // Nothing is lost by stopping: the bytes left after the lead all passed as continuation
      // bytes.
      break;
    }
    // Lead bytes F5 to F7 spell numbers past the last code point: not characters.
    if (broken || c > UTF8_LAST_CODE_POINT) {
      out.push_back(UTF8_REPLACEMENT);
      // Only the lead is skipped, so E4 BD 41 gives a mark for E4, another for the stray BD, then
      // the letter A.
      ++i;
      continue;
    }
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

std::string EncodeUtf8(std::span<const char32_t> chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) {
    // Replacing first keeps the four-byte branch within its range: its lead byte is at most F4.
    if (c > UTF8_LAST_CODE_POINT) c = UTF8_REPLACEMENT;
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
