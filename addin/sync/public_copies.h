#pragma once
// The public copies of personal appointments and tasks
// (ClientObject.SyncPublicCopy), as the item windows and the session's
// folder handlers ask them (inspectors::PublicCopySync). They are not built
// yet: the stand-in raises 91 saying so, which every caller passes over or
// reports as a copy that could not be refreshed. It goes when they land.
#include "addin/inspectors/inspector_wrapper_neighbours.h"

namespace qv::sync {

class PublicCopiesNotBuilt : public inspectors::PublicCopySync {
 public:
  void SyncPublicCopy(const Variant& item, bool doSync, bool checkJournalEntry) override;
};

}  // namespace qv::sync
