#include "addin/links/client_contact_linking.h"

#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

void ClientAddLink(ContactLinking& linking, LinkRecords& records, const runtime::SessionState& state,
                   const Variant& itemTo, const Variant& itemFrom) {
  if (!itemTo.HoldsObject() || !itemFrom.HoldsObject()) return;
  linking.AddLink(itemTo, itemFrom);
  std::string activity;
  Try([&] { activity = state.ActivityState.IsEmpty() ? std::string() : state.ActivityState.ToString(); });
  if (activity != kImportActivity) return;
  Variant item = itemTo;
  Try([&] {
    if (vb::Like(LowerAscii(itemTo.AsObject()->TypeName()), "cls*")) item = GetMember(itemTo, "GetClassItem");
  });
  records.AppendLinkedKey(item, itemFrom);
}

ClientContactLinking::ClientContactLinking(ContactLinking& linking, LinkRecords& records,
                                           const runtime::SessionState& state)
    : link_(std::make_shared<Link>(Link{&linking, &records, &state})) {
  std::shared_ptr<Link> link = link_;
  client_object::RegisterMemberFamily(kContactLinkingFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("AddLink", [link](ClientObject&, Args& a) {
      ArgCount(a, 2, 2, "AddLink");
      if (link->linking) ClientAddLink(*link->linking, *link->records, *link->state, a[0], a[1]);
      return Variant();
    });
  });
}

ClientContactLinking::~ClientContactLinking() {
  link_->linking = nullptr;
  client_object::UnregisterMemberFamily(kContactLinkingFamily);
}

}  // namespace qv::links
