/*
 * Serves two of the item-event handlers' requests by passing them on to the link repair and the
 * link records, in the form each side takes.
 */
#include "addin/links/item_event_links.h"

#include <memory>

#include "platform/ado/recordset.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {

void ItemEventLinks::RepairLinks(const Variant& wrapper) {
  RepairRequest request;
  request.itemClass = wrapper;
  request.repairLinks = true;
  request.showStatus = true;
  request.saveItem = false;
  request.silent = false;
  repair_.RepairLinks(request);
}

Variant ItemEventLinks::LinksRecordset(const Variant& item) {
  std::shared_ptr<ado::Recordset> recordset = records_.GetLinksRecordset(item);
  // A missing recordset is handed on as Nothing, never as a null object.
  return recordset ? Variant(ObjectPtr(recordset)) : Variant::Nothing();
}

}  // namespace qv::links
