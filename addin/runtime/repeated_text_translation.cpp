#include "addin/runtime/repeated_text_translation.h"

namespace qv::runtime {

namespace {

// A text cut at its placeholders as the translation cuts it (from each "{"
// to the next "}" after it): the fixed pieces around them (one more than
// the placeholders) and the placeholders' contents.
struct RepeatedTextParts {
  std::vector<std::string> fixed;
  std::vector<std::string> values;
};

RepeatedTextParts CutRepeatedText(const std::string& text) {
  RepeatedTextParts parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = text.find('{', from);
    const std::size_t close = open == std::string::npos ? std::string::npos : text.find('}', open + 1);
    if (close == std::string::npos) break;
    parts.fixed.push_back(text.substr(from, open - from));
    parts.values.push_back(text.substr(open + 1, close - open - 1));
    from = close + 1;
  }
  parts.fixed.push_back(text.substr(from));
  return parts;
}

// Where the translation puts the value `index`: text that neither a value
// shown nor a translation holds.
std::string RepeatedTextMark(std::size_t index) {
  std::string mark(1, '\x01');
  mark += std::to_string(index);
  mark += '\x02';
  return mark;
}

}  // namespace

std::string RepeatedTextTranslation::Translate(const std::string& text) {
  RepeatedTextParts parts = CutRepeatedText(text);
  if (parts.values.empty()) return translator_.Translate(text);
  auto kept = kept_.find(parts.fixed);
  if (kept == kept_.end()) {
    // The placeholders come back in the translation's order, each at its
    // mark; a translation that leaves one out leaves its mark out too.
    std::string marked = parts.fixed.front();
    for (std::size_t i = 0; i < parts.values.size(); ++i) {
      marked += '{';
      marked += RepeatedTextMark(i);
      marked += '}';
      marked += parts.fixed[i + 1];
    }
    kept = kept_.emplace(std::move(parts.fixed), translator_.Translate(marked)).first;
  }
  std::string line = kept->second;
  for (std::size_t i = 0; i < parts.values.size(); ++i) {
    const std::string mark = RepeatedTextMark(i);
    const std::size_t at = line.find(mark);
    if (at != std::string::npos) line.replace(at, mark.size(), parts.values[i]);
  }
  return line;
}

}  // namespace qv::runtime
