#pragma once
// The services the forms' scripts use beside ExecuteScript: the delimited
// parts of a text, and named values kept per open item (script globals) in
// the item wrapper's ScriptGlobals collection for as long as it lives.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/open_items.h"
#include "platform/automation/object.h"

namespace qv::scripts {

// clsScriptGlobals: one named value (Variable, Value). Value takes a plain
// value (let) or an object (set; anything but an object raises 424) and
// gives back what it holds last. Item and ItemID are plain storage that
// nothing in the system fills.
class ScriptGlobal : public Object {
 public:
  std::string TypeName() const override { return "clsScriptGlobals"; }
  const MemberTable& Members() const override;

  Variant item = Variant::Nothing();
  Variant value;
  std::string variable;
  std::string itemId;
};

// The texts between each opening (first character) and closing (second
// character) delimiter, in order, as an array with lower bound 0. A
// delimiter text that is not two characters, or a text with nothing to
// extract, gives a one-element array holding the remaining text. Traced.
Variant ExtractDelimited(modQVL::ExecutionLog& tracer, const std::string& text, const std::string& delimiters);

// Keeps the value under the name (any case) in the open wrapper of the item
// (found through `open`); nothing happens when the item has no wrapper or its
// wrapper keeps no script globals. Never raises.
void AddScriptGlobals(runtime::OpenItems& open, const Variant& item, const std::string& variable,
                      const Variant& value);
// The value kept under the name, or Empty. Never raises.
Variant GetScriptGlobals(runtime::OpenItems& open, const Variant& item, const std::string& variable);

}  // namespace qv::scripts
