#pragma once
// Finding a window's controls, and the wrappers the add-in keeps for them,
// in a wrapper holder's Controls: the Collection an item wrapper or an
// explorer wrapper fills with control wrappers ("cls...", each answering
// GetClassItem with what it wraps) and with plain form controls that have no
// wrapper (the view control). None of these changes or reports anything: a
// member whose type name, GetClassItem, Tag or Name cannot be read counts as
// no match.
#include <string>

#include "addin/controls/view_controls.h"
#include "addin/inspectors/association_neighbours.h"
#include "platform/automation/variant.h"

namespace qv::controls {

// GetControlByType: the first member whose type name, lower-cased, is like
// "*" + type lower-cased + "*" (so "*", "?", "#" and "[" in `type` are
// wildcards), or, failing that, whose Object's type name is: its
// GetClassItem, or the member itself when that gives Nothing (a plain form
// control). The Count is read again after each member that matched neither
// way; the scan ends with Nothing when it cannot be read any more.
Variant GetControlByType(const Variant& controls, const std::string& type);

// GetControlByTypeAndTag: the control (GetClassItem) of the first member
// whose type name is like GetControlByType's, and whose control's Tag equals
// `tag` in any letter case, or equals it with every occurrence of the field
// prefix (exact case) taken out ("Field=qvPickValues" finds a list tagged
// "field=pickvalues").
Variant GetControlByTypeAndTag(const Variant& controls, const std::string& type, const std::string& tag,
                               const std::string& fieldPrefix);

// GetControlClassByTagAndType: the first member itself (the wrapper) whose
// type name begins with `type` (case-sensitive; an empty type matches every
// one) and whose control's Tag is exactly `tag`.
Variant GetControlClassByTagAndType(const Variant& controls, const std::string& tag, const std::string& type);

// GetControlByName: the control (GetClassItem) of the first member whose
// control's Name is exactly `name`, among the members of `owner` when it is a
// bare Collection, else among its Controls (a wrapper holder). Nothing found
// in a holder's Controls: the control of that name on the holder's item form
// (GetPageControlByName); a bare Collection never falls back to the form.
// Nothing when the holder's Controls cannot be read.
Variant GetControlByName(const Variant& owner, const std::string& name);

// GetPageControlByName: the control of that name on the pages of an item
// wrapper's item form (each page's Controls called with the name, as the
// forms library resolves it); the first page that yields one wins. Nothing
// when none does or the pages cannot be read.
Variant GetPageControlByName(const Variant& itemWrapper, const std::string& name);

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
