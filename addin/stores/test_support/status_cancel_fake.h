#pragma once
// The status window's cancel flag for tests: raised only when a test sets
// `cancel`; cleared as the window clears it.
#include <string>

#include "addin/stores/status_cancel.h"

namespace qv::stores::test {

class CancelFlagFake : public StatusCancel {
 public:
  bool cancel = false;
  bool CancelRequested() override { return cancel; }
  void ClearCancel() override { cancel = false; }
  void ShowCancel() override {}
  std::string Caption() override { return {}; }
  std::string StatusLine() override { return {}; }
};

}  // namespace qv::stores::test
