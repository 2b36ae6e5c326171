#include "addin/runtime/text_utils.h"

#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"

namespace qv::modQVL {

std::string ReplaceAll(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& text,
                       const std::string& search, const std::string& replacement) {
  TraceScope trace(tracer, "modQVL", "ReplaceAll");
  try {
    if (text.empty() || search.empty()) return {};
    constexpr auto kText = vb::CompareMode::Text;
    std::string result = vb::Replace(text, search, replacement, 1, -1, kText);
    if (vb::Len(replacement) >= vb::Len(search)) return result;
    while (vb::InStr(result, search, kText) > 0) result = vb::Replace(result, search, replacement, 1, -1, kText);
    return result;
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(boxes, "ReplaceAll", e);
    return {};
  }
}

}  // namespace qv::modQVL
