/*
 * Gives scripts the saved folder defaults as a recordset object. The registered lambda shares the
 * Link with this object, and once the destructor has cleared it the call answers Nothing.
 */
#include "addin/folders/client_folder_definitions.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"

namespace qv::folders {

ClientFolderDefinitions::ClientFolderDefinitions(FolderDefinitionStores& stores)
    : link_(std::make_shared<Link>(Link{&stores})) {}

void ClientFolderDefinitions::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kFolderDefinitionsFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("ReadFolderDefaults", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 0, "ReadFolderDefaults");
      if (!link->stores) return Variant::Nothing();
      std::shared_ptr<ado::Recordset> table = link->stores->ReadFolderDefaults();
      // A null table becomes Nothing, so a script can test both cases with the same check for
      // Nothing.
      return table ? Variant(ObjectPtr(table)) : Variant::Nothing();
    });
  });
}

ClientFolderDefinitions::~ClientFolderDefinitions() {
  link_->stores = nullptr;
}

}  // namespace qv::folders
