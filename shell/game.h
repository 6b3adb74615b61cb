#pragma once
// The game's shared words: object kinds, the templates of the main window, state words, and the
// one way between screens.

#include <cstdint>
#include <span>
#include <string>

#include "platform/assets/assets.h"

#include "level/game_state.h"
#include "platform/canvas/sprite_canvas.h"

/// Kinds of canvas objects, given to the templates at start-up.
enum ObjectKind : int {
  KIND_MALE = 1,
  KIND_FEMALE = 2,
  KIND_YOUNG = 3,
  KIND_BOMB = 4,
  KIND_DEATH_MARK = 5,
  KIND_SPARK = 6,
  KIND_BUTTON_GRASS = 7,
  KIND_BUTTON_DESERT = 8,
  KIND_BUTTON_SNOW = 9,
  KIND_BUTTON_LAVA = 10,
  KIND_TERRAIN = 99,
};

/// The eleven templates of the main window 窗口, known by their control names. They are added to
/// the canvas in this order, so each name is also the template's id.
inline constexpr TemplateId 动画物体_公老鼠 = 0;    // male mouse
inline constexpr TemplateId 动画物体_母老鼠 = 1;    // female mouse
inline constexpr TemplateId 动画物体_小老鼠 = 2;    // young mouse
inline constexpr TemplateId 动画物体_炸弹 = 3;      // bomb
inline constexpr TemplateId 动画物体_死亡标 = 4;    // death mark
inline constexpr TemplateId 动画物体_火花 = 5;      // spark
inline constexpr TemplateId 动画物体_环境图 = 6;    // terrain layer
inline constexpr TemplateId 动画物体_草地模式 = 7;  // grass button
inline constexpr TemplateId 动画物体_沙漠模式 = 8;  // desert button
inline constexpr TemplateId 动画物体_雪原模式 = 9;  // snow button
inline constexpr TemplateId 动画物体_熔岩模式 = 10; // lava button
inline constexpr int TEMPLATE_COUNT = 11;

/// Themes of the terrain: theme = (level - 1) div 10.
enum TerrainTheme : int { THEME_GRASS = 0, THEME_DESERT = 1, THEME_SNOW = 2, THEME_LAVA = 3 };

/// State words of the mice, and the blasted state of anything a spark covers.
inline const std::string STATE_NORMAL = "正常";
inline const std::string STATE_MATING = "受孕";
inline const std::string STATE_PREGNANT = "怀孕";
inline const std::string STATE_DEAD = "死亡";

/// The canvas pointer: one byte selects a standard pointer, more bytes are a cursor file.
inline const Bytes PTR_DEFAULT = {0};  // the arrow
inline const Bytes PTR_HOVER = {14};   // the hand, over the theme buttons
/// The level pointer: a 20 by 20 white bomb, hot spot at its top-left pixel.
inline const Bytes CUR_BOMB = AssetCopy("cursors/bomb.cur");

/// The four sounds the game plays itself (RIFF WAVE, 8-bit PCM).
inline const std::span<const std::uint8_t> SND_PLAGUE = AssetBytes("sounds/plague.wav");
inline const std::span<const std::uint8_t> SND_MATING = AssetBytes("sounds/mating.wav");
inline const std::span<const std::uint8_t> SND_REFUSE = AssetBytes("sounds/refuse.wav");
inline const std::span<const std::uint8_t> SND_VICTORY = AssetBytes("sounds/victory.wav");

/// The game's two modal messages, both titled MESSAGE_TITLE: the loss (warning icon), and the
/// victory (information icon) with the number of mice blasted in the level.
inline const std::string MESSAGE_TITLE = "Quobble";
inline const std::string MESSAGE_PLAGUE = "老鼠成灾了！";
/// The victory text for `kills` mice blasted, e.g. "Well Done！灭鼠专业户，你灭了12只！！！".
inline std::string VictoryMessage(int kills) { return "Well Done！灭鼠专业户，你灭了" + std::to_string(kills) + "只！！！"; }

/// The text a level is closed with, in the canvas's tag property.
inline const std::string TAG_CLOSED = "死亡";

/// Moves to screen `level`: 0 the title screen, 1 to 40 a level. Every ObjectId obtained before
/// the call names nothing afterwards.
void EnterScreen(int level);
