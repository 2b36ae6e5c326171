#pragma once
// The owner of a task as the mail client stores it: the task's named
// property 0x811F of the task property set, read through the program-wide
// MAPIUtils (the name is looked up, never created).
#include <string>

#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::mail {

// The task's property set and the owner's id in it.
inline constexpr const char* kTaskPropertySet = "{00062003-0000-0000-C000-000000000046}";
inline constexpr std::int32_t kTaskOwnerId = 0x811F;

// GetTaskOwner(task): the owner's text; `task` may be the task or its safe
// item. The empty text when the property was never written in the task's
// store or on the task, before the store session's logon, and on any
// failure. Never raises.
std::string GetTaskOwner(const runtime::SessionObjects& objects, const Variant& task);

// PR_SENT_REPRESENTING_NAME, the one an item was sent on behalf of.
inline constexpr std::int32_t kSentRepresentingNameTag = 0x0042001E;

// GetSentRepresentingName(item): the name of the one the item was sent on
// behalf of, read as one property through the program-wide MAPIUtils;
// `item` may be the item or its safe item. The empty text when the item has
// none, before the store session's logon, and on any failure. Never raises.
std::string GetSentRepresentingName(const runtime::SessionObjects& objects, const Variant& item);

}  // namespace qv::mail
