// For the page's test: the canvas clock and how every object stands, read from the installed canvas,
// so the test can tell a level that stood still from one that went on (a walking mouse changes no
// template name, but its place, its turn or its picture).

#include <emscripten/emscripten.h>

#include <string>

#include "platform/system/platform.h"

/// JSON {"now": canvas ms, "objects": [[left, top, angle in degrees, frame], ...]} in creation
/// order. Call it once the page's title screen has shown (the canvas is installed by then).
extern "C" EMSCRIPTEN_KEEPALIVE const char* quobble_canvas_state() {
  static std::string text;
  const SpriteCanvas& canvas = Canvas();
  text = "{\"now\":" + std::to_string(canvas.NowMs()) + ",\"objects\":[";
  for (int i = 0; i < canvas.ObjectCount(); ++i) {
    const ObjectId obj = canvas.ObjectAt(i);
    text += i == 0 ? "[" : ",[";
    text += std::to_string(canvas.GetLeft(obj)) + "," + std::to_string(canvas.GetTop(obj)) + "," +
            std::to_string(canvas.GetAngle(obj)) + "," + std::to_string(canvas.GetFrame(obj)) + "]";
  }
  text += "]}";
  return text.c_str();
}
