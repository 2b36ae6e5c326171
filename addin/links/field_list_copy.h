#pragma once
// The copying of a folder class's field lists between an item and the item
// it is associated with (ClientObject.WriteAssociatedFields and
// WriteAssociatingFields); a list switched on but left empty copies the
// common contact fields instead. Values stay in the items: nothing is saved.
#include <set>
#include <string>

#include "addin/inspectors/associated_field_copying.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/links/common_contact_fields.h"
#include "addin/links/field_list_entry.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/stores/store_neighbours.h"
#include "platform/automation/variant.h"

namespace qv::links {

struct FieldListCopyNeighbours {
  FieldListFolderClasses& classes;
  // The class of the item's alias: whether it joins two folders.
  inspectors::FolderClassesByAlias& folderClasses;
  // Values read with the MAPI fallback; a field that cannot be set by name
  // is written with WriteOutlookField (its user property).
  runtime::ItemFields& fields;
  // The safe items through which the common contact fields' guarded fields
  // are read and written.
  runtime::ItemIdentity& identity;
  // An e-mail address resolved as a recipient.
  stores::AddressBookAccess& addresses;
  // The standard error report: a list that cannot be read, a bad entry.
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

// Both copies follow one pattern. The list is switched on by the class's
// GetAssociatedFields (GetAssociatingFields); an empty list copies the
// common contact fields (all of them) from `associated` into `item`. Each
// entry applies when it has no alias, when its alias equals the item's alias
// exactly (the alias of the item's folder class), or, for "Association" and
// "Associations" in any letter case, when the item's alias names a class
// that joins two aliases. Values are read with the MAPI fallback; "empty" is
// no value or the empty text. A value is set by name, else - where the
// target has the user property - written as it.
//
// An entry that is no entry (it names no target, no source, or two
// different aliases) or cannot be read from the list is shown once in the
// standard form ("WriteAssociatingFields - <alias> AssociatingFields ...")
// for as long as this copying lives, and the next entries are copied.
// Any other failure of an entry passes that entry over; a failure outside
// the entries (the class, its list, the item's alias) is shown in the
// standard form and ends the call.
class FieldListCopy : public inspectors::AssociationFieldWriters {
 public:
  explicit FieldListCopy(const FieldListCopyNeighbours& neighbours);

  // A new `item` (never saved) takes each non-empty value of `associated`
  // into its empty field (a target "Email1DisplayName" that cannot be set by
  // name stays empty); otherwise - a saved item, or a new one whose field is
  // filled - the value (of the saved item, else of `associated`) goes into
  // `associated`'s empty field. The item's alias of an item without a folder
  // class is the class's own when it joins two aliases; otherwise such an
  // item takes nothing.
  void WriteAssociatedFields(const Variant& folderClass, const Variant& associated, const Variant& item) override;

  // Which side gives: a saved contact as `associated` (message class
  // "IPM.Contact*" with an EntryID) gives its values into `item`; any other
  // `associated` takes `item`'s values. An empty source value is written only
  // with `writeIfEmpty`. The taking side's field is written when it is
  // empty, when it is `item`'s field and reads as the number 0, or with
  // `overWrite`, which replaces a filled value - with `checkEntryId` only in
  // an item never saved, so that a saved item keeps what it holds and only
  // its empty (or zero) fields are filled; without `checkEntryId` saved
  // items are overwritten too (a changed associated item replacing the
  // values it gave before).
  void WriteAssociatingFields(const Variant& folderClass, const Variant& associated, const Variant& item,
                              bool writeIfEmpty, bool checkEntryId, bool overWrite) override;

  // The same copy with the direction given: `giver`'s values into `taker`
  // whichever of them is saved, the entries applying by the giver's alias
  // (an empty list: the common contact fields from giver to taker). The
  // property-change handling has a saved contact take the empty values of
  // the blank standing in for the associated item it lost.
  void GiveAssociatingFields(const Variant& folderClass, const Variant& giver, const Variant& taker,
                             bool writeIfEmpty, bool overWrite) override;

  void WriteCommonContactFields(const Variant& from, const Variant& to, bool businessOnly = false) {
    contactFields_.WriteCommonContactFields(from, to, businessOnly);
  }
  CommonContactFields& ContactFields() { return contactFields_; }

 private:
  bool EntryApplies(const FieldListEntry& entry, const std::string& itemAlias);
  // The associating entries of the class for `itemAlias`, `from` into
  // `into`; a filled target is kept unless `overwrites`, or `zeroReplaced`
  // and it reads as 0.
  void CopyAssociatingEntries(const Variant& folderClass, const std::string& itemAlias, const Variant& from,
                              const Variant& into, bool writeIfEmpty, bool overwrites, bool zeroReplaced);
  // The entry `index` of the list, or nothing (shown once) when it cannot be
  // used.
  bool ReadEntry(const runtime::FolderTextList& list, long index, FieldListKind kind, const std::string& procedure,
                 const std::string& where, FieldListEntry& entry);
  void ShowBadEntry(const std::string& procedure, const std::string& where, const std::string& text,
                    const std::string& problem);
  Variant ValueOf(const Variant& item, const std::string& field);
  bool SetByName(const Variant& item, const std::string& field, const Variant& value);

  FieldListCopyNeighbours n_;
  CommonContactFields contactFields_;
  // The bad entries shown already ("procedure\nwhere\ntext").
  std::set<std::string> shownEntries_;
};

}  // namespace qv::links
