/*
 * Pairs the bytes of each picture, pointer and sound generator with a relative path, in two lists
 * built wholly in memory. Nothing here touches the disk: the caller picks the root folder and
 * writes the entries in list order.
 */
#include "tools/sprite_art/sprite_art.h"

std::string IconPath(int size) { return "icons/quobble_" + std::to_string(size) + ".png"; }

std::vector<ArtFile> GenerateSpriteArt() {
  std::vector<ArtFile> files;
  // The writer stops at the first entry it cannot write, so the entries before it stay on disk. It
  // also truncates what it opens, so two entries with one path would leave only the later.
  files.push_back({"title.jpg", MakeTitleJpeg()});
  files.push_back({"sprites/male.bmp", MakeMouseBmp(MouseLook::MALE)});
  files.push_back({"sprites/female.bmp", MakeMouseBmp(MouseLook::FEMALE)});
  files.push_back({"sprites/young.bmp", MakeMouseBmp(MouseLook::YOUNG)});
  files.push_back({"sprites/bomb.gif", MakeBombGif()});
  files.push_back({"sprites/death_mark.bmp", MakeDeathMarkBmp()});
  files.push_back({"sprites/spark.gif", MakeSparkGif()});
  files.push_back({"sprites/button_grass.bmp", MakeButtonBmp(ButtonTheme::GRASS)});
  files.push_back({"sprites/button_desert.bmp", MakeButtonBmp(ButtonTheme::DESERT)});
  files.push_back({"sprites/button_snow.bmp", MakeButtonBmp(ButtonTheme::SNOW)});
  files.push_back({"sprites/button_lava.bmp", MakeButtonBmp(ButtonTheme::LAVA)});
  files.push_back({"cursors/bomb.cur", MakeBombCursor()});
  files.push_back({"sounds/young.wav", MakeYoungWav()});
  files.push_back({"sounds/bomb.wav", MakeBombWav()});
  files.push_back({"sounds/spark.wav", MakeSparkWav()});
  files.push_back({"sounds/plague.wav", MakePlagueWav()});
  files.push_back({"sounds/mating.wav", MakeMatingWav()});
  files.push_back({"sounds/refuse.wav", MakeRefuseWav()});
  files.push_back({"sounds/victory.wav", MakeVictoryWav()});
  // One PNG per size, 16 to 256, so six entries.
  for (const int size : ICON_SIZES) files.push_back({IconPath(size), MakeIconPng(size)});
  files.push_back({ICON_ICO_PATH, MakeIconIco()});
  return files;
}

std::vector<ArtFile> GeneratePageIcons() {
  std::vector<ArtFile> files;
  for (const int size : PAGE_ICON_SIZES) files.push_back({IconPath(size), MakeIconPng(size)});
  // The plain icons above include 512 too; the extra word in this name keeps the two 512-pixel
  // files apart.
  files.push_back({"icons/quobble_maskable_" + std::to_string(PAGE_MASKABLE_SIZE) + ".png",
                   MakeMaskableIconPng(PAGE_MASKABLE_SIZE)});
  // Gives icons/quobble_touch_180.png.
  files.push_back({"icons/quobble_touch_" + std::to_string(PAGE_TOUCH_ICON_SIZE) + ".png",
                   MakeTouchIconPng(PAGE_TOUCH_ICON_SIZE)});
  return files;
}
