#pragma once
// What the long store operations need of the status window beyond
// runtime::StatusWindow: its Cancel button and the cancel flag the button
// sets, and the caption and status line another operation put there (so
// they can be given back). The dialogs implement it over their module
// state; a test hands in its own.
#include <string>

namespace qv::stores {

class StatusCancel {
 public:
  virtual ~StatusCancel() = default;
  // The session's cancel flag (set by the window's Cancel button).
  virtual bool CancelRequested() = 0;
  virtual void ClearCancel() = 0;
  // Shows the window's Cancel button (once).
  virtual void ShowCancel() = 0;
  // The window's caption and status line as they stand.
  virtual std::string Caption() = 0;
  virtual std::string StatusLine() = 0;
};

}  // namespace qv::stores
