#include "addin/links/client_item_removal.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"

namespace qv::links {

ClientItemRemoval::ClientItemRemoval(DuplicateRemoval& duplicates)
    : link_(std::make_shared<Link>(Link{&duplicates})) {
  std::shared_ptr<Link> link = link_;
  client_object::RegisterMemberFamily(kItemRemovalFamily, [link](MemberTable& t) {
    t.Method<ClientObject>(
        "RemoveDuplicates",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 5, "RemoveDuplicates");
          if (!link->duplicates) return Variant();
          DuplicateRemovalRequest request;
          request.folder = a[0];
          request.moveTo = Arg(a, 1, Variant::Missing());
          request.keyField = Arg(a, 2, Variant::Missing());
          request.flagField = Arg(a, 3, Variant::Missing());
          request.flagValue = Arg(a, 4, Variant::Missing());
          return link->duplicates->RemoveDuplicates(request);
        },
        0);
  });
}

ClientItemRemoval::~ClientItemRemoval() {
  link_->duplicates = nullptr;
  client_object::UnregisterMemberFamily(kItemRemovalFamily);
}

}  // namespace qv::links
