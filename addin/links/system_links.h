#pragma once
// Whether an item is linked to anything inside the system's folders, and
// whether a mail has a recipient outside the Exchange organisation: the two
// tests that tell the session's handler of new sent mail whether a mail
// concerns the system. The folder alias of a linked item comes from the
// folder model (runtime::FolderAliases).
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

// HasSMTPAddress(oMail): False for Nothing or a mail without a safe mail
// item; otherwise True at the first recipient of the safe mail item whose
// address entry's Type is "SMTP", or whose entry or type cannot be read.
bool HasSMTPAddress(modQVL::ExecutionLog& tracer, const Variant& mail);

}  // namespace qv::links
