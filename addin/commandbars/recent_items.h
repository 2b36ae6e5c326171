#pragma once
// The recent-items list: the contacts, opportunities and accounts the user
// opened last, offered again by the "Recent" combo boxes of the explorers'
// toolbar and of the item windows' links bar. One session recordset, kept
// in memory while the session runs and stored as XML (the recordset's own
// XML persistence) in a hidden message of the user's "Quorvel Personal"
// folder whose subject is the EntryID of the folder set's root folder, so
// that each folder set keeps its own list.
//
// The recordset's fields, in order: "EntryID" (adVarChar 512, the row's
// key), "DisplayName" (adVarChar 512) and "LastModified" (adDate). Nothing
// is listed before the list is loaded or made (SetupRecentRS).
#include <cstdint>
#include <memory>
#include <string>

#include "addin/links/entry_ids.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::ado {
class Recordset;
}

namespace qv::modQVL {

// What the list asks of the session about items and folders.
class RecentItemsSources {
 public:
  virtual ~RecentItemsSources() = default;
  // The system parameter "Recent Items": the list's capacity; 0 or less
  // does not trim the list.
  virtual std::int32_t Capacity() = 0;
  // The folder set's company folder alias ("Companies", else "Accounts").
  virtual std::string AccountsAlias() = 0;
  // The DefaultField of the folder class of that alias; empty without one.
  virtual std::string DisplayField(const std::string& alias) = 0;
  // FormFieldValue(item, field, True) as text.
  virtual std::string FieldText(const Variant& item, const std::string& field) = 0;
  // The subject (PR_SUBJECT) of the item's CDO message.
  virtual std::string MessageSubject(const Variant& item) = 0;
  // GetAliasByFolder.
  virtual std::string AliasOfFolder(const Variant& folder) = 0;
  // The alias the system folder aliases hold for "Users".
  virtual std::string UsersAlias() = 0;
  // The time a row is added or refreshed at.
  virtual Date Now() = 0;
};

// The hidden message of the personal folder that stores the list of the
// folder set in use.
class RecentItemsStorage {
 public:
  virtual ~RecentItemsStorage() = default;
  struct Stored {
    bool message = false;  // a hidden message of the root's subject exists
    bool hasList = false;  // ... and has the property "RecentFiles"
    std::string xml;
  };
  // Whether a folder class is registered under "Quorvel Personal".
  virtual bool PersonalFolderKnown() = 0;
  virtual Stored ReadStoredList() = 0;
  // Writes the text into the message's "RecentFiles", making the hidden
  // message ("IPM.Quorvel.RecentFiles") when there is none; raises when it
  // cannot.
  virtual void StoreList(const std::string& xml) = 0;
};

struct RecentItemsNeighbours {
  RecentItemsSources& sources;
  RecentItemsStorage& storage;
  // SafeEntryID of an item added to the list.
  links::EntryIds& entryIds;
  // A listed item found again by its EntryID (in the root folder's store).
  runtime::ItemLookup& lookup;
  // The client's explorers, whose "Recent" combo boxes are refilled.
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  ExecutionLog& tracer;
};

class RecentItems {
 public:
  explicit RecentItems(const RecentItemsNeighbours& neighbours);
  ~RecentItems();
  RecentItems(const RecentItems&) = delete;
  RecentItems& operator=(const RecentItems&) = delete;

  // A new, empty list sorted "LastModified Desc".
  void SetupRecentRS();
  // Lists an item of the accounts alias, "Contacts" or "Opportunities"
  // (exactly, case included) while a list exists: a full list first loses
  // its oldest row (also when the item is listed already); a new row takes
  // the item's Subject (of an unsaved item without one, its message's
  // subject; an empty one, the display field's value), a listed one is
  // refreshed with the folder class's display field (else "Subject")
  // without any "*"; either way it becomes the newest. The explorers' "Recent" combo boxes are refilled, keeping their
  // text. Failing steps are passed over; nothing is stored here.
  void AddItemToRecentList(const std::string& alias, const Variant& item);
  // Appends to a command-bar combo box, or a form's combo or list box, one
  // entry per element: of a recordset its rows' DisplayName from the first
  // row (a row without one is passed over); of a Collection of EntryIDs the company name of an accounts item
  // (alias empty or the accounts alias), the full name of a contact (alias
  // empty or "Contacts") or of a user. Other lists get nothing; the list is
  // never cleared. An error is shown ("FillList - ...").
  void FillList(const Variant& list, const Variant& source, const std::string& alias);
  // The first listed item, in the list's order, whose Subject or name
  // (company name of an accounts item, else full name; without "*" too) is
  // the text; Nothing when none. Items that cannot be opened are passed
  // over; any other error is shown ("GetItemFromRecent - ...") and answers
  // Nothing.
  Variant GetItemFromRecent(const std::string& text);
  // Stores the list under the root in use; any failure ends it silently.
  void SaveRecentFiles();
  // Reads the root's stored list: without a "Quorvel Personal" class the
  // list stays as it is; without a stored message, or with text that is no
  // list, a new empty list; a message without the list keeps the list
  // loaded before (a new one when there is none). Sorted "DisplayName".
  void LoadRecentFiles();

  // The session's recordset (Nothing before a list exists), as the toolbar
  // fills its combo box from it.
  Variant RecentRecordset() const;
  std::shared_ptr<ado::Recordset> List() const { return rs_; }

 private:
  void RefillExplorerCombos();
  // The value of the folder class's display field (else "Subject"), without
  // "*".
  std::string DisplayedName(const std::string& alias, const Variant& item);

  RecentItemsNeighbours n_;
  std::shared_ptr<ado::Recordset> rs_;
};

}  // namespace qv::modQVL
