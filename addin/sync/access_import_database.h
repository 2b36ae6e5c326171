#pragma once
// The database of an import over the platform's ADO objects: an Access or
// SQLite file (told apart by its header), opened read-only, its catalogue
// read once.
#include <memory>
#include <string>

#include "addin/sync/access_import_steps.h"

namespace qv::sync {

// Raises the platform's error (its description names the file and what is
// wrong) when the file is missing, damaged or of neither kind.
std::unique_ptr<ImportDatabase> OpenImportDatabase(const std::string& path);

}  // namespace qv::sync
