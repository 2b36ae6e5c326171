#pragma once
// The two steps of a database import that write into the folders, until
// they are built: each raises 91 naming itself, so a run that reaches them
// ends with that error in the person's box instead of reporting an import
// that did nothing.
#include "addin/runtime/not_built.h"
#include "addin/sync/access_import_steps.h"

namespace qv::sync {

class ImportRecordsNotBuilt : public ImportRecordsStep {
 public:
  ImportStepEnd ImportRows(const ImportTable&, ado::Recordset&, ImportRun&) override {
    runtime::NotBuiltYet("The import of a table's rows");
  }
};

class ImportLinksNotBuilt : public ImportLinksStep {
 public:
  ImportStepEnd CreateLinks(ImportRun&) override { runtime::NotBuiltYet("The import's links and association items"); }
};

}  // namespace qv::sync
