#pragma once
// ClientObject's members of the mail linking and contact capture:
// StripAttachments (attachments moved to the document store),
// GetViewControlItems and GetFolderItems (the selection of a view control
// or of a folder's view), AddCachedItem and ClearCachedItems (the address
// cache), family "mail.attachments".
#include <memory>

#include "addin/mail/address_cache.h"
#include "addin/mail/address_cache_files.h"
#include "addin/mail/attachment_stripping.h"
#include "addin/mail/selection_helpers.h"
#include "addin/parameters/client_object_members.h"

namespace qv::mail {

inline constexpr const char* kMailMembersFamily = "mail.attachments";

// Its members reach the objects it was made over while it lives; once it
// has gone they answer Nothing and do nothing.
class ClientMailMembers {
 public:
  ClientMailMembers(AttachmentStripping& stripping, SelectionHelpers& selection, AddressCache& cache,
                    AddressCacheFiles& cacheFiles);
  ~ClientMailMembers();
  ClientMailMembers(const ClientMailMembers&) = delete;
  ClientMailMembers& operator=(const ClientMailMembers&) = delete;

  void RegisterMembers(client_object::MemberTableBuilder& members) const;

 private:
  struct Link {
    AttachmentStripping* stripping;
    SelectionHelpers* selection;
    AddressCache* cache;
    AddressCacheFiles* cacheFiles;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::mail
