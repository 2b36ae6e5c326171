// Declarations: Dim, Const, procedures and classes.
#include <algorithm>

#include "platform/script/parser_impl.h"
#include "platform/script/script_error.h"

namespace qv::script::detail {

void Parser::Declare(const std::string& name, const Token& at) {
  if (!scope_->names.insert(LowerAscii(name)).second) FailAt(cerr::NameRedefined, at);
}

DimItem Parser::ParseDimItem() {
  DimItem item;
  item.line = Peek().line;
  item.name = ExpectName();
  if (AcceptSymbol("(")) {
    item.isArray = true;
    if (AcceptSymbol(")")) return item;
    while (true) {
      const Token& b = Peek();
      bool integral = b.type == Tok::Literal && (b.value.Get<std::int16_t>() || b.value.Get<std::int32_t>());
      if (!integral) Fail(cerr::ExpectedInteger);
      item.fixedBounds.push_back(static_cast<long>(Next().value.ToLong()));
      if (AcceptSymbol(",")) continue;
      ExpectSymbol(")", cerr::ExpectedRParen);
      break;
    }
  }
  return item;
}

void Parser::ParseDim(Block* out, bool isPublic) {
  bool inClass = out == nullptr;
  StmtPtr arrays;
  while (true) {
    const Token& at = Peek();
    DimItem item = ParseDimItem();
    Declare(item.name, at);
    if (!inClass && item.isArray) {
      // The name exists from the start of its scope; the array itself
      // only when the statement runs.
      if (!arrays) {
        arrays = std::make_unique<Stmt>();
        arrays->kind = StmtKind::Dim;
        arrays->line = item.line;
      }
      DimItem copy;
      copy.name = item.name;
      copy.line = item.line;
      copy.isArray = true;
      copy.fixedBounds = item.fixedBounds;
      arrays->dims.push_back(std::move(copy));
    }
    if (inClass) {
      FieldDecl f;
      f.isPublic = isPublic;
      f.item = std::move(item);
      class_->fields.push_back(std::move(f));
    } else {
      item.isArray = false;
      item.fixedBounds.clear();
      scope_->decls->vars.push_back(std::move(item));
    }
    if (!AcceptSymbol(",")) break;
  }
  // Only a procedure's or the program's Dim makes arrays (a class's fields
  // are made with their object).
  if (out && arrays) out->push_back(std::move(arrays));
}

Variant Parser::ParseConstValue() {
  bool negate = false;
  while (Peek().IsSymbol("-") || Peek().IsSymbol("+")) {
    if (Next().lower == "-") negate = !negate;
  }
  const Token& t = Peek();
  Variant v;
  if (t.type == Tok::Literal) {
    v = t.value;
  } else if (t.IsKeyword("true") || t.IsKeyword("false")) {
    v = Variant(t.lower == "true");
  } else if (t.IsKeyword("empty")) {
    v = Variant();
  } else if (t.IsKeyword("null")) {
    v = Variant::Null();
  } else if (t.IsKeyword("nothing")) {
    v = Variant::Nothing();
  } else {
    Fail(cerr::ExpectedLiteral);
  }
  Next();
  if (negate) {
    if (auto i = v.Get<std::int16_t>()) v = Variant::Integer(-*i);
    else if (auto l = v.Get<std::int32_t>()) v = *l == 32768 ? Variant::Integer(-32768)
                                                             : Variant::Long(-*l);
    else if (auto d = v.Get<double>()) v = Variant(-*d);
    else Fail(cerr::ExpectedLiteral);
  }
  return v;
}

void Parser::ParseConst() {
  if (class_ && !proc_) Fail(cerr::ExpectedStatement);
  while (true) {
    const Token& at = Peek();
    ConstItem c;
    c.line = at.line;
    c.name = ExpectName();
    ExpectSymbol("=", cerr::ExpectedEquals);
    c.value = ParseConstValue();
    Declare(c.name, at);
    scope_->decls->consts.push_back(std::move(c));
    if (!AcceptSymbol(",")) break;
  }
}

void Parser::ParseParams(ProcDecl& proc, std::unordered_set<std::string>& names) {
  if (!AcceptSymbol("(")) return;
  if (AcceptSymbol(")")) return;
  while (true) {
    Param p;
    if (AcceptKeyword("byval")) p.byVal = true;
    else AcceptKeyword("byref");
    const Token& at = Peek();
    p.name = ExpectName();
    if (AcceptSymbol("(")) {
      ExpectSymbol(")", cerr::ExpectedRParen);
      p.isArray = true;
    }
    if (!names.insert(LowerAscii(p.name)).second) FailAt(cerr::NameRedefined, at);
    proc.params.push_back(std::move(p));
    if (AcceptSymbol(",")) continue;
    ExpectSymbol(")", cerr::ExpectedRParen);
    return;
  }
}

void Parser::ParseProcedure(bool isPublic, bool isDefault) {
  // A procedure may stand inside a block ("If False Then Sub S ... End Sub
  // End If"): it exists from the start of the text all the same.
  if (proc_) Fail(cerr::ExpectedStatement);
  auto decl = std::make_shared<ProcDecl>();
  decl->isPublic = isPublic;
  decl->isDefault = isDefault;
  const Token& kw = Next();
  decl->line = kw.line;
  std::string_view endWord;
  std::int32_t endError;
  if (kw.lower == "sub") {
    decl->kind = ProcKind::Sub;
    endWord = "sub";
    endError = cerr::ExpectedSub;
  } else if (kw.lower == "function") {
    decl->kind = ProcKind::Function;
    endWord = "function";
    endError = cerr::ExpectedFunction;
  } else {
    if (!class_) FailAt(cerr::MustBeInsideClass, kw);
    if (AcceptWord("get")) decl->kind = ProcKind::PropertyGet;
    else if (AcceptKeyword("let")) decl->kind = ProcKind::PropertyLet;
    else if (AcceptKeyword("set")) decl->kind = ProcKind::PropertySet;
    else Fail(cerr::ExpectedLetSetGet);
    endWord = "property";
    endError = cerr::ExpectedProperty;
  }
  if (isDefault) {
    if (!class_) FailAt(cerr::MustBeInsideClass, kw);
    if (decl->kind == ProcKind::PropertyLet || decl->kind == ProcKind::PropertySet)
      FailAt(cerr::DefaultOnlyOnGet, kw);
  }
  const Token& nameTok = Peek();
  decl->name = ExpectName();
  std::unordered_set<std::string> localNames;
  ParseParams(*decl, localNames);
  std::string lower = LowerAscii(decl->name);
  bool isProperty = decl->kind == ProcKind::PropertyGet || decl->kind == ProcKind::PropertyLet ||
                    decl->kind == ProcKind::PropertySet;
  if ((decl->kind == ProcKind::PropertyLet || decl->kind == ProcKind::PropertySet) && decl->params.empty())
    FailAt(cerr::PropertyNeedsArgument, nameTok);
  if (class_ && (lower == "class_initialize" || lower == "class_terminate") && !decl->params.empty())
    FailAt(cerr::ClassInitArgs, nameTok);
  // The body may start on the header's line ("Sub S() x = 1 End Sub"), but
  // a VB type declaration there is no statement.
  if (PeekWord("as")) Fail(cerr::ExpectedEndOfStatement);

  // Register the name: properties share theirs between Get, Let and Set.
  if (isProperty) {
    for (const auto& other : class_->procs) {
      if (EqualsNoCase(other->name, decl->name) && other->kind == decl->kind) FailAt(cerr::NameRedefined, nameTok);
    }
    bool fieldClash = false;
    for (const auto& f : class_->fields) fieldClash = fieldClash || EqualsNoCase(f.item.name, decl->name);
    if (fieldClash) FailAt(cerr::NameRedefined, nameTok);
    scope_->names.insert(lower);
  } else if (!class_ && procNames_.count(lower)) {
    // A global procedure declared again replaces the earlier one.
    auto& procs = program_->procs;
    procs.erase(std::remove_if(procs.begin(), procs.end(),
                               [&](const ProcPtr& p) { return EqualsNoCase(p->name, decl->name); }),
                procs.end());
  } else {
    Declare(decl->name, nameTok);
    if (!class_) procNames_.insert(lower);
  }

  // The body, in a scope of its own holding the parameters and the
  // function's result variable.
  Scope* outer = scope_;
  local_ = Scope{};
  local_.decls = &decl->decls;
  local_.names = localNames;
  if (decl->kind == ProcKind::Function || decl->kind == ProcKind::PropertyGet) local_.names.insert(lower);
  scope_ = &local_;
  proc_ = decl.get();
  // Loops around a procedure declared inside them do not enclose its body.
  int blockDepth = blockDepth_, forDepth = forDepth_, doDepth = doDepth_;
  blockDepth_ = forDepth_ = doDepth_ = 0;
  ParseBlock(decl->body);
  ExpectEnd(endWord, endError);
  blockDepth_ = blockDepth;
  forDepth_ = forDepth;
  doDepth_ = doDepth;
  proc_ = nullptr;
  scope_ = outer;

  if (class_) class_->procs.push_back(decl);
  else program_->procs.push_back(decl);
}

void Parser::ParseClass() {
  if (proc_ || blockDepth_ > 0 || class_) Fail(cerr::ExpectedStatement);
  auto decl = std::make_shared<ClassDecl>();
  decl->line = Next().line;
  const Token& nameTok = Peek();
  decl->name = ExpectName();
  Declare(decl->name, nameTok);
  ExpectEndOfStatement();
  Scope classScope;
  Declarations unused;
  classScope.decls = &unused;
  Scope* outer = scope_;
  scope_ = &classScope;
  class_ = decl.get();
  while (true) {
    SkipSeparators();
    const Token& t = Peek();
    if (t.type == Tok::End) Fail(cerr::ExpectedEnd);
    if (t.IsKeyword("end")) {
      if (!PeekWord("class", 1)) FailAt(cerr::ExpectedClass, Peek(1));
      Next();
      Next();
      break;
    }
    bool isPublic = true, isDefault = false, hasAccess = false;
    if (t.IsKeyword("public") || t.IsKeyword("private")) {
      isPublic = t.IsKeyword("public");
      hasAccess = true;
      Next();
      if (AcceptWord("default")) {
        if (!isPublic) Fail(cerr::DefaultNeedsPublic);
        isDefault = true;
      }
    } else if (PeekWord("default")) {
      FailAt(cerr::DefaultNeedsPublic, t);
    }
    if (PeekWord("property") && Peek(1).type == Tok::Name && !PeekProcedureStart()) {
      FailAt(cerr::ExpectedLetSetGet, Peek(1));
    } else if (PeekProcedureStart()) {
      ParseProcedure(isPublic, isDefault);
    } else if (isDefault) {
      Fail(cerr::DefaultOnlyOnProcedure);
    } else if (AcceptKeyword("dim") || hasAccess) {
      ParseDim(nullptr, isPublic);
    } else {
      Fail(cerr::ExpectedStatement);
    }
    ExpectEndOfStatement();
  }
  int defaults = 0;
  for (const auto& p : decl->procs) defaults += p->isDefault ? 1 : 0;
  if (defaults > 1) CompileError(cerr::MultipleDefaults, decl->line);
  class_ = nullptr;
  scope_ = outer;
  program_->classes.push_back(decl);
}

}  // namespace qv::script::detail
