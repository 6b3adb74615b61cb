// Start-up and the main window 窗口: its layout, its eleven templates, its creation and Escape.

#include "shell/shell.h"

#include <cstdlib>

#include "bombs/bomb_placement.h"
#include "bombs/destruction.h"
#include "level/game_state.h"
#include "mice/mouse_behaviour.h"
#include "platform/assets/assets.h"
#include "platform/system/platform.h"
#include "platform/system/properties.h"
#include "platform/system/virtual_keys.h"
#include "words/kinds.h"
#include "words/screens.h"

namespace {

// Sets the name and place alone; the other fields keep their defaults until the caller changes
// them.
TemplateDesc MakeTemplate(const char* name, int left, int top, int width, int height) {
  TemplateDesc t;
  t.name = name;
  t.left = left;
  t.top = top;
  t.width = width;
  t.height = height;
  return t;
}

// The one size serves as width and height. Sound, frame count and collisions are left for the
// caller to add.
TemplateDesc Sprite(const char* name, int left, int top, int size, const char* picture, Rgb transparent) {
  TemplateDesc t = MakeTemplate(name, left, top, size, size);
  t.picture = AssetCopy(picture);
  t.transparent = transparent;
  return t;
}

/// Binds the canvas's eight events to the game's handlers.
class MainWindowEvents final : public CanvasEvents {
 public:
  // The leading :: picks the game's global handler; without it each method would call itself
  // without end.
  void OnMoveEnded(ObjectId obj) override { ::OnMoveEnded(obj); }
  void OnRotationEnded(ObjectId obj) override { ::OnRotationEnded(obj); }
  void OnCollision(ObjectId first, int a, int b, ObjectId other) override { ::OnCollision(first, a, b, other); }
  void OnCanvasLeftDown(int x, int y, int unused) override { ::OnCanvasLeftDown(x, y, unused); }
  void OnObjectDestroying(ObjectId obj) override { ::OnObjectDestroying(obj); }
  void OnPointerMoved(int x, int y, int unused) override { ::OnPointerMoved(x, y, unused); }
  void OnObjectLeftDown(ObjectId obj) override { ::OnObjectLeftDown(obj); }
  void OnWatchedKey(int key, int unused) override { ::OnWatchedKey(key, unused); }
};

// Registered by OpenMainWindow to run at exit, where it replaces the last level's map with an
// empty one.
void ReleaseCurrentMap() { current_map = LevelMap(); }

}  // namespace

WindowLayout MainWindowLayout() {
  WindowLayout w;
  w.title = "Quobble V1.0 (ESC返回主界面)";
  w.left = 50;
  w.top = 50;
  w.outer_width = 650;
  w.outer_height = 671;

  // In the order of the template ids of words/kinds.h. Kinds are written at window creation.
  TemplateDesc male = Sprite("动画物体_公老鼠", 16, 16, 20, "sprites/male.bmp", RGB_GREEN);
  male.collidable = true;
  TemplateDesc female = Sprite("动画物体_母老鼠", 40, 16, 20, "sprites/female.bmp", RGB_GREEN);
  female.collidable = true;
  TemplateDesc young = Sprite("动画物体_小老鼠", 64, 16, 20, "sprites/young.bmp", RGB_GREEN);
  young.collidable = true;
  young.sound = AssetCopy("sounds/young.wav");
  TemplateDesc bomb = Sprite("动画物体_炸弹", 88, 16, 20, "sprites/bomb.gif", RGB_GREEN);
  // ReadGameView multiplies this count by BOMB_FRAME_MS for the countdown it reports, so that
  // figure follows a change here.
  bomb.frame_count = 5;
  bomb.sound = AssetCopy("sounds/bomb.wav");
  TemplateDesc mark = Sprite("动画物体_死亡标", 112, 16, 20, "sprites/death_mark.bmp", RGB_MAGENTA);
  mark.sound = AssetCopy("sounds/bomb.wav");
  TemplateDesc spark = Sprite("动画物体_火花", 136, 16, 64, "sprites/spark.gif", RGB_GREEN);
  spark.frame_count = 8;
  spark.play_once = true;
  spark.layer = 4;  // explosions show over the tunnel covers
  spark.sound = AssetCopy("sounds/spark.wav");
  // It has no picture of its own: ShowTerrainLayer gives one to each layer object. The 640 by 640
  // size matches the client area that OnWindowCreated sets.
  TemplateDesc terrain = MakeTemplate("动画物体_环境图", 0, 0, 640, 640);

  // An entry's position becomes its id: the spark is sixth and so has id 5. A swap here would give
  // sprites each other's kinds, since OnWindowCreated writes those by id.
  w.templates = {male,
                 female,
                 young,
                 bomb,
                 mark,
                 spark,
                 terrain,
                 Sprite("动画物体_草地模式", 560, 80, 40, "sprites/button_grass.bmp", RGB_NONE),
                 Sprite("动画物体_沙漠模式", 560, 150, 40, "sprites/button_desert.bmp", RGB_NONE),
                 Sprite("动画物体_雪原模式", 560, 220, 40, "sprites/button_snow.bmp", RGB_NONE),
                 Sprite("动画物体_熔岩模式", 560, 290, 40, "sprites/button_lava.bmp", RGB_NONE)};
  return w;
}

CanvasEvents& GameEvents() {
  // Built on the first call and kept until the program exits, so the address given to the window
  // outlives this function.
  static MainWindowEvents events;
  return events;
}

void OpenMainWindow() {
  current_map = LevelMap();
  // A static's initialiser runs once, so opening the window again registers no second exit
  // handler.
  static const bool hook_registered = std::atexit(ReleaseCurrentMap) == 0;
  (void)hook_registered;
  Host().CreateMainWindow(MainWindowLayout(), &GameEvents(), OnWindowCreated);
}

void RunProgram() {
  OpenMainWindow();
  Host().RunMessageLoop();
  // Ends the process from here, running the exit handlers, ReleaseCurrentMap among them; control
  // does not return to the caller.
  std::exit(0);
}

// Finishes start-up once the window exists: it fits the size, seeds the random numbers, writes the
// kinds, and then shows the title screen.
void OnWindowCreated() {
  // The width is set before the client height is measured.
  const int client_width = ClientWidth();
  const int outer_width = ReadProperty(PROP_OUTER_WIDTH);
  // Outer less client width is what the frame takes up. With 650 outside and 634 inside, the new
  // outer width is 656, which leaves 640 for the canvas. The height below works the same way.
  WriteProperty(PROP_OUTER_WIDTH, outer_width - client_width + 640);
  const int client_height = ClientHeight();
  const int outer_height = ReadProperty(PROP_OUTER_HEIGHT);
  WriteProperty(PROP_OUTER_HEIGHT, outer_height - client_height + 640);

  // Comes before any level is built, as SetUpLevel draws its litter, cells and spins with
  // RandomInt.
  SeedRandom();

  // The kinds are in place before EnterScreen creates the first objects, the title screen's
  // buttons.
  WriteProperty(动画物体_公老鼠, PROP_KIND, KIND_MALE);
  WriteProperty(动画物体_母老鼠, PROP_KIND, KIND_FEMALE);
  WriteProperty(动画物体_小老鼠, PROP_KIND, KIND_YOUNG);
  WriteProperty(动画物体_炸弹, PROP_KIND, KIND_BOMB);
  WriteProperty(动画物体_死亡标, PROP_KIND, KIND_DEATH_MARK);
  WriteProperty(动画物体_火花, PROP_KIND, KIND_SPARK);
  WriteProperty(动画物体_环境图, PROP_KIND, KIND_TERRAIN);
  WriteProperty(动画物体_草地模式, PROP_KIND, KIND_BUTTON_GRASS);
  WriteProperty(动画物体_沙漠模式, PROP_KIND, KIND_BUTTON_DESERT);
  WriteProperty(动画物体_雪原模式, PROP_KIND, KIND_BUTTON_SNOW);
  WriteProperty(动画物体_熔岩模式, PROP_KIND, KIND_BUTTON_LAVA);

  Canvas().WatchKey(500, VKEY_ESCAPE);
  // Last, because it creates objects from the templates prepared above.
  EnterScreen(0);
}

void OnWatchedKey(int key, int) {
  // On the title screen Escape does nothing; in a level it drops the level, its kill count
  // included, and goes back to the title.
  if (key == VKEY_ESCAPE && current_level != 0) EnterScreen(0);
}
