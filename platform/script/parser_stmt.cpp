// Statements and blocks.
#include "platform/script/parser_impl.h"
#include "platform/script/script_error.h"

namespace qv::script::detail {

// ----- token helpers -----

bool Parser::AcceptKeyword(std::string_view kw) {
  // A mismatch returns false with nothing consumed, so callers can try one keyword after another
  // at the same position.
  if (!Peek().IsKeyword(kw)) return false;
  Next();
  return true;
}

bool Parser::AcceptSymbol(std::string_view sym) {
  if (!Peek().IsSymbol(sym)) return false;
  Next();
  return true;
}

// Compares without regard to how the lexer classed the word: a Name and a Keyword both match. This
// serves words such as "step", "explicit" or "property", which may also be ordinary names. The
// comparison is against the lowercased text, so `word` must be given in lowercase.
bool Parser::PeekWord(std::string_view word, std::size_t k) const {
  const Token& t = Peek(k);
  return (t.type == Tok::Name || t.type == Tok::Keyword) && t.lower == word;
}

bool Parser::AcceptWord(std::string_view word) {
  if (!PeekWord(word)) return false;
  Next();
  return true;
}

void Parser::ExpectKeyword(std::string_view kw, std::int32_t error) {
  if (!AcceptKeyword(kw)) Fail(error);
}

void Parser::ExpectSymbol(std::string_view sym, std::int32_t error) {
  if (!AcceptSymbol(sym)) Fail(error);
}

// Returns the name as the token's text, not its lowercased form. Code that looks names up
// lowercases them itself, as ParseReDim does.
std::string Parser::ExpectName() {
  if (Peek().type != Tok::Name) Fail(cerr::ExpectedIdentifier);
  return Next().text;
}

// The error is placed at the token not yet read, so whether Next() runs before or after a check
// decides which position is reported. Callers count on this not returning: ParseOnError ends in a
// Fail with no value to return.
void Parser::Fail(std::int32_t error) const { FailAt(error, Peek()); }

void Parser::FailAt(std::int32_t error, const Token& t) const { CompileError(error, t.line, t.column); }

// Only checks, and consumes nothing. The separator is left for SkipSeparators, and an "End" for
// whichever block it closes.
void Parser::ExpectEndOfStatement() {
  // "x = 1 End Sub": an End may close the block on the statement's own line.
  if (!Peek().IsEndOfStatement() && !Peek().IsKeyword("end")) Fail(cerr::ExpectedEndOfStatement);
}

// Wider than ExpectEndOfStatement by "else", so that in "If c Then f Else g" the call to f is seen
// to have no arguments.
bool Parser::AtStatementEnd() const {
  const Token& t = Peek();
  return t.IsEndOfStatement() || t.IsKeyword("else") || t.IsKeyword("end");
}

// "property" counts only with get, let or set behind it, so "property = 1" is still read as an
// assignment to a variable of that name.
bool Parser::PeekProcedureStart() const {
  if (PeekWord("sub") || PeekWord("function")) return true;
  return PeekWord("property") && (PeekWord("get", 1) || PeekWord("let", 1) || PeekWord("set", 1));
}

void Parser::SkipSeparators() {
  while (Peek().type == Tok::NewLine || Peek().type == Tok::Colon) Next();
}

// ----- program -----

std::shared_ptr<Program> Parser::ParseProgram() {
  // Both must be in place before the first statement is parsed, because declarations are stored
  // through program_ and global_ as they are met.
  program_ = std::make_shared<Program>();
  global_.decls = &program_->decls;
  ParseBlock(program_->statements);
  const Token& t = Peek();
  // ParseBlock stops at any word that can close a block. At the top level no block is open, so
  // everything but the end of the text is an error here, for example a stray "Wend".
  if (t.type != Tok::End) {
    if (t.IsKeyword("next")) FailAt(cerr::UnexpectedNext, t);
    if (t.IsKeyword("loop")) FailAt(cerr::LoopWithoutDo, t);
    FailAt(cerr::ExpectedStatement, t);
  }
  // The option is known for certain only after the whole text is read, so it is handed to the
  // procedures now, those of classes included. They are held as pointers to const, hence the
  // casts.
  if (program_->optionExplicit) {
    for (auto& p : program_->procs) std::const_pointer_cast<ProcDecl>(p)->optionExplicit = true;
    for (auto& c : program_->classes) {
      for (auto& p : c->procs) std::const_pointer_cast<ProcDecl>(p)->optionExplicit = true;
    }
  }
  // Runs last, when the procedures already carry the option and every declaration of the program
  // has been collected, including those that stand below a procedure in the text.
  for (auto& p : program_->procs) ResolveLocals(*std::const_pointer_cast<ProcDecl>(p));
  for (auto& c : program_->classes) {
    for (auto& p : c->procs) ResolveLocals(*std::const_pointer_cast<ProcDecl>(p));
  }
  return program_;
}

// ----- blocks -----

bool Parser::AtBlockEnd() const {
  // True for the closing words of all block kinds, not just the innermost one. Each block's own
  // parser then checks that the word it stopped at is the one it needs.
  const Token& t = Peek();
  if (t.type == Tok::End) return true;
  if (t.type != Tok::Keyword) return false;
  return t.lower == "end" || t.lower == "else" || t.lower == "elseif" || t.lower == "case" ||
         t.lower == "next" || t.lower == "loop" || t.lower == "wend";
}

// Appends statements to `out` until a closing word or the end of the text, and leaves that token
// unread for the caller. An empty block is fine and adds nothing.
void Parser::ParseBlock(Block& out) {
  while (true) {
    SkipSeparators();
    if (AtBlockEnd()) return;
    ParseStatement(out);
    ExpectEndOfStatement();
  }
}

// Picks between two errors. In a With block closed by "End If", the "End" is there but the word is
// wrong, so the given error is reported at "If". With no "End" at all, ExpectedEnd is reported at
// the current token.
void Parser::FailMissingEnd(std::string_view keyword, std::int32_t expectedKeywordError) const {
  const Token& t = Peek();
  if (t.IsKeyword("end") && !PeekWord(keyword, 1)) FailAt(expectedKeywordError, Peek(1));
  FailAt(cerr::ExpectedEnd, t);
}

void Parser::ExpectEnd(std::string_view keyword, std::int32_t expectedKeywordError) {
  if (Peek().IsKeyword("end") && PeekWord(keyword, 1)) {
    Next();
    Next();
    return;
  }
  FailMissingEnd(keyword, expectedKeywordError);
}

void Parser::ParseStatement(Block& out) {
  // Blocks nest by recursion here and when they run: bound them.
  struct Depth {
    // Undoes the count on each of the many returns below, and also when an exception passes
    // through.
    int& d;
    explicit Depth(int& x) : d(x) { ++d; }
    ~Depth() { --d; }
  } depth(stmtDepth_);
  // This call is already counted, so a depth of 200 still parses and 201 fails.
  if (stmtDepth_ > 200) Fail(cerr::OutOfMemory);
  const Token& t = Peek();
  if (t.type == Tok::Keyword) {
    const std::string& k = t.lower;
    if (k == "dim") {
      Next();
      ParseDim(&out, true);
      return;
    }
    if (k == "public" || k == "private") {
      bool isPublic = k == "public";
      Next();
      if (PeekWord("default")) {
        Next();
        // "Default" has been consumed by now, so the error points at the token after it.
        if (!isPublic) Fail(cerr::DefaultNeedsPublic);
        ParseProcedure(true, true);
        return;
      }
      if (PeekProcedureStart()) {
        ParseProcedure(isPublic, false);
        return;
      }
      if (AcceptKeyword("const")) {
        // proc_ is set inside a procedure and blockDepth_ is above zero inside a block, the body
        // of a single-line If included. Public and Private constants and variables are refused in
        // both, while a plain Const or Dim gets no such check here.
        if (proc_ || blockDepth_ > 0) Fail(cerr::ExpectedStatement);
        ParseConst();
        return;
      }
      if (proc_ || blockDepth_ > 0) Fail(cerr::ExpectedStatement);
      ParseDim(&out, isPublic);
      return;
    }
    if (k == "const") {
      Next();
      ParseConst();
      return;
    }
    // Without Public or Private a procedure is public. The keyword stays unread, since
    // ParseProcedure expects to start on it, just as it does after Public or Private.
    if (k == "sub" || k == "function") {
      ParseProcedure(true, false);
      return;
    }
    if (k == "class") {
      ParseClass();
      return;
    }
    if (k == "option") {
      Next();
      if (!AcceptWord("explicit")) Fail(cerr::SyntaxError);
      program_->optionExplicit = true;
      return;
    }
    // From here to "set", each parse function reads its own keyword, because that token's line
    // becomes the line of the statement.
    if (k == "redim") {
      out.push_back(ParseReDim());
      return;
    }
    if (k == "erase") {
      out.push_back(ParseErase());
      return;
    }
    if (k == "if") {
      out.push_back(ParseIf());
      return;
    }
    if (k == "select") {
      out.push_back(ParseSelect());
      return;
    }
    if (k == "for") {
      out.push_back(ParseFor());
      return;
    }
    if (k == "do") {
      out.push_back(ParseDo());
      return;
    }
    if (k == "while") {
      out.push_back(ParseWhile());
      return;
    }
    if (k == "with") {
      out.push_back(ParseWith());
      return;
    }
    if (k == "on") {
      out.push_back(ParseOnError());
      return;
    }
    if (k == "exit") {
      out.push_back(ParseExit());
      return;
    }
    if (k == "set") {
      out.push_back(ParseSet());
      return;
    }
    if (k == "call") {
      Next();
      out.push_back(ParseSimpleStatement(true));
      return;
    }
    if (k == "let") {
      // "Let x = 1": the keyword is optional noise.
      Next();
      auto s = ParseSimpleStatement(false);
      // "Let f 1" parses as a call, so the check has to come after the parse, on the kind of
      // statement that resulted.
      if (s->kind != StmtKind::Assign) Fail(cerr::ExpectedEquals);
      out.push_back(std::move(s));
      return;
    }
    if (k == "me") {
      out.push_back(ParseSimpleStatement(false));
      return;
    }
    // ParseBlock stops at these two words before getting here, but ParseSingleLineBody does not:
    // "If c Then Next" ends at this error.
    if (k == "next") Fail(cerr::UnexpectedNext);
    if (k == "loop") Fail(cerr::LoopWithoutDo);
    Fail(cerr::ExpectedStatement);
  }
  // Catches a procedure whose first word the lexer gave as a name, which the keyword cases above
  // cannot see.
  if (t.type == Tok::Name && PeekProcedureStart()) {
    ParseProcedure(true, false);
    return;
  }
  // Only a "stop" that stands alone is the statement. "stop = 1" goes on to the next case as an
  // ordinary name.
  if (t.type == Tok::Name && t.lower == "stop" && Peek(1).IsEndOfStatement()) {
    // Stop breaks into a debugger; there is none, so it does nothing.
    Next();
    return;
  }
  if (t.type == Tok::Name || t.IsSymbol(".")) {
    out.push_back(ParseSimpleStatement(false));
    return;
  }
  Fail(cerr::ExpectedStatement);
}

// An assignment or a call. Without "Call", arguments stand without
// parentheses; "f (x)" passes one argument in parentheses (by value) and
// "f(a, b)" is VBScript's error 1044.
StmtPtr Parser::ParseSimpleStatement(bool callKeyword) {
  auto s = std::make_unique<Stmt>();
  s->line = Peek().line;
  s->callKeyword = callKeyword;
  // Index of the token that opened a call's arguments, with 0 for none. Zero is free for that,
  // since a call's target always stands before its parenthesis. Without the reset, an index from
  // an earlier statement could be used below.
  lastParen_ = 0;
  // "Call (New C).m": after Call the target may start with a parenthesis.
  ExprPtr lhs = ParsePostfix(!(callKeyword && Peek().IsSymbol("(")));
  // After Call an "=" is not taken: "Call x = 1" returns with it unread, and the check for the end
  // of the statement then refuses it.
  if (!callKeyword && Peek().IsSymbol("=")) {
    Next();
    if (lhs->kind == ExprKind::Me) Fail(cerr::InvalidMe);
    s->kind = StmtKind::Assign;
    s->target = std::move(lhs);
    s->value = ParseExpr();
    return s;
  }
  s->kind = StmtKind::Call;
  if (callKeyword) {
    s->target = std::move(lhs);
    return s;
  }
  if (AtStatementEnd()) {
    if (lhs->kind == ExprKind::Call) {
      if (lhs->args.size() > 1) FailAt(cerr::ParenthesesOnSubCall, t_[lastParen_]);
      // "f (x)": the parentheses belong to the argument, which goes by value.
      if (lhs->args.size() == 1 && lhs->args[0]) {
        // The Paren node is what marks the argument as passed by value. Inner node first, then the
        // call, each is sealed once its children are in place.
        auto paren = MakeExpr(ExprKind::Paren, lhs->args[0]->line);
        paren->target = std::move(lhs->args[0]);
        Seal(*paren);
        lhs->args[0] = std::move(paren);
        Seal(*lhs);
      }
    }
    s->target = std::move(lhs);
    return s;
  }
  // Arguments without parentheses follow.
  auto call = MakeExpr(ExprKind::Call, s->line);
  // With f as token 0, "f (a) + 1, b" is first read as the call f(a), and lastParen_ is 1. As "+"
  // follows, the call is dropped, only its target f is kept, and pos_ goes back to 1.
  // ParseBareArgs then reads "(a) + 1" and "b". In "f(a).g 1" the outer node is no call, so its
  // target is kept whole.
  if (lhs->kind == ExprKind::Call && lastParen_ != 0) {
    // "f (a) + 1, b": the parenthesis opened the first argument.
    call->target = std::move(lhs->target);
    pos_ = lastParen_;
  } else {
    call->target = std::move(lhs);
  }
  ParseBareArgs(call->args);
  Seal(*call);
  s->target = std::move(call);
  return s;
}

StmtPtr Parser::ParseSet() {
  auto s = std::make_unique<Stmt>();
  s->line = Next().line;
  s->kind = StmtKind::SetAssign;
  s->target = ParsePostfix(true);
  if (s->target->kind == ExprKind::Me) Fail(cerr::InvalidMe);
  ExpectSymbol("=", cerr::ExpectedEquals);
  s->value = ParseExpr();
  return s;
}

StmtPtr Parser::ParseIf() {
  auto s = std::make_unique<Stmt>();
  s->kind = StmtKind::If;
  s->line = Next().line;
  IfBranch first;
  first.line = s->line;
  first.condition = ParseExpr();
  ExpectKeyword("then", cerr::ExpectedThen);
  // The token after Then decides the form. Even a colon there makes it the single-line form, which
  // needs no "End If".
  if (Peek().type != Tok::NewLine && Peek().type != Tok::End) {
    // Single-line form: If c Then a : b Else d : e
    ParseSingleLineBody(first.body);
    s->branches.push_back(std::move(first));
    // Nested single-line Ifs take the Else from the inside out: in "If a Then If b Then x Else y"
    // the inner ParseIf reaches it first. The branch's condition is left unset, which tells Else
    // from the others.
    if (AcceptKeyword("else")) {
      IfBranch other;
      other.line = s->line;
      ParseSingleLineBody(other.body);
      s->branches.push_back(std::move(other));
    }
    // "If c Then a End If" on one line is still the single-line form.
    if (Peek().IsKeyword("end") && PeekWord("if", 1)) {
      Next();
      Next();
    }
    return s;
  }
  ++blockDepth_;
  ParseBlock(first.body);
  s->branches.push_back(std::move(first));
  while (true) {
    const Token& t = Peek();
    if (t.IsKeyword("elseif")) {
      IfBranch b;
      b.line = Next().line;
      b.condition = ParseExpr();
      ExpectKeyword("then", cerr::ExpectedThen);
      ParseBlock(b.body);
      s->branches.push_back(std::move(b));
      continue;
    }
    if (t.IsKeyword("else")) {
      IfBranch b;
      b.line = Next().line;
      ParseBlock(b.body);
      s->branches.push_back(std::move(b));
      // Nothing but "End If" may follow the Else body, so a second Else or an ElseIf fails here.
      // Otherwise the loop goes round once more, sees "End" and leaves it to ExpectEnd.
      if (!(Peek().IsKeyword("end") && PeekWord("if", 1))) FailMissingEnd("if", cerr::ExpectedIf);
      continue;
    }
    break;
  }
  ExpectEnd("if", cerr::ExpectedIf);
  --blockDepth_;
  return s;
}

// ParseBlock would not do here, as it skips line breaks and would pull the following lines into
// the If. This stops before the line break, "Else" or "End" and leaves it unread. An empty body is
// accepted.
void Parser::ParseSingleLineBody(Block& out) {
  ++blockDepth_;
  auto atEnd = [this] {
    const Token& t = Peek();
    return t.type == Tok::NewLine || t.type == Tok::End || t.IsKeyword("else") || t.IsKeyword("end");
  };
  while (true) {
    while (Peek().type == Tok::Colon) Next();
    if (atEnd()) break;
    ParseStatement(out);
    if (Peek().type == Tok::Colon) continue;
    if (atEnd()) break;
    Fail(cerr::ExpectedEndOfStatement);
  }
  --blockDepth_;
}

StmtPtr Parser::ParseSelect() {
  auto s = std::make_unique<Stmt>();
  s->kind = StmtKind::Select;
  s->line = Next().line;
  ExpectKeyword("case", cerr::ExpectedCase);
  s->target = ParseExpr();
  ExpectEndOfStatement();
  ++blockDepth_;
  SkipSeparators();
  while (Peek().IsKeyword("case")) {
    CaseClause c;
    c.line = Next().line;
    if (AcceptKeyword("else")) {
      c.isElse = true;
    } else {
      // A list of expressions only: VBA's "Case 1 To 5" and "Case Is > 5"
      // are no VBScript. "Is" cannot start an expression (1023), and "To"
      // cannot start the statement that may follow the tests (1024).
      while (true) {
        c.tests.push_back(ParseExpr());
        if (!AcceptSymbol(",")) break;
      }
    }
    // "Case 1 x = 2": the clause's first statement may follow on its line.
    ParseBlock(c.body);
    // Read before the clause is moved into the list.
    bool wasElse = c.isElse;
    s->cases.push_back(std::move(c));
    // Case Else has to be the last clause. A further "Case" is left unread and reported below as
    // ExpectedEnd.
    if (wasElse) break;
  }
  // Three ways to go wrong: "End" with another word gives ExpectedSelect, the end of the text or a
  // Case after Case Else gives ExpectedEnd, and anything else, such as a statement before the
  // first Case, gives ExpectedCase. A Select with no clauses passes.
  if (!(Peek().IsKeyword("end") && PeekWord("select", 1))) {
    if (Peek().IsKeyword("end") || Peek().type == Tok::End || Peek().IsKeyword("case"))
      FailMissingEnd("select", cerr::ExpectedSelect);
    Fail(cerr::ExpectedCase);
  }
  ExpectEnd("select", cerr::ExpectedSelect);
  --blockDepth_;
  return s;
}

StmtPtr Parser::ParseFor() {
  auto s = std::make_unique<Stmt>();
  s->line = Next().line;
  bool each = AcceptKeyword("each");
  if (Peek().type != Tok::Name) Fail(each ? cerr::ExpectedIdentifier : cerr::InvalidForVariable);
  s->name = Next().text;
  if (each) {
    s->kind = StmtKind::ForEach;
    ExpectKeyword("in", cerr::ExpectedIn);
    s->value = ParseExpr();
  } else {
    s->kind = StmtKind::For;
    ExpectSymbol("=", cerr::ExpectedEquals);
    s->value = ParseExpr();
    ExpectKeyword("to", cerr::ExpectedTo);
    s->limit = ParseExpr();
    // Without "Step" the field stays unset, leaving the default to whoever runs the loop.
    if (AcceptWord("step")) s->step = ParseExpr();
  }
  ExpectEndOfStatement();
  ++blockDepth_;
  // Raised only around the body, which is where ParseExit may accept "Exit For".
  ++forDepth_;
  ParseBlock(s->body);
  if (!AcceptKeyword("next")) Fail(cerr::ExpectedNext);
  if (Peek().type == Tok::Name) {
    // The name after Next is optional but must be the loop's own, compared without case: "For i"
    // may end in "Next I", not in "Next j". One Next closes one loop.
    if (LowerAscii(Peek().text) != LowerAscii(s->name)) Fail(cerr::InvalidForVariable);
    Next();
  }
  --forDepth_;
  --blockDepth_;
  return s;
}

StmtPtr Parser::ParseDo() {
  auto s = std::make_unique<Stmt>();
  s->kind = StmtKind::Do;
  s->line = Next().line;
  if (AcceptKeyword("while")) {
    s->test = LoopTest::While;
    s->value = ParseExpr();
  } else if (AcceptKeyword("until")) {
    s->test = LoopTest::Until;
    s->value = ParseExpr();
  } else if (!Peek().IsEndOfStatement()) {
    Fail(cerr::ExpectedWhileUntilEnd);
  }
  ExpectEndOfStatement();
  ++blockDepth_;
  ++doDepth_;
  ParseBlock(s->body);
  if (!AcceptKeyword("loop")) Fail(cerr::ExpectedLoop);
  bool bottomWhile = Peek().IsKeyword("while"), bottomUntil = Peek().IsKeyword("until");
  if (bottomWhile || bottomUntil) {
    // The test may stand at the top or at the bottom, not at both. A loop with neither keeps
    // LoopTest::None.
    if (s->test != LoopTest::None) Fail(cerr::ExpectedEndOfStatement);
    Next();
    s->test = bottomWhile ? LoopTest::While : LoopTest::Until;
    s->testAtEnd = true;
    s->value = ParseExpr();
  }
  --doDepth_;
  --blockDepth_;
  return s;
}

// Raises neither doDepth_ nor forDepth_, so an "Exit Do" inside While and Wend needs a Do loop
// around it.
StmtPtr Parser::ParseWhile() {
  auto s = std::make_unique<Stmt>();
  s->kind = StmtKind::While;
  s->line = Next().line;
  s->value = ParseExpr();
  ExpectEndOfStatement();
  ++blockDepth_;
  ParseBlock(s->body);
  if (!AcceptKeyword("wend")) Fail(cerr::ExpectedWend);
  --blockDepth_;
  return s;
}

StmtPtr Parser::ParseWith() {
  auto s = std::make_unique<Stmt>();
  s->kind = StmtKind::With;
  s->line = Next().line;
  s->target = ParseExpr();
  ExpectEndOfStatement();
  ++blockDepth_;
  ParseBlock(s->body);
  ExpectEnd("with", cerr::ExpectedWith);
  --blockDepth_;
  return s;
}

// On Error Resume Next | On Error GoTo 0. VBScript has no error labels.
StmtPtr Parser::ParseOnError() {
  auto s = std::make_unique<Stmt>();
  s->line = Next().line;
  if (!AcceptWord("error")) Fail(cerr::SyntaxError);
  if (AcceptKeyword("resume")) {
    if (!AcceptKeyword("next")) Fail(cerr::SyntaxError);
    s->kind = StmtKind::OnErrorResumeNext;
    return s;
  }
  if (AcceptKeyword("goto")) {
    const Token& z = Peek();
    // Comparing the text as well admits only the plain spelling: "0.0" has the value zero but is
    // refused.
    if (z.type != Tok::Literal || !z.value.IsNumeric() || z.value.ToDouble() != 0 || z.text != "0")
      Fail(cerr::SyntaxError);
    Next();
    s->kind = StmtKind::OnErrorGoto0;
    return s;
  }
  Fail(cerr::SyntaxError);
}

StmtPtr Parser::ParseExit() {
  auto s = std::make_unique<Stmt>();
  s->kind = StmtKind::Exit;
  s->line = Next().line;
  // Looked at but not consumed until the checks are done, so InvalidExit points at the word after
  // "Exit". The counters cover all open loops, not just the nearest, so "Exit For" is accepted in
  // a Do loop that stands inside a For.
  const Token& t = Peek();
  if (t.IsKeyword("do")) {
    if (doDepth_ == 0) Fail(cerr::InvalidExit);
    s->exit = ExitKind::Do;
  } else if (t.IsKeyword("for")) {
    if (forDepth_ == 0) Fail(cerr::InvalidExit);
    s->exit = ExitKind::For;
  } else if (t.IsKeyword("sub")) {
    if (!proc_ || proc_->kind != ProcKind::Sub) Fail(cerr::InvalidExit);
    s->exit = ExitKind::Sub;
  } else if (t.IsKeyword("function")) {
    if (!proc_ || proc_->kind != ProcKind::Function) Fail(cerr::InvalidExit);
    s->exit = ExitKind::Function;
  } else if (PeekWord("property")) {
    if (!proc_ || (proc_->kind != ProcKind::PropertyGet && proc_->kind != ProcKind::PropertyLet &&
                   proc_->kind != ProcKind::PropertySet))
      Fail(cerr::InvalidExit);
    s->exit = ExitKind::Property;
  } else {
    Fail(cerr::InvalidExit);
  }
  Next();
  return s;
}

StmtPtr Parser::ParseReDim() {
  auto s = std::make_unique<Stmt>();
  s->kind = StmtKind::ReDim;
  s->line = Next().line;
  s->preserve = AcceptWord("preserve");
  while (true) {
    DimItem item;
    item.line = Peek().line;
    item.name = ExpectName();
    item.isArray = true;
    // The parentheses are required, and the bounds are kept as expressions to be worked out at run
    // time.
    ExpectSymbol("(", cerr::ExpectedLParen);
    while (true) {
      item.bounds.push_back(ParseExpr());
      if (AcceptSymbol(",")) continue;
      ExpectSymbol(")", cerr::ExpectedRParen);
      break;
    }
    // ReDim declares the name in its scope when nothing else did; in a
    // class's code a field of that name may be meant, which only the run
    // can tell.
    std::string lower = LowerAscii(item.name);
    // In "ReDim a(3), A(5)" the first item adds "a" to the scope's names and variables, the second
    // finds it there, and both still go into dims. The added declaration carries no bounds, which
    // belong to the statement alone.
    if (!class_ && !scope_->names.count(lower) && !global_.names.count(lower)) {
      scope_->names.insert(lower);
      DimItem decl;
      decl.name = item.name;
      decl.line = item.line;
      scope_->decls->vars.push_back(std::move(decl));
    }
    s->dims.push_back(std::move(item));
    if (!AcceptSymbol(",")) break;
  }
  return s;
}

// Takes exactly one name and no bounds. In "Erase a, b" the comma stays unread and fails the check
// for the end of the statement.
StmtPtr Parser::ParseErase() {
  auto s = std::make_unique<Stmt>();
  s->kind = StmtKind::Erase;
  s->line = Next().line;
  DimItem item;
  item.line = s->line;
  item.name = ExpectName();
  s->dims.push_back(std::move(item));
  return s;
}

}  // namespace qv::script::detail
