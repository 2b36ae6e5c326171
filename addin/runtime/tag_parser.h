#pragma once
// The Tag mini-language of command-bar buttons and form controls: items
// separated by ";", each "key=value" or a key alone.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::modQVL {

// The value of `key` in `text`: the text between the first and the second
// value separator of the first item whose key equals `key` without regard to
// case (blanks count), or the key itself for an item without a value
// separator; Empty when no item matches. An empty result (no match or an
// empty value) gives `defaultValue` when that is not the empty text.
// Empty separators become ";" and "=", and the caller's variables receive them.
Variant GetValueFromDelim(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& text,
                          const std::string& key, std::string& itemSeparator, std::string& valueSeparator,
                          const Variant& defaultValue = Variant(""));
// With the default separators ";" and "=".
Variant GetValueFromDelim(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& text,
                          const std::string& key, const Variant& defaultValue = Variant(""));

// Copies one field from `source` to `target` as the control's Tag names it:
// "ReturnField"/"UpdateField", else "SourceField"/"TargetField". The value is
// the source's own property of that name, else its user property; it goes to
// the target's own property, else its user property. Nothing is saved. True
// when both names were found (whether or not the copy succeeded).
bool ReturnFieldsFromTag(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, Variant& control, Variant& source,
                         Variant& target);

}  // namespace qv::modQVL
