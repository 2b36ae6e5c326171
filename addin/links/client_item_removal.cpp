/*
 * Puts item removal into the session's member table as handlers that hold no reference to the
 * registering object. The handlers and the object share one Link, and the destructor empties it,
 * so a table that outlives the object finds null pointers instead of dangling ones. Each call
 * checks its argument count first, then the pointer it needs, then hands over to the service.
 */
#include "addin/links/client_item_removal.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {

ClientItemRemoval::ClientItemRemoval(DuplicateRemoval& duplicates, ItemDeletion& deletion)
    : link_(std::make_shared<Link>(Link{&duplicates, &deletion})) {}

void ClientItemRemoval::RegisterMembers(client_object::MemberTableBuilder& members) const {
  // The closures copy the shared pointer; capturing this would leave them dangling once the object
  // is destroyed.
  std::shared_ptr<Link> link = link_;
  members.Add(kItemRemovalFamily, [link](MemberTable& t) {
    t.Method<ClientObject>(
        "RemoveDuplicates",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 5, "RemoveDuplicates");
          if (!link->duplicates) return Variant();
          DuplicateRemovalRequest request;
          // Optional arguments that were not given travel as Missing, which leaves their defaults
          // to the service.
          request.folder = a[0];
          request.moveTo = Arg(a, 1, Variant::Missing());
          request.keyField = Arg(a, 2, Variant::Missing());
          request.flagField = Arg(a, 3, Variant::Missing());
          request.flagValue = Arg(a, 4, Variant::Missing());
          return link->duplicates->RemoveDuplicates(request);
        },
        0);
    t.Method<ClientObject>(
        "DeleteItems",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "DeleteItems");
          if (!link->deletion) return Variant(false);
          // A missing flag, or one that is no Boolean, shows no progress.
          const bool showStatus = ValueOr([&] { return Arg(a, 1, Variant(false)).ToBool(); }, false);
          // True only when the item went and everything that was to go with
          // it did.
          return Variant(link->deletion->DeleteItems(a[0], showStatus).Complete());
        },
        0);
  });
}

ClientItemRemoval::~ClientItemRemoval() {
  // Handlers test these pointers at every call, so clearing them also reaches closures already
  // registered.
  link_->duplicates = nullptr;
  link_->deletion = nullptr;
}

}  // namespace qv::links
