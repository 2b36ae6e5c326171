#pragma once
// VBScript's built-in RegExp class and the Match, Matches and SubMatches
// objects its Execute gives, over the standard library's ECMAScript regular
// expressions (the grammar VBScript's own engine follows).
#include <string_view>

#include "platform/automation/object.h"

namespace qv::script {

// Whether `New name` makes a built-in object rather than a class of the
// script's (a script may declare a class RegExp; New RegExp is still this).
bool IsBuiltinClass(std::string_view name);
// A new instance of a built-in class named as IsBuiltinClass accepts.
ObjectPtr NewBuiltinObject(std::string_view name);

}  // namespace qv::script
