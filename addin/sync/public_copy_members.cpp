/*
 * Puts SyncPublicCopy into the session's member table and forwards its calls to the session's
 * PublicCopies. The registered function holds a shared Link record, not the ClientPublicCopies
 * object, so it may outlive that object: the destructor clears the pointers and later calls answer
 * False.
 */
#include "addin/sync/public_copy_members.h"

#include "addin/parameters/client_object.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::sync {

ClientPublicCopies::ClientPublicCopies(PublicCopies& copies, const runtime::SessionObjects& objects)
    : link_(std::make_shared<Link>(Link{&copies, &objects, {}})) {}

ClientPublicCopies::~ClientPublicCopies() {
  link_->copies = nullptr;
  link_->objects = nullptr;
}

void ClientPublicCopies::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kPublicCopiesFamily, [link](MemberTable& t) {
    t.Method<ClientObject>(
        "SyncPublicCopy",
        [link](ClientObject& o, Args& a) {
          ArgCount(a, 1, 3, "SyncPublicCopy");
          if (!link->copies) return Variant(false);
          // An argument that does not convert to Boolean counts as False.
          bool doSync = a.size() > 1 && !a[1].IsMissing() && ValueOr([&] { return a[1].ToBool(); }, false);
          const bool global = link->objects && link->objects->ClientObject.HoldsObject() &&
                              link->objects->ClientObject.AsObject().get() == &o;
          if (global) {
            link->copies->Sync(a[0], doSync);
          } else {
            bool& busy = link->flags[&o];
            link->copies->Sync(a[0], doSync, busy);
            // A call refused while this instance's run is in progress finds busy still True and
            // leaves the map entry to that run.
            if (!busy) link->flags.erase(&o);
          }
          if (a.size() > 1) a[1] = Variant(doSync);
          return Variant(false);
        },
        0x6U);
  });
}

}  // namespace qv::sync
