/*
 * Publishes the import run as a method scripts can call on ClientObject. The registered lambdas
 * share a small link and not this object, and the destructor clears the pointer in it, so a member
 * table that outlives the object never calls through a dangling pointer.
 */
#include "addin/sync/access_import_members.h"

#include <string>

#include "addin/parameters/client_object.h"
#include "platform/automation/object.h"

namespace qv::sync {

namespace {

std::string TextArg(Args& a, std::size_t i) {
  if (i >= a.size() || a[i].IsMissing() || a[i].IsEmpty() || a[i].IsNull()) return {};
  return a[i].ToString();
}

}  // namespace

ClientImport::ClientImport(AccessImport& import) : link_(std::make_shared<Link>(Link{&import})) {}

ClientImport::~ClientImport() { link_->import = nullptr; }

void ClientImport::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kImportFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("ImportMDB", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 3, "ImportMDB");
      if (!link->import) return Variant(false);
      return Variant(link->import->ImportMDB(TextArg(a, 0), TextArg(a, 1), TextArg(a, 2)));
    });
  });
}

}  // namespace qv::sync
