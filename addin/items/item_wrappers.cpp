/*
 * Turns a class name into its ItemWrapperKind row and creates a fresh wrapper from that row and
 * the stored neighbours.
 */
#include "addin/items/item_wrappers.h"

#include <memory>

#include "addin/items/item_wrapper.h"
#include "addin/items/item_wrapper_kinds.h"

namespace qv::items {

Variant ItemWrappers::NewItemWrapper(const std::string& className) {
  const ItemWrapperKind* kind = FindItemWrapperKind(className);
  if (!kind) return Variant::Nothing();
  return Variant(std::static_pointer_cast<Object>(ItemWrapper::Create(*kind, n_)));
}

}  // namespace qv::items
