#pragma once
// From a mail-client item to the CDO 1.21 message behind it.
#include <string>

#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::stores {

// The CDO message the session's CDO session (clsCDO among the session's
// objects) opens (GetMessage) from the item's EntryID and the store ID. An
// empty store ID is first set to the StoreID of the item's parent folder, and
// the caller's variable receives it. Nothing when the item is Nothing, there
// is no CDO session, or the message cannot be opened; each step that fails
// is passed over.
Variant OutlookMessage2MapiMessage(const runtime::SessionObjects& objects, const Variant& item, std::string& storeId);

}  // namespace qv::stores
