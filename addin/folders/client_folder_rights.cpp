/*
 * Lets scripts ask what the current user may do with a folder or message, passing the arguments
 * unconverted to the session's FolderRights. The lambdas reach it through a shared Link that the
 * destructor clears, so they can still be called afterwards.
 */
#include "addin/folders/client_folder_rights.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"

namespace qv::folders {

ClientFolderRights::ClientFolderRights(FolderRights& rights) : link_(std::make_shared<Link>(Link{&rights})) {}

void ClientFolderRights::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kFolderRightsFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("Permissions", [link](ClientObject&, Args& a) {
      ArgCount(a, 2, 2, "Permissions");
      if (!link->rights) return Variant::Nothing();
      return link->rights->Permissions(a[0], a[1]);
    });
    t.Method<ClientObject>("MessageCanModify", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "MessageCanModify");
      // The null test has to come first: && then skips the call once the rights have gone, and the
      // answer is False.
      return Variant(link->rights != nullptr && link->rights->MessageCanModify(a[0]));
    });
    t.Method<ClientObject>(
        "MessageCanCreate",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "MessageCanCreate");
          // Only a[0] is read. The count range of 1 to 2 and the mask 0b10 let a script pass the
          // second argument by reference.
          return Variant(link->rights != nullptr && link->rights->MessageCanCreate(a[0]));
        },
        0b10);
    t.Method<ClientObject>(
        "MessageCanDelete",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "MessageCanDelete");
          return Variant(link->rights != nullptr && link->rights->MessageCanDelete(a[0]));
        },
        0b10);
  });
}

ClientFolderRights::~ClientFolderRights() {
  link_->rights = nullptr;
}

}  // namespace qv::folders
