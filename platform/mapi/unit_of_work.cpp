#include "platform/mapi/unit_of_work.h"

#include "platform/automation/undo_on_throw.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/store.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {

UnitOfWork::UnitOfWork(const StorePtr& store) : store_(store) {
  if (!store_) Fail(err::INVALID_PARAMETER, "a unit of work needs a store");
  tx_ = std::make_unique<sql::Transaction>(store_->Db());
  undoMark_ = store_->OpenUnit();
}

UnitOfWork::~UnitOfWork() {
  if (done_) return;
  // The store first, then the objects: an undo reads nothing back.
  tx_.reset();
  store_->CloseUnit(undoMark_, false);
}

void UnitOfWork::Commit() {
  if (done_) return;
  {
    // A commit that fails is undone like a unit left without one.
    UndoOnThrow undo([this] {
      done_ = true;
      tx_.reset();
      store_->CloseUnit(undoMark_, false);
    });
    tx_->Commit();
  }
  done_ = true;
  tx_.reset();
  store_->CloseUnit(undoMark_, true);
}

}  // namespace qv::mapi
