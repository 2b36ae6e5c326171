#pragma once
// A message file made into a copy that is no longer the message it was
// saved from: the copy is to be printed or shown, never taken for the
// original by whoever meets it in a folder (handlers that match items by
// their search key, their user properties or their links).
#include <string>

namespace qv::mapi {

// Reads the message file `source` and writes `target` (another path) with
// the same message less its identity: a new search key, none of its user
// properties (the named properties of PS_PUBLIC_STRINGS) and none of its
// client links. Everything else (class, subject, body, the client's own
// fields, recipients, attachments) is kept. Raises what reading or writing
// the files raises.
void WriteMessageFileWithoutIdentity(const std::string& source, const std::string& target);

}  // namespace qv::mapi
