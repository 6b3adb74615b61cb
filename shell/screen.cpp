// The screen controller: EnterScreen, the one way between the title screen and the levels, and
// the building of a level.

#include <string>
#include <vector>

#include "level/game_state.h"
#include "level/level_map.h"
#include "mice/spawning.h"
#include "platform/bitmap/bitmap.h"
#include "platform/system/platform.h"
#include "platform/system/properties.h"
#include "terrain/render_terrain.h"
#include "words/kinds.h"
#include "words/pointers.h"
#include "words/screens.h"
#include "words/states.h"

namespace {

/// What EnterScreen builds a screen with; made afresh on every call and released on every path.
struct ScreenWork {
  LevelMap map;
  Bitmap ground, walls, overlay;
  std::vector<int> free_columns, free_rows;

  ~ScreenWork() {
    ReleaseBitmap(ground);
    ReleaseBitmap(walls);
    ReleaseBitmap(overlay);
  }
};

void BuildTitleScreen() {
  WriteProperty(PROP_POINTER, PTR_DEFAULT);
  for (const TemplateId button : {动画物体_草地模式, 动画物体_沙漠模式, 动画物体_雪原模式, 动画物体_熔岩模式}) {
    const int left = ReadProperty(button, PROP_LEFT);
    const int top = ReadProperty(button, PROP_TOP);
    Canvas().CreateObject(button, left, top, true);
  }
}

/// A terrain layer object over the whole canvas, shown only once it has its picture and layer. The
/// overlay layer takes no presses: they go to the mice under it.
ObjectId ShowTerrainLayer(const Bitmap& picture, int layer, bool overlay_option) {
  SpriteCanvas& canvas = Canvas();
  const ObjectId obj = canvas.CreateObject(动画物体_环境图, 0, 0, false);
  canvas.SetPicture(obj, BitmapToBytes(picture), RGB_MAGENTA);
  if (overlay_option) canvas.SetObjectOption(obj, CANVAS_OPTION_NO_PRESS);
  canvas.SetLayer(obj, layer);
  canvas.SetVisible(obj, true);
  return obj;
}

void SetUpLevel(int level, ScreenWork& work) {
  WriteProperty(PROP_POINTER, CUR_BOMB);
  if (!LoadLevelMap(level, work.map)) return;
  // Before the terrain: its neighbour tests measure current_map.
  current_map = work.map;
  BeginBusy();
  const int theme = (level - 1) / 10;
  RenderTerrain(work.map, work.ground, work.walls, work.overlay, theme);
  ShowTerrainLayer(work.overlay, 3, true);
  ShowTerrainLayer(work.walls, 1, false);
  ShowTerrainLayer(work.ground, 0, false);

  // Free floor cells in reading order: row by row, each row left to right.
  for (int row = 1; row <= work.map.Rows(); ++row) {
    for (int column = 1; column <= work.map.Columns(); ++column) {
      if (work.map(column, row) == CELL_FLOOR) {
        work.free_columns.push_back(column);
        work.free_rows.push_back(row);
      }
    }
  }
  // The draws come in this order: litter size, then for each mouse its cell before its spin.
  const int litter = RandomInt(10, 14);
  for (int n = 0; n < litter && !work.free_columns.empty(); ++n) {
    const int i = RandomInt(1, static_cast<int>(work.free_columns.size()));
    const int spin = RandomInt(1500, 2500);
    SpawnYoungMouse(work.free_columns[i - 1], work.free_rows[i - 1], spin);
    work.free_columns.erase(work.free_columns.begin() + (i - 1));
    work.free_rows.erase(work.free_rows.begin() + (i - 1));
  }
  EndBusy();
}

}  // namespace

void EnterScreen(int level) {
  ScreenWork work;

  // The tag stays closed for the whole clearing, so nothing the clearing raises ends a level.
  WriteProperty(PROP_TAG, TAG_CLOSED);
  StopSound();
  Canvas().DestroyAllObjects();
  current_map = LevelMap();
  kill_count = 0;
  WriteProperty(PROP_TAG, std::string());
  current_level = level;

  if (level == 0) {
    BuildTitleScreen();
  } else {
    SetUpLevel(level, work);
  }
}
