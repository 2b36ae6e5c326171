#pragma once
// The session's answers to what "Remove Item" and "Remove Link" of an item
// window's tab page ask: the tab page, its folder and the item selected on
// it (from the open commands' session answers and the button wrapper's
// services), the links' records and rebuild, the item's CDO message and the
// folder rights of the current user.
#include <string>

#include "addin/commands/tab_page_delete.h"
#include "addin/commands/wrapper_services.h"
#include "addin/folders/folder_rights.h"
#include "addin/inspectors/property_change_handler.h"
#include "addin/links/item_conversions.h"
#include "addin/links/link_records.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/session/open_link_services.h"

namespace qv::session {

struct TabPageDeleteParts {
  SessionOpenLinks& openLinks;
  commands::ButtonWrapperServices& wrapperServices;
  runtime::ItemFolderAliases& itemAliases;
  links::LinkRecords& linkRecords;
  links::ItemConversions& conversions;
  inspectors::PropertyChangeHandler& propertyChange;
  folders::FolderRights& rights;
};

class SessionTabPageDelete final : public commands::TabPageDeleteServices {
 public:
  explicit SessionTabPageDelete(const TabPageDeleteParts& parts) : p_(parts) {}

  Variant TabPages(const Variant& owner) override { return p_.openLinks.TabPages(owner); }
  Variant SelectedItem(const Variant& buttonWrapper, const Variant& owner) override {
    return p_.wrapperServices.GetAssociatedItemFromViewControl(buttonWrapper, owner, false);
  }
  Variant PageFolder(const Variant& pages) override;
  std::string AliasByFolder(const Variant& folder) override { return p_.openLinks.AliasByFolder(folder); }
  std::string FolderAliasByItem(const Variant& item) override { return p_.itemAliases.GetFolderAliasByItem(item); }
  Variant FolderClassByItem(const Variant& item) override { return p_.openLinks.FolderClassByItem(item); }
  Variant FolderByAlias(const std::string& alias, const std::string& second) override {
    return p_.openLinks.FolderByAlias(alias, second);
  }
  std::string SafeEntryID(const Variant& item) override { return p_.openLinks.SafeEntryID(item); }
  std::string FieldText(const Variant& item, const std::string& name) override {
    return p_.openLinks.FieldText(item, name);
  }
  std::string SearchKey(const Variant& item) override { return p_.openLinks.SearchKey(item); }
  Variant ItemBySearchKey(const Variant& folder, const std::string& key) override;
  void DoEvents(const Variant& caller) override { p_.openLinks.DoEvents(caller); }
  links::LinkUpdate RemoveLinkByID(const Variant& item, const std::string& entryId) override {
    return p_.linkRecords.RemoveLinkByID(item, entryId);
  }
  void ClearPrimaryKey(const Variant& item, const std::string& alias, const Variant& parent) override {
    p_.wrapperServices.ClearPrimaryKey(item, alias, parent);
  }
  void UpdateQvLinks(const Variant& item) override { p_.openLinks.UpdateQvLinks(item); }
  void LinksChanged(const Variant& owner) override {
    p_.propertyChange.CommonPropertyChangeEventHandler("Links", owner, Variant::Nothing());
  }
  Variant MessageOf(const Variant& item) override { return p_.conversions.GetMAPIMessageFromItem(item); }
  bool MayDelete(const Variant& item) override;

 private:
  TabPageDeleteParts p_;
};

}  // namespace qv::session
