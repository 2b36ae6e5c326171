/*
 * Puts the session's services behind the interfaces that the button commands are written against,
 * so that a command needs no knowledge of which service answers. Most methods forward in one line
 * and fix the arguments a command has no say in. The classes keep references and own none of the
 * services, which must therefore outlive them. SessionCommandClient has to exist before the
 * built-in, tag and folder classes, because their parts refer to it and their pump calls go
 * through it.
 */
#pragma once
// The session's answers to what the commands ask: the first stage (the
// logging switch of the explorer's menu, the recent-items list, the item
// identities and the open-wrapper collection), the item-window built-in
// buttons and the explorer's new-item commands.
#include <cstdint>
#include <optional>
#include <string>

#include "addin/commandbars/recent_items.h"
#include "addin/commands/command_bar_button.h"
#include "addin/commands/first_stage.h"
#include "addin/commands/item_window_builtins.h"
#include "addin/commands/new_item_commands.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/folder_rights.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/mail/recipient_entry.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/status_window.h"
#include "addin/stores/folder_alias.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_folders.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/logging_switches.h"
#include "addin/stores/folder_conversion.h"

namespace qv::session {

// Joins separate services for the first stage of a command and keeps no state of its own. Two
// different services give the item identities: SearchKey comes from the item identity, SafeEntryID
// from the folder conversion.
class SessionFirstStage final : public commands::FirstStageSession {
 public:
  SessionFirstStage(modQVL::LoggingSwitches& logging, runtime::ItemFolderAliases& aliases,
                    modQVL::RecentItems& recent, runtime::ItemIdentity& identity,
                    stores::FolderConversion& conversion, runtime::OpenItems& openItems)
      : logging_(logging), aliases_(aliases), recent_(recent), identity_(identity), conversion_(conversion),
        openItems_(openItems) {}
  // The control is passed on as a modifiable reference, so the logging switch works on the
  // caller's own Variant and not on a copy. Both flags are fixed here.
  void ToggleLogging(Variant& control) override { logging_.DefineLoggingMode(control, true, false); }
  // The favourites synchronisation is not part of the session yet: none runs.
  bool Syncing() override { return false; }
  std::string FolderAliasOfItem(const Variant& item) override { return aliases_.GetFolderAliasByItem(item); }
  void AddItemToRecentList(const std::string& alias, const Variant& item) override {
    recent_.AddItemToRecentList(alias, item);
  }
  std::string SearchKey(const Variant& item) override { return identity_.SearchKey(item); }
  std::string SafeEntryID(const Variant& object) override { return conversion_.SafeEntryID(object); }
  // The flag starts as false for each call and is not read afterwards, so the caller learns the
  // wrapper and nothing about how it was matched.
  Variant LiveWrapperOf(const Variant& item) override {
    bool entryIdOnly = false;
    return openItems_.WrapperOf(item, entryIdOnly);
  }

 private:
  modQVL::LoggingSwitches& logging_;
  runtime::ItemFolderAliases& aliases_;
  modQVL::RecentItems& recent_;
  runtime::ItemIdentity& identity_;
  stores::FolderConversion& conversion_;
  runtime::OpenItems& openItems_;
};

// The client's default folders and the message pump, which several of the
// commands' answers share.
class SessionCommandClient {
 public:
  // Only binds references and calls nothing on the client. Application is read when DefaultFolder
  // runs, so it has to be set by then, not at construction.
  SessionCommandClient(modQVL::ExecutionLog& tracer, runtime::SessionObjects& objects, runtime::StatusWindow& status)
      : tracer_(tracer), objects_(objects), status_(status) {}
  // The Variant is whatever the client returns for that folder number; no folder is kept between
  // calls.
  Variant DefaultFolder(std::int32_t which);
  // The pump is given the tracer, the session objects and the status window, so callers need none
  // of these themselves.
  void DoEvents();
  // Gives access to the live session objects, not a snapshot. SessionFolderNewItem reads
  // Application and CDO through it and so sees a later change of either.
  runtime::SessionObjects& Objects() { return objects_; }

 private:
  // Needed for DoEvents alone, as is the status window below; DefaultFolder uses just the session
  // objects.
  modQVL::ExecutionLog& tracer_;
  runtime::SessionObjects& objects_;
  runtime::StatusWindow& status_;
};

// The members are references, so whoever fills the struct must supply every one; leaving one out
// does not compile. With a positional list the order below counts.
struct BuiltInButtonsParts {
  SessionCommandClient& client;
  folders::FolderModel& model;
  const parameters::LoadedParameters& loaded;
  stores::FolderConversion& conversion;
  inspectors::OpenWrapperRegistry& wrappers;
  runtime::OpenItems& openItems;
  runtime::ItemLookup& lookup;
  modQVL::RecentItems& recent;
};

// Answers the built-in buttons of item windows from the parts it was given. Folders come by two
// routes: FolderByAlias asks the product's folder directory, DefaultFolder asks the mail client by
// number.
class SessionBuiltInButtons final : public commands::BuiltInButtonsSession {
 public:
  explicit SessionBuiltInButtons(const BuiltInButtonsParts& parts) : p_(parts) {}
  Variant FolderByAlias(const std::string& alias) override { return p_.model.Directory().GetFolderByAlias(alias); }
  // Looked up at each call in the loaded parameters, which are held by reference, so a changed
  // value takes effect without making this object again.
  bool ForceSaveOnSaveAndClose() override { return p_.loaded.Flag("Force Save on Save and Close"); }
  std::string SafeEntryID(const Variant& object) override { return p_.conversion.SafeEntryID(object); }
  Variant DefaultFolder(std::int32_t which) override { return p_.client.DefaultFolder(which); }
  void ClearItemChanged(const Variant& item) override { p_.wrappers.ClearItemChanged(item); }
  // Asks the same kind of open-items collection as the first stage does, again dropping the flag
  // after the call.
  Variant LiveWrapperOf(const Variant& item) override {
    bool entryIdOnly = false;
    return p_.openItems.WrapperOf(item, entryIdOnly);
  }
  // Takes the store's ID along with the entry's, and both are handed to the lookup unchanged.
  Variant ItemFromID(const std::string& entryId, const std::string& storeId) override {
    return p_.lookup.GetItemFromID(entryId, storeId);
  }
  void AddItemToRecentList(const std::string& alias, const Variant& item) override {
    p_.recent.AddItemToRecentList(alias, item);
  }
  // Goes through the shared client so that the pump gets the same tracer and status window as for
  // the other commands.
  void DoEvents() override { p_.client.DoEvents(); }

 private:
  // A copy of the struct, which copies references and not services. The struct passed to the
  // constructor may be a temporary; the services it names may not.
  BuiltInButtonsParts p_;
};

// Adds rights, identity and recipients to the client and model, because a tagged item is checked,
// made safe and given attendees through this one object.
struct TagNewItemParts {
  SessionCommandClient& client;
  folders::FolderModel& model;
  folders::FolderRights& rights;
  runtime::FolderAliases& aliases;
  runtime::ItemIdentity& identity;
  mail::RecipientEntry& recipients;
  inspectors::OpenWrapperRegistry& wrappers;
  // The wrappers' factory and services: the selection is linked through a
  // wrapper made for the call.
  commands::CommandBarButtons& buttons;
};

// Answers the commands that make a new item from a tag. ClassFolder returns an optional, so a
// command can tell an alias without a folder class from one that has a class; FolderByAlias
// returns a plain Variant and has no such separate answer.
class SessionTagNewItem final : public commands::TagNewItemSession {
 public:
  explicit SessionTagNewItem(const TagNewItemParts& parts) : p_(parts) {}
  std::optional<Variant> ClassFolder(const std::string& alias) override;
  // Takes the folder itself, not an alias, so the command must have resolved the folder
  // beforehand.
  bool MessageCanCreate(const Variant& folder) override { return p_.rights.MessageCanCreate(folder); }
  Variant FolderByAlias(const std::string& alias) override { return p_.model.Directory().GetFolderByAlias(alias); }
  Variant DefaultFolder(std::int32_t which) override { return p_.client.DefaultFolder(which); }
  void AddSelectionAsLinks(const Variant& item) override;
  bool HasSystemLinks(const Variant& item) override;
  std::string CurrentUserAddress() override;
  // The save flag goes in as false and its value after the call is dropped; the caller receives
  // the safe item alone.
  Variant SafeItem(const Variant& item) override {
    bool save = false;
    return p_.identity.SafeItem(item, save);
  }
  // The last argument is fixed as true, so a command cannot choose it through this interface.
  void AddAttendee(const Variant& item, const std::string& address) override {
    p_.recipients.AddAttendee(item, address, true);
  }
  void ClearItemChanged(const Variant& item) override { p_.wrappers.ClearItemChanged(item); }
  void DoEvents() override { p_.client.DoEvents(); }

 private:
  TagNewItemParts p_;
};

// Carries two sources of aliases: the alias service works from a folder object, the loaded
// parameters from a key.
struct FolderNewItemParts {
  SessionCommandClient& client;
  stores::StoreClassification& classes;
  stores::FolderHelpers& helpers;
  runtime::FolderAliases& aliases;
  const parameters::LoadedParameters& loaded;
  stores::StoreFolders& folders;
};

// Answers the explorer's new-item command, which starts from the folder on display.
// ActiveExplorerFolder gives that folder, and the store, message class, alias and synchronisation
// answers take a folder as their argument. SystemFolderAlias and Online need none: they read the
// parameters and the CDO session.
class SessionFolderNewItem final : public commands::FolderNewItemSession {
 public:
  explicit SessionFolderNewItem(const FolderNewItemParts& parts) : p_(parts) {}
  Variant ActiveExplorerFolder() override;
  bool IsPublicStore(const Variant& folder) override { return p_.classes.IsPublicStore(folder); }
  std::string FolderMessageClass(const Variant& folder) override { return p_.helpers.GetFolderMessageClass(folder); }
  std::string AliasByFolder(const Variant& folder) override { return p_.aliases.GetAliasByFolder(folder); }
  std::string SystemFolderAlias(const std::string& key) override;
  bool Online() override;
  bool IsFolderSynchronized(const Variant& folder) override { return p_.classes.IsFolderSynchronized(folder); }
  // Asks the cached member of the store folders, not the store folders object directly.
  Variant PublicFolder(const Variant& folder) override { return p_.folders.cached.GetPublicFolder(folder); }
  void DoEvents() override { p_.client.DoEvents(); }

 private:
  FolderNewItemParts p_;
};

}  // namespace qv::session
