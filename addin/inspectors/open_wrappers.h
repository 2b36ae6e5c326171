#pragma once
// The open-wrapper collection: the item wrapper of every item open in a
// window, keyed by the item's EntryID (by its search key while the item has
// never been stored), and the lookup of an item's wrapper.
// The session owns one InspectorSession and gives it to whoever asks.
#include <memory>

#include "addin/runtime/item_identity.h"
#include "addin/runtime/open_items.h"
#include "platform/automation/collection.h"

namespace qv::inspectors {

class InspectorSession {
 public:
  Collection& OpenWrappers() { return *openWrappers_; }

  // The live wrapper of the item: looked up by the item's EntryID and, unless
  // `entryIdOnly` is True, then under its search key as a key (a new item
  // keeps that entry after its first save) and last by its search key among
  // the open wrappers' items. An entry whose wrapper no longer answers
  // GetClassItem (or answers Nothing) is removed on the way. Nothing when the
  // item is not open in a wrapper. Search keys are read through the links'
  // item identity.
  Variant GetItemClassFromItem(const Variant& item, bool& entryIdOnly, runtime::ItemIdentity& identity);

  // Removes the entry that holds this very wrapper, whatever its key (the
  // EntryID, or the search key it was registered under while its item was
  // new); false when the wrapper is not registered.
  bool RemoveEntryOf(const Variant& wrapper);

 private:
  std::shared_ptr<Collection> openWrappers_ = Collection::Create();
};

// GetItemClassFromItem as the runtime asks it of the inspectors.
class OpenItemLookup : public runtime::OpenItems {
 public:
  OpenItemLookup(InspectorSession& session, runtime::ItemIdentity& identity)
      : session_(session), identity_(identity) {}
  Variant WrapperOf(const Variant& item, bool& entryIdOnly) override {
    return session_.GetItemClassFromItem(item, entryIdOnly, identity_);
  }

 private:
  InspectorSession& session_;
  runtime::ItemIdentity& identity_;
};

}  // namespace qv::inspectors
