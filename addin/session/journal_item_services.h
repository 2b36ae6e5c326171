#pragma once
// The session's answers to what the journal entry's road asks
// (items::JournalItemNeighbours): the user links, the link-field rebuild, item field access and the prefix,
// the folder model's default field and aliases, the command bars'
// FormInDesignMode, "Journal Subject Default as Name" as loaded, and the
// desktop's foreground window and keyboard.
#include <cstdint>
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/items/journal_item_behaviour.h"
#include "addin/links/link_list_rebuild.h"
#include "addin/links/user_links.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/session_objects.h"
#include "addin/links/parent_default_fields.h"

namespace qv::session {

struct JournalItemSessionParts {
  links::UsersLinker& users;
  links::LinkListRebuild& linkFields;
  runtime::ItemFields& fields;
  runtime::FieldPrefix& prefix;
  // ClientObject.GetDefaultFieldValue.
  links::DisplayValues& displayValues;
  runtime::FolderAliases& aliases;
  const parameters::LoadedParameters& loaded;
  const runtime::SessionObjects& objects;
};

class SessionJournalItems : public items::JournalItemNeighbours {
 public:
  explicit SessionJournalItems(const JournalItemSessionParts& parts) : p_(parts) {}
  void LinkUsers(const Variant& wrapper) override { p_.users.LinkUsers(wrapper, false); }
  void UpdateQvLinks(const Variant& wrapper) override { p_.linkFields.UpdateQvLinks(wrapper, true, false); }
  std::int32_t CountOfQVLinks(const Variant& item) override { return p_.fields.CountOfQVLinks(item); }
  std::string FieldText(const Variant& item, const std::string& name) override;
  std::string FieldPrefix() override { return p_.prefix.Prefix(); }
  std::string DefaultFieldValue(const Variant& item, const std::string& alias) override {
    return p_.displayValues.GetDefaultFieldValue(item, alias).Text();
  }
  std::string AliasOfItem(const Variant& item) override;
  // ClientObject.FormInDesignMode (the command bars').
  bool FormInDesignMode(const Variant& item) override;
  bool SubjectDefaultAsName() override { return p_.loaded.Flag("Journal Subject Default as Name"); }
  bool HasKeyboardFocus(const Variant& window) override;
  void SendKeys(const std::string& keys) override;

 private:
  JournalItemSessionParts p_;
};

}  // namespace qv::session
