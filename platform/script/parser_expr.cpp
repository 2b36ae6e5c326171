// Expressions, with VBScript's operator precedence (highest first):
// unary - and +, ^, * /, \, Mod, + -, &, comparisons and Is, Not, And, Or,
// Xor, Eqv, Imp. The sign binds tighter than "^" (-3^2 is 9), and "Not" may
// also stand as an operand (a <> Not b).
#include <algorithm>

#include "platform/script/parser_impl.h"
#include "platform/script/script_error.h"

namespace qv::script::detail {

namespace {

constexpr int kMaxNesting = 200;     // parentheses, unary operators
constexpr int kMaxTreeDepth = 1000;  // long operator chains included

struct Level {
  std::vector<std::pair<std::string_view, Op>> ops;
  bool keywords;  // operators are keywords (And, Or ...) rather than symbols
};

// Binary levels from the loosest; ParseNot sits between And and comparisons.
const std::vector<Level>& Levels() {
  static const std::vector<Level> levels = {
      {{{"imp", Op::Imp}}, true},
      {{{"eqv", Op::Eqv}}, true},
      {{{"xor", Op::Xor}}, true},
      {{{"or", Op::Or}}, true},
      {{{"and", Op::And}}, true},
      // index 5: Not (unary), handled by ParseNot
      {{{"=", Op::Eq}, {"<>", Op::Ne}, {"<", Op::Lt}, {">", Op::Gt}, {"<=", Op::Le}, {">=", Op::Ge}}, false},
      {{{"&", Op::Concat}}, false},
      {{{"+", Op::Add}, {"-", Op::Sub}}, false},
      {{{"mod", Op::Mod}}, true},
      {{{"\\", Op::IntDiv}}, false},
      {{{"*", Op::Mul}, {"/", Op::Div}}, false},
  };
  return levels;
}

constexpr int kNotLevel = 5;       // level of the unary Not
constexpr int kCompareIndex = 5;   // index of the comparison operators in Levels()

}  // namespace

ExprPtr Parser::MakeExpr(ExprKind kind, int line) {
  auto e = std::make_unique<Expr>();
  e->kind = kind;
  e->line = line;
  return e;
}

void Parser::Seal(Expr& e) const {
  int below = 0;
  if (e.target) below = std::max(below, e.target->depth);
  if (e.right) below = std::max(below, e.right->depth);
  for (const auto& a : e.args) {
    if (a) below = std::max(below, a->depth);
  }
  e.depth = below + 1;
  if (e.depth > kMaxTreeDepth) CompileError(cerr::OutOfMemory, e.line);
}

ExprPtr Parser::ParseExpr() {
  if (++exprDepth_ > kMaxNesting) Fail(cerr::OutOfMemory);
  ExprPtr e = ParseBinaryLevel(0);
  --exprDepth_;
  return e;
}

ExprPtr Parser::ParseBinaryLevel(int level) {
  const auto& levels = Levels();
  if (level == kNotLevel) return ParseNot();
  int index = level > kNotLevel ? level - 1 : level;
  if (index >= static_cast<int>(levels.size())) return ParseUnary();
  ExprPtr left = ParseBinaryLevel(level + 1);
  while (true) {
    const Token& t = Peek();
    const Level& lv = levels[static_cast<std::size_t>(index)];
    const std::pair<std::string_view, Op>* found = nullptr;
    for (const auto& op : lv.ops) {
      bool match = lv.keywords ? t.IsKeyword(op.first) : t.IsSymbol(op.first);
      if (match) found = &op;
    }
    // "Is" compares object references at the comparison level.
    Op op;
    if (found) {
      op = found->second;
    } else if (index == kCompareIndex && t.IsKeyword("is")) {
      op = Op::Is;
    } else {
      return left;
    }
    int line = t.line;
    Next();
    auto e = MakeExpr(ExprKind::Binary, line);
    e->op = op;
    e->target = std::move(left);
    e->right = ParseBinaryLevel(level + 1);
    Seal(*e);
    left = std::move(e);
  }
}

ExprPtr Parser::ParseNot() {
  if (Peek().IsKeyword("not")) {
    int line = Next().line;
    if (++exprDepth_ > kMaxNesting) Fail(cerr::OutOfMemory);
    auto e = MakeExpr(ExprKind::Unary, line);
    e->op = Op::Not;
    e->target = ParseNot();
    --exprDepth_;
    Seal(*e);
    return e;
  }
  return ParseBinaryLevel(kNotLevel + 1);
}

ExprPtr Parser::ParseUnary() { return ParsePow(); }

ExprPtr Parser::ParsePow() {
  ExprPtr left = ParsePowOperand();
  while (Peek().IsSymbol("^")) {
    int line = Next().line;
    auto e = MakeExpr(ExprKind::Binary, line);
    e->op = Op::Pow;
    e->target = std::move(left);
    e->right = ParsePowOperand();
    Seal(*e);
    left = std::move(e);
  }
  return left;
}

// An operand with its signs: -3 ^ 2 is (-3) ^ 2, 2 ^ -1 is 2 ^ (-1). A
// "Not" here takes the rest of the comparison as its operand.
ExprPtr Parser::ParsePowOperand() {
  const Token& t = Peek();
  if (t.IsKeyword("not")) return ParseNot();
  if (t.IsSymbol("-") || t.IsSymbol("+")) {
    bool neg = t.IsSymbol("-");
    int line = Next().line;
    if (++exprDepth_ > kMaxNesting) Fail(cerr::OutOfMemory);
    ExprPtr operand = ParsePowOperand();
    --exprDepth_;
    if (!neg) return operand;  // "+" changes nothing, not even the subtype
    auto e = MakeExpr(ExprKind::Unary, line);
    e->op = Op::Neg;
    e->target = std::move(operand);
    Seal(*e);
    return e;
  }
  return ParsePostfix();
}

ExprPtr Parser::ParsePrimary(bool statementStart) {
  const Token& t = Peek();
  switch (t.type) {
    case Tok::Literal: {
      if (statementStart) Fail(cerr::ExpectedStatement);
      auto e = MakeExpr(ExprKind::Literal, t.line);
      e->value = Next().value;
      return e;
    }
    case Tok::Name: {
      auto e = MakeExpr(ExprKind::Name, t.line);
      e->name = Next().text;
      return e;
    }
    case Tok::Keyword: {
      if (t.lower == "me") {
        Next();
        return MakeExpr(ExprKind::Me, t.line);
      }
      if (statementStart) Fail(cerr::ExpectedStatement);
      if (t.lower == "true" || t.lower == "false") {
        auto e = MakeExpr(ExprKind::Literal, t.line);
        e->value = Variant(t.lower == "true");
        Next();
        return e;
      }
      if (t.lower == "empty") {
        Next();
        return MakeExpr(ExprKind::Literal, t.line);
      }
      if (t.lower == "null") {
        auto e = MakeExpr(ExprKind::Literal, t.line);
        e->value = Variant::Null();
        Next();
        return e;
      }
      if (t.lower == "nothing") {
        Next();
        return MakeExpr(ExprKind::Nothing, t.line);
      }
      if (t.lower == "new") {
        Next();
        auto e = MakeExpr(ExprKind::New, t.line);
        e->name = ExpectName();
        return e;
      }
      Fail(cerr::ExpectedExpression);
    }
    case Tok::Symbol: {
      if (t.lower == "(" && !statementStart) {
        Next();
        auto e = MakeExpr(ExprKind::Paren, t.line);
        e->target = ParseExpr();
        ExpectSymbol(")", cerr::ExpectedRParen);
        Seal(*e);
        return e;
      }
      if (t.lower == ".") {
        // ".Name" inside a With block.
        Next();
        auto e = MakeExpr(ExprKind::Member, t.line);
        const Token& n = Peek();
        if (n.type != Tok::Name && n.type != Tok::Keyword) Fail(cerr::ExpectedIdentifier);
        e->name = Next().text;
        return e;
      }
      Fail(statementStart ? cerr::ExpectedStatement : cerr::ExpectedExpression);
    }
    default:
      Fail(statementStart ? cerr::ExpectedStatement : cerr::ExpectedExpression);
  }
}

ExprPtr Parser::ParsePostfix(bool statementStart) {
  ExprPtr e = ParsePrimary(statementStart);
  bool chainable = e->kind == ExprKind::Name || e->kind == ExprKind::Member || e->kind == ExprKind::Me ||
                   e->kind == ExprKind::Paren || e->kind == ExprKind::New;
  while (chainable) {
    const Token& t = Peek();
    // A member follows without a space, or starts a continued line:
    // obj.A() _ / .B()
    if (t.IsSymbol(".") && (!t.spaceBefore || t.continued)) {
      Next();
      const Token& n = Peek();
      if (n.type != Tok::Name && n.type != Tok::Keyword) Fail(cerr::ExpectedIdentifier);
      auto m = MakeExpr(ExprKind::Member, n.line);
      m->name = Next().text;
      m->target = std::move(e);
      Seal(*m);
      e = std::move(m);
      continue;
    }
    if (t.IsSymbol("(")) {
      // "WScript.Echo (New C).p": in a statement, a parenthesis after a
      // space whose group goes on with a member or an index opens the first
      // argument, not the callee's argument list.
      if (statementStart && t.spaceBefore && (e->kind == ExprKind::Name || e->kind == ExprKind::Member)) {
        std::size_t close = MatchingParen(pos_);
        const Token& after = t_[close + 1 < t_.size() ? close + 1 : t_.size() - 1];
        if (close < t_.size() && (after.IsSymbol(".") || after.IsSymbol("(")) && !after.spaceBefore) break;
      }
      std::size_t open = pos_;
      Next();
      auto c = MakeExpr(ExprKind::Call, t.line);
      // "(f)(x)" calls f with x, "((a))(0)" indexes a: the parentheses
      // around a name only group it.
      while (e->kind == ExprKind::Paren &&
             (e->target->kind == ExprKind::Name || e->target->kind == ExprKind::Member ||
              e->target->kind == ExprKind::Paren))
        e = std::move(e->target);
      c->target = std::move(e);
      ParseArgList(c->args);
      // Set after the arguments, whose own calls set it too: "P (Len(t)) &
      // x" must go back to the "(" before Len, not the one after it.
      lastParen_ = open;
      Seal(*c);
      e = std::move(c);
      continue;
    }
    break;
  }
  return e;
}

std::size_t Parser::MatchingParen(std::size_t open) const {
  int depth = 0;
  for (std::size_t i = open; i < t_.size(); ++i) {
    const Token& t = t_[i];
    if (t.type == Tok::NewLine || t.type == Tok::End || t.type == Tok::Colon) break;
    if (t.IsSymbol("(")) ++depth;
    if (t.IsSymbol(")") && --depth == 0) return i;
  }
  return t_.size();
}

void Parser::ParseArgList(std::vector<ExprPtr>& args) {
  if (AcceptSymbol(")")) return;
  while (true) {
    if (Peek().IsSymbol(",")) {
      args.push_back(nullptr);
    } else if (Peek().IsSymbol(")")) {
      args.push_back(nullptr);  // trailing omitted argument: f(a, )
    } else {
      args.push_back(ParseExpr());
    }
    if (AcceptSymbol(",")) continue;
    ExpectSymbol(")", cerr::ExpectedRParen);
    return;
  }
}

void Parser::ParseBareArgs(std::vector<ExprPtr>& args) {
  while (true) {
    if (Peek().IsSymbol(",")) args.push_back(nullptr);
    else if (AtStatementEnd()) args.push_back(nullptr);
    else args.push_back(ParseExpr());
    if (AcceptSymbol(",")) continue;
    return;
  }
}

ExprPtr Parser::ParseStandaloneExpression() {
  while (Peek().type == Tok::NewLine) Next();
  ExprPtr e = ParseExpr();
  while (Peek().type == Tok::NewLine) Next();
  if (Peek().type != Tok::End) Fail(cerr::ExpectedEndOfStatement);
  return e;
}

}  // namespace qv::script::detail
