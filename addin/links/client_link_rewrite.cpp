/*
 * Lets a script have an item's links rewritten, turning a failure of the rebuild into a message
 * box. The handler goes through a shared cell holding this object's address, since it calls a
 * method here and not the service directly.
 */
#include "addin/links/client_link_rewrite.h"

#include "addin/parameters/client_object.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {

ClientLinkRewrite::ClientLinkRewrite(LinkListRebuild& rebuild, runtime::MessageBoxes& boxes)
    : rebuild_(rebuild), boxes_(boxes), self_(std::make_shared<ClientLinkRewrite*>(this)) {}

// The registered closures share this cell and see the null at their next call.
ClientLinkRewrite::~ClientLinkRewrite() { *self_ = nullptr; }

void ClientLinkRewrite::WriteQuorvelLinks(const Variant& item) {
  if (!item.HoldsObject()) return;
  // Placeholder that Try fills when the rebuild raises.
  AutomationError failure(0, "", "");
  if (!Try([&] { rebuild_.UpdateQvLinks(item, false, false); }, &failure)) {
    runtime::ShowStandardError(boxes_, "WriteQuorvelLinks", failure);
  }
}

void ClientLinkRewrite::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<ClientLinkRewrite*> self = self_;
  members.Add(kLinkRewriteFamily, [self](MemberTable& t) {
    t.Method<ClientObject>("WriteQuorvelLinks", [self](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "WriteQuorvelLinks");
      // Must come before the dereference below; an ended session is raised to the caller, not
      // shown in a box.
      if (!*self) Raise(err::ObjectNotSet, "ClientObject", "The link rebuild of this session is gone");
      (*self)->WriteQuorvelLinks(a[0]);
      return Variant();
    });
  });
}

}  // namespace qv::links
