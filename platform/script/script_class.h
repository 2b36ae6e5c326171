#pragma once
// Internal: an instance of a class the script defines (Class ... End Class),
// reached by name like any automation object.
#include <memory>
#include <string>

#include "platform/automation/object.h"
#include "platform/script/engine.h"

namespace qv::script {

class ScriptObject : public Object {
 public:
  ScriptObject(std::weak_ptr<Engine> engine, std::shared_ptr<const ClassInfo> cls);
  // Runs Class_Terminate when the class has one and its script is still there.
  ~ScriptObject() override;
  // The object Class_Terminate runs on: it takes over the fields of the one
  // going away (whose own reference count is already spent) and runs no
  // Class_Terminate of its own.
  struct Terminating {};
  ScriptObject(Terminating, ScriptObject& dying);
  ScriptObject(const ScriptObject&) = delete;
  ScriptObject& operator=(const ScriptObject&) = delete;

  std::string TypeName() const override { return cls_->decl->name; }
  // Outside callers reach the public members only.
  Variant Get(std::string_view name, Args& args) override;
  void Let(std::string_view name, Args& args, const Variant& value) override;
  void Set(std::string_view name, Args& args, const Variant& value) override;
  Variant Call(std::string_view name, Args& args) override;
  const Member* FindMember(std::string_view name) const override;
  std::uint64_t ByRefMask(std::string_view name) const override;

  // The engine's own access; `internal` (code of the class itself, through
  // Me or unqualified names) also reaches the private members.
  Variant Invoke(Engine& engine, std::string_view name, std::vector<ArgSlot>& slots, bool internal);
  void Assign(Engine& engine, std::string_view name, std::vector<ArgSlot>& slots, const Variant& value,
              bool isSet, bool internal);
  CellPtr Field(std::string_view name, bool internal) const;
  // Whether the name is a method or property (not a field) of the class.
  bool HasProcedure(std::string_view name, bool internal) const;
  const ClassInfo& Class() const { return *cls_; }

 private:
  // Runs Class_Terminate (when there is one to run) on a stand-in that
  // takes over the fields, and returns the stand-in.
  std::shared_ptr<ScriptObject> RunTerminate();
  bool Visible(const ProcDecl& p, bool internal) const { return internal || p.isPublic; }
  std::shared_ptr<Engine> LockEngine() const;
  std::vector<ArgSlot> SlotsOf(Args& args);

  std::weak_ptr<Engine> engine_;
  std::shared_ptr<const ClassInfo> cls_;
  NameMap fields_;
  NoCaseMap<bool> fieldPublic_;
  bool terminated_ = false;
};

// The script's Err object.
class ErrObject : public Object {
 public:
  explicit ErrObject(std::weak_ptr<Engine> engine) : engine_(std::move(engine)) {}
  std::string TypeName() const override { return "Object"; }
  const MemberTable& Members() const override;
  ErrState& State();

 private:
  std::weak_ptr<Engine> engine_;
  ErrState detached_;  // used once the engine is gone
};

// Builds the lookup tables of a parsed class.
std::shared_ptr<const ClassInfo> MakeClassInfo(const ClassPtr& decl);

}  // namespace qv::script
