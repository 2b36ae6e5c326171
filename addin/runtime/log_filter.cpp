/*
 * Decides which procedure calls are logged and turns the parameter's text into the entries that
 * decision reads. SetLoggingFilter settles the include or exclude mode, then cuts the list into
 * pieces and appends them to LogFilter. FilterLogs walks the entries in order and stops at the
 * first match, so their order matters.
 */
#include "addin/runtime/log_filter.h"

#include "addin/runtime/execution_log.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"

namespace qv::modQVL {

namespace {

bool SameText(std::string_view a, std::string_view b) { return vb::StrComp(a, b, vb::CompareMode::Text) == 0; }

std::size_t Count(std::string_view text, char c) {
  std::size_t n = 0;
  for (char ch : text) n += ch == c;
  return n;
}

// The text after the first `separator` up to the second one (or the end).
std::string ListAfter(const std::string& value, char separator) {
  std::size_t first = value.find(separator);
  std::size_t second = value.find(separator, first + 1);
  // For "in=a=b" the separators stand at 2 and 4, so substr(3, 1) gives "a".
  return value.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

}  // namespace

bool FilterLogs(const std::vector<std::string>& filter, bool excludes, std::string_view module,
                std::string_view procedure) {
  if (filter.empty()) return true;
  // The answer when no entry matches; a match returns the opposite. Excluding "modA:Foo" thus
  // gives false for that call and true for the rest, and including it gives the reverse.
  bool log = excludes;
  // Declared outside the loop so that they carry over: after "modA:Foo", the entry "Bar" stands
  // for modA:Bar. Until some entry has named a module, a lone procedure matches nothing.
  std::string entryModule, entryProcedure;
  for (const std::string& entry : filter) {
    char separator = entry.find(':') != std::string::npos ? ':' : (entry.find('.') != std::string::npos ? '.' : 0);
    if (separator == 0) {
      entryProcedure = entry;
    } else if (Count(entry, separator) == 1) {
      std::size_t at = entry.find(separator);
      entryModule = entry.substr(0, at);
      entryProcedure = entry.substr(at + 1);
    }
    if (entryModule.empty() || !SameText(entryModule, module)) continue;
    if (entryProcedure.empty() || entryProcedure.front() == '*' || SameText(entryProcedure, procedure)) {
      return !log;
    }
  }
  return log;
}

void SetLoggingFilter(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& value) {
  TraceScope trace(tracer, "modQVL", "SetLoggingFilter");
  try {
    ExecutionLog& log = tracer;
    if (!value.empty() && value.front() == '\'') {
      // The mode is left as it was, which has no effect while the list is empty: FilterLogs then
      // lets every call through.
      log.LogFilter = {};
      return;
    }
    std::string lower = vb::LCase(value);
    std::string list;
    // The "=" form is tried before the ":" form, so "exclude=modA:Foo" is cut at "=" and its entry
    // stays whole.
    if (vb::Like(lower, "ex*=*")) {
      log.LogFilterExcludes = true;
      list = ListAfter(value, '=');
    } else if (vb::Like(lower, "ex*:*")) {
      log.LogFilterExcludes = true;
      list = ListAfter(value, ':');
    } else if (vb::Like(lower, "in*=*")) {
      log.LogFilterExcludes = false;
      list = ListAfter(value, '=');
    } else if (vb::Like(lower, "in*:*")) {
      log.LogFilterExcludes = false;
      list = ListAfter(value, ':');
    } else {
      log.LogFilterExcludes = false;
      list = value;
    }

    // One separator serves the whole list: "a,b;c" is split at ";" into "a,b" and "c".
    std::string separator = list.find(';') != std::string::npos      ? ";"
                            : list.find("\r\n") != std::string::npos ? "\r\n"
                                                                     : ",";
    if (list.find("Virus Free") != std::string::npos) return;
    for (const std::string& piece : vb::Split(list, separator)) {
      if (piece.empty() || piece.front() == '\'') continue;
      log.LogFilter.push_back(vb::Trim(piece));
    }
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(boxes, "SetLoggingFilter", e);
  }
}

}  // namespace qv::modQVL
