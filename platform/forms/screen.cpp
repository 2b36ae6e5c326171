/*
 * Checks and stores the desktop's size and the program-wide pointer, and offers them by name
 * through a member table. The table's accessors call the same methods as C++ code, so both routes
 * share one check.
 */
#include "platform/forms/screen.h"

#include "platform/forms/errors.h"
#include "platform/forms/keys.h"
#include "platform/forms/window_form.h"

namespace qv::forms {

void Screen::SetSize(long widthPx, long heightPx, double twipsPerPixel) {
  // Checked before any field is written, so a refused size leaves the old one whole.
  if (widthPx <= 0 || heightPx <= 0 || twipsPerPixel <= 0) RaiseForms(ferr::InvalidPropertyValue, "Screen");
  widthPx_ = widthPx;
  heightPx_ = heightPx;
  twipsPerPixel_ = twipsPerPixel;
}

void Screen::SetMousePointer(int pointer) {
  if (!pointer::Valid(pointer)) RaiseForms(ferr::InvalidPropertyValue, "Screen");
  mousePointer_ = pointer;
}

const MemberTable& Screen::Members() const {
  // Built on the first call and shared by every Screen; the accessors get their instance as an
  // argument.
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Screen>("Width", [](Screen& s) { return Variant(s.Width()); });
    t.Property<Screen>("Height", [](Screen& s) { return Variant(s.Height()); });
    t.Property<Screen>("TwipsPerPixelX", [](Screen& s) { return Variant(static_cast<float>(s.TwipsPerPixel())); });
    t.Property<Screen>("TwipsPerPixelY", [](Screen& s) { return Variant(static_cast<float>(s.TwipsPerPixel())); });
    t.Property<Screen>("MousePointer", [](Screen& s) { return Variant::Long(s.MousePointer()); },
                       [](Screen& s, const Variant& v) { s.SetMousePointer(static_cast<int>(v.ToLong())); });
    t.ObjectProperty<Screen>("ActiveForm", [](Screen& s) { return Variant(ObjectPtr(s.ActiveForm())); });
    t.ObjectProperty<Screen>("ActiveControl", [](Screen& s) {
      auto f = s.ActiveForm();
      // Null when no form is active or the active one is not loaded.
      return Variant(ObjectPtr(f && f->Loaded() ? f->FocusedControl() : nullptr));
    });
    return t;
  }();
  return table;
}

}  // namespace qv::forms
