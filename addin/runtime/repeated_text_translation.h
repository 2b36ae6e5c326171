#pragma once
// A text shown again and again with other values in its braces (a status
// line counting its way through a run: "Synchronizing {1} of {1000}"):
// translated once for its fixed pieces, the values then filled in each time
// where the translation put them. What the table looks up and learns is the
// fixed text, as when each line is translated on its own; the values are
// not looked up as texts of their own.
#include <map>
#include <string>
#include <vector>

#include "addin/runtime/translator.h"

namespace qv::runtime {

class RepeatedTextTranslation {
 public:
  explicit RepeatedTextTranslation(Translator& translator) : translator_(translator) {}

  // The text in the user's language. A text without braces is translated
  // as it is.
  std::string Translate(const std::string& text);
  // Forgets the translations kept (a new run, which may meet another
  // language).
  void Forget() { kept_.clear(); }

 private:
  Translator& translator_;
  // The translations by their texts' fixed pieces, with a mark where each
  // value goes.
  std::map<std::vector<std::string>, std::string> kept_;
};

}  // namespace qv::runtime
