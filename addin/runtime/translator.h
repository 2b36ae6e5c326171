#pragma once
// Translation of a visible text into the user's language, as the runtime
// asks for it. The language tables belong to the parameters, which stand
// above the runtime: they implement this; the add-in's session hands it to
// whoever shows text.
#include <string>

namespace qv::runtime {

class Translator {
 public:
  virtual ~Translator() = default;
  // The text in the user's language; the text unchanged when there is no
  // translation for it. Raises no run-time error.
  virtual std::string Translate(const std::string& text) = 0;
};

}  // namespace qv::runtime
