#pragma once
// ClientObject.ParentAndDefault(oItem, [PropertyName]) and
// GetDefaultFieldValue(oItem, [sAlias]) over the session's parent and
// default field values (family "links.defaultfields"); the optional texts
// are taken by reference and left as they are.
#include <memory>

#include "addin/links/parent_default_fields.h"
#include "addin/parameters/client_object_members.h"

namespace qv::links {

inline constexpr const char* kParentDefaultFieldsFamily = "links.defaultfields";

// RegisterMembers adds the family to the session's member table; once
// this object has gone, ParentAndDefault does nothing and
// GetDefaultFieldValue answers Empty.
class ClientParentDefaultFields {
 public:
  explicit ClientParentDefaultFields(ParentDefaultFields& fields);
  ~ClientParentDefaultFields();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientParentDefaultFields(const ClientParentDefaultFields&) = delete;
  ClientParentDefaultFields& operator=(const ClientParentDefaultFields&) = delete;

 private:
  std::shared_ptr<ParentDefaultFields*> fields_;
};

}  // namespace qv::links
