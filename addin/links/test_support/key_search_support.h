#pragma once
// The key-field search as the session wires it, for tests: the session's
// neighbours with what chooses the way (store location, client version,
// mailbox store, language, explorer windows) and the hidden items open to
// change, and the folder sorting noted instead of run.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "addin/links/key_field_search.h"
#include "addin/links/key_search_session.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/open_items.h"
#include "addin/stores/folder_conversion.h"
#include "addin/stores/store_services.h"

namespace qv::links::test {

// Explorer windows as the test says; each sort noted as "<EntryID> <field>".
class KeySearchShellFake : public KeySearchShell {
 public:
  bool explorerWindows = true;
  std::vector<std::string> sorts;
  bool ExplorerWindowsFollowed() override { return explorerWindows; }
  void SortFolderBy(const Variant& folder, const std::string& field) override;
};

// The session's neighbours, each way-choosing answer replaceable.
class TunableKeySearchNeighbours : public SessionKeySearchNeighbours {
 public:
  using SessionKeySearchNeighbours::SessionKeySearchNeighbours;

  std::optional<std::string> location;
  std::optional<std::string> version;
  std::optional<std::string> language;
  std::optional<bool> mailbox;
  std::optional<bool> started;
  // Replaces the hidden items' read (to make it fail).
  std::function<Variant(const Variant&)> hiddenItems;
  // How often the store was asked whether it is a mailbox.
  int mailboxQuestions = 0;

  std::string StoreLocation() override { return location ? *location : SessionKeySearchNeighbours::StoreLocation(); }
  std::string OutlookVersion() override { return version ? *version : SessionKeySearchNeighbours::OutlookVersion(); }
  std::string InterfaceLanguage() override {
    return language ? *language : SessionKeySearchNeighbours::InterfaceLanguage();
  }
  bool SessionStarted() override { return started ? *started : SessionKeySearchNeighbours::SessionStarted(); }
  bool IsMailboxStore(const Variant& folder) override {
    ++mailboxQuestions;
    return mailbox ? *mailbox : SessionKeySearchNeighbours::IsMailboxStore(folder);
  }
  Variant HiddenItemsOf(const Variant& folder) override {
    return hiddenItems ? hiddenItems(folder) : SessionKeySearchNeighbours::HiddenItemsOf(folder);
  }
};

// No item is open in a window.
class NoOpenItems : public runtime::OpenItems {
 public:
  Variant WrapperOf(const Variant&, bool&) override { return Variant::Nothing(); }
};

class DefaultFieldPrefix : public runtime::FieldPrefix {
 public:
  std::string Prefix() override { return "qv"; }
};

// The search with everything it is made with, over a store session's
// context and classification (for tests that have no item field access of
// their own).
struct KeySearchParts {
  KeySearchParts(stores::StoreContext& context, stores::StoreClassification& classes,
                 modLanguage::LanguageSession& languageSession)
      : storeServices(context.objects),
        fields(storeServices, context.identity, openItems, prefix, context.boxes, context.tracer),
        conversion(context, classes),
        neighbours(context.objects, classes, conversion, fields, languageSession, shell, context.tracer),
        search(neighbours, context.cache, context.boxes, context.tracer) {}

  stores::StoreServices storeServices;
  NoOpenItems openItems;
  DefaultFieldPrefix prefix;
  runtime::ItemFields fields;
  stores::FolderConversion conversion;
  KeySearchShellFake shell;
  TunableKeySearchNeighbours neighbours;
  KeyFieldSearch search;
};

}  // namespace qv::links::test
