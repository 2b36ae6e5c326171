#include "addin/session/tab_page_delete_services.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

Variant SessionTabPageDelete::PageFolder(const Variant& pages) { return GetMember(pages, "Folder"); }

Variant SessionTabPageDelete::ItemBySearchKey(const Variant& folder, const std::string& key) {
  return p_.openLinks.FindBySearchKey(folder, key).value_or(Variant::Nothing());
}

// A right that cannot be read is no right.
bool SessionTabPageDelete::MayDelete(const Variant& item) {
  return ValueOr([&] { return p_.rights.MessageCanDeleteItem(item); }, false);
}

}  // namespace qv::session
