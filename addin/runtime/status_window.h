#pragma once
// The status window as the runtime services see it. The window itself
// (frmStatus, with its progress bar and Cancel button) belongs to the dialogs,
// which stand above the runtime; they install their window here. Until they
// do, there is no status window: it is never loaded and a status line goes
// nowhere.
#include <string>

#include "platform/windows/service.h"

namespace qv::runtime {

class StatusWindow {
 public:
  virtual ~StatusWindow() = default;
  // Whether the window is loaded (its load sets the flag, its unload clears it).
  virtual bool Loaded() { return false; }
  virtual void Hide() {}
  // Shows the window modeless, loading it first when needed.
  virtual void ShowModeless() {}
  // Puts the text, as given, into the status line; loads the window when it
  // is not loaded, but neither shows nor repaints it.
  virtual void SetStatusLine(const std::string& text) {}
  // The window's caption, as given.
  virtual void SetCaption(const std::string& text) {}
  // The progress bar's Max and Value.
  virtual void SetProgress(int value, int max) {}
  // Unloads the window.
  virtual void Unload() {}
};

// The window in use (the dialogs install theirs with win::ScopedCurrent or
// win::Current<StatusWindow>::Install).
inline StatusWindow& CurrentStatusWindow() { return win::Current<StatusWindow>::Get(); }
using ScopedStatusWindow = win::ScopedCurrent<StatusWindow>;

}  // namespace qv::runtime
