#pragma once
// What the association wrapper (clsAssociations) asks of its neighbours
// beyond the common handlers: the links an association item holds, the
// rebuild of its link fields, whether its form is being designed and, for
// xVerifyAssociation, the two entity folders of an association folder.
// The session answers them (addin/session/association_wrapper_services.h).
#include <string>
#include <vector>

#include "platform/automation/variant.h"

namespace qv::items {

class AssociationWrapperLinks {
 public:
  virtual ~AssociationWrapperLinks() = default;
  // The rows of the item's link recordset ("qvRS"): the items it links.
  virtual long LinkedItemCount(const Variant& item) = 0;
  // The item's link list "qvLinks" (the search keys, each followed by ";"),
  // as the form shows it, else as stored.
  virtual std::string LinkList(const Variant& item) = 0;
  // UpdateQvLinks(wrapper, noSave True, force False): the link fields made
  // again from the linked items; the wrapper's UpdateLinks ends False.
  virtual void RebuildLinkFields(const Variant& wrapper) = 0;
  // The item's search key (32 hexadecimal characters).
  virtual std::string SearchKey(const Variant& item) = 0;
};

// ClientObject.FormInDesignMode: whether the item's window shows Outlook's
// form design.
class FormDesignMode {
 public:
  virtual ~FormDesignMode() = default;
  virtual bool FormInDesignMode(const Variant& item) = 0;
};

// The entity folders an association folder joins, and the items in them.
class AssociationSides {
 public:
  virtual ~AssociationSides() = default;
  // The Associations of the folder class of that alias (an association
  // folder's two entity aliases); empty for a class without them.
  virtual std::vector<std::string> SidesOf(const std::string& associationAlias) = 0;
  // Whether the folder of that alias holds an item of that search key.
  virtual bool FolderHoldsKey(const std::string& alias, const std::string& searchKey) = 0;
};

struct AssociationWrapperNeighbours {
  AssociationWrapperLinks& links;
  FormDesignMode& design;
  AssociationSides& sides;
};

}  // namespace qv::items
