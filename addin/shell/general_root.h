#pragma once
// The session's root folder as the store session reads and sets it
// (stores::SessionRoot): the QuorvelFolder of the session state object
// clsGeneral among the session's objects, its one owner. Before clsGeneral
// is made and after it is released the root reads as Nothing and cannot be
// set.
#include "addin/runtime/session_objects.h"
#include "addin/stores/session_root.h"
#include "platform/automation/variant.h"

namespace qv::shell {

class GeneralRoot : public stores::SessionRoot {
 public:
  explicit GeneralRoot(const runtime::SessionObjects& objects) : objects_(objects) {}
  // Nothing without clsGeneral.
  Variant QuorvelFolder() override;
  // Raises 91 without clsGeneral, 13 for anything but a folder or Nothing.
  void SetQuorvelFolder(const Variant& folder) override;

 private:
  const runtime::SessionObjects& objects_;
};

}  // namespace qv::shell
