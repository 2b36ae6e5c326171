#pragma once
// The session's side of the recent-items list (addin/commandbars/
// recent_items.h): what it reads of items and folders, the hidden message
// of "Quorvel Personal" it is stored in, and the session's callers of it -
// the item windows' close (clsInspector), the start-up, the folder-set
// switch and the personal folder's setup (RootLists, RecentItemsList).
#include <string>

#include "addin/commandbars/recent_items.h"
#include "addin/folders/folder_model.h"
#include "addin/mail/address_cache_files.h"
#include "addin/inspectors/inspector_wrapper_neighbours.h"
#include "addin/links/entry_ids.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/hub_neighbours.h"
#include "addin/shell/shell_session.h"
#include "addin/stores/message_search.h"
#include "addin/stores/personal_store.h"
#include "addin/stores/session_root.h"

namespace qv::session {

struct RecentItemsSessionParts {
  const parameters::LoadedParameters& loaded;
  folders::FolderModel& model;
  runtime::ItemFields& fields;
  links::EntryIds& entryIds;
  runtime::ItemLookup& lookup;
  stores::MessageSearch& search;
  stores::SessionRoot& root;
  const runtime::SessionObjects& objects;
  modQVL::ExecutionLog& tracer;
};

class SessionRecentItemsSources : public modQVL::RecentItemsSources {
 public:
  explicit SessionRecentItemsSources(const RecentItemsSessionParts& parts) : p_(parts) {}
  std::int32_t Capacity() override;
  std::string AccountsAlias() override;
  std::string DisplayField(const std::string& alias) override;
  std::string FieldText(const Variant& item, const std::string& field) override;
  std::string MessageSubject(const Variant& item) override;
  std::string AliasOfFolder(const Variant& folder) override { return p_.model.GetAliasByFolder(folder); }
  std::string UsersAlias() override;
  Date Now() override;

 private:
  RecentItemsSessionParts p_;
};

// The hidden message of the personal folder whose subject is the EntryID
// of the root folder in use.
class SessionRecentItemsStorage : public modQVL::RecentItemsStorage {
 public:
  explicit SessionRecentItemsStorage(const RecentItemsSessionParts& parts) : p_(parts) {}
  bool PersonalFolderKnown() override;
  Stored ReadStoredList() override;
  void StoreList(const std::string& xml) override;

 private:
  Variant PersonalFolder();
  std::string RootEntryID();
  Variant FindMessage(const Variant& folder, const std::string& rootId);

  RecentItemsSessionParts p_;
};

// The address cache's hidden message of the personal folder: found as the
// recent-items list's is (the subject is the EntryID of the root folder in
// use), so one message may carry both.
class SessionAddressCacheStorage : public mail::AddressCacheStorage {
 public:
  explicit SessionAddressCacheStorage(const RecentItemsSessionParts& parts) : p_(parts) {}
  bool PersonalFolderKnown() override;
  Stored ReadStoredCache() override;
  void StoreCache(const std::string& xml) override;

 private:
  RecentItemsSessionParts p_;
};

// The list as the session's parts reach it.
class SessionRecentItems {
 public:
  explicit SessionRecentItems(const RecentItemsSessionParts& parts, runtime::MessageBoxes& boxes)
      : sources(parts),
        storage(parts),
        list({sources, storage, parts.entryIds, parts.lookup, parts.objects, boxes, parts.tracer}) {}
  SessionRecentItemsSources sources;
  SessionRecentItemsStorage storage;
  modQVL::RecentItems list;
};

// AddItemToRecentList, as the item windows' close calls it.
class SessionInspectorRecentItems : public inspectors::RecentItems {
 public:
  explicit SessionInspectorRecentItems(modQVL::RecentItems& list) : list_(list) {}
  void AddItemToRecentList(const std::string& folderAlias, const Variant& item) override {
    list_.AddItemToRecentList(folderAlias, item);
  }

 private:
  modQVL::RecentItems& list_;
};

// The lists kept per root folder: the recent-items list, and after it the
// address cache. The "Recent" combo box refilled is that of the first
// explorer wrapper (its clsCommandBarComboBox tagged "Recent").
class SessionRootLists : public RootLists, public stores::RecentItemsList {
 public:
  SessionRootLists(modQVL::RecentItems& list, mail::AddressCacheFiles& cache, shell::ShellSession& shell)
      : list_(list), cache_(cache), shell_(shell) {}
  void LoadRootLists() override {
    list_.LoadRecentFiles();
    cache_.LoadCacheFiles();
  }
  void SaveRootLists() override {
    list_.SaveRecentFiles();
    cache_.SaveCacheFiles();
  }
  void StartEmptyRecentList() override { list_.SetupRecentRS(); }
  void RefillRecentCombo() override;
  void SaveRecentFiles() override { list_.SaveRecentFiles(); }

 private:
  modQVL::RecentItems& list_;
  mail::AddressCacheFiles& cache_;
  shell::ShellSession& shell_;
};

}  // namespace qv::session
