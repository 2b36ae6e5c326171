/*
 * Gives instances of script-declared classes their behaviour, and the script its Err object.
 * MakeClassInfo sorts a class's procedures into lookup tables that its instances read, while each
 * instance keeps its own field cells. Get, Call, Let and Set come from outside: they lock the
 * engine, wrap the arguments in slots and go through Invoke or Assign with private members hidden.
 * Instances and Err hold the engine weakly, so either may outlive it and must cope with its
 * absence. Destruction has its own path, which lets Class_Terminate run on a live object.
 */
#include "platform/script/script_class.h"

#include "platform/automation/error.h"
#include "platform/automation/nested_release.h"

namespace qv::script {

// A property's Get, Let and Set share one name, so each kind has its own table; Sub and Function
// share one. Class_Initialize and Class_Terminate count only as Subs: a Function of either name
// stays an ordinary method.
std::shared_ptr<const ClassInfo> MakeClassInfo(const ClassPtr& decl) {
  auto info = std::make_shared<ClassInfo>();
  info->decl = decl;
  for (const auto& p : decl->procs) {
    switch (p->kind) {
      case ProcKind::Sub:
      case ProcKind::Function: info->methods[p->name] = p; break;
      case ProcKind::PropertyGet: info->getters[p->name] = p; break;
      case ProcKind::PropertyLet: info->letters[p->name] = p; break;
      case ProcKind::PropertySet: info->setters[p->name] = p; break;
    }
    if (p->isDefault) info->defaultMember = p->name;
    if (p->kind == ProcKind::Sub && EqualsNoCase(p->name, "Class_Initialize")) info->initialize = p;
    if (p->kind == ProcKind::Sub && EqualsNoCase(p->name, "Class_Terminate")) info->terminate = p;
  }
  return info;
}

// Fields are declared through the engine one at a time, and each name's visibility is recorded
// beside its cell. Field relies on that pairing.
ScriptObject::ScriptObject(std::weak_ptr<Engine> engine, std::shared_ptr<const ClassInfo> cls)
    : engine_(std::move(engine)), cls_(std::move(cls)) {
  for (const auto& f : cls_->decl->fields) {
    Declarations d;
    d.vars.push_back(DimItem{f.item.name, f.item.line, f.item.isArray, f.item.fixedBounds, {}});
    if (auto e = engine_.lock()) e->DeclareVars(fields_, d);
    fieldPublic_[f.item.name] = f.isPublic;
  }
}

ScriptObject::ScriptObject(Terminating, ScriptObject& dying)
    : engine_(dying.engine_),
      cls_(dying.cls_),
      fields_(std::move(dying.fields_)),
      fieldPublic_(std::move(dying.fieldPublic_)),
      terminated_(true) {}

ScriptObject::~ScriptObject() {
  // Class_Terminate runs on a stand-in that holds the fields from then on;
  // it goes after this object's own release below, outside Class_Terminate.
  std::shared_ptr<ScriptObject> standIn = RunTerminate();
  // What the fields hold is freed after this object, not inside its
  // destructor: a chain of instances each holding the next is freed in a
  // loop however long it is.
  NestedRelease release;
  for (auto& [name, cell] : fields_) {
    // A cell held elsewhere as well must keep its value, so only cells this object alone owns are
    // handed over.
    if (cell.use_count() == 1) release.Take(cell->value);
  }
}

std::shared_ptr<ScriptObject> ScriptObject::RunTerminate() {
  if (terminated_ || !cls_->terminate) return nullptr;
  auto engine = engine_.lock();
  if (!engine) return nullptr;
  // Class_Terminate's own releases happen where it makes them, as they
  // would anywhere else in the script.
  NestedRelease::Boundary boundary;
  // The last reference went away in the middle of some statement, or while
  // C++ code released it: nothing can take an error from here, so one
  // raised by Class_Terminate ends it quietly, as in VBScript.
  std::shared_ptr<ScriptObject> self;
  try {
    self = std::make_shared<ScriptObject>(Terminating{}, *this);
    Engine::RunScope run(*engine);
    std::vector<ArgSlot> none;
    engine->CallProc(*cls_->terminate, none, self);
  } catch (const AutomationError&) {
  } catch (const std::exception&) {
  }
  return self;
}

// Callers hold the returned pointer for the whole call, so the engine cannot be destroyed under a
// running procedure.
std::shared_ptr<Engine> ScriptObject::LockEngine() const {
  auto e = engine_.lock();
  if (!e) Raise(445, TypeName());  // the script that made the object is gone
  return e;
}

// A private field asked for from outside gives null just like a missing one, so callers go on to
// look for a procedure of that name.
CellPtr ScriptObject::Field(std::string_view name, bool internal) const {
  auto it = fields_.find(std::string(name));
  if (it == fields_.end()) return nullptr;
  if (!internal && !fieldPublic_.at(it->first)) return nullptr;
  return it->second;
}

bool ScriptObject::HasProcedure(std::string_view name, bool internal) const {
  std::string n(name);
  for (const auto* table : {&cls_->methods, &cls_->getters, &cls_->letters, &cls_->setters}) {
    auto it = table->find(n);
    // A hidden match does not end the search: a property with a private Let and a public Get is
    // still found from outside.
    if (it != table->end() && Visible(*it->second, internal)) return true;
  }
  return false;
}

// Looks the name up as a field, then a Property Get, then a method; an empty name stands for the
// default member. With arguments, a field is indexed or called on: for an array field,
// obj.Items(2) reads the element at subscript 2.
Variant ScriptObject::Invoke(Engine& engine, std::string_view name, std::vector<ArgSlot>& slots, bool internal) {
  if (name.empty()) {
    if (cls_->defaultMember.empty()) Raise(err::NoSuchMember, TypeName());
    name = cls_->defaultMember;
  }
  // Holds the object for the whole call, since the code it runs may drop the last other reference
  // to it.
  auto self = Self<ScriptObject>();
  std::string n(name);
  if (CellPtr cell = Field(n, internal)) {
    if (slots.empty()) return cell->value;
    // A field holding an array or an object takes the arguments on.
    if (cell->value.IsArray()) {
      std::vector<long> subs;
      for (const auto& s : slots) subs.push_back(s.Value().ToLong());
      const SafeArray& a = cell->value.AsArray();
      return a.data[a.Offset(subs)];
    }
    // Nothing is an object value with no object behind it, so it falls through to the error below.
    if (cell->value.IsObject() && cell->value.AsObject()) {
      Args args = engine.SlotValues(slots);
      return cell->value.AsObject()->Get("", args);
    }
    Raise(err::NoSuchMember, TypeName());  // a plain value takes no arguments
  }
  auto g = cls_->getters.find(n);
  if (g != cls_->getters.end() && Visible(*g->second, internal)) return engine.CallProc(*g->second, slots, self);
  auto m = cls_->methods.find(n);
  if (m != cls_->methods.end() && Visible(*m->second, internal)) return engine.CallProc(*m->second, slots, self);
  Raise(err::NoSuchMember, TypeName());
}

// Tries a field first, then the Property Set or Property Let table as isSet chooses. A name that
// is only a Sub or Function raises WrongArguments instead of NoSuchMember.
void ScriptObject::Assign(Engine& engine, std::string_view name, std::vector<ArgSlot>& slots, const Variant& value,
                          bool isSet, bool internal) {
  if (name.empty()) {
    if (cls_->defaultMember.empty()) Raise(err::NoSuchMember, TypeName());
    name = cls_->defaultMember;
  }
  auto self = Self<ScriptObject>();
  std::string n(name);
  if (CellPtr cell = Field(n, internal)) {
    // Without Set, an object is reduced to its value before it is stored in a field; Set stores
    // the reference itself.
    Variant v = isSet ? value : (value.IsObject() ? value.Value() : value);
    if (slots.empty()) {
      cell->value = std::move(v);
      return;
    }
    if (cell->value.IsArray()) {
      std::vector<long> subs;
      for (const auto& s : slots) subs.push_back(s.Value().ToLong());
      SafeArray& a = cell->value.ArrayMut();
      a.data[a.Offset(subs)] = std::move(v);
      return;
    }
    Raise(err::NoSuchMember, TypeName());
  }
  const auto& table = isSet ? cls_->setters : cls_->letters;
  auto p = table.find(n);
  if (p != table.end() && Visible(*p->second, internal)) {
    // The assigned value is the procedure's last argument, after the indexes: obj.Item(3) = "a"
    // passes 3, then "a".
    slots.emplace_back(value);
    engine.CallProc(*p->second, slots, self);
    return;
  }
  // Set on a property with only a Let (or the other way round) finds no member.
  if (HasProcedure(n, internal) && !cls_->getters.count(n) && !cls_->setters.count(n) && !cls_->letters.count(n))
    Raise(err::WrongArguments, TypeName());
  Raise(err::NoSuchMember, TypeName());
}

// Each slot's writeBack puts a changed argument back into the caller's list by index. It refers to
// args itself, so the list must outlive the slots and keep its size.
std::vector<ArgSlot> ScriptObject::SlotsOf(Args& args) {
  std::vector<ArgSlot> slots;
  slots.reserve(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    ArgSlot& slot = slots.emplace_back(args[i]);
    slot.writeBack = [&args, i](const Variant& v) { args[i] = v; };
  }
  return slots;
}

Variant ScriptObject::Get(std::string_view name, Args& args) {
  auto e = LockEngine();
  // Declared after the engine pointer, so the scope ends before that pointer is let go.
  Engine::RunScope run(*e);
  auto slots = SlotsOf(args);
  return Invoke(*e, name, slots, false);
}

Variant ScriptObject::Call(std::string_view name, Args& args) { return Get(name, args); }

void ScriptObject::Let(std::string_view name, Args& args, const Variant& value) {
  auto e = LockEngine();
  Engine::RunScope run(*e);
  auto slots = SlotsOf(args);
  Assign(*e, name, slots, value, false, false);
}

void ScriptObject::Set(std::string_view name, Args& args, const Variant& value) {
  auto e = LockEngine();
  Engine::RunScope run(*e);
  auto slots = SlotsOf(args);
  Assign(*e, name, slots, value, true, false);
}

const Member* ScriptObject::FindMember(std::string_view name) const {
  return Field(name, false) != nullptr || HasProcedure(name, false) ? &DynamicMember() : nullptr;
}

// Bit i is set when parameter i is not ByVal: for (ByVal a, b, c) the mask is 2 + 4 = 6.
// Parameters past the 64th have no bit, and a name that is neither a method nor a Property Get
// gives 0.
std::uint64_t ScriptObject::ByRefMask(std::string_view name) const {
  std::string n(name.empty() ? std::string_view(cls_->defaultMember) : name);
  const ProcDecl* p = nullptr;
  if (auto m = cls_->methods.find(n); m != cls_->methods.end()) p = m->second.get();
  else if (auto g = cls_->getters.find(n); g != cls_->getters.end()) p = g->second.get();
  if (!p) return 0;
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < p->params.size() && i < 64; ++i) {
    if (!p->params[i].byVal) mask |= std::uint64_t{1} << i;
  }
  return mask;
}

// ----- Err -----

ErrState& ErrObject::State() {
  if (auto e = engine_.lock()) return e->err;
  return detached_;
}

const MemberTable& ErrObject::Members() const {
  // Built once and shared by all Err objects; the handlers receive the object as a parameter, so
  // the table holds no state of its own.
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<ErrObject>(
        "Number", [](ErrObject& o) { return Variant::Long(o.State().number); },
        [](ErrObject& o, const Variant& v) { o.State().number = v.ToLong(); });
    t.Property<ErrObject>(
        "Description", [](ErrObject& o) { return Variant(o.State().description); },
        [](ErrObject& o, const Variant& v) { o.State().description = v.ToString(); });
    t.Property<ErrObject>(
        "Source", [](ErrObject& o) { return Variant(o.State().source); },
        [](ErrObject& o, const Variant& v) { o.State().source = v.ToString(); });
    // Assigning HelpFile or HelpContext is accepted and has no effect, so a script that sets them
    // carries on.
    t.Property<ErrObject>("HelpFile", [](ErrObject&) { return Variant(""); },
                          [](ErrObject&, const Variant&) {});
    t.Property<ErrObject>("HelpContext", [](ErrObject&) { return Variant::Long(0); },
                          [](ErrObject&, const Variant&) {});
    t.Method<ErrObject>("Clear", [](ErrObject& o, Args& a) {
      ArgCount(a, 0, 0, "Clear");
      o.State().Clear();
      return Variant();
    });
    t.Method<ErrObject>("Raise", [](ErrObject&, Args& a) -> Variant {
      ArgCount(a, 1, 5, "Raise");
      std::int32_t number = a[0].ToLong();
      // Zero stands for no error, so it cannot be raised.
      if (number == 0) Raise(err::InvalidCall);
      std::string source = Arg(a, 1).IsEmpty() ? std::string() : Arg(a, 1).ToString();
      std::string description = Arg(a, 2).IsEmpty() ? std::string() : Arg(a, 2).ToString();
      // A missing or empty description falls back to the standard text for the number, then to a
      // general one.
      if (description.empty()) description = StandardDescription(number);
      if (description.empty()) description = "Unknown runtime error";
      throw RaisedError(number, source, description);
    });
    t.Default("Number");
    return t;
  }();
  return table;
}

}  // namespace qv::script
