#include "host/session_item_names.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/object.h"
#include "platform/outlook/application.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/userprops.h"

namespace qv::host {

namespace {

// A history item of the product's field-change log carries, under the
// product's field prefix, the changed item's search key and folder alias,
// its change type and its change rows persisted as XML (the log's format,
// which readers outside the product read too).
constexpr std::string_view kHistoryKeyProperty = "ItemSearchKey";
// The changed fields a description names before it only counts the rest.
constexpr std::size_t kNamedFields = 3;

std::string UserText(outlook::Item& item, const std::string& name) {
  const auto property = item.UserProps()->Find(name);
  return property ? property->Value().Text() : std::string();
}

// The product's prefix when the item is a history item ("qv"), else none.
std::optional<std::string> HistoryPrefix(outlook::Item& item) {
  const auto properties = item.UserProps();
  for (const auto& name : properties->Names()) {
    if (name.size() <= kHistoryKeyProperty.size() ||
        name.compare(name.size() - kHistoryKeyProperty.size(), std::string::npos, kHistoryKeyProperty) != 0) {
      continue;
    }
    std::string prefix = name.substr(0, name.size() - kHistoryKeyProperty.size());
    if (properties->Find(prefix + "XML") && properties->Find(prefix + "FieldChangeType")) return prefix;
  }
  return std::nullopt;
}

// The fields the change rows name, each once, in the rows' order. Rows that
// cannot be read name none: the history is then named by its item alone.
std::vector<std::string> ChangedFields(const std::string& rowsXml) {
  std::vector<std::string> fields;
  try {
    const auto rows = ado::Recordset::FromXmlString(rowsXml);
    if (rows->RecordCount() <= 0) return fields;
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) {
      const std::string field = rows->Field(Variant("OutlookFieldName")).Value().Text();
      if (!field.empty() && std::find(fields.begin(), fields.end(), field) == fields.end()) fields.push_back(field);
    }
  } catch (const AutomationError&) {
    fields.clear();
  }
  return fields;
}

std::string DescribeHistory(outlook::Session& session, outlook::Item& history, const std::string& prefix) {
  const std::string key = UserText(history, prefix + std::string(kHistoryKeyProperty));
  const std::string alias = UserText(history, prefix + "FolderAlias");
  // The changed item, named as its own folder lists it.
  std::string changed;
  if (!key.empty() && session.App()->HasMember("ClientObject")) {
    try {
      const Variant client = session.App()->Get("ClientObject");
      const Variant found = CallMember(client, "GetItemFromSearchKey", {Variant(key), Variant(alias)});
      if (found.HoldsObject()) {
        if (auto item = std::dynamic_pointer_cast<outlook::Item>(found.AsObject())) changed = item->ShownName();
      }
    } catch (const AutomationError&) {
      // An item that is gone, or a product that cannot look: named by its folder.
    }
  }
  if (changed.empty()) changed = alias.empty() ? std::string("an item") : "an item of " + alias;
  // A history of an item's first save holds every field it was made with.
  const bool added = UserText(history, prefix + "FieldChangeType") == "A";
  std::string text = added ? changed + " added" : "Changes to " + changed;
  const auto fields = ChangedFields(UserText(history, prefix + "XML"));
  for (std::size_t i = 0; i < fields.size() && i < kNamedFields; ++i) text += (i ? ", " : ": ") + fields[i];
  if (fields.size() > kNamedFields) text += " and " + std::to_string(fields.size() - kNamedFields) + " more";
  return text;
}

}  // namespace

// The items of the product's folders are listed and captioned by what their
// folder's class says names them (its display field: a company by its
// CompanyName), asked of the product's published ClientObject as any
// program asks it. A folder's answer is kept for the session: its class
// does not change what names its items while the session runs.
void NameItemsByTheirFolders(outlook::Session& session) {
  auto known = std::make_shared<std::map<std::string, std::string>>();
  std::weak_ptr<outlook::Session> weak = session.shared_from_this();
  session.SetDisplayFieldSource([weak, known](const mapi::FolderPtr& folder) -> std::string {
    auto s = weak.lock();
    if (!s || !s->App()->HasMember("ClientObject")) return {};
    const std::string path = outlook::PathOf(*folder);
    if (auto found = known->find(path); found != known->end()) return found->second;
    std::string field;
    try {
      const Variant client = s->App()->Get("ClientObject");
      const Variant folderClass =
          CallMember(client, "GetFolderClassByFolder", {Variant(ObjectPtr(s->WrapFolder(folder)))});
      if (folderClass.HoldsObject()) field = GetMember(folderClass, "DefaultField").Text();
    } catch (const AutomationError&) {
      // A product that cannot answer leaves the client's own naming.
      return {};
    }
    // Only a folder the product knows is settled: the folder set may still
    // be loading.
    if (!field.empty()) (*known)[path] = field;
    return field;
  });
  // A history item names the item it records, whose name may need its own
  // description in turn: one level is enough, and no chain can loop.
  auto describing = std::make_shared<int>(0);
  session.SetItemDescriptionSource([weak, describing](outlook::Item& item) -> std::string {
    auto s = weak.lock();
    if (!s || *describing > 0) return {};
    const auto prefix = HistoryPrefix(item);
    if (!prefix) return {};
    struct Depth {
      int& n;
      explicit Depth(int& d) : n(++d) {}
      ~Depth() { --n; }
      Depth(const Depth&) = delete;
      Depth& operator=(const Depth&) = delete;
    } depth(*describing);
    return DescribeHistory(*s, item, *prefix);
  });
}

}  // namespace qv::host
