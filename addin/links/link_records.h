#pragma once
// The least of the links that the item-window code needs until the links
// subsystem is built in full: an item's link recordset ("qvRS", the EntryIDs
// of the items a contact-type item links) and link list ("qvLinks", their
// search keys), whether an item links another, linking a contact into an
// item, linking an item to a contact's primary items, and whether one folder
// lies above another. Key fields of a linked item (WriteKeyFields) and the
// "link being added" that the property-change handling reads are not kept
// here; the full links replace this class when they land.
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::ado {
class Recordset;
}

namespace qv::links {

// The link properties of an item (fixed names: they carry "qv" whatever the
// user's field prefix).
inline constexpr const char* kLinksRecordsetField = "qvRS";
inline constexpr const char* kLinkListField = "qvLinks";
// The one field of a link recordset, and its defined size.
inline constexpr const char* kLinkEntryIdField = "EntryID";
inline constexpr long kLinkEntryIdSize = 1024;

struct LinkRecordNeighbours {
  // "qvRS" and "qvLinks" are read and written through item field access.
  runtime::ItemFields& fields;
  // Search keys.
  runtime::ItemIdentity& identity;
  // The client's Application (its NameSpace) and clsGeneral, whose root
  // folder's store an EntryID without StoreID is looked up in.
  const runtime::SessionObjects& objects;
  modQVL::ExecutionLog& tracer;
};

class LinkRecords {
 public:
  explicit LinkRecords(const LinkRecordNeighbours& neighbours) : n_(neighbours) {}

  // GetLinksRecordset: the recordset persisted in the item's "qvRS"; a new,
  // empty one (the field "EntryID", adVarChar of 1024) when the property is
  // missing, empty or holds no persisted recordset. Never raises.
  std::shared_ptr<ado::Recordset> GetLinksRecordset(const Variant& item);
  // The EntryIDs of its rows, in order.
  std::vector<std::string> LinkedEntryIDs(const Variant& item);
  // SaveLinksRecordset: "qvRS" becomes the recordset as XML, the empty text
  // for a recordset without rows. The item is not saved.
  void SaveLinksRecordset(const Variant& item, ado::Recordset& recordset);
  // AddLinkByID: a row for the EntryID (none when it is there already) and
  // the linked item's search key in "qvLinks" (once, in any case). Nothing
  // for an empty EntryID or Nothing; failing steps are passed over.
  void AddLinkByID(const Variant& item, const std::string& entryId);

  // ClientObject.GetItemFromID (links::GetItemFromID): in the store given
  // or, with none, the root folder's; Nothing when there is no such item.
  Variant GetItemFromID(const std::string& entryId, const std::string& storeId = {});

  // LinkExistsByID(item, linked, False, ""): by the linked item's EntryID
  // (an empty one: False); a contact-type item (type name "Contact*") by the
  // rows of its link recordset, any other by its Outlook links. Nothing as
  // the item: True.
  bool LinkExistsByID(const Variant& item, const Variant& linked);

  // AddLink(target, source): a contact (message class "IPM.Contact*") not
  // linked yet is linked into the target (a wrapper stands for its item): a
  // contact-type target keeps it in its link recordset and link list, any
  // other target in its Outlook links. Nothing is saved.
  void AddLink(const Variant& target, const Variant& source);

  // AddPrimaryLinks(target, source): the target (or a wrapper's item) is
  // linked to each primary item the source names in its text user
  // properties "qvPrimary*" ("EntryID;StoreID" or an EntryID of the root
  // folder's store) that it does not link yet; a wrapper given is marked
  // changed for each link. Failing steps are passed over.
  void AddPrimaryLinks(const Variant& target, const Variant& source);

  // IsAncestorFolder(first, second): the folder of `second` (an item stands
  // for its folder) lies strictly above the folder of `first` on the client's
  // folder tree. False whenever the walk cannot go on.
  bool IsAncestorFolder(const Variant& first, const Variant& second);

 private:
  LinkRecordNeighbours n_;
};

}  // namespace qv::links
