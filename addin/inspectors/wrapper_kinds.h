#pragma once
// The item wrapper classes the routing makes and the member that binds each
// to its item window: a property assigned the window's Inspector (Set).
#include <string_view>

#include "platform/automation/variant.h"

namespace qv::inspectors {

struct WrapperKind {
  const char* className;
  const char* binder;
};

// The kind of a class name ("clsContactItem" ...); null for any other name.
const WrapperKind* WrapperKindNamed(std::string_view className);
// clsContactItem with SetContactObject.
const WrapperKind& ContactWrapperKind();
// The wrapper kind of the item's own kind, by its Class (contact,
// appointment, task, journal, mail, post, meeting); null for any other
// item or one that cannot be read.
const WrapperKind* WrapperKindOfItem(const Variant& item);

}  // namespace qv::inspectors
