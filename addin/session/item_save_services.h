#pragma once
// The session's answers to what the common save handler asks - the write
// its retry repeats, an item's CDO message and a folder's default form,
// through the store session - and the save handler as the association code
// asks for it.
#include <string>

#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/common_save_handler.h"
#include "addin/items/item_event_handlers.h"
#include "addin/links/item_conversions.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_alias.h"

namespace qv::session {

// The loaded "System Folder Aliases" as the folder helpers ask them; a key
// the map lacks raises.
class SessionSystemFolderAliases : public stores::SystemFolderAliases {
 public:
  explicit SessionSystemFolderAliases(const parameters::LoadedParameters& loaded) : loaded_(loaded) {}
  std::string AliasOf(const std::string& key) override;

 private:
  const parameters::LoadedParameters& loaded_;
};

// The retry's write: the item wrappers' Write as the session's item events
// answer it, so that the retry does what a wrapper's own write does. The
// pending changes it is given are the wrapper's own, which the write reads
// itself.
class SessionSaveRetryWriter : public inspectors::SaveRetryWriter {
 public:
  explicit SessionSaveRetryWriter(items::ItemWriteEvents& writes) : writes_(writes) {}
  bool CommonWriteEventHandler(Variant& itemClass, const Variant&, Variant&, bool& raiseEvents) override {
    return writes_.CommonWriteEventHandler(itemClass, raiseEvents);
  }

 private:
  items::ItemWriteEvents& writes_;
};

class SessionSaveStores : public inspectors::SaveHandlerStores {
 public:
  SessionSaveStores(links::ItemConversions& conversions, stores::FolderHelpers& helpers)
      : conversions_(conversions), helpers_(helpers) {}
  Variant OutlookItem2MAPIMessage(const Variant& item, const std::string& storeId) override;
  std::string GetFolderMessageClass(const Variant& folder) override { return helpers_.GetFolderMessageClass(folder); }

 private:
  links::ItemConversions& conversions_;
  stores::FolderHelpers& helpers_;
};

// CommonSaveEventHandler as the association creation and helpers call it.
class SessionAssociationSave : public inspectors::SaveHandler {
 public:
  explicit SessionAssociationSave(inspectors::CommonSaveHandler& handler) : handler_(handler) {}
  bool CommonSaveEventHandler(const Variant& itemOrWrapper, bool& retry) override {
    return handler_.CommonSaveEventHandler(itemOrWrapper, retry);
  }

 private:
  inspectors::CommonSaveHandler& handler_;
};

}  // namespace qv::session
