#pragma once
// The session's answers to what the item windows' wrappers (clsInspector)
// and their helpers ask besides clsGeneral's active window and CloseItem
// (item_event_services.h): clsGeneral's ActivateFromFolder, the folder
// model's aliases, the contact name parsing in the registry, the public
// copies, the explorer list and the message pump. The recent-items list is
// the command bars' (recent_items_services.h).
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/inspectors/inspector_wrapper_neighbours.h"
#include "addin/inspectors/new_contact_mail_link.h"
#include "addin/session/common_handler_services.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/registry_settings.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/folder_item_neighbours.h"
#include "addin/shell/shell_session.h"

namespace qv::session {

// clsGeneral's ActivateFromFolder, on the session's clsGeneral; 91 while
// the session has none.
class SessionFolderViewFlag : public inspectors::FolderViewFlag {
 public:
  explicit SessionFolderViewFlag(const runtime::SessionObjects& objects) : objects_(objects) {}
  void SetActivateFromFolder(bool fromFolder) override;

 private:
  const runtime::SessionObjects& objects_;
};

// SetNameParserStyle over the registry module and the client's version.
class SessionContactNameParser : public inspectors::ContactNameParser {
 public:
  SessionContactNameParser(modRegistry::RegistryModule& registry, const runtime::SessionObjects& objects)
      : registry_(registry), objects_(objects) {}
  void SetNameParserStyle(const std::string& folderAlias) override {
    registry_.SetNameParserStyle(objects_.Application, folderAlias);
  }

 private:
  modRegistry::RegistryModule& registry_;
  const runtime::SessionObjects& objects_;
};

// The shell's explorer list.
class SessionExplorerWrappers : public mod2007::ExplorerWrappers {
 public:
  explicit SessionExplorerWrappers(shell::ShellSession& shell) : shell_(shell) {}
  Variant ExplorerList() override { return shell_.ExplorerList; }

 private:
  shell::ShellSession& shell_;
};

// modQVL.DoEvents, on nobody's behalf.
class SessionLinkMessagePump : public mod2007::LinkMessagePump {
 public:
  explicit SessionLinkMessagePump(modQVL::ExecutionLog& tracer) : tracer_(tracer) {}
  void DoEvents() override;

 private:
  modQVL::ExecutionLog& tracer_;
};

// The users of an e-mail linked to a contact made from it: the user links'
// LinkUsers (ForceLink False).
class SessionMailContactLinks : public mod2007::MailContactLinks {
 public:
  explicit SessionMailContactLinks(ClientObjectItemServices& clientObject) : clientObject_(clientObject) {}
  void LinkUsers(const Variant& mail) override { clientObject_.LinkUsers(mail, false); }

 private:
  ClientObjectItemServices& clientObject_;
};

}  // namespace qv::session
