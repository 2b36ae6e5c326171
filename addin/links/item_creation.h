#pragma once
// ClientObject.CreateNewItem and MapiMessage2OutlookItem: a new item made in
// a folder of the folder set with that folder's own form, and the client
// item a CDO message stands for. Forms' scripts call them by name; the
// association code calls them here.
#include <memory>
#include <string>

#include "addin/parameters/client_object_members.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_alias.h"
#include "addin/stores/folder_set_view.h"
#include "platform/automation/variant.h"

namespace qv::links {

// What item creation asks of the folder model and the store session.
class CreationFolders {
 public:
  virtual ~CreationFolders() = default;
  // ClientObject.GetFolderByAlias: the client folder of the alias's folder
  // class; Nothing when the folder set has none.
  virtual Variant GetFolderByAlias(const std::string& alias) = 0;
  // The message class of the folder's default form; empty when none can be
  // read.
  virtual std::string GetFolderMessageClass(const Variant& folder) = 0;
};

// The folder set's lookup by alias and the store session's folder helpers.
class FolderSetCreationFolders : public CreationFolders {
 public:
  FolderSetCreationFolders(stores::FolderSet& folders, stores::FolderHelpers& helpers)
      : folders_(folders), helpers_(helpers) {}
  Variant GetFolderByAlias(const std::string& alias) override { return folders_.GetFolderByAlias(alias); }
  std::string GetFolderMessageClass(const Variant& folder) override { return helpers_.GetFolderMessageClass(folder); }

 private:
  stores::FolderSet& folders_;
  stores::FolderHelpers& helpers_;
};

struct ItemCreationNeighbours {
  CreationFolders& folders;
  // The client's NameSpace and clsGeneral's root folder (for the store of a
  // message that names none).
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class ItemCreation {
 public:
  explicit ItemCreation(ItemCreationNeighbours n) : n_(n) {}

  // A new, unsaved item in the folder of `folderAlias`, of the message class
  // of that folder's default form (the folder's default item kind when no
  // class can be read). With `display` the item is shown in its own window,
  // which owns it from then on, and the answer is Nothing. Nothing, without
  // a message, when the folder set has no folder for the alias. Any failure
  // on the way is shown in the standard form ("CreateNewItem - ...") and
  // the answer is what was made by then (the item, when only showing it
  // failed). Traced as "ClientObject" / "CreateNewItem".
  Variant CreateNewItem(const std::string& folderAlias, bool display);

  // The client item with the CDO message's ID in the message's store;
  // Nothing for Nothing, for anything that is no CDO message and when no
  // such item can be opened. Never raises and shows nothing. Traced as
  // "ClientObject" / "MapiMessage2OutlookItem".
  Variant MapiMessage2OutlookItem(const Variant& message);

 private:
  ItemCreationNeighbours n_;
};

inline constexpr const char* kItemCreationFamily = "links.creation";

// Adds CreateNewItem(sFolderAlias[, bDisplay]) and
// MapiMessage2OutlookItem(oItem) to the session's member table
// (RegisterMembers; the session makes one over its item creation). A member
// called after this object has gone raises 91.
class ClientItemCreation {
 public:
  explicit ClientItemCreation(ItemCreation& creation);
  ~ClientItemCreation();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientItemCreation(const ClientItemCreation&) = delete;
  ClientItemCreation& operator=(const ClientItemCreation&) = delete;

 private:
  // What the registered members reach; cleared when the session ends, for a
  // table handed out before.
  struct Link {
    ItemCreation* creation;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::links
