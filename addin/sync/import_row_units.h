#pragma once
// The saves of several rows of an import in one unit of work on the store
// (platform/mapi/unit_of_work.h): one commit, one sync of the store's log,
// and each page the rows share (the folder's newest rows, the index pages of
// their keys, an item several rows change) written once for the lot
// instead of once a row. A save that fails is undone alone (the save's own
// unit joins this one), and the unit is committed however the rows end - a
// failure, a cancel, an error that ends the step - so the store keeps every
// save that went through, as it would with a commit a row.
#include <cstddef>
#include <memory>

#include "platform/automation/variant.h"
#include "platform/mapi/unit_of_work.h"

namespace qv::sync {

class ImportRowUnits {
 public:
  // Rows one unit holds: enough that a commit's fixed cost is shared,
  // few enough that the store's write lock is held for a moment only.
  static constexpr std::size_t kRowsPerUnit = 16;

  explicit ImportRowUnits(std::size_t rowsPerUnit = kRowsPerUnit) : rowsPerUnit_(rowsPerUnit) {}
  // Commits what is open.
  ~ImportRowUnits() { Commit(); }
  ImportRowUnits(const ImportRowUnits&) = delete;
  ImportRowUnits& operator=(const ImportRowUnits&) = delete;

  // Before a row's writes: opens a unit on the store of the item (or
  // folder) when none is open. Anything that is no client item or folder
  // opens none, and the row's saves commit on their own.
  void Begin(const Variant& itemOrFolder);
  // After a row: the unit is committed once it holds its rows.
  void RowDone();
  // Ends the open unit, committed. A caller that asks the person something
  // commits first: no unit stays open around a question.
  void Commit();

 private:
  std::size_t rowsPerUnit_;
  std::size_t rows_ = 0;
  std::unique_ptr<mapi::UnitOfWork> unit_;
};

}  // namespace qv::sync
