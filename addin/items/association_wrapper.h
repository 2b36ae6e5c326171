#pragma once
// The association wrapper's own behaviour (clsAssociations): the item that
// joins an associating and an associated entity, a contact item in the
// folder of its association alias.
//
// - A new association item loses every Outlook link it arrived with, once
//   SetAssociated has read them for the item it was opened from.
// - A change of the built-in "UnRead" is not heard at all; a change of
//   "Links" on a stored item marks its link fields for rebuilding
//   (UpdateLinks).
// - A save while the form is being designed goes on untouched; otherwise
//   the item is not saved until its link recordset holds at least two
//   linked items ("This item cannot be saved until a valid association has
//   been established.").
// - Before the shared write, a link list of fewer than two keys, or one
//   marked for rebuilding, is made again from the linked items.
// - xVerifyAssociation tells whether the association of the wrapper given
//   links an item in each of its folder's two entity folders.
// Everything else is the common road's (item_wrapper.h).
#include <string>

#include "addin/items/association_wrapper_neighbours.h"
#include "addin/items/item_class_behaviour.h"

namespace qv::items {

class AssociationWrapperBehaviour : public ItemClassBehaviour {
 public:
  explicit AssociationWrapperBehaviour(const AssociationWrapperNeighbours& neighbours) : n_(neighbours) {}

  void AfterSetAssociated(ItemWrapper& wrapper) const override;
  bool NotesChange(ItemWrapper& wrapper, const std::string& name, bool custom) const override;
  bool HandsChangeOn(ItemWrapper& wrapper, const std::string& name) const override;
  bool LeavesWriteAlone(ItemWrapper& wrapper) const override;
  bool RefusesWrite(ItemWrapper& wrapper) const override;
  void BeforeSharedWrite(ItemWrapper& wrapper) const override;
  // True when the item of `other` is not stored yet, or when the search keys
  // of its link list, its own key aside, name an item in the first and an
  // item in the second entity folder of its alias's folder class. False
  // otherwise, and after an error, which is shown ("xVerifyAssociation -
  // ...").
  bool VerifyAssociation(ItemWrapper& wrapper, const Variant& other) const override;

 private:
  AssociationWrapperNeighbours n_;
};

// The message of a save refused for want of two linked items.
inline constexpr const char* kAssociationIncomplete =
    "This item cannot be saved until a valid association has been established.";

}  // namespace qv::items
