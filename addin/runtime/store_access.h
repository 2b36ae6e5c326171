#pragma once
// What item field access needs of the store session (addin/stores): the
// program-wide MAPIUtils and the CDO message of a mail-client item. The
// store session implements it; a test hands in its own.
#include <string>

#include "platform/automation/variant.h"

namespace qv::runtime {

class StoreAccess {
 public:
  virtual ~StoreAccess() = default;
  // The program-wide safe-item MAPIUtils, bound to the CDO session; Nothing
  // before the store session logs on.
  virtual Variant MAPIUtils() = 0;
  // The CDO message of a mail-client item. An empty store ID is first set
  // to the store of the item's parent folder (the caller's variable receives
  // it). Nothing when the item is Nothing or the message cannot be opened;
  // may raise when the item cannot be looked at.
  virtual Variant CdoMessageOf(const Variant& item, std::string& storeId) = 0;
};

}  // namespace qv::runtime
