#pragma once
// The document wrapper's own behaviour (clsDocumentItem): the posts of the
// Documents folder, whose attachments are the documents they file.
//
// - Open: a new post opens with an empty body; a new post opened from
//   another item (Associated) is linked to that item and gets its primary
//   links while the shared property-change handling stands back
//   (EventManager "NO PROPERTYCHANGE", then "OPEN EVENT"); the client's
//   button 2575 is taken off the window's bars.
// - AttachmentAdd: a post without subject takes the name of its first
//   attached document ("Shortcut to " taken out).
// - Property changes: a user property's change is noted but not handed to
//   the shared handler; a change of the Outlook links ("links") marks
//   UpdateLinks and makes the one linked item the associated item (none:
//   Nothing; several: unchanged).
// - Write: a window whose form is being designed writes nothing of the
//   system's own (its user changes are taken as written); otherwise, after
//   the right to change the item: the first save associates
//   the post with the current user's entry while "Link Users to {<alias>}"
//   asks it (an unsaved post saved first), then the recipients' contacts are
//   linked and the link fields rebuilt; once the write went through, the
//   post is no longer new.
#include "addin/items/document_item_neighbours.h"
#include "addin/items/item_class_behaviour.h"

namespace qv::items {

class DocumentItemClass : public ItemClassBehaviour {
 public:
  explicit DocumentItemClass(const DocumentItemNeighbours& neighbours) : n_(neighbours) {}

  void PrepareOpen(ItemWrapper& wrapper) const override;
  void AfterSetAssociated(ItemWrapper& wrapper) const override;
  void FinishOpen(ItemWrapper& wrapper) const override;
  bool HandsChangeOn(ItemWrapper& wrapper, const std::string& name) const override;
  bool HandsCustomChangeOn(ItemWrapper&, const std::string&) const override { return false; }
  void AttachmentAdd(ItemWrapper& wrapper, const Variant& attachment) const override;
  bool LeavesWriteAlone(ItemWrapper& wrapper) const override;
  void BeforeSharedWrite(ItemWrapper& wrapper) const override;
  void AfterSharedWrite(ItemWrapper& wrapper) const override;

 private:
  void AssociateWithUser(ItemWrapper& wrapper) const;
  DocumentItemNeighbours n_;
};

}  // namespace qv::items
