#include "addin/controls/form_script.h"

#include <optional>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/item.h"
#include "platform/script/operators.h"

namespace qv::controls {

namespace {

constexpr const char* kFormScriptControl = "MSScriptControl.ScriptControl";

// The script of the form published for the item's class; nothing for a
// one-off form the message carries with it.
std::string FormScriptText(const Variant& item) {
  // The client's own item reads its form's script in place: its
  // FormDescription is a copy of the whole form, made at each read.
  if (auto* own = item.HoldsObject() ? ObjectCast<outlook::Item>(item.AsObject().get()) : nullptr) {
    return own->PublishedFormScript();
  }
  const Variant description = GetMember(item, "FormDescription");
  if (Holds([&] { return GetMember(description, "OneOff").ToBool(); })) return std::string();
  return GetMember(description, "ScriptText").ToString();
}

// The function cut out of the script's text; empty when it has none.
std::string FormScriptFunctionIn(const std::string& script, const std::string& functionName) {
  std::string text;
  Try([&] {
    const std::string marker = "function " + functionName;
    const long at = vb::InStr(script, marker, vb::CompareMode::Text);
    if (at == 0) return;
    const std::string piece = vb::Mid(script, at + static_cast<long>(marker.size()));
    const long end = vb::InStr(piece, "end func", vb::CompareMode::Text);
    if (end == 0) return;
    text = "Public " + marker + vb::Left(piece, end - 1) + "\r\nEnd Function";
  });
  return text;
}

}  // namespace

std::string GetFormScriptFunction(const Variant& item, const std::string& functionName) {
  std::string script;
  if (!Try([&] { script = FormScriptText(item); })) return {};
  return FormScriptFunctionIn(script, functionName);
}

FormScriptRun FormScriptRunner::RunFormScriptFunction(const std::string& functionName, const Variant& item,
                                                      Variant& result, bool& flag) {
  Variant control = Variant::Nothing();
  std::optional<AutomationError> failure = CaughtError([&] { control = Variant(CreateObject(kFormScriptControl)); });
  FormScriptRun run = FormScriptRun::Failed;
  if (!failure) {
    // Each read of the description makes it from the item's form anew: the
    // script is read once, and the function is cut from the text compiled.
    std::string script;
    const bool read = Try([&] { script = FormScriptText(item); });
    const std::string function = read ? FormScriptFunctionIn(script, functionName) : std::string();
    if (function.empty()) {
      Try([&] { CallMember(control, "Reset"); });
      return FormScriptRun::Missing;
    }
    run = FormScriptRun::Ran;
    failure = CaughtError([&] {
      LetMember(control, "Language", Variant("VBScript"));
      const Variant global = CallMember(GetMember(control, "Modules"), "Item", {Variant("Global")});
      CallMember(global, "AddCode", {Variant(script)});
      LetMember(control, "TimeOut", Variant::Long(-1));
      CallMember(control, "AddCode", {Variant(function)});
      // The function gets copies: what it assigns to its arguments stays
      // with it, and the session keeps its own ClientObject and Application.
      const bool before = vb::Like(vb::LCase(functionName), "before*");
      Args args{Variant(functionName), objects_.ClientObject, item, objects_.Application};
      if (!before) args.push_back(Variant(flag));
      const Variant returned = Target(control).Call("Run", args);
      if (before) {
        result = script::NotOp(returned);
      } else {
        result = returned;
        Try([&] { flag = args[4].ToBool(); });
      }
    });
    Try([&] { CallMember(control, "Reset"); });
  }
  if (!failure) return run;
  result = Variant(false);
  runtime::ShowStandardError(boxes_, "RunFormScriptFunction", *failure);
  return FormScriptRun::Failed;
}

}  // namespace qv::controls
