#include "platform/text/utf8.h"

namespace {

/// Whether `c` is a surrogate half, a number UTF-8 never spells.
bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

Utf8Char DecodeUtf8At(std::string_view utf8, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return Utf8Char{lead, 1};
  // The lead byte says how many bytes follow and what the first of them may be: the narrower
  // ranges after E0, ED, F0 and F4 leave out overlong forms, surrogate halves and numbers past
  // the last code point.
  std::size_t extra = 0;
  unsigned char low = 0x80, high = 0xBF;
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    c = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    c = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    c = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return Utf8Char{UTF8_REPLACEMENT, 1};  // a continuation byte alone, or a byte UTF-8 never uses
  }
  std::size_t taken = 1;
  for (; taken <= extra; ++taken) {
    if (at + taken >= utf8.size()) break;
    const unsigned char next = byte(at + taken);
    if (next < low || next > high) break;
    c = (c << 6) | (next & 0x3Fu);
    low = 0x80;
    high = 0xBF;
  }
  if (taken <= extra) return Utf8Char{UTF8_REPLACEMENT, taken};  // broken or cut off: one mark for its start
  return Utf8Char{c, taken};
}

std::vector<char32_t> DecodeUtf8(std::string_view utf8) {
  std::vector<char32_t> out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Char c = DecodeUtf8At(utf8, i);
    out.push_back(c.code_point);
    i += c.bytes;
  }
  return out;
}

std::string EncodeUtf8(std::span<const char32_t> chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) {
    if (c > UTF8_LAST_CODE_POINT || IsSurrogate(c)) c = UTF8_REPLACEMENT;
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
