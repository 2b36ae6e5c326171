#pragma once
// The product's command bars and controls leave an item window when it
// closes: the windows of the mail client keep what was added to them
// permanently, and the next window of the kind would start with it.
#include <string>

#include "addin/runtime/execution_log.h"
#include "platform/automation/variant.h"

namespace qv::mod2007 {

// One of the product's own bar names or control Tags: lower-cased, it begins
// with one of the product's two name prefixes, "qv" or "quorvel".
bool HasProductPrefix(const std::string& name);

// The window's command bars, read through a safe inspector bound to the
// window (its CommandBars, else those of the window it exposes as Item);
// Nothing when neither can be read.
Variant ItemWindowCommandBars(const Variant& inspector);

// Removes from the item window every product bar (not built in, a product
// name), every product control of its "Standard" bar (not built in, Tag
// "views" or "save and close" in any case, or a product prefix) and the
// entries "Export to Quorvel", "Create Quorvel Contact" and "New Message to
// Contact(s)" of its "Actions" menu (found by
// these captions only, so translated entries stay). Built-in bars and
// controls and the Standard bar itself always stay. Each removal that fails
// is passed over; nothing is reported. Traced as "mod2007" /
// "CleanUpCommandBars".
void CleanUpCommandBars(modQVL::ExecutionLog& tracer, const Variant& inspector);

}  // namespace qv::mod2007
