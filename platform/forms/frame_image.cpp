#include "platform/forms/frame_image.h"

namespace qv::forms {

void Frame::BeforeControlAccess() {
  if (ControlHost* parent = Host()) parent->BeforeControlAccess();
}

const MemberTable& Frame::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    t.Property<Frame>("Caption", [](Frame& c) { return Variant(c.Caption()); },
                      [](Frame& c, const Variant& v) { c.SetCaption(v.Text()); });
    t.ObjectProperty<Frame>("Controls", [](Frame& c) { return Variant(ObjectPtr(c.Controls())); });
    t.Property<Frame>("InsideWidth", [](Frame& c) { return Variant(c.Width()); });
    t.Property<Frame>("InsideHeight", [](Frame& c) { return Variant(c.Height()); });
    return t;
  }();
  return table;
}

const MemberTable& Image::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    t.Property<Image>("Picture", [](Image& c) { return c.Picture(); },
                            [](Image& c, const Variant& v) { c.SetPicture(v); });
    t.Property<Image>("Stretch", [](Image& c) { return Variant(c.Stretch()); },
                      [](Image& c, const Variant& v) { c.SetStretch(ToBoolProperty(v, c, "Stretch")); });
    t.Property<Image>("BorderStyle", [](Image& c) { return Variant::Long(c.BorderStyle()); },
                      [](Image& c, const Variant& v) {
                        c.SetBorderStyle(static_cast<int>(ToLongProperty(v, c, "BorderStyle")));
                      });
    return t;
  }();
  return table;
}

}  // namespace qv::forms
