#pragma once
// Reading the rows of a persisted table straight from its text, without
// building a document tree: the rows of rs:data as ADO writes them, empty
// elements of one name with attributes, nothing else between them but
// blanks. Whatever else it meets (a comment, an element with content, a
// name outside ASCII, an entity other than the five predefined ones and
// character references, a carriage return in a value, ...) it gives up on,
// and the document is read by the XML parser instead; so it never accepts
// what the parser would refuse, nor reads a value otherwise than the parser.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ado/row_store.h"

namespace qv::ado {

// Decodes the text of an attribute value as the XML parser reads it:
// the five predefined entities, character references, and tabs and line
// feeds as blanks. With `out` null it only checks. False for anything else
// (another entity, a carriage return, another control character, "<"):
// such values are left to the parser.
bool DecodeAttributeText(std::string_view text, std::string* out);

class RowTextScanner {
 public:
  // Reads `text` from `begin` (just after the data element's start tag) up
  // to `end` (where its end tag begins; a "<" must begin there, else it
  // gives up at once). Values are given as cells of `text`; a value that
  // needs decoding (TextCell::kEscapedText) is checked, and decoded by
  // DecodeAttributeText when its row is used.
  RowTextScanner(std::string_view text, std::size_t begin, std::size_t end);

  enum class Step { Row, End, GiveUp };
  // Moves to the next row: its qualified name is RowName(), its attributes
  // come from NextAttribute. `expected` is the name the row most likely has
  // (the rows before it had): it is tried first.
  Step NextRow(std::string_view expected = {});
  std::string_view RowName() const { return rowName_; }
  // Whether the row's name is the one NextRow was told to expect.
  bool RowIsExpected() const { return rowIsExpected_; }
  // The next attribute of the row: false after the last one, and when the
  // scanner gives up (GaveUp() tells). `expected` is the name it most likely
  // has (the next column's), tried first; `isExpected` (if given) tells
  // whether it was that name.
  bool NextAttribute(std::string_view& name, TextCell& value, std::string_view expected = {},
                     bool* isExpected = nullptr);
  bool GaveUp() const { return gaveUp_; }

 private:
  bool Value(char quote, TextCell& value);
  bool Fail() {
    gaveUp_ = true;
    return false;
  }

  std::string_view text_;
  std::size_t at_;
  std::size_t end_;
  std::string_view rowName_;
  bool inRow_ = false;
  bool rowIsExpected_ = false;
  bool gaveUp_ = false;
};

}  // namespace qv::ado
