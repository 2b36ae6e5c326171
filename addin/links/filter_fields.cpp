/*
 * Asks a folder's Items about the names in turn and stops at the first it does not know; an empty
 * list gives true.
 */
#include "addin/links/filter_fields.h"

#include <memory>

#include "platform/outlook/folder.h"

namespace qv::links {

bool ItemsKnowFields(const Variant& items, std::initializer_list<std::string> names) {
  if (!items.HoldsObject()) return true;
  const auto typed = std::dynamic_pointer_cast<outlook::Items>(items.AsObject());
  if (!typed) return true;
  for (const std::string& name : names) {
    if (!typed->KnowsField(name)) return false;
  }
  return true;
}

}  // namespace qv::links
