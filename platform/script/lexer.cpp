#include "platform/script/lexer.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/script/script_error.h"

namespace qv::script {

namespace {

constexpr std::size_t kMaxIdentifier = 255;

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(unsigned char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

// A whole-number literal takes the smallest of Integer, Long, Double that holds it.
Variant IntegerLiteral(double d) {
  if (d <= 32767) return Variant::Integer(d);
  if (d <= 2147483647.0) return Variant::Long(d);
  return Variant(d);
}

class Lexer {
 public:
  Lexer(std::string_view src, int firstLine) : s_(src), line_(firstLine) {}

  std::vector<Token> Run() {
    out_.reserve(s_.size() / 4 + 16);  // about one token per four characters
    while (true) {
      bool space = SkipBlanks();
      if (pos_ >= s_.size()) break;
      char c = s_[pos_];
      Token t;
      t.line = line_;
      t.column = Column();
      t.spaceBefore = space;
      t.continued = continued_;
      continued_ = false;
      if (c == '\'') {
        SkipToLineEnd();
        continue;
      }
      if (c == '\r' || c == '\n') {
        if (c == '\r' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        t.type = Tok::NewLine;
        Push(std::move(t));
        NewLine();
        continue;
      }
      if (c == ':') {
        ++pos_;
        t.type = Tok::Colon;
        t.text = t.lower = ":";
        Push(std::move(t));
        continue;
      }
      if (c == '"') {
        String(t);
      } else if (c == '#') {
        DateLiteral(t);
      } else if (IsDigit(static_cast<unsigned char>(c)) ||
                 (c == '.' && pos_ + 1 < s_.size() && IsDigit(static_cast<unsigned char>(s_[pos_ + 1])) &&
                  !AfterNameOrParen())) {
        Number(t);
      } else if (c == '&' && (!AfterValue() || RadixArgumentAhead()) && pos_ + 1 < s_.size() &&
                 (s_[pos_ + 1] == 'h' || s_[pos_ + 1] == 'H' || s_[pos_ + 1] == 'o' || s_[pos_ + 1] == 'O' ||
                  IsDigit(static_cast<unsigned char>(s_[pos_ + 1])))) {
        RadixNumber(t);
      } else if (IsLetter(static_cast<unsigned char>(c))) {
        if (Word(t)) continue;  // Rem comment
      } else if (c == '[') {
        BracketName(t);
      } else {
        SymbolToken(t);
      }
      Push(std::move(t));
    }
    Token end;
    end.type = Tok::End;
    end.line = line_;
    end.column = Column();
    Push(std::move(end));
    return std::move(out_);
  }

 private:
  int Column() const { return static_cast<int>(pos_ - lineStart_) + 1; }
  void NewLine() {
    ++line_;
    lineStart_ = pos_;
  }
  [[noreturn]] void Fail(std::int32_t number) { CompileError(number, line_, Column()); }

  void Push(Token t) { out_.push_back(std::move(t)); }

  // After a value, "&" joins text ("a"&1); elsewhere "&1", "&H1F" are numbers.
  bool AfterValue() const {
    if (out_.empty()) return false;
    const Token& last = out_.back();
    if (last.type == Tok::Name || last.type == Tok::Literal || last.IsSymbol(")")) return true;
    return last.type == Tok::Keyword && (last.lower == "true" || last.lower == "false" || last.lower == "empty" ||
                                         last.lower == "null" || last.lower == "nothing" || last.lower == "me");
  }

  // `m.Fields.Add &H6800001E, "x"`: after the name a statement calls, and a
  // blank, "&H" (or "&O") glued to a whole number of its radix is the call's
  // first argument, not a concatenation. Inside an expression ("s = s &h1")
  // and before a longer name ("Add &Hex(1)") it stays a concatenation.
  bool RadixArgumentAhead() const {
    if (out_.empty() || out_.back().type != Tok::Name || pos_ == 0 || !IsBlank(s_[pos_ - 1])) return false;
    if (!AfterCalledName()) return false;
    std::size_t p = pos_ + 1;
    if (p >= s_.size()) return false;
    const char radix = s_[p];
    const bool hex = radix == 'h' || radix == 'H';
    if (!hex && radix != 'o' && radix != 'O') return false;
    std::size_t digits = 0;
    for (++p; p < s_.size(); ++p, ++digits) {
      const auto d = static_cast<unsigned char>(s_[p]);
      if (!(hex ? std::isxdigit(d) != 0 : (d >= '0' && d <= '7'))) break;
    }
    if (digits == 0) return false;
    if (p < s_.size() && (s_[p] == '&' || s_[p] == '%')) ++p;
    return p >= s_.size() || !IsNameChar(static_cast<unsigned char>(s_[p]));
  }

  // Whether the tokens so far end with the name chain a statement starts
  // with (`Take`, `m.Fields.Add`).
  bool AfterCalledName() const {
    std::size_t i = out_.size();
    while (i > 0 && (out_[i - 1].type == Tok::Name || out_[i - 1].IsSymbol("."))) --i;
    if (i == 0) return true;
    const Token& before = out_[i - 1];
    return before.type == Tok::NewLine || before.type == Tok::Colon ||
           (before.type == Tok::Keyword && (before.lower == "then" || before.lower == "else" || before.lower == "call"));
  }

  // A "." right after a name or ")" is member access, not a number.
  bool AfterNameOrParen() const {
    if (out_.empty() || pos_ == 0) return false;
    const Token& last = out_.back();
    if (IsBlank(s_[pos_ - 1])) return false;
    return last.type == Tok::Name || last.type == Tok::Keyword || last.IsSymbol(")");
  }

  // Skips blanks and line continuations; true when anything was skipped.
  bool SkipBlanks() {
    bool any = false;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (IsBlank(c)) {
        ++pos_;
        any = true;
        continue;
      }
      if (c == '_' && (pos_ + 1 >= s_.size() || !IsNameChar(static_cast<unsigned char>(s_[pos_ + 1])))) {
        // "_" at the end of a line continues the statement on the next one.
        std::size_t p = pos_ + 1;
        while (p < s_.size() && IsBlank(s_[p])) ++p;
        if (p < s_.size() && (s_[p] == '\r' || s_[p] == '\n')) {
          if (s_[p] == '\r' && p + 1 < s_.size() && s_[p + 1] == '\n') ++p;
          pos_ = p + 1;
          NewLine();
          any = true;
          continued_ = true;
          continue;
        }
        if (p >= s_.size()) {
          pos_ = p;
          any = true;
          continue;
        }
        Fail(cerr::InvalidCharacter);
      }
      break;
    }
    return any;
  }

  void SkipToLineEnd() {
    while (pos_ < s_.size() && s_[pos_] != '\r' && s_[pos_] != '\n') ++pos_;
  }

  void String(Token& t) {
    ++pos_;
    std::string text;
    while (true) {
      if (pos_ >= s_.size() || s_[pos_] == '\r' || s_[pos_] == '\n') Fail(cerr::UnterminatedString);
      char c = s_[pos_++];
      if (c == '"') {
        if (pos_ < s_.size() && s_[pos_] == '"') {
          text += '"';
          ++pos_;
          continue;
        }
        break;
      }
      text += c;
    }
    t.type = Tok::Literal;
    t.text = text;
    t.value = Variant(std::move(text));
  }

  void DateLiteral(Token& t) {
    std::size_t start = ++pos_;
    while (pos_ < s_.size() && s_[pos_] != '#' && s_[pos_] != '\r' && s_[pos_] != '\n') ++pos_;
    if (pos_ >= s_.size() || s_[pos_] != '#') Fail(cerr::SyntaxError);
    std::string_view text = s_.substr(start, pos_ - start);
    ++pos_;
    Date d;
    if (!vb::ParseDate(text, d)) CompileError(cerr::SyntaxError, t.line, t.column);
    t.type = Tok::Literal;
    t.text = std::string(text);
    t.value = Variant(d);
  }

  void Number(Token& t) {
    std::size_t start = pos_;
    bool isFloat = false;
    while (pos_ < s_.size() && IsDigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    if (pos_ < s_.size() && s_[pos_] == '.') {
      isFloat = true;
      ++pos_;
      while (pos_ < s_.size() && IsDigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      std::size_t p = pos_ + 1;
      if (p < s_.size() && (s_[p] == '+' || s_[p] == '-')) ++p;
      if (p < s_.size() && IsDigit(static_cast<unsigned char>(s_[p]))) {
        isFloat = true;
        pos_ = p;
        while (pos_ < s_.size() && IsDigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      } else {
        Fail(cerr::InvalidNumber);
      }
    }
    // A number runs straight into a name ("12abc"): not a number.
    if (pos_ < s_.size() && (IsLetter(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.'))
      Fail(cerr::InvalidNumber);
    std::string text(s_.substr(start, pos_ - start));
    double d = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(d)) Fail(cerr::InvalidNumber);
    t.type = Tok::Literal;
    t.text = text;
    t.value = isFloat ? Variant(d) : IntegerLiteral(d);
  }

  // &Hxxxx and &Oxxx (also &xxx, octal). A value of up to 16 bits is an
  // Integer read as two's complement (&HFFFF is -1), a longer one a Long. With
  // a trailing "&" the digits are read as 32 bits and the value takes the
  // smallest of Integer and Long that holds it (&HFFFFFFFF& is the Integer -1,
  // &HFFFF& the Long 65535). The number ends at the first character that is no
  // digit of its base, so "&h01or&h02" reads as &h01 Or &h02.
  void RadixNumber(Token& t) {
    std::size_t start = pos_;
    ++pos_;
    int base = 8;
    if (s_[pos_] == 'h' || s_[pos_] == 'H') {
      base = 16;
      ++pos_;
    } else if (s_[pos_] == 'o' || s_[pos_] == 'O') {
      ++pos_;
    }
    std::uint64_t v = 0;
    std::size_t digits = 0;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else break;
      if (d >= base) Fail(cerr::InvalidNumber);
      v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
      if (v > 0xFFFFFFFFULL) Fail(cerr::InvalidNumber);
      ++pos_;
      ++digits;
    }
    if (digits == 0) Fail(cerr::InvalidNumber);
    bool forceLong = false;
    if (pos_ < s_.size() && s_[pos_] == '&') {
      forceLong = true;
      ++pos_;
    }
    t.type = Tok::Literal;
    t.text = std::string(s_.substr(start, pos_ - start));
    auto bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    if (!forceLong && v <= 0xFFFF) t.value = Variant::Integer(static_cast<std::uint16_t>(v));
    else if (forceLong && bits >= -32768 && bits <= 32767) t.value = Variant::Integer(bits);
    else t.value = Variant(bits);
  }

  // Returns true when the word was "Rem" and the rest of the line was skipped.
  bool Word(Token& t) {
    std::size_t start = pos_;
    while (pos_ < s_.size() && IsNameChar(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    if (pos_ - start > kMaxIdentifier) Fail(cerr::IdentifierTooLong);
    t.text = std::string(s_.substr(start, pos_ - start));
    t.lower = LowerAscii(t.text);
    bool afterDot = !out_.empty() && out_.back().IsSymbol(".") && !t.spaceBefore;
    if (t.lower == "rem" && !afterDot) {
      SkipToLineEnd();
      return true;
    }
    t.type = (!afterDot && IsReservedWord(t.lower)) ? Tok::Keyword : Tok::Name;
    return false;
  }

  void BracketName(Token& t) {
    std::size_t start = ++pos_;
    while (pos_ < s_.size() && s_[pos_] != ']' && s_[pos_] != '\r' && s_[pos_] != '\n') ++pos_;
    if (pos_ >= s_.size() || s_[pos_] != ']') Fail(cerr::ExpectedRBracket);
    t.type = Tok::Name;
    t.text = std::string(s_.substr(start, pos_ - start));
    t.lower = LowerAscii(t.text);
    ++pos_;
  }

  void SymbolToken(Token& t) {
    char c = s_[pos_];
    auto next = [&](std::size_t k) { return pos_ + k < s_.size() ? s_[pos_ + k] : '\0'; };
    std::string sym;
    switch (c) {
      case '<':
        if (next(1) == '=' || next(1) == '>') sym = std::string{c, next(1)};
        else sym = "<";
        break;
      case '>':
        if (next(1) == '=') sym = ">=";
        else if (next(1) == '<') sym = "><";
        else sym = ">";
        break;
      case '=':
        // "=>" and "=<" are other spellings of ">=" and "<=".
        if (next(1) == '>' || next(1) == '<') sym = std::string{c, next(1)};
        else sym = "=";
        break;
      case '(': case ')': case ',': case '.': case '+': case '-': case '*':
      case '/': case '\\': case '^': case '&':
        sym = std::string(1, c);
        break;
      default:
        Fail(cerr::InvalidCharacter);
    }
    pos_ += sym.size();
    t.type = Tok::Symbol;
    t.text = sym;
    t.lower = sym == "=>" ? ">=" : sym == "=<" ? "<=" : sym == "><" ? "<>" : sym;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::size_t lineStart_ = 0;
  int line_;
  std::vector<Token> out_;
  bool continued_ = false;
};

}  // namespace

bool IsReservedWord(std::string_view lower) {
  static const std::unordered_set<std::string_view> words = {
      "and",   "byref",  "byval",  "call",    "case",   "class",  "const",    "dim",     "do",
      "each",  "else",   "elseif", "empty",   "end",    "eqv",    "erase",    "exit",    "false",
      "for",   "function", "goto", "if",      "imp",    "in",     "is",       "let",     "loop",
      "me",    "mod",    "new",    "next",    "not",    "nothing", "null",    "on",      "option",
      "or",    "private", "public", "redim", "resume", "select",  "set",     "sub",
      "then",  "to",     "true",   "until",   "wend",   "while",  "with",     "xor",
  };
  return words.count(lower) != 0;
}

std::vector<Token> Tokenize(std::string_view source, int firstLine) { return Lexer(source, firstLine).Run(); }

}  // namespace qv::script
