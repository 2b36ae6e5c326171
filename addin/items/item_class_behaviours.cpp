/*
 * Keeps one behaviour pointer per wrapper class, in the slot of the class's row: Use fills it, For
 * reads it and falls back on one shared default object.
 */
#include "addin/items/item_class_behaviour.h"

#include "addin/items/item_wrapper.h"
#include "addin/items/item_wrapper_kinds.h"
#include "addin/runtime/not_built.h"
#include "platform/automation/error.h"

namespace qv::items {

void ItemClassBehaviour::SetSubject(ItemWrapper& wrapper) const {
  runtime::NotBuiltYet(wrapper.TypeName() + ".SetSubject (the subject made from the linked items)");
}

bool ItemClassBehaviour::VerifyAssociation(ItemWrapper& wrapper, const Variant&) const {
  runtime::NotBuiltYet(wrapper.TypeName() + ".xVerifyAssociation (the association item's check of its two sides)");
}

const ItemClassBehaviour& CommonClassBehaviour() {
  static const ItemClassBehaviour common{};
  return common;
}

ItemClassBehaviours::ItemClassBehaviours(std::initializer_list<Entry> entries) {
  for (const auto& [name, behaviour] : entries) {
    // A null entry is skipped before its name is checked, so it raises nothing.
    if (behaviour) Use(name, *behaviour);
  }
}

void ItemClassBehaviours::Use(std::string_view className, const ItemClassBehaviour& behaviour) {
  const ItemWrapperKind* kind = FindItemWrapperKind(className);
  if (!kind) Raise(err::InvalidCall, std::string(className), "No item wrapper class of that name");
  // Only the address is kept: the behaviour must outlive this table, and a later Use for the same
  // class replaces it.
  byRow_.at(KindIndex(*kind)) = &behaviour;
}

const ItemClassBehaviour& ItemClassBehaviours::For(const ItemWrapperKind& kind) const {
  // The kind may be a caller's own row, so its name finds the slot; an unknown name gets the
  // default here, where Use raises.
  const ItemWrapperKind* row = FindItemWrapperKind(kind.className);
  const ItemClassBehaviour* given = row ? byRow_.at(KindIndex(*row)) : nullptr;
  return given ? *given : CommonClassBehaviour();
}

}  // namespace qv::items
