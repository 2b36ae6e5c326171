#pragma once
// ClientObject.SetFieldAttributes(oItemClass, [PropertyName]) and
// GetFieldAttributes([sAlias], [ReturnArray]) over the session's field
// attributes (family "links.attributes"), for forms' scripts and the other
// programs. GetFieldAttributes fills ReturnArray in place (by reference).
#include <memory>

#include "addin/links/field_attributes.h"
#include "addin/parameters/client_object_members.h"

namespace qv::links {

inline constexpr const char* kFieldAttributesFamily = "links.attributes";

// RegisterMembers adds the family to the session's member table; once
// this object has gone, both members do nothing and answer Empty.
class ClientFieldAttributes {
 public:
  explicit ClientFieldAttributes(FolderFieldAttributes& attributes);
  ~ClientFieldAttributes();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientFieldAttributes(const ClientFieldAttributes&) = delete;
  ClientFieldAttributes& operator=(const ClientFieldAttributes&) = delete;

 private:
  std::shared_ptr<FolderFieldAttributes*> attributes_;
};

}  // namespace qv::links
