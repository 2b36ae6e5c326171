#pragma once
// The keyed control catalogue: a type-0 request of the control builder names
// one kind of control by its caption ("&Recent", "Link Contact", "OPEN"
// ...), and the kind knows its own type, Tag, caption, style, widths, face
// and filling, so that a caller only names the kind. Most kinds are found
// by their Tag on the bar and added only when missing; each call makes and
// registers a new wrapper for the control, found or added. The Regarding
// and Category boxes are the Activity bar's.
#include <string>

#include "addin/commandbars/activity_bar.h"
#include "addin/commandbars/control_builder.h"
#include "addin/commandbars/links_mail_bars.h"
#include "platform/automation/variant.h"

namespace qv::modCommandBar {

class KeyedCatalogue : public KeyedControls {
 public:
  // `picks` fills the result and stage boxes from their pick lists,
  // `recent` the Recent box from the session's recent-items list.
  KeyedCatalogue(ControlBuilder& builder, ActivityBar& activity, ActivityBarSources& picks, LinksBarSources& recent)
      : builder_(builder), activity_(activity), picks_(picks), recent_(recent) {}

  // The key is the caption without "&", in upper case; false for a key
  // outside the catalogue, which the builder's generic steps take.
  bool BuildKeyed(const Variant& owner, const Variant& controls, const ControlRequest& request,
                  Variant& control) override;

  // The key a caption selects ("&Regarding" and "REGARDING": "REGARDING").
  static std::string KeyOf(const std::string& caption);

 private:
  Variant SaveAndClose(const Variant& owner, const Variant& controls);

  ControlBuilder& builder_;
  ActivityBar& activity_;
  ActivityBarSources& picks_;
  LinksBarSources& recent_;
};

}  // namespace qv::modCommandBar
