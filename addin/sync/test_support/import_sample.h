#pragma once
// The sample databases of the import: SQLite files with the tables, key
// columns and link columns the import reads - Companies keyed by
// qvCompanyID, Contacts keyed by qvContactID with the link column
// qvCompanyID, and "Associations Contacts to Companies" (the alias of the
// association folder of the two) keyed by qvContacttoCompanyID with both
// link columns. The example
// docs/examples/import-road/sample.sqlite is made by the same tables.
#include <string>
#include <vector>

#include "platform/ado/field_def.h"
#include "platform/automation/variant.h"

namespace qv::sync::testing {

struct SampleTable {
  std::string name;
  std::vector<ado::FieldDef> fields;
  std::vector<std::vector<Variant>> rows;
};

// The three tables of the example road.
std::vector<SampleTable> RoadSampleTables();

// Writes the tables into a new SQLite file at `path` (replaced when there).
void WriteSampleDatabase(const std::string& path, const std::vector<SampleTable>& tables);

}  // namespace qv::sync::testing
