#include "addin/inspectors/association_creation.h"

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::inspectors {

namespace {

}  // namespace

void AssociationCreation::Save(const Variant& item) {
  bool retry = false;
  n_.save.CommonSaveEventHandler(item, retry);
}

void AssociationCreation::CreateAssociation(const Variant& wrapper, Variant& existing) {
  modQVL::TraceScope trace(n_.tracer, "modQVL", "CreateAssociation");
  auto failed = CaughtError([&] {
    runtime::WrapperFace& w = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper);
    const std::string alias = w.Alias();
    const Variant folderClass = n_.folderClasses.FolderClassByAlias(alias, "");
    if (!folderClass.HoldsObject()) return;

    Variant associating = Variant::Nothing();
    Variant associated = Variant::Nothing();
    if (AssociationCount(folderClass) >= 2) {
      // The wrapper's item is itself an association item: its two entities
      // are the first two rows of its link recordset.
      const auto ids = n_.links.LinkedEntryIDs(w.ClassItem());
      if (ids.empty()) Raise(3021, "CreateAssociation", "The association item has no link to its associating item");
      associating = n_.lookup.GetItemFromID(ids[0]);
      if (ids.size() < 2) Raise(3021, "CreateAssociation", "The association item has no link to its associated item");
      associated = n_.lookup.GetItemFromID(ids[1]);
    } else {
      const std::string associatedAlias = w.AssociatedAlias();
      if (associatedAlias.empty()) return;
      const Variant pairClass = n_.folderClasses.FolderClassByAlias(alias, associatedAlias);
      if (pairClass.HoldsObject() && AssociationCount(pairClass) == 0) return;
      associating = w.Associated();
      associated = w.ClassItem();
      existing = Variant::Nothing();
    }
    if (associating.HoldsObject() && associated.HoldsObject()) Join(wrapper, associating, associated, existing);
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "CreateAssociation", *failed);
}

void AssociationCreation::Join(const Variant& wrapper, const Variant& associating, const Variant& associated,
                               Variant& existing) {
  if (runtime::StoredEntryID(associating).empty()) Save(associating);
  if (runtime::StoredEntryID(associated).empty() &&
      vb::Like(GetMember(associated, "MessageClass").ToString(), "IPM.Contact*")) {
    // A contact open in a window of its own is saved by its window.
    bool anyKey = false;
    if (!n_.inspectors.GetItemClassFromItem(associated, anyKey, n_.identity).HoldsObject()) Save(associated);
  }
  if (existing.HoldsObject()) Save(existing);

  AssociationItemRequest request{associating, associated, existing, true, true, wrapper, false, false};
  n_.associationItems.CreateAssociationItem(request);
  existing = request.existing;

  if (!wrapper.HoldsObject()) {
    Save(associating);
    return;
  }
  // The associated item is saved instead only when its own value is the
  // wrapper item's EntryID. A blank value of a new item is no EntryID: the
  // wrapper's item still unsaved is in its own first write, and saving it
  // again from here would write it inside that write.
  const std::string wrapperItemId = runtime::StoredEntryID(runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ClassItem());
  const Variant associatedValue = GetMember(associated, "");
  if (wrapperItemId.empty() || associatedValue.Text() != wrapperItemId) {
    Save(associating);
  } else {
    Save(associated);
  }
}

}  // namespace qv::inspectors
