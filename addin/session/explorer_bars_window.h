#pragma once
// What the explorer toolbar builder and the context-menu take-over need of
// the wrapper of one explorer window (clsExplorer), and of the command-bar
// builders and button wrappers they hand their controls to. The explorer
// wrapper implements the first; the session joins the builders; a test hands
// in fakes.
#include <cstdint>
#include <string>

#include "platform/automation/variant.h"

namespace qv::session {

// The explorer wrapper as the bar builders see it.
class ExplorerBarsWindow {
 public:
  virtual ~ExplorerBarsWindow() = default;
  // The mail client's Explorer the wrapper stands for (CommandBars,
  // CurrentFolder).
  virtual Variant GetExplorerObject() = 0;
  // True for the window that started the add-in's session.
  virtual bool IsDefault() = 0;
  // The wrapper itself, late-bound: what the control wrappers get as their
  // ParentItemClass, which puts them into the wrapper's Controls.
  virtual Variant Owner() = 0;
  // The Collection of control wrappers the wrapper keeps alive.
  virtual Variant Controls() = 0;
  // Replaces Controls by a new, empty Collection.
  virtual void ResetControls() = 0;
  // The toolbar-built flag.
  virtual void SetToolbarBuilt(bool built) = 0;
  // The toolbar's "Export to Quorvel" button and the main menu's publish
  // popup, which the wrapper's folder and selection handlers enable.
  virtual void SetExportButton(const Variant& control) = 0;
  virtual void SetPublishMenu(const Variant& control) = 0;
  // The built-in control that the wrapper's Activate handler took over in a
  // contact folder (Nothing while none is).
  virtual Variant HookedControl() = 0;
  virtual void SetHookedControl(const Variant& control) = 0;
  // Set once the context-menu take-over has run for the window.
  virtual bool ContextMenuDone() = 0;
  virtual void SetContextMenuDone(bool done) = 0;
};

// One control for AddCommandBarControl to make (its arguments after the
// parent class and before the parent's Controls).
struct CommandBarControlRequest {
  Variant bar = Variant::Nothing();  // the command bar or popup it goes on
  std::string caption{};
  std::string tag{};
  bool beginGroup = false;
  std::int32_t type = 1;   // msoControlButton
  std::int32_t style = 0;  // a button's style
  std::int32_t faceId = 0;
  std::string pictureFile{};  // a file of the program folder; "" for none
  std::string toolTip{};      // untranslated: the builder translates it
  std::string faceMessageClass{};
  std::int32_t width = 0;
  std::int32_t dropDownWidth = 0;
  std::int32_t position = 0;  // 0 appends
};

// The command-bar builders of the item-window command bars and the button
// wrapper of the command dispatcher, as the explorer's bars use them.
class ExplorerBarBuilders {
 public:
  virtual ~ExplorerBarBuilders() = default;
  // AddCommandBarControl: appends an enabled, visible, temporary control as
  // asked (tool tip translated, the picture file's picture as face when the
  // file exists), wraps it (a button wrapper for a button, a combo-box
  // wrapper for a combo box) with `parent` as ParentItemClass and adds the
  // wrapper to `controls`. The control, or Nothing when none was made.
  virtual Variant AddCommandBarControl(const Variant& parent, const Variant& controls,
                                       const CommandBarControlRequest& request) = 0;
  // A new button wrapper (clsCommandBarButton) bound to `control` (SetObject)
  // with `owner` as its ParentItemClass, which puts it into the owner's
  // Controls.
  virtual void WrapButton(const Variant& control, const Variant& owner) = 0;
  // SetFace: the face of the message class's items (the folder may be
  // Nothing). Failures are ignored.
  virtual void SetFace(const Variant& control, const std::string& messageClass, const Variant& folder) = 0;
  // SetupQuorvelBar: one button per configured Outlook Bar shortcut folder
  // on `popup`, wrapped with `parent`.
  virtual void SetupQuorvelBar(const std::string& group, const Variant& popup, const Variant& parent,
                               bool remove) = 0;
  // FillList: the list's entries from the source (the recent-items
  // recordset: each record's DisplayName, first to last).
  virtual void FillList(const Variant& list, const Variant& source, const std::string& alias) = 0;
};

}  // namespace qv::session
