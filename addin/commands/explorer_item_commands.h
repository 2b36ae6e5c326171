#pragma once
// The explorer's commands that create items, import a database and link
// received mail on demand: "Import Data" (the database import with its
// table dialog), "_New Contact" and "_New Company" (an unsaved item of the
// set's folder, displayed) and "LinkMail" (each selected mail of a mail or
// post folder linked now and taken out of the mail timer's queue; a Cancel
// in the status window stops the round). Rows 41 to 44 of the chain, each
// leaving the chain; none changes CancelDefault.
#include <string>

#include "addin/commands/dispatcher.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::commands {

// What the four commands ask of the session.
class ExplorerItemSession {
 public:
  virtual ~ExplorerItemSession() = default;
  // ClientObject.ImportMDB with no database and no table lists.
  virtual void ImportDatabase() = 0;
  // ClientObject.GetFolderByAlias: Nothing when the set has no folder of
  // the alias.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  // The alias of the companies' folder: "Companies", or "Accounts" in a set
  // without one.
  virtual std::string AccountsAlias() = 0;
  // LinkIncomingMail(mail, link now, may be filed): whether the user pressed
  // Cancel while it was being linked.
  virtual bool LinkMailNow(const Variant& mail) = 0;
  // The mail taken out of the queue the mail timer works off (by its
  // EntryID; one that is not queued, or no queue, is passed over).
  virtual void ForgetQueuedMail(const Variant& mail) = 0;
};

class ExplorerItemCommands {
 public:
  ExplorerItemCommands(runtime::SessionObjects& objects, ExplorerItemSession& session)
      : objects_(objects), session_(session) {}
  ExplorerItemCommands(const ExplorerItemCommands&) = delete;
  ExplorerItemCommands& operator=(const ExplorerItemCommands&) = delete;

  void RegisterRows(GeneralDispatcher& dispatcher);

  void ImportData();
  // A new item of the alias's folder, displayed, not saved.
  void NewItemOf(const std::string& alias);
  void LinkMail();

 private:
  template <void (ExplorerItemCommands::*Body)()>
  class Row final : public ChainCommand {
   public:
    explicit Row(ExplorerItemCommands& owner) : owner_(owner) {}
    void Run(DispatchClick&) override { (owner_.*Body)(); }

   private:
    ExplorerItemCommands& owner_;
  };
  void NewContact() { NewItemOf("Contacts"); }
  void NewCompany();

  runtime::SessionObjects& objects_;
  ExplorerItemSession& session_;
  Row<&ExplorerItemCommands::ImportData> importData_{*this};
  Row<&ExplorerItemCommands::NewContact> newContact_{*this};
  Row<&ExplorerItemCommands::NewCompany> newCompany_{*this};
  Row<&ExplorerItemCommands::LinkMail> linkMail_{*this};
};

}  // namespace qv::commands
