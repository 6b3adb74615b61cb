// The title screen's input: the pointer over the theme buttons and a press on one of them.

#include "level/game_state.h"
#include "platform/system/platform.h"
#include "platform/system/properties.h"
#include "shell/shell.h"
#include "words/kinds.h"
#include "words/pointers.h"
#include "words/screens.h"

bool PointInTemplate(int x, int y, TemplateId tmpl) {
  const int left = ReadProperty(tmpl, PROP_LEFT);
  const int width = ReadProperty(tmpl, PROP_WIDTH);
  const int top = ReadProperty(tmpl, PROP_TOP);
  const int height = ReadProperty(tmpl, PROP_HEIGHT);
  // Both far edges count: a 40-pixel button answers over 41 columns and 41 rows.
  return left <= x && x <= left + width && top <= y && y <= top + height;
}

void OnPointerMoved(int x, int y, int) {
  if (current_level != 0) return;
  // The order grass, snow, desert, lava is the order of the tests; the buttons do not overlap.
  const bool inside = PointInTemplate(x, y, 动画物体_草地模式) || PointInTemplate(x, y, 动画物体_雪原模式) ||
                      PointInTemplate(x, y, 动画物体_沙漠模式) || PointInTemplate(x, y, 动画物体_熔岩模式);
  const Bytes& wanted = inside ? PTR_HOVER : PTR_DEFAULT;
  // Written only when the shape changes.
  if (ReadProperty(PROP_POINTER) != wanted) WriteProperty(PROP_POINTER, wanted);
}

void OnObjectLeftDown(ObjectId obj) {
  if (current_level != 0) return;
  switch (Canvas().GetKind(obj)) {
    case KIND_BUTTON_GRASS: EnterScreen(1); break;
    case KIND_BUTTON_DESERT: EnterScreen(11); break;
    case KIND_BUTTON_SNOW: EnterScreen(21); break;
    case KIND_BUTTON_LAVA: EnterScreen(31); break;
    default: break;
  }
}
