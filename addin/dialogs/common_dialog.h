#pragma once
// gCommonDialog's printer side: the system's default printer, as the timers'
// deferred "reset printer" puts it back (runtime::DefaultPrinter).
#include <string>

#include "addin/runtime/deferred_action_neighbours.h"

namespace qv::dialogs {

class CommonDialog : public runtime::DefaultPrinter {
 public:
  // Sets the desktop's default printer; True when it now reads back as the
  // default.
  bool SetSystemDefaultPrinter(const std::string& printer) override;
};

}  // namespace qv::dialogs
