#pragma once
// Splits VBScript source text into tokens: names (case kept, compared without
// case), keywords, literals, operators and statement ends. Comments and line
// continuations disappear here.
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"

namespace qv::script {

enum class Tok {
  Name,      // identifier (also contextual words such as Step, Error, Preserve)
  Keyword,   // reserved word; `lower` names it
  Literal,   // number, string or date; `value` holds it
  Symbol,    // operator or punctuation; `lower` holds its text
  NewLine,   // end of a line
  Colon,     // ":" statement separator
  End,       // end of the text
};

struct Token {
  Tok type = Tok::End;
  std::string text;   // as written (without brackets for [names])
  std::string lower;  // lower-cased text (names, keywords, symbols)
  Variant value;      // literals
  int line = 1;
  int column = 1;
  bool spaceBefore = false;  // whitespace separates it from the token before
  bool continued = false;    // first token after a line continuation

  bool Is(Tok t, std::string_view l) const { return type == t && lower == l; }
  bool IsKeyword(std::string_view l) const { return Is(Tok::Keyword, l); }
  bool IsSymbol(std::string_view l) const { return Is(Tok::Symbol, l); }
  bool IsEndOfStatement() const { return type == Tok::NewLine || type == Tok::Colon || type == Tok::End; }
};

// Tokenizes a whole text; raises a ScriptError (compile error) on invalid
// characters, numbers and unterminated strings. Line numbers start at
// `firstLine`.
std::vector<Token> Tokenize(std::string_view source, int firstLine = 1);

// Whether a lower-case word is reserved.
bool IsReservedWord(std::string_view lower);

}  // namespace qv::script
