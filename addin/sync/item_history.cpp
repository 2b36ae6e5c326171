/*
 * Gathers the items linked to one item from several folders into a single in-memory recordset. The
 * aliases are walked twice: first to collect the columns while the recordset is closed, then, once
 * it is open, to add a row for each linked item found. Most steps catch their own errors, so a
 * folder or item that fails costs its own columns or rows and the rest goes on. The script member
 * reaches the history through a shared link that is cleared when its owner goes.
 */
#include "addin/sync/item_history.h"

#include <algorithm>
#include <unordered_set>

#include "addin/parameters/client_object.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/item.h"

namespace qv::sync {

namespace {

constexpr long kFolderAliasSize = 80;
constexpr const char* kHistorySort = "CreationTime";

std::shared_ptr<ado::Recordset> AsRecordset(const Variant& value) {
  return value.HoldsObject() ? std::dynamic_pointer_cast<ado::Recordset>(value.AsObject()) : nullptr;
}

}  // namespace

std::vector<std::string> HistoryFolders(const std::string& folders) {
  if (folders.empty()) return {"Journals", "E-Mail", "Tasks", "Appointments"};
  // One comma anywhere makes the comma the separator for the whole list. "Tasks; Journals;Tasks"
  // has none, so it splits at ";" into Tasks and Journals, while "A;B,C" gives the two parts "A;B"
  // and "C". A list of separators and blanks alone gives no folders, not the defaults, since the
  // defaults stand for an empty string.
  const char separator = folders.find(',') != std::string::npos ? ',' : ';';
  std::vector<std::string> list;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = folders.find(separator, start);
    const std::string part = vb::Trim(folders.substr(start, end == std::string::npos ? end : end - start));
    if (!part.empty() && std::find(list.begin(), list.end(), part) == list.end()) list.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return list;
}

Variant SessionItemHistorySources::LinkedItems(const Variant& folder, const std::string& key) {
  // "qvLinks" is the link list's own name, whatever prefix the user's fields
  // carry.
  return search_.FindMessagesByKeyField("qvLinks", Variant(key), folder, true, false);
}

// When the reads cannot be held the holder is null and the history is read without it.
std::shared_ptr<void> SessionItemHistorySources::HoldReads(const Variant& item) {
  return ValueOr([&] { return outlook::HoldSessionReads(item); }, std::shared_ptr<void>());
}

Variant ItemHistory::GetItemHistory(const Variant& item, const std::string& folders) {
  // Not used again by name: its lifetime is what counts, since the reads stay held until this
  // method returns.
  const std::shared_ptr<void> reads = ValueOr([&] { return s_.HoldReads(item); }, std::shared_ptr<void>());
  // A key that cannot be read is left empty. The columns are still built from the folders, but the
  // second pass then skips every folder, so the result is open and without rows.
  const std::string key = ValueOr([&] { return s_.SearchKey(item); }, std::string());
  const std::vector<std::string> aliases = HistoryFolders(folders);

  auto history = ado::Recordset::Create();
  Try([&] { history->Fields().Append(kFolderAliasColumn, ado::adVarChar, kFolderAliasSize, ado::adFldUnspecified); });
  std::unordered_set<std::string> names;
  for (const std::string& alias : aliases) {
    Try([&] {
      const Variant folder = s_.FolderByAlias(alias);
      if (!folder.HoldsObject()) return;
      const auto fields = AsRecordset(s_.FolderFieldsToRS(folder));
      if (!fields) return;
      // A name enters the set before its column is appended, so a later folder with the same name
      // is passed over even when that append failed.
      for (const ado::FieldDef& def : fields->Definitions()) {
        // Field names compare without regard to case, as the recordset's.
        if (!names.insert(vb::LCase(def.name)).second || vb::LCase(def.name) == vb::LCase(kFolderAliasColumn)) continue;
        // Nullable, because a row comes from one folder's item and may have no value for a column
        // that another folder brought.
        Try([&] { history->Fields().Append(def.name, def.type, def.definedSize, ado::adFldIsNullable); });
      }
    });
  }
  // The alias column is appended first, so a count of zero means that not even that one could be
  // added.
  if (ValueOr([&] { return history->Fields().Count(); }, 0L) == 0) return Variant::Nothing();
  if (!Try([&] { history->Open(); })) return Variant::Nothing();
  Try([&] {
    if (names.count(vb::LCase(kHistorySort)) != 0) history->SetSort(kHistorySort);
  });
  // This wraps the same recordset, not a copy: rows added through the structure are the rows of
  // the history.
  const Variant structure(std::static_pointer_cast<Object>(history));

  for (const std::string& alias : aliases) {
    const Variant folder = ValueOr([&] { return s_.FolderByAlias(alias); }, Variant::Nothing());
    if (!folder.HoldsObject() || key.empty()) continue;
    const Variant linked = ValueOr([&] { return s_.LinkedItems(folder, key); }, Variant::Nothing());
    if (!linked.HoldsObject()) continue;
    // A count that cannot be read becomes 0, and the folder adds no rows.
    const std::int32_t count = ValueOr([&] { return GetMember(linked, "Count").ToLong(); }, std::int32_t{0});
    for (std::int32_t i = 1; i <= count; ++i) {
      Try([&] {
        const Variant found = CallMember(linked, "Item", {Variant::Long(i)});
        // An item whose row cannot be made (its folder is gone, say) adds
        // nothing; the rows already made stay.
        const Variant added = s_.ItemDataToRSData(found, structure);
        if (!added.HoldsObject()) return;
        // The alias is written to the recordset's current row, so this has to follow the adding of
        // the item's row and come before the update that stores it.
        history->Fields().Item(Variant(kFolderAliasColumn)).SetValue(Variant(alias));
        history->Update();
      });
    }
  }
  Try([&] {
    // Moving to the first row of an empty ADO recordset is an error, hence the test.
    if (history->RecordCount() > 0) history->MoveFirst();
  });
  return structure;
}

ItemHistoryMembers::ItemHistoryMembers(ItemHistory& history) : link_(std::make_shared<Link>(Link{&history})) {}

// The registered lambdas hold the link and not this object, so they may outlive it; a null history
// is how they learn that it has gone.
ItemHistoryMembers::~ItemHistoryMembers() { link_->history = nullptr; }

void ItemHistoryMembers::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kItemHistoryFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("GetItemHistory", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 2, "GetItemHistory");
      if (!link->history) return Variant::Nothing();
      // A list that is left out or cannot be turned into text becomes the empty string, which
      // selects the default folders.
      const std::string folders =
          a.size() > 1 && !a[1].IsMissing() ? ValueOr([&] { return a[1].ToString(); }, std::string()) : "";
      return link->history->GetItemHistory(a[0], folders);
    });
  });
}

}  // namespace qv::sync
