/*
 * Refuses web folder lookups and writes through NotBuiltYet, ignoring their arguments.
 */
#include "addin/session/web_folder.h"

#include "addin/runtime/not_built.h"

namespace qv::session {

// With no return value here, NotBuiltYet must not return.
bool WebFolderNotBuilt::Exists(const std::string&) { runtime::NotBuiltYet("Saving to a web location (WebDAV)"); }

void WebFolderNotBuilt::Put(const std::string&, const std::string&) {
  runtime::NotBuiltYet("Saving to a web location (WebDAV)");
}

}  // namespace qv::session
