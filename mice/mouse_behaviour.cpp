#include "mice/mouse_behaviour.h"

#include <cstdint>
#include <string>

#include "level/level_map.h"
#include "mice/spawning.h"
#include "mice/state_tag.h"
#include "mice/wander_path.h"
#include "platform/system/platform.h"
#include "platform/system/properties.h"
#include "words/kinds.h"
#include "words/sounds.h"
#include "words/states.h"

namespace {

void Walk(ObjectId obj, int speed, const WanderPath& path) {
  Canvas().MoveAlongPath(obj, 1, speed, 0, 0, false, 0, false, path);
}

/// A rest: a rotation too slow to see, used for the moment its end is reported.
void Rest(ObjectId obj, int ms) { Canvas().StartRotation(obj, 1, 50000, 0, ms); }

void YoungMoveEnded(ObjectId obj) {
  SpriteCanvas& canvas = Canvas();
  const int left = canvas.GetLeft(obj);
  const int top = canvas.GetTop(obj);
  WanderPath path;
  if (!PlanWanderPath(left, top, path)) return;

  std::string state;
  std::int32_t birth = 0;
  ReadStateTag(obj, state, birth);
  // An exact signed difference: no 32-bit wrap-around.
  const std::int64_t age = static_cast<std::int64_t>(UptimeMs()) - birth;
  const int threshold = RandomInt(8000, 12000);
  if (age - threshold > 0) {
    const int sex = RandomInt(1, 32665);
    const TemplateId adult_template = sex % 2 == 1 ? 动画物体_公老鼠 : 动画物体_母老鼠;
    // The adult exists before the young one goes, so the victory test cannot fire in between.
    const ObjectId adult = canvas.CreateObject(adult_template, left, top, true);
    WriteStateTag(adult, STATE_NORMAL, 0);
    canvas.DestroyObject(obj);
    Walk(adult, SPEED_ADULT, path);
  } else {
    Walk(obj, SPEED_YOUNG, path);
  }
}

}  // namespace

void OnMoveEnded(ObjectId obj) {
  SpriteCanvas& canvas = Canvas();
  const int kind = canvas.GetKind(obj);
  if (kind == KIND_YOUNG) {
    YoungMoveEnded(obj);
    return;
  }
  if (kind != KIND_MALE && kind != KIND_FEMALE) return;

  std::string state;
  std::int32_t value = 0;
  ReadStateTag(obj, state, value);
  if (state == STATE_MATING) {
    Rest(obj, kind == KIND_MALE ? REST_MALE_MS : REST_FEMALE_MS);
  } else if (state == STATE_NORMAL) {
    WanderPath path;
    if (PlanWanderPath(canvas.GetLeft(obj), canvas.GetTop(obj), path)) Walk(obj, SPEED_ADULT, path);
  }
}

void OnRotationEnded(ObjectId obj) {
  SpriteCanvas& canvas = Canvas();
  const int kind = canvas.GetKind(obj);
  std::string state;
  std::int32_t value = 0;
  ReadStateTag(obj, state, value);

  if (state == STATE_MATING) {
    if (kind == KIND_MALE) {
      WriteStateTag(obj, STATE_NORMAL, UptimeMs());
      OnMoveEnded(obj);
    } else if (kind == KIND_FEMALE) {
      WriteStateTag(obj, STATE_PREGNANT, RandomInt(2, 4));
      OnRotationEnded(obj);  // the first birth comes at once
    } else {
      OnMoveEnded(obj);
    }
    return;
  }
  if (state == STATE_PREGNANT) {
    if (value > 0) {
      int column = 1;
      int row = 1;
      PixelToCell(canvas.GetLeft(obj), canvas.GetTop(obj), column, row);
      // A birth may lose the level: then every object is gone and obj names nothing, so the
      // rest and the tag below fall on a stale id and do nothing.
      SpawnYoungMouse(column, row, 0);
      Rest(obj, RandomInt(800, 1200));
      WriteStateTag(obj, STATE_PREGNANT, value - 1);
    } else {
      WriteStateTag(obj, STATE_NORMAL, UptimeMs());
      OnMoveEnded(obj);
    }
    return;
  }
  OnMoveEnded(obj);
}

void OnCollision(ObjectId first, int, int, ObjectId second) {
  if (ReadProperty(PROP_TAG) == TAG_CLOSED) return;
  SpriteCanvas& canvas = Canvas();
  if (canvas.GetKind(first) != KIND_MALE) return;
  if (canvas.GetKind(second) != KIND_FEMALE) return;
  std::string first_state;
  std::string second_state;
  std::int32_t first_value = 0;
  std::int32_t second_value = 0;
  ReadStateTag(first, first_state, first_value);
  ReadStateTag(second, second_state, second_value);
  if (first_state != STATE_NORMAL || second_state != STATE_NORMAL) return;

  StopSound();
  PlaySound(SND_MATING, false);
  WriteStateTag(first, STATE_MATING, UptimeMs());
  WriteStateTag(second, STATE_MATING, UptimeMs());
  // Both tags are written before either stop: each stop brings OnMoveEnded, which starts the rest.
  canvas.StopMoving(first);
  canvas.StopMoving(second);
}
