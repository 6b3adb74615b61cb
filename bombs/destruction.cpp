#include "bombs/destruction.h"

#include <cstdint>
#include <string>

#include "level/game_state.h"
#include "mice/state_tag.h"
#include "platform/system/platform.h"
#include "platform/system/properties.h"
#include "words/kinds.h"
#include "words/messages.h"
#include "words/screens.h"
#include "words/sounds.h"
#include "words/states.h"

namespace {

bool IsBlasted(ObjectId obj) {
  std::string state;
  std::int32_t value = 0;
  ReadStateTag(obj, state, value);
  return state == STATE_DEAD;
}

/// A bomb that burnt down makes a spark centred on it; one taken by a blast makes none, so bombs
/// never set each other off.
void BombGone(ObjectId bomb) {
  if (IsBlasted(bomb)) return;
  SpriteCanvas& canvas = Canvas();
  // The spark's size comes from its template, not from any object.
  const int left = canvas.GetLeft(bomb);
  const int width = canvas.GetWidth(bomb);
  const int spark_width = ReadProperty(动画物体_火花, PROP_WIDTH);
  const int spark_left = left + (width - spark_width) / 2;
  const int top = canvas.GetTop(bomb);
  const int height = canvas.GetHeight(bomb);
  const int spark_height = ReadProperty(动画物体_火花, PROP_HEIGHT);
  const int spark_top = top + (height - spark_height) / 2;
  canvas.CreateObject(动画物体_火花, spark_left, spark_top, true);
}

/// The blast: every mouse, bomb and death mark the spark's rectangle meets is tagged dead and
/// destroyed. Walking the indices downwards never shifts an object still to visit, and objects made
/// during the sweep (death marks) are not visited.
void SparkGone(ObjectId spark) {
  SpriteCanvas& canvas = Canvas();
  const int n = canvas.ObjectCount();
  for (int i = n - 1; i >= 0; --i) {
    const ObjectId e = canvas.ObjectAt(i);
    if (e == spark) continue;
    const int kind = canvas.GetKind(e);
    if (kind == KIND_TERRAIN || kind == KIND_SPARK) continue;
    const int left = canvas.GetLeft(spark);
    const int top = canvas.GetTop(spark);
    const int width = canvas.GetWidth(spark);
    const int height = canvas.GetHeight(spark);
    if (canvas.HitsRect(e, left, top, width, height)) {
      WriteStateTag(e, STATE_DEAD, 0);
      canvas.DestroyObject(e);
      // A level won inside the sweep has cleared the canvas, the spark with it: the indices
      // now name the next screen's objects.
      if (!canvas.ObjectExists(spark)) return;
    }
  }
}

void MouseGone(ObjectId mouse) {
  if (!IsBlasted(mouse)) return;  // grown up, or cleared with the level: no kill
  SpriteCanvas& canvas = Canvas();
  ++kill_count;
  const ObjectId mark = canvas.CreateObject(动画物体_死亡标, canvas.GetLeft(mouse), canvas.GetTop(mouse), true);
  canvas.DestroyAfter(mark, DEATH_MARK_MS);
}

/// Won when nothing but the three terrain layers and the dying object is left, and the level is open.
void TestVictory() {
  if (Canvas().ObjectCount() > 4) return;
  if (ReadProperty(PROP_TAG) == TAG_CLOSED) return;
  WriteProperty(PROP_TAG, TAG_CLOSED);
  PlaySound(SND_VICTORY);
  ShowMessage(VictoryMessage(kill_count), MESSAGE_ICON_INFORMATION, MESSAGE_TITLE);
  const bool last_of_theme =
      current_level == 10 || current_level == 20 || current_level == 30 || current_level == 40;
  EnterScreen(last_of_theme ? 0 : current_level + 1);
}

}  // namespace

void OnObjectDestroying(ObjectId obj) {
  switch (Canvas().GetKind(obj)) {
    case KIND_BOMB: BombGone(obj); break;
    case KIND_SPARK: SparkGone(obj); break;
    case KIND_MALE:
    case KIND_FEMALE:
    case KIND_YOUNG: MouseGone(obj); break;
    default: break;
  }
  // A screen change inside the branch took obj away: the count would measure the next screen.
  if (!Canvas().ObjectExists(obj)) return;
  TestVictory();
}
