#pragma once
// WriteKeyFields: the keys of its parent item copied into a linked item -
// the parent's search key and name where the item's folder lies below the
// parent's, and the primary-item keys ("qvPrimary" + S + "EntryID" and
// "SearchKey", "qv" + S, S the singular of the parent's folder alias), with
// the associating fields of the item's folder class. Nothing is saved.
#include <optional>
#include <string>
#include <vector>

#include "addin/inspectors/associated_field_copying.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/links/entry_ids.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::links {

// What the key fields ask of the store session.
class KeyFieldFolders {
 public:
  virtual ~KeyFieldFolders() = default;
  // GetFolderMessageClass: the message class of the folder's default form.
  virtual std::string GetFolderMessageClass(const Variant& folder) = 0;
};

struct KeyFieldNeighbours {
  KeyFieldFolders& folders;
  // The clsFolder of the item's alias (its associating fields).
  inspectors::FolderClassesByAlias& folderClasses;
  // ClientObject.GetAliasByFolder and GetFolderAliasByItem.
  runtime::FolderAliases& aliases;
  runtime::ItemFolderAliases& itemAliases;
  EntryIds& entryIds;
  // ClientObject.WriteAssociatingFields.
  inspectors::AssociationFieldWriters& writers;
  runtime::ItemFields& fields;
  runtime::ItemIdentity& identity;
  // Where Singular reports a failure.
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class KeyFields {
 public:
  explicit KeyFields(const KeyFieldNeighbours& neighbours) : n_(neighbours) {}

  // WriteKeyFields(item, parent), traced as "modQuorvel" / "WriteKeyFields".
  // Where the alias of the parent's folder equals the alias of the folder
  // above the item's folder (two empty aliases too), an empty
  // "qvParentSearchKey" / "qvParentFullName" the item has takes the parent's
  // search key / FullName. Then, the parent's folder having an alias P:
  // - an item of a system folder (its folder has an alias I) has
  //   "qvPrimary" + S + "EntryID" and "SearchKey" overwritten where it has
  //   them, takes the associating fields of I's class (when it lists any),
  //   and an empty "qv" + S takes the parent's FullName, else CompanyName;
  // - an item of another folder whose default form is a mail
  //   ("IPM.Note*") has "qvPrimary" + S + "EntryID" overwritten where it has
  //   it, and "qvPrimary" + S + "SearchKey" written in every case.
  // Each step that fails is passed over.
  void WriteKeyFields(const Variant& item, const Variant& parent);

  // While a run of links into one item lasts (the runs may nest), what
  // WriteKeyFields learns of that item's folder - the folder, its alias,
  // the alias of the folder above it and whether its form is a mail - is
  // read once and kept: the item stays where it is while it is linked. The
  // end of the outermost run lets go of it.
  //
  // A mail folder's item takes the primary keys of every parent linked into
  // it, each over the last one's, so that it ends with the last parent's:
  // within a run each key is written at its first link and, when a later
  // link named another parent, once more at the run's end with the last
  // parent's - what the item holds after the run is what every link writing
  // its own would have left. Nothing reads or saves the item's keys while
  // the run lasts. A link into another item, or the run's end, writes what
  // is held for the item before.
  void BeginRun();
  void EndRun();

 private:
  bool HasField(const Variant& item, const std::string& name);
  bool IsEmptyField(const Variant& item, const std::string& name);

  // A mail folder's primary key held in a run: the parent whose value the
  // item holds (Nothing when its write did not happen) and the parent the
  // latest link named.
  struct HeldKey {
    std::string field;
    bool entryId = false;
    Variant written;
    Variant last;
  };
  // What is known of one item's folder; each fact read on first use.
  struct FolderFacts {
    Variant item;
    Variant folder;
    std::optional<std::string> aboveAlias;
    std::optional<std::string> alias;
    std::optional<bool> mailFolder;
    std::vector<HeldKey> held;
    // The primary fields of the last parent's alias: a run links its item
    // to one contact after another, all of one folder.
    std::string fieldsAlias;
    std::string entryIdField;
    std::string searchKeyField;
    std::string singular;
  };
  FolderFacts& FactsOf(const Variant& item, FolderFacts& single);
  // The item's mail key of that field, written now unless a run holds it.
  void WriteMailKey(FolderFacts& facts, const std::string& field, bool entryId, const Variant& parent);
  // Writes the key as one link would: the EntryID only where the item has
  // the field. Answers whether the write went through.
  bool WriteMailKeyNow(const Variant& item, const std::string& field, bool entryId, const Variant& parent);
  // The keys a run held for its item, written with their last parents.
  void WriteHeldKeys(FolderFacts& facts);

  KeyFieldNeighbours n_;
  int runs_ = 0;
  std::optional<FolderFacts> kept_;
};

}  // namespace qv::links
