#include "addin/inspectors/association_helpers.h"
#include "addin/inspectors/event_manager_modes.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::inspectors {

namespace {

bool NewItemsSameObject(const Variant& a, const Variant& b) {
  return a.HoldsObject() && b.HoldsObject() && a.AsObject() == b.AsObject();
}

}  // namespace

void AssociationHelpers::WriteNewItemID(const Variant& wrapper, const Variant& item, Collection& open,
                                        const Variant& controls) {
  modQVL::TraceScope trace(n_.tracer, "clsGeneral", "WriteNewItemID");
  Try([&] {
    runtime::WrapperFace& w = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper);
    const std::string itemId = w.ItemID();
    const std::string trimmed = vb::Trim(itemId);
    if (!trimmed.empty() && !modQVL::IsItemIDNew(n_.tracer, trimmed)) return;
    const std::string entryId = runtime::StoredEntryID(item);

    for (std::int32_t i = 1; i <= open.Count(); ++i) {
      const Variant entry = open.Item(Variant(i));
      // The wrapper's own entry; another entry only by a temporary ID that is
      // not empty (every unsaved wrapper may have an empty one).
      std::string entryItemId;
      Try([&] { entryItemId = runtime::RequireAddinObject<runtime::WrapperFace>(entry).ItemID(); });
      if (!NewItemsSameObject(entry, wrapper) && (itemId.empty() || entryItemId != itemId)) continue;

      Variant existing = Variant::Nothing();
      n_.creation.CreateAssociation(wrapper, existing);
      if (GetMember(GetMember(item, "Links"), "Count").ToLong() > 0) {
        n_.properties.WriteUserProperty(item, Prefix() + "SearchKey", Variant(n_.identity.SearchKey(item)));
      }
      // A write before the item's first save has no EntryID to move to yet:
      // the wrapper keeps its temporary ID (an empty one would pass for any
      // other new item's) until a write after the save.
      if (!entryId.empty()) {
        runtime::RequireAddinObject<runtime::WrapperFace>(entry).SetItemID(entryId);
        w.SetItemID(entryId);
      }
      if (!controls.HoldsObject()) return;
      // A closing action pending: the window goes, its view controls need no
      // refresh.
      bool closing = false;
      if (w.Answers(runtime::WrapperMember::EventManager)) closing = EventManagerIsClosing(w.EventManager());
      if (!closing) n_.controls.RefreshViewControls(item, controls);
      return;
    }
  });
}

void AssociationHelpers::WriteItem(const Variant& wrapper, const Variant& /*item*/, const Variant& associated) {
  modQVL::TraceScope trace(n_.tracer, "clsGeneral", "WriteItem");
  const auto failed = CaughtError([&] {
    const std::string itemId = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ItemID();
    if (!itemId.empty() && !modQVL::IsItemIDNew(n_.tracer, itemId)) return;
    if (!associated.HoldsObject()) return;
    Variant existing = Variant::Nothing();
    n_.creation.CreateAssociation(wrapper, existing);
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "WriteItem", *failed);
}

}  // namespace qv::inspectors
