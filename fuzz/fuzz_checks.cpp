/*
 * Runs each reader of outside data over arbitrary bytes and tests what it promises, returning an
 * empty text when all held and otherwise a sentence naming the broken promise. Several checks fill
 * the output with marker values first, so that a refusal which touched it shows, and several write
 * an accepted value out again and read it back. The level check goes further and plays the map in
 * one host shared by all its calls, so it resets the screen before and after. FuzzReaders lists
 * the checks by name, and FuzzOrAbort turns a broken promise into an abort.
 */
#include "fuzz/fuzz_checks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "level/game_state.h"
#include "level/level_map.h"
#include "mice/spawning.h"
#include "mice/state_tag.h"
#include "platform/bitmap/bitmap.h"
#include "platform/bitmap/cursor_file.h"
#include "platform/bitmap/picture_frames.h"
#include "platform/headless/headless_platform.h"
#include "platform/system/properties.h"
#include "platform/text/utf8.h"
#include "shell/shell.h"
#include "terrain/render_terrain.h"
#include "tools/replay/replay.h"
#include "words/screens.h"

namespace {

// Built from the range, not from a C string, so zero bytes stay in the text.
std::string AsText(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

/// The game the level check plays its maps in: a headless host with the main window open, made
/// the first time and kept (the game's state is global, like the platform it is installed on).
HeadlessHost& LevelHost() {
  // The lambda runs on the first call only, and the host is never deleted, so no destructor of it
  // runs at exit.
  static HeadlessHost* const host = [] {
    auto* made = new HeadlessHost();
    made->system().SetSeed(1);
    made->Install();
    OpenMainWindow();
    return made;
  }();
  return *host;
}

}  // namespace

std::string CheckStateTag(std::span<const std::uint8_t> bytes) {
  const std::string text = AsText(bytes);
  std::string state = "unchanged";
  std::int32_t value = 77;
  const bool ok = ParseStateTag(text, state, value);
  // The colon count alone decides: "a:b:5" must be refused, while "a:xyz" must read, whatever
  // number it gives.
  const bool one_colon = std::count(text.begin(), text.end(), ':') == 1;
  if (ok != one_colon) return ok ? "read a tag without exactly one colon" : "refused a tag with one colon";
  // A refusal empties the word but leaves the number, so the two markers are tested differently.
  if (!ok && (!state.empty() || value != 77)) return "a refused tag left a word or changed the number";
  // For "ab:5" the word must be "ab", as the first three characters are compared with "ab:".
  if (ok && text.compare(0, state.size() + 1, state + ":") != 0) return "the word read is not the text before the colon";

  // The writer's form: the part before the first colon as the word, the first four bytes as value.
  if (bytes.size() >= 4) {
    // Low byte first, shifted as unsigned so that the top byte may reach the sign bit: FE FF FF FF
    // gives -2.
    const std::int32_t written = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
    // Without a colon, find gives npos and the whole text is the word; either way the word holds
    // none, so the tag built below has exactly one.
    const std::string word = text.substr(0, text.find(':'));
    std::string back;
    std::int32_t read = 0;
    if (!ParseStateTag(word + ":" + std::to_string(written), back, read)) return "a written tag does not read";
    if (back != word || read != written) return "a written tag reads back as another word or number";
  }
  return {};
}

std::string CheckLevelBlock(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  // Gives -1 to 6, so levels below the first are tried too.
  const int level = bytes[0] % 8 - 1;
  const std::span<const std::uint8_t> block = bytes.subspan(1);
  LevelMap map(3, 2);
  // A marked cell in an odd-sized map lets the comparison with `before` notice a refusal that
  // reset or resized it.
  map(2, 2) = 9;
  const LevelMap before = map;
  const bool ok = LoadLevelMapFrom(block, level, map);
  // The level is tested first: level 0 would need 0 bytes and so seem to fit any block.
  const bool full = level >= 1 && block.size() >= static_cast<std::size_t>(level) * LEVEL_SIZE_BYTES;
  if (ok != full) return ok ? "read a level the block does not hold" : "refused a level the block holds";
  if (!ok) return map == before ? std::string() : "a refused level changed the map";
  if (map.Columns() != MAP_COLUMNS || map.Rows() != MAP_ROWS) return "the map read is not 32 by 32 cells";
  // Levels lie end to end, each row by row: with 32 columns, cell (3, 2) is at offset 34 from its
  // level's start.
  const std::size_t start = static_cast<std::size_t>(level - 1) * LEVEL_SIZE_BYTES;
  for (int row = 1; row <= MAP_ROWS; ++row) {
    for (int column = 1; column <= MAP_COLUMNS; ++column) {
      if (map(column, row) != block[start + static_cast<std::size_t>((row - 1) * MAP_COLUMNS + column - 1)]) {
        return "cell (" + std::to_string(column) + ", " + std::to_string(row) + ") is not the block's byte";
      }
    }
  }

  // Drawn and played as a level, raw cell values and all.
  HeadlessHost& host = LevelHost();
  // Seeded from the input, so the same bytes give the same draws even though earlier inputs used
  // this host.
  host.system().SetSeed(bytes[0]);
  host.system().SeedRandom();
  EnterScreen(0);
  host.canvas().DestroyAllObjects();
  current_map = map;
  // Any level but 0 would do, as 0 means that no level is being played; the map itself comes from
  // the input.
  current_level = 1;
  WriteProperty(PROP_TAG, std::string());
  Bitmap ground, walls, overlay;
  // Levels 1 to 6 give themes 1, 2, 3, 0, 1, 2, so all four are drawn.
  const bool drawn = RenderTerrain(map, ground, walls, overlay, level % 4);
  // Measured before the release and judged after it, so the failing returns release the bitmaps
  // too.
  const bool whole = BitmapWidth(ground) == 640 && BitmapHeight(overlay) == 640;
  ReleaseBitmap(ground);
  ReleaseBitmap(walls);
  ReleaseBitmap(overlay);
  if (!drawn) return "the terrain of a map that reads was not drawn";
  if (!whole) return "the terrain is not 640 by 640 pixels";
  int placed = 0;
  // The steps spread the mice out: on a map that is all floor, row 1 takes seven and row 4 the
  // other five.
  for (int row = 1; row <= MAP_ROWS && placed < 12; row += 3) {
    for (int column = 1; column <= MAP_COLUMNS && placed < 12; column += 5) {
      if (map(column, row) == CELL_FLOOR) {
        SpawnYoungMouse(column, row, placed % 2 == 0 ? 0 : 1500);
        ++placed;
      }
    }
  }
  // Nothing is compared after these 12 simulated seconds; the run is there to bring out crashes on
  // odd cell values.
  host.Run(12000);
  host.system().ClearRecords();
  EnterScreen(0);
  return {};
}

std::string CheckBitmap(std::span<const std::uint8_t> bytes) {
  Bitmap bmp;
  CreateBlankBitmap(bmp, 3, 2, BITMAP_FORMAT_TRUE_COLOUR, 0x123456);
  const Bitmap before = bmp;
  if (!LoadBitmapFromBytes(bmp, bytes)) {
    // The size and every pixel must match the small picture made above, so a reader may not store
    // anything before it has accepted the bytes.
    const bool alone = bmp.width == before.width && bmp.height == before.height && bmp.pixels == before.pixels;
    return alone ? std::string() : "refused bytes changed the bitmap";
  }
  if (bmp.width < 1 || bmp.height < 1) return "a picture that reads has no pixels";
  if (bmp.pixels.size() != static_cast<std::size_t>(bmp.width) * static_cast<std::size_t>(bmp.height)) {
    return "the pixels are not width by height";
  }
  for (const std::uint32_t p : bmp.pixels) {
    // The top byte must be clear, as pixels here carry no alpha.
    if (p > 0xFFFFFF) return "a pixel is not 0xRRGGBB";
  }
  // Large pictures are read but not written again: the round trip is about the reader.
  if (bmp.pixels.size() > 1 << 20) return {};
  Bitmap again;
  if (!LoadBitmapFromBytes(again, BitmapToBytes(bmp))) return "the picture written again does not read";
  if (again.width != bmp.width || again.height != bmp.height || again.pixels != bmp.pixels) {
    return "the picture written again reads as other pixels";
  }
  return {};
}

std::string CheckCursor(std::span<const std::uint8_t> bytes) {
  CursorImage image;
  image.width = 7;
  image.argb = {1, 2, 3};
  if (!ParseCursorFile(bytes, image)) {
    // Height was not set above, so this also relies on a new CursorImage having height 0.
    const bool alone = image.width == 7 && image.height == 0 && image.argb.size() == 3;
    return alone ? std::string() : "a refused file changed the image";
  }
  if (image.width < 1 || image.width > 256 || image.height < 1 || image.height > 256) {
    return "the image is not 1 to 256 pixels each way";
  }
  // The int product cannot overflow, since both sides were just held to 256.
  if (image.argb.size() != static_cast<std::size_t>(image.width * image.height)) {
    return "the image has not one value per pixel";
  }
  if (image.hot_x < 0 || image.hot_x >= image.width || image.hot_y < 0 || image.hot_y >= image.height) {
    return "the hot spot is off the image";
  }
  return {};
}

std::string CheckRecording(std::span<const std::uint8_t> bytes) {
  const std::string text = AsText(bytes);
  Recording rec;
  std::string error;
  if (!RecordingFromText(text, rec, error)) return error.empty() ? "a refused recording says no why" : std::string();
  Recording again;
  if (!RecordingFromText(RecordingToText(rec), again, error)) return "the recording written again does not read: " + error;
  // The recordings are compared, not their texts, so the input may be spelt differently from what
  // RecordingToText writes.
  if (!(again == rec)) return "the recording written again reads as another";
  return {};
}

std::string CheckPictureFrames(std::span<const std::uint8_t> bytes) {
  // The first byte's low bit picks the key and still belongs to the picture: 0x42 is read without
  // a key, 0x47 with magenta.
  const Rgb key = !bytes.empty() && (bytes[0] & 1) != 0 ? RGB_MAGENTA : RGB_NONE;
  const std::vector<PictureFrame> frames = ReadPictureFrames(bytes, key);
  if (frames.size() > static_cast<std::size_t>(PICTURE_MAX_FRAMES)) return "more than PICTURE_MAX_FRAMES frames";
  // A single frame is exempt from the total. Multiplying by the first frame's size is enough
  // because the loop below requires equal sizes.
  if (frames.size() > 1 && frames.size() * frames[0].argb.size() > PICTURE_MAX_PIXELS) {
    return "the frames together pass PICTURE_MAX_PIXELS";
  }
  for (const PictureFrame& frame : frames) {
    if (frame.width < 1 || frame.height < 1 || frame.width > PICTURE_MAX_SIDE || frame.height > PICTURE_MAX_SIDE) {
      return "a frame's size is out of bounds";
    }
    if (frame.argb.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
      return "a frame's pixels are not width by height";
    }
    if (frame.width != frames[0].width || frame.height != frames[0].height) return "the frames differ in size";
    for (const std::uint32_t p : frame.argb) {
      const std::uint32_t alpha = p >> 24;
      if (alpha != 0 && alpha != 0xFF) return "a pixel is neither clear nor opaque";
      // Only opaque pixels are tested: a clear one may still carry the key's colour.
      if (alpha != 0 && key != RGB_NONE && (p & 0xFFFFFF) == key) return "an opaque pixel has the colour keyed out";
    }
  }
  return {};
}

std::string CheckUtf8(std::span<const std::uint8_t> bytes) {
  const std::string text = AsText(bytes);
  const std::vector<char32_t> chars = DecodeUtf8(text);
  // A character takes at least one byte, and so does each replacement.
  if (chars.size() > text.size()) return "more characters than bytes";
  bool replaced = false;
  for (const char32_t c : chars) {
    if (c > UTF8_LAST_CODE_POINT) return "a character past the last code point";
    // A replacement character properly encoded in the input counts as well, so such text skips the
    // round trip.
    replaced = replaced || c == UTF8_REPLACEMENT;
  }
  // Without a replacement character, the bytes were well-formed characters: encoding them again
  // gives the same bytes.
  if (!replaced && EncodeUtf8(chars) != text) return "the characters encode to other bytes";
  return {};
}

std::span<const FuzzReader> FuzzReaders() {
  // Static, because the returned span only points at the array.
  static const FuzzReader readers[] = {
      {"state_tag", CheckStateTag}, {"level_block", CheckLevelBlock},       {"bitmap", CheckBitmap},
      {"cursor", CheckCursor},      {"recording", CheckRecording},          {"picture_frames", CheckPictureFrames},
      {"utf8", CheckUtf8},
  };
  return readers;
}

int FuzzOrAbort(FuzzCheck check, const std::uint8_t* data, std::size_t size) {
  const std::string broken = check(std::span<const std::uint8_t>(data, size));
  if (!broken.empty()) {
    std::fprintf(stderr, "broken promise: %s\n", broken.c_str());
    // The abort makes the fuzzer report this input as a crash; the message goes to stderr first.
    std::abort();
  }
  return 0;
}
