#pragma once
// The session's answers to what the commands' first stage asks: the
// logging switch of the explorer's menu, the recent-items list, the item
// identities and the open-wrapper collection.
#include <string>

#include "addin/commandbars/recent_items.h"
#include "addin/commands/first_stage.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/logging_switches.h"
#include "addin/stores/folder_conversion.h"

namespace qv::session {

class SessionFirstStage final : public commands::FirstStageSession {
 public:
  SessionFirstStage(modQVL::LoggingSwitches& logging, runtime::ItemFolderAliases& aliases,
                    modQVL::RecentItems& recent, runtime::ItemIdentity& identity,
                    stores::FolderConversion& conversion, runtime::OpenItems& openItems)
      : logging_(logging), aliases_(aliases), recent_(recent), identity_(identity), conversion_(conversion),
        openItems_(openItems) {}
  void ToggleLogging(Variant& control) override { logging_.DefineLoggingMode(control, true, false); }
  // The favourites synchronisation is not part of the session yet: none runs.
  bool Syncing() override { return false; }
  std::string FolderAliasOfItem(const Variant& item) override { return aliases_.GetFolderAliasByItem(item); }
  void AddItemToRecentList(const std::string& alias, const Variant& item) override {
    recent_.AddItemToRecentList(alias, item);
  }
  std::string SearchKey(const Variant& item) override { return identity_.SearchKey(item); }
  std::string SafeEntryID(const Variant& object) override { return conversion_.SafeEntryID(object); }
  Variant LiveWrapperOf(const Variant& item) override {
    bool entryIdOnly = false;
    return openItems_.WrapperOf(item, entryIdOnly);
  }

 private:
  modQVL::LoggingSwitches& logging_;
  runtime::ItemFolderAliases& aliases_;
  modQVL::RecentItems& recent_;
  runtime::ItemIdentity& identity_;
  stores::FolderConversion& conversion_;
  runtime::OpenItems& openItems_;
};

}  // namespace qv::session
