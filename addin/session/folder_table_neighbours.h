#pragma once
// What the folder-definition table and the loading of the folder set reach
// through the session: item field access for the tables' properties (and
// the client item of a CDO message through the NameSpace), and what the
// start-up knows of this workstation for the rights check of the shared
// folder definition cache.
#include "addin/folders/folder_cache_rights.h"
#include "addin/folders/folder_definition_store.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/store_classification.h"

namespace qv::session {

class SessionDefinitionFields : public folders::DefinitionMessageFields {
 public:
  SessionDefinitionFields(runtime::SessionObjects& objects, runtime::ItemFields& fields)
      : objects_(objects), fields_(fields) {}
  Variant MAPIFieldValue(const Variant& message, const std::string& name) override;
  bool MAPIFieldExists(const Variant& message, const std::string& name) override;
  // NameSpace.GetItemFromID(message's ID, its StoreID).
  Variant MapiMessage2OutlookItem(const Variant& message) override;
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) override;
  Variant FormFieldValue(const Variant& item, const std::string& name) override;

 private:
  runtime::SessionObjects& objects_;
  runtime::ItemFields& fields_;
};

// The start-up does not note the folder property-page component yet, so
// no workstation counts as an administrator's; a root in a personal
// folders file is told by the store classification of clsGeneral's root.
class SessionWorkstationNotes : public folders::WorkstationNotes {
 public:
  SessionWorkstationNotes(runtime::SessionObjects& objects, stores::StoreClassification& classes)
      : objects_(objects), classes_(classes) {}
  bool PropertyPageFound() override { return false; }
  bool RootInPersonalFile() override;

 private:
  runtime::SessionObjects& objects_;
  stores::StoreClassification& classes_;
};

}  // namespace qv::session
