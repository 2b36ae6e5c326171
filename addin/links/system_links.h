#pragma once
// Whether an item is linked to anything inside the system's folders: one of
// the tests that tell the session's handler of new sent mail whether a mail
// concerns the system (the other, an Internet recipient, is the mail
// linking's). The folder alias of a linked item comes from the folder model
// (runtime::FolderAliases).
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "platform/automation/variant.h"

namespace qv::links {

// HasSystemLinks(oItem, bSkipUsers): True at the first Outlook link of the
// item whose linked item can be had and lies in a folder whose alias is not
// empty, does not begin with "[" and, with `skipUsers`, is not "Users".
// False otherwise, also for Nothing and an item without links. A link whose
// item or folder cannot be read is passed over.
bool HasSystemLinks(runtime::FolderAliases& aliases, const Variant& item, bool skipUsers);

}  // namespace qv::links
