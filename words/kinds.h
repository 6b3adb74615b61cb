#pragma once
// The game's objects by name: the kinds the templates are given, the templates of the main window,
// and the four terrain themes.

#include "platform/canvas/canvas_types.h"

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
