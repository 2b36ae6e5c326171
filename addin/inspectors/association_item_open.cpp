/*
 * Prepares the window of an association item and names the item after the two entities it joins.
 * Opening writes the opening item's EntryID and naming field into the entity properties of one
 * side and disables that side's button, leaving the other side to be filled. The naming step reads
 * both entity properties back and builds FileAs from them, so it depends on the values being there
 * by then. Each method runs its work inside a CaughtError lambda and shows a failure as a message
 * instead of passing it on.
 */
#include "addin/inspectors/association_helpers.h"

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/trace_execution.h"
#include "platform/windows/message_box.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::inspectors {

namespace {

// The item's user property of that name, Nothing when it has none.
Variant ItemOpenUserProperty(const Variant& item, const std::string& name) {
  return CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
}

// The text of a user property the form must have: a missing one raises.
std::string ItemOpenPropertyText(const Variant& item, const std::string& name) {
  return GetMember(ItemOpenUserProperty(item, name), "Value").Text();
}

// The field that names an item: its own property of that name, else its user
// property.
Variant ItemOpenFieldValue(const Variant& item, const std::string& field) {
  // The item's own property wins over a user property of the same name. When neither exists the
  // answer is an empty string, so an entity name can end up blank without an error, unlike in
  // ItemOpenPropertyText.
  if (HasMember(item, field)) return GetMember(item, field);
  const Variant property = ItemOpenUserProperty(item, field);
  return property.HoldsObject() ? GetMember(property, "Value") : Variant("");
}

// Whether an opening item not stored yet names anything worth saving: one
// whose FileAs (or, without FileAs, Subject) is empty is a blank new item.
bool ItemOpenWorthSaving(const Variant& item) {
  // Where FileAs exists it decides alone: an item with an empty FileAs and a filled Subject is not
  // worth saving. An item with neither property counts as worth saving.
  if (HasMember(item, "FileAs")) return !GetMember(item, "FileAs").Text().empty();
  if (HasMember(item, "Subject")) return !GetMember(item, "Subject").Text().empty();
  return true;
}

}  // namespace

void AssociationHelpers::EnableButton(const Variant& wrapper, const char* name, bool enabled) {
  const Variant button = n_.controls.GetControlByName(wrapper, name);
  if (button.HoldsObject()) LetMember(button, "Enabled", Variant(enabled));
}

bool AssociationHelpers::AssociationItemOpen(const Variant& wrapper, const Variant& associationItem,
                                             const Variant& associated) {
  modQVL::TraceScope trace(n_.tracer, "clsGeneral", "AssociationItemOpen");
  // A return inside the lambda leaves only the lambda, so the refusals below report through this
  // captured variable.
  bool result = true;
  const auto failed = CaughtError([&] {
    // An existing association is complete once it links its two entities.
    if (!runtime::StoredEntryID(associationItem).empty()) {
      const auto rows = n_.links.LinkedEntryIDs(associationItem).size();
      const std::int32_t links = GetMember(GetMember(associationItem, "Links"), "Count").ToLong();
      // Either count is enough. With one entry in Links but two recordset rows the association is
      // complete and both buttons are disabled; with one of each, both stay enabled.
      const bool complete = links >= 2 || rows >= 2;
      EnableButton(wrapper, kAssociatingEntityButton, !complete);
      EnableButton(wrapper, kAssociatedEntityButton, !complete);
      return;
    }
    if (!associated.HoldsObject()) {
      EnableButton(wrapper, kAssociatingEntityButton, false);
      EnableButton(wrapper, kAssociatedEntityButton, false);
      return;
    }
    if (runtime::StoredEntryID(associated).empty()) {
      // The outcome of the save is not looked at here. The EntryID read again on the next line
      // decides, which also covers a blank item that was never saved.
      if (ItemOpenWorthSaving(associated)) Try([&] { Save(associated); });
      if (runtime::StoredEntryID(associated).empty()) {
        runtime::ShowMessage(n_.boxes, kAssociatingItemNotSaved, win::mb::Exclamation);
        result = false;
        return;
      }
    }
    // The form is refused only when both buttons are missing. With just one present the open goes
    // on, and EnableButton passes over the absent one.
    if (!n_.controls.GetControlByName(wrapper, kAssociatingEntityButton).HoldsObject() &&
        !n_.controls.GetControlByName(wrapper, kAssociatedEntityButton).HoldsObject()) {
      runtime::ShowMessage(n_.boxes, kInvalidAssociationForm, win::mb::Exclamation);
      result = false;
      return;
    }

    const std::string associatedId = runtime::StoredEntryID(associated);
    LetMember(associationItem, "Account", Variant(associatedId));
    n_.pump.DoEvents(wrapper);

    // The side of the opening item: the associating one when it comes from
    // the folder of the first alias of the association.
    runtime::WrapperFace& w = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper);
    const Variant folderClass = n_.folderClasses.FolderClassByAlias(w.Alias(), "");
    const std::string associatingAlias = AssociationAlias(folderClass, 1);
    // Only the first alias is compared; anything else falls to the second side. If the class lists
    // "Contacts" and "Companies" and the wrapper's AssociatedAlias is "Companies", the side is
    // "Associated": the entity goes into the prefix plus "AssociatedEntity", and the associating
    // button stays enabled for the missing entity.
    const bool associatingSide = associatingAlias == w.AssociatedAlias();
    const std::string sideAlias = associatingSide ? associatingAlias : AssociationAlias(folderClass, 2);
    const std::string side = associatingSide ? "Associating" : "Associated";
    const Variant sideClass = n_.folderClasses.FolderClassByAlias(sideAlias, "");
    const Variant entity = ItemOpenFieldValue(
        associated, runtime::RequireAddinObject<runtime::FolderClassFace>(sideClass).DefaultField());
    const std::string prefix = Prefix();
    // Account has already been written by now. A step that raises from here on cancels the open,
    // but nothing in this method takes that value back.
    LetMember(ItemOpenUserProperty(associationItem, prefix + side + "Entity"), "Value", entity);
    LetMember(ItemOpenUserProperty(associationItem, prefix + side + "EntryID"), "Value", Variant(associatedId));
    EnableButton(wrapper, kAssociatingEntityButton, !associatingSide);
    EnableButton(wrapper, kAssociatedEntityButton, associatingSide);
  });
  if (failed) {
    runtime::ShowStandardError(n_.boxes, "AssociationItemOpen", *failed);
    return false;
  }
  return result;
}

void AssociationHelpers::AssociationRelationship(const Variant& associationItem) {
  modQVL::TraceScope trace(n_.tracer, "clsGeneral", "AssociationRelationship");
  const auto failed = CaughtError([&] {
    const std::string prefix = Prefix();
    const std::string associatingEntity = prefix + "AssociatingEntity";
    const std::string associatedEntity = prefix + "AssociatedEntity";
    bool all = true;
    for (const std::string& name :
         {prefix + "AssociatingRelationship", prefix + "AssociatedRelationship", associatingEntity, associatedEntity}) {
      // The call stands to the left of && so that it runs for each of the four names even after
      // one has failed. With the operands swapped, the first failure would keep the remaining
      // properties from being made.
      all = modQVL::FormFieldExists(n_.tracer, associationItem, name, modQVL::olText, true, false) && all;
    }
    if (!all) return;
    // Entities "North" and "South" give "North to South". The value is only set on the item;
    // nothing here saves it.
    const std::string fileAs = ItemOpenPropertyText(associationItem, associatingEntity) + " to " +
                               ItemOpenPropertyText(associationItem, associatedEntity);
    LetMember(associationItem, "FileAs", Variant(fileAs));
    const Variant association = ItemOpenUserProperty(associationItem, prefix + "Association");
    // This property is optional, so its absence is passed over, whereas the two entity properties
    // read above are required.
    if (association.HoldsObject()) LetMember(association, "Value", Variant(fileAs));
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "AssociationRelationship", *failed);
}

}  // namespace qv::inspectors
