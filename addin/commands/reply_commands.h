#pragma once
// The item window's own "Reply", "Reply All" and "Forward": they answer the
// item selected on the window's current tab page (a mail on a contact's
// E-Mail page), not the window's item. The response carries the answered
// item's links, so it stays linked to the same contacts, and the session's
// command control names the button, so that the routing of the new window
// does not take it for a reply to the mail of the active window.
#include <string>

#include "addin/commands/dispatcher.h"
#include "addin/runtime/session_objects.h"

namespace qv::commands {

// What the tab page's commands ask of the session about the window's form.
class TabPageCommandSession {
 public:
  virtual ~TabPageCommandSession() = default;
  // The item wrapper's tab-page control (its clsMultiPage), or Nothing.
  virtual Variant TabPages(const Variant& itemWrapper) = 0;
  // modQuorvel.GetControlByName(item wrapper, name); Nothing without one.
  virtual Variant ControlByName(const Variant& itemWrapper, const std::string& name) = 0;
  virtual void ClearItemChanged(const Variant& item) = 0;
  virtual void DoEvents() = 0;
};

// The view control of the window's current tab page: Nothing when the
// window has no tab pages or the page names no control of the form.
// `hasPages` tells the two apart.
Variant CurrentViewControl(TabPageCommandSession& session, const Variant& owner, bool& hasPages);

// Row 13 of the chain ("reply", "reply all", "forward"). The chain goes on
// after it, unless no item was selected.
class ReplyFromTabPage final : public ChainCommand {
 public:
  ReplyFromTabPage(runtime::SessionObjects& objects, TabPageCommandSession& session)
      : objects_(objects), session_(session) {}
  void Run(DispatchClick& dispatch) override;

 private:
  runtime::SessionObjects& objects_;
  TabPageCommandSession& session_;
};

}  // namespace qv::commands
