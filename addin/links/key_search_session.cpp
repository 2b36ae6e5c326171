#include "addin/links/key_search_session.h"

#include "addin/links/item_lookup.h"
#include "addin/links/key_field_forms.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"

namespace qv::links {

std::string SessionKeySearchNeighbours::StoreLocation() { return stores::SetupAsOf(objects_); }

std::string SessionKeySearchNeighbours::OutlookVersion() {
  return GetMember(objects_.Application, "Version").ToString();
}

Variant SessionKeySearchNeighbours::OutlookFolder2MapiFolder(const Variant& folder) {
  // Without a session of its own: the conversion takes clsCDO's.
  Variant session = Variant::Nothing();
  return conversion_.OutlookFolder2MapiFolder(folder, session);
}

Variant SessionKeySearchNeighbours::OutlookItem2MAPIMessage(const Variant& item) {
  std::string storeId;
  return conversion_.OutlookMessage2MapiMessage(item, storeId);
}

Variant SessionKeySearchNeighbours::MapiMessage2OutlookItem(const Variant& message) {
  return GetItemFromID(tracer_, objects_, GetMember(message, "ID").ToString(),
                       GetMember(message, "StoreID").ToString());
}

Variant SessionKeySearchNeighbours::LinkListOf(const Variant& item) {
  return fields_.FormFieldValue(item, kLinksKeyField, true);
}

Variant SessionKeySearchNeighbours::HiddenItemsOf(const Variant& folder) {
  Variant redemptionFolder(CreateObject("Redemption.MAPIFolder"));
  LetMember(redemptionFolder, "Item", folder);
  return GetMember(redemptionFolder, "HiddenItems");
}

Variant SessionKeySearchNeighbours::CdoSession() { return stores::CdoSession(objects_); }

Variant SessionKeySearchNeighbours::NameSpace() { return stores::NameSpaceOf(objects_); }

Variant SessionKeySearchNeighbours::MAPIUtils() { return stores::MAPIUtils(objects_); }

}  // namespace qv::links
