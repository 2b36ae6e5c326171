#include "addin/commands/related_items.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "addin/commands/button_click.h"
#include "addin/runtime/addin_objects.h"
#include "platform/automation/collection.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/combobox.h"

namespace qv::commands {

namespace {

constexpr std::int32_t kRelatedDisplayNameTag = 0x3001001E;
// "Related " and the alias.
constexpr long kRelatedAliasStart = 9;

}  // namespace

std::string RelatedDisplayName(const Variant& message) {
  std::string name;
  Try([&] {
    name = GetMember(CallMember(GetMember(message, "Fields"), "Item", {Variant::Long(kRelatedDisplayNameTag)}), "Value")
               .ToString();
  });
  // Only contacts carry a display name of their own; an activity or a
  // mail is known by its subject.
  if (name.empty()) name = GetMember(message, "Subject").ToString();
  return name;
}

std::string RelatedItemsSession::DisplayName(const Variant& message) { return RelatedDisplayName(message); }

void RelatedItems::Run(DispatchClick& dispatch) {
  ButtonClick& click = dispatch.click;
  const Variant owner = click.Owner();
  const Variant listWrapper = ValueOr([&] { return n_.session.RelatedList(owner); }, Variant::Nothing());
  auto* list = runtime::AsAddinObject<runtime::WrapperFace>(listWrapper);
  if (!list) return;
  const Variant combo = ValueOr([&] { return list->ClassItem(); }, Variant::Nothing());
  // The bar's own combo box is reached through its type: its Clear and the
  // fifty AddItem of a click cost more by name than the list itself. Any
  // other control is asked by name.
  auto* comboBox = combo.HoldsObject() ? dynamic_cast<office::CommandBarComboBox*>(combo.AsObject().get()) : nullptr;
  Try([&] {
    if (comboBox) {
      comboBox->Clear();
    } else {
      CallMember(combo, "Clear");
    }
  });
  auto entries = Collection::Create();
  Try([&] { n_.session.SetListEntries(listWrapper, Variant(std::static_pointer_cast<Object>(entries))); });
  // Only the system's own list wrappers keep entries.
  const bool keepsEntries = vb::Like(vb::LCase(listWrapper.AsObject()->TypeName()), "cls*");
  std::vector<std::string> names;

  const std::string alias = vb::Mid(click.Tag(), kRelatedAliasStart);
  const Variant item = runtime::WrapperClassItem(owner);
  const Variant links = ValueOr([&] { return GetMember(item, "Links"); }, Variant::Nothing());
  const std::int32_t count = ValueOr([&] { return GetMember(links, "Count").ToLong(); }, 0);
  if (count <= 0) return;

  Try([&] {
    n_.status.SetCaption(n_.translator.Translate("Quorvel"));
    n_.status.SetStatusLine(n_.translator.Translate("Searching for Related " + alias + "..."));
    n_.status.ShowModeless();
  });
  Try([&] { n_.session.DoEvents(); });

  // The messages each link's search found, with the StoreID its entries
  // carry, in the order found.
  struct Found {
    std::vector<Variant> messages;
    std::string storeId;
  };
  std::vector<Found> searches;
  // Five searches and every message they hand back read the store hundreds
  // of times: one read transaction for all of it, not a lock a statement.
  const std::shared_ptr<void> reads = ValueOr([&] { return n_.session.HoldReads(item); }, std::shared_ptr<void>());
  // The links' keys are gathered first and searched together, so that the
  // folder searched is found and resolved once for all of them.
  std::optional<RelatedFolder> folder;
  bool folderAsked = false;
  std::vector<std::pair<std::string, Variant>> keys;
  // The links are taken in one go where the collection hands them out so
  // (For Each): its Item by index read the item's stored link lists again
  // for every link. Any other collection is asked link by link.
  std::vector<Variant> each;
  if (!Try([&] { each = Target(links).Enumerate(); }) || each.size() != static_cast<std::size_t>(count)) each.clear();
  for (std::int32_t i = 1; i <= count; ++i) {
    Try([&] {
      const Variant link =
          each.empty() ? CallMember(links, "Item", {Variant::Long(i)}) : each[static_cast<std::size_t>(i - 1)];
      const Variant target = GetMember(link, "Item");
      const std::string key = n_.session.SearchKey(target);
      if (key.empty()) return;
      const std::string targetAlias = n_.session.FolderAliasByItem(target);
      // Users are linked to nearly everything: following them lists the folder.
      if (targetAlias.empty() || targetAlias == "Users") return;
      if (!folderAsked) {
        folder = n_.session.FolderClass(alias);
        folderAsked = true;
      }
      if (!folder) return;
      keys.emplace_back(key, target);
    });
  }
  if (folder && !keys.empty()) {
    std::vector<Variant> found;
    Try([&] { found = n_.session.FindRelatedItemsOfKeys(keys, folder->alias); });
    for (const Variant& messages : found) {
      Try([&] {
        if (!messages.HoldsObject()) return;
        searches.push_back({Target(messages).Enumerate(), folder->storeId});
      });
    }
  }

  // The folders of all the messages found are asked once each, not once a
  // message or once a search.
  std::size_t total = 0;
  for (const Found& found : searches) total += found.messages.size();
  std::vector<Variant> all;
  all.reserve(total);
  names.reserve(total);
  for (const Found& found : searches) all.insert(all.end(), found.messages.begin(), found.messages.end());
  entries->Reserve(total);
  std::vector<std::string> aliases;
  Try([&] { aliases = n_.session.FolderAliasesByItems(all); });
  std::size_t at = 0;
  for (const Found& found : searches) {
    for (const Variant& message : found.messages) {
      const std::size_t m = at++;
      Try([&] {
        if (m >= aliases.size() || aliases[m] != alias) return;
        if (!keepsEntries) return;
        RelatedItemsSession::ListedMessage named = n_.session.Listed(message);
        std::string entry;
        entry.reserve(named.name.size() + named.id.size() + found.storeId.size() + 2);
        entry.append(named.name).append(1, ';').append(named.id).append(1, ';').append(found.storeId);
        // The same item reached through a second link is listed once: the
        // collection's own Add refuses its entry (in any case) before its
        // name is taken, and the text moves in as the entry's key.
        Variant value(entry);
        entries->Add(std::move(value), std::move(entry));
        names.push_back(std::move(named.name));
      });
    }
  }

  // Each name folded once, not at every comparison; the names' places are
  // sorted rather than the texts, which the sort would move about.
  std::vector<std::string> folded;
  folded.reserve(names.size());
  for (const std::string& name : names) folded.push_back(vb::LCase(name));
  std::vector<std::size_t> order(names.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return folded[a] < folded[b]; });
  for (const std::size_t i : order) {
    Try([&] {
      if (comboBox) {
        comboBox->AddItem(std::move(names[i]));
      } else {
        CallMember(combo, "AddItem", {Variant(std::move(names[i]))});
      }
    });
  }
  Try([&] { n_.status.Unload(); });
}

}  // namespace qv::commands
