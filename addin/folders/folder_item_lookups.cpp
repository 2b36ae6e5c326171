// The lookups that start from an item: the alias and the stored path of its
// folder, and a member of a folder class by name.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "addin/folders/folder_lookups.h"
#include "addin/folders/folder_model.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/cdo/message.h"
#include "platform/mapi/message.h"
#include "platform/mapi/source.h"
#include "platform/mapi/store.h"
#include "platform/sqlite/connection.h"

namespace qv::folders {

namespace {

constexpr const char* kItemLookupsModule = "ClientObject";

// One step of GetFolderAliasByItem, traced as a call of its own.
void ItemLookupsStep(modQVL::ExecutionLog& tracer, const char* step) {
  modQVL::TraceExecution(tracer, kItemLookupsModule, step, modQVL::kInitialize);
  modQVL::TraceExecution(tracer, kItemLookupsModule, step, modQVL::kTerminate);
}

}  // namespace

std::string FolderLookupsByFolder::GetFolderAliasByItem(const Variant& item) {
  FolderClassServices& services = model_.Services();
  modQVL::TraceScope trace(services.tracer, kItemLookupsModule, "GetFolderAliasByItem");
  if (!services.objects.ClientObject.HoldsObject()) return {};
  // While held, a client item's answer is its folder's: the item's Parent is
  // its message's folder row, whose alias the cache by folder ID keeps.
  std::optional<std::pair<const mapi::Store*, std::int64_t>> heldRow;
  mapi::MessagePtr stored;
  if (itemAliasHolds_ > 0 && item.HoldsObject() && std::string_view(TypeNameOf(item)).ends_with("Item")) {
    auto* source = dynamic_cast<mapi::MessageSource*>(item.AsObject().get());
    stored = source ? source->SourceMessage() : nullptr;
    if (stored && stored->ParentId() != 0 && !stored->IsEmbedded()) {
      heldRow.emplace(stored->GetStore().get(), stored->ParentId());
      auto held = heldByFolderRow_.find(*heldRow);
      if (held != heldByFolderRow_.end()) return held->second.alias;
    }
  }
  std::string alias = ValueOr(
      [&]() -> std::string {
        const std::string type = TypeNameOf(item);
        if (std::string_view(type).ends_with("Item")) {
          ItemLookupsStep(services.tracer, "GetFolderAliasByItem-1");
          return GetAliasByFolder(GetMember(item, "Parent"));
        }
        ItemLookupsStep(services.tracer, "GetFolderAliasByItem-2");
        if (FolderClassPtr cls = GetFolderClassByItem(item)) return cls->FolderAlias();
        ItemLookupsStep(services.tracer, "GetFolderAliasByItem-3");
        // A CDO message's folder is the one GetAliasByFolder finds for the
        // message itself.
        if (type == "Message") return GetAliasByFolder(item);
        return GetAliasByFolder(GetMember(item, "Parent"));
      },
      std::string());
  if (heldRow && !alias.empty()) heldByFolderRow_[*heldRow] = HeldFolderRowAlias{stored->GetStore(), alias};
  return alias;
}

std::vector<std::string> FolderLookupsByFolder::GetFolderAliasesByItems(const std::vector<Variant>& items) {
  std::vector<std::string> aliases;
  aliases.reserve(items.size());
  // By the message's FolderID: the answer of its folder, once that folder
  // was found to name an alias itself. An item whose folder names none may
  // take the alias of the window it is open in, so it is never shared.
  std::unordered_map<std::string, std::string> settled;
  // The same for stored messages, by their store and folder row as they
  // are held: nearly every message of a list lies in one folder, and its
  // key written out as text and hashed cost more than the answer.
  std::vector<std::pair<std::pair<const mapi::Store*, std::int64_t>, std::string>> settledRows;
  // What an earlier ask kept stands only under the same root folder, read
  // once for the whole list.
  std::optional<bool> keptStands;
  auto keptRootStands = [&] {
    if (!keptStands) {
      FolderClassServices& services = model_.Services();
      const std::string rootId =
          services.objects.ClientObject.HoldsObject() ? runtime::StoredEntryID(stores::QuorvelFolderOf(services.objects))
                                                      : std::string();
      if (rootId != keptRootId_) {
        keptByFolderRow_.clear();
        keptRootId_ = rootId;
      }
      keptStands = !rootId.empty();
    }
    return *keptStands;
  };
  for (const Variant& item : items) {
    std::string folderId;
    mapi::MessagePtr stored;
    if (TypeNameOf(item) == "Message") {
      // A stored message names its folder by the store and the folder's
      // row, which tell folders apart as their entry ids do: asking each
      // message's FolderID opened its folder and wrote the id as hex.
      // A CDO message, as every message a related list finds, is told by
      // its exact type; the cast across to its source searched the tree.
      mapi::MessageSource* source = cdo::AsMessage(item);
      if (source == nullptr) source = dynamic_cast<mapi::MessageSource*>(item.AsObject().get());
      stored = source ? source->SourceMessage() : nullptr;
      if (stored && stored->ParentId() != 0) {
        const std::pair<const mapi::Store*, std::int64_t> held{stored->GetStore().get(), stored->ParentId()};
        const auto known = std::find_if(settledRows.begin(), settledRows.end(),
                                        [&](const auto& settledRow) { return settledRow.first == held; });
        if (known != settledRows.end()) {
          aliases.push_back(known->second);
          continue;
        }
        folderId = std::to_string(reinterpret_cast<std::uintptr_t>(stored->GetStore().get()));
        folderId += '/';
        folderId += std::to_string(stored->ParentId());
      } else {
        stored = nullptr;
        Try([&] { folderId = GetMember(item, "FolderID").ToString(); });
      }
    }
    if (folderId.empty()) {
      aliases.push_back(GetFolderAliasByItem(item));
      continue;
    }
    auto known = settled.find(folderId);
    if (known != settled.end()) {
      aliases.push_back(known->second);
      continue;
    }
    const std::pair<const mapi::Store*, std::int64_t> row{stored ? stored->GetStore().get() : nullptr,
                                                          stored ? stored->ParentId() : 0};
    std::optional<mapi::Store::ContentsStamp> before;
    if (stored && keptRootStands()) {
      mapi::Store& store = *stored->GetStore();
      before = store.Stamp();
      auto kept = keptByFolderRow_.find(row);
      if (kept != keptByFolderRow_.end()) {
        if (kept->second.store.lock() == stored->GetStore() && kept->second.stamp == *before) {
          settled.emplace(folderId, kept->second.alias);
          settledRows.emplace_back(row, kept->second.alias);
          aliases.push_back(kept->second.alias);
          continue;
        }
        keptByFolderRow_.erase(kept);
      }
      // Worked out inside a unit of work, the answer may stand on rows that
      // are then undone.
      if (store.Db().InTransaction()) before.reset();
    }
    std::string alias = GetFolderAliasByItem(item);
    std::string folderAlias;
    Try([&] { folderAlias = GetAliasByFolder(GetMember(item, "Parent")); });
    if (!folderAlias.empty()) {
      settled.emplace(folderId, alias);
      if (stored) settledRows.emplace_back(row, alias);
      if (before) keptByFolderRow_[row] = KeptFolderRowAlias{stored->GetStore(), *before, alias};
    }
    aliases.push_back(std::move(alias));
  }
  return aliases;
}

std::string FolderLookupsByFolder::GetFolderPathByItem(const Variant& item) {
  FolderClassServices& services = model_.Services();
  modQVL::TraceScope trace(services.tracer, kItemLookupsModule, "GetFolderPathByItem");
  if (!services.objects.ClientObject.HoldsObject()) return {};
  std::string path;
  std::optional<AutomationError> failure = CaughtError([&] {
    const std::string alias = GetAliasByFolder(GetMember(item, "Parent"));
    if (alias.empty()) return;
    if (FolderClassPtr cls = model_.Directory().GetFolderClassByAlias(alias)) path = cls->FolderPath();
  });
  if (failure) {
    runtime::ShowStandardError(services.boxes, "GetFolderPathByItem", *failure);
    return {};
  }
  return path;
}

Variant FolderLookupsByFolder::GetFolderClassProperty(const Variant& aliasOrFolder, const std::string& property) {
  FolderClassServices& services = model_.Services();
  modQVL::TraceScope trace(services.tracer, kItemLookupsModule, "GetFolderClassProperty");
  if (!services.objects.ClientObject.HoldsObject()) return Variant();
  std::string alias;
  if (TypeNameOf(aliasOrFolder) == "MAPIFolder") {
    alias = GetAliasByFolder(aliasOrFolder);
  } else {
    alias = ValueOr([&] { return aliasOrFolder.ToString(); }, std::string());
  }
  if (alias.empty() || property.empty()) return Variant();
  FolderClassPtr cls = model_.Directory().GetFolderClassByAlias(alias);
  if (!cls) return Variant();
  return ValueOr([&] { return GetMember(Variant(ObjectPtr(cls)), property); }, Variant());
}

}  // namespace qv::folders
