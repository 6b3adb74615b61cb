#include "platform/system/properties.h"

#include "platform/system/platform.h"

int ReadProperty(WindowProperty property) {
  return property == WindowProperty::kOuterWidth ? Sys().OuterWidth() : Sys().OuterHeight();
}

void WriteProperty(WindowProperty property, int value) {
  if (property == WindowProperty::kOuterWidth) {
    Sys().SetOuterWidth(value);
  } else {
    Sys().SetOuterHeight(value);
  }
}

int ReadProperty(TemplateId tmpl, TemplateProperty property) {
  const TemplateDesc* t = Canvas().Template(tmpl);
  if (t == nullptr) return 0;
  switch (property) {
    case TemplateProperty::kLeft: return t->left;
    case TemplateProperty::kTop: return t->top;
    case TemplateProperty::kWidth: return t->width;
    case TemplateProperty::kHeight: return t->height;
    case TemplateProperty::kKind: return t->kind;
  }
  return 0;
}

void WriteProperty(TemplateId tmpl, TemplateProperty property, int value) {
  TemplateDesc* t = Canvas().MutableTemplate(tmpl);
  if (t == nullptr) return;
  switch (property) {
    case TemplateProperty::kLeft: t->left = value; break;
    case TemplateProperty::kTop: t->top = value; break;
    case TemplateProperty::kWidth: t->width = value; break;
    case TemplateProperty::kHeight: t->height = value; break;
    case TemplateProperty::kKind: t->kind = value; break;
  }
}

std::string ReadProperty(CanvasTextProperty) { return Canvas().Tag(); }
void WriteProperty(CanvasTextProperty, const std::string& value) { Canvas().SetTag(value); }
Bytes ReadProperty(CanvasBytesProperty) { return Canvas().Pointer(); }
void WriteProperty(CanvasBytesProperty, const Bytes& value) { Canvas().SetPointer(value); }
