#pragma once
// ClientObject's field copying for the forms' scripts, the buttons' Tags and
// the other programs (family "links.fieldcopy"):
//   WriteAssociatedFields(cFolderClass, oAssociated, oItem)
//   WriteAssociatingFields(cFolderClass, oAssociated, oItem,
//       [bWriteIfEmpty = False], [bCheckEntryID = True], [bOverWrite = False])
//   WriteCommonContactFields(oItemFrom, oItemTo, [bBusinessOnly = False])
// The flags are taken by reference and left as they are. The first two
// answer Nothing, the third Empty; once the session has ended they copy
// nothing.
#include <memory>

#include "addin/links/field_list_copy.h"
#include "addin/parameters/client_object_members.h"

namespace qv::links {

inline constexpr const char* kFieldCopyFamily = "links.fieldcopy";

// RegisterMembers adds the family to the session's member table.
class ClientFieldCopy {
 public:
  explicit ClientFieldCopy(FieldListCopy& copy);
  ~ClientFieldCopy();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientFieldCopy(const ClientFieldCopy&) = delete;
  ClientFieldCopy& operator=(const ClientFieldCopy&) = delete;

 private:
  // What the registered members reach; cleared when the session ends, for
  // a table handed out before.
  struct Link {
    FieldListCopy* copy;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::links
