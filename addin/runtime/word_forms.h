#pragma once
// English singular and plural of folder aliases and labels.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"

namespace qv::modQVL {

// Every word of the trimmed text made singular by its lower-case ending
// ("ies" to "y"; "sses" loses "es"; "ses", "es" and "s" lose the "s").
// "Calendar" (any case) becomes "Appointment".
std::string Singular(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& text);

// The text as one word: "to", "and", "or" (and their endings) stay; a final
// "y" becomes "ies"; a final "s" stays; otherwise "s" is added. A plural so
// made that reads "Calendars" (any case) becomes "Appointments".
std::string Plural(modQVL::ExecutionLog& tracer, const std::string& text);

}  // namespace qv::modQVL
