#pragma once
// What the folder language check and the language chooser reach through the
// session: the root marker of the folder set (found by the global
// ClientObject among the hidden messages of clsGeneral's root folder, its
// fields read by item field access), and the Outlook Bar group and the first
// explorer window's toolbar (built by the ClientObject and the explorer
// wrappers of the shell's explorer list). Members those objects do not have
// yet raise, and the check and the chooser pass over what raises.
#include "addin/commandbars/outlook_bar.h"
#include "addin/parameters/folder_language_neighbours.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/session_objects.h"
#include "addin/shell/shell_session.h"
#include "addin/session/wiring/port.h"
#include "addin/stores/message_search.h"

namespace qv::session {

class SessionRootMarker : public parameters::RootMarkerSource {
 public:
  SessionRootMarker(runtime::SessionObjects& objects, runtime::ItemFields& fields, stores::MessageSearch& search)
      : objects_(objects), fields_(fields), search_(search) {}
  // ClientObject.FindMessageByKeyField with PR_SUBJECT "IPM.Note.Quorvel"
  // among the hidden messages of the root folder, as a CDO message.
  Variant FindRootMarker() override;
  // MAPIFieldValue.
  Variant FieldOf(const Variant& message, const std::string& name) override;
  // clsGeneral.QuorvelFolder.Name.
  std::string RootFolderName() override;

 private:
  runtime::SessionObjects& objects_;
  runtime::ItemFields& fields_;
  stores::MessageSearch& search_;
};

class SessionLanguageBars : public parameters::LanguageBars {
 public:
  SessionLanguageBars(shell::ShellSession& shell, wiring::Port<modCommandBar::OutlookBar>& outlookBar)
      : shell_(shell), outlookBar_(outlookBar) {}
  // ClientObject.SetupQuorvelBar(root name, Nothing, Nothing, remove).
  void SetupOutlookBar(const std::string& rootFolderName, bool remove) override;
  // ExplorerList(1).SetupQuorvelCommandBar, when the list holds a window.
  bool RebuildFirstExplorerBars() override;

 private:
  shell::ShellSession& shell_;
  wiring::Port<modCommandBar::OutlookBar>& outlookBar_;
};

}  // namespace qv::session
