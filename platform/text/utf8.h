#pragma once
// UTF-8 text to code points and back: the one decoder every part of the front ends uses (the line
// breaker, the fonts' coverage, the message panel). No SDL here.
//
// A malformed sequence follows the rule browsers' decoders follow, so the page and the desktop
// read the same bytes alike: only well-formed UTF-8 decodes (no overlong form, no surrogate half,
// nothing past U+10FFFF); otherwise the longest start of a well-formed sequence, or else a single
// byte, becomes one U+FFFD, and decoding goes on after it. Nothing is read past the end.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The replacement character, what a malformed sequence decodes to.
inline constexpr char32_t UTF8_REPLACEMENT = 0xFFFD;
/// The last code point.
inline constexpr char32_t UTF8_LAST_CODE_POINT = 0x10FFFF;

/// One character read from a text: its code point (UTF8_REPLACEMENT for a malformed sequence) and
/// how many bytes it took, 1 to 4.
struct Utf8Char {
  char32_t code_point = 0;
  std::size_t bytes = 0;
};

/// The character that starts at byte `at` of `utf8`; `at` must be before the end.
Utf8Char DecodeUtf8At(std::string_view utf8, std::size_t at);

/// Splits `utf8` into code points. Never more code points than bytes, none past
/// UTF8_LAST_CODE_POINT.
std::vector<char32_t> DecodeUtf8(std::string_view utf8);

/// The shortest UTF-8 form of each code point in `chars`, one to four bytes each; a number past
/// UTF8_LAST_CODE_POINT or a surrogate half is written as U+FFFD.
std::string EncodeUtf8(std::span<const char32_t> chars);
