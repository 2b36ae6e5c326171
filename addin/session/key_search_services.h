#pragma once
// What the session gives the links' key-field search from the parts above
// the links: whether the add-in shell follows an explorer window, and the
// contact lookup's folder sorting (made later in the session; reached only
// once the session runs).
#include <string>

#include "addin/links/key_search_session.h"
#include "addin/session/contact_lookup_services.h"
#include "addin/shell/shell_session.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

class SessionKeySearchShell : public links::KeySearchShell {
 public:
  SessionKeySearchShell(shell::ShellSession& shell, SessionContactLookup& lookup) : shell_(shell), lookup_(lookup) {}

  bool ExplorerWindowsFollowed() override {
    if (!shell_.ExplorerListExists()) return false;
    return ValueOr([&] { return GetMember(shell_.ExplorerList, "Count").ToLong(); }, 0) > 0;
  }
  void SortFolderBy(const Variant& folder, const std::string& field) override {
    lookup_.sorting.SortFolderBy(folder, Variant(field));
  }

 private:
  shell::ShellSession& shell_;
  SessionContactLookup& lookup_;
};

}  // namespace qv::session
