#pragma once
// The contact wrapper's own behaviour (clsContactItem), on top of the item
// wrappers' common road:
// - the alias, once assigned, sets the client's contact name parser: the
//   companies folder's style while a company window is set up, the user's
//   own for any other alias;
// - a company record (a folder whose items are named by "CompanyName")
//   opens with its FileAs equal to its CompanyName, unless the parameter
//   "Default FileAs Action" is on;
// - a new contact of "Contacts" opened from another record opens with an
//   empty FullName (the record's name is not the new contact's);
// - an "UnRead" change is no change; e-mail address changes are noted but
//   not handed to the shared handler; before the window has opened only a
//   change of the Outlook links is handed on (and asks for the link fields
//   to be rebuilt);
// - a form being designed is not written as a system record;
// - the write fills an empty FullName from the Subject, makes the first
//   save's association with the record it was opened from, rebuilds the
//   link fields when asked or when "<prefix>Links" is empty, links the
//   current user on the first save when "Link Users to {<alias>}" is on,
//   and refreshes the tab pages of a new contact unless it is closing;
// - the close asks whether the user's unsaved changes are to be saved and
//   runs the form's "After_Item_Close" with the answer: 1 drops the changes,
//   0 saves them, anything else keeps the window open; a form without the
//   function (or a one-off form the contact carries) leaves the user's
//   answer, and a script that fails saves nothing.
#include <string>

#include "addin/items/contact_item_neighbours.h"
#include "addin/items/item_class_behaviour.h"

namespace qv::items {

class ContactItemClass : public ItemClassBehaviour {
 public:
  explicit ContactItemClass(const ContactItemNeighbours& neighbours) : n_(neighbours) {}

  void AliasAssigned(ItemWrapper& wrapper) const override;
  void PrepareOpen(ItemWrapper& wrapper) const override;
  void FinishOpen(ItemWrapper& wrapper) const override;
  bool NotesChange(ItemWrapper& wrapper, const std::string& name, bool custom) const override;
  bool HandsChangeOn(ItemWrapper& wrapper, const std::string& name) const override;
  bool HandsCustomChangeOn(ItemWrapper& wrapper, const std::string& name) const override;
  bool LeavesWriteAlone(ItemWrapper& wrapper) const override;
  void BeforeSharedWrite(ItemWrapper& wrapper) const override;
  CloseSettlement SettlesClose(ItemWrapper& wrapper) const override;

 private:
  void LinkCurrentUser(ItemWrapper& wrapper) const;

  ContactItemNeighbours n_;
};

}  // namespace qv::items
