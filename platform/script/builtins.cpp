// The table of built-ins, the named constants, and the built-ins that reach
// outside the engine: objects, boxes, Eval and Execute, arrays, type tests.
#include "platform/script/builtins.h"

#include "platform/automation/progid.h"
#include "platform/automation/vbruntime.h"
#include "platform/script/parser.h"
#include "platform/script/regexp.h"
#include "platform/script/script_class.h"

namespace qv::script {

namespace {

const BuiltinTable& Table() {
  static const BuiltinTable table = [] {
    BuiltinTable t;
    AddTextBuiltins(t);
    AddNumberBuiltins(t);
    AddDateBuiltins(t);
    AddMiscBuiltins(t);
    return t;
  }();
  return table;
}


const NoCaseMap<Variant>& Constants() {
  static const NoCaseMap<Variant> constants = {
      {"vbCrLf", Variant("\r\n")}, {"vbCr", Variant("\r")}, {"vbLf", Variant("\n")},
      {"vbNewLine", Variant("\r\n")}, {"vbTab", Variant("\t")}, {"vbNullString", Variant("")},
      {"vbNullChar", Variant(std::string(1, '\0'))}, {"vbBack", Variant("\b")}, {"vbFormFeed", Variant("\f")},
      {"vbVerticalTab", Variant("\v")},
      {"vbOKOnly", Variant::Long(0)}, {"vbOKCancel", Variant::Long(1)}, {"vbAbortRetryIgnore", Variant::Long(2)}, {"vbYesNoCancel", Variant::Long(3)},
      {"vbYesNo", Variant::Long(4)}, {"vbRetryCancel", Variant::Long(5)}, {"vbCritical", Variant::Long(16)}, {"vbQuestion", Variant::Long(32)},
      {"vbExclamation", Variant::Long(48)}, {"vbInformation", Variant::Long(64)}, {"vbDefaultButton1", Variant::Long(0)},
      {"vbDefaultButton2", Variant::Long(256)}, {"vbDefaultButton3", Variant::Long(512)}, {"vbDefaultButton4", Variant::Long(768)},
      {"vbApplicationModal", Variant::Long(0)}, {"vbSystemModal", Variant::Long(4096)}, {"vbMsgBoxHelpButton", Variant::Long(16384)},
      {"vbMsgBoxSetForeground", Variant::Long(65536)}, {"vbMsgBoxRight", Variant::Long(524288)}, {"vbMsgBoxRtlReading", Variant::Long(1048576)},
      {"vbOK", Variant::Long(1)}, {"vbCancel", Variant::Long(2)}, {"vbAbort", Variant::Long(3)}, {"vbRetry", Variant::Long(4)}, {"vbIgnore", Variant::Long(5)},
      {"vbYes", Variant::Long(6)}, {"vbNo", Variant::Long(7)},
      {"vbBinaryCompare", Variant::Long(0)}, {"vbTextCompare", Variant::Long(1)}, {"vbDatabaseCompare", Variant::Long(2)},
      {"vbUseSystemDayOfWeek", Variant::Long(0)}, {"vbSunday", Variant::Long(1)}, {"vbMonday", Variant::Long(2)}, {"vbTuesday", Variant::Long(3)},
      {"vbWednesday", Variant::Long(4)}, {"vbThursday", Variant::Long(5)}, {"vbFriday", Variant::Long(6)}, {"vbSaturday", Variant::Long(7)},
      {"vbUseSystem", Variant::Long(0)}, {"vbFirstJan1", Variant::Long(1)}, {"vbFirstFourDays", Variant::Long(2)}, {"vbFirstFullWeek", Variant::Long(3)},
      {"vbGeneralDate", Variant::Long(0)}, {"vbLongDate", Variant::Long(1)}, {"vbShortDate", Variant::Long(2)}, {"vbLongTime", Variant::Long(3)},
      {"vbShortTime", Variant::Long(4)},
      {"vbObjectError", Variant::Long(static_cast<std::int32_t>(0x80040000))},
      {"vbEmpty", Variant::Long(0)}, {"vbNull", Variant::Long(1)}, {"vbInteger", Variant::Long(2)}, {"vbLong", Variant::Long(3)}, {"vbSingle", Variant::Long(4)},
      {"vbDouble", Variant::Long(5)}, {"vbCurrency", Variant::Long(6)}, {"vbDate", Variant::Long(7)}, {"vbString", Variant::Long(8)}, {"vbObject", Variant::Long(9)},
      {"vbError", Variant::Long(10)}, {"vbBoolean", Variant::Long(11)}, {"vbVariant", Variant::Long(12)}, {"vbDataObject", Variant::Long(13)},
      {"vbDecimal", Variant::Long(14)}, {"vbByte", Variant::Long(17)}, {"vbArray", Variant::Long(8192)},
      {"vbTrue", Variant::Long(-1)}, {"vbFalse", Variant::Long(0)}, {"vbUseDefault", Variant::Long(-2)},
      {"vbBlack", Variant::Long(0)}, {"vbRed", Variant::Long(255)}, {"vbGreen", Variant::Long(65280)}, {"vbYellow", Variant::Long(65535)},
      {"vbBlue", Variant::Long(16711680)}, {"vbMagenta", Variant::Long(16711935)}, {"vbCyan", Variant::Long(16776960)}, {"vbWhite", Variant::Long(16777215)},
  };
  return constants;
}

std::string TextArg(const Args& a, std::size_t i, std::string fallback = {}) {
  Variant v = Arg(a, i);
  if (v.IsEmpty() || v.IsMissing()) return fallback;
  return v.ToString();
}

// ----- arrays -----

Variant ArrayFn(Engine&, Frame&, Args& a) {
  for (auto& v : a) {
    if (v.IsMissing()) v = Variant();
  }
  return Variant::MakeArray(a);
}

std::size_t Dimension(const Args& a) {
  long d = Arg(a, 1, Variant::Long(1)).ToLong();
  if (d < 1) Raise(err::SubscriptOutOfRange);
  return static_cast<std::size_t>(d);
}

Variant UBoundFn(Engine&, Frame&, Args& a) {
  if (!a[0].IsArray()) Raise(err::TypeMismatch);
  return Variant::Long(a[0].AsArray().UBound(Dimension(a)));
}

Variant LBoundFn(Engine&, Frame&, Args& a) {
  if (!a[0].IsArray()) Raise(err::TypeMismatch);
  return Variant::Long(a[0].AsArray().LBound(Dimension(a)));
}

// ----- type tests -----

Variant IsArrayFn(Engine&, Frame&, Args& a) { return Variant(a[0].IsArray()); }
Variant IsEmptyFn(Engine&, Frame&, Args& a) { return Variant(a[0].IsEmpty()); }
Variant IsNullFn(Engine&, Frame&, Args& a) { return Variant(a[0].IsNull()); }
Variant IsObjectFn(Engine&, Frame&, Args& a) { return Variant(a[0].IsObject()); }
Variant IsNumericFn(Engine&, Frame&, Args& a) { return Variant(vb::IsNumeric(a[0])); }
Variant IsDateFn(Engine&, Frame&, Args& a) { return Variant(vb::IsDate(a[0])); }
Variant TypeNameFn(Engine&, Frame&, Args& a) { return Variant(TypeNameOf(a[0])); }
// An Integer, as VBScript gives it: an array is vbArray + vbVariant (8204);
// an object with a default member is the type of its default value.
Variant VarTypeFn(Engine&, Frame&, Args& a) {
  const Variant& v = a[0];
  if (v.IsArray()) return Variant::Integer(8204);
  if (v.IsObject() && v.AsObject()) {
    bool hasDefault = !v.AsObject()->Members().DefaultMember().empty();
    if (auto* so = dynamic_cast<ScriptObject*>(v.AsObject().get())) hasDefault = !so->Class().defaultMember.empty();
    if (hasDefault) {
      Variant value = v.Value();
      if (value.IsArray()) return Variant::Integer(8204);
      return Variant::Integer(static_cast<std::int16_t>(value.Type()));
    }
  }
  return Variant::Integer(static_cast<std::int16_t>(v.Type()));
}

// ----- objects -----

Variant CreateObjectFn(Engine& e, Frame&, Args& a) {
  if (e.safeSubset) Raise(err::CannotCreateObject);
  std::string server = TextArg(a, 1);
  if (!server.empty()) Raise(err::CannotCreateObject);  // no remote servers
  // The engine's own classes need no registration.
  if (EqualsNoCase(a[0].ToString(), "VBScript.RegExp")) return Variant(NewBuiltinObject("RegExp"));
  return Variant(CreateObject(a[0].ToString()));
}

Variant GetObjectFn(Engine& e, Frame&, Args& a) {
  if (e.safeSubset) Raise(err::CannotCreateObject);
  std::string progId = TextArg(a, 1);
  // GetObject(, "X") is the running instance; GetObject("", "X") a new one.
  bool pathGiven = !a.empty() && !a[0].IsMissing() && !a[0].IsEmpty();
  if (!pathGiven) {
    if (progId.empty()) Raise(432);
    return Variant(GetObject(progId));
  }
  return Variant(GetObject(TextArg(a, 0), progId));
}

Variant ErrFn(Engine& e, Frame&, Args&) {
  if (!e.errObject) e.errObject = std::make_shared<ErrObject>(e.weak_from_this());
  return Variant(ObjectPtr(e.errObject));
}

// ----- user interface -----

Variant MsgBoxFn(Engine& e, Frame&, Args& a) {
  std::string prompt = a[0].ToString();
  int buttons = Arg(a, 1).IsEmpty() ? 0 : Arg(a, 1).ToLong();
  std::string title = TextArg(a, 2, kDefaultBoxTitle);
  if (!e.allowUI || !e.host.msgBox) Raise(err::PermissionDenied, "MsgBox");
  return Variant::Integer(e.host.msgBox(prompt, buttons, title));
}

Variant InputBoxFn(Engine& e, Frame&, Args& a) {
  std::string prompt = a[0].ToString();
  std::string title = TextArg(a, 1, kDefaultBoxTitle);
  std::string fallback = TextArg(a, 2);
  if (!e.allowUI || !e.host.inputBox) Raise(err::PermissionDenied, "InputBox");
  auto answer = e.host.inputBox(prompt, title, fallback);
  return Variant(answer ? *answer : std::string());
}

// ----- code at run time -----

// Text that fails to compile while the script runs raises 1002 "Syntax
// error" (whatever the compiler's own complaint) as an error of the statement
// that asked for it, so On Error Resume Next sees it.
template <class F>
auto AsRuntime(Frame& f, F&& body) {
  try {
    return body();
  } catch (const ScriptError& e) {
    if (!e.IsCompileError()) throw;
    throw ScriptError(cerr::SyntaxError, kCompileSource, "Syntax error", f.line, 0, false);
  }
}

// The code Execute and ExecuteGlobal take: text, or an object whose default
// value is text (an object without one raises 438); anything else is 13.
std::string CodeText(const Variant& v) {
  if (v.IsObject()) {
    if (!v.AsObject()) Raise(err::ObjectNotSet);
    Variant value = v.Value();
    if (!value.IsString()) Raise(err::TypeMismatch);
    return value.AsString();
  }
  if (!v.IsString()) Raise(err::TypeMismatch);
  return v.AsString();
}

Variant EvalFn(Engine& e, Frame& f, Args& a) {
  // Eval of a value that is no text is that value.
  if (!a[0].IsString() && !a[0].IsObject()) return a[0];
  std::string text = CodeText(a[0]);
  auto expr = AsRuntime(f, [&] { return ParseExpression(text); });
  // Text that evaluates itself recurses as deep as a procedure that calls
  // itself, and is held to the same limits.
  Engine::Nesting nesting(e);
  return e.Eval(f, *expr);
}

Variant ExecuteFn(Engine& e, Frame& f, Args& a) {
  std::string text = CodeText(a[0]);
  auto program = AsRuntime(f, [&] { return ParseProgram(text); });
  Engine::Nesting nesting(e);
  e.InstallExecuted(program, f);
  return Variant();
}

Variant ExecuteGlobalFn(Engine& e, Frame& f, Args& a) {
  std::string text = CodeText(a[0]);
  auto program = AsRuntime(f, [&] { return ParseProgram(text); });
  Engine::Nesting nesting(e);
  e.InstallExecuted(program, e.globalFrame);
  return Variant();
}

// What GetRef returns: an object whose default member calls a procedure of
// the script.
class ProcedureRef : public Object {
 public:
  ProcedureRef(std::weak_ptr<Engine> engine, ProcPtr proc) : engine_(std::move(engine)), proc_(std::move(proc)) {}
  std::string TypeName() const override { return "Object"; }
  Variant Get(std::string_view name, Args& args) override {
    if (!name.empty()) Raise(err::NoSuchMember, "Object");
    auto engine = engine_.lock();
    if (!engine) Raise(445, "Object");  // the script that made it is gone
    Engine::RunScope run(*engine);
    return engine->CallProcWithArgs(*proc_, args, nullptr);
  }
  Variant Call(std::string_view name, Args& args) override { return Get(name, args); }
  std::uint64_t ByRefMask(std::string_view name) const override {
    if (!name.empty()) return 0;
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < proc_->params.size() && i < 64; ++i) {
      if (!proc_->params[i].byVal) mask |= std::uint64_t{1} << i;
    }
    return mask;
  }

 private:
  std::weak_ptr<Engine> engine_;
  ProcPtr proc_;
};

Variant GetRefFn(Engine& e, Frame&, Args& a) {
  if (!a[0].IsString()) Raise(err::TypeMismatch);
  auto it = e.procs.find(a[0].AsString());
  if (it == e.procs.end()) Raise(err::InvalidCall);
  return Variant(ObjectPtr(std::make_shared<ProcedureRef>(e.weak_from_this(), it->second)));
}

Variant ScriptEngineFn(Engine&, Frame&, Args&) { return Variant("VBScript"); }
Variant MajorFn(Engine&, Frame&, Args&) { return Variant::Long(5); }
Variant MinorFn(Engine&, Frame&, Args&) { return Variant::Long(8); }
Variant BuildFn(Engine&, Frame&, Args&) { return Variant::Long(16384); }
Variant GetLocaleFn(Engine& e, Frame&, Args&) { return Variant::Long(e.locale->lcid); }

// SetLocale(lcid or tag) puts a locale in force for the script's conversions
// and gives back the one before; 0 or nothing means the system's (English,
// United States). A locale we do not know raises 5.
Variant SetLocaleFn(Engine& e, Frame&, Args& a) {
  auto previous = e.locale->lcid;
  Variant v = Arg(a, 0);
  const vb::Locale* chosen = &vb::EnglishUnitedStates();
  if (v.IsString()) {
    chosen = v.AsString().empty() ? chosen : vb::FindLocale(v.AsString());
  } else if (!v.IsEmpty() && !v.IsMissing() && v.ToLong() != 0) {
    chosen = vb::FindLocale(static_cast<int>(v.ToLong()));
  }
  if (!chosen) Raise(err::InvalidCall);
  e.locale = chosen;
  vb::SetCurrentLocale(chosen);
  return Variant::Long(previous);
}

Variant RgbFn(Engine&, Frame&, Args& a) {
  auto part = [&](std::size_t i) {
    long v = a[i].ToLong();
    return v < 0 ? 0 : (v > 255 ? 255 : v);
  };
  return Variant::Long(part(0) + part(1) * 256 + part(2) * 65536);
}

}  // namespace

void AddMiscBuiltins(BuiltinTable& t) {
  const BuiltinDef defs[] = {
      {"Array", 0, 1 << 20, ArrayFn},
      {"UBound", 1, 2, UBoundFn},
      {"LBound", 1, 2, LBoundFn},
      {"IsArray", 1, 1, IsArrayFn},
      {"IsEmpty", 1, 1, IsEmptyFn},
      {"IsNull", 1, 1, IsNullFn},
      {"IsObject", 1, 1, IsObjectFn},
      {"IsNumeric", 1, 1, IsNumericFn},
      {"IsDate", 1, 1, IsDateFn},
      {"TypeName", 1, 1, TypeNameFn},
      {"VarType", 1, 1, VarTypeFn},
      {"CreateObject", 1, 2, CreateObjectFn, true},
      {"GetObject", 0, 2, GetObjectFn, true},
      {"Err", 0, 0, ErrFn, true},
      {"MsgBox", 1, 5, MsgBoxFn, true},
      {"InputBox", 1, 7, InputBoxFn, true},
      {"Eval", 1, 1, EvalFn, true},
      {"Execute", 1, 1, ExecuteFn, true},
      {"ExecuteGlobal", 1, 1, ExecuteGlobalFn, true},
      {"GetRef", 1, 1, GetRefFn, true},
      {"ScriptEngine", 0, 0, ScriptEngineFn},
      {"ScriptEngineMajorVersion", 0, 0, MajorFn},
      {"ScriptEngineMinorVersion", 0, 0, MinorFn},
      {"ScriptEngineBuildVersion", 0, 0, BuildFn},
      {"GetLocale", 0, 0, GetLocaleFn},
      {"SetLocale", 0, 1, SetLocaleFn, true},
      {"RGB", 3, 3, RgbFn},
  };
  for (const auto& d : defs) t.emplace(d.name, d);
}

const BuiltinDef* FindBuiltin(std::string_view name) {
  const auto& t = Table();
  auto it = t.find(std::string(name));
  return it == t.end() ? nullptr : &it->second;
}

const Variant* FindConstant(std::string_view name) {
  const auto& c = Constants();
  auto it = c.find(std::string(name));
  return it == c.end() ? nullptr : &it->second;
}

Variant CallBuiltin(const BuiltinDef& def, Engine& engine, Frame& frame, Args& args) {
  if (static_cast<int>(args.size()) < def.minArgs || static_cast<int>(args.size()) > def.maxArgs)
    Raise(err::WrongArguments, def.name);
  // A required argument cannot be left out.
  for (int i = 0; i < def.minArgs; ++i) {
    if (args[static_cast<std::size_t>(i)].IsMissing()) Raise(err::WrongArguments, def.name);
  }
  return def.fn(engine, frame, args);
}

}  // namespace qv::script
