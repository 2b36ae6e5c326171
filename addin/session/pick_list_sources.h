#pragma once
// What the pick lists and the list controls ask of the subsystems below
// them, joined here where the subsystems meet: ClientObject's pick-list
// members reach the list loaders, which find a pick list the one way
// (PickListSources),
// and the list loaders reach the mail client, the folder model, the stores,
// the links and the item fields (controls::ListLoaderNeighbours).
#include "addin/controls/list_control_loader.h"
#include "addin/folders/folder_model.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/pick_lists.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/shell/shell_session.h"
#include "addin/stores/cached_folders.h"

namespace qv::session {

class SessionListNeighbours : public controls::ListLoaderNeighbours {
 public:
  SessionListNeighbours(modQVL::ExecutionLog& tracer, runtime::SessionObjects& objects,
                        parameters::LoadedParameters& loaded, folders::FolderModel& folders,
                        stores::CachedFolders& cached, modLanguage::LanguageSession& language,
                        runtime::ItemIdentity& identity, runtime::ItemFields& fields)
      : tracer_(tracer),
        objects_(objects),
        loaded_(loaded),
        folders_(folders),
        cached_(cached),
        language_(language),
        identity_(identity),
        fields_(fields) {}

  bool ExplorerShown() override;
  std::string PickListFolderAlias() override;
  Variant FolderByAlias(const std::string& alias) override { return folders_.GetFolderByAlias(alias); }
  Variant FolderToWorkIn(const Variant& folder) override { return cached_.ResolveFolder(folder); }
  std::string Language() override { return language_.CurrentLanguage(); }
  std::string SearchKey(const Variant& item) override { return identity_.SearchKey(item); }
  Variant FieldValue(const Variant& item, const std::string& name) override { return fields_.FormFieldValue(item, name); }
  void Pump() override;
  std::optional<runtime::FolderContentsMark> ContentsMark(const Variant& folder) override {
    return runtime::ClientFolderContentsMark(folder);
  }

 private:
  modQVL::ExecutionLog& tracer_;
  runtime::SessionObjects& objects_;
  parameters::LoadedParameters& loaded_;
  folders::FolderModel& folders_;
  stores::CachedFolders& cached_;
  modLanguage::LanguageSession& language_;
  runtime::ItemIdentity& identity_;
  runtime::ItemFields& fields_;
};

class SessionPickListSources : public parameters::PickListSources {
 public:
  SessionPickListSources(shell::ShellSession& shell, parameters::LoadedParameters& loaded,
                         controls::ListLoaders& lists)
      : shell_(shell), loaded_(loaded), lists_(lists) {}
  // The list loaders' own search, the name untranslated; Nothing while the
  // system folder aliases name no pick-list folder yet (a session that has
  // not loaded its parameters has no pick lists).
  Variant FindPickList(const std::string& pickList) override;
  void LoadFromFolder(Variant& control, const std::string& alias, const std::string& boundColumn, bool sorted,
                      const std::string& restrict, std::string& dataColumn) override;
  void LoadFromItem(Variant& control, const std::string& pickList, bool sorted, const std::string& restriction) override;
  std::string Prefix() override;

 private:
  shell::ShellSession& shell_;
  parameters::LoadedParameters& loaded_;
  controls::ListLoaders& lists_;
};

}  // namespace qv::session
