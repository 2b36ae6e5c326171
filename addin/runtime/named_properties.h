#pragma once
// Reading and writing an object's property whose name comes from outside
// the code (a form's Tag, a parameter, a script). Only properties are
// reached this way: a name that is a method of the object (Delete, Send,
// Save, PrintOut ...) is refused as if the object had no such property, so
// that reading a field never runs one. A safe item passes a name it does
// not have itself on to the item it is bound to, under the same rule.
#include <string_view>

#include "platform/automation/variant.h"

namespace qv::runtime {

// The property's value (a property get without arguments). Raises 438 when
// the object has no such property or the name is one of its methods, 91 for
// Nothing, 424 for a value that is no object, and whatever the read raises.
Variant ReadNamedProperty(const Variant& object, std::string_view name);

// Assigns the value (a property let, or set for an object value). Raises as
// the assignment does; a method is never called (it raises 450).
void WriteNamedProperty(const Variant& object, std::string_view name, const Variant& value);

}  // namespace qv::runtime
