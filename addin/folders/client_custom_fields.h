#pragma once
// The custom-field members forms' scripts and the other programs ask
// through ClientObject: WriteCustomFields, ReadCustomFields,
// AddFieldToFolder and FolderPropertyPage, answered by the session's
// CustomFieldPosts (family "folders.customfields").
#include <memory>

#include "addin/folders/custom_field_posts.h"

namespace qv::folders {

inline constexpr const char* kCustomFieldsFamily = "folders.customfields";

// Registers the family for its lifetime; the members leave with it. None of
// them raises: without a session they do nothing and answer False.
class ClientCustomFields {
 public:
  explicit ClientCustomFields(CustomFieldPosts& posts);
  ~ClientCustomFields();
  ClientCustomFields(const ClientCustomFields&) = delete;
  ClientCustomFields& operator=(const ClientCustomFields&) = delete;

 private:
  struct Link {
    CustomFieldPosts* posts;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::folders
