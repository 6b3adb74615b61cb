#pragma once
// UTF-8 text to code points and back, for the front ends that measure, break and check their texts
// a character at a time (the message box, the font's coverage). No SDL here.
//
// The decoder is lenient in the way the game's own texts need: an overlong form or a surrogate half
// decodes to the number it spells; only what spells no number at all (a stray byte, a broken or cut
// off sequence, a number past U+10FFFF) becomes U+FFFD.

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The replacement character, what a malformed byte decodes to.
inline constexpr char32_t UTF8_REPLACEMENT = 0xFFFD;
/// The last code point.
inline constexpr char32_t UTF8_LAST_CODE_POINT = 0x10FFFF;

/// Splits `utf8` into code points. A byte that begins no character, or a sequence broken by a byte
/// that does not continue it, gives one U+FFFD and decoding goes on at the next byte; a character
/// cut off by the end of the text gives one U+FFFD at the end. Never more code points than bytes,
/// none past UTF8_LAST_CODE_POINT.
std::vector<char32_t> DecodeUtf8(std::string_view utf8);

/// The shortest UTF-8 form of each code point in `chars`, one to four bytes each; a number past
/// UTF8_LAST_CODE_POINT is written as U+FFFD.
std::string EncodeUtf8(std::span<const char32_t> chars);
