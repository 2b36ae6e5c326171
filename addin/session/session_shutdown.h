#pragma once
// CloseQV, the session hub's shut-down: ends a running or half-built
// session while the mail client keeps running. Each step is the business of
// the part that built the object it drops; the shut-down only runs them in
// order and steps over any that fails, so an object that was never made
// just skips its step.
#include <cstddef>

namespace qv::outlook {
class Inspectors;
}

namespace qv::session {

// The steps of the shut-down as the session's parts answer them, in the
// order they run.
class ShutdownSteps {
 public:
  virtual ~ShutdownSteps() = default;
  // The execution log off (nothing of the shut-down is logged), the
  // tracer's entry step.
  virtual void StopLogging() = 0;
  // The client's contact name-parser setting as it was.
  virtual void RestoreNameParser() = 0;
  // The first "Quorvel" bar of the active explorer window deleted.
  virtual void RemoveProductBar() = 0;
  // Every open item wrapper dropped.
  virtual void DropOpenWrappers() = 0;
  // The CDO session logged off and released.
  virtual void LogOffCdo() = 0;
  // The translation table saved to its file.
  virtual void SaveTranslations() = 0;
  // clsLanguage, clsQvFolders and clsGeneral released.
  virtual void ReleaseSessionObjects() = 0;
  // Inbox and Explorers unhooked, the search window and ripple released.
  virtual void UnhookExplorerEvents() = 0;
  // colFolders, the tracer's collections, Inspectors unhooked, ClientObject,
  // the explorer list, clsExplorers and the namespace hook released.
  virtual void ReleaseGlobals() = 0;
  // The client's item windows, or null when there is no client session.
  virtual outlook::Inspectors* ItemWindows() = 0;
  // The utility object the CDO logon made released.
  virtual void ReleaseRedemption() = 0;
  // frmStatus unloaded when loaded.
  virtual void UnloadStatusWindow() = 0;
  // The session's NameSpace released.
  virtual void ReleaseNameSpace() = 0;
};

// Closes every item window the way the client closes one itself: a window
// with unsaved changes asks "Do you want to save changes?" (Yes saves, No
// discards, Cancel keeps that window open). Windows the user keeps stay
// open; an error while closing one ends the step. Returns how many windows
// are still open.
std::size_t CloseItemWindows(outlook::Inspectors& windows);

class SessionShutdown {
 public:
  explicit SessionShutdown(ShutdownSteps& steps) : steps_(steps) {}
  // Runs every step in order, each with its errors ignored; reports nothing.
  void CloseQV();

 private:
  ShutdownSteps& steps_;
};

}  // namespace qv::session
