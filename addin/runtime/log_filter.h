#pragma once
// The filter that limits the execution log to chosen modules and procedures.
//
// An entry is "module:procedure" (or "module.procedure" when it holds no
// ":"), or a procedure alone, which takes the module of the closest earlier
// entry that had one. An empty procedure, or one beginning with "*", selects
// the whole module. An entry with two or more separators keeps the parts of
// the entry before it. Parts compare without regard to case, blanks included.
#include <string>
#include <string_view>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"

namespace qv::modQVL {

// Whether a call of `module`/`procedure` is to be logged under the filter.
bool FilterLogs(const std::vector<std::string>& filter, bool excludes, std::string_view module,
                std::string_view procedure);

// Builds LogFilter and LogFilterExcludes of the current tracer from the value
// of the parameter "Program Procedures to Log" ("exclude=...", "in:...", or a
// plain list; entries separated by ";", else CR LF, else ","). Entries are
// appended to the current LogFilter; a value beginning with "'" empties it.
void SetLoggingFilter(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& value);

}  // namespace qv::modQVL
