#pragma once
// What the common item-event handlers (opening an item, a changed property)
// ask of the links beyond linking and finding items (inspectors::ItemLinking,
// runtime::ItemLookup), as far as the links are built: an item's search key
// and safe item (the item identity), a contact's link recordset (the link
// records), the current link source (the contact linking), the associating fields through
// the links' field-list copying, and the links to the users' entries and
// the users among an item's recipients (UserLinks), and the folder class's
// field attributes, and the repair of an opened item's links.
#include <string>

#include "addin/inspectors/associated_field_copying.h"
#include "addin/inspectors/common_open_handler.h"
#include "addin/inspectors/property_change_handler.h"
#include "addin/inspectors/write_event_handler.h"
#include "addin/links/contact_linking.h"
#include "addin/links/link_records.h"
#include "addin/links/link_repair.h"
#include "addin/links/user_links.h"
#include "addin/runtime/item_identity.h"
#include "platform/automation/variant.h"

namespace qv::links {

class ItemEventLinks : public inspectors::OpenLinks, public inspectors::PropertyChangeLinks {
 public:
  ItemEventLinks(runtime::ItemIdentity& identity, LinkRecords& records, ContactLinking& linking,
                 inspectors::AssociationFieldWriters& writers, UsersLinker& users,
                 inspectors::FieldAttributes& attributes, ItemLinkRepair& repair)
      : identity_(identity),
        records_(records),
        linking_(linking),
        writers_(writers),
        users_(users),
        attributes_(attributes),
        repair_(repair) {}

  std::string SearchKey(const Variant& item) override { return identity_.SearchKey(item); }
  Variant SafeItem(const Variant& item, bool save) override { return identity_.SafeItem(item, save); }
  // A new, empty recordset when the contact has none.
  Variant LinksRecordset(const Variant& item) override;
  Variant LinkBeingAdded() override { return linking_.CurrentLinkSource(); }
  void WriteAssociatingFields(const Variant& folderClass, const Variant& associated, const Variant& item,
                              bool writeIfEmpty, bool checkEntryId, bool overWrite) override {
    writers_.WriteAssociatingFields(folderClass, associated, item, writeIfEmpty, checkEntryId, overWrite);
  }
  void GiveAssociatingFields(const Variant& folderClass, const Variant& giver, const Variant& taker) override {
    writers_.GiveAssociatingFields(folderClass, giver, taker, true, true);
  }

  // ClientObject.RepairLinks(wrapper, True, True, False, , False): repaired
  // with the status window up, saved only when the user agrees.
  void RepairLinks(const Variant& wrapper) override;
  // ClientObject.SetFieldAttributes.
  void SetFieldAttributes(const Variant& wrapper, const std::string& property) override {
    attributes_.SetFieldAttributes(wrapper, property);
  }

  // ClientObject.LinkUsers.
  void LinkUsers(const Variant& wrapper, bool forceLink) override { users_.LinkUsers(wrapper, forceLink); }
  // ClientObject.LinkRecipients.
  void LinkRecipients(const Variant& wrapper) override { users_.LinkRecipients(wrapper); }

 private:
  runtime::ItemIdentity& identity_;
  LinkRecords& records_;
  ContactLinking& linking_;
  inspectors::AssociationFieldWriters& writers_;
  UsersLinker& users_;
  inspectors::FieldAttributes& attributes_;
  ItemLinkRepair& repair_;
};

}  // namespace qv::links
