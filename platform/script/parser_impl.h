#pragma once
// Internal: the recursive-descent parser shared by the parser_*.cpp files.
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/automation/object.h"
#include "platform/script/ast.h"
#include "platform/script/lexer.h"

namespace qv::script::detail {

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  std::shared_ptr<Program> ParseProgram();
  ExprPtr ParseStandaloneExpression();

 private:
  // ----- tokens -----
  const Token& Peek(std::size_t k = 0) const {
    return t_[pos_ + k < t_.size() ? pos_ + k : t_.size() - 1];
  }
  const Token& Next() {
    const Token& t = Peek();
    if (pos_ < t_.size() - 1) ++pos_;
    return t;
  }
  bool AcceptKeyword(std::string_view kw);
  bool AcceptSymbol(std::string_view sym);
  bool AcceptWord(std::string_view word);  // a contextual (non-reserved) word
  void ExpectKeyword(std::string_view kw, std::int32_t error);
  void ExpectSymbol(std::string_view sym, std::int32_t error);
  std::string ExpectName();
  bool PeekWord(std::string_view word, std::size_t k = 0) const;
  [[noreturn]] void Fail(std::int32_t error) const;
  [[noreturn]] void FailAt(std::int32_t error, const Token& t) const;
  void ExpectEndOfStatement();
  // The end of a statement: a line end, ":", or an "End" (of the enclosing
  // block) or "Else" (of a single-line If) on the same line.
  bool AtStatementEnd() const;
  void SkipSeparators();
  // Sub, Function or Property Get/Let/Set ("Property" alone is a name).
  bool PeekProcedureStart() const;

  // ----- expressions (parser_expr.cpp) -----
  ExprPtr ParseExpr();
  ExprPtr ParseBinaryLevel(int level);
  ExprPtr ParseNot();
  ExprPtr ParseUnary();
  ExprPtr ParsePow();
  ExprPtr ParsePowOperand();
  ExprPtr ParsePostfix(bool statementStart = false);
  ExprPtr ParsePrimary(bool statementStart);
  void ParseArgList(std::vector<ExprPtr>& args);  // after "(", through ")"
  // The ")" closing the "(" at token `open` on its line; t_.size() when none.
  std::size_t MatchingParen(std::size_t open) const;
  void ParseBareArgs(std::vector<ExprPtr>& args);  // up to the end of the statement
  static ExprPtr MakeExpr(ExprKind kind, int line);
  // Records the height of a finished node; too deep a tree is refused (1001).
  void Seal(Expr& e) const;

  // ----- statements (parser_stmt.cpp) -----
  // Reads statements into `out` until a block-ending keyword or the end.
  void ParseBlock(Block& out);
  bool AtBlockEnd() const;
  void ParseStatement(Block& out);
  StmtPtr ParseSimpleStatement(bool callKeyword);
  StmtPtr ParseSet();
  StmtPtr ParseIf();
  void ParseSingleLineBody(Block& out);
  StmtPtr ParseSelect();
  StmtPtr ParseFor();
  StmtPtr ParseDo();
  StmtPtr ParseWhile();
  StmtPtr ParseWith();
  StmtPtr ParseOnError();
  StmtPtr ParseExit();
  StmtPtr ParseReDim();
  StmtPtr ParseErase();
  [[noreturn]] void FailMissingEnd(std::string_view keyword, std::int32_t expectedKeywordError) const;
  void ExpectEnd(std::string_view keyword, std::int32_t expectedKeywordError);

  // ----- declarations (parser_decl.cpp) -----
  // `out` receives the statement that allocates the arrays; null in a class body.
  void ParseDim(Block* out, bool isPublic);
  DimItem ParseDimItem();
  void ParseConst();
  Variant ParseConstValue();
  void ParseProcedure(bool isPublic, bool isDefault);
  void ParseParams(ProcDecl& proc, std::unordered_set<std::string>& names);
  void ParseClass();
  void Declare(const std::string& name, const Token& at);

  struct Scope {
    Declarations* decls = nullptr;
    std::unordered_set<std::string> names;  // lower-case names declared in it
  };

  std::vector<Token> t_;
  std::size_t pos_ = 0;
  std::shared_ptr<Program> program_;
  Scope global_;
  Scope local_;
  Scope* scope_ = &global_;
  // Context for Exit and for where declarations may stand.
  const ProcDecl* proc_ = nullptr;
  ClassDecl* class_ = nullptr;
  int blockDepth_ = 0;  // nesting of block statements (procedures only at 0)
  int forDepth_ = 0;
  int doDepth_ = 0;
  int exprDepth_ = 0;
  int stmtDepth_ = 0;
  std::size_t lastParen_ = 0;  // token index of the last "(" of a postfix chain
  std::unordered_set<std::string> classNames_;
  std::unordered_set<std::string> procNames_;  // global procedures declared so far (lower case)
};

}  // namespace qv::script::detail
