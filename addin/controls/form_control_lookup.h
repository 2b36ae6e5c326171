#pragma once
// The least of the form controls and control binding that the item windows
// need until that subsystem is built: the control of a name on an item's
// form pages (GetControlByName), and the refresh of a form's view controls
// (RefreshViewControls, view_controls.h).
#include <string>

#include "addin/controls/view_controls.h"
#include "addin/inspectors/association_neighbours.h"
#include "platform/automation/variant.h"

namespace qv::controls {

// GetControlByName: the control named `name` (without regard to case) on the
// pages of the item's window (its inspector's ModifiedFormPages), also
// inside frames and multipage controls, on the first page that has one. `owner` is an item wrapper
// ("cls..."), an item or the item's window. Nothing when there is none or
// the pages cannot be read.
Variant GetControlByName(const Variant& owner, const std::string& name);

// GetControlByTag: the first control on the pages of the item's window (as
// GetControlByName finds the window) whose Tag in lower case is like "*" +
// tag + "*" (`useLike`) or equals the tag in lower case. Nothing when there
// is none or the pages cannot be read.
Variant GetControlByTag(const Variant& owner, const std::string& tag, bool useLike);

// GetControlClassByTagAndType: the first member of an item wrapper's
// Controls whose type name is like type + "*" (an empty type matches every
// one) and whose control (its GetClassItem) has exactly that Tag; Nothing
// when there is none.
Variant GetControlClassByTagAndType(const Variant& controls, const std::string& tag, const std::string& type);

// The form controls as the association code asks them.
class FormControlLookup : public inspectors::AssociationFormControls {
 public:
  explicit FormControlLookup(ViewControls& views) : views_(&views) {}
  Variant GetControlByName(const Variant& wrapper, const std::string& name) override {
    return controls::GetControlByName(wrapper, name);
  }
  // ViewControls::RefreshViewControls.
  void RefreshViewControls(const Variant& item, const Variant& controls) override;

 private:
  ViewControls* views_;
};

}  // namespace qv::controls
