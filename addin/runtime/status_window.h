#pragma once
// The status window as the runtime services see it. The window itself
// (frmStatus, with its progress bar and Cancel button) belongs to the dialogs,
// which stand above the runtime; the add-in's session hands it to whoever
// shows progress or must keep it out of the way of a box.
#include <string>

namespace qv::runtime {

class StatusWindow {
 public:
  virtual ~StatusWindow() = default;
  // Whether the window is loaded (its load sets the flag, its unload clears it).
  virtual bool Loaded() = 0;
  virtual void Hide() = 0;
  // Shows the window modeless, loading it first when needed.
  virtual void ShowModeless() = 0;
  // Puts the text, as given, into the status line; loads the window when it
  // is not loaded, but neither shows nor repaints it.
  virtual void SetStatusLine(const std::string& text) = 0;
  // The window's caption, as given.
  virtual void SetCaption(const std::string& text) = 0;
  // The progress bar's Max and Value.
  virtual void SetProgress(int value, int max) = 0;
  // Unloads the window.
  virtual void Unload() = 0;
};

}  // namespace qv::runtime
