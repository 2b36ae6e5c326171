#include "addin/sync/import_row_units.h"

#include "platform/automation/try.h"
#include "platform/outlook/unit_of_work.h"

namespace qv::sync {

void ImportRowUnits::Begin(const Variant& itemOrFolder) {
  if (unit_ || rowsPerUnit_ <= 1) return;
  Try([&] { unit_ = outlook::UnitOfWorkFor(itemOrFolder); });
}

void ImportRowUnits::RowDone() {
  if (++rows_ >= rowsPerUnit_) Commit();
}

void ImportRowUnits::Commit() {
  rows_ = 0;
  if (!unit_) return;
  // A commit that fails undoes the unit's rows; the step goes on as it
  // would after a row whose saves failed.
  Try([&] { unit_->Commit(); });
  unit_.reset();
}

}  // namespace qv::sync
