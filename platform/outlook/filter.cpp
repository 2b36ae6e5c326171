/*
 * Turns filter text into a mapi Restriction by recursive descent, and literals into values of a
 * field's type. ParseFilter runs one Parser over the text, whose single read position is moved
 * along by OrExpr, AndExpr, Unary and Comparison, from the loosest binding to the tightest.
 * Comparison asks the caller's resolver what the field is and hands over to FilterComparison,
 * which can also be called directly, without any filter text. Failures leave by exception, so a
 * caller gets a whole condition or none. The quoting functions are the inverse of Literal: the
 * text they quote is read back there unchanged.
 */
#include "platform/outlook/filter.h"

#include <cctype>
#include <cmath>

#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/errors.h"

namespace qv::outlook {

void UnknownField(std::string_view name) {
  Fail(err::Exception, "The property \"" + std::string(name) + "\" is unknown.");
}

void FieldNotAllowed(std::string_view name) {
  Fail(err::Exception, "The property \"" + std::string(name) + "\" in the condition is not valid.");
}

std::string Quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendQuoted(out, text);
  return out;
}

// Appends without clearing, so text already in `out` stays in front. For O'Brien the first run is
// O' with its apostrophe, one more apostrophe is added, then Brien follows as the last run:
// 'O''Brien'. An empty text gives two apostrophes, which Literal reads as an empty string.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '\'';
  // Runs without an apostrophe are taken whole; each apostrophe is doubled.
  for (std::size_t at = 0;;) {
    const std::size_t quote = text.find('\'', at);
    if (quote == std::string_view::npos) {
      out.append(text.substr(at));
      break;
    }
    out.append(text.substr(at, quote + 1 - at));
    out += '\'';
    at = quote + 1;
  }
  out += '\'';
}

std::string QuoteDouble(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
  return out;
}

namespace {

using mapi::PropValue;
using mapi::RelOp;
using mapi::Restriction;

[[noreturn]] void BadValue() { Fail(err::Exception, "Condition is not valid."); }

// The value a literal gives a comparison of the field: its text, number,
// truth, date or bytes as the field's type takes it.
PropValue FilterValueFor(const FilterField& f, const Variant& literal) {
  switch (f.type) {
    case FieldType::Text:
    case FieldType::Keywords:
      // A Boolean or a number compared with a text field is compared by its written form, so
      // [Field] = True looks for the text "True".
      if (literal.IsBoolean()) return PropValue::String(literal.ToBool() ? "True" : "False");
      return PropValue::String(literal.IsString() ? literal.AsString() : vb::NumberToString(literal.ToDouble()));
    case FieldType::Long:
    case FieldType::Double:
    case FieldType::Currency: {
      double d = 0;
      if (literal.IsString()) {
        if (!vb::ParseNumber(vb::Trim(literal.AsString()), d)) BadValue();
      } else {
        d = literal.ToDouble();
      }
      // A number the field's type cannot hold is no valid condition.
      if (!std::isfinite(d)) BadValue();
      if (f.type == FieldType::Long) {
        // The bounds are open and one beyond the type's range because the cast drops the fraction:
        // 2147483647.9 still becomes 2147483647, while 2147483648 is refused.
        if (!(d > -2147483649.0 && d < 2147483648.0)) BadValue();
        return PropValue::Long(static_cast<std::int32_t>(d));
      }
      if (f.type == FieldType::Currency) {
        // Currency is held as a 64-bit count of ten-thousandths, so 2.5 becomes 25000. The limit
        // keeps the product below 2^63, where the cast would no longer be defined.
        if (!(std::fabs(d) < 922337203685477.0)) BadValue();
        return PropValue::Currency(static_cast<std::int64_t>(d * 10000.0));
      }
      return PropValue::Double(d);
    }
    case FieldType::Boolean: {
      if (literal.IsBoolean()) return PropValue::Boolean(literal.ToBool());
      if (literal.IsString()) {
        std::string t = vb::Trim(literal.AsString());
        // Text is accepted only in these spellings; "2" is refused although the number 2 counts as
        // true below.
        if (EqualsNoCase(t, "True") || t == "-1" || t == "1") return PropValue::Boolean(true);
        if (EqualsNoCase(t, "False") || t == "0") return PropValue::Boolean(false);
        BadValue();
      }
      return PropValue::Boolean(literal.ToDouble() != 0);
    }
    case FieldType::Date: {
      // The filter language has no date literal, so a date comes as quoted text and a bare number
      // is refused.
      if (!literal.IsString()) BadValue();
      Date d;
      if (!vb::ParseDate(vb::Trim(literal.AsString()), d)) BadValue();
      return PropValue::Systime(d);
    }
    case FieldType::Binary: {
      mapi::Bytes b;
      if (!literal.IsString() || !mapi::TryFromHex(literal.AsString(), b)) BadValue();
      return PropValue::Binary(std::move(b));
    }
  }
  BadValue();
}

// Holds a view of the text and a reference to the resolver, not copies, so both must outlive it.
// It serves one Parse call, since neither the position nor the depth is reset.
class Parser {
 public:
  Parser(std::string_view text, const FilterResolver& resolve) : s_(text), resolve_(resolve) {}

  Restriction Parse() {
    SkipSpace();
    if (AtEnd()) Error();
    Restriction r = OrExpr();
    SkipSpace();
    // Text left after a complete expression is an error, for instance a surplus closing
    // parenthesis or two comparisons with no AND or OR between them.
    if (!AtEnd()) Error();
    return r;
  }

 private:
  // Reports the text from the current position on, so the position must stand at the offending
  // place when this is called.
  [[noreturn]] void Error() const {
    std::string rest(s_.substr(pos_ < s_.size() ? pos_ : s_.size()));
    Fail(err::Exception, "Cannot parse condition. Error at \"" + rest + "\".");
  }

  // NOT and parentheses nest by recursion: past this depth the text is
  // refused as unparsable rather than overflowing the stack (or building a
  // condition too deep to evaluate or free).
  static constexpr int kMaxNesting = 200;
  // Counts one level for as long as it lives, so the depth falls again on each way out of Unary.
  // Level 200 is accepted and level 201 raises. The destructor does not run in that case, which
  // does no harm as the parser is abandoned with the exception.
  struct Nested {
    explicit Nested(Parser& p) : parser(p) {
      if (++parser.depth_ > kMaxNesting) parser.Error();
    }
    ~Nested() { --parser.depth_; }
    Parser& parser;
  };

  bool AtEnd() const { return pos_ >= s_.size(); }
  void SkipSpace() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  // A keyword that ends at a non-word character.
  bool Keyword(std::string_view word) {
    SkipSpace();
    if (s_.size() - pos_ < word.size()) return false;
    if (!EqualsNoCase(s_.substr(pos_, word.size()), word)) return false;
    std::size_t end = pos_ + word.size();
    if (end < s_.size()) {
      unsigned char c = static_cast<unsigned char>(s_[end]);
      if (std::isalnum(c) || c == '_') return false;
    }
    pos_ = end;
    return true;
  }

  // Most filters are one comparison (a search by one key): a lone term
  // makes no list.
  Restriction OrExpr() {
    Restriction first = AndExpr();
    if (!Keyword("OR")) return first;
    std::vector<Restriction> terms;
    terms.push_back(std::move(first));
    do terms.push_back(AndExpr());
    while (Keyword("OR"));
    return Restriction::Or(std::move(terms));
  }

  Restriction AndExpr() {
    Restriction first = Unary();
    if (!Keyword("AND")) return first;
    std::vector<Restriction> terms;
    terms.push_back(std::move(first));
    do terms.push_back(Unary());
    while (Keyword("AND"));
    return Restriction::And(std::move(terms));
  }

  // NOT applies to the next unary only: NOT A AND B is And(Not(A), B), and negating both needs
  // parentheses.
  Restriction Unary() {
    if (Keyword("NOT")) {
      Nested nested(*this);
      return Restriction::Not(Unary());
    }
    SkipSpace();
    if (AtEnd()) Error();
    if (s_[pos_] == '(') {
      Nested nested(*this);
      ++pos_;
      Restriction r = OrExpr();
      SkipSpace();
      if (AtEnd() || s_[pos_] != ')') Error();
      ++pos_;
      return r;
    }
    return Comparison();
  }

  Restriction Comparison() {
    SkipSpace();
    if (AtEnd() || s_[pos_] != '[') Error();
    std::size_t close = s_.find(']', pos_ + 1);
    if (close == std::string_view::npos) Error();
    // The name runs to the first closing bracket, so a field name cannot contain one. Spaces just
    // inside the brackets are dropped.
    const std::string name = vb::Trim(s_.substr(pos_ + 1, close - pos_ - 1));
    if (name.empty()) Error();
    pos_ = close + 1;
    RelOp op = Operator();
    Variant literal = Literal();
    // The field is resolved only after operator and literal have been read, so a syntax error in
    // this term is reported before an unknown field name.
    return FilterComparison(resolve_(name), op, literal);
  }

  RelOp Operator() {
    SkipSpace();
    if (AtEnd()) Error();
    // Looks ahead without running off the end; past the text it gives a zero character, which
    // matches no operator.
    auto next = [&](std::size_t k) { return pos_ + k < s_.size() ? s_[pos_ + k] : '\0'; };
    char c = s_[pos_];
    if (c == '=') {
      ++pos_;
      return RelOp::EQ;
    }
    if (c == '<') {
      // The two-character operators are tested before the single one; otherwise <= would be read
      // as < and the = left over as a broken literal.
      if (next(1) == '>') {
        pos_ += 2;
        return RelOp::NE;
      }
      if (next(1) == '=') {
        pos_ += 2;
        return RelOp::LE;
      }
      ++pos_;
      return RelOp::LT;
    }
    if (c == '>') {
      if (next(1) == '=') {
        pos_ += 2;
        return RelOp::GE;
      }
      ++pos_;
      return RelOp::GT;
    }
    Error();
  }

  Variant Literal() {
    SkipSpace();
    if (AtEnd()) Error();
    char q = s_[pos_];
    if (q == '\'' || q == '"') {
      std::string text;
      std::size_t i = pos_ + 1;
      while (true) {
        // The run up to the next quote character is taken at once.
        const std::size_t quote = s_.find(q, i);
        if (quote == std::string_view::npos) Error();
        text.append(s_.substr(i, quote - i));
        i = quote;
        // Two quote characters in a row stand for one and the text goes on; a single one ends it.
        // In 'O''Brien' the run O is taken, one apostrophe added, and reading resumes at Brien.
        if (i + 1 < s_.size() && s_[i + 1] == q) {
          text += q;
          i += 2;
          continue;
        }
        break;
      }
      pos_ = i + 1;
      return Variant(std::move(text));
    }
    if (Keyword("True")) return Variant(true);
    if (Keyword("False")) return Variant(false);
    std::size_t start = pos_;
    // Gathers characters that may occur in a number without checking their order; ParseNumber
    // decides whether the run, such as 1e3 or -2.5, is a number.
    while (!AtEnd()) {
      char c = s_[pos_];
      if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E') {
        ++pos_;
      } else {
        break;
      }
    }
    double d = 0;
    if (pos_ == start || !vb::ParseNumber(s_.substr(start, pos_ - start), d)) {
      // Goes back to the start so that the message shows the whole bad literal and not just what
      // follows it.
      pos_ = start;
      Error();
    }
    return Variant(d);
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  const FilterResolver& resolve_;
};

}  // namespace

mapi::Restriction FilterComparison(const FilterField& field, mapi::RelOp op, const Variant& literal) {
  // A field with its own builder gets the raw literal; the type conversion, and its check, are
  // then left to that builder.
  if (field.build) return field.build(op, literal);
  return mapi::Restriction::Prop(field.tag, op, FilterValueFor(field, literal));
}

mapi::Restriction FilterComparison(const FilterField& field, mapi::RelOp op, std::string text) {
  // A text field takes a text as it is: no Variant is made to carry it.
  if (!field.build && (field.type == FieldType::Text || field.type == FieldType::Keywords)) {
    return mapi::Restriction::Prop(field.tag, op, PropValue::String(std::move(text)));
  }
  return FilterComparison(field, op, Variant(std::move(text)));
}

mapi::Restriction ParseFilter(std::string_view filter, const FilterResolver& resolve) {
  return Parser(filter, resolve).Parse();
}

}  // namespace qv::outlook
