// Binds a procedure's uses of its own names to slots of its frame, once,
// when the text is compiled.
#include "platform/automation/object.h"
#include "platform/script/ast.h"

namespace qv::script {

namespace {

int AddLocalSlot(LocalLayout& layout, const std::string& name) {
  int found = layout.Find(name);
  if (found >= 0) return found;
  layout.names.push_back(name);
  return static_cast<int>(layout.names.size()) - 1;
}

void BindExpr(const ProcDecl& proc, Expr* e) {
  if (!e) return;
  if (e->kind == ExprKind::Name) {
    e->slot = proc.layout.Find(e->name);
    e->slotOwner = e->slot >= 0 ? &proc : nullptr;
  }
  BindExpr(proc, e->target.get());
  BindExpr(proc, e->right.get());
  for (auto& a : e->args) BindExpr(proc, a.get());
  if (e->kind == ExprKind::Call) {
    bool plain = true;
    for (const auto& a : e->args) {
      if (!a || (a->kind == ExprKind::Name && a->slot < 0) ||
          (a->kind == ExprKind::Call && a->target->kind == ExprKind::Name))
        plain = false;
    }
    e->plainArgsIn = plain ? &proc : nullptr;
  }
}

void BindBlock(const ProcDecl& proc, Block& block);

void BindStmt(const ProcDecl& proc, Stmt& s) {
  BindExpr(proc, s.target.get());
  BindExpr(proc, s.value.get());
  BindExpr(proc, s.limit.get());
  BindExpr(proc, s.step.get());
  for (auto& d : s.dims) {
    for (auto& b : d.bounds) BindExpr(proc, b.get());
  }
  for (auto& b : s.branches) {
    BindExpr(proc, b.condition.get());
    BindBlock(proc, b.body);
  }
  for (auto& c : s.cases) {
    for (auto& t : c.tests) BindExpr(proc, t.get());
    BindBlock(proc, c.body);
  }
  BindBlock(proc, s.body);
}

void BindBlock(const ProcDecl& proc, Block& block) {
  for (auto& s : block) BindStmt(proc, *s);
}

}  // namespace

int LocalLayout::Find(std::string_view name) const {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].size() == name.size() && EqualsNoCase(names[i], name)) return static_cast<int>(i);
  }
  return -1;
}

void ResolveLocals(ProcDecl& proc) {
  // The order the frame is filled in (Engine::CallProc): parameters, the
  // result (which takes a parameter's slot of the same name), then Dim
  // (a name already there is kept) and Const (which replaces it).
  LocalLayout& layout = proc.layout;
  layout = LocalLayout();
  for (const auto& p : proc.params) layout.paramSlots.push_back(AddLocalSlot(layout, p.name));
  if (proc.kind == ProcKind::Function || proc.kind == ProcKind::PropertyGet)
    layout.resultSlot = AddLocalSlot(layout, proc.name);
  for (const auto& v : proc.decls.vars) layout.varSlots.push_back(AddLocalSlot(layout, v.name));
  for (const auto& c : proc.decls.consts) layout.constSlots.push_back(AddLocalSlot(layout, c.name));
  BindBlock(proc, proc.body);
}

}  // namespace qv::script
