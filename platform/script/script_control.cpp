#include "platform/script/script_control.h"

#include "platform/automation/progid.h"
#include "platform/script/regexp.h"

namespace qv::script {

namespace {

ScriptHost& HostSlot() {
  static ScriptHost host;
  return host;
}

std::string LineOf(const std::string& code, int line) {
  int current = 1;
  std::size_t start = 0;
  while (current < line) {
    std::size_t nl = code.find('\n', start);
    if (nl == std::string::npos) return {};
    start = nl + 1;
    ++current;
  }
  std::size_t end = code.find_first_of("\r\n", start);
  return code.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// ----- the control's collections and records -----
// Each keeps its control alive, as a COM child object keeps its parent.

class ErrorObject : public Object {
 public:
  explicit ErrorObject(std::shared_ptr<ScriptControl> c) : control_(std::move(c)) {}
  std::string TypeName() const override { return "IScriptError"; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      auto info = [](ErrorObject& o) -> const ScriptErrorInfo& {
        return o.control_->Error();
      };
      t.Property<ErrorObject>("Number", [info](ErrorObject& o) { return Variant(info(o).number); });
      t.Property<ErrorObject>("Source", [info](ErrorObject& o) { return Variant(info(o).source); });
      t.Property<ErrorObject>("Description", [info](ErrorObject& o) { return Variant(info(o).description); });
      t.Property<ErrorObject>("HelpFile", [](ErrorObject&) { return Variant(""); });
      t.Property<ErrorObject>("HelpContext", [](ErrorObject&) { return Variant::Long(0); });
      t.Property<ErrorObject>("Text", [info](ErrorObject& o) { return Variant(info(o).text); });
      t.Property<ErrorObject>("Line", [info](ErrorObject& o) { return Variant::Long(info(o).line); });
      t.Property<ErrorObject>("Column",
                              [info](ErrorObject& o) { return Variant::Long(info(o).column); });
      t.Method<ErrorObject>("Clear", [](ErrorObject& o, Args& a) {
        ArgCount(a, 0, 0, "Clear");
        o.control_->ClearError();
        return Variant();
      });
      t.Default("Number");
      return t;
    }();
    return table;
  }

 private:
  std::shared_ptr<ScriptControl> control_;
};

class ProcedureObject : public Object {
 public:
  explicit ProcedureObject(ProcedureInfo info) : info_(std::move(info)) {}
  std::string TypeName() const override { return "IScriptProcedure"; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<ProcedureObject>("Name", [](ProcedureObject& o) { return Variant(o.info_.name); });
      t.Property<ProcedureObject>("NumArgs",
                                  [](ProcedureObject& o) { return Variant::Long(o.info_.numArgs); });
      t.Property<ProcedureObject>("HasReturnValue",
                                  [](ProcedureObject& o) { return Variant(o.info_.hasReturnValue); });
      t.Default("Name");
      return t;
    }();
    return table;
  }

 private:
  ProcedureInfo info_;
};

class ProceduresObject : public Object {
 public:
  explicit ProceduresObject(std::shared_ptr<ScriptControl> c) : control_(std::move(c)) {}
  std::string TypeName() const override { return "IScriptProcedureCollection"; }
  std::vector<Variant> Enumerate() override {
    std::vector<Variant> out;
    for (auto& p : List()) out.emplace_back(ObjectPtr(std::make_shared<ProcedureObject>(p)));
    return out;
  }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<ProceduresObject>("Count",
                                   [](ProceduresObject& o) { return Variant::Long(o.List().size()); });
      t.IndexedProperty<ProceduresObject>("Item", [](ProceduresObject& o, Args& a) {
        ArgCount(a, 1, 1, "Item");
        auto list = o.List();
        if (a[0].IsString()) {
          for (auto& p : list) {
            if (EqualsNoCase(p.name, a[0].AsString())) return Variant(ObjectPtr(std::make_shared<ProcedureObject>(p)));
          }
          Raise(err::InvalidCall);
        }
        long i = a[0].ToLong();
        if (i < 1 || i > static_cast<long>(list.size())) Raise(err::SubscriptOutOfRange);
        return Variant(ObjectPtr(std::make_shared<ProcedureObject>(list[static_cast<std::size_t>(i - 1)])));
      });
      t.Default("Item");
      return t;
    }();
    return table;
  }

 private:
  std::vector<ProcedureInfo> List() { return control_->Engine().Procedures(); }
  std::shared_ptr<ScriptControl> control_;
};

// The module "Global": the only module, sharing the control's namespace.
class ModuleObject : public Object {
 public:
  explicit ModuleObject(std::shared_ptr<ScriptControl> c) : control_(std::move(c)) {}
  std::string TypeName() const override { return "IScriptModule"; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<ModuleObject>("Name", [](ModuleObject&) { return Variant("Global"); });
      t.ObjectProperty<ModuleObject>("CodeObject",
                                     [](ModuleObject& o) { return Variant(o.Control().Engine().CodeObject()); });
      t.ObjectProperty<ModuleObject>("Procedures",
                                     [](ModuleObject& o) { return Variant(o.Control().ProceduresObject()); });
      t.Method<ModuleObject>("AddCode", [](ModuleObject& o, Args& a) {
        ArgCount(a, 1, 1, "AddCode");
        o.Control().AddCode(a[0].ToString());
        return Variant();
      });
      t.Method<ModuleObject>("Eval", [](ModuleObject& o, Args& a) {
        ArgCount(a, 1, 1, "Eval");
        return o.Control().Eval(a[0].ToString());
      });
      t.Method<ModuleObject>("ExecuteStatement", [](ModuleObject& o, Args& a) {
        ArgCount(a, 1, 1, "ExecuteStatement");
        o.Control().ExecuteStatement(a[0].ToString());
        return Variant();
      });
      t.Method<ModuleObject>(
          "Run",
          [](ModuleObject& o, Args& a) {
            if (a.empty()) Raise(err::WrongArguments, "Run");
            return o.Control().Run(a[0].ToString(), a);
          },
          ~std::uint64_t{1});
      return t;
    }();
    return table;
  }

 private:
  ScriptControl& Control() { return *control_; }
  std::shared_ptr<ScriptControl> control_;
};

class ModulesObject : public Object {
 public:
  explicit ModulesObject(const std::shared_ptr<ScriptControl>& c) : global_(std::make_shared<ModuleObject>(c)) {}
  std::string TypeName() const override { return "IScriptModuleCollection"; }
  std::vector<Variant> Enumerate() override { return {Variant(ObjectPtr(global_))}; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<ModulesObject>("Count", [](ModulesObject&) { return Variant::Long(1); });
      t.IndexedProperty<ModulesObject>("Item", [](ModulesObject& o, Args& a) {
        ArgCount(a, 1, 1, "Item");
        if (a[0].IsString()) {
          if (!EqualsNoCase(a[0].AsString(), "Global")) Raise(err::InvalidCall);
        } else if (a[0].ToLong() != 1) {
          Raise(err::SubscriptOutOfRange);
        }
        return Variant(ObjectPtr(o.global_));
      });
      // Modules of their own (private namespaces) are outside what we offer.
      t.Method<ModulesObject>("Add", [](ModulesObject&, Args&) -> Variant { Raise(445, "IScriptModuleCollection"); });
      t.Default("Item");
      return t;
    }();
    return table;
  }

 private:
  std::shared_ptr<ModuleObject> global_;
};

}  // namespace

ScriptHost& DefaultHost() { return HostSlot(); }

ScopedDefaultHost::ScopedDefaultHost(ScriptHost host) : previous_(HostSlot()) { HostSlot() = std::move(host); }
ScopedDefaultHost::~ScopedDefaultHost() { HostSlot() = previous_; }

std::shared_ptr<ScriptControl> ScriptControl::Create() { return std::make_shared<ScriptControl>(); }

ScriptControl::ScriptControl() {
  interpreter_.SetHost(DefaultHost());
  SetTimeOut(timeOut_);
}

void ScriptControl::SetLanguage(const std::string& language) {
  if (!EqualsNoCase(language, "VBScript")) Raise(380, "IScriptControl", "Invalid property value");
  language_ = "VBScript";
}

void ScriptControl::SetAllowUI(bool allow) { interpreter_.SetAllowUI(allow); }

void ScriptControl::SetTimeOut(std::int32_t ms) {
  timeOut_ = ms < 0 ? -1 : ms;
  interpreter_.SetStepBudget(ms <= 0 ? 0 : static_cast<std::int64_t>(ms) * kStepsPerMillisecond);
}

template <class F>
auto ScriptControl::Record(const std::string& code, F&& body) {
  error_ = ScriptErrorInfo();
  try {
    return body();
  } catch (const ScriptError& e) {
    error_.number = e.Number();
    error_.source = e.Source();
    error_.description = e.Description();
    error_.line = e.Line();
    error_.column = e.Column();
    if (e.IsCompileError()) error_.text = LineOf(code, e.Line());
    throw;
  }
}

void ScriptControl::AddCode(const std::string& code) {
  Record(code, [&] { interpreter_.AddCode(code); });
}

Variant ScriptControl::Eval(const std::string& expression) {
  return Record(expression, [&] { return interpreter_.Eval(expression); });
}

void ScriptControl::ExecuteStatement(const std::string& statement) {
  Record(statement, [&] { interpreter_.ExecuteStatement(statement); });
}

Variant ScriptControl::Run(const std::string& name, Args& args) {
  return Record(std::string(), [&] {
    Args params(args.begin() + 1, args.end());
    Variant result = interpreter_.Run(name, params);
    for (std::size_t i = 0; i < params.size(); ++i) args[i + 1] = params[i];
    return result;
  });
}

void ScriptControl::AddObject(const std::string& name, ObjectPtr object, bool addMembers) {
  Record(std::string(), [&] { interpreter_.AddObject(name, std::move(object), addMembers); });
}

void ScriptControl::Reset() {
  interpreter_.Reset();
  error_ = ScriptErrorInfo();
}

ObjectPtr ScriptControl::ErrorObject() { return std::make_shared<class ErrorObject>(Self<ScriptControl>()); }
ObjectPtr ScriptControl::ModulesObject() { return std::make_shared<class ModulesObject>(Self<ScriptControl>()); }
ObjectPtr ScriptControl::ProceduresObject() { return std::make_shared<class ProceduresObject>(Self<ScriptControl>()); }

const MemberTable& ScriptControl::Members() const {
  static const MemberTable table = [] {
    using SC = ScriptControl;
    MemberTable t;
    t.Property<SC>("Language", [](SC& c) { return Variant(c.language_); },
                   [](SC& c, const Variant& v) { c.SetLanguage(v.ToString()); });
    t.Property<SC>("AllowUI", [](SC& c) { return Variant(c.AllowUI()); },
                   [](SC& c, const Variant& v) { c.SetAllowUI(v.ToBool()); });
    t.Property<SC>("TimeOut", [](SC& c) { return Variant(c.timeOut_); },
                   [](SC& c, const Variant& v) { c.SetTimeOut(v.ToLong()); });
    t.Property<SC>("UseSafeSubset", [](SC& c) { return Variant(c.UseSafeSubset()); },
                   [](SC& c, const Variant& v) { c.SetUseSafeSubset(v.ToBool()); });
    t.Property<SC>("State", [](SC&) { return Variant::Long(0); }, [](SC&, const Variant& v) {
      long s = v.ToLong();
      if (s != 0 && s != 1) Raise(380, "IScriptControl", "Invalid property value");
    });
    t.Property<SC>("SitehWnd", [](SC& c) { return Variant(c.sitehWnd_); },
                   [](SC& c, const Variant& v) { c.sitehWnd_ = v.ToLong(); });
    t.ObjectProperty<SC>("Error", [](SC& c) { return Variant(c.ErrorObject()); });
    t.ObjectProperty<SC>("Modules", [](SC& c) { return Variant(c.ModulesObject()); });
    t.ObjectProperty<SC>("Procedures", [](SC& c) { return Variant(c.ProceduresObject()); });
    t.ObjectProperty<SC>("CodeObject", [](SC& c) { return Variant(c.interpreter_.CodeObject()); });
    t.Method<SC>("AddCode", [](SC& c, Args& a) {
      ArgCount(a, 1, 1, "AddCode");
      c.AddCode(a[0].ToString());
      return Variant();
    });
    t.Method<SC>("AddObject", [](SC& c, Args& a) {
      ArgCount(a, 2, 3, "AddObject");
      c.AddObject(a[0].ToString(), a[1].ToObject(), Arg(a, 2, Variant(false)).ToBool());
      return Variant();
    });
    t.Method<SC>("Eval", [](SC& c, Args& a) {
      ArgCount(a, 1, 1, "Eval");
      return c.Eval(a[0].ToString());
    });
    t.Method<SC>("ExecuteStatement", [](SC& c, Args& a) {
      ArgCount(a, 1, 1, "ExecuteStatement");
      c.ExecuteStatement(a[0].ToString());
      return Variant();
    });
    t.Method<SC>(
        "Run",
        [](SC& c, Args& a) {
          if (a.empty()) Raise(err::WrongArguments, "Run");
          return c.Run(a[0].ToString(), a);
        },
        ~std::uint64_t{1});  // every parameter after the name is by reference
    t.Method<SC>("Reset", [](SC& c, Args& a) {
      ArgCount(a, 0, 0, "Reset");
      c.Reset();
      return Variant();
    });
    return t;
  }();
  return table;
}

void RegisterProgIds() {
  auto& registry = ProgIdRegistry::Instance();
  registry.Register("MSScriptControl.ScriptControl", []() -> ObjectPtr { return ScriptControl::Create(); });
  registry.Register("MSScriptControl.ScriptControl.1", []() -> ObjectPtr { return ScriptControl::Create(); });
  registry.Register("VBScript.RegExp", []() -> ObjectPtr { return NewBuiltinObject("RegExp"); });
}

}  // namespace qv::script
