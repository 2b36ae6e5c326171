#pragma once
// The session's answers to what the item wrappers' shared Write, Send and
// Close handlers, the journal's user stamp, the contact recipients and the
// contact links of new items ask (addin/inspectors): ClientObject's members
// of the links, the folder set's history folder and the folder model's
// aliases (the form controls' events are addin/controls' own). The message
// pump is the association code's (association_services.h).
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/inspectors/contact_recipients.h"
#include "addin/inspectors/new_item_contact_links.h"
#include "addin/inspectors/send_event_handler.h"
#include "addin/inspectors/user_name_stamp.h"
#include "addin/inspectors/write_event_handler.h"
#include "addin/links/field_attributes.h"
#include "addin/links/user_links.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/qv_folders_neighbours.h"

namespace qv::session {

// The user links as the common handlers ask them: LinkRecipients, LinkUsers
// and the current user's name.
class ClientObjectItemServices : public inspectors::RecipientLinking, public inspectors::CurrentUserNames {
 public:
  ClientObjectItemServices(links::UsersLinker& users, inspectors::CurrentUserNames& userNames)
      : users_(users), userNames_(userNames) {}
  void LinkRecipients(const Variant& wrapper) override { users_.LinkRecipients(wrapper); }
  void LinkUsers(const Variant& wrapper, bool force) override { users_.LinkUsers(wrapper, force); }
  std::string CurrentUserName() override { return userNames_.CurrentUserName(); }

 private:
  links::UsersLinker& users_;
  inspectors::CurrentUserNames& userNames_;
};

// The history's folder as the session folder object's view of the folder
// set gives it.
class SessionHistoryFolders : public inspectors::HistoryFolders {
 public:
  explicit SessionHistoryFolders(QvFolderSet& folders) : folders_(folders) {}
  bool HasFolderClass(const std::string& alias) override { return folders_.HasFolderClass(alias); }
  Variant ClassFolder(const std::string& alias) override { return folders_.ClassFolder(alias); }
  std::string SystemFolderAlias(const std::string& key) override { return folders_.SystemFolderAlias(key); }

 private:
  QvFolderSet& folders_;
};

}  // namespace qv::session
