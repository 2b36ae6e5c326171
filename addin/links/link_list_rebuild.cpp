#include "addin/links/link_list_rebuild.h"

#include <set>

#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

bool RebuildIsSet(const Variant& v) { return v.IsObject() && v.AsObject() != nullptr; }

std::string RebuildTypeName(const Variant& v) { return RebuildIsSet(v) ? v.AsObject()->TypeName() : std::string(); }

std::set<std::string> RebuildKeySet(const std::string& list) {
  std::set<std::string> keys;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = list.find(';', start);
    const std::string key = vb::UCase(vb::Trim(list.substr(start, end == std::string::npos ? end : end - start)));
    if (!key.empty()) keys.insert(key);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return keys;
}

// Clears the rebuild's busy mark however the rebuild ends.
class RebuildBusyMark {
 public:
  explicit RebuildBusyMark(bool& busy) : busy_(busy), previous_(busy) { busy_ = true; }
  ~RebuildBusyMark() { busy_ = previous_; }
  RebuildBusyMark(const RebuildBusyMark&) = delete;
  RebuildBusyMark& operator=(const RebuildBusyMark&) = delete;

 private:
  bool& busy_;
  bool previous_;
};

}  // namespace

bool LinkKeysDiffer(const std::string& first, const std::string& second) {
  return RebuildKeySet(first) != RebuildKeySet(second);
}

std::string LinkListRebuild::LinkList(const Variant& item) {
  std::string list;
  const std::string own = n_.identity.SearchKey(item);
  if (!own.empty()) list = own + ";";
  auto append = [&](const Variant& linked) {
    const std::string key = n_.identity.SearchKey(linked);
    if (!key.empty()) list += key + ";";
  };
  if (vb::Like(RebuildTypeName(item), "Contact*")) {
    for (const std::string& id : n_.records.LinkedEntryIDs(item)) {
      const Variant linked = n_.records.GetItemFromID(id);
      if (RebuildIsSet(linked)) append(linked);
    }
    return list;
  }
  Try([&] {
    const Variant links = GetMember(item, "Links");
    const std::int32_t count = GetMember(links, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      Try([&] { append(GetMember(CallMember(links, "Item", {Variant(i)}), "Item")); });
    }
  });
  return list;
}

bool LinkListRebuild::UpdateQvLinks(const Variant& itemGiven, bool noSave, bool force) {
  modQVL::TraceScope trace(n_.tracer, "modQuorvel", "UpdateQvLinks");
  if (busy_ && !force) return false;
  RebuildBusyMark mark(busy_);
  Variant wrapper = Variant::Nothing();
  Variant item = itemGiven;
  bool ranToEnd = false;
  // A save that met a newer version ends the rebuild as any failure does.
  Try([&] {
    if (vb::Like(LowerAscii(RebuildTypeName(item)), "cls*")) {
      wrapper = item;
      item = GetMember(wrapper, "GetClassItem");
    } else if (RebuildTypeName(item) == "Message") {
      item = n_.messages.MapiMessage2OutlookItem(item);
    }
    if (!RebuildIsSet(item)) return;
    const std::string list = LinkList(item);
    const std::string stored = n_.fields.FormFieldValue(item, kLinkListField, true).Text();
    if (force || LinkKeysDiffer(list, stored)) {
      if (vb::Like(GetMember(item, "MessageClass").ToString(), "IPM.Document*")) {
        LetMember(item, "Mileage", Variant(list));
      } else {
        n_.fields.WriteUserProperty(item, kLinkListField, Variant(list));
        if (n_.fields.FormFieldValue(item, kSearchKeyField, true).Text().empty()) {
          n_.fields.WriteUserProperty(item, kSearchKeyField, Variant(n_.identity.SearchKey(item)));
        }
        const bool contact = vb::Like(RebuildTypeName(item), "Contact*");
        bool hasLinks = false;
        Try([&] { hasLinks = GetMember(GetMember(item, "Links"), "Count").ToLong() > 0; });
        if (!contact && hasLinks && n_.fields.FormFieldValue(item, kStoreIdField, true).Text().empty()) {
          n_.fields.WriteUserProperty(item, kStoreIdField, GetMember(GetMember(item, "Parent"), "StoreID"));
        }
      }
      if (!noSave) {
        if (RebuildIsSet(wrapper)) LetMember(wrapper, "UpdateLinks", Variant(false));
        bool retry = false;
        n_.save.CommonSaveEventHandler(RebuildIsSet(wrapper) ? wrapper : item, retry);
      }
    }
    ranToEnd = true;
  });
  if (RebuildIsSet(wrapper)) Try([&] { LetMember(wrapper, "UpdateLinks", Variant(false)); });
  return ranToEnd;
}

void LinkListRebuild::SetFieldAttributes(const Variant&, const std::string&) {}

}  // namespace qv::links
