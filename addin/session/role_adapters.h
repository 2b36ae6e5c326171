#pragma once
// The session's one answer to each role several subsystems ask for, over the
// subsystem that serves it: linking one item into another (the links'
// contact linking and link records), a folder class by alias (the folder
// model) and an object's EntryID (the store session's conversions). Finding
// an item by its EntryID is the links' own ItemLookupService
// (links/item_lookup.h), translation the parameters' SessionTranslator and
// the key-field search the links' KeyFieldSearch. Every consumer is handed
// the same object; a new subsystem that needs one of these roles takes it as
// it is.
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/inspectors/item_linking.h"
#include "addin/links/contact_linking.h"
#include "addin/links/entry_ids.h"
#include "addin/links/link_records.h"
#include "addin/stores/folder_conversion.h"

namespace qv::session {

// AddLink and AddPrimaryLinks by the contact linking (what became of the
// link recordset is the linking's own business), LinkExistsByID by the link
// records.
class SessionItemLinking : public inspectors::ItemLinking {
 public:
  SessionItemLinking(links::ContactLinking& linking, links::LinkRecords& records)
      : linking_(linking), records_(records) {}
  void AddLink(const Variant& target, const Variant& source) override { linking_.AddLink(target, source); }
  void AddLinkNotLinked(const Variant& target, const Variant& source) override {
    linking_.AddLinkNotLinked(target, source);
  }
  void AddPrimaryLinks(const Variant& target, const Variant& source) override {
    linking_.AddPrimaryLinks(target, source);
  }
  bool LinkExistsByID(const Variant& item, const Variant& linked) override {
    return records_.LinkExistsByID(item, linked);
  }
  void BeginLinkRun() override { linking_.BeginRun(); }
  void EndLinkRun() override { linking_.EndRun(); }

 private:
  links::ContactLinking& linking_;
  links::LinkRecords& records_;
};

// The folder model's GetFolderClassByAlias, the class as its automation
// object (Nothing for none).
class SessionFolderClassesByAlias : public inspectors::FolderClassesByAlias {
 public:
  explicit SessionFolderClassesByAlias(folders::FolderModel& model) : model_(model) {}
  Variant FolderClassByAlias(const std::string& alias, const std::string& second = {}) override;

 private:
  folders::FolderModel& model_;
};

// The store session's SafeEntryID.
class SessionEntryIds : public links::EntryIds {
 public:
  explicit SessionEntryIds(stores::FolderConversion& conversion) : conversion_(conversion) {}
  std::string SafeEntryID(const Variant& object) override { return conversion_.SafeEntryID(object); }

 private:
  stores::FolderConversion& conversion_;
};

}  // namespace qv::session
