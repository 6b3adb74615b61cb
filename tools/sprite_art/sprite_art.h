#pragma once
// The generators of the game's pictures, pointer and sounds. Each returns the finished file's
// bytes and returns the same bytes on every call and every run.

#include <cstdint>
#include <string>
#include <vector>

/// One generated file: its path under assets/ and its bytes.
struct ArtFile {
  std::string path;  ///< relative to assets/, forward slashes, e.g. "sprites/male.bmp"
  std::vector<std::uint8_t> bytes;
};

/// Which of the three mice to draw.
enum class MouseLook { MALE, FEMALE, YOUNG };

/// 20 x 20 16-colour BMP of a mouse seen from above, head up, on pure green.
std::vector<std::uint8_t> MakeMouseBmp(MouseLook look);
/// 20 x 20 16-colour BMP of a skull over crossed bones on pure magenta.
std::vector<std::uint8_t> MakeDeathMarkBmp();
/// 20 x 20 GIF of 5 frames, 1 s each: the lit bomb, then the countdown 4, 3, 2, 1.
std::vector<std::uint8_t> MakeBombGif();
/// 62 x 64 GIF of 8 frames, 120 ms each: a fireball growing from a dot, on pure green.
std::vector<std::uint8_t> MakeSparkGif();

/// The four theme buttons, in theme order.
enum class ButtonTheme { GRASS, DESERT, SNOW, LAVA };
/// 40 x 40 16-colour BMP of a bevelled theme button.
std::vector<std::uint8_t> MakeButtonBmp(ButtonTheme theme);

/// 230-byte 1-bit cursor file of a white bomb, hot spot at its top-left pixel.
std::vector<std::uint8_t> MakeBombCursor();

/// 640 x 640 progressive JPEG of the title screen.
std::vector<std::uint8_t> MakeTitleJpeg();

/// The title picture before encoding: 640 x 640 RGB rows, top to bottom.
std::vector<std::uint8_t> DrawTitleRgb();

/// The game's sounds, each an 8-bit PCM WAV file of a fixed size.
std::vector<std::uint8_t> MakeYoungWav();    ///< squeak, mono 22,050 Hz, 2,238 sample bytes
std::vector<std::uint8_t> MakeBombWav();     ///< fuse tick, mono 11,025 Hz, 2,779 sample bytes
std::vector<std::uint8_t> MakeSparkWav();    ///< explosion, mono 8,000 Hz, 7,480 sample bytes
std::vector<std::uint8_t> MakePlagueWav();   ///< loss, mono 22,050 Hz, 26,082 sample bytes
std::vector<std::uint8_t> MakeMatingWav();   ///< tune, mono 22,050 Hz, 73,156 sample bytes
std::vector<std::uint8_t> MakeRefuseWav();   ///< "nope", stereo 22,050 Hz, 17,024 sample bytes
std::vector<std::uint8_t> MakeVictoryWav();  ///< fanfare, mono 22,050 Hz, 22,622 sample bytes

/// The sizes of the game's icon, pixels, and the one the window shows.
inline constexpr int ICON_SIZES[] = {16, 32, 48, 64, 128, 256};
/// A `size` x `size` RGBA PNG of the game's icon: the mouse peeking over its bomb on a green tile.
std::vector<std::uint8_t> MakeIconPng(int size);
/// The icon's path under assets/ for `size`, e.g. "icons/quobble_48.png".
std::string IconPath(int size);
/// The icon at `size` before encoding: size x size RGBA rows from the top, straight alpha.
std::vector<std::uint8_t> DrawIconRgba(int size);
/// The largest icon size the .ico keeps unpacked, pixels; the larger ones are PNG inside it.
inline constexpr int ICON_ICO_MOST_UNPACKED = 48;
/// The Windows icon file of the game (every size of ICON_SIZES), for the .exe's resource.
std::vector<std::uint8_t> MakeIconIco();
/// The .ico's path under assets/; the game's data leaves it out (the .exe carries it as a resource).
inline constexpr const char* ICON_ICO_PATH = "icons/quobble.ico";

/// The sizes of the web page's icons, pixels: what an installed page's launcher and splash use.
inline constexpr int PAGE_ICON_SIZES[] = {192, 512};
/// The size of the page's maskable icon, pixels.
inline constexpr int PAGE_MASKABLE_SIZE = 512;
/// A `size` x `size` opaque RGBA PNG for launchers that cut icons to their own shape: the field's
/// green to every edge, the mouse and its bomb inside the middle circle of 0.4 `size` radius.
std::vector<std::uint8_t> MakeMaskableIconPng(int size);
/// The size of the icon an iPhone or iPad puts on its home screen for the page, pixels.
inline constexpr int PAGE_TOUCH_ICON_SIZE = 180;
/// A `size` x `size` opaque RGBA PNG for iOS's home screen, which cuts its own rounded corners and
/// shows a clear pixel black: the field's green to every edge, the mouse and its bomb clear of the
/// corners.
std::vector<std::uint8_t> MakeTouchIconPng(int size);
/// The page's icons with their paths under platform/web/, e.g. "icons/quobble_192.png".
std::vector<ArtFile> GeneratePageIcons();

/// Every file above with its path under assets/, in a fixed order.
std::vector<ArtFile> GenerateSpriteArt();
