#pragma once
// The texts a user's file learnt, carried over a change of language. The
// user's file is the working copy of one language's file, extended by every
// text Translate learns; a change of language makes it again from the new
// language's file. The rows only the user's file held - the texts it learnt -
// are read before and added to the new working table afterwards, so a
// change of language loses none of them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {
class clsLanguage;
}

namespace qv::modLanguage {

// One row of a translation table by its four values; nullopt is Null.
struct LearntRow {
  std::optional<std::string> native;
  std::optional<std::string> nativeText;
  std::optional<std::string> defaultLanguage;
  std::optional<std::string> defaultText;
  bool operator==(const LearntRow&) const = default;
};

// The rows of the user's file that the file of `language` does not hold
// (all four values equal, Null equal to Null); none without a user's file.
// Never raises.
std::vector<LearntRow> UserOnlyRows(std::string_view language);

// Whether a kept row goes into the working table of `language`: a row of
// that language (any case), or one that carries no translation (NativeText
// Null, empty, or the text itself as Translate learns it). A row translated
// into another language would show that language's words.
bool CarriesOver(const LearntRow& row, std::string_view language);

// Adds the rows that carry over and that the working table lacks to it and
// writes the table as the user's file; returns how many were added. Never
// raises (a row that cannot be added is passed over).
std::size_t CarryLearntRows(clsLanguage& tables, std::string_view language, const std::vector<LearntRow>& rows);

}  // namespace qv::modLanguage
