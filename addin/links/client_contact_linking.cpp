/*
 * Links two items for a script and, during a database import, also records the linked item's key
 * on the target. The ordinary link always comes first, and the key is appended afterwards. The
 * registered member reaches its three collaborators through a shared link that the destructor
 * disables.
 */
#include "addin/links/client_contact_linking.h"

#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/runtime/addin_objects.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

void ClientAddLink(ContactLinking& linking, LinkRecords& records, const runtime::SessionState& state,
                   const Variant& itemTo, const Variant& itemFrom) {
  if (!itemTo.HoldsObject() || !itemFrom.HoldsObject()) return;
  linking.AddLink(itemTo, itemFrom);
  std::string activity;
  // An activity that cannot be read leaves the text empty, which counts as no import.
  Try([&] { activity = state.ActivityState.IsEmpty() ? std::string() : state.ActivityState.ToString(); });
  if (activity != kImportActivity) return;
  Variant item = itemTo;
  Try([&] {
    // A wrapper is told by its type name in lower case, so "clsItem" matches "cls*", and the key
    // then goes to the item it wraps. If this fails, the target is used as it was passed.
    if (vb::Like(LowerAscii(itemTo.AsObject()->TypeName()), "cls*")) item = runtime::RequireAddinObject<runtime::WrapperFace>(itemTo).ClassItem();
  });
  records.AppendLinkedKey(item, itemFrom);
}

ClientContactLinking::ClientContactLinking(ContactLinking& linking, LinkRecords& records,
                                           const runtime::SessionState& state)
    : link_(std::make_shared<Link>(Link{&linking, &records, &state})) {}

void ClientContactLinking::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kContactLinkingFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("AddLink", [link](ClientObject&, Args& a) {
      ArgCount(a, 2, 2, "AddLink");
      if (link->linking) ClientAddLink(*link->linking, *link->records, *link->state, a[0], a[1]);
      return Variant();
    });
  });
}

ClientContactLinking::~ClientContactLinking() {
  // Clearing this one pointer is enough, because the member tests it before it touches the records
  // or the state.
  link_->linking = nullptr;
}

}  // namespace qv::links
