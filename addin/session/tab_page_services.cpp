#include "addin/session/tab_page_services.h"

#include "addin/controls/form_control_lookup.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/not_built.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::session {

Variant SessionTabPageNeighbours::FolderByAlias(const std::string& alias) {
  return p_.folderModel.Directory().GetFolderByAlias(alias);
}

void SessionTabPageNeighbours::SetFolderPath(const std::string& alias, const std::string& path) {
  const folders::FolderClassPtr found = p_.folderModel.FolderClassByKey(alias);
  if (!found) Raise(err::InvalidCall, "colFolders", StandardDescription(err::InvalidCall));
  found->SetFolderPath(path);
}

std::optional<std::string> SessionTabPageNeighbours::OpenItemAlias(const Variant& item) {
  bool entryIdOnly = false;
  const Variant wrapper = p_.openItems.WrapperOf(item, entryIdOnly);
  if (!wrapper.HoldsObject()) return std::nullopt;
  return runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).Alias();
}

Variant SessionTabPageNeighbours::ControlByType(const Variant& controls, const std::string& type) {
  return controls::GetControlByType(controls, type);
}

Variant SessionTabPageNeighbours::DefaultFolder(const std::string& name) {
  return p_.folderModel.Directory().GetDefaultFolder(name);
}

void SessionTabPageNeighbours::LoadViewControl(const Variant& item, const Variant& control, const std::string& alias) {
  std::string given = alias;
  p_.views.LoadViewControl(item, control, given);
}

void SessionTabPageNeighbours::FillViewsCombo(const Variant& combo, const Variant& folder, const std::string& view,
                                              const Variant& viewControl) {
  Variant used = folder;
  std::string shown = view;
  p_.viewsCombo.FillViewsCombo(combo, used, shown, viewControl);
}

std::string SessionTabPageNeighbours::FolderClassProperty(const std::string& alias, const std::string& property) {
  return p_.folderModel.ByFolder().GetFolderClassProperty(Variant(alias), property).ToString();
}

std::string SessionTabPageNeighbours::FieldChangesAlias() {
  return p_.loaded.SystemFolderAliases.Contains("Field Changes") ? p_.loaded.SystemFolderAliases.Alias("Field Changes")
                                                                  : std::string();
}

void SessionTabPageNeighbours::Pump() { modQVL::DoEvents(p_.tracer); }

}  // namespace qv::session
