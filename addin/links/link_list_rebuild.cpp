#include "addin/links/link_list_rebuild.h"

#include <algorithm>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

std::string RebuildTypeName(const Variant& v) { return v.HoldsObject() ? v.AsObject()->TypeName() : std::string(); }

void RebuildClearUpdateLinks(const Variant& wrapper) {
  if (wrapper.HoldsObject()) Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).SetUpdateLinks(false); });
}

}  // namespace

class LinkListRebuild::UnderWayMark {
 public:
  UnderWayMark(std::vector<UnderWay>& underWay, const Variant& item, const std::string& entryId)
      : underWay_(underWay), position_(underWay.size()) {
    underWay_.push_back({item, entryId});
  }
  // Nested rebuilds end first, so the mark taken last is the last entry.
  ~UnderWayMark() { underWay_.resize(position_); }
  UnderWayMark(const UnderWayMark&) = delete;
  UnderWayMark& operator=(const UnderWayMark&) = delete;

 private:
  std::vector<UnderWay>& underWay_;
  std::size_t position_;
};

bool LinkListsDiffer(const std::string& stored, const std::string& rebuilt) {
  if (stored.empty() != rebuilt.empty()) return true;
  std::vector<std::string> a = vb::Split(stored, ";");
  std::vector<std::string> b = vb::Split(rebuilt, ";");
  if (a.size() != b.size()) return true;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a != b;
}

bool LinkListRebuild::IsUnderWay(const Variant& item, const std::string& entryId) const {
  return std::any_of(underWay_.begin(), underWay_.end(), [&](const UnderWay& u) {
    return u.item.AsObject() == item.AsObject() || (!entryId.empty() && u.entryId == entryId);
  });
}

bool LinkListRebuild::UpdateQvLinks(const Variant& itemGiven, bool noSave, bool force) {
  modQVL::TraceScope trace(n_.tracer, "modQVL", "UpdateQvLinks");
  Variant wrapper = Variant::Nothing();
  Variant item = itemGiven;
  if (!Try([&] {
        const std::string typeName = RebuildTypeName(itemGiven);
        if (vb::Like(LowerAscii(typeName), "cls*")) {
          wrapper = itemGiven;
          item = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ClassItem();
        } else if (typeName == "Message") {
          item = n_.messages.MapiMessage2OutlookItem(itemGiven);
        }
      }) ||
      !item.HoldsObject()) {
    return false;
  }
  const std::string entryId = runtime::StoredEntryID(item);
  if (!force && IsUnderWay(item, entryId)) return false;
  UnderWayMark mark(underWay_, item, entryId);
  if (!wrapper.HoldsObject()) {
    Try([&] {
      bool entryIdOnly = false;
      wrapper = n_.openItems.WrapperOf(item, entryIdOnly);
    });
  }
  std::string prefix = runtime::kDefaultFieldPrefix;
  Try([&] { prefix = n_.prefix.Prefix(); });

  // Any failure from here on ends the rebuild: a save that met a newer
  // version of the item ("... message has been changed") among them.
  // A contact whose link recordset cannot be read would get a list of its
  // own key alone: the stored list is the one record of its links left, and
  // it is kept.
  if (!n_.lists.LinksReadable(item)) return false;
  const bool ranToEnd = Try([&] {
    const std::string list = n_.lists.GetQuorvelLinks(item);
    const std::string stored = n_.fields.FormFieldValue(item, LinkListField(prefix)).Text();
    if (!force && !LinkListsDiffer(stored, list)) return;
    const std::string messageClass = GetMember(item, "MessageClass").ToString();
    if (!vb::Like(messageClass, "IPM.Document*")) {
      n_.fields.WriteUserProperty(item, LinkListField(prefix), Variant(list));
      if (n_.fields.FormFieldValue(item, SearchKeyField(prefix)).Text().empty()) {
        n_.fields.WriteUserProperty(item, SearchKeyField(prefix), Variant(n_.identity.SearchKey(item)));
      }
      if (!vb::Like(messageClass, "IPM.Contact*") &&
          GetMember(GetMember(item, "Links"), "Count").ToLong() > 0 &&
          n_.fields.FormFieldValue(item, StoreIdField(prefix)).Text().empty()) {
        n_.fields.WriteUserProperty(item, StoreIdField(prefix), GetMember(GetMember(item, "Parent"), "StoreID"));
      }
    } else {
      LetMember(item, "Mileage", Variant(list));
    }
    n_.pump.DoEvents(Variant(true));
    if (!noSave) {
      Variant open = Variant::Nothing();
      Try([&] {
        bool entryIdOnly = false;
        open = n_.openItems.WrapperOf(item, entryIdOnly);
      });
      RebuildClearUpdateLinks(open);
      bool retry = false;
      n_.save.CommonSaveEventHandler(item, retry);
    }
    n_.pump.DoEvents(Variant(true));
  });
  if (!ranToEnd) return false;
  RebuildClearUpdateLinks(wrapper);
  return true;
}

}  // namespace qv::links
