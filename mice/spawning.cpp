/*
 * Counts live mice by kind on the canvas, and adds one young mouse or, at the population limit,
 * ends the level.
 */
#include "mice/spawning.h"

#include "mice/state_tag.h"
#include "mice/wander_path.h"
#include "platform/system/platform.h"
#include "platform/system/properties.h"
#include "words/kinds.h"
#include "words/messages.h"
#include "words/screens.h"
#include "words/sounds.h"
#include "words/states.h"

int CountObjectsOfKind(int kind) { return Canvas().CountOfKind(kind); }

int CountLiveMice() {
  return CountObjectsOfKind(KIND_MALE) + CountObjectsOfKind(KIND_FEMALE) + CountObjectsOfKind(KIND_YOUNG);
}

void SpawnYoungMouse(int column, int row, int spin_ms) {
  const int population = CountLiveMice();
  if (population >= POPULATION_LIMIT && ReadProperty(PROP_TAG) != TAG_CLOSED) {
    // While the tag is closed another spawn skips this branch, so the loss cannot start again from
    // inside itself.
    WriteProperty(PROP_TAG, TAG_CLOSED);
    StopSound();
    PlaySound(SND_PLAGUE);
    ShowMessage(MESSAGE_PLAGUE, MESSAGE_ICON_WARNING, MESSAGE_TITLE);
    EnterScreen(0);
    return;
  }

  SpriteCanvas& canvas = Canvas();
  const int x = (column - 1) * 20;
  const int y = (row - 1) * 20;
  const ObjectId mouse = canvas.CreateObject(动画物体_小老鼠, x, y, true);
  WriteStateTag(mouse, STATE_NORMAL, UptimeMs());
  // A spinning mouse gets no path yet: OnRotationEnded finds it in STATE_NORMAL and passes it to
  // OnMoveEnded, which plans its first walk.
  if (spin_ms > 0) {
    canvas.StartRotation(mouse, 90, 70, 0, spin_ms);
    return;
  }
  WanderPath path;
  if (PlanWanderPath(canvas.GetLeft(mouse), canvas.GetTop(mouse), path)) {
    canvas.MoveAlongPath(mouse, 1, SPEED_YOUNG, 0, 0, false, 0, false, path);
  }
}
