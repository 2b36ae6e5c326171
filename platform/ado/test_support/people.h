#pragma once
// A small table of people used by the Filter, Find and Sort tests. The
// bodies are compiled once, in platform_ado_testsupport.
#include <memory>
#include <vector>

#include "platform/automation/variant.h"

namespace qv::ado {
class Recordset;
}  // namespace qv::ado

namespace qv::ado::testing {

// The date of an ISO text ("1970-04-10", "1970-04-10T12:30:00").
Variant D(const char* iso);

// Six people (ID, Name, City, Born, Active, Score, Amount), positioned on
// the first.
std::shared_ptr<Recordset> People();

// The IDs of the visible records from the first to the last; the position
// is left at EOF.
std::vector<int> Ids(Recordset& rs);

int CurrentId(Recordset& rs);

}  // namespace qv::ado::testing
