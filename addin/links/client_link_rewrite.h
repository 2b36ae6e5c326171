#pragma once
// ClientObject.WriteQuorvelLinks(oItem): an item's link fields rewritten by
// the link rebuild (UpdateQvLinks with neither its no-save nor its force
// flag), so that they are written, and the item saved, only when the links
// changed them. Forms' scripts, the document utilities and the mail linking
// call it after they linked an item. Nothing is done for Nothing; a failing
// rebuild is reported in the standard error report ("WriteQuorvelLinks -
// ...") and the call returns.
#include <memory>

#include "addin/links/link_list_rebuild.h"
#include "addin/parameters/client_object_members.h"
#include "addin/runtime/message_boxes.h"

namespace qv::links {

// The family ClientLinkRewrite adds to the session's member table.
inline constexpr const char* kLinkRewriteFamily = "links.rewrite";

class ClientLinkRewrite {
 public:
  ClientLinkRewrite(LinkListRebuild& rebuild, runtime::MessageBoxes& boxes);
  // The member reaches the rebuild for as long as this object lives; after
  // that it raises 91.
  ~ClientLinkRewrite();
  ClientLinkRewrite(const ClientLinkRewrite&) = delete;
  ClientLinkRewrite& operator=(const ClientLinkRewrite&) = delete;

  void WriteQuorvelLinks(const Variant& item);
  void RegisterMembers(client_object::MemberTableBuilder& members) const;

 private:
  LinkListRebuild& rebuild_;
  runtime::MessageBoxes& boxes_;
  std::shared_ptr<ClientLinkRewrite*> self_;
};

}  // namespace qv::links
