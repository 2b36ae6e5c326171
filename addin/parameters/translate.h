#pragma once
// Translate: a text as the program writes it (English) in the language of
// the session, through the working table of the global clsLanguage. A text
// the table does not know is learned (a row with the text on both sides,
// saved at once) so that translators find it. Parts in braces are
// placeholders: the sentence is looked up with "{var}" in their place and
// each placeholder is translated on its own.
#include <string>
#include <string_view>
#include <vector>

#include "addin/parameters/language_session.h"
#include "addin/runtime/translator.h"

namespace qv::modLanguage {

inline constexpr const char* kLanguageModule = "modLanguage";
inline constexpr const char* kPlaceholderMarker = "{var}";

struct PlaceholderText {
  // The text with each placeholder replaced by "{var}".
  std::string workingText;
  // The placeholders' contents (without braces), in order.
  std::vector<std::string> contents;
};
// From each "{" to the next "}" after it.
PlaceholderText ExtractPlaceholders(std::string_view text);

// The key rows are learned under: the working text with every apostrophe
// doubled, then every "&&" made "&". (The doubled apostrophe is what the
// stored NativeText of a learned row holds; lookups compare the key with
// its apostrophes single again.)
std::string LookupKey(std::string_view workingText);

// The translation of `sText` in the language of the session `language`,
// through its global instance.
//   bFromNative: the text is in the current language; look it up by its
//     NativeText and return its DefaultText.
//   bAddNativeKey: afterwards make sure a row exists whose NativeText is the
//     text.
//   sTranslation: when not empty (English to native only), store it as the
//     row's NativeText and return it.
//   bKeepText: return the text as passed in, without a lookup.
// Returns the text unchanged when no working table exists, when it is a
// number, or when a lookup fails (the failure goes to the execution log);
// the empty text for an empty text. Raises no run-time error.
std::string Translate(LanguageSession& language, const std::string& sText, bool bFromNative = false,
                      bool bAddNativeKey = false, const std::string& sTranslation = {}, bool bKeepText = false);

// Translation as the runtime asks for it: Translate (with the default
// options) in the language session, over its global table, whichever
// instance it is when a text is translated. The session outlives the
// translator.
class SessionTranslator : public runtime::Translator {
 public:
  explicit SessionTranslator(LanguageSession& language) : language_(language) {}
  std::string Translate(const std::string& text) override;

 private:
  LanguageSession& language_;
};

}  // namespace qv::modLanguage
