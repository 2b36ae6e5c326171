/*
 * Notes a requested folder sort as text; a folder whose EntryID cannot be read still leaves an
 * entry, beginning with a space.
 */
#include "addin/links/test_support/key_search_support.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links::test {

void KeySearchShellFake::SortFolderBy(const Variant& folder, const std::string& field) {
  std::string entryId;
  Try([&] { entryId = GetMember(folder, "EntryID").ToString(); });
  sorts.push_back(entryId + " " + field);
}

}  // namespace qv::links::test
