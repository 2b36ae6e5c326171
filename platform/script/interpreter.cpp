#include "platform/script/interpreter.h"

#include "platform/script/engine.h"
#include "platform/script/script_class.h"

namespace qv::script {

namespace {

// Every error leaving the interpreter is a ScriptError.
template <class F>
auto Guard(Engine& e, F&& body) {
  try {
    return body();
  } catch (const ScriptError&) {
    throw;
  } catch (const AutomationError& ex) {
    throw e.ToScriptError(ex, 0);
  } catch (const std::bad_alloc&) {
    throw ScriptError(err::OutOfMemory, kRuntimeSource, StandardDescription(err::OutOfMemory), 0, 0, false);
  } catch (const std::exception&) {
    throw ScriptError(51, kRuntimeSource, StandardDescription(51), 0, 0, false);
  }
}

// The global names of a script as members of an object.
class CodeObjectImpl : public Object {
 public:
  explicit CodeObjectImpl(std::weak_ptr<Engine> e) : engine_(std::move(e)) {}
  std::string TypeName() const override { return "Object"; }

  Variant Get(std::string_view name, Args& args) override {
    auto e = Lock();
    Engine::RunScope run(*e);
    if (const ProcDecl* p = e->FindProc(name)) return e->CallProcWithArgs(*p, args, nullptr);
    auto it = e->globals.find(std::string(name));
    if (it == e->globals.end()) Raise(err::NoSuchMember, "Object");
    if (args.empty()) return it->second->value;
    Variant v = it->second->value;
    if (v.IsArray()) {
      std::vector<long> subs;
      for (const auto& a : args) subs.push_back(a.ToLong());
      return v.AsArray().data[v.AsArray().Offset(subs)];
    }
    Raise(err::TypeMismatch);
  }
  Variant Call(std::string_view name, Args& args) override { return Get(name, args); }
  void Let(std::string_view name, Args& args, const Variant& value) override {
    auto e = Lock();
    auto it = e->globals.find(std::string(name));
    if (it == e->globals.end() || !args.empty()) Raise(err::NoSuchMember, "Object");
    if (it->second->constant) Raise(rerr::IllegalAssignment);
    it->second->value = value.IsObject() ? value.Value() : value;
  }
  void Set(std::string_view name, Args& args, const Variant& value) override {
    auto e = Lock();
    auto it = e->globals.find(std::string(name));
    if (it == e->globals.end() || !args.empty()) Raise(err::NoSuchMember, "Object");
    if (it->second->constant) Raise(rerr::IllegalAssignment);
    it->second->value = value;
  }
  const Member* FindMember(std::string_view name) const override {
    auto e = engine_.lock();
    return e && (e->FindProc(name) || e->globals.count(std::string(name))) ? &DynamicMember() : nullptr;
  }
  std::uint64_t ByRefMask(std::string_view name) const override {
    auto e = engine_.lock();
    const ProcDecl* p = e ? e->FindProc(name) : nullptr;
    std::uint64_t mask = 0;
    for (std::size_t i = 0; p && i < p->params.size() && i < 64; ++i) {
      if (!p->params[i].byVal) mask |= std::uint64_t{1} << i;
    }
    return mask;
  }

 private:
  std::shared_ptr<Engine> Lock() const {
    auto e = engine_.lock();
    if (!e) Raise(445, "Object");
    return e;
  }
  std::weak_ptr<Engine> engine_;
};

}  // namespace

Interpreter::Interpreter() : engine_(std::make_shared<Engine>()) {}
Interpreter::~Interpreter() = default;

void Interpreter::SetHost(ScriptHost host) { engine_->host = std::move(host); }
void Interpreter::SetAllowUI(bool allow) { engine_->allowUI = allow; }
bool Interpreter::AllowUI() const { return engine_->allowUI; }
void Interpreter::SetStepBudget(std::int64_t steps) { engine_->stepBudget = steps; }
std::int64_t Interpreter::StepBudget() const { return engine_->stepBudget; }
void Interpreter::SetSafeSubset(bool safe) { engine_->safeSubset = safe; }
bool Interpreter::SafeSubset() const { return engine_->safeSubset; }

void Interpreter::AddCode(std::string_view code) {
  Guard(*engine_, [&] { engine_->AddCode(code); });
}

Variant Interpreter::Eval(std::string_view expression) {
  return Guard(*engine_, [&] { return engine_->EvalText(expression); });
}

void Interpreter::ExecuteStatement(std::string_view code) {
  Guard(*engine_, [&] { engine_->ExecuteText(code); });
}

Variant Interpreter::Run(std::string_view name, Args& args) {
  return Guard(*engine_, [&] { return engine_->Run(name, args); });
}

bool Interpreter::HasProcedure(std::string_view name) const { return engine_->FindProc(name) != nullptr; }

std::vector<ProcedureInfo> Interpreter::Procedures() const { return engine_->Procedures(); }

void Interpreter::AddObject(const std::string& name, ObjectPtr object, bool addMembers) {
  Guard(*engine_, [&] { engine_->AddObject(name, std::move(object), addMembers); });
}

void Interpreter::Reset() { engine_->Reset(); }

ObjectPtr Interpreter::CodeObject() { return std::make_shared<CodeObjectImpl>(engine_); }

int DefaultButton(int buttons) {
  // The buttons of each set, in order.
  static const int sets[7][3] = {{1, 0, 0}, {1, 2, 0}, {3, 4, 5}, {6, 7, 2}, {6, 7, 0}, {4, 2, 0}, {2, 10, 11}};
  int set = buttons & 0xF;
  if (set > 6) set = 0;
  int which = (buttons & 0xF00) >> 8;
  if (which > 2 || sets[set][which] == 0) which = 0;
  return sets[set][which];
}

}  // namespace qv::script
