#pragma once
// ClientObject.SetFieldAttributes(oItemClass, [PropertyName]) and
// GetFieldAttributes([sAlias], [ReturnArray]) over the session's field
// attributes (family "links.attributes"), for forms' scripts and the other
// programs. GetFieldAttributes fills ReturnArray in place (by reference).
#include <memory>

#include "addin/links/field_attributes.h"

namespace qv::links {

inline constexpr const char* kFieldAttributesFamily = "links.attributes";

// Registers the family for its lifetime; once the session has ended, both
// members do nothing and answer Empty.
class ClientFieldAttributes {
 public:
  explicit ClientFieldAttributes(FolderFieldAttributes& attributes);
  ~ClientFieldAttributes();
  ClientFieldAttributes(const ClientFieldAttributes&) = delete;
  ClientFieldAttributes& operator=(const ClientFieldAttributes&) = delete;

 private:
  std::shared_ptr<FolderFieldAttributes*> attributes_;
};

}  // namespace qv::links
