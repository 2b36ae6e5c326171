#pragma once
// What the inspector wrapper (clsInspector) reaches: the session state
// object's records of the active item window and of where the user works,
// the folder model's aliases, the client's contact name parsing, the
// recent-items list, the open-wrapper collection with the close of an item,
// the public copies of personal appointments and tasks, and the e-mail link
// of a new contact. The session builds one and gives it to every item
// wrapper that makes a clsInspector.
#include <memory>
#include <string>

#include "addin/inspectors/item_close.h"
#include "addin/inspectors/new_contact_mail_link.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/collection.h"

namespace qv::inspectors {

// clsGeneral.ActivateFromFolder: True while the user last worked in a
// folder view; the item windows lower it.
class FolderViewFlag {
 public:
  virtual ~FolderViewFlag() = default;
  virtual void SetActivateFromFolder(bool fromFolder) = 0;
};

// SetNameParserStyle: "Companies" makes the client parse contact names as
// companies; any other alias, the empty one included, restores the user's
// own setting.
class ContactNameParser {
 public:
  virtual ~ContactNameParser() = default;
  virtual void SetNameParserStyle(const std::string& folderAlias) = 0;
};

// AddItemToRecentList: the item joins the recent-items list under the alias.
class RecentItems {
 public:
  virtual ~RecentItems() = default;
  virtual void AddItemToRecentList(const std::string& folderAlias, const Variant& item) = 0;
};

// clsGeneral.CloseItem (ItemClose): the end of an item's wrapper.
class WrapperClosing {
 public:
  virtual ~WrapperClosing() = default;
  virtual void CloseItem(const Variant& item, Collection& open, bool keepInspectorOpen, bool removeForm) = 0;
};

// ItemClose as the inspector wrapper asks it.
class ItemCloseClosing : public WrapperClosing {
 public:
  explicit ItemCloseClosing(ItemClose& close) : close_(close) {}
  void CloseItem(const Variant& item, Collection& open, bool keepInspectorOpen, bool removeForm) override {
    close_.CloseItem(item, open, keepInspectorOpen, removeForm);
  }

 private:
  ItemClose& close_;
};

// ClientObject.SyncPublicCopy: creates or refreshes the public copy of a
// personal appointment or task.
class PublicCopySync {
 public:
  virtual ~PublicCopySync() = default;
  virtual void SyncPublicCopy(const Variant& item, bool doSync, bool checkJournalEntry) = 0;
};

struct InspectorWrapperNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application (its Inspectors).
  runtime::SessionObjects& objects;
  ActiveWindowRecord& activeWindow;
  FolderViewFlag& folderView;
  // ClientObject.GetAliasByFolder.
  runtime::FolderAliases& aliases;
  ContactNameParser& nameParser;
  RecentItems& recentItems;
  // The open-wrapper collection and the links' item identity it looks up by.
  InspectorSession& inspectors;
  runtime::ItemIdentity& identity;
  WrapperClosing& closing;
  PublicCopySync& publicCopies;
  mod2007::NewContactMailLink& mailLink;
  // Alive while the neighbours above are: a window's wrapper released after
  // them (its item wrapper outlived the session) leaves them alone.
  std::weak_ptr<const bool> alive;
};

}  // namespace qv::inspectors
