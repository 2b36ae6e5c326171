#pragma once
// The tab-page wrappers of the item windows (clsMultiPage) as the session
// makes them: the parameters and translation, the folder model and the
// user's folder rights, the open item wrappers, the store session's folder
// paths, sorting and value cache, the item identity, the view controls and
// the message pump.
#include <memory>
#include <optional>
#include <string>

#include "addin/commandbars/multipage_wrapper.h"
#include "addin/commandbars/tab_page_neighbours.h"
#include "addin/commandbars/combo_builders.h"
#include "addin/controls/view_controls.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/folder_rights.h"
#include "addin/links/entry_ids.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/translator.h"
#include "addin/stores/folder_conversions.h"
#include "addin/stores/sort_index.h"
#include "addin/stores/value_cache.h"

namespace qv::session {

struct TabPageSessionParts {
  const parameters::LoadedParameters& loaded;
  runtime::Translator& translator;
  runtime::FieldPrefix& prefix;
  folders::FolderModel& folderModel;
  inspectors::FolderClassesByAlias& folderClasses;
  folders::FolderRights& rights;
  runtime::OpenItems& openItems;
  stores::FolderConversions& folders;
  links::EntryIds& entryIds;
  stores::FolderSorting& sorting;
  stores::SessionValueCache& values;
  runtime::ItemIdentity& identity;
  controls::ViewControls& views;
  modQVL::ExecutionLog& tracer;
  // The command bars' Views combo box filler.
  modCommandBar::ViewsCombo& viewsCombo;
};

class SessionTabPageNeighbours : public modCommandBar::TabPageNeighbours, public modCommandBar::PageButtonSources {
 public:
  explicit SessionTabPageNeighbours(const TabPageSessionParts& parts) : p_(parts) {}

  bool Flag(const std::string& parameter) override { return p_.loaded.Flag(parameter); }
  std::string Prefix() override { return p_.prefix.Prefix(); }
  Variant FolderByAlias(const std::string& alias) override;
  // colFolders(alias): raises 5 for an alias the set has no class under.
  void SetFolderPath(const std::string& alias, const std::string& path) override;
  std::optional<std::string> OpenItemAlias(const Variant& item) override;
  Variant ControlByType(const Variant& controls, const std::string& type) override;
  Variant DefaultFolder(const std::string& name) override;
  std::string FolderPath(const Variant& folder) override { return p_.folders.GetFolderPath(folder); }
  Variant ResolveFolder(const Variant& folder) override { return p_.folders.ResolveFolder(folder); }
  void SortFolderBy(const Variant& folder, const std::string& field) override {
    p_.sorting.SortFolderBy(folder, Variant(field));
  }
  Variant CachedValue(const std::string& key, const Variant& fallback) override { return p_.values.Get(key, fallback); }
  void SetCachedValue(const std::string& key, const Variant& value) override { p_.values.Set(key, value); }
  std::string SearchKey(const Variant& item) override { return p_.identity.SearchKey(item); }
  void LoadViewControl(const Variant& item, const Variant& control, const std::string& alias) override;
  // The command bars' FillViewsCombo.
  void FillViewsCombo(const Variant& combo, const Variant& folder, const std::string& view,
                      const Variant& viewControl) override;
  // The per-page buttons' questions.
  std::string FolderClassProperty(const std::string& alias, const std::string& property) override;
  bool MessageCanCreate(const Variant& folder) override { return p_.rights.MessageCanCreate(folder); }
  bool MessageCanModify(const Variant& folder) override { return p_.rights.MessageCanModify(folder); }
  bool MessageCanDelete(const Variant& folder) override { return p_.rights.MessageCanDelete(folder); }
  std::string FieldChangesAlias() override;
  void Pump() override;

 private:
  TabPageSessionParts p_;
};

// The session's tab-page wrappers, made for control binding.
class SessionTabPages {
 public:
  SessionTabPages(const TabPageSessionParts& parts, const runtime::SessionObjects& objects,
                  runtime::SessionState& state, runtime::MessageBoxes& boxes)
      : neighbours_(parts),
        services_{neighbours_, parts.translator, parts.entryIds, parts.folderClasses, objects, state, parts.tracer,
                  boxes,          neighbours_} {}
  SessionTabPages(const SessionTabPages&) = delete;
  SessionTabPages& operator=(const SessionTabPages&) = delete;

  std::shared_ptr<modCommandBar::MultiPageWrapper> NewMultiPage() const {
    return modCommandBar::MultiPageWrapper::Create(services_);
  }
  const modCommandBar::TabPageServices& Services() const { return services_; }

 private:
  SessionTabPageNeighbours neighbours_;
  modCommandBar::TabPageServices services_;
};

}  // namespace qv::session
