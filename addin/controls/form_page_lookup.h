#pragma once
// Finding the controls of an item's custom form on its pages (the item's
// GetInspector.ModifiedFormPages, pages from 1, each page's Controls
// counted, indexed from 0, enumerated or called with a name), and the
// wrappers of an open item window by their class: ClientObject's lookups
// for the forms' scripts and the add-in, and the OPEN button's
// GetControlFromItem. Each looks only at what a page's (or the holder's)
// Controls hold. An item of Nothing gives Nothing (an empty Collection for
// GetControlsClassByType) without a report.
#include <cstdint>
#include <string>

#include "addin/runtime/message_boxes.h"
#include "addin/runtime/open_items.h"
#include "platform/automation/variant.h"

namespace qv::controls {

// GetControlFromItem: the first control, pages 1 to Count and on each page
// the controls by index 0 to Count - 1, whose Name is exactly `name` cut
// before its first "." ("txtPhone.Value" looks for "txtPhone"). A failure
// gives the standard error report "GetControlFromItem" and Nothing.
Variant GetControlFromItem(runtime::MessageBoxes& boxes, const Variant& item, const std::string& name);

namespace client {

// ClientObject.GetControlByName: the control of the first page whose
// Controls, called with the name, give one (the forms library resolves the
// name). Failures are reported ("GetControlByName") until the first page is
// fetched; later a page that fails is passed over.
Variant GetControlByName(runtime::MessageBoxes& boxes, const Variant& item, const std::string& name);

// ClientObject.GetControlsByType: a new Collection of the controls, in page
// order, whose type name, or their Object's, is `type` in any letter case
// (whole names). A positive `maxItems` stops collecting once the Collection
// holds that many. Failures are reported ("GetControlsByType") until the
// first control is examined; later a control that fails is passed over.
Variant GetControlsByType(runtime::MessageBoxes& boxes, const Variant& item, const std::string& type,
                          std::int32_t maxItems);

// ClientObject.GetControlsClassByType: a new Collection of the members of the
// Controls of `item` when it is an item wrapper itself ("cls..."), else of
// the item's open wrapper, whose type name is `controlClass` in any letter
// case; empty when the item is not open or its wrapper keeps no Controls.
// `maxItems` as above. A failure is reported ("GetControlsClassByType") and
// gives what was gathered.
Variant GetControlsClassByType(runtime::MessageBoxes& boxes, runtime::OpenItems& open, const Variant& item,
                               const std::string& controlClass, std::int32_t maxItems);

// ClientObject.GetControlByTag: the first control, pages in order and each
// page's controls in enumeration order, whose Tag, lower-cased, is like "*" +
// `tag` + "*" (`useLike`; the tag taken as it is, so a capital letter in it
// finds nothing) or equals `tag` lower-cased. Failures are reported
// ("GetControlByTag") until the first control's Tag is read; later a page or
// control that fails is passed over.
Variant GetControlByTag(runtime::MessageBoxes& boxes, const Variant& item, const std::string& tag, bool useLike);

}  // namespace client

}  // namespace qv::controls
