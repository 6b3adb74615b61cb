#pragma once
// Control properties, read and written by name: the window's outer size, the templates' place,
// size and kind, and the canvas's tag text and pointer bytes.

#include <string>

#include "platform/canvas/sprite_canvas.h"

enum class WindowProperty { OUTER_WIDTH, OUTER_HEIGHT };
enum class TemplateProperty { LEFT, TOP, WIDTH, HEIGHT, KIND };
enum class CanvasTextProperty { TAG };
enum class CanvasBytesProperty { POINTER };

inline constexpr WindowProperty PROP_OUTER_WIDTH = WindowProperty::OUTER_WIDTH;
inline constexpr WindowProperty PROP_OUTER_HEIGHT = WindowProperty::OUTER_HEIGHT;
inline constexpr TemplateProperty PROP_LEFT = TemplateProperty::LEFT;
inline constexpr TemplateProperty PROP_TOP = TemplateProperty::TOP;
inline constexpr TemplateProperty PROP_WIDTH = TemplateProperty::WIDTH;
inline constexpr TemplateProperty PROP_HEIGHT = TemplateProperty::HEIGHT;
inline constexpr TemplateProperty PROP_KIND = TemplateProperty::KIND;
/// The canvas's tag text: "死亡" while a level is closed, empty while a screen is in play.
inline constexpr CanvasTextProperty PROP_TAG = CanvasTextProperty::TAG;
/// The canvas's pointer: one byte a standard pointer, more bytes a cursor file.
inline constexpr CanvasBytesProperty PROP_POINTER = CanvasBytesProperty::POINTER;

int ReadProperty(WindowProperty property);
void WriteProperty(WindowProperty property, int value);
/// A template's property; 0 for an unknown template.
int ReadProperty(TemplateId tmpl, TemplateProperty property);
void WriteProperty(TemplateId tmpl, TemplateProperty property, int value);
std::string ReadProperty(CanvasTextProperty property);
void WriteProperty(CanvasTextProperty property, const std::string& value);
Bytes ReadProperty(CanvasBytesProperty property);
void WriteProperty(CanvasBytesProperty property, const Bytes& value);
