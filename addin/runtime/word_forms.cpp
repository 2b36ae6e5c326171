#include "addin/runtime/word_forms.h"

#include <string_view>

#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"

namespace qv::modQVL {

namespace {

bool EndsWith(std::string_view word, std::string_view ending) {
  return word.size() >= ending.size() && word.substr(word.size() - ending.size()) == ending;
}

std::string SingularWord(const std::string& word) {
  if (EndsWith(word, "ies")) return word.substr(0, word.size() - 3) + "y";
  if (EndsWith(word, "sses")) return word.substr(0, word.size() - 2);
  if (EndsWith(word, "s")) return word.substr(0, word.size() - 1);  // "ses", "es" and "s" alike
  return word;
}

}  // namespace

std::string Singular(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& text) {
  TraceScope trace(tracer, "modQVL", "Singular");
  std::string result;
  try {
    if (text.empty()) return result;
    const std::string trimmed = vb::Trim(text);
    // Folder and type names are mostly one word, and this is asked for them
    // at every link made: such a word needs no split and join.
    if (trimmed.find(' ') == std::string::npos) {
      result = SingularWord(trimmed);
    } else {
      std::vector<std::string> words = vb::Split(trimmed, " ");
      for (std::string& word : words) word = SingularWord(word);
      result = vb::Join(words, " ");
    }
    if (vb::LCase(result) == "calendar") result = "Appointment";
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(boxes, "Singular", e);
  }
  return result;
}

std::string Plural(modQVL::ExecutionLog& tracer, const std::string& text) {
  TraceScope trace(tracer, "modQVL", "Plural");
  if (vb::InStr("to,and,or,", vb::Trim(text) + ",", vb::CompareMode::Text) > 0) return text;
  std::string last = vb::LCase(vb::Right(text, 1));
  if (last == "s") return text;  // already plural ("Calendars" too)
  std::string result = last == "y" ? vb::Left(text, vb::Len(text) - 1) + "ies" : text + "s";
  if (vb::LCase(result) == "calendars") result = "Appointments";
  return result;
}

}  // namespace qv::modQVL
