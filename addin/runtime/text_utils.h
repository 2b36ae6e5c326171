#pragma once
// Repeated replacement.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"

namespace qv::modQVL {

// Replaces every occurrence of `search` (without regard to case) by
// `replacement`, left to right, and again over the result while occurrences
// are left. The empty text when `text` or `search` is empty.
//
// Passes repeat only while each pass shortens the text (a replacement
// shorter than the searched text), which always comes to an end. A
// replacement as long as the searched text or longer is made in one pass
// over the text: repeated passes could go on for ever (the replacement may
// contain the searched text, or build new occurrences with its neighbours,
// as "ab" to "baaa" does in "abb").
std::string ReplaceAll(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& text,
                       const std::string& search, const std::string& replacement);

}  // namespace qv::modQVL
