#include "addin/parameters/script_services.h"

#include <vector>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::scripts {

namespace {

// The wrapper's collection of script globals, given to it when it has none;
// null when the item has no wrapper or its wrapper keeps none.
std::shared_ptr<Collection> GlobalsOf(runtime::OpenItems& open, const Variant& item) {
  std::shared_ptr<Collection> globals;
  Try([&] {
    bool entryIdOnly = false;
    const Variant wrapper = open.WrapperOf(item, entryIdOnly);
    auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
    if (!face || !face->Answers(runtime::WrapperMember::ScriptGlobals)) return;
    Variant current = face->ScriptGlobals();
    if (!current.IsObject() || current.IsNothing()) {
      current = Variant(ObjectPtr(Collection::Create()));
      face->SetScriptGlobals(current);
    }
    globals = std::dynamic_pointer_cast<Collection>(current.ToObject());
  });
  return globals;
}

}  // namespace

const MemberTable& ScriptGlobal::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.ObjectProperty<ScriptGlobal>(
        "Item", [](ScriptGlobal& g) { return g.item; }, [](ScriptGlobal& g, const Variant& v) { g.item = v; });
    Member valueMember;
    valueMember.name = "Value";
    valueMember.get = [](Object& o, Args&) { return static_cast<ScriptGlobal&>(o).value; };
    valueMember.let = [](Object& o, Args&, const Variant& v) { static_cast<ScriptGlobal&>(o).value = v; };
    valueMember.set = [](Object& o, Args&, const Variant& v) {
      if (!v.IsObject()) Raise(err::ObjectRequired, "clsScriptGlobals");
      static_cast<ScriptGlobal&>(o).value = v;
    };
    t.Add(std::move(valueMember));
    t.Property<ScriptGlobal>(
        "Variable", [](ScriptGlobal& g) { return Variant(g.variable); },
        [](ScriptGlobal& g, const Variant& v) { g.variable = v.ToString(); });
    t.Property<ScriptGlobal>(
        "ItemID", [](ScriptGlobal& g) { return Variant(g.itemId); },
        [](ScriptGlobal& g, const Variant& v) { g.itemId = v.ToString(); });
    return t;
  }();
  return table;
}

Variant ExtractDelimited(modQVL::ExecutionLog& tracer, const std::string& text, const std::string& delimiters) {
  modQVL::TraceScope trace(tracer, "ClientObject", "ExtractDelimited");
  std::string rest = text;
  std::vector<Variant> parts;
  const bool done = Try([&] {
    if (vb::Len(delimiters) != 2) return;
    const std::string open = vb::Mid(delimiters, 1, 1);
    const std::string close = vb::Mid(delimiters, 2, 1);
    for (;;) {
      const long from = vb::InStr(rest, open, vb::CompareMode::Text);
      const long to = vb::InStr(rest, close, vb::CompareMode::Text);
      if (from == 0 || to == 0 || to <= from) break;
      parts.emplace_back(vb::Mid(rest, from + 1, to - from - 1));
      rest = vb::Mid(rest, to + 1);
    }
  });
  if (!done || parts.empty()) return Variant::MakeArray({Variant(rest)});
  return Variant::MakeArray(std::move(parts));
}

void AddScriptGlobals(runtime::OpenItems& open, const Variant& item, const std::string& variable,
                      const Variant& value) {
  const std::shared_ptr<Collection> globals = GlobalsOf(open, item);
  if (!globals) return;
  Try([&] {
    std::shared_ptr<ScriptGlobal> record;
    if (globals->Contains(variable))
      record = std::dynamic_pointer_cast<ScriptGlobal>(globals->Item(Variant(variable)).ToObject());
    const bool isNew = !record;
    if (isNew) record = std::make_shared<ScriptGlobal>();
    record->variable = variable;
    record->value = value;
    // A name kept already was updated in place; adding it again would fail.
    if (isNew) globals->Add(Variant(ObjectPtr(record)), variable);
  });
}

Variant GetScriptGlobals(runtime::OpenItems& open, const Variant& item, const std::string& variable) {
  const std::shared_ptr<Collection> globals = GlobalsOf(open, item);
  Variant value;
  if (!globals) return value;
  Try([&] {
    if (!globals->Contains(variable)) return;
    value = GetMember(globals->Item(Variant(variable)), "Value");
  });
  return value;
}

}  // namespace qv::scripts
