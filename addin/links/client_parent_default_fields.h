#pragma once
// ClientObject.ParentAndDefault(oItem, [PropertyName]) and
// GetDefaultFieldValue(oItem, [sAlias]) over the session's parent and
// default field values (family "links.defaultfields"); the optional texts
// are taken by reference and left as they are.
#include <memory>

#include "addin/links/parent_default_fields.h"

namespace qv::links {

inline constexpr const char* kParentDefaultFieldsFamily = "links.defaultfields";

// Registers the family for its lifetime; once the session has ended,
// ParentAndDefault does nothing and GetDefaultFieldValue answers Empty.
class ClientParentDefaultFields {
 public:
  explicit ClientParentDefaultFields(ParentDefaultFields& fields);
  ~ClientParentDefaultFields();
  ClientParentDefaultFields(const ClientParentDefaultFields&) = delete;
  ClientParentDefaultFields& operator=(const ClientParentDefaultFields&) = delete;

 private:
  std::shared_ptr<ParentDefaultFields*> fields_;
};

}  // namespace qv::links
