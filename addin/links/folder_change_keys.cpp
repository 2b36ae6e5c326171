// The change keys of a folder's items in one pass over its contents table.
#include "addin/links/contact_lookup.h"
#include "addin/links/item_change_key.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"

namespace qv::links {

namespace {

constexpr std::int32_t kFolderKeysEntryId = 0x0FFF0102;  // PR_ENTRYID
constexpr std::int32_t kFolderKeysText = 0x001E;         // PT_STRING8

// A cell the row lacks is an error value: it reads as "".
std::string FolderKeysHex(const Variant& utils, const Variant& cell) {
  if (!cell.IsArray()) return {};
  return CallMember(utils, "HrArrToString", {cell}).ToString();
}

std::string FolderKeysText(const Variant& cell) {
  if (!cell.IsString()) return {};
  return cell.AsString();
}

}  // namespace

std::optional<std::vector<ChangeKeys::FolderKeyRow>> ChangeKeys::FolderKeys(const Variant& folder,
                                                                            const std::string& userProperty) {
  if (!folder.HoldsObject()) return std::nullopt;
  std::optional<std::vector<FolderKeyRow>> out;
  Try([&] {
    if (stores_.IsPSTstore(folder)) return;
    const Variant utils = stores::MAPIUtils(objects_);
    // Looked up without creating it: a name the store never mapped (the
    // lookup fails) is on no item.
    std::int32_t id = 0;
    Try([&] {
      id = static_cast<std::int32_t>(CallMember(utils, "GetIDsFromNames", {folder, Variant(std::string(kPublicStringsSet)),
                                                                            Variant(userProperty), Variant(false)})
                                         .ToLong());
    });
    std::vector<Variant> columns{Variant::Long(kFolderKeysEntryId), Variant::Long(kPR_CHANGE_KEY)};
    if (id != 0) columns.push_back(Variant::Long(id | kFolderKeysText));
    Variant table(CreateObject("Redemption.MAPITable"));
    LetMember(table, "Item", GetMember(folder, "Items"));
    LetMember(table, "Columns", Variant::MakeArray(std::move(columns)));
    std::vector<FolderKeyRow> rows;
    for (;;) {
      const Variant row = CallMember(table, "GetRow");
      if (!row.IsArray() || row.AsArray().data.empty()) break;
      const auto& cells = row.AsArray().data;
      FolderKeyRow r;
      r.entryId = FolderKeysHex(utils, cells[0]);
      r.changeKey = cells.size() > 1 ? FolderKeysHex(utils, cells[1]) : std::string();
      r.text = cells.size() > 2 ? FolderKeysText(cells[2]) : std::string();
      rows.push_back(std::move(r));
    }
    out = std::move(rows);
  });
  return out;
}

}  // namespace qv::links
