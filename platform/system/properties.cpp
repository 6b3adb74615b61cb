/*
 * Turns each property read or write into one call on the installed services or canvas, so
 * InstallPlatform has to come first. The type of the key picks the overload: window sizes go to
 * Sys(), and template, tag and pointer values go to Canvas(). Nothing is cached here, so a read
 * asks the platform again each time.
 */
#include "platform/system/properties.h"

#include "platform/system/platform.h"

int ReadProperty(WindowProperty property) {
  return property == WindowProperty::OUTER_WIDTH ? Sys().OuterWidth() : Sys().OuterHeight();
}

void WriteProperty(WindowProperty property, int value) {
  if (property == WindowProperty::OUTER_WIDTH) {
    Sys().SetOuterWidth(value);
  } else {
    Sys().SetOuterHeight(value);
  }
}

int ReadProperty(TemplateId tmpl, TemplateProperty property) {
  const TemplateDesc* t = Canvas().Template(tmpl);
  // An unknown template reads as 0, the same as a real 0, so callers cannot tell them apart.
  if (t == nullptr) return 0;
  switch (property) {
    case TemplateProperty::LEFT: return t->left;
    case TemplateProperty::TOP: return t->top;
    case TemplateProperty::WIDTH: return t->width;
    case TemplateProperty::HEIGHT: return t->height;
    case TemplateProperty::KIND: return t->kind;
  }
  return 0;
}

void WriteProperty(TemplateId tmpl, TemplateProperty property, int value) {
  TemplateDesc* t = Canvas().MutableTemplate(tmpl);
  // A write to an unknown template is dropped silently.
  if (t == nullptr) return;
  switch (property) {
    case TemplateProperty::LEFT: t->left = value; break;
    case TemplateProperty::TOP: t->top = value; break;
    case TemplateProperty::WIDTH: t->width = value; break;
    case TemplateProperty::HEIGHT: t->height = value; break;
    case TemplateProperty::KIND: t->kind = value; break;
  }
}

std::string ReadProperty(CanvasTextProperty) { return Canvas().Tag(); }
void WriteProperty(CanvasTextProperty, const std::string& value) { Canvas().SetTag(value); }
Bytes ReadProperty(CanvasBytesProperty) { return Canvas().Pointer(); }
void WriteProperty(CanvasBytesProperty, const Bytes& value) { Canvas().SetPointer(value); }
