#pragma once
// What each of the game's own readers promises over any bytes, checked in one place: the libFuzzer
// targets (fuzz/fuzz_*.cpp) run these checks on every input they make up, and
// tests/test_fuzz_regressions.cpp runs the same checks on the inputs kept under fuzz/regressions/.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

/// A reader's check over `bytes`: the first promise they break, in words; empty when none is.
using FuzzCheck = std::string (*)(std::span<const std::uint8_t> bytes);

/// The state tag reader: a tag reads when it has exactly one colon, into the word before it and the
/// number after it; one that does not read empties the word and leaves the number; and a tag
/// written from a word (the text up to its first colon) and a number (its first four bytes) reads
/// back as exactly those.
std::string CheckStateTag(std::span<const std::uint8_t> bytes);
/// The level reader: the first byte picks the level (-1 to 6), the rest is the block. A level reads
/// when the block holds it, as the block's bytes column by row; one that does not leaves the map
/// alone. A map that reads is drawn and played for 12 s with mice on it, raw cell values and all.
/// Sets up a headless game of its own the first time.
std::string CheckLevelBlock(std::span<const std::uint8_t> bytes);
/// The BMP reader: a picture that reads has a size and as many 0xRRGGBB pixels, and turns into
/// bytes that read back to the same pixels; bytes that do not read leave the bitmap alone.
std::string CheckBitmap(std::span<const std::uint8_t> bytes);
/// The cursor-file reader: an image that reads is 1 to 256 pixels each way, one ARGB value per
/// pixel, its hot spot on it; bytes that do not read leave the image alone.
std::string CheckCursor(std::span<const std::uint8_t> bytes);
/// The recorded-game reader: a text that reads, written out again, reads back as the same
/// recording; one that does not read says why.
std::string CheckRecording(std::span<const std::uint8_t> bytes);
/// The picture reader the page draws from (the first byte's low bit keys out magenta): frames within
/// the size, frame and pixel bounds, all of one size, pixels fully clear or fully opaque, and no
/// opaque pixel of the colour keyed out.
std::string CheckPictureFrames(std::span<const std::uint8_t> bytes);
/// The UTF-8 decoder: never more characters than bytes, none past the last code point, and text
/// that decodes without a replacement character encodes back to its own bytes unless it spelt a
/// character the long way round (an overlong form, which is longer than the encoding again).
std::string CheckUtf8(std::span<const std::uint8_t> bytes);

/// A reader and the folder under fuzz/regressions/ that keeps its inputs.
struct FuzzReader {
  const char* folder;
  FuzzCheck check;
};
/// Every reader, one per folder.
std::span<const FuzzReader> FuzzReaders();

/// A fuzz target's body: runs `check` over the input and aborts, printing the broken promise, when
/// one is broken. Returns 0 otherwise, as libFuzzer asks.
int FuzzOrAbort(FuzzCheck check, const std::uint8_t* data, std::size_t size);
