#pragma once
// The links bar's "Relate&d Items" entries (Tags "Related " and a folder
// alias): the "Related" list of the window fills with the items of that
// folder that share a link with the window's item - for every entity the
// item is linked to, the folder's items linked to the same entity - each
// once, sorted by name. The list's wrapper keeps each entry's text as
// "DisplayName;EntryID;StoreID", in the order found, so that a choice finds
// its item again.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "addin/commands/dispatcher.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "platform/automation/try.h"

namespace qv::commands {

// The folder class of the chosen alias as the search needs it.
struct RelatedFolder {
  // The class's FolderAlias.
  std::string alias;
  // The StoreID of the class's folder, the third part of each entry.
  std::string storeId;
};

// What the related list asks of the session.
class RelatedItemsSession {
 public:
  virtual ~RelatedItemsSession() = default;
  // The window's "Related" list: the member of the owner's Controls with
  // that Tag, any type (a combo box wrapper); Nothing without one.
  virtual Variant RelatedList(const Variant& owner) = 0;
  // The list wrapper's entry texts (its Tag) replaced by the Collection.
  virtual void SetListEntries(const Variant& listWrapper, const Variant& entries) = 0;
  virtual std::string SearchKey(const Variant& item) = 0;
  // GetFolderAliasByItem, for client items and store messages alike.
  virtual std::string FolderAliasByItem(const Variant& item) = 0;
  // FolderAliasByItem of each item, in order.
  virtual std::vector<std::string> FolderAliasesByItems(const std::vector<Variant>& items) {
    std::vector<std::string> aliases;
    aliases.reserve(items.size());
    for (const Variant& item : items) aliases.push_back(FolderAliasByItem(item));
    return aliases;
  }
  // GetFolderClassByAlias(alias, "", no folder, MatchBoth): none without a
  // class.
  virtual std::optional<RelatedFolder> FolderClass(const std::string& alias) = 0;
  // FindRelatedItems(key, a Collection of that one alias, the parent item):
  // a Collection of store messages, or Nothing.
  virtual Variant FindRelatedItems(const std::string& searchKey, const std::string& alias, const Variant& parent) = 0;
  // FindRelatedItems of each (key, parent item) over the one alias, the
  // answers in order; a search that fails answers Nothing.
  virtual std::vector<Variant> FindRelatedItemsOfKeys(const std::vector<std::pair<std::string, Variant>>& searches,
                                                      const std::string& alias) {
    std::vector<Variant> found;
    found.reserve(searches.size());
    for (const auto& search : searches) {
      found.push_back(
          ValueOr([&] { return FindRelatedItems(search.first, alias, search.second); }, Variant::Nothing()));
    }
    return found;
  }
  virtual void DoEvents() = 0;
  // The name a found message is listed under (RelatedDisplayName).
  virtual std::string DisplayName(const Variant& message);
  // A found message's name (DisplayName) and its ID, the first two parts of
  // its entry, read in that order.
  struct ListedMessage {
    std::string name;
    std::string id;
  };
  virtual ListedMessage Listed(const Variant& message) {
    ListedMessage listed;
    listed.name = DisplayName(message);
    listed.id = GetMember(message, "ID").ToString();
    return listed;
  }
  // One read transaction for the stores the searches read, held while the
  // handle lives; null where there is none to hold.
  virtual std::shared_ptr<void> HoldReads(const Variant& item) {
    (void)item;
    return nullptr;
  }
};

struct RelatedItemsNeighbours {
  runtime::StatusWindow& status;
  runtime::Translator& translator;
  RelatedItemsSession& session;
};

// The name a related message is listed under: its display name
// (PR_DISPLAY_NAME), else its subject.
std::string RelatedDisplayName(const Variant& message);

// Row 16 of the chain. The chain goes on after it.
class RelatedItems final : public ChainCommand {
 public:
  explicit RelatedItems(const RelatedItemsNeighbours& neighbours) : n_(neighbours) {}
  void Run(DispatchClick& dispatch) override;

 private:
  RelatedItemsNeighbours n_;
};

}  // namespace qv::commands
