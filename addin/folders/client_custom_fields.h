#pragma once
// The custom-field members forms' scripts and the other programs ask
// through ClientObject: WriteCustomFields, ReadCustomFields,
// AddFieldToFolder and FolderPropertyPage, answered by the session's
// CustomFieldPosts (family "folders.customfields").
#include <memory>

#include "addin/folders/custom_field_posts.h"
#include "addin/parameters/client_object_members.h"

namespace qv::folders {

inline constexpr const char* kCustomFieldsFamily = "folders.customfields";

// RegisterMembers adds the family to the session's member table. None of
// its members raises: without a session they do nothing and answer False.
class ClientCustomFields {
 public:
  explicit ClientCustomFields(CustomFieldPosts& posts);
  ~ClientCustomFields();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientCustomFields(const ClientCustomFields&) = delete;
  ClientCustomFields& operator=(const ClientCustomFields&) = delete;

 private:
  struct Link {
    CustomFieldPosts* posts;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::folders
