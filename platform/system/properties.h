#pragma once
// Control properties, read and written by name: the window's outer size, the templates' place,
// size and kind, and the canvas's tag text and pointer bytes.

#include <string>

#include "platform/canvas/sprite_canvas.h"

enum class WindowProperty { kOuterWidth, kOuterHeight };
enum class TemplateProperty { kLeft, kTop, kWidth, kHeight, kKind };
enum class CanvasTextProperty { kTag };
enum class CanvasBytesProperty { kPointer };

inline constexpr WindowProperty PROP_OUTER_WIDTH = WindowProperty::kOuterWidth;
inline constexpr WindowProperty PROP_OUTER_HEIGHT = WindowProperty::kOuterHeight;
inline constexpr TemplateProperty PROP_LEFT = TemplateProperty::kLeft;
inline constexpr TemplateProperty PROP_TOP = TemplateProperty::kTop;
inline constexpr TemplateProperty PROP_WIDTH = TemplateProperty::kWidth;
inline constexpr TemplateProperty PROP_HEIGHT = TemplateProperty::kHeight;
inline constexpr TemplateProperty PROP_KIND = TemplateProperty::kKind;
/// The canvas's tag text: "死亡" while a level is closed, empty while a screen is in play.
inline constexpr CanvasTextProperty PROP_TAG = CanvasTextProperty::kTag;
/// The canvas's pointer: one byte a standard pointer, more bytes a cursor file.
inline constexpr CanvasBytesProperty PROP_POINTER = CanvasBytesProperty::kPointer;

int ReadProperty(WindowProperty property);
void WriteProperty(WindowProperty property, int value);
/// A template's property; 0 for an unknown template.
int ReadProperty(TemplateId tmpl, TemplateProperty property);
void WriteProperty(TemplateId tmpl, TemplateProperty property, int value);
std::string ReadProperty(CanvasTextProperty property);
void WriteProperty(CanvasTextProperty property, const std::string& value);
Bytes ReadProperty(CanvasBytesProperty property);
void WriteProperty(CanvasBytesProperty property, const Bytes& value);
