#pragma once
// ClientObject's members of the mail linking and contact capture:
// StripAttachments (attachments moved to the document store),
// GetViewControlItems and GetFolderItems (the selection of a view control
// or of a folder's view), family "mail.attachments" (the address cache's
// members are address_cache_members.h).
#include <memory>

#include "addin/mail/attachment_stripping.h"
#include "addin/mail/selection_helpers.h"
#include "addin/parameters/client_object_members.h"

namespace qv::mail {

inline constexpr const char* kMailMembersFamily = "mail.attachments";

// Its members reach the objects it was made over while it lives; once it
// has gone they answer Nothing and do nothing.
class ClientMailMembers {
 public:
  ClientMailMembers(AttachmentStripping& stripping, SelectionHelpers& selection);
  ~ClientMailMembers();
  ClientMailMembers(const ClientMailMembers&) = delete;
  ClientMailMembers& operator=(const ClientMailMembers&) = delete;

  void RegisterMembers(client_object::MemberTableBuilder& members) const;

 private:
  struct Link {
    AttachmentStripping* stripping;
    SelectionHelpers* selection;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::mail
