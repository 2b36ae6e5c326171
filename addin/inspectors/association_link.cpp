/*
 * Links an item into the one it belongs with, by a route that depends on the target's
 * MessageClass. A contact-type target that has links already is handed to CreateAssociationItem
 * for completion; one without links gets a link and the entity properties of one side. Any other
 * target gets at most a plain link. Failures are shown, not passed on.
 */
#include "addin/inspectors/association_helpers.h"

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::inspectors {

namespace {

// The field that names an item when its folder class names none.
constexpr const char* kLinkDefaultNameField = "FullName";

}  // namespace

void AssociationHelpers::AssociationLink(const Variant& associated, const Variant& item,
                                         const std::string& associatedAlias, const std::string& alias) {
  modQVL::TraceScope trace(n_.tracer, "clsGeneral", "AssociationLink");
  const auto failed = CaughtError([&] {
    if (!associated.HoldsObject() || !item.HoldsObject()) return;
    if (vb::Like(GetMember(associated, "MessageClass").ToString(), "IPM.Contact*")) {
      const Variant links = GetMember(associated, "Links");
      if (GetMember(links, "Count").ToLong() >= 1) {
        // An association item that links its associating entity already: the
        // links complete it.
        const Variant first = GetMember(CallMember(links, "Item", {Variant(1)}), "Item");
        // The target goes in as `existing`, so it is the association item to be updated, with its
        // first linked item as the associating side and `item` as the associated one.
        AssociationItemRequest request{first, item, associated};
        n_.associationItems.CreateAssociationItem(request);
      } else {
        std::string nameField;
        const Variant itemClass = n_.folderClasses.FolderClassByAlias(alias, "");
        if (itemClass.HoldsObject()) nameField = runtime::RequireAddinObject<runtime::FolderClassFace>(itemClass).DefaultField();
        if (nameField.empty()) nameField = kLinkDefaultNameField;
        const Variant pairClass = n_.folderClasses.FolderClassByAlias(associatedAlias, "");
        // Without exactly two associations neither link nor properties are written, yet the item
        // is still saved below when it has unsaved changes.
        if (AssociationCount(pairClass) == 2) {
          n_.linking.AddLink(associated, item);
          // With associations "Contacts" and "Companies", alias "Contacts" gives "Associating";
          // any other alias gives "Associated".
          const std::string side = AssociationAlias(pairClass, 1) == alias ? "Associating" : "Associated";
          const std::string prefix = Prefix();
          n_.properties.WriteUserProperty(associated, prefix + side + "Entity", GetMember(item, nameField));
          n_.properties.WriteUserProperty(associated, prefix + side + "EntryID", Variant(runtime::StoredEntryID(item)));
        }
      }
      n_.pump.DoEvents(Variant::Nothing());
      if (!GetMember(item, "Saved").ToBool()) Save(item);
    } else if (GetMember(GetMember(item, "Parent"), "DefaultMessageClass").ToString() == "IPM.Contact") {
      // The folder's default class must be exactly "IPM.Contact", while the pattern above also
      // accepts derived classes. Items from other folders are passed over without a message.
      n_.linking.AddLink(associated, item);
    }
    n_.pump.DoEvents(Variant::Nothing());
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "AssociationLink", *failed);
}

}  // namespace qv::inspectors
