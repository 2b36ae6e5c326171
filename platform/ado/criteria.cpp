#include "platform/ado/criteria.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/ado/errors.h"
#include "platform/ado/value_text.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv::ado {

// What a clause compares and how; named here rather than in the anonymous
// namespace because Criteria::Node holds them.
enum class CriteriaOp { Eq, Ne, Lt, Gt, Le, Ge, Like };
enum class CriteriaFamily { Text, Number, Date, Boolean, Other };

namespace {

// Case folding with a fast path for ASCII text, the common case.
std::string Fold(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return vb::FoldCase(s);
  }
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

// Compares text with a folded operand without allocating when the text is
// ASCII (the common case); other text is folded first.
int CompareFoldedTo(std::string_view value, const std::string& folded) {
  std::size_t n = std::min(value.size(), folded.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto c = static_cast<unsigned char>(value[i]);
    if (c >= 0x80) {
      int r = Fold(value).compare(folded);
      return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
    auto f = static_cast<unsigned char>(folded[i]);
    if (c != f) return c < f ? -1 : 1;
  }
  for (std::size_t i = n; i < value.size(); ++i) {
    if (static_cast<unsigned char>(value[i]) >= 0x80) {
      int r = Fold(value).compare(folded);
      return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
  }
  return value.size() < folded.size() ? -1 : (value.size() > folded.size() ? 1 : 0);
}

CriteriaFamily FamilyOf(int type) {
  if (IsTextType(type) || type == adGUID || IsBinaryType(type)) return CriteriaFamily::Text;
  if (IsNumberType(type)) return CriteriaFamily::Number;
  if (IsDateType(type)) return CriteriaFamily::Date;
  if (type == adBoolean) return CriteriaFamily::Boolean;
  return CriteriaFamily::Other;
}

struct Literal {
  enum Kind { Text, Number, Date, Boolean, Null } kind = Text;
  std::string text;  // the literal as written (without quotes)
  double number = 0;
  bool boolean = false;
};

// A text of a stored value for text comparison.
std::string TextOf(const FieldDef& def, const Variant& v) {
  // Binary values compare as their hex text, whichever form holds them.
  if (v.IsString() && !IsBinaryType(def.type)) return v.AsString();
  return ValueToText(def, v);
}

}  // namespace

struct Criteria::Node {
  enum Kind { And, Or, Clause } kind = Clause;
  std::vector<std::unique_ptr<Node>> children;

  // Clause.
  std::size_t field = 0;
  const FieldDef* def = nullptr;
  CriteriaOp op = CriteriaOp::Eq;
  bool nullTest = false;  // "= Null" or "<> Null"
  CriteriaFamily family = CriteriaFamily::Other;
  std::string text;       // folded text operand (Text family, Like)
  double number = 0;      // Number, Date and Boolean families
  Variant other;          // Other family
  enum LikeForm { Exact, Prefix, Contains } likeForm = Exact;

  bool Eval(const std::vector<Variant>& row) const {
    switch (kind) {
      case And:
        for (const auto& c : children) {
          if (!c->Eval(row)) return false;
        }
        return true;
      case Or:
        for (const auto& c : children) {
          if (c->Eval(row)) return true;
        }
        return false;
      case Clause: break;
    }
    const Variant& v = row[field];
    if (nullTest) return (op == CriteriaOp::Eq) == v.IsNull();
    if (v.IsNull() || v.IsEmpty()) return false;
    if (op == CriteriaOp::Like) {
      if (likeForm == Exact && v.IsString()) return CompareFoldedTo(v.AsString(), text) == 0;
      if (likeForm == Prefix && v.IsString()) {
        const std::string& s = v.AsString();
        if (s.size() >= text.size() && CompareFoldedTo(std::string_view(s).substr(0, text.size()), text) == 0) return true;
        bool ascii = std::all_of(s.begin(), s.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
        if (ascii) return false;
      }
      std::string value = Fold(TextOf(*def, v));
      switch (likeForm) {
        case Exact: return value == text;
        case Prefix: return value.compare(0, text.size(), text) == 0 && value.size() >= text.size();
        case Contains: return value.find(text) != std::string::npos;
      }
      return false;
    }
    int c = 0;
    switch (family) {
      case CriteriaFamily::Text:
        c = v.IsString() ? CompareFoldedTo(v.AsString(), text) : CompareFoldedTo(TextOf(*def, v), text);
        break;
      case CriteriaFamily::Number:
      case CriteriaFamily::Date: {
        double d = family == CriteriaFamily::Date ? v.ToDate().serial : v.ToDouble();
        c = d < number ? -1 : (d > number ? 1 : 0);
        break;
      }
      case CriteriaFamily::Boolean: {
        double d = v.ToBool() ? 1 : 0;
        c = d < number ? -1 : (d > number ? 1 : 0);
        break;
      }
      case CriteriaFamily::Other: {
        CompareResult r = Compare(v, other, true);
        if (r == CompareResult::Null) return false;
        c = r == CompareResult::Less ? -1 : (r == CompareResult::Greater ? 1 : 0);
        break;
      }
    }
    switch (op) {
      case CriteriaOp::Eq: return c == 0;
      case CriteriaOp::Ne: return c != 0;
      case CriteriaOp::Lt: return c < 0;
      case CriteriaOp::Gt: return c > 0;
      case CriteriaOp::Le: return c <= 0;
      case CriteriaOp::Ge: return c >= 0;
      case CriteriaOp::Like: break;
    }
    return false;
  }
};

namespace {

class Parser {
 public:
  Parser(std::string_view text, const std::vector<FieldDef>& fields, const std::string& source)
      : s_(text), fields_(fields), source_(source) {}

  std::unique_ptr<Criteria::Node> ParseAll() {
    auto node = ParseOr();
    SkipSpace();
    if (pos_ < s_.size()) Fail("unexpected text at position " + std::to_string(pos_ + 1));
    return node;
  }

  [[noreturn]] void Fail(const std::string& why) const {
    RaiseAdo(err::InvalidArgument, source_,
             AdoDescription(err::InvalidArgument) + " (criteria '" + std::string(s_) + "': " + why + ")");
  }

 private:
  void SkipSpace() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n')) ++pos_;
  }

  static bool WordChar(char c) {
    return !(c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ')' || c == '<' || c == '>' ||
             c == '=' || c == '[' || c == ']' || c == '\'' || c == '#' || c == '"');
  }

  // The next bare word without consuming it.
  std::string_view PeekWord() {
    SkipSpace();
    std::size_t end = pos_;
    while (end < s_.size() && WordChar(s_[end])) ++end;
    return s_.substr(pos_, end - pos_);
  }

  bool AcceptKeyword(std::string_view keyword) {
    std::string_view w = PeekWord();
    if (!w.empty() && EqualsNoCase(w, keyword)) {
      pos_ += w.size();
      return true;
    }
    return false;
  }

  std::unique_ptr<Criteria::Node> ParseOr() {
    auto first = ParseAnd();
    if (!AcceptKeyword("OR")) return first;
    auto node = std::make_unique<Criteria::Node>();
    node->kind = Criteria::Node::Or;
    node->children.push_back(std::move(first));
    do {
      node->children.push_back(ParseAnd());
    } while (AcceptKeyword("OR"));
    return node;
  }

  std::unique_ptr<Criteria::Node> ParseAnd() {
    auto first = ParseTerm();
    if (!AcceptKeyword("AND")) return first;
    auto node = std::make_unique<Criteria::Node>();
    node->kind = Criteria::Node::And;
    node->children.push_back(std::move(first));
    do {
      node->children.push_back(ParseTerm());
    } while (AcceptKeyword("AND"));
    for (const auto& c : node->children) {
      if (c->kind == Criteria::Node::Or) Fail("a group joined by OR cannot be joined to another clause with AND");
    }
    return node;
  }

  std::unique_ptr<Criteria::Node> ParseTerm() {
    SkipSpace();
    if (pos_ < s_.size() && s_[pos_] == '(') {
      ++pos_;
      auto inner = ParseOr();
      SkipSpace();
      if (pos_ >= s_.size() || s_[pos_] != ')') Fail("missing ')'");
      ++pos_;
      return inner;
    }
    return ParseClause();
  }

  std::string ParseFieldName() {
    SkipSpace();
    if (pos_ >= s_.size()) Fail("a field name is missing");
    if (s_[pos_] == '[') {
      std::size_t close = s_.find(']', pos_ + 1);
      if (close == std::string_view::npos) Fail("missing ']'");
      std::string name(s_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      return name;
    }
    std::string_view w = PeekWord();
    if (w.empty()) Fail("a field name is missing at position " + std::to_string(pos_ + 1));
    for (std::string_view k : {"AND", "OR", "LIKE", "NOT"}) {
      if (EqualsNoCase(w, k)) Fail("a field name is missing before " + std::string(w));
    }
    pos_ += w.size();
    return std::string(w);
  }

  CriteriaOp ParseOp() {
    SkipSpace();
    if (pos_ < s_.size()) {
      char c = s_[pos_];
      char n = pos_ + 1 < s_.size() ? s_[pos_ + 1] : '\0';
      if (c == '<' && n == '>') return pos_ += 2, CriteriaOp::Ne;
      if (c == '<' && n == '=') return pos_ += 2, CriteriaOp::Le;
      if (c == '>' && n == '=') return pos_ += 2, CriteriaOp::Ge;
      if (c == '<') return ++pos_, CriteriaOp::Lt;
      if (c == '>') return ++pos_, CriteriaOp::Gt;
      if (c == '=') return ++pos_, CriteriaOp::Eq;
    }
    if (AcceptKeyword("LIKE")) return CriteriaOp::Like;
    Fail("an operator (=, <>, <, >, <=, >=, LIKE) is missing at position " + std::to_string(pos_ + 1));
  }

  Literal ParseValue() {
    SkipSpace();
    if (pos_ >= s_.size()) Fail("a value is missing");
    Literal lit;
    char c = s_[pos_];
    if (c == '\'') {
      std::string text;
      ++pos_;
      for (;;) {
        if (pos_ >= s_.size()) Fail("a quoted value is not closed");
        if (s_[pos_] == '\'') {
          if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
            text += '\'';
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        text += s_[pos_++];
      }
      lit.kind = Literal::Text;
      lit.text = std::move(text);
      return lit;
    }
    if (c == '#') {
      std::size_t close = s_.find('#', pos_ + 1);
      if (close == std::string_view::npos) Fail("a #-delimited value is not closed");
      lit.text = std::string(s_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      Date d;
      if (ParseIsoDateTime(lit.text, d) || vb::ParseDate(lit.text, d)) {
        lit.kind = Literal::Date;
        lit.number = d.serial;
      } else {
        lit.kind = Literal::Text;
      }
      return lit;
    }
    std::string_view w = PeekWord();
    if (w.empty()) Fail("a value is missing at position " + std::to_string(pos_ + 1));
    pos_ += w.size();
    lit.text = std::string(w);
    if (EqualsNoCase(w, "True") || EqualsNoCase(w, "False")) {
      lit.kind = Literal::Boolean;
      lit.boolean = EqualsNoCase(w, "True");
      lit.number = lit.boolean ? 1 : 0;
      return lit;
    }
    if (EqualsNoCase(w, "Null")) {
      lit.kind = Literal::Null;
      return lit;
    }
    std::string digits;
    std::size_t i = 0;
    if (i < w.size() && (w[i] == '-' || w[i] == '+')) digits += w[i++];
    if (i < w.size() && w[i] == '$') ++i;
    digits += std::string(w.substr(i));
    double d = 0;
    const char* b = digits.data();
    if (!digits.empty() && *b == '+') ++b;
    auto r = std::from_chars(b, digits.data() + digits.size(), d);
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || !std::isfinite(d)) {
      Fail("'" + std::string(w) + "' is no value (quote text with ')");
    }
    lit.kind = Literal::Number;
    lit.number = d;
    return lit;
  }

  std::unique_ptr<Criteria::Node> ParseClause() {
    std::string name = ParseFieldName();
    long index = FindField(fields_, name);
    if (index < 0) {
      RaiseAdo(err::ItemNotFound, source_,
               AdoDescription(err::ItemNotFound) + " (field '" + name + "' in criteria '" + std::string(s_) + "')");
    }
    auto node = std::make_unique<Criteria::Node>();
    node->field = static_cast<std::size_t>(index);
    node->def = &fields_[node->field];
    node->op = ParseOp();
    Literal lit = ParseValue();
    Prepare(*node, lit);
    return node;
  }

  void Prepare(Criteria::Node& n, const Literal& lit) {
    const FieldDef& def = *n.def;
    if (lit.kind == Literal::Null) {
      if (n.op != CriteriaOp::Eq && n.op != CriteriaOp::Ne) Fail("Null can only be compared with = or <>");
      n.nullTest = true;
      return;
    }
    if (n.op == CriteriaOp::Like) {
      if (lit.kind != Literal::Text) Fail("LIKE needs a quoted pattern");
      std::string p = lit.text;
      auto wild = [](char c) { return c == '*' || c == '%'; };
      bool lead = !p.empty() && wild(p.front());
      if (lead) p.erase(0, 1);
      bool trail = !p.empty() && wild(p.back());
      if (trail) p.pop_back();
      for (char c : p) {
        if (wild(c)) Fail("a LIKE pattern takes * or % only at its end or at both ends");
      }
      if (lead && !trail && !p.empty()) Fail("a LIKE pattern cannot start with a wildcard unless it also ends with one");
      n.likeForm = lead ? Criteria::Node::Contains : (trail ? Criteria::Node::Prefix : Criteria::Node::Exact);
      n.text = Fold(p);
      return;
    }
    n.family = FamilyOf(def.type);
    switch (n.family) {
      case CriteriaFamily::Text: {
        std::string t = lit.kind == Literal::Boolean ? (lit.boolean ? "True" : "False") : lit.text;
        if (def.type == adGUID) {
          std::string g;
          if (NormalizeGuid(t, g)) t = g;
        }
        n.text = Fold(t);
        return;
      }
      case CriteriaFamily::Number:
        if (lit.kind == Literal::Text) {
          if (!vb::ParseNumber(lit.text, n.number)) Fail("'" + lit.text + "' is no number for field '" + def.name + "'");
        } else {
          n.number = lit.kind == Literal::Boolean ? (lit.boolean ? -1 : 0) : lit.number;
        }
        return;
      case CriteriaFamily::Date:
        if (lit.kind == Literal::Text) {
          Date d;
          if (!ParseIsoDateTime(lit.text, d) && !vb::ParseDate(lit.text, d)) {
            Fail("'" + lit.text + "' is no date for field '" + def.name + "'");
          }
          n.number = d.serial;
        } else if (lit.kind == Literal::Boolean) {
          Fail("a Boolean cannot be compared with date field '" + def.name + "'");
        } else {
          n.number = lit.number;
        }
        return;
      case CriteriaFamily::Boolean:
        if (lit.kind == Literal::Boolean || lit.kind == Literal::Number) {
          n.number = (lit.kind == Literal::Boolean ? lit.boolean : lit.number != 0) ? 1 : 0;
        } else if (EqualsNoCase(lit.text, "True") || lit.text == "-1" || lit.text == "1") {
          n.number = 1;
        } else if (EqualsNoCase(lit.text, "False") || lit.text == "0") {
          n.number = 0;
        } else {
          Fail("'" + lit.text + "' is no Boolean for field '" + def.name + "'");
        }
        return;
      case CriteriaFamily::Other:
        switch (lit.kind) {
          case Literal::Number: n.other = Variant(lit.number); break;
          case Literal::Date: n.other = Variant(Date{lit.number}); break;
          case Literal::Boolean: n.other = Variant(lit.boolean); break;
          default: n.other = Variant(lit.text); break;
        }
        return;
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  const std::vector<FieldDef>& fields_;
  const std::string& source_;
};

}  // namespace

Criteria::Criteria() = default;
Criteria::~Criteria() = default;
Criteria::Criteria(Criteria&&) noexcept = default;
Criteria& Criteria::operator=(Criteria&&) noexcept = default;

Criteria Criteria::Parse(std::string_view text, const std::vector<FieldDef>& fields, bool singleClause,
                         const std::string& source) {
  Parser parser(text, fields, source);
  Criteria c;
  c.root_ = parser.ParseAll();
  if (singleClause && c.root_->kind != Node::Clause) parser.Fail("only one clause can be searched for (no AND or OR)");
  return c;
}

bool Criteria::Matches(const std::vector<Variant>& row) const { return root_ && root_->Eval(row); }

long FindField(const std::vector<FieldDef>& fields, std::string_view name) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (SameName(fields[i].name, name)) return static_cast<long>(i);
  }
  return -1;
}

std::vector<SortKey> ParseSort(std::string_view text, const std::vector<FieldDef>& fields, const std::string& source) {
  std::vector<SortKey> keys;
  std::string all(text);
  if (vb::Trim(all).empty()) return keys;
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t comma = all.find(',', start);
    // A comma inside brackets belongs to the name.
    std::size_t open = all.find('[', start);
    if (open != std::string::npos && open < comma) {
      std::size_t close = all.find(']', open);
      if (close == std::string::npos) {
        RaiseAdo(err::InvalidArgument, source, AdoDescription(err::InvalidArgument) + " (sort '" + all + "': missing ']')");
      }
      comma = all.find(',', close);
    }
    if (comma == std::string::npos) comma = all.size();
    std::string item = vb::Trim(all.substr(start, comma - start));
    // Tabs count as blanks too.
    while (!item.empty() && (item.back() == '\t')) item.pop_back();
    SortKey key;
    auto endsWith = [&](std::string_view suffix) {
      return item.size() > suffix.size() && EqualsNoCase(std::string_view(item).substr(item.size() - suffix.size()), suffix) &&
             (item[item.size() - suffix.size() - 1] == ' ' || item[item.size() - suffix.size() - 1] == ']');
    };
    if (endsWith("DESC")) {
      key.descending = true;
      item = vb::Trim(item.substr(0, item.size() - 4));
    } else if (endsWith("ASC")) {
      item = vb::Trim(item.substr(0, item.size() - 3));
    }
    if (item.size() >= 2 && item.front() == '[' && item.back() == ']') item = item.substr(1, item.size() - 2);
    if (item.empty()) {
      RaiseAdo(err::InvalidArgument, source, AdoDescription(err::InvalidArgument) + " (sort '" + all + "': empty item)");
    }
    long index = FindField(fields, item);
    if (index < 0) {
      RaiseAdo(err::ItemNotFound, source, AdoDescription(err::ItemNotFound) + " (sort field '" + item + "')");
    }
    key.field = static_cast<std::size_t>(index);
    keys.push_back(key);
    start = comma + 1;
  }
  return keys;
}

Variant SortKeyOf(const FieldDef& def, const Variant& v) {
  if (v.IsNull() || v.IsEmpty() || FamilyOf(def.type) != CriteriaFamily::Text) return v;
  return Variant(Fold(TextOf(def, v)));
}

int CompareSortKeys(const FieldDef& def, const Variant& a, const Variant& b) {
  if (FamilyOf(def.type) == CriteriaFamily::Text && a.IsString() && b.IsString()) {
    int c = a.AsString().compare(b.AsString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return CompareForSort(def, a, b);
}

int CompareForSort(const FieldDef& def, const Variant& a, const Variant& b) {
  bool an = a.IsNull() || a.IsEmpty(), bn = b.IsNull() || b.IsEmpty();
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  switch (FamilyOf(def.type)) {
    case CriteriaFamily::Text: {
      int c = Fold(TextOf(def, a)).compare(Fold(TextOf(def, b)));
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case CriteriaFamily::Number:
      if (def.type == adBigInt || def.type == adUnsignedBigInt || def.type == adUnsignedInt) {
        auto x = a.ToLongLong(), y = b.ToLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
      } else {
        double x = a.ToDouble(), y = b.ToDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
      }
    case CriteriaFamily::Date: {
      double x = a.ToDate().serial, y = b.ToDate().serial;
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case CriteriaFamily::Boolean: {
      int x = a.ToBool() ? 1 : 0, y = b.ToBool() ? 1 : 0;
      return x - y;
    }
    case CriteriaFamily::Other: {
      CompareResult r = Compare(a, b, true);
      return r == CompareResult::Less ? -1 : (r == CompareResult::Greater ? 1 : 0);
    }
  }
  return 0;
}

}  // namespace qv::ado
